/*
 * Turns a numeric response code into its fixed English text. One ordered map is built on first use
 * and only read after that; text() looks the code up there and falls back to a fixed text when the
 * map lacks it. The two codes of the library itself, 0 and 1, sit in the same map as the HTTP
 * codes, so they take the same path through the lookup.
 */
#include "trellum/http_status.h"

// The reference names a function-local static, so callers can keep it for the run of the program
// and need not copy the map.
const std::map<std::int32_t, std::string>& HttpStatusTexts::table()
{
    // The language guards the set-up of a local static, so threads that make the first call
    // together still build one map. It is const, so later reads need no lock. Each code needs a
    // single entry, since a map keeps one of two equal keys.
    static const std::map<std::int32_t, std::string> texts{
        // The library's own.
        {0, "Failed initialization"},
        {1, "Value reset"},
        // 1xx
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        // 2xx
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        // 3xx
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {306, "(reserved)"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        // 4xx
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Time-out"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {414, "Request-URL Too long"},
        {415, "Unsupported Media Type"},
        {416, "Requested range not satisfiable"},
        {417, "Expectation Failed"},
        // The apostrophe is the single byte 0x92 (code page 1252), not UTF-8.
        {418, "I\x92m a teapot"},
        {420, "Policy Not Fulfilled"},
        {421, "There are too many connections from your internet address"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Unordered Collection"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {444, "No Response"},
        {449, "The request should be retried after doing the appropriate action"},
        {451, "Unavailable For Legal Reasons"},
        {499, "Client Closed Request"},
        // 5xx
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {509, "Bandwidth Limit Exceeded"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
        // Reserved codes with no text.
        {900, ""},
        {901, ""},
        {902, ""},
        {903, ""},
        {904, ""},
        {905, ""},
        {906, ""},
        {907, ""},
        {950, ""},
    };
    return texts;
}

std::string HttpStatusTexts::text(std::int32_t code)
{
    const auto& texts = table();
    const auto found = texts.find(code);
    // The test is on the iterator and not on the text, because an empty text is a valid entry: 900
    // gives "", while 299 has no entry and gives "Unknown code".
    return found == texts.end() ? std::string("Unknown code") : found->second;
}
