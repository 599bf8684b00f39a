// The main menu on a 1024 x 768 interface: its column of buttons, its title
// and version labels, its buttons with and without actions, and its
// shortcut keys while it is shown modally.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Each name serves as both widget name and slot name, so installActions fills the slot that the
// button of the same name runs. The order follows the column from top to bottom. A button missing
// here gets no recording slot and isn't clicked by the loop over these names.
const char* const buttonNames[] = {"btnContinue", "btnDiscord", "btnEditorItem", "btnOptions",
                                   "btnAbout",    "btnHelp",    "btnQuit"};

class MainMenuTest : public guitest::GuiFixture {
protected:
    // Runs once for the whole suite, so what it sets up is shared by all the tests below, while
    // the menu itself is built again for each one.
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        // The size is in place before the base SetUp runs, because the expected positions follow
        // from it: (1024 - 204) / 2 = 410 across and (768 - 134) / 2 = 317 down.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        // Both windows are needed by buttons without an action: the warning appears in the dialog,
        // and btnQuit opens the quit window.
        Gui::Dialog->build();
        Gui::Quit->build();
        menu_ = Gui::MenuMain;
        menu_->build();
    }

    // Every slot records its button's name, and whether the menu still
    // showed when it ran.
    void installActions()
    {
        for (const char* name : buttonNames)
            menu_->setSlot(name, [this, name](GuiWidget* pressed, GuiEvent&) {
                // A record is the slot's name followed by the pressed widget's name, or a dash for
                // null. "btnHelp btnHelp" thus proves that the right slot ran and that it was
                // handed the right button.
                ran_.push_back(std::string(name) + (pressed != nullptr ? " " + pressed->getName() : " -"));
                // The flag only ever goes from false to true, so one action that ran with the menu
                // still up is remembered through the rest of a loop.
                shownDuringAction_ = shownDuringAction_ || menu_->isOwnVisible() || Current::modal == menu_;
            });
    }

    // Clicks the button's centre in screen coordinates, with press and release in separate frames.
    // For btnContinue this is x = 410 + 2 + 100 = 512 and y = 317 + 2 + 8 = 327.
    void click(GuiWidgetButton* button)
    {
        const int x = button->getX(true) + button->getWidth() / 2;
        const int y = button->getY(true) + button->getHeight() / 2;
        frame(events::press(x, y));
        frame(events::release(x, y));
    }

    GuiWindowMenuMain* menu_ = nullptr;
    std::vector<std::string> ran_;
    bool shownDuringAction_ = false;
};

// The menu's size comes from its column: 200 plus a margin of 2 on each side gives 204, and the
// last button ends at 116 + 16 = 132, which with the lower margin gives 134.
TEST_F(MainMenuTest, BuildLaysOutSevenButtonsInACentredColumn)
{
    EXPECT_EQ(menu_->getTitle(), "");
    EXPECT_EQ(menu_->getWidth(), 204);
    EXPECT_EQ(menu_->getHeight(), 134);
    EXPECT_EQ(menu_->getX(true), 410);
    EXPECT_EQ(menu_->getY(true), 317);
    EXPECT_TRUE(menu_->getActivateOnShow());
    EXPECT_FALSE(menu_->getDraggable()->isEnabled());

    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
        // Relative to the menu. Rows are 19 apart, a button of 16 and a gap of 3, so the third one
        // sits at 2 + 2 * 19 = 40.
        int y;
    };
    const Row rows[] = {
        {"btnContinue", "Continue", "Continues the game.", 2},
        {"btnDiscord", "Discord", "Join our official discord!", 21},
        {"btnEditorItem", "Item editor", "Show item editor.", 40},
        {"btnOptions", "Options", "Configure game options.", 59},
        {"btnAbout", "About", "About the game.", 78},
        {"btnHelp", "Help", "Show help.", 97},
        {"btnQuit", "Quit", "Closes the game.", 116},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWidgetButton* button = menu_->getButton(row.name);
        // An assertion rather than an expectation, since the lines below dereference the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Gui::findWidget(menu_, row.name), button);
        EXPECT_EQ(button->getText(), row.caption);
        EXPECT_EQ(button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(button->getX(), 2);
        EXPECT_EQ(button->getY(), row.y);
        EXPECT_EQ(button->getWidth(), 200);
        EXPECT_EQ(button->getHeight(), 16);
    }
    // The build creates both labels, empty and disabled, before a header or footer is set.
    for (GuiWidgetLabel* label : {menu_->getHeaderLabel(), menu_->getFooterLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isOwnEnabled());
        EXPECT_EQ(label->getText(), "");
    }

    // A second build makes nothing new.
    const std::string before = guitest::childNames(menu_);
    menu_->build();
    EXPECT_EQ(guitest::childNames(menu_), before);
}

TEST_F(MainMenuTest, HeaderAndFooterAreCentredAboveAndBelowTheMenu)
{
    menu_->setHeader("Corvessa");
    menu_->setFooter("%s (%d.%d @ %d)", "0.5 Beta", 35, 1714, 41);
    GuiWidgetLabel* header = menu_->getHeaderLabel();
    GuiWidgetLabel* footer = menu_->getFooterLabel();
    EXPECT_EQ(menu_->getHeaderForTesting(), "Corvessa");
    EXPECT_EQ(menu_->getFooterForTesting(), "0.5 Beta (35.1714 @ 41)");
    // The text's width depends on the font, so the expected position is worked out from the
    // measured width. The centre is 204 / 2 = 102; a label 61 wide starts at 102 - 30 = 72, not at
    // 71 as halving the difference of 143 would give.
    ASSERT_GT(header->getWidth(), 0);
    // Both halves rounded down.
    EXPECT_EQ(header->getX(), 102 - header->getWidth() / 2);
    EXPECT_EQ(header->getY(), -15);
    EXPECT_EQ(footer->getX(), 102 - footer->getWidth() / 2);
    // Positions are relative to the menu, so the footer starts 5 below its height of 134, and the
    // header's negative position lies above its top edge.
    EXPECT_EQ(footer->getY(), 139);

    // Before the build there is nothing to set.
    auto* unbuilt = Gui::create<GuiWindowMenuMain>("unbuilt", "");
    // The labels come from the build, so a format set earlier is dropped and both getters answer
    // with an empty text.
    unbuilt->setHeaderFormat("%s", "Title");
    EXPECT_EQ(unbuilt->getHeaderForTesting(), "");
    EXPECT_EQ(unbuilt->getFooterForTesting(), "");
}

TEST_F(MainMenuTest, ButtonsHideTheMenuThenRunTheirAction)
{
    installActions();
    for (const char* name : buttonNames) {
        SCOPED_TRACE(name);
        // Emptied for each button, so the comparison below also fails if an action runs twice or a
        // neighbour's runs as well.
        ran_.clear();
        menu_->showModal();
        click(menu_->getButton(name));
        EXPECT_EQ(ran_, std::vector<std::string>{std::string(name) + " " + name});
        EXPECT_FALSE(menu_->isOwnVisible());
        EXPECT_EQ(Current::modal, nullptr);
        // The button was just clicked and is now hidden with its menu, so it must not hold on to
        // the focus.
        EXPECT_FALSE(menu_->getButton(name)->isFocused());
    }
    EXPECT_FALSE(shownDuringAction_);
}

// Without installActions the slots are empty. Continue then just closes the menu, Quit falls back
// to the quit window, and the other five warn; the menu hides in every case.
TEST_F(MainMenuTest, ButtonsWithoutActions)
{
    struct Row {
        const char* name;
        std::string dialog;
        bool quitWindow;
    };
    const std::string warning = "Button not assigned! | Warning | no owner";
    const Row rows[] = {
        {"btnContinue", "", false}, {"btnDiscord", warning, false}, {"btnEditorItem", warning, false},
        {"btnOptions", warning, false}, {"btnAbout", warning, false}, {"btnHelp", warning, false},
        {"btnQuit", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        menu_->showModal();
        click(menu_->getButton(row.name));
        EXPECT_FALSE(menu_->isOwnVisible());
        EXPECT_EQ(guitest::shownDialog(), row.dialog);
        EXPECT_EQ(Gui::Quit->isModal(), row.quitWindow);
        // Both are hidden before the next row, otherwise a warning or a modal quit window from
        // this row would be taken for the next one's result.
        Gui::Dialog->hide();
        Gui::Quit->hide();
    }
}

TEST_F(MainMenuTest, ShortcutReleasesActAsTheirButtons)
{
    installActions();
    struct Row {
        int key;
        const char* ran;
    };
    // Escape and C both act as Continue. Each record names the button twice, so a shortcut must
    // hand its slot the same widget as a click would.
    const Row rows[] = {
        {sf::Keyboard::A, "btnAbout btnAbout"},       {sf::Keyboard::C, "btnContinue btnContinue"},
        {sf::Keyboard::Escape, "btnContinue btnContinue"}, {sf::Keyboard::I, "btnEditorItem btnEditorItem"},
        {sf::Keyboard::O, "btnOptions btnOptions"},   {sf::Keyboard::Q, "btnQuit btnQuit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ran);
        ran_.clear();
        menu_->showModal();
        frame(events::keyPressed(row.key));
        EXPECT_TRUE(ran_.empty()) << "a key going down does nothing";
        EXPECT_TRUE(menu_->isModal());
        // The action belongs to the release, so the menu has to survive the key going down and
        // close in this frame.
        frame(events::keyReleased(row.key));
        EXPECT_EQ(ran_, std::vector<std::string>{row.ran});
        EXPECT_FALSE(menu_->isOwnVisible());
        EXPECT_EQ(Current::modal, nullptr);
    }

    // Any other key leaves the menu open and runs nothing.
    ran_.clear();
    menu_->showModal();
    frame(events::keyReleased(sf::Keyboard::X));
    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(menu_->isModal());
    // Hidden by hand, since the ignored key left the menu modal.
    menu_->hide();
}

TEST_F(MainMenuTest, EscapeOpensTheMenuAndEscapeClosesIt)
{
    // The release that opens the menu must not also close it in the same frame, which is why the
    // modal state is checked before the second release.
    frame(events::keyReleased(sf::Keyboard::Escape));
    EXPECT_TRUE(menu_->isModal());
    frame(events::keyReleased(sf::Keyboard::Escape));
    EXPECT_FALSE(menu_->isOwnVisible());
    EXPECT_EQ(Current::modal, nullptr);
    // The quit window can open again: nothing holds the screen.
    Gui::Quit->showModal();
    EXPECT_TRUE(Gui::Quit->isModal());
    Gui::Quit->hide();
}

TEST_F(MainMenuTest, ShortcutsNeedTheMenuActiveOrModal)
{
    installActions();
    menu_->show();
    // Showing activates this menu, so it has to be made inactive afterwards. Being visible is then
    // not enough for Q to run btnQuit or hide the menu.
    menu_->setActive(false);
    frame(events::keyReleased(sf::Keyboard::Q));
    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(menu_->isOwnVisible());
    menu_->hide();
}

TEST_F(MainMenuTest, TheClassWideSettersActOnTheInterfacesMenu)
{
    int about = 0;
    GuiWindowMenuMain::setOnAbout([&about](GuiWidget*, GuiEvent&) { ++about; });
    GuiEvent event;
    menu_->doAbout(menu_->getButton("btnAbout"), event);
    EXPECT_EQ(about, 1);
    // Setting null empties the slot, which also drops the lambda holding a reference to the local
    // counter.
    GuiWindowMenuMain::setOnAbout(nullptr);
    EXPECT_FALSE(menu_->hasSlot("btnAbout"));
}

} // namespace
