// Tab-separated data files (item descriptions, action, skill, stat and level
// tables) as a user or an update may leave them: every row holds at least one
// field, and no field is empty or holds a tab, CR or LF. (A row may begin
// with ";" when its line does not: "\t;" is a row, not a comment.)

#include "client/legacyui/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "trellum/file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzzsupport::scratch() / "table.tsv";
    if (!Trellum::writeFile(path, fuzzsupport::text(data, size)))
        return 0;
    for (const auto& row : readTsvFile(path)) {
        if (row.empty())
            std::abort();
        for (const std::string& field : row)
            if (field.empty() || field.find_first_of("\t\r\n") != std::string::npos)
                std::abort();
    }
    return 0;
}
