#pragma once
// The game-server connection: the wire format, the socket, the two network
// threads and the queues between them and the main thread, and the logon.
//
// Wire format. Every byte in both directions, frame headers included, is
// XORed with kStreamMask right after it is read and right before it is sent.
// Plain bytes:
//   Incoming frame:   '^' u8 | payload length u32 (1..kMaxFrameLength) | '^' u8
//                     | payload: segments end to end
//   Segment:          type u8 (1..255) | length N u8 (1..255) | N data bytes
//   Outgoing stream:  no frame header; packages of at most kPackageLimit bytes,
//                     each one complete segment, back to back.
// Multi-byte fields are big-endian.
//
// Threads. The input thread reads what the socket holds, whole, into one
// buffer, unmasks it in place and cuts it into frames and segments; the
// segments of each read go to the incoming queue in one batch, as offsets into
// that buffer. The main thread drains the queue once per game tick
// (client/net/msgsin.h). Any thread queues packages; the output thread sends them.
// Each queue has a mutex, held only to add or take; the threads block in
// poll (the input thread also on a wake-up descriptor that finish_threads
// signals) or on a condition, and never sleep.
//
// A connection counts as lost, with "ERROR: Lost connection with server.R2",
// when a read fails, when the server ends the stream, when a frame stays
// incomplete with no byte of it for the stall time-out, and when the
// segments waiting for the main thread pass kIncomingQueueLimit bytes.
//
// The lost flag, the error code and message and the counters may be read
// from any thread.

#include "platform/socket.h"

#include <chrono>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- Constants ------------------------------------------------------------------

// The byte every stream byte is XORed with, both ways. The test servers use
// this constant too.
inline constexpr std::uint8_t kStreamMask = 0xA5;
// The frame markers, first and sixth byte of a frame header.
inline constexpr std::uint8_t kFrameMarker = '^';
inline constexpr int kFrameHeaderSize = 6;
// The socket's send and receive buffers, and each of the two stream buffers.
inline constexpr int kSocketBufferSize = 58400;
inline constexpr int kStreamBufferSize = 58400;
// The largest payload a frame may announce; a larger one is a broken header.
// The count of payload bytes still to come is 32-bit signed: a length above
// 2147483647 turned it negative, and the reader then took the bytes of the
// frames after it as part of a frame that never ends.
inline constexpr std::uint32_t kMaxFrameLength = 0x7FFFFFFFu;
// The largest package (a whole outgoing segment).
inline constexpr int kPackageLimit = 255;
// Sends refused as "would block" in a row before the connection counts as lost.
inline constexpr int kWouldBlockLimit = 100;
// The longest a send refused as "would block" waits for room before it
// counts as one refusal.
inline constexpr int kSendRetryWaitMs = 1;
// The bytes of segments waiting for the main thread past which the
// connection counts as lost. Without a bound, a server that sends faster
// than a stalled main thread drains (a modal box, a long load) grew the
// queue until the client ran out of memory.
inline constexpr std::size_t kIncomingQueueLimit = 64u * 1024u * 1024u;
// How long a frame may stay incomplete with no byte of it arriving. Without
// it a server that stopped in the middle of a frame, its socket still open,
// left the player in a frozen game with no lost-connection notice, for good.
inline constexpr std::chrono::milliseconds kFrameStallTimeout{60000};

// The connection's error codes (network_last_error_code).
enum NetworkError : std::int32_t {
    kErrorNoSocket = 3001,       // "Cannot make TCP socket."
    kErrorBuffers = 3002,        // "Failed to set up buffers."
    kErrorNoHost = 3010,         // "Invalid host provided."
    kErrorNoPort = 3011,         // "Host port not set."
    kErrorWinsock = 3012,        // "Failed to initialize WinSock." (never here)
    kErrorConnect = 3013,        // "Failed to connect."
    kErrorSend = 3016,           // a send failed
    kErrorSendRefused = 3017,    // more than kWouldBlockLimit refusals in a row
};

// The fatal-error source name of this module.
inline constexpr const char* kNetworkSource = "Client\\trunk\\network";

// --- Records --------------------------------------------------------------------

// One incoming segment: data holds the N data bytes and one 0 byte more, so
// the last text in it ends; length is N.
struct Segment {
    std::vector<std::uint8_t> data;
    std::int32_t length = 0;
    std::int32_t type = 0;
};

// A run of bytes that grows without zeroing what it adds (the stream
// buffers are written before they are read).
class ByteRun {
public:
    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Room for at least count bytes; the first size() bytes are kept.
    void reserve(std::size_t count);
    // size() becomes count; bytes added are left as they are.
    void resize(std::size_t count)
    {
        reserve(count);
        size_ = count;
    }
    void clear() { size_ = 0; }
    // Gives the memory back.
    void release();
    void swap(ByteRun& other) noexcept;

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Where one segment of a batch lies: its length data bytes start at offset
// in the batch's bytes, and the byte after them belongs to the batch too (the
// dispatcher puts the 0 there while the handler runs, so the last text ends).
struct SegmentSpan {
    std::uint32_t offset = 0;
    std::uint8_t type = 0;
    std::uint8_t length = 0;
};

// Segments in arrival order, cut from the bytes they lie in.
struct SegmentBatch {
    ByteRun bytes;
    std::vector<SegmentSpan> segments;
    void clear()
    {
        bytes.clear();
        segments.clear();
    }
    void swap(SegmentBatch& other) noexcept
    {
        bytes.swap(other.bytes);
        segments.swap(other.segments);
    }
};

// One outgoing package: a whole segment (type, length, data), 1..255 bytes,
// masked in place while it is sent.
struct Package {
    std::vector<std::uint8_t> bytes;
    std::int32_t length = 0;
};

// --- The frame reader -----------------------------------------------------------

// One read from the peer into buffer, at most size bytes.
using NetworkReadFunction = std::function<platform::SocketIo(std::uint8_t* buffer, std::size_t size)>;
// One send of at most size bytes to the peer.
using NetworkSendFunction = std::function<platform::SocketIo(const std::uint8_t* bytes, std::size_t size)>;

// The input thread's frame reader and segment cutter: each turn reads what
// the peer has (at most kStreamBufferSize bytes) through a read function,
// unmasks it in place, reads the frame headers in it and cuts the payload
// chunks into segments, which go to the incoming queue as one batch. A chunk
// is the part of one read that belongs to one frame, as if each read asked
// for the header or the outstanding payload only. Its buffers and its stored
// fragment belong to the thread that runs it.
class FrameReader {
public:
    FrameReader();

    // One turn of the input thread: reads until bytes come (a read that
    // would block is tried again while no frame is in hand, as the header
    // read always was), cuts them and hands the segments over. Stop: the
    // connection is lost or a frame header was broken (the fatal-error routine
    // has been called); the thread ends.
    enum class Turn { Continue, Stop };
    Turn turn(const NetworkReadFunction& read);

    // A new connection: no payload outstanding, no fragment stored.
    void reset();

    // How long a read may wait for bytes before the frame in hand counts as
    // stalled: -1 while no frame is incomplete.
    int waitLimitMs() const;

private:
    bool readHeader(std::size_t position);
    void cut(std::size_t start, std::int32_t chunkLength, bool outstanding);
    void queueSpan(std::int32_t type, std::size_t offset, std::int32_t length);
    void queueFragment();
    void storedFragmentEnded();
    bool handOver();
    void dropFragment();
    bool frameIncomplete() const { return outstanding_ > 0 || carried_ > 0; }
    void lose(const char* line, int code);
    Turn endConnection();

    SegmentBatch batch_;            // this read's bytes and segments
    std::size_t carried_ = 0;       // header bytes kept from the last read at the buffer's start
    std::size_t fragmentEnd_ = 0;   // where completed fragments go, past the read's bytes
    std::int32_t outstanding_ = 0;  // payload bytes of the frame not read yet
    std::int32_t frameLength_ = 0;
    std::int32_t fragmentType_ = 0;   // 0: no fragment stored
    std::int32_t fragmentLength_ = 0; // 0: its length byte has not come yet
    std::int32_t fragmentSize_ = 0;   // data bytes stored
    std::uint8_t fragment_[256] = {};
    std::chrono::steady_clock::time_point lastBytes_;
};

// --- Connection -----------------------------------------------------------------

// Nothing to set up for POSIX sockets: true, unless a test made the socket
// start-up fail (platform/socket.h).
bool winsock_startup();
// The target of the next connection.
void set_server_port(std::int32_t port);
void set_server_address(const std::string& address);
// "Initializing in thread.", then connect_socket.
bool init_connection();
// Opens the connection to the target: a non-blocking socket on success; on
// failure the error code and message are set and false comes back.
bool connect_socket();
// Send buffer, receive buffer, no delay; 0, or -1 after logging the option
// that failed.
int set_socket_options(int socket);
// Starts the output thread, then the input thread. From the first start on,
// exit() stops them (as finish_threads) before the exit handlers destroy
// what they wait on.
void start_threads();
// Stops both threads, empties both queues, closes the socket and clears the
// flags. Safe without threads, twice, and from a handler during a drain.
void finish_threads();

// Copies one built segment into the outgoing queue (any thread). More than
// kPackageLimit bytes: "Packet too large!" and nothing is queued; no bytes:
// nothing is queued.
void queue_package(const std::uint8_t* bytes, std::int32_t length);
// Sends and empties the outgoing queue, under its lock, through send (the
// output thread's work).
void send_packages(const NetworkSendFunction& send);

// Takes everything the incoming queue holds, in one step under its lock:
// segments queued one by one (lock_incoming) go to single, the batches of the
// input thread to batch, and every single segment arrived before every
// batched one. Both should come in empty (their memory is reused; what the
// queue held before goes back with them). Records the segments counter and
// clears the packages counter. The drain's way in.
void take_incoming_segments(SegmentBatch& batch, std::vector<Segment>& single);
// Takes the incoming lock, records the segments counter and clears the
// packages counter, and gives the queue as Segment records (what the input
// thread had batched is copied out first). The caller reads and empties it,
// then calls unlock_incoming. For tests and for callers outside the drain.
std::vector<Segment>& lock_incoming();
void unlock_incoming();
// The bytes the incoming queue holds (tests).
std::size_t network_incoming_bytes_for_testing();

// --- State for other subsystems ----------------------------------------------

// Set when the connection fails or is being stopped.
bool network_lost();
void set_network_lost();
// Records a lost connection as the threads do: the error code and text, then
// the lost flag (tests).
void set_network_error_for_testing(std::int32_t code, const std::string& message);
std::int32_t network_last_error_code();
std::string network_last_error_message();
// The connected socket, -1 when there is none.
int network_socket_for_testing();
// Packages in the outgoing queue after the last queueing, 0 after a drain
// ("NetOutPkg"); segments taken by the last drain ("NetInPkg").
std::int32_t network_packages_counter();
std::int32_t network_segments_counter();
// The smoothed chunk size, read and reset by the game tick.
std::int32_t network_receive_activity_for_testing();
void network_reset_receive_activity_for_testing();
// Reads the smoothed chunk size and leaves 0, in one step, so that no block
// the input thread adds between the read and the reset is lost.
std::int32_t network_take_receive_activity();
// Sets the smoothed chunk size as the input thread would (tests).
void network_set_receive_activity_for_testing(std::int32_t activity);
// The stall time-out of the next connections (tests set a short one);
// kFrameStallTimeout unless set.
void set_network_stall_timeout_for_testing(std::chrono::milliseconds timeout);
// Increments whenever finish_threads has ended a connection; the drain stops
// dispatching when a handler changes it (a test after every segment, so it is
// read in place).
namespace network_detail {
inline std::atomic<std::uint32_t> generation{0};
}
inline std::uint32_t network_generation() { return network_detail::generation.load(); }
// Whether the input thread dropped the connection because the incoming queue
// was full; the drain then handles none of the queued segments, so that the
// lost connection is answered at once. Cleared by finish_threads.
bool network_incoming_dropped();

// The queued packages, taken out of the outgoing queue (tests).
std::vector<Package> take_outgoing_packages_for_testing();

// --- Logon ----------------------------------------------------------------------

// Opens the connection with the stored logon credentials and queues the
// logon text. The connect-pending flag is 0 afterwards, whatever happened.
void logon_to_server();
// Queues the stored logon text again (the game tick calls it every 2 s while
// the server is still booting).
void resend_logon();
// The text (at most 199 characters) with every space replaced by '+'.
std::string plus_for_spaces(const std::string& text);
