#include "client/stretch/tileset_table.h"

#include "client/asset/asset_image_tileset.h"
#include "client/runtime/log.h"
#include "trellum/format.h"

#include <array>
#include <set>
#include <tuple>
#include <unordered_map>

namespace {

struct TileAnimation {
    int frameCount = 0;
    int frame = 0;
};

// The whole table, one process-wide instance.
struct TilesetTable {
    std::vector<TileRange> ranges;
    // Every range held, by name, first tile, count and width.
    std::set<std::tuple<std::string, int, int, int>> held;
    // Set by the first range refused for a full table, until the next reset.
    bool fullReported = false;
    std::unordered_map<int, TileAnimation> animations;
    std::array<std::uint8_t, tileFlagCount> collisionFlags{};
    std::array<std::uint8_t, tileFlagCount> secondFlags{};

    TilesetTable() { ranges.reserve(56); }
};

TilesetTable& table()
{
    static TilesetTable instance;
    return instance;
}

bool inFlagRange(int tile) { return tile >= 0 && tile < tileFlagCount; }

} // namespace

void reset_tileset_table()
{
    auto& t = table();
    t.collisionFlags.fill(0);
    t.secondFlags.fill(0);
    t.animations.clear();
    t.animations.rehash(8);
    t.ranges.clear();
    t.held.clear();
    t.fullReported = false;
}

void free_tileset_table()
{
    auto& t = table();
    reset_tileset_table();
    // The reset keeps the lists' room for the next connection; the exit
    // gives it back too.
    std::vector<TileRange>().swap(t.ranges);
    std::unordered_map<int, TileAnimation>().swap(t.animations);
}

bool add_tile_range(const std::string& name, int first, int count, int width)
{
    auto& t = table();
    // A range the table holds already is not appended again: a server sends
    // an area's tile sets again on every area entry, and appended each time
    // they grew the table, and every tile lookup's walk over it, for the
    // whole connection. The copy could never be found first, and the door
    // tiles it names are named already, so no lookup gives another answer.
    if (t.held.contains(std::make_tuple(name, first, count, width)))
        return true;
    if (t.ranges.size() >= maxTileRanges) {
        if (!t.fullReported)
            CVAClient::Log::write(Trellum::format("Tile set table full (%d tile sets), tile set '%s' refused!",
                                                  static_cast<int>(maxTileRanges), name.c_str()),
                                  CVAClient::Log::ChannelMessage, CVAClient::Log::LevelWarning);
        t.fullReported = true;
        return false;
    }
    t.held.emplace(name, first, count, width);
    t.ranges.push_back(TileRange{name, first, count, width});
    return true;
}

void add_tile_animation(int tile, int frameCount)
{
    auto& entry = table().animations[tile];
    entry.frameCount = frameCount;
    if (frameCount <= 0 || entry.frame >= frameCount) {
        entry.frame = 0;
    }
}

void set_tile_collision_flag(int tile, std::uint8_t value)
{
    if (inFlagRange(tile)) {
        table().collisionFlags[static_cast<std::size_t>(tile)] = value;
    }
}

void set_tile_second_flag_for_testing(int tile, std::uint8_t value)
{
    if (inFlagRange(tile)) {
        table().secondFlags[static_cast<std::size_t>(tile)] = value;
    }
}

bool tile_collision_flag(int tile)
{
    return inFlagRange(tile) && static_cast<std::int8_t>(table().collisionFlags[static_cast<std::size_t>(tile)]) > 0;
}

bool tile_second_flag_for_testing(int tile)
{
    return inFlagRange(tile) && static_cast<std::int8_t>(table().secondFlags[static_cast<std::size_t>(tile)]) > 0;
}

namespace {

const TileRange* rangeOf(int tile)
{
    for (const auto& range : table().ranges) {
        // 64-bit sums: a range near the top of int must not wrap.
        if (range.first <= tile && static_cast<std::int64_t>(tile) < static_cast<std::int64_t>(range.first) + range.count) {
            return &range;
        }
    }
    return nullptr;
}

} // namespace

TileRange find_tile_range(int tile)
{
    const TileRange* range = rangeOf(tile);
    return range != nullptr ? *range : TileRange{};
}

const std::vector<TileRange>& tile_ranges() { return table().ranges; }

std::int64_t tile_position(const TileRange& range, int tile)
{
    const std::int64_t offset = static_cast<std::int64_t>(tile) - range.first;
    return tile <= 224 ? offset + 1 : range.count - offset;
}

int tile_door_type(int tile)
{
    const TileRange* range = rangeOf(tile);
    if (range == nullptr || range->name.empty()) {
        return 0;
    }
    const auto* meta = CVAClient::AssetImageTileset::getTilesetMeta(range->name);
    const std::int64_t position = tile_position(*range, tile);
    // Below 1 there is no record of the tile: the default record answers.
    const std::int64_t index = position < 1 ? -1 : position;
    return meta->getTile(index)->doorType;
}

bool is_door_tile(int tile) { return tile_door_type(tile) != 0; }

bool is_animated_tile(int tile) { return table().animations.count(tile) != 0; }

int tile_animation_frame(int tile)
{
    const auto& animations = table().animations;
    const auto it = animations.find(tile);
    return it == animations.end() ? 0 : it->second.frame;
}

void advance_tile_animations()
{
    for (auto& [tile, animation] : table().animations) {
        animation.frame = animation.frameCount > 0 ? (animation.frame + 1) % animation.frameCount : 0;
    }
}
