/*
 * Implements the narrow and wide text helpers over one set of templates, so both forms share a
 * single algorithm. The public functions at the end hold little logic: they forward to a template,
 * which deduces the character type from its string arguments and reads its literals from a small
 * per-type table. Word mapping is built from splitting, first-character mapping and joining, and
 * line wrapping from trimming and splitting, so a change to splitting or trimming reaches those
 * too. Results are new texts, except for the strip functions, which edit their argument. The state
 * kept between calls is the two compiled integer patterns.
 */
#include "trellum/text.h"

#include "platform/wide.h"

#include <cstdio>
#include <regex>
#include <string_view>

namespace Trellum {

namespace {

// The literals each character type needs, so one template serves both forms.
template <typename CharT> struct Literals;

// The primary template is declared without a body, so using these helpers with another character
// type fails to compile. The narrow and wide specialisations must list the same characters, or the
// two forms would trim differently.
template <> struct Literals<char> {
    static constexpr const char* whiteSpace = " \f\n\r\t\v";
    static constexpr const char* space = " ";
};

template <> struct Literals<wchar_t> {
    static constexpr const wchar_t* whiteSpace = L" \f\n\r\t\v";
    static constexpr const wchar_t* space = L" ";
};

// Functions taking Text<CharT> deduce CharT from real string objects. A bare literal does not
// deduce, which is why internal calls pass values such as Text<CharT>() or a prepared one-space
// text.
template <typename CharT> using Text = std::basic_string<CharT>;

// The signed 32-bit integer pattern. The whole text must match.
constexpr const char* int32Pattern =
    "^-?([0-9]{1,9}|[0-1][0-9]{9}|20[0-9]{8}|21[0-3][0-9]{7}|214[0-6][0-9]{6}|2147[0-3][0-9]{5}"
    "|21474[0-7][0-9]{4}|214748[0-2][0-9]{3}|2147483[0-5][0-9]{2}|21474836[0-3][0-9]|214748364[0-7])$"
    "|^(-2147483648)$";
// Must stay in step with the narrow pattern. One to nine digits always fit; each ten-digit
// alternative fixes a longer prefix of 2147483647 and lets the next digit be smaller than the
// limit's. So 2147483647 matches through 214748364[0-7], while 2147483648 matches nothing unless
// it carries the minus sign, which the separate last branch accepts.
constexpr const wchar_t* int32PatternW =
    L"^-?([0-9]{1,9}|[0-1][0-9]{9}|20[0-9]{8}|21[0-3][0-9]{7}|214[0-6][0-9]{6}|2147[0-3][0-9]{5}"
    L"|21474[0-7][0-9]{4}|214748[0-2][0-9]{3}|2147483[0-5][0-9]{2}|21474836[0-3][0-9]|214748364[0-7])$"
    L"|^(-2147483648)$";

// Compiled on first use (thread-safe) and never destroyed, so that a call
// from another unit's static constructor or exit-time destructor finds it.
const std::regex& int32Regex()
{
    // The optimize flag spends more time on compiling the pattern to make matching faster, which
    // suits an object built once and kept.
    static const auto* pattern = new std::regex(int32Pattern, std::regex::ECMAScript | std::regex::optimize);
    return *pattern;
}

const std::wregex& int32RegexW()
{
    static const auto* pattern = new std::wregex(int32PatternW, std::regex::ECMAScript | std::regex::optimize);
    return *pattern;
}

// The longest text the pattern can match: "-2147483648".
constexpr std::size_t int32MaxLength = 11;

// Byte-size unit names, index 0 to 8.
constexpr const char* byteUnits[] = {"Byte", "KByte", "MByte", "GByte", "TByte",
                                     "PByte", "EByte", "ZByte", "YByte"};
// Indexed by the same unit number as the narrow table, so both need the same names in the same
// order.
constexpr const wchar_t* byteUnitsW[] = {L"Byte", L"KByte", L"MByte", L"GByte", L"TByte",
                                         L"PByte", L"EByte", L"ZByte", L"YByte"};
// The last valid index of both tables; it changes together with them.
constexpr int byteUnitLast = 8;

// ASCII case mapping of one character; every other value passes unchanged.
template <typename CharT> CharT upperAscii(CharT c)
{
    // The subtraction and addition are done in a promoted type and cast back: 'c' is 99, 99 - 97 +
    // 65 = 67, which is 'C'. Bytes of multi-byte UTF-8 characters lie outside a to z and stay
    // intact.
    return (c >= CharT('a') && c <= CharT('z')) ? CharT(c - CharT('a') + CharT('A')) : c;
}

template <typename CharT> CharT lowerAscii(CharT c)
{
    return (c >= CharT('A') && c <= CharT('Z')) ? CharT(c - CharT('A') + CharT('a')) : c;
}

template <typename CharT> bool startsWithT(const Text<CharT>& text, const Text<CharT>& prefix)
{
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

template <typename CharT> bool endsWithT(const Text<CharT>& text, const Text<CharT>& suffix)
{
    // The size test must come first: with a suffix longer than the text the unsigned subtraction
    // would wrap to a huge position and compare would throw std::out_of_range.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <typename CharT>
std::vector<Text<CharT>> splitT(const Text<CharT>& text, const Text<CharT>& separators)
{
    // Each round looks for the next separator from start. For "a,,b" with "," the pieces found are
    // "a", an empty one that is dropped, and "b".
    std::vector<Text<CharT>> pieces;
    std::size_t start = 0;
    // A separator in the last place leaves start equal to the size. That is still a valid search
    // position: nothing is found, no piece is added, and the loop ends at the break.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = (end == Text<CharT>::npos) ? text.size() : end;
        if (stop > start)
            pieces.push_back(text.substr(start, stop - start));
        if (end == Text<CharT>::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

template <typename CharT> Text<CharT> joinT(const std::vector<Text<CharT>>& parts, const Text<CharT>& separator)
{
    Text<CharT> result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        result += parts[i];
        // The test looks at the position in the list, not at whether a later element has text.
        // {"a","","b"} with "," gives "a,b", because the empty element is skipped together with
        // its separator.
        if (i + 1 != parts.size())
            result += separator;
    }
    return result;
}

// The set a trim takes off: the white space, plus the extra set when there
// is one (without one, the literal serves and nothing is built).
template <typename CharT> struct TrimSet {
    explicit TrimSet(const Text<CharT>& extra)
    {
        if (!extra.empty())
            built = Text<CharT>(Literals<CharT>::whiteSpace) + extra;
    }
    // The view points into built or at a literal, so the TrimSet must outlive it. The one-sided
    // trims use a temporary, which lives until the end of the full expression and so covers the
    // search.
    std::basic_string_view<CharT> view() const
    {
        return built.empty() ? std::basic_string_view<CharT>(Literals<CharT>::whiteSpace)
                             : std::basic_string_view<CharT>(built);
    }
    Text<CharT> built;
};

template <typename CharT> Text<CharT> trimLeftT(const Text<CharT>& text, const Text<CharT>& extra)
{
    // A text made up wholly of trimmed characters has no first kept character; npos is turned into
    // an empty result before substr could throw on it.
    const std::size_t first = text.find_first_not_of(TrimSet<CharT>(extra).view());
    return first == Text<CharT>::npos ? Text<CharT>() : text.substr(first);
}

template <typename CharT> Text<CharT> trimRightT(const Text<CharT>& text, const Text<CharT>& extra)
{
    const std::size_t last = text.find_last_not_of(TrimSet<CharT>(extra).view());
    return last == Text<CharT>::npos ? Text<CharT>() : text.substr(0, last + 1);
}

// Both ends at once, with one copy.
template <typename CharT> Text<CharT> trimT(const Text<CharT>& text, const Text<CharT>& extra)
{
    const TrimSet<CharT> set(extra);
    const std::size_t first = text.find_first_not_of(set.view());
    if (first == Text<CharT>::npos)
        return Text<CharT>();
    // Once a first kept character exists, a last one must too, so the second search needs no npos
    // check. For "  ab " first is 2 and last is 3, giving a length of 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(set.view()) - first + 1);
}

template <typename CharT>
Text<CharT> replaceAllT(const Text<CharT>& search, const Text<CharT>& replacement, const Text<CharT>& subject)
{
    if (search.empty())
        return subject;
    // One pass over the subject into a new text: inserted text is never
    // searched, and the cost stays linear in the length.
    Text<CharT> result;
    result.reserve(subject.size());
    std::size_t from = 0;
    // from marks the end of the last match, so matches never overlap. Replacing "aa" by "a" in
    // "aaa" matches at 0, moves from to 2, and the tail "a" is appended after the loop: the result
    // is "aa".
    for (std::size_t pos = subject.find(search); pos != Text<CharT>::npos; pos = subject.find(search, from)) {
        result.append(subject, from, pos - from);
        result += replacement;
        from = pos + search.size();
    }
    result.append(subject, from, Text<CharT>::npos);
    return result;
}

template <typename CharT>
Text<CharT> replaceAllListT(const std::vector<Text<CharT>>& searches, const std::vector<Text<CharT>>& replacements,
                            const Text<CharT>& subject)
{
    if (searches.empty() || replacements.empty() || searches.size() != replacements.size())
        return subject;
    Text<CharT> result = subject;
    // The order of the pairs matters, since a later pair also sees what an earlier one inserted:
    // "a" with the pairs a to b and b to c ends as "c". A pair with an empty search changes
    // nothing.
    for (std::size_t i = 0; i < searches.size(); ++i)
        result = replaceAllT(searches[i], replacements[i], result);
    return result;
}

template <typename CharT, typename Keep> void keepOnly(Text<CharT>& text, Keep keep)
{
    // out never runs ahead of the character being read, so kept characters can be written over the
    // same text. The final resize cuts off the leftovers.
    std::size_t out = 0;
    for (CharT c : text)
        if (keep(c))
            text[out++] = c;
    text.resize(out);
}

// Takes the text by value: the copy is what gets changed and returned, so the caller's text stays
// as it was.
template <typename CharT, typename Map> Text<CharT> mapChars(Text<CharT> text, Map map)
{
    for (CharT& c : text)
        c = map(c);
    return text;
}

template <typename CharT, typename Map> Text<CharT> mapFirst(Text<CharT> text, Map map)
{
    if (!text.empty())
        text[0] = map(text[0]);
    return text;
}

template <typename CharT, typename Map>
Text<CharT> mapWords(const Text<CharT>& text, const Text<CharT>& separators, Map map)
{
    if (text.empty())
        return text;
    // Splitting drops empty pieces, so separators at either end disappear and runs of them shrink
    // to one joining text: "-a--b-" with "-" capitalises to "A-B".
    std::vector<Text<CharT>> pieces = splitT(text, separators);
    for (Text<CharT>& piece : pieces)
        piece = mapFirst(std::move(piece), map);
    return joinT(pieces, separators);
}

template <typename CharT> Text<CharT> repeatT(const Text<CharT>& text, int count)
{
    Text<CharT> result;
    // Must precede the cast below, which would turn a negative count into an enormous size to
    // reserve.
    if (count <= 0)
        return result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The value printed with "%01.2f" and the index of its unit.
std::string byteSizeNumber(unsigned long long bytes, bool decimal, int& unit)
{
    const double divisor = decimal ? 1000.0 : 1024.0;
    double value = static_cast<double>(bytes);
    unit = 0;
    // 1536 with divisor 1024 is divided once, to 1.5 with unit 1, while 1023 stays in unit 0. The
    // unit limit keeps the index inside the name tables; a 64-bit count stops at index 6 anyway,
    // at about 16 binary or 18.45 decimal.
    while (value >= divisor && unit < byteUnitLast) {
        value /= divisor;
        ++unit;
    }
    // Large enough because the value is below the divisor by now: at most four digits, the point,
    // two decimals and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%01.2f", value);
    return buffer;
}

template <typename CharT>
std::vector<Text<CharT>> wrapTextT(const Text<CharT>& text, unsigned int width, const Text<CharT>& lineSeparators,
                                   CharT fill)
{
    const Text<CharT> space(Literals<CharT>::space);
    std::vector<Text<CharT>> result;

    // Turns one finished line into one or more results. The right trim takes off the space that
    // the word loop leaves after each word, so that space never counts towards the width or causes
    // an extra cut.
    auto emit = [&](const Text<CharT>& piece) {
        Text<CharT> rest = trimRightT(piece, space);
        if (width == 0) {
            // Width 0: cutting pieces of the width off the line took nothing
            // off it, so the loop below never ended and filled the memory
            // with empty lines. The line is handed over whole.
            result.push_back(rest);
            return;
        }
        // Strictly greater, so a rest of exactly the width is left to the final push and no empty
        // line follows it. "abcdefgh" at width 3 gives "abc", "def" and then "gh".
        while (rest.size() > width) {
            result.push_back(rest.substr(0, width));
            rest.erase(0, width);
        }
        // Padding is needed for the last part alone, as the parts cut above already have the full
        // width. A line that trims to nothing becomes a whole line of fill.
        if (fill != CharT(0) && rest.size() < width)
            rest.append(width - rest.size(), fill);
        result.push_back(rest);
    };

    // Trimming the whole text first removes the indentation of its first line but not of later
    // ones. Splitting drops empty lines, so blank lines made of consecutive separators do not
    // appear in the result.
    for (const Text<CharT>& line : splitT(trimT(text, Text<CharT>()), lineSeparators)) {
        // A line that fits goes out with its inner spaces untouched; the word loop below, by
        // contrast, reduces each run of spaces to one.
        if (width == 0 || line.size() <= width) {
            emit(line);
            continue;
        }
        Text<CharT> current;
        for (const Text<CharT>& word : splitT(line, space)) {
            // current already ends in a space, so the sum is the exact length with the new word.
            // At width 5, "ab cd ef" grows to "ab " and, as 3 + 2 is not above 5, to "ab cd ";
            // then 6 + 2 is too long, so "ab cd" goes out and "ef " starts the next line.
            if (current.size() + word.size() > width) {
                // current is empty when the first word alone is wider than the width. Without this
                // test an empty line would come out before it; the word itself is cut later by
                // emit.
                if (!current.empty())
                    emit(current);
                current = word + space;
            } else {
                current += word + space;
            }
        }
        if (!current.empty())
            emit(current);
    }
    return result;
}

} // namespace

// --- Tests -----------------------------------------------------------------

bool startsWith(const std::string& text, const std::string& prefix) { return startsWithT(text, prefix); }
bool startsWithW(const std::wstring& text, const std::wstring& prefix) { return startsWithT(text, prefix); }
bool endsWith(const std::string& text, const std::string& suffix) { return endsWithT(text, suffix); }
bool endsWithW(const std::wstring& text, const std::wstring& suffix) { return endsWithT(text, suffix); }
bool contains(const std::string& text, const std::string& part) { return text.find(part, 0) != std::string::npos; }
bool containsW(const std::wstring& text, const std::wstring& part)
{
    return text.find(part, 0) != std::wstring::npos;
}

bool isInt32(const std::string& text)
{
    // The length test rejects long input before the pattern is touched. This also bounds the
    // matching, which in some standard libraries recurses with the length of the text and can
    // exhaust the stack. An empty text or a lone "-" passes the length test but fails the pattern,
    // which needs a digit.
    return text.size() <= int32MaxLength && std::regex_match(text, int32Regex());
}

bool isInt32W(const std::wstring& text)
{
    return text.size() <= int32MaxLength && std::regex_match(text, int32RegexW());
}

// The cast gives the same answer whether plain char is signed or unsigned on the platform: bytes
// 0x80 to 0xFF become negative and fail.
bool isAscii(char c) { return static_cast<signed char>(c) >= 0; }
bool isAsciiW(wchar_t c) { return platform::unit16(c) <= 0x7F; }
bool isNonAscii(char c) { return !isAscii(c); }
bool isNonAsciiW(wchar_t c) { return !isAsciiW(c); }

// The "C" character classes: the program never sets a locale, and no value
// above 255 may reach isprint, so the test is made here directly.
bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }
bool isPrintableW(wchar_t c)
{
    const wchar_t u = platform::unit16(c);
    return u >= 0x20 && u <= 0x7E;
}
bool isNonPrintable(char c) { return !isPrintable(c); }
bool isNonPrintableW(wchar_t c) { return !isPrintableW(c); }

// --- Splitting, joining, trimming, replacing --------------------------------

std::vector<std::string> split(const std::string& text, const std::string& separators)
{
    return splitT(text, separators);
}
std::vector<std::wstring> splitW(const std::wstring& text, const std::wstring& separators)
{
    return splitT(text, separators);
}

std::string join(const std::vector<std::string>& parts, const std::string& separator)
{
    return joinT(parts, separator);
}
std::wstring joinW(const std::vector<std::wstring>& parts, const std::wstring& separator)
{
    return joinT(parts, separator);
}

std::string trimLeft(const std::string& text, const std::string& extra) { return trimLeftT(text, extra); }
std::wstring trimLeftW(const std::wstring& text, const std::wstring& extra) { return trimLeftT(text, extra); }
std::string trimRight(const std::string& text, const std::string& extra) { return trimRightT(text, extra); }
std::wstring trimRightW(const std::wstring& text, const std::wstring& extra) { return trimRightT(text, extra); }
std::string trim(const std::string& text, const std::string& extra) { return trimT(text, extra); }
std::wstring trimW(const std::wstring& text, const std::wstring& extra) { return trimT(text, extra); }

std::string replaceAll(const std::string& search, const std::string& replacement, const std::string& subject)
{
    // All three arguments have the same type, so a swapped order compiles silently. The subject
    // comes last here, while split and trim take their text first.
    return replaceAllT(search, replacement, subject);
}
std::wstring replaceAllW(const std::wstring& search, const std::wstring& replacement, const std::wstring& subject)
{
    return replaceAllT(search, replacement, subject);
}

std::string replaceAllList(const std::vector<std::string>& searches, const std::vector<std::string>& replacements,
                           const std::string& subject)
{
    return replaceAllListT(searches, replacements, subject);
}
std::wstring replaceAllListW(const std::vector<std::wstring>& searches,
                             const std::vector<std::wstring>& replacements, const std::wstring& subject)
{
    return replaceAllListT(searches, replacements, subject);
}

// The test is passed by its bare name, which works as long as it has a single overload; a second
// one would leave the template argument undeducible.
void stripNonAscii(std::string& text) { keepOnly(text, isAscii); }
void stripNonAsciiW(std::wstring& text) { keepOnly(text, isAsciiW); }
void stripNonPrintable(std::string& text) { keepOnly(text, isPrintable); }
void stripNonPrintableW(std::wstring& text) { keepOnly(text, isPrintableW); }

// --- Case, words and counts --------------------------------------------------

std::string toLower(const std::string& text) { return mapChars(text, lowerAscii<char>); }
std::wstring toLowerW(const std::wstring& text) { return mapChars(text, lowerAscii<wchar_t>); }
std::string toUpper(const std::string& text) { return mapChars(text, upperAscii<char>); }
std::wstring toUpperW(const std::wstring& text) { return mapChars(text, upperAscii<wchar_t>); }

// A one-character text and the first character of a longer one map alike, so
// both cases are the same first-character mapping.
std::string capitalize(const std::string& text) { return mapFirst(text, upperAscii<char>); }
std::wstring capitalizeW(const std::wstring& text) { return mapFirst(text, upperAscii<wchar_t>); }
std::string decapitalize(const std::string& text) { return mapFirst(text, lowerAscii<char>); }
std::wstring decapitalizeW(const std::wstring& text) { return mapFirst(text, lowerAscii<wchar_t>); }

std::string capitalizeWords(const std::string& text, const std::string& separators)
{
    return mapWords(text, separators, upperAscii<char>);
}
std::wstring capitalizeWordsW(const std::wstring& text, const std::wstring& separators)
{
    return mapWords(text, separators, upperAscii<wchar_t>);
}
std::string decapitalizeWords(const std::string& text, const std::string& separators)
{
    return mapWords(text, separators, lowerAscii<char>);
}
std::wstring decapitalizeWordsW(const std::wstring& text, const std::wstring& separators)
{
    return mapWords(text, separators, lowerAscii<wchar_t>);
}

std::string plural(int count, const std::string& word, const std::string& suffix)
{
    // The cast selects the long long overload. Without it this function would call itself without
    // end.
    return plural(static_cast<long long>(count), word, suffix);
}
std::string plural(long long count, const std::string& word, const std::string& suffix)
{
    // A count of 0 takes the suffix, as do negative counts other than -1.
    return (count == 1 || count == -1) ? word : word + suffix;
}
std::wstring pluralW(long long count, const std::wstring& word, const std::wstring& suffix)
{
    return (count == 1 || count == -1) ? word : word + suffix;
}

std::string pluralUnsigned(unsigned int count, const std::string& word, const std::string& suffix)
{
    // As with the signed pair, the cast is what leads to the other overload instead of back into
    // this one.
    return pluralUnsigned(static_cast<unsigned long long>(count), word, suffix);
}
std::string pluralUnsigned(unsigned long long count, const std::string& word, const std::string& suffix)
{
    return count == 1 ? word : word + suffix;
}
std::wstring pluralUnsignedW(unsigned long long count, const std::wstring& word, const std::wstring& suffix)
{
    return count == 1 ? word : word + suffix;
}

std::string repeat(const std::string& text, int count) { return repeatT(text, count); }
std::wstring repeatW(const std::wstring& text, int count) { return repeatT(text, count); }

// --- Numbers as text ---------------------------------------------------------

std::string formatByteSize(unsigned long long bytes, bool decimal)
{
    int unit = 0;
    // Kept as a statement of its own because the call sets unit. Within one expression the table
    // could be read before the call had stored the index.
    std::string number = byteSizeNumber(bytes, decimal, unit);
    return number + " " + byteUnits[unit];
}

std::wstring formatByteSizeW(unsigned long long bytes, bool decimal)
{
    int unit = 0;
    // The number comes from the same narrow routine as in formatByteSize, so both forms round
    // alike; only the unit name is taken from the wide table.
    std::wstring number = platform::widen(byteSizeNumber(bytes, decimal, unit));
    return number + L" " + byteUnitsW[unit];
}

std::string formatByteSizeBinary(unsigned long long bytes) { return formatByteSize(bytes, false); }

std::vector<std::string> wrapText(const std::string& text, unsigned int width, const std::string& lineSeparators,
                                  char fill)
{
    return wrapTextT(text, width, lineSeparators, fill);
}
std::vector<std::wstring> wrapTextW(const std::wstring& text, unsigned int width,
                                    const std::wstring& lineSeparators, wchar_t fill)
{
    return wrapTextT(text, width, lineSeparators, fill);
}

} // namespace Trellum
