/*
 * Draws the item piles on the floor of the player's level and turns mouse input on them into
 * selection, pick-up and move requests. The shadow and pile passes walk the same linked list,
 * filter it with one visibility test and convert tiles to screen points with one helper, so they
 * agree on what is shown. Icons and shadows from the object sheet are gathered into batches, while
 * hulls and drives are drawn singly from sheets of their own. Clicks are handled during drawing,
 * and the selected pile, the click flag and the double-click counter are state shared with other
 * code.
 */
#include "client/stretch/pile_drawing.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/world_objects.h"
#include "platform/input_state.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Items of these two types take their picture from their own sheets, so they cast no shadow here
// and cannot join an object sheet batch.
constexpr std::int32_t hullItemType = 14;
constexpr std::int32_t driveItemType = 5;
const sf::Color shadowColour(10, 10, 10, 127);

void trace(const char* name)
{
    if (FrameTrace::call)
        FrameTrace::call(name);
    set_current_function(name);
}

bool alt_held()
{
    if (PileInput::altHeld)
        return PileInput::altHeld();
    return platform::isKeyHeld(sf::Keyboard::LAlt) || platform::isKeyHeld(sf::Keyboard::RAlt);
}

// A pile the floor drawing shows: a visible item, a quantity, the player's
// level and within the view's tiles widened by widen.
bool pile_shown(const Pile& pile, std::int32_t widen)
{
    const Ship& player = ships[playerSlot];
    // The item test matters to the callers, which read pile.item without checking it again. The
    // bounds are widened in 64 bits so that a view edge near the integer limits cannot overflow.
    return pile.visible != 0 && pile.item != nullptr && pile.quantity != 0 && pile.z == player.z &&
           pile.x >= static_cast<std::int64_t>(GameScreen::viewLeft) - widen &&
           pile.x <= static_cast<std::int64_t>(GameScreen::viewRight) + widen &&
           pile.y >= static_cast<std::int64_t>(GameScreen::viewTop) - widen &&
           pile.y <= static_cast<std::int64_t>(GameScreen::viewBottom) + widen;
}

// The screen point of a tile's pixel position plus an offset.
std::int32_t screen_of(std::int32_t tile, float playerPixel, std::int32_t camera, std::int32_t offset)
{
    // With camera 400, tile 10, player pixel 300 and offset 32 this gives 400 + 320 - 300 + 32 =
    // 452. The cast drops the fraction of the player's pixel.
    const std::int64_t value = static_cast<std::int64_t>(camera) + 32 * static_cast<std::int64_t>(tile) -
                               static_cast<std::int64_t>(playerPixel) + offset;
    // Stopping at half the integer range leaves room for the small offsets callers add to the
    // result, which could otherwise overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
}

// A press of the left button on the pile picks it up, while nothing is
// dragged, no window is being moved and no action is in progress.
void pile_press(Pile& pile)
{
    if (Hud::leftHeld != 0 && Hud::mouseState.leftEvent == 1 && CVClient::windowDragFree && !item_drag_in_progress() &&
        item_exchange_mode == 0)
        pick_up_pile(&pile);
}

void pile_clicks(Pile& pile)
{
    // The press is tried first because it depends on the button's press event, not on the click
    // flag that ends this function early.
    pile_press(pile);
    if (Hud::leftClick == 0)
        return;
    // A plain click on a pile gives up the current target, and holding Alt keeps it.
    if (!alt_held() && target_id != 0) {
        out_target(0, 0);
        target_id = 0;
    }
    // This must come before the selection and the counter are updated below, or a first click
    // would already pass as the second one. The request covers the pile's whole quantity.
    if (PlayerInput::doubleClickCounter > 0 && hovered_pile == &pile)
        out_move_pile(1, pile.x, pile.y, 2, 0, 99, pile.quantity);
    hovered_pile = &pile;
    // Speeds 0 to 3 add 20, 10, 5 and 2. The clamp also keeps the shift count valid for any other
    // speed.
    PlayerInput::doubleClickCounter += 20 >> std::clamp(GameScreen::systemSpeed, 0, 3);
    // Using up the click stops a later pile in the list under the same mouse position from taking
    // it too.
    Hud::leftClick = 0;
}

} // namespace

// A sparkle is always a burst of the plain particle kind (kind 1, 30
// particles) in the colour chosen here: the number picked by the item kind
// names the colour. As the kind of the burst itself it would name a recipe
// that draws nothing for most of these values (15 among them).
std::int32_t pile_sparkle_colour(const ItemStructure* item)
{
    if (item == nullptr)
        return -1;
    if (item->type == 27)
        return 15;
    // The item's own picture colour is passed on unchanged, so 0 still sparkles in show_piles and
    // a negative value does not.
    if (item->type == 24 || (item->type >= 29 && item->type <= 40))
        return item->image_color;
    if (item->type == 41)
        return item->image_color == 0 ? 32 : item->image_color;
    return -1;
}

namespace {

bool icon_visible(const ItemStructure* item, std::int32_t x, std::int32_t y)
{
    return item != nullptr && x >= -32 && y >= -32 && x <= GameScreen::screenWidth + 160 &&
           y <= GameScreen::screenHeight + 160;
}

// Needs a real item, so callers run icon_visible first. White leaves the picture's own colours
// unchanged.
sf::Color icon_colour(const ItemStructure& item)
{
    return item.image_color > 0 ? paletteColor(item.image_color) : sf::Color::White;
}

} // namespace

void draw_item_icon(const ItemStructure* item, std::int32_t x, std::int32_t y)
{
    if (!icon_visible(item, x, y))
        return;
    const bool tinted = item->image_color > 0;
    const sf::Color colour = icon_colour(*item);
    if (item->type == hullItemType || item->type == driveItemType) {
        // A negative number would turn into a huge index in the unsigned cast below.
        if (item->image_num < 0)
            return;
        const auto picture = static_cast<std::uint32_t>(item->image_num);
        SpriteSheet* sheet = nullptr;
        if (item->type == hullItemType && graphic_hulls != nullptr)
            sheet = graphic_hulls->getSpriteSheet(picture);
        else if (item->type == driveItemType && graphic_drive != nullptr && picture <= graphic_drive->getCount())
            sheet = graphic_drive->getSpriteSheet(picture);
        // The shift depends on the tint for drives only: a drive at (100, 100) goes to (120, 110)
        // when tinted and (110, 102) when not, a hull to (106, 106).
        const std::int32_t dx = item->type == hullItemType ? 6 : tinted ? 20 : 10;
        const std::int32_t dy = item->type == hullItemType ? 6 : tinted ? 10 : 2;
        Canvas::scaledRotated(sheet, x + dx, y + dy, 70, 70, 1, 45.0f, colour);
        return;
    }
    if (tinted)
        Canvas::tinted(graphic_object, x, y, item->image_num, colour);
    else
        Canvas::frame(graphic_object, x, y, item->image_num);
}

void show_pile_shadows()
{
    trace("show_pile_shadows");
    const Ship& player = ships[playerSlot];
    if (player.z <= 0)
        return;
    // One batch of the object sheet for every shadow.
    std::vector<Canvas::Tile> shadows;
    for (const Pile* pile = piles; pile != nullptr; pile = pile->next) {
        // Widening by one tile keeps piles just outside the view, whose pictures may reach into
        // it.
        if (!pile_shown(*pile, 1) || pile->item->type == hullItemType || pile->item->type == driveItemType)
            continue;
        const std::int32_t x = screen_of(pile->x, player.px, GameScreen::playerScreenX, 2);
        const std::int32_t y = screen_of(pile->y, player.py, GameScreen::playerScreenY, 4);
        if (is_on_screen(x, y, 32))
            shadows.push_back({x, y, pile->item->image_num, shadowColour});
    }
    if (!shadows.empty())
        Canvas::tiles(graphic_object, shadows);
}

void show_piles()
{
    trace("show_piles");
    const Ship& player = ships[playerSlot];
    // The icons of the object sheet go into batches, as draw_item_icon
    // would draw them; a hull or drive picture ends the batch before it, so
    // the piles keep their order.
    std::vector<Canvas::Tile> icons;
    // Clearing after each draw lets the next batch start empty, so no icon is drawn twice.
    const auto drawIcons = [&icons] {
        if (!icons.empty())
            Canvas::tiles(graphic_object, icons);
        icons.clear();
    };
    for (const Pile* pile = piles; pile != nullptr; pile = pile->next) {
        if (!pile_shown(*pile, 1))
            continue;
        const std::int32_t x = screen_of(pile->x, player.px, GameScreen::playerScreenX, 32);
        const std::int32_t y = screen_of(pile->y, player.py, GameScreen::playerScreenY, 32);
        if (pile->item->type == hullItemType || pile->item->type == driveItemType) {
            drawIcons();
            draw_item_icon(pile->item, x, y);
        } else if (icon_visible(pile->item, x, y)) {
            icons.push_back({x, y, pile->item->image_num, icon_colour(*pile->item)});
        }
    }
    // Draws the icons gathered since the last hull or drive, which nothing else would flush.
    drawIcons();
    // A second walk, so that quantities, frames and names lie above every icon and not under a
    // neighbour's.
    for (Pile* pile = piles; pile != nullptr; pile = pile->next) {
        if (!pile_shown(*pile, 1))
            continue;
        // One tile further with offset 0 is the same point as the icon's offset of 32.
        const std::int32_t sx = screen_of(pile->x + 1, player.px, GameScreen::playerScreenX, 0);
        const std::int32_t sy = screen_of(pile->y + 1, player.py, GameScreen::playerScreenY, 0);
        if (is_on_screen(sx, sy, 8))
            Canvas::smallTextCentered(sx + 24, sy - 3, sf::Color::White, std::to_string(pile->quantity));
        // About one shown pile in ten sparkles per frame. The position is drawn before the colour
        // is tested, so the number of draws does not depend on the item.
        if (game_draw15() % 10 == 0) {
            const std::int32_t colour = pile_sparkle_colour(pile->item);
            // These are world pixels, not screen ones: for tile 10 a draw of 45 gives 320 + 27 + 5
            // = 352.
            const std::int64_t px = 32 * static_cast<std::int64_t>(pile->x) + 27 + game_draw15() % 40;
            const std::int64_t py = 32 * static_cast<std::int64_t>(pile->y) + 27 + game_draw15() % 40;
            // The range is tested before the casts, which would otherwise cut a far position down
            // to a wrong one.
            if (colour >= 0 && px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
                spawn_particles(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), 1, 30, colour, 0);
        }
        if (hovered_pile == pile)
            Canvas::scaled(graphic_target, sx - 4, sy - 4, 64, 64, 2, sf::Color::Green);
        // The far edges are excluded, so with sx 100 the box covers 100 to 131 and piles on
        // neighbouring tiles never share a pixel.
        const bool under = GameScreen::mouseX >= sx && GameScreen::mouseX < static_cast<std::int64_t>(sx) + 32 &&
                           GameScreen::mouseY >= sy && GameScreen::mouseY < static_cast<std::int64_t>(sy) + 32;
        if (!under)
            continue;
        Canvas::textCentered(sx + 12, sy - 13, sf::Color::White, false, pile->item->name);
        if (hovered_pile == pile && (pile->item->type == 1 || pile->item->type == 20)) {
            if (auto* tooltip = find_widget<CVClient::GuiWindowItemTooltip>("item_tp")) {
                tooltip->showItem(pile->item);
                tooltip->placeAt(GameScreen::mouseX, GameScreen::mouseY, 32);
            }
        }
        // Runs after the frame was drawn, so a pile selected here gets its frame and tooltip on
        // the next call.
        pile_clicks(*pile);
    }
}
