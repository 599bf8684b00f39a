#pragma once
// The chat tests' common ground: a recorder installed, and every piece of
// chat state back at its start before and after each test.

#include "client/chat/chat_factory.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_hooks.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_server_lines.h"
#include "client/chat/chat_world.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "support/chat_recorder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace chattest {

// A short, plain form of a test row's text for test names: letters and
// digits stay, everything else becomes '_'.
inline std::string plainName(const std::string& text)
{
    std::string name;
    for (char c : text.substr(0, 32))
        name += (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) ? c : '_';
    return name.empty() ? "empty" : name;
}

inline void resetChat()
{
    testsupport::ChatRecorder::waitIdle();
    CVAClient::chatPump();
    CVAClient::ChatFactory::destroy(0, 0);
    CVAClient::resetChatFiltersForTesting();
    CVAClient::Configurator::destroy();
    CVAClient::resetChatServerLinesForTesting();
    CVAClient::setChatHooks(CVAClient::defaultChatHooks());
    CVAClient::ChatWorld::setForTesting(0, false, 0);
    CVAClient::ChatWorld::setCargo(0, 0);
    CVAClient::chatInputLine() = CVAClient::ChatInputLine();
    chat_typing = 0;
}

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetChat();
        recorder.install();
    }
    void TearDown() override { resetChat(); }

    // Runs a line and delivers what its worker printed.
    void run(const std::string& line)
    {
        CVAClient::ChatFactory::execute(line);
        ASSERT_TRUE(recorder.settle());
    }

    static void makeWizard() { CVAClient::ChatWorld::setForTesting(1, false, CVAClient::ChatWorld::wizardFlag); }

    testsupport::ChatRecorder recorder;
};

} // namespace chattest
