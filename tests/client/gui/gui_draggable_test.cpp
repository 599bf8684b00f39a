// The draggable feature through the root's real event path: a window held
// by its title strip follows the pointer inside its parent's margins and
// stays active, a press in its body moves nothing, the drop is read from
// the mouse itself, one drag at a time, and the callbacks of each step.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_draggable.h"
#include "client/config/dynamic_groups.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Each test builds windows, feeds pointer events through frame() and then reads positions,
// Current::drag and Current::active. Presses at (150, 105) land 50 pixels across and 5 down in a
// window at (100, 100), inside its strip. Releases are mostly followed by an empty frame, which
// gives the drag a further chance to see that the button is up.
class DraggableTest : public guitest::GuiFixture {
protected:
    // A titled 200 x 100 window at (100, 100), shown and active; its drag
    // strip is y 100 to 116.
    GuiWindow* window(const std::string& name, int x = 100, int y = 100)
    {
        auto* made = Gui::create<GuiWindow>(name, "Title");
        made->resize(200, 100, false);
        made->show();
        made->setPosition(x, y);
        // Each new window takes the activation from the one before, so the order in which a test
        // creates windows decides which is active.
        made->setActive(true);
        return made;
    }

    // Records the callbacks of a window's drag as text.
    void record(GuiWindow* w)
    {
        // A step appends "move" with its distance and then "drag"; "start" and "drop" frame the
        // whole. All recorded windows write to the same list, so its order is the order of the
        // calls.
        GuiFeatureDraggable* drag = w->getDraggable();
        drag->setOnDragStart([this](GuiWidget*, GuiEvent&) { calls_.push_back("start"); });
        drag->setOnMove([this](GuiWidget*, GuiEvent&, const int& dx, const int& dy) {
            calls_.push_back("move " + std::to_string(dx) + " " + std::to_string(dy));
        });
        drag->setOnDrag([this](GuiWidget*, GuiEvent&) { calls_.push_back("drag"); });
        drag->setOnDrop([this](GuiWidget*, GuiEvent&) { calls_.push_back("drop"); });
    }

    // Tests with several phases clear it between them, so each expected list covers one phase.
    std::vector<std::string> calls_;
};

TEST_F(DraggableTest, ATitleStripPressDragsTheWindowAndItStaysActive)
{
    GuiWindow* w = window("w");
    record(w);
    frame(events::press(150, 105));
    EXPECT_EQ(Current::drag, w);
    // The pointer moves by (100, 100) from the press, and so does the window: from (100, 100) to
    // (200, 200).
    frame(events::move(250, 205));
    EXPECT_EQ(w->getX(), 200);
    EXPECT_EQ(w->getY(), 200);
    frame(events::release(250, 205));
    frame({});
    EXPECT_FALSE(w->getDraggable()->isDragging());
    EXPECT_EQ(Current::drag, nullptr);
    EXPECT_EQ(Current::active, w);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 100 100", "drag", "drop"}));
}

TEST_F(DraggableTest, APressInTheBodyMovesNothing)
{
    GuiWindow* w = window("w");
    // 50 pixels below the window's top, well past the 16-pixel strip.
    frame(events::press(150, 150));
    frame(events::move(250, 250));
    frame(events::release(250, 250));
    EXPECT_EQ(w->getX(), 100);
    EXPECT_EQ(w->getY(), 100);
    EXPECT_EQ(Current::drag, nullptr);
}

TEST_F(DraggableTest, TheParentsEdgesStopTheWindowAndTheEndingReleaseKeepsItActive)
{
    // Each row gives where the pointer goes and where the window must stop. With the 200 x 100
    // window the far limits are 1024 - 200 = 824 and 704 - 100 = 604. For toX 1500 the pointer has
    // moved 1350, which would put the window at 1450; it stops at 824.
    struct Row {
        int toX, toY;
        int x, y;
    };
    // The windows layer of at least 1024 x 704: the pointer runs far past
    // each edge.
    for (const Row& row : {Row{-300, 105, 0, 100}, Row{1500, 105, 824, 100}, Row{150, -300, 100, 0},
                           Row{150, 1000, 100, 604}}) {
        GuiWindow* w = window("edge");
        frame(events::press(150, 105));
        frame(events::move(row.toX, row.toY));
        EXPECT_EQ(w->getX(), row.x) << row.toX << "," << row.toY;
        EXPECT_EQ(w->getY(), row.y) << row.toX << "," << row.toY;
        // The pointer is off the window now: its release is no click outside.
        frame(events::release(row.toX, row.toY));
        frame({});
        // The release ends a drag, so it must not count as a click elsewhere that takes the
        // activation away.
        EXPECT_EQ(Current::active, w) << row.toX << "," << row.toY;
        EXPECT_EQ(Current::drag, nullptr);
        w->hide();
        // Destroyed before the next row, which creates a window of the same name.
        Gui::destroyQueueAdd(w);
        Gui::tick(0.0f);
    }
}

TEST_F(DraggableTest, TheDropIsReadFromTheMouseEvenWhenTheReleaseWentElsewhere)
{
    GuiWindow* w = window("w");
    record(w);
    frame(events::press(150, 105));
    // Changes the button's state without sending a release event. The next frame must end the drag
    // from that state alone.
    host_.setLeftButton(false);
    frame({});
    EXPECT_FALSE(w->getDraggable()->isDragging());
    EXPECT_EQ(Current::drag, nullptr);
    // Without a movement: no step was reported.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "drop"}));
}

TEST_F(DraggableTest, WhileOneWidgetIsDraggedNoOtherStarts)
{
    // Created first, so that w is the active window when the first press comes.
    GuiWindow* other = window("other", 400, 300);
    GuiWindow* w = window("w");
    frame(events::press(150, 105));
    ASSERT_EQ(Current::drag, w);
    // A second press, on the other window's strip, while the first drag runs.
    frame(events::press(450, 305));
    // Far enough to have moved the other window to (420, 320) had its strip taken the second
    // press.
    frame(events::move(470, 325));
    EXPECT_FALSE(other->getDraggable()->isDragging());
    EXPECT_EQ(other->getX(), 400);
    EXPECT_EQ(other->getY(), 300);
    EXPECT_EQ(Current::drag, w);
    frame(events::release(470, 325));
    frame({});
    EXPECT_EQ(Current::drag, nullptr);
}

TEST_F(DraggableTest, NoMoveReportsThePointersStepsAndLeavesTheOwner)
{
    GuiWindow* w = window("w");
    record(w);
    w->getDraggable()->setNoMove(true);
    frame(events::press(150, 105));
    frame(events::move(160, 110));
    // Five pixels from the last step; measured from the press it would have been "move 15 5".
    frame(events::move(165, 110));
    EXPECT_EQ(w->getX(), 100);
    EXPECT_EQ(w->getY(), 100);
    // Each step is the pointer's movement since the step before.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 10 5", "drag", "move 5 0", "drag"}));
    frame(events::release(165, 110));
}

TEST_F(DraggableTest, APressOnAnInactiveWindowsStripActivatesAndDragsIt)
{
    GuiWindow* back = window("back");
    GuiWindow* front = window("front", 400, 300);
    ASSERT_EQ(Current::active, front);
    // A single press does both: it activates the window behind and starts its drag, with no second
    // click needed.
    frame(events::press(150, 105));
    EXPECT_EQ(Current::active, back);
    frame(events::move(170, 125));
    EXPECT_EQ(back->getX(), 120);
    EXPECT_EQ(back->getY(), 120);
    frame(events::release(170, 125));
    frame({});
    EXPECT_EQ(Current::active, back);
}

// The window of makeWindow, resized so that its handle is its 16-pixel top
// strip, and recorded.
class GuiDraggableStripTest : public DraggableTest {
protected:
    GuiWindow* strip(const std::string& name, int x = 100, int y = 100)
    {
        GuiWindow* w = makeWindow(name, x, y, 200, 100);
        // The size stays as makeWindow set it; the call is made for the handle.
        w->resize(200, 100, false);
        return w;
    }
};

TEST_F(GuiDraggableStripTest, ADragReportsStartMoveDragAndDropAndSavesTheRememberedPosition)
{
    GuiWindow* w = strip("dragRemembered");
    w->rememberPosition(true, -1, -1);
    // The handle is relative to the window, so it stays at (0, 0) wherever the window goes.
    EXPECT_EQ(w->getDraggable()->getHandle(), sf::IntRect(0, 0, 200, 16));
    record(w);
    frame(events::press(150, 105));
    frame(events::move(250, 165));
    frame(events::release(250, 165));
    frame({});
    // Moved by (100, 60), the pointer's way from (150, 105) to (250, 165).
    EXPECT_EQ(w->getPosition(), std::make_pair(200, 160));
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 100 60", "drag", "drop"}));
    // What is stored under the window's name is the position in percent, not in pixels.
    const sf::Vector2f percent = w->getPositionPercent();
    EXPECT_EQ(Configurator::getWindowPosition("dragRemembered"),
              (Configurator::WindowPosition{percent.x, percent.y}));
    // A press in the body moves nothing.
    calls_.clear();
    // The window is at (200, 160) now, so this is 50 pixels below its top and outside the strip.
    frame(events::press(250, 210));
    frame(events::move(300, 260));
    frame(events::release(300, 260));
    frame({});
    EXPECT_EQ(w->getPosition(), std::make_pair(200, 160));
    EXPECT_TRUE(calls_.empty());
}

TEST_F(GuiDraggableStripTest, MarginsAndANarrowParentBoundTheMove)
{
    // The window stays between left and layerWidth - 200 - right: margins of 30 and 40 in 800 give
    // 30 and 560. When the two bounds cross, the right one wins. In a layer of 150 it is 150 - 200
    // = -50, although the left bound is 0; with margins of 500 it is 100, although the left bound
    // is 500.
    struct Row {
        int layerWidth;
        int left, right;
        int toX;
        int x;
    };
    for (const Row& row : {Row{800, 0, 0, -300, 0}, Row{800, 0, 0, 1500, 600}, Row{800, 30, 40, -300, 30},
                           Row{800, 30, 40, 1500, 560}, Row{150, 0, 0, 900, -50}, Row{800, 500, 500, 1500, 100}}) {
        // Set before the window is made and dragged, since the bounds come from the parent's
        // width.
        Gui::layer(1)->setSize(row.layerWidth, 600);
        GuiWindow* w = strip("margins");
        w->getDraggable()->setLimits(0, 0, row.left, row.right);
        frame(events::press(150, 105));
        frame(events::move(row.toX, 105));
        EXPECT_EQ(w->getX(), row.x) << row.layerWidth << " " << row.left << " " << row.right << " " << row.toX;
        frame(events::release(row.toX, 105));
        frame({});
        EXPECT_EQ(Current::drag, nullptr);
        w->hide();
        Gui::destroyQueueAdd(w);
        Gui::tick(0.0f);
    }
}

TEST_F(GuiDraggableStripTest, APressAndReleaseWithoutMovementStartsAndDropsOnly)
{
    GuiWindow* w = strip("still");
    record(w);
    frame(events::press(150, 105));
    frame(events::release(150, 105));
    frame({});
    // No "move" or "drag" here: those belong to a step, and the pointer took none.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "drop"}));
    // Press and release in one frame: nothing is held when Execute looks.
    calls_.clear();
    frame({events::press(150, 105), events::release(150, 105)});
    frame({});
    EXPECT_EQ(Current::drag, nullptr);
    EXPECT_FALSE(w->getDraggable()->isDragging());
    // A release with no press.
    frame(events::release(150, 105));
    frame({});
    EXPECT_EQ(Current::drag, nullptr);
}

TEST_F(GuiDraggableStripTest, NoMoveStepsReportTheMovementSinceTheLastStep)
{
    GuiWindow* w = strip("steps");
    record(w);
    w->getDraggable()->setNoMove(true);
    frame(events::press(150, 105));
    frame(events::move(155, 105));
    frame(events::move(160, 105));
    // Three equal steps must read 5, 5, 5. Distances measured from the press would read 5, 10, 15.
    frame(events::move(165, 105));
    EXPECT_EQ(w->getPosition(), std::make_pair(100, 100));
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 5 0", "drag", "move 5 0", "drag", "move 5 0", "drag"}));
    frame(events::release(165, 105));
}

TEST_F(GuiDraggableStripTest, AOneStepDragReleasedRightAfterAStepLeavesNoDrag)
{
    GuiWindow* w = strip("oneStep");
    record(w);
    w->getDraggable()->setNoMove(true);
    // With one step set, a drag ends itself after its first movement.
    w->getDraggable()->setOneStep(true);
    frame(events::press(150, 105));
    frame(events::move(160, 105));
    EXPECT_EQ(Current::drag, nullptr);
    frame(events::release(160, 105));
    frame({});
    EXPECT_EQ(Current::drag, nullptr);
    // No "drop": the drag was already over when the button came up.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 10 0", "drag"}));
    // Held on: every Execute after a step starts the next one.
    calls_.clear();
    frame(events::press(150, 105));
    frame(events::move(160, 105));
    // The button is still down, so this frame starts the next drag; without movement it reports
    // nothing but "start".
    frame({});
    EXPECT_EQ(Current::drag, w);
    frame(events::move(165, 105));
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 10 0", "drag", "start", "move 5 0", "drag"}));
    // A step in every frame: each frame's movement arrives whole.
    calls_.clear();
    frame(events::move(170, 105));
    frame(events::move(175, 105));
    frame(events::move(180, 105));
    // Each frame both starts a drag and takes its step. The new drag must measure from where the
    // last step ended, or the 5 pixels of its own frame would be lost.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 5 0", "drag", "start", "move 5 0", "drag", "start",
                                                "move 5 0", "drag"}));
    frame(events::release(180, 105));
    frame({});
    EXPECT_EQ(Current::drag, nullptr);
    EXPECT_FALSE(w->getDraggable()->isDragging());
    // Another window can be dragged now.
    GuiWindow* second = strip("second", 400, 300);
    // Would start nothing if the one-step drag had left Current::drag set, since one drag excludes
    // all others.
    frame(events::press(450, 305));
    EXPECT_EQ(Current::drag, second);
    frame(events::release(450, 305));
}

TEST_F(GuiDraggableStripTest, AWindowHiddenOrDisabledMidDragIsCancelledWithoutADrop)
{
    for (const bool hide : {true, false}) {
        GuiWindow* w = strip("hidden");
        record(w);
        int cancels = 0;
        // Counts 1 for the right owner and 100 for a wrong one, so the expected total of 1 rules
        // out both a repeated call and a call for another widget.
        w->getDraggable()->setOnDragCancel([&cancels, w](GuiWidget* owner) { cancels += owner == w ? 1 : 100; });
        frame(events::press(150, 105));
        frame(events::move(160, 115));
        if (hide)
            w->hide();
        else
            w->setEnabled(false, false);
        // No pointer event is needed: the drag notices in the next frame that its owner is hidden
        // or disabled.
        frame({});
        EXPECT_EQ(Current::drag, nullptr) << hide;
        EXPECT_FALSE(w->getDraggable()->isDragging());
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 10 10", "drag"}));
        // The late release must find nothing to drop; the new drag below shows that the state is
        // free again.
        frame(events::release(160, 115));
        GuiWindow* second = strip("second", 400, 300);
        frame(events::press(450, 305));
        EXPECT_EQ(Current::drag, second);
        frame(events::release(450, 305));
        frame({});
        EXPECT_EQ(Current::drag, nullptr);
        // Both go before the next pass, which uses the same names. This also ends the callback on
        // w before the cancels it refers to goes out of scope.
        for (GuiWindow* gone : {w, second}) {
            gone->hide();
            Gui::destroyQueueAdd(gone);
        }
        Gui::tick(0.0f);
        calls_.clear();
    }
}

TEST_F(GuiDraggableStripTest, AnOwnerDestroyedInItsDragCallbackEndsTheDrag)
{
    GuiWindow* w = strip("doomed");
    // The owner is queued, not deleted on the spot, so the feature can finish the step that called
    // it. Gui::tick does the destruction.
    w->getDraggable()->setOnDrag([](GuiWidget* owner, GuiEvent&) { Gui::destroyQueueAdd(owner); });
    frame(events::press(150, 105));
    frame(events::move(170, 125));
    Gui::tick(0.0f);
    // Current::drag must be cleared with its owner, or it would point to a destroyed window. From
    // here on w must not be used.
    EXPECT_EQ(Current::drag, nullptr);
    // The button comes up with its window already gone, which must neither fail nor block the drag
    // that follows.
    frame(events::release(170, 125));
    frame({});
    GuiWindow* second = strip("second", 400, 300);
    frame(events::press(450, 305));
    EXPECT_EQ(Current::drag, second);
    frame(events::release(450, 305));
}

TEST_F(GuiDraggableStripTest, TheMainMenuCannotBeDragged)
{
    init_game_variables();
    Gui::Dialog->build();
    Gui::Quit->build();
    GuiWindowMenuMain* menu = Gui::MenuMain;
    menu->build();
    menu->show();
    menu->setActive(true);
    const int x = menu->getX(true);
    const int y = menu->getY(true);
    // Five pixels inside the corner, where the other windows in these tests have their strip; a
    // draggable menu would end up moved by (50, 40).
    frame(events::press(x + 5, y + 5));
    frame(events::move(x + 55, y + 45));
    frame(events::release(x + 55, y + 45));
    frame({});
    EXPECT_EQ(menu->getX(true), x);
    EXPECT_EQ(menu->getY(true), y);
    EXPECT_EQ(Current::drag, nullptr);
}

} // namespace
