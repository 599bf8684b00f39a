#pragma once
// Keyboard, text, mouse and touch input state of one widget. This holds the
// state and the mouse-release callback that the layer roots use; the input
// handling itself grows here.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <functional>

namespace CVAClient {

class GuiEvent;

class GuiFeatureAccessible : public GuiFeature {
public:
    using Callback = std::function<void(GuiWidget*, GuiEvent&)>;

    explicit GuiFeatureAccessible(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureAccessible() { onMouseButtonReleased_ = nullptr; }

    void updateKeyboard(const float&, GuiEvent&) {}
    void updateText(const float&, GuiEvent&) {}
    void updateMouse(const float&, GuiEvent&) {}
    void updateTouch(const float&, GuiEvent&) {}
    void execute(const float&) {}

    void setOnMouseButtonReleased(Callback callback) { onMouseButtonReleased_ = std::move(callback); }
    Callback getOnMouseButtonReleased() const { return onMouseButtonReleased_; }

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
    void setMousePosition(int x, int y)
    {
        mouseX_ = x;
        mouseY_ = y;
    }

private:
    KeyboardButton keyboardButton_ = KeyboardButton::None;
    int keyCode_ = -1;
    MouseButton mouseButton_ = MouseButton::None;
    MouseButtonKey mouseButtonKey_ = MouseButtonKey::None;
    int mouseX_ = 0;
    int mouseY_ = 0;
    MouseMove mouseMove_ = MouseMove::None;
    MouseWheel mouseWheel_ = MouseWheel::None;
    Callback onMouseButtonReleased_;
};

} // namespace CVAClient
