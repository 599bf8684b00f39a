#pragma once
// A colour theme of the newer interface: the eight role colours with an id
// and a title. The themes the player can pick come from
// "Data/GuiColorThemes.ini" in the program folder: entry 0 stands for the
// colours set now, entries 1..n are the file's sections "1", "2", ... up to
// the first missing number.

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

namespace Trellum {
class IniFile;
}

namespace CVAClient {

// The eight role colours, transparent by default.
struct GuiThemeColors {
    sf::Color active{0, 0, 0, 0};
    sf::Color background{0, 0, 0, 0};
    sf::Color defaultColor{0, 0, 0, 0};
    sf::Color disabled{0, 0, 0, 0};
    sf::Color foreground{0, 0, 0, 0};
    sf::Color hover{0, 0, 0, 0};
    sf::Color pressed{0, 0, 0, 0};
    sf::Color selected{0, 0, 0, 0};
};

struct GuiColorTheme : GuiThemeColors {
    std::string id = "current";
    std::string title = "Current";
};

// The path of the themes file.
std::string colorThemesPath();
// Appends the "current" entry and the themes of the loaded INI content.
// A colour text that no notation reads gives transparent black and a logged
// error naming the section and key.
void appendColorThemes(Trellum::IniFile& ini, std::vector<GuiColorTheme>& themes);

} // namespace CVAClient
