/*
 * Checks the widget base class and the windows built on it: ids, layer membership, alignment,
 * focus, input state and the show toggle. Each tree hangs under the layers reached with
 * Gui::layer(n), and guitest::buildTree makes small ones from indented names. Focus, hover, active
 * and modal are global pointers in Current, so a test that sets the active or modal one by hand
 * puts it back to null before it ends. Input is mostly simulated by writing mouse and key states
 * into a widget's accessible feature and then asking for the outcome, with Gui::beginFrame and
 * Gui::execute run only where a whole frame has to act on them.
 */
#include "gui_test_support.h"

#include "client/gui/feature/gui_feature.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_windows.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;

using WidgetTest = GuiFixture;

TEST_F(WidgetTest, IdsComeFromOneCounterForWidgetsAndWindows)
{
    // These three must be created back to back: anything else that draws an id in between would
    // break the steps of one.
    GuiWidget* first = Gui::create<GuiWidget>("first", nullptr);
    GuiWidget* second = Gui::create<GuiWidget>("second", nullptr);
    GuiWindow* window = Gui::create<GuiWindow>("window", "");
    EXPECT_EQ(second->getId(), first->getId() + 1);
    EXPECT_EQ(window->getId(), second->getId() + 1);

    // Features are created on first access and take their number then. The peek uses nothing up,
    // so getCollectable() gets exactly this number and getTooltip() the one after it; swapping the
    // two checks would fail both.
    const std::uint64_t next = GuiFeature::peekNextId();
    EXPECT_EQ(first->getCollectable()->getId(), next);
    EXPECT_EQ(first->getTooltip()->getId(), next + 1);
    EXPECT_FALSE(first->getTooltip()->isEnabled());
    EXPECT_EQ(first->getTooltip(), first->getTooltip());
    // hasTooltip() only looks. Nobody has asked second for its tooltip, and the question itself
    // must not create one.
    EXPECT_FALSE(second->hasTooltip());
}

TEST_F(WidgetTest, MembershipFollowsTheLayerRoot)
{
    auto tree = guitest::buildTree(nullptr, "window:w\n  inner\n    deep\n");
    GuiWidget* loose = Gui::create<GuiWidget>("loose", nullptr);
    GuiWidget* picker = Gui::create<GuiWidget>("list", Gui::layer(2));
    GuiWidget* tip = Gui::create<GuiWidget>("tip");
    // Membership follows the topmost layer above a widget, however deep it sits: deep is two
    // levels below w and still belongs to layer 1. A null parent ends in layer 0, while leaving
    // the parent out puts tip into layer 3. A layer has no layer above itself, so its own root is
    // null, and a window counts as its own window.
    const struct {
        GuiWidget* widget;
        GuiMembership membership;
        GuiWidget* layer;
        GuiWidget* window;
    } rows[] = {
        {loose, GuiMembership::Root, Gui::layer(0), nullptr},
        {picker, GuiMembership::Unknown, Gui::layer(2), nullptr},
        {tip, GuiMembership::Tooltip, Gui::layer(3), nullptr},
        {tree["w"], GuiMembership::Window, Gui::layer(1), tree["w"]},
        {tree["deep"], GuiMembership::Window, Gui::layer(1), tree["w"]},
        {Gui::layer(0), GuiMembership::Base, nullptr, nullptr},
        {Gui::layer(2), GuiMembership::Unknown, nullptr, nullptr},
        {Gui::layer(4), GuiMembership::Base, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.widget->getName());
        EXPECT_EQ(row.widget->getMembership(), row.membership);
        EXPECT_EQ(row.widget->getLayerRoot(), row.layer);
        EXPECT_EQ(row.widget->getWindow(), row.window);
    }
    EXPECT_EQ(loose->getParent(), Gui::layer(0));
    EXPECT_TRUE(Gui::layer(0)->isRootLayer());
    EXPECT_TRUE(Gui::layer(1)->isWindowsLayer());
    EXPECT_TRUE(Gui::layer(3)->isTooltipsLayer());

    // A parent without a child collection does not take the widget in.
    GuiWidget* bare = Gui::create<GuiWidget>("bare", nullptr);
    // The link is one-sided here: the child knows its parent, but the parent has no list to hold
    // it, and creating the child does not make one. A search from layer 0 therefore cannot find
    // it.
    GuiWidget* child = Gui::create<GuiWidget>("child", bare);
    EXPECT_EQ(child->getParent(), bare);
    EXPECT_FALSE(bare->hasCollectable());
    EXPECT_EQ(Gui::findWidget(Gui::layer(0), "child"), nullptr);
    // No list owns this child, so the test has to free it. A plain delete goes around
    // Gui::destroy, and the two counters are lowered by hand to keep the totals right.
    delete child;
    Gui::countAll--;
    Gui::countWidgets--;
}

using WidgetDeathTest = WidgetTest;

TEST_F(WidgetDeathTest, AWidgetUnderTheCursorLayerIsFatal)
{
    // EXPECT_DEATH runs the statement in a child process, so the failed creation does not touch
    // this process's tree or counters. The text is matched as a regular expression against the
    // error output.
    EXPECT_DEATH(Gui::create<GuiWidget>("x", Gui::layer(4)),
                 "Widget construction failed! Membership for the widget called \"x\" is unknown! The program may "
                 "produce a memory leak!");
}

// A plain TEST without the fixture, because with the layers in place Gui::create gives a widget
// without a parent argument a home in layer 3, as tip shows above. The constructor is called
// directly for the same reason.
TEST(WidgetWithoutRootDeathTest, AWidgetWithoutAnyParentIsFatal)
{
    EXPECT_DEATH(GuiWidget("orphan"),
                 "Widget construction failed! The widget called \"orphan\" has no parent widget!");
}

TEST_F(WidgetTest, AlignmentUsesTheParentsInnerWidthAndCenterIgnoresPadding)
{
    GuiWidget* parent = Gui::create<GuiWidget>("parent", nullptr);
    parent->getCollectable()->setEnabled(true);
    parent->setSize(100, 50);
    parent->setPadding(0, 5, 0, 3); // top, right, bottom, left
    EXPECT_EQ(parent->getPaddingLeft(), 3);
    EXPECT_EQ(parent->getPaddingRight(), 5);
    const GuiWidget::Padding padding = parent->getPadding();
    EXPECT_EQ(padding.left, 3);
    EXPECT_EQ(padding.right, 5);
    GuiWidget* child = Gui::create<GuiWidget>("child", parent);
    child->setSize(20, 10);
    // The inner width is 100 - 3 - 5 = 92 and the offset 2 is added at the end. Center gives (92 -
    // 20) / 2 + 2 = 38, Right gives 92 - 20 + 2 = 74 and Left gives just 2.
    const std::pair<AlignmentHorizontal, int> rows[] = {
        {AlignmentHorizontal::Center, 38}, {AlignmentHorizontal::Right, 74}, {AlignmentHorizontal::Left, 2}};
    for (const auto& [alignment, x] : rows) {
        // Put back before each row, so that the position left by the previous alignment cannot
        // pass for a new result.
        child->setX(-1);
        child->setAlignmentHorizontal(alignment, 2);
        EXPECT_EQ(child->getX(), -1); // the setter only stores
        child->align();
        EXPECT_EQ(child->getX(), x);
    }
    // Unlike align(), center() works on the full size: (100 - 20) / 2 = 40 across and (50 - 10) /
    // 2 = 20 down.
    child->center();
    EXPECT_EQ(child->getX(), 40);
    EXPECT_EQ(child->getY(), 20);
    parent->setPosition(10, 20);
    // The absolute position adds the parent's left padding, which the child's own x leaves out: 53
    // in all.
    EXPECT_EQ(child->getX(true), 10 + 3 + 40);
}

TEST_F(WidgetTest, FocusMovesBetweenWidgetsButNeverToTheWindowsLayer)
{
    auto tree = guitest::buildTree(Gui::layer(0), "a\nb\n");
    Gui::layer(1)->setFocus(true);
    EXPECT_EQ(Current::focus, nullptr);
    EXPECT_FALSE(Gui::layer(1)->isFocused());
    tree["a"]->setFocus(true);
    tree["b"]->setFocus(true);
    EXPECT_FALSE(tree["a"]->isFocused());
    EXPECT_EQ(Current::focus, tree["b"]);
    // Taking the focus from a widget that does not hold it must not clear the focus of the one
    // that does.
    tree["a"]->setFocus(false);
    EXPECT_EQ(Current::focus, tree["b"]);
    tree["b"]->setHover(true);
    // Only the widget's own flag drops here. Current::hover keeps pointing at the last hovered
    // widget, so it must not be read as proof that the mouse is still there.
    tree["b"]->setHover(false);
    EXPECT_FALSE(tree["b"]->isHovered());
    EXPECT_EQ(Current::hover, tree["b"]);
}

TEST_F(WidgetTest, TabMovesTheFocusOnceAndShiftMovesItBack)
{
    // Under a panel: the window's own first children are its title buttons.
    auto tree = guitest::buildTree(nullptr, "window:w\n  panel\n    a\n    b\n    c\n");
    Current::active = tree["w"];
    // Every accessible widget of the active window records the release.
    auto recordTab = [&] {
        // All three get the key, so a step that failed to consume it would carry the focus from a
        // past b to c within one frame.
        for (const char* name : {"a", "b", "c"}) {
            tree[name]->getAccessible()->setKeyboardButton(KeyboardButton::Up);
            tree[name]->getAccessible()->setKeyCode(sf::Keyboard::Tab);
        }
        tree["w"]->getAccessible()->setKeyboardButton(KeyboardButton::Up);
        tree["w"]->getAccessible()->setKeyCode(sf::Keyboard::Tab);
    };
    tree["a"]->setFocus(true);
    recordTab();
    Gui::beginFrame();
    Gui::execute(0.0f);
    EXPECT_EQ(Current::focus, tree["b"]);
    // The key code is -1 after the move, meaning consumed. This is why recordTab() runs again
    // before each further step.
    EXPECT_EQ(tree["a"]->getAccessible()->getKeyCode(), -1);

    recordTab();
    // Shift stays held for the rest of the test: the second step goes from b back to a, the third
    // from a around to c.
    keys_.shift = true;
    Gui::beginFrame();
    Gui::execute(0.0f);
    EXPECT_EQ(Current::focus, tree["a"]);

    recordTab();
    Gui::beginFrame();
    Gui::execute(0.0f);
    EXPECT_EQ(Current::focus, tree["c"]); // wraps to the last
    Current::active = nullptr;
}

TEST_F(WidgetTest, InputStateFollowsTheSteps)
{
    auto tree = guitest::buildTree(nullptr, "window:w\n  button\n");
    GuiWidget* button = tree["button"];
    // Without the accessible feature the answer is Normal, whatever the three flags say. The next
    // line creates the feature.
    EXPECT_EQ(button->getInputState(true, true, true), Input::Normal); // no input feature
    button->getAccessible()->setEnabled(true);
    EXPECT_EQ(button->getInputState(false, false, false), Input::Normal);

    // A modal window disables widgets outside it, but not those in its own tree, as the second
    // check shows with w.
    Current::modal = Gui::Quit;
    EXPECT_EQ(button->getInputState(true, true, true), Input::Disabled);
    Current::modal = tree["w"];
    EXPECT_NE(button->getInputState(true, true, true), Input::Disabled);
    Current::modal = nullptr;

    // Rows run from the strongest state to the weakest: a press beats hover, hover beats focus,
    // and Normal is left when nothing applies. The fifth row has both focus and hover and must
    // give Hover.
    const struct {
        MouseMove move;
        MouseButton pressed;
        bool focused;
        bool hovered;
        Input expected;
    } rows[] = {
        {MouseMove::Over, MouseButton::Down, false, true, Input::Pressed},
        {MouseMove::Over, MouseButton::None, false, true, Input::Hover},
        {MouseMove::Enter, MouseButton::None, false, true, Input::Hover},
        {MouseMove::Leave, MouseButton::None, true, false, Input::Focus},
        {MouseMove::None, MouseButton::None, true, true, Input::Hover},
        {MouseMove::None, MouseButton::None, true, false, Input::Focus},
        {MouseMove::None, MouseButton::None, false, false, Input::Normal},
    };
    for (const auto& row : rows) {
        button->getAccessible()->setMouseMove(row.move);
        button->getAccessible()->setMouseButton(row.pressed);
        button->setFocus(row.focused);
        button->setHover(row.hovered);
        EXPECT_EQ(button->getInputState(true, true, true), row.expected) << toString(row.move);
    }
    button->setFocus(true);
    // The last row left the mouse idle, so Pressed can only come from Enter held down on the
    // focused button.
    button->getAccessible()->setKeyboardButton(KeyboardButton::Down);
    button->getAccessible()->setKeyCode(sf::Keyboard::Enter);
    EXPECT_EQ(button->getInputState(true, true, true), Input::Pressed);

    // A window is Normal only while active or modal.
    tree["w"]->getAccessible();
    EXPECT_EQ(tree["w"]->getInputState(true, true, true), Input::Disabled);
    Current::active = tree["w"];
    EXPECT_EQ(tree["w"]->getInputState(true, true, true), Input::Normal);
    Current::active = nullptr;
    tree["w"]->setEnabled(false, false);
    EXPECT_EQ(tree["w"]->getInputState(true, true, true), Input::Disabled);
}

TEST_F(WidgetTest, AWidgetOutsideTheWindowsStaysDarkWhileTheMouseIsOverAWindow)
{
    auto tree = guitest::buildTree(Gui::layer(0), "free\n");
    GuiWidget* free = tree["free"];
    free->setSize(50, 50);
    // The recorded state says Over throughout. Only the host's mouse position changes: 30, 30 lies
    // in both the widget and the About window, 5, 5 only in the widget.
    free->getAccessible()->setMouseMove(MouseMove::Over);
    Gui::About->show();
    Gui::About->setPosition(20, 20);
    Gui::About->setSize(100, 100);
    host_.setMouse(30, 30);
    EXPECT_EQ(free->getInputState(true, true, true), Input::Normal);
    host_.setMouse(5, 5);
    EXPECT_EQ(free->getInputState(true, true, true), Input::Hover);
}

TEST_F(WidgetTest, WindowShowIsAToggleAndModalWindowsBlockIt)
{
    GuiWindow* about = Gui::About;
    about->show();
    EXPECT_TRUE(about->isVisible());
    about->show();
    EXPECT_FALSE(about->isVisible());
    Gui::Quit->showModal();
    EXPECT_EQ(Current::modal, Gui::Quit);
    EXPECT_EQ(Current::active, Gui::Quit);
    about->show();
    EXPECT_FALSE(about->isVisible());
    // While Quit is modal, activating another window is ignored just as showing it is. Hiding Quit
    // then releases both the modal and the active pointer.
    about->setActive(true);
    EXPECT_EQ(Current::active, Gui::Quit);
    Gui::Quit->hide();
    EXPECT_EQ(Current::modal, nullptr);
    EXPECT_EQ(Current::active, nullptr);

    // Windows of one type cascade by 32 pixels.
    Gui::ActionBars[0]->setSize(100, 20);
    Gui::ActionBars[1]->setSize(100, 20);
    Gui::ActionBars[0]->show();
    Gui::ActionBars[1]->show();
    EXPECT_EQ(Gui::ActionBars[1]->getX() - Gui::ActionBars[0]->getX(), 32);
}

} // namespace
