#pragma once
// Many frames of one sprite sheet for one draw call per texture page: the
// batcher (one drawing pass of stars, glyphs, HUD pieces) and the tile
// renderer (the tile layers of the world, refilled every frame).

#include <SFML/Graphics/Color.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class SpriteSheet;
namespace sf {
class RenderTarget;
class VertexArray;
} // namespace sf

class CGraphicsBatcher {
public:
    // One array per page of the sheet (one for a sheet without pages); none
    // without a sheet.
    explicit CGraphicsBatcher(SpriteSheet* sheet);
    virtual ~CGraphicsBatcher();
    CGraphicsBatcher(const CGraphicsBatcher&) = delete;
    CGraphicsBatcher& operator=(const CGraphicsBatcher&) = delete;

    // Appends the quad of frame N at (x, y): top-left, top-right,
    // bottom-right, bottom-left. Nothing without a sheet.
    void addTile(int x, int y, int frame, const sf::Color& colour);
    void addTile(int x, int y, int frame);

    // Draws every array with its page's texture by the render-target rule,
    // one draw call each (empty arrays too); the vertices stay. Returns the
    // number of arrays.
    int draw();
    // The same onto a given target, not counted and without the window check.
    int drawTo(sf::RenderTarget& target);

    int count = 0;
    SpriteSheet* sheet = nullptr;
    std::vector<std::unique_ptr<sf::VertexArray>> arrays;
};

class TileRenderer {
public:
    // Kept per tileset; no operation of the client adds any.
    struct TileData {
        virtual ~TileData() = default;
        int x = 0;
        int y = 0;
        int frame = 0;
        int tileset = 0;
    };

    // Copies the map (the sheets are not owned) and makes one array per page
    // of every tileset (one for a tileset without pages).
    explicit TileRenderer(const std::unordered_map<std::string, SpriteSheet*>& sheets);
    virtual ~TileRenderer();
    TileRenderer(const TileRenderer&) = delete;
    TileRenderer& operator=(const TileRenderer&) = delete;

    // Appends frame N of the named tileset at (x, y) in opaque white; an
    // unknown name adds nothing.
    void addTile(int x, int y, int frame, const std::string& tileset);
    // Draws every array of every tileset by the render-target rule, one draw
    // call each, then empties them all.
    void draw();
    // Empties the tile records.
    void clearTileData();

    std::unordered_map<std::string, SpriteSheet*> tilesets;
    std::unordered_multimap<std::string, std::unique_ptr<sf::VertexArray>> arrays;
    std::vector<TileData> tileData;

private:
    // The arrays of each tileset in page order (owned by `arrays`).
    std::unordered_map<std::string, std::vector<sf::VertexArray*>> pageArrays_;
};

// The one tile renderer of the process; the world's tile set-up replaces it.
inline TileRenderer* tileRenderer = nullptr;
// Deletes the tile renderer and clears the pointer; nothing when there is none.
void destroyTileRenderer();
