#pragma once
// The file name patterns of the asset searches, built once at program start
// and shared. Each is matched against a whole file name (ECMAScript grammar).

#include <cstdint>
#include <regex>
#include <string>

namespace CVAClient::AssetPatterns {

// Numbered collection files: letters, number, extension ("tree12.png").
const std::regex& collection();
// Numbered strip collection files: letters, number, extension
// ("tree12_strip.png").
const std::regex& collectionStrip();
// Hull pictures: kind, number, extension ("hull3.png").
const std::regex& hulls();
// Tile set strips: name, extension ("rock_strip.png").
const std::regex& tileset();
// Music tracks: name (up to the last dot), extension.
const std::regex& music();

// Reads a numbered file name by a pattern whose groups are the letters, the
// number and the extension: the number text, the extension and the key (the
// number - 1, so "00" gives 4294967295). A number text "0" and numbers
// beyond 32 bits name no file: false.
bool matchNumbered(const std::string& name, const std::regex& pattern, std::string& number, std::string& extension,
                   std::uint32_t& key);

} // namespace CVAClient::AssetPatterns
