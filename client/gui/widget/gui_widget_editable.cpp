/*
 * Lines up optional parts, a label, buttons, a slider and a text box, in a single row. A getter
 * creates its part as a child on the first call and returns the same one afterwards, so merely
 * asking for a part adds it to the row. arrange places the parts that exist and sizes the widget
 * around them; it must be called again after a part is added or changes size.
 */
#include "client/gui/widget/gui_widget_editable.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_text_box.h"

#include <algorithm>

namespace CVAClient {

GuiWidgetEditable::GuiWidgetEditable(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getCollectable()->setEnabled(true);
    setEnabled(true, false);
    setPadding(1);
    type_ = GuiType::WidgetEditable;
    setVisible(true, false);
}

GuiWidgetEditable::~GuiWidgetEditable()
{
    // The child collection deletes the parts.
    buttonDec_ = buttonInc_ = buttonMax_ = buttonMin_ = nullptr;
    label_ = nullptr;
    slider_ = nullptr;
    textBox_ = nullptr;
}

// slot is a reference to the member pointer, so the new button is remembered there and the next
// call skips the creation.
GuiWidgetButton* GuiWidgetEditable::makeButton(GuiWidgetButton*& slot, const char* suffix, const char* caption)
{
    if (slot == nullptr) {
        slot = Gui::create<GuiWidgetButton>(name_ + suffix, this);
        slot->setText(caption);
        slot->setSize(16, 14);
    }
    return slot;
}

GuiWidgetLabel* GuiWidgetEditable::getLabel()
{
    if (label_ == nullptr) {
        label_ = Gui::create<GuiWidgetLabel>(name_ + "_label", this);
        label_->autoSize();
    }
    return label_;
}

GuiWidgetButton* GuiWidgetEditable::getButtonMin() { return makeButton(buttonMin_, "_buttonMin", "|<"); }
GuiWidgetButton* GuiWidgetEditable::getButtonDec() { return makeButton(buttonDec_, "_buttonDec", "<"); }
GuiWidgetButton* GuiWidgetEditable::getButtonInc() { return makeButton(buttonInc_, "_buttonInc", ">"); }
GuiWidgetButton* GuiWidgetEditable::getButtonMax() { return makeButton(buttonMax_, "_buttonMax", ">|"); }

GuiWidgetSlider* GuiWidgetEditable::getSlider()
{
    if (slider_ == nullptr) {
        slider_ = Gui::create<GuiWidgetSlider>(name_ + "_slider", this);
        slider_->setSize(100, 14);
    }
    return slider_;
}

GuiWidgetTextBox* GuiWidgetEditable::getTextBox()
{
    if (textBox_ == nullptr) {
        textBox_ = Gui::create<GuiWidgetTextBox>(name_ + "_textBox", this);
        textBox_->setSize(50, 14);
    }
    return textBox_;
}

void GuiWidgetEditable::arrange()
{
    // The array order is the order on screen from left to right, whatever order the parts were
    // created in.
    GuiWidget* const parts[] = {label_, buttonMin_, buttonDec_, slider_, buttonInc_, buttonMax_, textBox_};
    GuiWidget* previous = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (GuiWidget* part : parts) {
        if (part == nullptr)
            continue;
        if (previous != nullptr) {
            // With the padding of 1 set in the constructor the gap is 3: a label 30 wide at x 0
            // puts a following button at 33.
            const std::int32_t gap = paddingLeft_ + paddingRight_ + 1;
            part->setX(previous->getX() + previous->getWidth() + gap);
            width += gap;
        }
        // Centres the label on the 14-pixel height the other parts are created with: a label 10
        // high moves to y 2.
        if (part == label_)
            part->setY((14 - part->getHeight()) / 2);
        width += part->getWidth();
        height = std::max(height, part->getHeight());
        previous = part;
    }
    // The 30-wide label and one 16-wide button make 30 + 3 + 16 = 49, so the widget becomes 51
    // wide. With no parts it shrinks to 2 x 2.
    setSize(width + 2, height + 2);
}

std::string GuiWidgetEditable::getDebugText() const { return ""; }

} // namespace CVAClient
