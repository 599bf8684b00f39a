/*
 * Checks how the client ends: which message box a fatal error or a pending flag brings up, which
 * shutdown steps run and in what order, which script or program is started, and which exit code
 * results. The fixture puts recording hooks in place of the message box, the process end and the
 * elevation query, so exitClient and fatalError return to the test, which then compares boxes_,
 * steps_ and ends_. Tests that need a real process end, another user or a lowered limit run the
 * exit in a child process. The flags, settings and hooks are shared by the whole process, so SetUp
 * and TearDown put them back, and tests that run several exits call forget between them.
 */
#include "client/environment.h"

#include "client/config/action_slots.h"
#include "client/net/network.h"
#include "client/stretch/tileset_table.h"
#include "client/world/bolts.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/thread.h"
#include "client/config/configurator.h"
#include "client/config/property_registry.h"
#include "support/client_log_capture.h"
#include "support/file_size_limit.h"
#include "support/recording_program.h"
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/process_end.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using environmenttest::waitForLines;
using environmenttest::writeRecordingProgram;
using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::ProcessEnd;

namespace {

// The names the step observer reports during one full shutdown, in order. Tests compare the whole
// vector, so a step that is added, dropped, repeated or moved fails them; a change to the shutdown
// has to be made here too.
const std::vector<std::string> allSteps = {
    "Gui::Event::doClientExit",
    "GuiLoader::Unload",
    "exitPending cleared",
    "finish_threads",
    "Discord::destroy",
    "destroyTileRenderer",
    "ChatFactory::destroy",
    "unloadChatFilters",
    "ItemEditor::destroy",
    "destroyItemRequests",
    "destroyShipTextures",
    "Launcher::joinWorker",
    "Register::joinWorker",
    "HttpRequest::globalCleanup",
    "quit message",
    "resetInputContexts",
    "Audio::shutdown",
    "AssetProvider::destroy",
    "clientVersion deleted",
    "Launcher::destroy",
    "Configurator::save",
    "Log::shutdown",
    "free_world_lists",
    "end",
};

// Compared byte for byte with the script the client writes. The first argument is the process to
// wait for: kill -0 sends no signal and only asks whether that process exists, and the loop gives
// up after 60 rounds of one second. Without an argument there is no wait. The script removes
// itself before exec, because nothing after exec would run.
const std::string restartScriptText = "#!/bin/sh\n"
                                      "cd \"$(dirname -- \"$0\")\" || exit 1\n"
                                      "n=0\n"
                                      "while [ -n \"$1\" ] && [ \"$n\" -lt 60 ] && kill -0 \"$1\" 2>/dev/null; do "
                                      "n=$((n+1)); sleep 1; done\n"
                                      "rm -f -- \"$0\"\n"
                                      "exec ./CVAClient\n";

const std::string fatalCaption = "Corvessa Beta 0.5 - Fatal error";

// fakeElevated captures nothing, so its answer lives outside the fixture; SetUp sets it back to
// false for each test.
std::atomic<bool> elevatedAnswer{false};
bool fakeElevated() { return elevatedAnswer.load(); }

// The defaulted comparison lets a test compare a whole vector of ends, which checks the code, the
// manner and the number of ends in one expectation.
struct End {
    int code;
    ProcessEnd how;
    bool operator==(const End&) const = default;
};

// Everything the exit routine shows, starts and runs is recorded; the program
// folder P is a temporary folder with a recording xdg-open first on PATH.
class ExitRoutine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These flags outlive a test. One left set would make the next exitClient take a road its
        // test did not ask for.
        for (std::atomic<bool>* flag :
             {&restartElevatedPending, &restartPending, &updatePending, &patcherFound, &exitPending})
            *flag = false;
        // A reason left standing would turn an expected exit code of 0 into the one for a lost
        // connection.
        connectionLostReason.clear();
        elevatedAnswer = false;
        CVAClient::Log::resetForTesting();
        // Each test saves into a folder of its own: the settings' folder is
        // prepared again there.
        CVAClient::Configurator::resetForTesting();
        ::mkdir((folder_ / "bin").c_str(), 0755);
        // The bin folder comes first on PATH through path_, so a call of xdg-open would leave the
        // file xdg-opened. Tests check that this file is absent to show that nothing was handed to
        // the desktop.
        writeRecordingProgram(folder_ / "bin/xdg-open", folder_ / "xdg-opened");
        useProgramFolder(folder_.path());
        // The box returns answer_ at once, so a test has to choose the button before it calls
        // fatalError or exitClient. The lock is there because fatal errors are also raised on
        // worker threads.
        platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            const std::lock_guard<std::mutex> guard(lock_);
            boxes_.push_back(request);
            return answer_;
        });
        // Recording the end without ending the process is what lets exitClient return to the test.
        // A test that sets this hook to null must do so in a child process.
        platform::setProcessEndHook([this](int code, ProcessEnd how) {
            const std::lock_guard<std::mutex> guard(lock_);
            ends_.push_back({code, how});
        });
        // The lock covers only the push and is released before onStep_ runs. An onStep_ may itself
        // call fatalError or exitClient, and if one of those reached a hook while the lock was
        // held, the same thread would lock a std::mutex twice.
        CVAClient::setShutdownStepObserverForTesting([this](const std::string& step) {
            {
                const std::lock_guard<std::mutex> guard(lock_);
                steps_.push_back(step);
            }
            if (onStep_)
                onStep_(step);
        });
        CVAClient::setElevationQueryForTesting(fakeElevated);
        CVAClient::installFatalErrorHandler();
    }

    void TearDown() override
    {
        // The observer and the hooks capture this, so they have to go before the fixture is
        // destroyed; a later exit would otherwise call into a dead object.
        CVAClient::setFatalErrorHandler(nullptr);
        CVAClient::setShutdownStepObserverForTesting(nullptr);
        CVAClient::setElevationQueryForTesting(nullptr);
        platform::setProcessEndHook(nullptr);
        platform::setMessageBoxHook(nullptr);
        connectionLostReason.clear();
        CVAClient::Log::resetForTesting();
        // Single tests change these two settings. A test environment left at "asset" would take a
        // step out of the shutdown of later tests.
        CVAClient::Settings::client::testEnvironment.set("");
        CVAClient::Settings::logging::fileLogging.set(false);
    }

    // Makes one folder the program folder, the data folder and the current folder. Tests that read
    // a log or settings call setWorkingDirectories with a second folder for the data instead.
    static void useProgramFolder(const std::string& folder)
    {
        setWorkingDirectories(folder, folder);
        setCurrentWorkingDirectory(folder);
    }

    // Clears the records only; the flags, answer_ and onStep_ stay as they are. It takes no lock,
    // so no worker that could still report may be running.
    void forget()
    {
        boxes_.clear();
        ends_.clear();
        steps_.clear();
    }

    std::vector<End> orderlyEnd() const { return {{0, ProcessEnd::Orderly}}; }

    // folder_ has to stay ahead of path_: members are built in the order of declaration and path_
    // is made from folder_. In reverse order, path_ is gone before the folder it names.
    testsupport::TempFolder folder_{"corvessa_exit"};
    environmenttest::PathPrefix path_{folder_ / "bin"};
    std::mutex lock_;
    MessageBoxAnswer answer_ = MessageBoxAnswer::Ok;
    std::vector<platform::MessageBoxRequest> boxes_;
    std::vector<End> ends_;
    std::vector<std::string> steps_;
    // Runs on the thread that performs the shutdown, right after the name of the step is recorded.
    // A test uses it to look at or disturb the state in the middle of the exit.
    std::function<void(const std::string&)> onStep_;
};

// Takes the file name from the logger itself, so the tests do not depend on how that name is
// formed.
std::string combinedLog(const std::string& dataFolder)
{
    return testsupport::readBytes(dataFolder + "/Log/" + Trellum::Logger::FileHandler::fileName("combine"));
}

} // namespace

// Comparing the folder's entries before and after also shows that an exit with nothing pending
// writes no restart script.
TEST_F(ExitRoutine, NothingPendingReturnsAtOnce)
{
    const std::vector<std::string> before = folder_.entries();
    CVAClient::exitClient();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(steps_.empty());
    EXPECT_TRUE(ends_.empty());
    EXPECT_EQ(folder_.entries(), before);
}

TEST_F(ExitRoutine, FatalErrorShowsLogsAndShutsDown)
{
    // shown is the exact text of the box; logged is what follows the severity on the log line.
    // They differ in how the heading and the message are joined and in line breaks.
    struct Row {
        std::string message;
        std::string shown;
        std::string logged;
    };
    // Long enough to show that neither the box nor the log cuts a message off.
    const std::string big(100000, 'm');
    // An empty message leaves the heading without its colon. The third row shows that percent
    // signs are taken literally and that a run of line breaks becomes one space in the log:
    // "%s%n%s\n\nnext" is logged as "%s%n%s next", while the box keeps both breaks.
    const Row rows[] = {
        {"", "A fatal error has been triggered", "A fatal error has been triggered"},
        {"Client is already running!", "A fatal error has been triggered:\n\nClient is already running!",
         "A fatal error has been triggered: Client is already running!"},
        {"%s%n%s\n\nnext", "A fatal error has been triggered:\n\n%s%n%s\n\nnext",
         "A fatal error has been triggered: %s%n%s next"},
        {big, "A fatal error has been triggered:\n\n" + big, "A fatal error has been triggered: " + big},
    };
    for (const Row& row : rows) {
        // Cut to 30 characters, since the last row would otherwise print 100,000 of them with each
        // failure.
        SCOPED_TRACE(row.message.substr(0, 30));
        forget();
        // A data folder for each row keeps the log lines of the rows apart, so a match can only
        // come from the current message.
        const testsupport::TempFolder data("corvessa_exit_log");
        setWorkingDirectories(folder_.path(), data.path());
        CVAClient::Configurator::resetForTesting();
        CVAClient::Log::resetForTesting();
        CVAClient::Settings::logging::fileLogging.set(true);
        ASSERT_TRUE(CVAClient::Log::initialize());
        CVAClient::Log::configure();

        // With false as the last argument the box offers only Ok; with true, as in the tests
        // below, it offers Retry and Cancel.
        CVAClient::fatalError(row.message, "x.cpp", false);

        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].caption, fatalCaption);
        EXPECT_EQ(boxes_[0].text, row.shown);
        EXPECT_EQ(boxes_[0].icon, MessageBoxIcon::Error);
        EXPECT_EQ(boxes_[0].buttons, MessageBoxButtons::Ok);
        const std::string log = combinedLog(data.path());
        // The search includes the line end, so a message that is cut off or followed by more text
        // does not match. The printout on failure is limited for the sake of the long row.
        EXPECT_NE(log.find(" Severe> " + row.logged + "\r\n"), std::string::npos) << log.substr(0, 200);
        // The source name passed to fatalError must not reach the log.
        EXPECT_EQ(log.find("x.cpp"), std::string::npos);
        EXPECT_EQ(steps_, allSteps);
        EXPECT_EQ(ends_, orderlyEnd());
        EXPECT_FALSE(exitPending.load());
    }
}

// A worker may only leave a record of its fatal error. The box and the shutdown wait until the
// main thread calls exitClient.
TEST_F(ExitRoutine, WorkerFatalErrorWaitsForTheMainThread)
{
    struct Call {
        const char* message;
    };
    // A thread takes a plain function and one pointer, so the message travels in a Call on the
    // stack. Both Calls have to outlive their threads.
    auto report = [](void* argument) {
        CVAClient::fatalError(static_cast<Call*>(argument)->message, "", true);
    };
    Call first{"Cant find network segment delimiters!"};
    Call second{"Another failure"};
    auto* one = new CVAClient::Thread(report, &first);
    auto* two = new CVAClient::Thread(report, &second);
    // The checks below read boxes_ and steps_ without the lock, which relies on destroyThread
    // returning only when its worker has finished.
    CVAClient::destroyThread(one);
    CVAClient::destroyThread(two);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(steps_.empty());

    answer_ = MessageBoxAnswer::Cancel;
    CVAClient::exitClient();
    ASSERT_EQ(boxes_.size(), 1u);
    // The two workers race, so either message may be the one on record. What counts is that one
    // box appears for two reports.
    EXPECT_TRUE(boxes_[0].text == "A fatal error has been triggered:\n\nCant find network segment delimiters!" ||
                boxes_[0].text == "A fatal error has been triggered:\n\nAnother failure")
        << boxes_[0].text;
    EXPECT_EQ(boxes_[0].buttons, MessageBoxButtons::RetryCancel);
    // A box closed without a choice must not restart the client, so Cancel is the default.
    EXPECT_EQ(boxes_[0].defaultAnswer, MessageBoxAnswer::Cancel);
    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(ends_, orderlyEnd());
    EXPECT_FALSE(testsupport::exists(folder_ / "__restart.sh"));

    forget();
    CVAClient::exitClient(); // the record is gone
    EXPECT_TRUE(boxes_.empty());
}

// An exitClient on a worker returns without consuming exitPending. If it cleared the flag, the
// main thread's call would find nothing to do and the client would run on.
TEST_F(ExitRoutine, ExitOnAWorkerLeavesTheFlagsForTheMainThread)
{
    exitPending = true;
    auto* worker = new CVAClient::Thread([](void*) { CVAClient::exitClient(); }, nullptr);
    CVAClient::destroyThread(worker);
    EXPECT_TRUE(steps_.empty());
    EXPECT_TRUE(exitPending.load());
    CVAClient::exitClient();
    EXPECT_EQ(steps_, allSteps);
}

// Cancel still ends the client: the shutdown is orderly with code 0, but no script is written and
// restartPending does not stay set.
TEST_F(ExitRoutine, CancelledRetryStartsNothing)
{
    answer_ = MessageBoxAnswer::Cancel;
    CVAClient::fatalError("x", "", true);
    EXPECT_FALSE(testsupport::exists(folder_ / "__restart.sh"));
    EXPECT_EQ(ends_, orderlyEnd());
    EXPECT_FALSE(restartPending.load());
}

TEST_F(ExitRoutine, ExistingRestartScriptIsStartedUnchanged)
{
    const std::string script = folder_ / "__restart.sh";
    writeRecordingProgram(script, folder_ / "restarted");
    // Read before the exit, so that the comparison below would notice a script overwritten with
    // the usual text.
    const std::string bytes = testsupport::readBytes(script);
    answer_ = MessageBoxAnswer::Retry;
    CVAClient::fatalError("x", "", true);
    // The started script runs on its own, so the test waits for its output. The recorder writes
    // the number of arguments, the arguments and its working folder: here one argument, the
    // process to wait for.
    const std::vector<std::string> lines = waitForLines(folder_ / "restarted");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", std::to_string(::getpid()), folder_.path()}));
    EXPECT_EQ(testsupport::readBytes(script), bytes);
    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(ends_, orderlyEnd());
}

// A folder or a symbolic link in the script's place is neither followed nor run, even where the
// link leads to a runnable program. The client gives up the restart and still ends in order.
TEST_F(ExitRoutine, RestartScriptThatIsNoPlainFileIsNeverStarted)
{
    const std::string script = folder_ / "__restart.sh";
    const std::string target = folder_ / "target.sh";
    writeRecordingProgram(target, folder_ / "restarted");
    // This file does not exist. Writing through the dangling link would create it, which the last
    // check of the test would notice.
    const std::string nowhere = folder_ / "nowhere.sh";
    const std::string rows[] = {"folder", "link", "dangling link"};
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        forget();
        if (row == "folder")
            ASSERT_EQ(::mkdir(script.c_str(), 0755), 0);
        else
            ASSERT_EQ(::symlink((row == "link" ? target : nowhere).c_str(), script.c_str()), 0);
        answer_ = MessageBoxAnswer::Retry;
        CVAClient::fatalError("x", "", true);
        EXPECT_EQ(steps_, allSteps);
        EXPECT_EQ(ends_, orderlyEnd());
        // remove deletes an empty folder as well as a link, and for a link it takes the link
        // itself and leaves the target, so the next row finds the name free.
        std::remove(script.c_str());
    }
    // A program started by mistake would run beside the test, so it gets a moment to leave its
    // file before the test takes the absence as proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(testsupport::exists(folder_ / "restarted"));
    EXPECT_FALSE(testsupport::exists(folder_ / "xdg-opened"));
    EXPECT_FALSE(testsupport::exists(nowhere));
}

TEST_F(ExitRoutine, UnwritableProgramFolderLogsTheScriptAndStillEnds)
{
    // Mode bits do not hold root back, so the script would be written and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    // The log needs a folder of its own, because the program folder is made read-only below.
    const testsupport::TempFolder data("corvessa_exit_log");
    setWorkingDirectories(folder_.path(), data.path());
    CVAClient::Settings::logging::fileLogging.set(true);
    ASSERT_TRUE(CVAClient::Log::initialize());
    CVAClient::Log::configure();
    ::chmod(folder_.path().c_str(), 0555);
    answer_ = MessageBoxAnswer::Retry;
    CVAClient::fatalError("x", "", true);
    ::chmod(folder_.path().c_str(), 0755);
    EXPECT_FALSE(testsupport::exists(folder_ / "__restart.sh"));
    const std::string log = combinedLog(data.path());
    // The / binds tighter than the +, so the path is joined first and then appended to the text.
    EXPECT_NE(log.find(" Error> Could not write " + folder_ / "__restart.sh"), std::string::npos) << log;
    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(ends_, orderlyEnd());
}

TEST_F(ExitRoutine, RetryRestartsAfterTheOldClientHasEnded)
{
    // The script ends in exec ./CVAClient, so a recorder under that name stands in for the
    // restarted client.
    writeRecordingProgram(folder_ / "CVAClient", folder_ / "restarted");
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        // Without the hook the child really ends. The alarm set just before kills a child that
        // hangs, so waitpid in the parent returns and the check of WIFEXITED fails.
        platform::setProcessEndHook(nullptr);
        answer_ = MessageBoxAnswer::Retry;
        // The script must be complete, owner-only, before the shutdown runs.
        onStep_ = [this](const std::string&) {
            struct stat status {};
            // The mask 0777 drops the file type bits and leaves the permissions. Exit code 3 means
            // the script was wrong at some step, and 4 below means that fatalError returned; a
            // correct run ends with 0.
            if (testsupport::readBytes(folder_ / "__restart.sh") != restartScriptText ||
                ::stat((folder_ / "__restart.sh").c_str(), &status) != 0 || (status.st_mode & 0777) != 0600)
                ::_exit(3);
        };
        CVAClient::fatalError("x", "", true);
        ::_exit(4);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // This wait is also needed for the restart. An ended child that nobody has waited for still
    // answers kill -0, so the script would keep looping until the parent collects it here.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const std::vector<std::string> lines = waitForLines(folder_ / "restarted");
    // The script passes no arguments on, hence "0", and it has changed to its own folder before
    // the exec.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", folder_.path()}));
    // Safe to check without a further wait: the script deletes itself before it starts the program
    // whose lines have just arrived.
    EXPECT_FALSE(testsupport::exists(folder_ / "__restart.sh"));
}

TEST_F(ExitRoutine, UpdateRoads)
{
    enum class Program { Missing, Runnable, NotExecutable, Folder, Empty, LinkToNotExecutable };
    struct Row {
        bool patcher;
        Program program;
        std::string missingText; // "" when the program starts
    };
    // patcher chooses the program's name and the text of the box. A folder, a file without an
    // execute bit and an executable file of no length all count as not found.
    const Row rows[] = {
        {false, Program::Missing, "Update not found!"},
        {true, Program::Missing, "CVAPatcher not found!"},
        {true, Program::Runnable, ""},
        {false, Program::Runnable, ""},
        {true, Program::NotExecutable, "CVAPatcher not found!"},
        {true, Program::Folder, "CVAPatcher not found!"},
        {false, Program::Empty, "Update not found!"},
        {true, Program::LinkToNotExecutable, "CVAPatcher not found!"},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(number);
        forget();
        // number goes up after use, so the rows run in p0, p1 and so on, and no row sees the
        // program or output of another.
        const std::string p = folder_ / ("p" + std::to_string(number++));
        ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
        useProgramFolder(p);
        CVAClient::Configurator::resetForTesting();
        const std::string program = p + (row.patcher ? "/CVAPatcher" : "/Update");
        switch (row.program) {
        case Program::Missing: break;
        case Program::Runnable: writeRecordingProgram(program, p + "/started"); break;
        case Program::NotExecutable:
            writeRecordingProgram(program, p + "/started");
            ::chmod(program.c_str(), 0644);
            break;
        case Program::Folder: ::mkdir(program.c_str(), 0755); break;
        case Program::Empty:
            testsupport::writeBytes(program, "");
            ::chmod(program.c_str(), 0755);
            break;
        // On Linux a link's own mode shows every execute bit, so only a check of the file it leads
        // to can tell that this program cannot run.
        case Program::LinkToNotExecutable:
            testsupport::writeBytes(p + "/plain", "#!/bin/sh\n");
            ASSERT_EQ(::symlink((p + "/plain").c_str(), program.c_str()), 0);
            break;
        }
        patcherFound = row.patcher;
        updatePending = true;
        CVAClient::exitClient();
        // The flag is cleared whether or not the program was found, so a failed update is reported
        // once and not at every later call.
        EXPECT_FALSE(updatePending.load());
        if (row.missingText.empty()) {
            EXPECT_TRUE(boxes_.empty());
            // No arguments, and p as the working folder.
            EXPECT_EQ(waitForLines(p + "/started"), (std::vector<std::string>{"0", p}));
            EXPECT_EQ(steps_, allSteps);
            EXPECT_EQ(ends_, orderlyEnd());
            continue;
        }
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, row.missingText);
        EXPECT_EQ(boxes_[0].caption, "Error");
        EXPECT_EQ(boxes_[0].icon, MessageBoxIcon::Error);
        // Without a program to start, the client goes on running: no step of the shutdown has run
        // and no end was asked for.
        EXPECT_TRUE(steps_.empty());
        EXPECT_TRUE(ends_.empty());
        CVAClient::exitClient(); // the flag is gone: nothing again
        EXPECT_EQ(boxes_.size(), 1u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(testsupport::exists(folder_ / "xdg-opened"));
}

// A client that is not elevated gets a warning and runs on. One that is already elevated and still
// lacks permission cannot be helped by another start, so it ends at once.
TEST_F(ExitRoutine, ElevationIsRefusedOrEndsAtOnce)
{
    restartElevatedPending = true;
    CVAClient::exitClient();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Elevation canceled!");
    EXPECT_EQ(boxes_[0].caption, "Warning");
    EXPECT_EQ(boxes_[0].icon, MessageBoxIcon::Warning);
    EXPECT_FALSE(restartElevatedPending.load());
    EXPECT_TRUE(ends_.empty());

    forget();
    elevatedAnswer = true;
    restartElevatedPending = true;
    // Set as well, to show that the permission failure comes first: a plain exit would have run
    // the shutdown steps.
    exitPending = true;
    CVAClient::exitClient();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Permission failure, running as admin, but still no permissions!");
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_EQ(ends_, (std::vector<End>{{permissionFailureExitCode, ProcessEnd::AtOnce}}));
    EXPECT_TRUE(steps_.empty()); // nothing shut down, nothing saved
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(testsupport::exists(folder_ / "xdg-opened"));
}

TEST_F(ExitRoutine, LauncherWorkerEndsBeforeTheHttpCleanup)
{
    // Static, so that the worker's function can reach it without a capture, which a plain function
    // pointer does not allow.
    static std::atomic<bool> workerDone{false};
    CVAClient::Launcher::create();
    // The worker sleeps for 100 ms and is most likely still running when the shutdown begins. It
    // can be counted on as done at the HTTP cleanup only if an earlier step has waited for it.
    CVAClient::Launcher::instance()->adoptWorkerForTesting(new CVAClient::Thread(
        [](void*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            workerDone = true;
        },
        nullptr));
    // The exit takes ownership: it deletes this object and sets the pointer to null, as the last
    // check confirms.
    CVAClient::clientVersion = new CVAClient::ClientVersion();
    EXPECT_EQ(CVAClient::clientVersion->build, 1714);
    bool doneAtCleanup = false;
    onStep_ = [&](const std::string& step) {
        if (step == "HttpRequest::globalCleanup")
            doneAtCleanup = workerDone.load();
    };
    exitPending = true;
    CVAClient::exitClient();
    EXPECT_TRUE(doneAtCleanup);
    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(CVAClient::Launcher::instance(), nullptr);
    EXPECT_EQ(CVAClient::clientVersion, nullptr);
}

TEST_F(ExitRoutine, AssetTestEnvironmentKeepsItsProvider)
{
    CVAClient::Settings::client::testEnvironment.set("asset");
    exitPending = true;
    CVAClient::exitClient();
    std::vector<std::string> expected = allSteps;
    // Removes the one name and keeps the order of the others, so the rest of the shutdown is still
    // checked in full.
    std::erase(expected, "AssetProvider::destroy");
    EXPECT_EQ(steps_, expected);
}

// A fatal error raised by a step of the shutdown is logged, as any fatal
// error is, but neither shown nor acted on: the shutdown runs once.
TEST_F(ExitRoutine, StepsThatRaiseAnotherExitAreIgnored)
{
    const testsupport::TempFolder data("corvessa_exit_log");
    setWorkingDirectories(folder_.path(), data.path());
    CVAClient::Settings::logging::fileLogging.set(true);
    ASSERT_TRUE(CVAClient::Log::initialize());
    CVAClient::Log::configure();
    // The nested calls come after the step "exitPending cleared", so setting the flag again really
    // asks for a second exit. They also come before "Log::shutdown", so the message can still
    // reach the log file.
    onStep_ = [](const std::string& step) {
        if (step == "Discord::destroy") {
            CVAClient::fatalError("during shutdown", "", true);
            exitPending = true;
            CVAClient::exitClient();
        }
    };
    exitPending = true;
    CVAClient::exitClient();
    EXPECT_TRUE(boxes_.empty());
    // A nested shutdown would have added its own names to the list, so equality shows that the
    // steps ran once.
    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(ends_, orderlyEnd());
    EXPECT_FALSE(restartPending.load());
    const std::string log = combinedLog(data.path());
    EXPECT_NE(log.find(" Severe> A fatal error has been triggered: during shutdown\r\n"), std::string::npos)
        << log.substr(0, 300);
}

TEST_F(ExitRoutine, HeadlessBoxTakesCancelAndNeverRestarts)
{
    // Without the hook the platform's own box code runs. With no DISPLAY it writes the caption,
    // the text and the answer taken to standard error.
    platform::setMessageBoxHook(nullptr);
    const char* display = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv need not stay valid once the environment is changed.
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    CVAClient::fatalError("x", "", true);
    const std::string err = testing::internal::GetCapturedStderr();
    if (display != nullptr)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_NE(err.find("[Corvessa Beta 0.5 - Fatal error] A fatal error has been triggered:\n\nx [Cancel]\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(testsupport::exists(folder_ / "__restart.sh"));
    EXPECT_EQ(ends_, orderlyEnd());
}

// A disk that takes no more bytes while the settings are saved at exit (a
// file size limit ends the writes as a full disk does): the log and
// standard error name the file and the reason, and the client ends with a
// code that is no success; a SIGTERM that comes meanwhile changes nothing.
// The next start reads the defaults.
TEST_F(ExitRoutine, AnExitSaveThatCannotWriteIsSaidAndNoSuccess)
{
    namespace Configurator = CVAClient::Configurator;
    namespace audio = CVAClient::Settings::audio;
    const testsupport::TempFolder data("corvessa_exit_save");
    const testsupport::ClientLogCapture log(&CVAClient::Log::settingsLogger);
    setWorkingDirectories(folder_.path(), data.path());
    // The exits of the tests before have emptied the registry.
    Configurator::registerProperty(&audio::musicVolume);
    Configurator::resetForTesting();
    ASSERT_TRUE(Configurator::load());
    const std::string audioFile = data / "Configuration/audio.ini";
    ASSERT_TRUE(testsupport::exists(audioFile));
    // The first load creates the file without content, so whatever is found in it later comes from
    // a save.
    ASSERT_EQ(testsupport::readBytes(audioFile), "");
    const float defaultVolume = audio::musicVolume.get();
    // Picks a value that differs from the default: 20, or 30 if the default is 20 itself.
    audio::musicVolume.set(defaultVolume == 20.0f ? 30.0f : 20.0f);

    // The limit lasts for one step only. It is set when "Configurator::save" is reported and
    // lifted at the next step, which relies on a step being reported before its work is done.
    std::optional<testsupport::FileSizeLimit> full;
    onStep_ = [&full](const std::string& step) {
        if (step == "Configurator::save") {
            // Eight bytes are fewer than the 12 of "musicVolume=", so this setting cannot be
            // written in full.
            full.emplace(8);
            std::raise(SIGTERM);
        } else {
            full.reset();
        }
    };
    // A handler that returns true reports the signal as dealt with, so the SIGTERM raised during
    // the save does not end the test program.
    platform::installConsoleControlHandler([](std::uint32_t) { return true; });
    testing::internal::CaptureStderr();
    exitPending = true;
    CVAClient::exitClient();
    const std::string err = testing::internal::GetCapturedStderr();
    platform::installConsoleControlHandler(nullptr);
    // The lambda limits every save it sees, so it has to go before the second exit below, which
    // must be able to write.
    onStep_ = nullptr;

    // The first file that could not be written, and why.
    const std::string said = "CVAClient: the settings could not be saved at exit: '" + (data / "Configuration/");
    // The message names the first file that failed, which need not be audio.ini. Only its folder,
    // its ending and the reason are therefore checked; the log has to name audio.ini itself.
    const std::size_t at = err.find(said);
    ASSERT_NE(at, std::string::npos) << err;
    const std::string line = err.substr(at, err.find('\n', at) - at);
    EXPECT_NE(line.find(".ini' (" + std::string(std::strerror(EFBIG)) + ")"), std::string::npos) << line;
    const std::vector<std::string> texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Configurator::save Failed to write '" + audioFile + "'!"),
              texts.end());
    EXPECT_EQ(ends_, (std::vector<End>{{unsavedSettingsExitCode, ProcessEnd::Orderly}}));
    EXPECT_EQ(steps_, allSteps);

    // The next start: the defaults, and the files made again.
    Configurator::resetForTesting();
    // The exit above has emptied the registry, so the setting must be registered again before load
    // can reach it.
    Configurator::registerProperty(&audio::musicVolume);
    // Moved away from the default first, so that finding the default afterwards shows that load
    // put it there.
    audio::musicVolume.set(defaultVolume == 20.0f ? 40.0f : 20.0f);
    ASSERT_TRUE(Configurator::load());
    EXPECT_FLOAT_EQ(audio::musicVolume.get(), defaultVolume);
    EXPECT_TRUE(testsupport::exists(audioFile));

    // A save that writes again ends with 0.
    forget();
    exitPending = true;
    CVAClient::exitClient();
    EXPECT_EQ(ends_, orderlyEnd());
    EXPECT_NE(testsupport::readBytes(audioFile).find("musicVolume="), std::string::npos);
    Configurator::resetForTesting();
}

// An expired backup that cannot be deleted (its folder left read-only)
// refuses every save of the run before it writes: the exit says so, naming
// the backup and the reason, and ends with a code that is no success. The
// text is this save's: a later save that writes says nothing of it. Run in
// a child process as an ordinary user, for whom the folder's mode holds.
TEST_F(ExitRoutine, AnExitSaveRefusedByAnUndeletableBackupIsSaidAndNoSuccess)
{
    namespace Configurator = CVAClient::Configurator;
    namespace audio = CVAClient::Settings::audio;
    const testsupport::TempFolder data("corvessa_exit_backup");
    const std::string backupFolder = data / "Configuration/Backup";
    const std::string expired = backupFolder + "/1000.txt";
    ASSERT_EQ(::mkdir((data / "Configuration").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(backupFolder.c_str(), 0700), 0);
    // Deleting a file needs write permission on its folder, not on the file. Mode 0500, set on the
    // backup folder in the child, is therefore enough to make the deletion fail with EACCES.
    testsupport::writeBytes(expired, "old");
    const std::string said =
        "CVAClient: the settings could not be saved at exit: '" + expired + "' (" + std::strerror(EACCES) + ")\n";

    // Expectations that fail in the child would not count in the parent, so the child collects its
    // complaints as text and sends them through this pipe. An empty text means that all checks
    // held.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string result;
        const auto check = [&result](bool ok, const std::string& what) {
            if (!ok)
                result += what + "\n";
        };
        // Root could delete the backup in spite of the mode. The files are handed over first,
        // while the process still has the right to do so.
        if (::geteuid() == 0) {
            for (const std::string& path : {data.path(), data / "Configuration", backupFolder, expired})
                (void)!::chown(path.c_str(), 65534, 65534);
            // The order matters: once setuid has given up root, the process could no longer change
            // its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                result += "could not become an ordinary user\n";
        }
        ::chmod(backupFolder.c_str(), 0500);
        const testsupport::ClientLogCapture log(&CVAClient::Log::settingsLogger);
        setWorkingDirectories(folder_.path(), data.path());
        Configurator::registerProperty(&audio::musicVolume);
        CVAClient::Configurator::resetForTesting();
        Configurator::load();
        audio::musicVolume.set(audio::musicVolume.get() == 20.0f ? 30.0f : 20.0f);
        testing::internal::CaptureStderr();
        exitPending = true;
        CVAClient::exitClient();
        const std::string err = testing::internal::GetCapturedStderr();
        check(err.find(said) != std::string::npos, "not said: " + err);
        check(ends_ == std::vector<End>{{unsavedSettingsExitCode, ProcessEnd::Orderly}}, "not ended with 3");
        const std::vector<std::string> texts = log.texts();
        check(std::find(texts.begin(), texts.end(), "Configurator::save Failed to initialize!") != texts.end(),
              "no line of the refused save");
        // The backup goes once it can: the next save writes, and its
        // success says nothing of the failure before.
        ::chmod(backupFolder.c_str(), 0700);
        // Registered again because the exit has emptied the registry; the value is then changed so
        // that the next save has something to write.
        Configurator::registerProperty(&audio::musicVolume);
        audio::musicVolume.set(audio::musicVolume.get() == 20.0f ? 30.0f : 20.0f);
        check(Configurator::save(), "the next save failed");
        // The text of a failure belongs to the latest save. If it outlived a save that worked, a
        // later exit could report an error that is over.
        check(Configurator::lastSaveFailure().empty(), "a stale failure: " + Configurator::lastSaveFailure());
        check(!testsupport::exists(expired), "the expired backup stayed");
        (void)!::write(report[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[4096];
    // read returns 0 only when no write end is open any more, which is why the parent has closed
    // its own. Reading comes before waitpid, since a child with more to say than the pipe holds
    // would otherwise block while the parent waits for it.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(result, "");
}

using ExitRoutineDeathTest = ExitRoutine;

// The exit save under a file size limit (ulimit -f in the player's shell),
// with the signal such a write raises at its default: the client's start
// leaves it ignored, so the write fails with EFBIG, the exit names the file
// and ends with 3, and no temporary file of the save stays behind.
TEST_F(ExitRoutine, AnExitSaveUnderAFileSizeLimitIsSaidAndLeavesNoTemporaryFile)
{
    namespace Configurator = CVAClient::Configurator;
    namespace audio = CVAClient::Settings::audio;
    const testsupport::TempFolder data("corvessa_exit_fsize");
    // Standard error goes to a pipe, which no file size limit holds.
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        platform::setProcessEndHook(nullptr);
        // The order of these two calls is the point of the test: the default action of this signal
        // ends the process, and installEndHandlers has to replace it.
        std::signal(SIGXFSZ, SIG_DFL);
        CVAClient::installEndHandlers();
        setWorkingDirectories(folder_.path(), data.path());
        Configurator::registerProperty(&audio::musicVolume);
        CVAClient::Configurator::resetForTesting();
        Configurator::load();
        audio::musicVolume.set(audio::musicVolume.get() == 20.0f ? 30.0f : 20.0f);
        // Reads the present limit first, so that only the soft value changes and the hard one
        // stays. The limit holds for the whole process, which is why the exit runs in a child.
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        exitPending = true;
        CVAClient::exitClient();
        // Reached only if exitClient returns; 5 then differs from the code the parent expects.
        std::_Exit(5);
    }
    ::close(err[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by the signal of the size limit has not exited normally and stops here, with
    // its output shown.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), unsavedSettingsExitCode) << said;
    const std::string line = "CVAClient: the settings could not be saved at exit: '" + (data / "Configuration/");
    const std::size_t at = said.find(line);
    ASSERT_NE(at, std::string::npos) << said;
    // The search is confined to the line that was found, so the ending and the reason must stand
    // in the same message as the folder.
    EXPECT_NE(said.substr(at, said.find('\n', at) - at).find(".ini' (" + std::string(std::strerror(EFBIG)) + ")"),
              std::string::npos)
        << said;
    // A save that breaks off has to remove the file it was writing, in the settings folder and in
    // the backup folder alike.
    for (const std::string& folder : {data / "Configuration", data / "Configuration/Backup"}) {
        for (const std::string& name : testsupport::entryNames(folder))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << folder << "/" << name;
    }
}

// A client that ends while its lost connection stands says so on standard
// error and ends with a code that is no success; one that went on since
// (the reason cleared) ends with 0.
TEST_F(ExitRoutineDeathTest, AnEndAfterALostConnectionIsNoSuccess)
{
    // In this style the child starts the test program anew and runs this test from SetUp on, so it
    // does not depend on threads that earlier tests left in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so the reason set there never reaches the parent or the second
    // case. The expected text is a pattern, hence the escaped brackets.
    EXPECT_EXIT(
        {
            platform::setProcessEndHook(nullptr);
            connectionLostReason = "ERROR: Lost connection with server.R2 (error 10054)";
            exitPending = true;
            CVAClient::exitClient();
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(2),
        "ended after the connection to the game server was lost: ERROR: Lost connection with server.R2 \\(error "
        "10054\\)");
    EXPECT_EXIT(
        {
            platform::setProcessEndHook(nullptr);
            connectionLostReason.clear();
            exitPending = true;
            CVAClient::exitClient();
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ExitRoutineDeathTest, ProcessEndsWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook has to be off so that the fatal error ends the process itself; if fatalError
    // returned, code 5 would fail the test.
    EXPECT_EXIT(
        {
            platform::setProcessEndHook(nullptr);
            CVAClient::fatalError("x", "", false);
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program folder that even root cannot write: the client cannot start,
// which its end says on standard error and in its code.
TEST_F(ExitRoutineDeathTest, PermissionFailureEndsWithItsOwnCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child makes its own temporary program folder, whose name is not known here, so the
    // pattern accepts any path between the quotes.
    EXPECT_EXIT(
        {
            platform::setProcessEndHook(nullptr);
            elevatedAnswer = true;
            restartElevatedPending = true;
            CVAClient::exitClient();
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(permissionFailureExitCode),
        "CVAClient: ended after a permission failure: the program folder '.*' cannot be written, even as "
        "administrator\\.");
}

// The player quits while a logon is half handled: the world lists the
// handled segments filled are all freed by the exit, the tile set table
// too, and the segments still queued are dropped unhandled.
TEST_F(ExitRoutine, AQuitInTheMiddleOfALogonFreesEveryWorldList)
{
    using testsupport::wire::u16;
    using testsupport::wire::u32;
    gametest::resetConnection();
    // A literal "\0" converted to a string would be empty; the count is needed to get one zero
    // byte.
    const std::string zero(1, '\0');
    // Segment types with their data, chosen so that together with the door added below they put at
    // least one entry into each list checked before the exit.
    const std::vector<std::pair<int, std::string>> handled = {
        {70, u16(1) + u16(64) + u16(8) + "graphic_tileset_strip" + zero},
        {43, u16(10) + u16(20) + u16(0) + u16(64) + std::string{'\0', '\x0b', '\x1e'}},
        {30, u32(1) + u16(10) + u16(20) + u16(0)},
        {18, u16(7) + u32(1) + u32(2) + std::string{'\x01', '\x02'} + std::string(32, 'a') + u16(5) + u16(0)
                 + u16(0) + zero},
        {27, u32(10) + std::string(1, '\x01') + std::string(40, 'b') + std::string(80, '\0')},
        {26, u16(10) + u16(21) + u16(1) + u32(3) + u16(2)},
        {36, std::string(1, '\x09') + u16(7) + u16(7) + u16(2) + u16(1) + u16(0)},
        {36, std::string(1, '\x09') + u16(10) + u16(20) + u16(1) + u16(5) + u16(1)},
        {41, u16(10) + u16(20) + zero + u16(3) + u16(1) + u16(9) + u16(0) + u16(0)},
        {36, std::string(1, '\x06') + u16(3) + u16(4) + u16(30) + u16(0) + u16(0)},
        {44, u16(1) + u16(2) + u16(3) + u16(4) + u16(5) + u16(6) + "ACTION" + zero},
    };
    // Handled directly on this thread and not through the queue, so the lists are filled when the
    // loop ends.
    for (const auto& [type, data] : handled)
        testsupport::dispatchSegment(type, data);
    // The map code adds a door for a door tile it places.
    add_door(3, 4);
    // Without these checks the test could pass on lists that were never filled.
    ASSERT_FALSE(tile_ranges().empty());
    for (const void* head : std::vector<const void*>{things, planets, ship_details, item_list, piles, tile_definitions,
                                                      tile_placements, fields, buff_definitions, playerActions, doors})
        ASSERT_NE(head, nullptr);
    {
        // What the server sent next still waits in the queue.
        std::vector<Segment>& queue = lock_incoming();
        for (const auto& [type, data] : handled) {
            Segment segment;
            segment.type = type;
            segment.length = static_cast<std::int32_t>(data.size());
            segment.data.assign(data.begin(), data.end());
            // The closing zero byte is not counted in length, which was set from the data alone.
            segment.data.push_back(0);
            queue.push_back(std::move(segment));
        }
        unlock_incoming();
    }

    exitPending = true;
    CVAClient::exitClient();

    EXPECT_EQ(steps_, allSteps);
    EXPECT_EQ(ends_, orderlyEnd());
    EXPECT_TRUE(tile_ranges().empty());
    // Looking up a number that is no longer in the table gives a range without a name instead of
    // failing.
    EXPECT_EQ(find_tile_range(1).name, "");
    // Built after the exit, because the vector copies the pointers as they are at this moment;
    // copies taken earlier would still show the old lists.
    const std::vector<std::pair<const char*, const void*>> heads = {
        {"things", things},
        {"planets", planets},
        {"ship details", ship_details},
        {"items", item_list},
        {"piles", piles},
        {"tile definitions", tile_definitions},
        {"tile placements", tile_placements},
        {"area records", area_records},
        {"fields", fields},
        {"buff definitions", buff_definitions},
        {"player actions", playerActions},
        {"doors", doors},
        {"bolts", bolts},
        {"missiles", missiles},
        {"sparks", sparks},
        {"solid map", solid_map},
    };
    for (const auto& [name, head] : heads)
        EXPECT_EQ(head, nullptr) << name;
    // The network's end drops what was still queued.
    EXPECT_EQ(gametest::incomingSize(), 0u);
    gametest::resetConnection();
}
