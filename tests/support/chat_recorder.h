#pragma once
// Records what the chat prints and sends: installs both chat callbacks,
// keeps each printed line with its colour name and thread, and each sent
// text. For the tests of the chat and of the commands built on it; header
// only, so only binaries that link the client library include it.

#include "client/chat/chat_command.h"
#include "client/chat/chat_output.h"

#include <SFML/Graphics/Color.hpp>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct ChatLine {
    std::string text;
    std::string colour; // "Red", "LightBlue", ... or "r,g,b,a"
    std::thread::id thread;
};

class ChatRecorder {
public:
    ChatRecorder() { install(); }
    ~ChatRecorder() { CVAClient::chatSetCallbacks({}, {}); }
    ChatRecorder(const ChatRecorder&) = delete;
    ChatRecorder& operator=(const ChatRecorder&) = delete;

    // (Re)installs the callbacks; the calling thread becomes the main thread.
    void install()
    {
        CVAClient::chatSetCallbacks(
            [this](std::string text, sf::Color colour) {
                std::lock_guard<std::mutex> guard(lock_);
                lines_.push_back({std::move(text), CVAClient::chatColorNameForTesting(colour), std::this_thread::get_id()});
            },
            [this](std::string text) {
                std::lock_guard<std::mutex> guard(lock_);
                sent_.push_back(std::move(text));
            });
    }

    // Polls (bounded) until no threaded command body runs, delivering what
    // workers hand to the main thread meanwhile; false on time-out. Main
    // thread only.
    // pump: run the main thread's share while waiting, as the game tick
    // does (a worker may wait for a step it handed to the main thread); a
    // test of what stays queued until the pump waits without it.
    static bool waitIdle(std::chrono::milliseconds limit = std::chrono::milliseconds(5000), bool pump = true)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (CVAClient::chatThreadRunning.load()) {
            if (pump)
                CVAClient::chatPump();
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits for the worker, then delivers what it queued.
    bool settle()
    {
        const bool idle = waitIdle();
        CVAClient::chatPump();
        return idle;
    }

    std::vector<ChatLine> lines() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return lines_;
    }
    // "Colour: text" per line.
    std::vector<std::string> printed() const
    {
        std::vector<std::string> out;
        for (const ChatLine& line : lines())
            out.push_back(line.colour + ": " + line.text);
        return out;
    }
    std::vector<std::string> sent() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return sent_;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(lock_);
        lines_.clear();
        sent_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<ChatLine> lines_;
    std::vector<std::string> sent_;
};

} // namespace testsupport
