/*
 * Runs the Trellum text functions over tables of inputs and expected results. A typical test loops
 * over its rows, names the row in a SCOPED_TRACE so that a failure shows which one broke, and
 * calls the byte function. It then widens the same input and expected text with platform::widen
 * and calls the W function, so one row holds both forms to the same behaviour. Number formatting
 * is also run with a locale built here from two punctuation facets, because the default '.' and
 * ',' alone would not show whether a passed locale is used.
 */
#include "trellum/text.h"
#include "trellum/text_locale.h"

#include "platform/wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using WStrings = std::vector<std::wstring>;

// Widens element by element, keeping order and empty strings, so a list of expected pieces can be
// compared directly with the result of a W function.
WStrings widenAll(const Strings& texts)
{
    WStrings out;
    for (const std::string& t : texts)
        out.push_back(platform::widen(t));
    return out;
}

// Punctuation of a locale that writes 1.234.567,5 (grouping by three).
class CommaPointPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte has the value 3, not the character '3'. The last group size repeats, so 1234567 is
    // grouped as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// The wide facet has to exist beside the narrow one: a locale looks up numpunct<char> and
// numpunct<wchar_t> separately, and with only the first installed the W functions would still see
// the classic punctuation.
class CommaPointPunctW : public std::numpunct<wchar_t> {
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // Group sizes are a narrow std::string even in the wide facet; only the point and the
    // separator are wide.
    std::string do_grouping() const override { return "\3"; }
};

// Starts from the classic locale and replaces just the two punctuation facets. The inner
// constructor adds the narrow one, the outer the wide one.
std::locale commaPointLocale()
{
    // The locale owns the facets and deletes them when its last copy is gone, since they are
    // created with the default reference count of 0. They must therefore come from new and must
    // not be deleted here.
    return std::locale(std::locale(std::locale::classic(), new CommaPointPunct), new CommaPointPunctW);
}

} // namespace

TEST(TrellumText, PrefixSuffixContains)
{
    struct Row {
        std::string text, part;
        bool starts, ends, has;
    };
    // An empty part counts as found at the start, at the end and inside of any text, even an empty
    // one. "abcd" is longer than "abc" and must give false without reading past the end of the
    // text.
    const Row rows[] = {
        {"abc", "", true, true, true},       {"abc", "ab", true, false, true}, {"abc", "bc", false, true, true},
        {"abc", "abcd", false, false, false}, {"", "", true, true, true},      {"abc", "b", false, false, true},
        {"abc", "x", false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + " / " + r.part);
        EXPECT_EQ(Trellum::startsWith(r.text, r.part), r.starts);
        EXPECT_EQ(Trellum::endsWith(r.text, r.part), r.ends);
        EXPECT_EQ(Trellum::contains(r.text, r.part), r.has);
        const std::wstring text = platform::widen(r.text), part = platform::widen(r.part);
        EXPECT_EQ(Trellum::startsWithW(text, part), r.starts);
        EXPECT_EQ(Trellum::endsWithW(text, part), r.ends);
        EXPECT_EQ(Trellum::containsW(text, part), r.has);
    }
}

TEST(TrellumText, IsInt32)
{
    struct Row {
        std::string text;
        bool expected;
    };
    // The limits are tested on both sides: 2147483647 passes and 2147483648 does not. Leading
    // zeros are accepted, but length counts as well: "0999999999" with ten digits passes, while
    // "00000000000" with eleven fails although its value is 0. A minus sign is allowed, even in
    // "-0"; a plus sign, blanks at either end and a lone "-" are not.
    const Row rows[] = {
        {"2147483647", true},  {"-2147483648", true}, {"007", true},          {"-0", true},
        {"0", true},           {"000000000", true},   {"1999999999", true},   {"0999999999", true},
        {"-2147483647", true}, {"2147483648", false}, {"-2147483649", false}, {"+1", false},
        {" 1", false},         {"1 ", false},         {"", false},            {"-", false},
        {"00000000000", false}, {"3000000000", false}, {"1a", false},          {"99999999999", false},
        {"0002147483647", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Trellum::isInt32(r.text), r.expected);
        EXPECT_EQ(Trellum::isInt32W(platform::widen(r.text)), r.expected);
    }
    // A widened non-ASCII byte is no digit.
    EXPECT_FALSE(Trellum::isInt32W(std::wstring(L"1") + platform::widenByte('\xB2')));
}

TEST(TrellumText, CharacterClasses)
{
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // Where char is signed, bytes from 0x80 up become negative here, so a function that only
        // tests c < 0x80 would wrongly call them ASCII.
        const char c = static_cast<char>(b);
        const wchar_t w = platform::widenByte(c);
        const bool ascii = b < 0x80;
        // Printable runs from the space, 0x20, to the tilde, 0x7E. 0x7F is therefore ASCII but not
        // printable, which keeps the two classes apart at the upper end.
        const bool printable = b >= 0x20 && b <= 0x7E;
        EXPECT_EQ(Trellum::isAscii(c), ascii);
        EXPECT_EQ(Trellum::isNonAscii(c), !ascii);
        EXPECT_EQ(Trellum::isAsciiW(w), ascii);
        EXPECT_EQ(Trellum::isNonAsciiW(w), !ascii);
        EXPECT_EQ(Trellum::isPrintable(c), printable);
        EXPECT_EQ(Trellum::isNonPrintable(c), !printable);
        EXPECT_EQ(Trellum::isPrintableW(w), printable);
        EXPECT_EQ(Trellum::isNonPrintableW(w), !printable);
    }
    // Wide units above one byte are neither ASCII nor printable.
    for (wchar_t w : {wchar_t(0x100), wchar_t(0x20AC), wchar_t(0xFFE9), wchar_t(0xFFFF)}) {
        // The cast makes the trace show the code as a number.
        SCOPED_TRACE(static_cast<int>(w));
        EXPECT_FALSE(Trellum::isAsciiW(w));
        EXPECT_FALSE(Trellum::isPrintableW(w));
    }
}

TEST(TrellumText, SplitAndJoin)
{
    struct SplitRow {
        std::string text, separators;
        Strings pieces;
    };
    // The separators are a set of characters, not one string: "; " cuts "a;b c" at both the
    // semicolon and the space. Empty pieces are dropped, so ",a,,b," gives just "a" and "b", and
    // ",,," gives nothing. With no separators the whole text is one piece, but an empty text still
    // gives an empty list.
    const SplitRow splits[] = {
        {",a,,b,", ",", {"a", "b"}},     {"a,,b,", ",", {"a", "b"}}, {"a;b c", "; ", {"a", "b", "c"}},
        {"", ",", {}},                   {"abc", "", {"abc"}},        {",,,", ",", {}},
        {"a--b", "--", {"a", "b"}},      {"x", ",", {"x"}},
    };
    for (const SplitRow& r : splits) {
        SCOPED_TRACE(r.text + " by " + r.separators);
        EXPECT_EQ(Trellum::split(r.text, r.separators), r.pieces);
        EXPECT_EQ(Trellum::splitW(platform::widen(r.text), platform::widen(r.separators)), widenAll(r.pieces));
    }

    struct JoinRow {
        Strings parts;
        std::string separator, expected;
    };
    // The rows follow one rule: a separator comes after a part if that part is not empty and not
    // the last in the list. So {"a", "", "b"} gives "a,b" with a single comma, {"", "b"} gives no
    // leading comma, and {"a", ""} keeps the one after "a". Joining is thus not an exact inverse
    // of splitting.
    const JoinRow joins[] = {
        {{"a", "", "b"}, ",", "a,b"}, {{"", "b"}, ",", "b"},   {{"a", ""}, ",", "a,"},
        {{}, ",", ""},                {{"a", "b", "c"}, ", ", "a, b, c"}, {{"a", "", ""}, "-", "a-"},
    };
    for (const JoinRow& r : joins) {
        SCOPED_TRACE(r.expected);
        EXPECT_EQ(Trellum::join(r.parts, r.separator), r.expected);
        EXPECT_EQ(Trellum::joinW(widenAll(r.parts), platform::widen(r.separator)), platform::widen(r.expected));
    }
}

TEST(TrellumText, Trim)
{
    struct Row {
        std::string text, extra, left, right, both;
    };
    // The extra characters are added to the white space, and both are removed as one set: from "x,
    // " with "," the right trim takes the space and then the comma. Trimming stops at the first
    // character outside the set, so "1.500" with "0" loses its last two zeros but nothing on the
    // left, and "0100" becomes "100", "01" or "1" depending on the side.
    const Row rows[] = {
        {"\t x \r\n", "", "x \r\n", "\t x", "x"},
        {"xxx", "x", "", "", ""},
        {"1.500", "0", "1.500", "1.5", "1.5"},
        {"x, ", ",", "x, ", "x", "x"},
        {"", "", "", "", ""},
        {" \f\n\r\t\v", "", "", "", ""},
        {"0100", "0", "100", "01", "1"},
        {"  a b  ", "", "a b  ", "  a b", "a b"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + " | " + r.extra);
        EXPECT_EQ(Trellum::trimLeft(r.text, r.extra), r.left);
        EXPECT_EQ(Trellum::trimRight(r.text, r.extra), r.right);
        EXPECT_EQ(Trellum::trim(r.text, r.extra), r.both);
        const std::wstring text = platform::widen(r.text), extra = platform::widen(r.extra);
        EXPECT_EQ(Trellum::trimLeftW(text, extra), platform::widen(r.left));
        EXPECT_EQ(Trellum::trimRightW(text, extra), platform::widen(r.right));
        EXPECT_EQ(Trellum::trimW(text, extra), platform::widen(r.both));
    }
    // A widened byte is not white space, and white space stays part of every extra set.
    const std::wstring e = std::wstring(1, platform::widenByte('\xE9'));
    EXPECT_EQ(Trellum::trimW(L" " + e + L" "), e);
    // With the same character in the extra set, the spaces and the character all go and nothing is
    // left; without it, as above, the character stops the trim from both sides.
    EXPECT_EQ(Trellum::trimW(L" " + e + L" ", e), L"");
}

TEST(TrellumText, ReplaceAll)
{
    struct Row {
        std::string search, replacement, subject, expected;
    };
    // Text that was put in is not searched again: "a" to "aa" turns "aaa" into six letters and
    // ends, and "ab" to "b" turns "aab" into "ab", leaving the new match alone. An empty search
    // text matches nothing and returns the subject unchanged. The "\\n" row looks for a backslash
    // followed by n and puts in a real line feed.
    const Row rows[] = {
        {"a", "aa", "aaa", "aaaaaa"}, {"ab", "b", "aab", "ab"},  {"", "x", "abc", "abc"},
        {"\\n", "\n", "a\\nb\\n", "a\nb\n"}, {"x", "", "axbxc", "abc"}, {"abc", "z", "ab", "ab"},
        {"b", "bb", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.subject);
        EXPECT_EQ(Trellum::replaceAll(r.search, r.replacement, r.subject), r.expected);
        // The subject comes last, after the search text and the replacement. All three are
        // strings, so a swapped pair would still compile.
        EXPECT_EQ(Trellum::replaceAllW(platform::widen(r.search), platform::widen(r.replacement),
                                       platform::widen(r.subject)),
                  platform::widen(r.expected));
    }

    struct ListRow {
        Strings searches, replacements;
        std::string subject, expected;
    };
    // The pairs are applied in order, each to the result of the one before. With a to b and then b
    // to c, "a" ends as "c"; with the pairs the other way round, "ab" goes through "ac" to "bc".
    // Lists of different length leave the subject as it is, even where a first pair could be
    // formed.
    const ListRow lists[] = {
        {{"a", "b"}, {"b", "c"}, "a", "c"},   {{"b", "a"}, {"c", "b"}, "ab", "bc"},
        {{}, {}, "a", "a"},                   {{"a"}, {}, "a", "a"},
        {{}, {"b"}, "a", "a"},                {{"a", "b"}, {"x"}, "ab", "ab"},
    };
    for (const ListRow& r : lists) {
        SCOPED_TRACE(r.subject + " -> " + r.expected);
        EXPECT_EQ(Trellum::replaceAllList(r.searches, r.replacements, r.subject), r.expected);
        EXPECT_EQ(Trellum::replaceAllListW(widenAll(r.searches), widenAll(r.replacements),
                                           platform::widen(r.subject)),
                  platform::widen(r.expected));
    }
}

TEST(TrellumText, Strip)
{
    struct Row {
        std::string text, ascii, printable;
    };
    // The first row ends in the two UTF-8 bytes of one accented letter, and both must go. Tab,
    // 0x7F and 0x01 are ASCII and survive the first function but not the second. The literals are
    // split after \x7F because a hex escape takes in every hex digit that follows, and "c" is one.
    const Row rows[] = {
        {"a\xC3\xA9", "a", "a"},
        {"a\tb\x7F" "c\x01", "a\tb\x7F" "c\x01", "abc"},
        {"\xFF\x80", "", ""},
        {"", "", ""},
        {"Plain text ~!", "Plain text ~!", "Plain text ~!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The strip functions change their argument in place, so each needs a fresh copy of the
        // row's text.
        std::string a = r.text, p = r.text;
        Trellum::stripNonAscii(a);
        Trellum::stripNonPrintable(p);
        EXPECT_EQ(a, r.ascii);
        EXPECT_EQ(p, r.printable);
        std::wstring wa = platform::widen(r.text), wp = platform::widen(r.text);
        Trellum::stripNonAsciiW(wa);
        Trellum::stripNonPrintableW(wp);
        EXPECT_EQ(wa, platform::widen(r.ascii));
        EXPECT_EQ(wp, platform::widen(r.printable));
    }
    // The pieces are split for the same reason: L"\x20AC" followed directly by b would be read as
    // one longer escape.
    std::wstring w = L"a\x20AC" L"b\x00E9" L"c";
    Trellum::stripNonAsciiW(w);
    EXPECT_EQ(w, L"abc");
}

TEST(TrellumText, CaseMapping)
{
    struct Row {
        std::string text, lower, upper, cap, decap;
    };
    // Only the ASCII letters change case. The characters @ [ ` { lie directly beside the two
    // letter ranges and catch a bound that is off by one. Capitalizing looks at the first
    // character alone: with a byte such as 0xE9 or a digit in front, it does not move on to the
    // next letter.
    const Row rows[] = {
        {"", "", "", "", ""},
        {"a", "a", "A", "A", "a"},
        {"Z", "z", "Z", "Z", "z"},
        {"hello World", "hello world", "HELLO WORLD", "Hello World", "hello World"},
        {"\xE9" "a", "\xE9" "a", "\xE9" "A", "\xE9" "a", "\xE9" "a"},
        {"\xC9\xE9@[`{", "\xC9\xE9@[`{", "\xC9\xE9@[`{", "\xC9\xE9@[`{", "\xC9\xE9@[`{"},
        {"1abc", "1abc", "1ABC", "1abc", "1abc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Trellum::toLower(r.text), r.lower);
        EXPECT_EQ(Trellum::toUpper(r.text), r.upper);
        EXPECT_EQ(Trellum::capitalize(r.text), r.cap);
        EXPECT_EQ(Trellum::decapitalize(r.text), r.decap);
        const std::wstring w = platform::widen(r.text);
        EXPECT_EQ(Trellum::toLowerW(w), platform::widen(r.lower));
        EXPECT_EQ(Trellum::toUpperW(w), platform::widen(r.upper));
        EXPECT_EQ(Trellum::capitalizeW(w), platform::widen(r.cap));
        EXPECT_EQ(Trellum::decapitalizeW(w), platform::widen(r.decap));
    }
    // Every byte from 0x80 up passes unchanged, in both forms.
    for (int b = 0x80; b < 0x100; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(Trellum::toUpper(std::string(1, c)), std::string(1, c));
        EXPECT_EQ(Trellum::toLower(std::string(1, c)), std::string(1, c));
        const std::wstring w(1, platform::widenByte(c));
        EXPECT_EQ(Trellum::toUpperW(w), w);
        EXPECT_EQ(Trellum::toLowerW(w), w);
    }
    // The low byte of 0xFFE9 is 0xE9; the whole unit must come back, neither mapped nor cut down
    // to a byte.
    EXPECT_EQ(Trellum::toUpperW(std::wstring(1, wchar_t(0xFFE9))), std::wstring(1, wchar_t(0xFFE9)));
}

TEST(TrellumText, CapitalizeWords)
{
    struct Row {
        std::string text, separators, cap, decap;
    };
    // Words are cut at any one of the separator characters, but put together again with the whole
    // separator string: "a-b c" with " -" becomes "A -B -C". Empty words disappear, so a double
    // space shrinks to one and a text of only spaces becomes empty. Without separators the text
    // counts as a single word.
    const Row rows[] = {
        {"hello  world", " ", "Hello World", "hello world"},
        {"hello world-wide", " -", "Hello -World -Wide", "hello -world -wide"},
        {"a-b c", " -", "A -B -C", "a -b -c"},
        {"", " ", "", ""},
        {"hello world", "", "Hello world", "hello world"},
        {"Big Top", " ", "Big Top", "big top"},
        {"  ", " ", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + " | " + r.separators);
        EXPECT_EQ(Trellum::capitalizeWords(r.text, r.separators), r.cap);
        EXPECT_EQ(Trellum::decapitalizeWords(r.text, r.separators), r.decap);
        const std::wstring w = platform::widen(r.text), s = platform::widen(r.separators);
        EXPECT_EQ(Trellum::capitalizeWordsW(w, s), platform::widen(r.cap));
        EXPECT_EQ(Trellum::decapitalizeWordsW(w, s), platform::widen(r.decap));
    }
}

TEST(TrellumText, PluralAndRepeat)
{
    struct Row {
        long long count;
        std::string expected;
    };
    // The sign is ignored, so -1 takes the singular like 1, while 0 takes the plural.
    const Row rows[] = {{1, "Unit"}, {-1, "Unit"}, {0, "Units"}, {2, "Units"}, {-2, "Units"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        EXPECT_EQ(Trellum::plural(static_cast<int>(r.count), "Unit", "s"), r.expected);
        EXPECT_EQ(Trellum::plural(r.count, "Unit", "s"), r.expected);
        EXPECT_EQ(Trellum::pluralW(r.count, L"Unit", L"s"), platform::widen(r.expected));
    }
    // The lowest value has no positive counterpart in long long, so negating it to get its size
    // would overflow.
    EXPECT_EQ(Trellum::plural(std::numeric_limits<long long>::min(), "Unit", "s"), "Units");
    // 2^32 + 1 is not 1, even though its low 32 bits are.
    EXPECT_EQ(Trellum::plural(4294967297LL, "Unit", "s"), "Units");

    EXPECT_EQ(Trellum::pluralUnsigned(1u, "Box", "es"), "Box");
    EXPECT_EQ(Trellum::pluralUnsigned(0u, "Box", "es"), "Boxes");
    // With all 32 bits set this value would turn into -1 in a signed int, and -1 takes the
    // singular. The plural shows that the count stays unsigned.
    EXPECT_EQ(Trellum::pluralUnsigned(4294967295u, "Box", "es"), "Boxes");
    EXPECT_EQ(Trellum::pluralUnsigned(1ULL, "Box", "es"), "Box");
    EXPECT_EQ(Trellum::pluralUnsigned(4294967297ULL, "Box", "es"), "Boxes");
    EXPECT_EQ(Trellum::pluralUnsignedW(1ULL, L"Box", L"es"), L"Box");
    EXPECT_EQ(Trellum::pluralUnsignedW(2ULL, L"Box", L"es"), L"Boxes");

    struct RepeatRow {
        std::string text;
        int count;
        std::string expected;
    };
    // A count of zero or less gives an empty text. The lowest int is included because it cannot be
    // negated, and turned into an unsigned size it would be huge.
    const RepeatRow repeats[] = {
        {"ab", 3, "ababab"}, {"ab", -3, ""}, {"ab", 0, ""}, {"ab", 1, "ab"}, {"", 5, ""},
        {"-", std::numeric_limits<int>::min(), ""},
    };
    for (const RepeatRow& r : repeats) {
        SCOPED_TRACE(r.count);
        EXPECT_EQ(Trellum::repeat(r.text, r.count), r.expected);
        EXPECT_EQ(Trellum::repeatW(platform::widen(r.text), r.count), platform::widen(r.expected));
    }
}

TEST(TrellumText, FormatByteSize)
{
    struct Row {
        unsigned long long bytes;
        bool decimal;
        std::string expected;
    };
    const unsigned long long max = std::numeric_limits<unsigned long long>::max();
    // The flag picks steps of 1000 instead of 1024: 1536 bytes are 1.50 or, from 1.536, 1.54
    // KByte. The unit is chosen before rounding, so 1048575, one byte short of a MByte, shows as
    // 1024.00 KByte. The largest 64-bit value is just under 2^64, which gives 16 times 2^60 or
    // 18.45 times 10^18.
    const Row rows[] = {
        {0, false, "0.00 Byte"},          {1023, false, "1023.00 Byte"},     {1024, false, "1.00 KByte"},
        {1536, false, "1.50 KByte"},      {1536, true, "1.54 KByte"},        {1048576, false, "1.00 MByte"},
        {1048575, false, "1024.00 KByte"}, {999, true, "999.00 Byte"},       {1000, true, "1.00 KByte"},
        {max, false, "16.00 EByte"},      {max, true, "18.45 EByte"},        {1ULL << 40, false, "1.00 TByte"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        EXPECT_EQ(Trellum::formatByteSize(r.bytes, r.decimal), r.expected);
        EXPECT_EQ(Trellum::formatByteSizeW(r.bytes, r.decimal), platform::widen(r.expected));
        // The binary function has no flag, so it can be compared only with rows that use 1024.
        if (!r.decimal) {
            EXPECT_EQ(Trellum::formatByteSizeBinary(r.bytes), r.expected);
        }
    }
}

TEST(TrellumText, NumberPunctuation)
{
    EXPECT_EQ(Trellum::decimalPoint(), '.');
    EXPECT_EQ(Trellum::thousandsSeparator(), ',');
    EXPECT_EQ(Trellum::decimalPointW(), L'.');
    EXPECT_EQ(Trellum::thousandsSeparatorW(), L',');
    // From here on the locale is passed in, and point and comma must change places in both
    // character widths.
    const std::locale other = commaPointLocale();
    EXPECT_EQ(Trellum::decimalPoint(other), ',');
    EXPECT_EQ(Trellum::thousandsSeparator(other), '.');
    EXPECT_EQ(Trellum::decimalPointW(other), L',');
    EXPECT_EQ(Trellum::thousandsSeparatorW(other), L'.');
}

TEST(TrellumText, FormatNumber)
{
    struct Row {
        std::string number;
        unsigned int decimals;
        std::string expected;
    };
    // The decimals are a minimum: "1234567.5" is padded to .50, but "3.14159" keeps all its
    // digits. Trailing zeros of the input are dropped first, so "+1234.1250" with 0 ends in .125.
    // Zero is always plain "0", with no sign or decimals. A number with an exponent comes back as
    // written, unless it overflows as 1e999 does. Leading blanks are accepted, but anything left
    // over at the end makes the text no number, which gives "0".
    const Row rows[] = {
        {"1234567.5", 2, "1,234,567.50"},
        {"-1234", 0, "-1,234"},
        {"12", 3, "12.000"},
        {"-0.000", 0, "0"},
        {"1e5", 0, "1e5"},
        {"2.5E-3", 4, "2.5E-3"},
        {"abc", 0, "0"},
        {"", 2, "0"},
        {"12abc", 0, "0"},
        {"12 ", 0, "0"},
        {"1e999", 0, "0"},
        {"+1234.1250", 0, "1,234.125"},
        {"123", 0, "123"},
        {"1234", 0, "1,234"},
        {"-123456", 1, "-123,456.0"},
        {"0.5", 0, "0.5"},
        {"3.14159", 2, "3.14159"},
        {"0", 2, "0"},
        {"-0", 0, "0"},
        {".5", 0, "0.5"},
        {"-.5", 0, "-0.5"},
        {"5.", 2, "5.00"},
        {" -123", 0, "-123"},
        {" 1234", 0, "1,234"},
        {"1234.", 0, "1,234"},
        {".12345", 0, "0.12345"},
        {" -123456", 0, "-123,456"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("'" + r.number + "'");
        EXPECT_EQ(Trellum::formatNumber(r.number, r.decimals), r.expected);
        EXPECT_EQ(Trellum::formatNumberW(platform::widen(r.number), r.decimals), platform::widen(r.expected));
    }

    // A locale with a decimal comma and a point between groups.
    const std::locale other = commaPointLocale();
    // Input is read with the punctuation of the locale too. "1.234" is therefore 1234 with a group
    // separator, while the point in "1234.5" is not followed by a group of three, which makes the
    // text no number.
    EXPECT_EQ(Trellum::formatNumber("1234567,5", 2, other), "1.234.567,50");
    EXPECT_EQ(Trellum::formatNumber("1.234", 0, other), "1.234");
    EXPECT_EQ(Trellum::formatNumber("1234.5", 0, other), "0");
    EXPECT_EQ(Trellum::formatNumberW(L"-9876,0", 1, other), L"-9.876,0");

    // A wide text with anything beyond ASCII is no number.
    EXPECT_EQ(Trellum::formatNumberW(std::wstring(L"12") + wchar_t(0xFF10), 0), L"0");
    // The low 16 bits of 0x10030 are 0x0030, the digit '0'. Cutting the character down before
    // testing it would read the text as 120.
    EXPECT_EQ(Trellum::formatNumberW(std::wstring(L"12") + wchar_t(0x10030), 0), L"0");
}

TEST(TrellumText, WrapText)
{
    struct Row {
        std::string text;
        unsigned int width;
        std::string separators;
        // A fill of 0 means no padding, so short lines keep their own length.
        char fill;
        Strings lines;
    };
    // The text is first cut at the separators; the resulting lines are trimmed, and empty ones
    // dropped. A line then breaks at white space, and only a word longer than the width is cut, as
    // "abcdefghij" at 4 into "abcd", "efgh" and "ij". Such a word starts on a line of its own: "ab
    // cdefghij" does not fill up the line of "ab". A fill pads to the width, "ccc" at 7 to
    // "ccc....". Width 0 turns off both wrapping and padding.
    const Row rows[] = {
        {"aaa bbb ccc", 7, "\n", 0, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 7, "\n", '.', {"aaa bbb", "ccc...."}},
        {"abcdefghij", 4, "\n", 0, {"abcd", "efgh", "ij"}},
        {"abcdefghij", 4, "\n", '-', {"abcd", "efgh", "ij--"}},
        {"abcdefgh", 4, "\n", 0, {"abcd", "efgh"}},
        {"abcdefghij xy", 4, "\n", 0, {"abcd", "efgh", "ij", "xy"}},
        {"ab cdefghij", 4, "\n", 0, {"ab", "cdef", "ghij"}},
        {"  short\n\nlines here \r\n", 20, "\r\n", 0, {"short", "lines here"}},
        {"one two\nthree", 5, "\n", '*', {"one**", "two**", "three"}},
        {"", 5, "\n", '.', {}},
        {" \t\n ", 5, "\n", 0, {}},
        {"a  b", 2, "\n", 0, {"a", "b"}},
        {"aaa bbb\nccc", 0, "\n", '.', {"aaa bbb", "ccc"}},
        {"x y z", 0, "", 0, {"x y z"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text + " @" + std::to_string(r.width));
        EXPECT_EQ(Trellum::wrapText(r.text, r.width, r.separators, r.fill), r.lines);
        EXPECT_EQ(Trellum::wrapTextW(platform::widen(r.text), r.width, platform::widen(r.separators),
                                     platform::widenByte(r.fill)),
                  widenAll(r.lines));
    }
}
