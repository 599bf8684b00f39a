#pragma once
// Feeds arbitrary bytes to the frame reader, the segment cutter and the
// dispatcher, as the fuzz target and the randomized protocol test do. The
// first byte sets the largest read (1..64 bytes); the rest is the plain
// stream the server would send, masked here as the wire carries it. The
// fatal-error routine is replaced by one that returns, so the reader stops
// and the drain goes on as they do behind the real routine's message box;
// a server text that ends the client (a welcome starting "ERROR:") ends
// nothing here.

#include "client/chat/chat_factory.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_texts.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace protocolharness {

// A read function over masked bytes in memory: each read takes at most step
// bytes from at; once they are used up the connection is marked lost, which
// ends the reader's turn.
inline NetworkReadFunction memoryReader(const std::string& masked, std::size_t& at, std::size_t step)
{
    return [&masked, &at, step](std::uint8_t* buffer, std::size_t wanted) {
        platform::SocketIo io;
        if (at >= masked.size()) {
            set_network_lost();
            io.error = platform::wsaWouldBlock;
            return io;
        }
        const std::size_t count = std::min({wanted, step, masked.size() - at});
        std::memcpy(buffer, masked.data() + at, count); // as the socket's own copy
        at += count;
        io.count = static_cast<long>(count);
        return io;
    };
}

inline void feed(const std::uint8_t* data, std::size_t size)
{
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    if (size == 0)
        return;
    const auto exitBefore = MsgsinHooks::exitClient;
    MsgsinHooks::exitClient = [] {};
    const std::size_t step = data[0] % 64 + 1;
    std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (char& c : stream)
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kStreamMask);
    std::size_t at = 0;
    const NetworkReadFunction read = memoryReader(stream, at, step);
    FrameReader reader;
    while (reader.turn(read) == FrameReader::Turn::Continue)
        drain_segments();
    drain_segments();
    finish_threads();
    // Chat commands a server text ran (the welcome's "#UP" runs one) are
    // freed as at exit, so no input leaves one behind.
    CVAClient::ChatFactory::destroy(50, 10);
    MsgsinHooks::exitClient = exitBefore;
}

// Cuts the bytes into segments of the given types, each a type index byte,
// a length byte and that many data bytes (fewer at the end), with the 0 byte
// the dispatcher appends, and hands each to handle.
template <std::size_t TypeCount, typename Handle>
void forEachSegment(const std::uint8_t* data, std::size_t size, const int (&types)[TypeCount], Handle handle)
{
    std::size_t at = 0;
    while (at + 2 <= size) {
        Segment segment;
        segment.type = types[data[at] % TypeCount];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        segment.length = static_cast<std::int32_t>(length);
        segment.data.assign(data + at + 2, data + at + 2 + length);
        segment.data.push_back(0);
        at += 2 + length;
        handle(segment);
    }
}

} // namespace protocolharness
