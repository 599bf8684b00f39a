// The game screen's mouse handling once per frame: the newer interface's
// claim on the mouse, the frame's mouse values, item drags, quick targeting
// with the right button, ship selection with the left button, the chat
// panel's item links and the click delay.
#include "client/legacyui/hud_input.h"

#include "client/audio/sound_effects.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_layer_root.h"
#include "client/gui/widget/gui_widget.h"
#include "client/world/item_requests.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/hud_items.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/world_draws.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Ship state bits this handling tests.
constexpr std::int32_t playerInputBlocked = 0x1;
constexpr std::int32_t cloakedState = 0x2;
constexpr std::int32_t privilegedState = 0x80;
constexpr std::int32_t hostileState = 0x400;
constexpr std::int32_t revealedState = 0x800;

constexpr std::int32_t attackRequestCooldown = 20;
constexpr std::uint64_t detailRequestInterval = 3000;
// The bottom panel's height and half its width.
constexpr std::int32_t panelHeight = 160;
constexpr std::int32_t panelHalfWidth = 512;

// --- Calls out, through the test seam --------------------------------------------------------

void requestShipDetails(std::int32_t id)
{
    out_request_type(id);
    out_request_detail(id);
}

void steerTo(std::int32_t x, std::int32_t y)
{
    if (HudMouseCalls::steerToMouse)
        HudMouseCalls::steerToMouse(x, y);
    else
        steer_to_mouse(x, y);
}

void playSelectionSound(const Ship& ship, std::size_t slot)
{
    const auto variation = static_cast<std::int32_t>(slot % 8);
    if (HudMouseCalls::playMobSound)
        HudMouseCalls::playMobSound(ship.x, ship.y, ship.hull_item, variation);
    else
        play_mob_sound(ship.x, ship.y, ship.hull_item, variation);
}

std::uint64_t nowMs() { return HudMouseCalls::nowMs ? HudMouseCalls::nowMs() : tick_clock_ms(); }

// --- Step helpers -----------------------------------------------------------------------------

// A shown window of the newer interface (dialogs and action bars included)
// lies under the point, or one of its shown widgets is hovered: the newer
// interface then takes the mouse's events and the older cursor would not
// follow the mouse.
bool newerWindowUnder(std::int32_t mx, std::int32_t my)
{
    // A widget keeps its hover for one move after the pointer left it: a
    // single move out into space already shows the game's cursor there.
    CVAClient::GuiWidget* hovered = CVAClient::unlessLayerRoot(CVAClient::Current::hover);
    const bool left = hovered != nullptr && hovered->hasAccessible() &&
                      hovered->getAccessible()->getMouseMove() == CVAClient::MouseMove::Leave;
    if (hovered != nullptr && hovered->isHovered() && hovered->isVisible() && hovered->isEnabled() && !left)
        return true;
    CVAClient::GuiWidget* windows = CVAClient::Gui::layer(1);
    if (windows == nullptr || !windows->hasCollectable())
        return false;
    const auto& shown = windows->getCollectable()->getChildren();
    return std::any_of(shown.begin(), shown.end(), [&](const CVAClient::GuiWidget* window) {
        return window != nullptr && window->isVisible() && CVAClient::Gui::widgetContains(window, mx, my, true);
    });
}

// An open window of the older interface lies under the point.
bool olderWindowUnder(std::int32_t mx, std::int32_t my)
{
    if (widgetRegistry == nullptr || widgetRegistry->windowManager == nullptr)
        return false;
    for (const auto& [id, window] : widgetRegistry->windowManager->openWindows) {
        if (window != nullptr && window->visible &&
            CVClient::GuiWindowManager::isInside(mx, my, window->x, window->y, window->w, window->h))
            return true;
    }
    return false;
}

// The newer interface has the mouse when the first of its active window,
// its focused widget (a plain widget that is enabled and shown) and its modal
// window that it has is under the mouse. A layer root is the screen itself
// and holds nothing.
bool newerInterfaceHasMouse()
{
    using CVAClient::Current;
    using CVAClient::GuiWidget;
    using CVAClient::unlessLayerRoot;
    GuiWidget* holder = unlessLayerRoot(Current::active);
    if (holder == nullptr) {
        GuiWidget* focus = unlessLayerRoot(Current::focus);
        if (focus != nullptr && focus->getType() == CVAClient::GuiType::Widget && focus->isEnabled() &&
            focus->isVisible())
            holder = focus;
    }
    if (holder == nullptr)
        holder = unlessLayerRoot(Current::modal);
    return holder != nullptr && holder->isHovered();
}

// Drops a release that the previous frame already saw while the button
// stays up, then keeps the state for the next frame.
void settleClickState(int& state, int& previous, bool heldNow, int downInRecord)
{
    if (!heldNow && downInRecord == 0 && state == 2 && previous == 2)
        state = 0;
    previous = state;
}

bool insideMapView(std::int32_t mx, std::int32_t my) { return mouse_in_map_view(mx, my); }

// The ship's screen box relative to the player's picture: from the offset
// plus inset to that plus size, both edges excluded.
bool insideShipBox(const Ship& ship, std::int32_t inset, std::int32_t size, std::int32_t mx, std::int32_t my)
{
    const Ship& player = ships[playerSlot];
    const auto left = static_cast<std::int64_t>(ship.px - player.px) + GameScreen::playerScreenX + inset;
    const auto top = static_cast<std::int64_t>(ship.py - player.py) + GameScreen::playerScreenY + inset;
    return left < mx && mx < left + size && top < my && my < top + size;
}

// The box of the chat panel's right part in which a click selects nothing.
bool insideChatNoSelectBox(std::int32_t mx, std::int32_t my)
{
    const std::int32_t width = GameScreen::screenWidth;
    const std::int32_t top = ChatPanel::top;
    return width - 345 <= mx && mx <= width - 184 && top - 85 <= my && my <= top - 12;
}

// Right click on a hostile ship: steer there and ask to attack it.
void quickTarget(std::int32_t mx, std::int32_t my)
{
    for (std::size_t slot = 2; slot < shipTableSize && Hud::clickUsed == 0; ++slot) {
        const Ship& ship = ships[slot];
        if (attack_request_delay != 0 || ship.gid <= 0 || ship.gid == attack_request_ship || ship.dying != 0 ||
            (ship.state & hostileState) == 0)
            continue;
        if (!insideShipBox(ship, 10, 80, mx, my))
            continue;
        steerTo(mx, my);
        attack_request_ship = ship.gid;
        attack_request_delay = attackRequestCooldown;
        out_target(ship.gid, 1);
        Hud::mouseTaken = 1;
    }
}

enum class Selection { Went, Stop };

// Left click on a ship: make it the target and ask for its details when they
// are missing. Stop when the ship may not be selected from here.
Selection selectShip(std::int32_t mx, std::int32_t my)
{
    for (std::size_t slot = 1; slot < shipTableSize && Hud::clickUsed == 0; ++slot) {
        Ship& ship = ships[slot];
        if (ship.gid <= 0 || ship.dying != 0 || !insideShipBox(ship, 15, 50, mx, my))
            continue;
        if (insideChatNoSelectBox(mx, my))
            break;
        if (ship.gid == target_id) {
            Hud::clickUsed = 1;
            continue;
        }
        if (slot != static_cast<std::size_t>(playerSlot) && (ship.state & privilegedState) != 0 &&
            (ship.state & (revealedState | cloakedState)) != 0)
            return Selection::Stop;
        target_id = ship.gid;
        out_target(ship.gid, 0);
        hovered_pile = nullptr;
        selected_planet = nullptr;
        selectedContainer = 0;
        const std::uint64_t now = nowMs();
        if ((ship.detail_state == 0 || ship.detail_state == 2) && now >= ship.request_tick &&
            now - ship.request_tick > detailRequestInterval) {
            requestShipDetails(ship.gid);
            ship.detail_state = 2;
            ship.request_tick = now;
        }
        if (ship.hull_item != nullptr)
            playSelectionSound(ship, slot);
        Hud::clickUsed = 1;
    }
    return Selection::Went;
}

void openItemLinks(std::int32_t mx, std::int32_t my)
{
    for (const ChatItemLink& link : ChatPanel::itemLinks) {
        if (link.x <= mx && mx <= link.x + link.width && link.y - 12 <= my && my < link.y + 4)
            requestItem(link.itemId);
    }
}

} // namespace

// Compared unsigned, so a position left of the window is never inside.
bool mouse_over_shown_panel(std::int32_t mx, std::int32_t my)
{
    if (GameScreen::panelOffset != 0)
        return false;
    const std::int32_t centre = GameScreen::screenWidth / 2;
    const auto x = static_cast<std::uint32_t>(mx);
    return static_cast<std::uint32_t>(centre - panelHalfWidth) < x &&
           x < static_cast<std::uint32_t>(centre + panelHalfWidth) && my > GameScreen::screenHeight - panelHeight;
}

bool mouse_in_map_view(std::int32_t mx, std::int32_t my)
{
    return 0 < mx && mx < GameScreen::screenWidth && 0 < my && my < GameScreen::playerAreaHeight;
}

void onButton()
{
    if (Hud::trace)
        Hud::trace("onButton");
    WindowBackend& backend = windowBackend();
    const sf::Vector2i position = backend.mousePosition();
    // The game cursor points at tiles only over the open play area: a window
    // of either interface, a hovered newer widget or the shown bottom panel
    // under the mouse asks for the plain pointer.
    const bool newerHasMouse = newerInterfaceHasMouse();
    Hud::cursorState = newerHasMouse || newerWindowUnder(position.x, position.y) ||
                               olderWindowUnder(position.x, position.y) ||
                               mouse_over_shown_panel(position.x, position.y)
                           ? 0
                           : 1;
    if (newerHasMouse)
        return;

    CVClient::GuiMouseState& mouse = Hud::mouseState;
    GameScreen::mouseX = position.x;
    GameScreen::mouseY = position.y;
    const std::int32_t mx = position.x;
    const std::int32_t my = position.y;
    Hud::clickUsed = 0;

    const bool leftNow = backend.mouseButtonDown(sf::Mouse::Left);
    const bool rightNow = backend.mouseButtonDown(sf::Mouse::Right);
    settleClickState(mouse.leftEvent, mouse.leftHeldBefore, leftNow, mouse.leftHeld);
    settleClickState(mouse.rightEvent, mouse.rightHeldBefore, rightNow, mouse.rightHeld);

    Hud::leftHeld = Hud::rightHeld = Hud::leftClick = Hud::rightClick = 0;
    if ((ships[playerSlot].state & playerInputBlocked) != 0)
        return;

    Hud::leftHeld = leftNow ? 1 : 0;
    Hud::rightHeld = rightNow ? 1 : 0;
    if (mouse.leftEvent == 2) {
        Hud::leftClick = 1;
        mouse.leftEvent = 0;
    }
    if (mouse.rightEvent == 2) {
        Hud::rightClick = 1;
        mouse.rightEvent = 0;
    }
    if (Hud::rightHeld == 0)
        mouse_hold_counter = 0;

    using namespace HudPointer;
    if (dialogMode >= 1) {
        parkedX = mx;
        parkedY = my;
        parkedLeftDown = Hud::leftHeld;
        parkedRightDown = Hud::rightHeld;
        parkedLeftClick = Hud::leftClick;
        parkedRightClick = Hud::rightClick;
        Hud::leftHeld = Hud::rightHeld = Hud::leftClick = Hud::rightClick = 0;
    } else {
        parkedLeftDown = parkedRightDown = parkedLeftClick = parkedRightClick = 0;
    }

    if (hudItems.dragPhase > 0)
        advance_item_drag(mx, my);

    if (item_exchange_mode == 0 && Hud::rightClick == 1 && CVAClient::Settings::gameplay::quickTarget.get())
        quickTarget(mx, my);

    if (insideMapView(mx, my) && Hud::leftClick == 1 && Hud::clickUsed == 0 && item_exchange_mode == 0 &&
        selectShip(mx, my) == Selection::Stop)
        return;

    if (Hud::leftClick == 1 && Hud::rightHeld == 0)
        openItemLinks(mx, my);

    if (Hud::leftClick == 0) {
        if (Hud::clickDelay > 0)
            --Hud::clickDelay;
    } else if (Hud::clickUsed != 0) {
        Hud::leftClick = 0;
    }
}
