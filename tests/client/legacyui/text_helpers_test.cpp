// The older client's text and number helpers, the delimited-file reader,
// word wrapping with the bitmap font's widths and the help tips.

#include "client/world/starnet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/textlog.h"
#include "support/temp_folder.h"
#include "support/text_log_lines.h"

#include <SFML/Graphics/Color.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(LegacyText, FormatMoney)
{
    // Amounts from 1000 are split into m, k and a rest, and the parts are not padded with zeros:
    // 1005 becomes 1k5, while 1500 becomes 1k500. Negative amounts stay ungrouped, and there is no
    // unit above m.
    const std::pair<int, const char*> rows[] = {
        {999, "999"},         {1000, "1k0"},         {1001, "1k1"},          {1500, "1k500"},
        {1005, "1k5"},        {2000, "2k0"},         {1000000, "1m0k0"},     {1000001, "1m0k1"},
        {1234567, "1m234k567"}, {-5000, "-5000"},    {2147483647, "2147m483k647"}, {0, "0"},
    };
    for (const auto& [amount, expected] : rows)
        EXPECT_EQ(formatMoney(amount), expected) << amount;
}

TEST(LegacyText, FormatDuration)
{
    // Once a larger unit appears, the smaller ones are printed even when 0. 3661 is 3600 + 60 + 1,
    // so it gives one of each, while 0 seconds gives an empty text.
    const std::pair<int, const char*> rows[] = {
        {0, ""}, {59, "59secs"}, {60, "1min 0secs"}, {3600, "1h 0min 0secs"}, {3661, "1h 1min 1secs"},
    };
    for (const auto& [seconds, expected] : rows)
        EXPECT_EQ(formatDuration(seconds), expected) << seconds;
}

TEST(LegacyText, TitleCase)
{
    // Spaces are kept as they are, doubled and trailing ones included. The byte above ASCII passes
    // through unchanged, and the letter after it does not count as the start of a word.
    const std::pair<std::string, std::string> rows[] = {
        {"hello WORLD", "Hello World"}, {"ab  cD", "Ab  cd"}, {"ab ", "Ab "}, {"", ""},
        {"\xE9tat BIG", "\xE9tat Big"}, {" x", " x"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(toTitleCase(text), expected) << text;
}

TEST(LegacyText, TitleCaseOfManyWordsIsIterative)
{
    // A text of 100000 words would take a helper that calls itself once per word deep into the
    // stack, so this size checks the loop as well as the result.
    std::string text;
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        text += "aB ";
        expected += "Ab ";
    }
    EXPECT_EQ(toTitleCase(text), expected);
}

TEST(LegacyText, UpperCaseLeavesBytesAboveAscii)
{
    EXPECT_EQ(toUpperCase("ab\xE9z1"), "AB\xE9Z1");
}

TEST(LegacyText, SplitAtText)
{
    // An empty text gives no pieces here, whereas splitAtChar gives one empty piece. Two
    // delimiters in a row leave an empty piece between them.
    const std::pair<std::string, Lines> rows[] = {
        {"a b c", {"a", "b", "c"}},
        {"a  b", {"a", "", "b"}},
        {"go go", {"go"}},
        {"", {}},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(splitAtText(text, " "), expected) << text;
    // An empty delimiter still ends.
    EXPECT_FALSE(splitAtText("abc", "").empty());
}

TEST(LegacyText, SplitAtCharKeepsEmptyPieces)
{
    // The number of pieces is the number of separators plus one: three commas give four pieces,
    // the last one empty.
    EXPECT_EQ(splitAtChar("a,,b,", ','), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(splitAtChar("", ','), (Lines{""}));
}

TEST(LegacyText, TrimAndReplace)
{
    // Mode 0 trims the front, 1 the back and 2 both. Only spaces are trimmed, so a leading tab
    // stays.
    EXPECT_EQ(trimSpaces("  a b  ", 0), "a b  ");
    EXPECT_EQ(trimSpaces("  a b  ", 1), "  a b");
    EXPECT_EQ(trimSpaces("  a b  ", 2), "a b");
    EXPECT_EQ(trimSpaces("\ta ", 2), "\ta");
    EXPECT_EQ(trimSpaces("   ", 2), "");

    // The replacement contains the text searched for. Inserted text must not be searched again, or
    // this would never end: three letters become exactly six.
    std::string text = "aaa";
    EXPECT_TRUE(replaceAll(text, "a", "aa"));
    EXPECT_EQ(text, "aaaaaa");
    std::string empty;
    EXPECT_FALSE(replaceAll(empty, "a", "b"));
    // An empty search text matches nothing and leaves the target alone, and the false result says
    // that nothing was replaced.
    EXPECT_FALSE(replaceAll(text, "", "b"));
    EXPECT_EQ(text, "aaaaaa");
}

TEST(LegacyText, NumberTexts)
{
    EXPECT_EQ(formatThousands(1234567), "1,234,567");
    EXPECT_EQ(formatThousands(123), "123");
    EXPECT_EQ(formatThousands(1000), "1,000");
    EXPECT_EQ(formatThousands(-1234), "-1,234");
    // The smallest int has no positive counterpart in int, so simply flipping the sign before
    // grouping would overflow.
    EXPECT_EQ(formatThousands(INT_MIN), "-2,147,483,648");
    EXPECT_EQ(formatFloat1(3.14159f), "3.1");
    EXPECT_EQ(formatFloat2(3.14159f), "3.14");
    // The old content shows that the helper replaces the target and does not append to it.
    std::string out = "old";
    intToStringInto(-42, out);
    EXPECT_EQ(out, "-42");
    EXPECT_FLOAT_EQ(stringToFloat("2.5x"), 2.5f);
    EXPECT_EQ(stringToFloat(""), 0.0f);
}

TEST(LegacyText, StringToInt)
{
    // Leading spaces and a sign are accepted, and reading stops at the first character that is not
    // a digit. Values out of range are held at the int limits, even when they are too long for 64
    // bits.
    const std::pair<std::string, int> rows[] = {
        {"  -12abc", -12}, {"", 0}, {"abc", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"+7", 7}, {"99999999999999999999999", INT_MAX},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(stringToInt(text), expected) << text;
}

TEST(LegacyText, FormatToStringCutsAt999)
{
    const std::string long_text(1500, 'x');
    std::string out;
    formatToString(out, "%s", long_text.c_str());
    // The limit of 999 applies to what one call formats, not to the target string: the append
    // below brings it to 999 + 1 = 1000.
    EXPECT_EQ(out.size(), 999u);
    appendFormat(out, "%d", 5);
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(out.back(), '5');
}

// --- Delimited files ----------------------------------------------------------------

class LegacyTextFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder / name;
        // Binary mode keeps the CR and LF bytes exactly as given. The stream is a temporary, so
        // the file is closed before the path is returned to the reader.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testsupport::TempFolder folder;
};

TEST_F(LegacyTextFiles, TsvRows)
{
    // The same two rows must come from CRLF and from bare CR line ends. The doubled tab adds no
    // empty field, and the blank line and the line starting with a semicolon add no row.
    const std::vector<std::vector<std::string>> expected = {{"a", "b"}, {"c"}};
    EXPECT_EQ(readTsvFile(write("crlf.tsv", "a\t\tb\r\n;note\r\n\r\nc\n")), expected);
    EXPECT_EQ(readTsvFile(write("cr.tsv", "a\t\tb\r;note\r\rc\r")), expected);
}

TEST_F(LegacyTextFiles, NoRows)
{
    EXPECT_TRUE(readTsvFile(folder / "missing.tsv").empty());
    EXPECT_TRUE(readTsvFile(write("empty.tsv", "")).empty());
    EXPECT_TRUE(readTsvFile(write("blank.tsv", "\n\r\n\n")).empty());
    EXPECT_TRUE(readTsvFile(write("comments.tsv", ";\n;a\tb\n")).empty());
    // A folder given as the file, like a missing file or an empty name, yields no rows instead of
    // an error.
    EXPECT_TRUE(readTsvFile(folder.path()).empty());
    EXPECT_TRUE(readTsvFile("").empty());
    // An empty field separator also gives no rows, although the file has content.
    EXPECT_TRUE(readDelimitedFile(write("x.tsv", "a"), "", "\n", ";").empty());
}

TEST_F(LegacyTextFiles, UnreadableFileGivesNoRows)
{
    // Root ignores the permission bits removed below, so the file would still open and the check
    // would fail for no good reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = write("locked.tsv", "a\tb\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    EXPECT_TRUE(readTsvFile(path).empty());
}

TEST_F(LegacyTextFiles, OddBytesAndLongLines)
{
    // The length of 5 is needed because the literal holds a zero byte; without it the string would
    // end after the first letter. The reader must carry that byte through.
    const std::string odd = std::string("a\0b\t\xFF", 5) + "\n";
    const auto rows = readTsvFile(write("odd.tsv", odd));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Lines{std::string("a\0b", 3), "\xFF"}));

    // One line of 1048576 characters with no line end: it must come back whole, neither cut at a
    // buffer size nor dropped for its missing newline.
    const std::string big(1 << 20, 'q');
    const auto long_rows = readTsvFile(write("long.tsv", big));
    ASSERT_EQ(long_rows.size(), 1u);
    EXPECT_EQ(long_rows[0][0].size(), big.size());
}

TEST_F(LegacyTextFiles, CsvDropsEmptyFields)
{
    EXPECT_EQ(readCsvFile(write("a.csv", "x,,y\n")), (std::vector<std::vector<std::string>>{{"x", "y"}}));
}

// --- Wrapping -----------------------------------------------------------------------

class LegacyTextWrap : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { init_game_variables(); }
};

TEST_F(LegacyTextWrap, UsesTheFontWidths)
{
    EXPECT_EQ(glyphWidth(' '), 5);
    EXPECT_EQ(glyphWidth('a'), 7);
    EXPECT_EQ(glyphWidth('f'), 5);
    EXPECT_EQ(glyphWidth('i'), 4);
    EXPECT_EQ(glyphWidth('l'), 3);
    // Line ends and bytes above ASCII have width 0, so they add nothing to a line's measured
    // width.
    EXPECT_EQ(glyphWidth('\n'), 0);
    EXPECT_EQ(glyphWidth('\xE9'), 0);
}

TEST_F(LegacyTextWrap, Table)
{
    struct Row {
        std::string text;
        int width;
        Lines expected;
    };
    // Separators stay on the line they end, CR and LF are split into two lines, and a text ending
    // in LF yields a last empty line. The pieces cdef, ghij and kl agree with a fallback width of
    // 35 - 12 = 23; at a width of 12 that leaves 0, so the word stays whole.
    const Row rows[] = {
        {"abc def", 35, {"abc ", "def"}},
        {"ab\r\ncd", 100, {"ab\r", "\n", "cd"}},
        {"ab\n", 100, {"ab\n", ""}},
        {"", 100, {""}},
        {"abcdefghij", 35, {"abcde", "fghij"}},
        {"ab cdefghijkl", 35, {"ab ", "cdef", "ghij", "kl", ""}},
        // Narrower than a glyph: only line ends break.
        {"abc\nde", 11, {"abc\n", "de"}},
        {"abc", 0, {"abc"}},
        {"abc", -5, {"abc"}},
        // A long word with a fallback width of 0 or less stays whole.
        {"a bcdefgh", 12, {"a ", "bcdefgh", ""}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(wrapText(row.text, row.width), row.expected) << row.text << " at " << row.width;
}

TEST_F(LegacyTextWrap, SplitByWidth)
{
    Lines lines;
    splitByWidth("abcdefghij", 23, lines);
    EXPECT_EQ(lines, (Lines{"abcd", "efgh", "ij"}));
    Lines none;
    // The three calls share one vector, as splitByWidth appends its pieces. A width of 0 or less
    // and an empty text add nothing.
    splitByWidth("abc", 0, none);
    splitByWidth("abc", -5, none);
    splitByWidth("", 10, none);
    EXPECT_TRUE(none.empty());
    Lines single;
    // A glyph wider than the limit still forms a piece of its own: "a" is 7 wide against 1. Each
    // step takes at least one character, so the split comes to an end.
    splitByWidth("ab", 1, single);
    EXPECT_EQ(single, (Lines{"a", "b"}));
}

// Apart from dropped separators and trimmed spaces, every character of the
// text comes out, in order.
TEST_F(LegacyTextWrap, LosesNoCharacter)
{
    // Holds the byte values 1 to 255 except space, CR and LF, 252 characters in one word, many of
    // them with no width.
    std::string odd;
    for (int c = 1; c < 256; ++c)
        if (c != ' ' && c != '\r' && c != '\n')
            odd += static_cast<char>(c);
    const std::string texts[] = {std::string(10000, 'w'), std::string(50, '\n'), "a\r\nb\r\nc", odd};
    for (const std::string& text : texts) {
        // The widths include 0, a negative one and the values around 12, where wrapping changes
        // from line ends only to breaking by width.
        for (const int width : {0, -5, 1, 11, 12, 13, 35, 180}) {
            std::string joined;
            for (const std::string& line : wrapText(text, width))
                joined += line;
            EXPECT_EQ(joined, text) << "width " << width << " size " << text.size();
        }
    }
}

// --- Help tips ----------------------------------------------------------------------

std::vector<std::string> suggested;

// The hook is set as a plain function pointer, which cannot carry state, so the lines are
// collected in a variable at namespace scope.
void recordSuggest(const std::string& line) { suggested.push_back(line); }

// The tips land in the game text log, one line each in the text palette's
// entry 4; the eighteenth call prints nothing and runs "/suggest".
TEST(LegacyText, HelpTipsRotateThroughTheGameTextLog)
{
    clear_text_log();
    // Wide enough that a tip does not wrap, so the number of log lines equals the number of tips.
    // The log, the counter and the hook are global and are put back at the end.
    set_text_log_width(2000);
    suggested.clear();
    resetHelpTipCounterForTesting();
    setSuggestCommandHookForTesting(&recordSuggest);
    for (int i = 0; i < 17; ++i)
        showHelpTip();
    const Lines printed = testsupport::logLines();
    ASSERT_EQ(printed.size(), 17u);
    EXPECT_EQ(printed.front(), "[Help Tip 1] The TAB key allows you view the ship's control panels.");
    EXPECT_EQ(printed[2], "[Help Tip 3] /S <Message>    Shouts a message to all players online.");
    EXPECT_EQ(printed.back(), "[Help Tip 17] BACKSPACE Toggles through nearby ships.");
    for (std::size_t back = 0; back < printed.size(); ++back)
        EXPECT_EQ(testsupport::logColor(back, 0), sf::Color(85, 170, 255, 255)) << back;
    EXPECT_TRUE(suggested.empty());

    // The eighteenth call adds no log line, so the count stays at 17, and it hands the command to
    // the hook instead.
    showHelpTip();
    EXPECT_EQ(testsupport::logLines().size(), 17u);
    EXPECT_EQ(suggested, (Lines{"/suggest"}));

    // The nineteenth call starts the round again: the log grows to 17 + 1 = 18 lines, and the
    // newest one equals the first tip.
    showHelpTip();
    ASSERT_EQ(testsupport::logLines().size(), 18u);
    EXPECT_EQ(testsupport::logLine(), printed.front());

    // Removed so that tips shown by later tests do not write into this file's list.
    setSuggestCommandHookForTesting(nullptr);
    resetHelpTipCounterForTesting();
    reset_text_log_for_testing();
}

} // namespace
