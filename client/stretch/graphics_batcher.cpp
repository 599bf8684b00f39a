/*
 * Gathers sprite frames as textured quads, one vertex array per page of a sheet, so that a whole
 * page goes out in one draw call. Both classes find a frame with the sheet's locate(), append its
 * quad to the array of the page it lies on, and at draw time pair array i with the texture of page
 * i. The batcher keeps its vertices after a draw, so the same batch can be drawn again; the tile
 * renderer empties its arrays and is filled anew for the next draw.
 */
#include "client/stretch/graphics_batcher.h"

#include "client/asset/sprite_sheet.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>

namespace {

// At least one, so a sheet without pages still gets an array, which is drawn without a texture.
int arrayCountFor(const SpriteSheet& sheet) { return std::max(static_cast<int>(sheet.pages.size()), 1); }

// Appends the quad of the located frame at (x, y).
void appendQuad(sf::VertexArray& array, const SpriteSheet& sheet, const FrameLocation& location, int x, int y,
                const sf::Color& colour)
{
    const float f = static_cast<float>(sheet.frameSize);
    const float left = static_cast<float>(location.rect.left);
    const float top = static_cast<float>(location.rect.top);
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // Texture coordinates count in pixels of the page and the quad is as large as the frame: a
    // frame of 32 at (100, 50) covers (100, 50) to (132, 82).
    array.append(sf::Vertex({px, py}, colour, {left, top}));
    array.append(sf::Vertex({px + f, py}, colour, {left + f, top}));
    array.append(sf::Vertex({px + f, py + f}, colour, {left + f, top + f}));
    array.append(sf::Vertex({px, py + f}, colour, {left, top + f}));
}

sf::RenderStates pageStates(const SpriteSheet* sheet, std::size_t page)
{
    sf::RenderStates states;
    // Without a sheet, or past its last page, the states keep no texture and the quads show their
    // plain colour.
    if (sheet && page < sheet->pages.size())
        states.texture = sheet->pages[page].get();
    return states;
}

} // namespace

// --- Batcher ---------------------------------------------------------------------

CGraphicsBatcher::CGraphicsBatcher(SpriteSheet* sheetToDraw) : sheet(sheetToDraw)
{
    if (!sheet)
        return;
    // The real number of pages: 0 for a sheet without any, although one array is made for it
    // below.
    count = static_cast<int>(sheet->pages.size());
    for (int i = 0; i < arrayCountFor(*sheet); ++i)
        arrays.push_back(std::make_unique<sf::VertexArray>(sf::Quads));
}

CGraphicsBatcher::~CGraphicsBatcher() = default;

void CGraphicsBatcher::addTile(int x, int y, int frame, const sf::Color& colour)
{
    if (!sheet)
        return;
    const FrameLocation location = sheet->locate(frame);
    // The cast turns a negative page into a huge number, so this one comparison keeps out pages at
    // both ends.
    if (static_cast<std::size_t>(location.page) < arrays.size())
        appendQuad(*arrays[static_cast<std::size_t>(location.page)], *sheet, location, x, y, colour);
}

void CGraphicsBatcher::addTile(int x, int y, int frame) { addTile(x, y, frame, sf::Color::White); }

int CGraphicsBatcher::draw()
{
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        arrays[i]->setPrimitiveType(sf::Quads);
        drawToCurrentTarget(*arrays[i], pageStates(sheet, i));
    }
    return static_cast<int>(arrays.size());
}

int CGraphicsBatcher::drawTo(sf::RenderTarget& target)
{
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        arrays[i]->setPrimitiveType(sf::Quads);
        target.draw(*arrays[i], pageStates(sheet, i));
    }
    return static_cast<int>(arrays.size());
}

// --- Tile renderer -------------------------------------------------------------------

TileRenderer::TileRenderer(const std::unordered_map<std::string, SpriteSheet*>& sheets) : tilesets(sheets)
{
    for (const auto& [name, sheet] : tilesets) {
        const int pageCount = sheet ? arrayCountFor(*sheet) : 1;
        // The multimap does not say which page an entry belongs to, so the order is kept here. The
        // pointers hold while the multimap grows, as each array has its own place on the heap.
        std::vector<sf::VertexArray*>& pages = pageArrays_[name];
        for (int i = 0; i < pageCount; ++i)
            pages.push_back(arrays.emplace(name, std::make_unique<sf::VertexArray>(sf::Quads))->second.get());
    }
}

TileRenderer::~TileRenderer() = default;

void TileRenderer::addTile(int x, int y, int frame, const std::string& tileset)
{
    const auto found = tilesets.find(tileset);
    if (found == tilesets.end() || !found->second)
        return;
    const FrameLocation location = found->second->locate(frame);
    const std::vector<sf::VertexArray*>& pages = pageArrays_[tileset];
    if (static_cast<std::size_t>(location.page) < pages.size())
        appendQuad(*pages[static_cast<std::size_t>(location.page)], *found->second, location, x, y, sf::Color::White);
}

void TileRenderer::draw()
{
    for (const auto& [name, sheet] : tilesets) {
        const std::vector<sf::VertexArray*>& pages = pageArrays_[name];
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i]->setPrimitiveType(sf::Quads);
            drawToCurrentTarget(*pages[i], pageStates(sheet, i));
            // Otherwise the tiles of the next frame would be added to those of this one.
            pages[i]->clear();
        }
    }
}

void TileRenderer::clearTileData() { tileData.clear(); }

void destroyTileRenderer()
{
    delete tileRenderer;
    tileRenderer = nullptr;
}
