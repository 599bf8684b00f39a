#pragma once
// The falling-block mini-game: seven four-cell pieces fall into a board of
// 10 columns by 18 rows; the player moves and rotates them, full rows are
// removed and scored, and the game speeds up with the level. The board and
// the next-piece preview are the cells of two matrix widgets (0 empty, a
// colour 0xRRGGBBAA otherwise); the rest of the state lives here.
//
// A window is made per use under a generated name (open), waits with
// "Press start to play!" until "Start" or R, and advances once per drawn
// frame, paced by its own clocks, only while it is the active or modal
// window and the client window has the input focus. P pauses, R restarts.
//
// The rules (this header's second half) live in a unit of their own that
// draws nothing. Main thread only.

#include "client/gui/gui_clock.h"
#include "client/gui/window/gui_window_game.h"
#include "trellum/random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;
class GuiWidgetMatrix;
class GuiWidgetPanel;

// A choice of an index 0 .. n-1 with the probability weight / sum of the
// weights, as the game's piece randomizers draw their pieces. Negative
// weights count as 0; with no weight above 0 every draw gives 0.
class WeightedChoice {
public:
    explicit WeightedChoice(const std::vector<std::int32_t>& weights);

    // One draw from the foundation's engine of the record's kind.
    std::int32_t draw();
    Trellum::RandomEngineKind getEngineKind() const { return engineKind_; }
    void setEngineKind(const Trellum::RandomEngineKind& kind) { engineKind_ = kind; }

private:
    Trellum::RandomEngineKind engineKind_ = 0;
    std::discrete_distribution<int> distribution_;
    bool usable_ = false;
};

class GuiWindowGameTetris : public GuiWindowGame {
public:
    enum Randomizer : std::int32_t {
        BustHead = 0,
        GameBoy = 1,
        GrabBag = 2,
        Nicetris = 3,
        SkewRnd = 4,
        MildSkewRnd = 5,
        TrueRnd = 6,
        Count = 7,
    };

    static constexpr int columns = 10;
    static constexpr int rows = 18;
    static constexpr int boardCells = columns * rows;
    static constexpr std::uint32_t fullRowColour = 0xFFFFFFFFu;
    static constexpr std::uint32_t gameOverColour = 0x222222FFu;
    static constexpr int spawnColumn = 3;

    explicit GuiWindowGameTetris(const std::string& name);
    ~GuiWindowGameTetris() override;

    // The creator of the chat command and the game item: a window named
    // "gameTetris_" + 16 random characters, built, destroyed when closed,
    // at the start level when it is 0 or more, with the randomizer, shown.
    static GuiWindowGameTetris* open(const std::int32_t& startLevel, const std::int32_t& randomizer);

    void build() override;
    // P and R on key release, while the window is active or modal and the
    // client window has the focus.
    void update(const float& elapsed, GuiEvent& event) override;
    // The game step, then the window's drawing.
    void draw(const float& elapsed) override;

    // Empty: hides the overlay. Otherwise shows the text centred on the
    // board in a panel 40 pixels larger than it.
    void showOverlay(const std::string& text);
    void hideOverlay();

    // The title bar's help button: the key help in the shared dialog.
    static void onHelpClick(GuiWidgetButton* button, GuiEvent& event);
    // "btnRestart": a restart at the next frame.
    static void onRestartClick(GuiWidgetButton* button, GuiEvent& event);
    // "btnPause": what P does; nothing while the game is over.
    static void onPauseClick(GuiWidgetButton* button, GuiEvent& event);
    // "btnClose": closes the window like the title bar.
    static void onCloseClick(GuiWidgetButton* button, GuiEvent& event);

    // --- Rules
    // The mask index of box cell (px, py) at rotation r (r mod 4 quarter
    // turns).
    static int rotateIndex(const int& px, const int& py, const int& r);
    // Whether the piece fits with its box at (x, y); cells above the board
    // are free while the box is above it.
    bool fits(const int& piece, const int& r, const int& x, const int& y) const;
    // Writes the falling piece (draw) or clears its cells; nothing while
    // rows wait to be removed.
    void placePiece(const bool& draw);
    // A piece index 0 .. 6 by the randomizer (or the installed source).
    int nextRandomPiece();
    // Marks the full rows of the piece's box white and lists them.
    void checkLines();
    // The preview shows nextPiece.
    void drawPreview();
    // One game step; run once per drawn frame.
    void gameFrame();
    // 0 .. 6: kept, except 0 gives 6 and 3 gives 2; the bag and the weighted
    // chooser start afresh; its label shows the name. Other values: nothing.
    void setRandomizer(const std::int32_t& randomizer);
    // Level 0 and above: kept, its label "%d", and the board waits for a
    // start. Negative: nothing.
    void setStartLevel(const std::int32_t& level);
    // What P and the pause button do: nothing while the game is over.
    void togglePause();
    void requestRestart() { restartRequested = true; }

    // Names and weights of the game that need no window: the item texts show
    // them.
    // <= 0 "Unknown", then one name per ten levels up to "Deez Nuts".
    static std::string levelName(const std::int32_t& level);
    // 0 "BustHead" .. 6 "TrueRnd", 7 "Count", other "Default".
    static std::string randomizerName(const std::int32_t& randomizer);
    // max(level, 1) times the randomizer's weight; 0 for an unknown one.
    // Saturates at 2147483647.
    static std::int32_t difficulty(const std::int32_t& level, const std::int32_t& randomizer);
    // The colour of a piece (0 for an unknown one) and its mask.
    static std::uint32_t pieceColour(const int& piece);
    static const std::string& pieceMask(const int& piece);

    // Test seam: a function that answers the next pieces in place of the
    // randomizer; an empty function restores it.
    void setPieceSource(std::function<int()> source) { pieceSource = std::move(source); }

    // --- State, read by tests and by the labels' watches.
    int getRotation() const { return rotation; }
    int getPiece() const { return piece; }
    int getPieceX() const { return pieceX; }
    int getPieceY() const { return pieceY; }
    int getLevel() const { return level; }
    int getLinesNextLevel() const { return linesNextLevel; }
    int getStartLevel() const { return startLevel; }
    int getLines() const { return lines; }
    int getPieces() const { return pieces; }
    int getScore() const { return score; }
    int getGravityDelay() const { return gravityDelay; }
    int getNextPiece() const { return nextPiece; }
    std::int32_t getRandomizer() const { return randomizer; }
    const std::vector<int>& getBag() const { return bag; }
    const std::vector<int>& getRowsToClear() const { return rowsToClear; }
    bool isGameOver() const { return gameOver; }
    bool isGameOverShown() const { return gameOverShown; }
    bool isPaused() const { return paused; }
    bool isRestartRequested() const { return restartRequested; }
    // The board's 180 cells and the preview's 16 (empty before build).
    std::vector<std::uint32_t> boardCellsCopyForTesting() const;
    std::vector<std::uint32_t> previewCellsCopyForTesting() const;
    // Writes one board cell (tests set up boards with it); ignored outside.
    void setBoardCellForTesting(const int& index, const std::uint32_t& colour);

    GuiWidgetButton* getPauseButton() const { return btnPause; }
    GuiWidgetButton* getRestartButton() const { return btnRestart; }
    GuiWidgetButton* getCloseButtonWidget() const { return btnClose; }
    GuiWidgetLabel* getLevelLabel() const { return lblLevel; }
    GuiWidgetLabel* getLinesLabel() const { return lblLines; }
    GuiWidgetLabel* getOverlayLabel() const { return lblOverlay; }
    GuiWidgetLabel* getPiecesLabel() const { return lblPieces; }
    GuiWidgetLabel* getRandomizerLabel() const { return lblRandomizer; }
    GuiWidgetLabel* getScoreLabel() const { return lblScore; }
    GuiWidgetLabel* getTimeLabel() const { return lblTime; }
    GuiWidgetMatrix* getBoard() const { return mtxBoard; }
    GuiWidgetMatrix* getPreview() const { return mtxNext; }
    GuiWidgetPanel* getOverlayPanel() const { return panOverlay; }

private:
    static GuiWindowGameTetris* gameOf(GuiWidget* widget);
    bool mayAdvance() const;
    void restart();
    void readInput();
    void gravityStep();
    void removeRows();
    void showTime();
    std::uint32_t* board();
    const std::uint32_t* board() const;

    // The game state.
    int rotation = 0;
    int piece = 0;
    int pieceX = spawnColumn;
    int pieceY = -2;
    bool gravityDue = false;
    int level = 0;
    int linesNextLevel = 10;
    int startLevel = 0;
    int lines = 0;
    int pieces = 0;
    int piecesAtLevelUp = 0;
    std::int32_t randomizer = GameBoy;
    std::vector<int> bag;
    std::unique_ptr<WeightedChoice> weightedChooser;
    int score = 0;
    int gravityDelay = 20;
    int ticks = 0;
    std::vector<int> rowsToClear;
    int nextPiece = 0;
    bool gameOver = false;
    bool gameOverShown = false;
    bool paused = true;
    bool restartRequested = false;
    bool rotateArmed = true;
    GuiClock tickClock;
    GuiClock gameClock;
    std::function<int()> pieceSource;

    // The widgets; the window's child list owns them.
    GuiWidgetButton* btnClose = nullptr;
    GuiWidgetButton* btnPause = nullptr;
    GuiWidgetButton* btnRestart = nullptr;
    GuiWidgetLabel* lblLevel = nullptr;
    GuiWidgetLabel* lblLines = nullptr;
    GuiWidgetLabel* lblOverlay = nullptr;
    GuiWidgetLabel* lblPieces = nullptr;
    GuiWidgetLabel* lblRandomizer = nullptr;
    GuiWidgetLabel* lblScore = nullptr;
    GuiWidgetLabel* lblTime = nullptr;
    GuiWidgetMatrix* mtxBoard = nullptr;
    GuiWidgetMatrix* mtxNext = nullptr;
    GuiWidgetPanel* panOverlay = nullptr;
};

} // namespace CVAClient
