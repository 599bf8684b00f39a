#include "client/net/network.h"

#include "client/legacyui/hud_state.h"
#include "client/net/clientmsgs.h"
#include "client/net/msgsin.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/runtime/thread.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// --- Module state ---------------------------------------------------------------
// One connection at a time. The flags, counters and the error code are
// atomic; the error message and each queue have a mutex.

std::atomic<int> connectionSocket{-1};
std::string serverAddress;       // main thread
std::int32_t serverPort = 0;     // main thread
std::atomic<bool> lostFlag{false};
// Set when the input thread dropped the connection because the incoming
// queue was full: what waits in it belongs to a lost connection.
std::atomic<bool> incomingDroppedFlag{false};
std::atomic<bool> outputStopFlag{false};
std::atomic<std::int32_t> lastErrorCode{0};
std::mutex lastErrorMutex;
std::string lastErrorMessage;
std::atomic<std::int32_t> wouldBlockCount{0};

// The incoming queue: segments queued one by one (lock_incoming's callers)
// and, after them, the batches of the input thread.
std::mutex incomingMutex;
std::vector<Segment> incomingSingle;
SegmentBatch incomingBatch;
std::vector<Package> outgoingQueue;
std::mutex outgoingMutex;
std::atomic<std::size_t> outgoingCount{0};
// The output thread waits on this while there is nothing to send.
std::mutex outgoingWaitMutex;
std::condition_variable outgoingReady;

std::atomic<std::int32_t> receiveActivity{0};
std::atomic<std::int32_t> packagesCounter{0};
std::atomic<std::int32_t> segmentsCounter{0};
std::atomic<std::int64_t> stallTimeoutMs{kFrameStallTimeout.count()};

CVAClient::Thread* inThread = nullptr;
CVAClient::Thread* outThread = nullptr;
// Woken with the lost flag, so a thread waiting on the socket returns at
// once. Made once and kept for the run (a thread that marks the connection
// lost never writes to a descriptor that was closed meanwhile); each
// connection starts with it unwoken.
std::atomic<int> wakeDescriptor{-1};
FrameReader connectionReader;

// The room a read needs in the batch buffer: the header bytes carried from
// the last read, the read itself, the byte after its last segment, and a
// completed fragment with its byte after.
constexpr std::size_t kReadRoom = kFrameHeaderSize + kStreamBufferSize + 1 + 2 * 257;

// The logon text of the current connection and its trace form, for resending.
std::string logonText;
std::string logonTrace;

void setLastError(std::int32_t code, const std::string& message)
{
    {
        std::lock_guard<std::mutex> lock(lastErrorMutex);
        lastErrorMessage = message;
    }
    lastErrorCode = code;
}

// Sets the lost flag and wakes the input thread from its wait on the socket.
void markLost()
{
    lostFlag = true;
    platform::socketWake(wakeDescriptor);
}

bool failConnect(std::int32_t code, const char* message)
{
    setLastError(code, message);
    logNetworkError("%s", message);
    return false;
}

// XORs the stream mask over the bytes in place, eight at a time.
void unmask(std::uint8_t* bytes, std::size_t count)
{
    constexpr std::uint64_t wideMask = 0x0101010101010101ull * kStreamMask;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        word ^= wideMask;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ kStreamMask);
}

const char* const lostMessage = "ERROR: Lost connection with server.R2";

void readFailed(const char* what, int error)
{
    logNetworkError("Network failure [%d] while reading %s data.", error, what);
    setLastError(error, lostMessage);
    markLost();
}

void clearIncoming()
{
    incomingSingle.clear();
    incomingBatch.clear();
}

void in_thread(void*)
{
    const int fd = connectionSocket;
    const int wake = wakeDescriptor;
    const NetworkReadFunction read = [fd, wake](std::uint8_t* buffer, std::size_t size) {
        platform::SocketIo io = platform::socketReceive(fd, buffer, size);
        if (io.count >= 0 || io.error != platform::wsaWouldBlock)
            return io;
        if (platform::socketWaitReadable(fd, wake, connectionReader.waitLimitMs()) == platform::SocketWait::Ready)
            io = platform::socketReceive(fd, buffer, size);
        return io;
    };
    while (connectionReader.turn(read) == FrameReader::Turn::Continue) {
    }
}

void out_thread(void*)
{
    const int fd = connectionSocket;
    const int wake = wakeDescriptor;
    const NetworkSendFunction send = [fd, wake](const std::uint8_t* bytes, std::size_t size) {
        platform::SocketIo io = platform::socketSend(fd, bytes, size);
        // A refusal waits for room (at most kSendRetryWaitMs) before it counts.
        if (io.count < 0 && io.error == platform::wsaWouldBlock)
            platform::socketWaitWritable(fd, wake, kSendRetryWaitMs);
        return io;
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(outgoingWaitMutex);
            outgoingReady.wait(lock, [] { return outputStopFlag || outgoingCount != 0; });
        }
        if (outputStopFlag)
            break;
        send_packages(send);
    }
}

void wakeOutput()
{
    std::lock_guard<std::mutex> lock(outgoingWaitMutex);
    outgoingReady.notify_all();
}

// Sends one package whole. False when it was abandoned. A refusal as "would
// block" tries the same package again (after waiting for room) and a short
// send goes on with the rest: a package passed over after one refusal by a
// full socket was lost, so the player's command never reached the server,
// and the rest of a package cut short made the server read the next
// package's bytes as part of it.
bool sendWhole(const NetworkSendFunction& send, const Package& package)
{
    std::size_t sent = 0;
    const std::size_t size = package.bytes.size();
    while (sent < size) {
        const platform::SocketIo io = send(package.bytes.data() + sent, size - sent);
        if (io.count >= 0) {
            wouldBlockCount = 0;
            sent += static_cast<std::size_t>(io.count);
            continue;
        }
        if (io.error == platform::wsaWouldBlock) {
            if (lostFlag)
                return false; // lost meanwhile: the reason stands, nothing more is tried
            if (++wouldBlockCount > kWouldBlockLimit) {
                logNetworkError("Network failed to send data multiple times.");
                lastErrorCode = kErrorSendRefused;
                markLost();
                return false;
            }
            continue;
        }
        if (io.error == platform::wsaConnectionReset)
            return false; // the input thread's next read reports the loss
        logNetworkError("Network failure [%d] while sending data.", io.error);
        setLastError(kErrorSend, "ERROR: Lost connection with server (WSA #10054).");
        markLost();
        return false;
    }
    return true;
}

} // namespace

// --- Byte runs ----------------------------------------------------------------------

void ByteRun::reserve(std::size_t count)
{
    if (count <= capacity_)
        return;
    const std::size_t capacity = std::max(count, capacity_ + capacity_ / 2);
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (size_ > 0)
        std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
}

void ByteRun::release()
{
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

void ByteRun::swap(ByteRun& other) noexcept
{
    data_.swap(other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

// --- The frame reader -------------------------------------------------------------

FrameReader::FrameReader() : lastBytes_(std::chrono::steady_clock::now()) {}

void FrameReader::reset()
{
    outstanding_ = 0;
    frameLength_ = 0;
    carried_ = 0;
    dropFragment();
    batch_.clear();
    lastBytes_ = std::chrono::steady_clock::now();
}

void FrameReader::dropFragment()
{
    fragmentType_ = 0;
    fragmentLength_ = 0;
    fragmentSize_ = 0;
}

int FrameReader::waitLimitMs() const
{
    if (!frameIncomplete())
        return -1;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastBytes_);
    const std::int64_t left = stallTimeoutMs.load() - waited.count();
    return static_cast<int>(std::clamp<std::int64_t>(left + 1, 0, std::numeric_limits<int>::max()));
}

void FrameReader::lose(const char* line, int code)
{
    logNetworkError("%s", line);
    setLastError(code, lostMessage);
    markLost();
}

// A fragment stored at the end of a frame: the frame's segments were not
// what the server meant, so the queue is emptied, this read's included.
void FrameReader::storedFragmentEnded()
{
    logNetworkError("No more expected data (fragment stored).");
    batch_.segments.clear();
    {
        std::lock_guard<std::mutex> lock(incomingMutex);
        clearIncoming();
    }
    dropFragment();
}

// The connection has ended: a segment whose data it cut short is dropped,
// never handed to the game, and the frame in hand with it.
FrameReader::Turn FrameReader::endConnection()
{
    if (fragmentType_ != 0)
        logNetworkError("The connection ended inside a segment; it is dropped.");
    dropFragment();
    outstanding_ = 0;
    carried_ = 0;
    batch_.clear();
    return Turn::Stop;
}

FrameReader::Turn FrameReader::turn(const NetworkReadFunction& read)
{
    if (fragmentType_ != 0 && outstanding_ == 0)
        storedFragmentEnded();
    batch_.bytes.resize(carried_);
    batch_.bytes.reserve(kReadRoom);
    long count = 0;
    for (;;) {
        if (lostFlag)
            return endConnection();
        const platform::SocketIo io = read(batch_.bytes.data() + carried_, static_cast<std::size_t>(kStreamBufferSize));
        if (io.count > 0) {
            count = std::min<long>(io.count, kStreamBufferSize);
            break;
        }
        const char* what = outstanding_ == 0 ? "segment" : "payload";
        if (io.count == 0) {
            // The end of the stream is the server's close, not "no data":
            // taken as no data, the reader polled a socket that would never
            // bring another byte, the connection was never reported lost,
            // and the player sat in a dead game with no notice.
            logNetworkError("Server closed the connection while reading %s data.", what);
            setLastError(platform::wsaConnectionReset, lostMessage);
            markLost();
            return endConnection();
        }
        if (io.error != platform::wsaWouldBlock) {
            readFailed(what, io.error);
            return endConnection();
        }
        if (frameIncomplete() && waitLimitMs() == 0) {
            lose("No byte of the frame in hand came within the time-out.", platform::wsaTimedOut);
            return endConnection();
        }
        if (outstanding_ > 0)
            return Turn::Continue;
    }
    lastBytes_ = std::chrono::steady_clock::now();
    unmask(batch_.bytes.data() + carried_, static_cast<std::size_t>(count));
    const std::size_t filled = carried_ + static_cast<std::size_t>(count);
    // The byte after the read stays free for the last segment's 0.
    batch_.bytes.resize(filled + 1);
    fragmentEnd_ = filled + 1;
    std::size_t position = 0;
    bool goOn = true;
    std::int32_t activity = receiveActivity;
    bool chunked = false;
    while (goOn) {
        if (outstanding_ == 0) {
            if (fragmentType_ != 0) {
                if (position == filled)
                    break; // the next turn finds the fragment
                storedFragmentEnded();
            }
            if (filled - position < static_cast<std::size_t>(kFrameHeaderSize))
                break;
            if (!readHeader(position)) {
                goOn = false;
                break;
            }
            position += kFrameHeaderSize;
            outstanding_ = frameLength_;
        }
        const std::size_t available = filled - position;
        if (available == 0)
            break;
        const auto chunk = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(outstanding_), available));
        outstanding_ -= chunk;
        activity = std::max((activity + chunk) / 2, 50);
        chunked = true;
        cut(position, chunk, outstanding_ > 0);
        position += static_cast<std::size_t>(chunk);
    }
    if (chunked)
        receiveActivity = activity;

    // Header bytes short of a whole header wait for the next read.
    std::uint8_t carry[kFrameHeaderSize];
    const std::size_t carried = goOn ? filled - position : 0;
    // After a broken header the batch may have been handed over already:
    // nothing is carried then, and the bytes are not touched.
    if (carried > 0)
        std::memcpy(carry, batch_.bytes.data() + position, carried);
    if (!handOver())
        goOn = false;
    batch_.clear();
    batch_.bytes.reserve(kReadRoom);
    if (carried > 0)
        std::memcpy(batch_.bytes.data(), carry, carried);
    batch_.bytes.resize(carried);
    carried_ = carried;
    return goOn ? Turn::Continue : Turn::Stop;
}

bool FrameReader::readHeader(std::size_t position)
{
    const std::uint8_t* header = batch_.bytes.data() + position;
    const char* fault = nullptr;
    std::uint32_t length = 0;
    if (header[0] != kFrameMarker || header[5] != header[0]) {
        fault = "Cant find network segment delimiters!";
    } else {
        length = (std::uint32_t{header[1]} << 24) | (std::uint32_t{header[2]} << 16)
            | (std::uint32_t{header[3]} << 8) | std::uint32_t{header[4]};
        if (length == 0 || length > kMaxFrameLength)
            fault = "Cant find network segment length!";
    }
    if (fault != nullptr) {
        // What came before the broken header is queued, as it was cut.
        handOver();
        batch_.segments.clear();
        CVAClient::fatalError(fault, kNetworkSource, true);
        return false;
    }
    frameLength_ = static_cast<std::int32_t>(length);
    return true;
}

void FrameReader::queueSpan(std::int32_t type, std::size_t offset, std::int32_t length)
{
    batch_.segments.push_back(
        {static_cast<std::uint32_t>(offset), static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(length)});
}

void FrameReader::queueFragment()
{
    const std::size_t offset = fragmentEnd_;
    batch_.bytes.resize(offset + static_cast<std::size_t>(fragmentLength_) + 1);
    if (fragmentLength_ > 0)
        std::memcpy(batch_.bytes.data() + offset, fragment_, static_cast<std::size_t>(fragmentLength_));
    fragmentEnd_ = batch_.bytes.size();
    queueSpan(fragmentType_, offset, fragmentLength_);
}

bool FrameReader::handOver()
{
    if (batch_.segments.empty())
        return true;
    std::unique_lock<std::mutex> lock(incomingMutex);
    if (incomingSingle.empty() && incomingBatch.segments.empty()) {
        incomingBatch.clear();
        incomingBatch.swap(batch_);
        return true;
    }
    std::size_t waiting = incomingBatch.bytes.size();
    for (const Segment& segment : incomingSingle)
        waiting += segment.data.size();
    if (waiting + batch_.bytes.size() > kIncomingQueueLimit) {
        lock.unlock();
        logNetworkError("More than %u bytes of segments wait for the game; the connection is dropped.",
                        static_cast<unsigned>(kIncomingQueueLimit));
        setLastError(platform::wsaNoBufferSpace, lostMessage);
        incomingDroppedFlag = true;
        markLost();
        return false;
    }
    const std::size_t base = incomingBatch.bytes.size();
    incomingBatch.bytes.resize(base + batch_.bytes.size());
    std::memcpy(incomingBatch.bytes.data() + base, batch_.bytes.data(), batch_.bytes.size());
    for (SegmentSpan span : batch_.segments) {
        span.offset += static_cast<std::uint32_t>(base);
        incomingBatch.segments.push_back(span);
    }
    return true;
}

void FrameReader::cut(std::size_t start, std::int32_t chunkLength, bool outstanding)
{
    const std::uint8_t* chunk = batch_.bytes.data() + start;
    std::int32_t position = 0;

    if (fragmentType_ != 0) {
        if (fragmentLength_ == 0)
            fragmentLength_ = chunk[position++];
        const std::int32_t missing = fragmentLength_ - fragmentSize_;
        const std::int32_t left = chunkLength - position;
        if (missing > left) {
            std::memcpy(fragment_ + fragmentSize_, chunk + position, static_cast<std::size_t>(left));
            fragmentSize_ += left;
            logNetworkError("Double fragment.");
            return;
        }
        std::memcpy(fragment_ + fragmentSize_, chunk + position, static_cast<std::size_t>(missing));
        fragmentSize_ += missing;
        position += missing;
        if (fragmentType_ == 0 || fragmentLength_ == 0)
            logNetworkError("No data from fragment.");
        queueFragment();
        dropFragment();
    }

    while (position < chunkLength) {
        const std::int32_t type = chunk[position];
        if (type == 0) {
            if (!outstanding)
                logNetworkError("No more expected data (null byte).");
            return;
        }
        if (position + 1 >= chunkLength) {
            fragmentType_ = type;
            fragmentLength_ = 0;
            fragmentSize_ = 0;
            if (!outstanding)
                logNetworkError("No more expected data (no length).");
            return;
        }
        const std::int32_t length = chunk[position + 1];
        if (length == 0) {
            logNetworkError("Length not found after type.");
            return;
        }
        if (position + 2 >= chunkLength) {
            fragmentType_ = type;
            fragmentLength_ = length;
            fragmentSize_ = 0;
            if (!outstanding)
                logNetworkError("No more expected data (no data).");
            return;
        }
        const std::int32_t dataStart = position + 2;
        if (dataStart + length > chunkLength) {
            if (outstanding) {
                fragmentType_ = type;
                fragmentLength_ = length;
                fragmentSize_ = chunkLength - dataStart;
                std::memcpy(fragment_, chunk + dataStart, static_cast<std::size_t>(fragmentSize_));
            } else {
                logNetworkError("No more expected data (fragmented data).");
            }
            return;
        }
        queueSpan(type, start + static_cast<std::size_t>(dataStart), length);
        position = dataStart + length;
    }
}

// --- Connection -------------------------------------------------------------------

bool winsock_startup() { return platform::socketStartup(); }

void set_server_port(std::int32_t port)
{
    logNetworkDebug("Setting port to '%d'.", port);
    serverPort = port;
}

void set_server_address(const std::string& address)
{
    logNetworkDebug("Setting address to '%s'.", address.c_str());
    serverAddress = address;
}

bool init_connection()
{
    logNetworkDebug("Initializing in thread.");
    return connect_socket();
}

int set_socket_options(int socket)
{
    struct Row {
        platform::SocketOption option;
        int value;
        const char* name;
    };
    static const Row rows[] = {
        {platform::SocketOption::SendBuffer, kSocketBufferSize, "SO_SNDBUF"},
        {platform::SocketOption::ReceiveBuffer, kSocketBufferSize, "SO_RCVBUF"},
        {platform::SocketOption::NoDelay, 1, "TCP_NODELAY"},
    };
    for (const Row& row : rows) {
        if (!platform::socketSetOption(socket, row.option, row.value)) {
            logNetworkError("Calling setsockopt '%s' failed.", row.name);
            return -1;
        }
    }
    return 0;
}

bool connect_socket()
{
    if (serverPort == 0)
        return failConnect(kErrorNoPort, "Host port not set.");
    if (serverAddress.empty())
        return failConnect(kErrorNoHost, "Invalid host provided.");
    int error = 0;
    const int fd = platform::socketOpenTcp(error);
    if (fd < 0)
        return failConnect(kErrorNoSocket, "Cannot make TCP socket.");
    if (set_socket_options(fd) != 0) {
        platform::socketClose(fd);
        return failConnect(kErrorBuffers, "Failed to set up buffers.");
    }
    std::uint32_t address = 0;
    if (!platform::socketParseIPv4(serverAddress, address)
        || !platform::socketConnect(fd, address, static_cast<std::uint16_t>(serverPort), error)
        || !platform::socketSetNonBlocking(fd)) {
        platform::socketClose(fd);
        return failConnect(kErrorConnect, "Failed to connect.");
    }
    connectionReader.reset();
    // finish_threads empties the outgoing queue when a connection ends, but
    // the queue takes packages while no connection is up: a command of a
    // window at the launcher (a Help page's link, a button) waited there
    // and went out with the next connection ahead of its logon, to a server
    // and for a character it was not meant for. A new connection starts
    // with an empty queue, before its first package (the logon) is queued.
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        dropped = outgoingQueue.size();
        outgoingQueue.clear();
        outgoingCount = 0;
        packagesCounter = 0;
    }
    if (dropped != 0)
        CVAClient::Log::write(Trellum::format("Dropped %zu package(s) queued while not connected.", dropped),
                              CVAClient::Log::ChannelNetwork, CVAClient::Log::LevelWarning);
    connectionSocket = fd;
    return true;
}

namespace {

// Whatever ends the process through exit() (a library that gives up, a
// return from main) stops the threads first: the exit handlers run in the
// reverse order of their registration, so this one runs before the queues,
// the lock and the condition the threads wait on are destroyed, all of which
// were made before it was registered. A network thread that calls exit()
// itself is not waited for.
void finishThreadsAtExit()
{
    const CVAClient::ThreadId self = CVAClient::currentThreadId();
    for (const CVAClient::Thread* thread : {inThread, outThread}) {
        if (thread != nullptr && thread->getId() == self)
            return;
    }
    finish_threads();
}

} // namespace

void start_threads()
{
    static const bool stopsAtExit = std::atexit(finishThreadsAtExit) == 0;
    (void)stopsAtExit;
    if (wakeDescriptor < 0)
        wakeDescriptor = platform::socketWakeOpen();
    platform::socketWakeReset(wakeDescriptor);
    outThread = new CVAClient::Thread(&out_thread, nullptr);
    inThread = new CVAClient::Thread(&in_thread, nullptr);
}

void finish_threads()
{
    logNetworkDebug("Calling finish_threads...");
    if (inThread != nullptr) {
        logNetworkDebug("Closing in threads...");
        markLost();
        CVAClient::destroyThread(inThread);
        inThread = nullptr;
        logNetworkDebug("Closed in threads.");
    }
    if (outThread != nullptr) {
        logNetworkDebug("Closing out threads...");
        outputStopFlag = true;
        wakeOutput();
        CVAClient::destroyThread(outThread);
        outThread = nullptr;
        logNetworkDebug("Closed out threads.");
    }
    {
        // The threads have ended, but the main thread may still queue a
        // package (a launcher window's command) while a registration worker
        // ends its connection here: emptied without the lock, the queue was
        // changed by two threads at once.
        std::lock_guard<std::mutex> lock(outgoingMutex);
        outgoingQueue.clear();
        outgoingCount = 0;
    }
    logNetworkDebug("Emptied packages.");
    platform::socketClose(connectionSocket.exchange(-1));
    // Both threads have ended (or never ran): nobody else touches the queue.
    clearIncoming();
    incomingBatch.bytes.release();
    lostFlag = false;
    incomingDroppedFlag = false;
    outputStopFlag = false;
    wouldBlockCount = 0;
    ++network_detail::generation;
    logNetworkDebug("Called finish_threads.");
}

void queue_package(const std::uint8_t* bytes, std::int32_t length)
{
    if (length > kPackageLimit) {
        logNetworkError("Packet too large!");
        return;
    }
    if (bytes == nullptr || length < 1)
        return;
    Package package;
    package.bytes.assign(bytes, bytes + length);
    package.length = length;
    {
        std::lock_guard<std::mutex> lock(outgoingMutex);
        outgoingQueue.push_back(std::move(package));
        outgoingCount = outgoingQueue.size();
        packagesCounter = static_cast<std::int32_t>(outgoingQueue.size());
    }
    wakeOutput();
}

void send_packages(const NetworkSendFunction& send)
{
    std::lock_guard<std::mutex> lock(outgoingMutex);
    for (Package& package : outgoingQueue) {
        // Once the connection is lost nothing more is sent: each further
        // send to the dead socket failed and wrote its own code and text
        // over the reason the connection was lost by, so the player was
        // told "(WSA #10054)" whatever had happened.
        if (lostFlag)
            break;
        for (std::uint8_t& byte : package.bytes)
            byte = static_cast<std::uint8_t>(byte ^ kStreamMask);
        sendWhole(send, package);
    }
    outgoingQueue.clear();
    outgoingCount = 0;
}

void take_incoming_segments(SegmentBatch& batch, std::vector<Segment>& single)
{
    std::lock_guard<std::mutex> lock(incomingMutex);
    segmentsCounter = static_cast<std::int32_t>(incomingSingle.size() + incomingBatch.segments.size());
    packagesCounter = 0;
    batch.swap(incomingBatch);
    single.swap(incomingSingle);
}

std::vector<Segment>& lock_incoming()
{
    incomingMutex.lock();
    for (const SegmentSpan& span : incomingBatch.segments) {
        Segment segment;
        segment.type = span.type;
        segment.length = span.length;
        const std::uint8_t* data = incomingBatch.bytes.data() + span.offset;
        segment.data.assign(data, data + span.length);
        segment.data.push_back(0);
        incomingSingle.push_back(std::move(segment));
    }
    incomingBatch.clear();
    segmentsCounter = static_cast<std::int32_t>(incomingSingle.size());
    packagesCounter = 0;
    return incomingSingle;
}

void unlock_incoming()
{
    incomingMutex.unlock();
}

std::size_t network_incoming_bytes_for_testing()
{
    std::lock_guard<std::mutex> lock(incomingMutex);
    std::size_t bytes = incomingBatch.bytes.size();
    for (const Segment& segment : incomingSingle)
        bytes += segment.data.size();
    return bytes;
}

// --- State for other subsystems -----------------------------------------------------

bool network_lost() { return lostFlag; }
void set_network_lost() { markLost(); }
void set_network_error_for_testing(std::int32_t code, const std::string& message)
{
    setLastError(code, message);
    markLost();
}
void set_network_stall_timeout_for_testing(std::chrono::milliseconds timeout) { stallTimeoutMs = timeout.count(); }
std::int32_t network_last_error_code() { return lastErrorCode; }

std::string network_last_error_message()
{
    std::lock_guard<std::mutex> lock(lastErrorMutex);
    return lastErrorMessage;
}

int network_socket_for_testing() { return connectionSocket; }
std::int32_t network_packages_counter() { return packagesCounter; }
std::int32_t network_segments_counter() { return segmentsCounter; }
std::int32_t network_receive_activity_for_testing() { return receiveActivity; }
void network_reset_receive_activity_for_testing() { receiveActivity = 0; }
std::int32_t network_take_receive_activity() { return receiveActivity.exchange(0); }
void network_set_receive_activity_for_testing(std::int32_t activity) { receiveActivity = activity; }

bool network_incoming_dropped() { return incomingDroppedFlag.load(std::memory_order_relaxed); }

std::vector<Package> take_outgoing_packages_for_testing()
{
    std::lock_guard<std::mutex> lock(outgoingMutex);
    std::vector<Package> taken;
    taken.swap(outgoingQueue);
    outgoingCount = 0;
    return taken;
}

// --- Logon --------------------------------------------------------------------------

namespace {

// Queues the logon text: "#Logon?" user "|" password "|" logon value "|" 35 "|".
// A user name or password holding '|' would shift the fields the server
// reads, so such a text is not sent; neither is one above the text limit.
// The trace shows the password as "***".
void send_logon_text(const std::string& user, const std::string& password, std::int32_t value)
{
    logonText.clear();
    logonTrace.clear();
    if (user.find('|') != std::string::npos || password.find('|') != std::string::npos) {
        logNetworkError("Logon text not sent: user name or password holds '|'.");
        return;
    }
    const std::string tail = "|" + std::to_string(value) + "|35|";
    logonText = "#Logon?" + user + "|" + password + tail;
    logonTrace = "#Logon?" + user + "|***" + tail;
    out_input_secret(logonText, logonTrace);
}

} // namespace

void logon_to_server()
{
    dialogMode = 0;
    const std::string& host = logonServerAddress;
    const std::string prefix = host.substr(0, 5);
    const std::string address = prefix == "LOCAL" || prefix == "Local" || prefix == "local" ? "127.0.0.1"
                                                                                           : host.substr(0, 99);
    const std::int32_t port = logonPort < 100 ? 4000 : logonPort;
    print_text(("Trying IP [" + address + ":" + std::to_string(port) + "].").c_str());
    set_server_port(port);
    set_server_address(address);
    if (init_connection()) {
        print_text("Connected.");
        connection_state = 1;
        print_text(("Sending user " + logonUserName + ".").c_str());
        send_logon_text(logonUserName, logonPassword, logonNumber);
        start_threads();
    } else {
        static const char failure[] = "ERROR: Unable to connect to server";
        SegmentReader reader(reinterpret_cast<const std::uint8_t*>(failure), sizeof failure - 1);
        in_welcome(reader);
    }
    connect_pending = 0;
}

void resend_logon()
{
    if (!logonText.empty())
        out_input_secret(logonText, logonTrace);
}

std::string plus_for_spaces(const std::string& text)
{
    std::string result = text.substr(0, 199);
    std::replace(result.begin(), result.end(), ' ', '+');
    return result;
}
