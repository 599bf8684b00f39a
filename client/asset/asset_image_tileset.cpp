// The process-wide tile set registry: sheets and meta data by tile set name.
#include "client/asset/asset_image.h"

#include <map>
#include <utility>

namespace CVAClient {

namespace {

struct TilesetRegistry {
    std::unordered_map<std::string, SpriteSheet*> sheets;
    std::map<std::string, AssetImageTilesetMeta> metas;
    AssetImageTilesetMeta defaultMeta;
};

TilesetRegistry& registry()
{
    static TilesetRegistry instance;
    return instance;
}

} // namespace

AssetImageTilesetMeta::AssetImageTilesetMeta(std::string name)
    : name(std::move(name))
{
}

const AssetImageTilesetMeta::Tile* AssetImageTilesetMeta::getTile(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(tiles.size())) {
        return &defaultTile;
    }
    return &tiles[static_cast<std::size_t>(index)];
}

std::unordered_map<std::string, SpriteSheet*> AssetImageTileset::getSpriteSheets()
{
    return registry().sheets;
}

const AssetImageTilesetMeta* AssetImageTileset::getTilesetMeta(const std::string& name)
{
    auto& reg = registry();
    const auto it = reg.metas.find(name);
    return it == reg.metas.end() ? &reg.defaultMeta : &it->second;
}

void AssetImageTileset::setTileset(const std::string& name, SpriteSheet* sheet, AssetImageTilesetMeta meta)
{
    auto& reg = registry();
    reg.sheets[name] = sheet;
    reg.metas.insert_or_assign(name, std::move(meta));
}

void AssetImageTileset::clearTilesets()
{
    auto& reg = registry();
    reg.sheets.clear();
    reg.metas.clear();
}

} // namespace CVAClient
