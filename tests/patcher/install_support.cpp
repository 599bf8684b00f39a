/*
 * Sets up a temporary patcher installation, runs the copied program in it and collects what it
 * prints. An Installation writes settings that point at its fake server; start() assembles an
 * environment and spawns a PatcherProcess, and run() waits for the end and copies the results out.
 * A PatcherProcess has two reader threads that append to its buffers under one mutex and signal a
 * condition variable, so a test can wait for a text while the program runs. wait() reaps the
 * process and joins the readers, so read the full output after it. TransferHold pauses a reply of
 * the fake until the test releases it.
 */
#include "install_support.h"

#include "support/deadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace patchertest {

using testsupport::exists;
using testsupport::readBytes;
using testsupport::TempFolder;
using testsupport::writeBytes;

// --- PatcherProcess ---------------------------------------------------------------

PatcherProcess::PatcherProcess(const std::string& program, const std::vector<std::string>& environment)
{
    // Both pipes are close-on-exec, so the program keeps only the copies that dup2 puts on
    // descriptors 1 and 2. An extra inherited write end would keep the readers from seeing the end
    // of the stream.
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The program runs in its own folder: "/t/game/CVAPatcher" gives "/t/game". The path needs a
    // slash; without one find_last_of gives npos and the program's name would be taken as the
    // folder.
    const std::string directory = program.substr(0, program.find_last_of('/'));
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A spawned process inherits the signal mask. The empty one lets the stop signals of the tests
    // arrive whatever the calling thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const int started = ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns the error number itself. No destructor runs for an object whose
    // constructor throws, so the read ends are closed here, before a reader thread owns them.
    if (started != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("CVAPatcher could not be started");
    }
    outReader_ = std::thread([this, fd = out[0]] { readLoop(fd, &out_); });
    errReader_ = std::thread([this, fd = err[0]] { readLoop(fd, &err_); });
}

PatcherProcess::~PatcherProcess()
{
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ended_ = true;
    }
    // Destroying a std::thread that is still joinable terminates the test program, and the readers
    // use members that go away right after this.
    if (outReader_.joinable())
        outReader_.join();
    if (errReader_.joinable())
        errReader_.join();
}

void PatcherProcess::readLoop(int fd, std::string* target)
{
    // Ends at the end of the stream, or a while after the process ended
    // when something it started still holds the stream.
    std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::time_point::max();
    for (;;) {
        // The 50 ms time-out lets the loop look at ended_ even while the stream is silent.
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready > 0) {
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            std::lock_guard<std::mutex> lock(mutex_);
            target->append(chunk, static_cast<std::size_t>(n));
            changed_.notify_all();
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The maximum time means that no deadline is set yet. The first quiet pass after the end
        // sets it 3 s ahead (scaled), so a started client that silently keeps the stream open
        // cannot block the joins for good.
        if (ended_ && giveUp == std::chrono::steady_clock::time_point::max())
            giveUp = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(3));
        if (std::chrono::steady_clock::now() > giveUp)
            break;
    }
    ::close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    if (target == &out_)
        outClosed_ = true;
    changed_.notify_all();
}

bool PatcherProcess::waitForOutput(const std::string& text, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait also succeeds when the stream closes, so the text is searched once more to tell the
    // two apart.
    return changed_.wait_for(lock, testsupport::scaledDeadline(limit),
                             [&] { return out_.find(text) != std::string::npos || outClosed_; }) &&
           out_.find(text) != std::string::npos;
}

void PatcherProcess::signal(int number) { ::kill(pid_, number); }

int PatcherProcess::wait(std::chrono::milliseconds limit)
{
    if (ended_)
        return exitCode_;
    const auto until = std::chrono::steady_clock::now() + testsupport::scaledDeadline(limit);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        // Past the limit the blocking waitpid collects the SIGKILL, so status names a signal and
        // the result becomes -1.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            ADD_FAILURE() << "CVAPatcher did not end in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        // The readers check ended_ under this lock, and seeing it set starts their time to give
        // up. The joins must therefore come after it.
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outReader_.joinable())
        outReader_.join();
    if (errReader_.joinable())
        errReader_.join();
    return exitCode_;
}

std::string PatcherProcess::out() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return out_;
}

std::string PatcherProcess::err() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return err_;
}

// --- TransferHold ----------------------------------------------------------------

std::function<void()> TransferHold::holder()
{
    // The function captures this, so the TransferHold must outlive its use by the fake. A release
    // that comes first is not lost: released_ stays true and the wait returns at once.
    return [this] {
        std::unique_lock<std::mutex> lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, testsupport::scaledDeadline(std::chrono::seconds(30)), [this] { return released_; });
    };
}

bool TransferHold::waitUntilHeld(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, testsupport::scaledDeadline(limit), [this] { return held_; });
}

void TransferHold::release()
{
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

// --- Installation ------------------------------------------------------------------

std::string zipBytes(const std::vector<ZipEntry>& entries)
{
    TempFolder folder;
    const std::string path = folder / "archive.zip";
    if (!writeZip(path, entries))
        ADD_FAILURE() << "the test archive could not be written";
    return readBytes(path);
}

Installation::Installation(bool unsecure, int timeout)
{
    // The program folder and the runtime folder are siblings under root_, so a test can tell
    // changes beside the program folder from changes in it.
    program_ = root_ / "game";
    runtime_ = root_ / "runtime";
    ::mkdir(program_.c_str(), 0755);
    ::mkdir(runtime_.c_str(), 0700);
    std::filesystem::copy_file(CVAPATCHER_PATH, path("CVAPatcher"));
    ::chmod(path("CVAPatcher").c_str(), 0755);
    writeBytes(path("CVAPatcher.ini"),
               "[update]\r\nhost=" + server_.host() + "\r\ntimeout=" + std::to_string(timeout) + "\r\n");
    if (unsecure)
        writeBytes(path("version_unsecure"), "");
}

void Installation::serveVersions(const std::string& remote, const std::string& start, const std::string& format)
{
    server_.script("version", remote);
    server_.script("start", start);
    server_.script("format", format);
}

void Installation::serveArchive(int version, const std::string& bytes)
{
    const std::string v = std::to_string(version);
    server_.script("archive:size:" + v, std::to_string(bytes.size()));
    server_.script("archive:download:" + v, bytes);
}

PatcherProcess* Installation::start(const std::vector<std::string>& extra)
{
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = nameOf(text);
        // An inherited variable that the caller sets is left out, so its name does not appear
        // twice with two values.
        if (std::any_of(extra.begin(), extra.end(), [&](const std::string& own) { return nameOf(own) == name; }))
            continue;
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XDG_RUNTIME_DIR" || name == "no_proxy" ||
            name == "NO_PROXY" || name == "http_proxy" || name == "HTTP_PROXY" || name == "https_proxy" ||
            name == "HTTPS_PROXY" || name == "ALL_PROXY" || name == "all_proxy")
            continue;
        // The 5 skips "PATH=": with "/t" first, "PATH=/bin" becomes "PATH=/t:/bin". A PATH given
        // in extra was dropped above and goes in unchanged.
        if (name == "PATH" && !pathFirst_.empty()) {
            environment.push_back("PATH=" + pathFirst_ + ":" + text.substr(5));
            continue;
        }
        environment.push_back(text);
    }
    environment.push_back("XDG_RUNTIME_DIR=" + runtime_);
    environment.push_back("no_proxy=127.0.0.1,localhost");
    environment.push_back("NO_PROXY=127.0.0.1,localhost");
    environment.insert(environment.end(), extra.begin(), extra.end());
    // The reset kills and reaps an earlier patcher before the new one starts; the assignment alone
    // would have both running for a moment. Pointers from earlier calls become invalid here.
    process_.reset();
    process_ = std::make_unique<PatcherProcess>(path("CVAPatcher"), environment);
    return process_.get();
}

RunOutcome Installation::run(const std::vector<std::string>& extra)
{
    PatcherProcess* process = start(extra);
    RunOutcome outcome;
    outcome.exitCode = process->wait();
    outcome.out = process->out();
    outcome.err = process->err();
    outcome.lines = visibleLines(outcome.out);
    return outcome;
}

std::string Installation::clientMarker() const { return readBytes(program_ + "/client.marker"); }

bool Installation::clientStarted(std::chrono::milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + testsupport::scaledDeadline(limit);
    while (std::chrono::steady_clock::now() < until) {
        const std::string marker = clientMarker();
        // The marker counts once it has two line ends. With none, the inner find gives npos, npos
        // + 1 wraps to 0, and the outer search again finds nothing.
        if (marker.find('\n', marker.find('\n') + 1) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

ZipEntry clientStub()
{
    ZipEntry entry;
    entry.name = "CVAClient";
    // The stub writes under another name and renames, so a test that polls for client.marker does
    // not read half of it.
    entry.data = "#!/bin/sh\nprintf 'client-started\\n%s\\n' \"$(pwd)\" > client.marker.tmp\n"
                 "mv client.marker.tmp client.marker\n";
    entry.mode = 0100755;
    return entry;
}

namespace {

ZipEntry textFile(const std::string& name, const std::string& data)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    entry.mode = 0100644;
    return entry;
}

} // namespace

std::string bigFile()
{
    // The bytes follow from the index alone: 0 gives 0, 1 gives 37, and 97 gives (3589 + 1) & 0xFF
    // = 6. The i / 97 term keeps the pattern from repeating every 256 bytes, so misplaced blocks
    // show up.
    std::string bytes(40000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 37 + i / 97) & 0xFF);
    return bytes;
}

std::vector<ZipEntry> archiveOne()
{
    return {folderEntry("Data/"), textFile("Data/a.txt", "alpha"), textFile("readme.txt", "one"), clientStub()};
}

std::vector<ZipEntry> archiveTwo()
{
    return {folderEntry("Data/"), textFile("Data/b.bin", bigFile()), textFile("readme.txt", "two")};
}

// The empty a.txt replaces the "alpha" of archive one, which shows that a later version can
// shorten a file to nothing.
std::vector<ZipEntry> archiveThree() { return {folderEntry("Data/"), textFile("Data/a.txt", "")}; }

} // namespace patchertest
