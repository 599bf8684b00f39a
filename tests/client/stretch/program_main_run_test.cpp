// The built client run without a display: it walks its start-up up to the
// game window, says that it needs one, and ends with code 0; and a second
// client stops at once.

#include "client_program_run.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using clientrun::ClientProgram;
using clientrun::splitLines;

TEST(ProgramMainRun, WithoutDisplayShowsTheWindowBoxAndEndsWithZero)
{
    ClientProgram client;
    const int status = ClientProgram::wait(client.start());
    client.expectCleanEndWithoutPatcher(status);
    EXPECT_NE(client.error().find(
                  "[Corvessa Beta 0.5] Game Requires at least 1024x768 and a working OpenGL driver.\n"),
              std::string::npos)
        << client.error();

    const std::vector<std::string> expected = {"Starting CVAClient...", "Initializing game variables...",
                                               "Initialize fields...", "Initializing game window..."};
    EXPECT_EQ(client.clientInfoLines(), expected);
}

TEST(ProgramMainRun, SecondClientStopsWithoutAWindow)
{
    ClientProgram client;
    // Another process holds the client's lock in the same runtime folder.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string runtime = client.runtimeFolder();
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const char answer = platform::takeInstanceLock("CVAClient") ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    const int status = ClientProgram::wait(client.start());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> out = splitLines(client.output());
    EXPECT_NE(std::find(out.begin(), out.end(), "Program already running!"), out.end()) << client.output();
    EXPECT_NE(client.error().find("[Corvessa Beta 0.5 - Fatal error] A fatal error has been triggered:\n\n"
                                  "Client is already running!\n"),
              std::string::npos)
        << client.error();
    const std::vector<std::string> lines = client.clientInfoLines();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Initializing game window..."), lines.end());
}

} // namespace
