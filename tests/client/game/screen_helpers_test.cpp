/*
 * Checks small helpers behind the game screens: gauge colours, halving, scaling by skill, text
 * widths, item pairs and the requests for shield, cloak and weapon points. The colour and scaling
 * rules are tables of rows, each run as a test of its own, while the other tests call a helper
 * directly. Skill tables, glyph widths and module switches are globals shared with the rest of the
 * process. A test that changes them therefore puts them back, the point requests through a fixture
 * that resets before and after each test.
 */
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/palette.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "game_test_support.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/stretch_ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct GaugeColorRow {
    std::int32_t value;
    std::int32_t maximum;
    sf::Color expected;
};

// Below half, red stays at 255 and green climbs; above half, green stays at 255 and red falls. 25
// of 100 gives green 255 * 25 / 50 = 127.5, cut to 127, and 75 of 100 gives red 127. A value above
// the maximum looks like a full gauge, and a value or maximum of zero or less gives colorCrimson.
// The rows with the largest int32 would show an overflow in the multiplication.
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
    // Compared with 255 and not with the row, so each colour has to be fully opaque.
    EXPECT_EQ(color.a, 255);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenHelpersGauge, ::testing::ValuesIn(gaugeColorRows));

TEST(ScreenHelpersNumbers, HalvingStopsAtZeroAndKeepsWhatIsNotANumber)
{
    EXPECT_EQ(halve_n_times(3, 0.0f), 0.0f);
    // Three halvings: 80, 40, 20, 10. A count of zero or less leaves the value as it is.
    EXPECT_EQ(halve_n_times(3, 80.0f), 10.0f);
    EXPECT_EQ(halve_n_times(10, 1024.0f), 1.0f);
    EXPECT_EQ(halve_n_times(-3, 7.0f), 7.0f);
    EXPECT_EQ(halve_n_times(0, 7.0f), 7.0f);
    // The largest count still has to return quickly. A finite float reaches zero after some 150
    // halvings, but NaN and infinity never do, so the next two lines also cover values that
    // halving doesn't change.
    EXPECT_EQ(halve_n_times(std::numeric_limits<std::int32_t>::max(), 7.0f), 0.0f);
    EXPECT_TRUE(std::isnan(halve_n_times(std::numeric_limits<std::int32_t>::max(), NAN)));
    EXPECT_TRUE(std::isinf(halve_n_times(std::numeric_limits<std::int32_t>::max(), INFINITY)));
}

struct SkillScaleRow {
    std::int32_t mode;
    std::int32_t value;
    std::int64_t skill;
    std::int32_t level;
    std::int32_t expected;
};

class ScreenHelpersSkill : public ::testing::TestWithParam<SkillScaleRow> {};

TEST_P(ScreenHelpersSkill, ScalesBelowTheItemsLevel)
{
    const SkillScaleRow& row = GetParam();
    EXPECT_EQ(scale_by_skill_level(row.mode, row.value, row.skill, row.level), row.expected);
}

// Scaling applies to a skill below both the level and 180. Mode 1 takes value * skill / level, so
// 7 * 50 / 100 is cut to 3. Mode 2 takes value * (2 - skill / level): 300 * 1.5 would be 450 and
// is capped at 325. Level 0 leaves the value alone, which also avoids a division by zero, and a
// scaled result is at least 1.
INSTANTIATE_TEST_SUITE_P(Rows, ScreenHelpersSkill,
                         ::testing::Values(SkillScaleRow{1, 100, 50, 100, 50},  // integer share
                                           SkillScaleRow{1, 100, 33, 100, 33},
                                           SkillScaleRow{1, 7, 50, 100, 3},
                                           SkillScaleRow{2, 100, 50, 100, 150}, // 2 - 0.5
                                           SkillScaleRow{2, 300, 50, 100, 325}, // capped
                                           SkillScaleRow{1, 100, 100, 100, 100}, // not below
                                           SkillScaleRow{1, 100, 180, 200, 100}, // skill 180 or more
                                           SkillScaleRow{2, 100, 10, 0, 100},    // no level: unscaled
                                           SkillScaleRow{1, 100, -5, 0, 100},    // level 0 under a negative sum
                                           SkillScaleRow{1, 100, -20, -10, 200}, // a negative level scales
                                           SkillScaleRow{2, 100, -20, -10, 1},   // 2 - 2, at least 1
                                           SkillScaleRow{1, 0, 50, 100, 1},      // at least 1
                                           SkillScaleRow{1, 1, 1, 100, 1},
                                           SkillScaleRow{1, std::numeric_limits<std::int32_t>::max(),
                                                         std::numeric_limits<std::int32_t>::max(), 100,
                                                         std::numeric_limits<std::int32_t>::max()}));

TEST(ScreenHelpersNumbers, SkillScalingReadsTheSkillTables)
{
    skills[5] = 5;
    // The last valid index, so the end of the table is in use too. A null item has no level to
    // scale by and the value comes back unchanged.
    modified_skills[skillCount - 1] = 3;
    EXPECT_EQ(scale_by_skill(1, 100, nullptr), 100);
    skills[5] = 0;
    modified_skills[skillCount - 1] = 0;
}

TEST(ScreenHelpersText, WidthsComeFromTheGlyphTable)
{
    // The table starts at character code 31, so 'A', code 65, has entry 34.
    const int savedA = glyphWidths['A' - 31];
    glyphWidths['A' - 31] = 7;
    EXPECT_EQ(cstring_width("AA"), 14);
    // The control byte and the byte above ASCII count 10 pixels each, which makes 27 with the 7 of
    // the "A".
    EXPECT_EQ(cstring_width(std::string("A\x01\xe9", 3)), 7 + 10 + 10);
    EXPECT_EQ(cstring_width(""), 0);
    glyphWidths['A' - 31] = savedA;
}

class ScreenHelpersPoints : public ::testing::Test {
protected:
    void SetUp() override { resetModuleSwitches(); }
    void TearDown() override { resetModuleSwitches(); }
    static void resetModuleSwitches()
    {
        gametest::resetConnection();
        shield_point_requests = cloak_point_requests = 0;
        shields_active = cloak_active = 0;
        // Also drops the pointer to a test's local item, which is gone once the test body has
        // ended.
        weapon_slots.fill(nullptr);
        weapon_active.fill(0);
    }
    // The text commands sent since the last call.
    static std::vector<std::string> sentTexts()
    {
        std::vector<std::string> texts;
        for (const Package& package : take_outgoing_packages_for_testing())
            texts.emplace_back(package.bytes.begin(), package.bytes.end());
        return texts;
    }
};

TEST_F(ScreenHelpersPoints, OnlyTheAskedRequestsAreSentAndFlagged)
{
    shield_point_requests = 1;
    ItemStructure laser;
    weapon_slots[2] = &laser;
    // Slot 0 holds no weapon but its flag is already set, to show that the call doesn't clear
    // flags. Slot 1 has neither, and slot 2 has a weapon whose flag has to rise.
    weapon_active[0] = 1;
    send_point_requests();
    const std::vector<std::string> sent = sentTexts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("#MPTS"), std::string::npos);
    EXPECT_EQ(shields_active, 1);
    EXPECT_EQ(cloak_active, 0);
    EXPECT_EQ(weapon_active[0], 1); // a set flag stays set
    EXPECT_EQ(weapon_active[1], 0);
    EXPECT_EQ(weapon_active[2], 1);

    // Two requests still give a single package: the counter says whether to ask, not how often.
    cloak_point_requests = 2;
    shield_point_requests = 0;
    send_point_requests();
    const std::vector<std::string> cloak = sentTexts();
    ASSERT_EQ(cloak.size(), 1u);
    EXPECT_NE(cloak[0].find("#MPTC"), std::string::npos);
    EXPECT_EQ(cloak_active, 1);
}

TEST(ScreenHelpersPairs, APairCountsWithAPositiveAmount)
{
    // An id and the amount after it form a pair. 77 has the amount 1 and counts; 55 is present
    // with the amount 0 and does not.
    ItemStructure item;
    item.num7 = 77;
    item.num8 = 1;
    item.num3 = 55;
    item.num4 = 0;
    EXPECT_TRUE(item_has_pair(&item, 77));
    EXPECT_FALSE(item_has_pair(&item, 55));
    EXPECT_FALSE(item_has_pair(&item, 12));
    EXPECT_FALSE(item_has_pair(nullptr, 77));
}

} // namespace
