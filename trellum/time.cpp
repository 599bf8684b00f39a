#include "trellum/time.h"

#include "platform/wide.h"
#include "trellum/conversion.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <regex>

namespace Trellum {

namespace {

// The last second that makeTime accepts: 3000-12-31 23:59:59 UTC.
constexpr std::int64_t lastRepresentable = 32535215999;

// The longest notation, "Sun Mar 05 07:04:09 2023", has 24 characters.
constexpr std::size_t longestNotation = 24;

constexpr std::size_t bufferSize = 1024;

const char* const weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Notations {
    std::regex iso{"^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"};
    std::regex calendar{
        "^([A-Za-z]{3}) ([A-Za-z]{3}) ([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) ([0-9]{4})$"};
    std::regex dotted{"^([0-9]{2})\\.([0-9]{2})\\.([0-9]{4}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"};
    std::regex number{"^([0-9]{1,10})$"};
};

// Built once and only read afterwards; never destroyed, so parsing stays
// possible while other globals are destroyed.
const Notations& notations()
{
    static const Notations* compiled = new Notations;
    return *compiled;
}

[[maybe_unused]] const bool notationsCompiled = (notations(), true);

int field(const std::smatch& match, std::size_t group)
{
    return static_cast<int>(convert<unsigned int>(match[group].str()));
}

int monthOfName(const std::string& name)
{
    for (int month = 0; month < 12; ++month) {
        if (name == monthNames[month])
            return month;
    }
    return 0;
}

std::int64_t fromFields(int year, int month, int day, int hours, int minutes, int seconds)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month;
    time.tm_mday = day;
    time.tm_hour = hours;
    time.tm_min = minutes;
    time.tm_sec = seconds;
    time.tm_isdst = -1; // let the time zone decide
    return makeTime(time);
}

bool localTimeOf(std::int64_t time, std::tm& out)
{
    const std::time_t value = static_cast<std::time_t>(time);
    out = std::tm{};
    return ::localtime_r(&value, &out) != nullptr;
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool startsWith(const std::wstring& text, const std::wstring& part)
{
    return text.size() >= part.size() && text.compare(0, part.size(), part) == 0;
}

bool endsWith(const std::wstring& text, const std::wstring& part)
{
    return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

} // namespace

TimeBase::~TimeBase() = default;

std::string formatTicks(std::int64_t ticks, std::int32_t style)
{
    const char* pattern = nullptr;
    switch (style) {
    case 0: pattern = "%Y-%m-%d %H:%M:%S"; break;
    case 1: pattern = "%c"; break;
    case 2: pattern = "%d.%m.%Y %H:%M:%S"; break;
    default: return std::string();
    }
    std::tm local;
    if (!localTimeOf(ticks / 10000000, local))
        return std::string();
    return formatTime(local, pattern);
}

std::string formatTime(const std::tm& time, const std::string& format)
{
    char buffer[bufferSize];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &time);
    return std::string(buffer, length);
}

std::wstring formatTimeW(const std::tm& time, const std::wstring& format)
{
    // The wide formatter itself, not the narrow one between a narrowing and
    // a widening, which turned the format's own wide characters into others
    // (U+00E9 came back as U+FFE9). Every unit is kept to 16 bits.
    wchar_t buffer[bufferSize];
    const std::size_t length = std::wcsftime(buffer, bufferSize, format.c_str(), &time);
    std::wstring text(buffer, length);
    for (wchar_t& unit : text)
        unit = platform::unit16(unit);
    return text;
}

std::string asctimeString(const std::tm& time)
{
    const long long year = static_cast<long long>(time.tm_year) + 1900;
    // A weekday or month outside its table read past the names (a crash or
    // garbage in the text), as the C runtime's asctime refuses such fields:
    // a time out of range gives the empty text.
    if (!inRange(time.tm_wday, 0, 6) || !inRange(time.tm_mon, 0, 11) || !inRange(time.tm_mday, 1, 31) ||
        !inRange(time.tm_hour, 0, 23) || !inRange(time.tm_min, 0, 59) || !inRange(time.tm_sec, 0, 60) ||
        year < 0 || year > 9999)
        return std::string();
    char buffer[bufferSize];
    const int length = std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d %04lld\n",
                                     weekdayNames[time.tm_wday], monthNames[time.tm_mon], time.tm_mday,
                                     time.tm_hour, time.tm_min, time.tm_sec, year);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

std::wstring asctimeStringW(const std::tm& time)
{
    return platform::widen(asctimeString(time));
}

std::string ctimeString(std::int64_t time)
{
    std::tm local;
    if (!localTimeOf(time, local))
        return std::string();
    return asctimeString(local);
}

std::wstring ctimeStringW(std::int64_t time)
{
    return platform::widen(ctimeString(time));
}

std::tm localTime(std::int64_t time)
{
    std::tm local;
    if (!localTimeOf(time, local))
        return std::tm{};
    return local;
}

std::int64_t makeTime(std::tm time)
{
    const std::time_t result = std::mktime(&time);
    if (result < 0 || result > lastRepresentable)
        return -1;
    return static_cast<std::int64_t>(result);
}

std::int64_t timeDifference(std::int64_t first, std::int64_t second)
{
    if (first == second)
        return 0;
    const double seconds = first > second ? std::difftime(static_cast<std::time_t>(first), static_cast<std::time_t>(second))
                                          : std::difftime(static_cast<std::time_t>(second), static_cast<std::time_t>(first));
    // Two times at the far ends of the 64-bit range lie further apart than a
    // signed 64-bit count can hold: give the largest count, never a negative.
    if (!(seconds < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::llround(seconds));
}

std::int64_t parseTime(const std::string& text)
{
    if (text.empty() || text.size() > longestNotation)
        return 0;
    const Notations& known = notations();
    std::smatch match;
    if (std::regex_match(text, match, known.iso))
        return fromFields(field(match, 1), field(match, 2) - 1, field(match, 3), field(match, 4), field(match, 5),
                          field(match, 6));
    if (std::regex_match(text, match, known.calendar))
        return fromFields(field(match, 7), monthOfName(match[2].str()), field(match, 3), field(match, 4),
                          field(match, 5), field(match, 6));
    if (std::regex_match(text, match, known.dotted))
        return fromFields(field(match, 3), field(match, 2) - 1, field(match, 1), field(match, 4), field(match, 5),
                          field(match, 6));
    if (std::regex_match(text, match, known.number))
        return convert<long long>(text);
    return 0;
}

std::int64_t parseTimeW(const std::wstring& text)
{
    return parseTime(platform::narrow(text));
}

std::wstring formatDurationW(const std::tm& duration, const DurationFormat& format)
{
    if (!format.enabled)
        return std::wstring();

    struct Part {
        const DurationUnit& unit;
        long long count;
    };
    const Part parts[] = {
        {format.years, static_cast<long long>(duration.tm_year) - 70},
        {format.months, duration.tm_mon},
        {format.days, static_cast<long long>(duration.tm_mday) - 1},
        {format.hours, duration.tm_hour},
        {format.minutes, duration.tm_min},
        {format.seconds, duration.tm_sec},
    };

    std::wstring result;
    for (const Part& part : parts) {
        if (!part.unit.enabled)
            continue;
        if (part.count == 0 && !part.unit.showZero) {
            result += part.unit.zeroText;
            continue;
        }
        result += part.unit.leadingText;
        result += std::to_wstring(part.count);
        result += part.count == 1 ? part.unit.singularName : part.unit.pluralName;
        result += part.unit.trailingText;
    }
    if (result.empty())
        return format.emptyText;

    const DurationUnit* const trimOrder[] = {&format.seconds, &format.minutes, &format.hours,
                                             &format.days,    &format.months,  &format.years};
    if (format.trimLeading) {
        for (const DurationUnit* unit : trimOrder) {
            if (startsWith(result, unit->leadingText)) {
                result.erase(0, unit->leadingText.size());
                break;
            }
        }
    }
    if (format.trimTrailing) {
        for (const DurationUnit* unit : trimOrder) {
            if (endsWith(result, unit->trailingText)) {
                result.erase(result.size() - unit->trailingText.size());
                break;
            }
        }
    }
    return result;
}

std::string formatDuration(const std::tm& duration, const DurationFormat& format)
{
    return platform::narrow(formatDurationW(duration, format));
}

} // namespace Trellum
