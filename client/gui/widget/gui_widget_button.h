#pragma once
// A push button with a one-line caption or a picture. The primary click
// (the left button, or Enter while focused) and the secondary click (the
// right button, or any key on the armed, focused button) each play
// "sound_click1" unless the button is muted, then call their callback with
// the button and the event that completed the click. With the texture-tint
// flag the picture is drawn in the colour of the button's input state.

#include "client/gui/widget/gui_widget.h"

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidgetButton*, GuiEvent&)>;

    // Enabled and shown, 0 x 0, with its accessible, clickable, colorizable
    // and readable features on.
    explicit GuiWidgetButton(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetButton() override;

    // The caption, without wrapping; "" without readable feature.
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const;

    void setOnButtonClick(Callback callback) { onButtonClick = std::move(callback); }
    Callback getOnButtonClick() const { return onButtonClick; }
    void setOnButtonClickRight(Callback callback) { onButtonClickRight = std::move(callback); }
    Callback getOnButtonClickRight() const { return onButtonClickRight; }
    // The sound unless muted, then the callback (through a copy, so that it
    // may replace itself).
    void callOnButtonClick(GuiEvent& event);
    void callOnButtonClickRight(GuiEvent& event);

    // The secondary click: any key, the right button; made when missing.
    GuiFeatureClickable* getClickableRight();
    bool hasClickableRight() const { return clickableRight_ != nullptr; }

    void setDrawBackgroundWithTexture(const bool& value) { drawBackgroundWithTexture_ = value; }
    bool getDrawBackgroundWithTexture() const { return drawBackgroundWithTexture_; }
    void setDrawFrameWithTexture(const bool& value) { drawFrameWithTexture_ = value; }
    bool getDrawFrameWithTexture() const { return drawFrameWithTexture_; }
    void setTextureTint(const bool& value) { textureTint_ = value; }
    bool getTextureTint() const { return textureTint_; }

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void prepare(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

private:
    void fire(const Callback& callback, GuiEvent& event);
    void drawSimple();

    GuiFeatureClickable* clickableRight_ = nullptr;
    bool drawBackgroundWithTexture_ = false;
    bool drawFrameWithTexture_ = false;
    bool textureTint_ = false;
    Callback onButtonClick;
    Callback onButtonClickRight;
};

} // namespace CVAClient
