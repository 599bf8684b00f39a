/*
 * Finds tile strips, decodes them into sheets and builds a settings record for each tile from the
 * .ini beside the strip. load passes what findFiles returns to read, or leaves paths in lazyPaths
 * for a read on first use; read stores the sheet and then calls readMeta, which needs the strip's
 * size to know how many records to make. Sheets, paths and metas are keyed by the same tile set
 * name. The animation links between records are followed by walkChain and chainSteps, on which the
 * other chain queries rest. The two static look-ups work on the tile set in graphic_tileset and
 * not on a given object.
 */
#include "client/asset/asset_image_tileset.h"

#include "client/asset/asset_ini_values.h"
#include "client/asset/asset_patterns.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/image_decode_ahead.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"
#include "trellum/file.h"
#include "trellum/ini.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace CVAClient {

namespace {

constexpr std::uint32_t defaultTileSize = 64;

// The position of the text in the list is its enum value, so the lists below must keep the order
// of the enums. An unknown text gives 0, the same as "none".
template <std::size_t N>
std::int32_t indexOf(const std::array<const char*, N>& texts, const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == texts[i])
            return static_cast<std::int32_t>(i);
    }
    return 0;
}

} // namespace

// --- Meta ---------------------------------------------------------------------------------

AssetImageTilesetMeta::AssetImageTilesetMeta(std::string name) : name(std::move(name)) {}

// The signed 64-bit index lets a negative or oversized value arrive unchanged and be answered with
// defaultTile. The pointer goes into the tiles vector and holds only as long as that vector is not
// changed.
const AssetImageTilesetMeta::Tile* AssetImageTilesetMeta::getTile(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(tiles.size()))
        return &defaultTile;
    return &tiles[static_cast<std::size_t>(index)];
}

// With frameNext 5 -> 6 -> 7 -> 0, a forward walk from tile 5 ends at 7 and a backward walk over
// matching framePrev links returns to 5. The result may be the tile passed in, so that tile must
// outlive the reference.
const AssetImageTilesetMeta::Tile& AssetImageTilesetMeta::walkChain(const Tile& tile, bool forward) const
{
    const Tile* current = &tile;
    for (std::size_t steps = 0; steps < tiles.size(); ++steps) {
        const std::int32_t link = forward ? current->frameNext : current->framePrev;
        // The test for 0 and below comes first, so a negative link never reaches the unsigned
        // cast.
        if (link <= 0 || static_cast<std::size_t>(link) >= tiles.size())
            break;
        current = &tiles[static_cast<std::size_t>(link)];
    }
    return *current;
}

// Uses the same stop rules as walkChain, so both cover the same path; a change to one belongs in
// the other. In a cycle the count ends at the number of records.
std::uint32_t AssetImageTilesetMeta::chainSteps(const Tile& tile, bool forward) const
{
    const Tile* current = &tile;
    std::uint32_t steps = 0;
    while (steps < tiles.size()) {
        const std::int32_t link = forward ? current->frameNext : current->framePrev;
        if (link <= 0 || static_cast<std::size_t>(link) >= tiles.size())
            break;
        current = &tiles[static_cast<std::size_t>(link)];
        ++steps;
    }
    return steps;
}

// Goes to the last frame and counts the steps back from there, so each tile of a well-linked chain
// gives the same answer. For 5, 6, 7 that is 2, the links and not the three frames.
std::uint32_t AssetImageTilesetMeta::getChainLength(const Tile& tile) const
{
    return chainSteps(walkChain(tile, true), false);
}

// Walks the links anew instead of reading animationFirst, which stays 0 for a tile that is no
// animation frame; such a tile answers with its own index here.
std::int32_t AssetImageTilesetMeta::getChainFirst(const Tile& tile) const
{
    if (!tile.animation || tile.framePrev == 0)
        return static_cast<std::int32_t>(tile.index);
    return static_cast<std::int32_t>(walkChain(tile, false).index);
}

std::int32_t AssetImageTilesetMeta::getChainLast(const Tile& tile) const
{
    if (!tile.animation || tile.frameNext == 0)
        return static_cast<std::int32_t>(tile.index);
    return static_cast<std::int32_t>(walkChain(tile, true).index);
}

std::int32_t AssetImageTilesetMeta::doorOrientationFromText(const std::string& text)
{
    static const std::array<const char*, 7> texts = {"none",  "north",      "east",    "south",
                                                     "west",  "horizontal", "vertical"};
    return indexOf(texts, text);
}

std::int32_t AssetImageTilesetMeta::doorTypeFromText(const std::string& text)
{
    static const std::array<const char*, 3> texts = {"none", "single", "double"};
    return indexOf(texts, text);
}

// --- Tile set --------------------------------------------------------------------------------

AssetImageTileset::AssetImageTileset() : defaultMeta(std::make_unique<AssetImageTilesetMeta>("?"))
{
    subType = Tileset;
    // One all-zero record, so code that reads tiles[0] directly finds something in the default
    // meta too.
    defaultMeta->tiles.emplace_back();
}

AssetImageTileset::~AssetImageTileset()
{
    for (auto& [tilesetName, sheet] : sheets)
        delete sheet;
}

std::string AssetImageTileset::getFileName() const { throwUnusedMethod(); }
std::string AssetImageTileset::getFilePath() const { throwUnusedMethod(); }
Asset* AssetImageTileset::setFileName(const std::string&) { throwUnusedMethod(); }
Asset* AssetImageTileset::setFilePath(const std::string&) { throwUnusedMethod(); }
std::string AssetImageTileset::findFile() { throwUnusedMethod(); }
SpriteSheet* AssetImageTileset::getSpriteSheet() { throwUnusedMethod(); }
AssetImage* AssetImageTileset::setHeight(std::int32_t) { throwUnusedMethod(); }

void AssetImageTileset::addFileIgnore(const std::string& tilesetName) { fileIgnore.push_back(tilesetName); }

bool AssetImageTileset::parseFileName(const std::string& fileName, std::string& name, std::string& extension)
{
    return AssetPatterns::matchNamed(fileName, AssetPatterns::tileset(), name, extension);
}

std::unordered_map<std::string, std::string> AssetImageTileset::findFiles()
{
    const std::set<std::string> extensions = extensionSet(*this, formats);
    std::unordered_map<std::string, std::string> found;
    findModsThenRegular(
        "Tiles",
        [&](const FolderEntry& entry, bool modPass, std::uint32_t taken) -> std::optional<std::string> {
            std::string tilesetName;
            std::string extension;
            // A strip named "0" is refused, as are the names given to addFileIgnore, which
            // therefore has to be called before the search.
            if (!parseFileName(entry.name, tilesetName, extension) || tilesetName == "0"
                || std::find(fileIgnore.begin(), fileIgnore.end(), tilesetName) != fileIgnore.end()
                || extensions.count(extension) == 0)
                return std::nullopt;
            // In the regular pass a name already found in the mods folder is skipped, which is how
            // a mod's strip replaces the regular one.
            if (!modPass && found.count(tilesetName) != 0)
                return std::nullopt;
            found.emplace(tilesetName, entry.path); // the first file of a name stays
            return Trellum::toString(taken + 1) + " '" + tilesetName + "." + extension + "'";
        },
        [&] { return found.size(); });
    return found;
}

void AssetImageTileset::load()
{
    loadSheets<std::string>(sheets, lazyPaths, [this] { return findFiles(); },
                            [this](const std::string& tilesetName, const std::string& path) {
                                return read(tilesetName, path);
                            });
}

bool AssetImageTileset::read(const std::string& tilesetName, const std::string& path)
{
    if (path.empty())
        return false;
    Log::Profiler block("AssetImageTileset %s Read '%s' = '%s'", AssetProvider::loadsLazily() ? "Lazy" : "Full", name.c_str(),
                        tilesetName.c_str());
    const std::string prefix = logPrefix("read");
    const std::unique_ptr<sf::Image> decoded = ImageDecodeAhead::decode(path);
    if (decoded == nullptr) {
        AssetLog::debug(prefix + "Loading failed: '" + tilesetName + "' ('" + path + "')");
        return false;
    }
    sf::Image& image = *decoded;
    const auto imageWidth = static_cast<std::int32_t>(image.getSize().x);
    // With no width set, the first strip read fixes it for the whole set. A later strip of another
    // width is still accepted with a warning and handed to makeSheet with the set's width.
    if (width == 0) {
        width = imageWidth;
    } else if (imageWidth != width) {
        AssetLog::debug(prefix + "Warning: Image width mismatch, received=" + Trellum::toString(imageWidth)
                        + " expected=" + Trellum::toString(width) + " for '" + tilesetName + "'");
    }
    // Height belongs to the strip read last, whereas width is shared by the strips.
    height = static_cast<std::int32_t>(image.getSize().y);
    warnHeight("read", height, width, "'" + tilesetName + "'");
    SpriteSheet* sheet = makeSheet(image, true, width, tilesetName);
    // A reference to the map's entry: a new name starts as null, which delete accepts, and a
    // repeated read frees the old sheet before the new one takes its place.
    SpriteSheet*& slot = sheets[tilesetName];
    delete slot;
    slot = sheet;
    // Tiles are square, so height / width counts them: a strip 64 wide and 640 high has 10. A
    // remainder is dropped, so 650 also gives 10, and a width of 0 gives none instead of dividing
    // by it.
    readMeta(tilesetName, path, width > 0 ? static_cast<std::uint32_t>(height / width) : 0);
    AssetLog::debug(prefix + "Loading succeeded: '" + tilesetName + "' ('" + path + "')");
    return true;
}

AssetImageTilesetMeta* AssetImageTileset::readMeta(const std::string& tilesetName, const std::string& imagePath,
                                                   std::uint32_t tileCount)
{
    // Settings already held win, so reading a strip again renews its picture but keeps its old
    // records and the pointers to them.
    if (const auto held = metas.find(tilesetName); held != metas.end())
        return held->second.get();
    auto meta = std::make_unique<AssetImageTilesetMeta>(tilesetName);
    const std::string iniPath = AssetIni::iniPathBeside(imagePath);
    const bool hasIni = Trellum::fileExists(iniPath);
    Trellum::IniFile ini;
    if (hasIni)
        AssetIni::load(ini, iniPath);
    // One more than the tile count, because strip tiles are numbered from 1 and record 0 stands
    // before them: 10 tiles need records 0 to 10.
    meta->tiles.reserve(static_cast<std::size_t>(tileCount) + 1);
    // The tiles that have a section of their own, found in one pass over the
    // sections rather than one look-up for each tile.
    std::vector<bool> hasOwnSection(static_cast<std::size_t>(tileCount) + 1, false);
    for (const auto& entry : ini.sections) {
        const std::size_t index = AssetIni::sectionIndex(entry.first);
        // Sections whose index lies beyond the strip's tiles are passed over; without this test
        // they would write outside the vector.
        if (index < hasOwnSection.size())
            hasOwnSection[index] = true;
    }
    for (std::uint32_t index = 0; index <= tileCount; ++index) {
        AssetImageTilesetMeta::Tile tile;
        tile.index = index;
        if (hasOwnSection[index]) {
            const std::string section = Trellum::toString(index);
            tile.animation = AssetIni::getBool(ini, false, section, "animation");
            tile.doorOrientation =
                AssetImageTilesetMeta::doorOrientationFromText(ini.getString(section, "doorOrientation", "none"));
            tile.doorType = AssetImageTilesetMeta::doorTypeFromText(ini.getString(section, "doorType", "none"));
            tile.frameNext = AssetIni::getInt(ini, 0, section, "frameNext");
            tile.framePrev = AssetIni::getInt(ini, 0, section, "framePrev");
            tile.nebula = AssetIni::getBool(ini, false, section, "nebula");
        }
        meta->tiles.push_back(tile);
        // Leaves before the increment, since at the largest 32-bit tileCount the index would wrap
        // to 0 and the loop condition would never fail.
        if (index == tileCount)
            break;
    }
    if (hasIni) {
        // Needs a second pass because a frame may link to a record with a higher index, which does
        // not exist until the first loop has finished.
        for (AssetImageTilesetMeta::Tile& tile : meta->tiles) {
            if (!tile.animation)
                continue;
            tile.animationFirst = static_cast<std::int32_t>(meta->walkChain(tile, false).index);
            tile.animationLast = static_cast<std::int32_t>(meta->walkChain(tile, true).index);
        }
    }
    std::unique_ptr<AssetImageTilesetMeta>& slot = metas[tilesetName];
    slot = std::move(meta);
    return slot.get();
}

SpriteSheet* AssetImageTileset::getSpriteSheet(const std::string& tilesetName)
{
    if (SpriteSheet* sheet = keyedSheet<std::string>(sheets, lazyPaths, tilesetName,
                                                      [this](const std::string& setName, const std::string& path) {
                                                          return read(setName, path);
                                                      }))
        return sheet;
    // Uses the fixed size of 64 because the set's own width may still be 0 when no strip has been
    // read.
    return AssetProvider::getDefaultGraphic(defaultTileSize);
}

std::unordered_map<std::string, SpriteSheet*> AssetImageTileset::getSpriteSheets()
{
    AssetImageTileset* tileset = graphic_tileset;
    if (tileset == nullptr)
        return {};
    if (AssetProvider::loadsLazily()) {
        for (auto& [tilesetName, sheet] : tileset->sheets) {
            if (sheet != nullptr)
                continue;
            const auto path = tileset->lazyPaths.find(tilesetName);
            // read assigns to a key that is already in the map, so nothing is inserted and the
            // iteration stays valid.
            if (path != tileset->lazyPaths.end())
                tileset->read(tilesetName, path->second);
        }
    }
    // The map is a copy but the sheets still belong to the tile set, so a pointer from it ends
    // when that strip is read again or the tile set is destroyed.
    return tileset->sheets;
}

const AssetImageTilesetMeta* AssetImageTileset::getTilesetMeta(const std::string& tilesetName)
{
    static const AssetImageTilesetMeta noTileset = [] {
        AssetImageTilesetMeta meta("?");
        meta.tiles.emplace_back();
        return meta;
    }();
    AssetImageTileset* tileset = graphic_tileset;
    if (tileset == nullptr)
        return &noTileset;
    // Starts no read of its own: a lazily loaded set whose strip has not been read yet gets the
    // default meta until its sheet is asked for.
    if (const auto found = tileset->metas.find(tilesetName); found != tileset->metas.end())
        return found->second.get();
    return tileset->defaultMeta.get();
}

} // namespace CVAClient
