// Runs the built CVAPatcher, copied into an empty temporary folder, as a
// user would: no arguments, standard input /dev/null, no display, a private
// lock folder.

#include "fake_update_server.h"
#include "patcher_fixture.h"
#include "trellum/system.h"

#include "support/deadline.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    int exitCode = -1;
    int signal = 0; // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

// Lines of the output with the padding of each line trimmed.
std::vector<std::string> trimmedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t end = line.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    return lines;
}

class PatcherStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime_ = work_ + "/runtime";
        ASSERT_EQ(::mkdir(runtime_.c_str(), 0700), 0);
        program_ = dir_ + "/CVAPatcher";
        std::filesystem::copy_file(CVAPATCHER_PATH, program_);
        ::chmod(program_.c_str(), 0755);
        // A run that gets past the start-up finds nothing to do: the fake
        // names the installed version.
        server_.script("version", "3");
        testsupport::writeBytes(dir_ + "/CVAPatcher.ini", "[update]\r\nhost=" + server_.host() + "\r\n");
        testsupport::writeBytes(dir_ + "/version", "3");
        testsupport::writeBytes(dir_ + "/version_unsecure", "");
    }

    void TearDown() override
    {
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
    }

    std::vector<std::string> environment() const
    {
        std::vector<std::string> result;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XDG_RUNTIME_DIR" || name == "no_proxy" ||
                name == "NO_PROXY")
                continue;
            result.push_back(text);
        }
        result.push_back("XDG_RUNTIME_DIR=" + runtime_);
        result.push_back("no_proxy=127.0.0.1,localhost");
        result.push_back("NO_PROXY=127.0.0.1,localhost");
        return result;
    }

    // How the program's standard streams are connected. By default standard
    // input is /dev/null and the output streams go to files. With
    // terminalOutput, standard output is a pseudo-terminal. With typed,
    // standard input and standard error are one, and the typed text waits in
    // its input from the start. Whatever a terminal shows (echo included) is
    // collected as the output of its stream (standard output when it is on
    // the terminal).
    struct Streams {
        bool terminalOutput = false;
        std::optional<std::string> typed;
        // A file size limit the program starts under (ulimit -f), with the
        // signal its writes would raise at its default; 0 for none.
        rlim_t fileSizeLimit = 0;
    };

    RunResult run() { return run(Streams{}); }

    RunResult run(const Streams& streams)
    {
        RunResult result;
        const std::string outPath = work_ + "/stdout";
        const std::string errPath = work_ + "/stderr";
        const std::vector<std::string> env = environment();
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char* const argv[] = {const_cast<char*>(program_.c_str()), nullptr};

        int terminal = -1;
        std::string terminalName;
        if (streams.terminalOutput || streams.typed) {
            terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0 ||
                ::ptsname(terminal) == nullptr) {
                ADD_FAILURE() << "no pseudo-terminal";
                if (terminal >= 0)
                    ::close(terminal);
                return result;
            }
            terminalName = ::ptsname(terminal);
            ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
        }
        std::string shown;
        // Whatever the terminal has to read now.
        const auto drain = [&] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(terminal, buffer, sizeof buffer);
                if (n <= 0)
                    return;
                shown.append(buffer, static_cast<std::size_t>(n));
            }
        };
        if (streams.typed) {
            // The slave must be open for the input to be taken.
            const int slave = ::open(terminalName.c_str(), O_RDWR | O_NOCTTY);
            const std::string& typed = *streams.typed;
            EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
            // Keep the echo apart from what the program shows.
            drain();
            shown.clear();
            if (slave >= 0)
                ::close(slave);
        }

        const pid_t child = ::fork();
        if (child == 0) {
            const int in = streams.typed ? ::open(terminalName.c_str(), O_RDONLY | O_NOCTTY)
                                         : ::open("/dev/null", O_RDONLY);
            const int out = streams.terminalOutput ? ::open(terminalName.c_str(), O_WRONLY | O_NOCTTY)
                                                   : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = streams.typed ? ::open(terminalName.c_str(), O_WRONLY | O_NOCTTY)
                                          : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0)
                ::_exit(126);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (streams.fileSizeLimit != 0) {
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = streams.fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        if (child < 0) {
            if (terminal >= 0)
                ::close(terminal);
            return result;
        }
        // A hang fails the test instead of blocking the run.
        const auto limit = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(30));
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (terminal >= 0)
                drain();
            if (done == child)
                break;
            if (std::chrono::steady_clock::now() > limit) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "CVAPatcher did not end in time";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (terminal >= 0) {
            drain();
            ::close(terminal);
        }
        result.out = streams.terminalOutput ? shown : testsupport::readBytes(outPath);
        result.err = streams.typed && !streams.terminalOutput ? shown : testsupport::readBytes(errPath);
        return result;
    }

    // Another process holds the patcher's single-instance lock until killed.
    void holdLock()
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        holder_ = ::fork();
        if (holder_ == 0) {
            ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
            const char held = Trellum::isFirstInstance("CVAPatcher") ? '1' : '0';
            (void)!::write(ready[1], &held, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(held, '1');
    }

    testsupport::TempFolder programFolder_{"patcher_test"};
    testsupport::TempFolder workFolder_{"patcher_test"};
    const std::string dir_{programFolder_.path()};
    const std::string work_{workFolder_.path()};
    std::string runtime_;
    std::string program_;
    pid_t holder_ = -1;
    patchertest::FakeUpdateServer server_;
};

const std::string logLine = R"(\[LOG\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d )";

} // namespace

TEST_F(PatcherStartup, StartsLogsAndShutsDown)
{
    const RunResult first = run();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(trimmedLines(first.out),
              (std::vector<std::string>{"CVAPatcher v0.9.2.0 has started!", "Checking patches...",
                                        "Using unsecure HTTP channel...", "Checking local version...",
                                        "Local version: 3", "Requesting remote version...", "Remote version: 3",
                                        "Comparing versions...",
                                        "Remote version is equal local version, nothing todo, quit!",
                                        "I'm done here, goodbye!", "Checking patches...", "Cleaning up old stuff...",
                                        "Cleaning up handles..."}));
    // Not a terminal: no colours and no title.
    EXPECT_EQ(first.out.find('\033'), std::string::npos);
    EXPECT_EQ(first.err, "");

    const std::string oneRun = logLine + R"(Info> Log start!\r\n(?:)" + logLine + R"(Info> [^\r\n]*\r\n)*)" +
                               logLine + R"(Info> Cleaning up handles...\r\n\r\n)";
    const std::string log = testsupport::readBytes(dir_ + "/update.log");
    EXPECT_TRUE(std::regex_match(log, std::regex(oneRun))) << log;

    const RunResult second = run();
    EXPECT_EQ(second.exitCode, 0);
    const std::string both = testsupport::readBytes(dir_ + "/update.log");
    EXPECT_TRUE(std::regex_match(both, std::regex(oneRun + oneRun))) << both;
    // The permission test left nothing behind.
    EXPECT_EQ(testsupport::entryNames(dir_),
              (std::vector<std::string>{"CVAPatcher", "CVAPatcher.ini", "update.log", "version", "version_unsecure"}));
}

TEST_F(PatcherStartup, OnATerminalSetsTheTitleAndColours)
{
    Streams streams;
    streams.terminalOutput = true;
    const RunResult result = run(streams);
    EXPECT_EQ(result.exitCode, 0);
    const std::string title = "\033]0;CVAPatcher v0.9.2.0 by CVATeam @" + dir_ + "\007";
    EXPECT_EQ(result.out.find(title), 0u) << result.out;
    EXPECT_NE(result.out.find("\033[97mCVAPatcher v0.9.2.0 has started!"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\033[93mCleaning up handles..."), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\033[0m"), std::string::npos) << result.out;
}

TEST_F(PatcherStartup, LeftoverTestFolderFailsThePermissionTest)
{
    ASSERT_EQ(::mkdir((dir_ + "/patcher_test_folder").c_str(), 0755), 0);
    const RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = trimmedLines(result.out);
    EXPECT_EQ(lines, (std::vector<std::string>{"Permission test failed!", "Cleaning up handles..."}));
    EXPECT_EQ(result.err,
              "[Error] Permission test failed!\n"
              "Looks like you don't have the permissions to read and/or write in this directory!\n"
              "In order to fix that, you must run this program in any folder where you have permissions.\n"
              "If you don't know how to do that, contact any of the developers from CVATeam, they can help you "
              "out!\n"
              "[Question] Do you want to restart the patcher? [No]\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/update.log"));
}

// Started under a file size limit of one byte (ulimit -f in the user's
// shell): its writes fail and are reported as any other failed write, and
// the patcher ends by itself instead of being killed by the limit's signal.
TEST_F(PatcherStartup, AFileSizeLimitFailsWritesWithoutEndingThePatcher)
{
    Streams streams;
    streams.fileSizeLimit = 1;
    const RunResult result = run(streams);
    EXPECT_EQ(result.signal, 0);
    EXPECT_GE(result.exitCode, 0);
}

TEST_F(PatcherStartup, YesToTheRestartQuestionStartsTheProgramAgain)
{
    ASSERT_EQ(::mkdir((dir_ + "/patcher_test_folder").c_str(), 0755), 0);
    // Enter for the error box, Yes; in the restarted patcher Enter and No.
    Streams streams;
    streams.typed = std::string("\ny\n\nn\n");
    const RunResult result = run(streams);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(trimmedLines(result.out),
              (std::vector<std::string>{"Permission test failed!", "Cleaning up handles...", "Restarting...",
                                        "Permission test failed!", "Cleaning up handles..."}));
    int questions = 0;
    for (std::size_t at = result.err.find("[Question] Do you want to restart the patcher?"); at != std::string::npos;
         at = result.err.find("[Question]", at + 1))
        ++questions;
    EXPECT_EQ(questions, 2) << result.err;
}

TEST_F(PatcherStartup, SecondInstanceQuits)
{
    holdLock();
    const RunResult refused = run();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(trimmedLines(refused.out),
              (std::vector<std::string>{"CVAPatcher v0.9.2.0 has started!", "Multiple instance detected, quit!",
                                        "Cleaning up handles..."}));
    EXPECT_EQ(refused.err, "[Error] Multiple instance detected, quit!\n");
    const std::string log = testsupport::readBytes(dir_ + "/update.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(logLine + R"(Error> Multiple instance detected, quit!\r\n)")))
        << log;

    // A holder killed outright leaves no stale lock.
    ::kill(holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
    holder_ = -1;
    const RunResult next = run();
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(next.out.find("Multiple instance"), std::string::npos);
}
