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
    // compiler, which would overflow the stack on it (a crash, not an error),
    // or costs more to compile or to match than the bounds of chat filters.
    // The pattern was compiled for the library's backtracking executor,
    // whose time grows exponentially with the text: "(a|a)*b" against 30
    // letters ran for over a minute. It is now compiled as a chat filter is,
    // for the executor whose time grows with the text's length; a
    // back-reference, which that executor cannot match, does not compile.
    explicit GuiTextPattern(const std::string& pattern) : regex_(Trellum::compileBoundedPattern(checked(pattern))) {}

    // Whether the whole text matches.
    bool matches(const std::string& text) const { return Trellum::matchesWholeText(text, regex_); }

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
