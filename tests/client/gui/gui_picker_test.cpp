// The pickers: the colour picker's parts and sizes, its colour through the
// sliders and the preview cell, the pop-up's place at the screen's edges,
// opening and closing with the mouse, and the pop-up's life with its picker.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace pickerEvents = testsupport::events;

class GuiPickerTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui::setSize(1024, 704);
    }

    static std::vector<GuiWidgetPanel*> popups()
    {
        std::vector<GuiWidgetPanel*> found;
        for (GuiWidget* child : Gui::layer(2)->getCollectable()->getChildren())
            if (auto* panel = dynamic_cast<GuiWidgetPanel*>(child))
                found.push_back(panel);
        return found;
    }
};

TEST_F(GuiPickerTest, AColourPickerBuildsItsTriggerAndPopup)
{
    auto* picker = Gui::create<GuiWidgetPickerColor>("pc", Gui::layer(0));
    EXPECT_EQ(picker->getType(), GuiType::WidgetPickerColor);
    EXPECT_EQ(picker->getSize(), std::make_pair(18, 18));
    EXPECT_TRUE(picker->isComplete());
    ASSERT_NE(picker->getMatrix(), nullptr);
    EXPECT_EQ(picker->getMatrix()->getName(), "pickerColor_pc_actor");
    EXPECT_EQ(picker->getButton(), picker->getMatrix());

    GuiWidgetPanel* panel = picker->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "pickerColor_pc_reactor");
    EXPECT_EQ(panel->getParent(), Gui::layer(2));
    EXPECT_FALSE(panel->isOwnVisible());
    EXPECT_EQ(panel->getWatchable()->getType(), Watch::Widget);
    EXPECT_EQ(panel->getWatchable()->getSubject(), static_cast<const void*>(static_cast<GuiWidget*>(picker)));
    const std::string p = "pickerColor_pc_";
    EXPECT_EQ(guitest::childNames(panel),
              p + "lblRedKey " + p + "sldRed " + p + "lblRedValue " + p + "lblGreenKey " + p + "sldGreen " + p
                  + "lblGreenValue " + p + "lblBlueKey " + p + "sldBlue " + p + "lblBlueValue " + p + "lblAlphaKey "
                  + p + "sldAlpha " + p + "lblAlphaValue");
    const std::vector<GuiWidgetSlider*> sliders = {picker->getSliderRed(), picker->getSliderGreen(),
                                                   picker->getSliderBlue(), picker->getSliderAlpha()};
    std::vector<int> ys;
    for (GuiWidgetSlider* slider : sliders) {
        EXPECT_EQ(slider->getSize(), std::make_pair(260, 11));
        EXPECT_EQ(slider->getX(), 54);
        ys.push_back(slider->getY());
        EXPECT_EQ(slider->getRanging()->getNumberType(), Number::Int);
        EXPECT_EQ(slider->getRanging()->getMinimum<int>(), 0);
        EXPECT_EQ(slider->getRanging()->getMaximum<int>(), 255);
    }
    EXPECT_EQ(ys, (std::vector<int>{2, 15, 28, 41}));
    EXPECT_EQ(panel->getSize(), std::make_pair(343, 54));
    // Magenta until told otherwise.
    EXPECT_EQ(picker->getColor(), sf::Color(255, 0, 255, 255));
    EXPECT_EQ(picker->getMatrix()->getCells().front(), sf::Color(255, 0, 255, 255).toInteger());
}

TEST_F(GuiPickerTest, TheColourGoesThroughTheSlidersAndThePreview)
{
    auto* picker = Gui::create<GuiWidgetPickerColor>("pc", Gui::layer(0));
    std::vector<sf::Color> reported;
    picker->setOnPickerColorChange([&reported](GuiWidgetPickerColor*, const sf::Color& c) { reported.push_back(c); });
    const sf::Color chosen(10, 20, 30, 40);
    picker->setColor(chosen);
    EXPECT_EQ(reported, std::vector<sf::Color>(4, chosen));
    EXPECT_EQ(picker->getSliderRed()->getRanging()->getValue<int>(), 10);
    EXPECT_EQ(picker->getSliderGreen()->getRanging()->getValue<int>(), 20);
    EXPECT_EQ(picker->getSliderBlue()->getRanging()->getValue<int>(), 30);
    EXPECT_EQ(picker->getSliderAlpha()->getRanging()->getValue<int>(), 40);
    EXPECT_EQ(picker->getDebugText(), "[pickerColor=\"pc\" r=10 g=20 b=30 a=40]");

    reported.clear();
    picker->getSliderGreen()->getRanging()->setValue<int>(128, true);
    EXPECT_EQ(picker->getColor(), sf::Color(10, 128, 30, 40));
    EXPECT_EQ(picker->getMatrix()->getCells().front(), sf::Color(10, 128, 30, 40).toInteger());
    EXPECT_EQ(reported, std::vector<sf::Color>{sf::Color(10, 128, 30, 40)});

    // Alpha 0 is a colour like any other.
    picker->setColor(sf::Color(1, 2, 3, 0));
    EXPECT_EQ(picker->getColor(), sf::Color(1, 2, 3, 0));
    // A slider outside any picker's panel changes no picker.
    auto* stray = Gui::create<GuiWidgetSlider>("sldStray", Gui::layer(0));
    stray->getRanging()->set<int>(0, 0, 255, false);
    stray->getRanging()->setOnChange(picker->getSliderRed()->getRanging()->getOnChange());
    stray->getRanging()->setValue<int>(99, true);
    EXPECT_EQ(picker->getColor(), sf::Color(1, 2, 3, 0));

    // The size sets the preview cell and follows the matrix.
    picker->setSize(0, 0);
    EXPECT_EQ(picker->getSize(), std::make_pair(2, 2));
    picker->setWidth(30);
    EXPECT_EQ(picker->getSize(), std::make_pair(32, 2));
}

// Each channel's key label, slider and value label keep the channel's colour
// as their Foreground slot's own, and show the theme's while the slot
// follows it, as every slot does until told otherwise; the chosen colour
// shows in the preview cell whatever the theme.
TEST_F(GuiPickerTest, TheChannelRowsShowTheThemeWhileTheirSlotsFollowIt)
{
    const GuiThemeColors saved = Gui::theme;
    Gui::theme.foreground = sf::Color(250, 250, 60);
    auto* picker = Gui::create<GuiWidgetPickerColor>("pc", Gui::layer(0));
    const struct {
        const char* name;
        sf::Color own;
    } channels[] = {{"Red", sf::Color::Red}, {"Green", sf::Color::Green}, {"Blue", sf::Color::Cyan},
                    {"Alpha", sf::Color::White}};
    for (const auto& channel : channels) {
        for (const std::string& part : {"lbl" + std::string(channel.name) + "Key", "sld" + std::string(channel.name),
                                       "lbl" + std::string(channel.name) + "Value"}) {
            SCOPED_TRACE(part);
            GuiWidget* widget = Gui::findWidget(picker->getPanel(), "pickerColor_pc_" + part);
            ASSERT_NE(widget, nullptr);
            GuiFeatureColorizable* colours = widget->getColorizable();
            EXPECT_TRUE(colours->getForegroundUseTheme());
            EXPECT_EQ(colours->slot(GuiFeatureColorizable::Foreground).colour, channel.own);
            EXPECT_EQ(colours->getForeground(), sf::Color(250, 250, 60));
        }
    }
    // A theme changed later reaches them too.
    Gui::theme.foreground = sf::Color(1, 2, 3);
    EXPECT_EQ(picker->getSliderRed()->getColorizable()->getForeground(), sf::Color(1, 2, 3));
    picker->getSliderBlue()->getRanging()->setValue<int>(77, true);
    EXPECT_EQ(picker->getMatrix()->getCells().front(), sf::Color(255, 0, 77, 255).toInteger());
    Gui::theme = saved;
}

TEST_F(GuiPickerTest, ThePopupOpensWhereTheScreenLeavesRoom)
{
    struct Row {
        int x, y;
        int popupX, popupY;
    };
    const Row rows[] = {
        {100, 100, 100, 119},
        {1000, 100, 675, 119},
        {100, 690, 100, 635},
        {1006, 686, 681, 631},
        {0, 0, 0, 19},
        // Wider than the room on either side: held at the screen's left.
        {10, 100, 10, 119},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        auto* picker = Gui::create<GuiWidgetPickerColor>("pcEdge", Gui::layer(0));
        picker->setPosition(row.x, row.y);
        EXPECT_EQ(picker->getPopupPosition(), std::make_pair(row.popupX, row.popupY));
        Gui::destroyQueueAdd(picker);
        Gui::tick(0.016f);
    }
    // A pop-up larger than the screen starts at its corner.
    Gui::setSize(200, 40);
    auto* picker = Gui::create<GuiWidgetPickerColor>("pcSmall", Gui::layer(0));
    picker->setPosition(150, 20);
    EXPECT_EQ(picker->getPopupPosition(), std::make_pair(0, 0));
    // Without its parts a picker places nothing and its handlers do nothing.
    auto* bare = Gui::create<GuiWidgetPicker>("pkBare", Gui::layer(0));
    EXPECT_EQ(bare->getPopupPosition(), std::make_pair(0, 0));
    EXPECT_FALSE(bare->isMouseOverPopup());
    bare->open();
    bare->close();
    EXPECT_EQ(bare->getDebugText(), "{picker:pkBare}");
}

TEST_F(GuiPickerTest, TheMouseOpensAndClosesThePopup)
{
    GuiWindow* window = makeWindow("wndPick", 100, 100, 300, 200);
    auto* picker = Gui::create<GuiWidgetPickerColor>("pc", window);
    picker->setPosition(10, 10);
    auto* other = Gui::create<GuiWidgetButton>("btnOther", window);
    other->setPosition(50, 10);
    other->setSize(40, 14);
    auto* off = Gui::create<GuiWidgetButton>("btnOff", window);
    off->setPosition(100, 10);
    off->setEnabled(false, false);
    std::vector<std::string> calls;
    picker->setOnPickerOpen([&calls](GuiWidget*) { calls.push_back("open"); });
    picker->setOnPickerClose([&calls](GuiWidget*) { calls.push_back("close"); });

    GuiWidget* trigger = picker->getButton();
    const int tx = trigger->getX(true) + 5;
    const int ty = trigger->getY(true) + 5;
    frame(pickerEvents::press(tx, ty));
    frame(pickerEvents::release(tx, ty));
    GuiWidgetPanel* panel = picker->getPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getPosition(), std::make_pair(trigger->getX(true), trigger->getY(true) + 19));
    EXPECT_FALSE(other->isOwnEnabled());
    EXPECT_TRUE(picker->isOwnEnabled());

    // Onto a slider inside the pop-up: it stays open; back onto the
    // pop-up's own ground.
    GuiWidgetSlider* green = picker->getSliderGreen();
    const int px = panel->getX(true) + 1;
    const int py = panel->getY(true) + 1;
    frame(pickerEvents::move(px, py));
    frame(pickerEvents::move(green->getX(true) + 10, green->getY(true) + 3));
    EXPECT_TRUE(panel->isVisible());
    frame(pickerEvents::move(px, py));
    EXPECT_TRUE(panel->isVisible());

    // Out of the pop-up onto the trigger: closed, and only what the opening
    // disabled is enabled again.
    frame(pickerEvents::move(tx, ty));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(other->isOwnEnabled());
    EXPECT_FALSE(off->isOwnEnabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));

    // Straight out of a slider, which raises no leave of the pop-up: the
    // next frame sees the pointer outside and closes it.
    frame(pickerEvents::press(tx, ty));
    frame(pickerEvents::release(tx, ty));
    ASSERT_TRUE(panel->isVisible());
    frame(pickerEvents::move(px, py));
    frame(pickerEvents::move(green->getX(true) + 10, green->getY(true) + 3));
    frame(pickerEvents::move(700, 500));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(other->isOwnEnabled());
    calls.clear();

    // From code, with the callback last.
    picker->open();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(other->isOwnEnabled());
    picker->closePopup();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(other->isOwnEnabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
}

TEST_F(GuiPickerTest, ThePopupDiesWithItsPicker)
{
    GuiWindow* window = makeWindow("wndGone", 100, 100, 300, 200);
    auto* picker = Gui::create<GuiWidgetPickerColor>("pcGone", window);
    picker->open();
    ASSERT_EQ(popups().size(), 1u);
    const std::string popupName = picker->getPanel()->getName();
    // Under AddressSanitizer: nothing names freed memory afterwards.
    Gui::destroyQueueAdd(window);
    Gui::tick(0.016f);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(Gui::findWidget(Gui::layer(2), popupName), nullptr);
    frame(pickerEvents::move(10, 10));
    frame(pickerEvents::move(400, 400));

    // A picker that outlives nothing: the root's shutdown takes both.
    Gui::create<GuiWidgetPickerColor>("pcLeft", Gui::layer(0));
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(GuiPickerTest, TheRegistryMakesPickers)
{
    EXPECT_NE(Gui::cast<GuiWidgetPicker>(Gui::createWidget(GuiType::WidgetPicker, "pkMade", Gui::layer(0))), nullptr);
    GuiWidget* colour = Gui::createWidget(GuiType::WidgetPickerColor, "pcMade", Gui::layer(0));
    ASSERT_NE(Gui::cast<GuiWidgetPickerColor>(colour), nullptr);
    EXPECT_EQ(Gui::debugText(colour), "[pickerColor=\"pcMade\" r=255 g=0 b=255 a=255]");
}

} // namespace
