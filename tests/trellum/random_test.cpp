/*
 * Checks the random helpers through properties that hold whatever numbers are drawn: fixed results
 * where just one value is possible, range limits, and full coverage of small ranges over many
 * draws. The engine kind can be passed with a request or taken from a global default, so the test
 * that changes this default sets it back at the end. Kinds outside 1..9 are drawn as well, since
 * they fall back to an engine and do not fail.
 */
#include "trellum/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

using Trellum::RandomRequest;

TEST(TrellumRandom, EdgeValues)
{
    EXPECT_EQ(Trellum::randomInt(5, 5), 5);
    EXPECT_EQ(Trellum::randomFloat(2.5f, 2.5f), 2.5f);

    for (int i = 0; i < 1000; ++i) {
        // Probabilities beyond 0..1 act like the nearest end: -3.0 never hits and 7.0 always does.
        // The loop makes a rare wrong answer likely to show.
        ASSERT_FALSE(Trellum::chance(0.0));
        ASSERT_TRUE(Trellum::chance(1.0));
        ASSERT_FALSE(Trellum::chance(-3.0, 2));
        ASSERT_TRUE(Trellum::chance(7.0, 9));
    }

    struct Row {
        std::uint32_t length;
        std::string alphabet;
        std::string expected;
    };
    // An empty alphabet gives an empty text whatever length is asked, and a one-letter alphabet
    // fixes the result. The byte 0xE9 checks that a letter with its high bit set comes through
    // unchanged.
    const Row rows[] = {
        {7, "", ""},
        {0, "ab", ""},
        {4, "a", "aaaa"},
        {3, "\xE9", "\xE9\xE9\xE9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alphabet + " x" + std::to_string(row.length));
        EXPECT_EQ(Trellum::randomString(row.length, row.alphabet), row.expected);
    }
    EXPECT_EQ(Trellum::randomString(2, std::wstring(L"\xFFE9")), std::wstring(L"\xFFE9\xFFE9"));
    EXPECT_EQ(Trellum::randomString(5, std::wstring()), std::wstring());
}

TEST(TrellumRandom, DefaultKindRules)
{
    // Zero is replaced by 5, while other values such as 12 and -4 are stored as given, even though
    // no engine of their own stands behind them.
    Trellum::setDefaultEngineKind(0);
    EXPECT_EQ(Trellum::getDefaultEngineKind(), 5);
    Trellum::setDefaultEngineKind(12);
    EXPECT_EQ(Trellum::getDefaultEngineKind(), 12);
    // A kind outside 1..9 still draws (from kind 5's engine).
    const int drawn = Trellum::randomInt(1, 3);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
    EXPECT_EQ(Trellum::randomString(3, std::string("z")), "zzz");
    Trellum::setDefaultEngineKind(-4);
    EXPECT_EQ(Trellum::getDefaultEngineKind(), -4);
    // The default is shared by the whole process, so it is put back to 5 for the tests that run
    // after this one.
    Trellum::setDefaultEngineKind(5);
}

TEST(TrellumRandom, EveryKindCoversItsWholeRange)
{
    // Kinds 1..9 and the ones that fall back to kind 5.
    for (int kind = -1; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        std::set<int> seen;
        std::set<char> letters;
        for (int i = 0; i < 400; ++i) {
            const int value = Trellum::randomRange<int>(RandomRequest<int>(-3, 3, kind));
            ASSERT_GE(value, -3);
            ASSERT_LE(value, 3);
            seen.insert(value);
            const float f = Trellum::randomRange<float>(RandomRequest<float>(1.0f, 2.0f, kind));
            ASSERT_GE(f, 1.0f);
            // The upper bound is exclusive for floats, whereas both ends can be drawn for
            // integers.
            ASSERT_LT(f, 2.0f);
        }
        // The range -3..3 holds seven values. With an even spread, 400 draws miss one of them with
        // a chance far below one in a billion, so a failure points at the range and not at bad
        // luck.
        EXPECT_EQ(seen.size(), 7u);
        for (char c : Trellum::randomString(200, std::string("abc"), kind))
            letters.insert(c);
        EXPECT_EQ(letters, (std::set<char>{'a', 'b', 'c'}));
    }
}

TEST(TrellumRandom, FullUnsignedRangeReachesTheTopHalf)
{
    bool high = false;
    bool low = false;
    for (int i = 0; i < 1000; ++i) {
        // A range of 2^32 values does not fit a signed 32-bit number. Computing in int would lose
        // the half from 0x80000000 up, which is why both halves have to be seen.
        const unsigned int value =
            Trellum::randomRange<unsigned int>(RandomRequest<unsigned int>(0u, 0xFFFFFFFFu, Trellum::getDefaultEngineKind()));
        (value >= 0x80000000u ? high : low) = true;
    }
    EXPECT_TRUE(high);
    EXPECT_TRUE(low);
}

TEST(TrellumRandom, ReversedBoundsNanAndLongWidth)
{
    for (int i = 0; i < 200; ++i) {
        // The bounds are given high first, and the draw has to treat them as 1..10.
        const int value = Trellum::randomRange<int>(RandomRequest<int>(10, 1, 4));
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 10);
        const unsigned int u = Trellum::randomRange<unsigned int>(RandomRequest<unsigned int>(9u, 7u, 2));
        ASSERT_GE(u, 7u);
        ASSERT_LE(u, 9u);
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A bound that is not a number makes the result not a number, whichever of the two it is.
    EXPECT_TRUE(std::isnan(Trellum::randomFloat(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(Trellum::randomFloat(0.0f, nan)));

    // long counts as 32 bits: bounds are clamped to the 32-bit range.
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // Where long has 64 bits, the widest request still has to stay within 32 bits. Both signs
        // must turn up, so the clamp may not cut off one side.
        const long value = Trellum::randomLong(std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
        ASSERT_GE(value, static_cast<long>(std::numeric_limits<std::int32_t>::min()));
        ASSERT_LE(value, static_cast<long>(std::numeric_limits<std::int32_t>::max()));
        (value < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    // Both bounds lie above the 32-bit maximum, so both clamp to 2147483647, which leaves a single
    // possible value.
    EXPECT_EQ(Trellum::randomLong(5000000000L, 6000000000L), 2147483647L);
}

TEST(TrellumRandom, DiscreteDrawsOnlyIndicesWithWeight)
{
    // Every kind, the default and the ones outside 1..9 included, draws
    // from the distribution it is given.
    for (Trellum::RandomEngineKind kind = -1; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        // Just index 2 has a weight, so it is the one result allowed. The even pair below then
        // shows that the draws do vary.
        std::discrete_distribution<int> onlyTwo({0.0, 0.0, 5.0, 0.0});
        std::set<int> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(Trellum::randomDiscrete(onlyTwo, kind));
        EXPECT_EQ(seen, std::set<int>{2});
        std::discrete_distribution<int> pair({1.0, 1.0});
        seen.clear();
        for (int i = 0; i < 200; ++i)
            seen.insert(Trellum::randomDiscrete(pair, kind));
        EXPECT_EQ(seen, (std::set<int>{0, 1}));
    }
}
