/*
 * Wraps Trellum's INI reader so that bad numbers in an asset's settings file turn into fallback
 * values. The readers share one shape: hasKey chooses between the caller's default and the text in
 * the file, and getInt and getIntList pass that text through toInt. Nothing is kept between calls;
 * the caller owns the IniFile. sectionIndex and iniPathBeside work on names alone and need no
 * loaded file.
 */
#include "client/asset/asset_ini_values.h"

#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"
#include "trellum/ini.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace CVAClient::AssetIni {

bool load(Trellum::IniFile& ini, const std::string& path)
{
    if (ini.load(path, DataFiles::iniBytes))
        return true;
    DataFiles::logRefusal(path, ini.loadStatus(), DataFiles::iniBytes, Log::ChannelAsset, Log::LevelWarning);
    return false;
}

std::int32_t toInt(const std::string& text)
{
    try {
        return Trellum::convert<int>(text);
    } catch (const std::exception&) {
        return 0;
    }
}

std::size_t sectionIndex(const std::wstring& name)
{
    // Nineteen digits at most keep the sum below from overflowing a 64-bit size_t:
    // 9999999999999999999 still fits. "0" passes, "07" does not, so no two names share an index.
    if (name.empty() || name.size() > 19 || (name[0] == L'0' && name.size() > 1))
        return SIZE_MAX;
    std::size_t index = 0;
    for (const wchar_t c : name) {
        if (c < L'0' || c > L'9')
            return SIZE_MAX;
        index = index * 10 + static_cast<std::size_t>(c - L'0');
    }
    return index;
}

std::string iniPathBeside(const std::string& imagePath)
{
    const std::size_t slash = imagePath.find_last_of('/');
    const std::size_t dot = imagePath.find_last_of('.');
    // A last dot before the last slash belongs to a folder: "a.b/hull" becomes "a.b/hull.ini", not
    // "a.ini".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return imagePath + ".ini";
    return imagePath.substr(0, dot) + ".ini";
}

std::int32_t getInt(Trellum::IniFile& ini, std::int32_t def, const std::string& section, const std::string& key)
{
    if (!ini.hasKey(section, key))
        return def;
    // A key that is present but unreadable gives 0 here, not def.
    return toInt(ini.getString(section, key, ""));
}

float getFloat(Trellum::IniFile& ini, float def, const std::string& section, const std::string& key)
{
    if (!ini.hasKey(section, key))
        return def;
    try {
        return ini.getFloat(def, section, key);
    } catch (const std::exception&) {
        return def;
    }
}

bool getBool(Trellum::IniFile& ini, bool def, const std::string& section, const std::string& key)
{
    if (!ini.hasKey(section, key))
        return def;
    return ini.getBool(def, section, key);
}

std::vector<std::string> getTextList(Trellum::IniFile& ini, const std::vector<std::string>& def,
                                     const std::string& section, const std::string& key,
                                     const std::string& separators)
{
    if (!ini.hasKey(section, key))
        return def;
    std::vector<std::string> values;
    const std::string text = ini.getString(section, key, "");
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without the clamp to size(), npos + 1 would wrap start to 0 and the loop would never
        // end.
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start)
            values.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return values;
}

std::vector<std::int32_t> getIntList(Trellum::IniFile& ini, const std::vector<std::int32_t>& def,
                                     const std::string& section, const std::string& key)
{
    if (!ini.hasKey(section, key))
        return def;
    std::vector<std::int32_t> values;
    const std::string text = ini.getString(section, key, "");
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        // An unreadable piece stays as 0 while an empty one vanishes: "1,x,3" gives 1, 0, 3, but
        // "1,,3" gives 1, 3, which shifts the later positions.
        if (end > start)
            values.push_back(toInt(text.substr(start, end - start)));
        start = end + 1;
    }
    return values;
}

} // namespace CVAClient::AssetIni
