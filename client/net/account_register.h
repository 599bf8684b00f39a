#pragma once
// A new character's registration from the launcher: the request's fields,
// its run with a progress dialog, and the texts of its outcomes. The request
// goes to the game's web API (mode 1) or straight to a game server on this
// machine over the game connection (mode 2), each on a worker thread of its
// own while the client's frames go on.
//
// The password and the web API's token are never logged or shown: the
// direct command's trace shows "***" for the password, and the web request's
// address never reaches a log line.

#include "client/net/network.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class Thread;

class Register {
public:
    Register() = default;
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;
    // Waits for a worker that still exists, without limit, and releases it.
    virtual ~Register();

    // Shows the progress dialog, runs the worker of the mode to its end while
    // the frames go on, closes the dialog and returns the outcome (also kept
    // in result). Any mode but 1 and 2 returns at once, before any dialog.
    std::int32_t run();

    std::int32_t mode = 0;
    std::string password;
    // The server the character is made on: its address and port.
    std::string address;
    std::int32_t port = 0;
    std::string shipname = "UNKNOWN";
    // Written by the worker before it clears its running flag.
    std::atomic<std::int32_t> result{-99};
    Thread* apiWorker = nullptr;
    std::atomic<std::int32_t> apiWorkerRunning{0};
    Thread* directWorker = nullptr;
    std::atomic<std::int32_t> directWorkerRunning{0};
    std::string username;

    // The workers' bodies, run on their threads by run (tests call them
    // directly). Each writes result and then clears its running flag.
    void runWebWorker();
    void runDirectWorker();

    // Waits for the worker of a registration that is running now (the exit
    // routine, before the HTTP library's global state ends).
    static void joinWorker();

    // Test seam: answers run in place of the dialog and the workers. An
    // empty function restores them.
    using Runner = std::function<std::int32_t(const Register&)>;
    static void setRunnerForTesting(Runner runner);

    // Test seams, each empty for the real one: the direct worker's clock in
    // seconds; the frame's event processing, and the game tick with the
    // frame timing, each given the frame's seconds; a thread start that
    // fails when set to true.
    struct Seams {
        std::function<double()> clockSeconds;
        std::function<void(float)> events;
        std::function<void(float)> tick;
        bool threadStartFails = false;
    };
    static void setSeamsForTesting(Seams seams);
};

// The web API's reply body as an outcome: a decimal 32-bit number (optional
// minus, no plus, no white space) is the outcome, anything else -2.
std::int32_t registrationReplyResult(const std::string& body);

// One drain of the direct worker's wait: looks at the welcome segments (type
// 2) in order and sets result for each known answer; true once "#CC" came,
// the segments after it unread. Other types and texts are ignored.
bool scanRegistrationAnswers(const std::vector<Segment>& segments, std::int32_t& result);

// "Player successfully created!" for 0, ... "Unkown status #<code>!" for a
// code without a text of its own.
std::string registrationStatusText(std::int32_t status);

} // namespace CVAClient
