// Which passes of a resting loop draw: a request brings its frame and one
// more, a time brings a frame when it comes, and nothing else draws.

#include "client/gui/gui_frame_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace CVAClient;
using Clock = FrameRequests::Clock;
using std::chrono::milliseconds;

class FrameRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { FrameRequests::reset(); }
    void TearDown() override { FrameRequests::reset(); }

    // Whether each of `passes` passes, `step` apart from t0, draws.
    std::vector<bool> passes(int count, milliseconds step = milliseconds(10))
    {
        std::vector<bool> drawn;
        for (int pass = 0; pass < count; ++pass)
            drawn.push_back(FrameRequests::takeFrame(t0 + step * pass));
        return drawn;
    }

    const Clock::time_point t0 = Clock::now();
};

TEST_F(FrameRequestsTest, NothingAskedDrawsNothing)
{
    EXPECT_EQ(passes(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(FrameRequests::nextFrame(t0), Clock::time_point::max());
}

TEST_F(FrameRequestsTest, ARequestDrawsItsFrameAndOneMore)
{
    FrameRequests::request();
    EXPECT_TRUE(FrameRequests::frameDue(t0));
    EXPECT_EQ(FrameRequests::nextFrame(t0), t0);
    EXPECT_EQ(passes(4), (std::vector<bool>{true, true, false, false}));
}

TEST_F(FrameRequestsTest, ARequestWhileAFrameDrawsIsForTheNextPass)
{
    // An animation that asks in every frame it draws keeps the frames coming.
    FrameRequests::request();
    for (int pass = 0; pass < 5; ++pass) {
        ASSERT_TRUE(FrameRequests::takeFrame(t0)) << pass;
        FrameRequests::request();
    }
    // It stops asking: the frame it asked for, one more, then rest.
    EXPECT_EQ(passes(3), (std::vector<bool>{true, true, false}));
}

TEST_F(FrameRequestsTest, ATimeDrawsWhenItComes)
{
    FrameRequests::requestAt(t0 + milliseconds(35));
    // The earliest time asked for counts: its frame lets every animation ask
    // again for its own next one.
    FrameRequests::requestAt(t0 + milliseconds(80));
    EXPECT_EQ(FrameRequests::nextFrame(t0), t0 + milliseconds(35));
    EXPECT_FALSE(FrameRequests::frameDue(t0 + milliseconds(34)));
    // Passes at 0, 10, 20, 30, 40 (due), 50 (one more), 60, 70.
    EXPECT_EQ(passes(8), (std::vector<bool>{false, false, false, false, true, true, false, false}));
    // Taken with its frame, the time asks for nothing more.
    EXPECT_EQ(FrameRequests::nextFrame(t0), Clock::time_point::max());
}

TEST_F(FrameRequestsTest, ResetForgetsEveryRequest)
{
    FrameRequests::request();
    FrameRequests::requestIn(0.01);
    FrameRequests::reset();
    EXPECT_FALSE(FrameRequests::frameDue(Clock::now() + milliseconds(20)));
}

} // namespace
