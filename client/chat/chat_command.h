#pragma once
// The base of every local chat command: created on one parsed line, asked
// whether it takes the line, run once, and kept in the dispatcher's live
// list until it has finished.
//
// Matching: the command word must be one of names() byte for byte, then the
// prefix one of prefixes(); '$' counts only while the player has wizard
// status.
//
// Threaded commands: runThreaded starts the command's body on one worker
// thread of the thread utility; at most one body runs at a time. The flag
// chatThreadRunning is raised (compare-exchange, main thread) before the
// thread starts, so a second command is refused even before the first body
// takes its first step; the thread's wrapper lowers it on every way out,
// exceptions included. A body that throws is logged on the Client channel
// and reported in red; the client runs on.
//
// A command whose thread still runs is never deleted: the dispatcher joins
// the thread first (ChatFactory::cleanup).

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class ChatInput;
class Thread;

// Raised while a threaded command's body runs.
extern std::atomic<bool> chatThreadRunning;

class ChatCommand {
public:
    // A thread body: runs on the worker with the command's input. What else
    // it reads of the main thread's state it takes as a copy made before the
    // start (a capture).
    using ThreadBody = std::function<void(ChatInput* input)>;

    // The command owns the input from now on (null allowed).
    explicit ChatCommand(ChatInput* input);
    // Deletes the input and the thread object.
    virtual ~ChatCommand();
    ChatCommand(const ChatCommand&) = delete;
    ChatCommand& operator=(const ChatCommand&) = delete;

    // The names, primary first, all lower case.
    virtual std::vector<std::string> names() const = 0;
    // The prefix characters the command answers under.
    virtual std::vector<char> prefixes() const = 0;
    // matchesName and then, only when the name matched, matchesPrefix.
    virtual bool matches() const;
    // Runs the command on its input.
    virtual void execute() = 0;
    // Help lines; each "%s" stands for the label the help was asked under.
    virtual std::vector<std::string> help() const = 0;

    bool matchesName() const;
    bool matchesPrefix() const;

    // Starts the body (the default body when null) on a worker thread, or
    // prints "Sorry, another threaded command is already running!" in red
    // and leaves the command unthreaded. Returns at once.
    void runThreaded(ThreadBody body = nullptr);
    // The default body: "Threaded execution code not implemented for: '%s'"
    // in red with the raw line.
    static void threadBody(ChatInput* input);

    ChatInput* input() const { return input_; }
    // Gives the input back to the caller: the command no longer owns it.
    ChatInput* releaseInput();
    bool threaded() const { return threaded_; }
    Thread* thread() const { return thread_; }

    // The connection is not lost and the connection state is above 0.
    static bool isConnected();
    // isConnected and the wizard bit of the player ship's flags.
    static bool isWizard();
    // The away and anonymous flags the server's text lines keep.
    static bool isAway();
    static bool isAnonymous();

protected:
    ChatInput* input_ = nullptr;

private:
    Thread* thread_ = nullptr;
    bool threaded_ = false;
};

} // namespace CVAClient
