// The performance and frame-rate windows: the diagram grid, when diagrams
// take samples, the test environment's growing range, and the frame-rate
// number with its colour cycle.

#include "gui_test_support.h"

#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_performance.h"
#include "client/stretch/render_target.h"
#include "client/stretch/vudavir_evod.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// The fixture replaces real time with a counter that the tests move by hand. A test builds a
// window, sets the global rate or draw count, runs frames and then reads what the diagrams or the
// label made of those values. The globals are shared between tests, so SetUp() gives them known
// values and TearDown() puts them back.
class GuiWindowPerformanceTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        // The lambda reads the member at call time, so adding to clockMicros_ is enough to move
        // the profiler's clock.
        GuiProfiler::setClockForTesting([this] { return clockMicros_; });
        framesPerSecond = 60.0f;
        lastDrawCalls = 10;
    }

    void TearDown() override
    {
        Settings::client::testEnvironment.set("");
        framesPerSecond = 0.0f;
        lastDrawCalls = 0;
        GuiDrawingFixture::TearDown();
    }

    // Matches the title exactly and returns the first hit, or nullptr when there is none. The
    // tests dereference the result unchecked, so they must pass a title that the window really
    // has.
    GuiWidgetDiagram* diagram(GuiWindowPerformance* window, const std::string& title) const
    {
        for (GuiWidgetDiagram* d : window->getDiagrams())
            if (d->getTitle() == title)
                return d;
        return nullptr;
    }

    // Moves the clock before the frame runs, so the frame already sees the new time. The 16,000
    // microseconds and the 0.016 seconds are the same step and must be changed together.
    void executeFrame()
    {
        clockMicros_ += 16'000;
        Gui::execute(0.016f);
    }

    std::int64_t clockMicros_ = 1'000'000;
};

TEST_F(GuiWindowPerformanceTest, ElevenDiagramsAndAnEmptyCellInAGrid)
{
    GuiWindowPerformance* window = Gui::Performance;
    window->build();
    EXPECT_EQ(window->getTitle(), "Performance");
    EXPECT_EQ(window->getWidth(), 310);
    EXPECT_EQ(window->getHeight(), 430);
    EXPECT_TRUE(window->getActivateOnShow());
    EXPECT_FALSE(window->isRememberPosition());
    const std::vector<GuiWidgetDiagram*>& diagrams = window->getDiagrams();
    // Fatal on a mismatch, because the loop below uses the diagram index to read two lists of
    // twelve entries.
    ASSERT_EQ(diagrams.size(), 12u);
    const std::vector<std::string> titles = {"FPS",       "DeltaTime", "DrawCalls", "Shaders",  "Particles", "ParticleSys",
                                             "NetLat",    "NetInPkg",  "NetOutPkg", "AudioInst", "GUI2",     ""};
    // "drawCalls" stands here twice, for DrawCalls and for Shaders, so a name does not identify
    // one diagram. The titles differ, which is why diagram() can search by them.
    const std::vector<std::string> names = {"FPS",          "deltaTime",        "drawCalls",         "drawCalls",
                                            "particleDraws", "particleSystemDraws", "networkLatency", "networkInPackage",
                                            "networkOutPackage", "audioInstancesNow", "gui2CountAll", "?"};
    // Cells are 100 wide with a gap of 3, so the next column starts 103 further on: 2, 105, 208.
    const int xs[3] = {2, 105, 208};
    const int ys[4] = {2, 105, 208, 311};
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(diagrams[i]->getTitle(), titles[i]);
        EXPECT_EQ(diagrams[i]->getName(), "performance_" + names[i]);
        // The grid fills row by row. Index 7, NetInPkg, has 7 % 3 = 1 and 7 / 3 = 2, which puts it
        // at x 105 and y 208.
        EXPECT_EQ(diagrams[i]->getX(), xs[i % 3]);
        EXPECT_EQ(diagrams[i]->getY(), ys[i / 3]);
        EXPECT_EQ(diagrams[i]->getWidth(), 100);
        EXPECT_EQ(diagrams[i]->getFillAlpha(), 91);
        EXPECT_FALSE(diagrams[i]->isAutoUpdate());
    }
    // This flag decides what a repeated value does: with false it adds no sample, with true it
    // adds one per frame. The next test counts both cases.
    EXPECT_FALSE(diagram(window, "FPS")->isSampleUnchanged());
    EXPECT_TRUE(diagram(window, "DrawCalls")->isSampleUnchanged());
    EXPECT_FALSE(diagram(window, "NetInPkg")->hasLines());
    EXPECT_EQ(diagram(window, "NetInPkg")->getAverageTime(), 1000);
    EXPECT_EQ(diagram(window, "NetOutPkg")->getAverageTime(), 250);
    // The rate has a fixed range here; with the test environment set to "gui" the same diagram
    // reports an automatic one.
    EXPECT_FALSE(diagram(window, "FPS")->isAutoRange());
    EXPECT_TRUE(diagram(window, "DrawCalls")->isAutoRange());
}

TEST_F(GuiWindowPerformanceTest, OnlyAShownWindowSamplesAndUnchangedRatesAddNothing)
{
    GuiWindowPerformance* window = Gui::Performance;
    window->build();
    GuiWidgetDiagram* fps = diagram(window, "FPS");
    GuiWidgetDiagram* draws = diagram(window, "DrawCalls");
    // The counts are compared with these starting values, so samples already present after build()
    // do not matter.
    const unsigned fpsStart = fps->getSamples().size();
    const unsigned drawStart = draws->getSamples().size();
    for (int i = 0; i < 5; ++i)
        executeFrame();
    EXPECT_EQ(fps->getSamples().size(), fpsStart); // hidden: nothing
    EXPECT_EQ(draws->getSamples().size(), drawStart);

    window->show();
    ASSERT_TRUE(window->isVisible());
    for (int i = 0; i < 5; ++i)
        executeFrame();
    EXPECT_EQ(fps->getSamples().size(), fpsStart);     // the rate stayed the same
    EXPECT_EQ(draws->getSamples().size(), drawStart + 5); // one per frame
    // One change from 60 to 61 must add exactly one sample.
    framesPerSecond = 61.0f;
    executeFrame();
    EXPECT_EQ(fps->getSamples().size(), fpsStart + 1);

    // Odd values do no harm.
    framesPerSecond = std::numeric_limits<float>::quiet_NaN();
    // Nothing is expected of the samples from here to hide(); the frames only have to run through.
    // NaN is unequal even to itself, so a plain comparison sees it as a change.
    executeFrame();
    framesPerSecond = std::numeric_limits<float>::infinity();
    executeFrame();
    lastDrawCalls = 1'000'000;
    deltaTime = 0.0f;
    executeFrame();
    window->hide();
    // Counted after hide(), so the one frame that follows must leave the number alone.
    const unsigned hidden = draws->getSamples().size();
    executeFrame();
    EXPECT_EQ(draws->getSamples().size(), hidden);
}

TEST_F(GuiWindowPerformanceTest, TheTestEnvironmentLetsTheRateRangeGrow)
{
    // Set before build(), so the window is built with the environment already in place.
    Settings::client::testEnvironment.set("gui");
    GuiWindowPerformance* window = Gui::Performance;
    window->build();
    window->show();
    framesPerSecond = 240.0f;
    executeFrame();
    GuiWidgetDiagram* fps = diagram(window, "FPS");
    EXPECT_TRUE(fps->isAutoRange());
    // A rate of 240 lies far beyond 65, so a range that stayed at 65 or below would fail here.
    EXPECT_GT(fps->getRanging()->getMaximum<float>(), 65.0f);
}

TEST_F(GuiWindowPerformanceTest, TheFrameRateWindowShowsTheMeanAndCyclesItsHue)
{
    GuiWindowFPS* window = Gui::FPS;
    window->build();
    EXPECT_EQ(window->getTitle(), "FPS");
    EXPECT_EQ(window->getLabel()->getText(), "?");
    EXPECT_EQ(window->getHeight(), 33);
    EXPECT_EQ(window->getWidth(), window->getLabel()->getWidth() + 4);
    EXPECT_EQ(window->getTooltip()->getText(), "Press CTRL+SHIFT+F to close.");
    // The diagram serves as the label's tooltip and hangs on a GUI layer, not inside the window.
    EXPECT_EQ(window->getLabel()->getTooltip()->getContent(), window->getDiagram());
    EXPECT_EQ(window->getDiagram()->getParent(), Gui::layer(3));
    EXPECT_TRUE(window->isRememberPosition());

    window->show();
    // The figure is the mean of the rates sampled in the last completed
    // 100 ms period, whatever the frames' own lengths.
    for (int i = 0; i < 20; ++i) {
        // Twenty frames of 16 ms last 320 ms, enough for several periods. An uneven share, such as
        // four 59s and three 61s, averages about 59.86, which still rounds to 60.
        framesPerSecond = i % 2 == 0 ? 59.0f : 61.0f; // a change each frame
        executeFrame();
    }
    EXPECT_EQ(window->getLabel()->getText(), "60");
    // Frames of 5 ms and 100 ms in turn, each frame's own rate 200 or 10:
    // every period that ends holds one of each, and their mean is 105
    // (frames over time would say about 19).
    std::vector<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        // A pair lasts 105 ms, just over one period, so a period cannot end on the short frame
        // alone.
        const std::int64_t micros = i % 2 == 0 ? 5'000 : 100'000;
        clockMicros_ += micros;
        framesPerSecond = static_cast<float>(1'000'000.0 / static_cast<double>(micros));
        // Calls Gui::execute() directly because executeFrame() has a fixed step. Clock, rate and
        // frame time all come from the same micros value and so agree.
        Gui::execute(static_cast<float>(micros) / 1'000'000.0f);
        shown.push_back(window->getLabel()->getText());
    }
    EXPECT_EQ(shown.back(), "105");
    // (200 + 10) / 2 is exact in float, so no tolerance is needed.
    EXPECT_EQ(window->getDiagram()->getAverage<float>(), 105.0f);
    // The figure changes at most once a period.
    for (std::size_t i = 2; i < shown.size(); i += 2)
        EXPECT_EQ(shown[i], shown[i - 1]) << i;

    const double hue = window->getColorizable()->getHue();
    executeFrame();
    // The hue moves 0.1 degrees a frame, and fmod covers a start just below 360, where the step
    // wraps to 0.
    EXPECT_NEAR(window->getColorizable()->getHue(), std::fmod(hue + 0.1, 360.0), 1e-6);
    EXPECT_EQ(window->getLabel()->getColorizable()->getDisabled(), window->getColorizable()->getDisabled());
    const double before = window->getColorizable()->getHue();
    for (int i = 0; i < 3600; ++i)
        executeFrame();
    // 3600 steps of 0.1 make one full turn of 360 degrees. The tolerance is wider than for a
    // single step because rounding errors add up.
    EXPECT_NEAR(window->getColorizable()->getHue(), before, 0.01);
}

} // namespace
