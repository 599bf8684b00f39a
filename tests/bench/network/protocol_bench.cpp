// Bytes per second of the incoming side of the game wire on one core: a
// plain copy as the reference, unmasking alone, unmasking with frame reading,
// cutting and the hand-over of each read's batch, and all of that with the
// drain dispatching every segment through the real table into a world of 500
// ships, with client.debug off and on.
//
// BM_Memcpy, BM_Unmask and BM_UnmaskReadCut run over the same 4 MiB of frames
// of small ship states (14-byte segments, the cutter's worst case per byte);
// BM_UnmaskReadCutDispatch over 4 MiB of frames of about 1 KiB holding the
// mix a crowded area sends: mostly moves (inside the player's quadrant) and
// ship states, then shield, hull, weapon, power, crew, psionic and cloak
// updates, and about one chat line and one text in 30,000 segments, all for
// the other ships the table holds.

#include "client/config/settings_schema.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "fuzz/protocol_harness.h"
#include "support/wire_bytes.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace wire = testsupport::wire;

namespace {

constexpr std::size_t streamBytes = 4u * 1024 * 1024;
constexpr int worldShips = 500;

std::int32_t shipId(int index) { return 1000 + 7 * index; }

// Frames of about 1 KiB until the stream holds streamBytes.
template <typename NextSegment>
std::string maskedFrames(NextSegment next)
{
    std::string plain;
    while (plain.size() < streamBytes) {
        std::string payload;
        while (payload.size() < 1024)
            payload += next();
        plain += wire::frame(payload);
    }
    return wire::masked(plain);
}

// Ship states (type 21) with 12 data bytes.
const std::string& smallSegmentStream()
{
    static const std::string stream = maskedFrames([] { return wire::segment(21, "abcdefghijkl"); });
    return stream;
}

// The crowded-area mix, for the ships of the world.
const std::string& mixedStream()
{
    static const std::string stream = [] {
        std::mt19937 random(51);
        auto below = [&random](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        return maskedFrames([&] {
            // The others' ships: the player's own moves would re-centre the view.
            const std::int32_t id = shipId(1 + below(worldShips - 1));
            const int pick = below(1000) / 10; // 0..99, with texts at 1 in 1000 below
            if (pick < 40) { // a move inside one quadrant: id, x, y, z, nx, ny, velocity, angle
                const int x = 4110 + below(180);
                const int y = 4110 + below(180);
                return wire::segment(22, wire::u16(id) + wire::u16(x) + wire::u16(y) + wire::u16(0)
                                             + wire::u16(x + below(9) - 4) + wire::u16(y + below(9) - 4)
                                             + wire::u8(below(40)) + wire::u8(below(256)));
            }
            if (pick < 55)
                return wire::segment(21, wire::u16(id) + wire::u16(below(2) == 0 ? 0x20 : 0));
            if (pick < 65)
                return wire::segment(61, wire::u16(id) + wire::u32(below(500)));
            if (pick < 75)
                return wire::segment(62, wire::u16(id) + wire::u32(below(800)));
            if (pick < 83)
                return wire::segment(64, wire::u16(id) + wire::u16(below(100)) + wire::u16(below(100))
                                             + wire::u16(below(100)) + wire::u16(below(100)));
            if (pick < 88)
                return wire::segment(9, wire::u16(id) + wire::u32(below(300)));
            if (pick < 92)
                return wire::segment(7, wire::u16(id) + wire::u32(below(50)));
            if (pick < 95)
                return wire::segment(60, wire::u16(id) + wire::u32(below(100)));
            if (pick < 98)
                return wire::segment(63, wire::u16(id) + wire::u16(below(100)));
            const int rare = below(1000);
            if (rare == 0)
                return wire::segment(20, wire::u16(id) + "Anyone selling shield cells near the gate?");
            if (rare == 1)
                return wire::segment(3, "#4#The station's docking lights flicker.");
            return wire::segment(61, wire::u16(id) + wire::u32(below(500)));
        });
    }();
    return stream;
}

// The world the mix lands in: the game state at its start values, the player
// and 499 other ships around it.
void buildWorld()
{
    static bool started = false;
    if (!started) {
        init_game_variables();
        started = true;
    }
    reset_ship_table_for_testing();
    Ship& player = ships[playerSlot];
    player.gid = shipId(0);
    player.x = player.y = 4200;
    player.px = player.py = 4200.0f * 32;
    player.target_px = player.px;
    player.target_py = player.py;
    for (int index = 1; index < worldShips; ++index)
        add_ship(shipId(index), 4110 + index % 180, 4110 + index / 3);
}

void setBytes(benchmark::State& state, const std::string& stream)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

void BM_Memcpy(benchmark::State& state)
{
    const std::string& stream = smallSegmentStream();
    std::string target(stream.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, stream);
}
BENCHMARK(BM_Memcpy);

void BM_Unmask(benchmark::State& state)
{
    const std::string& stream = smallSegmentStream();
    std::string target(stream.size(), '\0');
    for (auto _ : state) {
        for (std::size_t i = 0; i < stream.size(); ++i)
            target[i] = static_cast<char>(static_cast<std::uint8_t>(stream[i]) ^ kStreamMask);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, stream);
}
BENCHMARK(BM_Unmask);

// Runs the frame reader over the whole stream, in reads of one socket
// buffer; afterTurn runs after each turn.
template <typename AfterTurn>
void readStream(const std::string& stream, AfterTurn afterTurn)
{
    std::size_t at = 0;
    const NetworkReadFunction read = protocolharness::memoryReader(stream, at, kStreamBufferSize);
    FrameReader reader;
    while (reader.turn(read) == FrameReader::Turn::Continue)
        afterTurn();
    finish_threads();
}

void BM_UnmaskReadCut(benchmark::State& state)
{
    const std::string& stream = smallSegmentStream();
    SegmentBatch batch;
    std::vector<Segment> single;
    std::size_t segments = 0;
    for (auto _ : state) {
        readStream(stream, [&] {
            take_incoming_segments(batch, single);
            segments += batch.segments.size();
            batch.clear();
            single.clear();
        });
    }
    benchmark::DoNotOptimize(segments);
    setBytes(state, stream);
}
BENCHMARK(BM_UnmaskReadCut)->Unit(benchmark::kMillisecond);

void BM_UnmaskReadCutDispatch(benchmark::State& state)
{
    const std::string& stream = mixedStream();
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    CVAClient::Settings::client::debug.set(state.range(0) != 0);
    log_msg_reset_for_testing();
    buildWorld();
    connection_state = 9;
    for (auto _ : state) {
        readStream(stream, [] { drain_segments(); });
        // Housekeeping between passes, not part of the dispatch.
        state.PauseTiming();
        take_outgoing_packages_for_testing();
        clear_text_log();
        state.ResumeTiming();
    }
    setBytes(state, stream);
    // The handlers the mix goes through, by the dispatch table's names.
    std::string handlers;
    for (const std::int32_t type : {22, 21, 61, 62, 64, 9, 7, 60, 63, 20, 3})
        handlers += std::string(segment_row(type).name) + " ";
    state.SetLabel(handlers + (state.range(0) != 0 ? "client.debug on" : "client.debug off"));
    if (find_gid(shipId(worldShips - 1)) == 0 || find_gid(0) != worldShips + 1)
        state.SkipWithError("the world lost ships: the mix went to the scratch slot");
    connection_state = 0;
    CVAClient::Settings::client::debug.set(false);
    log_msg_reset_for_testing();
    CVAClient::setFatalErrorHandler({});
}
BENCHMARK(BM_UnmaskReadCutDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
