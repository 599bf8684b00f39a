#include "trellum/text_locale.h"

#include "platform/wide.h"
#include "trellum/text.h"

#include <sstream>

namespace Trellum {

namespace {

template <typename CharT> using Text = std::basic_string<CharT>;

std::string trimLeftOf(const std::string& text, const std::string& extra) { return trimLeft(text, extra); }
std::wstring trimLeftOf(const std::wstring& text, const std::wstring& extra) { return trimLeftW(text, extra); }
std::string trimRightOf(const std::string& text, const std::string& extra) { return trimRight(text, extra); }
std::wstring trimRightOf(const std::wstring& text, const std::wstring& extra) { return trimRightW(text, extra); }

// True when the whole text reads as a double through a stream that speaks the
// locale's numbers.
bool readsAsNumber(const std::string& text, const std::locale& locale)
{
    std::istringstream in(text);
    in.imbue(locale);
    double value = 0.0;
    in >> value;
    return !in.fail() && in.eof();
}

// Grouping and padding of a text already known to be a number.
template <typename CharT>
Text<CharT> groupNumber(const Text<CharT>& number, unsigned int minDecimals, CharT point, CharT separator)
{
    if (number.find_first_of(Text<CharT>{CharT('e'), CharT('E')}) != Text<CharT>::npos)
        return number;

    // The stream skips leading white space, so the sign is looked for after
    // it. Looked for at the very first character, the sign of " -123456" was
    // missed and the blank and the sign were grouped as digits (" -,123,456").
    const Text<CharT> text = trimLeftOf(number, Text<CharT>());

    // Split at the first decimal point; a point at either end leaves an empty
    // integer part or fraction (".5" is 0.5, "5." is 5). A split that drops
    // empty pieces kept such a point inside the integer part: it was grouped
    // as a digit ("1234." gave "12,34.", ".12345" gave ".12,345") and the
    // padded fraction came after a second point ("5." with two decimals gave
    // "5..00").
    Text<CharT> integer = text;
    Text<CharT> fraction;
    const std::size_t pointAt = text.find(point);
    if (pointAt != Text<CharT>::npos) {
        integer = text.substr(0, pointAt);
        fraction = text.substr(pointAt + 1);
    }

    bool negative = false;
    if (!integer.empty() && integer[0] == CharT('-')) {
        negative = true;
        integer = trimLeftOf(integer, Text<CharT>(1, CharT('-')));
    } else if (!integer.empty() && integer[0] == CharT('+')) {
        integer = trimLeftOf(integer, Text<CharT>(1, CharT('+')));
    }
    if (integer.empty())
        integer = Text<CharT>(1, CharT('0'));

    fraction = trimRightOf(fraction, Text<CharT>(1, CharT('0')));

    if (integer == Text<CharT>(1, CharT('0')) && fraction.empty())
        return integer;

    if (integer.size() > 3) {
        Text<CharT> digits;
        for (CharT c : integer)
            if (c != separator)
                digits += c;
        Text<CharT> grouped;
        std::size_t inGroup = 0;
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (inGroup == 3) {
                grouped += separator;
                inGroup = 0;
            }
            grouped += digits[i];
            ++inGroup;
        }
        integer.assign(grouped.rbegin(), grouped.rend());
    }

    if (minDecimals != 0 && fraction.size() < minDecimals)
        fraction.append(minDecimals - fraction.size(), CharT('0'));

    Text<CharT> result;
    if (negative)
        result += CharT('-');
    result += integer;
    if (!fraction.empty()) {
        result += point;
        result += fraction;
    }
    return result;
}

} // namespace

char decimalPoint(const std::locale& locale) { return std::use_facet<std::numpunct<char>>(locale).decimal_point(); }

wchar_t decimalPointW(const std::locale& locale)
{
    return platform::unit16(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point());
}

char thousandsSeparator(const std::locale& locale)
{
    return std::use_facet<std::numpunct<char>>(locale).thousands_sep();
}

wchar_t thousandsSeparatorW(const std::locale& locale)
{
    return platform::unit16(std::use_facet<std::numpunct<wchar_t>>(locale).thousands_sep());
}

std::string formatNumber(const std::string& number, unsigned int minDecimals, const std::locale& locale)
{
    if (!readsAsNumber(number, locale))
        return "0";
    return groupNumber(number, minDecimals, decimalPoint(locale), thousandsSeparator(locale));
}

std::wstring formatNumberW(const std::wstring& number, unsigned int minDecimals, const std::locale& locale)
{
    for (wchar_t unit : number)
        if (static_cast<unsigned int>(unit) > 0x7Fu)
            return L"0";
    if (!readsAsNumber(platform::narrow(number), locale))
        return L"0";
    return groupNumber(number, minDecimals, decimalPointW(locale), thousandsSeparatorW(locale));
}

} // namespace Trellum
