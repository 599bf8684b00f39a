/*
 * Reads the interface's colour themes from an INI file and appends them to the list Gui keeps.
 * Gui::loadColorThemes loads the file and decides from the load status whether to go on;
 * appendColorThemes then adds one default entry and a theme for each section numbered from 1. A
 * table ties each INI key to its fallback text and to the colour it fills, so reading a further
 * colour takes one more row.
 */
#include "client/gui/gui_color_theme.h"

#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/colour.h"
#include "trellum/ini.h"

#include <filesystem>
#include <system_error>

namespace CVAClient {
namespace {

// The member pointer lets one loop fill every colour of a theme. The fallback is kept as text so
// that it passes through the same parser as a value from the file.
struct ColourKey {
    const char* key;
    const char* fileDefault;
    sf::Color GuiThemeColors::*colour;
};

const ColourKey colourKeys[] = {
    {"colorActive", "rgba(0,255,255,1.00)", &GuiThemeColors::active},
    {"colorBackground", "rgba(0,0,0,1.00)", &GuiThemeColors::background},
    {"colorDefault", "rgba(255,0,255,1.00)", &GuiThemeColors::defaultColor},
    {"colorDisabled", "rgba(127,127,127,1.00)", &GuiThemeColors::disabled},
    {"colorForeground", "rgba(255,255,255,1.00)", &GuiThemeColors::foreground},
    {"colorHover", "rgba(0,255,0,1.00)", &GuiThemeColors::hover},
    {"colorPressed", "rgba(255,0,0,1.00)", &GuiThemeColors::pressed},
    {"colorSelected", "rgba(127,127,127,0.50)", &GuiThemeColors::selected},
};

} // namespace

std::string colorThemesPath() { return getProgramWorkingDirectory() + "/Data/GuiColorThemes.ini"; }

// Sections must be numbered without a gap. With sections 1, 2 and 4 the loop may run to 3, finds
// no section 3 and stops: the list grows by the default entry and two themes, and section 4 is not
// read.
void appendColorThemes(Trellum::IniFile& ini, std::vector<GuiColorTheme>& themes)
{
    const std::size_t sections = ini.sections.size();
    themes.reserve(themes.size() + sections + 1);
    themes.emplace_back();
    for (std::size_t i = 1; i <= sections; ++i) {
        const std::string section = std::to_string(i);
        // Widening byte by byte is enough here because the name consists of digits.
        if (ini.sections.find(std::wstring(section.begin(), section.end())) == ini.sections.end())
            break;
        GuiColorTheme theme;
        for (const ColourKey& entry : colourKeys) {
            const std::string text = ini.getString(section, entry.key, entry.fileDefault);
            // Made anew for each key, so no channel carries over from the colour before.
            Trellum::Color colour;
            colour.fromString(text);
            theme.*entry.colour = sf::Color(colour.red, colour.green, colour.blue, colour.alpha);
        }
        theme.id = ini.getString(section, "id", "unknown");
        theme.title = ini.getString(section, "title", "Unknown");
        themes.push_back(std::move(theme));
    }
}

// Appends without clearing the list, so a second call would add the entries again.
void Gui::loadColorThemes()
{
    const std::string path = colorThemesPath();
    // A missing file adds nothing. One that cannot be read loads as one
    // without sections: the list still gets its "Current" entry. Only a
    // regular file within the INI bound is read (a FIFO hung the start);
    // anything else is named and, like a missing file, adds nothing.
    Trellum::IniFile ini;
    if (!ini.load(path, DataFiles::iniBytes)) {
        const platform::DataFileStatus status = ini.loadStatus();
        if (status == platform::DataFileStatus::Missing)
            return;
        DataFiles::logRefusal(path, status, DataFiles::iniBytes, Log::ChannelGui, Log::LevelWarning);
        if (status != platform::DataFileStatus::Unreadable)
            return;
    }
    appendColorThemes(ini, colorThemes);
}

} // namespace CVAClient
