// Item views: the information list of each kind of item, the tooltip text
// built from it, the number format it uses, and a live view following its
// record.

#include "client/world/item_levels.h"
#include "client/world/item_view.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVAClient::Item;
using CVAClient::ItemInfoEntry;

// One entry as "[Header]" or "Title = value {help}".
std::string itemViewLine(const ItemInfoEntry& entry)
{
    // A category entry is a header, so its value and help are left out of the line and a test
    // would not notice them.
    if (entry.category)
        return "[" + entry.title + "]";
    return entry.title + " = " + entry.value + " {" + entry.help + "}";
}

std::vector<std::string> itemViewLines(const Item& view)
{
    std::vector<std::string> lines;
    for (const ItemInfoEntry& entry : view.getInfo())
        lines.push_back(itemViewLine(entry));
    return lines;
}

// The lines after the common part (from the first header after "[Common]").
std::vector<std::string> itemViewTypePart(const Item& view)
{
    const std::vector<std::string> all = itemViewLines(view);
    std::vector<std::string> rest;
    bool afterCommon = false;
    // Starts at 1 because entry 0 is the "[Common]" header, which would otherwise end the search
    // at once.
    for (std::size_t i = 1; i < all.size(); ++i) {
        // The notices for unknown types come without a header, so their leading '!' also marks the
        // end of the common part. Calling front() is fine because itemViewLine puts at least
        // brackets or " = " into each line. If neither mark appears, the result is empty, as type
        // 13 expects.
        if (!afterCommon && (all[i].front() == '[' || all[i].front() == '!'))
            afterCommon = true;
        if (afterCommon)
            rest.push_back(all[i]);
    }
    return rest;
}

const char* const itemViewRatioHelp = "Ratio = (damage * 100) / delay.\nWhen Ratio is bigger than 32, then WeaponLevel = "
                                      "Ratio - 51, else WeaponLevel = 1.\nA negative result will be 0.";
const char* const itemViewComplexHelp =
    "Calculated by a very complex formula, that takes a lot of variables into account.";

// Builds a weapon from the two numbers its figures depend on: damage goes into num4 and delay into
// num9. The 2 in num1 is what the list shows as "Bolt weapon".
ItemStructure itemViewWeapon(std::int32_t damage, std::int32_t delay)
{
    ItemStructure weapon;
    weapon.id = 11;
    weapon.type = 1;
    weapon.name = "Laser";
    weapon.num1 = 2;
    weapon.num4 = damage;
    weapon.num9 = delay;
    weapon.detail = 0;
    return weapon;
}

class ItemViewList : public ::testing::Test {
protected:
    // The base class here is the plain test class, which knows nothing of the item table, so
    // records added through find_item have to be released here.
    void TearDown() override { free_records(item_list); }
};

// Plus and cost are 0 and must give no line. The level follows the help text: 100 * 100 / 250 =
// 40, which is above 32, and 40 - 51 = -11 becomes 0. Damage per second is 100 / 250 * 10 = 4,
// printed without decimals.
TEST_F(ItemViewList, WeaponWholeList)
{
    const Item view(itemViewWeapon(100, 250));
    const std::vector<std::string> expected = {
        "[Common]",
        "Name = Laser {Name of this item.}",
        "Type = Ship Weapon {WEAP (1)}",
        "ID = 11 {11}",
        "[Values]",
        "Weapon type = Bolt weapon {2}",
        "Damage = 100 {100}",
        "Delay = 250 {250}",
        "[Calculated]",
        "Damage per second = 4 {Formula: (damage / delay) * 10}",
        std::string("Weapon level = 0 {") + itemViewRatioHelp + "}",
    };
    EXPECT_EQ(itemViewLines(view), expected);
}

TEST_F(ItemViewList, WeaponFigures)
{
    struct Row {
        std::int32_t damage, delay;
        const char* perSecond;
        const char* level;
    };
    // Ratios behind the levels: 100/400 gives 25, not above 32, so level 1; 100/100 gives 100 - 51
    // = 49; 7/3 gives 233 - 51 = 182 once the fraction is dropped. A delay of 0 must give 0 for
    // both figures instead of a division by zero.
    const Row rows[] = {
        {100, 400, "2.50", "1"}, {100, 100, "10", "49"}, {100, 0, "0", "0"}, {7, 3, "23.33", "182"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> lines = itemViewLines(Item(itemViewWeapon(row.damage, row.delay)));
        // Without this check a shorter list would make size() - 2 wrap round to a huge index.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2],
                  std::string("Damage per second = ") + row.perSecond + " {Formula: (damage / delay) * 10}")
            << row.damage << "/" << row.delay;
        EXPECT_EQ(lines.back(), std::string("Weapon level = ") + row.level + " {" + itemViewRatioHelp + "}")
            << row.damage << "/" << row.delay;
    }
}

TEST_F(ItemViewList, PlusLines)
{
    struct Row {
        ItemStructure record;
        std::int32_t plus;
        const char* line;
    };
    ItemStructure enchantment;
    enchantment.id = 3;
    enchantment.type = 24;
    // The factor in the help text is 2 to the power of plus, so +3 reads 8x. The first bonus
    // equals 49 * 3 * 0.2 = 29.4, with 49 as the weapon level. The second weapon has a ratio of
    // 1000, but its bonus is 120, far below what the same sum gives for level 949. An enchantment
    // gets the factor without a bonus.
    const Row rows[] = {
        {itemViewWeapon(100, 100), 3, "Plus = 3   (Offence Bonus 29.4) {+3 = 8x +0.}"},
        {itemViewWeapon(1000, 100), 3, "Plus = 3   (Offence Bonus 120) {+3 = 8x +0.}"},
        {enchantment, 1, "Plus = 1 {+1 = 2x +0.}"},
    };
    for (const Row& row : rows) {
        ItemStructure record = row.record;
        record.plus = row.plus;
        const std::vector<std::string> lines = itemViewLines(Item(record));
        ASSERT_GE(lines.size(), 5u);
        // Index 4 follows the header, name, type and ID. The enchantment has no name, so this also
        // shows that an empty name keeps its line.
        EXPECT_EQ(lines[4], row.line);
    }
    ItemStructure huge = itemViewWeapon(100, 100);
    // The factor is 2 to the power of 255, a number of 77 digits that no built-in integer holds.
    // It has to be printed in full and not with an exponent; the last five digits are left open.
    huge.plus = 255;
    const std::string line = itemViewLines(Item(huge))[4];
    EXPECT_NE(line.find("{+255 = 578960446186580977117854925043439539266349923328202820197287920039565648"), std::string::npos)
        << line;
}

TEST_F(ItemViewList, SystemWithBioEx)
{
    ItemStructure system;
    system.id = 20;
    system.type = 20;
    system.name = "Shield Array";
    system.plus = 2;
    // For a system, num1 picks the property and num2 its amount, which the help text repeats as
    // "1:30". The location comes from num9. A bioex of 1 stands for a socket with nothing in it.
    system.num1 = 1;
    system.num2 = 30;
    system.num9 = 1;
    system.bioex = 1;
    const std::vector<std::string> expected = {
        "[Common]",
        "Name = Shield Array {Name of this item.}",
        "Type = Ship System {SYSTEM (20)}",
        "ID = 20 {20}",
        "Plus = 2   (Defense Bonus 15.12) {+2 = 4x +0.}",
        "[Values]",
        "Shields = 30   (Level 42) {1:30}",
        "Location = Fore plate {1}",
        "Bio-Sock = Empty {1}",
        "[Calculated]",
        std::string("System level = 42 {") + itemViewComplexHelp + "}",
    };
    EXPECT_EQ(itemViewLines(Item(system)), expected);

    // Zero means no socket at all, so neither the header nor the "Empty" line may appear.
    system.bioex = 0;
    for (const std::string& line : itemViewLines(Item(system)))
        EXPECT_TRUE(line != "[Bio-Ex]" && line.rfind("Bio-Sock", 0) != 0) << line;

    // A socketed item contributes its own lines at its own location.
    ItemStructure* socketed = find_item(900);
    socketed->num3 = 3;
    socketed->num4 = 20;
    socketed->num9 = 1;
    socketed->num10 = 5;
    socketed->num11 = 2;
    system.bioex = 900;
    const std::vector<std::string> lines = itemViewLines(Item(system));
    // Five common lines, Plus included, and three value lines come first, so the socket's part
    // covers indexes 8 to 11. A new line above it shifts this range.
    const std::vector<std::string> bioex(lines.begin() + 8, lines.begin() + 12);
    EXPECT_EQ(bioex, (std::vector<std::string>{"[Bio-Ex]", "Bioex = 900 {900}",
                                                 "Ship armor = 20   (Level 60) {3:20}",
                                                 "Science = 2   (Level 180) {5:2}"}));
}

TEST_F(ItemViewList, TypeParts)
{
    struct Row {
        std::int32_t type, num1, num2;
        std::vector<std::string> lines;
    };
    const std::string notice =
        "{When you notice this line, tell Merrow about that, because it means that he has to fix that!}";
    // For enchantments the attribute decides how num2 reads: 15 becomes 15% for attribute 1, while
    // for attribute 2 a 7 shows as -7 and a -5 gives no amount line. Attribute 4 shows -7
    // unchanged. The help text keeps the raw number there, but type 36 shows 100 - 30 = 70 in both
    // places. Types 0 and 7 each have a notice of their own, apart from the one for unknown types.
    // Start level appears for gimmick 1 and not for gimmick 2, though both have num2 set to 5.
    const std::vector<Row> rows = {
        {24, 2, -5, {"[Values]", "Effected Attribute = Weapon Power {2}"}},
        {24, 1, 15, {"[Values]", "Effected Attribute = Weapon Damage {1}", "Amount = 15% {15}"}},
        {24, 2, 7, {"[Values]", "Effected Attribute = Weapon Power {2}", "Amount = -7 {7}"}},
        {24, 4, -7, {"[Values]", "Effected Attribute = System Armor {4}", "Amount = -7 {-7}"}},
        {24, 255, 3, {"[Values]", "Effected Attribute = Unknown {255}", "Amount = 3 {3}"}},
        {39, 0, 0, {"!Unknown item type = Please report this item type! " + notice}},
        {42, 0, 0, {"!Unknown item type = Please report this item type! " + notice}},
        {255, 0, 0, {"!Unknown item type = Please report this item type! " + notice}},
        {0, 0, 0, {"!Undefined item type = Please report this item type! " + notice}},
        {7, 0, 0, {"!Unused item type = Please report this item type! " + notice}},
        {13, 0, 0, {}},
        {16, 250, 0, {"[Values]", "Power regeneration = 2 {250}"}},
        {36, 30, 0, {"[Values]", "Difficulty decreased by = 70% {70}"}},
        {41, 1, 5, {"[Values]", "Gimmick type = Tetris {1}", "Start level = 5 {5}", "Algorithm = BustHead {0}",
                    "Difficulty = Easy {20}", "Selfdestructs = no {0}"}},
        {41, 2, 5, {"[Values]", "Gimmick type = Count {2}", "Selfdestructs = no {0}"}},
    };
    for (const Row& row : rows) {
        ItemStructure record;
        record.id = 4;
        record.type = row.type;
        record.num1 = row.num1;
        record.num2 = row.num2;
        EXPECT_EQ(itemViewTypePart(Item(record)), row.lines) << "type " << row.type << " " << row.num1;
    }
}

TEST_F(ItemViewList, RecordsNoTableCovers)
{
    // Out-of-range numbers read as the tables' fallbacks; nothing reads past a table.
    ItemStructure record;
    // The id must not be 0, because toText returns nothing for such a record and the check below
    // would fail for the wrong reason.
    record.id = 1;
    for (const std::int32_t type : {1, 5, 14, 16, 20, 24, 31, 33, 34, 38, 41, 255}) {
        record.type = type;
        for (std::int32_t* field : {&record.num1, &record.num2, &record.num3, &record.num4, &record.num5,
                                    &record.num6, &record.num7, &record.num8, &record.num9, &record.num10,
                                    &record.num11})
            *field = 65535;
        record.plus = 255;
        record.image_color = 255;
        const Item view(record);
        // Only asks for some content, since the point is that building the list and the text gets
        // through such numbers.
        EXPECT_FALSE(view.getInfo().empty());
        EXPECT_FALSE(view.toText(3).empty());
    }
}

TEST_F(ItemViewList, TooltipText)
{
    ItemStructure ore;
    ore.id = 5;
    ore.type = 13;
    ore.name = "Ore Chunk";
    // The count goes in front only above 1; both 1 and 0 leave it out. The header "[Common]" is
    // not carried over into the tooltip.
    EXPECT_EQ(Item(ore).toText(2), "2x Ore Chunk\n\nType: Trade Goods\nID: 5");
    EXPECT_EQ(Item(ore).toText(1), "Ore Chunk\n\nType: Trade Goods\nID: 5");
    // An id of 0 counts as no item, so the text is empty in spite of the name and type.
    ore.id = 0;
    EXPECT_EQ(Item(ore).toText(2), "");
    ore.id = 5;
    // Cost is written in thousands followed by the rest, so 1500 becomes "1k500". The texts above
    // have no cost line because the cost was 0.
    ore.cost = 1500;
    EXPECT_EQ(Item(ore).toText(0), "Ore Chunk\n\nType: Trade Goods\nID: 5\nCost: 1k500");
}

TEST_F(ItemViewList, LiveViewFollowsItsRecord)
{
    ItemStructure* record = find_item(7);
    record->type = 13;
    record->name = "Old";
    // Built from a pointer, the view reads the record each time; built from a reference, it keeps
    // its own copy. Renaming the record afterwards tells the two apart.
    const Item live(record);
    const Item copy(*record);
    record->name = "New";
    EXPECT_EQ(live.toText(1), "New\n\nType: Trade Goods\nID: 7");
    EXPECT_EQ(copy.toText(1), "Old\n\nType: Trade Goods\nID: 7");

    Item view(record);
    // Setters follow the same split: on a live view the name is written into the table's record,
    // and after setCopy it stays in the view.
    view.setName("Set");
    EXPECT_EQ(record->name, "Set");
    view.setCopy(*record);
    view.setName("Own");
    EXPECT_EQ(record->name, "Set");
    EXPECT_EQ(view.getName(), "Own");
    EXPECT_EQ(view.copy().name, "Own");
    view.setLive(record);
    EXPECT_EQ(view.getName(), "Set");
    // The view's own record went back to a default one with the live record.
    EXPECT_EQ(view.copy().id, 0);
    EXPECT_EQ(view.copy().name, "");
}

TEST(ItemViewNumbers, FormatFloat)
{
    struct Row {
        double value;
        std::int32_t decimals;
        bool trim;
        const char* text;
    };
    // Trimming removes the decimals only when all of them are zero, so 2.5 stays "2.50". It works
    // on the rounded number: 10.001 at two decimals is 10.00 and ends up as "10".
    const Row rows[] = {
        {2.5, 2, true, "2.50"}, {3, 2, true, "3"},   {0, 2, true, "0"},     {3, 2, false, "3.00"},
        {8, 0, false, "8"},     {-1, 2, true, "-1"}, {10.001, 2, true, "10"}, {0.5, 1, true, "0.5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CVAClient::formatFloat(row.value, row.decimals, row.trim), row.text) << row.value;
}

TEST(ItemViewNumbers, NameTables)
{
    EXPECT_EQ(CVAClient::enchantAttributeName(0), "Nothing");
    EXPECT_EQ(CVAClient::enchantAttributeName(21), "System Cast Speed");
    // Number 22 is inside the table with an empty text, which differs from 23 and -1, where the
    // fallback "Unknown" answers.
    EXPECT_EQ(CVAClient::enchantAttributeName(22), "");
    EXPECT_EQ(CVAClient::enchantAttributeName(23), "Unknown");
    EXPECT_EQ(CVAClient::enchantAttributeName(-1), "Unknown");
    // The groups are not one block each: "Xen" holds at 4 and again at 26, with "Psi" at 21
    // between them. The pairs 26/27 and 55/56 check both sides of a border, and past the last one
    // the result is empty, not "Unknown".
    const std::pair<std::int32_t, const char*> groups[] = {{0, "Com"}, {2, "Tec"}, {4, "Xen"}, {21, "Psi"},
                                                           {26, "Xen"}, {27, "Pri"}, {55, "Pri"}, {56, ""}};
    for (const auto& [skill, group] : groups)
        EXPECT_EQ(skillGroup(skill), group) << skill;
}

} // namespace
