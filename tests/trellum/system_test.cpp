/*
 * Checks the process side of Trellum: program paths, the current directory, user and host answers,
 * the first-instance guard, and starting other programs. Simple answers are compared with what the
 * system calls return in this process. Where a second process is needed, a test starts the probe
 * program with its instructions in environment variables, waits for the file it writes, reaps it
 * if it is a direct child, and then compares the file's lines. The environment and the current
 * directory belong to the whole process, so small scope objects put them back when a test ends.
 */
#include "trellum/system.h"

#include "platform/wide.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using testsupport::exists;
using testsupport::readBytes;
using testsupport::writeBytes;

// Must be an absolute path: one test makes it the target of a symbolic link in another folder, and
// others cut the expected folder and file name from it at the last "/".
const std::string probe = CORVESSA_ARGV_PROBE;

// Returns the target of a symbolic link, or an empty string if it cannot be read. readlink writes
// no terminating null, so the returned count decides where the text ends.
std::string linkText(const std::string& path)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    return n < 0 ? std::string() : buffer.substr(0, static_cast<std::size_t>(n));
}

// A lock name no other test run uses.
std::string uniqueName(const std::string& stem)
{
    // The process id separates test programs running at the same time, and the counter separates
    // calls within one. With stem "n1" in process 4242 the first call gives
    // "trellum_test_n1_4242_0".
    static std::atomic<int> counter{0};
    return "trellum_test_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Restores the current directory when the test ends.
class KeepDirectory {
public:
    KeepDirectory() : saved_(Trellum::getWorkingDirectory()) {}
    ~KeepDirectory() { Trellum::setCurrentDirectory(saved_); }
    KeepDirectory(const KeepDirectory&) = delete;
    KeepDirectory& operator=(const KeepDirectory&) = delete;

private:
    std::string saved_;
};

// Copies only the bytes, so the execute rights are set separately. A failed ASSERT in here leaves
// just this helper; the calling test carries on with the failure recorded.
void copyExecutable(const std::string& from, const std::string& to)
{
    writeBytes(to, readBytes(from));
    ASSERT_EQ(::chmod(to.c_str(), 0755), 0);
}

// Signal 0 delivers nothing and only checks that the process can be signalled. A child that has
// ended but is not yet reaped still counts as running.
bool running(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

// Splits at newlines. A final newline adds no empty entry, so "a\nb\n" gives two lines and empty
// text gives none, while blank lines in between are kept.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Waits until path exists; false after 20 seconds.
bool waitForFile(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only existence is checked, not content, so a caller that reads the file next relies on its
    // writer to make it appear complete.
    while (!exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The value of "key=" in a probe report.
std::string reportValue(const std::string& report, const std::string& key)
{
    for (const std::string& line : lines(report)) {
        // rfind with position 0 matches only at the start of the line. For key "lock" the line
        // "lock=1" gives "1". The first match wins, and a missing key looks the same as an empty
        // value.
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

// Starts program with the arguments (argv[0] is program) in this process's
// environment plus the given variables. Returns the child's id or -1. The
// caller reaps it.
pid_t startProbe(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& variables)
{
    std::vector<std::string> texts;
    for (char** e = environ; *e != nullptr; ++e)
        texts.emplace_back(*e);
    for (const auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    // The pointers are collected only after texts has its final size, because a growing vector
    // moves its strings and would leave earlier pointers dangling. The argument list below is
    // built in the same two steps.
    std::vector<char*> envp;
    for (std::string& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvTexts)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn takes the path as it is, without searching PATH, and returns an error number
    // instead of setting errno.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Waits for a child started by startProbe; its exit code, or -1.
int reap(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal has no exit code and also gives -1, which the killed-holder test
    // relies on.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets an environment variable for one scope and restores it afterwards.
class ScopedVariable {
public:
    // A null value removes the variable for the scope. The old value is copied before the change,
    // since setenv may invalidate the pointer that getenv returned.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Objects for the same variable can be nested: they are destroyed in reverse order, so the
    // inner one brings back the outer one's value and the outer one the original.
    ~ScopedVariable()
    {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::string old_;
    // Keeps a variable that was set to an empty string apart from one that was not set at all.
    bool had_ = false;
};

} // namespace

TEST(TrellumProcess, ProgramPathsNameTheRunningFile)
{
    // The kernel's own link to the running executable serves as the independent reference for the
    // path functions.
    const std::string real = linkText("/proc/self/exe");
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(Trellum::getModulePath(), real);
    EXPECT_EQ(Trellum::getModulePath(), real); // from the cache
    const std::string name = real.substr(real.rfind('/') + 1);
    const std::string folder = real.substr(0, real.rfind('/'));
    EXPECT_EQ(Trellum::getModuleFileName(), name);
    EXPECT_EQ(Trellum::getModuleDirectory(), folder);
    EXPECT_NE(Trellum::getModuleDirectory().back(), '/');
    EXPECT_EQ(Trellum::getProcessPath(), real);
    EXPECT_EQ(Trellum::getProcessFileName(), name);
    EXPECT_EQ(Trellum::getProcessDirectory(), folder);
    EXPECT_EQ(Trellum::getModulePathW(), platform::widen(real));
    EXPECT_EQ(Trellum::getModuleFileNameW(), platform::widen(name));
    EXPECT_EQ(Trellum::getModuleDirectoryW(), platform::widen(folder));
    EXPECT_EQ(Trellum::getProcessPathW(), platform::widen(real));
    EXPECT_EQ(Trellum::getProcessFileNameW(), platform::widen(name));
    EXPECT_EQ(Trellum::getProcessDirectoryW(), platform::widen(folder));
}

TEST(TrellumProcess, ProgramStartedThroughALinkOrReplacedReportsItsRealPath)
{
    testsupport::TempFolder t;
    ASSERT_EQ(::symlink(probe.c_str(), (t / "link").c_str()), 0);
    // Here argv[0] is the link's path, so a program that trusted argv[0] would report the link
    // instead of the real file.
    const pid_t viaLink = startProbe(t / "link", {}, {{"CORVESSA_PROBE_REPORT", t / "link.report"}});
    ASSERT_GT(viaLink, 0);
    ASSERT_TRUE(waitForFile(t / "link.report"));
    EXPECT_EQ(reap(viaLink), 0);
    const std::string report = readBytes(t / "link.report");
    const std::string real = std::filesystem::canonical(probe).string();
    EXPECT_EQ(reportValue(report, "module"), real);
    EXPECT_EQ(reportValue(report, "process"), real);

    // The program's file is replaced while it runs, as an update does.
    copyExecutable(probe, t / "app");
    const pid_t replaced = startProbe(
        t / "app", {}, {{"CORVESSA_PROBE_WAIT", t / "go"}, {"CORVESSA_PROBE_REPORT", t / "app.report"}});
    ASSERT_GT(replaced, 0);
    // The new copy is written beside the old one and renamed over it, because Linux refuses to
    // write to an executable that is running. After the rename the process still runs the old
    // file, whose /proc/self/exe text ends in " (deleted)"; the report must show the plain path.
    // The "go" file follows only after the rename, so the replacement is in place by then.
    copyExecutable(probe, t / "app.new");
    ASSERT_EQ(::rename((t / "app.new").c_str(), (t / "app").c_str()), 0);
    writeBytes(t / "go", "");
    ASSERT_TRUE(waitForFile(t / "app.report"));
    EXPECT_EQ(reap(replaced), 0);
    EXPECT_EQ(reportValue(readBytes(t / "app.report"), "module"), t / "app");
}

TEST(TrellumProcess, CurrentDirectory)
{
    // Declared before the scratch folder and so destroyed after it: the folder is removed first,
    // then the saved directory is entered again.
    KeepDirectory keep;
    testsupport::TempFolder t;
    ASSERT_TRUE(Trellum::setCurrentDirectory("/"));
    EXPECT_EQ(Trellum::getCurrentDirectory(), "/");
    EXPECT_EQ(Trellum::getWorkingDirectory(), "/");
    EXPECT_EQ(Trellum::getCurrentDirectoryW(), L"/");

    // The directory is set with a trailing "/" but must be read back without one.
    ASSERT_TRUE(Trellum::setCurrentDirectory(t.path() + "/"));
    EXPECT_EQ(Trellum::getCurrentDirectory(), t.path());
    EXPECT_EQ(Trellum::getWorkingDirectoryW(), platform::widen(t.path()));

    // A refused change must leave the current directory as it was, which the read after the two
    // failures confirms.
    EXPECT_FALSE(Trellum::setCurrentDirectory(t / "missing"));
    EXPECT_FALSE(Trellum::setCurrentDirectory(platform::widen(t.path()) + L"/\x20AC"));
    EXPECT_EQ(Trellum::getCurrentDirectory(), t.path());
    ASSERT_TRUE(Trellum::setCurrentDirectory(platform::widen(t.path() + "/")));

    // A folder deeper than any fixed buffer still comes back whole.
    std::string deep = t.path();
    // Eighteen levels of 200 characters plus a "/" add 3618 characters. That is long, yet leaves
    // room under Linux's PATH_MAX of 4096 for the temporary folder's path, so the absolute rmdir
    // below still works.
    const std::string component(200, 'd');
    for (int i = 0; i < 18; ++i) {
        // The relative name works because each round enters the folder it has just made.
        ASSERT_EQ(::mkdir(component.c_str(), 0755), 0);
        ASSERT_TRUE(Trellum::setCurrentDirectory(component));
        deep += "/" + component;
    }
    EXPECT_EQ(Trellum::getWorkingDirectory(), deep);
    EXPECT_EQ(Trellum::getCurrentDirectory(), deep);

    // A current directory that was removed cannot be read.
    ASSERT_EQ(::mkdir("gone", 0755), 0);
    ASSERT_TRUE(Trellum::setCurrentDirectory("gone"));
    ASSERT_EQ(::rmdir((deep + "/gone").c_str()), 0);
    // The two getters differ on failure: getWorkingDirectory gives an empty string,
    // getCurrentDirectory gives ".".
    EXPECT_EQ(Trellum::getWorkingDirectory(), "");
    EXPECT_EQ(Trellum::getWorkingDirectoryW(), L"");
    EXPECT_EQ(Trellum::getCurrentDirectory(), ".");
    EXPECT_EQ(Trellum::getCurrentDirectoryW(), L".");
}

TEST(TrellumProcess, SystemAnswers)
{
    EXPECT_EQ(Trellum::isElevated(), ::geteuid() == 0);
    // These two Windows questions have fixed expected answers here, whatever the machine.
    EXPECT_FALSE(Trellum::isWow64());
    EXPECT_TRUE(Trellum::isWindowsVistaOrLater());
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Trellum::getUserName(), user->pw_name);
    EXPECT_EQ(Trellum::getUserNameW(), platform::widen(user->pw_name));
    // The buffer is zeroed and its last byte withheld from gethostname, so the name is terminated
    // even if it fills the rest.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(Trellum::getComputerName(), host);
    EXPECT_EQ(Trellum::getComputerNameW(), platform::widen(host));
}

TEST(TrellumProcess, FirstInstanceOnlyOnce)
{
    testsupport::TempFolder t;
    // Sends the lock files into this test's own folder. Being declared after the folder, the
    // variable is restored before the folder is removed.
    ScopedVariable runtime("XDG_RUNTIME_DIR", t.path().c_str());
    const std::string name = uniqueName("n1");
    EXPECT_TRUE(Trellum::isFirstInstance(name));
    // A repeated call is refused even in the process that already holds the guard, and the wide
    // form must arrive at the same name.
    EXPECT_FALSE(Trellum::isFirstInstance(name));
    EXPECT_FALSE(Trellum::isFirstInstance(platform::widen(name)));
    // "/" binds tighter than "+", so this is (t / name) + ".lock".
    EXPECT_TRUE(exists(t / name + ".lock"));
    // The refused calls left the guard with this process.
    const pid_t other = startProbe(probe, {}, {{"CORVESSA_PROBE_LOCK", name},
                                                        {"CORVESSA_PROBE_REPORT", t / "other.report"}});
    ASSERT_GT(other, 0);
    ASSERT_TRUE(waitForFile(t / "other.report"));
    // The probe's exit code 1 and its "lock=0" line both say that it did not get the guard.
    EXPECT_EQ(reap(other), 1);
    EXPECT_EQ(reportValue(readBytes(t / "other.report"), "lock"), "0");

    // Without a name the program's own file name is the guard's name.
    EXPECT_TRUE(Trellum::isFirstInstance());
    EXPECT_TRUE(exists(t / Trellum::getProcessFileName() + ".lock"));
    // An empty name counts as no name, so it meets the guard taken two lines above.
    EXPECT_FALSE(Trellum::isFirstInstance(std::string()));
}

TEST(TrellumProcess, GuardOfAKilledHolderIsFreeAgain)
{
    testsupport::TempFolder t;
    ScopedVariable runtime("XDG_RUNTIME_DIR", t.path().c_str());
    const std::string name = uniqueName("n2");
    const pid_t holder = startProbe(probe, {}, {{"CORVESSA_PROBE_LOCK", name},
                                                         {"CORVESSA_PROBE_REPORT", t / "holder.report"},
                                                         {"CORVESSA_PROBE_SLEEP", "30"}});
    ASSERT_GT(holder, 0);
    // The report shows that the holder has already tried for the lock; asking for the guard
    // earlier could win it from the holder.
    ASSERT_TRUE(waitForFile(t / "holder.report"));
    EXPECT_EQ(reportValue(readBytes(t / "holder.report"), "lock"), "1");
    EXPECT_FALSE(Trellum::isFirstInstance(name));
    // SIGKILL cannot be caught, so no cleanup code of the holder runs and the guard has to come
    // free without it.
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    // Besides confirming the death by signal, this waits until the holder is gone, so the next
    // call cannot run too early.
    EXPECT_EQ(reap(holder), -1);
    EXPECT_TRUE(Trellum::isFirstInstance(name));
}

TEST(TrellumProcess, GuardIsNotInheritedByStartedPrograms)
{
    testsupport::TempFolder t;
    ScopedVariable runtime("XDG_RUNTIME_DIR", t.path().c_str());
    const std::string name = uniqueName("n3");
    const pid_t child = startProbe(probe, {}, {{"CORVESSA_PROBE_LOCK", name},
                                                        {"CORVESSA_PROBE_SPAWN", t / "grandchild.report"}});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForFile(t / "grandchild.report"));
    EXPECT_EQ(reap(child), 0);
    const pid_t grandchild = std::stoi(reportValue(readBytes(t / "grandchild.report"), "pid"));
    ASSERT_GT(grandchild, 0);
    // The guard's holder has ended and been reaped by now. The grandchild must still be alive for
    // the next check to mean anything: had it inherited the guard, the call would be refused.
    EXPECT_TRUE(running(grandchild));
    EXPECT_TRUE(Trellum::isFirstInstance(name));
    ::kill(grandchild, SIGKILL);
}

TEST(TrellumProcess, GuardFilesStayInTheirFolder)
{
    testsupport::TempFolder t;
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", t.path().c_str());
        const std::string stem = uniqueName("slash");
        // Both kinds of slash must turn into "_": with S for the stem, "../S/..\x" becomes
        // ".._S_.._x", a single file name inside the folder.
        const std::string tricky = "../" + stem + "/..\\x";
        EXPECT_TRUE(Trellum::isFirstInstance(tricky));
        std::string flat = tricky;
        for (char& c : flat) {
            if (c == '/' || c == '\\')
                c = '_';
        }
        EXPECT_TRUE(exists(t / flat + ".lock"));
        // 300 characters exceed the 255-byte limit for a file name on common Linux file systems.
        // The call must fail, and the count of one entry below shows that it left no file behind.
        EXPECT_FALSE(Trellum::isFirstInstance(std::string(300, 'n')));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path()), {}), 1);
        // Looks in the parent folder, where the "../" would have led if it had been followed.
        EXPECT_FALSE(exists(t.path().substr(0, t.path().rfind('/')) + "/" + stem));
    }
    // Without a usable runtime folder the guard goes to /tmp, one per user.
    ASSERT_EQ(::mkdir((t / "read_only").c_str(), 0500), 0);
    const std::string readOnly = t / "read_only";
    std::vector<const char*> runtimes{nullptr, "/nonexistent/runtime", "relative"};
    // Root may write to a folder of mode 0500, so this case holds only for other users.
    if (::geteuid() != 0)
        runtimes.push_back(readOnly.c_str());
    for (const char* runtime : runtimes) {
        SCOPED_TRACE(runtime != nullptr ? runtime : "(unset)");
        ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
        const std::string name = uniqueName("tmp");
        // The user id is part of the name in the shared /tmp: user 1000 gets
        // "/tmp/<name>-1000.lock". A new name each round keeps the guard of an earlier round from
        // refusing this one.
        const std::string lockFile = "/tmp/" + name + "-" + std::to_string(::geteuid()) + ".lock";
        EXPECT_TRUE(Trellum::isFirstInstance(name));
        EXPECT_TRUE(exists(lockFile));
        ::unlink(lockFile.c_str());
    }
}

TEST(TrellumProcess, ShellExecutePassesParametersAsExactArguments)
{
    testsupport::TempFolder t;
    ScopedVariable out("CORVESSA_PROBE_OUT", (t / "args").c_str());
    // Only double quotes group words, and \" inside them gives a plain quote. Single quotes, ";"
    // and "$HOME" must arrive unchanged, which shows that no shell reads the text. The first line
    // of the probe's output is its working directory, followed by one line per argument.
    ASSERT_TRUE(Trellum::shellExecuteEx(probe, t.path(), "one \"two three\" 'x;y' $HOME \"a\\\"b\"", "open", 0));
    ASSERT_TRUE(waitForFile(t / "args"));
    EXPECT_EQ(lines(readBytes(t / "args")),
              (std::vector<std::string>{t.path(), "one", "two three", "'x;y'", "$HOME", "a\"b"}));

    // The wide form, a relative file resolved against the directory, and an
    // unbalanced quote that makes the rest one argument.
    ScopedVariable out2("CORVESSA_PROBE_OUT", (t / "args2").c_str());
    const std::string folder = probe.substr(0, probe.rfind('/'));
    const std::string file = probe.substr(probe.rfind('/') + 1);
    ASSERT_TRUE(Trellum::shellExecuteEx(platform::widen(file), platform::widen(folder),
                                        L"`id` | * \"rest of ; it", L"runas", 0x40));
    ASSERT_TRUE(waitForFile(t / "args2"));
    EXPECT_EQ(lines(readBytes(t / "args2")),
              (std::vector<std::string>{folder, "`id`", "|", "*", "rest of ; it"}));
}

TEST(TrellumProcess, ShellExecuteCases)
{
    testsupport::TempFolder t;
    EXPECT_FALSE(Trellum::shellExecuteEx("", t.path(), "", "open", 0));
    // "edit" is refused as a verb, while "open", "runas" and an empty verb are accepted in other
    // calls.
    EXPECT_FALSE(Trellum::shellExecuteEx(probe, t.path(), "", "edit", 0));
    EXPECT_FALSE(Trellum::shellExecuteEx(t / "missing", t.path(), "", "open", 0));
    EXPECT_FALSE(Trellum::shellExecuteEx(probe, t / "missing", "", "open", 0));
    EXPECT_FALSE(Trellum::relaunchElevated());
    EXPECT_FALSE(Trellum::relaunchElevated("x"));
    EXPECT_FALSE(Trellum::relaunchElevated(std::wstring(L"x")));

    {
        // An empty directory means the caller's working directory.
        ScopedVariable out("CORVESSA_PROBE_OUT", (t / "cwd").c_str());
        ASSERT_TRUE(Trellum::shellExecuteEx(probe, "", "", "", 0));
        ASSERT_TRUE(waitForFile(t / "cwd"));
        EXPECT_EQ(lines(readBytes(t / "cwd")), std::vector<std::string>{Trellum::getWorkingDirectory()});
    }

    // A script that is not executable runs under /bin/sh.
    writeBytes(t / "s.sh", "printf '%s\\n' \"$(pwd)\" \"$@\" > ran.partial && mv ran.partial ran\n");
    ASSERT_EQ(::chmod((t / "s.sh").c_str(), 0644), 0);
    // The relative script name is looked up in the given directory, which is also where the script
    // runs. The script writes "ran.partial" and renames it, so "ran" is complete as soon as it
    // exists.
    ASSERT_TRUE(Trellum::shellExecuteEx("s.sh", t.path(), "a \"b c\"", "open", 0));
    ASSERT_TRUE(waitForFile(t / "ran"));
    EXPECT_EQ(lines(readBytes(t / "ran")), (std::vector<std::string>{t.path(), "a", "b c"}));
}

TEST(TrellumProcess, ShellExecuteOpensOnlyWebAddressesAndLocalFilesWithTheDesktop)
{
    testsupport::TempFolder t;
    ASSERT_EQ(::mkdir((t / "bin").c_str(), 0755), 0);
    // Stands in for the desktop opener and appends "<argument count>:<first argument>", so an
    // address split at its space or an extra parameter would show. It appends because several
    // openers may write to the same file.
    writeBytes(t / "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> '" + t / "opened" + "'\n");
    ASSERT_EQ(::chmod((t / "bin/xdg-open").c_str(), 0755), 0);
    writeBytes(t / "doc.txt", "text");
    {
        // With only this folder in PATH, the real opener of the machine cannot be started.
        ScopedVariable path("PATH", (t / "bin").c_str());
        EXPECT_FALSE(Trellum::shellExecuteEx("cvaclient://x", t.path(), "", "open", 0));
        EXPECT_FALSE(Trellum::shellExecuteEx("file:///etc/passwd", t.path(), "", "open", 0));
        EXPECT_FALSE(Trellum::shellExecuteEx("javascript:alert(1)", t.path(), "", "open", 0));
        EXPECT_TRUE(Trellum::shellExecuteEx("https://example.invalid/a b?c=$d", t.path(), "", "open", 0));
        ASSERT_TRUE(waitForFile(t / "opened"));
        // For a document the relative name becomes a full path and the parameters are dropped,
        // hence the expected "1:" in front of it.
        EXPECT_TRUE(Trellum::shellExecuteEx("doc.txt", t.path(), "ignored", "open", 0));
        EXPECT_TRUE(Trellum::shellExecuteEx("mailto:someone@example.invalid", t.path(), "", "", 0));
        const std::vector<std::string> expected{"1:https://example.invalid/a b?c=$d", "1:" + t / "doc.txt",
                                                "1:mailto:someone@example.invalid"};
        // The file exists after the first opener has written, so the wait goes on until there are
        // three lines. On a timeout the comparison below fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lines(readBytes(t / "opened")).size() < expected.size() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<std::string> opened = lines(readBytes(t / "opened"));
        // The openers run independently and may finish in any order, so both lists are sorted
        // before comparing.
        std::sort(opened.begin(), opened.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(opened, sorted);
    }
    // This folder was never made, so no opener can be found and even an accepted address must
    // fail.
    ScopedVariable path("PATH", (t / "empty_path").c_str());
    EXPECT_FALSE(Trellum::shellExecuteEx("https://example.invalid/", t.path(), "", "open", 0));
}

TEST(TrellumProcess, RelaunchStartsTheOwnProgramInItsFolder)
{
    testsupport::TempFolder t;
    const pid_t first = startProbe(
        probe, {}, {{"CORVESSA_PROBE_RELAUNCH", t / "again"}, {"CORVESSA_PROBE_PARAMS", "--resume \"x y\""}});
    ASSERT_GT(first, 0);
    // The first probe may end before the program it started has written anything. That program is
    // not a child of this process and cannot be reaped here, so its file is the only sign of it.
    EXPECT_EQ(reap(first), 0);
    ASSERT_TRUE(waitForFile(t / "again"));
    // The first line is the working directory, which must be the program's own folder, and the
    // quoted "x y" must still be one argument.
    EXPECT_EQ(lines(readBytes(t / "again")),
              (std::vector<std::string>{probe.substr(0, probe.rfind('/')), "--resume", "x y"}));
}
