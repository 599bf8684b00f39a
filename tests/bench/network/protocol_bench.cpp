// Bytes per second of the incoming side of the game wire on one core, all on
// the same few megabytes of masked frames: a plain copy, unmasking alone,
// unmasking with frame reading and cutting (the incoming lock taken per
// segment), and all of that with the drain and the dispatch through the real
// table, with client.debug off and on.

#include "client/config/settings_schema.h"
#include "client/msgsin.h"
#include "client/network.h"
#include "fuzz/protocol_harness.h"
#include "support/wire_bytes.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace wire = testsupport::wire;

namespace {

// 4 MiB of frames of about 1 KiB, each holding segments of type 21 (a handler
// that accepts and ignores them) with 12 data bytes.
const std::string& maskedStream()
{
    static const std::string stream = [] {
        std::string payload;
        while (payload.size() + 14 <= 1024)
            payload += wire::segment(21, "abcdefghijkl");
        std::string plain;
        while (plain.size() < 4u * 1024 * 1024)
            plain += wire::frame(payload);
        return wire::masked(plain);
    }();
    return stream;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(maskedStream().size()));
}

void BM_Memcpy(benchmark::State& state)
{
    const std::string& stream = maskedStream();
    std::string target(stream.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Memcpy);

void BM_Unmask(benchmark::State& state)
{
    const std::string& stream = maskedStream();
    std::string target(stream.size(), '\0');
    for (auto _ : state) {
        for (std::size_t i = 0; i < stream.size(); ++i)
            target[i] = static_cast<char>(static_cast<std::uint8_t>(stream[i]) ^ kStreamMask);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Unmask);

// Runs the frame reader over the whole stream; afterTurn runs after each turn.
template <typename AfterTurn>
void readStream(AfterTurn afterTurn)
{
    std::size_t at = 0;
    const NetworkReadFunction read = protocolharness::memoryReader(maskedStream(), at, kStreamBufferSize);
    FrameReader reader(0);
    while (reader.turn(read) == FrameReader::Turn::Continue)
        afterTurn();
    finish_threads();
}

void BM_UnmaskReadCut(benchmark::State& state)
{
    for (auto _ : state) {
        readStream([] {
            std::vector<Segment>& queue = lock_incoming();
            queue.clear();
            unlock_incoming();
        });
    }
    setBytes(state);
}
BENCHMARK(BM_UnmaskReadCut)->Unit(benchmark::kMillisecond);

void BM_UnmaskReadCutDispatch(benchmark::State& state)
{
    CVAClient::Settings::client::debug.set(state.range(0) != 0);
    log_msg_reset_for_testing();
    for (auto _ : state)
        readStream([] { drain_segments(); });
    setBytes(state);
    state.SetLabel(state.range(0) != 0 ? "client.debug on" : "client.debug off");
    CVAClient::Settings::client::debug.set(false);
    log_msg_reset_for_testing();
}
BENCHMARK(BM_UnmaskReadCutDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
