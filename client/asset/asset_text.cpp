/*
 * Gives text assets their format lookups and finds and loads fonts. One table serves both the
 * extensions and the names of the formats. For a font, load calls findFile, which takes the
 * settings into meta on its first run, looks for the font in the folder those settings came from,
 * and then turns to the replacements they list. load reads the chosen file into fileBytes and
 * builds the font on that buffer, so buffer and font must change together.
 */
#include "client/asset/asset_text.h"

#include "client/asset/asset_formats.h"
#include "client/asset/asset_ini_values.h"
#include "client/config/settings_schema.h"
#include "platform/files.h"
#include "platform/font_folders.h"
#include "trellum/conversion.h"
#include "trellum/file.h"
#include "trellum/ini.h"

#include <SFML/Graphics/Font.hpp>

#include <array>

namespace CVAClient {

namespace {

// The rows hold no format number, so they must stay in the order of AssetText::Format, 0 to 3.
const std::array<AssetFormatRow, 4>& textFormatTable()
{
    static const std::array<AssetFormatRow, 4> table = {{
        {"FontFile", {"otf", "ttf"}},
        {"LoreData", {"eld", "ini"}},
        {"PlainText", {"txt"}},
        {"ShaderCode", {"frag", "geom", "vert"}},
    }};
    return table;
}

const AssetFormatRow* formatRow(std::uint32_t format)
{
    // The bound is tested before the cast, so a huge unsigned value cannot turn into a negative
    // index. A fifth format needs this limit raised along with the table.
    return format <= 3 ? findFormat(textFormatTable(), static_cast<std::int32_t>(format)) : nullptr;
}

} // namespace

// --- AssetText ------------------------------------------------------------------------------

AssetText::AssetText() { type = Text; }

// The text classes read their files themselves; a plain text asset has none.
std::string AssetText::findFile() { return {}; }
void AssetText::load() {}

std::vector<std::string> AssetText::getExtensions(std::uint32_t format) const
{
    const AssetFormatRow* row = formatRow(format);
    return row != nullptr ? row->extensions : std::vector<std::string>{};
}

std::string AssetText::subTypeToString(std::int32_t subType)
{
    switch (subType) {
    case SubTypeUnknown: return "Unknown";
    case Font: return "Font";
    case Lore: return "Lore";
    case Plain: return "Plain";
    case Shader: return "Shader";
    default: return "?";
    }
}

// Format 2 gives "PlainText"; 4 has no row and gives "?".
std::string AssetText::formatToString(std::uint32_t format)
{
    const AssetFormatRow* row = formatRow(format);
    return row != nullptr ? row->name : "?";
}

// --- AssetTextFont ------------------------------------------------------------------------------

AssetTextFont::AssetTextFont()
{
    subType = Font;
    formats = {FontFile};
}

// Defined here, where sf::Font is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
AssetTextFont::~AssetTextFont() = default;

std::string AssetTextFont::findFile()
{
    const std::string prefix = logPrefix("findFile");
    bool modded = false;
    if (!meta) {
        const std::string iniName = fileName + ".ini";
        std::string iniPath;
        if (moddable && Settings::client::modding.get()) {
            const std::string candidate = buildPath("Font", filePath, true) + "/" + iniName;
            if (Trellum::fileExists(candidate)) {
                iniPath = candidate;
                modded = true;
            }
        }
        // Reached with an empty path when modding is off, the asset is not moddable, or the mod
        // folder has no settings file.
        if (iniPath.empty()) {
            const std::string candidate = buildPath("Font", filePath, false) + "/" + iniName;
            if (Trellum::fileExists(candidate))
                iniPath = candidate;
        }
        // Made even without a settings file, because the search below reads meta->alternatives;
        // the size is then 10 and the list empty.
        meta = std::make_unique<Meta>();
        if (!iniPath.empty()) {
            Trellum::IniFile ini;
            AssetIni::load(ini, iniPath);
            meta->size = AssetIni::getInt(ini, 10, "", "size");
            const std::string section = "alternativeWin32";
            // Counting stops at the first missing number: with file0, file1 and file3, only the
            // first two are taken.
            for (std::uint32_t n = 0; ini.hasKey(section, "file" + Trellum::toString(n)); ++n) {
                Alternative alternative;
                alternative.file = ini.getString(section, "file" + Trellum::toString(n), "");
                alternative.size = AssetIni::getInt(ini, 10, section, "size" + Trellum::toString(n));
                meta->alternatives.push_back(alternative);
            }
        }
    }

    // The settings file decides the folder: when it is modded, the regular folder is not searched
    // for the font.
    const std::string folder = buildPath("Font", filePath, modded);
    for (const std::string& extension : extensionSet(*this, formats)) {
        const std::string candidate = folder + "/" + fileName + "." + extension;
        if (Trellum::fileExists(candidate)) {
            AssetLog::debug(prefix + (modded ? "Found modded file: '" : "Found regular file: '") + fileName + "."
                            + extension + "'");
            return candidate;
        }
        // A folder by the font's name is no file: the next extension, then
        // the alternatives are tried.
    }
    for (const Alternative& alternative : meta->alternatives) {
        if (alternative.file.empty())
            continue;
        const std::string found = platform::findSystemFontFile(alternative.file);
        if (found.empty())
            continue;
        // The replacement brings its own size: with size=12 and size0=14, finding file0 leaves 14
        // in meta.
        meta->size = alternative.size;
        AssetLog::debug(prefix + "Found alternative Win32 file: '" + alternative.file + "'");
        return found;
    }
    AssetLog::debug(prefix + "No file found for name: '" + fileName + "'");
    return {};
}

void AssetTextFont::load()
{
    // Listeners get begin, then either succeeded or failed, then end, whatever the outcome.
    notify(onLoadBegin, nullptr);
    const std::string path = findFile();
    const std::string prefix = logPrefix("load");
    // The file is read once, without blocking on it and within its bound,
    // and the font reads its bytes from memory: its own open of the path
    // waited for ever on a FIFO and read a link to an endless device until
    // memory ran out. What it refuses fails as a missing font does.
    font = std::make_unique<sf::Font>();
    // Cleared only after the assignment above has destroyed the previous font, which was still
    // reading from this buffer.
    fileBytes.clear();
    bool read = false;
    if (!path.empty()) {
        // An absent file gives no warning, only the debug line below; any other refusal, such as a
        // file above the limit of 64 << 20 = 67108864 bytes, is also warned about.
        const platform::DataFileStatus status = platform::readDataFile(path, fileBytes, maxFileBytes);
        if (status == platform::DataFileStatus::Read)
            read = true;
        else if (status != platform::DataFileStatus::Missing)
            AssetLog::warning("Font '" + path + "' " + platform::describeDataFileStatus(status, maxFileBytes) +
                              ", not loaded!");
    }
    // The font does not copy the bytes, so fileBytes must stay untouched while it lives. After a
    // failure font is not reset, so getFont gives an object without a loaded face rather than
    // null.
    if (read && font->loadFromMemory(fileBytes.data(), fileBytes.size())) {
        AssetLog::debug(prefix + "Loading succeeded: '" + path + "'");
        notify(onLoadSucceeded, nullptr);
    } else {
        AssetLog::debug(prefix + "Loading failed: '" + path + "'");
        notify(onLoadFailed, nullptr);
    }
    AssetLog::debug(prefix + "Loading done: '" + fileName + "'");
    notify(onLoadEnd, nullptr);
}

} // namespace CVAClient
