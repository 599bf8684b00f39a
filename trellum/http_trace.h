#pragma once
// The pieces of the HTTP debug trace, kept apart so they can be checked on
// their own.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace Trellum {

// Writes one traced block: the line "<label>, %10.10ld bytes (0x%8.8lx)\r\n",
// then rows of 16 bytes: "%4.4lx: ", 16 cells "%02x " (three spaces past the
// end), the row's bytes with those below 0x20 or from 0x80 up shown as ".",
// and "\r\n". With data null only the first line is written.
void writeHttpTraceBlock(std::FILE* out, const char* label, const unsigned char* data, std::size_t size);

// A header block with its secrets hidden: the values of "Authorization",
// "Proxy-Authorization", "Cookie" and "Set-Cookie" lines become "***", and
// so does every query value in a request line and in "Location" and
// "Referer" values. Line ends are kept.
std::string redactHttpHeaders(std::string_view block);

// Every query value of every URL in a text ("?a=1&b" -> "?a=***&b").
std::string redactUrlQueries(std::string_view text);

} // namespace Trellum
