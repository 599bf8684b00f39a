#pragma once
// INI readers the older interface's widgets share for their own keys.

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace Trellum {
class IniFile;
}

namespace CVClient {

// "r;g;b;a" into a colour, the current colour written the same way as the
// default. Fewer than four numbers, or a number beyond 32 bits, keeps the
// current colour; each channel is clamped to 0 .. 255.
sf::Color readIniColour(Trellum::IniFile& ini, const std::string& section, const char* key, sf::Color current);
// An int with `offered` as the default; a number beyond 32 bits keeps
// `current`.
int readIniInt(Trellum::IniFile& ini, const std::string& section, const char* key, int offered, int current);

} // namespace CVClient
