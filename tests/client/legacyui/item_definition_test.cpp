// The item definition line: the editor's type names, the header, the written
// line and the reader, with the lines the reader must refuse.

#include "client/legacyui/item_definition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace CVClient;

// Checks the one-line text form of an item in both directions. exampleLaser() and exampleLaserLine
// are the same item as a structure and as written text, and have to be changed together. The
// writer is compared with the line directly; the reader gets the writer's output as well as
// variants in which withField() has replaced one column. Type names are tested on their own, since
// the line stores the type as a code word and not as a number.
ItemStructure exampleLaser()
{
    ItemStructure item;
    item.id = 123;
    item.type = 1;
    item.name = "Laser";
    item.image_num = 7;
    item.image_color = 4;
    item.num1 = 2;
    item.num4 = 50;
    item.num7 = 14;
    item.num8 = 3;
    item.num9 = 20;
    item.cost = 1500;
    return item;
}

// Written out by hand so that it does not depend on the writer. It has 21 columns, each followed
// by a tab, the last one too; column 18 is empty, which gives the two tabs in a row after 1500.
const std::string exampleLaserLine = "#Def_Item\t123\tWEAP\tLaser\t7\t4\t0\t2\t0\t0\t50\t0\t0\t14\t3\t20\t1500\t\t0\t0\t0\t";

// The prefix goes in front of both key styles and of the display style's fallback, but not in
// front of a real display name or a code. Type 2 has no name although its neighbours do, and -1
// and 100 lie outside the table; all three must give the fallback and not read past an end.
TEST(ItemDefinitionTypes, NamesInEachStyle)
{
    struct Row {
        int type;
        ItemTypeNameStyle style;
        const char* expected;
    } rows[] = {
        {1, ItemTypeNameStyle::Key, "p_weapon"},
        {13, ItemTypeNameStyle::UpperKey, "p_TRADE_GOODS"},
        {36, ItemTypeNameStyle::Display, "Quantumn Stone"},
        {37, ItemTypeNameStyle::Display, "Salvage Boost"},
        {2, ItemTypeNameStyle::Display, "p_UNDEFINED"},
        {26, ItemTypeNameStyle::Display, "Undiscovered Item"},
        {26, ItemTypeNameStyle::Code, "UNDEFINED"},
        {26, ItemTypeNameStyle::Key, "p_random"},
        {40, ItemTypeNameStyle::Code, "BIORELIC"},
        {34, ItemTypeNameStyle::Key, "p_cls"},
        {42, ItemTypeNameStyle::Code, "UNDEFINED"},
        {-1, ItemTypeNameStyle::Display, "p_UNDEFINED"},
        {100, ItemTypeNameStyle::Key, "p_undefined"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(itemTypeName(row.type, row.style, "p_"), row.expected) << row.type;
}

TEST(ItemDefinitionTypes, CodesReadBackExactly)
{
    EXPECT_EQ(itemTypeFromName("WEAP"), 1);
    EXPECT_EQ(itemTypeFromName("GIMMICK"), 41);
    EXPECT_EQ(itemTypeFromName("SALVBOOST"), 37);
    EXPECT_EQ(itemTypeFromName("weap"), 0);
    // Type 26 is written as UNDEFINED but that word reads back as 0, the same as an unknown or
    // empty name, so this type does not survive a round trip.
    EXPECT_EQ(itemTypeFromName("UNDEFINED"), 0);
    EXPECT_EQ(itemTypeFromName(""), 0);
}

TEST(ItemDefinitionLine, HeaderHas114CharactersAnd19Tabs)
{
    const std::string header = itemLineHeader;
    EXPECT_EQ(header.size(), 114u);
    // Tabs only separate the titles here, so 19 of them make 20 titles, with none after the last.
    EXPECT_EQ(std::count(header.begin(), header.end(), '\t'), 19);
    EXPECT_NE(header.back(), '\t');
}

TEST(ItemDefinitionLine, WritesEveryFieldFollowedByATab)
{
    EXPECT_EQ(formatItemLine(exampleLaser()), exampleLaserLine);
    ItemStructure negative;
    negative.type = 26;
    negative.name = "x";
    // The writer puts a negative number out as it is, whereas the reader refuses a line with a
    // negative Num1.
    negative.num3 = -4;
    EXPECT_EQ(formatItemLine(negative), "#Def_Item\t0\tUNDEFINED\tx\t0\t0\t0\t0\t0\t-4\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t");
}

TEST(ItemDefinitionLine, ReadsBackWhatItWrote)
{
    ItemStructure written = exampleLaser();
    // Neither plus nor complexity has a column. They are set here so that the zeros expected after
    // reading show that they were left out.
    written.plus = 3;
    written.complexity = 9;
    written.stackdrop = 1;
    written.num10 = 5000;
    written.num11 = 1;
    // Ten digits, the most the column takes, and still below the signed 32-bit limit of
    // 2147483647.
    written.bioex = 2114125312;
    std::unique_ptr<ItemStructure> read;
    ASSERT_EQ(parseItemLine(formatItemLine(written), read), itemLineRead);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 123);
    EXPECT_EQ(read->type, 1);
    EXPECT_EQ(read->name, "Laser");
    EXPECT_EQ(read->image_num, 7);
    EXPECT_EQ(read->image_color, 4);
    EXPECT_EQ(read->stackdrop, 1);
    EXPECT_EQ(read->num1, 2);
    EXPECT_EQ(read->num4, 50);
    EXPECT_EQ(read->num7, 14);
    EXPECT_EQ(read->num8, 3);
    EXPECT_EQ(read->num9, 20);
    EXPECT_EQ(read->num10, 5000);
    EXPECT_EQ(read->num11, 1);
    EXPECT_EQ(read->bioex, 2114125312);
    EXPECT_EQ(read->cost, 1500);
    EXPECT_EQ(read->plus, 0);
    EXPECT_EQ(read->complexity, 0);
    EXPECT_EQ(read->detail, 1);
}

// Returns the example line with one column replaced. For column 4 the loop runs three times and
// moves start to 10, 14 and then 19, where Laser begins; the next tab is at 24, so five characters
// are replaced. An empty column has start equal to end, and the text is then inserted. The column
// must be from 1 to 21.
std::string withField(int column, const std::string& text)
{
    // Columns counted from 1 (the tag) as the line writes them.
    std::string line = exampleLaserLine;
    std::size_t start = 0;
    for (int i = 1; i < column; ++i)
        start = line.find('\t', start) + 1;
    const std::size_t end = line.find('\t', start);
    return line.replace(start, end - start, text);
}

TEST(ItemDefinitionLine, RefusesLinesThePatternDoesNotMatch)
{
    const std::string refused[] = {
        withField(4, "Lazer{"),        // byte above 'z'
        withField(4, "Caf\xE9"),       // byte above 0x7F
        withField(4, ""),              // empty name
        withField(2, "123456"),        // six-digit id
        withField(8, "-1"),            // negative Num1
        withField(17, "12345678901"),  // eleven-digit cost
        withField(21, "12345678901"),  // eleven-digit Bioex
        withField(3, "weap"),          // lower-case type
        exampleLaserLine.substr(0, exampleLaserLine.size() - 1), // no tab after Bioex
        "! Def_Item\tId",
        "",
        " " + exampleLaserLine,
        exampleLaserLine + "\n",
        exampleLaserLine + std::string(10000, 'x'), // far beyond any written line
    };
    for (const std::string& line : refused) {
        std::unique_ptr<ItemStructure> read;
        EXPECT_EQ(parseItemLine(line, read), itemLineNoMatch) << line.substr(0, 80);
        // A refused line still leaves an item in the pointer, one with id 0, so a caller has to go
        // by the result and not by the pointer.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->id, 0);
    }
}

TEST(ItemDefinitionLine, OddButMatchingColumns)
{
    std::unique_ptr<ItemStructure> read;
    // Ten digits pass the pattern, but the value does not fit into 32 bits. The line is accepted
    // and only the cost falls back to 0.
    ASSERT_EQ(parseItemLine(withField(17, "9999999999"), read), itemLineRead);
    EXPECT_EQ(read->cost, 0) << "beyond 32 bits reads 0";
    // The pattern asks for the shape of a code word, not for a known one, so an unknown type is
    // read as 0.
    ASSERT_EQ(parseItemLine(withField(3, "FOO_BAR"), read), itemLineRead);
    EXPECT_EQ(read->type, 0);
    // Text after the last tab is accepted, unlike the line break refused above.
    ASSERT_EQ(parseItemLine(withField(18, "some description") + "trailing", read), itemLineRead);
    EXPECT_EQ(read->name, "Laser");
    // Spaces at both ends and percent signs have to come through unchanged.
    ASSERT_EQ(parseItemLine(withField(4, "  %s %n  "), read), itemLineRead);
    EXPECT_EQ(read->name, "  %s %n  ");
}

TEST(ItemDefinitionLine, NamesWithTabsOrLineBreaksAreNotWritable)
{
    EXPECT_TRUE(itemNameWritable("Laser %s"));
    EXPECT_TRUE(itemNameWritable(std::string(40, ' ')));
    EXPECT_FALSE(itemNameWritable("La\tser"));
    EXPECT_FALSE(itemNameWritable("Laser\r"));
    EXPECT_FALSE(itemNameWritable("Las\ner"));
}

} // namespace
