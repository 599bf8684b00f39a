#pragma once

// Keyboard, text, mouse and touch input state of one widget: the last key
// and whether it is held, the last printable character, the mouse button
// over the widget, whether the pointer enters, is over or leaves it, and
// the last wheel turn. Moves focus and hover with the mouse and makes a
// window active when one of its widgets is pressed. Other features and the
// widgets read this state; ten callbacks let widget code react to the same
// transitions.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_clock.h"
#include "client/gui/gui_enums.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace CVAClient {

class GuiEvent;

class GuiFeatureAccessible : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    explicit GuiFeatureAccessible(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureAccessible();

    // KeyPressed gives Down, KeyReleased Up; outside a window the owner must
    // be focused or hovered, inside one its window active or modal.
    void updateKeyboard(const float& elapsed, GuiEvent& event);
    // A printable character (32..126) typed into the focused owner.
    void updateText(const float& elapsed, GuiEvent& event);
    void updateMouse(const float& elapsed, GuiEvent& event);
    void updateTouch(const float& elapsed, GuiEvent& event);
    // The key hold: held once the key has been down longer than the GUI's
    // keyboard delay.
    void execute(const float& elapsed);

    void setOnKeyPressed(Callback callback) { onKeyPressed_ = std::move(callback); }
    void setOnKeyReleased(Callback callback) { onKeyReleased_ = std::move(callback); }
    void setOnMouseButtonPressed(Callback callback) { onMouseButtonPressed_ = std::move(callback); }
    void setOnMouseButtonReleased(Callback callback) { onMouseButtonReleased_ = std::move(callback); }
    void setOnMouseEnter(Callback callback) { onMouseEnter_ = std::move(callback); }
    void setOnMouseLeave(Callback callback) { onMouseLeave_ = std::move(callback); }
    void setOnMouseOver(Callback callback) { onMouseOver_ = std::move(callback); }
    void setOnMouseWheelDown(Callback callback) { onMouseWheelDown_ = std::move(callback); }
    void setOnMouseWheelUp(Callback callback) { onMouseWheelUp_ = std::move(callback); }
    void setOnTextEntered(Callback callback) { onTextEntered_ = std::move(callback); }
    Callback getOnKeyPressed() const { return onKeyPressed_; }
    Callback getOnKeyReleased() const { return onKeyReleased_; }
    Callback getOnMouseButtonPressed() const { return onMouseButtonPressed_; }
    Callback getOnMouseButtonReleased() const { return onMouseButtonReleased_; }
    Callback getOnMouseEnter() const { return onMouseEnter_; }
    Callback getOnMouseLeave() const { return onMouseLeave_; }
    Callback getOnMouseOver() const { return onMouseOver_; }
    Callback getOnMouseWheelDown() const { return onMouseWheelDown_; }
    Callback getOnMouseWheelUp() const { return onMouseWheelUp_; }
    Callback getOnTextEntered() const { return onTextEntered_; }

    KeyboardButton getKeyboardButton() const { return keyboardButton_; }
    void setKeyboardButton(KeyboardButton value) { keyboardButton_ = value; }
    int getKeyCode() const { return keyCode_; }
    void setKeyCode(int value) { keyCode_ = value; }
    MouseButton getMouseButton() const { return mouseButton_; }
    void setMouseButton(MouseButton value) { mouseButton_ = value; }
    MouseButtonKey getMouseButtonKey() const { return mouseButtonKey_; }
    void setMouseButtonKey(MouseButtonKey value) { mouseButtonKey_ = value; }
    MouseMove getMouseMove() const { return mouseMove_; }
    void setMouseMove(MouseMove value) { mouseMove_ = value; }
    MouseWheel getMouseWheel() const { return mouseWheel_; }
    void setMouseWheel(MouseWheel value) { mouseWheel_ = value; }
    int getMouseX() const { return mouseX_; }
    int getMouseY() const { return mouseY_; }
    std::pair<int, int> getMousePosition() const { return {mouseX_, mouseY_}; }
    void setMousePosition(int x, int y)
    {
        mouseX_ = x;
        mouseY_ = y;
    }
    bool isKeyHeld() const { return keyHeld_; }
    void setKeyHeld(const bool& value) { keyHeld_ = value; }
    char getTextChar() const { return textChar_; }
    void setTextChar(const char& value) { textChar_ = value; }
    // The characters typed while the owner had the focus, in order, since
    // the owner last took them, since the last execute phase of the
    // interface: those that an execute phase left are dropped. Taking them
    // also clears the last one.
    std::string takeTypedText();

private:
    // Whether the point is over the owner and over none of its visible
    // children.
    bool isInside(int x, int y) const;
    void activateWindow();
    // Calls through a copy, so that a callback may replace itself.
    void call(const Callback& callback, GuiEvent& event);

    KeyboardButton keyboardButton_ = KeyboardButton::None;
    int keyCode_ = -1;
    GuiClock holdClock_;
    bool keyHeld_ = false;
    bool holdTiming_ = false;
    MouseButton mouseButton_ = MouseButton::None;
    MouseButtonKey mouseButtonKey_ = MouseButtonKey::None;
    int mouseX_ = 0;
    int mouseY_ = 0;
    MouseMove mouseMove_ = MouseMove::None;
    MouseWheel mouseWheel_ = MouseWheel::None;
    Callback onKeyPressed_;
    Callback onKeyReleased_;
    Callback onMouseButtonPressed_;
    Callback onMouseButtonReleased_;
    Callback onMouseEnter_;
    Callback onMouseLeave_;
    Callback onMouseOver_;
    Callback onMouseWheelDown_;
    Callback onMouseWheelUp_;
    Callback onTextEntered_;
    static constexpr std::size_t typedTextLimit = 1024;
    char textChar_ = 0;
    std::string typedText_;
    // The execute phases run (Gui::executePasses) when typedText_'s letters
    // were typed.
    std::uint64_t typedPass_ = 0;
};

} // namespace CVAClient
