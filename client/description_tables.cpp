/*
 * Keeps action descriptions in one table, made on first use, which setActionDescription fills or
 * overwrites and getActionDescription searches.
 */
#include "client/description_tables.h"

#include <unordered_map>
#include <utility>

void loadDescriptionTables() {}

namespace {

std::unordered_map<std::string, std::string>& actionDescriptions()
{
    static std::unordered_map<std::string, std::string> table;
    return table;
}

} // namespace

std::string getActionDescription(const std::string& key)
{
    // find, unlike operator[], adds no empty entry for a missing key.
    const auto found = actionDescriptions().find(key);
    return found == actionDescriptions().end() ? "?" + key + "?" : found->second;
}

void setActionDescription(const std::string& key, std::string text) { actionDescriptions()[key] = std::move(text); }
