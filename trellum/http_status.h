#pragma once
// The texts of HTTP response codes, kept beside the code by every request.
//
// Besides the HTTP codes the table holds two codes of the library's own:
// 0 "Failed initialization" (no response arrived, and the status text of a
// request before its transfer) and 1 "Value reset" (what
// HttpRequest::getStatusText leaves behind when asked to reset).

#include <cstdint>
#include <map>
#include <string>

class HttpStatusTexts {
public:
    // The whole table, ordered by code. Built on first use; never changes.
    static const std::map<std::int32_t, std::string>& table();
    // The text for a code: the table's text (an empty entry gives ""), or
    // "Unknown code" when the table has no entry for it.
    static std::string text(std::int32_t code);
};
