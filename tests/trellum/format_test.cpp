/*
 * Checks printf-style formatting into strings, into allocated buffers and onto std::cout, in
 * narrow and wide form. Two variadic wrappers pack their arguments into a va_list for the
 * allocating functions and pass back the count, while the buffer comes out through a pointer that
 * the test must free. The printing test swaps the buffer of std::cout for a counting one, so that
 * text and flushes can be read back. Rejected formats are expected to give -1 or empty text, not
 * an exception.
 */
#include "trellum/format.h"
#include "trellum/print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Calls formatAlloc through a variadic wrapper, as the library's own callers do.
int allocThrough(char** out, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int count = Trellum::formatAlloc(out, fmt, args);
    va_end(args);
    return count;
}

int allocThroughW(wchar_t** out, const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int count = Trellum::formatAllocW(out, fmt, args);
    va_end(args);
    return count;
}

// A string buffer that counts how often the stream flushes it.
class CountingBuffer : public std::stringbuf {
public:
    int flushes = 0;

protected:
    // Reached when the owning stream is flushed, as std::endl and std::flush do; the base result
    // is passed on so the stream sees no difference.
    int sync() override
    {
        ++flushes;
        return std::stringbuf::sync();
    }
};

// Captures what std::cout receives, without flushing the real stream.
class CoutCapture {
public:
    // buffer_ is declared before old_, so it is already built when the initializer of old_
    // installs it in std::cout. Keep that order.
    CoutCapture() : old_(std::cout.rdbuf(&buffer_)) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    std::string text() const { return buffer_.str(); }
    int flushes() const { return buffer_.flushes; }

private:
    CountingBuffer buffer_;
    std::streambuf* old_;
};

} // namespace

TEST(TrellumFormat, Table)
{
    struct Row {
        std::string got;
        const char* expected;
    };
    // An empty literal format draws a warning that is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
    std::string emptyFormat = Trellum::format("");
#pragma GCC diagnostic pop
    // "%c" with 0 puts a NUL after "ab", and the result must end there: a string of four
    // characters would not equal "ab". "%4.6lf" gives eight characters, since a width is a
    // minimum.
    const Row rows[] = {
        {emptyFormat, ""},
        {Trellum::format("%%"), "%"},
        {Trellum::format("%d of %d", 3, 10), "3 of 10"},
        {Trellum::format("%02d:%02d:%02d", 5, 7, 9), "05:07:09"},
        {Trellum::format("0x%.8X", 255u), "0x000000FF"},
        {Trellum::format("%.16llX", 1ULL), "0000000000000001"},
        {Trellum::format("ab%cd", 0), "ab"},
        {Trellum::format("%4.6lf", 1.5), "1.500000"},
        {Trellum::format("%0.2f", 3.14159), "3.14"},
        {Trellum::formatText("%s=%u", "n", 7u), "n=7"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected);
}

TEST(TrellumFormat, EmptyFormatGivesEmptyText)
{
    const char* empty = "";
    char* buffer = nullptr;
    EXPECT_EQ(allocThrough(&buffer, empty), 0);
    // A count of 0 is still a success, so there is a buffer holding just the terminator, and the
    // caller owns it.
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], '\0');
    std::free(buffer);
}

TEST(TrellumFormat, WideFormats)
{
    EXPECT_EQ(Trellum::formatW(L"0x%.8X", 255u), L"0x000000FF");
    EXPECT_EQ(Trellum::formatW(L"0x%.16llX", 1ULL), L"0x0000000000000001");
    EXPECT_EQ(Trellum::formatTextW(L"%d-%d", 1, 2), L"1-2");
    EXPECT_EQ(Trellum::formatW(L""), L"");
    EXPECT_EQ(Trellum::formatW(L"ab%cd", 0), L"ab");
}

TEST(TrellumFormat, LongOutputComesBackWhole)
{
    const std::string big(500000, 'q');
    const std::string out = Trellum::format("<%s>", big.c_str());
    ASSERT_EQ(out.size(), big.size() + 2);
    EXPECT_EQ(out.substr(1, big.size()), big);

    // The zero-padded width gives 499999 zeros and then the 7.
    const std::wstring wide = Trellum::formatW(L"%0500000d", 7);
    ASSERT_EQ(wide.size(), 500000u);
    EXPECT_EQ(wide.back(), L'7');
}

TEST(TrellumFormat, RejectedFormatGivesEmptyTextAndMinusOne)
{
    // Held in variables so the compiler cannot check them.
    const char* hugeWidth = "%2147483648d";
    // The width above is 2^31, one more than a 32-bit int can hold; this format ends in a percent
    // sign with no conversion after it.
    const char* dangling = "abc%";
    for (const char* fmt : {hugeWidth, dangling}) {
        SCOPED_TRACE(fmt);
        char* buffer = nullptr;
        EXPECT_EQ(allocThrough(&buffer, fmt, 1), -1);
        std::free(buffer); // the caller frees even on failure
        EXPECT_EQ(Trellum::format(fmt, 1), "");
    }
    // The wide twin rejects them alike.
    for (const wchar_t* fmt : {L"%2147483648d", L"abc%"}) {
        // Names the row by its length, 12 or 4 units, since the trace text is narrow.
        SCOPED_TRACE(static_cast<int>(std::wcslen(fmt)));
        wchar_t* buffer = nullptr;
        EXPECT_EQ(allocThroughW(&buffer, fmt, 1), -1);
        std::free(buffer);
        EXPECT_EQ(Trellum::formatW(fmt, 1), L"");
    }
}

TEST(TrellumFormat, PrintLineWritesOneLineFeedUnflushed)
{
    CoutCapture capture;
    Trellum::printLine("x=%d", 4);
    EXPECT_EQ(capture.text(), "x=4\n");
    Trellum::printLineW(L"x=%d", 4);
    EXPECT_EQ(capture.text(), "x=4\nx=4\n");
    Trellum::print("%s", "a");
    Trellum::printW(L"%d", 5);
    EXPECT_EQ(capture.text(), "x=4\nx=4\na5");

    // A rejected format prints as empty text, yet the line is still ended: just a line feed
    // follows "a5".
    const char* rejected = "abc%";
    Trellum::printLine(rejected, 1);
    EXPECT_EQ(capture.text(), "x=4\nx=4\na5\n");
    EXPECT_EQ(capture.flushes(), 0);
}
