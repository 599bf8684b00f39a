/*
 * Switches the menu's slide state, colours gauges, asks the server for shield and cloak points,
 * and fills examine windows. The point requests share global counts and asked flags:
 * count_point_requests sets the counts from the fitted modules, and ask_for_points sends what is
 * counted but not yet asked for. send_point_requests clears the flags but does not count, so it
 * works on the counts as they stand; note_module_details counts again first.
 */
#include "client/stretch/game_menu.h"

#include "client/net/clientmsgs.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/starnet_items.h"
#include "client/stretch/screen_shared.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/log.h"
#include "trellum/format.h"

#include <algorithm>

void toggle_game_menu()
{
    if (!GameScreen::menuSlideFlag) {
        GameScreen::menuSlideFlag = true;
        // The state keeps two separate tracks: from 0 to 2 it opens to 1 and closes to 0, from 3
        // up it opens to 3 and closes to 4.
        GameScreen::menuSlideState = GameScreen::menuSlideState <= 2 ? 1 : 3;
    } else {
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = GameScreen::menuSlideState == 3 ? 4 : 0;
    }
}

sf::Color gauge_color(std::int32_t value, std::int32_t maximum)
{
    sf::Color color = colorCrimson;
    // Also keeps a maximum of 0 away from the division below.
    if (value <= 0 || maximum <= 0)
        return color;
    // In 64 bits: a value near 2147483647 times 100 would overflow 32.
    std::int64_t percent = static_cast<std::int64_t>(value) * 100 / maximum;
    // An overfull gauge counts as full; otherwise 100 - percent would go negative and not fit the
    // red channel.
    if (percent > 100)
        percent = 100;
    color.b = 0;
    color.a = 255;
    // The fraction is kept until the end, so 1 % shows a little green.
    if (percent < 50) {
        color.r = 255;
        // Green rises while red stays full: 25 % gives 25 / 50 * 255 = 127.
        color.g = static_cast<std::uint8_t>(static_cast<float>(percent) / 50.0f * 255.0f);
    } else {
        color.g = 255;
        // Red falls while green stays full: 50 % gives 255, 75 % gives 127, 100 % gives 0.
        color.r = static_cast<std::uint8_t>(static_cast<float>(100 - percent) / 50.0f * 255.0f);
    }
    return color;
}

void count_point_requests()
{
    constexpr std::int32_t attributeShields = 1;
    constexpr std::int32_t attributeCloak = 2;
    // Starts from zero so that a repeated count replaces the last one instead of adding to it.
    shield_point_requests = 0;
    cloak_point_requests = 0;
    for (const ItemStructure* module : system_slots) {
        // Empty slots are null and count as false; a module with both attributes raises both
        // counts.
        if (item_has_pair(module, attributeShields))
            ++shield_point_requests;
        if (item_has_pair(module, attributeCloak))
            ++cloak_point_requests;
    }
}

namespace {

// Asks for the points of each kind the count calls for and this entry has
// not asked for yet.
void ask_for_points()
{
    // Only whether the count is above 0 matters: three shield modules still send one message.
    if (shield_point_requests > 0 && shield_points_asked == 0) {
        out_input("#MPTS");
        shields_active = 1;
        shield_points_asked = 1;
    }
    if (cloak_point_requests > 0 && cloak_points_asked == 0) {
        out_input("#MPTC");
        cloak_active = 1;
        cloak_points_asked = 1;
    }
}

} // namespace

void send_point_requests()
{
    // Must come before ask_for_points, or flags left from an earlier entry would hold the messages
    // back.
    shield_points_asked = 0;
    cloak_points_asked = 0;
    ask_for_points();
    for (std::size_t slot = 0; slot < weapon_slots.size(); ++slot)
        if (weapon_slots[slot] != nullptr)
            weapon_active[slot] = 1;
}

void note_module_details(const ItemStructure* item)
{
    // The search compares pointers, so the item must be the very object in the slot; the null test
    // stops a null item from matching an empty slot.
    if (game_entered != 1 || item == nullptr
        || std::find(system_slots.begin(), system_slots.end(), item) == system_slots.end())
        return;
    count_point_requests();
    ask_for_points();
}

bool item_has_pair(const ItemStructure* item, std::int32_t id)
{
    if (item == nullptr)
        return false;
    const std::int32_t pairs[4][2] = {
        {item->num1, item->num2}, {item->num3, item->num4}, {item->num5, item->num6}, {item->num7, item->num8}};
    // Id and amount must match within one pair: (1, 0) does not satisfy id 1.
    return std::any_of(std::begin(pairs), std::end(pairs),
                       [id](const std::int32_t(&pair)[2]) { return pair[0] == id && pair[1] > 0; });
}

void open_examine_window(std::int32_t slot, const std::string& rank)
{
    // Slot 0 is where unknown ships land, and the table ends at 4999.
    if (slot < 1 || static_cast<std::size_t>(slot) >= shipTableSize)
        return;
    // Checked before the window is created, so this early return leaves nothing to delete.
    CVClient::GuiWindowManager* manager = widgetRegistry ? widgetRegistry->windowManager : nullptr;
    if (!manager)
        return;
    auto* window = new CVClient::GuiWindowExamine(widgetRegistry->root);
    const int id = manager->registerExamineWindow(window);
    if (id < 0) {
        // Every window id is taken: an unregistered window would never be
        // drawn nor deleted.
        CVAClient::Log::write(Trellum::format("No free window id for the examine window of ship slot %d.", slot),
                              CVAClient::Log::ChannelGui, CVAClient::Log::LevelWarning);
        delete_widget(window);
        return;
    }
    window->setId(id);
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    window->setShip(slot);
    window->setPortrait(ship.group_marker);
    window->setTitle(rank, ship.name);
    window->setSubtitle(ship.extra_text);
    // Keys count from 1 and the array from 0: key 4 shows weapons[3].
    for (int key = 1; key <= 4; ++key)
        window->setWeapon(key, ship.weapons[static_cast<std::size_t>(key - 1)]);
    for (int location = 1; location <= 8; ++location)
        window->setSystem(location, ship.systems[static_cast<std::size_t>(location - 1)]);
    // The window keeps its 200 x 360; the caller places it.
    window->x = 400;
    window->y = 150;
}
