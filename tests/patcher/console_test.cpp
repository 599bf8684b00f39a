/*
 * Checks the exact bytes the console functions write, with blanks, backspaces and colour
 * sequences, and the share computed by percentOf. The output tests go through printed, which sets
 * the colour switch, captures standard output around one call and switches colour off again, so
 * that colour does not carry over into the next call. percentOf is a plain calculation and is
 * compared directly.
 */
#include "patcher/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What a call prints on standard output, with colour output as given.
std::string printed(bool color, const std::function<void()>& call)
{
    patcher::setColorOutput(color);
    testing::internal::CaptureStdout();
    call();
    std::string out = testing::internal::GetCapturedStdout();
    patcher::setColorOutput(false);
    return out;
}

} // namespace

TEST(PatcherConsole, PrintsPaddedCutAndReturningTexts)
{
    const std::string text79(79, 'a');
    // Longer than 79 on purpose: a cut text keeps its first 76 characters and gets three dots, 76
    // + 3 = 79, and the letters after the b's would show if the cut came late.
    const std::string text100 = std::string(76, 'b') + "cdefghijklmnopqrstuvwx";
    struct Row {
        const char* name;
        std::function<int()> call;
        std::string expected;
        int length; // -1: no length to check
    };
    const Row rows[] = {
        {"79 characters, width 79, unchanged", [&] { return patcher::printColored(text79, 0x0E, 79, false); },
         text79, 79},
        {"100 characters, width 79, cut", [&] { return patcher::printColored(text100, 0x0E, 79, false); },
         std::string(76, 'b') + "...", 79},
        {"empty, width 79, return", [] { return patcher::printColored("", 0x0E, 79, true); },
         std::string(79, ' ') + std::string(79, '\b'), 79},
        {"short, no width", [] { return patcher::printColored("abc", 0x0A, 0, false); }, "abc", 3},
        {"printLine of 100 characters prints them whole",
         [&] {
             patcher::printLine(text100, 0x0F);
             // The -1 ends up in length; the row's own -1 turns the length check off.
             return -1;
         },
         text100 + "\n", -1},
        {"printLine pads to 79",
         [] {
             // "Done" has 4 characters, so 75 blanks fill the line up to 79.
             patcher::printLine("Done", 0x0A);
             return -1;
         },
         "Done" + std::string(75, ' ') + "\n", -1},
        {"printBackspaces",
         [] {
             patcher::printBackspaces(3, 0x0A);
             return -1;
         },
         "\b\b\b", -1},
        {"printRepeated",
         [] {
             patcher::printRepeated('=', 4, 0);
             return -1;
         },
         "====", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int length = 0;
        // The capture takes a call without a result, so the returned length comes out through the
        // reference.
        const std::string out = printed(false, [&] { length = row.call(); });
        EXPECT_EQ(out, row.expected);
        if (row.length >= 0) {
            EXPECT_EQ(length, row.length);
        }
    }
}

TEST(PatcherConsole, ColourSequencesSurroundTheTextOnlyWhenSwitchedOn)
{
    // The blanks and the line feed lie inside the coloured part; the reset comes after the line
    // feed.
    EXPECT_EQ(printed(true, [] { patcher::printLine("Done", 0x0A); }),
              "\033[92mDone" + std::string(75, ' ') + "\n\033[0m");
    EXPECT_EQ(printed(true, [] { patcher::printColored("x", 0x0C); }), "\033[91mx\033[0m");
    EXPECT_EQ(printed(true, [] { patcher::printColored("x", 0x0E); }), "\033[93mx\033[0m");
    EXPECT_EQ(printed(true, [] { patcher::printColored("x", 0x0F); }), "\033[97mx\033[0m");
    // Attribute 0 leaves the colour alone.
    EXPECT_EQ(printed(true, [] { patcher::printColored("x", 0); }), "x");
    // The backspaces of a returning line come in the same colour.
    EXPECT_EQ(printed(true, [] { patcher::printColored("ab", 0x0E, 0, true); }),
              "\033[93mab\033[0m\033[93m\b\b\033[0m");
}

TEST(PatcherConsole, PercentOfUsesTheDoubleFormula)
{
    struct Row {
        std::int32_t done;
        std::int32_t total;
        std::int32_t expected;
    };
    // Results are cut towards zero, not rounded: 2 of 3 is 66.67 and gives 66, 1 of -3 gives -33.
    // A total of 0 gives 0, even with 5 done. 2147483647 of 1 would be a hundred times the largest
    // std::int32_t.
    const Row rows[] = {
        {1, 3, 33},   {2, 3, 66},  {3, 3, 100}, {97, 97, 99}, // 97 * (100.0 / 97) is just below 100
        {0, 0, 0},    {5, 0, 0},   {0, -1, 0},  {1, -3, -33},
        {2147483647, 1, 2147483647}, // held at the end of the range
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.done) + " of " + std::to_string(row.total));
        EXPECT_EQ(patcher::percentOf(row.done, row.total), row.expected);
    }
}
