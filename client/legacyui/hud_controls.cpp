#include "client/legacyui/hud_controls.h"

#include "client/asset/graphic_slots.h"
#include "client/audio/sound_effects.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

#include <vector>

namespace HudPointer {

void restoreParked()
{
    mouseX = parkedX;
    mouseY = parkedY;
    leftDown = parkedLeftDown;
    rightDown = parkedRightDown;
    leftClick = parkedLeftClick;
    rightClick = parkedRightClick;
}

void clearLive()
{
    mouseX = 0;
    mouseY = 0;
    leftDown = 0;
    rightDown = 0;
    leftClick = 0;
    rightClick = 0;
}

} // namespace HudPointer

void drawBarLine(int x, int y, int width, bool interactive)
{
    using namespace HudPointer;
    const bool pressed = HudPointer::leftDown != 0 && x <= mouseX && mouseX <= x + width + 15 && y < mouseY &&
                         mouseY <= y + 16;
    const bool lit = interactive && !pressed;
    const int middle = lit ? 2 : 29;
    const int left = lit ? 1 : 28;
    const int right = lit ? 3 : 30;
    std::vector<Canvas::Tile> tiles;
    for (int at = x + 16; at <= x + width - 16; at += 16)
        tiles.push_back({at, y, middle, sf::Color::White});
    tiles.push_back({x + width - 16, y, middle, sf::Color::White});
    tiles.push_back({x, y, left, sf::Color::White});
    tiles.push_back({x + width, y, right, sf::Color::White});
    Canvas::tiles(graphic_frame_small, tiles);
}

int text_button(int x, int y, const std::string& text, bool enabled)
{
    using namespace HudPointer;
    if (text.empty())
        return 0;
    const int width = static_cast<int>(text.size()) * 8 + 6;
    drawBarLine(x, y, width, enabled);
    const bool over = enabled && x <= mouseX && mouseX < x + width + 15 && y <= mouseY && mouseY < y + 16;
    Canvas::textCentered(x + width / 2 + 8, y + 4, over ? colorWhite : colorBlack, false, text);
    if (!over || leftClick == 0)
        return 0;
    leftClick = 0;
    play_sound(10, 0, 0);
    return 1;
}
