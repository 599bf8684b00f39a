/*
 * Draws the older game screen's direction arrows, the captain's log mark and the mode buttons from
 * the current world state. The arrows share one path: a heading on a 256-step circle picks both a
 * place on a ring around the player's picture and a picture frame. The log mark and the buttons
 * also act on input while they are drawn, reading the mouse position and the click values that
 * onButton prepares, so drawing them can send a command or use up a click.
 */
#include "client/legacyui/hud_panels.h"

#include "client/asset/graphic_slots.h"
#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_about.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/game_core.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace HudPanelColors;

void trace(const char* name)
{
    if (Hud::trace)
        Hud::trace(name);
}

// The radius rows of the ring: 23 for the navigation point and group
// members, 20 for the selected ship, 17 for the attack target.
constexpr std::size_t navigationRing = 23;
constexpr std::size_t selectedRing = 20;
constexpr std::size_t attackRing = 17;

// A pixel position truncated toward zero, held inside the int range.
std::int32_t truncated(float value)
{
    // Only NaN differs from itself. It has to be caught here because the clamp would let it
    // through and converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // The limits stop short of the int range, which leaves room for the 32 that ship_arrow_heading
    // adds: 2147483000 + 32 still fits.
    const double limited = std::clamp(static_cast<double>(value), -2147483000.0, 2147483000.0);
    return static_cast<std::int32_t>(limited);
}

// The arrow along heading h on ring r around the player's ship picture.
void drawArrow(std::size_t ring, std::int32_t heading, const sf::Color& colour, bool boundsTest)
{
    // The clamp protects the table lookups, which have one column per heading.
    const auto h = static_cast<std::size_t>(std::clamp(heading, 0, 255));
    const std::int64_t x = std::int64_t{GameScreen::playerScreenX} + 24 + effect_dir_x[ring][h];
    const std::int64_t y = std::int64_t{GameScreen::playerScreenY} + 24 + effect_dir_y[ring][h];
    // With the test on, an arrow more than 16 pixels outside the padded screen is dropped.
    if (boundsTest && (x < -16 || y < -16 || x > std::int64_t{GameScreen::paddedWidth} + 16 ||
                       y > std::int64_t{GameScreen::paddedHeight} + 16))
        return;
    Canvas::tinted(graphic_pointer, static_cast<int>(x), static_cast<int>(y), arrow_frame(heading), colour);
}

// Outline and texts of a mode button; true when it was clicked.
bool modeButton(std::int32_t cx, std::int32_t hoverBottom, std::int32_t outlineBottom, const sf::Color& outlineBase,
                const sf::Color& rest, const sf::Color& hover, sf::Color& textColour)
{
    // Set before the hover test, so the caller has a valid text colour even when this returns
    // early.
    textColour = rest;
    if (!mode_button_hovered(cx, hoverBottom, GameScreen::mouseX, GameScreen::mouseY))
        return false;
    const sf::Color outline = shadeColor(outlineBase, 30);
    constexpr int top = 5;
    Canvas::line(cx - 33, top, cx + 32, top, outline);
    Canvas::line(cx - 33, outlineBottom, cx + 32, outlineBottom, outline);
    Canvas::line(cx - 34, top, cx - 34, outlineBottom, outline);
    Canvas::line(cx + 32, top, cx + 32, outlineBottom, outline);
    textColour = hover;
    if (Hud::leftClick == 0)
        return false;
    // The click is used up here, so code that reads leftClick later in the frame does not act on
    // it again.
    Hud::leftClick = 0;
    return true;
}

// Hidden from start-up until the server's welcome has entered the world,
// and again once the connection has ended.
bool modeButtonsHidden() { return out_of_world == 1; }

} // namespace

// Heading 0 points up, so the 8 steps on either side of it, 248..255 and 0..7, share frame 1. The
// others go in groups of 8: 8..15 give frame 3, and 240..247 give frame 32.
std::int32_t arrow_frame(std::int32_t heading)
{
    if (heading < 8 || heading >= 248)
        return 1;
    return heading / 8 + 2;
}

// Headings run clockwise from 0 at the top, with y growing downwards. The factor 40.744 turns
// radians into steps of a 256-step circle, so the arctangent spans about -64 to 64 and the side of
// the target picks the half circle. From (0, 0), a target at (100, 0) gives 63, one at (100, 100)
// has slope 1 and gives about 95, and one at (-100, 0) gives 191.
std::int32_t ship_heading(std::int32_t ownX, std::int32_t ownY, std::int32_t targetX, std::int32_t targetY)
{
    const std::int64_t dx = std::int64_t{ownX} - targetX;
    const std::int64_t dy = std::int64_t{ownY} - targetY;
    float u = 63.0f;
    // A target straight above or below would divide by zero; the last branch below settles its
    // heading as 0 or 127.
    if (dx != 0) {
        const float slope = static_cast<float>(dy) / static_cast<float>(dx);
        u = static_cast<float>(static_cast<double>(std::atan(slope)) * 40.744);
    }
    double h = 0.0;
    if (targetX < ownX)
        h = static_cast<double>(u) + 191.25;
    else if (targetX > ownX)
        h = static_cast<double>(u) + 63.0;
    else
        h = targetY < ownY ? 0.0 : 127.0;
    // A target to the right and almost straight up comes out near -1, so the result is held at 0
    // or more.
    return std::clamp(static_cast<std::int32_t>(std::clamp(h, -1.0, 256.0)), 0, 255);
}

std::optional<std::int32_t> ship_arrow_heading(std::int32_t id)
{
    const std::int32_t slot = find_other_gid(id);
    // Slots below 2 count as no other ship, so an id that is not found gives no arrow.
    if (slot < 2)
        return std::nullopt;
    const Ship& own = ships[playerSlot];
    const Ship& target = ships[static_cast<std::size_t>(slot)];
    const std::int32_t ownX = truncated(own.px) + 32;
    const std::int32_t ownY = truncated(own.py) + 32;
    const std::int32_t targetX = truncated(target.px) + 32;
    const std::int32_t targetY = truncated(target.py) + 32;
    const std::int64_t dx = std::int64_t{ownX} - targetX;
    const std::int64_t dy = std::int64_t{ownY} - targetY;
    if (dx == 0 && dy == 0)
        return std::nullopt;
    // A ship near on both axes needs no arrow: offsets of 299 and 219 give none, while 300 and 0
    // do.
    if (std::abs(dx) < 300 && std::abs(dy) < 220)
        return std::nullopt;
    return ship_heading(ownX, ownY, targetX, targetY);
}

// The left and top edges belong to the button, the right and bottom ones do not: with cx 100 and
// bottom 14 it covers x 68..131 and y 5..13. The 64-bit sums cannot overflow.
bool mode_button_hovered(std::int32_t cx, std::int32_t bottom, std::int32_t mx, std::int32_t my)
{
    const std::int64_t x = mx;
    return std::int64_t{cx} - 32 <= x && x < std::int64_t{cx} + 32 && 5 <= my && my < bottom;
}

void draw_nav_point_arrow()
{
    trace("draw_nav_point_arrow");
    const Ship& own = ships[playerSlot];
    // At the navigation point itself there is no direction left to show.
    if (own.x == navigation_x && own.y == navigation_y)
        return;
    drawArrow(navigationRing, calc_angle(own.x, own.y, navigation_x, navigation_y), blue, true);
}

void draw_attack_target_arrow()
{
    trace("draw_attack_target_arrow");
    if (const auto heading = ship_arrow_heading(attack_target_id))
        drawArrow(attackRing, *heading, red, true);
}

void draw_selected_ship_arrow()
{
    trace("draw_selected_ship_arrow");
    if (const auto heading = ship_arrow_heading(target_id))
        drawArrow(selectedRing, *heading, green, true);
}

void draw_group_arrows()
{
    trace("draw_group_arrows");
    if (group_flag == 0)
        return;
    const Ship& own = ships[playerSlot];
    for (std::size_t place = 0; place < groupSize; ++place) {
        const std::int32_t id = group_member_id[place];
        // Skips empty places and the player's own entry.
        if (id <= 0 || id == own.gid)
            continue;
        std::int32_t x = group_member_x[place];
        std::int32_t y = group_member_y[place];
        const std::int32_t slot = find_gid(id);
        // The stored group position is the fallback; a member whose ship is in the ship table is
        // placed by that ship's position instead.
        if (slot > 0 && ships[static_cast<std::size_t>(slot)].gid > 0) {
            x = ships[static_cast<std::size_t>(slot)].x;
            y = ships[static_cast<std::size_t>(slot)].y;
        }
        // Both distances must be under 15 to drop the arrow: a member 14 away on each axis gets
        // none, one 15 away on a single axis does.
        if (std::abs(std::int64_t{own.x} - x) < 15 && std::abs(std::int64_t{own.y} - y) < 15)
            continue;
        drawArrow(navigationRing, calc_heading(own.x, own.y, x, y), paleYellow, false);
    }
}

void draw_log_indicator()
{
    trace("draw_log_indicator");
    // The mark gives way while the chat line is open.
    if (CVAClient::chatInputLine().inputState > 0)
        return;
    const int x0 = 5;
    const int y0 = GameScreen::playerAreaHeight - 17;
    int width = 10;
    sf::Color colour = blue;
    const std::int32_t mx = GameScreen::mouseX;
    const std::int32_t my = GameScreen::mouseY;
    bool readNow = false;
    if (x0 <= mx && mx <= x0 + 10 && y0 <= my && my <= y0 + 14) {
        colour = green;
        if (Hud::leftClick != 0 && dialogMode == 0) {
            if (auto* captain = find_widget<CVClient::GuiWindow>("captain")) {
                captain->setVisible(true);
                captain->open();
            }
        }
        if (Hud::rightClick != 0) {
            // Uses up the right click, then clears the notice, so this frame already draws the
            // grey mark.
            Hud::rightClick = 0;
            captain_log_notice = 0;
            readNow = true;
        }
    }
    // The notice blinks with the request cycle (1..8, one step per request tick).
    const bool secondHalf = request_cycle > 4;
    if (!readNow && captain_log_notice > 0 && secondHalf) {
        Canvas::textCentered(x0 + 5, y0 + 3, white, false, "!");
        if (CVAClient::Gui::About != nullptr)
            CVAClient::Gui::About->setAttention(true);
    } else {
        Canvas::textCentered(x0 + 5, y0 + 3, grey, false, "!");
    }
    // Above 1 the notice value also sets size and place, and its blinking colour replaces the
    // hover green. At 2 the picture is 8 wide and drawn at x 26, 13 above y0; at 10 it is 40 wide
    // and drawn at x 90, 77 above y0. The cap of 1000 bounds the width at 4000.
    if (captain_log_notice > 1) {
        const std::int32_t count = std::min(captain_log_notice, 1000);
        colour = secondHalf ? white : grey;
        width = count * 4;
        Canvas::scaledTinted(graphic_stuff, x0 + 8 * count + 5, y0 - 8 * count + 3, width, width, 23, colour);
    }
    // Drawn last because the width and colour may have been changed by the hover and the notice
    // above.
    Canvas::box(x0, y0, width, 14, false, colour);
    Canvas::line(x0, y0 + 14, x0 + width, y0 + 14, colour);
}

void draw_pvp_button(std::int32_t cx)
{
    trace("draw_pvp_button");
    if (modeButtonsHidden())
        return;
    const bool on = pvp_flag != 0;
    sf::Color text;
    // Colour and label show the current state, red for on and green for off.
    const bool clicked = modeButton(cx, 14, 16, green, on ? red : green, white, text);
    // The same hit area as the button's own, so tooltip and outline appear together.
    if (mode_button_hovered(cx, 14, GameScreen::mouseX, GameScreen::mouseY) &&
        CVClient::tooltipTarget != nullptr) {
        CVClient::tooltipTarget->setVisible(true);
        CVClient::placeTooltipTarget(cx - 32, 5, 64, 9);
        CVClient::tooltipTarget->setTooltipText(
            "Turn on PvP permanently and recieve a 15% bonus to all experience gained.");
    }
    // A click only sends the command; the label keeps following pvp_flag, which is not changed
    // here.
    if (clicked)
        out_input(on ? "/PVPOFF" : "/PVPON");
    Canvas::textCentered(cx, 6, text, false, on ? "PvP On" : "PvP Off");
}

void draw_instance_reset_button(std::int32_t cx)
{
    trace("draw_instance_reset_button");
    if (modeButtonsHidden())
        return;
    sf::Color text;
    // Two lines of text need a taller hit area than the PvP button's, ending at 25 instead of 14.
    if (modeButton(cx, 25, 27, green, green, white, text))
        out_input("/RI");
    Canvas::textCentered(cx, 7, text, false, "Reset");
    Canvas::textCentered(cx, 18, text, false, "Instance");
}

void draw_hardcore_button(std::int32_t cx)
{
    trace("draw_hardcore_button");
    if (modeButtonsHidden())
        return;
    sf::Color text;
    // Red at rest and in the outline, unlike the green reset button, but with the same hit area
    // and click handling.
    if (modeButton(cx, 25, 27, red, red, paleYellow, text))
        out_input("/HC");
    Canvas::textCentered(cx, 7, text, false, "Hardcore");
    Canvas::textCentered(cx, 18, text, false, "Mode");
}
