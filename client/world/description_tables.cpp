/*
 * Loads three tab-separated help-text tables into one shared set and answers key lookups from it.
 * The getters never trigger loading themselves, so until loadDescriptionTables has run, a key
 * comes back between question marks unless a test entered it.
 */
#include "client/world/description_tables.h"

#include "client/folders/working_directories.h"
#include "client/legacyui/text_helpers.h"
#include "trellum/text.h"

#include <utility>

namespace {

struct DescriptionTables {
    DescriptionTable actions;
    DescriptionTable skills;
    DescriptionTable stats;
    bool loaded = false;
};

DescriptionTables& tables()
{
    static DescriptionTables all;
    return all;
}

std::string lookUp(const DescriptionTable& table, const std::string& key)
{
    const auto found = table.find(key);
    if (found == table.end())
        return "?" + key + "?";
    // The table keeps the file's raw text; the two-character line break mark is converted anew at
    // each lookup.
    return Trellum::replaceAll("\\n", "\n", found->second);
}

} // namespace

void loadDescriptionTable(const std::string& fileName, DescriptionTable& table)
{
    const std::string path = getProgramWorkingDirectory() + "/Data/" + fileName;
    for (auto& row : readTsvFile(path)) {
        if (row.size() != 2)
            continue;
        // emplace leaves an existing key alone, so loading another file into a filled table adds
        // keys but replaces no text.
        table.emplace(std::move(row[0]), std::move(row[1]));
    }
}

void loadDescriptionTables()
{
    DescriptionTables& all = tables();
    if (all.loaded)
        return;
    loadDescriptionTable("ActionDesc.tsv", all.actions);
    loadDescriptionTable("SkillDesc.tsv", all.skills);
    loadDescriptionTable("StatDesc.tsv", all.stats);
    // Set even when a file gave no rows, so a failed load is not retried until the tables are
    // reset.
    all.loaded = true;
}

std::string getActionDescription(const std::string& key) { return lookUp(tables().actions, key); }

std::string getSkillDescription(const std::string& key) { return lookUp(tables().skills, key); }

std::string getStatDescription(const std::string& key) { return lookUp(tables().stats, key); }

void setActionDescriptionForTesting(const std::string& key, std::string text) { tables().actions[key] = std::move(text); }

void resetDescriptionTablesForTesting() { tables() = DescriptionTables{}; }
