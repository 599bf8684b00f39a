/*
 * Pins down what convert gives for pairs of source and target types, including which exception a
 * bad text raises. Results are listed in tables: ROW evaluates an expression and keeps its source
 * text, checkRows compares the results, and CALL puts off an expression that has to throw until
 * EXPECT_THROW runs it. Two rules run through the tables: long counts as a 32-bit value even where
 * the platform's type is wider, and wide characters count as 16-bit units. The casts and literal
 * suffixes in the rows choose the conversion under test, so changing one tests something else.
 */
#include "trellum/conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Trellum::convert;

namespace {

// Both values have the type T, which may be wider than the result under test: an int of -1 stays
// -1 in a long long row. The rows are brace-initialised, which refuses narrowing, so T must be
// able to hold every result type listed in its table.
template <typename T> struct Row {
    const char* what;
    T got;
    T expected;
};

template <typename T> void checkRows(const std::vector<Row<T>>& rows)
{
    for (const Row<T>& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got, row.expected);
    }
}

// Holds an expression that is expected to throw. Stored as a function, it does not run while the
// table is built.
struct Call {
    const char* what;
    std::function<void()> run;
};

// The expression is evaluated while the table is built, so an unexpected exception ends the test
// before any row is compared. An expression that should throw belongs in CALL.
#define ROW(expr, expected) {#expr, (expr), (expected)}
// The lambda captures nothing, so the expression can use constants and globals but no local
// variables of the test.
#define CALL(expr) {#expr, [] { (void)(expr); }}

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double infValue = std::numeric_limits<double>::infinity();

// A wide text from explicit 16-bit units.
std::wstring units(std::initializer_list<wchar_t> list) { return std::wstring(list); }

} // namespace

TEST(TrellumConvert, ToText)
{
    // Keeps the results of toString and convert<std::string> side by side, because the two must
    // agree for every source type.
    struct TextRow {
        const char* what;
        std::string got;
        std::string asConvert;
        std::string expected;
    };
#define TEXT_ROW(x, expected) {#x, Trellum::toString(x), convert<std::string>(x), (expected)}
    // A NUL character gives an empty text. A wide character keeps its low byte, so 0x20AC gives
    // 0xAC, and 0x100 gives a NUL and thus nothing. Long values are cut to 32 bits: 0x100000005
    // becomes 5 and 0x80000000 becomes -2147483648, while long long keeps its full range. A
    // floating value has six decimals before the zeros are dropped: 0.0000001 becomes "0.000000"
    // and then "0", and a negative one keeps its sign as "-0".
    const std::vector<TextRow> rows = {
        TEXT_ROW(true, "true"),
        TEXT_ROW(false, "false"),
        TEXT_ROW('a', "a"),
        TEXT_ROW('\0', ""),
        TEXT_ROW(static_cast<unsigned char>(0xE9), "\xE9"),
        TEXT_ROW(static_cast<wchar_t>(0x20AC), "\xAC"),
        TEXT_ROW(static_cast<wchar_t>(0x100), ""),
        TEXT_ROW(static_cast<short>(-32768), "-32768"),
        TEXT_ROW(static_cast<unsigned short>(65535), "65535"),
        TEXT_ROW(-5, "-5"),
        TEXT_ROW(std::numeric_limits<int>::min(), "-2147483648"),
        TEXT_ROW(4294967295u, "4294967295"),
        TEXT_ROW(0x100000005L, "5"),
        TEXT_ROW(0x80000000L, "-2147483648"),
        TEXT_ROW(0x1FFFFFFFFUL, "4294967295"),
        TEXT_ROW(std::numeric_limits<long long>::min(), "-9223372036854775808"),
        TEXT_ROW(std::numeric_limits<unsigned long long>::max(), "18446744073709551615"),
        // Floating values: "%f", then trailing zeros, then a trailing point.
        TEXT_ROW(1.5, "1.5"),
        TEXT_ROW(2.0, "2"),
        TEXT_ROW(3.0, "3"),
        TEXT_ROW(100.0, "100"),
        TEXT_ROW(0.0, "0"),
        TEXT_ROW(-0.25, "-0.25"),
        TEXT_ROW(1.0 / 3.0, "0.333333"),
        TEXT_ROW(3.14159265, "3.141593"),
        TEXT_ROW(1e20, "100000000000000000000"),
        TEXT_ROW(0.0000001, "0"),
        TEXT_ROW(-0.0000001, "-0"),
        TEXT_ROW(0.5f, "0.5"),
        TEXT_ROW(2.5L, "2.5"),
        TEXT_ROW(nanValue, "nan"),
        TEXT_ROW(-nanValue, "-nan"),
        TEXT_ROW(infValue, "inf"),
        TEXT_ROW(-infValue, "-inf"),
        TEXT_ROW("abc", "abc"),
        TEXT_ROW(std::string("x\xE9"), "x\xE9"),
        TEXT_ROW(L"a\x20AC", "a\xAC"),
        TEXT_ROW(units({L'a', 0xFFE9}), "a\xE9"),
    };
#undef TEXT_ROW
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got, row.expected);
        EXPECT_EQ(row.asConvert, row.got);
    }
    // The longest decimal text of a double comes back whole: 309 digits.
    const std::string longest = Trellum::toString(-std::numeric_limits<double>::max());
    // The minus sign makes it 310 characters. Before the trailing zeros are cut, the text also has
    // a point and six decimals, 317 in all, so a working buffer must have room for that.
    EXPECT_EQ(longest.size(), 310u);
    // Only the first 17 digits are compared, which is as many as a double needs to be told apart.
    EXPECT_EQ(longest.substr(0, 18), "-17976931348623157");
}

TEST(TrellumConvert, ToWideText)
{
    // A byte from 0x80 up is widened with its sign into a 16-bit unit, so 0xE9 becomes 0xFFE9,
    // even when it comes as unsigned char. A wide character is cut to its low 16 bits: 0x120AC
    // becomes 0x20AC. A zero character gives an empty text, as in the narrow case.
    checkRows<std::wstring>({
        ROW(convert<std::wstring>(true), L"true"),
        ROW(convert<std::wstring>(static_cast<char>(0xE9)), units({0xFFE9})),
        ROW(convert<std::wstring>(static_cast<unsigned char>(0xE9)), units({0xFFE9})),
        ROW(convert<std::wstring>('\0'), L""),
        ROW(convert<std::wstring>(static_cast<wchar_t>(0x20AC)), units({0x20AC})),
        ROW(convert<std::wstring>(static_cast<wchar_t>(0x120AC)), units({0x20AC})),
        ROW(convert<std::wstring>(static_cast<wchar_t>(0)), L""),
        ROW(convert<std::wstring>(-42), L"-42"),
        ROW(convert<std::wstring>(2.0), L"2"),
        ROW(convert<std::wstring>(-0.25f), L"-0.25"),
        ROW(convert<std::wstring>("a\xE9"), units({L'a', 0xFFE9})),
        ROW(convert<std::wstring>(std::string("z")), L"z"),
        ROW(convert<std::wstring>(L"xy"), L"xy"),
        ROW(convert<std::wstring>(std::wstring(1, static_cast<wchar_t>(0xFFFFFFE9))), units({0xFFE9})),
    });

    // Widening then narrowing gives every byte back.
    std::string bytes;
    // Starts at 0, so the text contains a NUL at its front; the conversion has to go by the length
    // of the string and not stop there.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const std::wstring wide = convert<std::wstring>(bytes);
    for (wchar_t u : wide)
        EXPECT_TRUE(u >= 0 && u <= 0xFFFF);
    // Works because narrowing takes the low byte: 0xE9 is widened to 0xFFE9 and comes back as
    // 0xE9.
    EXPECT_EQ(Trellum::toString(wide), bytes);
}

TEST(TrellumConvert, ToBool)
{
    // The same byte can differ by type: '\xE9' is false as plain char but true as unsigned char.
    // Wide characters are not narrowed first, so 0x16E is true although its low byte is 'n'. A
    // long is cut to 32 bits, which turns 0x100000000 into 0 and so false. NaN is true, as it does
    // not equal zero. Texts are compared whole and with case, so "0.00", " 0" and "FALSE" are
    // true, and so is "no", although the single character 'n' is false.
    checkRows<bool>({
        // Characters: control characters, space and the "no" marks are false.
        ROW(convert<bool>(' '), false),
        ROW(convert<bool>('\t'), false),
        ROW(convert<bool>('!'), false),
        ROW(convert<bool>('"'), true),
        ROW(convert<bool>('-'), false),
        ROW(convert<bool>('0'), false),
        ROW(convert<bool>('1'), true),
        ROW(convert<bool>('?'), false),
        ROW(convert<bool>('n'), false),
        ROW(convert<bool>('N'), false),
        ROW(convert<bool>('y'), true),
        ROW(convert<bool>('\x7F'), false),
        ROW(convert<bool>('\xE9'), false),
        ROW(convert<bool>(static_cast<unsigned char>(0xE9)), true),
        ROW(convert<bool>(static_cast<unsigned char>('n')), false),
        ROW(convert<bool>(static_cast<wchar_t>(0x20AC)), true),
        ROW(convert<bool>(static_cast<wchar_t>(0x16E)), true),
        ROW(convert<bool>(L'n'), false),
        // Numbers.
        ROW(convert<bool>(0), false),
        ROW(convert<bool>(-1), true),
        ROW(convert<bool>(0x100000000L), false),
        ROW(convert<bool>(5ULL), true),
        ROW(convert<bool>(0.0), false),
        ROW(convert<bool>(-0.0), false),
        ROW(convert<bool>(nanValue), true),
        ROW(convert<bool>(0.1f), true),
        // Texts: exactly six false words.
        ROW(convert<bool>("false"), false),
        ROW(convert<bool>("0"), false),
        ROW(convert<bool>(""), false),
        ROW(convert<bool>("0.0"), false),
        ROW(convert<bool>("0.000000"), false),
        ROW(convert<bool>("null"), false),
        ROW(convert<bool>("0.00"), true),
        ROW(convert<bool>("FALSE"), true),
        ROW(convert<bool>("False"), true),
        ROW(convert<bool>(" 0"), true),
        ROW(convert<bool>("no"), true),
        ROW(convert<bool>(std::string("0")), false),
        ROW(convert<bool>(L"false"), false),
        ROW(convert<bool>(std::wstring(L"0.000000")), false),
        ROW(convert<bool>(L"null "), true),
        ROW(convert<bool>(units({0x130})), true),
    });
}

TEST(TrellumConvert, ToCharacters)
{
    // As with the text rows, toChar and convert<char> must give the same result.
    struct CharRow {
        const char* what;
        char got;
        char asToChar;
        char expected;
    };
// The cast lets a row state its expected byte as a number such as 0xAC, which does not fit a
// signed char.
#define CHAR_ROW(x, expected) {#x, convert<char>(x), Trellum::toChar(x), static_cast<char>(expected)}
    // A bool becomes the digit '1' or '0', while a number is taken as a character code and held
    // between -128 and 127, so 300 gives 127. Values of unsigned int and long are first seen as
    // signed 32-bit numbers: 4294967295u is -1 and stays -1, and 0x100000041 becomes 0x41, 'A'. A
    // floating value outside the range of int, or NaN, first becomes the lowest int and so ends at
    // -128: 300.0f gives 127 but 1e10 gives -128. A text gives its first character, or 0 when it
    // is empty.
    const std::vector<CharRow> rows = {
        CHAR_ROW(true, '1'),
        CHAR_ROW(false, '0'),
        CHAR_ROW(static_cast<unsigned char>(200), -56),
        CHAR_ROW(static_cast<wchar_t>(0x20AC), 0xAC),
        CHAR_ROW(300, 127),
        CHAR_ROW(-300, -128),
        CHAR_ROW(static_cast<short>(-129), -128),
        CHAR_ROW(0x100000041L, 'A'),
        CHAR_ROW(300ULL, 127),
        CHAR_ROW(5ULL, 5),
        CHAR_ROW(static_cast<unsigned short>(200), 127),
        CHAR_ROW(200u, 127),
        CHAR_ROW(4294967295u, -1),
        CHAR_ROW(4294967295UL, -1),
        CHAR_ROW(2.9, 2),
        CHAR_ROW(-2.9, -2),
        CHAR_ROW(300.0f, 127),
        CHAR_ROW(1e10, -128),
        CHAR_ROW(nanValue, -128),
        CHAR_ROW("xyz", 'x'),
        CHAR_ROW("", 0),
        CHAR_ROW(std::string("q"), 'q'),
        CHAR_ROW(L"\x20AC", 0xAC),
        CHAR_ROW(std::wstring(), 0),
    };
#undef CHAR_ROW
    for (const CharRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got, row.expected);
        EXPECT_EQ(row.asToChar, row.got);
    }

    // Numbers are held between 0 and 255, again after the signed 32-bit step: 2147483647u gives
    // 255, but 2147483648u has turned negative and gives 0. An unsigned long long skips that step.
    // A character is not held but keeps its bits, so -56 becomes 200.
    checkRows<unsigned char>({
        ROW(convert<unsigned char>(true), '1'),
        ROW(convert<unsigned char>(static_cast<char>(-56)), 200),
        ROW(convert<unsigned char>(static_cast<wchar_t>(0x1FF)), 0xFF),
        ROW(convert<unsigned char>(-5), 0),
        ROW(convert<unsigned char>(300), 255),
        ROW(convert<unsigned char>(200u), 200),
        ROW(convert<unsigned char>(2147483647u), 255),
        ROW(convert<unsigned char>(2147483648u), 0),
        ROW(convert<unsigned char>(4294967295UL), 0),
        ROW(convert<unsigned char>(300ULL), 255),
        ROW(convert<unsigned char>(static_cast<unsigned short>(300)), 255),
        ROW(convert<unsigned char>(3.7), 3),
        ROW(convert<unsigned char>(300.5), 255),
        ROW(convert<unsigned char>(nanValue), 0),
        ROW(convert<unsigned char>("\xE9"), 0xE9),
        ROW(convert<unsigned char>(L""), 0),
    });

    // Numbers are held between 0 and 65535, but a wide character is cut to 16 bits: 70000 gives
    // 65535, while 0x120AC gives 0x20AC. A plain char is widened with its sign to 0xFFE9, whereas
    // an unsigned char stays 0xE9; for a wide string both give 0xFFE9.
    checkRows<wchar_t>({
        ROW(convert<wchar_t>(true), L'1'),
        ROW(convert<wchar_t>(static_cast<char>(0xE9)), 0xFFE9),
        ROW(convert<wchar_t>(static_cast<unsigned char>(0xE9)), 0xE9),
        ROW(convert<wchar_t>(static_cast<wchar_t>(0x120AC)), 0x20AC),
        ROW(convert<wchar_t>(300), 300),
        ROW(convert<wchar_t>(70000), 65535),
        ROW(convert<wchar_t>(-5), 0),
        ROW(convert<wchar_t>(70000u), 65535),
        ROW(convert<wchar_t>(std::numeric_limits<unsigned long long>::max()), 65535),
        ROW(convert<wchar_t>(65.9), 65),
        ROW(convert<wchar_t>(-3.0), 0),
        ROW(convert<wchar_t>(1e10), 0),
        ROW(convert<wchar_t>("\xE9x"), 0xFFE9),
        ROW(convert<wchar_t>(""), 0),
        ROW(convert<wchar_t>(L"\x20AC"), 0x20AC),
        ROW(convert<wchar_t>(std::wstring()), 0),
    });
}

TEST(TrellumConvert, NumbersToIntegers)
{
    // Named limits, because the literal 2147483648 does not fit an int and a minus sign in front
    // of it is applied only afterwards.
    constexpr long long int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr long long int64Min = std::numeric_limits<long long>::min();
    // Whole numbers wrap here and are not held at the limits as for characters: 70000 becomes
    // 70000 - 65536 = 4464 as a short. Long results stay in 32 bits, so 4294967295u gives -1. A
    // floating value is cut towards zero before its range is judged, so 2147483647.9 still fits.
    // Converted to short it goes through int first: NaN becomes the lowest int, whose low 16 bits
    // are 0. Unsigned long is cut to 32 bits before it is widened, which makes all ones 4294967295
    // as a long long.
    checkRows<long long>({
        ROW(convert<int>(true), 1),
        ROW(convert<int>(static_cast<char>(-1)), -1),
        ROW(convert<int>(static_cast<unsigned char>(255)), 255),
        ROW(convert<int>(static_cast<wchar_t>(0xFFE9)), 0xFFE9),
        ROW(convert<int>(static_cast<short>(-2)), -2),
        ROW(convert<int>(static_cast<unsigned short>(65535)), 65535),
        ROW(convert<int>(4294967295u), -1),
        ROW(convert<int>(0x100000005L), 5),
        ROW(convert<int>(0x1FFFFFFFFLL), -1),
        ROW(convert<int>(0x100000007ULL), 7),
        // Floating: truncated; NaN and out of range give -2147483648.
        ROW(convert<int>(2.9), 2),
        ROW(convert<int>(-2.9), -2),
        ROW(convert<int>(2147483647.9), 2147483647),
        ROW(convert<int>(-2147483648.9), int32Min),
        ROW(convert<int>(2147483648.0), int32Min),
        ROW(convert<int>(-2147483649.0), int32Min),
        ROW(convert<int>(nanValue), int32Min),
        ROW(convert<int>(infValue), int32Min),
        ROW(convert<int>(1e300L), int32Min),
        ROW(convert<long>(4294967295u), -1),
        ROW(convert<long>(0x80000000L), int32Min),
        ROW(convert<long>(0x100000005L), 5),
        ROW(convert<long>(-7.5f), -7),
        ROW(convert<long>(nanValue), int32Min),
        ROW(convert<short>(static_cast<char>(-1)), -1),
        ROW(convert<short>(static_cast<unsigned char>(200)), 200),
        ROW(convert<short>(70000), 4464),
        ROW(convert<short>(-70000), -4464),
        ROW(convert<short>(static_cast<wchar_t>(0xFFFF)), -1),
        ROW(convert<short>(70000.0), 4464),
        ROW(convert<short>(nanValue), 0),
        ROW(convert<long long>(static_cast<char>(-1)), -1),
        ROW(convert<long long>(4294967295u), 4294967295LL),
        ROW(convert<long long>(0xFFFFFFFFFFFFFFFFUL), 4294967295LL),
        ROW(convert<long long>(-1L), -1),
        ROW(convert<long long>(std::numeric_limits<unsigned long long>::max()), -1),
        ROW(convert<long long>(1e18), 1000000000000000000LL),
        ROW(convert<long long>(-2.5), -2),
        ROW(convert<long long>(-9223372036854775808.0), int64Min),
        ROW(convert<long long>(9223372036854775808.0), int64Min),
        ROW(convert<long long>(nanValue), int64Min),
    });

    constexpr unsigned long long all64 = std::numeric_limits<unsigned long long>::max();
    // Negative values wrap, so -1 and -1.0 give the largest value of the target. 5e9 as unsigned
    // long leaves 5000000000 - 4294967296 = 705032704. Signedness of the source decides the
    // widening: 0xFFFFFFFFL is a long, becomes -1 and fills all 64 bits, while 4294967295u keeps
    // its value. For unsigned long long, 1.8e19 is past the signed range but still fits; NaN and
    // 1e20 give 0.
    checkRows<unsigned long long>({
        ROW(convert<unsigned short>(static_cast<char>(-1)), 65535),
        ROW(convert<unsigned short>(static_cast<unsigned char>(200)), 200),
        ROW(convert<unsigned short>(70000), 4464),
        ROW(convert<unsigned short>(-1), 65535),
        ROW(convert<unsigned short>(static_cast<wchar_t>(0x120AC)), 0x20AC),
        ROW(convert<unsigned short>(70000.0), 4464),
        ROW(convert<unsigned short>(-1.0), 65535),
        ROW(convert<unsigned short>(nanValue), 0),
        ROW(convert<unsigned int>(true), 1),
        ROW(convert<unsigned int>(static_cast<char>(-1)), 4294967295u),
        ROW(convert<unsigned int>(static_cast<short>(-1)), 4294967295u),
        ROW(convert<unsigned int>(static_cast<wchar_t>(0xFFE9)), 0xFFE9),
        ROW(convert<unsigned int>(-1), 4294967295u),
        ROW(convert<unsigned int>(-1L), 4294967295u),
        ROW(convert<unsigned int>(0x100000007ULL), 7),
        ROW(convert<unsigned int>(3.9), 3),
        ROW(convert<unsigned int>(4294967295.0), 4294967295u),
        ROW(convert<unsigned int>(-1.0), 4294967295u),
        ROW(convert<unsigned int>(nanValue), 0),
        ROW(convert<unsigned int>(1e30), 0),
        ROW(convert<unsigned long>(0x100000001UL), 1),
        ROW(convert<unsigned long>(static_cast<short>(-1)), 4294967295u),
        ROW(convert<unsigned long>(5e9), 705032704),
        ROW(convert<unsigned long long>(static_cast<char>(-1)), all64),
        ROW(convert<unsigned long long>(-1L), all64),
        ROW(convert<unsigned long long>(0xFFFFFFFFL), all64),
        ROW(convert<unsigned long long>(4294967295u), 4294967295ULL),
        ROW(convert<unsigned long long>(-1LL), all64),
        ROW(convert<unsigned long long>(1.8e19), 18000000000000000000ULL),
        ROW(convert<unsigned long long>(-1.0), all64),
        ROW(convert<unsigned long long>(nanValue), 0),
        ROW(convert<unsigned long long>(1e20), 0),
    });
}

TEST(TrellumConvert, TextsToIntegers)
{
    // A text is read as decimal after leading spaces, up to the first character that does not
    // belong: "12abc" gives 12 and "0x1A" stops at the x with 0. A short read from text is held at
    // its limits, so "70000" gives 32767, although the number 70000 wraps to 4464.
    checkRows<long long>({
        // Only convert<int> forgives a text that does not begin with a number.
        ROW(convert<int>(""), 0),
        ROW(convert<int>("abc"), 0),
        ROW(convert<int>("12abc"), 12),
        ROW(convert<int>(" 42"), 42),
        ROW(convert<int>("0x1A"), 0),
        ROW(convert<int>("-"), 0),
        ROW(convert<int>("+"), 0),
        ROW(convert<int>(" "), 0),
        ROW(convert<int>("2147483647"), 2147483647),
        ROW(convert<int>("-2147483648"), -2147483648LL),
        ROW(convert<int>(std::string("-7")), -7),
        ROW(convert<int>(L"12abc"), 12),
        ROW(convert<int>(L""), 0),
        ROW(convert<int>(units({0xFF11})), 0),
        ROW(convert<long>(" 7x"), 7),
        ROW(convert<long>("2147483647"), 2147483647),
        ROW(convert<long>("-2147483648"), -2147483648LL),
        ROW(convert<short>("70000"), 32767),
        ROW(convert<short>("-70000"), -32768),
        ROW(convert<short>(L"-12"), -12),
        ROW(convert<long long>("9223372036854775807"), std::numeric_limits<long long>::max()),
        ROW(convert<long long>(std::wstring(L"-5")), -5),
    });

    // A minus sign is accepted and the value wraps: "-4294967295" gives 4294967296 - 4294967295 =
    // 1. An unsigned short is cut to 16 bits, not held, so "70000" gives 4464. The wide unit
    // 0x0135 reads as 5 because its low byte is the digit '5'.
    checkRows<unsigned long long>({
        ROW(convert<unsigned int>("-1"), 4294967295u),
        ROW(convert<unsigned int>("4294967295"), 4294967295u),
        ROW(convert<unsigned int>("-4294967295"), 1),
        ROW(convert<unsigned int>(" +5"), 5),
        ROW(convert<unsigned int>(L"-1"), 4294967295u),
        ROW(convert<unsigned long>("-1"), 4294967295u),
        ROW(convert<unsigned long>(std::string("12z")), 12),
        // A wide NUL-terminated text is narrowed before unsigned long reads it.
        ROW(convert<unsigned long>(L"\x0135"), 5),
        ROW(convert<unsigned short>("70000"), 4464),
        ROW(convert<unsigned short>("-1"), 65535),
        ROW(convert<unsigned long long>("18446744073709551615"), std::numeric_limits<unsigned long long>::max()),
        ROW(convert<unsigned long long>("-1"), std::numeric_limits<unsigned long long>::max()),
    });

    // A text without a number at its start throws, and a sign must be followed directly by a
    // digit, so "- 1" is refused. The unit 0x0135 is no digit here: a std::wstring is not narrowed
    // for unsigned long, and neither is a wide text for unsigned int.
    const std::vector<Call> invalid = {
        CALL(convert<long>("")),
        CALL(convert<long>("abc")),
        CALL(convert<long>(L"")),
        CALL(convert<short>("")),
        CALL(convert<short>("abc")),
        CALL(convert<unsigned short>("")),
        CALL(convert<unsigned int>("")),
        CALL(convert<unsigned int>("-")),
        CALL(convert<unsigned int>("- 1")),
        CALL(convert<unsigned int>(L"\x0135")),
        CALL(convert<unsigned long>(std::wstring(L"\x0135"))),
        CALL(convert<unsigned long>("+")),
        CALL(convert<long long>("")),
        CALL(convert<unsigned long long>("x")),
    };
    for (const Call& call : invalid) {
        SCOPED_TRACE(call.what);
        // std::invalid_argument and std::out_of_range do not derive from each other, so throwing
        // the wrong one of the two fails the check.
        EXPECT_THROW(call.run(), std::invalid_argument);
    }

    // Range is judged in 32 bits for the types up to long, so long refuses "3000000000" even where
    // the platform's long could hold it. The 16-bit types throw only past that wider range:
    // "4294967296" throws for unsigned short, while "70000" is cut to fit. For unsigned targets a
    // minus sign does not help, as the size of the number is what counts.
    const std::vector<Call> outOfRange = {
        CALL(convert<int>("99999999999")),
        CALL(convert<int>("2147483648")),
        CALL(convert<int>(L"-2147483649")),
        CALL(convert<long>("3000000000")),
        CALL(convert<long>("2147483648")),
        CALL(convert<long>("-2147483649")),
        CALL(convert<long>(L"3000000000")),
        CALL(convert<short>("99999999999")),
        CALL(convert<unsigned short>("4294967296")),
        CALL(convert<unsigned int>("4294967296")),
        CALL(convert<unsigned int>("-4294967296")),
        CALL(convert<unsigned int>("18446744073709551616")),
        CALL(convert<unsigned long>("4294967296")),
        CALL(convert<unsigned long>(L"4294967296")),
        CALL(convert<long long>("9223372036854775808")),
        CALL(convert<unsigned long long>("18446744073709551616")),
    };
    for (const Call& call : outOfRange) {
        SCOPED_TRACE(call.what);
        EXPECT_THROW(call.run(), std::out_of_range);
    }
}

TEST(TrellumConvert, ToFloating)
{
    // Widening 0.1f directly would give about 0.100000001; through the text "0.1" it gives the
    // double 0.1. The price is that small values vanish: 1e-7f has the text "0". A long is cut to
    // 32 bits with its sign first, so 0xFFFFFFFFL is -1. The largest unsigned 64-bit value has no
    // exact double and rounds up to 2 to the power of 64.
    checkRows<double>({
        ROW(convert<double>(true), 1.0),
        ROW(convert<double>(static_cast<char>(-1)), -1.0),
        ROW(convert<double>(static_cast<unsigned char>(255)), 255.0),
        ROW(convert<double>(static_cast<wchar_t>(0xFFE9)), 65513.0),
        ROW(convert<double>(4294967295u), 4294967295.0),
        ROW(convert<double>(0xFFFFFFFFL), -1.0),
        ROW(convert<double>(std::numeric_limits<unsigned long long>::max()), 18446744073709551616.0),
        // A float goes through its text.
        ROW(convert<double>(0.1f), 0.1),
        ROW(convert<double>(0.1f), convert<double>("0.1")),
        ROW(convert<double>(1e-7f), 0.0),
        ROW(convert<double>(2.5L), 2.5),
        ROW(convert<double>(" 1.5xyz"), 1.5),
        ROW(convert<double>(L"2.25"), 2.25),
        ROW(convert<double>(std::wstring(L"-8")), -8.0),
        ROW(static_cast<double>(convert<long double>("0.1")), 0.1),
        ROW(static_cast<double>(convert<long double>(7)), 7.0),
    });
    // The value passes through the text "-0" and comes back as negative zero. Comparing with ==
    // could not show this, since -0.0 equals 0.0.
    EXPECT_TRUE(std::signbit(convert<double>(-1e-7f)));
    // NaN never equals itself, so a table row could not check it.
    EXPECT_TRUE(std::isnan(convert<double>(std::numeric_limits<float>::quiet_NaN())));
    // The text is read with the precision of a double, so the expected value is the double 0.1
    // widened, not the literal 0.1L.
    EXPECT_EQ(convert<long double>("0.1"), static_cast<long double>(0.1));

    // 16777217 is 2 to the power of 24 plus 1, the first whole number a float cannot hold, and it
    // rounds to 16777216. A double goes through its text, so 1e-7 becomes 0. A long double is
    // converted directly, so 1e39L becomes infinity where the double 1e39 throws.
    checkRows<float>({
        ROW(convert<float>(true), 1.0f),
        ROW(convert<float>(16777217), 16777216.0f),
        ROW(convert<float>(16777217ULL), 16777216.0f),
        ROW(convert<float>(0.1), 0.1f),
        ROW(convert<float>(1e-7), 0.0f),
        ROW(convert<float>(0.1L), 0.1f),
        ROW(convert<float>(1e39L), std::numeric_limits<float>::infinity()),
        ROW(convert<float>(0.25f), 0.25f),
        ROW(convert<float>("3.5"), 3.5f),
        ROW(convert<float>(L"-0.5"), -0.5f),
    });
    EXPECT_TRUE(std::isnan(convert<float>(nanValue)));

    // Floating targets are as strict as long: a text must begin with a number, and an empty one
    // throws instead of giving 0.
    const std::vector<Call> invalid = {
        CALL(convert<double>("")),
        CALL(convert<double>("abc")),
        CALL(convert<double>(L"-")),
        CALL(convert<long double>("")),
        CALL(convert<float>("")),
        CALL(convert<float>(std::wstring(L"x1"))),
    };
    for (const Call& call : invalid) {
        SCOPED_TRACE(call.what);
        EXPECT_THROW(call.run(), std::invalid_argument);
    }

    // 1e39 is past the largest float, about 3.4e38. The double rows throw as the text row does,
    // because a double is turned into text and read back.
    const std::vector<Call> outOfRange = {
        CALL(convert<double>("1e999")),
        CALL(convert<double>(L"-1e999")),
        CALL(convert<long double>("1e999")),
        CALL(convert<float>("1e39")),
        CALL(convert<float>(1e39)),
        CALL(convert<float>(-1e39)),
    };
    for (const Call& call : outOfRange) {
        SCOPED_TRACE(call.what);
        EXPECT_THROW(call.run(), std::out_of_range);
    }
}

TEST(TrellumConvert, NullTextIsEmpty)
{
    // Typed variables are needed so that the null pointer selects the text conversions. Each
    // target then treats it as it treats an empty text: int gives 0, bool false and char a NUL,
    // while unsigned long throws.
    const char* narrowNull = nullptr;
    const wchar_t* wideNull = nullptr;
    EXPECT_EQ(convert<int>(narrowNull), 0);
    EXPECT_FALSE(convert<bool>(wideNull));
    EXPECT_EQ(convert<std::wstring>(wideNull), L"");
    EXPECT_EQ(Trellum::toChar(wideNull), '\0');
    EXPECT_THROW(convert<unsigned long>(wideNull), std::invalid_argument);
}
