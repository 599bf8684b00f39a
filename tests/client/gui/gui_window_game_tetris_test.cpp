// The falling-block game: its rules on the window object with a stepped
// clock, held keys and the window focus as seams, the names that game items
// show, and the window's keys and buttons through the root's event stage.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/gui_profiler.h"
#include "support/gui_events.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <regex>
#include <set>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;
using Game = GuiWindowGameTetris;

// Steps one game at a time by hand: the tests write a fake clock and a set of held keys, call
// gameFrame(), then read the game's state back. The profiler's clock is replaced by clockMicros_,
// so game time passes just when a test adds to it. Pieces can be scripted as well, which makes
// positions and scores exact. A test usually scripts pieces, restarts, sets keys and ticks, in
// that order, because the restart draws the first two pieces from the script. The window tests
// further down reuse this state but send real events through the root.
class BlockGameRules : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        // The clock is replaced before the game is opened, so that the window does not see real
        // time first. The lambda reads the field on each call, so a test moves time by changing
        // clockMicros_.
        GuiProfiler::setClockForTesting([this] { return clockMicros_; });
        Gui::Dialog->build();
        game_ = Game::open(-1, Game::GameBoy);
        ASSERT_NE(game_, nullptr);
        // The game moves and takes keys just while it is the active window, so the check on
        // Current::active guards the tests that follow.
        game_->setActive(true);
        ASSERT_EQ(Current::active, game_);
    }

    // The pieces the game draws next, in order; 1 once the script is used up.
    void scriptPieces(std::initializer_list<int> pieces)
    {
        script_.assign(pieces.begin(), pieces.end());
        // The source reads script_ when a piece is drawn, not when it is set, so a later
        // scriptPieces() call replaces whatever was left. The first number becomes the falling
        // piece at the next restart and the second becomes the preview.
        game_->setPieceSource([this] {
            if (script_.empty())
                return 1;
            const int next = script_.front();
            script_.pop_front();
            return next;
        });
    }

    // A restart on an empty board at the start level.
    void restartAt(int level)
    {
        // A negative level skips the setter and so keeps the start level the game already has.
        if (level >= 0)
            game_->setStartLevel(level);
        // The request just sets a flag; the next gameFrame() carries it out and clears it. The
        // clock is not moved here, so the new piece is still on its spawn row when this returns.
        game_->requestRestart();
        game_->gameFrame();
        ASSERT_FALSE(game_->isRestartRequested());
    }

    // One 50 ms step of the clock and one frame.
    void tick(int count = 1)
    {
        // One frame makes at most one tick however far the clock jumped, so several ticks need as
        // many separate frames.
        for (int i = 0; i < count; ++i) {
            clockMicros_ += 50'000;
            game_->gameFrame();
        }
    }

    void hold(std::initializer_list<int> keys) { heldKeys_ = std::set<int>(keys); }

    std::int64_t clockMicros_ = 1'000'000;
    std::deque<int> script_;
    Game* game_ = nullptr;
};

// The index counts cells of a 4 by 4 box row by row: unturned, (1, 2) is 1 + 2 * 4 = 9. A quarter
// turn takes the same cell to 12 + 2 - 1 * 4 = 10, a half turn to 15 - 9 = 6 and three quarters to
// 5. Running r up to 7 shows that rotations past 3 wrap round.
TEST_F(BlockGameRules, RotateIndexPicksOneOfFourFormulasByTheQuarterTurn)
{
    struct Row {
        int px;
        int py;
        std::array<int, 4> byTurn;
    };
    const std::vector<Row> rows = {
        {0, 0, {0, 12, 15, 3}},
        {3, 0, {3, 0, 12, 15}},
        {1, 2, {9, 10, 6, 5}},
    };
    for (const Row& row : rows) {
        for (int r = 0; r < 8; ++r) {
            SCOPED_TRACE(std::to_string(row.px) + "," + std::to_string(row.py) + " r=" + std::to_string(r));
            EXPECT_EQ(Game::rotateIndex(row.px, row.py, r), row.byTurn[static_cast<std::size_t>(r % 4)]);
        }
    }
}

TEST_F(BlockGameRules, FitsKeepsPiecesInsideTheBoardAndOffTakenCells)
{
    // The constructed board is opaque black: nothing fits anywhere.
    for (int piece = 0; piece < 7; ++piece)
        for (int x = -2; x < 10; ++x)
            for (int y = -3; y < 18; ++y)
                ASSERT_FALSE(game_->fits(piece, 0, x, y)) << piece << " " << x << " " << y;

    restartAt(0);
    // Cells are numbered column + row * 10, so this takes column 5 of row 10, cell 105. The
    // straight piece lies on row 2 of its box: at (2, 8) it covers columns 2 to 5 of row 10 and
    // hits the cell. Upright it stands in box column 1, so x = 4 puts it in column 5 over rows 7
    // to 10.
    game_->setBoardCellForTesting(5 + 10 * 10, 0x123456FFu);
    struct Row {
        int piece;
        int r;
        int x;
        int y;
        bool fits;
    };
    const std::vector<Row> rows = {
        {0, 0, -1, 5, false}, // a cell in column -1
        {0, 0, 7, 5, false},  // a cell in column 10
        {0, 0, 0, 5, true},   {0, 0, 6, 5, true},
        {0, 0, 3, -2, true},  // the box above the board, its cells on row 0
        {1, 0, 3, -2, true},  // a cell above the board is free
        {1, 0, 3, -3, false}, // the box itself no higher than -2
        {0, 0, 3, 15, true},  {0, 0, 3, 16, false}, // row 18 is below the board
        {0, 0, 2, 8, false},  // cell 105 is taken
        {0, 1, 2, 7, true},   {0, 1, 4, 7, false},  // upright in column 3, then in column 5
        {0, 5, 4, 7, false},  // rotation 5 turns like rotation 1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.piece) + " r" + std::to_string(row.r) + " at " + std::to_string(row.x) + ","
                     + std::to_string(row.y));
        EXPECT_EQ(game_->fits(row.piece, row.r, row.x, row.y), row.fits);
    }
}

// Piece 0 starts at y = -2 because its cells lie on row 2 of the box, which puts them on row 0 of
// the board. The other pieces start at -1. Each row restarts the same game, so the zero score and
// the empty board also show that a restart wipes what the previous round left.
TEST_F(BlockGameRules, NewPiecesSpawnAboveTheBoardAndTheStraightOneHigher)
{
    struct Row {
        int first;
        int second;
        int y;
    };
    for (const Row& row : std::vector<Row>{{0, 3, -2}, {1, 0, -1}, {6, 6, -1}}) {
        SCOPED_TRACE(row.first);
        scriptPieces({row.first, row.second});
        restartAt(0);
        EXPECT_EQ(game_->getPiece(), row.first);
        EXPECT_EQ(game_->getNextPiece(), row.second);
        EXPECT_EQ(game_->getPieceX(), 3);
        EXPECT_EQ(game_->getPieceY(), row.y);
        EXPECT_EQ(game_->getScore(), 0);
        EXPECT_FALSE(game_->isPaused());
        EXPECT_FALSE(game_->isGameOver());
        // The board is still empty although a piece is falling: the restart frame has not drawn it
        // into the cells yet.
        const std::vector<std::uint32_t> board = game_->boardCellsCopyForTesting();
        EXPECT_TRUE(std::all_of(board.begin(), board.end(), [](std::uint32_t cell) { return cell == 0; }));
    }
}

// Level 0 has a gravity delay of 20, so in these few ticks the held key alone moves the piece.
// From -1, five ticks lead to row 4 and score 5. The split of 49 ms and 1 ms pins the tick length
// at exactly 50 ms.
TEST_F(BlockGameRules, HeldDownDropsOneRowPerTickForAPointEach)
{
    scriptPieces({1, 2});
    restartAt(0);
    hold({sf::Keyboard::Down});
    clockMicros_ += 49'000; // not yet a tick
    game_->gameFrame();
    EXPECT_EQ(game_->getPieceY(), -1);
    clockMicros_ += 1'000;
    game_->gameFrame();
    EXPECT_EQ(game_->getPieceY(), 0);
    tick(4);
    EXPECT_EQ(game_->getPieceY(), 4);
    EXPECT_EQ(game_->getScore(), 5);
    hold({sf::Keyboard::S});
    tick();
    EXPECT_EQ(game_->getPieceY(), 5);
    // The piece shows on the board at its place.
    const std::vector<std::uint32_t> board = game_->boardCellsCopyForTesting();
    // The piece is at (3, 5) and has a cell at (1, 1) of its box, which gives column 4, row 6,
    // cell 64. In the preview, which is 4 cells wide, the same box cell is 1 + 1 * 4 = 5.
    EXPECT_EQ(board[static_cast<std::size_t>(4 + 6 * 10)], Game::pieceColour(1));
    EXPECT_EQ(game_->previewCellsCopyForTesting()[5], Game::pieceColour(2));
}

TEST_F(BlockGameRules, HeldRotateTurnsOnceUntilReleasedForATick)
{
    scriptPieces({1, 1});
    restartAt(0);
    hold({sf::Keyboard::Down});
    // Three rows down the piece is clear of the top edge and has room for the turns below.
    tick(3);
    struct Step {
        std::set<int> keys;
        int rotation;
    };
    // Up, W and Space share one latch: going from Up straight to W is not a release, so the third
    // step stays at rotation 1. An empty tick frees the latch, and the next key of the three turns
    // the piece again.
    const std::vector<Step> steps = {
        {{sf::Keyboard::Up}, 1},    {{sf::Keyboard::Up}, 1}, {{sf::Keyboard::W}, 1}, {{}, 1},
        {{sf::Keyboard::Space}, 2}, {{}, 2},                 {{sf::Keyboard::W}, 3},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        heldKeys_ = steps[i].keys;
        tick();
        EXPECT_EQ(game_->getRotation(), steps[i].rotation);
    }
    // Both sideways keys cancel out.
    const int x = game_->getPieceX();
    hold({sf::Keyboard::Left, sf::Keyboard::Right});
    tick();
    EXPECT_EQ(game_->getPieceX(), x);
    hold({sf::Keyboard::A});
    tick();
    EXPECT_EQ(game_->getPieceX(), x - 1);
}

// Fills rows 14 to 17 but column 0, stands a straight piece upright in
// column 0 and lets it lock; answers the score the four rows earned.
int scoreOfFourRows(BlockGameRules& test, Game* game, int level, std::set<int>& held, std::int64_t& clock)
{
    game->setStartLevel(level);
    game->requestRestart();
    game->gameFrame();
    for (int row = 14; row < 18; ++row)
        for (int column = 1; column < 10; ++column)
            game->setBoardCellForTesting(column + row * 10, 0x808080FFu);
    auto step = [&] {
        clock += 50'000;
        game->gameFrame();
    };
    held = {sf::Keyboard::Up};
    step();
    held = {sf::Keyboard::Left};
    // Four steps take x from 3 to -1; the other two push against the wall and must change nothing.
    // A box at -1 is valid here because the upright piece stands in box column 1, which is board
    // column 0.
    for (int i = 0; i < 6; ++i)
        step();
    held = {};
    EXPECT_EQ(game->getPieceX(), -1);
    EXPECT_EQ(game->getRotation(), 1);
    // The piece falls from y = -2 to 14, which is 16 rows, and at level 0's delay of 20 that takes
    // roughly 320 ticks. The cap ends the wait if the piece never locks.
    for (int i = 0; i < 400 && game->getPieces() == 0; ++i)
        step();
    EXPECT_EQ(game->getRowsToClear(), (std::vector<int>{14, 15, 16, 17}));
    // Read after the lock but before the rows go, so points earned on the way down or by the lock
    // itself stay out of the result.
    const int before = game->getScore();
    // Full rows stay listed for a while before they are removed. One frame after a 400 ms jump is
    // enough to finish that.
    clock += 400'000;
    game->gameFrame();
    EXPECT_TRUE(game->getRowsToClear().empty());
    EXPECT_EQ(game->getLines(), 4);
    (void)test;
    return game->getScore() - before;
}

// The points are 1200 * (level + 1): level 0 gives 1200, level 1 gives 2400 and level 4 gives
// 6000. Four lines are fewer than the ten that end level 0, so the level does not rise during the
// measurement.
TEST_F(BlockGameRules, FourRowsScoreTwelveHundredTimesTheLevelFromLevelOne)
{
    struct Row {
        int level;
        int points;
    };
    for (const Row& row : std::vector<Row>{{0, 1200}, {1, 2400}, {4, 6000}}) {
        SCOPED_TRACE(row.level);
        scriptPieces({0, 1});
        EXPECT_EQ(scoreOfFourRows(*this, game_, row.level, heldKeys_, clockMicros_), row.points);
        // The rows above came down: the bottom row is empty now but column 0
        // of the rows the piece did not fill.
        const std::vector<std::uint32_t> board = game_->boardCellsCopyForTesting();
        // Cells 170 and 175 are columns 0 and 5 of row 17, the bottom row. The first was filled by
        // the piece and the second by the test, so both kinds of cell must have gone.
        EXPECT_EQ(board[170], 0u);
        EXPECT_EQ(board[175], 0u);
    }
}

// The delay is 20 - level but not below 0, so level 19 gives 1 and level 25 gives 0. The next
// level is due at (level + 1) * 10 lines, 60 for level 5, and that product stops at INT_MAX
// instead of overflowing.
TEST_F(BlockGameRules, StartLevelSetsGravityAndTheNextLevelLine)
{
    struct Row {
        int start;
        int delay;
        int next;
    };
    const std::vector<Row> rows = {
        {0, 20, 10}, {5, 15, 60}, {19, 1, 200}, {25, 0, 260}, {INT_MAX, 0, INT_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        restartAt(row.start);
        EXPECT_EQ(game_->getLevel(), row.start);
        EXPECT_EQ(game_->getGravityDelay(), row.delay);
        EXPECT_EQ(game_->getLinesNextLevel(), row.next);
    }
    // Negative start levels change nothing.
    restartAt(3);
    // A refused level must also leave the running game alone, whereas an accepted one ends it
    // until the next restart.
    game_->setStartLevel(-1);
    EXPECT_EQ(game_->getStartLevel(), 3);
    EXPECT_FALSE(game_->isGameOver());
}

// With no keys held the pieces pile up in the spawn columns and no row fills, so the stack must
// reach the top. After the four scripted pieces the source keeps answering 1, and more than four
// locked pieces show that play went on past the script.
TEST_F(BlockGameRules, GravityLocksPiecesAndASpawnOnTakenCellsEndsTheGame)
{
    scriptPieces({2, 2, 2, 2});
    restartAt(25); // a gravity step every tick
    for (int i = 0; i < 2000 && !game_->isGameOver(); ++i)
        tick();
    ASSERT_TRUE(game_->isGameOver());
    EXPECT_GT(game_->getPieces(), 4);
    // The fill takes one row per 0.1 s, then "Game Over" shows.
    EXPECT_FALSE(game_->isGameOverShown());
    // 18 rows at 0.1 s each take 1.8 s, or 36 ticks of 50 ms, so 40 ticks are enough for the fill.
    for (int i = 0; i < 40 && !game_->isGameOverShown(); ++i)
        tick();
    EXPECT_TRUE(game_->isGameOverShown());
    const std::vector<std::uint32_t> board = game_->boardCellsCopyForTesting();
    EXPECT_TRUE(std::all_of(board.begin(), board.end(), [](std::uint32_t c) { return c == Game::gameOverColour; }));
    EXPECT_TRUE(game_->getOverlayPanel()->isOwnVisible());
    EXPECT_EQ(game_->getOverlayLabel()->getText(), "Game Over");
    EXPECT_FALSE(game_->getPauseButton()->isOwnEnabled());
}

// Opened with -1 the game is paused but not over, so the toggle works; opened with a start level
// it counts as over until a restart. The board is still solid, so the first piece can neither move
// nor leave room for a second: it locks, is counted, and the next spawn ends the game.
TEST_F(BlockGameRules, UnpausingTheUnstartedGamePlaysOnTheFullBoardAndEndsAtOnce)
{
    // A fresh window (no start level set): P unpauses on the black board.
    Game* fresh = Game::open(-1, Game::GameBoy);
    fresh->setActive(true);
    fresh->togglePause();
    ASSERT_FALSE(fresh->isPaused());
    for (int i = 0; i < 30 && !fresh->isGameOver(); ++i) {
        // The clock is stepped by hand because tick() would run game_ and not this window. Thirty
        // ticks cover one gravity delay of 20.
        clockMicros_ += 50'000;
        fresh->gameFrame();
    }
    EXPECT_TRUE(fresh->isGameOver());
    EXPECT_EQ(fresh->getPieces(), 1);
}

TEST_F(BlockGameRules, NothingMovesWithoutFocusOrWhileAnotherWindowIsActive)
{
    scriptPieces({1, 1});
    restartAt(0);
    hold({sf::Keyboard::Down});
    Gui::windowFocus = false;
    // 500 seconds pass on the clock here, far more than gravity needs. The later move of exactly
    // three rows in three ticks shows that this time is not made up once the game runs again.
    for (int i = 0; i < 10'000; ++i)
        tick();
    EXPECT_EQ(game_->getPieceY(), -1);
    // The focus flag is static and outlives the test, so it has to be set back.
    Gui::windowFocus = true;
    Game* other = Game::open(-1, Game::GameBoy);
    other->setActive(true);
    tick(3);
    EXPECT_EQ(game_->getPieceY(), -1);
    game_->setActive(true);
    tick(3);
    EXPECT_EQ(game_->getPieceY(), 2);
    // A clock that jumps 10 s makes one tick, not two hundred.
    clockMicros_ += 10'000'000;
    game_->gameFrame();
    EXPECT_EQ(game_->getPieceY(), 3);
    // A clock that stands still makes none.
    game_->gameFrame();
    EXPECT_EQ(game_->getPieceY(), 3);
}

// A multiset keeps duplicates, so seven draws equal the full set just when each piece came exactly
// once. Three rounds check that a used-up bag is filled again.
TEST_F(BlockGameRules, GrabBagDealsAllSevenBeforeRepeatingAndStartsAfreshOnChange)
{
    game_->setRandomizer(Game::GrabBag);
    for (int round = 0; round < 3; ++round) {
        std::multiset<int> dealt;
        for (int i = 0; i < 7; ++i)
            dealt.insert(game_->nextRandomPiece());
        EXPECT_EQ(dealt, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6})) << round;
    }
    // Two draws leave five pieces in the bag. The change of randomizer must throw those away: if
    // they stayed, the next seven draws would mix two bags and repeat a piece.
    game_->nextRandomPiece();
    game_->nextRandomPiece();
    EXPECT_EQ(game_->getBag().size(), 5u);
    game_->setRandomizer(Game::Nicetris); // plays as GrabBag
    EXPECT_TRUE(game_->getBag().empty());
    std::multiset<int> dealt;
    for (int i = 0; i < 7; ++i)
        dealt.insert(game_->nextRandomPiece());
    EXPECT_EQ(dealt, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6}));
}

// With 100,000 draws the standard error of a share of 0.25 is about 0.0014, so the tolerance of
// 0.01 is some seven times that and a chance failure is very unlikely. It is still narrow enough
// to tell the tables apart: 161 / 1001 is about 0.161 and 1 / 7 about 0.143.
TEST_F(BlockGameRules, WeightedRandomizersDrawNearTheirShares)
{
    constexpr int draws = 100'000;
    struct Row {
        std::int32_t randomizer;
        std::array<double, 7> share;
    };
    const std::vector<Row> rows = {
        {Game::GameBoy,
         {137 / 1001.0, 161 / 1001.0, 161 / 1001.0, 137 / 1001.0, 161 / 1001.0, 107 / 1001.0, 137 / 1001.0}},
        {Game::SkewRnd, {0.1, 0.1, 0.1, 0.25, 0.25, 0.1, 0.1}},
        {Game::MildSkewRnd, {0.122, 0.122, 0.122, 0.195, 0.195, 0.122, 0.122}},
        {Game::TrueRnd, {1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.randomizer);
        game_->setRandomizer(row.randomizer);
        std::array<int, 7> counts{};
        for (int i = 0; i < draws; ++i) {
            const int piece = game_->nextRandomPiece();
            ASSERT_GE(piece, 0);
            ASSERT_LT(piece, 7);
            ++counts[static_cast<std::size_t>(piece)];
        }
        for (std::size_t p = 0; p < 7; ++p)
            EXPECT_NEAR(counts[p] / static_cast<double>(draws), row.share[p], 0.01) << "piece " << p;
    }
}

// BustHead (0) is stored as TrueRnd and Nicetris (3) as GrabBag. The rows run in order on one
// game, so 7, -1 and 99 follow the row that stored 4 and expect to find that value and its label
// unchanged.
TEST_F(BlockGameRules, SetRandomizerMapsAndRefusesValues)
{
    struct Row {
        std::int32_t asked;
        std::int32_t stored;
        const char* label;
    };
    const std::vector<Row> rows = {
        {0, 6, "TrueRnd"}, {3, 2, "GrabBag"}, {4, 4, "SkewRnd"},  {7, 4, "SkewRnd"},
        {-1, 4, "SkewRnd"}, {99, 4, "SkewRnd"}, {1, 1, "GameBoy"}, {5, 5, "MildSkewRnd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        game_->setRandomizer(row.asked);
        EXPECT_EQ(game_->getRandomizer(), row.stored);
        EXPECT_EQ(game_->getRandomizerLabel()->getText(), row.label);
    }
}

TEST(BlockGameNames, LevelAndRandomizerNamesAndDifficulty)
{
    // The levels sit on or next to the edges of the bands, such as 9 and 10, and the two int
    // limits check that both ends are open.
    const std::vector<std::pair<int, const char*>> levels = {
        {INT_MIN, "Unknown"}, {0, "Unknown"},  {1, "A Joke"},   {9, "A Joke"},     {10, "Kiddy"},
        {25, "Easy"},         {30, "Medium"},  {49, "Hard"},    {50, "Extreme"},   {60, "Crazy"},
        {79, "Insane"},       {89, "Godlike"}, {90, "Deez Nuts"}, {INT_MAX, "Deez Nuts"},
    };
    for (const auto& [level, name] : levels)
        EXPECT_EQ(Game::levelName(level), name) << level;

    const std::vector<std::pair<int, const char*>> randomizers = {
        {-1, "Default"}, {0, "BustHead"}, {1, "GameBoy"}, {2, "GrabBag"}, {3, "Nicetris"},
        {4, "SkewRnd"},  {5, "MildSkewRnd"}, {6, "TrueRnd"}, {7, "Count"}, {8, "Default"},
    };
    for (const auto& [value, name] : randomizers)
        EXPECT_EQ(Game::randomizerName(value), name) << value;

    // The results agree with the level, taken as at least 1, times a factor for the randomizer:
    // level 10 with 0 gives 10 * 4 = 40, and level -7 with 1 gives 1 * 2 = 2. Unknown randomizers
    // give 0, and INT_MAX stays at INT_MAX instead of overflowing.
    struct Row {
        int level;
        int randomizer;
        int difficulty;
    };
    for (const Row& row : std::vector<Row>{
             {0, 5, 3}, {12, 8, 0}, {10, 0, 40}, {-7, 1, 2}, {10, 3, 10}, {INT_MAX, 4, INT_MAX}, {5, -1, 0}})
        EXPECT_EQ(Game::difficulty(row.level, row.randomizer), row.difficulty)
            << row.level << " " << row.randomizer;

    EXPECT_EQ(GuiWindowGame::gameTypeName(0), "Unknown");
    EXPECT_EQ(GuiWindowGame::gameTypeName(1), "Tetris");
    EXPECT_EQ(GuiWindowGame::gameTypeName(2), "Count");
    EXPECT_EQ(GuiWindowGame::gameTypeName(3), "Default");
}


// The window through the root: build, keys, buttons and closing.
class GuiWindowGameTetrisTest : public BlockGameRules {
protected:
    // A frame with the events, drawn, then the tick that empties the
    // destroy queue.
    void drawnFrame(std::initializer_list<sf::Event> events)
    {
        // The clock moves by a full tick, so a running active game advances one step per drawn
        // frame.
        clockMicros_ += 50'000;
        frame(events);
        Gui::draw(0.016f);
        Gui::tick(0.016f);
    }

    void clickGame(GuiWidget* widget)
    {
        // The centre is taken in screen coordinates, which the mouse events use. Press and release
        // go into separate frames, so the button is seen held before it is let go, and a click
        // therefore costs two game ticks.
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        drawnFrame({events::move(x, y), events::press(x, y)});
        drawnFrame({events::release(x, y)});
    }
};

// The name ends in a random part, so several games can be open side by side. The sizes agree with
// 26 pixels per cell plus 1: 10 * 26 + 1 = 261, 18 * 26 + 1 = 469, and 4 * 26 + 1 = 105 for the
// preview. The three buttons are stacked upwards from the close button in steps of 19.
TEST_F(GuiWindowGameTetrisTest, OpenBuildsTheNamedWindowWaitingForAStart)
{
    Game* game = Game::open(5, Game::GrabBag);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(std::regex_match(game->getName(), std::regex("gameTetris_[a-z0-9]{16}")));
    EXPECT_EQ(game->getType(), GuiType::WindowGameTetris);
    EXPECT_EQ(game->getGameType(), 1);
    EXPECT_EQ(game->getTitle(), "Tetris");
    EXPECT_EQ(game->getWidth(), 373);
    EXPECT_EQ(game->getHeight(), 490);
    EXPECT_TRUE(game->getDestroyOnClose());
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(game->getBoard()->getWidth(), 261);
    EXPECT_EQ(game->getBoard()->getHeight(), 469);
    EXPECT_EQ(game->getPreview()->getWidth(), 105);
    EXPECT_EQ(game->getLevelLabel()->getText(), "5");
    EXPECT_EQ(game->getRandomizerLabel()->getText(), "GrabBag");
    EXPECT_EQ(game->getTimeLabel()->getText(), "00:00:00");
    EXPECT_EQ(game->getOverlayLabel()->getText(), "Press start to play!");
    EXPECT_TRUE(game->getOverlayPanel()->isOwnVisible());
    EXPECT_EQ(game->getRestartButton()->getText(), "Start");
    EXPECT_FALSE(game->getPauseButton()->isOwnEnabled());
    EXPECT_EQ(game->getCloseButtonWidget()->getX(), 266);
    EXPECT_EQ(game->getCloseButtonWidget()->getY(), 490 - 35);
    EXPECT_EQ(game->getRestartButton()->getY(), 490 - 35 - 19);
    EXPECT_EQ(game->getPauseButton()->getY(), 490 - 35 - 38);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_TRUE(game->getHelpButton()->isOwnVisible());
}

TEST_F(GuiWindowGameTetrisTest, KeysRestartPauseAndResumeTheActiveGame)
{
    Game* game = Game::open(5, Game::GrabBag);
    game->setActive(true);
    drawnFrame({events::keyPressed(sf::Keyboard::R)});
    EXPECT_TRUE(game->isGameOver()); // a press does nothing
    drawnFrame({events::keyReleased(sf::Keyboard::R)});
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getRestartButton()->getText(), "Restart");
    EXPECT_TRUE(game->getPauseButton()->isOwnEnabled());
    EXPECT_FALSE(game->getOverlayPanel()->isOwnVisible());
    EXPECT_EQ(game->getLevel(), 5);
    EXPECT_TRUE(gameEvents_.empty() || gameEvents_.size() == 1u); // the press went on

    // Events that the interface does not handle end up in gameEvents_, so an unchanged size proves
    // that the two releases of P were consumed.
    const std::size_t before = gameEvents_.size();
    drawnFrame({events::keyReleased(sf::Keyboard::P)});
    EXPECT_TRUE(game->isPaused());
    EXPECT_EQ(game->getPauseButton()->getText(), "Resume");
    EXPECT_EQ(game->getOverlayLabel()->getText(), "Pause");
    EXPECT_TRUE(game->getOverlayPanel()->isOwnVisible());
    drawnFrame({events::keyReleased(sf::Keyboard::P)});
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(game->getPauseButton()->getText(), "Pause");
    EXPECT_FALSE(game->getOverlayPanel()->isOwnVisible());
    EXPECT_EQ(gameEvents_.size(), before); // both releases were handled

    // The pause button does what P does.
    clickGame(game->getPauseButton());
    EXPECT_TRUE(game->isPaused());
    EXPECT_EQ(game->getPauseButton()->getText(), "Resume");
    clickGame(game->getPauseButton());
    EXPECT_FALSE(game->isPaused());

    // Held for many frames, P toggles once per release only.
    for (int i = 0; i < 50; ++i)
        drawnFrame({events::keyPressed(sf::Keyboard::P)});
    EXPECT_FALSE(game->isPaused());

    // After the game ended, P and the pause button do nothing; R restarts.
    game->setStartLevel(5);
    drawnFrame({events::keyReleased(sf::Keyboard::P)});
    EXPECT_FALSE(game->isPaused());
    GuiEvent click;
    // The pause button is disabled after the end of a game, so the handler is called directly to
    // show that it refuses on its own as well.
    Game::onPauseClick(game->getPauseButton(), click);
    EXPECT_FALSE(game->isPaused());
    clickGame(game->getRestartButton());
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(GuiWindowGameTetrisTest, OnlyTheActiveOfTwoGamesMovesAndKeysNeedIt)
{
    Game* first = Game::open(0, Game::GrabBag);
    Game* second = Game::open(0, Game::GrabBag);
    second->setActive(true);
    drawnFrame({events::keyReleased(sf::Keyboard::R)});
    EXPECT_TRUE(first->isGameOver());
    EXPECT_FALSE(second->isGameOver());
    first->setActive(true);
    drawnFrame({events::keyReleased(sf::Keyboard::R)});
    EXPECT_FALSE(first->isGameOver());

    heldKeys_ = {sf::Keyboard::Down};
    // Read after both games were started, so the comparison covers just the frames in which the
    // second one is inactive. It is not paused; it simply gets no ticks.
    const int secondY = second->getPieceY();
    for (int i = 0; i < 5; ++i)
        drawnFrame({});
    EXPECT_GT(first->getPieceY(), 0);
    EXPECT_EQ(second->getPieceY(), secondY);

    // Without the client window's focus the keys do nothing either.
    Gui::windowFocus = false;
    drawnFrame({events::keyReleased(sf::Keyboard::P)});
    EXPECT_FALSE(first->isPaused());
    Gui::windowFocus = true;
}

TEST_F(GuiWindowGameTetrisTest, CloseQueuesTheWindowAndHelpShowsTheKeys)
{
    Game* game = Game::open(0, Game::GrabBag);
    game->setActive(true);
    // The name is copied because the window is destroyed by the tick after the close click; game
    // must not be used from then on, and the search below goes by name.
    const std::string name = game->getName();
    GuiEvent click;
    Game::onHelpClick(game->getHelpButton(), click);
    EXPECT_EQ(guitest::shownDialog(),
              "Left/A = Move piece to the left.\nRight/D = Move pice to the right.\nUp/W/Space = Rotate piece.\n"
              "Down/S = Soft drop.\nP = Pause/Resume game.\nR = Restart game. | Tetris - Game buttons | "
                  + name);
    // The dialog is hidden and the game made active again so that R reaches it. It also lets the
    // last check expect an empty dialog text.
    Gui::Dialog->hide();
    game->setActive(true);
    drawnFrame({events::keyReleased(sf::Keyboard::R)});
    clickGame(game->getCloseButtonWidget());
    bool found = false;
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
        found = found || (child != nullptr && child->getName() == name);
    EXPECT_FALSE(found);
    // Buttons of another kind of window do nothing.
    GuiWindow* other = makeWindow("other", 10, 10, 200, 50);
    // The button carries the name of a real game button, so the handlers have to go by the kind of
    // window that owns it. A null sender must be survived too.
    auto* foreign = other->create<GuiWidgetButton>("btnRestart");
    Game::onRestartClick(foreign, click);
    Game::onPauseClick(foreign, click);
    Game::onCloseClick(nullptr, click);
    Game::onHelpClick(foreign, click);
    EXPECT_EQ(guitest::shownDialog(), "");
}

} // namespace
