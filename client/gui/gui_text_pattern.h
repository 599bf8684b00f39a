#pragma once
// A compiled pattern (ECMAScript grammar) that a text box checks its whole
// text against. Only the sources that make or run one include this header
// and with it <regex>, the heaviest standard header; the others name the
// type through a declaration (class GuiTextPattern;) and pass it along.

#include <regex>
#include <string>

namespace CVAClient {

class GuiTextPattern {
public:
    // Throws std::regex_error when the pattern does not compile.
    explicit GuiTextPattern(const std::string& pattern) : regex_(pattern, std::regex::ECMAScript) {}

    // Whether the whole text matches.
    bool matches(const std::string& text) const { return std::regex_match(text, regex_); }

private:
    std::regex regex_;
};

} // namespace CVAClient
