// The pet menu as the loader leaves it on a 1024 x 768 interface: its bar of
// three buttons, its show that waits for a pet action from the server, the
// loader's commands, buttons outside the menu and the colour cycle.

#include "gui_loaded_menus_fixture.h"

#include "client/config/action_slots.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_menu_pet.h"
#include "client/stretch/vudavir_evod.h"

namespace {

using namespace CVAClient;
namespace wire = testsupport::wire;

// Works on the menu that the loader built and filled, reached through the global pointer. Tests
// raise the pet flag directly or by a delivered action segment, then click and read the commands
// collected in chat_.
class GuiWindowMenuPetTest : public guitest::LoadedMenusFixture {
protected:
    void SetUp() override
    {
        LoadedMenusFixture::SetUp();
        menu_ = Gui::MenuPet;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use menu_ without checking it again.
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override
    {
        // The action list is global, so records left there by a delivered segment would carry over
        // into the next test.
        free_records(playerActions);
        LoadedMenusFixture::TearDown();
    }

    // The server's action segment (44) for a psion of that name.
    static std::string actionSegment(const std::string& name)
    {
        // Six 16-bit numbers come first and the name fills the rest. Only the name differs between
        // the segments sent here, so it alone decides whether the action counts as one that makes
        // a pet.
        return wire::segment(44, wire::u16(9) + wire::u16(1) + wire::u16(5) + wire::u16(1) + wire::u16(3)
                                     + wire::u16(0) + name);
    }

    GuiWindowMenuPet* menu_ = nullptr;
};

// The bar's width is three buttons of 32, two gaps of 3 and two margins of 2, which makes 106. Its
// height is 32 + 2 + 2 = 36.
TEST_F(GuiWindowMenuPetTest, ThreeSquareButtonsInABarNearTheTopRightCorner)
{
    EXPECT_TRUE(menu_->isBuilt());
    EXPECT_EQ(menu_->getTitle(), "");
    EXPECT_EQ(std::make_pair(menu_->getWidth(), menu_->getHeight()), std::make_pair(106, 36));
    EXPECT_EQ(std::make_pair(menu_->getX(), menu_->getY()), std::make_pair(850, 21));
    EXPECT_FALSE(menu_->getBlocksGameInput());
    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
        // Buttons are 35 apart: 2, 2 + 35 = 37 and 2 + 70 = 72.
        int x;
    };
    const Row rows[] = {
        {"btnStay", "Stay", "Stay\nLet your pet stay on current position.\n/stay\nSHIFT+J", 2},
        {"btnGuard", "Grd", "Guard\nLet your pet guard the selected target.\n/guard\nSHIFT+G", 37},
        {"btnKill", "Kill",
         "Kill\nLet your pet attack the selected target.\nIf the pet itself is selected, it will selfdestruct.\n"
         "/kill\nSHIFT+K",
         72},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWidgetButton* button = menu_->getButton(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), menu_);
        EXPECT_EQ(button->getText(), row.caption);
        EXPECT_EQ(button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(button->getTooltip()->getWrapWidth(), 400);
        EXPECT_EQ(std::make_pair(button->getX(), button->getY()), std::make_pair(row.x, 2));
        EXPECT_EQ(std::make_pair(button->getWidth(), button->getHeight()), std::make_pair(32, 32));
    }
    // The count covers the whole interface, so a second build that made a widget anywhere, even
    // outside the menu, would be noticed.
    const unsigned long long widgets = Gui::countWidgets;
    menu_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
}

// Hidden until the server gives the player an action that makes a pet.
TEST_F(GuiWindowMenuPetTest, ItShowsOnlyOnceThePlayerHasAPetAction)
{
    menu_->show();
    // Showing the HUD panel must not get round the missing pet action either.
    setHudPanelVisible(true);
    EXPECT_FALSE(menu_->isVisible());

    // An action arrives, but one that makes no pet, so the menu still refuses to show.
    deliver({actionSegment("LASER SHOT")});
    menu_->show();
    EXPECT_FALSE(menu_->isVisible());

    deliver({actionSegment("SUMMON DRONE")});
    EXPECT_EQ(pet_actions_flag, 1);
    menu_->show();
    EXPECT_TRUE(menu_->isVisible());
    // The bar appears without becoming the active window, unlike the main menu, which activates
    // when shown.
    EXPECT_NE(Current::active, menu_);
    // With a pet action, show works as a toggle, so a second call hides the bar again.
    menu_->show();
    EXPECT_FALSE(menu_->isVisible());
    setHudPanelVisible(true);
    EXPECT_TRUE(menu_->isVisible());

    // A new game state forgets the pet: the shown menu stays until hidden,
    // and shows no more.
    pet_actions_flag = 0;
    // Without the flag, show returns the menu to neither state: a visible bar is not toggled off
    // here, and a hidden one is not brought back below.
    menu_->show();
    EXPECT_TRUE(menu_->isVisible());
    setHudPanelVisible(false);
    EXPECT_FALSE(menu_->isVisible());
    menu_->show();
    EXPECT_FALSE(menu_->isVisible());
}

TEST_F(GuiWindowMenuPetTest, EachButtonRunsItsCommand)
{
    // The flag is raised directly, so this test needs no message from the server.
    pet_actions_flag = 1;
    menu_->show();
    Current::active = menu_;
    for (const auto& [name, line] : {std::pair{"btnGuard", "/guard"}, std::pair{"btnKill", "/kill"},
                                     std::pair{"btnStay", "/stay"}}) {
        SCOPED_TRACE(name);
        chat_.clear();
        click(menu_->getButton(name));
        // Comparing the whole list proves that one command went out and nothing else. The bar
        // stays up after it, ready for the next button.
        EXPECT_EQ(chat_, std::vector<std::string>{line});
        EXPECT_TRUE(menu_->isVisible());
    }
    EXPECT_EQ(guitest::shownDialog(), "");
}

TEST_F(GuiWindowMenuPetTest, WithoutItsActionAButtonWarnsAndTheMenuStays)
{
    pet_actions_flag = 1;
    menu_->show();
    // Only this slot is emptied; the check on the kill action shows that its neighbours keep
    // theirs.
    GuiWindowMenuPet::setOnGuard(nullptr);
    EXPECT_FALSE(GuiWindowMenuPet::getOnGuard());
    EXPECT_TRUE(GuiWindowMenuPet::getOnKill());
    click(menu_->getButton("btnGuard"));
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
    EXPECT_TRUE(menu_->isVisible());
    EXPECT_TRUE(chat_.empty());
}

TEST_F(GuiWindowMenuPetTest, AButtonOfAnotherWindowDoesNothing)
{
    // The callback is taken from its button so that it can be called with widgets it was never
    // attached to.
    const GuiWidgetButton::Callback onClick = menu_->getButton("btnKill")->getOnButtonClick();
    ASSERT_TRUE(onClick);
    // The stray has the same name as a real pet button but belongs to the main menu. The name
    // alone must therefore not be enough to send a command.
    auto* stray = Gui::MenuMain->create<GuiWidgetButton>("btnKill");
    GuiEvent event{sf::Event()};
    onClick(stray, event);
    // A null widget has to be ignored too, without a command or a warning.
    onClick(nullptr, event);
    EXPECT_TRUE(chat_.empty());
    EXPECT_EQ(guitest::shownDialog(), "");
    EXPECT_EQ(GuiWindowMenuPet::fromWidget(stray), nullptr);
    EXPECT_EQ(GuiWindowMenuPet::fromWidget(menu_->getButton("btnKill")), menu_);
}

TEST_F(GuiWindowMenuPetTest, TheBarCyclesThroughTheHuesLikeTheQuickMenu)
{
    pet_actions_flag = 1;
    menu_->show();
    GuiFeatureColorizable* own = menu_->getColorizable();
    // A frame adds 0.1, and 359.95 + 0.1 = 360.05 lies past the full circle. The hue then restarts
    // at exactly 0 instead of keeping the remaining 0.05.
    own->setHue(359.95);
    frame({});
    EXPECT_EQ(own->getHue(), 0.0);
    own->setHue(240.0);
    frame({});
    EXPECT_DOUBLE_EQ(own->getHue(), 240.1);
    const sf::Color colour = GuiWindowMenuPet::cycleColor;
    EXPECT_EQ(colour.a, 255);
    std::vector<GuiWidget*> widgets;
    // The widgets are gathered first and checked afterwards, so that every failure can be traced
    // to a widget's name.
    Gui::forEach(menu_, true, [&widgets](GuiWidget* widget) { widgets.push_back(widget); });
    for (GuiWidget* widget : widgets) {
        SCOPED_TRACE(widget->getName());
        GuiFeatureColorizable* colours = widget->getColorizable();
        EXPECT_EQ(colours->slot(GuiFeatureColorizable::Foreground).colour, colour);
        EXPECT_EQ(colours->slot(GuiFeatureColorizable::Disabled).colour, colour);
        // Only the normal and disabled colours follow the cycle. Hover stays with the theme, so
        // pointing at a button still stands out.
        EXPECT_TRUE(colours->getHoverUseTheme());
    }
}

} // namespace
