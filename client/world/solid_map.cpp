#include "client/world/solid_map.h"

#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/folders/working_directories.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/tileset_table.h"
#include "platform/files.h"
#include "platform/x11_display.h"
#include "trellum/profiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::int32_t doorTileReserve = 512;
constexpr std::size_t obstacleReserve = 768;
constexpr std::int32_t fovRefreshSoon = 29; // the next layer drawing recomputes

bool inside(std::int32_t value) { return value >= 0 && value < localMapSize; }

// The angular intervals (start, end) that seen solid cells hide, in
// recording order; kept between calls so a computation allocates nothing.
std::vector<std::pair<double, double>>& obstacles()
{
    static std::vector<std::pair<double, double>> list = [] {
        std::vector<std::pair<double, double>> reserved;
        reserved.reserve(obstacleReserve);
        return reserved;
    }();
    return list;
}

} // namespace

SolidMap::SolidMap()
{
    doorTiles_.reserve(doorTileReserve);
    // The tile sets' rebuild (misc 33) may have come before the map was
    // made: without this its doors would never block sight until the next.
    rebuildDoorTiles();
    if (platform::canOpenX11Display())
        renderTexture = std::make_unique<RenderTexture>(width, height);
}

SolidMap::~SolidMap() = default;

void SolidMap::dump() const
{
    const std::string path = getDataWorkingDirectory() + "/Log/SolidMap.txt";
    // Never waits on a FIFO in the file's place, and writes only a regular
    // file (an emptying open of a device or a FIFO held the client there).
    const int fd = platform::openWritableFile(path, platform::WriteOpening::Empty, 0644);
    if (fd < 0)
        return;
    std::string text;
    text.reserve(static_cast<std::size_t>(height) * (width + 2));
    for (std::int32_t ly = 0; ly < height; ++ly) {
        for (std::int32_t lx = 0; lx < width; ++lx)
            text += solid_cells[lx * height + ly] != 0 ? 'o' : '|';
        text += "\r\n";
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

std::int32_t SolidMap::passability(std::int32_t code, std::int32_t lx, std::int32_t ly, bool emptyIsOpen) const
{
    if (emptyIsOpen && code == 0)
        return open;
    if (code == 48)
        return blocking;
    if (code >= 80 && code <= 95)
        return open;
    if (code >= 161 && code <= 254 && code != 226 && code != 232)
        return open;
    if (tile_collision_flag(code))
        return blocking;
    if (isDoorTile(code))
        return door_state_at(lx, ly) > 0 ? open : blocking;
    return open;
}

bool SolidMap::blocksAt(std::int32_t lx, std::int32_t ly, std::int32_t doorX, std::int32_t doorY) const
{
    return passability(layer_code(0, lx, ly), doorX, doorY, false) != open
           || passability(layer_code(1, lx, ly), doorX, doorY, true) != open;
}

void SolidMap::populate()
{
    std::memset(solid_cells, 0, sizeof solid_cells);
    Trellum::debugOutputFormat("Populating solid map: %i, %i\n", width, height);
    std::printf("Populating solid map: %i, %i\r\n", width, height);
    std::fflush(stdout);
    // Most cells are empty on both layers. Layer 1 leaves an empty cell open,
    // and layer 0 classifies code 0 alike everywhere unless 0 is a door tile
    // (whose state differs per cell), so an empty cell is decided once.
    static_assert(width == localMapSize && height == localMapSize);
    const bool emptyPerCell = isDoorTile(0);
    const std::uint8_t emptyCell = passability(0, 0, 0, false) != open ? 1 : 0;
    // A column empty on both layers is filled at once; most are.
    static constexpr std::int32_t emptyColumn[localMapSize] = {};
    for (std::int32_t lx = 0; lx < width; ++lx) {
        if (!emptyPerCell && std::memcmp(local_tiles[0][lx], emptyColumn, sizeof emptyColumn) == 0
            && std::memcmp(local_tiles[1][lx], emptyColumn, sizeof emptyColumn) == 0) {
            std::memset(&solid_cells[lx * height], emptyCell, static_cast<std::size_t>(height));
            continue;
        }
        for (std::int32_t ly = 0; ly < height; ++ly) {
            const bool empty = local_tiles[0][lx][ly] == 0 && local_tiles[1][lx][ly] == 0;
            solid_cells[lx * height + ly] = empty && !emptyPerCell ? emptyCell : blocksAt(lx, ly, lx, ly) ? 1 : 0;
        }
    }
}

void SolidMap::updateAround(std::int32_t x, std::int32_t y)
{
    for (std::int64_t lx = static_cast<std::int64_t>(x) - 1; lx <= x; ++lx)
        for (std::int64_t ly = static_cast<std::int64_t>(y) - 1; ly <= y; ++ly) {
            if (lx < 0 || lx >= width || ly < 0 || ly >= height)
                continue;
            const auto cx = static_cast<std::int32_t>(lx);
            const auto cy = static_cast<std::int32_t>(ly);
            solid_cells[cx * height + cy] = blocksAt(cx, cy, x, y) ? 1 : 0;
            fov_refresh_counter = fovRefreshSoon;
        }
}

bool SolidMap::isDoorTile(std::int32_t code) const
{
    return code >= 0 && static_cast<std::size_t>(code) < doorTileSet_.size()
           && doorTileSet_[static_cast<std::size_t>(code)];
}

void SolidMap::rebuildDoorTiles()
{
    doorTiles_.clear();
    doorTileSet_.assign(tileFlagCount, false);
    // Ids beyond the tile tables cannot be classified as doors: a range from
    // the server is walked only as far as those tables go.
    for (const TileRange& range : tile_ranges()) {
        const std::int64_t first = std::max<std::int64_t>(range.first, 0);
        const std::int64_t end =
            std::min<std::int64_t>(static_cast<std::int64_t>(range.first) + range.count, tileFlagCount);
        for (std::int64_t id = first; id < end; ++id)
            if (tile_door_type(static_cast<int>(id)) == 1) {
                doorTiles_.push_back(static_cast<std::int32_t>(id));
                doorTileSet_[static_cast<std::size_t>(id)] = true;
            }
    }
}

bool SolidMap::isClear(std::int32_t index) const
{
    return index >= 0 && index < cellCount && solid_cells[index] == 0;
}

bool SolidMap::isClear(std::int32_t ly, std::int32_t lx) const
{
    return inside(lx) && inside(ly) && solid_cells[lx * height + ly] == 0;
}

void SolidMap::computeFov(std::int32_t x, std::int32_t y, std::int32_t z)
{
    std::memset(visibility_map, z != 0 ? 1 : 0, sizeof visibility_map);
    // A viewer off the window (the player's tile before the window holds his
    // quadrant) would have its own cell, and the sectors' lines from it,
    // written outside the visibility map.
    if (!inside(x) || !inside(y))
        return;
    visibility_map[x * height + y] = 0;
    if (z == 0)
        return; // the sectors only ever mark cells in sight
    for (const auto& [dlx, dly] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
        sectorHalf(x, y, dlx, dly, false);
        sectorHalf(x, y, dlx, dly, true);
    }
}

// One half of a sector: lines of constant lx moving away along lx with the
// cells of each line along ly, or (alongY) the same with lx and ly exchanged.
// "major" is the line's coordinate, "minor" the cell's along the line.
void SolidMap::sectorHalf(std::int32_t x, std::int32_t y, std::int32_t dlx, std::int32_t dly, bool alongY)
{
    const std::int32_t major0 = alongY ? y : x;
    const std::int32_t minor0 = alongY ? x : y;
    const std::int32_t dMajor = alongY ? dly : dlx;
    const std::int32_t dMinor = alongY ? dlx : dly;
    const auto index = [alongY](std::int32_t major, std::int32_t minor) {
        return alongY ? minor * height + major : major * height + minor;
    };
    const auto hiddenOrSolid = [&index](std::int32_t major, std::int32_t minor) {
        const std::int32_t cell = index(major, minor);
        return visibility_map[cell] != 0 || solid_cells[cell] != 0;
    };

    std::vector<std::pair<double, double>>& hidden = obstacles();
    hidden.clear();
    std::size_t earlier = 0; // obstacles recorded before the current line
    double minimum = 0.0;
    std::int32_t iteration = 1;
    for (std::int32_t major = major0 + dMajor; inside(major); major += dMajor) {
        const double s = 1.0 / (iteration + 1);
        auto p = static_cast<std::int32_t>(minimum / s);
        const std::int32_t low = std::max(0, minor0 - iteration);
        const std::int32_t high = std::min(localMapSize - 1, minor0 + iteration);
        bool finished = true;
        for (std::int32_t minor = minor0 + p * dMinor; minor >= low && minor <= high; minor += dMinor, ++p) {
            const double a = p * s;
            const double c = a + 0.5 * s;
            const double e = a + s;
            const std::int32_t cell = index(major, minor);
            const bool solid = solid_cells[cell] != 0;
            bool visible = true;
            for (std::size_t k = 0; k < earlier && visible; ++k) {
                const auto& [start, end] = hidden[k];
                if (solid ? (a >= start && e <= end) : (c > start && c < end))
                    visible = false;
                else if (hiddenOrSolid(major - dMajor, minor) && inside(minor - dMinor)
                         && hiddenOrSolid(major - dMajor, minor - dMinor))
                    visible = false;
            }
            if (!visible)
                continue;
            visibility_map[cell] = 0;
            finished = false;
            if (solid) {
                if (minimum >= a)
                    minimum = e;
                else
                    hidden.emplace_back(a, e);
            }
        }
        ++iteration;
        earlier = hidden.size();
        if (finished || minimum == 1.0)
            break;
    }
}
