// The root's handling of one window event (window rules, hot keys, the
// dispatch to the layers), the two capture queries and the application-event
// broadcasts.

#include "client/audio/audio.h"
#include "client/chat/chat_input_line.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_event.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_layer_root.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/gui_window_system.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_state.h"
#include "trellum/profiler.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <utility>

namespace CVAClient {
namespace {

// The keys that went down with Control and Shift held, each until its
// release: a hot key's, not the game's.
std::array<bool, sf::Keyboard::KeyCount>& chordKeys()
{
    static std::array<bool, sf::Keyboard::KeyCount> keys{};
    return keys;
}

// Whether the widgets took the keyboard while the key's last press went
// through them, for each key until its next press.
std::array<bool, sf::Keyboard::KeyCount>& pressTaken()
{
    static std::array<bool, sf::Keyboard::KeyCount> keys{};
    return keys;
}

// The key of the last press, whose typed character, if any, comes next.
int& lastKeyPressed()
{
    static int key = -1;
    return key;
}

bool isChordLetter(int key)
{
    switch (key) {
    case sf::Keyboard::F:
    case sf::Keyboard::H:
    case sf::Keyboard::P:
    case sf::Keyboard::W:
    case sf::Keyboard::Home: return true;
    default: return false;
    }
}

bool inKeyRange(int key) { return key >= 0 && key < sf::Keyboard::KeyCount; }

bool pressWasTaken(int key) { return inKeyRange(key) && pressTaken()[static_cast<std::size_t>(key)]; }

bool shows(const GuiWidget* widget) { return widget != nullptr && widget->isVisible(); }

// The size of the Resized event that last re-created the window.
std::optional<sf::Vector2i>& lastResize()
{
    static std::optional<sf::Vector2i> size;
    return size;
}

void pushCurrentWatches()
{
    if (!GuiWatcher::isShowing("GUI"))
        return;
    GuiWatcher::setValue<GuiWidget*>(Current::active, "Current::active", "GUI");
    GuiWatcher::setValue<GuiWidget*>(Current::drag, "Current::drag", "GUI");
    GuiWatcher::setValue<GuiWidget*>(Current::focus, "Current::focus", "GUI");
    GuiWatcher::setValue<GuiWidget*>(Current::hover, "Current::hover", "GUI");
    GuiWatcher::setValue<GuiWidget*>(Current::modal, "Current::modal", "GUI");
}

// Hides a window visible through its chain; otherwise centres and shows it.
// The show makes the window active only when the window asks for it (the
// performance window does; the frame-rate overlay, the watcher and the
// quick reference do not, and leave the keys to the game).
void toggle(GuiWindow* window)
{
    if (window->isVisible()) {
        window->hide();
        return;
    }
    window->center();
    window->show();
}

bool takeToggle(GuiWindow* window)
{
    if (window == nullptr)
        return false;
    toggle(window);
    Processed::setKeyboard(true, window->getAccessible());
    return true;
}

// A message dialog in front closes on the release of Escape by its own key
// handling (the full-screen confirmation among them), so the main menu's
// hot key leaves that Escape to it.
bool dialogTakesEscape()
{
    const auto* dialog = dynamic_cast<const GuiWindowDialog*>(Current::active);
    return dialog != nullptr && dialog->isVisible();
}

// The hot keys, on the release of the key; true when one fired. A
// Ctrl+Shift key whose press the widgets took is no hot key. That was
// judged by the whole frame (the keyboard taken by any earlier event of the
// frame), but on a busy machine one frame holds several of the player's key
// strokes: a Ctrl+Shift+H that came in the frame of an earlier stroke that
// took the keyboard (an earlier Ctrl+Shift+H itself) was refused and went on
// to the game as Shift+H, and the interface stayed shown or hidden against
// the player's presses from then on.
// A letter that went down with Control and Shift stays the chord's until it
// is released, also when Control or Shift is let go first: its press was
// kept from the game, and its bare release went on to the game, which ran
// the letter's own key command for a key the player meant as a hot key.
bool takeHotKey(const sf::Event::KeyEvent& key)
{
    GuiWidget* root = Gui::layer(0);
    const bool ctrlShift =
        root != nullptr && !pressWasTaken(key.code) && Gui::keyOwner(key.code) == Gui::KeyOwner::Chord;
    switch (key.code) {
    case sf::Keyboard::F: return ctrlShift && takeToggle(Gui::FPS);
    case sf::Keyboard::H:
        if (!ctrlShift)
            return false;
        Gui::interfaceVisible = !Gui::interfaceVisible;
        for (unsigned index = 0; index < Gui::layerCount; ++index) {
            if (GuiWidget* layerRoot = Gui::layer(index))
                layerRoot->setVisible(Gui::interfaceVisible, false);
        }
        Processed::setKeyboard(true, root->getAccessible());
        return true;
    case sf::Keyboard::P: return ctrlShift && takeToggle(Gui::Performance);
    case sf::Keyboard::W: return ctrlShift && GuiWatcher::isEnabled() && takeToggle(Gui::Watcher);
    case sf::Keyboard::Escape:
        if (Gui::MenuMain == nullptr || Current::modal != nullptr || dialogTakesEscape())
            return false;
        Gui::MenuMain->showModal();
        Processed::setKeyboard(true, Gui::MenuMain->getAccessible());
        return true;
    case sf::Keyboard::Home: return ctrlShift && takeToggle(Gui::InfoQuick);
    default: return false;
    }
}

// A Resized that reports the size the window has, or the size that caused
// the last re-creation, is the echo of a re-creation (or of a window
// manager's own size). Re-creating the window makes the window system
// report its size again: taken as a new resize, every re-creation started
// the next one and the window was made anew for ever.
bool isResizeEcho(const sf::Vector2i& size)
{
    const sf::Vector2i current = GuiWindowSystem::get().currentSize();
    return size == current || (lastResize().has_value() && *lastResize() == size);
}

// A widget is hovered while the pointer's moves reach it. One that this
// move did not reach (a window above it, or a click earlier in the frame,
// kept the move from it) is under the pointer no longer: it loses its hover,
// and with it its tooltip. A move it saw leaves it to its own handling.
void dropUnreachedHover(int x, int y)
{
    GuiWidget* hovered = Current::hover;
    if (hovered == nullptr || !hovered->isHovered() || !hovered->hasAccessible())
        return;
    GuiFeatureAccessible* accessible = hovered->getAccessible();
    if (accessible->getMousePosition() == std::pair<int, int>(x, y))
        return;
    hovered->setHover(false);
    accessible->setMouseMove(MouseMove::None);
    Current::hover = nullptr;
}

// Where a pointer event happened; nothing for the other events.
std::optional<sf::Vector2i> pointerOf(const sf::Event& e)
{
    switch (e.type) {
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: return sf::Vector2i(e.mouseButton.x, e.mouseButton.y);
    case sf::Event::MouseWheelScrolled: return sf::Vector2i(e.mouseWheelScroll.x, e.mouseWheelScroll.y);
    case sf::Event::MouseMoved: return sf::Vector2i(e.mouseMove.x, e.mouseMove.y);
    default: return std::nullopt;
    }
}

// The front-most child of the layer shown through its chain under the point.
GuiWidget* shownChildAt(GuiWidget* layerRoot, const sf::Vector2i& point)
{
    if (layerRoot == nullptr || !layerRoot->hasCollectable())
        return nullptr;
    const std::vector<GuiWidget*>& children = layerRoot->getCollectable()->getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (*child != nullptr && (*child)->isVisible() && Gui::widgetContains(*child, point.x, point.y, true))
            return *child;
    }
    return nullptr;
}

// The action bars stand in a row over the bottom of the screen and are drawn
// after the older interface's windows. At 1024 x 768 the Close button of the
// older sector map (730 pixels high, centred) lay under an empty stretch of
// action bar 1, which took every click there: the player saw a Close that no
// click reached, and only /map again or Ctrl+Shift+H closed the map. So a
// press where a bar draws nothing that answers it (an empty slot with no
// action carried, the ground between its slots) goes to a shown older button
// under it that answers a click. Where the bar draws an action, its settings
// button or its handle, the bar keeps the click: handing those on as well
// pressed a shop's Buy dragged under a slot the player aimed at, or let a
// button that does nothing swallow the slot's click.
bool barOverOlderButton(const GuiWidget* shown, const sf::Vector2i& point)
{
    return shown->getType() == GuiType::WindowActionBar
           && !static_cast<const GuiWindowActionBar*>(shown)->answersPressAt(point.x, point.y)
           && window_button_at(point.x, point.y);
}

void broadcast(const char* name, GuiFeatureEvent::Callback (GuiFeatureEvent::*select)() const)
{
    Trellum::debugOutputLine(name);
    for (unsigned index = 0; index < Gui::layerCount; ++index) {
        Gui::forEach(Gui::layer(index), true, [select](GuiWidget* widget) {
            if (widget == nullptr || !widget->hasEvent() || !widget->getEvent()->isEnabled())
                return;
            const GuiFeatureEvent::Callback callback = (widget->getEvent()->*select)();
            if (callback)
                callback(widget);
        });
    }
}

// A press outside this interface's windows takes the keys from the window
// that held them, as a press on the screen's empty root does; a window being
// dragged keeps them, and so does a modal window: a click in the dimmed view
// around it leaves it active and its text box typing.
void pressOutsideWindows()
{
    if (Current::modal != nullptr)
        return;
    GuiWidget* active = Current::active;
    if (active != nullptr && active->hasDraggable() && active->getDraggable()->isDragging())
        return;
    Current::active = nullptr;
    if (GuiWidget* focus = unlessLayerRoot(Current::focus))
        focus->setFocus(false);
}

} // namespace

// One click, one taker. Every window event passes this interface first and
// then the game screen, which samples the mouse for every event it gets;
// this interface's buttons mark only the release of a click handled, and
// the older error popup, drawn over every window, was asked after this
// interface. So one click pressed two buttons, a popup's and the window's
// under it, or a pop-up's entry and the older window under it; and while a
// window held the keys the game got no pointer move at all, its cursor
// frozen. Here the topmost thing drawn under the pointer takes a press, and
// nothing under it gets either half: the older popup, then the layers front
// to back as drawn (pickers, windows, root widgets; each layer's children
// front-most last), then the older windows, the HUD and the game view. The
// release goes to the press's taker wherever the pointer is then, so a
// window closed between the two halves leaves no half-click behind for what
// appears under the pointer (a release whose press came before the window
// had the focus goes by its place, as a press would). Moves go to everyone
// (the game screen's cursor, hover and drags follow the pointer, also while
// a window here holds the keys), except that moves over the popup are not
// this interface's, and the moves of a press this interface holds are its
// alone. Keys are not routed here.
Gui::PointerTaker Gui::routePointer(const sf::Event& event)
{
    const std::optional<sf::Vector2i> pointer = pointerOf(event);
    if (!pointer.has_value())
        return PointerTaker::NotPointer;
    // Without an instance no press is held, and none is remembered.
    decltype(pressTakers_) none{};
    auto& held = instance_ != nullptr ? instance_->pressTakers_ : none;
    // The button's slot; none for a button the table does not know.
    const auto slot = [&event, &held]() -> std::optional<PointerTaker>* {
        const auto index = static_cast<std::size_t>(event.mouseButton.button);
        return index < held.size() ? &held[index] : nullptr;
    };
    if (event.type == sf::Event::MouseButtonReleased) {
        std::optional<PointerTaker>* taker = slot();
        if (taker != nullptr && taker->has_value())
            return *std::exchange(*taker, std::nullopt);
    }
    const bool interfaceHoldsPress = std::any_of(held.begin(), held.end(), [](const auto& taker) {
        return taker == PointerTaker::Interface;
    });
    PointerTaker taker = PointerTaker::Older;
    if (event.type == sf::Event::MouseMoved) {
        // The moves of a press or drag this interface holds are its own: the
        // game screen, which reads the buttons' state with every event, would
        // take the held button for a press of its own.
        if (interfaceHoldsPress || Current::drag != nullptr)
            return PointerTaker::Interface;
        return window_on_top_at(pointer->x, pointer->y) ? PointerTaker::Popup : PointerTaker::Older;
    }
    if (window_on_top_at(pointer->x, pointer->y)) {
        taker = PointerTaker::Popup;
    } else {
        for (auto index = drawnLayers.rbegin(); index != drawnLayers.rend(); ++index) {
            if (const GuiWidget* shown = shownChildAt(layer(*index), *pointer)) {
                taker = barOverOlderButton(shown, *pointer) ? PointerTaker::Older : PointerTaker::Interface;
                break;
            }
        }
    }
    if (event.type == sf::Event::MouseButtonPressed) {
        if (std::optional<PointerTaker>* pressed = slot())
            *pressed = taker;
    }
    return taker;
}

void Gui::forgetHeldPresses()
{
    if (instance_ != nullptr)
        instance_->pressTakers_.fill(std::nullopt);
}

void Gui::forgetHandledPointer()
{
    if (instance_ != nullptr)
        instance_->handledPointer_.reset();
}

void Gui::handleEventForTesting(const float& seconds, GuiEvent& event)
{
    handleEvent(seconds, event, PointerTaker::Interface);
}

void Gui::handleEvent(const float& seconds, GuiEvent& event, PointerTaker taker)
{
    if (instance_ != nullptr) {
        if (const std::optional<sf::Vector2i> at = pointerOf(event.getEvent()))
            instance_->handledPointer_ = at;
        else if (event.getEvent().type == sf::Event::MouseLeft)
            instance_->handledPointer_.reset();
    }
    if (event.isHandled())
        return;
    pushCurrentWatches();

    const sf::Event& e = event.getEvent();
    const bool gameWindow = hasGameWindow();
    const GuiWindowSystem& window = GuiWindowSystem::get();
    const bool keyboardTakenBefore = Processed::getKeyboard();
    switch (e.type) {
    case sf::Event::Closed:
        if (Quit != nullptr) {
            Quit->showModal();
            event.setHandled(true);
        }
        break;
    case sf::Event::Resized: {
        const sf::Vector2i size(static_cast<int>(e.size.width), static_cast<int>(e.size.height));
        if (!isResizeEcho(size)) {
            lastResize() = size;
            if (gameWindow)
                window.recreate();
            GuiLoader::Reload();
        }
        event.setHandled(true);
        break;
    }
    case sf::Event::LostFocus:
        windowFocus = false;
        // The releases of keys held now go to another window.
        chordKeys().fill(false);
        pressTaken().fill(false);
        // So may the release of a button held now: the pointer's moves
        // after it would stay with the press's taker until another click.
        forgetHeldPresses();
        if (gameWindow)
            window.setMouseCursorVisible(false);
        if (!Settings::audio::musicInBackground.get())
            Audio::setMusicVolume(0.0f);
        if (!Settings::audio::soundInBackground.get())
            Audio::setSoundVolume(0.0f);
        event.setHandled(true);
        break;
    case sf::Event::GainedFocus:
        windowFocus = true;
        if (gameWindow) {
            window.setMouseCursorVisible(false);
            if (window.isFullscreen())
                window.setVisible(true);
        }
        if (!Settings::audio::musicInBackground.get())
            Audio::setMusicVolume(Settings::audio::musicVolume.get());
        if (!Settings::audio::soundInBackground.get())
            Audio::setSoundVolume(Settings::audio::soundVolume.get());
        event.setHandled(true);
        break;
    case sf::Event::KeyPressed:
        if (inKeyRange(e.key.code)) {
            chordKeys()[static_cast<std::size_t>(e.key.code)] = e.key.control && e.key.shift && isChordLetter(e.key.code);
            pressTaken()[static_cast<std::size_t>(e.key.code)] = false;
        }
        lastKeyPressed() = e.key.code;
        break;
    case sf::Event::KeyReleased: {
        const bool chord = inKeyRange(e.key.code);
        if (chord && e.key.control && e.key.shift && isChordLetter(e.key.code))
            chordKeys()[static_cast<std::size_t>(e.key.code)] = true;
        if (takeHotKey(e.key))
            event.setHandled(true);
        if (chord)
            chordKeys()[static_cast<std::size_t>(e.key.code)] = false;
        break;
    }
    case sf::Event::MouseButtonPressed:
        // A press on a window takes the keys from the open chat line: the
        // line goes out of sight with its text kept, and the next Return
        // opens it again with that text. A Return that opened the line over
        // a window the player then clicks leaves no open line unseen, which
        // would throw the next typed line away. A press with Shift held
        // puts an item's name into the line and leaves it open, and so does
        // a press that goes to an older window's button under a bar.
        if (isChatLineOpen() && !GuiKeyboard::modifiers().shift && taker != PointerTaker::Older
            && shownChildAt(layer(1), {e.mouseButton.x, e.mouseButton.y}) != nullptr) {
            chat_typing = 0;
            chatInputLine().inputState = 0;
        }
        break;
    default: break;
    }
    if (event.isHandled())
        return;

    // The pointer sees a wheel turn after the widgets, also one they took,
    // so Ctrl and the wheel both step a slider and tint the pointer. Asked
    // first, the pointer took every turn with Ctrl held for its tint: the
    // slider's step of 100 and the list's page scroll, which their help
    // texts promise for Ctrl and the wheel, never happened.
    GuiWidget* cursor = layer(4);
    const bool wheel = e.type == sf::Event::MouseWheelScrolled;
    if (cursor != nullptr && !wheel)
        cursor->update(seconds, event);
    // A pop-up of the pickers layer lies above every window: the pointer's
    // events over it go to it before the windows, and a click it takes
    // reaches no window under it.
    const std::optional<sf::Vector2i> pointer = pointerOf(e);
    // A press, release or wheel turn the older interface took, and a move
    // over the older popup, reach no widget here; a move that reached none
    // leaves the hovered one.
    const bool move = e.type == sf::Event::MouseMoved;
    if (taker == PointerTaker::Popup || (taker == PointerTaker::Older && !move)) {
        if (e.type == sf::Event::MouseButtonPressed)
            pressOutsideWindows();
        if (cursor != nullptr && wheel)
            cursor->update(seconds, event);
        if (move)
            dropUnreachedHover(e.mouseMove.x, e.mouseMove.y);
        return;
    }
    const GuiWidget* popup = pointer.has_value() ? shownChildAt(layer(2), *pointer) : nullptr;
    const bool overPopup = popup != nullptr;
    const bool popupTakes = takesPointer(popup, event);
    for (const unsigned index : overPopup ? std::array{0u, 2u, 1u} : std::array{0u, 1u, 2u}) {
        if (event.isHandled() || (index == 1 && popupTakes))
            break;
        if (GuiWidget* layerRoot = layer(index))
            layerRoot->update(seconds, event);
    }
    if (e.type == sf::Event::KeyPressed && inKeyRange(e.key.code) && !keyboardTakenBefore && Processed::getKeyboard())
        pressTaken()[static_cast<std::size_t>(e.key.code)] = true;
    if (cursor != nullptr && wheel)
        cursor->update(seconds, event);
    if (e.type == sf::Event::MouseMoved)
        dropUnreachedHover(e.mouseMove.x, e.mouseMove.y);
}

void Gui::forgetHover()
{
    if (GuiWidget* hovered = Current::hover) {
        hovered->setHover(false);
        if (hovered->hasAccessible())
            hovered->getAccessible()->setMouseMove(MouseMove::None);
    }
    Current::hover = nullptr;
    Current::tooltip = nullptr;
}

bool Gui::takesPointer(const GuiWidget* widget, const GuiEvent& event)
{
    const sf::Event& e = event.getEvent();
    if (widget == nullptr || e.type == sf::Event::MouseMoved || Current::drag != nullptr)
        return false;
    const std::optional<sf::Vector2i> pointer = pointerOf(e);
    return pointer.has_value() && widget->isVisible() && widgetContains(widget, pointer->x, pointer->y, true);
}

// Only a window that is shown holds the keys. The interface put away with
// Ctrl+Shift+H hides only the layer roots, and the active window kept its
// place: the game took no key while nothing of this interface was on the
// screen. The start of each frame also gives up the places of windows no
// longer shown (Gui::releaseHidden); this test covers the rest of the frame
// in which the window went.
bool Gui::capturesKeyboard()
{
    if (Current::active != nullptr && Current::active->isVisible())
        return Current::active->getCapturesKeyboard();
    if (Current::modal != nullptr && Current::modal->isVisible())
        return Current::modal->getCapturesKeyboard();
    return false;
}

bool Gui::takesKeys(const GuiWidget* widget)
{
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled() || !widget->getCapturesKeyboard())
        return false;
    const GuiWidget* window = widget->getWindow();
    return window == nullptr || window->getCapturesKeyboard();
}

// The flag that lets the ship fly on is cleared on the windows that allow it
// (action bars, map, quick and pet menus...), never on the buttons inside
// them. Asked of the widget alone, a focused button of the map stopped the
// flight as soon as the map was no longer the active window (another window
// shown in front and closed again), although only the map was on the screen:
// so a widget inside a window answers also with its window's flag. A hidden
// widget, or the empty screen (a layer root) holding the focus after a click
// on it, kept the held keys from the game with nothing of this interface
// shown; neither answers.
bool Gui::capturesControls()
{
    for (const GuiWidget* widget : {Current::active, unlessLayerRoot(Current::focus), Current::modal}) {
        if (!shows(widget))
            continue;
        const GuiWidget* window = widget->getWindow();
        return widget->getBlocksGameInput() && (window == nullptr || window->getBlocksGameInput());
    }
    return false;
}

GuiWidget* Gui::keyHolder()
{
    if (shows(Current::active))
        return Current::active->getCapturesKeyboard() ? Current::active : nullptr;
    GuiWidget* focus = unlessLayerRoot(Current::focus);
    return shows(focus) && takesKeys(focus) ? focus : nullptr;
}

Gui::KeyOwner Gui::keyOwner(int key)
{
    if (inKeyRange(key) && chordKeys()[static_cast<std::size_t>(key)])
        return KeyOwner::Chord;
    if (shows(Current::modal) && Current::modal->getCapturesKeyboard())
        return KeyOwner::Modal;
    if (isChatLineOpen() || isSplitPromptOpen() || CVClient::GuiWidgetInputText::hasKeyboard())
        return KeyOwner::Typing;
    if (keyHolder() != nullptr)
        return KeyOwner::Window;
    return capturesControls() ? KeyOwner::Controls : KeyOwner::Game;
}

bool Gui::isHotKeyLetter(int key) { return isChordLetter(key); }

int Gui::eventKey(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: return event.key.code;
    case sf::Event::TextEntered: {
        if (event.text.unicode == '\r' || event.text.unicode == '\n')
            return sf::Keyboard::Enter;
        // A character typed by the press of a hot key's letter (Control
        // with H types a Backspace) is that letter's.
        const int key = lastKeyPressed();
        return inKeyRange(key) && chordKeys()[static_cast<std::size_t>(key)] ? key : -1;
    }
    default: return -1;
    }
}

bool Gui::isKeyEvent(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased
           || event.type == sf::Event::TextEntered;
}

void Gui::Event::doClientConnect() { broadcast("Gui::Event::doClientConnect()", &GuiFeatureEvent::getOnClientConnect); }
void Gui::Event::doClientDisconnect()
{
    broadcast("Gui::Event::doClientDisconnect()", &GuiFeatureEvent::getOnClientDisconnect);
}
void Gui::Event::doClientReconnect()
{
    broadcast("Gui::Event::doClientReconnect()", &GuiFeatureEvent::getOnClientReconnect);
}
void Gui::Event::doClientExit() { broadcast("Gui::Event::doClientExit()", &GuiFeatureEvent::getOnClientExit); }
void Gui::Event::doIngameEntering()
{
    broadcast("Gui::Event::doIngameEntering()", &GuiFeatureEvent::getOnIngameEntering);
}
void Gui::Event::doIngameEntered() { broadcast("Gui::Event::doIngameEntered()", &GuiFeatureEvent::getOnIngameEntered); }
// The game window is made anew for a new mode or size: the release of a
// button held in the old one never comes, and the pointer's last handled
// place was in the old window. Kept, it stood for the pointer until the
// pointer next moved: after a switch to or from full screen an action bar
// laid out anew under that old place became active and held the keys
// (Return opened no chat line) with the pointer elsewhere. Until the next
// pointer event the pointer's live place answers.
void Gui::Event::doWindowMode()
{
    forgetHeldPresses();
    forgetHandledPointer();
    broadcast("Gui::Event::doWindowMode()", &GuiFeatureEvent::getOnWindowMode);
}
void Gui::Event::doWindowResize()
{
    forgetHeldPresses();
    forgetHandledPointer();
    broadcast("Gui::Event::doWindowResize()", &GuiFeatureEvent::getOnWindowResize);
}

} // namespace CVAClient
