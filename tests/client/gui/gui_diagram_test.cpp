// The diagram: its ring of sample heights, what it draws for them, its
// caption and statistics tooltip, averaging by samples and by time on the
// stepped clock, auto-ranging, and inputs that must not break it.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_diagram.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using guitest::colourText;

const sf::Color diagramInk(200, 100, 50);

class GuiDiagramTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        GuiProfiler::setClockForTesting([this] { return now_; });
    }

    // A diagram at (x, y) of that size under the root layer, drawn in one
    // plain colour without background.
    GuiWidgetDiagram* makeDiagram(int x, int y, int width, int height)
    {
        auto* diagram = Gui::create<GuiWidgetDiagram>("dgmTest" + std::to_string(++made_), Gui::layer(0));
        diagram->setPosition(x, y);
        diagram->setSize(width, height);
        GuiFeatureColorizable* colours = diagram->getColorizable();
        colours->setStateColours(false);
        colours->setForegroundUseTheme(false);
        colours->setForeground(diagramInk);
        colours->setBackgroundUseTheme(false);
        colours->setBackground(sf::Color::Transparent);
        return diagram;
    }

    static std::vector<int> heights(const GuiWidgetDiagram* diagram)
    {
        std::vector<int> values;
        for (unsigned i = 0; i < diagram->getSamples().size(); ++i)
            values.push_back(diagram->getSamples().at(i));
        return values;
    }

    static std::string tooltipOf(GuiWidgetDiagram* diagram) { return diagram->getTooltip()->getText(); }
    static std::string captionOf(GuiWidgetDiagram* diagram) { return diagram->getReadable()->getText(); }

    void advanceMs(int milliseconds) { now_ += static_cast<std::int64_t>(milliseconds) * 1000; }

    std::int64_t now_ = 1'000'000;
    int made_ = 0;
};

TEST_F(GuiDiagramTest, TheRingIsAsWideAsTheWidgetAndSamplesSitAtTheRight)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 100, 100);
    diagram->setTextEnabled(false);
    int value = 0;
    diagram->watch<int>(0, &value, 1000, "");
    for (value = 1; value <= 101; ++value)
        diagram->sample(true);
    EXPECT_EQ(diagram->getSamples().capacity(), 100u);
    ASSERT_EQ(diagram->getSamples().size(), 100u);
    // Value 1 is gone: 2 maps onto 100 x 2 / 1000 = 0, 101 onto 10.
    EXPECT_EQ(diagram->getSamples().at(0), 0);
    EXPECT_EQ(diagram->getSamples().at(99), 10);

    diagram->clear();
    for (value = 0; value < 30; ++value)
        diagram->sample(true);
    sink_.calls.clear();
    diagram->draw(0.0f);
    std::vector<int> columns;
    for (const std::string& call : sink_.of("point"))
        columns.push_back(std::stoi(call));
    ASSERT_EQ(columns.size(), 30u);
    EXPECT_EQ(columns.front(), 70);
    EXPECT_EQ(columns.back(), 99);
}

TEST_F(GuiDiagramTest, SamplesAreDrawnAsFillLinesPointsAndLines)
{
    const std::string ink = colourText(diagramInk);
    const std::string fill = colourText(sf::Color(200, 100, 50, 91));
    for (const bool lines : {true, false}) {
        SCOPED_TRACE(lines ? "lines" : "points");
        GuiWidgetDiagram* diagram = makeDiagram(10, 10, 100, 50);
        diagram->setTextEnabled(false);
        diagram->setFillAlpha(91);
        diagram->setLines(lines);
        int value = 0;
        diagram->watch<int>(0, &value, 50, "");
        for (value = 0; value <= 20; value += 10)
            diagram->sample(true);
        EXPECT_EQ(heights(diagram), (std::vector<int>{0, 10, 20}));
        sink_.calls.clear();
        diagram->draw(0.0f);
        std::vector<std::string> expected = {
            "line 107.5 60.5 107.5 60.5 " + fill,
            "point 107 60 " + ink,
            "line 108.5 60.5 108.5 50.5 " + fill,
            lines ? "line 108.0 61.0 109.0 51.0 " + ink : "point 108 50 " + ink,
            "line 109.5 60.5 109.5 40.5 " + fill,
            lines ? "line 109.0 51.0 110.0 41.0 " + ink : "point 109 40 " + ink,
        };
        ASSERT_GE(sink_.calls.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(sink_.calls.begin(), sink_.calls.begin() + 6), expected);
        // Then only the frame, in the ink.
        EXPECT_EQ(sink_.calls.size(), 10u);
    }
    // Without fill there are no fill lines.
    GuiWidgetDiagram* plain = makeDiagram(10, 10, 100, 50);
    plain->setTextEnabled(false);
    int value = 5;
    plain->watch<int>(0, &value, 50, "");
    plain->sample(true);
    sink_.calls.clear();
    plain->draw(0.0f);
    EXPECT_EQ(sink_.calls.front(), "point 109 55 " + ink);
}

TEST_F(GuiDiagramTest, CaptionAndTooltipOfAFloat)
{
    GuiWidgetDiagram* diagram = makeDiagram(10, 10, 100, 50);
    float fps = 30.0f;
    diagram->watch<float>(0.0f, &fps, 65.0f, "%1.2f");
    diagram->setAverageTime(100);
    diagram->setTitle("FPS");
    host_.setMouse(20, 20);
    diagram->sample(true);
    EXPECT_EQ(captionOf(diagram), "FPS\n30.00\n30.00");
    EXPECT_EQ(tooltipOf(diagram), "Title: FPS\nType: Float\nMinimum: 0.00\nLowest: 30.00\nValue: 30.00\n"
                                  "Average: 30.00 (100ms)\nHighest: 30.00\nMaximum: 65.00");
    EXPECT_TRUE(diagram->getTooltip()->isEnabled());
    EXPECT_EQ(diagram->getTooltip()->getWrapWidth(), 500);

    // The caption box sits in the lower left corner, in the background at
    // half alpha, with the text one pixel further in.
    diagram->getColorizable()->setBackground(sf::Color(1, 2, 3));
    sink_.calls.clear();
    diagram->draw(0.0f);
    const int textHeight = diagram->getReadable()->getHeight();
    const int textWidth = diagram->getReadable()->getWidth();
    const int ty = 10 + 50 - textHeight + 2;
    const std::vector<std::string> rects = sink_.of("rect");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], "10 10 100 51 " + colourText(sf::Color(1, 2, 3)));
    EXPECT_EQ(rects[1], "11 " + std::to_string(ty - 2) + " " + std::to_string(textWidth + 2) + " "
                            + std::to_string(textHeight) + " " + colourText(sf::Color(1, 2, 3, 127)));
    const std::vector<std::string> texts = sink_.of("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().substr(0, texts.front().find(' ', 3)), "12 " + std::to_string(ty));

    // With the mouse outside the tooltip keeps its last text; an empty title
    // shows the name.
    host_.setMouse(500, 500);
    diagram->setTitle("");
    fps = 40.0f;
    diagram->sample(true);
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n40.00\n30.00");
    EXPECT_NE(tooltipOf(diagram).find("Value: 30.00"), std::string::npos);
}

TEST_F(GuiDiagramTest, AveragingBySamples)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 50, 20);
    int value = 0;
    diagram->watch<int>(0, &value, 1000, "");
    diagram->setAverageSamples(10);
    host_.setMouse(5, 5);
    struct Row {
        int sample;
        int average;
    };
    // The average is the binding's value until the 11th sample.
    const Row rows[] = {{1, 0}, {10, 0}, {11, 5}, {20, 5}, {21, 15}, {31, 25}};
    int next = 0;
    for (const Row& row : rows) {
        while (value < row.sample) {
            ++value;
            diagram->sample(true);
        }
        EXPECT_EQ(diagram->getAverage<int>(), row.average) << row.sample;
        ++next;
    }
    EXPECT_EQ(diagram->getAverageSamples(), 10);
    const std::string tooltip = tooltipOf(diagram);
    EXPECT_NE(tooltip.find("\nAverage: 25 (10smp)\n"), std::string::npos) << tooltip;
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n31\n25");

    // Without averaging the caption has two lines and no average line.
    diagram->setAverageSamples(0);
    diagram->sample(true);
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n31");
    EXPECT_EQ(tooltipOf(diagram).find("Average"), std::string::npos);
    // A negative count is no averaging.
    diagram->setAverageSamples(-3);
    diagram->sample(true);
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n31");
}

TEST_F(GuiDiagramTest, AveragingByTimeOnTheSteppedClock)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 50, 20);
    double value = 10.0;
    diagram->watch<double>(0.0, &value, 100.0, "%.1f");
    diagram->setAverageTime(100);
    struct Row {
        int stepMs;
        double value;
        double average;
    };
    const Row rows[] = {
        {0, 10.0, 10.0},  {40, 20.0, 10.0}, {40, 30.0, 10.0},
        // 120 ms: the average of 10, 20, 30; 30 ms later nothing new.
        {40, 40.0, 20.0}, {30, 50.0, 20.0},
        // 100 ms after the last average: over 40 and 50.
        {70, 60.0, 45.0},
    };
    for (const Row& row : rows) {
        advanceMs(row.stepMs);
        value = row.value;
        diagram->sample(true);
        EXPECT_DOUBLE_EQ(diagram->getAverage<double>(), row.average) << row.value;
    }
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n60.0\n45.0");
    // A negative period is no averaging.
    diagram->setAverageTime(-3);
    advanceMs(1000);
    diagram->sample(true);
    EXPECT_DOUBLE_EQ(diagram->getAverage<double>(), 45.0);
    EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n60.0");
}

TEST_F(GuiDiagramTest, AveragingPeriodCountsWholeElapsedMilliseconds)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 50, 20);
    double value = 10.0;
    diagram->watch<double>(0.0, &value, 100.0, "%.1f");
    diagram->setAverageTime(100);
    diagram->sample(true);
    // 99.6 ms are 99 whole milliseconds: the period has not run out.
    now_ += 99'600;
    value = 20.0;
    diagram->sample(true);
    EXPECT_DOUBLE_EQ(diagram->getAverage<double>(), 10.0);
    // 100 ms after the binding the average takes in 10 and 20.
    now_ += 400;
    value = 30.0;
    diagram->sample(true);
    EXPECT_DOUBLE_EQ(diagram->getAverage<double>(), 15.0);
}

TEST_F(GuiDiagramTest, AutoRangeKeepsTheMinimumAtZeroAndRaisesTheMaximum)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 50, 20);
    diagram->setAutoRange(true);
    int value = 50;
    diagram->watch<int>(0, &value, 100, "");
    host_.setMouse(5, 5);
    value = -5;
    diagram->sample(true);
    GuiFeatureRanging* ranging = diagram->getRanging();
    EXPECT_EQ(ranging->getMinimum<int>(), 0);
    EXPECT_EQ(ranging->getValue<int>(), 0);
    EXPECT_EQ(heights(diagram), std::vector<int>{0});
    value = 150;
    diagram->sample(true);
    EXPECT_EQ(ranging->getMaximum<int>(), 150);
    EXPECT_NE(tooltipOf(diagram).find("\nMaximum: 100"), std::string::npos);
    EXPECT_EQ(heights(diagram), (std::vector<int>{0, 20}));
    value = 75;
    diagram->sample(true);
    EXPECT_NE(tooltipOf(diagram).find("\nMaximum: 150"), std::string::npos);
    EXPECT_NE(tooltipOf(diagram).find("\nLowest: -5\n"), std::string::npos);
    EXPECT_NE(tooltipOf(diagram).find("\nHighest: 150\n"), std::string::npos);
    EXPECT_EQ(heights(diagram), (std::vector<int>{0, 20, 10}));

    // Without auto-range a value outside is clamped and the range stays.
    diagram->setAutoRange(false);
    value = 400;
    diagram->sample(true);
    EXPECT_EQ(ranging->getMaximum<int>(), 150);
    EXPECT_EQ(heights(diagram).back(), 20);
}

TEST_F(GuiDiagramTest, SamplingFollowsChangesAndTheFrame)
{
    GuiWidgetDiagram* diagram = makeDiagram(0, 0, 50, 20);
    int value = 3;
    diagram->watch<int>(0, &value, 10, "");
    // Unchanged: nothing; changed: one sample, also through execute.
    diagram->sample(false);
    EXPECT_EQ(diagram->getSamples().size(), 0u);
    value = 4;
    frame({});
    EXPECT_EQ(diagram->getSamples().size(), 1u);
    frame({});
    EXPECT_EQ(diagram->getSamples().size(), 1u);
    diagram->setSampleUnchanged(true);
    frame({});
    EXPECT_EQ(diagram->getSamples().size(), 2u);
    diagram->setAutoUpdate(false);
    frame({});
    EXPECT_EQ(diagram->getSamples().size(), 2u);

    // Any size change, the height alone included, drops the history.
    diagram->setHeight(30);
    EXPECT_EQ(diagram->getSamples().size(), 0u);
    EXPECT_EQ(diagram->getSamples().capacity(), 50u);
    diagram->sample(true);
    diagram->setWidth(60);
    EXPECT_EQ(diagram->getSamples().size(), 0u);
    EXPECT_EQ(diagram->getSamples().capacity(), 60u);
    EXPECT_EQ(diagram->getDebugText(), "{diagram:" + diagram->getName() + "}");
}

TEST_F(GuiDiagramTest, BadInputsDoNothingHarmful)
{
    // Widths -1 and 0 hold nothing; an unbound diagram samples nothing.
    for (const int width : {-1, 0}) {
        GuiWidgetDiagram* diagram = makeDiagram(0, 0, width, 20);
        int value = 1;
        diagram->sample(true);
        diagram->watch<int>(0, &value, 10, "");
        diagram->sample(true);
        EXPECT_EQ(diagram->getSamples().capacity(), 0u);
        EXPECT_EQ(diagram->getSamples().size(), 0u);
        diagram->draw(0.0f);
    }
    GuiWidgetDiagram* unbound = makeDiagram(0, 0, 10, 10);
    unbound->sample(true);
    unbound->sample(false);
    EXPECT_EQ(unbound->getSamples().size(), 0u);
    unbound->draw(0.0f);

    // Height 0: every sample is drawn on the baseline.
    GuiWidgetDiagram* flat = makeDiagram(0, 0, 10, 0);
    int flatValue = 7;
    flat->watch<int>(0, &flatValue, 10, "");
    flat->sample(true);
    EXPECT_EQ(heights(flat), std::vector<int>{0});

    // A NaN is neither below nor above the range and maps to 0.
    GuiWidgetDiagram* nan = makeDiagram(0, 0, 10, 10);
    nan->setAutoRange(true);
    float nanValue = 1.0f;
    nan->watch<float>(0.0f, &nanValue, 5.0f, "");
    nanValue = std::numeric_limits<float>::quiet_NaN();
    nan->sample(true);
    EXPECT_EQ(heights(nan), std::vector<int>{0});
    EXPECT_EQ(nan->getRanging()->getMaximum<float>(), 5.0f);

    // Near 2^64 the average wraps instead of faulting.
    GuiWidgetDiagram* huge = makeDiagram(0, 0, 10, 10);
    unsigned long long big = std::numeric_limits<unsigned long long>::max() - 1;
    huge->watch<unsigned long long>(0, &big, std::numeric_limits<unsigned long long>::max(), "");
    huge->setAverageSamples(2);
    for (int i = 0; i < 3; ++i)
        huge->sample(true);
    EXPECT_EQ(huge->getAverage<unsigned long long>(), (std::numeric_limits<unsigned long long>::max() - 2) / 2);
    EXPECT_EQ(heights(huge).size(), 3u);

    // Formats that do not fit the type fall back to its default.
    for (const char* format : {"%s", "%d%d", "%n", "%*d", "%f"}) {
        SCOPED_TRACE(format);
        GuiWidgetDiagram* diagram = makeDiagram(0, 0, 10, 10);
        int value = 42;
        diagram->watch<int>(0, &value, 100, format);
        diagram->sample(true);
        EXPECT_EQ(captionOf(diagram), diagram->getName() + "\n42");
    }

    // A new binding of another type starts the statistics afresh; one of
    // the same type keeps them.
    GuiWidgetDiagram* rebound = makeDiagram(0, 0, 10, 10);
    int first = 4;
    rebound->watch<int>(0, &first, 10, "");
    rebound->setAverageSamples(1);
    rebound->sample(true);
    rebound->sample(true);
    float second = 2.5f;
    rebound->watch<float>(0.0f, &second, 10.0f, "%.1f");
    rebound->sample(true);
    EXPECT_EQ(captionOf(rebound), rebound->getName() + "\n2.5\n2.5");
    EXPECT_EQ(rebound->getAverage<int>(), 0);
    EXPECT_EQ(heights(rebound).size(), 3u);

    // A tooltip while the interface has no game window: the mouse reads
    // (0, 0), which lies on this diagram's corner.
    GuiWidgetDiagram* corner = makeDiagram(0, 0, 10, 10);
    host_.setMouse(0, 0);
    int cornerValue = 1;
    corner->watch<int>(0, &cornerValue, 10, "");
    corner->sample(true);
    EXPECT_EQ(tooltipOf(corner).rfind("Title: ", 0), 0u);

    // A size change every frame keeps the ring as wide as the widget.
    for (int width = 1; width <= 40; ++width) {
        corner->setSize(width, width % 7);
        corner->sample(true);
        EXPECT_EQ(corner->getSamples().capacity(), static_cast<unsigned>(width));
    }
}

TEST_F(GuiDiagramTest, TheRegistryMakesDiagrams)
{
    GuiWidget* widget = Gui::createWidget(GuiType::WidgetDiagram, "dgmMade", Gui::layer(0));
    ASSERT_NE(Gui::cast<GuiWidgetDiagram>(widget), nullptr);
    EXPECT_EQ(widget->getType(), GuiType::WidgetDiagram);
    EXPECT_TRUE(widget->isOwnVisible());
    EXPECT_TRUE(widget->isOwnEnabled());
    EXPECT_EQ(Gui::debugText(widget), "{diagram:dgmMade}");
}

} // namespace
