#include "client/stretch/game_screen_keys.h"

#include "client/world/bolts.h"
#include "client/audio/sound_effects.h"
#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/config/key_bindings.h"
#include "client/environment.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_layer_root.h"
#include "client/gui/widget/gui_widget.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_input.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_keyboard.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/window_buttons.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "client/world/world.h"
#include "platform/print_screen.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using CVAClient::chatLineMaxLength;
using CVAClient::chatLineSize;
using GameScreenKeys::calls;

// The key-binding actions the screen handles itself.
constexpr std::int32_t actionChangeChatHeight = 31;
constexpr std::int32_t actionTogglePanel = 32;

// The dialog mode in which released keys are not game commands.
constexpr std::int32_t dialogModeNoKeyCommands = 26;
// The in-game dialogs whose cancel the server is told of.
constexpr std::int32_t dialogModeInfoList = 19;
constexpr std::int32_t dialogModeListB = 30;

// target_ahead's probe: 14 steps of the direction table's row 32 (32
// pixels), a ship counts within 64 pixels of a step on both axes.
constexpr int probeSteps = 14;
constexpr std::size_t probeStepLength = 32;
constexpr float probeReach = 64.0f;
constexpr std::int32_t hostileState = 0x400;
constexpr std::int32_t mineHullStyle = 6;
constexpr std::int32_t attackRequestCooldown = 20;

// --- Calls out, through the test seam ----------------------------------------------------------

void runChat(const char* text)
{
    if (calls.chatExecute)
        calls.chatExecute(text);
    else
        chatExecute(text);
}

void keyCommand(std::int32_t key)
{
    if (calls.keyCommand)
        calls.keyCommand(key);
    else
        shift_key_command(key);
}

bool selectGroupKey(std::int32_t key, bool shiftHeld)
{
    return (calls.selectGroupKey ? calls.selectGroupKey(key, shiftHeld) : target_key(key, shiftHeld)) != 0;
}

bool printScreenDown() { return calls.printScreenDown ? calls.printScreenDown() : platform::isPrintScreenDown(); }

bool shiftDown()
{
    WindowBackend& backend = windowBackend();
    return backend.keyDown(sf::Keyboard::LShift) || backend.keyDown(sf::Keyboard::RShift);
}

// --- Game state helpers ------------------------------------------------------------------------

void clearTargetingStates()
{
    pending_target_action = 0;
    pending_target_param1 = 0;
    pending_target_param2 = 0;
    targeting_mode = 0;
    pending_group_target = 0;
}

// Whether the key is the one bound to the action; an unbound action (-1)
// matches no key, the unknown key (-1) among them.
bool boundTo(std::int32_t key, std::int32_t action)
{
    const std::int32_t bound = CVAClient::Configurator::actionKey(action, false);
    return bound != -1 && key == bound;
}

// --- The chat line ------------------------------------------------------------------------------

int clampedCursor(const CVAClient::ChatInputLine& input) { return std::clamp(input.cursor, 0, chatLineSize); }

// The first zero byte of the line, or -1 when there is none.
int lineEnd(const CVAClient::ChatInputLine& input)
{
    const auto zero = std::find(input.line.begin(), input.line.end(), '\0');
    return zero == input.line.end() ? -1 : static_cast<int>(zero - input.line.begin());
}

// Shift+PageUp/PageDown: the history row at the index into the line, the
// cursor to its end, then the index one step older or newer.
void recallHistory(int step)
{
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    if (input.inputState == 0 || input.inputState == 5)
        input.inputState = 1;
    else if (input.inputState == 4)
        input.inputState = 2;
    const int index = std::clamp(input.historyIndex, 0, CVAClient::chatHistoryRows - 1);
    input.line = input.history[static_cast<std::size_t>(index)];
    // A row of a full pasted line has no terminator: the cursor goes after
    // its last byte.
    const int end = lineEnd(input);
    input.cursor = end >= 0 ? end : chatLineSize;
    input.historyIndex = std::clamp(index + step, 0, CVAClient::chatHistoryRows - 1);
}

// Ctrl+V: the clipboard's text over the line from the cursor, line breaks
// left out, up to the line's last byte; no terminator is written, so a full
// line has none (readers stop at its 200 bytes).
void pasteClipboard()
{
    const std::string text = CVAClient::getClipboardText();
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    if (input.inputState == 0)
        input.inputState = 1;
    int position = clampedCursor(input);
    input.cursor = position;
    for (const char c : text) {
        if (position >= chatLineSize)
            break;
        if (c == '\r' || c == '\n')
            continue;
        input.line[static_cast<std::size_t>(position++)] = c;
    }
    input.cursor = position;
}

// --- Escape -------------------------------------------------------------------------------------

// One branch of a dialog, the notice, a target, the second target or the
// chat line; then the selection, the trade windows and the split amount.
void escapeChain()
{
    if (dialogMode > 0) {
        if (dialogMode == dialogModeInfoList || dialogMode == dialogModeListB)
            out_input("#GEN|LIST|CANCEL");
        dialogMode = 0;
    } else if (Hud::pendingNotice > 0) {
        Hud::pendingNotice = 0;
    } else if (target_id != 0 || pending_target_action != 0 || targeting_mode != 0 || pending_group_target != 0) {
        out_target(0, 0);
        clearTargetingStates();
    } else if (attack_target_id != 0) {
        out_target(0, 1);
    } else if (isChatLineOpen()) {
        chatInputClear();
        CVAClient::chatInputLine().inputState = 0;
        chat_typing = 0;
    }

    selectedContainer = 0;
    // The six windows of a trade with the server close together, each as its
    // Close ends it; the combining ends whether its window is open or not.
    closeExchangeWindows({"locker_window", "shop", "combine", "salvage", "trade", "train"});
    if (isSplitPromptOpen())
        splitPrompt()->submit(0);
    item_exchange_mode = 0;
}

// --- Keys ----------------------------------------------------------------------------------------

bool isAlt(std::int32_t key) { return key == sf::Keyboard::LAlt || key == sf::Keyboard::RAlt; }

void togglePanel()
{
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"))
        panel->toggle();
}

// T: the aggro window's top ship unless it is gone or already the target,
// else the ship asked to be attacked.
void targetAggroShip()
{
    const std::int32_t aggro = CVClient::top_aggro_ship;
    if (aggro != 0 && find_gid(aggro) != 0 && aggro != target_id)
        target_ship(aggro);
    else
        target_ship(attack_request_ship);
}

// PageUp and PageDown, history recall with Shift; both ask the chat panel to
// scroll.
void pageKey(const sf::Event::KeyEvent& key, bool older)
{
    if (key.shift)
        recallHistory(older ? -1 : 1);
    GameScreen::scrollOlderRequest = older ? 1 : 0;
    GameScreen::scrollNewerRequest = older ? 0 : 1;
}

// The rows of the key table; the first that matches applies.
void keyPressed(const sf::Event::KeyEvent& key)
{
    const std::int32_t code = key.code;
    const bool chatOpen = isChatLineOpen();
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();

    if (boundTo(code, actionChangeChatHeight)) {
        text_log_display_size = text_log_display_size >= 0 && text_log_display_size < 2 ? text_log_display_size + 1 : 0;
        return;
    }
    if (boundTo(code, actionTogglePanel) && game_in_progress != 0) {
        togglePanel();
        return;
    }
    if (selectGroupKey(code, key.shift))
        return;
    if (code == sf::Keyboard::Escape && game_in_progress != 0 && splash_screen == 0) {
        escapeChain();
        return;
    }
    if (code == sf::Keyboard::T && !chatOpen && !GameScreenKeys::newerInterfaceOwnsKey(code)) {
        targetAggroShip();
        return;
    }
    if (code == sf::Keyboard::PageUp || code == sf::Keyboard::PageDown) {
        pageKey(key, code == sf::Keyboard::PageUp);
        return;
    }
    if (chatOpen) {
        switch (code) {
        case sf::Keyboard::End:
            if (const int end = lineEnd(input); end >= 0)
                input.cursor = end;
            return;
        case sf::Keyboard::Home:
            input.cursor = 0;
            return;
        case sf::Keyboard::Left:
            input.cursor = std::clamp(input.cursor - 1, 0, chatLineMaxLength);
            return;
        case sf::Keyboard::Right:
            input.cursor = std::clamp(input.cursor + 1, 0, chatLineMaxLength);
            return;
        default:
            break;
        }
    }
    if (code == sf::Keyboard::BackSpace && !chatOpen && !isSplitPromptOpen()) {
        runChat("/NEXTHOSTILE");
        return;
    }
    if (isAlt(code)) {
        label_toggle = 1;
        return;
    }
    if ((code == sf::Keyboard::LShift || code == sf::Keyboard::RShift) && key.alt) {
        ++label_toggle;
        return;
    }
    if (code == sf::Keyboard::V && key.control)
        pasteClipboard();
}

// False when the event goes no further.
bool keyReleased(const sf::Event::KeyEvent& key)
{
    if (isAlt(key.code) && !key.shift) {
        label_toggle = std::max(label_toggle - 1, 0);
        return false;
    }
    if (dialogMode != dialogModeNoKeyCommands && !isChatLineOpen() && !isSplitPromptOpen())
        keyCommand(key.code);
    return true;
}

} // namespace

void handle_window_event(sf::Event& event, float seconds)
{
    set_current_function("WindowProc");
    const bool focus = windowBackend().hasFocus();
    if (focus) {
        update_mouse_event_state(event);
        PlayerInput::shiftHeld = shiftDown();
    }
    if (focus && printScreenDown())
        runChat("/screenshot");
    if (event.type == sf::Event::Resized) {
        if (calls.recreateWindow)
            calls.recreateWindow();
        else
            recreate_window();
    }
    const bool endingReturn = CVClient::GuiWidgetInputText::isEndingReturn(event);
    // A key or a typed character goes where its owner says. The pointer's
    // events arrive here only when nothing of the newer interface was drawn
    // over the game screen under the pointer (see Gui::routePointer), and
    // reach the game even while a newer window holds the keys.
    const int key = CVAClient::Gui::eventKey(event);
    if (CVAClient::Gui::isKeyEvent(event) && GameScreenKeys::newerInterfaceOwnsKey(key))
        return;
    // The character a hot key's press types is the hot key's: Control with
    // H types a Backspace, and every Ctrl+Shift+H took a letter off the
    // open chat line.
    if (event.type == sf::Event::TextEntered && CVAClient::Gui::keyOwner(key) == CVAClient::Gui::KeyOwner::Chord)
        return;

    if (!CVClient::GuiWidgetInputText::hasKeyboard()) {
        if (event.type == sf::Event::TextEntered) {
            // The Return that ended an older field's input opens no chat
            // line; a pending split still takes it as its confirmation.
            if (!endingReturn || isSplitPromptOpen())
                handle_text_entry(event.text.unicode);
        } else if (event.type == sf::Event::KeyReleased) {
            if (!focus || !keyReleased(event.key))
                return;
        } else if (event.type == sf::Event::KeyPressed) {
            if (!focus)
                return;
            keyPressed(event.key);
        }
    }

    if (widgetRegistry != nullptr && widgetRegistry->root != nullptr) {
        widgetRegistry->root->handleEvent(event);
        widgetRegistry->root->update(seconds, &Hud::mouseState, 0, 0);
    }
}

bool GameScreenKeys::newerInterfaceOwnsKey(int key)
{
    if (calls.newerInterfaceCaptures)
        return calls.newerInterfaceCaptures();
    using Owner = CVAClient::Gui::KeyOwner;
    const Owner owner = CVAClient::Gui::keyOwner(key);
    return owner == Owner::Modal || owner == Owner::Window;
}

void update_game_idle() { updateGame(0.0f); }

void target_ship(std::int32_t shipId)
{
    target_id = shipId;
    requested_target_id = shipId;
    pending_target_action = 0;
    pending_target_param1 = 0;
    pending_target_param2 = 0;
    out_target(shipId, 0);
}

void target_ahead()
{
    const Ship& player = ships[1];
    const std::size_t heading = static_cast<std::size_t>(player.angle) % angleCount;
    const std::int32_t stepX = dir_x[probeStepLength][heading];
    const std::int32_t stepY = dir_y[probeStepLength][heading];
    auto probeX = static_cast<std::int32_t>(player.px + 32.0f);
    auto probeY = static_cast<std::int32_t>(player.py + 32.0f);

    std::size_t hit = 0;
    for (int step = 0; step < probeSteps && hit == 0; ++step) {
        probeX += stepX;
        probeY += stepY;
        spawn_particles(probeX, probeY, 1, 30, 10, 1);
        for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
            const Ship& ship = ships[slot];
            if (ship.gid == 0 || ship.station != 0)
                continue;
            if (std::fabs(ship.px + 32.0f - static_cast<float>(probeX)) < probeReach &&
                std::fabs(ship.py + 32.0f - static_cast<float>(probeY)) < probeReach) {
                hit = slot;
                break;
            }
        }
    }

    if (hit == 0) {
        out_target(0, 0);
        clearTargetingStates();
        return;
    }
    const Ship& ship = ships[hit];
    if (ship.gid != target_id) {
        target_ship(ship.gid);
        clearTargetingStates();
        if (ship.hull_item != nullptr)
            play_mob_sound(ship.x, ship.y, ship.hull_item, static_cast<std::int32_t>(hit % 8));
        return;
    }
    if (ship.hull_item != nullptr && ship.hull_item->num2 == mineHullStyle) {
        runChat("/CAST MINE");
    } else if (ship.gid != attack_target_id && attack_request_delay == 0 && (ship.state & hostileState) != 0) {
        attack_request_ship = ship.gid;
        attack_request_delay = attackRequestCooldown;
        out_target(ship.gid, 1);
    }
}
