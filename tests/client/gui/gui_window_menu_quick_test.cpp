// The quick menu as the loader leaves it on a 1024 x 768 interface: its
// trigger and the pop-up's grid, the road from "QM" to a button's action,
// the handler's paths, the buttons that find no menu, the class-wide
// setters and the colour cycle.

#include "gui_loaded_menus_fixture.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/gui/window/gui_windows.h"

#include <cmath>

namespace {

using namespace CVAClient;

// Holds the two halves of the quick menu: the small window with its trigger, and the pop-up panel
// with the buttons. The panel is not a child of the window, so it needs a pointer and a search of
// its own.
class GuiWindowMenuQuickTest : public guitest::LoadedMenusFixture {
protected:
    void SetUp() override
    {
        LoadedMenusFixture::SetUp();
        menu_ = Gui::MenuQuick;
        ASSERT_NE(menu_, nullptr);
        reactor_ = menu_->getReactor();
        ASSERT_NE(reactor_, nullptr);
    }

    // Searches below the pop-up, not the menu. The result is null when no widget has that name or
    // when the one found is not a button, so callers with a doubtful name must check it.
    GuiWidgetButton* popupButton(const std::string& name) const
    {
        return dynamic_cast<GuiWidgetButton*>(Gui::findWidget(reactor_, name));
    }

    // The menu shown, its pop-up opened by a click on "QM".
    void openPopup()
    {
        // Tests call this several times while the menu stays up, and the check keeps show from
        // being called on a visible menu. They see to it that the pop-up is closed before the next
        // call.
        if (!menu_->isVisible())
            menu_->show();
        click(menu_->getActor());
    }

    GuiWindowMenuQuick* menu_ = nullptr;
    GuiWidgetPanel* reactor_ = nullptr;
};

// The window is just large enough for its trigger: 28 plus a margin of 2 on each side makes 32.
TEST_F(GuiWindowMenuQuickTest, TheTriggerSitsInASmallSquareNearTheBottomRightCorner)
{
    EXPECT_TRUE(menu_->isBuilt());
    EXPECT_EQ(menu_->getTitle(), "");
    EXPECT_EQ(menu_->getWidth(), 32);
    EXPECT_EQ(menu_->getHeight(), 32);
    EXPECT_EQ(menu_->getX(), 987);
    EXPECT_EQ(menu_->getY(), 645);
    EXPECT_FALSE(menu_->getBlocksGameInput());

    GuiWidgetPicker* picker = menu_->getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getName(), "pckMenu");
    EXPECT_EQ(picker->getParent(), menu_);
    EXPECT_EQ(std::make_pair(picker->getX(), picker->getY()), std::make_pair(2, 2));
    // The picker has both its button and its pop-up by the time the loader is done.
    EXPECT_TRUE(picker->isComplete());
    GuiWidgetButton* actor = menu_->getActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getName(), "btnActor");
    EXPECT_EQ(actor->getParent(), picker);
    EXPECT_EQ(actor->getText(), "QM");
    EXPECT_EQ(actor->getTooltip()->getText(), "Quick menu");
    EXPECT_EQ(std::make_pair(actor->getWidth(), actor->getHeight()), std::make_pair(28, 28));
    EXPECT_EQ(std::make_pair(picker->getWidth(), picker->getHeight()), std::make_pair(28, 28));

    EXPECT_EQ(reactor_->getName(), "GuiWindowMenuQuickReactor");
    // The panel hangs on an interface layer instead of the menu, so it can be 211 x 176 although
    // the window measures only 32 x 32.
    EXPECT_EQ(reactor_->getParent(), Gui::layer(2));
    EXPECT_EQ(std::make_pair(reactor_->getWidth(), reactor_->getHeight()), std::make_pair(211, 176));
    EXPECT_FALSE(reactor_->isOwnVisible());

    // Also catches a second pop-up, which would not appear among the menu's own children.
    const unsigned long long widgets = Gui::countWidgets;
    menu_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
}

// Cells are 35 apart in both directions, a button of 32 and a gap of 3, starting at 2. The fourth
// column is thus at 2 + 3 * 35 = 107. The rows hold 4, 6, 6, 1 and 6 buttons, 23 together.
TEST_F(GuiWindowMenuQuickTest, ThePopupHoldsTwentyThreeButtonsInFiveRows)
{
    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
        int x;
        int y;
    };
    const Row rows[] = {
        {"btnDeveloperEditorItem", "ItEd", "Developer: Item editor", 2, 2},
        {"btnDeveloperFPS", "FPS", "Developer: FPS (CTRL+SHIFT+F)", 37, 2},
        {"btnDeveloperPerformance", "Perf", "Developer: Performance (CTRL+SHIFT+P)", 72, 2},
        {"btnDeveloperWatcher", "Wtch", "Developer: Watcher (CTRL+SHIFT+W)", 107, 2},
        {"btnFabricate", "Fab", "Fabricate: Menu", 2, 37},
        {"btnFabricateCombine", "Cmb", "Fabricate: Combine", 37, 37},
        {"btnFabricateConduit", "Cndt", "Fabricate: Conduit", 72, 37},
        {"btnFabricateEnchant", "Echt", "Fabricate: Enchant", 107, 37},
        {"btnFabricateSalvage", "Slvg", "Fabricate: Salvage", 142, 37},
        {"btnFabricateUpgrade", "Upgr", "Fabricate: Upgrade", 177, 37},
        {"btnPlayerLocker", "Lckr", "Player: Locker", 2, 72},
        {"btnPlayerMap", "Map", "Player: Map", 37, 72},
        {"btnPlayerPet", "Pet", "Player: Pet control", 72, 72},
        {"btnPlayerPsi", "Psi", "Player: Psion list", 107, 72},
        {"btnPlayerStatus", "Sts", "Player: Status", 142, 72},
        {"btnPlayerTrain", "Trn", "Player: Train skills", 177, 72},
        {"btnToolCalculator_", "Calc", "Tool: Calculator", 2, 107},
        {"btnSystemHelp", "Help", "System: Help", 2, 142},
        {"btnSystemLauncher", "Lchr", "System: Launcher", 37, 142},
        {"btnSystemMenuMain", "Mnu", "System: Main menu", 72, 142},
        {"btnSystemOptions", "Opts", "System: Options", 107, 142},
        {"btnSystemQuickref", "QRef", "System: Quick reference", 142, 142},
        {"btnSystemQuit", "Quit", "System: Quit game", 177, 142},
    };
    // Collects the names in table order, parted by single spaces, to compare with the panel's
    // children. The loop alone would miss an extra button or a changed order.
    std::string names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        names += (names.empty() ? "" : " ") + std::string(row.name);
        GuiWidgetButton* button = popupButton(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), reactor_);
        EXPECT_EQ(button->getText(), row.caption);
        EXPECT_EQ(button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(std::make_pair(button->getX(), button->getY()), std::make_pair(row.x, row.y));
        EXPECT_EQ(std::make_pair(button->getWidth(), button->getHeight()), std::make_pair(32, 32));
        // Every button's name is a slot the loader filled.
        EXPECT_TRUE(menu_->hasSlot(row.name));
    }
    EXPECT_EQ(guitest::childNames(reactor_), names);
    GuiWidgetButton* quit = popupButton("btnSystemQuit");
    // The outermost button ends at 177 + 32 = 209 and 142 + 32 = 174. A margin of 2 on each side
    // then gives the panel's 211 x 176.
    EXPECT_EQ(quit->getX() + quit->getWidth(), 209);
    EXPECT_EQ(quit->getY() + quit->getHeight(), 174);
}

// The pop-up opens above "QM", right edges aligned; a button closes it, frees
// the menu's activity, then runs the loader's action.
TEST_F(GuiWindowMenuQuickTest, QmOpensThePopupAndAButtonClosesItBeforeItsAction)
{
    // Both variables start with the value that must not come out, so the test also fails if the
    // action never runs.
    bool shownDuringAction = true;
    GuiWidget* activeDuringAction = menu_;
    // Copied before the slot is replaced, so that the wrapper can look at the state first and then
    // still run the loader's own action.
    const GuiWindowSlots::Slot loaders = GuiWindowMenuQuick::getOnPlayerMap();
    ASSERT_TRUE(loaders);
    GuiWindowMenuQuick::setOnPlayerMap([&](GuiWidget* pressed, GuiEvent& event) {
        shownDuringAction = reactor_->isOwnVisible();
        activeDuringAction = Current::active;
        loaders(pressed, event);
    });

    openPopup();
    EXPECT_TRUE(reactor_->isVisible());
    // The trigger's right edge is at 987 + 2 + 28 = 1017, and 1017 - 211 = 806. The pop-up ends at
    // 470 + 176 = 646, one above the trigger's top at 645 + 2 = 647.
    EXPECT_EQ(std::make_pair(reactor_->getX(), reactor_->getY()), std::make_pair(806, 470));
    EXPECT_EQ(reactor_->getX() + reactor_->getWidth(), menu_->getActor()->getX(true) + 28);

    // Made active by hand, so that the null seen inside the action can only come from the handler
    // letting go of the menu.
    Current::active = menu_;
    click(popupButton("btnPlayerMap"));
    EXPECT_FALSE(shownDuringAction);
    EXPECT_EQ(activeDuringAction, nullptr);
    EXPECT_FALSE(reactor_->isVisible());
    EXPECT_EQ(chat_, std::vector<std::string>{"/map"});
    EXPECT_TRUE(menu_->isVisible());
}

TEST_F(GuiWindowMenuQuickTest, TheHandlerFreesTheMenusActivityOnlyWithoutAModalWindow)
{
    struct Case {
        const char* name;
        bool modal;
        bool menuActive;
        // Tells whether the menu is still active after the call. When it is not, the expected
        // value depends on the start: null if the menu was active, otherwise the other window,
        // untouched.
        bool activeAfterIsMenu;
    };
    // The handler gives up activity only when the menu holds it and no modal window is open. In
    // all three cases the action itself still runs.
    for (const Case& row : {Case{"menu active", false, true, false}, Case{"modal open", true, true, true},
                            Case{"other window active", false, false, false}}) {
        SCOPED_TRACE(row.name);
        chat_.clear();
        GuiWidget* other = Gui::Options;
        // The state is set directly and no window is really shown, which keeps the handler's
        // decision apart from the effects of showing one.
        Current::modal = row.modal ? static_cast<GuiWidget*>(Gui::MenuMain) : nullptr;
        Current::active = row.menuActive ? static_cast<GuiWidget*>(menu_) : other;
        GuiEvent event{sf::Event()};
        menu_->doPlayerMap(popupButton("btnPlayerMap"), event);
        EXPECT_EQ(chat_, std::vector<std::string>{"/map"});
        if (row.activeAfterIsMenu)
            EXPECT_EQ(Current::active, menu_);
        else
            EXPECT_EQ(Current::active, row.menuActive ? nullptr : other);
        // Both pointers are global, so they are cleared before the next case and the teardown.
        Current::modal = nullptr;
        Current::active = nullptr;
    }
}

TEST_F(GuiWindowMenuQuickTest, AButtonWithoutItsActionWarnsAndThrowsNothing)
{
    GuiWindowMenuQuick::setOnFabricate(nullptr);
    EXPECT_FALSE(GuiWindowMenuQuick::getOnFabricate());
    openPopup();
    // The empty slot must be noticed before it is called. The user gets the warning instead, and
    // the pop-up closes just as it does with an action.
    EXPECT_NO_THROW(click(popupButton("btnFabricate")));
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
    EXPECT_FALSE(reactor_->isVisible());
    EXPECT_TRUE(chat_.empty());
}

// The pop-up buttons' click callback finds its menu through the pop-up's
// watch of the picker; any other road does nothing.
TEST_F(GuiWindowMenuQuickTest, AButtonThatFindsNoQuickMenuDoesNothing)
{
    // Taken from a real pop-up button, so that the same callback can be run below on buttons
    // placed elsewhere.
    const GuiWidgetButton::Callback trampoline = popupButton("btnPlayerMap")->getOnButtonClick();
    ASSERT_TRUE(trampoline);

    // Another window's picker with a pop-up of its own.
    auto* otherPicker = Gui::MenuMain->create<GuiWidgetPicker>("pckOther");
    auto* otherTrigger = Gui::MenuMain->create<GuiWidgetButton>("btnOther", otherPicker);
    auto* otherPopup = Gui::create<GuiWidgetPanel>("panOtherPopup", Gui::layer(2));
    // Each init call follows the setter of the part it works on, and open comes last, when both
    // parts are in place. The pop-up must be open for its closing to be visible at the end of the
    // test.
    otherPicker->setButton(otherTrigger);
    otherPicker->initButton();
    otherPicker->setPopup(otherPopup);
    otherPicker->initPopup();
    otherPicker->open();

    auto* unwatched = Gui::create<GuiWidgetPanel>("panUnwatched", Gui::layer(2));
    auto* watchingAButton = Gui::create<GuiWidgetPanel>("panWatchingAButton", Gui::layer(2));
    // This panel does watch something inside the quick menu, but the trigger rather than the
    // picker, so the search has to stop there.
    watchingAButton->getWatchable()->setEnabled(true);
    watchingAButton->getWatchable()->watch(static_cast<GuiWidget*>(menu_->getActor()));
    auto* notAPanel = Gui::create<GuiWidgetButton>("btnNotAPanel", Gui::layer(2));
    notAPanel->getCollectable()->setEnabled(true);

    struct Case {
        const char* name;
        GuiWidget* parent;
    };
    // Each case breaks the road from button to menu at another point: no watch at all, a watch of
    // the wrong kind of widget, a proper picker in the wrong window, and a parent that is no
    // panel.
    for (const Case& row : {Case{"panel without a watch", unwatched}, Case{"watch of a button", watchingAButton},
                            Case{"picker of another window", otherPopup}, Case{"parent no panel", notAPanel}}) {
        SCOPED_TRACE(row.name);
        // Opened again for every case, so that finding it open after the callback means something.
        openPopup();
        // Named like the real map button, so nothing but its place in the interface keeps it from
        // running the map action.
        auto* stray = Gui::create<GuiWidgetButton>("btnPlayerMap", row.parent);
        GuiEvent event{sf::Event()};
        trampoline(stray, event);
        EXPECT_TRUE(chat_.empty());
        EXPECT_EQ(guitest::shownDialog(), "");
        EXPECT_EQ(GuiWindowMenuQuick::fromButton(stray), nullptr);
        // Only a pop-up watching a picker closes: the quick menu's stays open.
        EXPECT_TRUE(reactor_->isOwnVisible());
        // Closed by hand, because the callback left it open and the next round starts with a click
        // on the trigger.
        menu_->getPicker()->close();
    }
    EXPECT_FALSE(otherPopup->isOwnVisible()); // closed on the way, as any picker's
    EXPECT_EQ(GuiWindowMenuQuick::fromButton(nullptr), nullptr);
    // The counterpart to the failures above: a button in the real pop-up does lead to the menu.
    EXPECT_EQ(GuiWindowMenuQuick::fromButton(popupButton("btnPlayerMap")), menu_);
}

TEST_F(GuiWindowMenuQuickTest, TheClassWideSettersFillTheInterfacesMenu)
{
    int calls = 0;
    GuiWindowMenuQuick::setOnPlayerMap([&calls](GuiWidget*, GuiEvent&) { ++calls; });
    GuiEvent event{sf::Event()};
    // The slot runs without a pressed widget, so it can be filled and invoked apart from any
    // button.
    ASSERT_TRUE(menu_->invokeSlot("btnPlayerMap", nullptr, event));
    EXPECT_EQ(calls, 1);
    GuiWindowSlots::Slot copy = GuiWindowMenuQuick::getOnPlayerMap();
    // The getter hands out a copy, so clearing it leaves the menu's own slot filled.
    copy = nullptr;
    EXPECT_TRUE(menu_->hasSlot("btnPlayerMap"));
    GuiWindowMenuQuick::setOnDeveloperProfiler(nullptr);
    EXPECT_FALSE(menu_->hasSlot("onProfiler"));
    GuiWindowMenuQuick::setOnSystemAbout([&calls](GuiWidget*, GuiEvent&) { calls += 10; });
    // The pop-up has no about button, so the action is reached by its handler. It adds 10 to the
    // earlier 1, and a total of 11 shows that the map action did not run again.
    menu_->doSystemAbout(nullptr, event);
    EXPECT_EQ(calls, 11);

    // After unloading there is no quick menu. The setter then has nothing to fill and the getter
    // answers with an empty slot, both without failing. The fixture's own pointers keep their old
    // addresses and are not used from here on.
    GuiLoader::Unload();
    ASSERT_EQ(Gui::MenuQuick, nullptr);
    GuiWindowMenuQuick::setOnPlayerMap([&calls](GuiWidget*, GuiEvent&) { ++calls; });
    EXPECT_FALSE(GuiWindowMenuQuick::getOnPlayerMap());
}

TEST_F(GuiWindowMenuQuickTest, EveryNormalAndDisabledColourFollowsTheHue)
{
    menu_->show();
    GuiFeatureColorizable* own = menu_->getColorizable();
    // One step of 0.1 leads to 360.05, past the limit, so the hue drops to 0, which is pure red.
    own->setHue(359.95);
    frame({});
    EXPECT_EQ(own->getHue(), 0.0); // not 0.05
    EXPECT_EQ(GuiWindowMenuQuick::cycleColor, sf::Color(255, 0, 0, 255));

    own->setHue(359.9);
    // Here the step lands on 360 exactly. Only values above 360 wrap, so this one lasts a frame,
    // and the next step to 360.1 brings it back to 0.
    frame({});
    EXPECT_EQ(own->getHue(), 360.0); // kept for this frame
    frame({});
    EXPECT_EQ(own->getHue(), 0.0);

    own->setHue(120.0);
    frame({});
    const sf::Color colour = GuiWindowMenuQuick::cycleColor;
    // A hue near 120 must not give red, which proves that the colour really follows the hue and
    // was not left from the wrap above.
    EXPECT_NE(colour, sf::Color(255, 0, 0, 255));
    std::vector<GuiWidget*> widgets;
    Gui::forEach(menu_, true, [&widgets](GuiWidget* widget) { widgets.push_back(widget); });
    // The pop-up is walked separately, since walking the menu does not reach a panel on another
    // layer.
    Gui::forEach(reactor_, true, [&widgets](GuiWidget* widget) { widgets.push_back(widget); });
    EXPECT_GE(widgets.size(), 27u); // window, picker, trigger, pop-up, 23 buttons
    for (GuiWidget* widget : widgets) {
        SCOPED_TRACE(widget->getName());
        GuiFeatureColorizable* colours = widget->getColorizable();
        EXPECT_EQ(colours->slot(GuiFeatureColorizable::Foreground).colour, colour);
        EXPECT_EQ(colours->slot(GuiFeatureColorizable::Disabled).colour, colour);
        // The cycle's colour takes effect only where the theme is switched off, so both flags are
        // checked along with the colours. Hover and pressed keep the theme.
        EXPECT_FALSE(colours->getForegroundUseTheme());
        EXPECT_FALSE(colours->getDisabledUseTheme());
        EXPECT_TRUE(colours->getHoverUseTheme());
        EXPECT_TRUE(colours->getPressedUseTheme());
    }
}

// Ten thousand frames of both menus: the hue wraps about every 3600 frames,
// never passes 360, and every colour is opaque.
TEST_F(GuiWindowMenuQuickTest, TheHueOfBothMenusWrapsAndStaysOpaque)
{
    // The pet menu refuses to show without this flag, and both menus are meant to be visible here.
    pet_actions_flag = 1;
    Gui::MenuPet->show();
    menu_->show();
    ASSERT_TRUE(Gui::MenuPet->isVisible());
    for (GuiWindow* window : {static_cast<GuiWindow*>(menu_), static_cast<GuiWindow*>(Gui::MenuPet)}) {
        SCOPED_TRACE(window->getName());
        GuiFeatureColorizable* own = window->getColorizable();
        int wraps = 0;
        double highest = 0.0;
        bool opaque = true;
        // At 0.1 a step, 10000 steps cover about 1000 degrees. That is two full turns and most of
        // a third, hence the two wraps expected below.
        for (int step = 0; step < 10000; ++step) {
            const double before = own->getHue();
            // Calls the window's own step directly, so each pass moves just this menu's hue and
            // ten thousand passes need no full frames.
            window->execute(0.016f);
            if (own->getHue() < before)
                ++wraps;
            highest = std::max(highest, own->getHue());
            // Once false it stays false, so a single see-through frame among the ten thousand
            // fails the test.
            opaque = opaque && own->slot(GuiFeatureColorizable::Foreground).colour.a == 255;
        }
        EXPECT_EQ(wraps, 2);
        EXPECT_LE(highest, 360.0);
        // The lower bound proves that the hue comes close to the full circle before it wraps, so
        // restarting too early would fail as well.
        EXPECT_GT(highest, 359.8);
        EXPECT_TRUE(opaque);
    }
}

// Actions that open a modal window or hide the quick menu run after the
// pop-up closed, and leave nothing dangling.
TEST_F(GuiWindowMenuQuickTest, ActionsThatOpenModalWindowsOrHideTheMenuLeaveNothingOpen)
{
    for (const char* name : {"btnSystemMenuMain", "btnSystemQuit"}) {
        SCOPED_TRACE(name);
        openPopup();
        click(popupButton(name));
        EXPECT_FALSE(reactor_->isVisible());
        ASSERT_NE(Current::modal, nullptr);
        // The action left its window modal. It is hidden so that the next round's click can reach
        // the trigger.
        static_cast<GuiWindow*>(Current::modal)->hide();
    }
    // The action hides the very menu whose button is still being handled, so the code after the
    // slot call must cope with a hidden menu.
    GuiWindowMenuQuick::setOnPlayerLocker([](GuiWidget*, GuiEvent&) { Gui::MenuQuick->hide(); });
    openPopup();
    click(popupButton("btnPlayerLocker"));
    EXPECT_FALSE(menu_->isVisible());
    EXPECT_FALSE(reactor_->isVisible());
    // One more frame runs after everything closed, so that anything still pointing at the hidden
    // menu or its pop-up would be used here.
    frame({});
}

} // namespace
