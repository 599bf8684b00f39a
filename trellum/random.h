#pragma once
// Random numbers from nine shared standard engines.
//
// An engine kind picks the engine of a draw:
//   1 std::knuth_b        4 std::mt19937      7 std::ranlux24_base
//   2 std::minstd_rand    5 std::mt19937_64   8 std::ranlux48
//   3 std::minstd_rand0   6 std::ranlux24     9 std::ranlux48_base
// Any other kind (0, negative, above 9) draws from kind 5's engine. Where a
// function takes a kind from its caller with the default 0 (chance,
// randomString), 0 means the default kind instead.
//
// Each engine exists once per process. All nine are created while the
// program's globals are initialised, in kind order, each seeded with one
// 32-bit value from std::random_device, and are never reseeded: sequences
// differ from run to run. Each engine has its own lock, so draws from any
// number of threads are safe. Draws never fail.

#include <cstdint>
#include <random>
#include <string>

namespace Trellum {

using RandomEngineKind = std::int32_t;

// One draw: the engine kind and the bounds. Defined for int, unsigned int,
// long and float.
template <typename T>
class RandomRequest {
public:
    RandomRequest(T min, T max, RandomEngineKind engineKind) : engineKind_(engineKind), min_(min), max_(max) {}

    RandomEngineKind getEngineKind() const { return engineKind_; }
    void setEngineKind(RandomEngineKind kind) { engineKind_ = kind; }
    T getMin() const { return min_; }
    void setMin(T min) { min_ = min; }
    T getMax() const { return max_; }
    void setMax(T max) { max_ = max; }

private:
    RandomEngineKind engineKind_;
    T min_;
    T max_;
};

// Integers: uniform in [min, max], both ends included (a request whose min is
// above its max draws from [max, min]). long is a 32-bit quantity in this
// library: bounds of a long request are first clamped to
// -2147483648..2147483647, so every long draw fits 32 bits.
// float: min + u * (max - min) with u uniform in [0, 1), so the result lies in
// [min, max) for min < max, is min for min == max, and is NaN for NaN bounds.
template <typename T>
T randomRange(const RandomRequest<T>& request);

template <>
int randomRange<int>(const RandomRequest<int>& request);
template <>
unsigned int randomRange<unsigned int>(const RandomRequest<unsigned int>& request);
template <>
long randomRange<long>(const RandomRequest<long>& request);
template <>
float randomRange<float>(const RandomRequest<float>& request);

// randomRange with the default kind.
int randomInt(int min, int max);
long randomLong(long min, long max);
float randomFloat(float min, float max);

// True with the given probability: never for 0 or less, always for 1 or more.
bool chance(double probability, RandomEngineKind engineKind = 0);

// length characters, each drawn uniformly from the alphabet's positions (a
// character that occurs twice is drawn twice as often; bytes are taken as they
// stand). An empty alphabet gives the empty text and draws nothing.
std::string randomString(std::uint32_t length, const std::string& alphabet, RandomEngineKind engineKind = 0);
std::wstring randomString(std::uint32_t length, const std::wstring& alphabet, RandomEngineKind engineKind = 0);

// An index drawn from the distribution with the engine of the kind as given
// (0, like any kind outside 1..9, draws from kind 5's engine; the default
// kind plays no part), under that engine's lock.
int randomDiscrete(std::discrete_distribution<int>& distribution, RandomEngineKind engineKind);

// The default kind, 5 at start. Setting 0 sets 5; any other value is stored
// as given (a kind outside 1..9 then draws from kind 5's engine).
RandomEngineKind getDefaultEngineKind();
void setDefaultEngineKind(RandomEngineKind kind);

} // namespace Trellum
