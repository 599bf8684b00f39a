#pragma once
// The solid map of the local window: for every local cell whether it blocks
// sight, classified from tile layers 0 and 1 and the doors, and the field of
// view computed from it, a restrictive precise-angle shadowcasting over four
// diagonal sectors. The tile layer drawing hides the cells out of sight.
//
// Both matrices are local_map.h's (solid_cells, visibility_map), cell
// (lx, ly) at lx * 384 + ly. Main thread only.
//
// The map also owns a 384 x 384 render texture in the registry of live render
// textures; nothing is drawn into it yet. A texture needs a GL context, so a
// run without a display makes none.

#include <cstdint>
#include <memory>
#include <vector>

class RenderTexture; // client/stretch/render_texture.h

class SolidMap {
public:
    static constexpr std::int32_t width = 384;
    static constexpr std::int32_t height = 384;
    static constexpr std::int32_t cellCount = width * height;
    static constexpr std::int32_t blocking = 0;
    static constexpr std::int32_t open = 2;

    SolidMap();
    ~SolidMap();
    SolidMap(const SolidMap&) = delete;
    SolidMap& operator=(const SolidMap&) = delete;

    // Blocking (0) or open (2) by the tile classification; a door tile reads
    // the door record at (lx, ly).
    std::int32_t passability(std::int32_t code, std::int32_t lx, std::int32_t ly, bool emptyIsOpen) const;
    // Recomputes the whole solid map.
    void populate();
    // Recomputes the two by two cells up to (x, y) after the door there
    // changed, and asks for a new field of view.
    void updateAround(std::int32_t x, std::int32_t y);
    // The single-door tile ids of every tile set range; the constructor
    // takes those of the ranges the table holds then.
    void rebuildDoorTiles();
    // Those ids in the order the ranges gave them.
    const std::vector<std::int32_t>& doorTileIds() const { return doorTiles_; }
    // Whether the tile id is a door tile: one look-up whatever the count.
    bool isDoorTile(std::int32_t code) const;
    // The visibility map for a viewer at local cell (x, y) on layer z: in
    // open space (z 0) everything is in sight.
    void computeFov(std::int32_t x, std::int32_t y, std::int32_t z);
    // Whether a solid-map cell is clear; the second form takes the minor
    // coordinate first. Outside the map: not clear.
    bool isClear(std::int32_t index) const;
    bool isClear(std::int32_t ly, std::int32_t lx) const;

    // Debug output: writes <data folder>/Log/SolidMap.txt, one line per ly
    // with one character per lx, "o" solid and "|" clear, each line ended by
    // CR LF. Writes nothing when the file cannot be opened.
    void dump() const;

    std::unique_ptr<RenderTexture> renderTexture;

private:
    std::vector<std::int32_t> doorTiles_;
    // One flag per id of the tile tables, set for the door tiles.
    std::vector<bool> doorTileSet_;

    bool blocksAt(std::int32_t lx, std::int32_t ly, std::int32_t doorX, std::int32_t doorY) const;
    void sectorHalf(std::int32_t x, std::int32_t y, std::int32_t dlx, std::int32_t dly, bool alongY);
};
