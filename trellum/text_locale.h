#pragma once
// Locale-aware number texts. The program never changes the global locale, so
// the default is the classic one: a point and a comma.

#include <locale>
#include <string>

namespace Trellum {

char decimalPoint(const std::locale& locale = std::locale());
wchar_t decimalPointW(const std::locale& locale = std::locale());
char thousandsSeparator(const std::locale& locale = std::locale());
wchar_t thousandsSeparatorW(const std::locale& locale = std::locale());

// The number text grouped and padded to at least minDecimals decimals:
// "1234567.5", 2 -> "1,234,567.50". Anything the locale's number reader does
// not take as a whole (also "" and out-of-range texts) gives "0", and so does
// a zero ("-0.000", "0" with any minDecimals); a text with an exponent comes
// back unchanged. The integer part is regrouped by threes from the right. A
// decimal point at either end counts as an empty side: ".5" -> "0.5",
// "5." -> "5"; leading white space is dropped before the sign is looked for.
std::string formatNumber(const std::string& number, unsigned int minDecimals = 0,
                         const std::locale& locale = std::locale());
// A wide text whose units are all ASCII is read as narrow text; any other wide
// text gives "0". Punctuation comes from the locale's wide numpunct.
std::wstring formatNumberW(const std::wstring& number, unsigned int minDecimals = 0,
                           const std::locale& locale = std::locale());

} // namespace Trellum
