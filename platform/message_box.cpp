/*
 * Puts a request to the user through the first channel that can take it and returns one answer.
 * showMessageBox falls through from hook to window to terminal: an empty hook, an empty optional
 * or a failed isatty check passes the request on to the next step. The terminal dialogue writes to
 * standard error and reads standard input, so standard output stays free of prompts. In a box with
 * a choice, input that ends early becomes the request's default answer.
 */
#include "platform/message_box.h"

#include "platform/guarded_hook.h"
#include "platform/message_box_window.h"
#include "platform/write_all.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

GuardedHook<MessageBoxHook>& messageBoxHook()
{
    // Built on first use, so a hook can be set even while other static objects are still being
    // constructed.
    static GuardedHook<MessageBoxHook> instance;
    return instance;
}

void writeError(const std::string& text)
{
    // The text below bypasses stdio, so anything still buffered there goes out first to keep the
    // order.
    std::fflush(stderr);
    writeAll(STDERR_FILENO, text);
}

// One line from standard input, without its line end; false at the end of
// the input or on an error.
bool readAnswerLine(std::string& line)
{
    line.clear();
    char c = 0;
    for (;;) {
        // One byte per call, so nothing after the line end is taken from later readers of standard
        // input.
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        // Characters past 256 are dropped, but reading goes on to the line end; otherwise the rest
        // would answer the next prompt.
        if (c != '\r' && line.size() < 256)
            line += c;
    }
}

std::string toLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

MessageBoxAnswer askOnTerminal(const MessageBoxRequest& request)
{
    writeError("[" + request.caption + "] " + request.text + "\n");
    std::string line;
    switch (request.buttons) {
    case MessageBoxButtons::Ok:
        writeError("Press Enter to continue...");
        readAnswerLine(line);
        return MessageBoxAnswer::Ok;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNo: {
        const bool yesNo = request.buttons == MessageBoxButtons::YesNo;
        for (;;) {
            writeError(yesNo ? "[y/n] " : "[o]k/[c]ancel ");
            if (!readAnswerLine(line))
                return request.defaultAnswer;
            const std::string word = toLower(line);
            // Both word pairs work in either box: "ok" in a Yes/No box gives Yes. An unknown or
            // empty word asks again.
            if (word == "y" || word == "yes" || word == "o" || word == "ok")
                return yesNo ? MessageBoxAnswer::Yes : MessageBoxAnswer::Ok;
            if (word == "n" || word == "no" || word == "c" || word == "cancel")
                return yesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Cancel;
        }
    }
    case MessageBoxButtons::RetryCancel:
        for (;;) {
            writeError("[r]etry/[c]ancel ");
            if (!readAnswerLine(line))
                return request.defaultAnswer;
            const std::string word = toLower(line);
            if (word == "r" || word == "retry")
                return MessageBoxAnswer::Retry;
            if (word == "c" || word == "cancel")
                return MessageBoxAnswer::Cancel;
        }
    }
    return request.defaultAnswer;
}

} // namespace

const char* answerName(MessageBoxAnswer answer)
{
    switch (answer) {
    case MessageBoxAnswer::Ok: return "OK";
    case MessageBoxAnswer::Cancel: return "Cancel";
    case MessageBoxAnswer::Yes: return "Yes";
    case MessageBoxAnswer::No: return "No";
    case MessageBoxAnswer::Retry: return "Retry";
    }
    return "";
}

std::string describeMessageBox(const MessageBoxRequest& request)
{
    std::string text = "[" + request.caption + "] " + request.text;
    if (request.buttons != MessageBoxButtons::Ok)
        text += std::string(" [") + answerName(request.defaultAnswer) + "]";
    return text + "\n";
}

MessageBoxAnswer showMessageBox(const MessageBoxRequest& request)
{
    if (const MessageBoxHook current = messageBoxHook().get())
        return current(request);
    if (const std::optional<MessageBoxAnswer> answer = showMessageBoxWindow(request))
        return *answer;
    // Both are needed: the prompt must be seen on standard error, and the answer must be typed
    // rather than taken from a pipe or file.
    if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1)
        return askOnTerminal(request);
    writeError(describeMessageBox(request));
    return request.defaultAnswer;
}

void setMessageBoxHook(MessageBoxHook hook_) { messageBoxHook().set(std::move(hook_)); }

} // namespace platform
