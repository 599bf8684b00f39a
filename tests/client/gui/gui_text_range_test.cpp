// The readable feature's line breaking and the Int range's mapping onto a
// length, which the dialogs lay themselves out with.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/starnet.h"
#include "client/stretch/bitmap_font.h"

#include <climits>

namespace {

using namespace CVAClient;

TEST(ReadableWrap, LineEndsOfEveryKindBecomeOneAndWrappingBreaksAtBlanks)
{
    init_game_variables(); // the glyph widths
    const int a = text_width("a");
    struct Row {
        const char* what;
        std::string text;
        int wrap;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        {"mixed line ends, no wrap", "a\r\nb\n\rc\rd\te", 0, {"a", "b", "cd e"}},
        {"empty lines dropped without wrap", "a\n\nb", 0, {"a", "b"}},
        {"empty lines kept with wrap", "a\n\nb", 1000, {"a", "", "b"}},
        {"a final line feed adds nothing", "a\n", 1000, {"a"}},
        {"a lone CR is nothing", "\r", 0, {}},
        {"a word too wide breaks between characters", "aaaa", 2 * a, {"aa", "aa"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(GuiFeatureReadable::wrap(row.text, row.wrap), row.lines);
    }
}

TEST(ReadableWrap, LayoutMeasuresTheWidestLineAndKeepsOneLineOfHeight)
{
    GuiFeatureReadable readable(nullptr);
    readable.setText("ab\nabcd", 0);
    EXPECT_EQ(readable.getWidth(), text_width("abcd"));
    EXPECT_EQ(readable.getHeight(), 24);
    readable.setText("\r", 0);
    EXPECT_TRUE(readable.getLines().empty());
    EXPECT_EQ(readable.getHeight(), 12);
    readable.setLineHeight(5);
    EXPECT_EQ(readable.getLineHeight(), 12);
}

TEST(IntRange, MapsOntoALengthWithoutOverflow)
{
    struct Row {
        int minimum, value, maximum, length, expected;
    };
    const Row rows[] = {
        {0, 50, 100, 200, 100},           {10, 55, 100, 90, 45},
        {7, 7, 7, 100, 0},                {0, 2, 5, 100, 40},
        {0, 5, 5, 100, 100},              {0, 1'000'000'000, 2'000'000'000, 100, 50},
        {INT_MIN, 0, INT_MAX, 100, 50},   {INT_MIN, INT_MAX, INT_MAX, 100, 100},
        {0, 50, 100, 0, 0},
    };
    GuiFeatureRanging range(nullptr);
    for (const Row& row : rows) {
        range.set<int>(row.minimum, row.value, row.maximum, true);
        EXPECT_EQ(range.toLength(row.length), row.expected) << row.minimum << ".." << row.maximum;
    }
}

TEST(IntRange, ClampsAndReportsEveryWriteButNotTheSetUp)
{
    GuiFeatureRanging range(nullptr);
    int changes = 0;
    range.setOnChange([&changes](GuiFeatureRanging*) { ++changes; });
    range.set<int>(0, 150, 100, false);
    EXPECT_EQ(range.getValue<int>(), 150);
    range.set<int>(0, 150, 100, true);
    EXPECT_EQ(range.getValue<int>(), 100);
    range.setValue<int>(-5, true);
    EXPECT_EQ(range.getValue<int>(), 0);
    EXPECT_EQ(changes, 1);
    // A minimum above the maximum ends at the maximum.
    range.set<int>(10, 5, 3, true);
    EXPECT_EQ(range.getValue<int>(), 3);
}

} // namespace
