// Dispatch of incoming segments: the table rows, the unknown-segment path,
// the drain, the checked reader and the trace lines.

#include "client/chat/chat_factory.h"
#include "client/config/settings_schema.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/folders/working_directories.h"
#include "game_test_support.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

namespace wire = testsupport::wire;
using gametest::FatalRecorder;
using gametest::LogRecorder;

namespace {

// The length counts the payload only, while the data gets one extra 0 byte behind it, so a last
// text without its own terminator still ends. Payload {1, 171} gives length 2 but three stored
// bytes: 01, AB, 00.
Segment makeSegment(int type, const std::string& data)
{
    Segment segment;
    segment.type = type;
    segment.length = static_cast<std::int32_t>(data.size());
    segment.data.assign(data.begin(), data.end());
    segment.data.push_back(0);
    return segment;
}

// Appends under the queue lock, so the segments take the same path as received ones once
// drain_segments() runs. The list comes by value because its elements are moved out, and the
// unlock has to follow every lock_incoming().
void queueIncoming(std::vector<Segment> segments)
{
    std::vector<Segment>& queue = lock_incoming();
    for (Segment& segment : segments)
        queue.push_back(std::move(segment));
    unlock_incoming();
}

class DispatchTest : public ::testing::Test {
protected:
    // Resetting on both sides matters because the tests compare counters with absolute numbers,
    // and one of them ends the connection part way through.
    void SetUp() override { gametest::resetConnection(); }
    void TearDown() override { gametest::resetConnection(); }
};

class DispatchUnknownTypes : public DispatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(DispatchUnknownTypes, EndTheClientWithTheSegmentDump)
{
    // The recorder has to be in place before the dispatch: it notes the fatal call and lets the
    // test go on, where the real routine would end the process.
    FatalRecorder fatal;
    dispatch_segment(makeSegment(GetParam(), wire::bytes({1, 171})));
    ASSERT_EQ(fatal.calls().size(), 1u);
    const gametest::FatalCall call = fatal.calls()[0];
    // The address differs from run to run, so it is masked before the whole message is compared.
    const std::string masked = std::regex_replace(call.message, std::regex("Address = 0x[0-9A-F]{8}\n"), "Address = @\n");
    // The dump shows three bytes for a length of 2: 1, 171 (0xAB) and the 0 that makeSegment()
    // appended.
    EXPECT_EQ(masked, "Unknown network segment!\n\nType = " + std::to_string(GetParam())
                          + "\nLength = 2\nAddress = @\nData = ...\n0x010xAB0x00");
    EXPECT_EQ(call.source, "Client\\trunk\\msgsin");
    EXPECT_TRUE(call.retry);
}

// Both sides of the known range 2 to 81 are covered (0, 1, 82, 255), and so are gaps inside it.
INSTANTIATE_TEST_SUITE_P(Types, DispatchUnknownTypes, ::testing::Values(0, 1, 4, 8, 34, 51, 53, 82, 255));

TEST_F(DispatchTest, TypeFortyEightIsIgnored)
{
    FatalRecorder fatal;
    LogRecorder log;
    // Type 48 is neither handled nor unknown: it must cause no fatal call and no warning.
    dispatch_segment(makeSegment(48, "x"));
    EXPECT_TRUE(fatal.calls().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatchTest, SegmentShorterThanItsRowIsDropped)
{
    FatalRecorder fatal;
    LogRecorder log;
    // Row 2 needs at least one byte, so an empty payload is stopped by the length check, which
    // names the row's handler in its warning.
    dispatch_segment(makeSegment(2, ""));
    EXPECT_TRUE(gametest::logLines().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].channel, "Message");
    EXPECT_EQ(log.lines()[0].level, "Warning");
    EXPECT_EQ(log.lines()[0].text, "in_welcome() segment too short! length=0 minimum=1");
}

// Every handled row takes an empty and a minimal segment, and a full one,
// without failing; the rows between 2 and 81 are the known types.
TEST_F(DispatchTest, EveryRowTakesEmptyMinimalAndFullSegments)
{
    FatalRecorder fatal;
    int handled = 0;
    for (int type = 0; type <= 255; ++type) {
        const SegmentRow& row = segment_row(type);
        if (row.kind != SegmentRow::Kind::Handled)
            continue;
        ++handled;
        EXPECT_TRUE(type >= 2 && type <= 81) << type;
        EXPECT_EQ(std::string(row.name).rfind("in_", 0), 0u) << type;
        EXPECT_GE(row.minimum, 1) << type;
        // An empty payload falls below every minimum, since each is at least 1. The minimal one
        // just passes the length check, and bytes of 0xFF make any leading count claim 255 entries
        // where at most 254 bytes are left.
        dispatch_segment(makeSegment(type, ""));
        dispatch_segment(makeSegment(type, std::string(static_cast<std::size_t>(row.minimum), '\x01')));
        dispatch_segment(makeSegment(type, std::string(255, '\xFF')));
    }
    EXPECT_EQ(handled, 68); // 2..81 less the eleven unknown rows and 48
    EXPECT_TRUE(fatal.calls().empty());
}

TEST_F(DispatchTest, DrainHandlesEachSegmentOnceInOrder)
{
    // The 48 in the middle separates the two counts: five segments are counted, but only the four
    // of type 3 leave a line.
    queueIncoming({makeSegment(3, "1"), makeSegment(3, "2"), makeSegment(48, "-"), makeSegment(3, "3"),
                   makeSegment(3, "4")});
    drain_segments();
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(network_segments_counter(), 5);
    // The segments were put straight into the queue, so no package was counted, and the drain
    // itself must not count one.
    EXPECT_EQ(network_packages_counter(), 0);
    std::vector<Segment>& queue = lock_incoming();
    EXPECT_TRUE(queue.empty());
    unlock_incoming();
    drain_segments();
    EXPECT_EQ(gametest::logLines().size(), 4u);
}

// A handler that ends the connection stops the drain: the segments after it
// are not handled. (The fatal-error handler stands in for such a handler.)
TEST_F(DispatchTest, DrainStopsWhenAHandlerEndsTheConnection)
{
    // Type 1 is unknown, so dispatching it calls this handler, which ends the connection between
    // "before" and "after".
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) { finish_threads(); });
    queueIncoming({makeSegment(3, "before"), makeSegment(1, "x"), makeSegment(3, "after")});
    drain_segments();
    CVAClient::setFatalErrorHandler({});
    EXPECT_EQ(gametest::logLines(), std::vector<std::string>{"before"});
}

// --- The checked reader -------------------------------------------------------------

TEST(DispatchReader, ReadsFieldsBigEndian)
{
    // Thirteen bytes: one, two and four for the numbers, "hi" with its 0, then "end" with no
    // terminator inside the length.
    const Segment segment = makeSegment(3, wire::bytes({0x7F}) + wire::u16(0xABCD) + wire::u32(0xFFFFFFFE) + "hi"
                                               + std::string(1, '\0') + "end");
    SegmentReader reader(segment);
    EXPECT_EQ(reader.u8(), 0x7F);
    EXPECT_EQ(reader.u16(), 0xABCD);
    // The 32-bit read is signed, so 0xFFFFFFFE comes back as -2.
    EXPECT_EQ(reader.u32(), -2);
    EXPECT_EQ(reader.text(), "hi");
    EXPECT_EQ(reader.text(), "end"); // the appended 0 ends the last text
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(net_u16(segment.data.data() + 1), 0xABCD);
}

TEST(DispatchReader, ShortReadFailsAndStaysFailed)
{
    LogRecorder log;
    const Segment segment = makeSegment(21, wire::u16(5) + wire::u8(1));
    SegmentReader reader(segment);
    EXPECT_EQ(reader.u16(), 5);
    EXPECT_EQ(reader.u16(), 0); // one byte left: fails
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.u8(), 0); // sticky, though a byte is left
    EXPECT_EQ(reader.text(), "");
    // The need is fixed by the read that failed: offset 2 plus two bytes is 4. The later reads do
    // not raise it.
    EXPECT_EQ(reader.needed(), 4u);
    EXPECT_TRUE(reader.reportShort("in_ship_state"));
    EXPECT_EQ(log.texts("Message"), std::vector<std::string>{"in_ship_state() segment too short! length=3 minimum=4"});
}

TEST(DispatchReader, CountBeyondTheDataFails)
{
    const Segment segment = makeSegment(17, wire::u8(200) + "ab");
    SegmentReader reader(segment);
    const std::size_t count = reader.u8();
    reader.bytes(count);
    EXPECT_TRUE(reader.failed());
    // One byte for the count plus the 200 it claims, although only two follow.
    EXPECT_EQ(reader.needed(), 201u);
}

// --- Trace lines --------------------------------------------------------------------

class DispatchTrace : public ::testing::Test {
protected:
    // The folders are set first, so that the log file lands in this test's own folder. The reset
    // makes the next log_msg() read the debug setting afresh.
    void SetUp() override
    {
        namespace logging = CVAClient::Settings::logging;
        setWorkingDirectories(folder_.path(), folder_.path());
        log_msg_reset_for_testing();
        logging::fileLogging.set(true);
        logging::messageLevel.set("All");
        logging::logToConsole.set(true);
        CVAClient::Settings::client::console.set(true);
    }
    void TearDown() override
    {
        namespace logging = CVAClient::Settings::logging;
        logging::fileLogging.set(false);
        logging::messageLevel.set("Warning");
        logging::logToConsole.set(false);
        CVAClient::Settings::client::console.set(false);
        CVAClient::Settings::client::debug.set(false);
        // Forgets the setting remembered from the first trace line, which would otherwise carry
        // over into the next test.
        log_msg_reset_for_testing();
    }

    // A file that is missing or cannot be opened gives an empty string, so the searches for a line
    // fail instead of the read.
    std::string logFile() const
    {
        std::ifstream in(folder_.path() + "/Log/" + Trellum::Logger::FileHandler::fileName("combine"),
                         std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    testsupport::TempFolder folder_{"dispatch_trace_test"};
};

TEST_F(DispatchTrace, OnAtTheFirstLineWritesToFileAndDebuggerNotConsole)
{
    // Has to come before the first log_msg(), which is when the setting is read and kept.
    CVAClient::Settings::client::debug.set(true);
    LogRecorder log; // configures the outputs: console on, debugger on, level All
    ::testing::internal::CaptureStdout();
    log_msg("in_ship_state() id=%d state=%d", 5, 1);
    // Switching off after the first line changes nothing: the line for id 6 is still expected.
    CVAClient::Settings::client::debug.set(false);
    log_msg("in_ship_state() id=%d state=%d", 6, 0);
    // Pushes out buffered text, so that a stray console line could not escape the capture.
    std::cout.flush();
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.texts("Message"),
              (std::vector<std::string>{"in_ship_state() id=5 state=1", "in_ship_state() id=6 state=0"}));
    EXPECT_EQ(console.find("in_ship_state"), std::string::npos);
    const std::string file = logFile();
    EXPECT_NE(file.find("in_ship_state() id=5 state=1"), std::string::npos);
    EXPECT_NE(file.find("in_ship_state() id=6 state=0"), std::string::npos);
}

// The client-log command changes the setting; the trace keeps what it read
// at its first line until the next run.
TEST_F(DispatchTrace, TheClientLogCommandWaitsForTheNextRun)
{
    LogRecorder log;
    CVAClient::Settings::client::debug.set(false);
    log_msg("out_sync() sync=%d", 1);
    CVAClient::ChatFactory::execute("/clientlog");
    ASSERT_TRUE(CVAClient::Settings::client::debug.get());
    log_msg("out_sync() sync=%d", 2);
    log_msg_reset_for_testing(); // the next run, with the setting on
    log_msg("out_sync() sync=%d", 3);
    CVAClient::ChatFactory::execute("/clientlog");
    ASSERT_FALSE(CVAClient::Settings::client::debug.get());
    log_msg("out_sync() sync=%d", 4);
    CVAClient::ChatFactory::destroy(0, 0);
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{"out_sync() sync=3", "out_sync() sync=4"}));
}

TEST_F(DispatchTrace, OffAtTheFirstLineStaysOff)
{
    LogRecorder log;
    log_msg("out_sync() sync=%d", 1);
    CVAClient::Settings::client::debug.set(true);
    log_msg("out_sync() sync=%d", 2);
    EXPECT_TRUE(log.lines().empty());
}

// A flood of short segments writes a few lines a second, then one line with
// the count of the rest once the window has ended; each kind (format text)
// counts on its own, and the drain writes the count of a quiet kind.
TEST_F(DispatchTrace, RepeatedWarningsAreCountedInsteadOfWritten)
{
    std::int64_t now = 1000;
    // The clock reads now by reference, so the test moves time by changing it. The clock must be
    // taken out again before now goes out of scope.
    set_log_msg_warning_clock_for_testing([&now] { return now; });
    LogRecorder log;
    std::vector<Segment> flood;
    for (int i = 0; i < 100; ++i)
        flood.push_back(makeSegment(26, "x"));
    queueIncoming(flood);
    // Of the 100 short segments the first five are written and the other 95 only counted.
    drain_segments();
    // A different format text has its own count, so this line appears at once although the other
    // kind has used up its share.
    log_msg_warning("in_door() We got a non-even data in_door!");
    const std::string shortLine = "in_pile() segment too short! length=1 minimum=12";
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{shortLine, shortLine, shortLine, shortLine, shortLine,
                                                              "in_door() We got a non-even data in_door!"}));

    log.clear();
    // At 1999 the window that began at 1000 is still open, so the drain writes nothing.
    now += 999;
    drain_segments();
    EXPECT_TRUE(log.lines().empty());
    // At 2000 the window has ended, and a drain with an empty queue is enough to write the count,
    // 100 - 5 = 95.
    now += 1;
    drain_segments();
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{"\xE2\x80\xA6 95 more like this: " + shortLine}));
    EXPECT_EQ(log.lines().at(0).level, "Warning");

    log.clear();
    // After the count was written, the same kind starts over and its first line is written in full
    // again.
    queueIncoming({makeSegment(26, "x")});
    drain_segments();
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{shortLine}));
    set_log_msg_warning_clock_for_testing({});
}

TEST_F(DispatchTrace, WarningsAreWrittenWhateverTheSetting)
{
    LogRecorder log;
    // The debug setting is not turned on here: warnings do not depend on it as the trace lines do.
    log_msg_warning("out_actionbar() bar '%d' is out of bounds!", 7);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].channel, "Message");
    EXPECT_EQ(log.lines()[0].level, "Warning");
}

} // namespace

namespace {

// Behind the real routine an unknown type ends the process.
TEST(DispatchDeathTest, UnknownTypeEndsTheClient)
{
    // This style runs the test afresh in a new process instead of continuing from a fork, which
    // matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An empty handler brings the real routine back. With a recorder in place the dispatch would
    // return and the death check would fail.
    CVAClient::setFatalErrorHandler({});
    EXPECT_DEATH(dispatch_segment(makeSegment(82, "x")), "Unknown network segment!");
}

} // namespace
