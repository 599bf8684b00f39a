// The chat's figures, lines per second, each beside its floor: the filters
// with regular expressions against plain comparisons, the server-line reader
// against its exact and prefix tests alone, and the dispatch of a line no
// command takes against a binary search of the command names.

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_server_lines.h"
#include "client/folders/working_directories.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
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

} // namespace
