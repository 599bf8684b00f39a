/*
 * Lets the player pick two palette colours by holding the mouse on numbered swatches, with the
 * ship redrawn in them as a preview. update stores the mouse, because draw receives none, and draw
 * does the hit test while painting the grids. A colour of 0 means not chosen yet: setVisible sets
 * it and the next draw fills in the ship's own paint.
 */
#include "client/legacyui/gui_window_shop_paint.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/stretch/canvas.h"

#include <string>

namespace CVClient {

namespace {

const sf::Color numberColour(10, 10, 10);
constexpr int swatchSize = 16;
constexpr int selectionFrame = 41;

} // namespace

SwatchPoint paintSwatchPoint(int windowX, int windowY, int block, int colour)
{
    // The grid fills column by column, six swatches to a column, with 18 pixels between swatches
    // of 16. Colour 3 of block 1 stands at (22, 60) from the window's corner; colour 32 of block 2
    // has index 29, so column 4 and row 5, at (246, 150).
    const int index = colour - GuiWindowShopPaint::firstSwatch;
    const int column = index / 6;
    const int row = index % 6;
    return {windowX - 130 + 152 * block + 18 * column, windowY + 60 + 18 * row};
}

GuiWindowShopPaint::GuiWindowShopPaint(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 413, 227, 285, 200, 3, true, manager, nullptr)
{
    type = T_WINDOW_SHOPPAINT;
}

void GuiWindowShopPaint::setVisible(bool shown)
{
    GuiWindow::setVisible(shown);
    // Reset on hiding as well as on showing, so whoever needs the choice must read it before the
    // window is hidden.
    hullColor = 0;
    driveColor = 0;
}

void GuiWindowShopPaint::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    // Without a mouse the last position and button state stay in force for draw.
    if (mouse != nullptr) {
        mouseX = mouse->x;
        mouseY = mouse->y;
        mouseHeld = mouse->leftHeld != 0;
    }
    GuiWindow::update(elapsed, mouse, parentX, parentY);
}

void GuiWindowShopPaint::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::draw(elapsed, parentX, parentY);
    auto& ship = ships[playerSlot];
    // Filled in before anything is tinted. If the ship's own paint is 0 as well, the colour stays
    // 0 and is looked up again at the next draw.
    if (hullColor == 0)
        hullColor = ship.paint_primary;
    if (driveColor == 0)
        driveColor = ship.paint_secondary;
    const int X = parentX + x;
    const int Y = parentY + y;
    if (ship.hull_item != nullptr) {
        const std::uint32_t frame = CVAClient::AssetImageHulls::animateShipHull(&ship);
        const int hull = ship.hull_item->num3;
        SpriteSheet* sheet =
            graphic_hulls != nullptr && hull >= 0 ? graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(hull))
                                                  : nullptr;
        Canvas::tinted(sheet, X + 110, Y + 90, static_cast<int>(frame), paletteColor(hullColor));
    }
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // index.
    if (ship.drive_item != nullptr && graphic_drive != nullptr && ship.drive_item->num3 >= 0 &&
        static_cast<std::size_t>(ship.drive_item->num3) < graphic_drive->getCount())
        Canvas::tinted(graphic_drive->getSpriteSheet(static_cast<std::uint32_t>(ship.drive_item->num3)), X + 110,
                       Y + 90, 1, paletteColor(driveColor));
    for (int block = 1; block <= 2; ++block) {
        // A reference, so one loop serves both grids and a pick below writes straight to the hull
        // or drive colour.
        int& chosen = block == 1 ? hullColor : driveColor;
        for (int n = firstSwatch; n <= lastSwatch; ++n) {
            const SwatchPoint at = paintSwatchPoint(X, Y, block, n);
            Canvas::tinted(graphic_shield, at.x, at.y, 6, paletteColor(n));
            // Labels count from 1: colour 3 reads "1" and colour 32 reads "30".
            Canvas::textCenteredIn(at.x - 8, at.y + 4, swatchSize, numberColour, false, std::to_string(n - 2));
            if (n == chosen)
                Canvas::tinted(graphic_frame_small, at.x, at.y, selectionFrame, colorWhite);
            const bool under = mouseX >= at.x && mouseX < at.x + swatchSize && mouseY >= at.y &&
                               mouseY < at.y + swatchSize;
            if (!under)
                continue;
            // The hover frame blinks with the request cycle (1..8, one step per request tick).
            if (request_cycle % 2 == 0)
                Canvas::tinted(graphic_frame_small, at.x, at.y, selectionFrame, colorGreen);
            // Tests the held button, not a click, so dragging across the grid changes the colour
            // along the way. The white frame and the preview follow at the next draw.
            if (mouseHeld)
                chosen = n;
        }
    }
}

} // namespace CVClient
