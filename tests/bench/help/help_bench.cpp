// The help library's figures: the page tree read from a 2 000-entry archive
// beside a bare minizip walk over the same entries' information (the floor
// of any tree built from the archive), and the macro expansion of a 1 MB
// page holding every macro beside 33 plain find passes over the same text,
// each finding every occurrence of one macro.
// Reported as microseconds per rebuild and MB/s.

#include "client/gui/window/help_library.h"
#include "client/gui/window/help_macros.h"
#include "support/temp_folder.h"
#include "support/zip/zip_writer.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <array>
#include <string>

namespace {

// The page generator and the scan floor share this table, so both work on the same macros. The
// archive and the page are each built once, on first use, and then handed out by const reference,
// so the benchmarks of a pair read identical input. The size is spelled out: with fewer strings
// than 33 the remaining elements would be null pointers, which benchPage would append and find
// would search for.
const std::array<const char*, 33> benchMacros = {
    "{debugMacros}",    "{discordUrl}",        "{characterBank}",      "{characterClass}",
    "{characterDexterity}", "{characterIntelligence}", "{characterItemLevel}", "{characterLevel}",
    "{characterName}",  "{characterRace}",     "{characterStrength}",  "{characterTier}",
    "{contributionBad}", "{contributionNeeded}", "{contributionReview}", "{environmentCwd}",
    "{environmentDwd}", "{environmentPwd}",    "{nodeCount}",          "{nodeFileChanged}",
    "{nodeFilePath}",   "{nodeFileSize}",      "{nodeId}",             "{nodeIndent}",
    "{nodeLabel}",      "{nodeName}",          "{nodePages}",          "{nodeTitle}",
    "{nodeTooltip}",    "{teamAdministrators}", "{teamAll}",           "{teamDevelopers}",
    "{teamModerators}",
};

// 100 folders of 19 pages each, plus their folder entries: 2 000 entries.
const std::string& benchArchive()
{
    // Must precede path, whose initializer writes into this folder; being a static, it also
    // outlives the call, so the returned path stays usable.
    static const testsupport::TempFolder folder("corvessa_help_bench");
    static const std::string path = [] {
        std::vector<testsupport::ZipEntry> entries;
        for (int f = 0; f < 100; ++f) {
            // Gives names such as "3.+.Folder3/", and below it "3.+.Folder3/7.Page7.txt".
            const std::string dir = std::to_string(f) + ".+.Folder" + std::to_string(f) + "/";
            entries.push_back(testsupport::folderEntry(dir));
            for (int p = 0; p < 19; ++p) {
                testsupport::ZipEntry page;
                page.name = dir + std::to_string(p) + ".Page" + std::to_string(p) + ".txt";
                page.data = "A page of the help library with a little text in it.";
                entries.push_back(page);
            }
        }
        const std::string file = folder / "HelpPlain.zip";
        testsupport::writeZip(file, entries);
        return file;
    }();
    return path;
}

const std::string& benchPage()
{
    static const std::string page = [] {
        std::string text;
        std::size_t index = 0;
        // The size is tested before a line is added, so the page ends at 1 MiB or less than one
        // line beyond it. The index wraps modulo 33, which spreads the macros evenly: their counts
        // differ by one at most.
        while (text.size() < 1024 * 1024) {
            text += "Some words of a help page before a macro ";
            text += benchMacros[index++ % benchMacros.size()];
            text += "\n";
        }
        return text;
    }();
    return page;
}

void BM_HelpRefreshBundle(benchmark::State& state)
{
    // Fetched ahead of the loop so that writing the zip is not timed.
    const std::string& archive = benchArchive();
    for (auto _ : state) {
        // Both locals end with the loop body, so destroying them counts towards the rebuild time.
        std::string error;
        auto tree = CVAClient::HelpLibrary::readBundleTree(archive, error);
        benchmark::DoNotOptimize(tree);
    }
    state.SetLabel("us per rebuild");
}
BENCHMARK(BM_HelpRefreshBundle)->Unit(benchmark::kMicrosecond);

void BM_UnzipListFloor(benchmark::State& state)
{
    const std::string& archive = benchArchive();
    for (auto _ : state) {
        // Opened and closed in each iteration, so the floor includes minizip's reading of the
        // archive's directory.
        unzFile zip = unzOpen64(archive.c_str());
        std::array<char, 512> name{};
        std::size_t count = 0;
        for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
            unz_file_info64 info{};
            // The longest name, "99.+.Folder99/18.Page18.txt", has 27 characters and fits with its
            // terminator. The null buffers of size 0 leave out the extra field and the comment.
            unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0);
            ++count;
        }
        unzClose(zip);
        benchmark::DoNotOptimize(count);
    }
    state.SetLabel("us per walk");
}
BENCHMARK(BM_UnzipListFloor)->Unit(benchmark::kMicrosecond);

void BM_ExpandMacros(benchmark::State& state)
{
    const std::string& page = benchPage();
    CVAClient::HelpMacroNode node;
    node.label = "Map";
    node.title = "Help > Map";
    for (auto _ : state) {
        std::string text = CVAClient::expandHelpMacros(page, node);
        benchmark::DoNotOptimize(text);
    }
    // Counts the input page, not the expanded text, so the rate compares directly with the
    // floor's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ExpandMacros)->Unit(benchmark::kMicrosecond);

void BM_FindScanFloor(benchmark::State& state)
{
    const std::string& page = benchPage();
    for (auto _ : state) {
        std::size_t found = 0;
        for (const char* macro : benchMacros)
            for (std::size_t at = page.find(macro); at != std::string::npos; at = page.find(macro, at + 1))
                ++found;
        benchmark::DoNotOptimize(found);
    }
    // The page counts once per iteration although it is scanned 33 times, which keeps this rate on
    // the same scale as BM_ExpandMacros.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_FindScanFloor)->Unit(benchmark::kMicrosecond);

} // namespace
