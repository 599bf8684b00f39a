/*
 * Checks the game's angle and level arithmetic, its lookup tables, its text helpers, its start
 * values and its orderly close against fixed expected numbers. The tests share one fixture, whose
 * alias also becomes the suite name. Two of them call init_game_variables themselves and look at
 * what a start leaves behind. The last one runs close_game inside the test process, so it installs
 * hooks and log settings first and takes them out again before checking what was recorded.
 */
#include "game_fixture.h"

#include "client/stretch/bitmap_font.h"

#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/glyph_widths.h"
#include "client/runtime/log.h"
#include "platform/process_end.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using GameState = gametest::GameFixture;

struct AngleRow {
    std::int32_t x;
    std::int32_t y;
    std::int32_t angle;
};

// A full turn is 256 steps, with 0 up, 64 right and y growing downwards. For (3, 4) the exact
// value is 64 + 37.8 = 101.8, which is cut to 101. Two equal points have no direction and give 64.
TEST_F(GameState, CalcAngleFromOriginTruncates)
{
    // (3, 4) and (-10, 1) would give 102 and 188 if the angle were rounded.
    const AngleRow rows[] = {
        {0, -10, 0}, {10, 0, 64},  {0, 10, 128},  {-10, 0, 192},
        {0, 0, 64},  {3, 4, 101},  {-10, 1, 187}, {-10, -1, 196},
    };
    for (const AngleRow& row : rows)
        EXPECT_EQ(calc_angle(0, 0, row.x, row.y), row.angle) << row.x << ", " << row.y;
    EXPECT_EQ(calc_angle(100, 100, 100, 90), 0);
    EXPECT_EQ(calc_angle(-5, 7, -5, 7), 64);
}

TEST_F(GameState, LevelDifferenceBands)
{
    // The band depends on the first level as well as on the gap: 45 against 41 gives -1, while 46
    // against 42, also four apart, gives 0.
    const std::int32_t rows[][3] = {
        {20, 14, -2}, {20, 18, 0}, {20, 80, 20}, {5, 1, -3},  {61, 72, 1},
        {45, 41, -1}, {46, 42, 0}, {100, 50, -3}, {10, 11, 0}, {10, 12, 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(level_difference(row[0], row[1]), row[2]) << row[0] << ", " << row[1];
}

TEST_F(GameState, DirectionTableRows)
{
    // Pointers to whole rows let tables with different numbers of speeds share one list; the
    // second index is the angle.
    struct Row {
        const std::int32_t (*x)[angleCount];
        const std::int32_t (*y)[angleCount];
        std::size_t v;
        std::size_t a;
        std::int32_t dx;
        std::int32_t dy;
    };
    // Entries are cut towards zero: speed 127 at angle 32 is 89.8 on each axis, stored as 89 and
    // -89. In the long table y is also flattened to about 0.85: speed 300 at angle 40 gives 249
    // across, but 141 rather than 166 upwards.
    const Row rows[] = {
        {dir_x, dir_y, 10, 0, 0, -10},          {dir_x, dir_y, 10, 64, 10, 0},
        {dir_x, dir_y, 127, 32, 89, -89},       {dir_x, dir_y, 100, 96, 70, 70},
        {effect_dir_x, effect_dir_y, 24, 128, 0, 102}, {effect_dir_x, effect_dir_y, 5, 32, 17, -15},
        {long_dir_x, long_dir_y, 511, 128, 0, 434},    {long_dir_x, long_dir_y, 300, 40, 249, -141},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.x[row.v][row.a], row.dx) << row.v << ", " << row.a;
        EXPECT_EQ(row.y[row.v][row.a], row.dy) << row.v << ", " << row.a;
    }
    EXPECT_FLOAT_EQ(dir_fx[10][64], 10.0f);
    EXPECT_FLOAT_EQ(dir_fy[10][0], -10.0f);
    // The float tables keep the fraction that cutting to a whole number would turn into 0 here.
    EXPECT_FLOAT_EQ(dir_fx[1][32], static_cast<float>(std::sqrt(0.5)));
}

TEST_F(GameState, GlyphWidthsMeasureTextAndFillTheFontTable)
{
    EXPECT_EQ(text_width("Hi."), 16);
    EXPECT_EQ(text_width("\x01\x1f\x80\xff"), 0);
    EXPECT_EQ(glyphWidthCount, 260);
    // The index is the character code minus 31, so "#", code 35, sits at 4.
    EXPECT_EQ(glyphWidths[0], 0);  // code 31
    EXPECT_EQ(glyphWidths[1], 5);  // space
    EXPECT_EQ(glyphWidths[4], 9);  // "#"
    EXPECT_EQ(glyphWidths[259], 7); // code 290
}

TEST_F(GameState, StarPointsLieInsideTheirSector)
{
    // Both seeds lie outside the expected range, so the exact comparisons below also require that
    // 2 and 29 really occur in the table.
    float smallest = 100.0f;
    float largest = 0.0f;
    for (const auto& column : star_points)
        for (const auto& sector : column)
            for (const StarPoint& point : sector)
                for (const float value : {point.x, point.y}) {
                    smallest = std::min(smallest, value);
                    largest = std::max(largest, value);
                }
    EXPECT_EQ(smallest, 2.0f);
    EXPECT_EQ(largest, 29.0f);
}

TEST_F(GameState, ParticleColoursAreTheEightInOrderAfterEveryStart)
{
    init_game_variables();
    const std::vector<sf::Color> expected = {
        {20, 6, 93},       {20, 6, 93},       {20, 6, 93},       {62, 45, 164},
        {140, 122, 243},   {103, 86, 202},    {199, 188, 254},   {225, 221, 250},
    };
    // Comparing whole vectors checks the length too, so a start that appended to an already filled
    // list would fail.
    EXPECT_EQ(particle_colors, expected);
}

TEST_F(GameState, SecondStartKeepsAndClearsTheOptionLines)
{
    // This copies the pointers, not the text, so the later comparison shows that the same buffers
    // are still in use.
    std::array<char*, optionLineCount> before = option_lines;
    for (char* line : option_lines) {
        ASSERT_NE(line, nullptr);
        std::memset(line, 'x', optionLineSize);
    }
    // Each value set here differs from its start value, otherwise a missed reset would go
    // unnoticed.
    pending_action_name = "Heal";
    text_log_display_size = 2;
    weapon_active[3] = 1;
    quadrant_category[31][31] = 4;

    init_game_variables();

    EXPECT_EQ(option_lines, before);
    for (char* line : option_lines)
        for (std::size_t i = 0; i < optionLineSize; ++i)
            ASSERT_EQ(line[i], 0);
    EXPECT_EQ(pending_action_name, "");
    EXPECT_EQ(text_log_display_size, 1);
    EXPECT_EQ(weapon_active[3], 0);
    EXPECT_EQ(quadrant_category[31][31], 0);
    EXPECT_EQ(request_tick_counter, 1);
    EXPECT_EQ(player_draw_countdown, 10);
    EXPECT_EQ(ship_animation_step, 2);
}

TEST_F(GameState, FormatIntoNeverWritesPastTheBuffer)
{
    char buffer[12];
    std::memset(buffer, '!', sizeof buffer);
    // The size counts the terminator: of the nine characters in "abcdef-42" seven fit, the zero
    // goes to index 7, and index 8 must keep its filler.
    format_into(buffer, 8, "%s-%d", "abcdef", 42);
    EXPECT_STREQ(buffer, "abcdef-");
    EXPECT_EQ(buffer[8], '!');
    // With size 0 not even a terminator may be written, so the earlier "a" stays.
    format_into(buffer, 0, "%d", 1);
    EXPECT_EQ(buffer[0], 'a');
}

TEST_F(GameState, BreadcrumbIsCutToItsBuffer)
{
    // The name must be longer than the buffer for the cut to happen.
    const std::string longName(300, 'r');
    set_current_function(longName.c_str());
    EXPECT_EQ(std::strlen(current_function), currentFunctionSize - 1);
    set_current_function(nullptr);
    EXPECT_STREQ(current_function, "");
}

TEST_F(GameState, CloseGameLogsStopsTheNetworkAndLeaves)
{
    testsupport::TempFolder folder;
    setWorkingDirectories(folder.path(), folder.path());
    // Settings changed by an earlier test of this process are saved at the
    // close; without their folder the save fails and the close ends with 3.
    std::filesystem::create_directories(std::filesystem::path(folder.path()) / "Configuration");
    CVAClient::Log::resetForTesting();
    std::vector<std::string> steps;
    std::vector<int> ends;
    CVAClient::setShutdownStepObserverForTesting([&](const std::string& step) { steps.push_back(step); });
    // With this hook in place the end code is recorded and close_game returns, so the checks after
    // it can run.
    platform::setProcessEndHook([&](int code, platform::ProcessEnd) { ends.push_back(code); });
    CVAClient::Log::overrideOutputs(false, true, false, CVAClient::Log::LevelDebug, false, false);

    ::testing::internal::CaptureStdout();
    close_game("User quit game.");
    const std::string console = ::testing::internal::GetCapturedStdout();

    // Both hooks hold references to local vectors, so they must be gone before the test returns,
    // which the ASSERT below can cause early.
    CVAClient::setShutdownStepObserverForTesting(nullptr);
    platform::setProcessEndHook(nullptr);
    CVAClient::Log::resetForTesting();
    EXPECT_THAT(console, ::testing::HasSubstr("Closing game: User quit game."));
    EXPECT_THAT(steps, ::testing::Contains("finish_threads"));
    // Calling back() on an empty vector is undefined, so this check has to stop the test.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "end");
    // Requires exactly one process end, with code 0.
    EXPECT_EQ(ends, std::vector<int>{0});
}

} // namespace
