// The readable feature's line breaking and the Int range's mapping onto a
// length, which the dialogs lay themselves out with.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace {

using namespace CVAClient;

// The tests here feed small inputs to the readable's line breaking and to the ranging feature, and
// compare what comes back. For the ranging, one table drives most of the work: each row prepares a
// new range, applies one operation, and then the value text, the mapped length and the number of
// change reports are checked together. Two further tests keep a single range across several number
// types, so they also show what is left behind when the type changes. Glyph widths come from
// shared state that has to be set up before the first width is measured.
TEST(ReadableWrap, LineEndsOfEveryKindBecomeOneAndWrappingBreaksAtBlanks)
{
    init_game_variables(); // the glyph widths
    // Measured rather than written as a number, so the last row's limit of 2 * a holds two
    // characters in whatever font is loaded. A line exactly as wide as the limit still fits, hence
    // "aaaa" gives "aa" and "aa".
    const int a = text_width("a");
    struct Row {
        const char* what;
        std::string text;
        // 0 switches wrapping off, which also changes how empty lines are treated.
        int wrap;
        std::vector<std::string> lines;
    };
    // In the first row "\r\n" and "\n\r" each count as one break, the single "\r" vanishes so that
    // c and d join, and the tab turns into a blank: "a", "b", "cd e". The same text "a\n\nb" loses
    // its empty line at width 0 but keeps it at 1000, so callers that need blank lines have to
    // pass a width.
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
    // Two lines at 12 each give the height of 24, and the second, longer line decides the width.
    readable.setText("ab\nabcd", 0);
    EXPECT_EQ(readable.getWidth(), text_width("abcd"));
    EXPECT_EQ(readable.getHeight(), 24);
    // This text yields no lines at all, yet the height stays that of one line, so a layout built
    // on it does not collapse to 0.
    readable.setText("\r", 0);
    EXPECT_TRUE(readable.getLines().empty());
    EXPECT_EQ(readable.getHeight(), 12);
    // A line height of 5 is not taken: the getter still answers 12.
    readable.setLineHeight(5);
    EXPECT_EQ(readable.getLineHeight(), 12);
}

// One row per case: a range set up, one operation, then the value (as text
// in the range's own type), the mapped length and the change calls.
TEST(GuiRanging, EveryKindMapsStepsAndClampsWithoutOverflow)
{
    // Static storage lets the lambdas in the rows use these limits without capturing them.
    static constexpr long long llMin = std::numeric_limits<long long>::min();
    static constexpr long long llMax = std::numeric_limits<long long>::max();
    static constexpr unsigned long long ullMax = std::numeric_limits<unsigned long long>::max();
    struct Row {
        const char* what;
        std::function<void(GuiFeatureRanging&)> setUp;
        std::function<void(GuiFeatureRanging&)> operation;
        // Compared as text so that one column serves every number type; a common numeric type
        // would round some of the 64-bit extremes.
        std::string value;
        int length; // passed to toLength
        int expectedLength;
        // Counts the reports of setUp and operation together.
        int changes;
    };
    using R = GuiFeatureRanging;
    // For rows that check the result of set alone.
    const auto none = [](R&) {};
    // The length is n * (value - minimum) / (maximum - minimum), cut towards zero: 55 in 10..100
    // over 90 gives 90 * 45 / 90 = 45. An unclamped value may map past n: short 32767 in -5..5
    // over 10 gives 32772. Steps saturate at the limits of the type, not of the range, unless
    // clamping is asked for. Clamping raises to the minimum first and then lowers to the maximum,
    // so 5 with bounds 10 and 3 ends at 3. Empty or infinite spans, NaN and lengths of 0 or less
    // map to 0.
    const std::vector<Row> rows = {
        {"set without clamp keeps the value", [](R& r) { r.set<int>(0, 150, 100, false); }, none, "150", 100, 150, 0},
        {"set with clamp", [](R& r) { r.set<int>(0, 150, 100, true); }, none, "100", 100, 100, 0},
        {"setValue clamps and reports once", [](R& r) { r.set<int>(0, 150, 100, false); },
         [](R& r) { r.setValue<int>(-5, true); }, "0", 100, 0, 1},
        {"setValue reports also an unchanged value", [](R& r) { r.set<int>(0, 5, 10, false); },
         [](R& r) { r.setValue<int>(5, false); }, "5", 10, 5, 1},
        {"half of 200", [](R& r) { r.set<int>(0, 50, 100, false); }, none, "50", 200, 100, 0},
        {"offset range", [](R& r) { r.set<int>(10, 55, 100, false); }, none, "55", 90, 45, 0},
        {"position 45 of 90", [](R& r) { r.set<int>(10, 10, 100, false); },
         [](R& r) { r.setFromPosition(45, 90, true); }, "55", 90, 45, 1},
        {"empty range maps to 0", [](R& r) { r.set<int>(7, 7, 7, false); }, none, "7", 100, 0, 0},
        {"value at the maximum gives n exactly", [](R& r) { r.set<int>(0, 3, 3, false); }, none, "3", 77, 77, 0},
        {"length 0", [](R& r) { r.set<int>(0, 50, 100, false); }, none, "50", 0, 0, 0},
        {"negative length", [](R& r) { r.set<int>(0, 50, 100, false); }, none, "50", -5, 0, 0},
        {"minimum above maximum ends at the maximum", [](R& r) { r.set<int>(10, 5, 3, true); }, none, "3", 10, 10, 0},
        {"full int span", [](R& r) { r.set<int>(INT_MIN, 0, INT_MAX, false); }, none, "0", INT_MAX, 1073741823, 0},
        {"unsigned stops at 0", [](R& r) { r.set<unsigned>(0, 0, 10, false); },
         [](R& r) { r.decrement(1, true); }, "0", 10, 0, 1},
        {"short saturates at its top", [](R& r) { r.set<short>(0, 32000, 32767, false); },
         [](R& r) { r.increment(1000, false); }, "32767", 10, 10, 1},
        {"a huge step on short", [](R& r) { r.set<short>(-5, 0, 5, false); },
         [](R& r) { r.increment(4'000'000'000u, false); }, "32767", 10, 32772, 1},
        {"a huge step on unsigned short does not wrap", [](R& r) { r.set<unsigned short>(0, 100, 200, false); },
         [](R& r) { r.increment(100'000u, false); }, "65535", 10, 3276, 1},
        {"signed decrement saturates at the bottom", [](R& r) { r.set<short>(-32000, -32000, 0, false); },
         [](R& r) { r.decrement(4'000'000'000u, false); }, "-32768", 10, 0, 1},
        {"unsigned int above 2^31", [](R& r) { r.set<unsigned>(0, 2'000'000'000u, 4'000'000'000u, false); }, none,
         "2000000000", 200, 100, 0},
        {"unsigned long long full span", [](R& r) { r.set<unsigned long long>(0, 1ULL << 63, ullMax, false); }, none,
         "9223372036854775808", 100, 50, 0},
        {"long long full span", [](R& r) { r.set<long long>(llMin, 0, llMax, false); }, none, "0", 1000, 500, 0},
        {"long is its own kind", [](R& r) { r.set<long>(0, 25, 100, false); }, none, "25", 100, 25, 0},
        {"position on a full long long span", [](R& r) { r.set<long long>(llMin, 0, llMax, false); },
         [](R& r) { r.setFromPosition(1, 1, false); }, "9223372036854775807", 10, 10, 1},
        {"position length 0 changes nothing", [](R& r) { r.set<int>(0, 30, 100, false); },
         [](R& r) { r.setFromPosition(3, 0, true); }, "30", 100, 30, 0},
        {"double maps and truncates", [](R& r) { r.set<double>(0.5, 1.25, 2.0, false); }, none, "1.25", 10, 5, 0},
        {"float position", [](R& r) { r.set<float>(0.0f, 0.0f, 1.0f, false); },
         [](R& r) { r.setFromPosition(1, 4, false); }, "0.25", 100, 25, 1},
        {"long double step", [](R& r) { r.set<long double>(0.0L, 1.5L, 10.0L, false); },
         [](R& r) { r.increment(2, true); }, "3.5", 100, 35, 1},
        {"NaN maps to 0", [](R& r) { r.set<float>(0.0f, std::nanf(""), 1.0f, false); }, none, "nan", 100, 0, 0},
        {"a clamped NaN is the minimum", [](R& r) { r.set<float>(0.25f, std::nanf(""), 1.0f, true); }, none, "0.25",
         100, 0, 0},
        {"setValue of NaN clamps to the minimum", [](R& r) { r.set<double>(-1.0, 0.0, 1.0, false); },
         [](R& r) { r.setValue<double>(std::nan(""), true); }, "-1", 100, 0, 1},
        {"+inf clamps to the maximum", [](R& r) { r.set<float>(0.0f, 0.5f, 1.0f, false); },
         [](R& r) { r.setValue<float>(INFINITY, true); }, "1", 100, 100, 1},
        {"-inf clamps to the minimum", [](R& r) { r.set<float>(0.0f, 0.5f, 1.0f, false); },
         [](R& r) { r.setValue<float>(-INFINITY, true); }, "0", 100, 0, 1},
        {"infinite span maps to 0", [](R& r) { r.set<double>(-INFINITY, 0.0, INFINITY, false); }, none, "0", 100, 0,
         0},
        {"setToMaximum", [](R& r) { r.set<int>(0, 3, 9, false); }, [](R& r) { r.setToMaximum(); }, "9", 9, 9, 1},
        {"setToMinimum", [](R& r) { r.set<short>(2, 3, 9, false); }, [](R& r) { r.setToMinimum(); }, "2", 9, 0, 1},
        {"None: nothing changes", [](R& r) { r.clear(); },
         [](R& r) {
             // After clear there is no number type, so none of these calls may alter anything or
             // report a change, although setToMaximum and setToMinimum each report once in the
             // rows above.
             r.clampValue();
             r.setFromPosition(3, 9, true);
             r.increment(5, true);
             r.decrement(5, true);
             r.setToMaximum();
             r.setToMinimum();
         },
         "", 100, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new object per row, so members set for one number type cannot show up in the next row.
        GuiFeatureRanging range(nullptr);
        int changes = 0;
        // Hooked up before setUp runs. A report sent by set would therefore be counted, and the
        // rows expecting 0 prove that set stays silent.
        range.setOnChange([&changes](GuiFeatureRanging*) { ++changes; });
        row.setUp(range);
        row.operation(range);
        EXPECT_EQ(range.valueText(), row.value);
        EXPECT_EQ(range.toLength(row.length), row.expectedLength);
        // Checked last, so a report caused by merely reading the text or the length would be
        // noticed too.
        EXPECT_EQ(changes, row.changes);
    }
}

TEST(GuiRanging, ReadsTheMemberOfTheAskedTypeAndShowsTheBounds)
{
    GuiFeatureRanging range(nullptr);
    range.set<int>(0, 50, 100, false);
    EXPECT_TRUE(range.isEnabled());
    EXPECT_EQ(range.getNumberType(), Number::Int);
    // Asking for a type other than the active one does not convert the 50; it reads that type's
    // own member, which is still 0.
    EXPECT_EQ(range.getValue<float>(), 0.0f);
    EXPECT_EQ(range.getValue<long>(), 0L);
    // Changing the type replaces the bounds as well, and the texts below follow the new type: a
    // whole double such as 2.0 is shown without decimals.
    range.set<double>(0.5, 1.0, 2.0, false);
    EXPECT_EQ(range.minimumText(), "0.5");
    EXPECT_EQ(range.maximumText(), "2");
    EXPECT_EQ(range.getValue<int>(), 0); // set cleared the Int member
    // Clearing disables the range, empties its texts and resets the double member, which held 1.0
    // until now.
    range.clear();
    EXPECT_FALSE(range.isEnabled());
    EXPECT_EQ(range.getNumberType(), Number::None);
    EXPECT_EQ(range.minimumText(), "");
    EXPECT_EQ(range.getValue<double>(), 0.0);
}

TEST(GuiRanging, MinimumAboveMaximumEndsAtTheMaximumForEveryKind)
{
    GuiFeatureRanging range(nullptr);
    // The empty type_identity argument carries T into the lambda, so the type is deduced and no
    // explicit template call is needed.
    const auto check = [&range]<typename T>(std::type_identity<T>) {
        // The bounds are reversed on purpose: 5 is raised to 10, then lowered to 3, and the
        // maximum wins.
        range.set<T>(T(10), T(5), T(3), true);
        EXPECT_EQ(range.getValue<T>(), T(3)) << range.valueText();
        // Halfway along a reversed span, where maximum - minimum is -7 for signed types and would
        // wrap for unsigned ones. The clamp has to bring the result back to 3 either way.
        range.setFromPosition(1, 2, true);
        EXPECT_EQ(range.getValue<T>(), T(3));
        // For reversed bounds the exact length is left open; it just must not be negative.
        EXPECT_GE(range.toLength(100), 0);
    };
    // Nothing enumerates the number types, so a new one needs its own call in this list.
    check(std::type_identity<double>{});
    check(std::type_identity<float>{});
    check(std::type_identity<int>{});
    check(std::type_identity<long>{});
    check(std::type_identity<long double>{});
    check(std::type_identity<long long>{});
    check(std::type_identity<short>{});
    check(std::type_identity<unsigned>{});
    check(std::type_identity<unsigned long>{});
    check(std::type_identity<unsigned long long>{});
    check(std::type_identity<unsigned short>{});
}

} // namespace
