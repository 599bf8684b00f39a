#include "client/gui/gui_color_theme.h"

#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/runtime/log.h"
#include "trellum/colour.h"
#include "trellum/ini.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace CVAClient {
namespace {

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

void logError(const std::string& text) { Log::write(text, Log::ChannelGui, Log::LevelError); }

// Transparent black is what the colour parser gives for a text it cannot
// read; a text that really means it has no digit but 0.
bool looksUnreadable(const Trellum::Color& colour, const std::string& text)
{
    if (colour.red != 0 || colour.green != 0 || colour.blue != 0 || colour.alpha != 0)
        return false;
    const bool anyDigit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool nonZeroDigit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
    return !anyDigit || nonZeroDigit;
}

} // namespace

std::string colorThemesPath() { return getProgramWorkingDirectory() + "/Data/GuiColorThemes.ini"; }

void appendColorThemes(Trellum::IniFile& ini, std::vector<GuiColorTheme>& themes)
{
    const std::size_t sections = ini.sections.size();
    themes.reserve(themes.size() + sections + 1);
    themes.emplace_back();
    for (std::size_t i = 1; i <= sections; ++i) {
        const std::string section = std::to_string(i);
        if (ini.sections.find(std::wstring(section.begin(), section.end())) == ini.sections.end())
            break;
        GuiColorTheme theme;
        for (const ColourKey& entry : colourKeys) {
            const std::string text = ini.getString(section, entry.key, entry.fileDefault);
            Trellum::Color colour;
            colour.fromString(text);
            if (looksUnreadable(colour, text))
                logError("Colour theme " + section + ": " + entry.key + " \"" + text.substr(0, 64)
                         + "\" is no colour; transparent black is used.");
            theme.*entry.colour = sf::Color(colour.red, colour.green, colour.blue, colour.alpha);
        }
        theme.id = ini.getString(section, "id", "unknown");
        theme.title = ini.getString(section, "title", "Unknown");
        themes.push_back(std::move(theme));
    }
}

void Gui::loadColorThemes()
{
    const std::string path = colorThemesPath();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return;
    if (!std::filesystem::is_regular_file(status)) {
        logError("The colour themes \"" + path + "\" are no file; no themes are offered.");
        return;
    }
    Trellum::IniFile ini;
    if (!ini.load(path)) {
        logError("The colour themes \"" + path + "\" cannot be read; no themes are offered.");
        return;
    }
    appendColorThemes(ini, colorThemes);
}

} // namespace CVAClient
