// The colour slots, the colour by input state and the hue cycle.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;
using Colorizable = GuiFeatureColorizable;

// What a disabled feature reads, and also what an own colour with alpha 0 reads.
const sf::Color transparent(0, 0, 0, 0);

// Gives the eight theme colours the grey values 1 to 8, so that a read from the wrong slot shows
// up as a wrong number.
class GuiColorizable : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The theme is shared by the whole interface, so it is saved here and put back in TearDown
        // for the tests that follow.
        saved_ = Gui::theme;
        Gui::theme.active = sf::Color(1, 1, 1);
        Gui::theme.background = sf::Color(2, 2, 2);
        Gui::theme.defaultColor = sf::Color(3, 3, 3);
        Gui::theme.disabled = sf::Color(4, 4, 4);
        Gui::theme.foreground = sf::Color(5, 5, 5);
        Gui::theme.hover = sf::Color(6, 6, 6);
        Gui::theme.pressed = sf::Color(7, 7, 7);
        Gui::theme.selected = sf::Color(8, 8, 8);
        // Built after the theme is filled, because the slots keep a copy of the theme colours from
        // construction, which SlotReads checks.
        widget_ = Gui::create<GuiWidget>("w", Gui::layer(0));
        widget_->show();
        colours_ = widget_->getColorizable();
    }
    void TearDown() override
    {
        Gui::theme = saved_;
        GuiFixture::TearDown();
    }

    GuiThemeColors saved_;
    GuiWidget* widget_ = nullptr;
    Colorizable* colours_ = nullptr;
};

TEST_F(GuiColorizable, SlotReads)
{
    for (std::size_t index = 0; index < 8; ++index)
        EXPECT_EQ(colours_->read(static_cast<Colorizable::SlotIndex>(index)), transparent) << "disabled " << index;
    colours_->setEnabled(true);
    // The slots are numbered in the order in which SetUp assigns the theme colours, so slot 0
    // reads 1 and slot 7 reads 8.
    for (std::size_t index = 0; index < 8; ++index)
        EXPECT_EQ(colours_->read(static_cast<Colorizable::SlotIndex>(index)).r, index + 1) << index;

    colours_->setHover(sf::Color(90, 90, 90));
    EXPECT_EQ(colours_->getHover(), Gui::theme.hover) << "an own colour waits until the slot stops following";
    colours_->setHoverUseTheme(false);
    EXPECT_EQ(colours_->getHover(), sf::Color(90, 90, 90));

    // Pressed still follows the theme, whose value is 7, yet alpha 0 takes precedence and the red,
    // green and blue of 10 are dropped as well.
    colours_->setPressed(sf::Color(10, 10, 10, 0));
    EXPECT_EQ(colours_->getPressed(), transparent) << "a transparent own colour wins over the theme";

    // Changed after the widget was built, to tell the stored copy from the live theme. Foreground
    // keeps 5 until it follows the theme again and reads 50; selected has refresh on and picks up
    // 60.
    Gui::theme.foreground = sf::Color(50, 50, 50);
    Gui::theme.selected = sf::Color(60, 60, 60);
    colours_->setSelectedUseTheme(false);
    colours_->setSelectedRefresh(true);
    colours_->setForegroundUseTheme(false);
    EXPECT_EQ(colours_->getForeground(), sf::Color(5, 5, 5)) << "no refresh: the colour of construction";
    EXPECT_EQ(colours_->getSelected(), sf::Color(60, 60, 60)) << "refresh copies the new theme colour";
    colours_->setForegroundUseTheme(true);
    EXPECT_EQ(colours_->getForeground(), sf::Color(50, 50, 50));
}

TEST_F(GuiColorizable, TheCurrentColourFollowsStateAndWindow)
{
    EXPECT_EQ(colours_->getCurrent(true, true, true), transparent);
    colours_->setEnabled(true);
    widget_->getAccessible()->setEnabled(true);
    EXPECT_EQ(colours_->getCurrent(true, true, true), Gui::theme.foreground) << "normal";
    widget_->setHover(true);
    widget_->getAccessible()->setMouseMove(MouseMove::Over);
    EXPECT_EQ(colours_->getCurrent(true, true, true), Gui::theme.hover);
    // The mouse is still over the widget, so this shows that pressed goes before hover.
    widget_->getAccessible()->setMouseButton(MouseButton::Down);
    EXPECT_EQ(colours_->getCurrent(true, true, true), Gui::theme.pressed);
    // Hover and button stay set; with state colours off they no longer count.
    colours_->setStateColours(false);
    EXPECT_EQ(colours_->getCurrent(true, true, true), Gui::theme.foreground);

    GuiWindow* back = makeWindow("back", 0, 0, 100, 100);
    GuiWidget* inner = Gui::create<GuiWidget>("inner", back);
    inner->show();
    inner->getColorizable()->setEnabled(true);
    inner->getAccessible()->setEnabled(true);
    inner->setHover(true);
    inner->getAccessible()->setMouseMove(MouseMove::Over);
    // Checked while the window is active, so that the change to the disabled colour below can come
    // only from setActive(false).
    EXPECT_EQ(inner->getColorizable()->getCurrent(true, true, true), Gui::theme.hover);
    back->setActive(false);
    EXPECT_EQ(inner->getColorizable()->getCurrent(true, true, true), Gui::theme.disabled)
        << "a hovered widget of a background window";
}

// Focus reads the active colour, and a value outside the known states falls back to the default
// colour.
TEST_F(GuiColorizable, StatesMapToSlots)
{
    colours_->setEnabled(true);
    const std::pair<Input, sf::Color> rows[] = {
        {Input::Normal, Gui::theme.foreground}, {Input::Hover, Gui::theme.hover},
        {Input::Pressed, Gui::theme.pressed},   {Input::Focus, Gui::theme.active},
        {Input::Disabled, Gui::theme.disabled}, {static_cast<Input>(9), Gui::theme.defaultColor}};
    for (const auto& [state, colour] : rows)
        EXPECT_EQ(colours_->get(state), colour) << static_cast<int>(state);
}

TEST_F(GuiColorizable, HueCycle)
{
    // From 300 a step of 100 would reach 400; the cycle then restarts at 0 and does not carry on
    // at 40.
    const double hues[] = {100, 200, 300, 0, 100};
    for (const double hue : hues) {
        const sf::Color colour = colours_->cycleHue(100);
        EXPECT_EQ(colours_->getHue(), hue);
        EXPECT_EQ(colour.a, 255);
    }
    // Cycling needs no owner widget and starts from hue 0, so one step of 120 degrees lands on
    // pure green.
    Colorizable other(nullptr);
    EXPECT_EQ(other.cycleHue(120), sf::Color(0, 255, 0));
}

TEST_F(GuiColorizable, Conversions)
{
    // Half of 255 is 127.5 and is cut to 127, not rounded up. In the 32-bit word red is the
    // highest byte and alpha the lowest; the 24-bit number has no alpha and becomes opaque.
    EXPECT_EQ(Colorizable::fromTextForTesting("rgba(127,127,127,0.50)"), sf::Color(127, 127, 127, 127));
    EXPECT_EQ(Colorizable::fromRgbaWordForTesting(0), transparent);
    EXPECT_EQ(Colorizable::fromRgbaWordForTesting(0x11223344u), sf::Color(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Colorizable::fromRgbNumberForTesting(0x102030), sf::Color(16, 32, 48, 255));
    EXPECT_EQ(Colorizable::toText(sf::Color(16, 32, 48), 0), "#102030");
}

} // namespace
