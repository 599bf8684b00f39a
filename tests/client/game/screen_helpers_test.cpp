#include "client/legacyui/palette.h"
#include "client/stretch/game_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct GaugeColorRow {
    std::int32_t value;
    std::int32_t maximum;
    sf::Color expected;
};

const GaugeColorRow gaugeColorRows[] = {
    {50, 100, sf::Color(255, 255, 0)},
    {100, 100, sf::Color(0, 255, 0)},
    {1, 100, sf::Color(255, 5, 0)},
    {200, 100, sf::Color(0, 255, 0)},
    {25, 100, sf::Color(255, 127, 0)},
    {75, 100, sf::Color(127, 255, 0)},
    {49, 100, sf::Color(255, 249, 0)},
    {0, 100, colorCrimson},
    {-1, 100, colorCrimson},
    {10, 0, colorCrimson},
    {10, -5, colorCrimson},
    {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), sf::Color(0, 255, 0)},
    {std::numeric_limits<std::int32_t>::max(), 100, sf::Color(0, 255, 0)},
    {1, std::numeric_limits<std::int32_t>::max(), sf::Color(255, 0, 0)},
};

class ScreenHelpersGauge : public ::testing::TestWithParam<GaugeColorRow> {};

TEST_P(ScreenHelpersGauge, RunsFromRedToGreen)
{
    const GaugeColorRow& row = GetParam();
    const sf::Color color = gauge_color(row.value, row.maximum);
    EXPECT_EQ(color.r, row.expected.r);
    EXPECT_EQ(color.g, row.expected.g);
    EXPECT_EQ(color.b, row.expected.b);
    EXPECT_EQ(color.a, 255);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenHelpersGauge, ::testing::ValuesIn(gaugeColorRows));

} // namespace
