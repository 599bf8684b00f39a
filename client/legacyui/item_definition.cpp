/*
 * Turns item records into tab-separated text lines and back, around one table that ties type
 * numbers to codes, keys and display names. The writer looks up a type's code by number and the
 * reader finds the number again by code, so both directions depend on the table's order. Reading
 * goes through a length check, a whole-line pattern and then conversion by group number, so a
 * change to the columns has to be made in the writer, the pattern and the group numbers together.
 */
#include "client/legacyui/item_definition.h"

#include "trellum/conversion.h"
#include "trellum/text.h"

#include <array>
#include <regex>
#include <stdexcept>

namespace CVClient {

namespace {

// A row's position in the table is its type number, so rows may not be moved or removed; a gap is
// filled with undefinedType.
struct ItemTypeRow {
    const char* code;
    const char* key;
    const char* display; // null: none
};

constexpr ItemTypeRow undefinedType{"UNDEFINED", "undefined", nullptr};

// Indexed by type number 0 .. 41.
constexpr std::array<ItemTypeRow, 42> itemTypes{{
    {"UNDEFINED", "undefined", nullptr},
    {"WEAP", "weapon", "Ship Weapon"},
    {"ARMOR", "undefined", nullptr},
    {"SHIELD", "undefined", nullptr},
    undefinedType,
    {"DRIVE", "drive", "Ship Drive System"},
    undefinedType,
    undefinedType,
    undefinedType,
    undefinedType,
    {"CLOAK", "undefined", nullptr},
    undefinedType,
    undefinedType,
    {"TRADE", "trade_goods", "Trade Goods"},
    {"HULL", "hull", "Ship Hull Type"},
    undefinedType,
    {"FUEL", "fuel", "Ship Fuel"},
    {"CARGO", "undefined", nullptr},
    {"ORE", "ore", "Ore"},
    {"AMMO", "ammo", "Missile"},
    {"SYSTEM", "system", "Ship System"},
    {"QUEST", "quest", "Quest Item"},
    {"FIGHTER", "fighter", "Fighter"},
    {"ACTIVATE", "activate", "Activatable Item"},
    {"ENCHANT", "enchant", "Alien Enchantment"},
    {"UPGRADE", "upgrade", "Upgrade Kit"},
    {"UNDEFINED", "random", "Undiscovered Item"},
    {"ARTIFACT", "artifact", "Alien Artifact"},
    undefinedType,
    {"CONDUIT", "conduit", "Conduit"},
    {"MOLD", "mold", "Item Mold"},
    {"STAT", "stats", "System Attribute"},
    {"CAST", "cast", "Weapon Cast"},
    {"DAMAGE", "damage", "Weapon Core"},
    {"SKILL", "cls", "Class Attribute"},
    {"SALVAGE", "salvage", "Salvage Tool"},
    {"QUANTUM", "quantum", "Quantumn Stone"},
    {"SALVBOOST", "salvboost", "Salvage Boost"},
    {"BIOEX", "bioex", "Bio-Ex"},
    {"BIOGRAFT", "biograft", "Bio-Graft"},
    {"BIORELIC", "biorelic", "Bio-Relic"},
    {"GIMMICK", "gimmick", "Gimmick"},
}};

const ItemTypeRow& typeRow(std::int32_t type)
{
    // Both ends are checked before the cast, since a negative number would turn into a huge index:
    // -1 and 42 both give undefinedType.
    if (type < 0 || type >= static_cast<std::int32_t>(itemTypes.size()))
        return undefinedType;
    return itemTypes[static_cast<std::size_t>(type)];
}

// Lines longer than this never match: the pattern's matcher recurses per
// character, and no line the editor or the server writes comes near it.
constexpr std::size_t longestReadableLine = 4096;

// A number of the line; 0 when it does not fit 32 bits.
std::int32_t lineNumber(const std::string& digits)
{
    // Only the fields of up to ten digits can overflow: 2147483647 is kept, 2147483648 gives 0.
    try {
        return Trellum::convert<int>(digits);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

} // namespace

std::string itemTypeName(std::int32_t type, ItemTypeNameStyle style, const std::string& prefix)
{
    const ItemTypeRow& row = typeRow(type);
    switch (style) {
    case ItemTypeNameStyle::Key:
        return prefix + row.key;
    case ItemTypeNameStyle::UpperKey:
        return prefix + Trellum::toUpper(row.key);
    case ItemTypeNameStyle::Display:
        // With the prefix "T_", type 5 gives "Ship Drive System" without the prefix, while type 2
        // has no display name and gives "T_UNDEFINED".
        return row.display ? std::string(row.display) : prefix + Trellum::toUpper(row.key);
    case ItemTypeNameStyle::Code:
        return row.code;
    }
    return row.code;
}

std::int32_t itemTypeFromName(const std::string& code)
{
    // The first match wins, so a code that several rows share gives the lowest number: type 26 is
    // written as UNDEFINED and reads back as 0.
    for (std::size_t type = 0; type < itemTypes.size(); ++type)
        if (code == itemTypes[type].code)
            return static_cast<std::int32_t>(type);
    return 0;
}

std::string formatItemLine(const ItemStructure& item)
{
    std::string line = "#Def_Item\t";
    // Each field brings its own tab, so the line ends in a tab after the last one, which the
    // reader's pattern requires.
    auto field = [&line](const std::string& text) {
        line += text;
        line += '\t';
    };
    auto number = [&field](std::int32_t value) { field(std::to_string(value)); };
    number(item.id);
    field(itemTypeName(item.type, ItemTypeNameStyle::Code, ""));
    field(item.name);
    number(item.image_num);
    number(item.image_color);
    number(item.stackdrop);
    for (std::int32_t value : {item.num1, item.num2, item.num3, item.num4, item.num5, item.num6, item.num7,
                               item.num8, item.num9})
        number(value);
    number(item.cost);
    // The empty description still needs its tab, or num10, num11 and bioex would each land one
    // column early.
    field("");
    number(item.num10);
    number(item.num11);
    number(item.bioex);
    return line;
}

bool itemNameWritable(const std::string& name) { return name.find_first_of("\t\r\n") == std::string::npos; }

// The pattern a line must match as a whole.
static const std::regex& itemLinePattern()
{
    // There are twenty groups: the id is 1, cost 16, the description 17 and bioex 20. Numbers are
    // unsigned digits, at most 99999 outside cost and bioex, and a name may use the characters
    // from space to z. Further text on the same line after the tab that follows bioex is accepted.
    static const std::regex pattern(
        "^#Def_Item"
        "\\t([0-9]{1,5})"                 // Id
        "\\t([A-Z_]+)"                    // Type
        "\\t([\\x20-\\x7A]+)"             // Name
        "\\t([0-9]{1,5})\\t([0-9]{1,5})"  // Img_Num, Img_Color
        "\\t([0-9]{1,5})"                 // Stack
        "\\t([0-9]{1,5})\\t([0-9]{1,5})\\t([0-9]{1,5})" // Num1 .. Num3
        "\\t([0-9]{1,5})\\t([0-9]{1,5})\\t([0-9]{1,5})" // Num4 .. Num6
        "\\t([0-9]{1,5})\\t([0-9]{1,5})\\t([0-9]{1,5})" // Num7 .. Num9
        "\\t([0-9]{1,10})"                // Cost
        "\\t([^\\t]*)"                    // Desc
        "\\t([0-9]{1,5})\\t([0-9]{1,5})"  // Num10, Num11
        "\\t([0-9]{1,10})"                // Bioex
        "\\t.*$",
        std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

int parseItemLine(const std::string& line, std::unique_ptr<ItemStructure>& record)
{
    // Made before the checks, so a caller holds a default record after a failure too and must go
    // by the result code.
    record = std::make_unique<ItemStructure>();
    if (line.size() > longestReadableLine)
        return itemLineNoMatch;
    std::smatch match;
    if (!std::regex_match(line, match, itemLinePattern()) || match.size() != 21)
        return itemLineNoMatch;
    auto number = [&match](std::size_t group) { return lineNumber(match[group].str()); };
    ItemStructure& item = *record;
    item.id = number(1);
    item.type = itemTypeFromName(match[2].str());
    item.name = match[3].str();
    item.image_num = number(4);
    item.image_color = number(5);
    item.stackdrop = number(6);
    item.num1 = number(7);
    item.num2 = number(8);
    item.num3 = number(9);
    item.num4 = number(10);
    item.num5 = number(11);
    item.num6 = number(12);
    item.num7 = number(13);
    item.num8 = number(14);
    item.num9 = number(15);
    item.cost = number(16);
    // Group 17, the description, is matched but not stored, hence the step from 16 to 18.
    item.num10 = number(18);
    item.num11 = number(19);
    item.bioex = number(20);
    return itemLineRead;
}

} // namespace CVClient
