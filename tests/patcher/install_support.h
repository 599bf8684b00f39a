#pragma once
// End-to-end harness of the patcher's tests: an installation folder holding a
// copy of the built CVAPatcher, its settings pointing at a fake update server
// on 127.0.0.1, and runs of the program as a user would start it (no
// arguments, standard input /dev/null, no display, a private lock folder),
// with its output read while it runs.

#include "archive_support.h"
#include "fake_update_server.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace patchertest {

// One running CVAPatcher (and whatever it turns into by exec).
class PatcherProcess {
public:
    PatcherProcess(const std::string& program, const std::vector<std::string>& environment);
    ~PatcherProcess();
    PatcherProcess(const PatcherProcess&) = delete;
    PatcherProcess& operator=(const PatcherProcess&) = delete;

    // Waits until the standard output holds text; false after the limit
    // (grown by the machine's deadline factor, as every limit here) or once
    // the process ended without it.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit);
    void signal(int number);
    // Waits for the end (killing it after the limit, which fails the test)
    // and gives the exit code; -1 when it did not exit normally.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(40));

    std::string out() const;
    std::string err() const;

private:
    void readLoop(int fd, std::string* target);

    pid_t pid_ = -1;
    int exitCode_ = -1;
    bool ended_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string out_;
    std::string err_;
    bool outClosed_ = false;
    std::thread outReader_;
    std::thread errReader_;
};

struct RunOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines; // visibleLines(out)
};

// A ZIP archive of the given entries, as bytes.
std::string zipBytes(const std::vector<ZipEntry>& entries);

// A release the test controls for a transfer the fake holds part-way.
class TransferHold {
public:
    ~TransferHold() { release(); }
    // The function the fake runs when it reaches the hold: it signals the
    // test and waits for the release (at most 30 s, grown by the factor).
    std::function<void()> holder();
    bool waitUntilHeld(std::chrono::milliseconds limit);
    void release();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

class Installation {
public:
    // A program folder with the copied CVAPatcher, "CVAPatcher.ini" pointing
    // at the fake with the time-out in seconds, and (when unsecure)
    // "version_unsecure".
    explicit Installation(bool unsecure = true, int timeout = 10);

    const std::string& folder() const { return program_; }
    std::string path(const std::string& name) const { return program_ + "/" + name; }
    FakeUpdateServer& server() { return server_; }

    // The replies of the update API: version, start and format as given, and
    // for each archive its size and its bytes.
    void serveVersions(const std::string& remote, const std::string& start, const std::string& format);
    void serveArchive(int version, const std::string& bytes);

    // Puts folder first in the PATH of the runs that start after this.
    void putFirstInPath(const std::string& folder) { pathFirst_ = folder; }

    // A run as a user starts it; extra holds NAME=value entries set for it
    // (in place of the inherited ones of those names).
    PatcherProcess* start(const std::vector<std::string>& extra = {});
    RunOutcome run(const std::vector<std::string>& extra = {});

    // The client stub's marker: "client-started" and its working directory.
    std::string clientMarker() const;
    // Whether the marker appears within the limit.
    bool clientStarted(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    testsupport::TempFolder root_;
    std::string program_;
    std::string runtime_;
    std::string pathFirst_;
    FakeUpdateServer server_;
    std::unique_ptr<PatcherProcess> process_;
};

// "client.marker" in its working directory.
ZipEntry clientStub();

// The three archives of the base case.
std::vector<ZipEntry> archiveOne();
std::vector<ZipEntry> archiveTwo();
std::vector<ZipEntry> archiveThree();

// The content of b.bin in archive two.
std::string bigFile();

} // namespace patchertest
