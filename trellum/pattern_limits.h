#pragma once
// Bounds on a regular expression that comes from outside the program (a
// data file, a mod) before the standard library compiles it, and the one way
// such a pattern is compiled and matched.
//
// libstdc++'s pattern compiler recurses once per term and once per nesting
// level of a group, on the calling thread's stack: a pattern of 100,000
// letters or of 30,000 nested groups overflowed it and ended the program
// with SIGSEGV before any error could be reported (40,000 letters still
// compiled on an 8 MB stack, 10,000 under AddressSanitizer). A pattern within
// the length and nesting bounds compiles in a few thousand frames.
//
// Those two bounds said nothing about time, and the library's own limit of
// 100,000 automaton states does not bound it either: the 11-byte "a{0}{49000}"
// took 35 s to compile (the compiler's pass over chains of empty states is
// quadratic), "(a?){15000}" took a second against one line of 255 letters, and
// "(.*)" a thousand times and "x" 16 s against 1,024 letters (the polynomial
// executor's work is the automaton's live states times the line's length,
// and every state carried a copy of every group). So before a pattern is
// compiled, its automaton is laid out as the library would build it (every
// repetition count expanded) and two figures are taken from that layout:
// the work of compiling it and the work of matching it against a line of
// patternLineLength characters, in steps of about a nanosecond on the
// machines measured (tests/bench/client/chat_bench.cpp holds the figures).
// A pattern over either bound is refused like one that does not compile.

#include <cstddef>
#include <regex>
#include <string>

namespace Trellum {

// The longest pattern handed to the compiler, in bytes.
constexpr std::size_t maxPatternLength = 4096;
// The deepest nesting of groups handed to the compiler.
constexpr std::size_t maxPatternNesting = 64;
// The most automaton states a pattern may expand to through its repetitions.
constexpr std::size_t maxPatternStates = 20000;
// The line length the matching work is reckoned for.
constexpr std::size_t patternLineLength = 1024;
// The most work, in steps, for compiling a pattern, and for matching it
// against one line of patternLineLength characters.
constexpr double maxPatternCompileWork = 4.0e6;
constexpr double maxPatternMatchWork = 8.0e6;

// The figures of a pattern's automaton as the compiler would build it. When
// the layout stops early (a syntax error, or more states than the bound)
// the figures are those of the part laid out so far.
struct PatternCost {
    double states = 0;
    double compileWork = 0;
    double matchWork = 0;
    bool tooManyStates = false;
};
PatternCost patternCost(const std::string& pattern);

// Why the pattern is not handed to the compiler, or an empty text when it
// may be. Groups are counted as the ECMAScript grammar reads them: escaped
// parentheses and those inside a bracket expression are not groups.
std::string patternRefusal(const std::string& pattern);

// The pattern compiled for matching in time linear in the text: ECMAScript
// grammar, libstdc++'s breadth-first executor (a back-reference cannot be
// matched that way and fails to compile) and no sub-matches kept, which
// only ever answer whether the whole text matches. Throws std::regex_error
// when the pattern does not compile; callers check patternRefusal first.
std::regex compileBoundedPattern(const std::string& pattern);

// Whether the whole text matches a pattern of compileBoundedPattern. The
// executor copies its match state for every live automaton state at every
// character; those copies come from a free list of the calling thread.
bool matchesWholeText(const std::string& text, const std::regex& pattern);

} // namespace Trellum
