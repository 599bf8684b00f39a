// The draggable feature through the root's real event path: a window held
// by its title strip follows the pointer inside its parent's margins and
// stays active, a press in its body moves nothing, the drop is read from
// the mouse itself, one drag at a time, and the callbacks of each step.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/window/gui_window.h"
#include "support/gui_events.h"

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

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
        made->setActive(true);
        return made;
    }

    // Records the callbacks of a window's drag as text.
    void record(GuiWindow* w)
    {
        GuiFeatureDraggable* drag = w->getDraggable();
        drag->setOnDragStart([this](GuiWidget*, GuiEvent&) { calls_.push_back("start"); });
        drag->setOnMove([this](GuiWidget*, GuiEvent&, const int& dx, const int& dy) {
            calls_.push_back("move " + std::to_string(dx) + " " + std::to_string(dy));
        });
        drag->setOnDrag([this](GuiWidget*, GuiEvent&) { calls_.push_back("drag"); });
        drag->setOnDrop([this](GuiWidget*, GuiEvent&) { calls_.push_back("drop"); });
    }

    std::vector<std::string> calls_;
};

TEST_F(DraggableTest, ATitleStripPressDragsTheWindowAndItStaysActive)
{
    GuiWindow* w = window("w");
    record(w);
    frame(events::press(150, 105));
    EXPECT_EQ(Current::drag, w);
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
    frame(events::press(150, 150));
    frame(events::move(250, 250));
    frame(events::release(250, 250));
    EXPECT_EQ(w->getX(), 100);
    EXPECT_EQ(w->getY(), 100);
    EXPECT_EQ(Current::drag, nullptr);
}

TEST_F(DraggableTest, TheParentsEdgesStopTheWindowAndTheEndingReleaseKeepsItActive)
{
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
        EXPECT_EQ(Current::active, w) << row.toX << "," << row.toY;
        EXPECT_EQ(Current::drag, nullptr);
        w->hide();
        Gui::destroyQueueAdd(w);
        Gui::tick(0.0f);
    }
}

TEST_F(DraggableTest, TheDropIsReadFromTheMouseEvenWhenTheReleaseWentElsewhere)
{
    GuiWindow* w = window("w");
    record(w);
    frame(events::press(150, 105));
    host_.setLeftButton(false);
    frame({});
    EXPECT_FALSE(w->getDraggable()->isDragging());
    EXPECT_EQ(Current::drag, nullptr);
    // Without a movement: no step was reported.
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "drop"}));
}

TEST_F(DraggableTest, WhileOneWidgetIsDraggedNoOtherStarts)
{
    GuiWindow* other = window("other", 400, 300);
    GuiWindow* w = window("w");
    Current::drag = other;
    frame(events::press(150, 105));
    frame(events::move(250, 205));
    EXPECT_FALSE(w->getDraggable()->isDragging());
    EXPECT_EQ(w->getX(), 100);
    Current::drag = nullptr;
    frame(events::release(250, 205));
}

TEST_F(DraggableTest, NoMoveReportsThePointersStepsAndLeavesTheOwner)
{
    GuiWindow* w = window("w");
    record(w);
    w->getDraggable()->setNoMove(true);
    frame(events::press(150, 105));
    frame(events::move(160, 110));
    frame(events::move(165, 110));
    EXPECT_EQ(w->getX(), 100);
    EXPECT_EQ(w->getY(), 100);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "move 10 5", "drag", "move 15 5", "drag"}));
    frame(events::release(165, 110));
}

TEST_F(DraggableTest, APressOnAnInactiveWindowsStripActivatesAndDragsIt)
{
    GuiWindow* back = window("back");
    GuiWindow* front = window("front", 400, 300);
    ASSERT_EQ(Current::active, front);
    frame(events::press(150, 105));
    EXPECT_EQ(Current::active, back);
    frame(events::move(170, 125));
    EXPECT_EQ(back->getX(), 120);
    EXPECT_EQ(back->getY(), 120);
    frame(events::release(170, 125));
    frame({});
    EXPECT_EQ(Current::active, back);
}

} // namespace
