/*
 * Draws random values from a fixed set of engines shared by the whole process. Each public draw
 * picks a kind, and withEngine maps it to a slot, locks that slot and runs a small lambda on its
 * engine. Integer draws go through drawInteger, while float and chance draws scale or compare a
 * canonical value. The default kind is a separate atomic, read afresh by each call that relies on
 * it.
 */
#include "trellum/random.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>
#include <utility>

namespace Trellum {

namespace {

template <typename Engine>
struct Slot {
    // Takes exactly one value from the source; the slot keeps no reference to it afterwards.
    explicit Slot(std::random_device& source) : engine(static_cast<typename Engine::result_type>(source())) {}
    std::mutex mutex;
    Engine engine;
};

// Members are constructed in declaration order, so the engines are seeded in
// kind order 1..9.
struct Engines {
    explicit Engines(std::random_device& source)
        : knuthB(source), minstdRand(source), minstdRand0(source), mt19937(source), mt19937_64(source),
          ranlux24(source), ranlux24Base(source), ranlux48(source), ranlux48Base(source)
    {
    }
    Slot<std::knuth_b> knuthB;
    Slot<std::minstd_rand> minstdRand;
    Slot<std::minstd_rand0> minstdRand0;
    Slot<std::mt19937> mt19937;
    Slot<std::mt19937_64> mt19937_64;
    Slot<std::ranlux24> ranlux24;
    Slot<std::ranlux24_base> ranlux24Base;
    Slot<std::ranlux48> ranlux48;
    Slot<std::ranlux48_base> ranlux48Base;
};

Engines* makeEngines()
{
    std::random_device source;
    // The random device lives only for this call, which is enough because seeding ends with the
    // constructor.
    return new Engines(source);
}

// Never destroyed, so draws stay possible while other globals are destroyed.
Engines& engines()
{
    static Engines* all = makeEngines();
    return *all;
}

// Creates the engines while the globals are initialised, not on first use.
[[maybe_unused]] const bool enginesCreated = (engines(), true);

// Constant-initialised, so initialisers of other globals can already read it.
std::atomic<RandomEngineKind> defaultKind{5};

// Holds the lock for the whole draw, since a distribution may advance the engine several times for
// one result. The result is returned by value and outlives the lock.
template <typename Engine, typename Draw>
auto drawFrom(Slot<Engine>& slot, Draw&& draw)
{
    std::lock_guard<std::mutex> lock(slot.mutex);
    return draw(slot.engine);
}

// Runs draw(engine) on the engine of the kind, under that engine's lock.
template <typename Draw>
auto withEngine(RandomEngineKind kind, Draw&& draw)
{
    Engines& all = engines();
    // Kind 5 has no case of its own and reaches its engine through default, together with every
    // unlisted kind. The draw must return the same type for all engines, or the return type cannot
    // be deduced.
    switch (kind) {
    case 1: return drawFrom(all.knuthB, draw);
    case 2: return drawFrom(all.minstdRand, draw);
    case 3: return drawFrom(all.minstdRand0, draw);
    case 4: return drawFrom(all.mt19937, draw);
    case 6: return drawFrom(all.ranlux24, draw);
    case 7: return drawFrom(all.ranlux24Base, draw);
    case 8: return drawFrom(all.ranlux48, draw);
    case 9: return drawFrom(all.ranlux48Base, draw);
    default: return drawFrom(all.mt19937_64, draw);
    }
}

template <typename T>
T drawInteger(RandomEngineKind kind, T min, T max)
{
    // A distribution with min above max is undefined behaviour (libstdc++
    // asserts or returns garbage); a caller that gave the ends the wrong
    // way round draws from the range they span.
    if (min > max)
        std::swap(min, max);
    return withEngine(kind, [min, max](auto& engine) { return std::uniform_int_distribution<T>(min, max)(engine); });
}

RandomEngineKind resolveKind(RandomEngineKind kind)
{
    // The result is never 0, because setDefaultEngineKind does not store 0.
    return kind == 0 ? getDefaultEngineKind() : kind;
}

template <typename Text>
Text drawText(std::uint32_t length, const Text& alphabet, RandomEngineKind engineKind)
{
    Text result;
    // Must come before the size is used: size() - 1 would wrap around for an empty alphabet.
    if (alphabet.empty())
        return result;
    // The kind is resolved once, so a change of the default midway does not switch engines within
    // one text. The alphabet "abc" gives index bounds 0 and 2. The lock is taken per character, so
    // other threads may draw in between.
    const RandomRequest<unsigned int> request(0u, static_cast<unsigned int>(alphabet.size() - 1),
                                              resolveKind(engineKind));
    result.reserve(length);
    for (std::uint32_t i = 0; i < length; ++i)
        result.push_back(alphabet[randomRange<unsigned int>(request)]);
    return result;
}

} // namespace

template <>
int randomRange<int>(const RandomRequest<int>& request)
{
    return drawInteger<int>(request.getEngineKind(), request.getMin(), request.getMax());
}

template <>
unsigned int randomRange<unsigned int>(const RandomRequest<unsigned int>& request)
{
    return drawInteger<unsigned int>(request.getEngineKind(), request.getMin(), request.getMax());
}

template <>
long randomRange<long>(const RandomRequest<long>& request)
{
    constexpr long low = std::numeric_limits<std::int32_t>::min();
    constexpr long high = std::numeric_limits<std::int32_t>::max();
    // Bounds -5000000000 and 10 become -2147483648 and 10. If both bounds lie above the range,
    // both become 2147483647 and that is the only possible result.
    return drawInteger<long>(request.getEngineKind(), std::clamp(request.getMin(), low, high),
                             std::clamp(request.getMax(), low, high));
}

template <>
float randomRange<float>(const RandomRequest<float>& request)
{
    // 24 is the number of mantissa bits of a float, so u carries full precision.
    const float u = withEngine(request.getEngineKind(),
                               [](auto& engine) { return std::generate_canonical<float, 24>(engine); });
    // For min 2, max 6 and u 0.25 the result is 3.
    return request.getMin() + u * (request.getMax() - request.getMin());
}

int randomInt(int min, int max)
{
    return randomRange<int>(RandomRequest<int>(min, max, getDefaultEngineKind()));
}

long randomLong(long min, long max)
{
    return randomRange<long>(RandomRequest<long>(min, max, getDefaultEngineKind()));
}

float randomFloat(float min, float max)
{
    return randomRange<float>(RandomRequest<float>(min, max, getDefaultEngineKind()));
}

bool chance(double probability, RandomEngineKind engineKind)
{
    // A draw is made for every probability, even 0 or 1, so the engine advances each time.
    const double u = withEngine(resolveKind(engineKind),
                                [](auto& engine) { return std::generate_canonical<double, 53>(engine); });
    // u lies in [0, 1), so the strict comparison fails for 0 and holds for 1. A NaN probability
    // gives false.
    return probability > u;
}

std::string randomString(std::uint32_t length, const std::string& alphabet, RandomEngineKind engineKind)
{
    return drawText(length, alphabet, engineKind);
}

std::wstring randomString(std::uint32_t length, const std::wstring& alphabet, RandomEngineKind engineKind)
{
    return drawText(length, alphabet, engineKind);
}

int randomDiscrete(std::discrete_distribution<int>& distribution, RandomEngineKind engineKind)
{
    // The lock belongs to the engine, not to the distribution; callers that share one distribution
    // object between threads have to guard it themselves.
    return withEngine(engineKind, [&distribution](auto& engine) { return distribution(engine); });
}

RandomEngineKind getDefaultEngineKind()
{
    // Relaxed order is enough, as no other data is published together with the kind.
    return defaultKind.load(std::memory_order_relaxed);
}

void setDefaultEngineKind(RandomEngineKind kind)
{
    defaultKind.store(kind == 0 ? 5 : kind, std::memory_order_relaxed);
}

} // namespace Trellum
