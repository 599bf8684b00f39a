/*
 * Switches the live mouse position and buttons between their parked copies and zero, and draws a
 * button bar whose look follows those same live values.
 */
#include "client/legacyui/hud_controls.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/hud_input.h"
#include "client/stretch/canvas.h"
#include "client/stretch/screen_shared.h"

#include <vector>

namespace HudPointer {

void restoreParked()
{
    GameScreen::mouseX = parkedX;
    GameScreen::mouseY = parkedY;
    Hud::leftHeld = parkedLeftDown;
    Hud::rightHeld = parkedRightDown;
    Hud::leftClick = parkedLeftClick;
    Hud::rightClick = parkedRightClick;
}

void clearLive()
{
    GameScreen::mouseX = 0;
    GameScreen::mouseY = 0;
    Hud::leftHeld = 0;
    Hud::rightHeld = 0;
    Hud::leftClick = 0;
    Hud::rightClick = 0;
}

} // namespace HudPointer

void drawBarLine(int x, int y, int width, bool interactive)
{
    const int mouseX = GameScreen::mouseX;
    const int mouseY = GameScreen::mouseY;
    // The right end tile starts at x + width, so the bar is width + 16 pixels wide and the test
    // reaches x + width + 15.
    const bool pressed = Hud::leftHeld != 0 && x <= mouseX && mouseX <= x + width + 15 && y < mouseY &&
                         mouseY <= y + 16;
    const bool lit = interactive && !pressed;
    const int middle = lit ? 2 : 29;
    const int left = lit ? 1 : 28;
    const int right = lit ? 3 : 30;
    std::vector<Canvas::Tile> tiles;
    for (int at = x + 16; at <= x + width - 16; at += 16)
        tiles.push_back({at, y, middle, sf::Color::White});
    // Fills the gap left when width is no multiple of 16: for width 40 the loop places only x +
    // 16, and this tile at x + 24 meets the right end at x + 40.
    tiles.push_back({x + width - 16, y, middle, sf::Color::White});
    tiles.push_back({x, y, left, sf::Color::White});
    tiles.push_back({x + width, y, right, sf::Color::White});
    Canvas::tiles(graphic_frame_small, tiles);
}
