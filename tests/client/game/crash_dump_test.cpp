// Crash dumps: the names, the dump a crash leaves (in death-test children),
// the listing, and the upload against a local HTTP fake with Digest
// authentication.

#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_progress_batch.h"
#include "client/runtime/services.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/fake_window_backend.h"
#include "support/client_log_capture.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <exception>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace CVAClient;

namespace {

// --- Names ---------------------------------------------------------------------------

TEST(CrashDumpNames, TheNameCarriesCharacterVersionAndUtcTime)
{
    // 1703512987 is 14:03:07 UTC on 25 December 2023, which gives 20231225_140307. The stamp holds
    // no local time, so the result is the same in every time zone.
    EXPECT_EQ(crashDumpFileNameForTesting(1703512987, "Nova"), "NOVA_0.5.35.1714_20231225_140307.dmp");
}

// Checks two things together for each character name: the form it takes inside a file name, and
// whether a dump of that name may be sent. The second is read from crashDumpUploadName, which
// returns an empty string for a name it refuses.
TEST(CrashDumpNames, TheCharacterIsUpperCasedAndOnlyLetterNamesUpload)
{
    struct Row {
        std::string character;
        std::string expected;
        // True when crashDumpUploadName gives a non-empty name for the dump of this character.
        bool uploads;
    };
    // Only ASCII letters change case, so the UTF-8 bytes of the fifth row come through unaltered.
    // A slash and a NUL byte each become an underscore, as in "../x" to ".._X". The last row, a
    // name of 1048576 letters, is cut to 64. The empty name becomes UNKNOWN, which is all letters
    // and so may be uploaded.
    const Row rows[] = {
        {"Nova", "NOVA", true},
        {"Nova-2", "NOVA-2", false},
        {"42", "42", false},
        {"", "UNKNOWN", true},
        {"\xC3\x9Cn\xC3\xAF" "code", "\xC3\x9CN\xC3\xAF" "CODE", false},
        // Nothing of the name leads out of the dump folder.
        {"../x", ".._X", false},
        {"../../etc", ".._.._ETC", false},
        {std::string("a\0b", 3), "A_B", false},
        {std::string(1 << 20, 'q'), std::string(64, 'Q'), true},
    };
    for (const Row& row : rows) {
        // The failure message shows the first 20 bytes only, since one row's name is a megabyte
        // long.
        EXPECT_EQ(crashDumpCharacter(row.character), row.expected) << row.character.substr(0, 20);
        const std::string name = crashDumpFileNameForTesting(1703512987, row.character);
        // rfind with position 0 can match at the start only, so this is a prefix test: the cleaned
        // character name must come first and the version right after it.
        EXPECT_EQ(name.rfind(row.expected + "_0.5.35.1714_", 0), 0u);
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(crashDumpUploadName(name).empty(), !row.uploads) << name;
    }
}

// The upload name is the file name with a tag put before ".dmp". Because the tag is random, the
// test compares with a pattern and not with a fixed string.
TEST(CrashDumpNames, UploadNameAddsARandomTagOnlyToDumpNames)
{
    const std::regex tagged(R"(^NOVA_0\.5\.35\.1714_20231225_140307_[0-9A-F]{8}\.dmp$)");
    EXPECT_TRUE(std::regex_match(crashDumpUploadName("NOVA_0.5.35.1714_20231225_140307.dmp"), tagged));
    // Each of these departs from the dump pattern in one place: lower-case letters, a digit in the
    // character, no character at all, an upper-case ending, and a time of four digits in place of
    // six.
    for (const char* name :
         {"Nova_0.5.35.1714_20231225_140307.dmp", "NOVA2_0.5.35.1714_20231225_140307.dmp",
          "_0.5.35.1714_20231225_140307.dmp", "NOVA_0.5.35.1714_20231225_140307.DMP",
          "NOVA_0.5.35.1714_20231225_1403.dmp"})
        EXPECT_EQ(crashDumpUploadName(name), "") << name;
    // A name longer than any file's, of the dump's shape, is none.
    EXPECT_EQ(crashDumpUploadName(std::string(100000, 'N') + "_0.5.35.1714_20231225_140307.dmp"), "");
    // The fixed tail of a dump name is 32 characters long, so 223 letters N bring the whole to
    // 255, the usual limit for one file name. The limit is on the name passed in: the tagged
    // result is longer than 255 and is still returned.
    const std::string longest = std::string(255 - 32, 'N') + "_0.5.35.1714_20231225_140307.dmp";
    ASSERT_EQ(longest.size(), 255u);
    EXPECT_NE(crashDumpUploadName(longest), "");
}

// --- The dump a crash leaves ------------------------------------------------------------

void segfault()
{
    // Both the pointer and what it points to are volatile. The compiler therefore has to read the
    // pointer at run time and carry out the store, and can't drop it as undefined behaviour it has
    // seen through.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Counts on a processor that traps an integer division by zero, as x86 does; Linux reports that
// trap as SIGFPE.
void divideByZero()
{
    // Volatile operands keep the division from being worked out or removed at compile time.
    volatile int numerator = 7;
    volatile int zero = 0;
    volatile int result = numerator / zero;
    (void)result;
}

// Uses up the stack. Depth starts at 0 and grows, so with frames of at least 1 KiB a stack of 8
// MiB is gone after about 8000 calls, long before the depth could turn negative.
int recurseDeeply(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return 0;
    // Reading the frame after the call returns keeps this from being a tail call, which a compiler
    // could turn into a loop that uses no further stack.
    return recurseDeeply(depth + 1) + frame[0];
}

// The data folder T with T/Data, and the crash settings at their defaults.
class CrashDumpWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same folder serves as program folder and data folder, so dumps are expected in its
        // Data subfolder.
        setWorkingDirectories(folder_.path(), folder_.path());
        mkdir((folder_ / "Data").c_str(), 0755);
        // Settings are shared by the whole process, so each test sets the three it depends on.
        // They are set here, ahead of the death test, because the handler in the child works from
        // them.
        Settings::client::crashDump.set(true);
        Settings::client::crashDumpFull.set(false);
        Settings::client::lastCharacter.set("Nova");
    }
    void TearDown() override
    {
        // crashDump is not put back here: a test that switches it off has to switch it on again
        // itself.
        Settings::client::lastCharacter.set("");
        Settings::client::crashDumpFull.set(false);
    }

    // The one dump in T/Data; "" when there is none or more.
    std::string onlyDump() const
    {
        // Every entry of the folder counts, whatever its ending, so a stray file left beside the
        // dump also makes the result empty and fails the caller.
        const std::vector<std::string> names = testsupport::entryNames(folder_ / "Data");
        return names.size() == 1 ? names.front() : "";
    }
    // Builds the regular expression that a death-test child's error output has to match. Date and
    // time stay open as eight and six digits, because the second of the crash is not known
    // beforehand. The prefix is the cleaned character name with its underscore, such as "NOVA_".
    std::string writtenText(const std::string& prefix) const
    {
        return "Program crashed!\nA MiniDump file has been written!\n" + folder_.path() + "/Data/" + prefix +
               R"(0\.5\.35\.1714_[0-9]{8}_[0-9]{6}\.dmp)" + "\n";
    }

    testsupport::TempFolder folder_;
};

// One way to crash, with the signal expected to end the process and the name the dump has to print
// for it.
struct CrashKind {
    const char* label;
    int signalNumber;
    const char* signalText;
    // A plain function pointer: the lambdas in the table below convert to it because they capture
    // nothing.
    void (*crash)();
};

class CrashDumpSignals : public CrashDumpWriting, public ::testing::WithParamInterface<CrashKind> {};

TEST_P(CrashDumpSignals, LeavesAPrivateDumpAndEndsWithTheSignal)
{
    const CrashKind& kind = GetParam();
    // The statement runs in a child process, so the handler is installed there and not in the test
    // program. The child must die from the signal itself; a handler that ended with an ordinary
    // exit code would fail here.
    EXPECT_EXIT(
        {
            installCrashHandler();
            kind.crash();
        },
        ::testing::KilledBySignal(kind.signalNumber), writtenText("NOVA_"));
    // The child wrote to the real folder on disk, so its dump can be read here after its death.
    const std::string name = onlyDump();
    ASSERT_TRUE(std::regex_match(name, std::regex(R"(NOVA_0\.5\.35\.1714_[0-9]{8}_[0-9]{6}\.dmp)"))) << name;
    struct stat status = {};
    ASSERT_EQ(stat((folder_ / "Data/" + name).c_str(), &status), 0);
    // The mask leaves the permission bits, and 0600 means that only the owner can read or write
    // the dump.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string dump = testsupport::readBytes(folder_ / "Data/" + name);
    // For a segmentation fault on Linux the line reads "Signal: 11 SIGSEGV".
    EXPECT_NE(dump.find(std::string("Signal: ") + std::to_string(kind.signalNumber) + " " + kind.signalText + "\n"),
              std::string::npos)
        << dump;
    const std::size_t backtrace = dump.find("Backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos);
    // The heading with its newline is 11 characters, so the dump must hold at least two more after
    // it. This asks for some backtrace text without fixing its form, which differs between builds.
    EXPECT_GT(dump.size(), backtrace + 12) << "no backtrace line";
    // The memory map belongs to the full dump, which SetUp switched off.
    EXPECT_EQ(dump.find("Memory map:"), std::string::npos);
}

// The kinds differ in where the handler has to run. WorkerThread faults on a thread other than the
// one that installed the handler. StackOverflow leaves no room on the normal stack, so a handler
// can only run there on an alternate one. The labels become part of the test names and so must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashDumpSignals,
    ::testing::Values(CrashKind{"Segfault", SIGSEGV, "SIGSEGV", segfault},
                      CrashKind{"Terminate", SIGABRT, "SIGABRT", [] { std::terminate(); }},
                      CrashKind{"DivisionByZero", SIGFPE, "SIGFPE", divideByZero},
                      CrashKind{"WorkerThread", SIGSEGV, "SIGSEGV", [] { std::thread(segfault).join(); }},
                      CrashKind{"StackOverflow", SIGSEGV, "SIGSEGV", [] { recurseDeeply(0); }}),
    [](const ::testing::TestParamInfo<CrashKind>& info) { return std::string(info.param.label); });

TEST_F(CrashDumpWriting, CharacterNamesNeverLeaveTheDumpFolder)
{
    // Each pair holds the character setting and the start of the file name expected from it. The
    // slash in "../x" must not act as a path separator.
    for (const auto& [character, prefix] :
         std::vector<std::pair<std::string, std::string>>{{"Nova-2", "NOVA-2_"}, {"../x", ".._X_"}, {"", "UNKNOWN_"}}) {
        Settings::client::lastCharacter.set(character);
        EXPECT_EXIT(
            {
                installCrashHandler();
                segfault();
            },
            ::testing::KilledBySignal(SIGSEGV), writtenText(prefix));
        const std::string name = onlyDump();
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        // The dump is removed before the next round, since onlyDump gives an empty string as soon
        // as there are two entries.
        unlink((folder_ / "Data/" + name).c_str());
        // Data must still be the only entry one level up, which is where a name beginning with
        // "../" would have put its file.
        EXPECT_EQ(testsupport::entryNames(folder_.path()), (std::vector<std::string>{"Data"}));
    }
}

TEST_F(CrashDumpWriting, SwitchedOffWritesNothing)
{
    Settings::client::crashDump.set(false);
    // The pattern "^$" asks for empty error output: with dumps off the handler prints nothing
    // either, and the signal still ends the process.
    EXPECT_EXIT(
        {
            installCrashHandler();
            segfault();
        },
        ::testing::KilledBySignal(SIGSEGV), "^$");
    // Switched on again here because TearDown leaves this setting alone.
    Settings::client::crashDump.set(true);
    EXPECT_TRUE(testsupport::entryNames(folder_ / "Data").empty());
}

TEST_F(CrashDumpWriting, FullDumpAddsTheMemoryMap)
{
    Settings::client::crashDumpFull.set(true);
    EXPECT_EXIT(
        {
            installCrashHandler();
            segfault();
        },
        ::testing::KilledBySignal(SIGSEGV), writtenText("NOVA_"));
    const std::string dump = testsupport::readBytes(folder_ / "Data/" + onlyDump());
    EXPECT_NE(dump.find("Memory map:\n"), std::string::npos);
    // Linux labels the main thread's stack "[stack]" in a process's memory map, so finding it
    // shows that real map lines follow the heading.
    EXPECT_NE(dump.find("[stack]"), std::string::npos);
}

TEST_F(CrashDumpWriting, MissingDumpFolderIsToldAndTheSignalStillEnds)
{
    // The folder is still empty, so rmdir succeeds and the handler has nowhere to create its file.
    // The expected text stops after "NOVA_" because the time that follows can't be known.
    rmdir((folder_ / "Data").c_str());
    EXPECT_EXIT(
        {
            installCrashHandler();
            segfault();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "Program crashed!\nCreation of MiniDump file also failed!\n" + folder_.path() + "/Data/NOVA_");
}

// A FIFO at the dump's name is neither waited on nor written: the crash is
// told, the process still ends with its signal, and the FIFO stays. The
// names of the next two minutes all stand as FIFOs, as the dump is named by
// the second of the crash.
TEST_F(CrashDumpWriting, AFifoAtTheDumpsNameIsToldAndTheSignalStillEnds)
{
    const std::time_t now = std::time(nullptr);
    // The range runs from two seconds before now to 119 seconds after it, 122 names in all, so a
    // slow start of the child still meets a FIFO.
    for (std::time_t second = now - 2; second < now + 120; ++second) {
        std::tm utc{};
        // UTC, as in the dump names; local time would put the FIFOs at names the handler does not
        // use.
        gmtime_r(&second, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc);
        const std::string name = folder_ / ("Data/NOVA_0.5.35.1714_" + std::string(stamp) + ".dmp");
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    }
    const std::size_t before = testsupport::entryNames(folder_ / "Data").size();
    EXPECT_EXIT(
        {
            installCrashHandler();
            segfault();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "Program crashed!\nCreation of MiniDump file also failed!\n" + folder_.path() + "/Data/NOVA_");
    // An equal count shows that no dump was written under some other name and that no FIFO was
    // removed.
    EXPECT_EQ(testsupport::entryNames(folder_ / "Data").size(), before);
}

// The settings change inside the child after the handler is installed, and the second preparation
// has to carry the new character into the dump's name. The change dies with the child, so the
// parent's settings stay as SetUp left them.
TEST_F(CrashDumpWriting, SettingsChangedAfterInstallationArePreparedAgain)
{
    EXPECT_EXIT(
        {
            installCrashHandler();
            Settings::client::lastCharacter.set("Zed");
            prepareCrashHandler();
            segfault();
        },
        ::testing::KilledBySignal(SIGSEGV), writtenText("ZED_"));
}

// --- Listing and deleting -------------------------------------------------------------------

TEST(CrashDumpFiles, OnlyRegularDumpFilesAreListedAndDeleted)
{
    testsupport::TempFolder folder;
    setWorkingDirectories(folder.path(), folder.path());
    const std::string data = folder / "Data";
    mkdir(data.c_str(), 0755);
    // Two files that count as dumps and two that don't: the ending is compared with its case, so
    // "upper.DMP" is left out.
    for (const char* name : {"b.dmp", "A.dmp", "notes.txt", "upper.DMP"})
        testsupport::writeBytes(data + "/" + name, "x");
    // A folder and, below, a symbolic link both carry the right ending, so they are told apart
    // from dumps by their file type alone.
    mkdir((data + "/folder.dmp").c_str(), 0755);
    testsupport::writeBytes(folder / "outside.txt", "keep");
    symlink((folder / "outside.txt").c_str(), (data + "/link.dmp").c_str());

    // The order is checked too: "A.dmp" comes first although "b.dmp" was written first.
    EXPECT_EQ(listCrashDumps(), (std::vector<std::string>{"A.dmp", "b.dmp"}));
    EXPECT_FALSE(deleteCrashDump("link.dmp"));
    EXPECT_FALSE(deleteCrashDump("../outside.txt"));
    EXPECT_FALSE(deleteCrashDump("folder.dmp"));
    EXPECT_TRUE(deleteCrashDump("b.dmp"));
    // A second deletion of the same name finds no file and reports false.
    EXPECT_FALSE(deleteCrashDump("b.dmp"));
    // Neither the path through ".." nor the link may reach this file, so its content has to be
    // unchanged.
    EXPECT_EQ(testsupport::readBytes(folder / "outside.txt"), "keep");
    EXPECT_TRUE(testsupport::exists(data + "/link.dmp"));
    EXPECT_EQ(listCrashDumps(), (std::vector<std::string>{"A.dmp"}));
}

// --- Upload ----------------------------------------------------------------------------------

constexpr const char* novaDump = "NOVA_0.5.35.1714_20231225_140307.dmp";
// Stamped one second after the Nova dump. The endpoint answers the two differently, which lets one
// run show an accepted and a refused dump.
constexpr const char* zedDump = "ZED_0.5.35.1714_20231225_140308.dmp";
// The password Services is expected to fall back on. The upload test also searches requests and
// log lines for it, to see that it does not appear there in plain text.
constexpr const char* defaultPassword = "pWmeTx807#%";

// The endpoint: a Digest challenge first, then an answer per dump.
testsupport::ScriptedReply crashEndpoint(const testsupport::ReceivedRequest& request)
{
    // The Digest handler judges the login first. Until that succeeds its own reply, such as the
    // challenge, goes back unchanged and no dump is judged.
    testsupport::ScriptedReply reply = testsupport::digestHandler("CVAClient")(request);
    if (reply.status != 200)
        return reply;
    const std::string target = request.target;
    // The two bodies differ only in the case of the first letter. The client must take "Success"
    // alone as acceptance, so the ZED dump stays on disk.
    if (target.find("/crash/NOVA_") == 0)
        reply.body = "Success";
    else if (target.find("/crash/ZED_") == 0)
        reply.body = "success";
    else
        reply.body = "unknown";
    return reply;
}

// The data folder with its dumps, Services.ini pointing at the fake, a
// scripted window, and the older interface's batch dialog in the registry.
class CrashUpload : public ::testing::Test {
protected:
    // The handler is a parameter so that derived fixtures can put another endpoint behind the same
    // setup.
    explicit CrashUpload(testsupport::FakeHttpServer::Handler handler = crashEndpoint) : server_(std::move(handler)) {}

    void SetUp() override
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        mkdir((folder_ / "Data").c_str(), 0755);
        // The server's address is known only once it runs, so the file is written here, and
        // Services has to reload afterwards to see it.
        testsupport::writeBytes(folder_ / "Services.ini", "[crashReport]\nurl=" + server_.url("/crash/") + "\n");
        Services::reload();

        auto backend = std::make_unique<FakeWindowBackend>();
        backend->open = true;
        setWindowBackend(std::move(backend));

        // The upload code finds its widgets through the global registry, so the global has to be
        // set before a test calls it.
        registry_ = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
        widgetRegistry = registry_;
        auto* manager = new CVClient::GuiWindowManager(registry_->root);
        registry_->root->addChild(manager);
        registry_->windowManager = manager;
        // The manager owns the dialog.
        dialog_ = new CVClient::GuiWindowProgressBatch(registry_->root);
        registry_->add(dialog_, "progress_batch_dialog");
        // The recorder is a plain pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        CVClient::progressMessageRecorder = &recorded_;
    }
    void TearDown() override
    {
        CVClient::progressMessageRecorder = nullptr;
        delete registry_;
        widgetRegistry = nullptr;
        setWindowBackend(nullptr);
        Services::reload();
    }

    std::string data(const std::string& name) const { return folder_ / ("Data/" + name); }
    // Hidden and on its way off the screen at the manager's next update.
    void expectClosed() const
    {
        EXPECT_FALSE(dialog_->visible);
        // Closing is deferred: the dialog only waits in this queue, and the tests run no manager
        // update that would take it off the screen.
        const std::vector<CVClient::GuiWindow*>& closing = registry_->windowManager->closeQueue;
        EXPECT_NE(std::find(closing.begin(), closing.end(), dialog_), closing.end());
    }

    testsupport::ClientLogCapture log_{&Log::launcherLogger};
    testsupport::TempFolder folder_;
    testsupport::FakeHttpServer server_;
    GuiWidgetRegistry* registry_ = nullptr;
    CVClient::GuiWindowProgressBatch* dialog_ = nullptr;
    CVClient::ProgressMessages recorded_;
};

// Runs one upload over a folder holding every kind of entry, then checks in turn what was sent,
// what is left on disk, what the dialog showed and what was logged.
TEST_F(CrashUpload, AcceptedDumpsGoAndTheRestStays)
{
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    testsupport::writeBytes(data(zedDump), "zed dump bytes");
    // Has the dump ending but not the name pattern, so it is listed yet gets no upload name.
    testsupport::writeBytes(data("bad.dmp"), "no pattern");
    // A character named with a digit or a hyphen: its dump is not sent.
    const std::string hyphenDump = crashDumpFileNameForTesting(1703512987, "Nova-2");
    testsupport::writeBytes(data(hyphenDump), "hyphen dump bytes");
    testsupport::writeBytes(data("notes.txt"), "notes");
    testsupport::writeBytes(folder_ / "target.dmp", "outside");
    symlink((folder_ / "target.dmp").c_str(), data("link.dmp").c_str());

    uploadCrashDumps();

    std::vector<testsupport::ReceivedRequest> uploads;
    for (const testsupport::ReceivedRequest& request : server_.requests()) {
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.body.find(defaultPassword), std::string::npos);
        for (const auto& [key, value] : request.headers)
            EXPECT_EQ(value.find(defaultPassword), std::string::npos) << key;
        // A request without this header only draws the challenge, so counting every request would
        // count a dump more than once. The ones with a login are the real transfers.
        if (request.hasHeader("Authorization"))
            uploads.push_back(request);
    }
    ASSERT_EQ(uploads.size(), 2u);
    // The dumps go in the order of their names, NOVA before ZED.
    EXPECT_EQ(uploads[0].body, "nova dump bytes");
    EXPECT_EQ(uploads[1].body, "zed dump bytes");
    const std::regex tagged(R"(/crash/(NOVA|ZED)_0\.5\.35\.1714_20231225_14030[78]_[0-9A-F]{8}\.dmp)");
    for (const testsupport::ReceivedRequest& upload : uploads) {
        EXPECT_TRUE(std::regex_match(upload.target, tagged)) << upload.target;
        const std::string authorization = upload.header("Authorization");
        EXPECT_EQ(authorization.rfind("Digest ", 0), 0u) << authorization;
        EXPECT_NE(authorization.find("username=\"CVAClient\""), std::string::npos) << authorization;
    }

    // Three dumps are gone: the accepted one, and the two without an upload name, which are
    // deleted unsent. The ZED dump stays because its reply was not exactly "Success".
    EXPECT_FALSE(testsupport::exists(data(novaDump)));
    EXPECT_FALSE(testsupport::exists(data("bad.dmp")));
    EXPECT_FALSE(testsupport::exists(data(hyphenDump)));
    EXPECT_TRUE(testsupport::exists(data(zedDump)));
    EXPECT_TRUE(testsupport::exists(data("notes.txt")));
    EXPECT_TRUE(testsupport::exists(data("link.dmp")));
    EXPECT_EQ(testsupport::readBytes(folder_ / "target.dmp"), "outside");

    const std::vector<std::string>& progress = recorded_.messages;
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "Loading...");
    for (const char* text : {"Preparing upload...", "Uploading..."})
        EXPECT_NE(std::find(progress.begin(), progress.end(), text), progress.end()) << text;
    // Matches a transfer report of the form "number unit of number unit". The numbers are left
    // open because they depend on how the transfer is split up.
    const std::regex byteProgress(R"([0-9.]+ \w+ of [0-9.]+ \w+)");
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [&](const std::string& text) { return std::regex_match(text, byteProgress); }));
    // The dumps without an upload name are not announced. The "uploaded!" line follows the
    // transfer and not the verdict: ZED has one although its dump is kept.
    const std::vector<std::string> items = {"Loading...",
                                            "NOVA_0.5.35.1714_20231225_140307.dmp...",
                                            "NOVA_0.5.35.1714_20231225_140307.dmp uploaded!",
                                            "ZED_0.5.35.1714_20231225_140308.dmp...",
                                            "ZED_0.5.35.1714_20231225_140308.dmp uploaded!"};
    EXPECT_EQ(recorded_.batchMessages, items);
    // The total counts all listed dumps, 2 to send and 2 without an upload name. The text file and
    // the link are not among them.
    EXPECT_EQ(dialog_->batchTotal, 4);
    expectClosed();

    const std::vector<std::string> lines = log_.texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Crashdump upload response: Success"), lines.end());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(defaultPassword), std::string::npos) << line;
}

// A dump larger than any the handler writes, and a FIFO put at a dump's name
// after the list was made, are named once each and kept, nothing is sent of
// them and nothing waits for a writer.
TEST_F(CrashUpload, ADumpThatIsNoRegularFileWithinTheBoundIsNamedOnceAndKept)
{
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    // The shift binds before the "or", so the size is 67108864 + 1, one byte over the bound.
    // Extending a file with truncate normally leaves a hole, so no 64 MiB are written.
    ASSERT_EQ(::truncate(data(novaDump).c_str(), off_t{64} << 20 | 1), 0);
    testsupport::writeBytes(data(zedDump), "zed dump bytes");
    auto* backend = dynamic_cast<FakeWindowBackend*>(&windowBackend());
    ASSERT_NE(backend, nullptr);
    bool swapped = false;
    // The hook runs when the upload redraws the window, which gives the test a moment inside
    // uploadCrashDumps. Only the first redraw makes the swap.
    backend->onDisplay = [&] {
        if (swapped)
            return;
        swapped = true;
        ASSERT_EQ(::unlink(data(zedDump).c_str()), 0);
        ASSERT_EQ(::mkfifo(data(zedDump).c_str(), 0600), 0);
    };

    uploadCrashDumps();

    // Without a redraw the swap would not have taken place, and the checks below would say nothing
    // about a FIFO.
    ASSERT_TRUE(swapped);
    // Not even a first request without a login goes out: both dumps are turned down before the
    // server is contacted.
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(testsupport::exists(data(novaDump)));
    EXPECT_TRUE(testsupport::exists(data(zedDump)));
    const std::vector<std::string> lines = log_.texts();
    for (const std::string& named :
         {"Crash dump '" + data(novaDump) + "' is larger than 67108864 bytes, not uploaded!",
          "Crash dump '" + data(zedDump) + "' is not a regular file, not uploaded!"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), named), 1) << named;
}

TEST_F(CrashUpload, NoDumpsOpensAndClosesTheDialogAndHidesTheButton)
{
    // Registered under the name by which the upload looks up the launcher's button, so that its
    // visibility can be checked afterwards.
    auto* button = new CVClient::GuiWidgetContainer();
    registry_->root->addChild(button);
    registry_->add(button, "launcher_crashupload");

    uploadCrashDumps();

    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(recorded_.messages, (std::vector<std::string>{"Loading..."}));
    EXPECT_EQ(recorded_.batchMessages, (std::vector<std::string>{"Loading..."}));
    expectClosed();
    EXPECT_FALSE(button->visible);
}

TEST_F(CrashUpload, WithoutTheDialogNothingIsSent)
{
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    // The upload finds its dialog by this name. Without the entry it stops before sending
    // anything, and the dump is kept.
    registry_->remove("progress_batch_dialog", false);
    uploadCrashDumps();
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(testsupport::exists(data(novaDump)));
}

// Endpoints that fail: every dump is kept.
struct FailingEndpoint {
    const char* label;
    testsupport::FakeHttpServer::Handler handler;
};

class CrashUploadFailures : public CrashUpload, public ::testing::WithParamInterface<FailingEndpoint> {
protected:
    // The test framework sets the parameter before it constructs the fixture, so it can be read
    // here, in time for the server that the base class starts.
    CrashUploadFailures() : CrashUpload(GetParam().handler) {}
};

TEST_P(CrashUploadFailures, KeepTheDump)
{
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    uploadCrashDumps();
    EXPECT_TRUE(testsupport::exists(data(novaDump)));
    // The progress text is the same as after a success. Whether the server took the dump shows
    // only in the file being kept.
    EXPECT_EQ(recorded_.batchMessages.back(), std::string(novaDump) + " uploaded!");
}

testsupport::ScriptedReply statusReply(int status, std::string body)
{
    testsupport::ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Each row spoils one condition for acceptance. The first two send the right body with a wrong
// status, so the body alone must not count.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrashUploadFailures,
    ::testing::Values(
        FailingEndpoint{"Unauthorized", [](const testsupport::ReceivedRequest&) { return statusReply(401, "Success"); }},
        FailingEndpoint{"ServerError", [](const testsupport::ReceivedRequest&) { return statusReply(500, "Success"); }},
        FailingEndpoint{"HtmlPage",
                        [](const testsupport::ReceivedRequest&) {
                            // The word stands inside a page, as a portal or error page might carry
                            // it; the body has to be the word itself.
                            return statusReply(200, "<html><body>Success</body></html>");
                        }},
        FailingEndpoint{"HugeBody",
                        [](const testsupport::ReceivedRequest&) {
                            // Starts with the right word and goes on with 10485760 spaces, so
                            // neither a prefix match nor trimming the blanks may accept it.
                            return statusReply(200, "Success" + std::string(10 << 20, ' '));
                        }}),
    [](const ::testing::TestParamInfo<FailingEndpoint>& info) { return std::string(info.param.label); });

TEST_F(CrashUpload, UnreadableDumpIsSkippedAndKept)
{
    // Permission bits don't stop root from reading, so as root the dump would simply be sent.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    chmod(data(novaDump).c_str(), 0);
    uploadCrashDumps();
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(testsupport::exists(data(novaDump)));
}

TEST(CrashUploadEndpoint, HttpOrHttpsBaseAddressesEndingInASlashAreTaken)
{
    // Plain http is taken for any host, not just for local ones, and a port or an IPv6 address in
    // brackets is allowed.
    for (const char* url : {"https://crash.example/", "https://crash.example/reports/", "http://127.0.0.1:8080/",
                            "http://localhost/crash/", "http://[::1]:80/", "http://crash.example/", "http://10.0.0.1/",
                            "http://127.0.0.1.example/"})
        EXPECT_TRUE(Services::isAcceptedCrashReportUrl(url)) << url;
    // Refused for a user name in the address, a missing final slash, another scheme, an empty
    // host, a space, a line break, and an empty address.
    for (const char* url : {"http://user@127.0.0.1/", "http://crash.example", "ftp://crash.example/", "file:///tmp/",
                            "https:///", "http:///", "http://crash example/", "http://crash.example/\n/", ""})
        EXPECT_FALSE(Services::isAcceptedCrashReportUrl(url)) << url;
}

// The crash host takes the dumps over plain http, on its own host name, with
// the Digest login: the fake stands in as the proxy of that host.
class CrashUploadOverPlainHttp : public CrashUpload {
protected:
    CrashUploadOverPlainHttp()
        : CrashUpload([](const testsupport::ReceivedRequest& request) {
              testsupport::ReceivedRequest onHost = request;
              const std::string host = "http://crash.example";
              if (onHost.target.rfind(host, 0) != 0)
                  return statusReply(404, "elsewhere");
              onHost.target.erase(0, host.size());
              return crashEndpoint(onHost);
          })
    {
    }
    // Being a member of the derived class, it is built after server_ and destroyed before it, so
    // the server it refers to outlives it.
    testsupport::PlainHttpProxy proxy_{server_};
};

TEST_F(CrashUploadOverPlainHttp, DumpsGoToTheCrashHost)
{
    // Replaces the file SetUp wrote, which points at the fake directly; the reload is what makes
    // the new address count.
    testsupport::writeBytes(folder_ / "Services.ini", "[crashReport]\nurl=http://crash.example/crash/\n");
    Services::reload();
    ASSERT_EQ(Services::crashReport().url, "http://crash.example/crash/");
    testsupport::writeBytes(data(novaDump), "nova dump bytes");
    uploadCrashDumps();
    std::vector<testsupport::ReceivedRequest> uploads;
    for (const testsupport::ReceivedRequest& request : server_.requests())
        if (request.hasHeader("Authorization"))
            uploads.push_back(request);
    ASSERT_EQ(uploads.size(), 1u);
    // The target still carries the full host, which shows that the request went through the proxy
    // and was meant for the crash host.
    EXPECT_EQ(uploads[0].target.rfind("http://crash.example/crash/NOVA_0.5.35.1714_20231225_140307_", 0), 0u)
        << uploads[0].target;
    EXPECT_EQ(uploads[0].header("Authorization").rfind("Digest ", 0), 0u);
    EXPECT_EQ(uploads[0].body, "nova dump bytes");
    EXPECT_FALSE(testsupport::exists(data(novaDump)));
}

TEST(CrashUploadEndpoint, DefaultsWithoutServicesFile)
{
    testsupport::TempFolder folder;
    setWorkingDirectories(folder.path(), folder.path());
    // The new folder has no Services.ini, so this reload drops any values from earlier tests and
    // leaves the defaults.
    Services::reload();
    const Services::CrashReport& endpoint = Services::crashReport();
    EXPECT_EQ(endpoint.url, "http://crash.corvessa.invalid/");
    EXPECT_EQ(endpoint.user, "CVAClient");
    EXPECT_EQ(endpoint.password, defaultPassword);
    Services::reload();
}

} // namespace
