#include "client/world/item_levels.h"
#include "client/world/starnet_items.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct AttributeLevelCase {
    std::int32_t location;
    std::int32_t attribute;
    std::int32_t amount;
    std::int32_t level;
};

TEST(ItemLevel, AttributeAmountAtLocation)
{
    const AttributeLevelCase cases[] = {
        {1, 1, 30, 42},   // Shields: 30 / 3 - 3 = 7, x 6
        {1, 3, 20, 60},   // Ship armor: 20 / 2 x 6
        {1, 4, 1, 1},     // Sensors: 2 is below 10
        {8, 2, 160, 37},  // Cloak: 1800 / 960 x 40 / 2 = 37.5
        {0, 11, 10, 60},  // Offense has the only entry at location 0
        {0, 1, 30, 1},    // nothing else has one there
        {7, 1, 30, 1},    // Shields 30 / 30 - 3 falls to 0
        {5, 6, 100, 60},  // Power: 100 / 10 x 6
        {15, 10, 5, 30},  // Defense at the unnamed locations
        {15, 9, 5, 1},    // Hull has none there
        {1, 0, 30, 1},    // attributes outside 1 .. 19
        {1, 20, 30, 1},
        {1, 1, 0, 1},     // no amount
        {1, 1, -5, 1},
        {-1, 11, 10, 1},  // locations without a column
        {19, 11, 10, 1},
        {1, 16, 2147483647, 2147483647}, // held inside the int range
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc_item_level(c.location, c.attribute, c.amount), c.level)
            << "location " << c.location << " attribute " << c.attribute << " amount " << c.amount;
}

TEST(ItemLevel, LevelOfAWholeItem)
{
    EXPECT_EQ(item_level(nullptr), -1);

    ItemStructure system;
    system.type = 20;
    EXPECT_EQ(item_level(&system), 1) << "four empty pairs each give 1";

    system.num9 = 1; // location
    system.num1 = 1;
    system.num2 = 30; // Shields 42
    system.num5 = 3;
    system.num6 = 20; // Ship armor 60
    EXPECT_EQ(item_level(&system), 60);

    ItemStructure bioex = system;
    bioex.type = 38;
    EXPECT_EQ(item_level(&bioex), 60);

    ItemStructure weapon = system;
    weapon.type = 1;
    EXPECT_EQ(item_level(&weapon), -1);

    ItemStructure stat;
    stat.type = 31;
    stat.num1 = 1; // attribute
    stat.num2 = 30; // amount
    stat.num3 = 1; // location
    EXPECT_EQ(item_level(&stat), 42);
    stat.num2 = 0;
    EXPECT_EQ(item_level(&stat), 1);
}

struct RatioLevelCase {
    std::int32_t damage;
    std::int32_t delay;
    std::int32_t level;
};

TEST(ItemLevel, WeaponLevelFromDamageAndDelay)
{
    const RatioLevelCase cases[] = {
        {100, 400, 1},  // ratio 25
        {100, 250, 0},  // ratio 40
        {100, 100, 49}, // ratio 100
        {31, 100, 1},   // the threshold is 31
        {32, 100, 0},
        {100, 0, 0},    // no delay
        {1000, 100, 949},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc_ratio_level(c.damage, c.delay), c.level) << c.damage << " / " << c.delay;
        EXPECT_EQ(calc_ratio_level(static_cast<float>(c.damage), static_cast<float>(c.delay)), c.level)
            << c.damage << " / " << c.delay << " as floats";
    }
}

} // namespace
