// The loading screen's pace: a picture at most every 50 ms, however many
// statuses come between.

#include "client/stretch/asset_drawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LoadingScreenPace, APictureAtMostEveryFiftyMilliseconds)
{
    using std::chrono::milliseconds;
    LoadingScreenPace pace;
    const LoadingScreenPace::Clock::time_point t0{};
    struct Row {
        int ms;
        bool due;
    };
    // The first status always shows; then one at 50 ms after the last shown
    // picture, not after the last status.
    const std::vector<Row> rows = {{0, true},   {1, false},  {30, false},  {49, false}, {50, true},
                                   {51, false}, {99, false}, {100, true},  {260, true}, {300, false},
                                   {309, false}, {310, true}};
    for (const Row& row : rows)
        EXPECT_EQ(pace.due(t0 + milliseconds(row.ms)), row.due) << row.ms;
}

} // namespace
