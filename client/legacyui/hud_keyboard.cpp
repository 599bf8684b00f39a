#include "client/legacyui/hud_keyboard.h"

#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/config/key_bindings.h"
#include "client/world/game_core.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_layer_root.h"
#include "client/gui/widget/gui_widget.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/player_input.h"
#include "client/stretch/window_backend.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The flight actions of the key bindings.
enum FlightAction : std::int32_t {
    actionForward = 0,
    actionForwardAlternate = 1,
    actionBackward = 2,
    actionBackwardAlternate = 3,
    actionLeft = 4,
    actionLeftAlternate = 5,
    actionRight = 6,
    actionRightAlternate = 7,
};

// Speed and side speed change by this much per tick.
constexpr std::int32_t speedStep = 2;
// Heading steps per second of turning: 8 per 1/33 s.
constexpr float turnRate = 8.0f * 33.0f;
constexpr std::int32_t fullCircle = 256;
constexpr std::int32_t headingFrames = 16;

// Characters the text entry knows.
constexpr std::uint32_t firstUntypable = 128;
constexpr std::uint32_t space = 32;
constexpr std::uint32_t carriageReturn = 13;
// The dialog mode that lets typed characters through.
constexpr std::int32_t dialogModeTyping = 26;

// Whether the key bound to the action is held as a flight key; an unbound
// action never is, nor a key that went down with a hot key's Control and
// Shift.
bool actionHeld(std::int32_t action)
{
    const std::int32_t key = CVAClient::Configurator::actionKey(action, false);
    WindowBackend& backend = windowBackend();
    if (key < 0 || !backend.keyDown(key))
        return false;
    // A hot key's chord thrusted the ship too: Control, Shift and W opened
    // its window and sent the ship forward as long as the keys were held.
    // Held with Control and Shift, a hot key's letter is the hot key's, also
    // before its press has come through the window's events: the keys are
    // read as they are now, the events a moment later on a busy machine.
    const bool control = backend.keyDown(sf::Keyboard::LControl) || backend.keyDown(sf::Keyboard::RControl);
    const bool shift = backend.keyDown(sf::Keyboard::LShift) || backend.keyDown(sf::Keyboard::RShift);
    if (control && shift && CVAClient::Gui::isHotKeyLetter(key))
        return false;
    return CVAClient::Gui::keyOwner(key) != CVAClient::Gui::KeyOwner::Chord;
}

bool eitherHeld(std::int32_t action, std::int32_t alternate) { return actionHeld(action) || actionHeld(alternate); }

bool shiftHeld()
{
    WindowBackend& backend = windowBackend();
    return backend.keyDown(sf::Keyboard::LShift) || backend.keyDown(sf::Keyboard::RShift);
}

// Whether the newer interface keeps the held controls: the active window,
// else the focused widget, else the modal window blocks the game's input
// (the map, the action bars and a few others let the player fly on).
bool newerInterfaceHoldsControls() { return CVAClient::Gui::capturesControls(); }

// The player takes the ship off the autopilot.
void dropNavigation()
{
    navigation_x = 0;
    navigation_y = 0;
    followed_ship_id = 0;
    navigation_mode = 0;
}

// The picture's heading (1..16) and the server's view after a turn.
void finishTurn(Ship& ship)
{
    std::int32_t frame = (ship.angle + 4) / headingFrames + 1;
    if (frame > headingFrames)
        frame = 1;
    const bool frameChanged = frame != ship.heading;
    ship.heading = frame;
    if (ship.px != ship.target_px || ship.py != ship.target_py) {
        out_ship_transition();
    } else if (frameChanged) {
        send_turn_on_spot();
    }
}

std::int32_t turnSteps(float elapsed) { return static_cast<std::int32_t>(std::trunc(elapsed * turnRate)); }

} // namespace

void fly_with_keys(float elapsed)
{
    if (!windowBackend().hasFocus() || newerInterfaceHoldsControls())
        return;

    const Ship& ship = ships[playerSlot];
    const bool chatOpen = isChatLineOpen();
    bool left = false;
    bool right = false;
    bool forward = false;
    bool backward = false;
    bool strafe = false;
    if (!chatOpen && !HudKeyboard::chatWasOpen && (ship.state & shipStateDestroyed) == 0) {
        left = eitherHeld(actionLeft, actionLeftAlternate);
        right = eitherHeld(actionRight, actionRightAlternate);
        forward = eitherHeld(actionForward, actionForwardAlternate);
        backward = eitherHeld(actionBackward, actionBackwardAlternate);
        strafe = shiftHeld();
    }

    std::int32_t& speed = PlayerInput::forward;
    std::int32_t& sideSpeed = PlayerInput::strafe;
    const std::int32_t half = (ship.max_speed + 1) / 2;
    // Full speed ahead is one above the maximum, except while strafing at
    // about full side speed. The distance of the side speed from half is
    // what counts: "side speed minus half below 2" always held, as the side
    // speed never leaves plus or minus half, and no ship ever reached one
    // above its maximum.
    const std::int32_t top = std::abs(std::abs(sideSpeed) - half) < 2 ? ship.max_speed : ship.max_speed + 1;

    // The right button steers sideways while the game screen holds it this
    // frame (onButton's value); both buttons together speed up by the mouse
    // record's down flags below.
    if (!strafe && Hud::rightHeld == 0) {
        if (left)
            turn_left(elapsed);
        else if (right)
            turn_right(elapsed);
    } else {
        if (left)
            sideSpeed = std::max(sideSpeed - speedStep, -half);
        if (right)
            sideSpeed = std::min(sideSpeed + speedStep, half);
    }
    if (left || right)
        dropNavigation();

    if (forward)
        speed = std::min(speed + speedStep, top);
    else if (backward)
        speed = std::max(speed - speedStep, -half);
    if (forward || backward)
        dropNavigation();
    if (Hud::mouseState.leftHeld != 0 && Hud::mouseState.rightHeld != 0)
        speed = std::min(speed + speedStep, top);

    HudKeyboard::chatWasOpen = chatOpen;
}

void turn_right(float elapsed)
{
    Ship& ship = ships[playerSlot];
    ship.angle += turnSteps(elapsed);
    if (ship.angle >= fullCircle)
        ship.angle -= fullCircle;
    finishTurn(ship);
}

void turn_left(float elapsed)
{
    Ship& ship = ships[playerSlot];
    ship.angle += turnSteps(-elapsed);
    if (ship.angle < 0)
        ship.angle += fullCircle;
    finishTurn(ship);
}

void handle_text_entry(std::uint32_t character)
{
    // Who owns the character is asked of the one answer the keys share, not
    // of whether the newer interface captures the keyboard: that holds for
    // any active newer window, also one that takes no text (About, Help,
    // a window clicked or opened and closed again), and the player's letters
    // and Return then vanished, so the chat line could not be opened nor
    // typed into until the player found what to click. While the chat line,
    // the split amount or an older field is open, the typed keys are theirs.
    const int key = character == carriageReturn || character == '\n' ? sf::Keyboard::Enter : -1;
    if (CVClient::GuiWidgetInputText::hasKeyboard() || !windowBackend().hasFocus() || GameScreenKeys::newerInterfaceOwnsKey(key))
        return;
    if (character >= firstUntypable) {
        CVAClient::Log::write("Unicode not supported!", CVAClient::Log::ChannelClient, CVAClient::Log::LevelError);
        character = space;
    }

    if (character == space) {
        if (ships[playerSlot].gid != 0 && dialogMode == 0 && !isChatLineOpen()) {
            target_ahead();
            if (selected_planet != nullptr)
                show_planet_options(selected_planet);
        } else if (options_menu != 0) {
            options_menu = 0;
        }
    }

    if ((dialogMode != 0 && dialogMode != dialogModeTyping) || game_running == 0)
        return;
    const bool splitOpen = isSplitPromptOpen();
    if (isChatLineOpen() && !splitOpen) {
        handle_input_char(static_cast<unsigned char>(character));
    } else if (character == carriageReturn) {
        if (!splitOpen) {
            chat_typing = 1;
            CVAClient::chatInputLine().inputState = 1;
        } else {
            splitPrompt()->submit(1);
        }
    }
}
