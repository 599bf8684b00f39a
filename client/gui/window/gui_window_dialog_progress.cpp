/*
 * Builds, sizes and feeds a dialog with a label, a progress bar and a cancel button, with the
 * geometry worked out in layout(). Both setup and the text-and-value update call build first, so
 * either may be the first call on a fresh dialog; then they write the label and the bar's range.
 * The cancel and percent settings are plain flags that layout and percentText read, so they may be
 * set before the widgets exist. A click on the button reaches a static handler, which finds its
 * dialog through the button's window.
 */
#include "client/gui/window/gui_window_dialog_progress.h"

#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_progress_bar.h"

#include <algorithm>

namespace CVAClient {
namespace {

constexpr std::int32_t baseWidth = 250;

} // namespace

GuiWindowDialogProgress::GuiWindowDialogProgress(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowDialogProgress;
}

GuiWindowDialogProgress::~GuiWindowDialogProgress()
{
    cancelButton_ = nullptr;
    textLabel_ = nullptr;
    progressBar_ = nullptr;
    onCancel_ = nullptr;
}

void GuiWindowDialogProgress::build()
{
    if (built_)
        return;
    updatePosition();
    activateOnShow_ = true;

    textLabel_ = create<GuiWidgetLabel>("lblText");
    textLabel_->setPosition(2, 2);

    progressBar_ = create<GuiWidgetProgressBar>("prgBar");
    progressBar_->setPadding(1);
    progressBar_->setOrientation(Orientation::Horizontal);
    progressBar_->setReverse(false);
    progressBar_->setX(2);
    progressBar_->setHeight(12);

    cancelButton_ = create<GuiWidgetButton>("btnCancel");
    cancelButton_->setText("Cancel");
    cancelButton_->setX(2);
    cancelButton_->setSize(75, 16);
    cancelButton_->setOnButtonClick(&GuiWindowDialogProgress::onCancelButton);

    // Applies a showCancel_ that was set before build: at that time setShowCancel could do no more
    // than store the flag, because layout returns while there is no bar.
    layout();
    built_ = true;
}

std::string GuiWindowDialogProgress::percentText() const
{
    if (!percentMode_ || progressBar_ == nullptr || !progressBar_->hasRanging())
        return {};
    return std::to_string(progressBar_->getRanging()->toPercent()) + "%";
}

void GuiWindowDialogProgress::layout()
{
    if (progressBar_ == nullptr)
        return;
    std::int32_t width = baseWidth;
    // The bar's current width counts as well as the label's, so the dialog grows but does not
    // shrink. A label 300 wide gives width 304 and a bar of 300; with a short text afterwards, 300
    // > 250 gives 304 again.
    if (textLabel_->getWidth() > width)
        width = textLabel_->getWidth() + 4;
    if (progressBar_->getWidth() > width)
        width = progressBar_->getWidth() + 4;
    progressBar_->setY(textLabel_->getY() + textLabel_->getHeight() + 3);
    progressBar_->setWidth(width - 4);
    progressBar_->setText(percentText());
    // With a label 14 high and the bar at 12 this is 46 and the window gets 50; with the button,
    // 16 high, it is 65 and 69.
    std::int32_t height = progressBar_->getHeight() + textLabel_->getHeight() + 20;
    if (showCancel_) {
        cancelButton_->setPosition(progressBar_->getX() + progressBar_->getWidth() - cancelButton_->getWidth(),
                                   progressBar_->getY() + progressBar_->getHeight() + 3);
        cancelButton_->show();
        height = progressBar_->getHeight() + textLabel_->getHeight() + cancelButton_->getHeight() + 23;
    } else {
        cancelButton_->hide();
    }
    resize(width, height + 4, true);
}

void GuiWindowDialogProgress::setup(const std::string& text, const std::int32_t& minimum, const std::int32_t& value,
                                    const std::int32_t& maximum)
{
    build();
    textLabel_->setText(text);
    progressBar_->getRanging()->set<std::int32_t>(minimum, value, maximum, true);
    layout();
}

void GuiWindowDialogProgress::update(const std::string& text, const std::int32_t& value, const bool& relayout)
{
    build();
    textLabel_->setText(text);
    progressBar_->getRanging()->setValue<std::int32_t>(value, true);
    progressBar_->setText(percentText());
    // Without relayout the window and bar keep their size, even if the new text is wider than the
    // old one.
    if (relayout)
        layout();
}

void GuiWindowDialogProgress::setShowCancel(const bool& value)
{
    showCancel_ = value;
    layout();
}

bool GuiWindowDialogProgress::getBarAnimationForTesting() const { return progressBar_ != nullptr && progressBar_->isRunning(); }

void GuiWindowDialogProgress::setBarAnimation(const bool& value)
{
    if (progressBar_ != nullptr)
        progressBar_->setRunning(value);
}

void GuiWindowDialogProgress::onCancelButton(GuiWidgetButton* button, GuiEvent& event)
{
    if (button == nullptr || button->getWindow() == nullptr
        || button->getWindow()->getType() != GuiType::WindowDialogProgress)
        return;
    auto* dialog = static_cast<GuiWindowDialogProgress*>(button->getWindow());
    if (dialog->onCancel_) {
        // The copy keeps the function alive while it runs, even if it replaces onCancel_ or
        // destroys the dialog; nothing touches the dialog after the call. With a callback set,
        // closing is left to the callback.
        const CancelCallback callback = dialog->onCancel_;
        callback(button, event);
        return;
    }
    dialog->close();
}

} // namespace CVAClient
