#pragma once
// Reading the values of the .ini files that accompany asset files (hull and
// tile set settings, font settings, lore texts). These files come from the
// data folder, the mods folder or an update: no value may throw out of a
// load. An integer that is no number or does not fit 32 bits reads 0; a
// float that cannot be converted takes the default.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Trellum {
class IniFile;
}

namespace CVAClient::AssetIni {

// Loads an asset's or the registry's INI file into ini: a regular file of at
// most DataFiles::iniBytes only. Anything else is refused with one warning
// naming it and leaves ini as a missing file does; false then, as for a
// missing file.
bool load(Trellum::IniFile& ini, const std::string& path);

// The key's integer; def when the key is missing.
std::int32_t getInt(Trellum::IniFile& ini, std::int32_t def, const std::string& section, const std::string& key);
// The key's float; def when the key is missing or its text no number.
float getFloat(Trellum::IniFile& ini, float def, const std::string& section, const std::string& key);
// The key's truth value (false only for "false", "0", "", "0.0",
// "0.000000", "null"); def when the key is missing.
bool getBool(Trellum::IniFile& ini, bool def, const std::string& section, const std::string& key);
// The key's comma-separated integers, empty pieces dropped, each piece read
// as getInt reads a value; def when the key is missing.
std::vector<std::int32_t> getIntList(Trellum::IniFile& ini, const std::vector<std::int32_t>& def,
                                     const std::string& section, const std::string& key);
// The key's texts separated by any of the separator characters, empty
// pieces dropped; def when the key is missing.
std::vector<std::string> getTextList(Trellum::IniFile& ini, const std::vector<std::string>& def,
                                     const std::string& section, const std::string& key,
                                     const std::string& separators);
// The .ini beside a picture (a hull's, a tile set's): the path with the file
// name's extension (from its last ".") replaced by "ini", or with ".ini"
// appended when the file name has none. Folder names keep their dots: cut
// at the path's first ".", a data folder whose path holds one (the per-user
// "~/.local/share/Corvessa", a home folder named "a.b") would look for one
// ".ini" outside it for every picture, and every hull and tile set would
// lose its animations, drive positions, doors and nebulae.
std::string iniPathBeside(const std::string& imagePath);
// A text read as an integer by the rule above.
std::int32_t toInt(const std::string& text);
// The number a numbered section's name stands for (a hull frame, a tile):
// written in decimal with no sign and no leading zero (the name
// Trellum::toString gives it), or SIZE_MAX for any other name. Lets a reader
// find its numbered sections in one pass over the sections instead of
// looking each number up.
std::size_t sectionIndex(const std::wstring& name);

} // namespace CVAClient::AssetIni
