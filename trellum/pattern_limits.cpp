#include "trellum/pattern_limits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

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

// --- The automaton's layout ------------------------------------------------------
//
// The weights below are steps of about a nanosecond, measured with
// libstdc++ 12 (-O2) on the polynomial executor with the free list of
// matchesWholeText on a machine under load; each is at or above the largest
// figure measured, so that the reckoned work lies above the real one.
//
// Matching: every character, the executor hands its queue over (64), clears
// a visited flag per state and walks the states reachable from the ones the
// last character left, each at most once. A matcher that takes the
// character queues a copy of the match state (20); a repetition or
// alternative node costs 8, a line assertion or group node 4, a word
// boundary 160 (two locale lookups of the class "w"). A look-ahead runs a
// second executor from where it stands: 300 to set it up, 2 per state of
// the automaton, and per character it reads the clearing of the flags and
// its own states.
constexpr double matcherWeight = 20;
constexpr double repeatWeight = 8;
constexpr double alternativeWeight = 8;
constexpr double plainNodeWeight = 4;
constexpr double wordBoundaryWeight = 160;
constexpr double stepWeight = 64;
constexpr double executorSetup = 300;
constexpr double executorSetupPerState = 2;
constexpr double clearPerStatePerCharacter = 1.0 / 16;
// Compiling: a state inserted costs 600 (the compiler recurses once per
// term, and a long sequence grows the stack); a copy of a repeated part 500 and
// the copies of its bracket expressions 100 plus 24 per byte; a bracket
// expression or class escape built from the text 32,000 (its table of the
// 256 characters, each through the locale's collation) and 600 per byte of
// its content; the pass that skips empty states a step of 9 per state it
// walks along each chain of empty states.
constexpr double insertWeight = 600;
constexpr double copyWeight = 500;
constexpr double bracketCopyWeight = 100;
constexpr double bracketCopyPerByte = 24;
constexpr double bracketBuildWeight = 32000;
constexpr double bracketBuildPerByte = 600;
constexpr double dummyWalkWeight = 9;
constexpr double compileSetup = 2000;

// An offset past every line reckoned with: "no upper end".
constexpr std::uint32_t endless = static_cast<std::uint32_t>(patternLineLength + 1);

std::uint32_t addOffsets(std::uint32_t a, std::uint32_t b)
{
    return std::min<std::uint32_t>(endless, a + b);
}
std::uint32_t timesOffset(std::uint64_t count, std::uint32_t width)
{
    const std::uint64_t product = count * width;
    return product >= endless ? endless : static_cast<std::uint32_t>(product);
}

// A state the executor visits, the offsets (characters read since the start
// of the part it belongs to) at which it can be visited, and its work per
// visit: a fixed part and a part per state of the whole automaton.
struct Visit {
    double work;
    double workPerState;
    std::uint32_t from;
    std::uint32_t to; // endless: up to the end of the line
};

// How often a state of those offsets is visited on a line of
// patternLineLength characters (offsets 0 to the length).
double visitsOn(std::uint32_t from, std::uint32_t to, std::uint32_t lineEnd)
{
    if (from > lineEnd)
        return 0;
    return static_cast<double>(std::min(to, lineEnd) - from + 1);
}

// The empty states at a part's start and end, which the skipping pass walks.
struct Chain {
    std::uint32_t lead = 0;  // empty states from the start on
    std::uint32_t trail = 0; // empty states before whatever follows
    bool allEmpty = true;    // the part is a chain of empty states alone
};

// One part of the pattern as laid out: the states it inserted, the widths it
// reads, its visits relative to its start and its chain of empty states.
struct Part {
    double states = 0;
    double dummies = 0;  // of its states, the empty ones
    double copyWork = 0; // compiling one more copy of it, beyond the states
    std::uint32_t minWidth = 0;
    std::uint32_t maxWidth = 0;
    std::vector<Visit> visits;
    Chain chain;
};

class Layout {
public:
    explicit Layout(const std::string& pattern) : text_(pattern) {}

    PatternCost run()
    {
        cost_.compileWork = compileSetup;
        insert(1, 0); // the group of the whole match
        Part body = disjunction(0);
        if (!failed_ && at_ < text_.size())
            failed_ = true; // a ")" without its "(": the compiler's error
        if (!failed_) {
            insert(2, 0); // its end and the accepting state
            link(body.chain.trail);
            std::vector<Visit> visits = std::move(body.visits);
            visits.push_back({plainNodeWeight, 0, 0, 0});
            visits.push_back({plainNodeWeight * 2, 0, body.minWidth, body.maxWidth});
            const double states = cost_.states;
            double match = executorSetup + executorSetupPerState * states
                           + (stepWeight + clearPerStatePerCharacter * states) * (patternLineLength + 1);
            for (const Visit& visit : visits)
                match += (visit.work + visit.workPerState * states)
                         * visitsOn(visit.from, visit.to, static_cast<std::uint32_t>(patternLineLength));
            cost_.matchWork = match;
        }
        cost_.compileWork += dummyWalkWeight * (cost_.states + dummies_ * (longestChain_ / 2.0 + 3.0));
        cost_.tooManyStates = tooMany_;
        return cost_;
    }

private:
    bool stopped() const { return failed_ || tooMany_; }

    void insert(double states, double dummies)
    {
        cost_.states += states;
        dummies_ += dummies;
        cost_.compileWork += insertWeight * states;
        if (cost_.states > static_cast<double>(maxPatternStates))
            tooMany_ = true;
    }
    void link(std::uint32_t chain) { longestChain_ = std::max<double>(longestChain_, chain); }

    // Appends the part to a sequence: its visits shifted by the widths read
    // so far, the chains joined.
    void append(Part& sequence, Part&& part)
    {
        for (Visit visit : part.visits) {
            visit.from = addOffsets(visit.from, sequence.minWidth);
            visit.to = visit.to == endless ? endless : addOffsets(visit.to, sequence.maxWidth);
            sequence.visits.push_back(visit);
        }
        sequence.states += part.states;
        sequence.dummies += part.dummies;
        sequence.copyWork += part.copyWork;
        sequence.minWidth = addOffsets(sequence.minWidth, part.minWidth);
        sequence.maxWidth = addOffsets(sequence.maxWidth, part.maxWidth);
        joinChains(sequence.chain, part.chain);
    }
    void joinChains(Chain& sequence, const Chain& part)
    {
        link(sequence.trail + part.lead);
        if (sequence.allEmpty)
            sequence.lead += part.lead;
        sequence.trail = part.allEmpty ? sequence.trail + part.trail : part.trail;
        sequence.allEmpty = sequence.allEmpty && part.allEmpty;
    }

    static Part emptyState()
    {
        Part part;
        part.states = 1;
        part.dummies = 1;
        part.chain = {1, 1, true};
        return part;
    }
    Part single(double work, std::uint32_t width)
    {
        insert(1, 0);
        Part part;
        part.states = 1;
        part.minWidth = width;
        part.maxWidth = width;
        part.visits.push_back({work, 0, 0, 0});
        part.chain = {0, 0, false};
        return part;
    }

    // disjunction := alternative ("|" alternative)*
    Part disjunction(std::size_t depth)
    {
        Part left = alternative(depth);
        while (!stopped() && at_ < text_.size() && text_[at_] == '|') {
            ++at_;
            Part right = alternative(depth);
            if (stopped())
                break;
            insert(2, 1); // the alternative's node and the empty state both join
            Part joined;
            joined.states = left.states + right.states + 2;
            joined.dummies = left.dummies + right.dummies + 1;
            joined.copyWork = left.copyWork + right.copyWork;
            joined.minWidth = std::min(left.minWidth, right.minWidth);
            joined.maxWidth = std::max(left.maxWidth, right.maxWidth);
            joined.visits = std::move(left.visits);
            joined.visits.insert(joined.visits.end(), right.visits.begin(), right.visits.end());
            joined.visits.push_back({alternativeWeight, 0, 0, 0});
            const std::uint32_t trail = std::max(left.chain.trail, right.chain.trail) + 1;
            link(trail);
            joined.chain = {0, trail, false};
            left = std::move(joined);
        }
        return left;
    }

    // alternative := term* and an empty state at its end
    Part alternative(std::size_t depth)
    {
        Part sequence;
        sequence.chain = {0, 0, true};
        while (!stopped()) {
            bool more = false;
            Part part = term(depth, more);
            if (!more)
                break;
            append(sequence, std::move(part));
        }
        if (!stopped()) {
            insert(1, 1);
            append(sequence, emptyState());
        }
        return sequence;
    }

    // term := assertion | atom quantifier*. more: a term was read.
    Part term(std::size_t depth, bool& more)
    {
        more = false;
        if (at_ >= text_.size())
            return Part();
        const char c = text_[at_];
        if (c == '|' || c == ')')
            return Part();
        if (c == '^' || c == '$') {
            ++at_;
            more = true;
            return single(plainNodeWeight, 0);
        }
        if (c == '\\' && at_ + 1 < text_.size() && (text_[at_ + 1] == 'b' || text_[at_ + 1] == 'B')) {
            at_ += 2;
            more = true;
            return single(wordBoundaryWeight, 0);
        }
        if (text_.compare(at_, 3, "(?=") == 0 || text_.compare(at_, 3, "(?!") == 0) {
            at_ += 3;
            Part body = disjunction(depth + 1);
            if (stopped() || at_ >= text_.size() || text_[at_] != ')') {
                failed_ = true;
                return Part();
            }
            ++at_;
            more = true;
            return lookahead(std::move(body));
        }
        Part atomPart;
        if (!atom(depth, atomPart))
            return Part();
        while (!stopped() && quantifier(atomPart)) {
        }
        more = !stopped();
        return atomPart;
    }

    // The look-ahead's node: a second executor over its body, from each
    // offset the node is visited at, for at most the body's width.
    Part lookahead(Part&& body)
    {
        insert(2, 0); // the body's accepting state and the node
        link(body.chain.trail);
        const std::uint32_t lineEnd = static_cast<std::uint32_t>(patternLineLength);
        const double steps = static_cast<double>(std::min(body.maxWidth, lineEnd)) + 1;
        Visit node{executorSetup, executorSetupPerState + clearPerStatePerCharacter * steps, 0, 0};
        for (const Visit& visit : body.visits) {
            const double visits = visitsOn(visit.from, visit.to, lineEnd);
            node.work += visit.work * visits;
            node.workPerState += visit.workPerState * visits;
        }
        Part part;
        part.states = body.states + 2;
        part.dummies = body.dummies;
        part.copyWork = body.copyWork;
        part.visits.push_back(node);
        part.chain = {0, 0, false};
        return part;
    }

    // A bracket expression from its "[" on, as the scanner reads it; false
    // where the compiler stops with an error.
    bool bracket(Part& part)
    {
        std::size_t i = at_ + 1;
        if (i < text_.size() && text_[i] == '^')
            ++i;
        const std::size_t start = i;
        while (true) {
            if (i >= text_.size())
                return false;
            const char c = text_[i];
            if (c == ']')
                break;
            if (c == '\\') {
                if (i + 1 >= text_.size())
                    return false;
                const char e = text_[i + 1];
                if (e >= '1' && e <= '9')
                    return false; // a back-reference in a bracket
                i += e == 'c' ? 3 : e == 'x' ? 4 : e == 'u' ? 6 : 2;
                continue;
            }
            if (c == '[' && i + 1 < text_.size()
                && (text_[i + 1] == '.' || text_[i + 1] == ':' || text_[i + 1] == '=')) {
                const std::size_t end = text_.find(std::string(1, text_[i + 1]) + "]", i + 2);
                if (end == std::string::npos)
                    return false;
                i = end + 2;
                continue;
            }
            ++i;
        }
        const double bytes = static_cast<double>(i - start);
        at_ = i + 1;
        cost_.compileWork += bracketBuildWeight + bracketBuildPerByte * bytes;
        part = single(matcherWeight, 1);
        part.copyWork = bracketCopyWeight + bracketCopyPerByte * bytes;
        return true;
    }

    // atom := "." | character | class escape | group | bracket expression.
    // False when none stands here (or the compiler's error).
    bool atom(std::size_t depth, Part& part)
    {
        const char c = text_[at_];
        switch (c) {
        case '*':
        case '+':
        case '?':
        case '{':
            return false;
        case '.':
            ++at_;
            part = single(matcherWeight, 1);
            return true;
        case '[':
            if (!bracket(part))
                failed_ = true;
            return !failed_;
        case '(': {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '?') {
                if (text_.compare(at_, 3, "(?:") != 0) {
                    failed_ = true;
                    return false;
                }
                at_ += 3;
            } else {
                ++at_;
            }
            insert(1, 1); // the group's empty state: no sub-match is kept
            Part group = emptyState();
            append(group, disjunction(depth + 1));
            if (stopped() || at_ >= text_.size() || text_[at_] != ')') {
                failed_ = true;
                return false;
            }
            ++at_;
            part = std::move(group);
            return true;
        }
        case '\\': {
            if (at_ + 1 >= text_.size()) {
                failed_ = true;
                return false;
            }
            const char e = text_[at_ + 1];
            if (e >= '1' && e <= '9') {
                failed_ = true; // a back-reference: refused by the executor
                return false;
            }
            if (e == 'd' || e == 'D' || e == 's' || e == 'S' || e == 'w' || e == 'W') {
                at_ += 2;
                cost_.compileWork += bracketBuildWeight;
                part = single(matcherWeight, 1);
                part.copyWork = bracketCopyWeight;
                return true;
            }
            at_ += e == 'c' ? 3 : e == 'x' ? 4 : e == 'u' ? 6 : 2;
            if (at_ > text_.size()) {
                failed_ = true;
                return false;
            }
            part = single(matcherWeight, 1);
            return true;
        }
        default:
            ++at_;
            part = single(matcherWeight, 1);
            return true;
        }
    }

    // A repetition count; false without digits.
    bool count(std::uint64_t& value)
    {
        const std::size_t start = at_;
        value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text_[at_] - '0'), 1u << 30);
            ++at_;
        }
        return at_ > start;
    }

    // quantifier := ("*" | "+" | "?" | "{" n ["," [m]] "}") ["?"]
    bool quantifier(Part& part)
    {
        if (at_ >= text_.size())
            return false;
        const char c = text_[at_];
        if (c == '*' || c == '+' || c == '?') {
            ++at_;
            if (at_ < text_.size() && text_[at_] == '?')
                ++at_;
            Part repeated;
            repeated.copyWork = part.copyWork;
            repeated.dummies = part.dummies + (c == '?' ? 1 : 0);
            link(part.chain.trail + (c == '?' ? 1 : 0));
            for (Visit visit : part.visits) {
                if (c != '?')
                    visit.to = endless;
                repeated.visits.push_back(visit);
            }
            if (c == '?') {
                insert(2, 1);
                repeated.states = part.states + 2;
                repeated.maxWidth = part.maxWidth;
                repeated.chain = {0, 1, false};
                repeated.visits.push_back({repeatWeight, 0, 0, 0});
            } else {
                insert(1, 0);
                repeated.states = part.states + 1;
                repeated.minWidth = c == '+' ? part.minWidth : 0;
                repeated.maxWidth = endless;
                repeated.chain = {c == '+' ? part.chain.lead : 0u, 0, false};
                repeated.visits.push_back({repeatWeight, 0, repeated.minWidth, endless});
            }
            part = std::move(repeated);
            return true;
        }
        if (c != '{')
            return false;
        ++at_;
        std::uint64_t least = 0;
        std::uint64_t most = 0;
        bool endlessCount = false;
        if (!count(least)) {
            failed_ = true;
            return false;
        }
        most = least;
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            std::uint64_t upper = 0;
            if (count(upper))
                most = upper;
            else
                endlessCount = true;
        }
        if (at_ >= text_.size() || text_[at_] != '}' || most < least) {
            failed_ = true;
            return false;
        }
        ++at_;
        if (at_ < text_.size() && text_[at_] == '?')
            ++at_;
        const std::uint64_t optional = endlessCount ? 0 : most - least;
        const std::uint64_t copies = least + (endlessCount ? 1 : optional);
        // The copies are compiled one by one: the state bound stops the
        // layout where the compiler's work would already be beyond any bound.
        const double added = static_cast<double>(copies) * (part.states + 1);
        if (cost_.states + added > static_cast<double>(maxPatternStates)) {
            insert(added, 0);
            return false;
        }
        insert(1, 1); // the empty state at its start
        insert(static_cast<double>(copies) * part.states, static_cast<double>(copies) * part.dummies);
        cost_.compileWork += static_cast<double>(copies) * (copyWeight + part.copyWork);
        Part repeated;
        repeated.states = 1 + part.states + static_cast<double>(copies) * part.states;
        repeated.dummies = 1 + part.dummies + static_cast<double>(copies) * part.dummies;
        repeated.copyWork = part.copyWork * static_cast<double>(copies + 1);
        repeated.chain = {1, 1, true};
        const auto copyAt = [&](std::uint64_t index, bool loops) {
            const std::uint32_t from = timesOffset(index, part.minWidth);
            const std::uint32_t to = timesOffset(index, part.maxWidth);
            for (Visit visit : part.visits) {
                visit.from = addOffsets(visit.from, from);
                visit.to = loops || visit.to == endless ? endless : addOffsets(visit.to, to);
                repeated.visits.push_back(visit);
            }
        };
        for (std::uint64_t index = 0; index < least; ++index)
            copyAt(index, false);
        if (least > 0) {
            if (part.chain.allEmpty) {
                // Within the state bound: no overflow.
                const auto run = static_cast<std::uint32_t>(least * part.chain.lead);
                joinChains(repeated.chain, {run, run, true});
            } else {
                joinChains(repeated.chain, part.chain);
                link(part.chain.trail + part.chain.lead);
            }
        }
        if (endlessCount) {
            insert(1, 0);
            repeated.states += 1;
            copyAt(least, true);
            repeated.visits.push_back({repeatWeight, 0, timesOffset(least, part.minWidth), endless});
            joinChains(repeated.chain, {part.chain.lead, 0, false});
            link(part.chain.trail);
            repeated.minWidth = timesOffset(least, part.minWidth);
            repeated.maxWidth = endless;
        } else {
            insert(1 + static_cast<double>(optional), 1);
            repeated.states += 1 + static_cast<double>(optional);
            repeated.dummies += 1;
            for (std::uint64_t index = least; index < least + optional; ++index) {
                copyAt(index, false);
                repeated.visits.push_back(
                    {repeatWeight, 0, timesOffset(index, part.minWidth), timesOffset(index, part.maxWidth)});
            }
            if (optional > 0) {
                link(part.chain.trail + 1);
                joinChains(repeated.chain, {0, 1, false});
            } else {
                joinChains(repeated.chain, {1, 1, true});
            }
            repeated.minWidth = timesOffset(least, part.minWidth);
            repeated.maxWidth = timesOffset(least + optional, part.maxWidth);
        }
        part = std::move(repeated);
        return true;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    bool failed_ = false;
    bool tooMany_ = false;
    double dummies_ = 0;
    double longestChain_ = 0;
    PatternCost cost_;
};

// --- The free list of the match state's copies ---------------------------------

// Blocks of up to 64 words, one list per size, for the calling thread; a
// list keeps at most listLimit blocks.
class BlockLists {
public:
    static constexpr std::size_t sizes = 64;
    static constexpr std::size_t listLimit = 4096;
    ~BlockLists()
    {
        for (std::size_t index = 0; index < sizes; ++index) {
            while (heads_[index] != nullptr) {
                void* block = heads_[index];
                heads_[index] = *static_cast<void**>(block);
                ::operator delete(block);
            }
        }
    }
    void* take(std::size_t words)
    {
        if (words < sizes && heads_[words] != nullptr) {
            void* block = heads_[words];
            heads_[words] = *static_cast<void**>(block);
            --counts_[words];
            return block;
        }
        return ::operator new(words * sizeof(void*));
    }
    void give(void* block, std::size_t words)
    {
        if (words < sizes && counts_[words] < listLimit) {
            *static_cast<void**>(block) = heads_[words];
            heads_[words] = block;
            ++counts_[words];
            return;
        }
        ::operator delete(block);
    }

private:
    void* heads_[sizes] = {};
    std::size_t counts_[sizes] = {};
};

BlockLists& blockLists()
{
    static thread_local BlockLists lists;
    return lists;
}

template <typename T> struct ListAllocator {
    using value_type = T;
    ListAllocator() = default;
    template <typename U> ListAllocator(const ListAllocator<U>&) noexcept {}
    static std::size_t words(std::size_t count) { return (count * sizeof(T) + sizeof(void*) - 1) / sizeof(void*); }
    T* allocate(std::size_t count) { return static_cast<T*>(blockLists().take(std::max<std::size_t>(1, words(count)))); }
    void deallocate(T* block, std::size_t count) noexcept
    {
        blockLists().give(block, std::max<std::size_t>(1, words(count)));
    }
    template <typename U> bool operator==(const ListAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const ListAllocator<U>&) const noexcept { return false; }
};

} // namespace

PatternCost patternCost(const std::string& pattern)
{
    return Layout(pattern).run();
}

std::string patternRefusal(const std::string& pattern)
{
    if (pattern.size() > maxPatternLength)
        return "The pattern is " + std::to_string(pattern.size()) + " characters long, more than the "
               + std::to_string(maxPatternLength) + " allowed";
    const std::size_t nesting = groupNesting(pattern);
    if (nesting > maxPatternNesting)
        return "The pattern nests groups " + std::to_string(nesting) + " deep, more than the "
               + std::to_string(maxPatternNesting) + " allowed";
    const PatternCost cost = patternCost(pattern);
    if (cost.tooManyStates)
        return "The pattern expands to more than " + std::to_string(maxPatternStates) + " states";
    // A figure past the largest count is told as that count: nested
    // look-aheads multiply their work by the line's length at every level,
    // and converting such a figure overflowed the count (undefined; it
    // printed as a negative number of steps).
    const auto rounded = [](double work) {
        constexpr double largest = 9223372036854775807.0; // 2^63, the first figure past the count
        return std::to_string(work >= largest ? std::numeric_limits<long long>::max() : static_cast<long long>(work));
    };
    if (cost.compileWork > maxPatternCompileWork)
        return "Compiling the pattern takes about " + rounded(cost.compileWork) + " steps, more than the "
               + rounded(maxPatternCompileWork) + " allowed";
    if (cost.matchWork > maxPatternMatchWork)
        return "Matching the pattern against a line of " + std::to_string(patternLineLength)
               + " characters takes about " + rounded(cost.matchWork) + " steps, more than the "
               + rounded(maxPatternMatchWork) + " allowed";
    return std::string();
}

std::regex compileBoundedPattern(const std::string& pattern)
{
#if defined(__GLIBCXX__)
    constexpr auto flags = std::regex::ECMAScript | std::regex::nosubs | std::regex_constants::__polynomial;
#else
    constexpr auto flags = std::regex::ECMAScript | std::regex::nosubs;
#endif
    return std::regex(pattern, flags);
}

bool matchesWholeText(const std::string& text, const std::regex& pattern)
{
    using Iterator = std::string::const_iterator;
    std::match_results<Iterator, ListAllocator<std::sub_match<Iterator>>> results;
    return std::regex_match(text.begin(), text.end(), results, pattern);
}

} // namespace Trellum
