// The rules of the falling-block game: pieces, rotation, fit, randomizers,
// rows, scoring, levels and the per-frame game step. Nothing here draws; the
// board is the cell list of the window's matrix.

#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/window/gui_window_game_tetris.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace CVAClient {
namespace {

// One game step at most per 0.05 s. All the delays in this file are measured on the one tickClock,
// so whoever restarts it also delays the next step.
constexpr float tickSeconds = 0.05f;
constexpr float gameOverRowSeconds = 0.1f;
constexpr float rowFlashSeconds = 0.4f;

// Each mask is a 4 by 4 grid read row by row, so index 9 is column 1 of row 2. Mask 0 fills only
// row 2, the others rows 1 and 2, and the spawn heights of -2 and -1 put the first filled row on
// board row 0.
const std::array<std::string, 7> masks = {
    "........XXXX....", "....XXX..X......", ".....XX..XX.....", "....XX...XX.....",
    ".....XX.XX......", "....XXX.X.......", "....XXX...X.....",
};
// Indexed by the same piece number as the masks. No colour may be 0, because a board cell of 0
// counts as empty.
constexpr std::array<std::uint32_t, 7> colours = {0x31C7EFFFu, 0xAD4D9CFFu, 0xF7D308FFu, 0xEF2029FFu,
                                                  0x42B642FFu, 0xEF7921FFu, 0x5A65ADFFu};

// a + b held inside the 32-bit range: huge levels from a typed command or an
// item must not overflow.
int saturatedAdd(const std::int64_t& a, const std::int64_t& b)
{
    // The sum is taken in 64 bits and clamped afterwards, so INT_MAX plus 1 stays INT_MAX instead
    // of wrapping to a negative number.
    return static_cast<int>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}

bool held(sf::Keyboard::Key a, sf::Keyboard::Key b, sf::Keyboard::Key c = sf::Keyboard::Unknown)
{
    // The third key is optional: its default, Unknown, is filtered out before the keyboard is
    // asked.
    return GuiKeyboard::isKeyHeld(a) || GuiKeyboard::isKeyHeld(b)
           || (c != sf::Keyboard::Unknown && GuiKeyboard::isKeyHeld(c));
}

} // namespace

// --- Weighted choice ---------------------------------------------------------------------------

WeightedChoice::WeightedChoice(const std::vector<std::int32_t>& weights)
{
    // Weights of zero or less stay in the list as 0 so that the drawn index still matches the
    // caller's position. From {0, 3, -2} only index 1 can be drawn.
    std::vector<double> kept;
    kept.reserve(weights.size());
    for (const std::int32_t weight : weights) {
        kept.push_back(weight > 0 ? static_cast<double>(weight) : 0.0);
        usable_ = usable_ || weight > 0;
    }
    // A distribution over weights that are all 0 would divide by zero.
    if (usable_)
        distribution_ = std::discrete_distribution<int>(kept.begin(), kept.end());
}

// Without a positive weight there is no distribution to ask, and the answer is 0.
std::int32_t WeightedChoice::draw() { return usable_ ? Trellum::randomDiscrete(distribution_, engineKind_) : 0; }

// --- Pieces and the board ----------------------------------------------------------------------

std::uint32_t GuiWindowGameTetris::pieceColour(const int& piece)
{
    // A piece number outside 0 to 6 gets 0, the value of an empty cell.
    return piece >= 0 && piece < 7 ? colours[static_cast<std::size_t>(piece)] : 0u;
}

// An unknown piece gets a mask without filled cells, so fits() accepts it anywhere and
// placePiece() draws nothing for it.
const std::string& GuiWindowGameTetris::pieceMask(const int& piece)
{
    static const std::string none(16, '.');
    return piece >= 0 && piece < 7 ? masks[static_cast<std::size_t>(piece)] : none;
}

// Maps a cell of the rotated piece back to its index in the unrotated mask, so no rotated masks
// are stored. The double modulo brings any r into 0 to 3, also a negative one: -1 becomes 3. For r
// = 1, cell (1, 2) reads index 12 + 2 - 4 = 10, and the flat bar of piece 0 (indices 8 to 11)
// stands upright in column 1.
int GuiWindowGameTetris::rotateIndex(const int& px, const int& py, const int& r)
{
    switch (((r % 4) + 4) % 4) {
    case 0: return px + 4 * py;
    case 1: return 12 + py - 4 * px;
    case 2: return 15 - 4 * py - px;
    default: return 3 - py + 4 * px;
    }
}

// Null unless the matrix has exactly boardCells cells. The callers index up to that count without
// asking for the size again, so they must check for null first.
std::uint32_t* GuiWindowGameTetris::board()
{
    if (mtxBoard == nullptr || mtxBoard->getCells().size() != static_cast<std::size_t>(boardCells))
        return nullptr;
    return mtxBoard->getCells().data();
}

const std::uint32_t* GuiWindowGameTetris::board() const { return const_cast<GuiWindowGameTetris*>(this)->board(); }

// Tests the filled cells only, so the empty margin of a mask may hang over a wall. The piece
// itself must not be on the board during the test, or it would collide with its own cells;
// gameFrame() lifts it off first.
bool GuiWindowGameTetris::fits(const int& piece, const int& r, const int& x, const int& y) const
{
    const std::uint32_t* cells = board();
    const std::string& mask = pieceMask(piece);
    for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) {
            if (mask[static_cast<std::size_t>(rotateIndex(px, py, r))] == '.')
                continue;
            // The sums are 64-bit so that extreme positions cannot overflow before the range
            // check.
            const std::int64_t c = static_cast<std::int64_t>(x) + px;
            const std::int64_t w = static_cast<std::int64_t>(y) + py;
            // Side walls and floor block. The top is open, but a piece may start no higher than
            // row -2, the spawn row of piece 0.
            if (c < 0 || c >= columns || y < -2 || w >= rows)
                return false;
            const std::int64_t i = c + w * columns;
            if (i < 0) {
                if (y >= 0)
                    return false;
                continue; // above the board
            }
            if (i >= boardCells || cells == nullptr || cells[i] != 0)
                return false;
        }
    }
    return true;
}

// Draws the current piece or, with draw false, sets its cells back to empty. While full rows are
// flashing it does nothing: a new piece drawn then would be shifted down with the rows in
// removeRows().
void GuiWindowGameTetris::placePiece(const bool& draw)
{
    std::uint32_t* cells = board();
    if (!rowsToClear.empty() || cells == nullptr)
        return;
    const std::string& mask = pieceMask(piece);
    for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) {
            if (mask[static_cast<std::size_t>(rotateIndex(px, py, rotation))] == '.')
                continue;
            const std::int64_t i = (static_cast<std::int64_t>(pieceY) + py) * columns + px + pieceX;
            // Cells above the board have a negative index and are skipped, which lets a piece be
            // partly visible.
            if (i >= 0 && i < boardCells)
                cells[i] = draw ? pieceColour(piece) : 0u;
        }
    }
}

int GuiWindowGameTetris::nextRandomPiece()
{
    // A piece source, when set, replaces the randomizer altogether; a number outside 0 to 6 from
    // it becomes piece 0.
    if (pieceSource) {
        const int scripted = pieceSource();
        return scripted >= 0 && scripted < 7 ? scripted : 0;
    }
    switch (randomizer) {
    case GameBoy:
        // The weights add up to 1001, so piece 1 comes with 161/1001 (about 16 %) and piece 5 with
        // 107/1001 (about 11 %). The chooser is kept between draws until setRandomizer() drops it.
        if (!weightedChooser) {
            weightedChooser = std::make_unique<WeightedChoice>(std::vector<std::int32_t>{137, 161, 161, 137, 161, 107, 137});
            weightedChooser->setEngineKind(Trellum::getDefaultEngineKind());
        }
        return weightedChooser->draw();
    case GrabBag: {
        // Pieces are taken out of the bag and it is refilled only when empty, so each run of seven
        // draws from a full bag holds every piece once. The last piece needs no random number.
        if (bag.empty())
            bag = {2, 0, 4, 3, 5, 6, 1};
        const int index = bag.size() >= 2 ? Trellum::randomInt(0, static_cast<int>(bag.size()) - 1) : 0;
        const int taken = bag[static_cast<std::size_t>(index)];
        bag.erase(bag.begin() + index);
        return taken;
    }
    case SkewRnd:
    case MildSkewRnd: {
        const int chance = Trellum::randomInt(1, 100);
        // Pieces 4 and 3 are favoured. With SkewRnd they share 50 of 100 chances, 25 % each, and
        // the other five get 10 % each; with MildSkewRnd they share 39, so 19.5 % each against
        // 12.2 %.
        if (chance > (randomizer == SkewRnd ? 50 : 39)) {
            static constexpr std::array<int, 5> others = {2, 0, 5, 6, 1};
            return others[static_cast<std::size_t>(Trellum::randomInt(0, 4))];
        }
        return Trellum::randomInt(0, 1) == 0 ? 4 : 3;
    }
    default: return Trellum::randomInt(0, 6);
    }
}

// Looks only at the four rows the piece box covers, since no other row can have become full. It
// must run after the piece is drawn and before pieceY is reset. Rows are collected from top to
// bottom, an order removeRows() depends on.
void GuiWindowGameTetris::checkLines()
{
    std::uint32_t* cells = board();
    if (cells == nullptr)
        return;
    for (int row = pieceY; row < pieceY + 4; ++row) {
        if (row < 0 || row >= rows)
            continue;
        std::uint32_t* first = cells + row * columns;
        if (std::all_of(first, first + columns, [](std::uint32_t cell) { return cell != 0; })) {
            // The row is only recoloured here; its cells stay occupied until removeRows() takes
            // them out after the flash.
            std::fill(first, first + columns, fullRowColour);
            rowsToClear.push_back(row);
        }
    }
}

void GuiWindowGameTetris::drawPreview()
{
    if (mtxNext == nullptr || mtxNext->getCells().size() != 16)
        return;
    std::vector<std::uint32_t>& cells = mtxNext->getCells();
    const std::string& mask = pieceMask(nextPiece);
    // The preview shows the unrotated mask and writes all 16 cells, so nothing of the previous
    // piece remains.
    for (std::size_t i = 0; i < 16; ++i)
        cells[i] = mask[i] == 'X' ? pieceColour(nextPiece) : 0u;
}

void GuiWindowGameTetris::setBoardCellForTesting(const int& index, const std::uint32_t& colour)
{
    std::uint32_t* cells = board();
    if (cells != nullptr && index >= 0 && index < boardCells)
        cells[index] = colour;
}

std::vector<std::uint32_t> GuiWindowGameTetris::boardCellsCopyForTesting() const
{
    // Copies the cells whatever their count, without the size check of board().
    return mtxBoard != nullptr ? mtxBoard->getCellsCopy() : std::vector<std::uint32_t>();
}

std::vector<std::uint32_t> GuiWindowGameTetris::previewCellsCopyForTesting() const
{
    return mtxNext != nullptr ? mtxNext->getCellsCopy() : std::vector<std::uint32_t>();
}

// --- Settings and names ------------------------------------------------------------------------

void GuiWindowGameTetris::setRandomizer(const std::int32_t& value)
{
    if (value < 0 || value >= Count)
        return;
    // Two modes are stored as others: BustHead plays as TrueRnd and Nicetris as GrabBag. The label
    // is set from the stored value, so it shows the mode really in use.
    if (value == BustHead)
        randomizer = TrueRnd;
    else if (value == Nicetris)
        randomizer = GrabBag;
    else
        randomizer = value;
    // A half-used bag or an old chooser must not leak into the new setting, so both start afresh,
    // even when the same mode is set again.
    bag.clear();
    weightedChooser.reset();
    if (lblRandomizer != nullptr)
        lblRandomizer->setText(randomizerName(randomizer));
}

void GuiWindowGameTetris::setStartLevel(const std::int32_t& value)
{
    if (value < 0)
        return;
    startLevel = value;
    if (lblLevel != nullptr)
        lblLevel->setTextFormat("%d", value);
    // A new start level ends the running game. Marking the end as already shown skips the row
    // painting and the "Game Over" overlay, and the board then waits for restart().
    gameOver = true;
    gameOverShown = true;
}

std::string GuiWindowGameTetris::levelName(const std::int32_t& level)
{
    static const std::array<const char*, 10> names = {"A Joke",  "Kiddy", "Easy",   "Medium",  "Hard",
                                                      "Extreme", "Crazy", "Insane", "Godlike", "Deez Nuts"};
    if (level <= 0)
        return "Unknown";
    // Ten levels share a name: 1 to 9 give "A Joke", 10 to 19 "Kiddy", and 90 and above the last
    // one.
    return names[static_cast<std::size_t>(std::min(level / 10, 9))];
}

std::string GuiWindowGameTetris::randomizerName(const std::int32_t& value)
{
    static const std::array<const char*, 8> names = {"BustHead", "GameBoy",     "GrabBag", "Nicetris",
                                                     "SkewRnd",  "MildSkewRnd", "TrueRnd", "Count"};
    if (value < 0 || value >= 8)
        return "Default";
    return names[static_cast<std::size_t>(value)];
}

std::int32_t GuiWindowGameTetris::difficulty(const std::int32_t& level, const std::int32_t& value)
{
    static const std::array<std::int32_t, 8> weights = {4, 2, 2, 1, 4, 3, 4, 1};
    if (value < 0 || value >= 8)
        return 0;
    // Levels below 1 count as 1. Level 10 with weight 4 gives 40; the product is built in 64 bits
    // and capped, so level 1000000000 with weight 4 gives INT32_MAX.
    const std::int64_t product =
        static_cast<std::int64_t>(std::max(level, 1)) * weights[static_cast<std::size_t>(value)];
    return static_cast<std::int32_t>(std::min<std::int64_t>(product, INT32_MAX));
}

// --- The game step -----------------------------------------------------------------------------

bool GuiWindowGameTetris::mayAdvance() const
{
    return (Current::active == this || Current::modal == this) && Gui::windowFocus;
}

void GuiWindowGameTetris::showTime()
{
    if (lblTime == nullptr)
        return;
    const int s = static_cast<int>(gameClock.elapsedSeconds());
    // 3725 seconds become 01:02:05: 1 hour, 62 - 60 = 2 minutes and 5 seconds.
    lblTime->setTextFormat("%02d:%02d:%02d", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
}

void GuiWindowGameTetris::togglePause()
{
    if (gameOver)
        return;
    const bool wasPaused = paused;
    paused = !paused;
    // The button names what the next press does, so it reads "Resume" while paused. The game clock
    // is left running.
    if (btnPause != nullptr)
        btnPause->setText(wasPaused ? "Pause" : "Resume");
    if (paused)
        showOverlay("Pause");
    else
        hideOverlay();
}

void GuiWindowGameTetris::restart()
{
    hideOverlay();
    // Must come before the flags are cleared below, because setStartLevel() marks the game as
    // over. setRandomizer() likewise has to empty the bag before the first piece is drawn.
    setStartLevel(startLevel);
    setRandomizer(randomizer);
    if (btnPause != nullptr) {
        btnPause->setText("Pause");
        btnPause->setEnabled(true, false);
    }
    if (btnRestart != nullptr)
        btnRestart->setText("Restart");
    piece = nextRandomPiece();
    rotation = 0;
    level = startLevel;
    pieceX = spawnColumn;
    pieceY = piece == 0 ? -2 : -1;
    gravityDue = false;
    lines = 0;
    // The first level-up needs as many lines as the start level implies: from level 3 it comes at
    // 3 * 10 + 10 = 40 lines, although lines starts at 0.
    linesNextLevel = saturatedAdd(static_cast<std::int64_t>(startLevel) * 10, 10);
    pieces = 0;
    piecesAtLevelUp = 0;
    score = 0;
    ticks = 0;
    // Steps to wait between falls: 15 at level 5, and 0 from level 20 on, where the piece falls on
    // each step.
    gravityDelay = 20 - std::min(level, 20);
    rowsToClear.clear();
    nextPiece = nextRandomPiece();
    gameOver = false;
    gameOverShown = false;
    paused = false;
    restartRequested = false;
    rotateArmed = true;
    tickClock.restart();
    gameClock.restart();
    showTime();
    if (mtxBoard != nullptr)
        std::fill(mtxBoard->getCells().begin(), mtxBoard->getCells().end(), 0u);
    if (mtxNext != nullptr)
        std::fill(mtxNext->getCells().begin(), mtxNext->getCells().end(), 0u);
}

void GuiWindowGameTetris::removeRows()
{
    std::uint32_t* cells = board();
    if (cells != nullptr) {
        for (const int row : rowsToClear) {
            for (int column = 0; column < columns; ++column) {
                // Copies each row from the one above, working upwards, so no row is overwritten
                // before it is read. Taking the upper full row first leaves the index of a lower
                // one valid, as only rows down to the removed one move.
                for (int r = row; r >= 1; --r)
                    cells[r * columns + column] = cells[(r - 1) * columns + column];
                cells[column] = 0;
            }
        }
    }
    static constexpr std::array<int, 5> points = {0, 40, 100, 300, 1200};
    const std::size_t count = rowsToClear.size();
    lines = saturatedAdd(lines, static_cast<std::int64_t>(count));
    // One piece can fill at most four rows, which the table covers. Four rows at level 2 earn 1200
    // * 3 = 3600.
    const std::int64_t earned = count < points.size() ? points[count] : 0;
    score = saturatedAdd(score, level >= 1 ? earned * (static_cast<std::int64_t>(level) + 1) : earned);
    // Emptied even without a board, otherwise gameFrame() would score the same rows again.
    rowsToClear.clear();
}

void GuiWindowGameTetris::readInput()
{
    const bool left = held(sf::Keyboard::Left, sf::Keyboard::A);
    const bool right = held(sf::Keyboard::Right, sf::Keyboard::D);
    const bool down = held(sf::Keyboard::Down, sf::Keyboard::S);
    const bool rotate = held(sf::Keyboard::Up, sf::Keyboard::W, sf::Keyboard::Space);
    // Each move is tried on its own and kept only if the piece fits. A held key moves one cell per
    // step, and left and right together normally cancel out.
    if (left && fits(piece, rotation, pieceX - 1, pieceY))
        --pieceX;
    if (right && fits(piece, rotation, pieceX + 1, pieceY))
        ++pieceX;
    if (down && fits(piece, rotation, pieceX, pieceY + 1)) {
        ++pieceY;
        // Each row the player pushes the piece down is worth one point; falling by gravity earns
        // none.
        score = saturatedAdd(score, 1);
    }
    if (!rotate) {
        rotateArmed = true;
    } else if (rotateArmed) {
        if (fits(piece, rotation + 1, pieceX, pieceY))
            ++rotation;
        // One turn per key press. A blocked turn uses up the press too, so the key must be
        // released before another try.
        rotateArmed = false;
    }
}

void GuiWindowGameTetris::gravityStep()
{
    if (!gravityDue)
        return;
    // Reset only when a fall was due, so the steps counted by gameFrame() run up to gravityDelay
    // again.
    ticks = 0;
    if (fits(piece, rotation, pieceX, pieceY + 1)) {
        ++pieceY;
        return;
    }
    pieces = saturatedAdd(pieces, 1);
    // The order matters: the piece must be on the board before full rows are looked for, and
    // checkLines() still needs its old pieceY. Only then does the next piece take over.
    placePiece(true);
    checkLines();
    piece = nextPiece;
    nextPiece = nextRandomPiece();
    rotation = 0;
    pieceX = spawnColumn;
    pieceY = piece == 0 ? -2 : -1;
    // The game ends when the new piece overlaps something at its spawn place.
    gameOver = !fits(piece, rotation, pieceX, pieceY);
}

void GuiWindowGameTetris::gameFrame()
{
    // Checked before the focus test, so a requested restart also happens while the window is
    // inactive.
    if (restartRequested) {
        restart();
        return;
    }
    if (!mayAdvance())
        return;
    if (gameOver) {
        if (gameOverShown || tickClock.elapsedSeconds() < gameOverRowSeconds)
            return;
        tickClock.restart();
        if (btnPause != nullptr)
            btnPause->setEnabled(false, false);
        std::uint32_t* cells = board();
        for (int row = 0; cells != nullptr && row < rows; ++row) {
            std::uint32_t* first = cells + row * columns;
            // Paints one more row per call, at most one each 0.1 s from the top, by looking for
            // the first row not yet in the game-over colour. When none is left, or there is no
            // board, the overlay appears.
            if (!std::all_of(first, first + columns, [](std::uint32_t cell) { return cell == gameOverColour; })) {
                std::fill(first, first + columns, gameOverColour);
                return;
            }
        }
        showOverlay("Game Over");
        gameOverShown = true;
        return;
    }
    if (!rowsToClear.empty()) {
        // The flash time counts from the step that locked the piece. This runs before the pause
        // test, so full rows are removed during a pause too.
        if (tickClock.elapsedSeconds() < rowFlashSeconds)
            return;
        tickClock.restart();
        showTime();
        removeRows();
    }
    if (paused) {
        if (tickClock.elapsedSeconds() >= tickSeconds) {
            tickClock.restart();
            showTime();
        }
        return;
    }
    if (tickClock.elapsedSeconds() < tickSeconds)
        return;
    tickClock.restart();
    // Compared before counting up. After a fall resets ticks to 0, a delay of 20 is reached on the
    // 21st step, about 1.05 s later.
    gravityDue = ticks >= gravityDelay;
    ++ticks;
    // At most one level per locked piece: piecesAtLevelUp blocks a second rise until another piece
    // has landed.
    if (lines >= linesNextLevel && pieces != piecesAtLevelUp) {
        level = saturatedAdd(level, 1);
        linesNextLevel = saturatedAdd(linesNextLevel, 10);
        piecesAtLevelUp = pieces;
        gravityDelay = std::max(0, gravityDelay - 1);
    }
    showTime();
    // Lift the piece, move it, draw it again. Between the two calls the board holds only landed
    // cells, which fits() needs for its tests.
    placePiece(false);
    readInput();
    gravityStep();
    placePiece(true);
    drawPreview();
}

} // namespace CVAClient
