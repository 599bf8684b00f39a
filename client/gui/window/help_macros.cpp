/*
 * Fills the placeholders of a help page with their values. expandHelpMacros pairs each placeholder
 * with a function for its value and makes one pass over that table, rewriting a copy of the page.
 * helpDebugMacros supplies the value of the first row: a listing built from overviewOrder whose
 * lines contain the other placeholders, so the rest of the same pass fills them in. Character
 * values are reached through pointers in the status world, and two small helpers turn a null
 * pointer into something printable.
 */
#include "client/gui/window/help_macros.h"

#include "client/folders/working_directories.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/gui/window/help_library.h"
#include "client/runtime/services.h"
#include "trellum/text.h"
#include "trellum/time.h"

#include <array>
#include <functional>

namespace CVAClient {

namespace {

const std::string administrators = "'Tobrin', 'Merrow', 'Velmara'";
const std::string developers = "'Pardo', 'Onsel', 'Quillan', 'Brisa', 'Ashgrove'";
const std::string moderators;

// Names without braces; their order is that of the debug listing only, while replacement follows
// the table in expandHelpMacros. A new macro needs an entry in both. The array size has to equal
// the number of names: a larger one leaves null pointers at the end, which helpDebugMacros would
// append to a string.
const std::array<const char*, 33> overviewOrder = {
    "characterBank",      "characterClass",     "characterDexterity", "characterIntelligence",
    "characterItemLevel", "characterLevel",     "characterName",      "characterRace",
    "characterStrength",  "characterTier",      "contributionBad",    "contributionNeeded",
    "contributionReview", "debugMacros",        "discordUrl",         "environmentCwd",
    "environmentDwd",     "environmentPwd",     "nodeCount",          "nodeFileChanged",
    "nodeFilePath",       "nodeFileSize",       "nodeLabel",          "nodeId",
    "nodeIndent",         "nodeName",           "nodePages",          "nodeTitle",
    "nodeTooltip",        "teamAdministrators", "teamAll",            "teamDevelopers",
    "teamModerators",
};

// A character text as a page may show it. The pages' link tags are live,
// and these texts come from the server (a name the player chose): taken as
// they were, a name holding "[&" became a link in the help page that a
// click followed. The blank after "[" keeps it plain text.
std::string characterText(const std::string* value)
{
    if (value == nullptr || value->empty())
        return "(unknown)";
    return Trellum::replaceAll("[&", "[ &", *value);
}

// A missing value reads as 0, so a page cannot tell it from a real 0.
std::string characterNumber(const std::int32_t* value) { return std::to_string(value != nullptr ? *value : 0); }

std::string teamAll()
{
    std::string all = administrators;
    // The separator goes in only when the list after it has names.
    if (!developers.empty())
        all += ", ";
    all += developers;
    if (!moderators.empty())
        all += ", ";
    all += moderators;
    return all;
}

} // namespace

std::string helpDebugMacros()
{
    std::string text = "Debug macros:\n=============";
    for (const char* name : overviewOrder) {
        text += "\n";
        text += name;
        text += " = \"";
        // A row such as characterLevel = "{characterLevel}" leaves here with its braces, and a
        // later step of expandHelpMacros makes it characterLevel = "12". The listing's own name
        // gets "(this)" because its step is already running and the placeholder would stay in the
        // page.
        text += std::string(name) == "debugMacros" ? std::string("(this)") : "{" + std::string(name) + "}";
        text += "\"";
    }
    return text;
}

std::string expandHelpMacros(const std::string& text, const HelpMacroNode& node)
{
    if (text.find('{') == std::string::npos)
        return text;
    const StatusWorld& world = statusWorld();
    using Value = std::function<std::string()>;
    // Rows run from top to bottom, and the order shows in the result: a node title holding
    // "{nodeTooltip}" gets that filled in by the next row, while one holding "{nodeName}" keeps
    // it, since that row has passed. "{debugMacros}" must stay first, or its listing would keep
    // unfilled placeholders. The values are functions so that a folder or a date is looked up only
    // for a page that asks for it.
    const std::pair<const char*, Value> macros[] = {
        {"{debugMacros}", [] { return helpDebugMacros(); }},
        {"{discordUrl}", [] { return Services::webPages().discord; }},
        {"{characterBank}", [&] { return characterText(world.characterBank); }},
        {"{characterClass}", [&] { return characterText(world.characterClass); }},
        {"{characterDexterity}", [&] { return characterNumber(world.characterDexterity); }},
        {"{characterIntelligence}", [&] { return characterNumber(world.characterIntelligence); }},
        {"{characterItemLevel}", [&] { return characterText(world.characterItemLevel); }},
        {"{characterLevel}", [&] { return characterNumber(world.characterLevel); }},
        {"{characterName}", [&] { return characterText(world.characterName); }},
        {"{characterRace}", [&] { return characterText(world.characterRace); }},
        {"{characterStrength}", [&] { return characterNumber(world.characterStrength); }},
        {"{characterTier}", [&] { return characterNumber(world.characterTier); }},
        {"{contributionBad}",
         [] {
             return std::string("Contribution: Bad\n=================\nThis help page is either incomplete or in bad "
                                "quality. Feel free, to improve this help page.");
         }},
        {"{contributionNeeded}",
         [] {
             return std::string("Contribution: Needed\n====================\nThis help page is still not ready. Feel "
                                "free, to write this help page.");
         }},
        {"{contributionReview}",
         [] {
             return std::string("Contribution: Review\n====================\nThis help page needs to be reviewed. "
                                "Feel free, to review this help page, to leave feedback to the author.");
         }},
        {"{environmentCwd}", [] { return getCurrentWorkingDirectory(); }},
        {"{environmentDwd}", [] { return getDataWorkingDirectory(); }},
        {"{environmentPwd}", [] { return getProgramWorkingDirectory(); }},
        {"{nodeCount}", [&] { return std::to_string(node.count); }},
        {"{nodeFileChanged}", [&] { return Trellum::trim(Trellum::ctimeString(node.fileChanged)); }},
        {"{nodeFilePath}",
         [&] { return node.filePath.empty() ? std::string("(unknown)") : HelpLibrary::relativePath(node.filePath); }},
        {"{nodeFileSize}",
         [&] { return Trellum::formatByteSizeBinary(static_cast<unsigned long long>(node.fileSize)); }},
        {"{nodeId}", [&] { return std::to_string(node.id); }},
        {"{nodeIndent}", [&] { return std::to_string(node.depth); }},
        {"{nodeLabel}", [&] { return node.label; }},
        {"{nodeName}", [&] { return node.name; }},
        {"{nodePages}", [&] { return std::to_string(node.pages); }},
        {"{nodeTitle}", [&] { return node.title; }},
        {"{nodeTooltip}", [&] { return node.tooltip; }},
        {"{teamAdministrators}", [] { return administrators; }},
        {"{teamAll}", [] { return teamAll(); }},
        {"{teamDevelopers}", [] { return developers; }},
        {"{teamModerators}", [] { return moderators; }},
    };
    std::string out = text;
    // The search looks at out, not text, so placeholders brought in by an earlier value are found
    // too. value() runs once per macro, however often the macro occurs.
    for (const auto& [macro, value] : macros)
        if (out.find(macro) != std::string::npos)
            out = Trellum::replaceAll(macro, value(), out);
    return out;
}

} // namespace CVAClient
