// The cells of a straight line between two local cells, as the wall pass
// walks them toward the player.

#include "client/stretch/world_draws.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;

// One line from (ax, ay) to (bx, by). The label becomes the test's name, so it must be unique and
// made of letters, digits or underscores.
struct LineRow {
    const char* label;
    std::int32_t ax, ay, bx, by;
    Cells cells;
};

class TileLines : public ::testing::TestWithParam<LineRow> {};

TEST_P(TileLines, ListTheCellsFromTheStartOn)
{
    const LineRow& row = GetParam();
    Cells cells = {{-7, -7}}; // appended to, never cleared
    traceLineCells(row.ax, row.ay, row.bx, row.by, cells);
    Cells expected = {{-7, -7}};
    expected.insert(expected.end(), row.cells.begin(), row.cells.end());
    EXPECT_EQ(cells, expected);
}

// The start cell is not listed. From (0, 0) to (2, 1), y grows by a half per column: 0.5 becomes
// 1, then 1, then 1.5 becomes 2. Going down from (3, 3), 2.5 becomes 2 and 1.5 becomes 1. Both
// sloped lines run one cell beyond their end.
INSTANTIATE_TEST_SUITE_P(
    Rows, TileLines,
    ::testing::Values(LineRow{"Across", 0, 0, 3, 0, {{1, 0}, {2, 0}, {3, 0}}},
                      LineRow{"StraightUpIsFloored", 5, 5, 5, 2, {{5, 4}, {5, 3}, {5, 2}}},
                      LineRow{"RisingRoundsUpWhileGrowing", 0, 0, 2, 1, {{1, 1}, {2, 1}, {3, 2}}},
                      LineRow{"FallingRoundsDown", 3, 3, 1, 2, {{2, 2}, {1, 2}, {0, 1}}},
                      LineRow{"SamePointGivesNothing", 4, 4, 4, 4, {}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
