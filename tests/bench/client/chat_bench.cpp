// The chat's figures, lines per second, each beside its floor: the filters
// with regular expressions against plain comparisons, the server-line reader
// against its exact and prefix tests alone, and the dispatch of a line no
// command takes against a binary search of the command names. And the costly
// filters: the most costly filter of each costly form that the bounds of
// trellum/pattern_limits.h accept, against one line of 1,024 letters (at
// most 10 ms) and a hundred of them at a start (at most a second), beside a
// plain filter; and a start with a hundred refused filters of 4,096 bytes.

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_server_lines.h"
#include "client/folders/working_directories.h"
#include "support/temp_folder.h"
#include "trellum/pattern_limits.h"
#include "trellum/text.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

// A program folder whose filter file holds count filters of one type, none
// of which matches the benchmark's line, all enabled.
void installFilters(const testsupport::TempFolder& folder, int count, const char* type)
{
    std::string content;
    for (int index = 0; index < count; ++index) {
        const std::string pattern = std::string(type) == "RegularExpression"
                                        ? "Buy gold " + std::to_string(index) + ".*"
                                        : "Buy gold " + std::to_string(index);
        content += "[F" + std::to_string(index) + "]\ntype=" + type + "\nfilter=" + pattern + "\ntarget=Text\n";
    }
    ::mkdir((folder / "Data").c_str(), 0700);
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", content);
    setWorkingDirectories(folder.path(), folder.path());
    unloadChatFilters();
    loadChatFilterFile();
    for (int index = 0; index < count; ++index)
        setFilterEnabled("F" + std::to_string(index), true);
}

void filterLines(benchmark::State& state, const char* type)
{
    testsupport::TempFolder folder("chat_bench");
    installFilters(folder, static_cast<int>(state.range(0)), type);
    const std::string line(200, 'q');
    for (auto _ : state)
        benchmark::DoNotOptimize(applyChatFilters(line, ChatFilterEntry::Text));
    state.SetItemsProcessed(state.iterations());
    unloadChatFilters();
}

void BM_ChatFiltersRegularExpression(benchmark::State& state)
{
    filterLines(state, "RegularExpression");
}
BENCHMARK(BM_ChatFiltersRegularExpression)->Arg(10)->Arg(50);

void BM_ChatFiltersString(benchmark::State& state)
{
    filterLines(state, "String");
}
BENCHMARK(BM_ChatFiltersString)->Arg(10)->Arg(50);

void BM_ChatFiltersStringBegin(benchmark::State& state)
{
    filterLines(state, "StringBegin");
}
BENCHMARK(BM_ChatFiltersStringBegin)->Arg(10)->Arg(50);

// A mix as a session records it: plain chat, state lines and a listing.
const std::vector<std::string> serverMix = {
    "Bob: hello there",
    "You are now Away From Keyboard.",
    "Ship Cargo: 12/40 kt",
    "[Vega Prime]",
    "Psion List:",
    "Psion: Blast [Int 7] 20 Target",
    "Manuever: Evade [Dex 5] 10 Self",
    "-End Transmission-",
    "     Status:",
    "  Shields   50%",
    "-End Transmission-",
    "** You have been invited to JOIN the group by BOBBY.",
    "You are no longer Away From Keyboard.",
    "Alice: see you",
};

void BM_ServerLines(benchmark::State& state)
{
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chatHandleServerLine(serverMix[index].c_str()));
        index = (index + 1) % serverMix.size();
    }
    state.SetItemsProcessed(state.iterations());
    resetChatServerLinesForTesting();
}
BENCHMARK(BM_ServerLines);

// The floor: only the reader's exact and prefix tests.
void BM_ServerLinesExactAndPrefixTests(benchmark::State& state)
{
    static const std::array<const char*, 6> exact = {
        "You are now Away From Keyboard.", "You are no longer Away From Keyboard.", "You are now anonymous.",
        "You are no longer anonymous.",    "Psion List:",                           "     Status:"};
    static const std::array<const char*, 6> prefixes = {
        "** You have been added to ", "** You have declined ", "** You have been invited to JOIN the group by ",
        "You have not accepted ",     "** You are not within twenty percent of ", "Ship Cargo:"};
    std::size_t index = 0;
    for (auto _ : state) {
        const std::string& line = serverMix[index];
        bool hit = false;
        for (const char* text : exact)
            hit = hit || line == text;
        for (const char* text : prefixes)
            hit = hit || line.rfind(text, 0) == 0;
        benchmark::DoNotOptimize(hit);
        index = (index + 1) % serverMix.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServerLinesExactAndPrefixTests);

// 73 command objects made and deleted per line.
void BM_ExecuteUnclaimedLine(benchmark::State& state)
{
    for (auto _ : state)
        ChatFactory::execute("/nosuchcommand with words");
    state.SetItemsProcessed(state.iterations());
    ChatFactory::destroy(0, 0);
}
BENCHMARK(BM_ExecuteUnclaimedLine);

// The floor: a binary search of the 147 names.
void BM_NameBinarySearch(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        for (const std::string& name : chatCommandRow(index)->names)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const std::string word = "nosuchcommand";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::binary_search(names.begin(), names.end(), word));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameBinarySearch);

// --- Costly filters ---------------------------------------------------------------

// A costly form of filter, grown by its count.
struct CostlyForm {
    const char* name;
    std::function<std::string(int)> make;
    int most; // the largest count tried
};

const std::vector<CostlyForm>& costlyForms()
{
    static const std::vector<CostlyForm> forms = {
        {"AnyRepeated", [](int n) { return Trellum::repeat("(.*)", n) + "x"; }, 1023},
        {"OptionalRepeated", [](int n) { return "(a?){" + std::to_string(n) + "}"; }, 20000},
        {"WordsAnywhere",
         [](int n) {
             std::vector<std::string> words;
             for (int i = 0; i < n; ++i)
                 words.push_back("aaaa" + std::string(1, static_cast<char>('b' + i % 20)));
             return ".*(" + Trellum::join(words, "|") + ").*";
         },
         680},
        {"WordBoundaries", [](int n) { return ".*" + Trellum::repeat("\\B", n); }, 2040},
        {"LookaheadEverywhere", [](int n) { return ".*" + Trellum::repeat("(?=a)", n); }, 818},
        {"NestedRepetition", [](int n) { return "((a|a)*){" + std::to_string(n) + "}"; }, 5000},
        {"Letters", [](int n) { return std::string(static_cast<std::size_t>(n), 'a'); }, 4096},
        {"ClassEscapes", [](int n) { return Trellum::repeat("\\w", n); }, 2048},
        {"EmptyRepeated", [](int n) { return "a{0}{" + std::to_string(n) + "}"; }, 49000},
        {"EmptyChain", [](int n) { return Trellum::repeat("a{0}", n); }, 1024},
        {"Alternatives", [](int n) { return Trellum::repeat("ab|", n) + "ab"; }, 1364},
    };
    return forms;
}

// The most costly filter of the form that the bounds accept: the largest
// count it is accepted at (acceptance falls as the count grows).
std::string worstAccepted(const CostlyForm& form)
{
    int low = 0;
    int high = form.most;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (Trellum::patternRefusal(form.make(middle)).empty())
            low = middle;
        else
            high = middle - 1;
    }
    return form.make(low);
}

// The filter against one line of 1,024 letters, enabled.
void lineAgainst(benchmark::State& state, const std::string& pattern)
{
    ChatFilterEntry filter("Costly", true, ChatFilterEntry::RegularExpression, pattern, ChatFilterEntry::Text);
    const std::string line(ChatFilterEntry::maxRegexLineLength, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.matches(line, ChatFilterEntry::Text));
    state.SetLabel(std::to_string(pattern.size()) + " bytes");
}

void BM_ChatFilterWorstAcceptedLine(benchmark::State& state)
{
    lineAgainst(state, worstAccepted(costlyForms()[static_cast<std::size_t>(state.range(0))]));
}
BENCHMARK(BM_ChatFilterWorstAcceptedLine)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// The reference: a plain filter that reads the whole line.
void BM_ChatFilterPlainLine(benchmark::State& state)
{
    lineAgainst(state, "Buy gold.*|a*b");
}
BENCHMARK(BM_ChatFilterPlainLine)->Unit(benchmark::kMillisecond);

// A start: a filter file of a hundred filters read and compiled.
void startWith(benchmark::State& state, const std::function<std::string(int)>& pattern)
{
    testsupport::TempFolder folder("chat_bench");
    std::string content;
    for (int index = 0; index < 100; ++index)
        content += "[F" + std::to_string(index) + "]\ntype=RegularExpression\nfilter=" + pattern(index)
                   + "\ntarget=Text\n";
    ::mkdir((folder / "Data").c_str(), 0700);
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", content);
    setWorkingDirectories(folder.path(), folder.path());
    for (auto _ : state) {
        unloadChatFilters();
        benchmark::DoNotOptimize(loadChatFilterFile());
    }
    unloadChatFilters();
}

void BM_ChatFiltersStartWorstAccepted(benchmark::State& state)
{
    const std::string pattern = worstAccepted(costlyForms()[static_cast<std::size_t>(state.range(0))]);
    startWith(state, [&pattern](int) { return pattern; });
}
BENCHMARK(BM_ChatFiltersStartWorstAccepted)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// The reference: a hundred plain filters.
void BM_ChatFiltersStartPlain(benchmark::State& state)
{
    startWith(state, [](int index) { return "Buy gold " + std::to_string(index) + ".*"; });
}
BENCHMARK(BM_ChatFiltersStartPlain)->Unit(benchmark::kMillisecond);

// A hundred filters of 4,096 bytes of the costly forms, every one refused.
void BM_ChatFiltersStartCostlyRefused(benchmark::State& state)
{
    const std::vector<std::string> forms = {
        Trellum::repeat("a{0}{49000}", 372), Trellum::repeat("(a?){15000}", 372),
        Trellum::repeat("(.*)", 1023) + "x", Trellum::repeat("(?:(?=(?:(?=.*).)*).)*x", 178)};
    startWith(state, [&forms](int index) { return forms[static_cast<std::size_t>(index) % forms.size()]; });
}
BENCHMARK(BM_ChatFiltersStartCostlyRefused)->Unit(benchmark::kMillisecond);

} // namespace
