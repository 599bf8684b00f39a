// Description files as a player or an update may leave them: the same bytes
// are read as an item description file and as the action, skill and stat
// tables, then every id and key they hold is looked up with and without
// references and escapes. Lookups must end (reference cycles, long chains)
// and every text must be found again.

#include "client/world/description_tables.h"
#include "client/folders/working_directories.h"
#include "client/world/item_description.h"
#include "client/legacyui/text_helpers.h"
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string& itemFile()
{
    static const std::string path = [] {
        const std::string& program = fuzzsupport::scratch().path();
        const std::string data = program + "/Data";
        ::mkdir(data.c_str(), 0755);
        // The three tables read the item file through links, so one write
        // per input serves all four readers.
        for (const char* table : {"ActionDesc.tsv", "SkillDesc.tsv", "StatDesc.tsv"})
            if (::symlink("ItemDesc.fuzz.tsv", (data + "/" + table).c_str()) != 0)
                std::abort();
        setWorkingDirectories(program, program);
        return data + "/ItemDesc.fuzz.tsv";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = itemFile();
    testsupport::writeBytes(path, fuzzsupport::text(data, size));
    resetDescriptionTablesForTesting();
    ItemDescription::Reset();
    loadDescriptionTables();
    ItemDescription::Load();

    for (const auto& row : readTsvFile(path)) {
        if (row.size() != 2)
            continue;
        getActionDescription(row[0]);
        getSkillDescription(row[0]);
        getStatDescription(row[0]);
        // strtol reads every id in range the way the files mean it.
        const long id = std::strtol(row[0].c_str(), nullptr, 10);
        if (id < INT32_MIN || id > INT32_MAX || !ItemDescription::Has(static_cast<std::int32_t>(id)))
            continue;
        const auto id32 = static_cast<std::int32_t>(id);
        ItemDescription::Get(id32, false, false);
        ItemDescription::Get(id32, true, false);
        // One expansion leaves no escape behind.
        for (bool resolve : {false, true}) {
            const std::string text = ItemDescription::Get(id32, resolve, true);
            for (const char* escape : {"\\0", "\\n", "\\r", "\\t"})
                if (text.find(escape) != std::string::npos)
                    std::abort();
        }
    }
    return 0;
}
