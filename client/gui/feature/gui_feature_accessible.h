#pragma once
// Turns the window system's input events into per-widget input state: the
// last key and whether it is held, the last printable character, the mouse
// button over the widget, whether the pointer enters, lies over or leaves
// it, and the last wheel turn. It moves focus and hover with the mouse and
// makes a window active when one of its widgets is pressed. Ten optional
// callbacks, each called with the owner and the event, follow the same
// transitions.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_clock.h"
#include "client/gui/gui_enums.h"

#include <functional>
#include <utility>

namespace CVAClient {

class GuiEvent;

class GuiFeatureAccessible : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    explicit GuiFeatureAccessible(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureAccessible();

    // --- Phases
    void updateKeyboard(const float& elapsed, GuiEvent& event);
    void updateText(const float& elapsed, GuiEvent& event);
    void updateMouse(const float& elapsed, GuiEvent& event);
    void updateTouch(const float& elapsed, GuiEvent& event);
    // The key hold, once per frame.
    void execute(const float& elapsed);

    // --- Callbacks: each setter replaces the stored one; getters copy.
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

    // --- State
    KeyboardButton getKeyboardButton() const { return keyboardButton_; }
    void setKeyboardButton(KeyboardButton value) { keyboardButton_ = value; }
    int getKeyCode() const { return keyCode_; }
    void setKeyCode(int value) { keyCode_ = value; }
    bool isKeyHeld() const { return keyHeld_; }
    void setKeyHeld(const bool& value) { keyHeld_ = value; }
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
    char getTextChar() const { return textChar_; }
    void setTextChar(const char& value) { textChar_ = value; }

private:
    // Calls a callback through a copy, so that it may replace itself.
    void call(const Callback& callback, GuiEvent& event);
    // Whether the owner takes keys: its window active or modal, or for a
    // widget outside the windows, focused or hovered.
    bool takesKeys() const;
    void activateWindow();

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
    char textChar_ = 0;
};

} // namespace CVAClient
