#pragma once
// A window-system event on its way through the newer interface, and the
// interaction state the widgets share: the Current pointers (which element
// is active, dragged, focused, hovered, modal, which tooltip shows) and the
// per-frame Processed flags (which kind of input a feature consumed).
//
// Everything here runs on the main thread. The Current pointers do not own;
// a widget that dies clears every one that names it (see Gui).

#include <SFML/Window/Event.hpp>

namespace CVAClient {

class GuiFeatureAccessible;
class GuiFeatureTooltip;
class GuiWidget;

class GuiEvent {
public:
    // An event of type 0 with zeroed data, not handled.
    GuiEvent();
    explicit GuiEvent(const sf::Event& event, bool handled = false);
    GuiEvent(const GuiEvent& other) = default;
    GuiEvent& operator=(const GuiEvent& other) = default;
    virtual ~GuiEvent();

    bool isHandled() const { return handled_; }
    void setHandled(const bool& handled) { handled_ = handled; }
    sf::Event& getEvent() { return event_; }
    const sf::Event& getEvent() const { return event_; }

private:
    bool handled_;
    sf::Event event_;
};

// The interaction state, null when nothing holds the role. active and modal
// only ever hold windows.
struct Current {
    static inline GuiWidget* active = nullptr;
    static inline GuiWidget* drag = nullptr;
    static inline GuiWidget* focus = nullptr;
    static inline GuiWidget* hover = nullptr;
    static inline GuiWidget* modal = nullptr;
    static inline GuiFeatureTooltip* tooltip = nullptr;
};

// Which kind of input a feature consumed this frame; all four go back to
// false at the start of every frame.
class Processed {
public:
    // With true and a feature, that feature forgets its key: key code -1,
    // keyboard state None.
    static void setKeyboard(const bool& value, GuiFeatureAccessible* feature = nullptr);
    // With true and a feature, that feature forgets its mouse state: button,
    // button key, move and wheel None, position (0, 0).
    static void setMouse(const bool& value, GuiFeatureAccessible* feature = nullptr);
    static void setText(const bool& value);
    static void setTouch(const bool& value);

    static bool getKeyboard() { return keyboard_; }
    static bool getMouse() { return mouse_; }
    static bool getText() { return text_; }
    static bool getTouch() { return touch_; }

private:
    static inline bool keyboard_ = false;
    static inline bool mouse_ = false;
    static inline bool text_ = false;
    static inline bool touch_ = false;
};

} // namespace CVAClient
