// Text blocks: wrapping to the inner box, scrolling with the wheel and the
// keys, the scroll-position line, links in a block, and tooltips shown over
// widgets.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/window/gui_window.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;

// Drives a text block and then a button's tooltip through whole frames or direct calls, and checks
// what they report and what they draw. Input goes in as queued events or straight through setters;
// results come back from the readable part, from the global Current pointers, or from the recorded
// drawing calls. Expected drawings are made by sending the same primitives through the same sink,
// so the two lists can be compared as text. The tooltip fixture builds on the block fixture, so
// the block also lies on the layer in the tooltip tests. Block tests share numbered lines ending
// in a newline, which adds no further line to scroll to.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line" + std::to_string(i) + "\n";
    return text;
}

class GuiTextBlock : public guitest::GuiDrawingFixture {
public:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        block_ = Gui::create<GuiWidgetTextBlock>("tb", Gui::layer(0));
        block_->setSize(200, 100);
    }
    void TearDown() override
    {
        // The hook may hold a reference to a local of the finished test, so it is emptied before
        // the base teardown runs anything else.
        ChatFactory::setExecuteHookForTesting({});
        GuiDrawingFixture::TearDown();
    }

    // The recorded line calls without their colour.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (const std::string& line : sink_.of("line"))
            result.push_back(line.substr(0, line.find('#')));
        return result;
    }

    GuiWidgetTextBlock* block_ = nullptr;
};

// The 192 is the width of 200 less 4 pixels on either side.
TEST_F(GuiTextBlock, WrapsToItsInnerBox)
{
    block_->setText("x");
    EXPECT_EQ(block_->getReadable()->getWrapWidth(), 192);
    EXPECT_EQ(block_->getReadable()->getVisibleLines(), 7u);
    EXPECT_EQ(block_->getReadable()->getFirstVisibleLine(), 0u);
}

// With 20 lines and 7 visible, the furthest first line is 20 - 7 = 13, so asking for 100 stops
// there.
TEST_F(GuiTextBlock, ScrollLineAtTheEnd)
{
    block_->setText(numberedLines(20));
    block_->scrollTo(100);
    ASSERT_EQ(block_->getReadable()->getFirstVisibleLine(), 13u);
    sink_.calls.clear();
    block_->draw(0.0f);
    const std::vector<std::string> drawn = lines(); // the frame's sides, then the scroll line
    sink_.calls.clear();
    // The expected line sits 2 pixels inside the right edge (200 - 2) and runs from 1 to 99.
    // Drawing it through the sink gives it the recorder's own number format.
    Gui::drawLine(198, 1, 198, 99, sf::Color::White);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), lines().at(0));

    // A value above the range is brought down to 1 rather than refused.
    block_->setScrollIndicator(3);
    EXPECT_EQ(block_->getScrollIndicator(), 1);
}

// Half of the 7 visible lines, rounded down, is 3. The wheel event's point (50, 50) lies inside
// the block.
TEST_F(GuiTextBlock, WheelWithShiftScrollsHalfAPage)
{
    block_->setText(numberedLines(20));
    keys_.shift = true;
    frame(ev::wheel(50, 50, -1.0f));
    EXPECT_EQ(block_->getReadable()->getFirstVisibleLine(), 3u);
}

TEST_F(GuiTextBlock, DownKeyScrollsOnePerPressAndPerHeldExecute)
{
    block_->setText(numberedLines(20));
    block_->setFocus(true);
    frame(ev::keyPressed(sf::Keyboard::Down));
    frame(ev::keyReleased(sf::Keyboard::Down));
    EXPECT_EQ(block_->getReadable()->getFirstVisibleLine(), 1u);
    frame(ev::keyPressed(sf::Keyboard::Down));
    block_->getAccessible()->setKeyHeld(true); // the key counts as held from here
    block_->execute(0.016f);
    block_->execute(0.016f);
    EXPECT_EQ(block_->getReadable()->getFirstVisibleLine(), 3u);
}

TEST_F(GuiTextBlock, EmptyAndLowBlocks)
{
    EXPECT_EQ(block_->getDebugText(), "{textblock:tb}");
    block_->setFocus(true);
    // End on a block without text must leave the first line at 0 and not step below it.
    frame(ev::keyReleased(sf::Keyboard::End));
    EXPECT_EQ(block_->getReadable()->getFirstVisibleLine(), 0u);
    block_->setSize(0, 5);
    block_->setText(numberedLines(3));
    EXPECT_EQ(block_->getReadable()->getVisibleLines(), 0u);
    // Has no expectation: drawing a block with no width and no visible line just has to return.
    block_->draw(0.0f);
}

TEST_F(GuiTextBlock, LinkInABlockRunsItsCommand)
{
    std::vector<std::string> chat;
    ChatFactory::setExecuteHookForTesting([&chat](const std::string& line, ChatOrigin) { chat.push_back(line); });
    block_->setPosition(96, 196);
    block_->setSize(300, 100);
    block_->getReadable()->setLinksEnabled(true);
    block_->setText("see [&c/who] now");
    frame({});
    Gui::draw(0.016f);
    ASSERT_EQ(sink_.of("text").size(), 1u);
    // The text starts at the block's position plus the same 4 pixel inset: 96 + 4 and 196 + 4.
    EXPECT_EQ(sink_.of("text")[0].substr(0, 8), "100 200 ");
    // A release alone runs the link; no press comes before it. The point lies past "see ", on the
    // link's own text.
    frame(ev::release(130, 205));
    EXPECT_EQ(chat, std::vector<std::string>{"/who"});
}

class GuiTooltip : public GuiTextBlock {
public:
    void SetUp() override
    {
        GuiTextBlock::SetUp();
        button_ = Gui::create<GuiWidgetButton>("btn", Gui::layer(0));
        // Placed below the 100 pixel high block, so a pointer at (10, 210) meets the button and
        // not the block.
        button_->setPosition(0, 200);
        button_->setSize(80, 20);
        button_->getTooltip()->setText("Hint");
    }
    GuiWidgetButton* button_ = nullptr;
};

TEST_F(GuiTooltip, ShowsOnThe51stHoveredExecute)
{
    frame(ev::move(10, 210));
    ASSERT_TRUE(button_->isHovered());
    // The move's own frame was the first execute, so this loop ends with the 50th and the tooltip
    // is still absent.
    for (int i = 2; i <= 50; ++i)
        frame({});
    EXPECT_EQ(Current::tooltip, nullptr);
    frame({});
    EXPECT_EQ(Current::tooltip, button_->getTooltip());
    frame({ev::move(500, 500), ev::move(501, 501)}); // leaving takes two moves
    ASSERT_FALSE(button_->isHovered());
    EXPECT_EQ(Current::tooltip, nullptr);
}

// A new window size lays the widgets out again under a pointer that has not
// moved: the tooltip shown before goes, and one move away leaves none.
TEST_F(GuiTooltip, ANewWindowSizeTakesTheShownTooltipAway)
{
    frame(ev::move(10, 210));
    for (int i = 2; i <= 51; ++i)
        frame({});
    ASSERT_EQ(Current::tooltip, button_->getTooltip());
    frame(ev::resized(1280, 1024));
    // Sixty frames are more than the 51 that show a tooltip, so a hover count merely started again
    // would be caught.
    for (int i = 0; i < 60; ++i)
        frame({});
    EXPECT_EQ(Current::tooltip, nullptr) << "the tooltip stayed through the new layout";
    frame(ev::move(500, 500));
    EXPECT_FALSE(button_->isHovered());
    for (int i = 0; i < 60; ++i)
        frame({});
    EXPECT_EQ(Current::tooltip, nullptr) << "the tooltip stayed with the pointer away";
    // The widget under the pointer is found again by the next move.
    frame(ev::move(12, 212));
    EXPECT_TRUE(button_->isHovered());
}

TEST_F(GuiTooltip, DrawsLineFrameFillAndText)
{
    // The pointer is not over the button; hover is set by hand and the mouse serves the position:
    // 10 + 24 = 34 on both axes.
    host_.setMouse(10, 10);
    button_->setHover(true);
    GuiFeatureTooltip* tooltip = button_->getTooltip();
    tooltip->setDelay(0);
    tooltip->execute(0.016f);
    ASSERT_TRUE(tooltip->isShown());
    sink_.calls.clear();
    tooltip->drawCurrent(0.016f);
    const std::vector<std::string> drawn = sink_.calls;
    sink_.calls.clear();
    Gui::drawLine(33, 33, 68, 33, tooltip->getBorderColor());
    Gui::drawFrame(34, 34, 33, 16, tooltip->getBorderColor());
    Gui::drawRect(34, 34, 33, 16, tooltip->getBackgroundColor());
    // Text starts 4 pixels inside the box, 34 + 4 = 38. The whole lists are compared, so the order
    // of the calls counts too.
    Gui::drawText("Hint", 38, 38, tooltip->getTextColor(), true);
    EXPECT_EQ(drawn, sink_.calls);
}

TEST_F(GuiTooltip, ATextGivenBeforeItsWidthWrapsAtTheWidthGivenLast)
{
    const std::string text = "one two three four five six seven eight nine ten";
    GuiFeatureReadable reference(button_);
    reference.setText(text, 60);

    GuiFeatureTooltip* tooltip = button_->getTooltip();
    tooltip->setWrapWidth(300);
    tooltip->setText(text);
    tooltip->setWrapWidth(60);
    EXPECT_EQ(tooltip->getText(), text);
    EXPECT_EQ(tooltip->getWrapWidth(), 60);
    // Guards the comparison: were the text to fit on one line, a missing second wrap would go
    // unnoticed.
    ASSERT_GT(reference.getLines().size(), 1u);
    EXPECT_EQ(tooltip->getReadable()->getLines(), reference.getLines());
    EXPECT_EQ(tooltip->getReadable()->getWidth(), reference.getWidth());

    // An empty text keeps the old one, as shown.
    tooltip->setText("");
    EXPECT_EQ(tooltip->getReadable()->getLines(), reference.getLines());
}

// One case: the side asked for, the pointer's x, and the x expected for a tooltip 100 wide.
struct PlaceRow {
    AlignmentHorizontal horizontal;
    int pointerX;
    int x;
};

class GuiTooltipPlace : public GuiTooltip, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(GuiTooltipPlace, StaysOnTheLayer)
{
    Gui::setSize(800, 600);
    GuiFeatureTooltip* tooltip = button_->getTooltip();
    tooltip->setPlaceHorizontal(GetParam().horizontal);
    int x = GetParam().pointerX;
    int y = 10;
    // x and y go in as the pointer's position and come back as the tooltip's corner.
    tooltip->place(100, 30, x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, 34);
}

// Right of 10 gives 10 + 24 = 34. Right of 750 would reach 774 + 100 = 874, past 800, so it turns
// to the left: 750 - 100 - 5 = 645. Left of 50 would start below 0, so it goes to the right, at
// 69.
INSTANTIATE_TEST_SUITE_P(Table, GuiTooltipPlace,
                         ::testing::Values(PlaceRow{AlignmentHorizontal::Right, 10, 34},
                                           PlaceRow{AlignmentHorizontal::Right, 750, 645},
                                           PlaceRow{AlignmentHorizontal::Left, 50, 69}));

TEST_F(GuiTooltip, OpacityDelayAndPadding)
{
    GuiFeatureTooltip* tooltip = button_->getTooltip();
    tooltip->setBackgroundColor(sf::Color(10, 20, 30, 255));
    tooltip->setBorderColor(sf::Color::Transparent);
    tooltip->setOpacity(50);
    // Half of 255 is 127.5, cut down to 127.
    EXPECT_EQ(tooltip->getBackgroundColor().a, 127);
    EXPECT_EQ(tooltip->getBorderColor(), sf::Color::Transparent);
    tooltip->setOpacity(150);
    EXPECT_EQ(tooltip->getOpacity(), 100);
    tooltip->setOpacity(-5);
    EXPECT_EQ(tooltip->getOpacity(), 0);
    tooltip->setDelay(-3);
    EXPECT_EQ(tooltip->getDelay(), 0);
    tooltip->setPadding(-2);
    EXPECT_EQ(tooltip->getPadding(), 0);
    // An empty text switches the tooltip off but leaves the old text in place.
    tooltip->setText("");
    EXPECT_FALSE(tooltip->isEnabled());
    EXPECT_EQ(tooltip->getText(), "Hint");
}

TEST_F(GuiTooltip, HiddenOwnerLeavesAndReturns)
{
    button_->getTooltip()->setDelay(0);
    frame(ev::move(10, 210));
    ASSERT_EQ(Current::tooltip, button_->getTooltip());
    button_->setVisible(false, false);
    // Executed directly, without a frame: the tooltip itself must notice that its owner is hidden,
    // and below that it is back, with no new pointer move.
    button_->getTooltip()->execute(0.016f);
    EXPECT_EQ(Current::tooltip, nullptr);
    button_->setVisible(true, false);
    button_->getTooltip()->execute(0.016f);
    EXPECT_EQ(Current::tooltip, button_->getTooltip());
}

TEST_F(GuiTooltip, DestroyedOwnerLeavesNoTooltip)
{
    button_->getTooltip()->setDelay(0);
    frame(ev::move(10, 210));
    ASSERT_EQ(Current::tooltip, button_->getTooltip());
    Gui::destroyQueueAdd(button_);
    Gui::tick(0.016f);
    EXPECT_EQ(Current::tooltip, nullptr);
    // Drawing after the owner is gone must not reach for its tooltip; returning is the whole
    // check.
    Gui::draw(0.016f);
}

TEST_F(GuiTooltip, AMoveThatNeverReachesTheOwnerEndsItsTooltip)
{
    // A click earlier in the frame keeps the later moves of that frame from
    // every widget: the pointer leaves the button unseen.
    auto* other = Gui::create<GuiWidgetButton>("other", Gui::layer(0));
    other->setPosition(200, 200);
    other->setSize(80, 20);
    int clicks = 0;
    other->setOnButtonClick([&clicks](GuiWidgetButton*, GuiEvent&) { ++clicks; });
    button_->getTooltip()->setDelay(0);
    frame(ev::move(10, 210));
    ASSERT_EQ(Current::tooltip, button_->getTooltip());
    frame({ev::press(210, 210), ev::release(210, 210), ev::move(600, 500)});
    ASSERT_EQ(clicks, 1);
    EXPECT_FALSE(button_->isHovered());
    EXPECT_EQ(Current::hover, nullptr);
    // Hover is cleared within the frame of the click, while the tooltip is checked after one more
    // frame.
    frame({});
    EXPECT_EQ(Current::tooltip, nullptr);
    // Back on the button, it shows again.
    frame(ev::move(12, 210));
    EXPECT_EQ(Current::tooltip, button_->getTooltip());
}

// No blank in the text, so wrapping has to break inside the word. The test sets no width: 200 is
// the tooltip's own.
TEST_F(GuiTooltip, LongTextWrapsAt200)
{
    button_->getTooltip()->setText(std::string(10000, 'a'));
    for (const std::string& line : button_->getTooltip()->getReadable()->getLines())
        EXPECT_LE(GuiFeatureReadable::measure(line), 200);
}

} // namespace
