#pragma once
// A Discord core for the activity tests, installed through the platform's
// factory while a FakeDiscord lives: it answers what the test sets (0 by
// default), records every call in order, keeps the activity callback until
// the next runCallbacks and fails the test when it is used after its
// destruction or destroyed while one of its calls runs. Header only, so
// only binaries that link the platform layer include it.

#include "platform/discord_core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class FakeDiscord {
public:
    FakeDiscord()
    {
        platform::discord::setCoreFactory([this](std::int32_t version, std::int64_t application, std::uint64_t flags) {
            calls.push_back("create " + std::to_string(version) + " " + std::to_string(application) + " " +
                            std::to_string(flags));
            platform::discord::Created made;
            made.result = createResult;
            if (createResult == 0) {
                made.core = std::make_unique<Core>(*this);
                alive = true;
            }
            return made;
        });
    }
    ~FakeDiscord() { platform::discord::setCoreFactory(nullptr); }
    FakeDiscord(const FakeDiscord&) = delete;
    FakeDiscord& operator=(const FakeDiscord&) = delete;

    // Answers.
    std::int32_t createResult = 0;
    std::int32_t runCallbacksResult = 0;
    std::int32_t registerResult = 0;
    std::int32_t userResult = 0;
    // The result handed to the kept activity callback.
    std::int32_t activityResult = 0;
    platform::discord::User user;

    // What was asked, in order: "create <version> <id> <flags>", "logHook <level>",
    // "userEvent", "registerCommand <text>", "updateActivity", "runCallbacks",
    // "getCurrentUser", "destroyed".
    std::vector<std::string> calls;
    std::vector<platform::discord::Activity> activities;
    std::function<void(std::int32_t, const char*)> logHook;
    std::function<void()> userEvent;
    std::function<void(std::int32_t)> pendingCallback;
    bool alive = false;
    bool inCall = false;

private:
    class Core : public platform::discord::Core {
    public:
        explicit Core(FakeDiscord& fake) : fake_(fake) {}
        ~Core() override
        {
            EXPECT_FALSE(fake_.inCall) << "destroyed inside its own call";
            fake_.calls.push_back("destroyed");
            fake_.alive = false;
        }
        std::int32_t runCallbacks() override
        {
            check();
            fake_.calls.push_back("runCallbacks");
            fake_.inCall = true;
            if (auto callback = std::move(fake_.pendingCallback)) {
                fake_.pendingCallback = nullptr;
                callback(fake_.activityResult);
            }
            fake_.inCall = false;
            return fake_.runCallbacksResult;
        }
        void setLogHook(std::int32_t minimumLevel, std::function<void(std::int32_t, const char*)> hook) override
        {
            check();
            fake_.calls.push_back("logHook " + std::to_string(minimumLevel));
            fake_.logHook = std::move(hook);
        }
        void onCurrentUserUpdate(std::function<void()> event) override
        {
            check();
            fake_.calls.push_back("userEvent");
            fake_.userEvent = std::move(event);
        }
        std::int32_t getCurrentUser(platform::discord::User& user) override
        {
            check();
            fake_.calls.push_back("getCurrentUser");
            user = fake_.user;
            return fake_.userResult;
        }
        std::int32_t registerCommand(const char* command) override
        {
            check();
            fake_.calls.push_back(std::string("registerCommand ") + command);
            return fake_.registerResult;
        }
        void updateActivity(const platform::discord::Activity& activity,
                            std::function<void(std::int32_t)> callback) override
        {
            check();
            fake_.calls.push_back("updateActivity");
            fake_.activities.push_back(activity);
            fake_.pendingCallback = std::move(callback);
        }

    private:
        void check() const { EXPECT_TRUE(fake_.alive) << "called after its destruction"; }
        FakeDiscord& fake_;
    };
};

} // namespace testsupport
