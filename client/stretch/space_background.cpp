/*
 * Builds a grid of randomly chosen tiles that reaches past the window and draws the part that
 * shows, shifted by the player's position. setup_bsp measures the tiles and the window, sizes and
 * fills the grid and stores the view, all in the shared variables of the SpaceBackground
 * namespace. show_bsp works from those stored values, so a new window size or view takes effect
 * only after another set-up. bspReady joins the two: it is cleared before a build and raised as
 * the last step, so an abandoned build draws nothing.
 */
#include "client/stretch/space_background.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_watcher.h"
#include "client/runtime/log.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/world_draws.h"
#include "trellum/format.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>

namespace {

namespace B = SpaceBackground;

void register_background_watches()
{
    using CVAClient::GuiWatcher;
    const std::string group = "BSP";
    GuiWatcher::watch(&B::bspTileCount, "bspTileCount", group);
    GuiWatcher::watch(&B::bspTileWidth, "bspTileWidth", group);
    GuiWatcher::watch(&B::bspTileHeight, "bspTileHeight", group);
    GuiWatcher::watch(&B::bspScreenWidth, "bspScreenWidth", group);
    GuiWatcher::watch(&B::bspScreenHeight, "bspScreenHeight", group);
    GuiWatcher::watch(&B::bspMatrixSizeX, "bspMatrixSizeX", group);
    GuiWatcher::watch(&B::bspMatrixSizeY, "bspMatrixSizeY", group);
    GuiWatcher::watch(&B::bspMatrixWidth, "bspMatrixWidth", group);
    GuiWatcher::watch(&B::bspMatrixHeight, "bspMatrixHeight", group);
    GuiWatcher::watch(&B::bspReady, "bspReady", group);
}

// An extra-cell setting within the limit; one warning the first time one
// is cut. The settings file and the chat command take any number: taken as
// it is, a large one builds a matrix of billions of cells, which exhausts
// the memory and then draws them all every frame.
unsigned int capped_extra(unsigned int extra)
{
    if (extra <= B::bspExtraLimit)
        return extra;
    static bool warned = false;
    if (!warned) {
        warned = true;
        CVAClient::Log::write(Trellum::format("BSP> Extra tiles limited to %u", B::bspExtraLimit),
                              CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
    }
    return B::bspExtraLimit;
}

// The hook wins when it is set; otherwise the number comes from bspTileRequest, whose range
// build_matrix must set before the first call.
unsigned int draw_tile_number()
{
    return SpaceBackgroundHooks::tileDraw ? SpaceBackgroundHooks::tileDraw() : Trellum::randomRange(B::bspTileRequest);
}

// The view of the target the world is drawn on; the window's size before
// there is one.
sf::FloatRect current_view()
{
    const sf::RenderTarget* target = sceneTexture ? sceneTexture.get() : windowTarget;
    if (target == nullptr)
        return sf::FloatRect(0.0f, 0.0f, static_cast<float>(GameScreen::screenWidth),
                             static_cast<float>(GameScreen::screenHeight));
    // SFML keeps a view as centre and size, the rectangle wants its top left corner: centre (960,
    // 540) with size 1920 x 1080 gives (0, 0).
    const sf::View& view = target->getView();
    return sf::FloatRect(view.getCenter() - view.getSize() / 2.0f, view.getSize());
}

void build_matrix()
{
    B::bspMatrix.clear();
    if (graphic_space == nullptr)
        return;
    const std::size_t count = graphic_space->getCount();
    const std::int32_t tileWidth = graphic_space->getWidth();
    const std::int32_t tileHeight = graphic_space->getHeight();
    // A tile of no size would never fill the screen: the count of rows and
    // columns would add 0 to its sum for ever. As good as none.
    if (count == 0 || tileWidth <= 0 || tileHeight <= 0) {
        CVAClient::Log::write("BSP> No tiles!\n\n", CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
        return;
    }
    B::bspTileCount = static_cast<unsigned int>(std::min<std::size_t>(count, UINT32_MAX));
    B::bspTileWidth = static_cast<unsigned int>(tileWidth);
    B::bspTileHeight = static_cast<unsigned int>(tileHeight);
    // A negative size cast straight to unsigned would become billions of pixels and ask for a
    // matrix to match, so it counts as 0.
    B::bspScreenWidth = static_cast<unsigned int>(std::max(GameScreen::screenWidth, 0));
    B::bspScreenHeight = static_cast<unsigned int>(std::max(GameScreen::screenHeight, 0));
    const BspAxis rows =
        bsp_axis(B::bspScreenHeight, B::bspTileHeight, capped_extra(CVAClient::Settings::video::bspExtraY.get()));
    const BspAxis columns =
        bsp_axis(B::bspScreenWidth, B::bspTileWidth, capped_extra(CVAClient::Settings::video::bspExtraX.get()));
    B::bspMatrixSizeY = rows.cells;
    B::bspMatrixHeight = rows.pixels;
    B::bspMatrixSizeX = columns.cells;
    B::bspMatrixWidth = columns.pixels;

    B::bspTileRequest.setMin(1u);
    B::bspTileRequest.setMax(B::bspTileCount);
    B::bspMatrix.assign(B::bspMatrixSizeY, std::vector<unsigned int>(B::bspMatrixSizeX, 1u));
    // show_bsp subtracts 1 from a cell to get the sheet's key, so a 0 from the hook would wrap to
    // a huge key. The clamp keeps the keys within 0..bspTileCount - 1; its bounds are in order
    // because an empty collection has already returned above.
    for (auto& row : B::bspMatrix)
        for (unsigned int& cell : row)
            cell = std::clamp(draw_tile_number(), 1u, B::bspTileCount);

    B::bspView = current_view();
    for (unsigned int key = 0; key < B::bspTileCount; ++key)
        if (SpriteSheet* sheet = graphic_space->getSpriteSheet(key))
            sheet->selectFrame(1);
    B::bspReady = true;
}

} // namespace

// A 1920 pixel screen with 512 pixel tiles and no extra gives 1920 / 512 + 1 = 4 cells and 2048
// pixels. The sums run in 64 bits and are cut to 32 at the end, so large inputs saturate instead
// of wrapping to a small matrix. A tile of size 0 yields an empty axis, not a division by zero.
BspAxis bsp_axis(unsigned int screen, unsigned int tile, unsigned int extra)
{
    if (tile == 0)
        return {};
    const std::uint64_t cells = std::uint64_t{screen} / tile + 1 + extra;
    const std::uint64_t pixels = cells * tile;
    return {static_cast<unsigned int>(std::min<std::uint64_t>(cells, UINT32_MAX)),
            static_cast<unsigned int>(std::min<std::uint64_t>(pixels, UINT32_MAX))};
}

// Spreads the matrix's surplus over the screen across 8192 steps of 32 pixels. With 2048 against
// 1920 the surplus is 128: player pixel 0 gives 0, 131072 gives half of it, 64, and 262144 gives
// 128, where the far edges of matrix and screen meet. The operands become float first, since an
// unsigned difference below zero would wrap.
float bsp_offset(unsigned int matrix, unsigned int screen, float playerPixel)
{
    return (static_cast<float>(matrix) - static_cast<float>(screen)) * (playerPixel / 32.0f) / 8192.0f;
}

// With the setting off, an earlier matrix and its ready flag stay as they were; show_bsp tests the
// setting itself, so they are not drawn meanwhile.
void setup_bsp()
{
    if (!CVAClient::Settings::video::bspEnabled.get())
        return;
    register_background_watches();
    B::bspReady = false;
    // The set-up runs with the debug switch on; it is restored afterwards.
    const bool debug = B::bspDebug;
    B::bspDebug = true;
    build_matrix();
    B::bspDebug = debug;
}

void show_bsp()
{
    if (FrameTrace::call)
        FrameTrace::call("show_bsp");
    if (!CVAClient::Settings::video::bspEnabled.get() || !B::bspReady || graphic_space == nullptr ||
        ships[playerSlot].z != 0)
        return;
    const Ship& player = ships[playerSlot];
    const float ox = bsp_offset(B::bspMatrixWidth, B::bspScreenWidth, player.px);
    const float oy = bsp_offset(B::bspMatrixHeight, B::bspScreenHeight, player.py);
    const auto tileWidth = static_cast<float>(B::bspTileWidth);
    const auto tileHeight = static_cast<float>(B::bspTileHeight);
    for (std::size_t r = 0; r < B::bspMatrix.size(); ++r) {
        const std::vector<unsigned int>& row = B::bspMatrix[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const float x = static_cast<float>(c) * tileWidth - ox;
            const float y = static_cast<float>(r) * tileHeight - oy;
            // A position that is not finite must be dropped before the casts below, as converting
            // it to int is undefined behaviour.
            if (!std::isfinite(x) || !std::isfinite(y) ||
                !sf::FloatRect(x, y, tileWidth, tileHeight).intersects(B::bspView))
                continue;
            SpriteSheet* sheet = graphic_space->getSpriteSheet(row[c] - 1);
            // floor keeps neighbours a full tile apart across zero: with 512 pixel tiles, -0.5 and
            // 511.5 become -1 and 511, where a plain cast would give 0 and 511 and overlap them.
            const auto ix = static_cast<int>(std::floor(x));
            const auto iy = static_cast<int>(std::floor(y));
            Canvas::frame(sheet, ix, iy, 1);
            if (B::bspDebug) {
                CVAClient::Gui::drawFrame(ix, iy, static_cast<int>(B::bspTileWidth), static_cast<int>(B::bspTileHeight),
                               sf::Color::Magenta);
                CVAClient::Gui::drawText(Trellum::format("Tile #%u [%zux%zu]", row[c] - 1, c, r), ix + 32, iy + 32,
                              sf::Color::White);
            }
        }
    }
}
