#include "trellum/pattern_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Look-aheads nested in one another, each after a ".*": every level runs
// its body from each offset of the line the level above reaches.
std::string nestedLookaheads(int levels)
{
    std::string pattern;
    for (int i = 0; i < levels; ++i)
        pattern += "(?=.*";
    pattern += "x";
    pattern += std::string(static_cast<std::size_t>(levels), ')');
    return pattern;
}

} // namespace

// A refusal tells the reckoned work as a count of steps: a figure beyond
// the largest count is told as the largest count, never as a wrapped one.
TEST(PatternLimits, ARefusalTellsTheWorkUpToTheLargestCount)
{
    const std::string matchPrefix = "Matching the pattern against a line of 1024 characters takes about ";
    struct Row {
        int levels;
        const char* steps; // nullptr: a figure within the count, the work rounded down
    };
    for (const Row& row : {Row{3, nullptr}, Row{8, "9223372036854775807"}, Row{40, "9223372036854775807"}}) {
        const std::string pattern = nestedLookaheads(row.levels);
        SCOPED_TRACE(pattern);
        const Trellum::PatternCost cost = Trellum::patternCost(pattern);
        ASSERT_FALSE(cost.tooManyStates);
        ASSERT_GT(cost.matchWork, Trellum::maxPatternMatchWork);
        const std::string refusal = Trellum::patternRefusal(pattern);
        ASSERT_EQ(refusal.rfind(matchPrefix, 0), 0u) << refusal;
        const std::string rest = refusal.substr(matchPrefix.size());
        const std::string figure = rest.substr(0, rest.find(' '));
        EXPECT_EQ(rest.substr(figure.size()), " steps, more than the 8000000 allowed");
        ASSERT_FALSE(figure.empty());
        EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << figure;
        if (row.steps != nullptr)
            EXPECT_EQ(figure, row.steps);
        else
            EXPECT_NEAR(std::stod(figure), cost.matchWork, 1.0);
    }
}
