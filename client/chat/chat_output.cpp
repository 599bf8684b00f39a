/*
 * Routes chat text to the output callback and server text to the send callback. A print made on
 * the main thread is delivered at once, while one from another thread joins a locked queue,
 * together with posted tasks, until chatPump empties it. Callbacks and queued tasks run after the
 * lock is released, so they may print, send or post again. The printf-style helpers format first
 * and then take these same roads, or go to ChatFactory::execute.
 */
#include "client/chat/chat_output.h"

#include "client/chat/chat_factory.h"
#include "client/legacyui/palette.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdarg>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace CVAClient {

namespace {

// One queued item: a print (text and colour) or a task.
struct Queued {
    std::string text;
    sf::Color colour;
    // Empty for a print. chatPump tests this field to choose between running the item and
    // delivering its text.
    std::function<void()> task;
};

// Everything the threads share, behind one lock.
struct OutputState {
    std::mutex lock;
    ChatOutputCallback output;
    ChatSendCallback send;
    bool mainKnown = false;
    std::thread::id mainThread;
    std::deque<Queued> queue;
};

// Built on first use, like the colour table, so a print during static initialisation finds a
// working lock and queue.
OutputState& state()
{
    static OutputState instance;
    return instance;
}

// The palette's chat colours by index, made on first use so that a print
// from another unit's static initialiser finds them.
const std::array<sf::Color, chatColorCount>& colours()
{
    // The order must follow ChatColor: entry 1 (sky blue) is LightBlue and entry 3 (soft blue) is
    // Lavender.
    static const std::array<sf::Color, chatColorCount> table = {
        colorChatBlue,   colorChatSkyBlue, colorChatGreen, colorChatSoftBlue,
        colorChatOrange, colorChatRed,     colorChatWhite, colorChatYellow,
    };
    return table;
}

// Same order as ChatColor, since chatColorNameForTesting uses one index for both tables.
const std::array<const char*, chatColorCount> colourNames = {
    "Blue", "LightBlue", "Green", "Lavender", "Orange", "Red", "White", "Yellow",
};

// The caller must hold s.lock, because chatSetCallbacks writes both fields under it.
bool onMainThreadLocked(const OutputState& s)
{
    return !s.mainKnown || s.mainThread == std::this_thread::get_id();
}

// Delivers one print on the main thread: the output callback is copied
// under the lock and called without it.
void deliver(const std::string& text, const sf::Color& colour)
{
    // The copy stays callable even if chatSetCallbacks replaces the callback meanwhile. Calling it
    // under the lock would deadlock as soon as the callback printed, as std::mutex is not
    // recursive.
    ChatOutputCallback output;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        output = state().output;
    }
    if (!output)
        return;
    // Text without a line break skips the split, which would drop an empty text. "a\n\nb" goes out
    // as "a" and "b".
    if (text.find('\n') == std::string::npos) {
        output(text, colour);
        return;
    }
    for (const std::string& piece : Trellum::split(text, "\n"))
        output(piece, colour);
}

// The 0 tells the compiler that the arguments come as a va_list, so only the format string itself
// is checked.
void printFormatted(ChatColor color, const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));
void printFormatted(ChatColor color, const char* fmt, va_list args)
{
    chatPrint(Trellum::formatArgs(fmt, args), chatColor(color));
}

} // namespace

const sf::Color& chatColor(int index)
{
    // Tested while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= chatColorCount)
        index = static_cast<int>(ChatColor::White);
    return colours()[static_cast<std::size_t>(index)];
}

const sf::Color& chatColor(ChatColor color)
{
    return chatColor(static_cast<int>(color));
}

std::string chatColorNameForTesting(const sf::Color& colour)
{
    for (int index = 0; index < chatColorCount; ++index) {
        // The comparison includes alpha, so red at alpha 128 is no chat colour and gives
        // "255,0,0,128".
        if (chatColor(index) == colour)
            return colourNames[static_cast<std::size_t>(index)];
    }
    return Trellum::format("%u,%u,%u,%u", static_cast<unsigned>(colour.r), static_cast<unsigned>(colour.g),
                           static_cast<unsigned>(colour.b), static_cast<unsigned>(colour.a));
}

void chatSetCallbacks(ChatOutputCallback output, ChatSendCallback send)
{
    OutputState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.output = std::move(output);
    s.send = std::move(send);
    s.mainKnown = true;
    s.mainThread = std::this_thread::get_id();
}

bool chatOnMainThread()
{
    OutputState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return onMainThreadLocked(s);
}

void chatPrint(const std::string& text, const sf::Color& colour)
{
    {
        // This block ends before deliver, which locks the same mutex again. A main-thread print
        // does not wait for the queue, so it can appear before older prints still queued by other
        // threads.
        OutputState& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!onMainThreadLocked(s)) {
            s.queue.push_back(Queued{text, colour, {}});
            return;
        }
    }
    deliver(text, colour);
}

void chatPrint(const std::string& text, ChatColor color)
{
    chatPrint(text, chatColor(color));
}

void chatPrintError(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printFormatted(ChatColor::Red, fmt, args);
    va_end(args);
}

void chatPrintWarning(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printFormatted(ChatColor::Yellow, fmt, args);
    va_end(args);
}

void chatPrintSuccess(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printFormatted(ChatColor::Green, fmt, args);
    va_end(args);
}

void chatPrintNotice(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printFormatted(ChatColor::Lavender, fmt, args);
    va_end(args);
}

void chatPrintInfo(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printFormatted(ChatColor::LightBlue, fmt, args);
    va_end(args);
}

void chatSend(const std::string& text)
{
    ChatSendCallback send;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        send = state().send;
    }
    if (send)
        send(text);
}

void chatSendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = Trellum::formatArgs(fmt, args);
    va_end(args);
    chatSend(text);
}

void chatExecuteFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = Trellum::formatArgs(fmt, args);
    va_end(args);
    ChatFactory::execute(text);
}

void chatPostToMainThread(std::function<void()> task)
{
    // An empty task must not be queued, since chatPump would take it for a print of "".
    if (!task)
        return;
    // Queued even when the caller is the main thread, so the task never runs inside this call.
    std::lock_guard<std::mutex> guard(state().lock);
    state().queue.push_back(Queued{std::string(), sf::Color(), std::move(task)});
}

void chatPump()
{
    std::deque<Queued> pending;
    {
        std::lock_guard<std::mutex> guard(state().lock);
        // Taking the whole queue at once lets items run without the lock. Whatever they queue
        // lands in the emptied queue and waits for the next pump, so a task that posts itself
        // again cannot keep this loop going.
        pending.swap(state().queue);
    }
    for (Queued& item : pending) {
        if (item.task)
            item.task();
        else
            deliver(item.text, item.colour);
    }
}

} // namespace CVAClient
