#pragma once
// Pickers: a small trigger that opens a pop-up for choosing a value, in the
// manner of a drop-down. The trigger (a button, a matrix or any clickable
// widget) is the picker's child; the pop-up lives in the "pickers" layer, so
// it is drawn above every window. A click on the trigger opens the pop-up
// below the trigger (above it, or right-aligned, where the screen ends) and
// disables the window's other direct children; the mouse leaving the pop-up
// closes it and enables again the children the opening disabled (controls
// disabled on purpose stay so). The pop-up follows the trigger every frame.
//
// The pop-up also closes when the pointer, having been over it, is seen
// outside it in an execute phase: leaving straight from one of its sliders
// raises no leave of the pop-up itself.
//
// The pop-up names its picker through a Widget watch of its watchable
// feature, which is how the handlers find the picker. The picker's
// destructor destroys its pop-up with it, so that watch never names a dead
// picker.
//
// The colour picker's trigger is a one-cell matrix showing the colour; its
// pop-up is a panel with sliders for red, green, blue and alpha.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CVAClient {

class GuiFeatureRanging;
class GuiWidgetMatrix;
class GuiWidgetPanel;
class GuiWidgetSlider;

class GuiWidgetPicker : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidget*)>;

    explicit GuiWidgetPicker(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetPicker() override;

    bool hasTooltip() const override;
    GuiFeatureTooltip* getTooltip() override;
    std::string getDebugText() const override;
    void execute(const float& elapsed) override;

    virtual GuiWidget* getButton() const { return button_; }
    virtual GuiWidget* getPopup() const { return popup_; }
    virtual void doPickerClose(GuiWidget* picker);
    virtual void doPickerOpen(GuiWidget* picker);
    // Wire the trigger (click opens) and the pop-up (leaving closes; a
    // Widget watch names this picker; hidden). Nothing without them.
    virtual void initButton();
    virtual void initPopup();

    // The owner's own trigger and pop-up, for a picker that makes neither
    // itself: each set renews whether the picker is complete. The trigger
    // must be the picker's child, the pop-up a child of the "pickers"
    // layer; the picker then destroys the pop-up with itself.
    void setButton(GuiWidget* button)
    {
        button_ = button;
        complete_ = button_ != nullptr && popup_ != nullptr;
    }
    void setPopup(GuiWidget* popup)
    {
        popup_ = popup;
        complete_ = button_ != nullptr && popup_ != nullptr;
    }

    // The same as the mouse does, from code, without the completeness
    // test; the callback comes last.
    void open();
    void close();
    void closePopup() { close(); }
    bool isComplete() const { return complete_; }
    // Below the trigger, above it when the screen ends below, right-aligned
    // with it when the screen ends on the right; never left of or above the
    // screen. (0, 0) without trigger or pop-up.
    std::pair<std::int32_t, std::int32_t> getPopupPosition() const;
    // Whether the mouse lies over the pop-up's place, edges included; false
    // unless complete.
    bool isMouseOverPopup() const;

    void setOnPickerOpen(Callback callback) { onPickerOpen_ = std::move(callback); }
    void setOnPickerClose(Callback callback) { onPickerClose_ = std::move(callback); }
    Callback getOnPickerOpen() const { return onPickerOpen_; }
    Callback getOnPickerClose() const { return onPickerClose_; }

    // Every direct child of the widget's window (or of its layer root
    // without a window) but the widget itself gets the flag, not recursively.
    static void setSiblingsEnabled(GuiWidget* widget, const bool& enabled);

protected:
    // The trigger's click and the pop-up's mouse-leave.
    static void openHandler(GuiWidget* trigger);
    static void closeHandler(GuiWidget* popup);
    // The picker a pop-up belongs to; null when none is found.
    static GuiWidgetPicker* pickerOfPopup(GuiWidget* popup);
    static bool isPicker(const GuiWidget* widget);

    GuiWidget* button_ = nullptr;
    Callback onPickerClose_;
    Callback onPickerOpen_;
    GuiWidget* popup_ = nullptr;
    bool complete_ = false;

private:
    // Disables the enabled siblings and remembers them by id; the restore
    // enables only those. Enabling every sibling on close would undo what
    // the window had disabled on purpose before the pop-up opened (a
    // control whose action does not apply at that moment), and the player
    // could then use it.
    void disableSiblings();
    void restoreSiblings();
    void showPopup();
    void hidePopup();

    std::vector<std::uint64_t> disabledSiblings_;
    // The pointer has been over the open pop-up. A pointer that leaves the
    // pop-up from one of its children raises no leave of the pop-up itself,
    // so execute closes it then: otherwise the pop-up stayed open, and every
    // other widget of the window stayed disabled, until the pointer found
    // its way back in and out over the pop-up's own background.
    bool pointerWasInside_ = false;
};

class GuiWidgetPickerColor : public GuiWidgetPicker {
public:
    using ColorCallback = std::function<void(GuiWidgetPickerColor*, const sf::Color&)>;

    explicit GuiWidgetPickerColor(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetPickerColor() override;

    bool hasTooltip() const override;
    GuiFeatureTooltip* getTooltip() override;
    // The matrix's cell size; the picker takes the matrix's size.
    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    void setHeight(const std::int32_t& height) override;
    void setWidth(const std::int32_t& width) override;
    std::string getDebugText() const override;

    virtual void doPickerColorChange(GuiWidgetPickerColor* picker, const sf::Color& colour);

    // The colour into the preview cell, then into the sliders (alpha, blue,
    // green, red), each of which reports it.
    void setColor(const sf::Color& colour);
    sf::Color getColor() const { return color_; }
    const sf::Color& getColorReference() const { return color_; }
    void setOnPickerColorChange(ColorCallback callback) { onPickerColorChange_ = std::move(callback); }
    ColorCallback getOnPickerColorChange() const { return onPickerColorChange_; }

    GuiWidgetMatrix* getMatrix() const { return matrix_; }
    GuiWidgetPanel* getPanel() const { return panel_; }
    GuiWidgetSlider* getSliderRed() const { return sliderRed_; }
    GuiWidgetSlider* getSliderGreen() const { return sliderGreen_; }
    GuiWidgetSlider* getSliderBlue() const { return sliderBlue_; }
    GuiWidgetSlider* getSliderAlpha() const { return sliderAlpha_; }

private:
    // Channel 1 red, 2 green, 3 blue, 4 alpha.
    static void sliderHandler(const int& channel, GuiFeatureRanging* ranging);
    void showInPreview();

    GuiWidgetMatrix* matrix_ = nullptr;
    sf::Color color_ = sf::Color(255, 0, 255, 255);
    ColorCallback onPickerColorChange_;
    GuiWidgetPanel* panel_ = nullptr;
    GuiWidgetSlider* sliderAlpha_ = nullptr;
    GuiWidgetSlider* sliderBlue_ = nullptr;
    GuiWidgetSlider* sliderGreen_ = nullptr;
    GuiWidgetSlider* sliderRed_ = nullptr;
};

} // namespace CVAClient
