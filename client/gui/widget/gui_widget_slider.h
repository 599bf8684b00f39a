#pragma once
// Edits the number of its ranging feature with a square knob on a track,
// horizontal or vertical. A drag only moves the knob; the value follows when
// the left button is let go. The wheel and the keys step the value at once,
// by 10 with Shift, 100 with Ctrl or 1000 with Alt. The owner sets up the
// ranging feature and reads it back.

#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetSlider : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidgetSlider*, GuiEvent&)>;

    explicit GuiWidgetSlider(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetSlider() override;

    void setOrientation(const Orientation& value) { orientation_ = value; }
    Orientation getOrientation() const { return orientation_; }
    void setInverted(const bool& value) { inverted_ = value; }
    bool isInverted() const { return inverted_; }
    bool isDragging() const { return dragging_; }
    std::int32_t getKnobSize() const { return knobSize_; }
    std::int32_t getKnobX() const { return knobX_; }
    std::int32_t getKnobY() const { return knobY_; }
    // Inner length along the axis less the knob (rounded up to even).
    std::int32_t trackLength() const;

    void setOnSliderPress(Callback callback) { onSliderPress_ = std::move(callback); }
    void setOnSliderRelease(Callback callback) { onSliderRelease_ = std::move(callback); }
    void setOnSliderMove(Callback callback) { onSliderMove_ = std::move(callback); }
    Callback getOnSliderPress() const { return onSliderPress_; }
    Callback getOnSliderRelease() const { return onSliderRelease_; }
    Callback getOnSliderMove() const { return onSliderMove_; }
    void callOnSliderPress(GuiEvent& event);
    // The click sound unless muted, then the callback.
    void callOnSliderRelease(GuiEvent& event);
    void callOnSliderMove(GuiEvent& event);

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void prepare(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

private:
    // The knob size rounded up to even.
    std::int32_t evenKnob() const { return knobSize_ + (knobSize_ & 1); }
    // The value from the knob's offset; left alone when the knob sits where
    // the value already maps, so a plain click never rounds the value.
    void setValueFromKnob();
    // The step the held modifier keys ask for.
    static unsigned step();

    GuiEvent eventPressed_;
    GuiEvent eventReleased_;
    GuiEvent eventMoved_;
    std::int32_t knobSize_ = 0;
    std::int32_t grabX_ = 0;
    std::int32_t grabY_ = 0;
    std::int32_t knobX_ = 0;
    std::int32_t knobY_ = 0;
    Callback onSliderPress_;
    Callback onSliderRelease_;
    Callback onSliderMove_;
    Orientation orientation_ = Orientation::Horizontal;
    bool inverted_ = false;
    bool dragging_ = false;
};

} // namespace CVAClient
