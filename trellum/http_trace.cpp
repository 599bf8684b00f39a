/*
 * Writes blocks of traced bytes as a hex dump and hides secrets in header blocks and URLs before
 * they are shown. redactHttpHeaders cuts a block into lines, redactLine decides for each line
 * whether its value is dropped, searched for URLs or kept, and redactUrlQueries does the search.
 * The functions share no state. The dump writer hides nothing itself, so text with secrets has to
 * pass a redacting function first.
 */
#include "trellum/http_trace.h"

#include <array>
#include <cctype>

namespace Trellum {

namespace {

// Characters that end a URL inside a line of text.
bool endsUrl(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\'' || c == '"' || c == '<' || c == '>' ||
           c == '#';
}

// Header names are compared this way because HTTP treats "cookie" and "Cookie" as the same name.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which a byte from 0x80 up
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

constexpr std::array<std::string_view, 4> secretHeaders{"Authorization", "Proxy-Authorization", "Cookie",
                                                        "Set-Cookie"};
constexpr std::array<std::string_view, 2> urlHeaders{"Location", "Referer"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    for (const std::string_view candidate : names) {
        if (equalsIgnoringCase(name, candidate))
            return true;
    }
    return false;
}

std::string redactLine(std::string_view line)
{
    // Split off the line end so that it is kept as it came.
    std::size_t bodyEnd = line.size();
    while (bodyEnd > 0 && (line[bodyEnd - 1] == '\r' || line[bodyEnd - 1] == '\n'))
        --bodyEnd;
    const std::string_view body = line.substr(0, bodyEnd);
    const std::string_view ending = line.substr(bodyEnd);

    const std::size_t colon = body.find(':');
    const std::size_t space = body.find(' ');
    const bool isHeader = colon != std::string_view::npos && (space == std::string_view::npos || colon < space);
    if (!isHeader) // a request or status line
        return redactUrlQueries(line);

    const std::string_view name = trimmed(body.substr(0, colon));
    // The whole value goes, so not even its length shows. The name keeps the case it came in.
    if (isOneOf(name, secretHeaders))
        return std::string(body.substr(0, colon)) + ": ***" + std::string(ending);
    if (isOneOf(name, urlHeaders))
        return redactUrlQueries(line);
    return std::string(line);
}

} // namespace

void writeHttpTraceBlock(std::FILE* out, const char* label, const unsigned char* data, std::size_t size)
{
    if (out == nullptr)
        return;
    std::fprintf(out, "%s, %10.10ld bytes (0x%8.8lx)\r\n", label, static_cast<long>(size),
                 static_cast<unsigned long>(size));
    if (data == nullptr)
        return;
    // With 20 bytes there are two rows, 0000 and 0010; the second has 4 filled cells and 12 blank
    // ones, which keeps the text column aligned.
    for (std::size_t row = 0; row < size; row += 16) {
        std::fprintf(out, "%4.4lx: ", static_cast<unsigned long>(row));
        for (std::size_t c = 0; c < 16; ++c) {
            if (row + c < size)
                std::fprintf(out, "%02x ", static_cast<unsigned int>(data[row + c]));
            else
                std::fputs("   ", out);
        }
        for (std::size_t c = 0; c < 16 && row + c < size; ++c) {
            const unsigned char byte = data[row + c];
            std::fputc(byte < 0x20 || byte >= 0x80 ? '.' : byte, out);
        }
        std::fputs("\r\n", out);
    }
}

std::string redactUrlQueries(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        result.push_back(c);
        ++i;
        if (c != '?')
            continue;
        // Inside a query: keep the keys, hide the values, up to the URL's end.
        bool inValue = false;
        bool valueHidden = false;
        // The character that ends the URL is left for the outer loop, which copies it. "/p?a=1&b=2
        // HTTP" becomes "/p?a=***&b=*** HTTP".
        while (i < text.size() && !endsUrl(text[i])) {
            const char q = text[i++];
            if (q == '&') {
                inValue = false;
                result.push_back(q);
            } else if (inValue) {
                // The stars are written at the first character of a value and once per value, so
                // "a=b=c" becomes "a=***" and an empty value stays empty.
                if (!valueHidden) {
                    result += "***";
                    valueHidden = true;
                }
            } else {
                result.push_back(q);
                if (q == '=') {
                    inValue = true;
                    valueHidden = false;
                }
            }
        }
    }
    return result;
}

std::string redactHttpHeaders(std::string_view block)
{
    std::string result;
    result.reserve(block.size());
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        // A last line without a line feed runs to the end of the block, so it is redacted like the
        // others.
        end = end == std::string_view::npos ? block.size() : end + 1;
        result += redactLine(block.substr(start, end - start));
        start = end;
    }
    return result;
}

} // namespace Trellum
