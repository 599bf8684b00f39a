/*
 * Finds the lore data file, reads its INI sections into the lores map and answers lookups by id.
 * load() gets the path from findFile(), which also leaves the extension in foundExtension, and
 * that extension decides whether the file is parsed. readSections() turns valid numbered sections
 * into entries and skips the others without a log line. Begin and end notifications frame the
 * outcome, be it success or failure.
 */
#include "client/asset/asset_ini_values.h"
#include "client/asset/asset_text.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <cstdio>

namespace CVAClient {

namespace {

// The section's text: "text" trimmed, or the pieces "text0", "text1" ... up
// to the first empty one, joined with one blank; "" when neither exists.
std::string loreText(Trellum::IniFile& ini, const std::string& section)
{
    // A "text" key wins even when it is blank: the result is then "" and the numbered pieces are
    // not looked at.
    if (ini.hasKey(section, "text"))
        return Trellum::trim(ini.getString(section, "text", ""));
    if (!ini.hasKey(section, "text0"))
        return {};
    std::string text;
    std::string piece = Trellum::trim(ini.getString(section, "text0", ""));
    // A missing key reads as "" and ends the loop, so a gap hides what follows: with text0 "A",
    // text1 "B" and text3 "D" the result is "A B".
    for (std::uint32_t n = 1; !piece.empty(); ++n) {
        text += piece + " ";
        piece = Trellum::trim(ini.getString(section, "text" + Trellum::toString(n), ""));
    }
    return Trellum::trimRight(text);
}

std::size_t readSections(Trellum::IniFile& ini, std::map<std::uint32_t, AssetTextLore::Entry>& lores)
{
    std::size_t added = 0;
    for (const std::string& section : ini.getSections()) {
        // A minus sign is refused ahead of the cast to unsigned below, which would turn -1 into
        // 4294967295.
        if (section.find('-') != std::string::npos || !Trellum::isInt32(section))
            continue;
        AssetTextLore::Entry entry;
        entry.id = static_cast<std::uint32_t>(AssetIni::toInt(section));
        if (entry.id == 0)
            continue;
        // The default 0 fails the test below, so a missing radius drops the section; x, y and z
        // work the same way.
        entry.radius = AssetIni::getInt(ini, 0, section, "r");
        if (entry.radius < 1)
            continue;
        entry.text = loreText(ini, section);
        if (entry.text.empty())
            continue;
        entry.title = ini.getString(section, "title", "");
        const std::string trigger = Trellum::toLower(ini.getString(section, "trigger", ""));
        if (trigger == "activate")
            entry.trigger = AssetTextLore::Activate;
        else if (trigger == "auto")
            entry.trigger = AssetTextLore::Auto;
        else
            continue;
        entry.x = AssetIni::getInt(ini, 0, section, "x");
        if (entry.x < 1)
            continue;
        entry.y = AssetIni::getInt(ini, 0, section, "y");
        if (entry.y < 1)
            continue;
        entry.z = AssetIni::getInt(ini, 0, section, "z");
        if (entry.z < 1)
            continue;
        // emplace keeps an entry that is already there, so the first section or load to use an id
        // wins and a later duplicate is not counted.
        if (lores.emplace(entry.id, entry).second)
            ++added;
    }
    return added;
}

} // namespace

AssetTextLore::AssetTextLore()
{
    subType = Lore;
    formats = {LoreData};
    defaultEntry.text = "?";
    defaultEntry.title = "?";
}

std::string AssetTextLore::findFile()
{
    const std::string path = findSingleFile("Data", extensionSet(*this, formats));
    // For "lore.ini" the extension becomes "ini"; it is empty without a path or a dot. load()
    // reads it, so this call has to come first.
    const std::size_t dot = path.find_last_of('.');
    foundExtension = path.empty() || dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return path;
}

void AssetTextLore::load()
{
    notify(onLoadBegin, nullptr);
    const std::string prefix = logPrefix("load");
    const std::string path = findFile();
    if (path.empty()) {
        AssetLog::debug(prefix + "Loading failed: No file!");
        notify(onLoadFailed, nullptr);
    } else {
        Trellum::IniFile ini;
        // An "eld" file is accepted, but nothing is read from it.
        // Within the tables' bound and a regular file only: a 1 GB lore file
        // was read, a wide unit per byte, until the start ended in
        // std::bad_alloc.
        if (foundExtension != "eld" && (foundExtension != "ini" || !ini.load(path, DataFiles::tableBytes))) {
            if (foundExtension == "ini")
                DataFiles::logRefusal(path, ini.loadStatus(), DataFiles::tableBytes, Log::ChannelAsset,
                                      Log::LevelWarning);
            AssetLog::debug(prefix + "Loading failed: '" + path + "'");
            notify(onLoadFailed, nullptr);
        } else {
            readSections(ini, lores);
            AssetLog::debug(prefix + "Loading succeeded: '" + path + "' (" + Trellum::toString(lores.size())
                            + " lores)");
            std::printf("Loaded %u lores!", static_cast<unsigned int>(lores.size()));
            // The message has no newline, so a buffered stdout could hold it back without the
            // flush.
            std::fflush(stdout);
            notify(onLoadSucceeded, nullptr);
        }
    }
    AssetLog::debug(prefix + "Loading done: '" + fileName + "'");
    notify(onLoadEnd, nullptr);
}

std::size_t AssetTextLore::readEntriesForTesting(const std::string& iniText)
{
    Trellum::IniFile ini;
    ini.fromString(iniText);
    return readSections(ini, lores);
}

// An unknown id gets a copy of the default entry, whose title and text are "?", so callers have no
// null to test for.
AssetTextLore::Entry AssetTextLore::get(std::uint32_t id) const
{
    const auto found = lores.find(id);
    return found != lores.end() ? found->second : defaultEntry;
}

std::string AssetTextLore::triggerToString(std::int32_t trigger)
{
    switch (trigger) {
    case Unknown: return "Unknown";
    case Auto: return "Auto";
    case Activate: return "Activate";
    default: return "?";
    }
}

} // namespace CVAClient
