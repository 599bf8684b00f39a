// The window base class: its title buttons, sizes, showing and activity,
// placement and position memory, click-to-activate and its debug text.

#include "gui_test_support.h"

#include "client/config/dynamic_groups.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_test_state.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_windows.h"
#include "support/gui_events.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;
namespace events = testsupport::events;

class WindowTest : public GuiFixture {
protected:
    GuiWindow* window(const std::string& name, int width = 200, int height = 100)
    {
        auto* made = Gui::create<GuiWindow>(name, "Title");
        made->resize(width, height, false);
        return made;
    }

    // A text box with a tooltip at (10, 10) of the window.
    GuiWidgetTextBox* boxWithTooltip(GuiWindow* w)
    {
        auto* box = Gui::create<GuiWidgetTextBox>("edt", w);
        box->setSize(100, 20);
        box->setPosition(10, 10);
        box->getTooltip()->setText("Type a name here.");
        return box;
    }

    // The pointer rests on the box until its tooltip shows, or 80 frames.
    void restOn(GuiWidgetTextBox* box)
    {
        const int x = box->getX(true) + 5;
        const int y = box->getY(true) + 5;
        frame(events::move(x, y));
        for (int frames = 0; frames < 80 && Current::tooltip == nullptr; ++frames)
            frame(events::move(x, y));
    }
};

TEST_F(WindowTest, EveryWindowStartsWithItsTwoHiddenTintedTitleButtons)
{
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren()) {
        SCOPED_TRACE(child->getName());
        const auto& buttons = child->getCollectable()->getChildren();
        ASSERT_GE(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->getName(), "btnTitleClose");
        EXPECT_EQ(buttons[1]->getName(), "btnTitleHelp");
        for (GuiWidget* button : {buttons[0], buttons[1]}) {
            auto* titleButton = Gui::cast<GuiWidgetButton>(button);
            ASSERT_NE(titleButton, nullptr);
            EXPECT_EQ(titleButton->getSize(), std::make_pair(12, 12));
            EXPECT_FALSE(titleButton->isVisible());
            EXPECT_FALSE(titleButton->isEnabled());
            EXPECT_TRUE(titleButton->getTextureTint());
            // No provider: no picture, and nothing reported.
            EXPECT_FALSE(titleButton->hasTexturable());
        }
    }
}

TEST_F(WindowTest, TitleReservesTheStripAndResizeMovesTheDragStripButResizeHeightDoesNot)
{
    GuiWindow* w = window("titled");
    w->setTitle("T");
    EXPECT_EQ(w->getPaddingTop(), 17);
    w->setTitle("");
    EXPECT_EQ(w->getPaddingTop(), 0);
    EXPECT_EQ(w->getTitle(), "");

    w->resize(200, 100, false);
    EXPECT_TRUE(w->getDraggable()->isUseHandle());
    EXPECT_EQ(w->getDraggable()->getHandle(), sf::IntRect(0, 0, 200, 16));
    w->resizeHeight(300, false);
    EXPECT_EQ(w->getSize(), std::make_pair(200, 300));
    EXPECT_EQ(w->getDraggable()->getHandle(), sf::IntRect(0, 0, 200, 16));
    w->resizeWidth(150, false);
    EXPECT_EQ(w->getDraggable()->getHandle(), sf::IntRect(0, 0, 150, 16));
}

TEST_F(WindowTest, TitleButtonsAlignFromTheRightEdge)
{
    struct Row {
        bool close;
        bool help;
        int closeX;
        int helpX;
    };
    const Row rows[] = {{true, false, 186, 171}, {true, true, 186, 171}, {false, true, 186, 186}};
    GuiWindow* w = window("buttons");
    for (const Row& row : rows) {
        w->setCloseButtonVisible(row.close);
        w->setHelpButtonVisible(row.help);
        EXPECT_EQ(w->getCloseButton()->isOwnVisible(), row.close);
        EXPECT_EQ(w->getHelpButton()->isOwnEnabled(), row.help);
        EXPECT_EQ(w->getCloseButton()->getPosition(), std::make_pair(row.closeX, -15));
        EXPECT_EQ(w->getHelpButton()->getPosition(), std::make_pair(row.helpX, -15));
    }
}

TEST_F(WindowTest, ShowTogglesAndModalityFreezesEveryOtherWindow)
{
    GuiWindow* a = window("a");
    GuiWindow* b = window("b");
    a->setActivateOnShow(true);
    a->show();
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(Current::active, a);
    a->show();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(Current::active, nullptr);

    // A remembered place is not used by the modal show: it centres.
    Configurator::setWindowPosition("b", {10.0f, 10.0f});
    b->rememberPosition(true, 10.0f, 10.0f);
    b->showModal();
    EXPECT_EQ(b->getPosition(), std::make_pair(1024 / 2 - 100, 704 / 2 - 50));
    EXPECT_EQ(Current::modal, b);
    EXPECT_EQ(Current::active, b);

    // While b is modal nothing else shows, turns modal or becomes active.
    a->show();
    EXPECT_FALSE(a->isVisible());
    a->showModal();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(Current::modal, b);
    a->setActive(true);
    EXPECT_EQ(Current::active, b);
    b->show(); // a toggle is refused too
    EXPECT_TRUE(b->isVisible());

    b->hide();
    EXPECT_EQ(Current::modal, nullptr);
    EXPECT_EQ(Current::active, nullptr);
}

TEST_F(WindowTest, HidingTheActiveWindowKeepsItActiveWhileAnotherIsModal)
{
    GuiWindow* active = window("active");
    GuiWindow* modal = window("modal");
    active->show();
    active->setActive(true);
    modal->showModal();
    Current::active = active;
    active->hide();
    EXPECT_EQ(Current::active, active);
    modal->hide();
    EXPECT_EQ(Current::active, active);
    active->show();
    active->hide();
    EXPECT_EQ(Current::active, nullptr);
}

TEST_F(WindowTest, CentringCascadesOnlyOverVisibleWindowsOfTheSameType)
{
    GuiWindow* first = window("first");
    GuiWindow* second = window("second");
    GuiWindow* third = window("third");
    first->show();
    second->show();
    third->show();
    EXPECT_EQ(first->getX(), 412);
    EXPECT_EQ(second->getX(), 444);
    EXPECT_EQ(third->getX(), 476);
    EXPECT_EQ(third->getY(), 302);
    // The windows the root made are of other types and hidden.
    second->hide();
    third->center();
    EXPECT_EQ(third->getX(), 444);
}

class PositionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Gui::setSize(1024, 768);
    }
};

TEST_F(PositionTest, RememberedPositionsComeFromTheValuesThenTheDefaultsThenTheCentre)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        Configurator::WindowPosition stored;
        Configurator::WindowPosition defaults;
        std::pair<int, int> expected;
    };
    const Row rows[] = {
        {"memDefault", {-1, -1}, {50, 50}, {512, 384}},
        {"memStored", {25, 10}, {50, 50}, {256, 76}},
        {"memEdge", {100, 0}, {50, 50}, {824, 0}}, // kept inside the screen
        {"memNoDefault", {-1, -1}, {-1, 150}, {412, 334}},
        {"memNan", {nan, 20}, {10, 10}, {102, 76}},
        {"memInf", {inf, inf}, {nan, 0}, {412, 334}},
        {"memOver", {150, 50}, {-1, -1}, {412, 334}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWindow* w = window(row.name);
        w->rememberPosition(true, row.defaults.x, row.defaults.y);
        Configurator::setWindowPosition(row.name, row.stored);
        w->show();
        EXPECT_EQ(w->getPosition(), row.expected);
        w->hide();
    }
}

TEST_F(PositionTest, HideSavesOnlyPositionsInsideTheScreen)
{
    GuiWindow* w = window("memSave");
    w->rememberPosition(true, -1, -1);
    w->show();
    w->setPosition(256, 192);
    w->hide();
    EXPECT_EQ(Configurator::getWindowPosition("memSave"), (Configurator::WindowPosition{25.0f, 25.0f}));
    w->show();
    w->setPosition(-10, 192);
    w->hide();
    EXPECT_EQ(Configurator::getWindowPosition("memSave"), (Configurator::WindowPosition{25.0f, 25.0f}));
    // Without memory nothing is stored.
    GuiWindow* plain = window("memPlain");
    plain->show();
    plain->hide();
    EXPECT_EQ(Configurator::getWindowPosition("memPlain"), (Configurator::WindowPosition{-1.0f, -1.0f}));
    // resetPosition takes valid defaults as the values.
    w->rememberPosition(true, 50, 50);
    w->resetPosition();
    EXPECT_EQ(Configurator::getWindowPosition("memSave"), (Configurator::WindowPosition{50.0f, 50.0f}));
    EXPECT_EQ(w->getPosition(), std::make_pair(512, 384));
}

TEST_F(PositionTest, AnEmptyInterfaceNeitherDividesByZeroNorSaves)
{
    GuiWindow* w = window("memEmpty");
    w->rememberPosition(true, 50, 50);
    Gui::setSize(0, 0);
    w->show();
    EXPECT_EQ(w->getPosition(), std::make_pair(0, 0));
    EXPECT_FALSE(std::isfinite(w->getPositionPercent().x));
    w->hide();
    EXPECT_EQ(Configurator::getWindowPosition("memEmpty"), (Configurator::WindowPosition{-1.0f, -1.0f}));
}

TEST_F(PositionTest, KeepInsideScreenPullsBackOneEdgeAlone)
{
    struct Row {
        const char* what;
        int x, y, width, height;
        std::pair<int, int> expected;
    };
    const Row rows[] = {
        {"wider than the screen", 50, 50, 1024, 100, {0, 0}},
        {"taller than the screen", 50, 50, 100, 800, {0, 0}},
        {"inside", 10, 10, 100, 100, {10, 10}},
        {"bottom edge out", 100, 700, 200, 100, {100, 668}},
        {"right edge out", 900, 100, 200, 100, {824, 100}},
        {"top edge out", 100, -20, 200, 100, {100, 0}},
        {"left edge out", -20, 100, 200, 100, {0, 100}},
        {"bottom-right corner out", 900, 700, 200, 100, {900, 700}},
        {"touching the bottom", 100, 668, 200, 100, {100, 668}},
    };
    GuiWindow* w = window("keep");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        w->setSize(row.width, row.height);
        w->setPosition(row.x, row.y);
        w->keepInsideScreen();
        EXPECT_EQ(w->getPosition(), row.expected);
    }
}

TEST_F(WindowTest, AReleaseOverAnInactiveHoveredWindowActivatesIt)
{
    GuiWindow* back = window("back");
    GuiWindow* front = window("front");
    back->show();
    back->setPosition(0, 0);
    front->show();
    front->setPosition(500, 300);
    front->setActive(true);

    // The pointer enters "back", then a release there activates it.
    frame(events::move(50, 50));
    EXPECT_EQ(Current::hover, back);
    frame(events::release(50, 50));
    EXPECT_EQ(Current::active, back);
    EXPECT_EQ(back->getAccessible()->getMouseButton(), MouseButton::None);

    // A release while the pointer lies inside the active window changes nothing.
    front->setPosition(40, 40);
    Current::active = front;
    frame(events::release(50, 50));
    EXPECT_EQ(Current::active, front);
}

// Counts its Execute phases.
class ExecuteProbe : public GuiWidget {
public:
    ExecuteProbe(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
    {
        setEnabled(true, false);
        setVisible(true, false);
    }
    void execute(const float&) override { ++executed; }
    int executed = 0;
};

TEST_F(WindowTest, OnlyTheActiveOrModalWindowsChildrenExecute)
{
    GuiWindow* w = window("exec");
    auto* probe = w->create<ExecuteProbe>("probe");
    w->show();
    Gui::execute(0.0f);
    EXPECT_EQ(probe->executed, 0);
    w->setActive(true);
    Gui::execute(0.0f);
    EXPECT_EQ(probe->executed, 1);
    w->hide();
    w->showModal();
    Current::active = nullptr;
    Gui::execute(0.0f);
    EXPECT_EQ(probe->executed, 2);
    w->hide();
}

TEST_F(WindowTest, DebugTextFramesTheChildren)
{
    const std::uint64_t widgets = Gui::countWidgets;
    auto* w = Gui::create<GuiWindow>("debug", "Test");
    auto* label = w->create<GuiWidgetLabel>("lbl");
    EXPECT_EQ(Gui::countWidgets, widgets + 3); // the title buttons and the label
    label->setText("Hello");
    EXPECT_EQ(w->getDebugText(), "======= BEGIN Window \"Test\" " + std::string(52, '=') + "\n"
                                     + "{button:btnTitleClose}\n{button:btnTitleHelp}\nHello\n"
                                     + "======= ENDED Window \"Test\" " + std::string(52, '='));
    w->setTitle("");
    EXPECT_NE(w->getDebugText().find("BEGIN Window \"debug\" "), std::string::npos);
}

TEST_F(WindowTest, TheCloseButtonHidesNowAndTheTickDestroys)
{
    const std::uint64_t all = Gui::countAll, widgets = Gui::countWidgets, windows = Gui::countWindows;
    GuiWindow* w = window("closing");
    w->setDestroyOnClose(true);
    w->setCloseButtonVisible(true);
    w->setActivateOnShow(true);
    w->show();
    GuiWidgetButton* close = w->getCloseButton();
    const int x = close->getX(true) + 5;
    const int y = close->getY(true) + 5;
    frame(events::move(x, y));
    frame(events::press(x, y));
    frame(events::release(x, y));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
    // A second close before the tick queues it once.
    w->close();
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
    Gui::tick(0.0f);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "closing"), nullptr);
    EXPECT_EQ(Gui::countAll, all);
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(Gui::countWindows, windows);
    for (GuiWidget* pointer : {Current::active, Current::focus, Current::hover, Current::modal, Current::drag})
        EXPECT_EQ(pointer, nullptr);
}

TEST_F(WindowTest, TheHelpButtonTogglesTheHelpWindow)
{
    GuiWindow* w = window("helped");
    w->setHelpButtonVisible(true);
    GuiEvent event;
    GuiWindow::onHelpButton(w->getHelpButton(), event);
    EXPECT_TRUE(Gui::InfoHelp->isVisible());
    GuiWindow::onHelpButton(w->getHelpButton(), event);
    EXPECT_FALSE(Gui::InfoHelp->isVisible());
}

// Whatever hides a window (its own hide, a toggle, its visibility switched
// off behind its back, ten toggles in one frame), it holds neither the
// keyboard nor the active, modal or focus place afterwards.
TEST_F(WindowTest, AWindowHiddenByAnyRoadGivesTheKeyboardBack)
{
    GuiWindow* w = window("typing");
    auto* box = Gui::create<GuiWidget>("box", w);
    box->show();

    w->showInFront();
    box->setFocus(true);
    frame({});
    ASSERT_EQ(Current::active, w);
    EXPECT_TRUE(Gui::capturesKeyboard());
    w->show(); // the toggle hides it
    EXPECT_FALSE(Gui::capturesKeyboard());
    frame({});
    EXPECT_EQ(Current::focus, nullptr) << "the focus stayed inside the hidden window";
    EXPECT_FALSE(box->isFocused());

    // Hidden without its hide: nothing holds the keys at once, and the next
    // frame frees the places.
    w->showInFront();
    box->setFocus(true);
    w->setVisible(false, false);
    EXPECT_FALSE(Gui::capturesKeyboard());
    frame({});
    EXPECT_EQ(Current::active, nullptr);
    EXPECT_EQ(Current::focus, nullptr);

    w->showModal();
    ASSERT_EQ(Current::modal, w);
    w->setVisible(false, false);
    EXPECT_FALSE(Gui::capturesKeyboard());
    frame({});
    EXPECT_EQ(Current::modal, nullptr);
    GuiWindow* other = window("other");
    other->showModal();
    EXPECT_EQ(Current::modal, other) << "a hidden modal window kept every other one out";
    other->hide();

    for (const int toggles : {10, 11}) {
        for (int i = 0; i < toggles; ++i)
            w->showInFront();
        frame({});
        EXPECT_EQ(w->isVisible(), toggles % 2 == 1) << toggles;
        EXPECT_EQ(Gui::capturesKeyboard(), toggles % 2 == 1) << toggles;
        EXPECT_EQ(Current::active, toggles % 2 == 1 ? w : nullptr) << toggles;
    }
}

// Every window holds the keys while it is the active window, those that
// take no text too; whether it lets the player fly on is another flag.
TEST_F(WindowTest, EveryActiveWindowHoldsTheKeysAndOnlySomeKeepTheControls)
{
    // The window and whether it keeps the held controls while active.
    const std::vector<std::pair<GuiWindow*, bool>> rows = {
        {Gui::About, true},        {Gui::Map, false},        {Gui::GroupLoot, true},   {Gui::ItemLocker, true},
        {Gui::InfoHelp, true},     {Gui::InfoStatus, true},  {Gui::InfoQuick, true},   {Gui::InfoPsi, true},
        {Gui::FPS, true},          {Gui::Performance, true}, {Gui::Watcher, true},     {Gui::Profiler, true},
        {Gui::MenuQuick, false},   {Gui::MenuPet, false},    {Gui::GroupInvitation, false},
        {Gui::ActionBars[0], false}, {Gui::Calculator, true}, {Gui::Options, true},
        {Gui::Dialog, true},       {Gui::MenuMain, true},    {Gui::Quit, true},        {Gui::Launcher, true},
        {Gui::Account, true},
    };
    for (const auto& [w, controls] : rows) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->getName());
        w->setVisible(true, false);
        Current::active = w;
        EXPECT_TRUE(Gui::capturesKeyboard());
        EXPECT_EQ(Gui::capturesControls(), controls);
        w->setVisible(false, false);
        Current::active = nullptr;
    }
}

// A window the player shows comes to the front of the windows layer as the
// active window; so does an action bar made active, which is drawn in front
// of the other windows until another one is made active. While a window is
// modal, a shown window neither shows nor becomes active.
TEST_F(WindowTest, AShownWindowComesToTheFrontAndSoDoesAnActiveActionBar)
{
    GuiWindow* a = window("a");
    GuiWindow* b = window("b");
    const std::vector<GuiWidget*>& children = Gui::layer(1)->getCollectable()->getChildren();
    a->showInFront();
    b->showInFront();
    frame({});
    EXPECT_EQ(children.back(), b);
    EXPECT_EQ(Current::active, b);
    a->hide();
    a->showInFront();
    frame({});
    EXPECT_EQ(children.back(), a);
    EXPECT_EQ(Current::active, a);

    // An action bar made active is drawn last too, in front of a.
    GuiWindowActionBar* bar = Gui::ActionBars[2];
    bar->setVisible(true, false);
    bar->setActive(true);
    frame({});
    EXPECT_EQ(Current::active, bar);
    EXPECT_EQ(children.back(), bar);
    a->setActive(true);
    frame({});
    EXPECT_EQ(children.back(), a);

    // While a window is modal, a shown window is neither shown nor active.
    b->hide();
    GuiWindow* modal = window("modal");
    modal->showModal();
    b->showInFront();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(Current::active, modal);
    modal->hide();
}

// An action bar is the active window while the pointer lies on it, judged
// where the pointer was at the last event handled: on a busy machine the
// pointer may already lie on the bar while its move, and the keys typed
// before it, wait for the next frame; those keys are not the bar's.
TEST_F(WindowTest, AnActionBarIsActiveWhereThePointerWasAtTheLastEventHandled)
{
    guiTestActive = true;
    struct Back {
        ~Back() { guiTestActive = false; }
    } back;
    GuiWindowActionBar* bar = Gui::ActionBars[2];
    bar->setVisible(true, false);
    bar->setEnabled(true, false);
    frame({});
    bar->setPosition(200, 500);
    bar->setSize(367, 36);
    const int x = bar->getX(true) + bar->getWidth() / 2;
    const int y = bar->getY(true) + bar->getHeight() / 2;
    ASSERT_TRUE(Gui::widgetContains(bar, x, y, true));
    ASSERT_TRUE(bar->isRunning());
    ASSERT_EQ(Current::modal, nullptr);
    ASSERT_EQ(Current::drag, nullptr);
    ASSERT_TRUE(bar->isEnabled());
    int awayX = 5, awayY = 5;
    if (Gui::widgetContains(bar, awayX, awayY, true))
        awayY = 595;
    ASSERT_FALSE(Gui::widgetContains(bar, awayX, awayY, true));
    frame(events::move(awayX, awayY));
    ASSERT_NE(Current::active, bar);

    // The pointer on the bar already; its move not yet handled.
    host_.setMouse(x, y);
    frame({});
    EXPECT_NE(Current::active, bar) << "the bar took the keys before the pointer's move reached it";
    EXPECT_FALSE(Gui::capturesKeyboard());
    frame(events::move(x, y));
    EXPECT_EQ(Current::active, bar) << "the bar the pointer moved onto is not active ";
    frame(events::move(awayX, awayY));
    EXPECT_NE(Current::active, bar);
}

// Group loot shows its title's close button; a click on it hides the window
// and the window, which held the keys while active, holds neither the keys
// nor the active place afterwards.
TEST_F(WindowTest, GroupLootClosesByItsTitleButtonAndGivesTheKeysBack)
{
    GuiWindowGroupLoot* loot = Gui::GroupLoot;
    loot->build();
    ASSERT_TRUE(loot->getCloseButton()->isOwnVisible());
    loot->showInFront();
    frame({});
    ASSERT_TRUE(loot->isVisible());
    ASSERT_EQ(Current::active, loot);
    EXPECT_TRUE(loot->getCloseButton()->isVisible());
    EXPECT_TRUE(Gui::capturesKeyboard()) << "the active group loot holds the keys";
    const int x = loot->getCloseButton()->getX(true) + 5;
    const int y = loot->getCloseButton()->getY(true) + 5;
    frame(events::move(x, y));
    frame(events::press(x, y));
    frame(events::release(x, y));
    EXPECT_FALSE(loot->isVisible());
    frame({});
    for (GuiWidget* pointer : {Current::active, Current::focus, Current::modal})
        EXPECT_EQ(pointer, nullptr);
    EXPECT_FALSE(Gui::capturesKeyboard());
}

// A text box's tooltip shows while the pointer rests on the box. A click
// away from it (in the dimmed view around a modal window, or on the screen
// beside a window) takes the tooltip with the box's hover at once: it is
// not drawn beside the pointer far from its box until the pointer moves on.
TEST_F(WindowTest, ATooltipGoesWithAClickAwayFromItsOwner)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "shown");
        GuiWindow* w = window(modal ? "modal" : "shown");
        w->setPosition(300, 200);
        GuiWidgetTextBox* box = boxWithTooltip(w);
        if (modal)
            w->showModal();
        else
            w->showInFront();
        frame({});
        restOn(box);
        ASSERT_EQ(Current::tooltip, box->getTooltip()) << "no tooltip over the box";
        // The player's click: the pointer goes there, presses and lets go.
        frame({events::move(700, 550), events::press(700, 550), events::release(700, 550)});
        EXPECT_EQ(Current::tooltip, nullptr) << "the tooltip stayed after the click";
        frame({});
        EXPECT_EQ(Current::tooltip, nullptr);
        w->hide();
        frame({});
    }
}

// A tooltip that goes out of sight with its owner, or with its text, only
// leaves its place: once its owner shows again under the resting pointer,
// or its text comes back, it is there in the next frame, without waiting
// out its delay again.
TEST_F(WindowTest, ATooltipPutAwayWithItsOwnerComesBackAtOnce)
{
    GuiWindow* w = window("shown");
    w->setPosition(300, 200);
    GuiWidgetTextBox* box = boxWithTooltip(w);
    w->showInFront();
    frame({});
    restOn(box);
    ASSERT_EQ(Current::tooltip, box->getTooltip()) << "no tooltip over the box";

    struct Row {
        const char* name;
        std::function<void()> putAway;
        std::function<void()> bringBack;
    };
    const Row rows[] = {
        {"owner hidden", [box] { box->setVisible(false, false); }, [box] { box->setVisible(true, false); }},
        {"text emptied", [box] { box->getTooltip()->setText(""); },
         [box] { box->getTooltip()->setText("Type a name here."); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.putAway();
        frame({});
        EXPECT_EQ(Current::tooltip, nullptr);
        row.bringBack();
        frame({});
        EXPECT_EQ(Current::tooltip, box->getTooltip()) << "the tooltip waited out its delay again";
        EXPECT_TRUE(box->getTooltip()->isShown());
    }
}

} // namespace
