/*
 * Draws the buttons and status bars straight to the canvas and reports clicks in the same call, so
 * a caller runs a button in each frame it should show and acts on a result of 1. The buttons share
 * the mouse state of GameScreen and Hud: the first one under the mouse to see a click clears it,
 * so where buttons overlap the order of calls decides which one reacts.
 */
#include "client/legacyui/shared_controls.h"

#include "client/asset/graphic_slots.h"
#include "client/audio/sound_effects.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_effects.h"

#include <algorithm>

namespace {

constexpr std::int64_t zoomButtonSize = 15;
constexpr std::int32_t statusBarLength = 46;
constexpr std::int32_t statusBarMargin = 36;

// The right and lower edges lie outside, so areas placed edge to edge never both match. The sums
// are in 64 bits, so an x near the int limit does not overflow.
bool mouseIn(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    const std::int64_t mx = GameScreen::mouseX;
    const std::int64_t my = GameScreen::mouseY;
    return x <= mx && mx < x + w && y <= my && my < y + h;
}

std::int32_t zoomButton(std::int32_t x, std::int32_t y, int idleFrame)
{
    int frame = idleFrame;
    std::int32_t clicked = 0;
    if (mouseIn(x, y, zoomButtonSize, zoomButtonSize)) {
        frame = Hud::leftHeld != 0 ? idleFrame + 2 : idleFrame + 1;
        if (Hud::leftClick != 0) {
            Hud::leftClick = 0;
            clicked = 1;
        }
    }
    Canvas::frame(graphic_frame_small, x, y, frame);
    return clicked;
}

} // namespace

std::int32_t text_button(std::int32_t x, std::int32_t y, const std::string& text, bool enabled)
{
    if (text.empty())
        return 0;
    // The cap of 4096 characters keeps the width at 32774 or less. "Dock" gives 4 * 8 + 6 = 38 and
    // reacts to the mouse from x to x + 52.
    const std::int64_t width64 = static_cast<std::int64_t>(std::min<std::size_t>(text.size(), 4096)) * 8 + 6;
    const int width = static_cast<int>(width64);
    drawBarLine(x, y, width, enabled);
    const bool over = enabled && mouseIn(x, y, width64 + 15, 16);
    Canvas::textCentered(x + width / 2 + 8, y + 4, over ? colorWhite : colorBlack, false, text);
    if (!over || Hud::leftClick == 0)
        return 0;
    Hud::leftClick = 0;
    play_sound(10, 0, 0);
    return 1;
}

std::int32_t zoom_out_button(std::int32_t x, std::int32_t y) { return zoomButton(x, y, 12); }

std::int32_t zoom_in_button(std::int32_t x, std::int32_t y) { return zoomButton(x, y, 5); }

void draw_status_bar(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t maximum)
{
    if (x < -statusBarMargin || y < -statusBarMargin || x > GameScreen::paddedWidth + statusBarMargin ||
        y > GameScreen::paddedHeight + statusBarMargin || maximum < 1 || value <= 0)
        return;
    const sf::Color colour = gauge_color(value, maximum);
    // The darkened full-length bar goes first, as the coloured part starts at the same corner and
    // is drawn over it.
    Canvas::stretched(graphic_bar, x - 8, y, statusBarLength, 4, 2, shadeColor(colour, 70));
    Canvas::stretched(graphic_bar, x - 8, y, bar_fill_width(value, maximum), 4, 6, colour);
}
