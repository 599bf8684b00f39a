#pragma once
// The file name patterns of the asset searches, built once at program start
// and shared. Each is matched against a whole file name (ECMAScript grammar).
// The compiled form stays in asset_patterns.cpp, so that the sources which
// search for files do not read <regex>.

#include <cstdint>
#include <string>

namespace CVAClient::AssetPatterns {

// A compiled file name pattern.
class Pattern;

// Numbered collection files: letters, number, extension ("tree12.png").
const Pattern& collection();
// Numbered strip collection files: letters, number, extension
// ("tree12_strip.png").
const Pattern& collectionStrip();
// Hull pictures: kind, number, extension ("hull3.png").
const Pattern& hulls();
// Tile set strips: name, extension ("rock_strip.png").
const Pattern& tileset();
// Music tracks: name (up to the last dot), extension.
const Pattern& music();

// Names longer than a file name (255 bytes) match no pattern.

// Reads a numbered file name by a pattern whose groups are the letters, the
// number and the extension: the number text, the extension and the key (the
// number - 1, so "00" gives 4294967295). A number text "0" and numbers
// beyond 32 bits name no file: false.
bool matchNumbered(const std::string& name, const Pattern& pattern, std::string& number, std::string& extension,
                   std::uint32_t& key);
// Reads a file name by a pattern whose groups are the name and the
// extension (tileset(), music()); false when it does not match.
bool matchNamed(const std::string& fileName, const Pattern& pattern, std::string& name, std::string& extension);

} // namespace CVAClient::AssetPatterns
