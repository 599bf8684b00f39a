/*
 * Exercises how the patcher stops: console events and signals, the shutdown that releases what the
 * state holds, the restart question, and also the check for write permission. A signal just sets a
 * flag; honourStopRequest, called from normal code, turns it into a shutdown. The shutdown tests
 * put real resources into the shared state, capture the output, and then look at the state, the
 * printed text and the log. Flag and signal handler belong to the whole process, so the loops
 * clear the flag in each round.
 */
#include "patcher/frame.h"
#include "patcher/state.h"
#include "patcher_fixture.h"
#include "platform/console.h"
#include "trellum/http.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

using patchertest::PatcherFixture;

namespace {

class PatcherControl : public PatcherFixture {
protected:
    void TearDown() override
    {
        // Comes before the base teardown, because two of the tests install a handler for the whole
        // process.
        platform::installConsoleControlHandler(nullptr);
        PatcherFixture::TearDown();
    }
};

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    // Goes on behind each match, so overlapping matches count once. part must not be empty: the
    // search would find the same place again without end.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The descriptors open in this process.
std::size_t openDescriptorCount() { return testsupport::entryNames("/proc/self/fd").size(); }

// A ZIP archive with one small entry.
bool writeSmallArchive(const std::string& path)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    zip_fileinfo info{};
    // The chain stops at the first step that fails; zipClose below still runs, so the archive is
    // closed either way.
    const bool written = zipOpenNewFileInZip(zip, "a.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                             Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                         zipWriteInFileInZip(zip, "abc", 3) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

} // namespace

TEST_F(PatcherControl, EventsSetTheStopFlagOrAreUnknown)
{
    struct Row {
        std::uint32_t event;
        bool handled;
    };
    const Row rows[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false},
                        {5, true}, {6, true}, {7, false}, {100, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Without this a flag set by one row would still be set at the next, and event 3 would
        // seem to request a stop after event 2.
        patcher::clearStopRequest();
        testing::internal::CaptureStdout();
        const bool handled = patcher::onConsoleControl(row.event);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(handled, row.handled);
        EXPECT_EQ(patcher::stopRequested(), row.handled);
        if (row.handled) {
            EXPECT_EQ(out, "");
        } else {
            // The text has 39 characters; 40 blanks pad it to 79.
            EXPECT_EQ(out, "Unknown console control event detected!" + std::string(40, ' ') + "\n");
        }
    }
}

TEST_F(PatcherControl, SignalsOnlySetTheStopFlag)
{
    ASSERT_TRUE(patcher::installControlHandler());
    patcher::createUpdateLogger();
    patcher::state().request = new HttpRequest();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        patcher::clearStopRequest();
        testing::internal::CaptureStdout();
        // raise returns after the handler has run in this thread, so the flag can be checked at
        // once.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(patcher::stopRequested());
        // Nothing was released.
        EXPECT_NE(patcher::state().request, nullptr);
        EXPECT_NE(patcher::state().logger, nullptr);
    }
    // The main thread acts on the flag: one shutdown, no question.
    testing::internal::CaptureStdout();
    // The flag is still set from the last signal of the loop.
    EXPECT_TRUE(patcher::honourStopRequest());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "Cleaning up handles..."), 1);
    EXPECT_EQ(patcher::state().request, nullptr);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PatcherControl, SignalsDuringTheShutdownChangeNothing)
{
    ASSERT_TRUE(patcher::installControlHandler());
    patcher::createUpdateLogger();
    patcher::state().request = new HttpRequest();
    // Ctrl+C twice and a SIGTERM while the restart question is open.
    platform::setMessageBoxHook([](const platform::MessageBoxRequest&) {
        // Raised inside the hook of the box, the signals arrive in the middle of the shutdown; the
        // answer No then lets it return.
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::raise(SIGTERM);
        return platform::MessageBoxAnswer::No;
    });
    testing::internal::CaptureStdout();
    patcher::shutdownPatcher(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(patcher::stopRequested());
    EXPECT_EQ(count(out, "Cleaning up handles..."), 1);
    EXPECT_EQ(count(out, "Restarting..."), 0);
    EXPECT_EQ(patcher::state().request, nullptr);
    EXPECT_EQ(patcher::state().logger, nullptr);
    const std::string log = read("update.log");
    // regex_match needs the whole log to fit, so a second record would fail the test.
    const std::regex record(R"(\[LOG\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d Info> Cleaning up handles...\r\n\r\n)");
    EXPECT_TRUE(std::regex_match(log, record)) << log;
}

TEST_F(PatcherControl, ShutdownTwiceReleasesEverythingOnce)
{
    ASSERT_TRUE(writeSmallArchive(path("held.zip")));
    // Counted once held.zip is written and before anything below is opened, so the final count
    // differs if one descriptor stays open.
    const std::size_t descriptorsBefore = openDescriptorCount();
    patcher::PatcherState& s = patcher::state();
    s.openArchive = unzOpen(path("held.zip").c_str());
    ASSERT_NE(s.openArchive, nullptr);
    patcher::createUpdateLogger();
    s.request = new HttpRequest();
    s.openOutputFile = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(s.openOutputFile, 0);
    // Kept because the shutdown sets the state's field to -1; fcntl needs the number to tell
    // whether the descriptor is closed.
    const int file = s.openOutputFile;
    s.findHandles.push_back(::opendir(dir_.c_str()));
    // The shutdown must also cope with an entry that is null.
    s.findHandles.push_back(nullptr);
    ASSERT_NE(s.findHandles[0], nullptr);

    testing::internal::CaptureStdout();
    patcher::shutdownPatcher(false);
    // Finds everything released already: it prints its line again, but with the logger gone the
    // log keeps one record.
    patcher::shutdownPatcher(false);
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string cleaning = "Cleaning up handles..." + std::string(57, ' ') + "\n";
    EXPECT_EQ(out, cleaning + cleaning);
    EXPECT_EQ(s.request, nullptr);
    EXPECT_EQ(s.logger, nullptr);
    EXPECT_EQ(s.logHandler, nullptr);
    EXPECT_EQ(s.openOutputFile, -1);
    EXPECT_EQ(::fcntl(file, F_GETFD), -1);
    EXPECT_EQ(s.openArchive, nullptr);
    EXPECT_TRUE(s.findHandles.empty());
    EXPECT_TRUE(boxes_.empty());
    // The archive, the output file and the directory search are all closed.
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);

    const std::string log = read("update.log");
    const std::regex record(R"(\[LOG\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d Info> Cleaning up handles...\r\n\r\n)");
    EXPECT_TRUE(std::regex_match(log, record)) << log;
}

TEST_F(PatcherControl, RestartQuestionAnsweredNoReturns)
{
    answer_ = platform::MessageBoxAnswer::No;
    testing::internal::CaptureStdout();
    patcher::shutdownPatcher(true);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Question");
    EXPECT_EQ(boxes_[0].text, "Do you want to restart the patcher?");
    EXPECT_EQ(count(out, "Cleaning up handles..."), 1);
    EXPECT_EQ(count(out, "Restarting..."), 0);
}

TEST_F(PatcherControl, PermissionTestSteps)
{
    // Empty names fall back to patcher_test_folder and patcher_test_file, as the blocked cases
    // below show.
    EXPECT_TRUE(patcher::testPermissions("", "", ""));
    EXPECT_TRUE(patcher::testPermissions(".", "", ""));
    EXPECT_TRUE(patcher::testPermissions(dir_, "other_folder", "other_file"));
    // The checks that passed must have removed their file and folder.
    EXPECT_TRUE(testsupport::entryNames(dir_).empty());

    EXPECT_FALSE(patcher::testPermissions(dir_ + "/missing", "", ""));

    // A leftover folder fails the folder step; the file step was undone.
    ASSERT_EQ(::mkdir(path("patcher_test_folder").c_str(), 0755), 0);
    EXPECT_FALSE(patcher::testPermissions("", "", ""));
    EXPECT_EQ(testsupport::entryNames(dir_), std::vector<std::string>{"patcher_test_folder"});
    ::rmdir(path("patcher_test_folder").c_str());

    // A folder where the test file goes fails the file step.
    ASSERT_EQ(::mkdir(path("patcher_test_file").c_str(), 0755), 0);
    EXPECT_FALSE(patcher::testPermissions("", "", ""));
    ::rmdir(path("patcher_test_file").c_str());

    // Root may write regardless of the mode bits, so the read-only case would not fail for it. The
    // mode is put back afterwards, or nothing could be created or removed in the folder any more.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
        EXPECT_FALSE(patcher::testPermissions("", "", ""));
        ::chmod(dir_.c_str(), 0755);
    }
}
