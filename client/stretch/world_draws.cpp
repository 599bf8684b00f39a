#include "client/stretch/world_draws.h"

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"
#include "client/environment.h"
#include "client/runtime/launcher.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "client/stretch/tileset_table.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <climits>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

void trace(const char* name)
{
    if (FrameTrace::call)
        FrameTrace::call(name);
}

// The tile layer drawing recomputes the field of view at least this often.
constexpr std::int32_t fovRefreshCalls = 30;

using Cell = std::pair<std::int32_t, std::int32_t>;

// A pixel position as an integer; 0 for one that has none.
std::int32_t pixel_of(float value)
{
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? static_cast<std::int32_t>(value) : 0;
}

// Whether a blocking tile at the cell can be seen from the player's cell:
// the straight line from it reaches the player before any blocking ground
// tile (the cell itself does not count).
bool seen_from(const Cell& cell, const Cell& player, std::vector<Cell>& line)
{
    line.clear();
    traceLineCells(cell.first, cell.second, player.first, player.second, line);
    line.push_back(player);
    for (const Cell& step : line) {
        if (step == cell)
            continue;
        if (step == player)
            return true;
        if (tile_collision_flag(layer_code(0, step.first, step.second)))
            return false;
    }
    return true;
}

// One tile at a screen position: ids below 16 as 80, the frame from the tile
// set table, a door's frame moved on by the door's state at the cell, an
// animated tile's current frame.
void add_tile(std::int32_t x, std::int32_t y, std::int32_t id, const Cell& cell)
{
    if (id < 1)
        return;
    if (id < 16)
        id = 80;
    const TileRange range = find_tile_range(id);
    if (range.name.empty())
        return;
    const std::int64_t position = tile_position(range, id);
    const auto* meta = CVAClient::AssetImageTileset::getTilesetMeta(range.name);
    const auto* record = meta->getTile(position);
    std::int64_t frame = position;
    if (record->getDoorType() != 0)
        frame += door_state_at(cell.first, cell.second);
    else if (is_animated_tile(id))
        frame += tile_animation_frame(id);
    if (frame < 1 || frame > INT32_MAX)
        return;
    tileRenderer->addTile(x, y, static_cast<int>(frame), range.name);
}

// Star tiles: layer-0 ids 100 .. 103, one kind and one sheet each.
constexpr std::int32_t firstStarTile = 100;
constexpr std::int32_t starKinds = 4;

// What the star pass reads of the view, in pixels and cells of the 768 grid.
struct StarView {
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    // The view's first column and row around the player's map position.
    std::int32_t originColumn = 0;
    std::int32_t originRow = 0;
    // The visible cells of the local map.
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastRow = 0;
};

// The view as update_view_window leaves it: the player's screen position is
// the centre the tile layers draw around, the view window's left and top are
// its origin around the map position, the local range its visible cells.
StarView star_view()
{
    StarView view;
    view.centreX = GameScreen::playerScreenX;
    view.centreY = GameScreen::playerScreenY;
    view.windowWidth = GameScreen::screenWidth;
    view.windowHeight = GameScreen::screenHeight;
    view.originColumn = GameScreen::viewLeft;
    view.originRow = GameScreen::viewTop;
    view.firstColumn = GameScreen::localLeft;
    view.lastColumn = GameScreen::localRight;
    view.firstRow = GameScreen::localTop;
    view.lastRow = GameScreen::localBottom;
    return view;
}

// The chat panel: lines shown in the small and the large mode, and the
// distance between two lines.
constexpr std::int32_t chatPanelSmallLines = 8;
constexpr std::int32_t chatPanelLargeLines = 26;
constexpr std::int32_t chatPanelLineHeight = 15;
constexpr std::int32_t chatPanelLeft = 53;
// Numbers in an item link above this are item ids.
constexpr std::int32_t lowestLinkedItem = 100;
// Stored in this colour, a character shows in the other.
const sf::Color chatPanelDimColour(10, 10, 10);
const sf::Color chatPanelDimShownAs(120, 120, 245);
const sf::Color chatPanelLineBackground(0, 0, 0, 127);
const sf::Color chatPanelLineBackgroundStartup(16, 16, 16, 127);

// The printable characters of the panel; any other shows as nothing.
constexpr unsigned char firstPanelCharacter = 32;
constexpr unsigned char lastPanelCharacter = 126;

// A glyph's frame; 0 for a byte the panel does not show.
int panel_glyph(unsigned char code)
{
    return code >= firstPanelCharacter && code <= lastPanelCharacter ? static_cast<int>(code) - 31 : 0;
}

// A glyph's advance; 0 for a byte without a glyph.
std::int32_t glyph_advance(unsigned char code)
{
    const int frame = panel_glyph(code);
    return frame >= 1 && frame < glyphWidthCount ? glyphWidths[frame] : 0;
}

// One line of the text log at baseline y: its background as wide as its
// text, then its characters in their colours. An item link "[&i<id>]" shows
// as "[<id>]", underlined and recorded for the clicks when the id is above
// 100; a link that does not close on its line is only text.
void draw_log_line(std::size_t line, std::int32_t y, sf::VertexArray& quads, std::vector<Canvas::Tile>& glyphs)
{
    const auto at = [line](std::size_t column) { return text_log.chars(line)[column]; };
    if (at(0) == 0)
        return;
    std::int32_t width = 0;
    for (std::size_t column = 0; column < textLogColumns && at(column) != 0; ++column)
        width += glyph_advance(at(column));
    std::int32_t x = chatPanelLeft;
    // While the launcher stage or the start-up route runs, the lines stand
    // on a grey backdrop instead of a black one.
    const bool startup = CVAClient::Launcher::isRunning() || CVAClient::startupRouteRunning;
    appendRect(quads, x - 1, y - 2, width, chatPanelLineHeight,
               startup ? chatPanelLineBackgroundStartup : chatPanelLineBackground);

    bool inLink = false;
    std::int32_t linkStart = 0;
    std::string linkText;
    for (std::size_t column = 0; column < textLogColumns && at(column) != 0; ++column) {
        const unsigned char code = at(column);
        sf::Color colour = text_log.colors(line)[column];
        if (colour.r == chatPanelDimColour.r && colour.g == chatPanelDimColour.g && colour.b == chatPanelDimColour.b)
            colour = chatPanelDimShownAs;
        if (code == '[' && column + 1 < textLogColumns && at(column + 1) == '&') {
            inLink = true;
            linkStart = x;
            linkText.clear();
        } else if (inLink && (code == '&' || code == 'i')) {
            continue;
        } else if (inLink && code == ']') {
            inLink = false;
            const std::int32_t linkWidth = glyph_advance(']') + x - linkStart - 2;
            const std::int32_t id = chat_link_item_id(linkText);
            if (id != 0) {
                appendRect(quads, linkStart, y + 11, linkWidth, 1, colour);
                ChatPanel::itemLinks.push_back({linkStart, y + 11, linkWidth, id});
            }
        } else if (inLink) {
            linkText.push_back(static_cast<char>(code));
        }
        const int frame = panel_glyph(code);
        if (frame >= 1 && frame < glyphWidthCount)
            glyphs.push_back({x, y + 1, frame, colour});
        x += glyph_advance(code);
    }
}

} // namespace

std::int32_t chat_link_item_id(std::string_view text)
{
    if (text.empty() || text.size() > 10)
        return 0;
    std::int64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        id = id * 10 + (c - '0');
    }
    return id > lowestLinkedItem && id <= INT32_MAX ? static_cast<std::int32_t>(id) : 0;
}

void show_surrounding_stars()
{
    trace("show_surrounding_stars");
    const Ship& player = ships[playerSlot];
    if (player.x == 0 || player.y == 0 || player.z != 0)
        return;
    set_current_function("show_surrounding_stars");
    const StarView view = star_view();
    // The first column and row of the view lie at these screen positions;
    // an even map x or an odd map y moves the pattern half a step on.
    const std::int64_t left = std::int64_t{view.centreX} - 44 +
                              (std::int64_t{view.originColumn} * 32 - pixel_of(player.px)) +
                              (player.x % 2 == 0 ? 32 : 0);
    const std::int64_t top = std::int64_t{view.centreY} - 60 + (std::int64_t{view.originRow} * 32 - pixel_of(player.py)) +
                             (player.y % 2 != 0 ? 32 : 0);
    std::int32_t frame = animation_counter + slow_animation_counter;
    if (frame > 8)
        frame -= 8;

    std::array<std::vector<Canvas::Tile>, std::size_t{starKinds}> kinds;
    std::int64_t y = top;
    for (std::int64_t row = std::int64_t{view.firstRow} - 1; row <= std::int64_t{view.lastRow} + 1; row += 2, y += 64) {
        std::int64_t x = left;
        for (std::int64_t column = view.firstColumn; column <= view.lastColumn; column += 2, x += 64) {
            if (frame < 1 || x <= -64 || x >= view.windowWidth || y <= -64 || y >= view.windowHeight)
                continue;
            const std::int32_t id =
                layer_code(0, static_cast<std::int32_t>(column / 2), static_cast<std::int32_t>(row / 2));
            if (id < firstStarTile || id >= firstStarTile + starKinds)
                continue;
            kinds[static_cast<std::size_t>(id - firstStarTile)].push_back(
                Canvas::Tile{static_cast<int>(x + 16), static_cast<int>(y + 16), frame, sf::Color::White});
        }
    }
    const std::array<SpriteSheet*, std::size_t{starKinds}> sheets{graphic_trash1, graphic_trash2, graphic_trash3, graphic_trash4};
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        Canvas::tiles(sheets[kind], kinds[kind]);
}
void textout()
{
    trace("textout");
    ChatPanel::itemLinks.clear();
    ChatPanel::top = GameScreen::playerAreaHeight;
    const std::int32_t shown = text_log_display_size == 1 ? chatPanelSmallLines
                               : text_log_display_size == 2 ? chatPanelLargeLines
                                                            : 0;
    if (shown == 0)
        return;

    const std::int32_t bottom = GameScreen::playerAreaHeight;
    const bool inputClosed = CVAClient::chatInputLine().inputState == 0;
    std::int32_t y = bottom - (isHudPanelVisible() && inputClosed ? 60 : 92);
    const std::int32_t top = 32;
    const auto newest = static_cast<std::int32_t>(textLogLines) - 1;
    auto line = newest - std::clamp(ChatPanelControls::scrollOffset, 0, newest);

    sf::VertexArray quads(sf::Quads);
    std::vector<Canvas::Tile> glyphs;
    // A line's backdrop starts 2 pixels above its y.
    ChatPanel::top = y - 2;
    for (std::int32_t drawn = 0; drawn < shown && line >= 0 && y > top; ++drawn, --line, y -= chatPanelLineHeight) {
        draw_log_line(static_cast<std::size_t>(line), y, quads, glyphs);
        ChatPanel::top = y - 2;
    }
    Canvas::vertices(quads);
    Canvas::tiles(bitmapFontSheet, glyphs);
}

void fill_tile_layer(std::int32_t layer)
{
    trace("fill_tile_layer");
    if (tileRenderer == nullptr || layer < 0 || layer > 3)
        return;
    const Ship& player = ships[playerSlot];
    // The player's cell: its area-local half-tile position halved.
    const std::int32_t playerX = GameScreen::localX >> 1;
    const std::int32_t playerY = GameScreen::localY >> 1;
    if (solid_map == nullptr)
        solid_map = new SolidMap();
    ++fov_refresh_counter;
    if (playerX != fov_last_x || playerY != fov_last_y || fov_refresh_counter >= fovRefreshCalls) {
        fov_last_x = playerX;
        fov_last_y = playerY;
        fov_refresh_counter = 0;
        solid_map->computeFov(playerX, playerY, player.z);
    }

    const float halfX = (2.0f * static_cast<float>(GameScreen::playerScreenX) / 64 + 3) / 2;
    const float halfY = (2.0f * static_cast<float>(GameScreen::playerScreenY) / 64 + 3) / 2;
    const std::int32_t offsetX = -(pixel_of(player.px) % 64);
    const std::int32_t offsetY = -(pixel_of(player.py) % 64);
    std::vector<Cell> line;
    line.reserve(50);
    for (auto i = static_cast<std::int32_t>(-2 * halfX); static_cast<float>(i) < halfX; ++i) {
        for (auto j = static_cast<std::int32_t>(-2 * halfY); static_cast<float>(j) < halfY; ++j) {
            const Cell cell{playerX + i + 1, playerY + j + 1};
            const auto x = static_cast<std::int32_t>((static_cast<float>(i) + halfX) * 64 + static_cast<float>(offsetX));
            const auto y = static_cast<std::int32_t>((static_cast<float>(j) + halfY) * 64 + static_cast<float>(offsetY));
            if (x < -96 || x > GameScreen::paddedWidth + 96 || y < -96 || y > GameScreen::paddedHeight + 96)
                continue;
            if (!inside_window(cell.first, cell.second) || visibility_map[cell.first * localMapSize + cell.second] == 1)
                continue;
            if (layer < 3) {
                const std::int32_t id = layer_code(layer, cell.first, cell.second);
                if (!tile_collision_flag(id))
                    add_tile(x, y, id, cell);
                continue;
            }
            std::int32_t id = layer_code(2, cell.first, cell.second);
            if (id == 0)
                id = layer_code(0, cell.first, cell.second);
            if (tile_collision_flag(id) && seen_from(cell, Cell{playerX, playerY}, line))
                add_tile(x, y, id, cell);
        }
    }
}

void traceLineCells(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                      std::vector<std::pair<std::int32_t, std::int32_t>>& cells)
{
    const auto dx = static_cast<float>(static_cast<std::int64_t>(bx) - ax);
    const auto dy = static_cast<float>(static_cast<std::int64_t>(by) - ay);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0))
        return;
    const float sx = dx / length;
    const float sy = dy / length;
    const bool straight = sx == 0 || sy == 0;
    auto x = static_cast<float>(ax);
    auto y = static_cast<float>(ay);
    for (std::int32_t i = 0; static_cast<float>(i) < length; ++i) {
        x += sx;
        y += sy;
        const float cx = !straight && sx > 0 ? std::ceil(x) : std::floor(x);
        const float cy = !straight && sy > 0 ? std::ceil(y) : std::floor(y);
        cells.emplace_back(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
    }
}

sf::Color lerpColor(float t, const sf::Color& a, const sf::Color& b)
{
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(from + (static_cast<float>(to) - static_cast<float>(from)) * t);
    };
    return sf::Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255);
}

void draw_small_text_at(std::int32_t x, std::int32_t y, const std::string& text, const sf::Color& colour)
{
    if (x < -4 || y < -4 || x > GameScreen::screenWidth + 4 || y > GameScreen::screenHeight + 4)
        return;
    draw_small_text_centered(x, y, colour, text);
}
