/*
 * Drives the console layer through real descriptors, a replaceable key source, escape sequence
 * builders and raised signals. The key tests put a pipe or a pseudo-terminal in place of
 * descriptor 0, feed its other end, and check what polling and reading report. The signal test
 * gets its results through two file-level atomics that the installed handler fills. Standard
 * input, the key source and the handler belong to the whole process, so each test that changes one
 * puts it back or resets it before it ends.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts at -1, a value no signal row expects, so an event that never arrives cannot pass for
// event 0.
std::atomic<int> lastEvent{-1};
std::atomic<int> eventCount{0};

bool recordEvent(std::uint32_t event)
{
    lastEvent.store(static_cast<int>(event));
    eventCount.fetch_add(1);
    return true;
}

// Puts a descriptor in the place of standard input for the test's length.
class ConsoleKeyStdinSwap {
public:
    // The original is duplicated first, because dup2 closes whatever descriptor 0 held. The
    // replacement stays the caller's to close.
    explicit ConsoleKeyStdinSwap(int replacement) : saved_(::dup(STDIN_FILENO))
    {
        ::dup2(replacement, STDIN_FILENO);
    }
    ~ConsoleKeyStdinSwap()
    {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

} // namespace

TEST(PlatformConsoleKeys, ABytePressesAKeyAndTheEndOfInputDoesToo)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        ConsoleKeyStdinSwap swap(pipeEnds[0]);
        EXPECT_FALSE(platform::consoleKeyPressed());
        // The string is two bytes, as q is no hex digit and ends the escape. The first must come
        // back as 233, not as a negative number that could be mistaken for the -1 of ended input.
        ASSERT_EQ(::write(pipeEnds[1], "\xE9q", 2), 2);
        EXPECT_TRUE(platform::consoleKeyPressed());
        EXPECT_EQ(platform::readConsoleKey(), 0xE9);
        EXPECT_TRUE(platform::consoleKeyPressed());
        EXPECT_EQ(platform::readConsoleKey(), 'q');
        EXPECT_FALSE(platform::consoleKeyPressed());
        ::close(pipeEnds[1]);
        // With the only write end closed the pipe is at its end: this counts as a press, so a loop
        // waiting for a key gets out and reads -1.
        EXPECT_TRUE(platform::consoleKeyPressed());
        EXPECT_EQ(platform::readConsoleKey(), -1);
    }
    ::close(pipeEnds[0]);
}

TEST(PlatformConsoleKeys, AClosedStandardInputNeverWaits)
{
    const int saved = ::dup(STDIN_FILENO);
    ::close(STDIN_FILENO);
    // Both results are kept and checked only after standard input is back, so a failed check
    // cannot leave the process without it.
    const bool pressed = platform::consoleKeyPressed();
    const int key = platform::readConsoleKey();
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(key, -1);
}

TEST(PlatformConsoleKeys, ATerminalTakesKeysWithoutEchoWhileWaiting)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    {
        ConsoleKeyStdinSwap swap(terminal);
        termios before{};
        ASSERT_EQ(::tcgetattr(STDIN_FILENO, &before), 0);
        // Line mode must be on beforehand, or finding it off below would prove nothing.
        ASSERT_NE(before.c_lflag & ICANON, 0u);
        {
            // Lives in its own scope: the settings are compared again once its destructor has run.
            platform::ConsoleKeyMode mode;
            termios during{};
            ASSERT_EQ(::tcgetattr(STDIN_FILENO, &during), 0);
            EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
            // A single key arrives without a line end.
            ASSERT_EQ(::write(master, "k", 1), 1);
            // The byte passes through the terminal driver and may not be readable at once, so
            // polling goes on for up to 2000 turns of 1 ms, about two seconds.
            for (int turn = 0; turn < 2000 && !platform::consoleKeyPressed(); ++turn)
                ::usleep(1000);
            EXPECT_EQ(platform::readConsoleKey(), 'k');
        }
        termios after{};
        ASSERT_EQ(::tcgetattr(STDIN_FILENO, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
    }
    ::close(terminal);
    ::close(master);
}

TEST(PlatformConsoleKeys, TheSourceSeamReplacesStandardInput)
{
    int reads = 0;
    // The reader holds a reference to the local counter, so the source must be reset before this
    // test returns. The counter gives 'a' + 0, then 'a' + 1.
    platform::setConsoleKeySource({[] { return true; }, [&reads] { return 'a' + reads++; }});
    EXPECT_TRUE(platform::consoleKeyPressed());
    EXPECT_EQ(platform::readConsoleKey(), 'a');
    EXPECT_EQ(platform::readConsoleKey(), 'b');
    platform::setConsoleKeySource({});
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        ConsoleKeyStdinSwap swap(pipeEnds[0]);
        // The empty pipe has an open write end, so no key is waiting; the replaced source would
        // still have said true.
        EXPECT_FALSE(platform::consoleKeyPressed());
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(PlatformConsole, ColourSequencesOfConsoleAttributes)
{
    struct Row {
        std::uint16_t attribute;
        const char* sequence;
    };
    // Blue is bit 1 and red bit 4 in the attribute, the reverse of the escape colours, and bit 8
    // moves the base from 30 to 90. So 0x0C, bright red, gives 90 + 1 = 91, and 0x01, blue, gives
    // 30 + 4 = 34.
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
    // Escape, bell, newline and delete are dropped, while the printable "]0;evil" stays as text. A
    // bell let through would end the title early and send the rest to the screen.
    EXPECT_EQ(platform::consoleTitleSequence("a\033]0;evil\007b\nc\x7f"), "\033]0;a]0;evilbc\007");
}

TEST(PlatformConsole, SignalsBecomeConsoleControlEvents)
{
    ASSERT_TRUE(platform::installConsoleControlHandler(&recordEvent));
    struct Row {
        int signal;
        int event;
    };
    // The events are the Windows console control numbers: 0 for Ctrl+C, 2 for close, 6 for
    // shutdown.
    const Row rows[] = {{SIGINT, 0}, {SIGHUP, 2}, {SIGTERM, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.signal);
        lastEvent.store(-1);
        ASSERT_EQ(std::raise(row.signal), 0);
        // Read straight after raise, so the handler must have been called by the time raise
        // returns.
        EXPECT_EQ(lastEvent.load(), row.event);
    }
    EXPECT_EQ(eventCount.load(), 3);
    EXPECT_TRUE(platform::installConsoleControlHandler(nullptr));
}
