/*
 * Checks how a parameter string is split, how child processes are started and reaped, and where
 * lock files are placed. The children are real programs whose effects are watched through /proc or
 * a report file, polled for up to 20 seconds instead of waited for. Tests that change the signal
 * setup or XDG_RUNTIME_DIR put it back, since both belong to the whole test process.
 */
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/shell.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(PlatformShell, SplitsParametersByTheWindowsRulesOnly)
{
    struct Row {
        std::string text;
        std::vector<std::string> args;
    };
    // Quotes join text instead of ending an argument: a"b c"d gives ab cd. A backslash is special
    // only before a double quote, so C:\dir\file stays whole. Shell characters such as $ and |
    // pass through unchanged. Blank text gives no argument, but a lone quote gives one empty
    // argument.
    const Row rows[] = {
        {"", {}},
        {" \t ", {}},
        {"one two", {"one", "two"}},
        {"  one\t\ttwo  ", {"one", "two"}},
        {"\"two three\"", {"two three"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"a\\\"b\"", {"a\"b"}},
        {"\\\"x", {"\"x"}},
        {"'x;y' $HOME `id` a|b * ~", {"'x;y'", "$HOME", "`id`", "a|b", "*", "~"}},
        {"C:\\dir\\file x\\", {"C:\\dir\\file", "x\\"}},
        {"\"\" x", {"", "x"}},
        {"a \"unbalanced rest  here", {"a", "unbalanced rest  here"}},
        {"\"", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(platform::splitCommandLine(row.text), row.args);
    }
}

TEST(PlatformShell, StartedChildrenAreReapedWithoutWaiting)
{
    const pid_t pid = platform::startProcess("/bin/true", {"true"}, "/", false);
    ASSERT_GT(pid, 0);
    // The child ends at once; it must not stay behind as a zombie.
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A zombie keeps its entry in /proc, so the entry disappears only when the child has been
    // reaped.
    while (::access(stat.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(::access(stat.c_str(), F_OK), 0);

    // A program that cannot be run and a folder that cannot be entered must both be reported to
    // the caller as -1, not just end the child.
    EXPECT_EQ(platform::startProcess("/nonexistent/program", {"x"}, "", false), -1);
    EXPECT_EQ(platform::startProcess("/bin/true", {"true"}, "/nonexistent", false), -1);
    // The length is given so that the NUL stays in the string. As a C string the argument would be
    // cut to "a", so the start is refused.
    EXPECT_EQ(platform::startProcess("/bin/true", {std::string("a\0b", 3)}, "", false), -1);
}

TEST(PlatformShell, ChildrenStartWithDefaultSignalsAndNothingBlocked)
{
    const testsupport::TempFolder temp("process_signals_test");
    const std::string report = temp.path() + "/signals";
    // What this process ignores and blocks must not reach the child.
    struct sigaction ignore {};
    struct sigaction saved {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &saved), 0);
    sigset_t block;
    sigset_t savedMask;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &block, &savedMask), 0);
    // The report's path is the argument after the script, which sh sees as $0. The rename comes
    // last, so once the report exists it is complete.
    const std::string script = "grep '^Sig[BI]' /proc/self/status > \"$0.partial\" && mv \"$0.partial\" \"$0\"";
    const pid_t pid = platform::startProcess("/bin/sh", {"sh", "-c", script, report}, "", false);
    ::pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
    ::sigaction(SIGPIPE, &saved, nullptr);
    // Checked only after the mask and the SIGPIPE action are back, so a failed start leaves
    // neither changed.
    ASSERT_GT(pid, 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::access(report.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string lines = testsupport::readBytes(report);
    // Two lines of 25 bytes: 8 for the label and its tab, 16 hex digits and the line end. The
    // digits therefore start at 8 and at 33.
    ASSERT_EQ(lines.size(), 50u) << lines;
    ASSERT_EQ(lines.substr(0, 8), "SigBlk:\t");
    ASSERT_EQ(lines.substr(25, 8), "SigIgn:\t");
    EXPECT_EQ(std::stoull(lines.substr(8, 16), nullptr, 16), 0u);
    // glibc keeps its two internal signals (32 and 33) to itself: no
    // program can set their disposition, so only the others count.
    const unsigned long long internal = (1ull << 31) | (1ull << 32);
    // Signal n is bit n - 1, so an inherited SIGPIPE (13) would show as 0x1000.
    EXPECT_EQ(std::stoull(lines.substr(33, 16), nullptr, 16) & ~internal, 0u);
}

TEST(PlatformShell, ExecutablePathHasNoDeletedMark)
{
    char buffer[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ASSERT_GT(n, 0);
    // readlink writes no terminator, so the string is built from the returned length.
    EXPECT_EQ(platform::executablePath(), std::string(buffer, static_cast<std::size_t>(n)));
    EXPECT_FALSE(platform::currentDirectory().empty());
}

TEST(PlatformInstanceLock, LockFileNamesStayInTheLockFolder)
{
    const testsupport::TempFolder temp("instance_lock_test");
    const std::string folder = temp.path();
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the pointer. After that, saved is only compared with
    // null, to tell an unset variable from an empty one.
    const std::string savedValue = saved != nullptr ? saved : "";
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1), 0);
    struct Row {
        std::string name;
        std::string file;
    };
    // Both slashes become underscores while dots stay: ../x turns into .._x.lock, a plain file
    // name that cannot lead out of the folder.
    const Row rows[] = {
        {"CVAClient", "CVAClient.lock"},
        {"../x", ".._x.lock"},
        {"a\\b/c", "a_b_c.lock"},
        {"", ".lock"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::instanceLockPath(row.name), folder + "/" + row.file);
    }
    EXPECT_FALSE(platform::takeInstanceLock(std::string("a\0b", 3)));
    // A fifo planted under the name neither stalls nor counts as the guard.
    ASSERT_EQ(::mkfifo((folder + "/fifo.lock").c_str(), 0600), 0);
    EXPECT_FALSE(platform::takeInstanceLock("fifo"));

    // A relative folder is treated like an unset one: the file goes to /tmp. That folder is shared
    // between users, so the user id becomes part of the name.
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", "relative/folder", 1), 0);
    EXPECT_EQ(platform::instanceLockPath("a/b"), "/tmp/a_b-" + std::to_string(::geteuid()) + ".lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::instanceLockPath("x"), "/tmp/x-" + std::to_string(::geteuid()) + ".lock");
    if (saved != nullptr)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
}
