#pragma once
// A line of text above a progress bar and, optionally, a "Cancel" button.
// Each user creates its own (Gui::create), builds it, sets it up and shows
// it, feeds it with update and closes it when done. The bar keeps an Int
// range whose value never leaves it; in percent mode the bar shows the
// value as "n%". The dialog never becomes narrower than its bar already is.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;
class GuiWidgetProgressBar;

class GuiWindowDialogProgress : public GuiWindow {
public:
    using CancelCallback = std::function<void(GuiWidgetButton*, GuiEvent&)>;

    explicit GuiWindowDialogProgress(const std::string& name);
    ~GuiWindowDialogProgress() override;

    void build() override;
    // Text, range (value clamped) and layout; does not show.
    void setup(const std::string& text, const std::int32_t& minimum, const std::int32_t& value,
               const std::int32_t& maximum);
    // Text and value (clamped, the range's change callback told), the
    // percentage refreshed; the layout only with relayout.
    using GuiWindow::update;
    void update(const std::string& text, const std::int32_t& value, const bool& relayout);

    bool getShowCancel() const { return showCancel_; }
    // Lays the dialog out at once.
    void setShowCancel(const bool& value);
    bool getPercentMode() const { return percentMode_; }
    // Takes effect at the next update or layout.
    void setPercentMode(const bool& value) { percentMode_ = value; }
    bool getBarAnimationForTesting() const;
    void setBarAnimation(const bool& value);
    void setOnCancel(CancelCallback callback) { onCancel_ = std::move(callback); }
    CancelCallback getOnCancel() const { return onCancel_; }

    GuiWidgetButton* getCancelButton() const { return cancelButton_; }
    GuiWidgetLabel* getLabel() const { return textLabel_; }
    GuiWidgetProgressBar* getBar() const { return progressBar_; }
    // "n%" of the value within the range in percent mode, else "".
    std::string percentText() const;

private:
    void layout();
    static void onCancelButton(GuiWidgetButton* button, GuiEvent& event);

    bool showCancel_ = false;
    GuiWidgetButton* cancelButton_ = nullptr;
    GuiWidgetLabel* textLabel_ = nullptr;
    CancelCallback onCancel_;
    GuiWidgetProgressBar* progressBar_ = nullptr;
    bool percentMode_ = false;
};

} // namespace CVAClient
