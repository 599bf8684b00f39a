/*
 * Carries one TCP connection between the game server and the main thread, from opening the socket
 * to sending the logon text and tearing everything down. The input thread turns received bytes
 * into frames, cuts these into segments and appends them to the incoming queue, which the main
 * thread reads between lock_incoming and unlock_incoming. Packages travel the other way through
 * the outgoing queue, whose output thread masks and sends them. The order is connect_socket,
 * start_threads, then finish_threads before the next connection, because both threads copy the
 * socket once at their start. The lost flag ties the parts together: failures set it, and so does
 * finish_threads to stop the input thread.
 */
#include "client/network.h"

#include "client/clientmsgs.h"
#include "client/msgsin.h"
#include "client/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/runtime/thread.h"
#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"
#include "client/stretch/vudavir_evod.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// --- Module state ---------------------------------------------------------------
// One connection at a time. The flags, counters and the error code are
// atomic; the error message has a mutex; each queue has its exchange flag.

// A queue lock: 1 exchanged in until 0 comes back, 0 exchanged in to release.
class QueueLock {
public:
    // Waits waitMs between attempts. When giveUp is given and becomes true
    // while waiting, returns false without the lock.
    bool take(int waitMs, const std::atomic<bool>* giveUp = nullptr)
    {
        // The acquire here pairs with the release in release(), so the new holder sees everything
        // the previous one wrote to the queue. The lock is not recursive: a thread that takes it
        // twice waits for itself.
        while (flag_.exchange(1, std::memory_order_acquire) != 0) {
            // Looked at only after a failed attempt, so a free lock is taken even when giveUp is
            // already true. Without giveUp the result is always true, which is why some callers
            // ignore it.
            if (giveUp != nullptr && giveUp->load())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
        return true;
    }
    void release() { flag_.exchange(0, std::memory_order_release); }

private:
    std::atomic<std::int32_t> flag_{0};
};

// -1 while there is no connection. It is set last in connect_socket and taken back in
// finish_threads only after both threads have been stopped.
std::atomic<int> connectionSocket{-1};
std::string serverAddress;       // main thread
std::int32_t serverPort = 0;     // main thread
// Means both "the connection failed" and "input thread, please end". The output thread does not
// end on it, but it stops sending and throws away what is queued.
std::atomic<bool> lostFlag{false};
std::atomic<bool> outputStopFlag{false};
std::atomic<std::int32_t> lastErrorCode{0};
std::mutex lastErrorMutex;
std::string lastErrorMessage;
// Refusals in a row across packages, not per package; any accepted send sets it back to 0.
std::atomic<std::int32_t> wouldBlockCount{0};

std::vector<Segment> incomingQueue;
QueueLock incomingLock;
std::vector<Package> outgoingQueue;
QueueLock outgoingLock;
// Mirrors outgoingQueue.size() so that the output thread can see whether there is work without
// taking the lock. It must be updated with every change of the queue.
std::atomic<std::size_t> outgoingCount{0};

std::atomic<std::int32_t> receiveActivity{0};
std::atomic<std::int32_t> packagesCounter{0};
std::atomic<std::int32_t> segmentsCounter{0};
std::atomic<std::uint32_t> generation{0};

CVAClient::Thread* inThread = nullptr;
CVAClient::Thread* outThread = nullptr;
// Has no lock of its own: the main thread resets it while no input thread runs, and from
// start_threads on it belongs to the input thread.
FrameReader connectionReader;

// The logon text of the current connection and its trace form, for resending.
std::string logonText;
std::string logonTrace;

// The message is stored before the code, and callers that report a loss set the lost flag after
// both, so a thread that sees the flag finds the error details in place.
void setLastError(std::int32_t code, const std::string& message)
{
    {
        std::lock_guard<std::mutex> lock(lastErrorMutex);
        lastErrorMessage = message;
    }
    lastErrorCode = code;
}

// Returns false so that connect_socket can report and leave in one statement. The lost flag is
// left alone, since no connection was established.
bool failConnect(std::int32_t code, const char* message)
{
    setLastError(code, message);
    logNetworkError("%s", message);
    return false;
}

// XOR with the same byte undoes itself, so this is the exact inverse of the masking in
// send_packages: plain 0x01 travels as 0xA4 and comes back as 0x01.
void unmask(const std::uint8_t* from, std::uint8_t* to, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = static_cast<std::uint8_t>(from[i] ^ kStreamMask);
}

// Stores the socket's own error number as the code, not a NetworkError value. It does not stop the
// reader itself; the lost flag does, at the reader's next check.
void readFailed(const char* what, int error)
{
    logNetworkError("Network failure [%d] while reading %s data.", error, what);
    setLastError(error, "ERROR: Lost connection with server.R2");
    lostFlag = true;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Each turn makes at most one payload read, then the thread pauses. It ends only when a turn
// returns Stop, so every wait inside a turn has to watch the lost flag.
void in_thread(void*)
{
    const int fd = connectionSocket;
    const NetworkReadFunction read = [fd](std::uint8_t* buffer, std::size_t size) {
        return platform::socketReceive(fd, buffer, size);
    };
    while (connectionReader.turn(read) == FrameReader::Turn::Continue)
        sleepMs(kInputSleepMs);
}

void out_thread(void*)
{
    const int fd = connectionSocket;
    const NetworkSendFunction send = [fd](const std::uint8_t* bytes, std::size_t size) {
        return platform::socketSend(fd, bytes, size);
    };
    // Only the stop flag ends this loop. After a loss it keeps running and send_packages discards
    // whatever is queued, until finish_threads is called. Packages queued when the stop flag is
    // seen stay unsent.
    while (!outputStopFlag) {
        if (outgoingCount == 0)
            sleepMs(kOutputIdleSleepMs);
        else
            send_packages(send);
    }
}

// Sends one package whole. False when it was abandoned.
bool sendWhole(const NetworkSendFunction& send, const Package& package)
{
    std::size_t sent = 0;
    const std::size_t size = package.bytes.size();
    // A send may accept only part of the package: with 10 bytes to go and 4 accepted, the next
    // call starts at offset 4 and offers 6.
    while (sent < size) {
        const platform::SocketIo io = send(package.bytes.data() + sent, size - sent);
        if (io.count >= 0) {
            wouldBlockCount = 0;
            sent += static_cast<std::size_t>(io.count);
            continue;
        }
        if (io.error == platform::wsaWouldBlock) {
            // The count is raised before the comparison, so 100 refusals in a row are each
            // followed by a wait and the 101st gives the connection up.
            if (++wouldBlockCount > kWouldBlockLimit) {
                logNetworkError("Network failed to send data multiple times.");
                lastErrorCode = kErrorSendRefused;
                lostFlag = true;
                return false;
            }
            sleepMs(kProducerWaitMs);
            continue;
        }
        if (io.error == platform::wsaConnectionReset)
            return false; // the input thread's next read reports the loss
        logNetworkError("Network failure [%d] while sending data.", io.error);
        setLastError(kErrorSend, "ERROR: Lost connection with server (WSA #10054).");
        lostFlag = true;
        return false;
    }
    return true;
}

} // namespace

// --- The frame reader -------------------------------------------------------------

FrameReader::FrameReader(int headerPauseMs)
    : headerPauseMs_(headerPauseMs), received_(kStreamBufferSize, 0), plain_(kStreamBufferSize, 0)
{
}

// Must run before the input thread starts on a new socket. A leftover outstanding count would make
// the first header of the new stream be read as payload.
void FrameReader::reset()
{
    outstanding_ = 0;
    frameLength_ = 0;
    dropFragment();
    std::fill(received_.begin(), received_.end(), 0);
    std::fill(plain_.begin(), plain_.end(), 0);
}

// Type 0 is the mark for "nothing stored", which works because cut does not accept 0 as a segment
// type.
void FrameReader::dropFragment()
{
    fragmentType_ = 0;
    fragmentLength_ = 0;
    fragment_.clear();
}

// One turn is a header, if no frame is in progress, followed by one payload read. A long frame
// therefore takes several turns, and the later ones skip the header.
FrameReader::Turn FrameReader::turn(const NetworkReadFunction& read)
{
    // The frame has ended, yet a segment begun in it is still incomplete, and the next bytes are a
    // new header that cannot complete it. The segments still waiting in the incoming queue are
    // discarded together with the fragment.
    if (fragmentType_ != 0 && outstanding_ == 0) {
        logNetworkError("No more expected data (fragment stored).");
        if (!incomingLock.take(kProducerWaitMs, &lostFlag))
            return Turn::Stop;
        incomingQueue.clear();
        incomingLock.release();
        dropFragment();
    }
    if (outstanding_ == 0 && !readHeader(read))
        return Turn::Stop;
    return readPayload(read) ? Turn::Continue : Turn::Stop;
}

// Asks only for the header bytes still missing, so no payload byte is taken from the socket here.
// The loop holds on until all six are in hand; a failed read sets the lost flag and the check at
// the top of the next pass ends it.
bool FrameReader::readHeader(const NetworkReadFunction& read)
{
    int inHand = 0;
    while (inHand < kFrameHeaderSize) {
        if (lostFlag)
            return false;
        const platform::SocketIo io = read(received_.data() + inHand, static_cast<std::size_t>(kFrameHeaderSize - inHand));
        if (io.count > 0)
            inHand += static_cast<int>(io.count);
        else if (io.count < 0 && io.error != platform::wsaWouldBlock)
            readFailed("segment", io.error);
        if (headerPauseMs_ > 0)
            sleepMs(headerPauseMs_);
    }
    std::uint8_t header[kFrameHeaderSize];
    unmask(received_.data(), header, kFrameHeaderSize);
    std::memset(received_.data(), 0, kFrameHeaderSize);
    if (header[0] != kFrameMarker || header[5] != header[0]) {
        CVAClient::fatalError("Cant find network segment delimiters!", kNetworkSource, true);
        return false;
    }
    // Big-endian: plain header bytes 5E 00 00 01 2C 5E give 0x012C, a payload of 300 bytes.
    const std::uint32_t length = (std::uint32_t{header[1]} << 24) | (std::uint32_t{header[2]} << 16)
        | (std::uint32_t{header[3]} << 8) | std::uint32_t{header[4]};
    // The upper limit is the largest signed 32-bit value, so the cast below cannot turn the length
    // negative.
    if (length == 0 || length > kMaxFrameLength) {
        CVAClient::fatalError("Cant find network segment length!", kNetworkSource, true);
        return false;
    }
    frameLength_ = static_cast<std::int32_t>(length);
    return true;
}

// Makes one read of at most a buffer's size, limited to the current frame so that the next header
// stays in the socket. Returns false only when the connection is lost.
bool FrameReader::readPayload(const NetworkReadFunction& read)
{
    if (lostFlag)
        return false;
    const bool newFrame = outstanding_ == 0;
    const std::int32_t wanted = std::min(newFrame ? frameLength_ : outstanding_, kStreamBufferSize);
    const platform::SocketIo io = read(received_.data(), static_cast<std::size_t>(wanted));
    const std::int32_t n = io.count > 0 ? static_cast<std::int32_t>(std::min<long>(io.count, wanted)) : 0;
    if (io.count < 0 && io.error != platform::wsaWouldBlock)
        readFailed("payload", io.error);
    // For a frame of 100000 bytes the first read asks for 58400; if all arrive, 41600 stay
    // outstanding and the next turn asks for those. When a new frame's first read brings nothing,
    // its full length is still recorded, because otherwise the next turn would take payload for a
    // header.
    if (n > 0)
        outstanding_ = (newFrame ? frameLength_ : outstanding_) - n;
    else if (newFrame)
        outstanding_ = frameLength_;
    // A failed read also leaves here with true. Bytes are still outstanding then, so the next turn
    // comes straight back to this method and stops at the lost flag.
    if (n <= 0)
        return true;
    unmask(received_.data(), plain_.data(), static_cast<std::size_t>(n));
    // Averages the old value with this chunk, with a floor of 50: from 0, a chunk of 1000 gives
    // 500, and a following one of 200 gives 350. A chunk of 20 from 0 gives 10, raised to 50.
    const std::int32_t activity = (receiveActivity + n) / 2;
    receiveActivity = std::max(activity, 50);
    // The result is kept until the end so that both buffers are wiped even when cutting stopped
    // early.
    const bool goOn = cut(n);
    std::memset(received_.data(), 0, static_cast<std::size_t>(n));
    std::memset(plain_.data(), 0, static_cast<std::size_t>(n));
    return goOn;
}

// The copy is built before the lock is taken, so the lock is held only for the append. Returns
// false, with the segment dropped, when the connection is lost while waiting for the lock.
bool FrameReader::queue(std::int32_t type, const std::uint8_t* data, std::int32_t length)
{
    Segment segment;
    segment.type = type;
    segment.length = length;
    segment.data.resize(static_cast<std::size_t>(length) + 1, 0);
    if (length > 0)
        std::memcpy(segment.data.data(), data, static_cast<std::size_t>(length));
    if (!incomingLock.take(kProducerWaitMs, &lostFlag))
        return false;
    incomingQueue.push_back(std::move(segment));
    incomingLock.release();
    return true;
}

// Walks the segments of one unmasked chunk, first completing a fragment left by the chunk before.
// False means only that queue gave up because the connection was lost; malformed data is logged,
// the rest of the chunk is skipped and the result is true.
bool FrameReader::cut(std::int32_t chunkLength)
{
    const std::uint8_t* chunk = plain_.data();
    std::int32_t position = 0;
    // The count was already lowered by this chunk, so this tells whether more of the same frame
    // follows. If it does, an unfinished segment at the end is normal; if not, it is logged.
    const bool outstanding = outstanding_ > 0;

    if (fragmentType_ != 0) {
        // Length 0 means that the earlier chunk ended right after the type byte, so this chunk
        // begins with the length. The chunk has at least one byte, because readPayload returns
        // earlier for an empty read.
        if (fragmentLength_ == 0)
            fragmentLength_ = chunk[position++];
        const std::int32_t missing = fragmentLength_ - static_cast<std::int32_t>(fragment_.size());
        const std::int32_t left = chunkLength - position;
        // With length 5 and 2 bytes stored, 3 are missing. A chunk with only 2 left adds both and
        // the fragment waits for another chunk; a chunk of 10 completes it, and the walk goes on
        // at position 3.
        if (missing > left) {
            fragment_.insert(fragment_.end(), chunk + position, chunk + chunkLength);
            logNetworkError("Double fragment.");
            return true;
        }
        fragment_.insert(fragment_.end(), chunk + position, chunk + position + missing);
        position += missing;
        if (fragmentType_ == 0 || fragmentLength_ == 0)
            logNetworkError("No data from fragment.");
        const bool queued = queue(fragmentType_, fragment_.data(), fragmentLength_);
        dropFragment();
        if (!queued)
            return false;
    }

    // Example: the chunk 03 02 41 42 05 queues type 3 with the data 41 42 and moves to position 4.
    // There 05 is a type without a length, so it is stored as a fragment for the next chunk.
    while (position < chunkLength) {
        const std::int32_t type = chunk[position];
        // A zero type ends the walk, and whatever follows it in this chunk is ignored.
        if (type == 0) {
            if (!outstanding)
                logNetworkError("No more expected data (null byte).");
            return true;
        }
        // The type is stored even when the frame is over. The next turn then finds a fragment with
        // nothing outstanding, empties the incoming queue and drops the fragment.
        if (position + 1 >= chunkLength) {
            fragmentType_ = type;
            fragmentLength_ = 0;
            fragment_.clear();
            if (!outstanding)
                logNetworkError("No more expected data (no length).");
            return true;
        }
        const std::int32_t length = chunk[position + 1];
        if (length == 0) {
            logNetworkError("Length not found after type.");
            return true;
        }
        if (position + 2 >= chunkLength) {
            fragmentType_ = type;
            fragmentLength_ = length;
            fragment_.clear();
            if (!outstanding)
                logNetworkError("No more expected data (no data).");
            return true;
        }
        const std::int32_t dataStart = position + 2;
        // Unlike the two cases above, a segment cut off inside its data at the end of a frame is
        // not stored, so the segments already queued stay there. In the middle of a frame, the
        // part that came is kept for the next chunk.
        if (dataStart + length > chunkLength) {
            if (outstanding) {
                fragmentType_ = type;
                fragmentLength_ = length;
                fragment_.assign(chunk + dataStart, chunk + chunkLength);
            } else {
                logNetworkError("No more expected data (fragmented data).");
            }
            return true;
        }
        if (!queue(type, chunk + dataStart, length))
            return false;
        position = dataStart + length;
    }
    return true;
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

// connect_socket calls this before connecting, since TCP agrees its window scale in the handshake
// and a larger receive buffer set later may not be fully used.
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

// The port is checked before the address, so with both missing the error is the one for the port.
// Every failure after the socket is opened closes it again and leaves connectionSocket unchanged.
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
    // The socket turns non-blocking only after the connect, so socketConnect runs on a socket
    // still in its default mode. The reads and sends of the threads rely on the switch: they
    // expect "would block" instead of waiting inside the call.
    if (!platform::socketParseIPv4(serverAddress, address)
        || !platform::socketConnect(fd, address, static_cast<std::uint16_t>(serverPort), error)
        || !platform::socketSetNonBlocking(fd)) {
        platform::socketClose(fd);
        return failConnect(kErrorConnect, "Failed to connect.");
    }
    // The reader is made ready before the socket is published, and both before start_threads.
    connectionReader.reset();
    connectionSocket = fd;
    return true;
}

// Call only after connect_socket has succeeded and while no threads run: the threads copy the
// socket as they start, and the two pointers are overwritten here.
void start_threads()
{
    outThread = new CVAClient::Thread(&out_thread, nullptr);
    inThread = new CVAClient::Thread(&in_thread, nullptr);
}

void finish_threads()
{
    logNetworkDebug("Calling finish_threads...");
    if (inThread != nullptr) {
        logNetworkDebug("Closing in threads...");
        // Set before the thread is ended, because this is what gets the input thread out of its
        // read loops. It also makes it give up waiting for the incoming lock, which the caller may
        // be holding during a drain.
        lostFlag = true;
        CVAClient::destroyThread(inThread);
        inThread = nullptr;
        logNetworkDebug("Closed in threads.");
    }
    if (outThread != nullptr) {
        logNetworkDebug("Closing out threads...");
        outputStopFlag = true;
        CVAClient::destroyThread(outThread);
        outThread = nullptr;
        logNetworkDebug("Closed out threads.");
    }
    // The queues are emptied without their locks, since both threads have been stopped by now.
    // Taking the incoming lock here would wait forever if the caller already holds it.
    outgoingQueue.clear();
    outgoingCount = 0;
    logNetworkDebug("Emptied packages.");
    platform::socketClose(connectionSocket.exchange(-1));
    incomingQueue.clear();
    // The flags go back only after the threads have ended; cleared earlier, they could let a
    // thread run on. The next connection needs them false, or its reader would stop at once.
    lostFlag = false;
    outputStopFlag = false;
    wouldBlockCount = 0;
    ++generation;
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
    // send_packages holds this lock while it sends, so a caller can wait here until the whole
    // queue has gone out.
    outgoingLock.take(kProducerWaitMs);
    outgoingQueue.push_back(std::move(package));
    outgoingCount = outgoingQueue.size();
    packagesCounter = static_cast<std::int32_t>(outgoingQueue.size());
    outgoingLock.release();
}

void send_packages(const NetworkSendFunction& send)
{
    outgoingLock.take(kConsumerWaitMs);
    // Masking changes the stored bytes, so a package may pass through here only once; a second
    // pass would restore the plain bytes. Clearing the whole queue afterwards, including packages
    // skipped after a loss, keeps to that.
    for (Package& package : outgoingQueue) {
        if (lostFlag)
            break;
        for (std::uint8_t& byte : package.bytes)
            byte = static_cast<std::uint8_t>(byte ^ kStreamMask);
        sendWhole(send, package);
    }
    outgoingQueue.clear();
    outgoingCount = 0;
    outgoingLock.release();
}

// Returns with the lock held, and the reference may be used only until unlock_incoming. Meanwhile
// the input thread waits as soon as it has a segment to add, so the caller should be brief.
std::vector<Segment>& lock_incoming()
{
    incomingLock.take(kConsumerWaitMs);
    segmentsCounter = static_cast<std::int32_t>(incomingQueue.size());
    packagesCounter = 0;
    return incomingQueue;
}

void unlock_incoming()
{
    incomingLock.release();
}

// --- State for other subsystems -----------------------------------------------------

bool network_lost() { return lostFlag; }
void set_network_lost() { lostFlag = true; }
void set_network_error(std::int32_t code, const std::string& message)
{
    setLastError(code, message);
    lostFlag = true;
}
std::int32_t network_last_error_code() { return lastErrorCode; }

std::string network_last_error_message()
{
    std::lock_guard<std::mutex> lock(lastErrorMutex);
    return lastErrorMessage;
}

int network_socket() { return connectionSocket; }
std::int32_t network_packages_counter() { return packagesCounter; }
std::int32_t network_segments_counter() { return segmentsCounter; }
std::int32_t network_receive_activity() { return receiveActivity; }
void network_reset_receive_activity() { receiveActivity = 0; }
std::int32_t network_take_receive_activity() { return receiveActivity.exchange(0); }
void network_set_receive_activity(std::int32_t activity) { receiveActivity = activity; }
std::uint32_t network_generation() { return generation; }

// Swapping empties the queue and leaves the packages plain, as masking happens only in
// send_packages. The packages counter keeps its value.
std::vector<Package> take_outgoing_packages()
{
    outgoingLock.take(kConsumerWaitMs);
    std::vector<Package> taken;
    taken.swap(outgoingQueue);
    outgoingCount = 0;
    outgoingLock.release();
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
    // Cleared first, so that a refused logon leaves both texts empty and resend_logon sends
    // nothing instead of the text of an earlier logon.
    logonText.clear();
    logonTrace.clear();
    if (user.find('|') != std::string::npos || password.find('|') != std::string::npos) {
        logNetworkError("Logon text not sent: user name or password holds '|'.");
        return;
    }
    const std::string tail = "|" + std::to_string(value) + "|35|";
    logonText = "#Logon?" + user + "|" + password + tail;
    logonTrace = "#Logon?" + user + "|***" + tail;
    // Both forms go along, so that the password is in the text to send but not in the trace. For
    // user "ann" and value 7 the trace is "#Logon?ann|***|7|35|".
    out_input_secret(logonText, logonTrace);
}

} // namespace

void logon_to_server()
{
    interface_mode = 0;
    const std::string& host = logonServerAddress;
    const std::string prefix = host.substr(0, 5);
    // Only the first five characters count, in these three spellings, so "localhost" also becomes
    // 127.0.0.1. Other text is cut to 99 characters and later parsed as an IPv4 address.
    const std::string address = prefix == "LOCAL" || prefix == "Local" || prefix == "local" ? "127.0.0.1"
                                                                                           : host.substr(0, 99);
    // Any stored port below 100, including 0 for unset, becomes 4000, so connect_socket does not
    // fail here for a missing port.
    const std::int32_t port = logonPort < 100 ? 4000 : logonPort;
    print_text(("Trying IP [" + address + ":" + std::to_string(port) + "].").c_str());
    set_server_port(port);
    set_server_address(address);
    if (init_connection()) {
        print_text("Connected.");
        connection_state = 1;
        print_text(("Sending user " + logonUserName + ".").c_str());
        // Queued before the threads start, so the text is already waiting when the output thread
        // first looks at the queue.
        send_logon_text(logonUserName, logonPassword, logonNumber);
        start_threads();
    } else {
        // The failure is shown by passing a local text to the welcome handler as if it were
        // segment data; the length leaves out the closing 0.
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
    // Each space becomes exactly one character, so the result keeps the length of the cut text.
    std::string result = text.substr(0, 199);
    std::replace(result.begin(), result.end(), ' ', '+');
    return result;
}
