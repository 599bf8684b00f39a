#pragma once
// Bounds on a regular expression that comes from outside the program (a
// data file, a mod) before the standard library compiles it.
//
// libstdc++'s pattern compiler recurses once per term and once per nesting
// level of a group, on the calling thread's stack: a pattern of 100,000
// letters or of 30,000 nested groups overflowed it and ended the program
// with SIGSEGV before any error could be reported (40,000 letters still
// compiled on an 8 MB stack, 10,000 under AddressSanitizer). A pattern within
// these bounds compiles in a few thousand frames; what it expands to through
// repetition counts is bounded by the library's own limit on its states,
// which it reports as an error, and which also keeps the matcher's
// recursion within the stack.

#include <cstddef>
#include <string>

namespace Trellum {

// The longest pattern handed to the compiler, in bytes.
constexpr std::size_t maxPatternLength = 4096;
// The deepest nesting of groups handed to the compiler.
constexpr std::size_t maxPatternNesting = 64;

// Why the pattern is not handed to the compiler, or an empty text when it
// may be. Groups are counted as the ECMAScript grammar reads them: escaped
// parentheses and those inside a bracket expression are not groups.
std::string patternRefusal(const std::string& pattern);

} // namespace Trellum
