// The fuzz harness of the wire in every build: random streams made of frames
// and segments, cut and broken at random. The seed is printed with any
// failure; CORVESSA_RANDOM_SEED replays one, CORVESSA_RANDOM_ITERATIONS runs
// longer.

#include "fuzz/protocol_harness.h"
#include "game_test_support.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace wire = testsupport::wire;

namespace {

// An unset or empty variable gives the fallback. A text that does not start with a number reads as
// 0.
unsigned long environmentNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

// Builds one stream from the generator alone, so the same seed gives the same sequence of streams.
std::string randomStream(std::mt19937& random)
{
    // The limit must not be 0, as it is the divisor.
    auto below = [&random](unsigned limit) { return static_cast<unsigned>(random() % limit); };
    std::string stream(1, static_cast<char>(below(256)));
    const unsigned frames = 1 + below(4);
    for (unsigned f = 0; f < frames; ++f) {
        std::string payload;
        const unsigned segments = 1 + below(5);
        for (unsigned s = 0; s < segments; ++s) {
            // One segment in eight may have any type byte, 0 included; the others stay within 2 to
            // 81.
            const int type = below(8) == 0 ? static_cast<int>(below(256)) : 2 + static_cast<int>(below(80));
            payload += wire::segment(type, std::string(below(40), static_cast<char>('a' + below(26))));
        }
        std::string bytes = wire::frame(payload);
        // Up to two bytes are overwritten after the frame is built, so its markers and length can
        // be hit as well as its payload.
        const unsigned breaks = below(3);
        for (unsigned b = 0; b < breaks && !bytes.empty(); ++b)
            bytes[below(static_cast<unsigned>(bytes.size()))] = static_cast<char>(below(256));
        // One frame in six is cut, to any length from nothing to whole. The next frame follows
        // directly, so its header can land where payload is expected.
        if (below(6) == 0)
            bytes.resize(below(static_cast<unsigned>(bytes.size()) + 1));
        stream += bytes;
    }
    return stream;
}

TEST(WireRandomStreams, NeverCrashOrHang)
{
    gametest::resetConnection();
    const unsigned long seed = environmentNumber("CORVESSA_RANDOM_SEED", std::random_device{}());
    const unsigned long iterations = environmentNumber("CORVESSA_RANDOM_ITERATIONS", 300);
    // Set before the first stream, so that a failure in any iteration prints the seed.
    SCOPED_TRACE("CORVESSA_RANDOM_SEED=" + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (unsigned long i = 0; i < iterations; ++i) {
        // One generator runs through all iterations, so replaying a failure takes its seed and at
        // least as many iterations.
        const std::string stream = randomStream(random);
        protocolharness::feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        ASSERT_FALSE(network_lost()) << "iteration " << i;
    }
    // An empty handler replaces the one in place after the run, so none is carried into later
    // tests.
    CVAClient::setFatalErrorHandler({});
    gametest::resetConnection();
}

} // namespace
