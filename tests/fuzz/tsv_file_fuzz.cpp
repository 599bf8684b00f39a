// Tab-separated data files (item descriptions, action, skill, stat and level
// tables) as a user or an update may leave them: every row holds at least one
// field, and no field is empty or holds a tab, CR or LF. (A row may begin
// with ";" when its line does not: "\t;" is a row, not a comment.)
// The level table's records are read from the same rows: exactly the
// seven-field rows become locations, names kept byte for byte, and no
// number, sign or format text in a field ends the program.

#include "client/chat/level_table.h"
#include "client/legacyui/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "trellum/file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzzsupport::scratch() / "table.tsv";
    if (!Trellum::writeFile(path, fuzzsupport::text(data, size)))
        return 0;
    static const bool quiet = [] {
        CVAClient::setLevelTableConsoleForTesting([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const DelimitedRows rows = readTsvFile(path);
    std::size_t sevenFieldRows = 0;
    for (const auto& row : rows) {
        if (row.size() == 7)
            ++sevenFieldRows;
        if (row.empty())
            std::abort();
        for (const std::string& field : row)
            if (field.empty() || field.find_first_of("\t\r\n") != std::string::npos)
                std::abort();
    }
    const std::vector<CVAClient::LevelLocation> locations = CVAClient::parseLevelRows(rows);
    if (locations.size() != sevenFieldRows)
        std::abort();
    std::size_t next = 0;
    for (const auto& row : rows)
        if (row.size() == 7 && locations[next++].name != row[6])
            std::abort();
    return 0;
}
