/*
 * Reads colours and whole numbers from an INI file so that a value the reader cannot convert
 * leaves the setting as it was.
 */
#include "client/legacyui/ini_colour.h"

#include "trellum/ini.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace CVClient {

sf::Color readIniColour(Trellum::IniFile& ini, const std::string& section, const char* key, sf::Color current)
{
    const std::vector<int> def{current.r, current.g, current.b, current.a};
    std::vector<int> read;
    try {
        read = ini.getIntList(def, section, key, ";");
    } catch (const std::exception&) {
        return current;
    }
    if (read.size() < 4)
        return current;
    const auto channel = [](int v) { return static_cast<sf::Uint8>(std::clamp(v, 0, 255)); };
    // Numbers after the fourth are ignored: 300;-5;10;255;9 gives 255, 0, 10, 255.
    return sf::Color(channel(read[0]), channel(read[1]), channel(read[2]), channel(read[3]));
}

int readIniInt(Trellum::IniFile& ini, const std::string& section, const char* key, int offered, int current)
{
    try {
        // The reader gets offered as its default; current comes back only when the read throws.
        return ini.getInt(offered, section, key);
    } catch (const std::exception&) {
        return current;
    }
}

} // namespace CVClient
