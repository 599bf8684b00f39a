#pragma once
// A compiled pattern (ECMAScript grammar) that a text box checks its whole
// text against. Only the sources that make or run one include this header
// and with it <regex>, the heaviest standard header; the others name the
// type through a declaration (class GuiTextPattern;) and pass it along.

#include "trellum/pattern_limits.h"

#include <regex>
#include <string>

namespace CVAClient {

class GuiTextPattern {
public:
    // Throws std::regex_error when the pattern does not compile, or is too
    // long or too deeply nested to be handed to the library's recursive
    // compiler, which would overflow the stack on it (a crash, not an error).
    explicit GuiTextPattern(const std::string& pattern) : regex_(checked(pattern), std::regex::ECMAScript) {}

    // Whether the whole text matches.
    bool matches(const std::string& text) const { return std::regex_match(text, regex_); }

private:
    static const std::string& checked(const std::string& pattern)
    {
        if (!Trellum::patternRefusal(pattern).empty())
            throw std::regex_error(std::regex_constants::error_complexity);
        return pattern;
    }

    std::regex regex_;
};

} // namespace CVAClient
