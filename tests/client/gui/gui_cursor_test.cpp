// The interface's own pointer: Ctrl and the wheel change its tint, Shift its
// size, Alt the speed of its hue cycle; it follows the mouse; it draws only
// with a shape, and then the carried item under the pointer.

#include "gui_item_strips.h"
#include "gui_test_support.h"

#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui_loader.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/window/gui_window.h"
#include "client/world/item_view.h"
#include "support/canvas_recorder.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <memory>
#include <tuple>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Makes a wheel event at a fixed point, (400, 300). A wheel value of 0 is SFML's vertical wheel
// and 1 the horizontal one.
sf::Event cursorWheel(float delta, int wheel = 0)
{
    sf::Event event = events::wheel(400, 300, delta);
    event.mouseWheelScroll.wheel = static_cast<sf::Mouse::Wheel>(wheel);
    return event;
}

// Keeps cursor_ on layer 4 of the interface, where the pointer widget lives. The strips are made
// before the base SetUp and dropped after its TearDown, so they outlast the interface that the
// base fixture runs.
class GuiCursorTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        strips_ = std::make_unique<guitest::HeadlessStrips>(100, 2);
        GuiDrawingFixture::SetUp();
        cursor_ = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use cursor_
        // without checking it.
        ASSERT_NE(cursor_, nullptr);
    }
    void TearDown() override
    {
        GuiDrawingFixture::TearDown();
        strips_.reset();
    }

    // A new root with a cursor as built.
    void freshCursor()
    {
        // Shutting down ends the old layers, so cursor_ has to be looked up again before anything
        // uses it. The recorded game events are dropped too, so that a row sees just its own.
        Gui::shutdown();
        Gui::initialize(host_);
        Gui::beginFrame();
        cursor_ = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
        gameEvents_.clear();
    }

    std::unique_ptr<guitest::HeadlessStrips> strips_;
    GuiWidgetCursor* cursor_ = nullptr;
};

// Tints run from index 0 to 8 and wrap both ways. Sizes run from 100 to 200 in steps of 20, so
// five turns up reach 200 and the sixth returns to 100. The hue step goes from 0.1 to 0.6 on one
// turn up and wraps to 10 on one turn down.
TEST_F(GuiCursorTest, CtrlAndTheWheelStepTintSizeAndHueSpeedAndWrap)
{
    struct Row {
        const char* name;
        KeyboardModifiers keys;
        int turnsBefore; // wheel turns up with the same keys first
        // The sign of the delta alone decides: -120 and -0.25 each count as one step down.
        float delta;
        std::int32_t colorIndex;
        std::int32_t scale;
        double hueStep;
    };
    const Row rows[] = {
        {"down from white to the hue cycle", {false, true, false}, 0, -1.0f, 8, 100, 0.1},
        {"up from the hue cycle to white", {false, true, false}, 8, 1.0f, 0, 100, 0.1},
        {"up to cyan", {false, true, false}, 6, 1.0f, 7, 100, 0.1},
        {"shift up from 200 to 100", {true, true, false}, 5, 1.0f, 0, 100, 0.1},
        {"shift down from 100 to 200", {true, true, false}, 0, -120.0f, 0, 200, 0.1},
        {"alt down from 0.1 to 10", {false, true, true}, 0, -0.25f, 0, 100, 10.0},
        {"alt up", {false, true, true}, 0, 1.0f, 0, 100, 0.6},
        {"shift wins over alt", {true, true, true}, 0, 1.0f, 0, 120, 0.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        freshCursor();
        keys_ = row.keys;
        for (int i = 0; i < row.turnsBefore; ++i)
            frame(cursorWheel(1.0f));
        frame(cursorWheel(row.delta));
        EXPECT_EQ(cursor_->getColorIndex(), row.colorIndex);
        EXPECT_EQ(cursor_->getScale(), row.scale);
        EXPECT_NEAR(cursor_->getHueStep(), row.hueStep, 1e-9);
        // Events the interface does not handle end up in gameEvents_, so an empty list means the
        // cursor took every turn.
        EXPECT_TRUE(gameEvents_.empty()) << "marked handled";
    }
    // Index 7 is cyan.
    freshCursor();
    // The last row left Shift and Alt held as well; with Shift down the turns would change the
    // size and not the tint.
    keys_ = {};
    keys_.control = true;
    for (int i = 0; i < 7; ++i)
        frame(cursorWheel(1.0f));
    EXPECT_EQ(cursor_->getColor(), sf::Color::Cyan);
}

// The cursor is not rebuilt between rows, because none of these events may change it. Each one
// must reach the game exactly once, so the record is cleared for every row.
TEST_F(GuiCursorTest, OtherWheelEventsPassUntouched)
{
    struct Row {
        const char* name;
        KeyboardModifiers keys;
        sf::Event event;
    };
    const Row rows[] = {
        {"no ctrl", {}, cursorWheel(1.0f)},
        {"shift alone", {true, false, false}, cursorWheel(1.0f)},
        {"zero delta", {false, true, false}, cursorWheel(0.0f)},
        {"horizontal wheel", {false, true, false}, cursorWheel(1.0f, 1)},
    };
    for (const Row& row : rows) {
        gameEvents_.clear();
        keys_ = row.keys;
        frame(row.event);
        EXPECT_EQ(cursor_->getColorIndex(), 0) << row.name;
        EXPECT_EQ(cursor_->getScale(), 100) << row.name;
        EXPECT_EQ(gameEvents_.size(), 1u) << row.name;
    }
}

TEST_F(GuiCursorTest, AWheelTurnAWidgetTookStillTintsThePointer)
{
    GuiWindow* window = makeWindow("sliders", 300, 250, 200, 100);
    auto* slider = Gui::create<GuiWidgetSlider>("sld", window);
    slider->setPosition(10, 10);
    slider->setSize(150, 20);
    slider->getRanging()->set<int>(0, 0, 1000, true);
    keys_.control = true;
    // The point (320, 265) lies 20 right of and 15 below the window's corner, which is on the
    // slider. One turn therefore has two effects, a slider step and a new tint, and still does not
    // reach the game.
    sf::Event over = events::wheel(320, 265, 1.0f);
    frame(over);
    EXPECT_EQ(cursor_->getColorIndex(), 1);
    // The slider's help text promises a step of 100 for Ctrl and the wheel.
    EXPECT_EQ(slider->getRanging()->getValue<int>(), 100);
    EXPECT_TRUE(gameEvents_.empty());
}

TEST_F(GuiCursorTest, ExecuteFollowsTheMouseAndCyclesTheHueAtIndexEight)
{
    host_.setMouse(123, 45);
    frame({});
    EXPECT_EQ(cursor_->getPosition(true), std::make_pair(123, 45));
    // One turn down from index 0 wraps to 8, the hue cycle. Adding Alt makes the next turn change
    // the speed, which wraps from 0.1 to 10.
    keys_.control = true;
    frame(cursorWheel(-1.0f));
    ASSERT_EQ(cursor_->getColorIndex(), 8);
    // Ten degrees a frame.
    keys_.alt = true;
    frame(cursorWheel(-1.0f));
    ASSERT_EQ(cursor_->getHueStep(), 10.0);
    // The fast step makes neighbouring frames differ. In a fully saturated cycle a channel moves
    // 255 levels in 60 degrees, so 0.1 degrees is less than half a level and two frames could
    // share a colour.
    std::vector<sf::Color> tints;
    for (int i = 0; i < 3; ++i) {
        frame({});
        tints.push_back(cursor_->getColor());
    }
    EXPECT_NE(tints[0], tints[1]);
    EXPECT_NE(tints[1], tints[2]);
    EXPECT_NE(tints[2], sf::Color::Transparent);
}

TEST_F(GuiCursorTest, ItDrawsOnlyWithAShapeAndThenTheCarriedItemUnderThePointer)
{
    GuiWindow* window = makeWindow("carry", 10, 10, 100, 100);
    auto* slot = Gui::create<GuiWidgetItemSlot>("slot", window);
    ItemStructure record;
    record.id = 4000;
    record.image_num = 7;
    record.image_color = 2;
    slot->setItem(new Item(record), 12);
    slot->refresh();
    slot->setDragging(true);
    cursor_->setDragSlot(slot);
    host_.setMouse(300, 200);
    // Runs a frame so that the cursor picks up the new mouse position before anything is drawn.
    frame({});
    {
        // The inner scope ends this recorder before the next one is made, which keeps the drawings
        // with and without a shape apart.
        testsupport::CanvasRecorder canvas;
        Gui::draw(0.0f);
        EXPECT_TRUE(canvas.of("scaledTinted").empty());
        EXPECT_TRUE(canvas.of("smallTextCentered").empty()) << "no shape, no carried item either";
    }
    SpriteSheet* shape = strips_->cursor->getSpriteSheet();
    cursor_->setShape(shape);
    keys_.control = true;
    keys_.shift = true;
    // With Ctrl and Shift held, this turn raises the size from 100 to 120, which the pointer's
    // width and height show below.
    frame(events::wheel(300, 200, 1.0f));
    testsupport::CanvasRecorder canvas;
    Gui::draw(0.0f);
    ASSERT_EQ(canvas.of("smallTextCentered").size(), 1u);
    const CanvasCall quantity = canvas.of("smallTextCentered")[0];
    // The carried item starts 16 pixels left of and above the pointer, and its text sits 28 and 2
    // pixels into it: (312, 186).
    EXPECT_EQ(std::make_pair(quantity.x, quantity.y), std::make_pair(300 - 16 + 28, 200 - 16 + 2));
    EXPECT_EQ(quantity.colour, sf::Color(255, 255, 255, 255));
    ASSERT_EQ(canvas.of("scaledTinted").size(), 1u);
    const CanvasCall pointer = canvas.of("scaledTinted")[0];
    EXPECT_EQ(pointer.sheet, shape);
    // The pointer is drawn at the mouse position itself, without the item's offset of 16.
    EXPECT_EQ(std::make_tuple(pointer.x, pointer.y, pointer.w, pointer.h, pointer.frame),
              std::make_tuple(300, 200, 120, 120, 1));
    // The pointer is drawn after the item.
    EXPECT_EQ(canvas.calls.back().what, "scaledTinted");
    // The carried picture is the item's frame in its palette colour.
    EXPECT_TRUE(cursor_->getTexturable()->isEnabled());
    // The frame is the record's image_num, 7.
    EXPECT_EQ(cursor_->getTexturable()->getCurrentFrame(), 7u);

    // A slot without an item changes nothing; null lets go.
    auto* empty = Gui::create<GuiWidgetItemSlot>("empty", window);
    cursor_->setDragSlot(empty);
    EXPECT_EQ(cursor_->getDragSlot(), slot);
    cursor_->setDragSlot(nullptr);
    EXPECT_EQ(cursor_->getDragSlot(), nullptr);
    // Letting go also switches the cursor's picture off, so the item is no longer shown.
    EXPECT_FALSE(cursor_->getTexturable()->isEnabled());
}

// The cast picks the overload of initialize that takes a render window, and passes none.
TEST_F(GuiCursorTest, WithoutAHostWindowItStandsAtTheOrigin)
{
    Gui::shutdown();
    Gui::initialize(static_cast<sf::RenderWindow*>(nullptr));
    cursor_ = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
    ASSERT_NE(cursor_, nullptr);
    // Starts away from the origin, so that (0, 0) afterwards proves that execute moved the cursor.
    cursor_->setPosition(50, 60);
    Gui::execute(0.0f);
    EXPECT_EQ(cursor_->getPosition(), std::make_pair(0, 0));
    // Puts the interface back on the fixture's host before TearDown runs, and cursor_ with it.
    freshCursor();
}

// Uses the plain fixture, as nothing is drawn here. Both working directories point to a temporary
// folder that belongs to the test, and the strips again outlast the interface.
class GuiCursorLoaderTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        strips_ = std::make_unique<guitest::HeadlessStrips>(100, 2);
        GuiFixture::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        strips_.reset();
    }
    testsupport::TempFolder folder_;
    std::unique_ptr<guitest::HeadlessStrips> strips_;
};

TEST_F(GuiCursorLoaderTest, TheLoaderGivesTheCursorItsShape)
{
    auto* cursor = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->hasShape());
    ASSERT_TRUE(GuiLoader::Load());
    // Looked up again after loading, so the check holds even if the loader rebuilds the layers.
    cursor = dynamic_cast<GuiWidgetCursor*>(Gui::layer(4));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->hasShape());
    // The shape must be the very sheet held by the cursor strip, not an equal copy.
    EXPECT_EQ(cursor->getShape(), strips_->cursor->getSpriteSheet());
}

} // namespace
