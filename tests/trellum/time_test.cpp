/*
 * Checks time formatting, parsing and durations in words, mostly against one fixed instant:
 * 1677999849 seconds after the epoch, which is Sunday, 2023-03-05 07:04:09 UTC. Tests that format
 * a TimeType or parse a text first set the time zone of the process to UTC, so that a conversion
 * through local time gives the same figures on every machine. The others start from broken-down
 * UTC fields made by utc(), and the duration tests use those fields as counts.
 */
#include "trellum/time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

using Trellum::TimeType;

namespace {

// The setting belongs to the whole process and is not put back, so it also holds for tests that
// run later. tzset makes the C library read the changed variable.
void useUtcZone()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// Small values double as durations: 61 gives 00:01:01 on the first day of 1970, so the minute and
// second fields are both 1.
std::tm utc(std::int64_t seconds)
{
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm out{};
    ::gmtime_r(&value, &out);
    return out;
}

std::string utcText(std::time_t seconds)
{
    // The text has 19 characters for a four-digit year, which fits with room for the terminating
    // zero.
    char buffer[32];
    std::tm out{};
    ::gmtime_r(&seconds, &out);
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &out);
    return buffer;
}

// Minutes and seconds with ", " after each, trailing text trimmed.
Trellum::DurationFormat minutesAndSeconds()
{
    Trellum::DurationFormat format;
    format.enabled = true;
    format.trimTrailing = true;
    // The third and fifth texts are the plural and the singular, and the sixth follows the unit.
    // That leaves ", " after the last unit as well, which trimTrailing takes off again.
    format.minutes = {L"", true, L" minutes", L"", L" minute", L", ", false};
    format.seconds = {L"", true, L" seconds", L"", L" second", L", ", false};
    return format;
}

} // namespace

TEST(TrellumTime, FormatStylesAndCalendarTexts)
{
    useUtcZone();
    EXPECT_EQ(TimeType(0).format(0), "1970-01-01 00:00:00");
    // A style number that is not known gives an empty text, not a default style.
    EXPECT_EQ(TimeType(0).format(7), "");
    EXPECT_EQ(TimeType(0).format(-1), "");
    // A TimeType counts 10,000,000 units per second, so the seconds value appears here with seven
    // more zeros.
    EXPECT_EQ(TimeType(16779998490000000).format(2), "05.03.2023 07:04:09");
    // This style pads the day with a space, while ctimeString below writes it as 05.
    EXPECT_EQ(TimeType(16779998490000000).format(1), "Sun Mar  5 07:04:09 2023");
    // Seconds are truncated toward zero.
    EXPECT_EQ(TimeType(-9999999).format(0), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeType(16779998499999999).format(0), "2023-03-05 07:04:09");

    // The clock may pass to the next second during the call, so the result may match the second
    // before it or the one after it.
    const std::time_t before = std::time(nullptr);
    const std::string now = TimeType().format(0);
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(now == utcText(before) || now == utcText(after)) << now;

    EXPECT_EQ(Trellum::ctimeString(1677999849), "Sun Mar 05 07:04:09 2023\n");
    EXPECT_EQ(Trellum::ctimeStringW(1677999849), L"Sun Mar 05 07:04:09 2023\n");
    // The year of this instant does not fit the int year of std::tm, so no calendar date exists
    // and the text is empty.
    EXPECT_EQ(Trellum::ctimeString(std::numeric_limits<std::int64_t>::max()), "");
    EXPECT_EQ(Trellum::formatTimeW(utc(1677999849), L"%d/%m %H"), L"05/03 07");
    EXPECT_EQ(Trellum::formatTime(utc(1677999849), ""), "");
    EXPECT_EQ(Trellum::formatTime(utc(1677999849), std::string(2000, 'x')), "") << "does not fit 1024 characters";
}

// The wide formatter gives every wide character of its format back as it
// stands, beside the fields it fills.
TEST(TrellumTime, WideFormatKeepsItsWideCharacters)
{
    // The literal characters lie below and above 0x100, alone and next to fields, so a format
    // narrowed to bytes on the way would come back changed.
    const struct {
        const wchar_t* format;
        const wchar_t* shown;
    } rows[] = {
        {L"\u00e9t\u00e9 %H", L"\u00e9t\u00e9 07"},
        {L"%d \u20ac", L"05 \u20ac"},
        {L"\uffe9%M\u0100", L"\uffe904\u0100"},
        {L"\u00ff", L"\u00ff"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Trellum::formatTimeW(utc(1677999849), row.format), row.shown) << row.shown;
    EXPECT_EQ(Trellum::formatTimeW(utc(1677999849), std::wstring(2000, L'\u00e9')), L"")
        << "does not fit 1024 wide characters";
}

TEST(TrellumTime, AsctimeRejectsFieldsOutOfRange)
{
    struct Row {
        const char* what;
        // A pointer to member lets a row name the one field to spoil; the rest of the time stays
        // valid, so that field alone must cause the rejection.
        int std::tm::*field;
        int value;
    };
    // Months count from 0, which makes 12 the first value too high, and years count from 1900, so
    // 10000 - 1900 stands for the first year with five digits.
    const Row rows[] = {
        {"month 12", &std::tm::tm_mon, 12},  {"month -1", &std::tm::tm_mon, -1},
        {"weekday 9", &std::tm::tm_wday, 9}, {"hour 25", &std::tm::tm_hour, 25},
        {"day 0", &std::tm::tm_mday, 0},     {"year 10000", &std::tm::tm_year, 10000 - 1900},
    };
    // The unchanged time must be accepted first, or the empty texts below would prove nothing.
    EXPECT_EQ(Trellum::asctimeString(utc(1677999849)), "Sun Mar 05 07:04:09 2023\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::tm time = utc(1677999849);
        time.*row.field = row.value;
        EXPECT_EQ(Trellum::asctimeString(time), "");
        EXPECT_EQ(Trellum::asctimeStringW(time), L"");
    }
}

TEST(TrellumTime, ParseNotations)
{
    useUtcZone();
    struct Row {
        std::string text;
        std::int64_t expected;
    };
    // Fields out of range carry over: month 13, day 45 and 25:61:61 end at 2024-02-15 02:02:01. A
    // text of ten digits is taken as seconds. The shape must match exactly, so an extra blank, a
    // missing zero or an eleventh digit gives 0. A well-formed date in 1960 or 3001 gives -1
    // instead, which tells it apart from unreadable text.
    const Row rows[] = {
        {"2023-03-05 07:04:09", 1677999849},
        {"05.03.2023 07:04:09", 1677999849},
        {"Sun Mar 05 07:04:09 2023", 1677999849},
        {"Xyz Mar 05 07:04:09 2023", 1677999849}, // the weekday is not checked
        {"Sun mar 05 07:04:09 2023", 1672902249}, // unknown month name: January
        {"2023-12-31 24:00:00", 1704067200},
        {"2023-13-45 25:61:61", 1707962521},
        {"1234567890", 1234567890},
        {"0000000001", 1},
        {"", 0},
        {"12345678901", 0},
        {"2023-03-05 07:04:09 ", 0},
        {" 2023-03-05 07:04:09", 0},
        {"Sun Mar 05 07:04:09 2023\n", 0},
        {"2023-3-5 07:04:09", 0},
        {"1960-01-01 00:00:00", -1},
        {"3001-01-01 00:00:00", -1},
        {std::string(100000, '1'), 0},
    };
    for (const Row& row : rows) {
        // One row has 100000 characters; the trace needs only the beginning.
        SCOPED_TRACE(row.text.substr(0, 40));
        EXPECT_EQ(Trellum::parseTime(row.text), row.expected);
    }
    EXPECT_EQ(Trellum::parseTimeW(L"05.03.2023 07:04:09"), 1677999849);
    // The low byte of 0xFF20 is 0x20, a space, so after narrowing the text has its usual shape.
    EXPECT_EQ(Trellum::parseTimeW(L"05.03.2023\xFF20" L"07:04:09"), 1677999849) << "narrowed before parsing";
    // ctimeString parses back once its line feed is gone.
    const std::string text = Trellum::ctimeString(1677999849);
    EXPECT_EQ(Trellum::parseTime(text.substr(0, text.size() - 1)), 1677999849);

    EXPECT_EQ(Trellum::timeDifference(10, 3), 7);
    EXPECT_EQ(Trellum::timeDifference(3, 10), 7);
    EXPECT_EQ(Trellum::timeDifference(5, 5), 0);
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // The true distance is 2^64 - 1, which does not fit; the result stops at the highest value and
    // does not wrap around.
    EXPECT_EQ(Trellum::timeDifference(lowest, highest), highest) << "never negative, even at the ends";
    EXPECT_EQ(Trellum::timeDifference(highest, lowest), highest);
}

TEST(TrellumTime, DurationInWords)
{
    Trellum::DurationFormat format = minutesAndSeconds();
    EXPECT_EQ(Trellum::formatDurationW(utc(61), format), L"1 minute, 1 second");
    EXPECT_EQ(Trellum::formatDuration(utc(125), format), "2 minutes, 5 seconds");

    // 3661 seconds are one hour, one minute and one second. Until the unit is switched on here,
    // hours are not written at all.
    format.hours = {L"", true, L" hours", L"", L" hour", L", ", false};
    EXPECT_EQ(Trellum::formatDurationW(utc(3661), format), L"1 hour, 1 minute, 1 second");
    // A zero count without show-zero writes the zero text instead.
    format.minutes.zeroText = L"no minutes, ";
    // The zero text replaces the whole unit, including what would follow it, so it has to bring
    // its own ", ".
    EXPECT_EQ(Trellum::formatDurationW(utc(3601), format), L"1 hour, no minutes, 1 second");
    format.minutes.showZero = true;
    EXPECT_EQ(Trellum::formatDurationW(utc(3601), format), L"1 hour, 0 minutes, 1 second");

    // Days, months and years from the UTC fields; negative counts take the plural.
    Trellum::DurationFormat calendar;
    calendar.enabled = true;
    calendar.trimLeading = true;
    calendar.years = {L"", true, L"yrs", L" ", L"y", L"", false};
    calendar.months = {L"", true, L"mo", L" ", L"mo", L"", false};
    calendar.days = {L"", true, L"d", L" ", L"d", L"", false};
    calendar.seconds.leadingText = L" ";
    // 400 days after the epoch is 1971-02-05. Year and day count from 1970 and from the 1st, the
    // month from January, which leaves 1, 1 and 4.
    EXPECT_EQ(Trellum::formatDurationW(utc(400 * 86400), calendar), L"1y 1mo 4d");
    std::tm negative = utc(0);
    // 69 stands for 1969, one year before the start of the count, hence -1; months and days are
    // zero and write nothing.
    negative.tm_year = 69;
    EXPECT_EQ(Trellum::formatDurationW(negative, calendar), L"-1yrs");
    std::tm huge = utc(0);
    huge.tm_year = std::numeric_limits<int>::max();
    // The count is the field minus 70. The largest int must come through without overflowing on
    // the way, as adding 1900 to it in an int would.
    EXPECT_EQ(Trellum::formatDuration(huge, calendar), std::to_string(2147483647LL - 70) + "yrs");

    // Nothing written gives the empty text; a disabled format gives nothing.
    Trellum::DurationFormat none;
    none.enabled = true;
    none.emptyText = L"now";
    EXPECT_EQ(Trellum::formatDurationW(utc(3661), none), L"now");
    none.enabled = false;
    // The empty text is still set to "now", but a disabled format is dealt with first and ignores
    // it.
    EXPECT_EQ(Trellum::formatDurationW(utc(3661), none), L"");
}
