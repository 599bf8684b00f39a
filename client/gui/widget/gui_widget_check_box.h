#pragma once
// An on/off switch: a knob in a 16-pixel track with a caption to its right.
// A click (the left button, or Enter while focused) toggles it, plays
// "sound_click1" unless muted, then calls onCheckBoxChecked, which reads the
// new state. setChecked never calls it.

#include "client/gui/widget/gui_widget.h"

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetCheckBox : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidgetCheckBox*, GuiEvent&)>;

    // Enabled and shown, 20 x 8, unchecked.
    explicit GuiWidgetCheckBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetCheckBox() override;

    // The caption without wrapping; the width becomes the caption's + 20.
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "" without readable feature.
    std::string getText() const;

    void setChecked(const bool& checked) { checked_ = checked; }
    bool isChecked() const { return checked_; }

    void setOnCheckBoxChecked(Callback callback) { onCheckBoxChecked = std::move(callback); }
    Callback getOnCheckBoxChecked() const { return onCheckBoxChecked; }
    // The sound unless muted, then the callback.
    void callOnCheckBoxChecked(GuiEvent& event);

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

private:
    bool checked_ = false;
    Callback onCheckBoxChecked;
};

} // namespace CVAClient
