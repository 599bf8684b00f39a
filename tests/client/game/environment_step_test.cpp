/*
 * Runs the real start-up step in a separate driver process and checks what it leaves behind: its
 * printed lines, exit code, files, registry values and whether the patcher was started. Each test
 * prepares a program folder (version file, patches, patcher script, settings), starts the copied
 * driver there with a private environment, and reads its captured output once it has ended. A fake
 * web API on the loopback address supplies the newest update number. Lines with the driver's own
 * prefix show that the client went on; without them the step ended the process itself. The last
 * two tests call the patch search directly, with no process.
 */
#include "client/environment.h"
#include "tests/support/deadline.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/temp_folder.h"
#include "trellum/registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ScriptedReply;

// What one finished driver left. The raw text is kept beside the split lines because the padding
// and the absence of escape sequences can only be checked before trimming.
struct DriverRun {
    // Follows finish(): the process's own code if it exited, -1 if a signal ended it, -2 if it had
    // to be killed at the time limit.
    int exitCode = -1;
    std::string out;
    std::vector<std::string> lines; // padding trimmed
};

// Start-up lines are padded with spaces to a fixed width, so comparisons by text need the tail
// removed. Only spaces go, and a line of nothing but spaces becomes empty.
std::string trimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A program folder P holding the driver as CVAClient, private XDG folders and
// a fake web API named in P/Services.ini.
class EnvironmentStep : public ::testing::Test {
protected:
    // The handler runs for each request and reads apiReply_ at that moment, so a test can change
    // the reply after the server is up. The body needs the finished server, since install() writes
    // its address into Services.ini.
    EnvironmentStep()
        : api_([this](const testsupport::ReceivedRequest&) {
              ScriptedReply reply;
              reply.body = apiReply_;
              return reply;
          })
    {
        install(program_.path());
    }

    // Makes a folder a complete program folder; a test may call it again for a second copy. It is
    // a void function of its own because ASSERT macros return from the function they stand in,
    // which a constructor does not allow.
    void install(const std::string& folder)
    {
        std::string bytes = testsupport::readBytes(ENVIRONMENT_DRIVER);
        ASSERT_FALSE(bytes.empty());
        testsupport::writeBytes(folder + "/CVAClient", bytes);
        ::chmod((folder + "/CVAClient").c_str(), 0755);
        // The fake server chooses its port at run time, so the address has to be written for each
        // test and cannot be a fixed file.
        testsupport::writeBytes(folder + "/Services.ini", "[api]\nurl=" + api_.url("/") + "\n");
    }

    // Whether the patcher's record appeared before the deadline: the patcher
    // runs detached from the client that started it.
    bool patcherRan() const
    {
        // The steady clock is used so that a change of the system time neither shortens nor
        // stretches the wait. The 20 s are scaled by the test support for slow machines.
        const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(20));
        while (!testsupport::exists(program_ / "patcher_ran")) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Installs a shell script as the patcher. It records its working directory and argument count,
    // so a test can check how it was started as well as that it was. A mode without execute bits,
    // such as 0644, gives a patcher that is present but cannot be run.
    void addPatcher(mode_t mode = 0755)
    {
        // The record appears whole: written aside, then renamed.
        testsupport::writeBytes(program_ / "CVAPatcher",
                                "#!/bin/sh\necho \"$PWD $#\" > \"$PWD/patcher_ran.part\" && "
                                "mv \"$PWD/patcher_ran.part\" \"$PWD/patcher_ran\"\n");
        ::chmod((program_ / "CVAPatcher").c_str(), mode);
    }

    // Starts the driver without waiting; the caller has to pass the returned pid to finish(), or
    // reap it itself. The environment is built from nothing, so neither the display nor the player
    // folders of whoever runs the tests reach the driver. Standard error is left as it is, which
    // keeps it out of the captured output.
    pid_t start(const std::string& folder, const std::string& outputFile, const char* argument = nullptr)
    {
        // The division operator of the temporary folder binds tighter than the plus, so each entry
        // is the variable name followed by a complete path. All strings are built before the fork
        // and stay alive until execve has copied them.
        std::vector<std::string> env = {
            "XDG_DATA_HOME=" + xdg_ / "data", "XDG_CONFIG_HOME=" + xdg_ / "config",
            "XDG_RUNTIME_DIR=" + xdg_.path(), "HOME=" + xdg_.path(), "no_proxy=127.0.0.1,localhost",
            "TZ=UTC",     "PATH=/usr/bin:/bin"};
        pid_t pid = ::fork();
        if (pid == 0) {
            int in = ::open("/dev/null", O_RDONLY);
            // Truncating matters because run() uses the same file name each time: a second run in
            // one test must not see the first one's lines. For a terminal the path names the
            // existing device.
            int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            std::vector<char*> envp;
            for (std::string& e : env)
                envp.push_back(e.data());
            // Both arrays handed to execve must end with a null pointer. In argv a null argument
            // ends the list early, so the driver then sees argc 1 and does not hold.
            envp.push_back(nullptr);
            std::string exe = folder + "/CVAClient";
            char* argv[] = {exe.data(), const_cast<char*>(argument), nullptr};
            ::execve(exe.c_str(), argv, envp.data());
            ::_exit(127);
        }
        return pid;
    }

    // Waits at most 20 s, then kills.
    static int finish(pid_t pid)
    {
        int status = 0;
        // 400 rounds of 50 ms make the 20 s. WNOHANG lets each round return at once while the
        // process still runs, so a driver that hangs fails its test instead of blocking the whole
        // run.
        for (int i = 0; i < 400; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // Distinct from -1, so a failed comparison tells a timeout from a driver that died by a
        // signal. The blocking wait before it collects the killed process, leaving no zombie.
        return -2;
    }

    // The driver with its standard output on a terminal (a pseudo-terminal
    // the test reads): everything the terminal was given.
    std::string runOnTerminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the test's controlling terminal, and
        // O_CLOEXEC keeps the reading end out of the driver. Unless access is granted and the lock
        // removed, the other end cannot be opened by name.
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
            return "<no terminal>";
        // The terminal's device name takes the place of the output file. ptsname returns a static
        // buffer, which is copied here into the string parameter before anything can overwrite it.
        const pid_t pid = start(program_.path(), ::ptsname(terminal));
        std::string shown;
        bool ended = false;
        const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(20));
        for (;;) {
            pollfd entry{terminal, POLLIN, 0};
            // Output is read while the driver runs, because a terminal buffers only a limited
            // amount and a full one would block the writer. The 50 ms also set the pace of the
            // loop when nothing arrives.
            if (::poll(&entry, 1, 50) > 0) {
                char bytes[4096];
                const ssize_t got = ::read(terminal, bytes, sizeof bytes);
                if (got > 0) {
                    shown.append(bytes, static_cast<std::size_t>(got));
                    // As long as text keeps coming, the next read goes before the check for the
                    // end of the process.
                    continue;
                }
            }
            int status = 0;
            // A successful wait also reaps the process, so its pid must not be waited for again;
            // the flag carries that to the end of the function.
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (ended || std::chrono::steady_clock::now() >= end)
                break;
        }
        // What the terminal still holds after the end.
        for (pollfd entry{terminal, POLLIN, 0}; ::poll(&entry, 1, 0) > 0;) {
            char bytes[4096];
            const ssize_t got = ::read(terminal, bytes, sizeof bytes);
            if (got <= 0)
                break;
            shown.append(bytes, static_cast<std::size_t>(got));
        }
        // Only a driver that outlived the deadline is still to be collected; finish() gives it its
        // own waiting time and then kills it.
        if (!ended)
            finish(pid);
        ::close(terminal);
        return shown;
    }

    // Runs the driver to its end and only then reads the file, so the output is complete. The file
    // lies in the XDG folder, which keeps it out of the program folder under test.
    DriverRun run(const std::string& folder)
    {
        std::string outputFile = xdg_ / "out.txt";
        DriverRun result;
        result.exitCode = finish(start(folder, outputFile));
        result.out = testsupport::readBytes(outputFile);
        std::istringstream stream(result.out);
        for (std::string line; std::getline(stream, line);)
            result.lines.push_back(trimRight(line));
        return result;
    }
    DriverRun run() { return run(program_.path()); }

    // The start-up lines: those before the driver's own.
    static std::vector<std::string> startupLines(const DriverRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string& line : run.lines)
            if (line.rfind("driver:", 0) != 0 && line.rfind("[", 0) != 0) // not the driver's or a log line
                lines.push_back(line);
        return lines;
    }
    // Compares whole trimmed lines, not parts of them: "driver: first instance" alone would not
    // match "driver: first instance = true".
    static bool has(const DriverRun& run, const std::string& line)
    {
        return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
    }

    testsupport::TempFolder program_{"environment_program"};
    testsupport::TempFolder xdg_{"environment_xdg"};
    // The newest update number as the web API reports it; the version files are chosen around it,
    // 12 for outdated, 13 for current and 14 for too new. It is declared before the server so that
    // it outlives the handler reading it.
    std::string apiReply_ = "13";
    testsupport::FakeHttpServer api_;
};

// The greeting that opens the start-up lines. Its last two numbers are the protocol, 35, and the
// build, 1714, which the driver also prints separately.
const std::string started = "CVAClient v0.5.35.1714 has started!";

TEST_F(EnvironmentStep, OutdatedVersionHandsOverToThePatcher)
{
    addPatcher();
    testsupport::writeBytes(program_ / "version", "12");
    DriverRun result = run();
    EXPECT_EQ(result.exitCode, 0);
    // The list is compared whole, so it also proves that no driver line follows: after handing
    // over, the step ends the process with code 0 and does not return to the driver.
    EXPECT_EQ(result.lines, (std::vector<std::string>{started, "Checking for patches...", "No patches found!",
                                                      "Checking for new updates...",
                                                      "Outdated version detected! (12 < 13)", "Running patcher..."}));
    std::istringstream stream(result.out);
    for (std::string line; std::getline(stream, line);) {
        // In the raw output each line fills 79 columns: "Running patcher..." has 18 characters and
        // 61 spaces behind it. Since standard output is a file here, no colour or cursor sequences
        // may appear.
        EXPECT_EQ(line.size(), 79u);
        EXPECT_EQ(line.find('\033'), std::string::npos);
    }
    ASSERT_TRUE(patcherRan());
    // The script wrote its working directory and argument count: the patcher is started in the
    // program folder and with no arguments.
    EXPECT_EQ(testsupport::readBytes(program_ / "patcher_ran"), program_.path() + " 0\n");
}

TEST_F(EnvironmentStep, OtherVerdicts)
{
    addPatcher();
    // One state of the version file and the API. No file value means that the version file is
    // missing; refused sends the request to a port where nobody listens; continues tells whether
    // the client goes on or ends in favour of the patcher.
    struct Row {
        std::optional<std::string> file;
        bool refused;
        std::string verdict;
        bool continues;
    };
    const Row rows[] = {
        {"13", false, "Latest version detected! (13)", true},
        {"14", false, "Invalid version detected! (14 > 13)", true},
        {"13", true, "API error, skipping!", true},
        {std::nullopt, false, "Client error, skipping!", false},
    };
    // A server is started only to learn a free port, then stopped at the end of the block. A
    // connection to that port is refused at once, so the API error comes without waiting for a
    // timeout.
    std::uint16_t closedPort;
    {
        testsupport::FakeHttpServer closed([](const testsupport::ReceivedRequest&) { return ScriptedReply(); });
        closedPort = closed.port();
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.verdict);
        ::unlink((program_ / "version").c_str());
        ::unlink((program_ / "patcher_ran").c_str());
        // The files of the row before were removed first, so a row without a value really runs
        // without a version file and an old patcher record cannot count for this one.
        if (row.file)
            testsupport::writeBytes(program_ / "version", *row.file);
        testsupport::writeBytes(program_ / "Services.ini",
                                "[api]\nurl=" +
                                    (row.refused ? "http://127.0.0.1:" + std::to_string(closedPort) + "/"
                                                 : api_.url("/")) +
                                    "\n");
        DriverRun result = run();
        std::vector<std::string> lines = startupLines(result);
        ASSERT_GE(lines.size(), 5u);
        // The verdict has index 4, after the greeting, the two lines about patches and "Checking
        // for new updates...". The size check above keeps this access in range.
        EXPECT_EQ(lines[4], row.verdict);
        EXPECT_EQ(lines.back(), row.continues ? "Continue with client..." : "Running patcher...");
        // The driver prints this only if the step returned, so it must appear exactly in the rows
        // that continue. The missing version file is the one row here that starts the patcher.
        EXPECT_EQ(has(result, "driver: first instance = true"), row.continues);
        if (!row.continues) {
            EXPECT_TRUE(patcherRan());
        } else {
            // A patcher wrongly started would have had its moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_FALSE(testsupport::exists(program_ / "patcher_ran"));
        }
    }
}

TEST_F(EnvironmentStep, PendingPatchesRunThePatcherWithoutAsking)
{
    addPatcher();
    // The version equals the API's 13, so the update check would find nothing to do; only the
    // pending patch can be what starts the patcher.
    testsupport::writeBytes(program_ / "version", "13");
    testsupport::writeBytes(program_ / "Client.txt.patch", "x");
    DriverRun result = run();
    EXPECT_EQ(result.lines, (std::vector<std::string>{started, "Checking for patches...", "Patches found!",
                                                      "Running patcher..."}));
    // Patches are looked for before the web API is asked, and finding one ends the step there.
    EXPECT_TRUE(api_.requests().empty());
}

// What the patcher never puts in place is no pending patch: a link (to a
// file, to nothing, to a folder of patches), a FIFO or a socket named like a
// patch. Each is named, and the client goes on to its version check instead
// of starting the patcher, which would find nothing to apply and start the
// client again, for ever.
TEST_F(EnvironmentStep, WhatIsNoRegularFileIsNoPendingPatch)
{
    addPatcher();
    testsupport::writeBytes(program_ / "version", "13");
    ::mkdir((xdg_ / "tools").c_str(), 0700);
    testsupport::writeBytes(xdg_ / "tools/Client.txt.patch", "x");
    testsupport::writeBytes(xdg_ / "precious", "the player's");
    ASSERT_EQ(::symlink((xdg_ / "tools").c_str(), (program_ / "Tools.patch").c_str()), 0);
    // This link has the name of a patch for the patcher itself and points to a file outside the
    // program folder. Its content is compared at the end, so following the link and altering the
    // target would show.
    ASSERT_EQ(::symlink((xdg_ / "precious").c_str(), (program_ / "CVAPatcher.patch").c_str()), 0);
    ASSERT_EQ(::symlink((xdg_ / "gone").c_str(), (program_ / "Update.patch").c_str()), 0);
    ASSERT_EQ(::mkfifo((program_ / "Client.txt.patch").c_str(), 0644), 0);
    DriverRun result = run();
    const std::vector<std::string> lines = startupLines(result);
    // The refused entries come in byte order of their names, not in the order they were created:
    // "CVAPatcher" stands before "Client" because a capital V sorts before a small l.
    const std::vector<std::string> expected = {
        started,
        "Checking for patches...",
        "Pending 'CVAPatcher.patch' is a symbolic link, left as it is!",
        "Pending 'Client.txt.patch' is not a regular file, left as it is!",
        "Pending 'Tools.patch' is a symbolic link, left as it is!",
        "Pending 'Update.patch' is a symbolic link, left as it is!",
        "No patches found!",
        "Checking for new updates...",
        "Latest version detected! (13)",
        "Continue with client..."};
    ASSERT_GE(lines.size(), expected.size());
    // Only the beginning is compared, up to the number of expected lines; the size check before it
    // keeps the end iterator inside the vector.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // A patcher wrongly started would have had its moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(testsupport::exists(program_ / "patcher_ran"));
    EXPECT_EQ(testsupport::readBytes(xdg_ / "precious"), "the player's");
}

// Without client.console the client gives up its console after the update
// check: the terminal it was started from shows the start-up lines and
// nothing the client writes to standard output later. With client.console
// on, the later lines come too; a file as standard output gets them either
// way (the other tests).
TEST_F(EnvironmentStep, WithoutTheConsoleSettingTheTerminalGetsNoLaterOutput)
{
    ::mkdir((program_ / "Configuration").c_str(), 0700);
    for (const bool console : {false, true}) {
        SCOPED_TRACE(console);
        testsupport::writeBytes(program_ / "Configuration/client.ini",
                                std::string("console=") + (console ? "true" : "false") + "\n");
        const std::string shown = runOnTerminal();
        // Parts of the text are searched instead of whole lines, since a terminal by default
        // changes the line ends it is given. Failures print all that was shown.
        EXPECT_NE(shown.find(started), std::string::npos) << shown;
        EXPECT_NE(shown.find("Patcher not found!"), std::string::npos) << shown;
        // With the setting off the driver still runs to its end, but this later line must be
        // missing from the terminal; with it on, it must be there.
        EXPECT_EQ(shown.find("driver: first instance = true") != std::string::npos, console) << shown;
    }
}

TEST_F(EnvironmentStep, MissingOrNonExecutablePatcher)
{
    // The first pass has no patcher file at all, the second one with mode 0644. Both must be
    // treated alike: the client reports it as not found and goes on.
    for (bool present : {false, true}) {
        if (present)
            addPatcher(0644);
        DriverRun result = run();
        std::vector<std::string> lines = startupLines(result);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Patcher not found!");
        EXPECT_TRUE(has(result, "driver: patcherFound = false"));
        EXPECT_TRUE(has(result, "driver: first instance = true"));
    }
    // Without a usable patcher an update could not be applied, so the version check is left out
    // and the API receives no request in either pass.
    EXPECT_TRUE(api_.requests().empty());
}

TEST_F(EnvironmentStep, SecondInstanceStartsNoPatcher)
{
    addPatcher();
    testsupport::writeBytes(program_ / "version", "13");
    // The holding process writes to a file of its own, because run() truncates out.txt for the
    // second one.
    pid_t first = start(program_.path(), xdg_ / "first.txt", "hold");
    const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(10));
    // The driver prints its lines after the environment step and flushes them before it sleeps, so
    // the first of them proves that the lock is already held. Starting the second instance sooner
    // would leave open which of the two is first.
    while (testsupport::readBytes(xdg_ / "first.txt").find("driver:") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    DriverRun second = run();
    EXPECT_EQ(startupLines(second), (std::vector<std::string>{started, "Program already running!"}));
    EXPECT_TRUE(has(second, "driver: first instance = false"));
    // An executable patcher is there, yet the flag stays false: the second instance stops before
    // it looks for one.
    EXPECT_TRUE(has(second, "driver: patcherFound = false"));
    EXPECT_FALSE(testsupport::exists(program_ / "patcher_ran"));
    ::kill(first, SIGKILL);
    // Collecting the killed process makes sure it is gone, and its lock with it, before the next
    // run has to become the first instance.
    finish(first);
    EXPECT_TRUE(has(run(), "driver: first instance = true"));
}

TEST_F(EnvironmentStep, ContinuingRunRecordsFoldersVersionAndRegistration)
{
    addPatcher();
    testsupport::writeBytes(program_ / "version", "13");
    DriverRun result = run();
    // The messages are the last thing the driver prints, so the final four lines are theirs. The
    // working directory is the program folder although the driver was started from the test's own,
    // and "adm" follows whether the test runs as root.
    const std::vector<std::string> expectedTail = {
        "driver: message cwd = " + program_.path(),
        std::string("driver: message adm = ") + (::geteuid() == 0 ? "true" : "false"), "driver: message w6+ = true",
        "driver: message 64e = false"};
    ASSERT_GE(result.lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(result.lines.end() - 4, result.lines.end()), expectedTail);
    // The fields are text, build, protocol and update. The update, 13, comes from the version
    // file, the others match the greeting's 0.5.35.1714.
    EXPECT_TRUE(has(result, "driver: version = 0.5 Beta|1714|35|13"));
    struct stat st;
    EXPECT_EQ(::stat((program_ / "Configuration").c_str(), &st), 0);

    ::setenv("XDG_CONFIG_HOME", (xdg_ / "config").c_str(), 1);
    // Reads the registry in the test process, which therefore needs the driver's XDG_CONFIG_HOME
    // set just above. The two fallback texts tell a missing key from a key without that value.
    auto value = [](const std::string& key, const std::string& name) {
        Trellum::Registry registry(Trellum::Registry::CurrentUser, Trellum::Registry::readWriteAccess);
        return registry.openExisting(key) ? registry.getString(name, "<none>") : "<no key>";
    };
    const std::string appPaths = "Software/Microsoft/Windows/CurrentVersion/App Paths/CVAClient";
    EXPECT_EQ(value(appPaths, ""), program_ / "CVAClient");
    EXPECT_EQ(value(appPaths, "Path"), program_.path());
    EXPECT_EQ(value("Software/Classes/CVAClient", ""), "URL:CVAClient Protocol");
    EXPECT_EQ(value("Software/Classes/CVAClient", "URL Protocol"), "");
    EXPECT_EQ(value("Software/Classes/CVAClient/DefaultIcon", ""), "CVAClient,102");
    EXPECT_EQ(value("Software/Classes/CVAClient/shell/open/command", ""), "CVAClient \"%1\"");
    const std::string entry = xdg_ / "data/applications/cvaclient.desktop";
    EXPECT_EQ(testsupport::readBytes(entry), "[Desktop Entry]\nType=Application\nName=Corvessa\nExec=\"" +
                                                 program_ / "CVAClient" +
                                                 "\" %u\nMimeType=x-scheme-handler/cvaclient;\nNoDisplay=true\n"
                                                 "Terminal=false\n");

    // A second copy in another folder shares the XDG folders of the first. Running it must move
    // the path values and the desktop entry to itself, so a link opens the copy that was started
    // last.
    testsupport::TempFolder other("environment_other");
    install(other.path());
    testsupport::writeBytes(other / "version", "13");
    run(other.path());
    EXPECT_EQ(value(appPaths, ""), other / "CVAClient");
    EXPECT_EQ(value(appPaths, "Path"), other.path());
    EXPECT_NE(testsupport::readBytes(entry).find("Exec=\"" + other / "CVAClient" + "\" %u\n"), std::string::npos);
    ::unsetenv("XDG_CONFIG_HOME");
}

// Without a version file and without a patcher to repair it, the client
// goes on as update -1.
TEST_F(EnvironmentStep, WithoutAVersionFileTheUpdateNumberIsMinusOne)
{
    DriverRun result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(has(result, "Patcher not found!")) << result.out;
    EXPECT_TRUE(has(result, "driver: version = 0.5 Beta|1714|35|-1")) << result.out;
}

TEST_F(EnvironmentStep, ChatFiltersAreLoadedFromTheProgramFolder)
{
    testsupport::writeBytes(program_ / "version", "13");
    // The same text passes as long as no filter exists. This run is also needed for its side
    // effect: it creates the Configuration folder that the settings below are written into.
    DriverRun plain = run();
    EXPECT_TRUE(has(plain, "driver: filtered = false"));

    ::mkdir((program_ / "Data").c_str(), 0755);
    // The filter hides texts that begin with "spam", and the driver tries "spam offer". Defining
    // it is one half; filters.ini switches it on by its section name.
    testsupport::writeBytes(program_ / "Data/ChatFilters.ini", "[Spam]\ntype=StringBegin\nfilter=spam\ntarget=Text\n");
    testsupport::writeBytes(program_ / "Configuration/filters.ini", "Spam=true\n");
    testsupport::writeBytes(program_ / "Configuration/logging.ini", "fileLogging=true\nlogLevel=All\nclientLevel=All\n");
    DriverRun filtered = run();
    EXPECT_TRUE(has(filtered, "driver: filtered = true")) << filtered.out;
    std::string logged;
    // The log's file name is not assumed: everything in the folder is joined and searched.
    for (const std::string& name : testsupport::entryNames(program_ / "Log"))
        logged += testsupport::readBytes(program_ / ("Log/" + name));
    EXPECT_NE(logged.find("Info> Loaded 1 filters."), std::string::npos) << logged;
}

TEST_F(EnvironmentStep, TestEnvironments)
{
    ::mkdir((program_ / "Configuration").c_str(), 0700);
    // One value of the testEnvironment setting and how the start must end: a failing exit code,
    // the named lines with code 0, or an ordinary start that reaches the driver.
    struct Row {
        std::string value;
        std::vector<std::string> lines; // empty when the start returns normally
        int exitCode = 0;
    };
    // The driver runs without a display: the interface test environment says
    // so (on standard error) and ends with code 1 before it opens anything.
    const Row rows[] = {{"gui", {}, 1},
                        {"asset", {"Testing started!", "Testing finished!"}},
                        {"Gui", {}},
                        {"ASSET", {}},
                        {std::string(1 << 20, 'a'), {}}};
    for (const Row& row : rows) {
        // Ten characters are enough to name the row and keep the huge value out of the failure
        // message.
        SCOPED_TRACE(row.value.substr(0, 10));
        testsupport::writeBytes(program_ / "Configuration/client.ini",
                                "testEnvironment=" + row.value + "\n");
        DriverRun result = run();
        EXPECT_EQ(result.exitCode, row.exitCode);
        if (row.exitCode != 0) {
            EXPECT_FALSE(has(result, "Testing started!"));
            EXPECT_FALSE(has(result, "driver: first instance = true"));
        } else if (row.lines.empty()) {
            EXPECT_TRUE(has(result, "driver: first instance = true"));
        } else {
            for (const std::string& line : row.lines)
                EXPECT_TRUE(has(result, line)) << line;
            // An asset test run ends the process after "Testing finished!", so the driver's lines
            // never come even though the code is 0.
            EXPECT_FALSE(has(result, "driver: first instance = true"));
        }
    }
}

TEST(PendingPatches, TreesOfPatchFiles)
{
    struct Row {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        bool found;
    };
    // A name counts if it ends in ".patch" in small letters, even with nothing before it. The
    // search goes down only into folders named that way: "Tools.patch/x.patch" is found,
    // "Sub/Client.txt.patch" is not, and a patch folder without a patch inside counts for nothing.
    const Row rows[] = {
        {{"Client.txt.patch"}, {}, true},
        {{".patch"}, {}, true},
        {{"Sub/Client.txt.patch"}, {"Sub"}, false},
        {{"Tools.patch/x.patch"}, {"Tools.patch"}, true},
        {{"Tools.patch/readme"}, {"Tools.patch"}, false},
        {{"x.PATCH"}, {}, false},
        {{"a"}, {}, false},
    };
    for (const Row& row : rows) {
        testsupport::TempFolder folder("pending_patches");
        for (const std::string& sub : row.folders)
            ::mkdir((folder / sub).c_str(), 0700);
        for (const std::string& file : row.files)
            testsupport::writeBytes(folder / file, "x");
        EXPECT_EQ(!CVAClient::findPendingPatches(folder.path()).empty(), row.found) << row.files[0];
    }
}

TEST(PendingPatches, PairsLinksAndManyEntries)
{
    testsupport::TempFolder folder("pending_patches");
    ::mkdir((folder / "loop.patch").c_str(), 0700);
    // Two links back up: each folder is searched once, the start ends.
    ASSERT_EQ(::symlink("..", (folder / "loop.patch/back.patch").c_str()), 0);
    ASSERT_EQ(::symlink("..", (folder / "loop.patch/again.patch").c_str()), 0);
    testsupport::writeBytes(folder / "a.patch", "x");
    // Ten thousand ordinary files surround the single patch, so the search must get through a
    // large folder and still return just that one.
    for (int i = 0; i < 10000; ++i)
        testsupport::writeBytes(folder / ("f" + std::to_string(i)), "");
    auto found = CVAClient::findPendingPatches(folder.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, folder / "a.patch");
    // Each pair holds the patch and the file it is meant for, which is the same path without the
    // suffix: "a.patch" belongs to "a".
    EXPECT_EQ(found[0].second, folder / "a");
    // A path that is a file and not a folder gives an empty result.
    EXPECT_TRUE(CVAClient::findPendingPatches(folder / "a.patch").empty());

    // A link to a folder is not searched, and no link is a patch: each is
    // told with its reason.
    testsupport::TempFolder outside("pending_outside");
    testsupport::writeBytes(outside / "b.patch", "x");
    ASSERT_EQ(::symlink(outside.path().c_str(), (folder / "linked.patch").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "gone").c_str(), (folder / "z.patch").c_str()), 0);
    std::vector<std::pair<std::string, std::string>> refused;
    // The second argument is optional and collects what was passed over. The result itself stays
    // as before: b.patch behind the linked folder is not added.
    found = CVAClient::findPendingPatches(folder.path(), &refused);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, folder / "a.patch");
    // Sorted by path, so "again" comes before "back" although it was made later. The link to
    // nothing gets the same reason as the others, since the link itself is judged and not its
    // target.
    EXPECT_EQ(refused, (std::vector<std::pair<std::string, std::string>>{
                           {folder / "linked.patch", "is a symbolic link"},
                           {folder / "loop.patch/again.patch", "is a symbolic link"},
                           {folder / "loop.patch/back.patch", "is a symbolic link"},
                           {folder / "z.patch", "is a symbolic link"}}));
}

} // namespace
