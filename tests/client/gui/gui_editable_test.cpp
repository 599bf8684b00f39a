// The editable value row: parts made once on request, their captions and
// sizes, and the left-to-right arrangement.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_editable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_text_box.h"

#include <vector>

namespace {

using namespace CVAClient;

// Rows start without parts; each test asks for the ones it needs, because a part's getter is what
// creates it.
class GuiEditableTest : public guitest::GuiFixture {
protected:
    GuiWidgetEditable* makeRow()
    {
        auto* row = Gui::create<GuiWidgetEditable>("edtRow", Gui::layer(0));
        return row;
    }
};

TEST_F(GuiEditableTest, AllSevenPartsLineUp)
{
    GuiWidgetEditable* row = makeRow();
    EXPECT_EQ(row->getPadding().left, 1);
    EXPECT_EQ(row->getType(), GuiType::WidgetEditable);
    // Requested out of order; arranged in the row's own order.
    GuiWidgetTextBox* text = row->getTextBox();
    GuiWidgetButton* max = row->getButtonMax();
    GuiWidgetSlider* slider = row->getSlider();
    GuiWidgetLabel* label = row->getLabel();
    GuiWidgetButton* min = row->getButtonMin();
    GuiWidgetButton* dec = row->getButtonDec();
    GuiWidgetButton* inc = row->getButtonInc();
    row->arrange();

    // Listed in the order expected on screen, so the positions collected below must rise from left
    // to right.
    const std::vector<GuiWidget*> parts = {label, min, dec, slider, inc, max, text};
    std::vector<int> xs;
    for (GuiWidget* part : parts)
        xs.push_back(part->getX());
    // Each part starts 3 pixels after the end of the one before. A button is 16 wide, so 3 + 16 +
    // 3 = 22; the slider is 100 wide, so 41 + 100 + 3 = 144. The label has no text and adds no
    // width, which puts the first button at 3.
    EXPECT_EQ(xs, (std::vector<int>{0, 3, 22, 41, 144, 163, 182}));
    EXPECT_EQ(label->getY(), 3);
    // The text box ends at 182 + 50 = 232, and 2 more pixels give the width of 234.
    EXPECT_EQ(row->getSize(), std::make_pair(234, 16));

    // Part names are built from the row's own name and a suffix, so code that looks parts up by
    // name depends on both.
    EXPECT_EQ(label->getName(), "edtRow_label");
    EXPECT_EQ(min->getName(), "edtRow_buttonMin");
    EXPECT_EQ(text->getName(), "edtRow_textBox");
    EXPECT_EQ(min->getText(), "|<");
    EXPECT_EQ(dec->getText(), "<");
    EXPECT_EQ(inc->getText(), ">");
    EXPECT_EQ(max->getText(), ">|");
    EXPECT_EQ(min->getSize(), std::make_pair(16, 14));
    EXPECT_EQ(slider->getSize(), std::make_pair(100, 14));
    EXPECT_EQ(text->getWidth(), 50);
    EXPECT_GE(text->getHeight(), 14);
    EXPECT_EQ(row->getDebugText(), "");
    // All seven parts are direct children of the row.
    EXPECT_EQ(row->getCollectable()->getChildren().size(), 7u);
}

TEST_F(GuiEditableTest, PartsAreMadeOnceAndArrangeSkipsMissingOnes)
{
    GuiWidgetEditable* row = makeRow();
    GuiWidgetSlider* slider = row->getSlider();
    // The first part present keeps its x when the row is arranged, and the others follow from
    // there; 7 is chosen to show that it is not reset to 0.
    slider->setX(7);
    // The global widget count is remembered so that a second request can be shown to create
    // nothing, besides returning the same pointer.
    const unsigned long long widgets = Gui::countWidgets;
    EXPECT_EQ(row->getSlider(), slider);
    EXPECT_EQ(Gui::countWidgets, widgets);
    GuiWidgetTextBox* text = row->getTextBox();
    row->arrange();
    EXPECT_EQ(slider->getX(), 7);
    EXPECT_EQ(text->getX(), 7 + 100 + 3);

    // A pattern set on the text box afterwards changes nothing in the row.
    text->setRegex("[0-9]*", 8);
    row->arrange();
    EXPECT_EQ(text->getX(), 110);

    // Without parts the row is 2 x 2.
    auto* empty = Gui::create<GuiWidgetEditable>("edtEmpty", Gui::layer(0));
    empty->arrange();
    EXPECT_EQ(empty->getSize(), std::make_pair(2, 2));
    // Creation by type value must yield a real GuiWidgetEditable, since the cast gives null for
    // another type.
    EXPECT_NE(Gui::cast<GuiWidgetEditable>(Gui::createWidget(GuiType::WidgetEditable, "edtMade", Gui::layer(0))),
              nullptr);
}

} // namespace
