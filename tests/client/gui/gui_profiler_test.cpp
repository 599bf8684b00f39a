/*
 * Drives the static GUI profiler with a hand-moved microsecond clock and checks its counters, note
 * log, published averages and stopwatches. The fixture installs a clock that reads its own now_
 * and plants known drawing figures in global variables; the tests then move time with advance()
 * before they call tick() or stop(). The profiler's state is static and outlives a test, so
 * TearDown switches it off, takes the clock out and clears counters and stopwatches. One test also
 * replaces the source of process times to check the processor share that tick() publishes.
 */
#include "client/gui/gui_profiler.h"
#include "client/environment.h"
#include "client/stretch/render_target.h"

#include <gtest/gtest.h>

namespace {

using CVAClient::GuiProfiler;
using Phase = GuiProfiler::Phase;

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this, so it must be taken out again in TearDown before the fixture
        // is destroyed.
        GuiProfiler::setClockForTesting([this] { return now_; });
        // Four different values, so that a getter reading the wrong variable is noticed when the
        // publishing test looks for 12, 3, 2 and 40.
        lastDrawCalls = 12;
        lastEffectPasses = 3;
        lastSystemsDrawn = 2;
        lastParticlesDrawn = 40;
        GuiProfiler::reset();
    }

    void TearDown() override
    {
        GuiProfiler::setEnabled(false);
        GuiProfiler::setClockForTesting({});
        lastDrawCalls = lastEffectPasses = lastSystemsDrawn = lastParticlesDrawn = 0;
        GuiProfiler::clearStopwatches();
        GuiProfiler::reset();
    }

    void advance(std::int64_t microseconds) { now_ += microseconds; }

    std::int64_t now_ = 1000000;
};

TEST_F(ProfilerTest, DisabledChangesNothing)
{
    // The rate and the log are static and may hold results of an earlier test, so they are
    // compared with their state before, not with zero.
    const float fps = GuiProfiler::getFps();
    const auto log = GuiProfiler::getLog(10);
    GuiProfiler::count(Phase::Draw);
    GuiProfiler::countFeature(Phase::Update);
    GuiProfiler::log("ignored");
    GuiProfiler::start("watch");
    // 0.6 s is past the half second at which an enabled profiler publishes, so an unchanged rate
    // shows that tick() did nothing.
    advance(600000);
    GuiProfiler::tick(0.6f);
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Draw), 0);
    EXPECT_EQ(GuiProfiler::getFeatureCount(Phase::Update), 0);
    EXPECT_EQ(GuiProfiler::getFps(), fps);
    EXPECT_EQ(GuiProfiler::getLog(10), log);
    EXPECT_EQ(GuiProfiler::stop("watch"), sf::Time::Zero);
}

TEST_F(ProfilerTest, CountsOnlyThePhasesOneToFour)
{
    GuiProfiler::setEnabled(true);
    // The values 1 to 4 are Prepare, Update, Execute and Draw and occur 1, 2, 1 and 3 times. The
    // values 0, 5 and -1 lie outside and must not land in a neighbouring counter.
    for (int phase : {0, 1, 2, 2, 3, 4, 4, 4, 5, -1})
        GuiProfiler::count(static_cast<Phase>(phase));
    // Features have counters of their own: Prepare must read 1 for widgets and 1 for features, not
    // 2 in either.
    GuiProfiler::countFeature(Phase::Prepare);
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Prepare), 1);
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Update), 2);
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Execute), 1);
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Draw), 3);
    EXPECT_EQ(GuiProfiler::getFeatureCount(Phase::Prepare), 1);
    GuiProfiler::reset();
    EXPECT_EQ(GuiProfiler::getWidgetCount(Phase::Draw), 0);
    EXPECT_EQ(GuiProfiler::getFeatureCount(Phase::Prepare), 0);
}

TEST_F(ProfilerTest, TheLogKeepsTheLatestTenNotes)
{
    GuiProfiler::setEnabled(true);
    // The log as it starts: ten empty texts.
    GuiProfiler::clearLogForTesting();
    EXPECT_EQ(GuiProfiler::getLog(20), std::vector<std::string>(10));
    EXPECT_EQ(GuiProfiler::getLog(3), std::vector<std::string>(3));
    // Fewer than ten notes: the empty texts of the start remain.
    GuiProfiler::log("first");
    auto all = GuiProfiler::getLog(20);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), "");
    EXPECT_EQ(all[8], "");
    EXPECT_EQ(all.back(), "first");

    // Eleven notes for ten places push out "first" and "note 1", which leaves "note 2" as the
    // oldest.
    for (int note = 1; note <= 11; ++note)
        GuiProfiler::log("note %d", note);
    EXPECT_EQ(GuiProfiler::getLog(5),
              (std::vector<std::string>{"note 7", "note 8", "note 9", "note 10", "note 11"}));
    all = GuiProfiler::getLog(20);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), "note 2");
    EXPECT_TRUE(GuiProfiler::getLog(0).empty());
}

TEST_F(ProfilerTest, PublishesAtHalfASecondTheAverageOfEveryTickSince)
{
    GuiProfiler::setEnabled(true);
    GuiProfiler::setClockForTesting([this] { return now_; }); // restart both clocks now
    const float before = GuiProfiler::getFps();
    // Frames of 0.05, 0.15, 0.1, 0.1 and 0.1 s: 20, 6.67, 10, 10, 10 per second.
    const std::int64_t frames[] = {50000, 150000, 100000, 100000};
    // These four frames add up to 0.4 s, so the old rate has to stay; the fifth below reaches 0.5
    // s and publishes.
    for (std::int64_t frame : frames) {
        advance(frame);
        GuiProfiler::tick(static_cast<float>(frame) / 1e6f);
        EXPECT_EQ(GuiProfiler::getFps(), before);
    }
    advance(100000);
    GuiProfiler::tick(0.1f);
    // The mean of the single rates, 56.67 / 5 = 11.33, and not five frames over 0.5 s, which would
    // give 10.
    EXPECT_NEAR(GuiProfiler::getFps(), (20.0f + 1e6f / 150000.0f + 30.0f) / 5.0f, 1e-3);
    EXPECT_EQ(GuiProfiler::getDrawCalls(), 12);
    EXPECT_EQ(GuiProfiler::getShaderCalls(), 3);
    EXPECT_EQ(GuiProfiler::getParticleSystemDrawsForTesting(), 2);
    EXPECT_EQ(GuiProfiler::getParticleDrawsForTesting(), 40);
    EXPECT_FLOAT_EQ(GuiProfiler::getDeltaTime(), 0.1f);
    EXPECT_GT(GuiProfiler::getMemoryPhysicalTotal(), 0u);
    EXPECT_GT(GuiProfiler::getMemoryPhysicalProcess(), 0u);

    // A frame clock at 0 µs adds no sample; the next publication averages the rest.
    GuiProfiler::tick(0.0f);
    // Publishing started a new average, so the one sample of 0.5 s gives 1 / 0.5 = 2. Had the tick
    // at 0 µs counted, its rate would be a division by zero.
    advance(500000);
    GuiProfiler::tick(0.5f);
    EXPECT_FLOAT_EQ(GuiProfiler::getFps(), 2.0f);
}

// The client's processor sampler behind the published client share: two
// ticks 0.3 s apart, each with half of one processor's time.
TEST_F(ProfilerTest, ReadsTheClientsSamplers)
{
    // The source below captures nothing, so the wall time it reads has to be static. The
    // assignment that follows resets it when the test is repeated in one process.
    static std::uint64_t wall = 0;
    wall = 1000000;
    CVAClient::setProcessTimesSourceForTesting([] {
        CVAClient::ProcessTimesSample sample;
        sample.wallMicroseconds = wall;
        sample.userMicroseconds = wall / 2;
        sample.processorCount = 1;
        return sample;
    });
    // Runs after the source is set, so that the first sample is also a made-up one. Each tick then
    // adds 300000 µs of wall time and 150000 µs of user time on one processor: 50 %.
    CVAClient::initializeProcessorUsage();
    GuiProfiler::setEnabled(true);
    GuiProfiler::setClockForTesting([this] { return now_; });
    for (int tick = 0; tick < 2; ++tick) {
        wall += 300000;
        advance(300000);
        GuiProfiler::tick(0.3f);
    }
    EXPECT_NEAR(GuiProfiler::getCpuProcess(), 50.0, 1e-9);
    EXPECT_EQ(GuiProfiler::getMemoryPhysicalTotal(), CVAClient::getTotalPhysicalMemory());
    EXPECT_EQ(GuiProfiler::getMemoryVirtualTotal(), CVAClient::getTotalVirtualMemory());
    // Taking a fresh sample after the source is removed keeps later tests from measuring against
    // the made-up times.
    CVAClient::setProcessTimesSourceForTesting(nullptr);
    CVAClient::initializeProcessorUsage();
}

TEST_F(ProfilerTest, StopwatchesKeepTheirFirstResult)
{
    GuiProfiler::setEnabled(true);
    GuiProfiler::start("load");
    advance(1000);
    GuiProfiler::start("load"); // not restarted
    advance(1000);
    EXPECT_EQ(GuiProfiler::stop("load"), sf::microseconds(2000));
    advance(1000);
    // stop() measures from the start each time, while result() keeps what the first stop() found.
    EXPECT_EQ(GuiProfiler::stop("load"), sf::microseconds(3000));
    EXPECT_EQ(GuiProfiler::result("load"), sf::microseconds(2000));
    // restart() drops both the old starting time and the kept result, so the next stop() is a
    // first one again.
    GuiProfiler::restart("load");
    advance(500);
    EXPECT_EQ(GuiProfiler::stop("load"), sf::microseconds(500));
    EXPECT_EQ(GuiProfiler::result("load"), sf::microseconds(500));
    EXPECT_EQ(GuiProfiler::stop("unknown"), sf::Time::Zero);
    EXPECT_EQ(GuiProfiler::result("unknown"), sf::Time::Zero);
    // Removing an unknown name is allowed; after removal a known name behaves like one that was
    // never started.
    GuiProfiler::remove("unknown");
    GuiProfiler::remove("load");
    EXPECT_EQ(GuiProfiler::result("load"), sf::Time::Zero);
    EXPECT_EQ(GuiProfiler::stop("load"), sf::Time::Zero);
}

} // namespace
