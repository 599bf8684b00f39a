#include "platform/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <vector>

namespace {

std::atomic<int> lastEvent{-1};
std::atomic<int> eventCount{0};

bool recordEvent(std::uint32_t event)
{
    lastEvent.store(static_cast<int>(event));
    eventCount.fetch_add(1);
    return true;
}

} // namespace

TEST(PlatformConsole, ColourSequencesOfConsoleAttributes)
{
    struct Row {
        std::uint16_t attribute;
        const char* sequence;
    };
    const Row rows[] = {
        {0x00, ""},         {0x0A, "\033[92m"}, {0x0C, "\033[91m"}, {0x0E, "\033[93m"},
        {0x0F, "\033[97m"}, {0x07, "\033[37m"}, {0x01, "\033[34m"}, {0x04, "\033[31m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attribute);
        EXPECT_EQ(platform::consoleColorSequence(row.attribute), row.sequence);
    }
    EXPECT_STREQ(platform::consoleResetSequence(), "\033[0m");
}

TEST(PlatformConsole, TitleSequenceLeavesControlCharactersOut)
{
    EXPECT_EQ(platform::consoleTitleSequence("CVAPatcher v0.9.2.0 by CVATeam @/opt/game"),
              "\033]0;CVAPatcher v0.9.2.0 by CVATeam @/opt/game\007");
    EXPECT_EQ(platform::consoleTitleSequence("a\033]0;evil\007b\nc\x7f"), "\033]0;a]0;evilbc\007");
}

TEST(PlatformConsole, SignalsBecomeConsoleControlEvents)
{
    ASSERT_TRUE(platform::installConsoleControlHandler(&recordEvent));
    struct Row {
        int signal;
        int event;
    };
    const Row rows[] = {{SIGINT, 0}, {SIGHUP, 2}, {SIGTERM, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.signal);
        lastEvent.store(-1);
        ASSERT_EQ(std::raise(row.signal), 0);
        EXPECT_EQ(lastEvent.load(), row.event);
    }
    EXPECT_EQ(eventCount.load(), 3);
    EXPECT_TRUE(platform::installConsoleControlHandler(nullptr));
}
