#pragma once
// The file name patterns of the asset searches, built once at program start
// and shared. Each is matched against a whole file name (ECMAScript grammar).

#include <regex>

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

} // namespace CVAClient::AssetPatterns
