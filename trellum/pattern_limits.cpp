#include "trellum/pattern_limits.h"

namespace Trellum {

namespace {

// The deepest nesting of groups in an ECMAScript pattern. The reading
// follows libstdc++'s scanner: a backslash takes the next character ("\c"
// the one after that too), "[" opens a bracket expression that the first
// unescaped "]" closes, and "[:", "[." and "[=" inside one run to their
// closing ":]", ".]" and "=]". Where the compiler would stop with an error,
// the count stops too: nothing after that point is compiled.
std::size_t groupNesting(const std::string& pattern)
{
    const std::size_t size = pattern.size();
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inBracket = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < size && pattern[i + 1] == 'c')
                ++i;
            ++i;
            continue;
        }
        if (inBracket) {
            if (c == ']') {
                inBracket = false;
            } else if (c == '[' && i + 1 < size
                       && (pattern[i + 1] == ':' || pattern[i + 1] == '.' || pattern[i + 1] == '=')) {
                const std::size_t end = pattern.find(pattern[i + 1], i + 2);
                if (end == std::string::npos || end + 1 >= size || pattern[end + 1] != ']')
                    break;
                i = end + 1;
            }
            continue;
        }
        if (c == '[') {
            inBracket = true;
        } else if (c == '(') {
            ++depth;
            if (depth > deepest)
                deepest = depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string patternRefusal(const std::string& pattern)
{
    if (pattern.size() > maxPatternLength)
        return "The pattern is " + std::to_string(pattern.size()) + " characters long, more than the "
               + std::to_string(maxPatternLength) + " allowed";
    const std::size_t nesting = groupNesting(pattern);
    if (nesting > maxPatternNesting)
        return "The pattern nests groups " + std::to_string(nesting) + " deep, more than the "
               + std::to_string(maxPatternNesting) + " allowed";
    return std::string();
}

} // namespace Trellum
