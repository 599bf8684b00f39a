#include "client/chat/chat_command.h"

#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/chat/chat_server_lines.h"
#include "client/chat/chat_world.h"
#include "client/runtime/log.h"
#include "client/runtime/thread.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace CVAClient {

std::atomic<bool> chatThreadRunning{false};

namespace {

// What the worker thread is handed: the body and the command's input.
struct ThreadStart {
    ChatCommand::ThreadBody body;
    ChatInput* input;
};

void reportFailure(const ChatInput& input, const std::string& what)
{
    Log::write("Threaded command '" + input.raw() + "' failed: " + what, Log::ChannelClient, Log::LevelError);
    chatPrintError("Threaded command '%s' failed!", input.raw().c_str());
}

// Runs one body on the worker and lowers the flag on every way out. A body
// that throws (a web reply it cannot read, a file it cannot write) is
// reported in the log and the chat: let through, the exception would end
// the whole client from the worker thread, and the flag would stay raised
// and refuse every later threaded command.
void runBody(void* argument)
{
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    if (start->input) {
        chatThreadRunning.store(true);
        try {
            start->body(start->input);
        } catch (const std::exception& error) {
            reportFailure(*start->input, error.what());
        } catch (...) {
            reportFailure(*start->input, "Unknown exception");
        }
    }
    chatThreadRunning.store(false);
}

} // namespace

ChatCommand::ChatCommand(ChatInput* input) : input_(input)
{
}

ChatCommand::~ChatCommand()
{
    delete input_;
    destroyThread(thread_);
}

bool ChatCommand::matches() const
{
    return matchesName() && matchesPrefix();
}

bool ChatCommand::matchesName() const
{
    if (!input_)
        return false;
    const std::vector<std::string> all = names();
    return std::find(all.begin(), all.end(), input_->command()) != all.end();
}

bool ChatCommand::matchesPrefix() const
{
    if (!input_)
        return false;
    const std::vector<char> all = prefixes();
    if (std::find(all.begin(), all.end(), input_->prefix()) == all.end())
        return false;
    return input_->prefix() != '$' || isWizard();
}

void ChatCommand::runThreaded(ThreadBody body)
{
    if (thread_) // A command runs its body once.
        return;
    bool expected = false;
    if (!chatThreadRunning.compare_exchange_strong(expected, true)) {
        chatPrint("Sorry, another threaded command is already running!", ChatColor::Red);
        return;
    }
    threaded_ = true;
    auto* start = new ThreadStart{body ? std::move(body) : ThreadBody(&ChatCommand::threadBody), input_};
    thread_ = new Thread(&runBody, start);
    // Only the main thread raises the flag, so a thread that is not joinable
    // here either never started or has already lowered it.
    if (!thread_->joinable())
        chatThreadRunning.store(false);
}

void ChatCommand::threadBody(ChatInput* input)
{
    if (!input)
        return;
    chatPrintError("Threaded execution code not implemented for: '%s'", input->raw().c_str());
}

ChatInput* ChatCommand::releaseInput()
{
    ChatInput* input = input_;
    input_ = nullptr;
    return input;
}

bool ChatCommand::isConnected()
{
    return ChatWorld::connected();
}

bool ChatCommand::isWizard()
{
    return isConnected() && (ChatWorld::playerFlags() & ChatWorld::wizardFlag) != 0;
}

bool ChatCommand::isAway()
{
    return chatIsAway();
}

bool ChatCommand::isAnonymous()
{
    return chatIsAnonymous();
}

} // namespace CVAClient
