// The progress bar's caption, fill, running stripes and colour by value, as
// recorded drawing calls in bitmap mode.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/window/gui_window_dialog_progress.h"

#include <algorithm>

namespace {

using namespace CVAClient;

// "x y w h" of every recorded rectangle, the colour left out.
std::vector<std::string> progressRects(const guitest::RecordingSink& sink)
{
    std::vector<std::string> result;
    // The colour is the last field of a recorded line, so cutting at the last blank removes just
    // that.
    for (std::string rect : sink.of("rect"))
        result.push_back(rect.substr(0, rect.rfind(' ')));
    return result;
}

// The quoted texts of the recorded bitmap texts.
std::vector<std::string> progressTexts(const guitest::RecordingSink& sink)
{
    std::vector<std::string> result;
    for (const std::string& text : sink.of("text")) {
        // Taken from the first quote to the last, so a caption with quotes inside stays whole.
        const auto open = text.find('"');
        result.push_back(text.substr(open + 1, text.rfind('"') - open - 1));
    }
    return result;
}

bool hasRect(const std::vector<std::string>& rects, const std::string& rect)
{
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

// Builds bars on layer 0 and draws them one at a time into the recording sink. The tests compare
// the recorded text, so positions and sizes must match to the pixel.
class GuiProgressBar : public guitest::GuiDrawingFixture {
protected:
    void TearDown() override
    {
        // Some tests install a clock that refers to a local variable, which is gone by now; it is
        // removed before the base class tears down the rest.
        GuiProfiler::setClockForTesting({});
        GuiDrawingFixture::TearDown();
    }
    // The range is given as minimum, value and maximum, so a ranged bar stands at 37 %. Without a
    // range the bar has no percent to show.
    GuiWidgetProgressBar* make(const std::string& name, int width, int height, bool ranged = true)
    {
        auto* bar = Gui::create<GuiWidgetProgressBar>(name, Gui::layer(0));
        bar->setPosition(0, 0);
        bar->setSize(width, height);
        if (ranged)
            bar->getRanging()->set<int>(0, 37, 100, true);
        return bar;
    }
    // Clears the sink first, so it holds this one draw. The texts are returned; the rectangles
    // stay in sink_ for progressRects() until the next call.
    std::vector<std::string> drawn(GuiWidgetProgressBar* bar)
    {
        sink_.calls.clear();
        bar->draw(0.0f);
        return progressTexts(sink_);
    }
};

TEST_F(GuiProgressBar, CaptionShowsThePercentOrWhatFits)
{
    struct Row {
        const char* what;
        int width, height;
        bool ranged;
        std::string caption;
        std::vector<std::string> shown;
    };
    // Each dollar becomes the percent. A caption that is too wide gives way to the percent alone,
    // or to "..." without a range. No text is drawn in a bar 33 wide or 11 high, although "37%"
    // still shows at 40 by 14.
    const std::vector<Row> rows = {
        {"fits", 120, 14, true, "Loading $", {"Loading 37%"}},
        {"too wide: the percent", 40, 14, true, "Loading $", {"37%"}},
        {"too wide without range", 40, 14, false, "Loading things", {"..."}},
        {"every dollar", 120, 14, true, "$$$", {"37%37%37%"}},
        {"too narrow", 33, 14, true, "$", {}},
        {"too low", 120, 11, true, "$", {}},
        {"long caption", 120, 14, true, std::string(5000, 'x'), {"37%"}},
        {"empty", 120, 14, true, "", {}},
    };
    int made = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row gets a bar with a name of its own. Older bars remain on the layer but do not
        // disturb the result, since drawn() draws just the bar it is given.
        GuiWidgetProgressBar* bar = make("bar" + std::to_string(++made), row.width, row.height, row.ranged);
        bar->setText(row.caption);
        EXPECT_EQ(drawn(bar), row.shown);
    }
}

TEST_F(GuiProgressBar, ACaptionWithItsOwnColoursShowsOnATransparentBar)
{
    GuiWidgetProgressBar* bar = make("bar", 120, 14);
    bar->setText("Loading $");
    bar->getColorizable()->setEnabled(false); // the bar's colour is transparent
    EXPECT_TRUE(drawn(bar).empty());
    // Fixed red replaces the theme for both the foreground and the default colour, so the caption
    // no longer depends on the transparent colour of the bar.
    bar->getColorizableBar()->setForeground(sf::Color::Red);
    bar->getColorizableBar()->setForegroundUseTheme(false);
    bar->getColorizableBar()->setDefault(sf::Color::Red);
    bar->getColorizableBar()->setDefaultUseTheme(false);
    EXPECT_TRUE(bar->hasColorizableBar());
    EXPECT_EQ(drawn(bar), std::vector<std::string>{"Loading 37%"});
}

TEST_F(GuiProgressBar, FormatsItsCaption)
{
    GuiWidgetProgressBar* bar = make("bar", 120, 14);
    bar->setTextFormat("Step %d of %d", 2, 5);
    EXPECT_EQ(bar->getText(), "Step 2 of 5");
    bar->setTextFormat("%s", std::string(3000, 'y').c_str());
    // Of the 3000 bytes the formatted text keeps the first 2047.
    EXPECT_EQ(bar->getText().size(), 2047u);
}

TEST_F(GuiProgressBar, FillsFromTheStartOfItsOrientation)
{
    struct Row {
        Orientation orientation;
        bool reverse;
        std::string fill;
    };
    // A 100 x 40 bar at (0, 0) with paddings 2: inner 2..98 x 2..38, 37 %.
    const Row rows[] = {
        {Orientation::Horizontal, false, "2 3 35 36"},
        {Orientation::Horizontal, true, "98 3 -35 36"},
        {Orientation::Vertical, false, "2 37 96 -13"},
        {Orientation::Vertical, true, "2 3 96 13"},
        {static_cast<Orientation>(7), false, ""},
    };
    GuiWidgetProgressBar* bar = make("bar", 100, 40);
    bar->setPadding(2);
    // One bar serves all rows, which works because each row sets both the orientation and the
    // direction.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fill);
        bar->setOrientation(row.orientation);
        bar->setReverse(row.reverse);
        drawn(bar);
        const std::vector<std::string> rects = progressRects(sink_);
        // An orientation outside the enumeration has no fill, so at most the background rectangle
        // may be left.
        if (row.fill.empty())
            EXPECT_TRUE(rects.empty() || rects.size() == 1) << ::testing::PrintToString(rects);
        else
            EXPECT_TRUE(hasRect(rects, row.fill)) << ::testing::PrintToString(rects);
    }
}

TEST_F(GuiProgressBar, RunningShowsMovingStripesOnly)
{
    std::int64_t now = 0;
    GuiProfiler::setClockForTesting([&now] { return now; });
    GuiWidgetProgressBar* bar = make("bar", 50, 12);
    // A caption that would show "37%" on a filled bar; while the stripes run it must not appear.
    bar->setText("$");
    bar->setRunning(true);
    drawn(bar);
    // Stripes are 10 wide and repeat every 20, so a bar of 50 holds three of them at offset 0.
    const std::vector<std::string> atZero = {"0 0 50 12", "0 1 10 12", "20 1 10 12", "40 1 10 12"}; // background first
    EXPECT_EQ(progressRects(sink_), atZero);
    EXPECT_TRUE(progressTexts(sink_).empty());

    // One step per 0.025 s of the clock; 10 wraps to -9.
    now = 10000;
    // 10000 µs is less than one step of 25000, so the offset stays at 0.
    frame({});
    EXPECT_EQ(bar->getStripeOffset(), 0);
    // Ten steps bring the offset from 0 to 10, and the eleventh wraps it to -9.
    for (int step = 1; step <= 11; ++step) {
        now += 25000;
        frame({});
    }
    EXPECT_EQ(bar->getStripeOffset(), -9);
    drawn(bar);
    const std::vector<std::string> rects = progressRects(sink_);
    ASSERT_GE(rects.size(), 2u);
    // The first rectangle is the background. A stripe from -9 to 1 is clipped at the left edge, so
    // one pixel of its ten remains.
    EXPECT_EQ(rects[1], "0 1 1 12");
    // In reverse the offset counts down, and one step below -9 wraps to 10, the other end of the
    // same cycle.
    bar->setReverse(true);
    now += 25000;
    frame({});
    EXPECT_EQ(bar->getStripeOffset(), 10);
}

TEST_F(GuiProgressBar, ColourByValueBlendsTheTwoColours)
{
    GuiWidgetProgressBar* bar = make("bar", 100, 14);
    bar->getRanging()->setValue<int>(50, true);
    bar->setColorByValue(true, sf::Color::Red, sf::Color::Blue);
    frame({});
    EXPECT_EQ(bar->getValueColor(), Gui::blendColor(sf::Color::Red, sf::Color::Blue, 50));
    drawn(bar);
    // The whole recorded line is compared, colour included, so the half-width fill and the blended
    // colour must belong to the same rectangle.
    const std::string fill = guitest::colourText(Gui::blendColor(sf::Color::Red, sf::Color::Blue, 50));
    bool found = false;
    for (const std::string& rect : sink_.of("rect"))
        found = found || rect == "0 1 50 14 " + fill;
    EXPECT_TRUE(found) << ::testing::PrintToString(sink_.of("rect"));
    // Two transparent colours leave nothing to blend, so the setting stays off even though true is
    // passed.
    bar->setColorByValue(true, sf::Color::Transparent, sf::Color::Transparent);
    EXPECT_FALSE(bar->getColorByValue());
}

TEST_F(GuiProgressBar, FollowsAWatchedNumberInsideItsRange)
{
    GuiWidgetProgressBar* bar = make("bar", 100, 14);
    double watched = 0.0;
    bar->getRanging()->set<double>(0.0, 0.0, 1.0, true);
    // The bar is given the address of the variable and reads it again in each frame, so the
    // variable has to outlive the frames below.
    bar->getWatchable()->watch(&watched);
    watched = 0.5;
    frame({});
    EXPECT_EQ(bar->getRanging()->getValue<double>(), 0.5);
    watched = 7.0;
    frame({});
    EXPECT_EQ(bar->getRanging()->getValue<double>(), 1.0); // clamped
}

TEST_F(GuiProgressBar, DegenerateBarsDrawNothingWrong)
{
    // Empty, tiny and negative sizes go through both the stripe path and the fill path. There is
    // no expectation here: the bars pass by getting through each draw.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 14}, std::pair{3, 3}, std::pair{-5, 14}}) {
        GuiWidgetProgressBar* bar = make("deg" + std::to_string(width) + "x" + std::to_string(height), width, height);
        bar->setText("$");
        bar->setRunning(true);
        drawn(bar);
        bar->setRunning(false);
        drawn(bar);
    }
    GuiWidgetProgressBar* flat = make("flat", 100, 14);
    // Minimum and maximum are equal, so the percent would be 0 divided by 0; it has to come out as
    // 0%.
    flat->getRanging()->set<int>(7, 7, 7, true);
    flat->setText("$");
    EXPECT_EQ(drawn(flat), std::vector<std::string>{"0%"});
    GuiWidgetProgressBar* bare = make("bare", 100, 14, false);
    // Colour by value is switched on for a bar that has no range to take a value from.
    bare->setColorByValue(true, sf::Color::Red, sf::Color::Blue);
    frame({});
    drawn(bare);
}

TEST_F(GuiProgressBar, TheProgressDialogRunsItsStripes)
{
    std::int64_t now = 0;
    GuiProfiler::setClockForTesting([&now] { return now; });
    auto* dialog = Gui::create<GuiWindowDialogProgress>("dlgProgressRun", "Progress");
    dialog->build();
    dialog->setup("Working", 0, 0, 5);
    dialog->setBarAnimation(true);
    dialog->show();
    frame({});
    // The frame may have drawn as well, so the sink is cleared and just the bar is drawn, without
    // the rest of the dialog.
    sink_.calls.clear();
    dialog->getBar()->draw(0.0f);
    const std::vector<std::string> first = progressRects(sink_);
    // 50000 µs are two stripe steps of 25000, enough to move the rectangles without coming round
    // to the same picture.
    now += 50000;
    frame({});
    sink_.calls.clear();
    dialog->getBar()->draw(0.0f);
    const std::vector<std::string> second = progressRects(sink_);
    EXPECT_GT(first.size(), 2u);
    EXPECT_NE(first, second);
}

} // namespace
