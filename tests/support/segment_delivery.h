#pragma once
// Segments made by the wire helpers (wire_bytes.h: type, length, data),
// queued as the input thread queues them and handled as the game tick
// handles them.

#include "client/net/msgsin.h"
#include "client/net/network.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One segment of the given type and data, handed straight to the
// dispatcher as the game tick hands a queued one.
inline void dispatchSegment(int type, const std::string& data)
{
    Segment segment;
    segment.type = type;
    segment.length = static_cast<std::int32_t>(data.size());
    segment.data.assign(data.begin(), data.end());
    segment.data.push_back(0);
    dispatch_segment(segment);
}

inline void deliverSegments(const std::vector<std::string>& segments)
{
    std::vector<Segment>& queue = lock_incoming();
    for (const std::string& bytes : segments) {
        Segment segment;
        segment.type = static_cast<unsigned char>(bytes.at(0));
        segment.length = static_cast<unsigned char>(bytes.at(1));
        segment.data.assign(bytes.begin() + 2, bytes.end());
        segment.data.push_back(0);
        queue.push_back(std::move(segment));
    }
    unlock_incoming();
    drain_segments();
}

} // namespace testsupport
