// The wire: the frame reader and cutter fed read by read, header faults, the
// outgoing queue and the output thread's sending, through injected read and
// send functions; no socket.

#include "client/net/network.h"
#include "game_test_support.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>

namespace wire = testsupport::wire;
using gametest::FatalRecorder;
using gametest::LogRecorder;

namespace {

// A peer that answers each read with the next scripted chunk (or the part of
// it that the read asks for). When the script is used up it marks the
// connection lost, which ends the reader's turn.
class ScriptedPeer {
public:
    // The reader expects masked bytes, so the plain chunks of a test are masked here. A chunk must
    // not be empty: a read of 0 bytes means the end of the stream.
    explicit ScriptedPeer(const std::vector<std::string>& plainChunks)
    {
        for (const std::string& chunk : plainChunks)
            chunks_.push_back(wire::masked(chunk));
    }

    // The function refers to this peer, which has to outlive it. A read is answered from one chunk
    // only, so the ends of the chunks are the places where the reader sees its input split.
    NetworkReadFunction reader()
    {
        return [this](std::uint8_t* buffer, std::size_t size) {
            platform::SocketIo io;
            if (chunks_.empty()) {
                // The flag is what ends the turn. A would-block error alone only makes the reader
                // try again.
                set_network_lost();
                io.error = platform::wsaWouldBlock;
                return io;
            }
            std::string& chunk = chunks_.front();
            const std::size_t count = std::min(size, chunk.size());
            std::copy(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count), buffer);
            chunk.erase(0, count);
            if (chunk.empty())
                chunks_.pop_front();
            io.count = static_cast<long>(count);
            return io;
        };
    }

private:
    std::deque<std::string> chunks_;
};

// A segment as the tests compare it. The length leaves out the 0 appended to the data, so "abc"
// has four bytes and length 3.
struct Queued {
    int type;
    std::string data; // with its appended 0
    int length;
    bool operator==(const Queued&) const = default;
};

void PrintTo(const Queued& q, std::ostream* os)
{
    *os << "(" << q.type << ", [" << wire::hex(q.data) << "], " << q.length << ")";
}

// Copies and empties the incoming queue while it is locked. The reference to the queue may be used
// only until the unlock.
std::vector<Queued> takeIncoming()
{
    std::vector<Queued> out;
    std::vector<Segment>& queue = lock_incoming();
    for (const Segment& segment : queue)
        out.push_back({segment.type, std::string(segment.data.begin(), segment.data.end()), segment.length});
    queue.clear();
    unlock_incoming();
    return out;
}

Queued queued(int type, const std::string& text)
{
    return {type, text + std::string(1, '\0'), static_cast<int>(text.size())};
}

// Runs turns until the reader stops; how many turns ran.
int runReader(FrameReader& reader, ScriptedPeer& peer)
{
    const NetworkReadFunction read = peer.reader();
    // The turn that stops the reader counts too, so the result is at least 1.
    int turns = 1;
    while (reader.turn(read) == FrameReader::Turn::Continue)
        ++turns;
    return turns;
}

// The connection's flags, errors and queues are global, so they are reset on both sides of each
// test.
class WireTest : public ::testing::Test {
protected:
    void SetUp() override { gametest::resetConnection(); }
    void TearDown() override { gametest::resetConnection(); }
};

// --- The reader and cutter, one row per case ------------------------------------

struct ReaderRow {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> reads; // plain bytes as each read returns them
    std::vector<Queued> queued;     // the incoming queue once the reads are used up
    std::vector<std::string> lines; // the Network lines, in order
};

void PrintTo(const ReaderRow& row, std::ostream* os)
{
    *os << row.name;
}

class WireReaderTable : public WireTest, public ::testing::WithParamInterface<ReaderRow> {};

TEST_P(WireReaderTable, QueuesAndLogs)
{
    const ReaderRow& row = GetParam();
    // Both recorders have to be in place before the reader runs, or calls and lines from its first
    // turn would be missed.
    FatalRecorder fatal;
    LogRecorder log;
    ScriptedPeer peer(row.reads);
    FrameReader reader;
    runReader(reader, peer);
    EXPECT_EQ(takeIncoming(), row.queued);
    EXPECT_EQ(log.texts("Network"), row.lines);
    EXPECT_TRUE(fatal.calls().empty());
}

// Two segments, each a type byte, a length byte and the data: type 2 with 3 bytes "abc", type 3
// with 1 byte "x", 8 bytes in all. It is defined before the table because the rows are built from
// it during static initialisation.
const std::string abcx = wire::fromHex("02 03 61 62 63 03 01 78");

// A header is 6 bytes: a marker, four length bytes and the marker again. A segment split between
// reads is kept as a fragment and completed by the next read. "hello" comes in three parts, "h",
// "el" and "lo", so its fragment is still incomplete after the second one, which logs the double
// fragment. In the rows where the frame itself ends too early the rest can no longer come and the
// segment is not queued. 255 is the longest data a length byte can declare.
INSTANTIATE_TEST_SUITE_P(
    Rows, WireReaderTable,
    ::testing::Values(
        ReaderRow{"TwoSegmentsInOneRead", {wire::frame(abcx)}, {queued(2, "abc"), queued(3, "x")}, {}},
        ReaderRow{"HeaderInThreeReads",
                  {wire::header(8).substr(0, 1), wire::header(8).substr(1, 3), wire::header(8).substr(4), abcx},
                  {queued(2, "abc"), queued(3, "x")},
                  {}},
        ReaderRow{"SplitAfterTypeByte",
                  {wire::header(8), abcx.substr(0, 6), abcx.substr(6)},
                  {queued(2, "abc"), queued(3, "x")},
                  {}},
        ReaderRow{"SplitInsideData",
                  {wire::header(8), abcx.substr(0, 4), abcx.substr(4)},
                  {queued(2, "abc"), queued(3, "x")},
                  {}},
        ReaderRow{"SplitAfterLengthByte",
                  {wire::header(8), abcx.substr(0, 7), abcx.substr(7)},
                  {queued(2, "abc"), queued(3, "x")},
                  {}},
        ReaderRow{"DataOverThreeReads",
                  {wire::header(7), wire::fromHex("02 05 68"), wire::fromHex("65 6C"), wire::fromHex("6C 6F")},
                  {queued(2, "hello")},
                  {"Double fragment."}},
        ReaderRow{"FrameEndsInsideData",
                  {wire::frame(wire::fromHex("02 05 41 42"))},
                  {},
                  {"No more expected data (fragmented data)."}},
        ReaderRow{"NullTypeAfterLastSegment",
                  {wire::frame(wire::fromHex("02 01 41 00"))},
                  {queued(2, "A")},
                  {"No more expected data (null byte)."}},
        ReaderRow{"NullTypeWithPayloadOutstanding",
                  {wire::header(6), wire::fromHex("02 01 41 00"), wire::fromHex("03 00")},
                  {queued(2, "A")},
                  {"Length not found after type."}},
        ReaderRow{"FragmentWithoutDataLength",
                  {wire::header(2), wire::fromHex("02"), wire::fromHex("00")},
                  {{2, std::string(1, '\0'), 0}},
                  {"No data from fragment."}},
        ReaderRow{"FrameEndsAfterLength",
                  {wire::frame(wire::fromHex("02 01 41 03 01"))},
                  {},
                  {"No more expected data (no data).", "No more expected data (fragment stored)."}},
        ReaderRow{"FrameOfOneByte", {wire::frame(wire::fromHex("07"))}, {},
                  {"No more expected data (no length).", "No more expected data (fragment stored)."}},
        ReaderRow{"TwoFramesBackToBack",
                  {wire::frame(wire::segment(2, "a")) + wire::frame(wire::segment(3, "bc"))},
                  {queued(2, "a"), queued(3, "bc")},
                  {}},
        ReaderRow{"LongestSegment",
                  {wire::frame(wire::segment(5, std::string(255, 'z')))},
                  {queued(5, std::string(255, 'z'))},
                  {}}),
    [](const ::testing::TestParamInfo<ReaderRow>& info) { return std::string(info.param.name); });

// The fragment stored at the end of a frame empties the whole queue on the
// next turn, complete segments included.
TEST_F(WireTest, StoredFragmentEmptiesTheQueueOnTheNextTurn)
{
    FatalRecorder fatal;
    LogRecorder log;
    // The payload is a whole segment of type 2 with "A", followed by a lone type byte 03 without
    // its length.
    ScriptedPeer peer({wire::frame(wire::fromHex("02 01 41 03"))});
    const NetworkReadFunction read = peer.reader();
    FrameReader reader;
    ASSERT_EQ(reader.turn(read), FrameReader::Turn::Continue);
    {
        // After the first turn the complete segment is still there. The lock is given back before
        // the next turn, which works on the same queue.
        std::vector<Segment>& queue = lock_incoming();
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue[0].type, 2);
        unlock_incoming();
    }
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"No more expected data (no length)."});
    // Cleared so that the next comparison holds only the second turn's line.
    log.clear();
    EXPECT_EQ(reader.turn(read), FrameReader::Turn::Stop); // the script is used up
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"No more expected data (fragment stored)."});
    EXPECT_TRUE(takeIncoming().empty());
}

// --- Header faults --------------------------------------------------------------

struct HeaderRow {
    const char* name;
    std::string header;
    const char* message;
};

void PrintTo(const HeaderRow& row, std::ostream* os)
{
    *os << row.name;
}

class WireHeaderFaults : public WireTest, public ::testing::WithParamInterface<HeaderRow> {};

// A bad header stops the reader on its first turn with one fatal call, without marking the
// connection lost and without queueing the segment behind it.
TEST_P(WireHeaderFaults, CallTheFatalRoutineAndStopTheReader)
{
    const HeaderRow& row = GetParam();
    FatalRecorder fatal;
    // A good segment follows the header, so a shortage of bytes cannot be what stops the reader.
    ScriptedPeer peer({row.header + wire::segment(2, "a")});
    FrameReader reader;
    EXPECT_EQ(reader.turn(peer.reader()), FrameReader::Turn::Stop);
    EXPECT_FALSE(network_lost()); // stopped by the header, not by the end of the script
    // The call is indexed below, so a missing one must end the test here.
    ASSERT_EQ(fatal.calls().size(), 1u);
    EXPECT_EQ(fatal.calls()[0].message, row.message);
    EXPECT_EQ(fatal.calls()[0].source, "Client\\trunk\\network");
    EXPECT_TRUE(fatal.calls()[0].retry);
    EXPECT_TRUE(takeIncoming().empty());
}

// The marker is '^', 0x5E, and both places are checked. The length must lie between 1 and
// kMaxFrameLength. The length of all ones would be -1 in a signed number and slip below the upper
// limit, so it has to be refused as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, WireHeaderFaults,
    ::testing::Values(HeaderRow{"FirstByte5F", wire::header(3, 0x5F, 0x5F), "Cant find network segment delimiters!"},
                      HeaderRow{"LastMarkerDiffers", wire::header(3, '^', 0x5D), "Cant find network segment delimiters!"},
                      HeaderRow{"LengthZero", wire::header(0), "Cant find network segment length!"},
                      HeaderRow{"LengthAboveCap", wire::header(kMaxFrameLength + 1),
                                "Cant find network segment length!"},
                      HeaderRow{"LengthAllOnes", wire::header(0xFFFFFFFFu), "Cant find network segment length!"}),
    [](const ::testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param.name); });

TEST_F(WireTest, FrameOfTheLargestLengthIsRead)
{
    FatalRecorder fatal;
    // The header comes alone, and then the script ends. Exactly the limit must pass; one more is
    // refused in the table above.
    ScriptedPeer peer({wire::header(kMaxFrameLength)});
    FrameReader reader;
    runReader(reader, peer);
    EXPECT_TRUE(fatal.calls().empty());
}

TEST_F(WireTest, ReadErrorMarksTheConnectionLost)
{
    LogRecorder log;
    int calls = 0;
    const NetworkReadFunction read = [&calls](std::uint8_t*, std::size_t) {
        platform::SocketIo io;
        // The first call would block and is repeated within the same turn; the second reports the
        // reset that ends it.
        io.error = ++calls == 1 ? platform::wsaWouldBlock : platform::wsaConnectionReset;
        return io;
    };
    FrameReader reader;
    EXPECT_EQ(reader.turn(read), FrameReader::Turn::Stop);
    EXPECT_TRUE(network_lost());
    EXPECT_EQ(network_last_error_code(), 10054);
    EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"Network failure [10054] while reading segment data."});
}

// The end of the stream is a lost connection, between frames or inside one.
TEST_F(WireTest, EndOfStreamMarksTheConnectionLost)
{
    // How the reads go, the lines they log, and how many segments are still queued afterwards. The
    // loss does not take away a segment that had already arrived whole.
    struct Row {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> lines;
        std::size_t queued;
    };
    // 11 bytes: 6 of header, then type, length and "abc". The first 2 bytes end inside the header;
    // the first 8 end after the length byte, with the data still to come.
    const std::string frame = wire::frame(wire::segment(2, "abc"));
    const Row rows[] = {
        {"BetweenFrames", {frame}, {"Server closed the connection while reading segment data."}, 1},
        {"InsideTheHeader", {frame, frame.substr(0, 2)}, {"Server closed the connection while reading segment data."}, 1},
        {"InsideThePayload",
         {frame, frame.substr(0, 8)},
         {"Server closed the connection while reading payload data.",
          "The connection ended inside a segment; it is dropped."},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row left the connection lost, which would stop this row's reader at once.
        gametest::resetConnection();
        LogRecorder log;
        std::deque<std::string> reads;
        for (const std::string& read : row.reads)
            reads.push_back(wire::masked(read));
        const NetworkReadFunction read = [&reads](std::uint8_t* buffer, std::size_t size) {
            platform::SocketIo io;
            io.count = 0; // the stream has ended once the reads are used up
            if (!reads.empty()) {
                io.count = static_cast<long>(std::min(size, reads.front().size()));
                std::copy_n(reads.front().begin(), io.count, buffer);
                // The whole chunk goes, however much was copied, so each must fit into the size
                // the reader asks for.
                reads.pop_front();
            }
            return io;
        };
        FrameReader reader;
        while (reader.turn(read) == FrameReader::Turn::Continue) {
        }
        EXPECT_TRUE(network_lost());
        EXPECT_EQ(network_last_error_code(), 10054);
        EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
        EXPECT_EQ(log.texts("Network"), row.lines);
        EXPECT_EQ(takeIncoming().size(), row.queued);
    }
}

// A segment whose data the connection's end cuts short: a frame of 200
// bytes whose text segment declares 100 and brings 11, then the end of the
// stream, whole or read by read. Nothing of it is queued, a line says so,
// and the loss is the lost connection's. A binary segment the same.
TEST_F(WireTest, ASegmentCutByTheEndOfTheStreamIsDroppedAndTheConnectionLost)
{
    struct Row {
        const char* name;
        std::vector<std::string> reads;
    };
    // The header declares C8, 200 bytes, and the segment of type 3 declares 64, 100 bytes, of
    // which 11 come. With the 6 header bytes and the type and length that makes 19.
    const std::string text = wire::fromHex("5E 00 00 00 C8 5E 03 64") + "half a text";
    // The same with type 0B: 48 bytes declared in a frame of 64, and 5 of them sent.
    const std::string binary = wire::fromHex("5E 00 00 00 40 5E 0B 30 01 02 03 04 05");
    const std::string done = wire::frame(wire::segment(2, "abc"));
    // Each byte becomes a read of its own, so the header, the type and the length are all split
    // apart.
    std::vector<std::string> byteByByte;
    for (const char c : text)
        byteByByte.emplace_back(1, c);
    const Row rows[] = {
        {"the 19 bytes at once", {text}},
        {"the 19 bytes one by one", byteByByte},
        {"after a whole frame", {done + text.substr(0, 8), text.substr(8)}},
        {"cut after its type and length", {text.substr(0, 8)}},
        {"a binary segment cut short", {binary}},
    };
    ASSERT_EQ(text.size(), 19u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gametest::resetConnection();
        FatalRecorder fatal;
        LogRecorder log;
        std::deque<std::string> reads;
        for (const std::string& read : row.reads)
            reads.push_back(wire::masked(read));
        const NetworkReadFunction read = [&reads](std::uint8_t* buffer, std::size_t size) {
            platform::SocketIo io;
            io.count = 0; // the stream has ended once the reads are used up
            if (!reads.empty()) {
                io.count = static_cast<long>(std::min(size, reads.front().size()));
                std::copy_n(reads.front().begin(), io.count, buffer);
                // Unlike a chunk that is used up in one read, the part that did not fit stays for
                // the next one.
                reads.front().erase(0, static_cast<std::size_t>(io.count));
                if (reads.front().empty())
                    reads.pop_front();
            }
            return io;
        };
        FrameReader reader;
        // Only the whole frame's segment before it reaches the game.
        std::vector<Queued> got;
        // The queue is emptied after each turn, because a fragment stored at the end of a frame
        // can clear it on the next turn, and a finished segment would be lost to the check.
        while (reader.turn(read) == FrameReader::Turn::Continue) {
            for (const Queued& q : takeIncoming())
                got.push_back(q);
        }
        // The turn that stopped the reader may have queued something too.
        for (const Queued& q : takeIncoming())
            got.push_back(q);
        for (const Queued& q : got)
            EXPECT_EQ(q, queued(2, "abc"));
        EXPECT_TRUE(network_lost());
        EXPECT_EQ(network_last_error_code(), 10054);
        EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
        const std::vector<std::string> lines = log.texts("Network");
        // Searched for instead of compared as a whole, since the rows split their reads
        // differently and may log other lines besides.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "The connection ended inside a segment; it is dropped."),
                  lines.end());
        EXPECT_TRUE(fatal.calls().empty());
    }
}

// A server that closes after every byte of a frame in turn: whatever byte
// the end comes after, nothing of the frame reaches the game, the loss is
// the lost connection's and nothing is fatal.
TEST_F(WireTest, AFrameCutAfterAnyOfItsBytesGivesNothingAndTheLostConnection)
{
    const std::string frames[] = {wire::fromHex("5E 00 00 00 C8 5E 03 64") + "half a text",
                                  wire::frame(wire::segment(2, "abc"))};
    for (const std::string& frame : frames) {
        // The cut leaves at least one byte and takes away at least one, so the whole frame is not
        // among the cases: 18 cuts for the frame of 19 bytes and 10 for that of 11.
        for (std::size_t cut = 1; cut < frame.size(); ++cut) {
            SCOPED_TRACE(::testing::Message() << "a frame of " << frame.size() << " bytes cut after " << cut);
            gametest::resetConnection();
            FatalRecorder fatal;
            LogRecorder log;
            std::string left = wire::masked(frame.substr(0, cut));
            const NetworkReadFunction read = [&left](std::uint8_t* buffer, std::size_t size) {
                platform::SocketIo io;
                // Once the bytes are used up the count is 0, which the reader takes as the end of
                // the stream.
                io.count = static_cast<long>(std::min(size, left.size()));
                std::copy_n(left.begin(), io.count, buffer);
                left.erase(0, static_cast<std::size_t>(io.count));
                return io;
            };
            FrameReader reader;
            std::size_t queuedCount = 0;
            while (reader.turn(read) == FrameReader::Turn::Continue)
                queuedCount += takeIncoming().size();
            // The last turn returns Stop and so does not pass through the loop's body.
            queuedCount += takeIncoming().size();
            EXPECT_EQ(queuedCount, 0u);
            EXPECT_TRUE(network_lost());
            EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
            EXPECT_TRUE(fatal.calls().empty());
        }
    }
}

// A flood of the smallest segments, cut across reads of every size, comes
// out whole and in order.
TEST_F(WireTest, FloodOfOneByteSegmentsArrivesWholeAndInOrder)
{
    // 3000 segments of 3 bytes make a payload of 9000. The types run through 2 to 8 and the data
    // byte is the low byte of the index, so a lost or swapped segment shows up.
    std::string payload;
    for (int i = 0; i < 3000; ++i)
        payload += wire::segment(2 + i % 7, std::string(1, static_cast<char>(i)));
    std::string stream;
    for (int frame = 0; frame < 20; ++frame)
        stream += wire::frame(payload);
    const std::string masked = wire::masked(stream);
    std::size_t at = 0;
    std::size_t step = 1;
    const NetworkReadFunction read = [&](std::uint8_t* buffer, std::size_t size) {
        platform::SocketIo io;
        // At the end the connection is marked lost to stop the reader, since the would-block error
        // alone would be tried again.
        if (at == masked.size()) {
            set_network_lost();
            io.error = platform::wsaWouldBlock;
            return io;
        }
        step = step % 97 + 1; // reads of 1..97 bytes, never in step with the frames
        io.count = static_cast<long>(std::min({size, step, masked.size() - at}));
        std::copy_n(masked.begin() + static_cast<std::ptrdiff_t>(at), io.count, buffer);
        at += static_cast<std::size_t>(io.count);
        return io;
    };
    LogRecorder log;
    FrameReader reader;
    while (reader.turn(read) == FrameReader::Turn::Continue) {
    }
    SegmentBatch batch;
    std::vector<Segment> single;
    // The segments come as spans into one shared byte buffer. The list of single segments must
    // stay empty, as nothing here was queued outside the stream.
    take_incoming_segments(batch, single);
    EXPECT_TRUE(single.empty());
    // 20 frames of 3000 segments.
    ASSERT_EQ(batch.segments.size(), 60000u);
    for (std::size_t i = 0; i < batch.segments.size(); ++i) {
        const SegmentSpan& span = batch.segments[i];
        // The index starts again with each frame. Segment 3300 is number 300 of its frame: type 2
        // + 300 % 7 = 8, and data byte 300 - 256 = 44.
        ASSERT_EQ(span.type, 2 + i % 3000 % 7) << i;
        ASSERT_EQ(span.length, 1) << i;
        ASSERT_EQ(batch.bytes.data()[span.offset], static_cast<std::uint8_t>(i % 3000)) << i;
    }
    // One-byte reads split a segment over three reads now and then; nothing
    // else is worth a line.
    for (const std::string& line : log.texts("Network"))
        EXPECT_EQ(line, "Double fragment.");
}

// Segments nobody drains stop at the queue's limit: the connection counts as
// lost instead of the queue growing on.
TEST_F(WireTest, QueueBeyondItsLimitMarksTheConnectionLost)
{
    std::string payload;
    // A segment of 255 data bytes takes 257 with its type and length; 194 of them, 49858 bytes,
    // stay within 50000.
    while (payload.size() + 257 <= 50000)
        payload += wire::segment(3, std::string(255, 'q'));
    const std::string masked = wire::masked(wire::frame(payload));
    std::size_t at = 0;
    const NetworkReadFunction read = [&masked, &at](std::uint8_t* buffer, std::size_t size) {
        // An endless stream of the same frame.
        platform::SocketIo io;
        io.count = static_cast<long>(std::min(size, masked.size() - at));
        std::copy_n(masked.begin() + static_cast<std::ptrdiff_t>(at), io.count, buffer);
        // Starting over at the end of the frame makes the stream endless, so only the queue's
        // limit can stop the reader.
        at = (at + static_cast<std::size_t>(io.count)) % masked.size();
        return io;
    };
    LogRecorder log;
    FrameReader reader;
    int turns = 0;
    while (reader.turn(read) == FrameReader::Turn::Continue)
        ASSERT_LT(++turns, 10000);
    EXPECT_TRUE(network_lost());
    EXPECT_EQ(network_last_error_code(), 10055);
    EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
    // The queue stops before its limit and does not pass it, but comes within two stream buffers
    // of it, so the connection is not dropped early.
    EXPECT_LE(network_incoming_bytes_for_testing(), kIncomingQueueLimit);
    EXPECT_GT(network_incoming_bytes_for_testing(), kIncomingQueueLimit - 2 * static_cast<std::size_t>(kStreamBufferSize));
    EXPECT_EQ(log.texts("Network"),
              std::vector<std::string>{"More than 67108864 bytes of segments wait for the game; the connection is dropped."});
    finish_threads();
    // Ending the threads also empties the queue and takes its byte count back to 0.
    EXPECT_EQ(network_incoming_bytes_for_testing(), 0u);
}

// --- Outgoing queue ---------------------------------------------------------------

TEST_F(WireTest, QueuePackageTakesUpTo255Bytes)
{
    LogRecorder log;
    const std::string full(255, 'p');
    queue_package(reinterpret_cast<const std::uint8_t*>(full.data()), 255);
    EXPECT_EQ(network_packages_counter(), 1);
    const std::string over(256, 'q');
    // One byte too many is refused with a line in the log, an empty package without one. Neither
    // reaches the queue.
    queue_package(reinterpret_cast<const std::uint8_t*>(over.data()), 256);
    queue_package(reinterpret_cast<const std::uint8_t*>(over.data()), 0);
    const std::vector<Package> packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].length, 255);
    EXPECT_EQ(std::string(packages[0].bytes.begin(), packages[0].bytes.end()), full);
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"Packet too large!"});
}

TEST_F(WireTest, QueuePackageFromSeveralThreadsKeepsEveryPackage)
{
    constexpr int threads = 4;
    constexpr int each = 200;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([t] {
            for (int i = 0; i < each; ++i) {
                // Three bytes name the producer and the package's number. With 200 packages each,
                // the number fits into its byte.
                const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(t), 1, static_cast<std::uint8_t>(i)};
                queue_package(bytes, 3);
            }
        });
    }
    // The queue is taken only after the producers have finished, so the count below is final.
    for (std::thread& producer : producers)
        producer.join();
    const std::vector<Package> packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), static_cast<std::size_t>(threads * each));
    // The threads may mix in any order, but the packages of one thread must keep theirs, so the
    // next expected number is held for each producer.
    std::vector<int> next(threads, 0);
    for (const Package& package : packages) {
        const int producer = package.bytes[0];
        EXPECT_EQ(package.bytes[2], static_cast<std::uint8_t>(next[static_cast<std::size_t>(producer)]++));
    }
}

// --- Sending ------------------------------------------------------------------------

// A send function that answers from a script of results; past the script it
// takes everything.
struct ScriptedSend {
    std::vector<platform::SocketIo> script;
    std::size_t calls = 0;
    std::string sent; // plain bytes that went out

    NetworkSendFunction function()
    {
        return [this](const std::uint8_t* bytes, std::size_t size) {
            platform::SocketIo io;
            io.count = static_cast<long>(size);
            if (calls < script.size())
                io = script[calls];
            ++calls;
            // The sender passes masked bytes, and masking them once more gives the plain ones.
            // Only the part that was taken is recorded, so a partial send adds just its share.
            if (io.count > 0)
                sent += wire::masked(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(io.count)));
            return io;
        };
    }
};

platform::SocketIo refused(int error)
{
    platform::SocketIo io;
    io.error = error;
    return io;
}

platform::SocketIo took(long count)
{
    platform::SocketIo io;
    io.count = count;
    return io;
}

void queueText(const std::string& bytes)
{
    queue_package(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
}

// 100 refusals in a row are borne without a line in the log. The next call goes past the script
// and takes the package, and the second one follows in order.
TEST_F(WireTest, SendingWaitsOutHundredRefusals)
{
    LogRecorder log;
    ScriptedSend send;
    send.script.assign(100, refused(platform::wsaWouldBlock));
    queueText(wire::segment(109, "one"));
    queueText(wire::segment(109, "two"));
    send_packages(send.function());
    EXPECT_EQ(send.sent, wire::segment(109, "one") + wire::segment(109, "two"));
    EXPECT_FALSE(network_lost());
    EXPECT_TRUE(log.texts("Network").empty());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
}

TEST_F(WireTest, SendingGivesUpAfterHundredAndOneRefusals)
{
    LogRecorder log;
    ScriptedSend send;
    // One refusal more than the sender bears: the package is not sent and the connection counts as
    // lost.
    send.script.assign(101, refused(platform::wsaWouldBlock));
    queueText(wire::segment(109, "one"));
    send_packages(send.function());
    EXPECT_TRUE(send.sent.empty());
    EXPECT_TRUE(network_lost());
    EXPECT_EQ(network_last_error_code(), 3017);
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"Network failed to send data multiple times."});
}

TEST_F(WireTest, SendingPassesOverAConnectionReset)
{
    LogRecorder log;
    ScriptedSend send;
    // While sending, this error neither marks the connection lost nor logs a line. The same error
    // from a read does both.
    send.script = {refused(platform::wsaConnectionReset)};
    queueText(wire::segment(109, "one"));
    send_packages(send.function());
    EXPECT_FALSE(network_lost());
    EXPECT_TRUE(log.texts("Network").empty());
}

TEST_F(WireTest, SendingFailureMarksTheConnectionLost)
{
    LogRecorder log;
    ScriptedSend send;
    // An error other than would-block or a connection reset ends the sending at once. The stored
    // code is 3016, and the socket's own number goes into the log line.
    send.script = {refused(10053)};
    queueText(wire::segment(109, "one"));
    send_packages(send.function());
    EXPECT_TRUE(network_lost());
    EXPECT_EQ(network_last_error_code(), 3016);
    EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server (WSA #10054).");
    EXPECT_EQ(log.texts("Network"), std::vector<std::string>{"Network failure [10053] while sending data."});
}

TEST_F(WireTest, PartialSendIsContinued)
{
    ScriptedSend send;
    // 3 bytes go, then a refusal, then 2. The fourth call is past the script and takes the other 4
    // of the 9. The sender has to go on from the first byte not yet taken, or the collected bytes
    // would not equal the package.
    send.script = {took(3), refused(platform::wsaWouldBlock), took(2)};
    const std::string package = wire::segment(109, "abcdefg"); // 9 bytes
    queueText(package);
    send_packages(send.function());
    EXPECT_EQ(send.sent, package);
    EXPECT_EQ(send.calls, 4u);
    EXPECT_FALSE(network_lost());
}

} // namespace
