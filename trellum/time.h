#pragma once
// Time values, calendar texts, a date parser and durations in words.
//
// A calendar time is the 64-bit count of seconds since 1970-01-01 00:00:00
// UTC. Local time follows the process's time zone (TZ). Every function here
// is safe to call from several threads at once.
//
// Failures give texts or values, never exceptions: an empty text, 0 from the
// parser for a text in no notation, -1 for a time that cannot be represented.

#include "trellum/exceptions.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <type_traits>

namespace Trellum {

// The common base of time values; every time value takes an instance id.
class TimeBase : public Base {
public:
    TimeBase() = default;
    TimeBase(const TimeBase&) = default;
    TimeBase& operator=(const TimeBase&) = default;
    virtual ~TimeBase();
};

// Formats a tick count (100 ns since 1970 UTC) as local time in a style of
// TimeType::format.
std::string formatTicks(std::int64_t ticks, std::int32_t style);

// A point of the system clock, held as signed 64-bit ticks of 100 ns since
// 1970-01-01 00:00:00 UTC.
template <typename Clock = std::chrono::system_clock>
class TimeType : public TimeBase {
    static_assert(std::is_same_v<Clock, std::chrono::system_clock>, "time values count on the system clock");

public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

    // Now.
    TimeType() : ticks_(std::chrono::duration_cast<Ticks>(Clock::now().time_since_epoch()).count()) {}
    // The given point; 0 is the epoch.
    explicit TimeType(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t getTicks() const { return ticks_; }

    // The point in local time, by style:
    //   0 "%Y-%m-%d %H:%M:%S"  2023-03-05 07:04:09
    //   1 "%c"                 the C library's date and time of the locale
    //   2 "%d.%m.%Y %H:%M:%S"  05.03.2023 07:04:09
    // Any other style, or a point that local time cannot convert, gives the
    // empty text. Seconds are the ticks divided by 10,000,000 toward zero.
    std::string format(std::int32_t style) const { return formatTicks(ticks_, style); }

private:
    std::int64_t ticks_;
};

// strftime into a buffer of 1024 characters: the text, or empty when the
// result is empty or does not fit. The wide form does the same with wcsftime
// and 1024 wide characters; the wide characters of its format come back as
// they stand.
std::string formatTime(const std::tm& time, const std::string& format);
std::wstring formatTimeW(const std::tm& time, const std::wstring& format);

// The fixed calendar form with English names, a zero-padded day and a line
// feed: "Sun Mar 05 07:04:09 2023\n". Empty when a field lies outside its
// range (weekday 0..6, month 0..11, day 1..31, hour 0..23, minute 0..59,
// second 0..60, year 0..9999).
std::string asctimeString(const std::tm& time);
std::wstring asctimeStringW(const std::tm& time);
// The same of the local time of a calendar time; empty when local time cannot
// convert it.
std::string ctimeString(std::int64_t time);
std::wstring ctimeStringW(std::int64_t time);

// The broken-down local time; all fields 0 when the conversion fails.
std::tm localTime(std::int64_t time);
// The calendar time of a broken-down local time, fields out of range
// normalised (month 13 is January of the next year, hour 24 the next day).
// -1 when the result lies before 1970-01-01 00:00:00 UTC or after the year
// 3000, or cannot be represented.
std::int64_t makeTime(std::tm time);

// Whole seconds between two calendar times, never negative (halves round away
// from zero).
std::int64_t timeDifference(std::int64_t first, std::int64_t second);

// Reads a whole text in one of these notations:
//   2023-03-05 07:04:09 | Sun Mar 05 07:04:09 2023 | 05.03.2023 07:04:09 |
//   1 to 10 digits (the calendar time itself).
// Dates are local time; fields out of range are normalised by makeTime; a
// month name other than "Jan".."Dec" (exact case) means January. Returns 0 for
// a text in none of the notations (blanks around it included, longer than 24
// characters included) and -1 for a date makeTime cannot represent.
std::int64_t parseTime(const std::string& text);
std::int64_t parseTimeW(const std::wstring& text);

// How one unit of a duration is written.
struct DurationUnit {
    std::wstring zeroText;     // written instead when the count is 0 and zeros are not shown
    bool enabled = false;      // the unit takes part at all
    std::wstring pluralName;   // after a count other than 1
    std::wstring leadingText;  // before the count
    std::wstring singularName; // after a count of exactly 1
    std::wstring trailingText; // after the name
    bool showZero = false;     // a count of 0 is written like any other
};

struct DurationFormat {
    std::wstring emptyText;    // the result when no unit wrote anything
    bool enabled = false;      // when false the result is always empty
    bool trimLeading = false;  // remove one unit's leading text from the start
    bool trimTrailing = false; // remove one unit's trailing text from the end
    DurationUnit days;
    DurationUnit hours;
    DurationUnit minutes;
    DurationUnit months;
    DurationUnit seconds;
    DurationUnit years;
};

// A duration given as the broken-down UTC time of that many seconds after the
// epoch (years = tm_year - 70, months = tm_mon, days = tm_mday - 1, then the
// hour, minute and second fields), written unit by unit from years to
// seconds: "1 hour, 1 minute, 1 second". Trimming tests the units in the order
// seconds, minutes, hours, days, months, years and removes the first text that
// matches (an empty text matches and removes nothing).
std::wstring formatDurationW(const std::tm& duration, const DurationFormat& format);
std::string formatDuration(const std::tm& duration, const DurationFormat& format);

} // namespace Trellum
