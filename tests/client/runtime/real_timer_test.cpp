/*
 * The tests time named timers against two clocks they set themselves, then check the recorded
 * durations, the report text and the files that a dump leaves in LOGS. A timer is reached by its
 * name through free functions and keeps its records when registered again, so each fixture test
 * uses a name of its own. The usual path is to register a name, set the clocks around a start and
 * a stop, and then read the count, the times or the written bytes. Files are compared byte for
 * byte, including their carriage returns.
 */
#include "client/runtime/real_timer.h"

#include "client/runtime/thread.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using CVAClient::RealTimer;
using testsupport::readBytes;

namespace {

// The clocks the timers read: a steady time and a wall time the test sets.
std::atomic<double> steadyNow{0};
// Seconds since the Unix epoch. The dumps print this as UTC: 1703512987 becomes Mon Dec 25
// 14:03:07 2023. Both clocks are atomic because the two-thread test reads them from its thread
// bodies.
std::atomic<std::int64_t> wallNow{0};

double fakeSeconds() { return steadyNow.load(); }
std::int64_t fakeWallTime() { return wallNow.load(); }

// Injects the fake clocks and runs in a fresh temporary current directory.
class RealTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVAClient::setRealTimerClocksForTesting(fakeSeconds, fakeWallTime);
        // With a null buffer getcwd allocates the string itself, so TearDown has to free it. The
        // path must be taken before chdir, or there would be no way back.
        previous_ = ::getcwd(nullptr, 0);
        ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
    }

    void TearDown() override
    {
        CVAClient::setRealTimerClocksForTesting(nullptr, nullptr);
        // Stays null when getcwd failed, and then there is nothing to return to. Members are
        // destroyed after TearDown, so the process has left the temporary directory before folder_
        // goes away.
        if (previous_ != nullptr) {
            EXPECT_EQ(::chdir(previous_), 0);
            std::free(previous_);
        }
    }

    // A start and a stop of the named timer at the given times.
    static void timeOnce(const std::string& name, double start, double stop, std::int64_t wall = 1703512987)
    {
        // Both clocks are set before the start, because the start reads the steady time and takes
        // the entry's date label. The duration is stop minus start, so 1.0 and 1.5 record 0.5.
        steadyNow = start;
        wallNow = wall;
        CVAClient::startRealTimer(name);
        steadyNow = stop;
        CVAClient::stopRealTimer(name);
    }

    testsupport::TempFolder folder_{"corvessa_timers"};
    char* previous_ = nullptr;
};

} // namespace

TEST_F(RealTimers, SyncClientReportAndDumps)
{
    CVAClient::registerRealTimer("SyncClient", 20);
    // Registering does not clear a timer that already exists, so the reset makes the counts below
    // start from zero.
    CVAClient::resetRealTimer("SyncClient");
    timeOnce("SyncClient", 1.0, 1.5, 1703512987);
    timeOnce("SyncClient", 2.0, 2.25, 1703512988);

    // Registering again keeps what was recorded.
    const RealTimer copy = CVAClient::registerRealTimer("SyncClient", 20);
    // The returned object is not a view of the registered timer: it reports 0 entries while the
    // timer of that name still holds 2.
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 2);

    CVAClient::writeRealTimer("SyncClient", folder_ / "report.txt");
    EXPECT_EQ(readBytes(folder_ / "report.txt"),
              "SyncClient - Real times\r\nTime [0] - 0.500000\r\nTime [1] - 0.250000\r\n");

    testing::internal::CaptureStdout();
    // No timer was registered as "Printed as", so its output is the heading alone, with no time
    // lines.
    CVAClient::printRealTimer("Printed as");
    CVAClient::printRealTimer("SyncClient");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Printed as - Real times\r\n"
              "SyncClient - Real times\r\nTime [0] - 0.500000\r\nTime [1] - 0.250000\r\n");

    // A dump does not create LOGS, so the directory must exist before dumping.
    ASSERT_EQ(::mkdir("LOGS", 0755), 0);
    const std::string header = "Time of dump T0  MINIMUM Real time set too 0.000000\r\n"
                               "        ./LOGS/SyncClient.TXT\r\n"
                               "            Real times          time of entry()\r\n";
    CVAClient::dumpRealTimers("T0");
    const std::string first = header +
                              "Entry [0] - 0.500000 @ Mon Dec 25 14:03:07 2023\r\n"
                              "Entry [1] - 0.250000 @ Mon Dec 25 14:03:08 2023\r\n"
                              "\r\n\r\n\r\n";
    EXPECT_EQ(readBytes("LOGS/SyncClient.TXT"), first);
    // A successful dump empties the timer, so the next one has no entries to repeat.
    EXPECT_EQ(CVAClient::realTimerCount("SyncClient"), 0);

    // The second dump appends to the file. With no entries left it adds just the header and the
    // closing blank lines.
    CVAClient::dumpRealTimers("T0");
    EXPECT_EQ(readBytes("LOGS/SyncClient.TXT"), first + header + "\r\n\r\n\r\n");
}

TEST_F(RealTimers, RingWrapsAfterItsCapacity)
{
    CVAClient::registerRealTimer("Ring", 20);
    // Twenty stops of 1.0 each fill slots 0 to 19. The timer already counts as wrapped once the
    // last slot is filled, before anything has been overwritten.
    for (int i = 0; i < 20; ++i)
        timeOnce("Ring", 10.0 * i, 10.0 * i + 1.0);
    EXPECT_EQ(CVAClient::realTimerCount("Ring"), 20);
    EXPECT_TRUE(CVAClient::realTimerWrapped("Ring"));

    // The 21st stop overwrites the oldest entry in slot 0 with 3.0. The count stays at the
    // capacity, and slot 1 keeps its 1.0.
    timeOnce("Ring", 500.0, 503.0);
    EXPECT_EQ(CVAClient::realTimerCount("Ring"), 20);
    const std::vector<double> times = CVAClient::realTimerTimes("Ring");
    ASSERT_EQ(times.size(), 20u);
    EXPECT_DOUBLE_EQ(times[0], 3.0);
    EXPECT_DOUBLE_EQ(times[1], 1.0);
}

TEST_F(RealTimers, StopBelowTheMinimumRecordsNothing)
{
    CVAClient::registerRealTimer("Minimum", 4);
    CVAClient::setRealTimerMinimum("Minimum", 0.05);
    // 1.01 - 1.0 is about 0.01, below the 0.05 minimum, so nothing is stored. The later 0.5 lands
    // in slot 0, which shows that the rejected stop used up no slot.
    timeOnce("Minimum", 1.0, 1.01);
    EXPECT_EQ(CVAClient::realTimerCount("Minimum"), 0);
    timeOnce("Minimum", 2.0, 2.5);
    EXPECT_EQ(CVAClient::realTimerCount("Minimum"), 1);
    EXPECT_DOUBLE_EQ(CVAClient::realTimerTimes("Minimum")[0], 0.5);
}

TEST_F(RealTimers, UnknownNameGetsADefaultTimerDumpedUnderAnEmptyName)
{
    CVAClient::stopRealTimer("nobody");
    // The timer made for an unknown name does not take that name: its own name is empty and its
    // capacity is the default 1000. The dump builds its path from the timer's own name, hence
    // LOGS/.TXT.
    const RealTimer& timer = CVAClient::realTimer("nobody");
    EXPECT_EQ(timer.name(), "");
    EXPECT_EQ(timer.capacity(), 1000);

    ASSERT_EQ(::mkdir("LOGS", 0755), 0);
    CVAClient::dumpRealTimers("T1");
    EXPECT_NE(readBytes("LOGS/.TXT").find("        ./LOGS/.TXT\r\n"), std::string::npos);
}

TEST_F(RealTimers, DumpWithoutItsFolderWritesNothing)
{
    CVAClient::registerRealTimer("NoFolder", 2);
    timeOnce("NoFolder", 1.0, 2.0);
    CVAClient::dumpRealTimers("T2");
    EXPECT_FALSE(testsupport::exists("LOGS"));
    // A dump that cannot write its file keeps the records, so the entry is still there for a later
    // dump.
    EXPECT_EQ(CVAClient::realTimerCount("NoFolder"), 1);
}

// The report and the dump never write through a link nor into a second
// name of a user's file (a hard link), nor wait on a FIFO.
TEST_F(RealTimers, TimerFilesAreNeverWrittenThroughALinkNorWaitedOn)
{
    // The user's file lives in a folder apart from the working directory. Each timer then meets
    // one kind of obstacle, in both LOGS and the report folder: a symbolic link, a FIFO or a hard
    // link.
    testsupport::TempFolder user("real_timer_user");
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");
    CVAClient::registerRealTimer("Linked", 2);
    CVAClient::registerRealTimer("Piped", 2);
    CVAClient::registerRealTimer("Named", 2);
    timeOnce("Linked", 1.0, 2.0);
    timeOnce("Piped", 1.0, 2.0);
    timeOnce("Named", 1.0, 2.0);
    ASSERT_EQ(::mkdir("LOGS", 0755), 0);
    ASSERT_EQ(::symlink(precious.c_str(), "LOGS/Linked.TXT"), 0);
    ASSERT_EQ(::mkfifo("LOGS/Piped.TXT", 0600), 0);
    ASSERT_EQ(::link(precious.c_str(), "LOGS/Named.TXT"), 0);
    ASSERT_EQ(::symlink(precious.c_str(), (folder_ / "report.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder_ / "piped.txt").c_str(), 0600), 0);
    ASSERT_EQ(::link(precious.c_str(), (folder_ / "named.txt").c_str()), 0);

    CVAClient::writeRealTimer("Linked", folder_ / "report.txt");
    CVAClient::writeRealTimer("Piped", folder_ / "piped.txt");
    CVAClient::writeRealTimer("Named", folder_ / "named.txt");
    CVAClient::dumpRealTimers("T4");
    // One comparison covers both the symbolic and the hard link, since each leads to this same
    // file. Reaching this line also shows that no FIFO blocked: a plain open for writing would
    // wait for a reader that never comes.
    EXPECT_EQ(readBytes(precious), "precious");
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the user's file. The checks
    // show that the dump left the link and the FIFO in place and did not replace them.
    ASSERT_EQ(::lstat("LOGS/Linked.TXT", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat("LOGS/Piped.TXT", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(RealTimers, EmptyLabelRunsIntoTheNextEntry)
{
    CVAClient::registerRealTimer("Unlabelled", 3);
    RealTimer& timer = CVAClient::realTimer("Unlabelled");
    // After a reset the start time is 0, so the stop at 1.0 without a start records a full
    // 1.000000.
    timer.reset();
    steadyNow = 1.0;
    timer.stop(); // no start: slot 0 keeps an empty label
    timeOnce("Unlabelled", 2.0, 2.5);
    ASSERT_EQ(::mkdir("LOGS", 0755), 0);
    CVAClient::dumpRealTimers("T3");
    // The line break after an entry comes with its date label. Slot 0 has no label, so entry 1
    // follows on the same line.
    EXPECT_NE(readBytes("LOGS/Unlabelled.TXT").find("Entry [0] - 1.000000 @ Entry [1] - 0.500000 @ Mon Dec 25"),
              std::string::npos);
}

TEST(RealTimer, CapacityAndLabelRange)
{
    struct Row {
        std::int32_t requested;
        std::int32_t capacity;
    };
    // Requests below 1 are raised to 1, so 0 and -5 both give one slot. The times cover the whole
    // capacity from the start, not just the recorded entries.
    for (const Row row : {Row{0, 1}, Row{-5, 1}, Row{20, 20}}) {
        const RealTimer timer("T", row.requested);
        EXPECT_EQ(timer.capacity(), row.capacity);
        EXPECT_EQ(timer.times().size(), static_cast<std::size_t>(row.capacity));
    }
    const RealTimer timer("T", 20);
    EXPECT_EQ(timer.label(19), "");
    // With 20 slots the valid range is 0 to 19, so these are the nearest values outside it on
    // either side. The exact exception text is part of what is checked.
    for (const std::int32_t slot : {-1, 20}) {
        try {
            (void)timer.label(slot);
            ADD_FAILURE() << "slot " << slot;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
        }
    }
    const RealTimer standard;
    EXPECT_EQ(standard.name(), "");
    EXPECT_EQ(standard.capacity(), 1000);
}

TEST_F(RealTimers, StopsFromTwoThreadsLoseNothing)
{
    // 5000 slots exceed the 2000 stops to come, so the ring cannot wrap and the count equals the
    // number of stops.
    CVAClient::registerRealTimer("Shared", 5000);
    steadyNow = 0.0;
    wallNow = 1703512987;
    // Each round also reads the count, so reads run against the other thread's starts and stops.
    // The steady time stands still, so however the threads interleave, a duration is 0, which is
    // not below the minimum and is recorded.
    auto stopMany = [](void*) {
        for (int i = 0; i < 1000; ++i) {
            CVAClient::startRealTimer("Shared");
            CVAClient::stopRealTimer("Shared");
            (void)CVAClient::realTimerCount("Shared");
        }
    };
    steadyNow = 1.0; // start and stop read the same time: every stop records 0
    auto* first = new CVAClient::Thread(stopMany, nullptr);
    auto* second = new CVAClient::Thread(stopMany, nullptr);
    // Destroying joins the body, so both threads have finished before the count is read.
    CVAClient::destroyThread(first);
    CVAClient::destroyThread(second);
    EXPECT_EQ(CVAClient::realTimerCount("Shared"), 2000);
}
