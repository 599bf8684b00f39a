/*
 * Draws the player's group as a column of member rows and runs the one button that invites,
 * removes or leaves. draw does most of the work: it places the button, finds each member's detail
 * and ship, sends a target request when a row is pressed, and asks groupCaption for the button's
 * text and visibility. update tests the mouse against the position that draw last gave the button,
 * and group_button_clicked turns the caption into a chat command. The caption is therefore both
 * the label and the choice of command.
 */
#include "client/legacyui/gui_window_group.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"

#include <algorithm>
#include <cmath>

namespace CVClient {

namespace {

constexpr int groupRowStep = 40;
constexpr int bottomReserve = 190;
constexpr int secondColumnShift = 65;
constexpr float groupBarWidth = 30.0f;

// The last detail record of an id in the detail list.
ShipDetail* lastDetail(std::int32_t id)
{
    // The walk goes on to the end of the list, so when an id has several records the one furthest
    // along wins.
    ShipDetail* found = nullptr;
    for (ShipDetail* detail = ship_details; detail != nullptr; detail = detail->next)
        if (detail->id == id)
            found = detail;
    return found;
}

int barLength(std::int32_t value, std::int32_t maximum, bool broken)
{
    // A maximum of 0 would divide by zero, so it gives an empty bar. Otherwise the length is cut
    // to whole pixels and held to 0 to 30: 50 of 200 gives 7.5, drawn as 7.
    if (maximum == 0 || broken)
        return 0;
    const float length = static_cast<float>(value) / static_cast<float>(maximum) * groupBarWidth;
    return static_cast<int>(std::min(std::max(length, 0.0f), groupBarWidth));
}

int textWidthOf(const std::string& text)
{
    int width = 0;
    for (const char c : text)
        width += glyphWidth(c);
    return width;
}

std::int32_t ownId() { return ships[playerSlot].gid; }

} // namespace

std::string groupHotkeyLabel(int index)
{
    // Index 0 gives F2 and 9 gives F11; 10 starts again at SF2. Other indexes give an empty label.
    if (index >= 0 && index <= 9)
        return "F" + std::to_string(index + 2);
    if (index >= 10 && index <= 19)
        return "SF" + std::to_string(index - 8);
    return {};
}

void groupCaption(std::int32_t target, std::string& caption, bool& shown)
{
    // Without a target the caller's caption and visibility stay as they were.
    if (target == 0)
        return;
    const std::int32_t slot = find_gid(target);
    const std::int32_t own = ownId();
    const std::int32_t leader = group_member_id[0];
    const bool grouped = group_flag != 0;
    // The clamp keeps the table access in range whatever find_gid returns; a negative slot reads
    // ship 0.
    const Ship& ship = ships[static_cast<std::size_t>(std::clamp<std::int32_t>(slot, 0, shipTableSize - 1))];
    if (ship.group_marker == 0) {
        shown = false;
        caption.clear();
    } else if (slot != playerSlot) {
        // For another ship, a member who does not lead the group is offered "Disband"; a leader or
        // an ungrouped player is offered "Add".
        caption = grouped && leader != own ? "Disband" : "Add";
        shown = true;
    } else if (grouped && leader != own) {
        caption = "Disband";
        shown = true;
    } else if (!grouped) {
        shown = false;
        caption.clear();
    }
    // This must come after the choice above, because it replaces the "Add" a leader would get for
    // a ship already in the group. It changes only the caption, not the visibility.
    if (leader == own)
        for (const std::int32_t member : group_member_id)
            if (member > 0 && member == target)
                caption = "Remove";
}

GuiWindowGroup::GuiWindowGroup() : GuiWidget(0, 0)
{
    type = T_WINDOW_GROUP;
    w = 50;
    h = 40;
    // The button reads its text through the address of caption, and group_button_clicked finds it
    // by the registered name.
    button = new GuiWidgetButton(GuiWidgetButton::GroupLabel{}, x, y, &caption, sf::Color(50, 220, 50));
    if (widgetRegistry)
        widgetRegistry->add(button, "group_button");
}

GuiWindowGroup::~GuiWindowGroup() { delete_widget(button); }

void GuiWindowGroup::draw(float elapsed, int parentX, int parentY)
{
    const int X = parentX + x;
    const int Y = parentY + y;
    // The height is built up afresh in each draw: 40, plus 40 for every member row shown.
    h = 40;
    if (button != nullptr)
        button->x = X + 14;
    const GuiMouseState& mouse = Hud::mouseState;
    if (group_flag != 0) {
        if (button != nullptr)
            button->y = Y + 2;
        int rx = X;
        int ry = Y + 28;
        for (std::size_t i = 0; i < groupSize; ++i) {
            const std::int32_t id = group_member_id[i];
            if (id == ownId())
                continue;
            // The detail found is kept in group_detail, so the list is searched only while a
            // member has none.
            if (id > 0 && group_detail[i] == nullptr)
                group_detail[i] = lastDetail(id);
            const ShipDetail* detail = group_detail[i];
            const std::int32_t slot = find_gid(id);
            // A member without a detail record or a live ship entry is passed over before ry
            // moves, so it leaves no gap.
            if (detail == nullptr || slot <= 0 || ships[static_cast<std::size_t>(slot)].gid == 0)
                continue;
            const Ship& ship = ships[static_cast<std::size_t>(slot)];

            if (graphic_portrait != nullptr)
                Canvas::sized(graphic_portrait->getSpriteSheet(static_cast<std::uint32_t>(
                                  portraitIndexFor(detail->group_marker))),
                              rx, ry, 22, 22, 1);
            if (ship.hit_timer > 0 && ship.state == 0) {
                float share = 0.0f;
                // A member without a maximum hull shows 0.0%: divided by it,
                // the share would be an infinity or not a number and draw as
                // "inf%" or "nan%".
                if (ship.max_hull != 0) {
                    // The subtraction is done in 64 bits so that extreme hull values cannot
                    // overflow. A hull of 750 out of 1000 gives 100 - 250 * 100 / 1000 = 75.0%.
                    share = 100.0f - static_cast<float>(static_cast<std::int64_t>(ship.max_hull) - ship.hull) *
                                         100.0f / static_cast<float>(ship.max_hull);
                    if (share < 0.1f && ship.hull == 0)
                        share = 0.0f;
                }
                Canvas::text(rx + 5, ry + 9, colorWhite, true, formatFloat1(share) + "%");
                Canvas::rect(rx, ry, w + 10, 29, gauge_color(ship.hull, ship.max_hull), false);
            }
            // Bit 0 of the state empties both bars, whatever hull and crew say.
            const bool broken = (ship.state & 1) != 0;
            Canvas::rect(rx + 30, ry + 3, barLength(ship.hull, ship.max_hull, broken), 8, sf::Color(200, 0, 40),
                         true);
            Canvas::rect(rx + 30, ry + 15, barLength(ship.crew, ship.max_crew, broken), 8, sf::Color(220, 220, 110),
                         true);
            // Subtracting the text's width makes the name end at rx + 60, the row's right edge.
            Canvas::text(rx + 60 - textWidthOf(ship.name), ry - 9, gauge_color(ship.hull, ship.max_hull), true,
                         ship.name);
            if (rx <= mouse.x && mouse.x <= rx + w + 10 && ry <= mouse.y && mouse.y <= ry + 32) {
                Canvas::rect(rx, ry, w + 10, 29, sf::Color(0, 255, 0), false);
                // Setting target_id below makes this test fail on the next draw, so holding the
                // button down sends one request and not one per frame.
                if (mouse.leftHeld != 0 && id != target_id) {
                    requested_target_id = id;
                    out_target(requested_target_id, 0);
                    hovered_pile = nullptr;
                    selected_planet = nullptr;
                    selectedContainer = 0;
                    target_id = id;
                }
            }
            // The label follows the member's place in the group table, not the row on screen. If
            // the player is entry 0, the first row is entry 1 and shows F3.
            if (label_toggle == 1)
                Canvas::text(rx + 5, ry + 9, colorWhite, true, groupHotkeyLabel(static_cast<int>(i)));
            ry += groupRowStep;
            h += groupRowStep;
            // Past the limit, rows carry on 65 pixels to the left, starting near the top of the
            // panel.
            if (ry > GameScreen::screenHeight - bottomReserve) {
                ry = parentY + y + 10;
                rx = parentX + x - secondColumnShift;
            }
        }
    } else if (button != nullptr) {
        button->y = Y + 3;
    }
    if (button == nullptr)
        return;
    if (button->visible && button->x - 16 <= mouse.x && mouse.x <= button->x + w && button->y <= mouse.y &&
        mouse.y <= button->y + 12)
        Canvas::rect(X, Y - 1, w + 10, 15, sf::Color(0, 0, 255), false);
    // The current visibility is passed in because groupCaption leaves it alone in some cases.
    bool shown = button->visible;
    groupCaption(requested_target_id, caption, shown);
    button->visible = shown;
    // The button already holds screen coordinates, hence the zero offset; update compares them
    // with the mouse directly.
    button->draw(elapsed, 0, 0);
}

void GuiWindowGroup::update(float, GuiMouseState* mouse, int, int)
{
    if (button == nullptr || mouse == nullptr)
        return;
    if (button->x <= mouse->x && mouse->x <= button->x + w + 32 && button->y - 3 <= mouse->y &&
        mouse->y <= button->y + 12 && mouse->leftEvent == 2)
        group_button_clicked(0);
}

void group_button_clicked(int)
{
    auto* button = find_widget<GuiWidgetButton>("group_button");
    auto* panel = find_widget<GuiWindowGroup>("group_gui");
    // The release test in update does not look at visibility, so a hidden button is turned away
    // here.
    if (button == nullptr || panel == nullptr || !button->visible)
        return;
    std::string command = "/" + panel->caption;
    // The caption "Add" is sent as "/Group"; the others go out under their own word, and "/Remove"
    // also gets the target ship's name.
    if (command == "/Add") {
        command = "/Group";
    } else if (command == "/Remove" && requested_target_id != 0) {
        const std::int32_t slot = find_gid(requested_target_id);
        command += " " + ships[static_cast<std::size_t>(std::clamp<std::int32_t>(slot, 0, shipTableSize - 1))].name;
    }
    out_input(command);
    // Hiding the button prevents a second send at once; the next draw shows it again if the target
    // still allows an action.
    button->visible = false;
}

} // namespace CVClient
