#pragma once
// A row of ready-made parts for editing one value: a label, buttons to the
// minimum, one step down, one step up and to the maximum, a slider and a
// text box. Each part is made on first request, named after the row
// ("_label", "_buttonMin", "_buttonDec", "_slider", "_buttonInc",
// "_buttonMax", "_textBox"), and owned by the row's child collection.
// arrange lines the existing parts up from left to right and sizes the row
// around them. The row does not wire the parts to a value: whoever builds
// it connects their callbacks.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;
class GuiWidgetSlider;
class GuiWidgetTextBox;

class GuiWidgetEditable : public GuiWidget {
public:
    explicit GuiWidgetEditable(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetEditable() override;

    // Each makes its part on the first call and returns the same part after.
    GuiWidgetLabel* getLabel();
    GuiWidgetButton* getButtonMin();
    GuiWidgetButton* getButtonDec();
    GuiWidgetSlider* getSlider();
    GuiWidgetButton* getButtonInc();
    GuiWidgetButton* getButtonMax();
    GuiWidgetTextBox* getTextBox();

    // In the order label, minimum, step down, slider, step up, maximum, text
    // box: the first part keeps its x, each next one follows the previous
    // after the horizontal padding and one pixel; the label is centred in a
    // 14-pixel row. The row becomes as wide as its parts and gaps plus 2 and
    // as high as its tallest part plus 2 (2 x 2 without parts).
    void arrange();

    // Empty: the row shows its parts, not itself.
    std::string getDebugText() const override;

private:
    GuiWidgetButton* makeButton(GuiWidgetButton*& slot, const char* suffix, const char* caption);

    GuiWidgetButton* buttonDec_ = nullptr;
    GuiWidgetButton* buttonInc_ = nullptr;
    GuiWidgetButton* buttonMax_ = nullptr;
    GuiWidgetButton* buttonMin_ = nullptr;
    GuiWidgetLabel* label_ = nullptr;
    GuiWidgetSlider* slider_ = nullptr;
    GuiWidgetTextBox* textBox_ = nullptr;
};

} // namespace CVAClient
