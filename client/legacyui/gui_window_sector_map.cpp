/*
 * Gathers the sector's tiles as quads at full tile size, then shrinks whole batches with one
 * transform as they are drawn. The draw method walks the explored cells and hands tile codes to
 * addTile, which looks up the tile set, turns the code into a frame and has placeTile turn the
 * frame into a page, column and row. Batches are filled, drawn and emptied within one draw call;
 * quads left in them would be drawn again the next frame.
 */
#include "client/legacyui/gui_window_sector_map.h"

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/world/local_map.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/tileset_table.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace CVClient {

namespace {

// The sector's cells within the local map.
constexpr int firstCell = 128;
constexpr int lastCell = 255;
// No tile in a layer.
constexpr int emptyTile = 48;
// Codes from here on count backwards within their tile set.
constexpr int backwardCodes = 225;

// Where a frame lies on a sheet: texture page, column and row.
struct TilePlace {
    std::size_t page = 0;
    int column = 0;
    int row = 1;
};

// The sector map's own frame rule; false when the sheet cannot place the
// frame (no frames per page or column, or a page beyond the sheet's).
bool placeTile(const SpriteSheet& sheet, int frame, TilePlace& place)
{
    const int perPage = sheet.framesPerPage;
    const int perColumn = sheet.framesPerColumn;
    // Both counts are divisors below, so a sheet without them is refused first.
    if (perPage <= 0 || perColumn <= 0)
        return false;
    // Frames start at 1, and on the first page rows count upward from the bottom of a column. With
    // 8 frames per column, frame 1 gives column 0, row 7, and frame 9 gives column 1, row 16 - 9 =
    // 7.
    if (frame <= perPage) {
        place.page = 0;
        place.column = (frame - 1) / perColumn;
        place.row = (place.column + 1) * perColumn - frame;
    } else if (sheet.pages.size() > 1) {
        // Later pages count rows downward instead. With 64 frames per page and 8 per column, frame
        // 75 is page 1, place 11, so column 1, row 3.
        place.page = static_cast<std::size_t>(frame / perPage);
        const int inPage = frame % perPage;
        place.column = inPage / perColumn;
        place.row = inPage - place.column * perColumn;
        if (place.page >= sheet.pages.size())
            return false;
    } else {
        place.page = 0;
        place.column = 0;
        place.row = perColumn;
    }
    place.row = std::max(1, place.row);
    return true;
}

} // namespace

GuiWindowMap::GuiWindowMap(std::unordered_map<std::string, SpriteSheet*> tileSheets)
    : GuiWidgetContainer(0, 0), sheets(std::move(tileSheets))
{
    type = T_WINDOW_MAP;
    for (const auto& [name, sheet] : sheets) {
        // A null sheet still gets one batch, so every name has an entry from the start.
        const std::size_t pages = sheet != nullptr ? std::max<std::size_t>(1, sheet->pages.size()) : 1;
        batches_[name].assign(pages, sf::VertexArray(sf::Quads));
    }
}

const std::vector<sf::VertexArray>* GuiWindowMap::batchesOfForTesting(const std::string& tileSet) const
{
    const auto found = batches_.find(tileSet);
    return found == batches_.end() ? nullptr : &found->second;
}

void GuiWindowMap::addTile(int x, int y, int code)
{
    if (code == 0)
        return;
    const TileRange range = find_tile_range(code);
    if (range.name.empty())
        return;
    const auto sheet = sheets.find(range.name);
    const auto batch = batches_.find(range.name);
    if (sheet == sheets.end() || sheet->second == nullptr || batch == batches_.end())
        return;
    // Both directions give frames from 1. In a set with first code 230 and 10 codes, code 239
    // becomes frame 1 and code 230 frame 10; in a set starting at 49, code 51 becomes frame 3.
    const int frame = code < backwardCodes ? code - range.first + 1 : range.first + range.count - code;
    TilePlace place;
    if (!placeTile(*sheet->second, frame, place))
        return;
    // A sheet loaded again may have more pages than at construction.
    if (place.page >= batch->second.size())
        batch->second.resize(sheet->second->pages.size(), sf::VertexArray(sf::Quads));

    const float s = static_cast<float>(sheet->second->frameSize);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float u = s * static_cast<float>(place.column);
    const float v = s * static_cast<float>(place.row);
    sf::VertexArray& quads = batch->second[place.page];
    // The corners go clockwise from the top left, because sf::Quads joins each four vertices in
    // the order they are added. The quad is one frame wide and high both on screen and on the
    // sheet, so only the later transform scales it.
    quads.append(sf::Vertex({left, top}, sf::Color::White, {u, v}));
    quads.append(sf::Vertex({left + s, top}, sf::Color::White, {u + s, v}));
    quads.append(sf::Vertex({left + s, top + s}, sf::Color::White, {u + s, v + s}));
    quads.append(sf::Vertex({left, top + s}, sf::Color::White, {u, v + s}));
}

void GuiWindowMap::draw(float, int parentX, int parentY)
{
    const Ship& player = ships[playerSlot];
    // Out of the local map the window closes; this frame is still drawn.
    if (player.z <= 0) {
        if (auto* window = find_widget<GuiWindow>("WindowMap")) {
            window->setVisible(false);
            window->close();
        }
    }

    for (int column = firstCell; column <= lastCell; ++column) {
        for (int row = firstCell; row <= lastCell; ++row) {
            // The explored flags lie column by column, matching the column-first indexing of the
            // tile layers.
            if (explored_map[static_cast<std::size_t>(column) * localMapSize + static_cast<std::size_t>(row)] == 0)
                continue;
            for (const auto& layer : local_tiles) {
                const int code = layer[column][row];
                if (code != emptyTile)
                    addTile(parentX + 64 * (column - 127), parentY + 64 * (row - 127), code);
            }
        }
    }

    // Each 64-pixel tile becomes about 5.6 x 5.4 pixels.
    sf::Transform shrink;
    // Points are scaled first and moved afterwards. The quads already contain parentX, so its
    // scaled share (0.0878) and the share in the translation (1 / 1.1) add up to about one whole
    // parentX. With parentX 100, column 128 starts at 164, which becomes 14.4 + 91.8 = 106.2.
    shrink.translate((static_cast<float>(parentX) + 1.0f) / 1.1f, (static_cast<float>(parentY) + 13.0f) / 1.1f)
        .scale(0.0878f, 0.0844f);
    for (const auto& [name, sheet] : sheets) {
        auto batch = batches_.find(name);
        if (sheet == nullptr || batch == batches_.end())
            continue;
        // The loop below indexes a batch for every page of the sheet, including pages that
        // received no tile this frame.
        if (batch->second.size() < sheet->pages.size())
            batch->second.resize(sheet->pages.size(), sf::VertexArray(sf::Quads));
        for (std::size_t page = 0; page < sheet->pages.size(); ++page)
            Canvas::vertices(batch->second[page], sheet->pages[page].get(), shrink);
    }
    for (auto& [name, pages] : batches_)
        for (sf::VertexArray& quads : pages)
            quads.clear();

    // The player's place within the sector's 256 x 256 world units.
    const auto withinSector = [](std::int64_t position) {
        // Clearing the low 8 bits gives the sector's start, so the difference is 0 to 255, for
        // negative positions too. Position 1000 is 232 past 768 and lands at 649.6. Two world
        // units make one cell, and 2 x 2.8 matches the 5.6 pixel tile width.
        return static_cast<float>(position - (position & ~static_cast<std::int64_t>(0xFF))) * 2.8f;
    };
    sf::VertexArray cross(sf::Lines);
    const sf::Color green(0, 255, 0);
    cross.append(sf::Vertex({5.0f, 0.0f}, green));
    cross.append(sf::Vertex({5.0f, 10.0f}, green));
    cross.append(sf::Vertex({0.0f, 5.0f}, green));
    cross.append(sf::Vertex({10.0f, 5.0f}, green));
    sf::Transform at;
    // The cross is built around (5, 5), so its centre ends up 5 pixels right of and 2 below the
    // computed place.
    at.translate(withinSector(player.x) + static_cast<float>(parentX),
                 withinSector(player.y) + static_cast<float>(parentY) - 3.0f);
    Canvas::vertices(cross, nullptr, at);
}

} // namespace CVClient
