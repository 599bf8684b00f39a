// The built client run without a display: it walks its start-up up to the
// game window, says that it needs one, and ends with code 1, which the run
// script reports; and a second client stops at once.

#include "client_program_run.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>

namespace {

using clientrun::ClientProgram;
using clientrun::splitLines;

TEST(ProgramMainRun, WithoutDisplayShowsTheWindowBoxAndFails)
{
    ClientProgram client;
    const int status = ClientProgram::wait(client.start());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> out = splitLines(client.output());
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "CVAClient v0.5.35.1714 has started!");
    EXPECT_EQ(out[1], "Patcher not found!");
    EXPECT_NE(client.error().find(
                  "[Corvessa Beta 0.5] Game Requires at least 1024x768 and a working OpenGL driver.\n"),
              std::string::npos)
        << client.error();

    const std::vector<std::string> expected = {"Starting CVAClient...", "Initializing game variables...",
                                               "Initialize fields...", "Initializing game window..."};
    EXPECT_EQ(client.clientInfoLines(), expected);

    // A first start on a new data folder: the settings warn only of the
    // unnamed section of each new, empty dotted-group file (this folder has
    // no game data, which other channels report).
    std::vector<std::string> lines = splitLines(client.output());
    for (const std::string& name : testsupport::entryNames(client.program / "Log")) {
        if (name.find(".combine.log") == std::string::npos)
            continue;
        for (const std::string& line : splitLines(testsupport::readBytes(client.program / ("Log/" + name))))
            lines.push_back(line);
    }
    std::set<std::string> settingsWarnings;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" Warning> ");
        if (line.rfind("[settings] ", 0) != 0 || at == std::string::npos)
            continue;
        std::string text = line.substr(at + 10);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        settingsWarnings.insert(text);
    }
    const std::set<std::string> expectedWarnings = {"Configurator::load Invalid actionbars group ''!",
                                                    "Configurator::load Invalid bookmark group ''!",
                                                    "Configurator::load Invalid character group ''!"};
    EXPECT_EQ(settingsWarnings, expectedWarnings);
}

// The run script as a newcomer uses it, in a tree of its own: the built
// client, a generator that writes nothing, no display.
TEST(ProgramMainRun, TheRunScriptReportsAClientWithoutADisplay)
{
    ClientProgram client;
    const std::string tree = client.xdg / "tree";
    for (const char* folder : {"", "/scripts", "/build", "/build/client", "/build/tools", "/build/tools/demodata"})
        ::mkdir((tree + folder).c_str(), 0700);
    testsupport::writeBytes(tree + "/scripts/run-client.sh",
                            testsupport::readBytes(CORVESSA_SOURCE_DIR "/scripts/run-client.sh"));
    testsupport::writeBytes(tree + "/build/client/CVAClient", testsupport::readBytes(CVACLIENT_PROGRAM));
    ::chmod((tree + "/build/client/CVAClient").c_str(), 0755);
    testsupport::writeBytes(tree + "/build/tools/demodata/CVADemoData", "#!/bin/sh\nexit 0\n");
    ::chmod((tree + "/build/tools/demodata/CVADemoData").c_str(), 0755);

    const std::string command = "cd '" + client.xdg.path() + "' && env -i HOME='" + client.xdg.path()
                                + "' XDG_RUNTIME_DIR='" + client.runtimeFolder()
                                + "' PATH=/usr/bin:/bin sh tree/scripts/run-client.sh tree/demo </dev/null >'"
                                + client.outputPath() + "' 2>'" + client.errorPath() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> errors = splitLines(client.error());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "run-client: the client ended with exit code 1."),
              errors.end())
        << client.error();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.rfind("run-client: the client needs a display", 0) == 0;
    })) << client.error();
}

// Runs the client to its end while another process holds the client's
// instance lock in the same runtime folder; its wait status in status.
void runWithTheLockHeld(ClientProgram& client, int& status)
{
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
    const bool held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    if (held)
        status = ClientProgram::wait(client.start());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(held) << "the other process did not take the lock";
}

TEST(ProgramMainRun, SecondClientStopsWithoutAWindow)
{
    ClientProgram client;
    // Another process holds the client's lock in the same runtime folder.
    int status = -1;
    ASSERT_NO_FATAL_FAILURE(runWithTheLockHeld(client, status));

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

// A program folder that cannot be written even by root (a read-only mount,
// in a mount namespace of the client's alone): the elevated restart is
// refused with its Error, and the client ends with a failure it names on
// standard error, not with the success code.
TEST(ProgramMainRun, AReadOnlyProgramFolderEndsWithAPermissionFailure)
{
    const std::vector<std::string> user =
        ::geteuid() != 0 ? std::vector<std::string>{"--user", "--map-root-user"} : std::vector<std::string>{};
    std::string probe = "/usr/bin/unshare --mount ";
    for (const std::string& argument : user)
        probe += argument + " ";
    probe += "/bin/sh -c 'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
        GTEST_SKIP() << "no read-only mount of the test's own can be made";

    ClientProgram client;
    const std::string script = client.xdg / "read-only.sh";
    testsupport::writeBytes(script, "set -e\n"
                                    "mount --bind \"$1\" \"$1\"\n"
                                    "mount -o remount,bind,ro \"$1\"\n"
                                    "exec \"$1/CVAClient\"\n");
    client.through = {"/usr/bin/unshare", "--mount"};
    client.through.insert(client.through.end(), user.begin(), user.end());
    client.through.insert(client.through.end(), {"/bin/sh", script, client.program.path()});

    const int status = ClientProgram::wait(client.start());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 4) << client.error();
    const std::string error = client.error();
    EXPECT_NE(error.find("Permission failure, running as admin, but still no permissions!"), std::string::npos)
        << error;
    EXPECT_NE(error.find("CVAClient: ended after a permission failure: the program folder '" + client.program.path()
                         + "' cannot be written, even as administrator.\n"),
              std::string::npos)
        << error;
    const std::vector<std::string> lines = client.clientInfoLines();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Initializing game window..."), lines.end());
}

// A client killed at the removal of its permission test's file leaves the
// file; the next start removes it once it is older than a test beside it
// can run. A fresh test file (another client's test in progress), and files
// of a like name that are not the test's (other letters, other content, a
// link), stay.
TEST(ProgramMainRun, TheNextStartRemovesTheTestFileOfAKilledClient)
{
    ClientProgram client;
    const std::string report = client.xdg / "killed-at";
    const char* asan = std::getenv("ASAN_OPTIONS");
    client.environment = {"LD_PRELOAD=" KILL_AT_UNLINK_PATH, "CORVESSA_KILL_REPORT=" + report,
                          // A sanitizer build's runtime would refuse a library loaded ahead of it.
                          std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "")
                              + "verify_asan_link_order=0"};
    const int killed = ClientProgram::wait(client.start());
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "status " << killed << "\n" << client.error();
    const std::string leftover = testsupport::readBytes(report);
    ASSERT_EQ(leftover.rfind(client.program.path() + "/", 0), 0u) << leftover;
    ASSERT_EQ(testsupport::readBytes(leftover), "test");
    const std::string name = leftover.substr(client.program.path().size() + 1);

    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"fresh123.tmp", "test"}, {"notes123.tmp", "mine"}, {"ABCDEFGH.tmp", "test"}, {"abcdefg.tmp", "test"},
        {"abcdefghi.tmp", ""}};
    for (const auto& [file, content] : kept) {
        testsupport::writeBytes(client.program / file, content);
        if (file != "fresh123.tmp") {
            ASSERT_EQ(::utimensat(AT_FDCWD, (client.program / file).c_str(), old, 0), 0);
        }
    }
    testsupport::writeBytes(client.xdg / "outside", "test");
    ASSERT_EQ(::symlink((client.xdg / "outside").c_str(), (client.program / "linked12.tmp").c_str()), 0);

    client.environment.clear();
    const int status = ClientProgram::wait(client.start());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 1) << client.error(); // no display
    EXPECT_FALSE(testsupport::exists(leftover)) << name;
    for (const auto& [file, content] : kept)
        EXPECT_EQ(testsupport::readBytes(client.program / file), content) << file;
    EXPECT_EQ(::access((client.program / "linked12.tmp").c_str(), F_OK), 0);
    EXPECT_EQ(testsupport::readBytes(client.xdg / "outside"), "test");
    // Nothing else of the test's name form is left.
    for (const std::string& entry : testsupport::entryNames(client.program.path()))
        EXPECT_TRUE(entry.size() != 12 || entry.compare(8, 4, ".tmp") != 0 || entry == "fresh123.tmp"
                    || entry == "notes123.tmp" || entry == "ABCDEFGH.tmp" || entry == "linked12.tmp")
            << entry;
}

// Things named as the permission test names its file and five minutes old,
// but no plain files: the clean-up before the test looks at their kind
// before it reads them (a FIFO read first hung every start), leaves them as
// they are, and the start goes on to its end without a display.
TEST(ProgramMainRun, ALeftoverOfTheTestFileNameThatIsNoPlainFileDoesNotHoldUpTheStart)
{
    const std::vector<std::string> kinds = {"fifo", "device link", "folder"};
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        ClientProgram client;
        const std::string leftover = client.program / "qwertyui.tmp";
        if (kind == "fifo")
            ASSERT_EQ(::mkfifo(leftover.c_str(), 0600), 0);
        else if (kind == "device link")
            ASSERT_EQ(::symlink("/dev/zero", leftover.c_str()), 0);
        else
            ASSERT_EQ(::mkdir(leftover.c_str(), 0700), 0);
        const std::time_t before = std::time(nullptr) - 300;
        const timespec old[2] = {{before, 0}, {before, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);

        const int status = ClientProgram::wait(client.start());
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error();
        EXPECT_EQ(WEXITSTATUS(status), 1) << client.error(); // no display
        struct stat left {};
        ASSERT_EQ(::lstat(leftover.c_str(), &left), 0);
        EXPECT_EQ(kind == "fifo", S_ISFIFO(left.st_mode));
    }
}

// The second client leaves the first one's files alone: the settings the
// first client saved (its files of a start, then a change it saved while
// the second ran, all of an old time) are neither rewritten with what the
// second read at its start nor joined by files of its own.
TEST(ProgramMainRun, SecondClientWritesNoSettings)
{
    ClientProgram client;
    // The first client's own start writes every group file.
    ASSERT_TRUE(WIFEXITED(ClientProgram::wait(client.start())));
    const std::string configuration = client.program / "Configuration";
    testsupport::writeBytes(configuration + "/client.ini", "; saved by the first client\r\nmodding=true\r\n");
    ::mkdir((configuration + "/Characters").c_str(), 0700);
    testsupport::writeBytes(configuration + "/Characters/pilot.ini", "; saved by the first client\r\n");
    // A time the second client's run cannot give a file it writes.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    const auto snapshot = [&configuration, &old](bool age) {
        std::vector<std::string> seen;
        for (const std::string& folder : {configuration, configuration + "/Characters", configuration + "/Backup"}) {
            for (const std::string& name : testsupport::entryNames(folder)) {
                const std::string path = folder + "/" + name;
                struct stat st {};
                ::stat(path.c_str(), &st);
                if (!S_ISREG(st.st_mode)) {
                    seen.push_back(path + " folder");
                    continue;
                }
                if (age)
                    ::utimensat(AT_FDCWD, path.c_str(), old, 0);
                ::stat(path.c_str(), &st);
                seen.push_back(path + " " + std::to_string(st.st_mtim.tv_sec) + " " + testsupport::readBytes(path));
            }
        }
        return seen;
    };
    const std::vector<std::string> before = snapshot(true);
    ASSERT_GT(before.size(), 10u);

    int status = -1;
    ASSERT_NO_FATAL_FAILURE(runWithTheLockHeld(client, status));

    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(client.error().find("Client is already running!\n"), std::string::npos) << client.error();
    EXPECT_EQ(snapshot(false), before);
}

// Three clients started at once in one folder: one holds the instance lock
// and ends at the missing display, the others stop at the lock (or, started
// after the first had ended, take it in turn). Each ends by itself, and the
// settings files stay whole, as one client alone leaves them.
TEST(ProgramMainRun, ThreeClientsAtOnceLeaveTheSettingsWhole)
{
    ClientProgram client;
    ASSERT_TRUE(WIFEXITED(ClientProgram::wait(client.start())));
    const std::string configuration = client.program / "Configuration";
    const auto contents = [&configuration] {
        std::vector<std::string> seen;
        for (const std::string& name : testsupport::entryNames(configuration))
            seen.push_back(name + " " + testsupport::readBytes(configuration + "/" + name));
        return seen;
    };
    const std::vector<std::string> before = contents();
    ASSERT_GT(before.size(), 5u);

    const std::string runs[] = {"1", "2", "3"};
    pid_t pids[3];
    for (int i = 0; i < 3; ++i)
        pids[i] = client.start("", runs[i]);
    int refused = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(runs[i]);
        const int status = ClientProgram::wait(pids[i]);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error(runs[i]);
        if (client.error(runs[i]).find("Client is already running!\n") != std::string::npos) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            ++refused;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1) << client.error(runs[i]);
        }
    }
    RecordProperty("stoppedAtTheLock", refused);
    EXPECT_EQ(contents(), before);
}

} // namespace

namespace {

TEST(GuiTestProgramHeadless, WithoutADisplayTheTestEnvironmentSaysSoAndFails)
{
    clientrun::ClientProgram client;
    testsupport::writeBytes(client.program / "Configuration/client.ini", "testEnvironment=gui\r\n");
    const int status = clientrun::ClientProgram::wait(client.start());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << client.error();
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(client.error().find("No display available for the interface test environment!\n"), std::string::npos)
        << client.error();
    EXPECT_EQ(client.output().find("Testing started!"), std::string::npos);
    EXPECT_EQ(client.output().find("GUI test environment"), std::string::npos);
    EXPECT_FALSE(testsupport::exists(client.program / "Configuration/testEnvironment.gui.ini"));
}

} // namespace
