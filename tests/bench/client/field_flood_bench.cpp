// One frame of 300 field segments (type 41) drained through the real
// handlers, beside the same frame of 300 ship moves (type 22). The fields
// are new, wide and of a kind that scatters rocks, so each one scatters as
// many rocks as a field may until the things reach their cap.

#include "client/net/clientmsgs.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "support/wire_bytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSegmentsInFrame = 300;

std::string bytes16(std::int32_t value) { return testsupport::wire::u16(value); }

Segment benchSegment(int type, const std::string& data)
{
    Segment segment;
    segment.type = type;
    segment.length = static_cast<std::int32_t>(data.size());
    segment.data.assign(data.begin(), data.end());
    segment.data.push_back(0);
    return segment;
}

void queueFrame(const std::vector<Segment>& frame)
{
    std::vector<Segment>& queue = lock_incoming();
    queue.insert(queue.end(), frame.begin(), frame.end());
    unlock_incoming();
}

// x u16, y u16, z u8, radius u16, kind u16, age u16, value1 u16, value2 u16.
std::vector<Segment> fieldFrame()
{
    std::vector<Segment> frame;
    for (int n = 0; n < kSegmentsInFrame; ++n)
        frame.push_back(benchSegment(41, bytes16(200 + 7 * n) + bytes16(300 + 3 * n) + std::string(1, '\0')
                                             + bytes16(400) + bytes16(4) + bytes16(100) + bytes16(0) + bytes16(0)));
    return frame;
}

// id u16, x u16, y u16, z u16, nx u16, ny u16, velocity u8, angle u8.
std::vector<Segment> moveFrame()
{
    std::vector<Segment> frame;
    for (int n = 0; n < kSegmentsInFrame; ++n)
        frame.push_back(benchSegment(22, bytes16(100 + n) + bytes16(500 + n) + bytes16(600) + bytes16(0)
                                             + bytes16(510 + n) + bytes16(610) + std::string{'\x05', '\x40'}));
    return frame;
}

void BM_FrameOf300NewFields(benchmark::State& state)
{
    const std::vector<Segment> frame = fieldFrame();
    std::size_t things = 0;
    for (auto _ : state) {
        state.PauseTiming();
        free_world_objects();
        queueFrame(frame);
        state.ResumeTiming();
        drain_segments();
        state.PauseTiming();
        things = 0;
        for (const Thing* thing = ::things; thing != nullptr; thing = thing->next)
            ++things;
        state.ResumeTiming();
    }
    state.counters["things"] = static_cast<double>(things);
    free_world_objects();
}
BENCHMARK(BM_FrameOf300NewFields)->Unit(benchmark::kMillisecond);

// The reference: the same frame size of ship moves.
void BM_FrameOf300ShipMoves(benchmark::State& state)
{
    const std::vector<Segment> frame = moveFrame();
    for (auto _ : state) {
        state.PauseTiming();
        queueFrame(frame);
        state.ResumeTiming();
        drain_segments();
    }
}
BENCHMARK(BM_FrameOf300ShipMoves)->Unit(benchmark::kMillisecond);

} // namespace
