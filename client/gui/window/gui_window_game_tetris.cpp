/*
 * Creates the game window, lays out its widgets and turns keys, clicks and draw calls into actions
 * on the game state. The counter labels watch the state's members directly, so the game changes
 * plain integers and the display follows. A restart is requested through a flag, while pausing
 * takes effect at once through togglePause; the step itself runs from draw. A new window goes
 * through build before its start level and randomizer are set, and is shown last.
 */
#include "client/gui/window/gui_window_game_tetris.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/window/gui_window_dialog.h"

#include <SFML/Window/Event.hpp>

namespace CVAClient {
namespace {

const char* const windowNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

const char* const keyHelp = "Left/A = Move piece to the left.\n"
                            "Right/D = Move pice to the right.\n"
                            "Up/W/Space = Rotate piece.\n"
                            "Down/S = Soft drop.\n"
                            "P = Pause/Resume game.\n"
                            "R = Restart game.";

// Board and preview share both values, so a piece has the same size in the preview as on the
// board.
constexpr int cellSize = 25;
constexpr int cellGap = 1;

} // namespace

std::string GuiWindowGame::gameTypeName(const std::int32_t& type)
{
    switch (type) {
    case 0: return "Unknown";
    case 1: return "Tetris";
    case 2: return "Count";
    default: return "Default";
    }
}

GuiWindowGameTetris::GuiWindowGameTetris(const std::string& name) : GuiWindowGame(name)
{
    type_ = GuiType::WindowGameTetris;
    gameType = 1;
    // Room for one of each of the seven pieces, and below for the four rows that a piece's 4 by 4
    // box can fill at once.
    bag.reserve(7);
    rowsToClear.reserve(4);
}

GuiWindowGameTetris::~GuiWindowGameTetris()
{
    btnClose = btnPause = btnRestart = nullptr;
    lblLevel = lblLines = lblOverlay = lblPieces = lblRandomizer = lblScore = lblTime = nullptr;
    mtxBoard = mtxNext = nullptr;
    panOverlay = nullptr;
    weightedChooser.reset();
}

GuiWindowGameTetris* GuiWindowGameTetris::open(const std::int32_t& level, const std::int32_t& value)
{
    const std::string name = "gameTetris_" + Trellum::randomString(16, windowNameAlphabet, 0);
    auto* window = Gui::create<GuiWindowGameTetris>(name, "");
    if (window == nullptr)
        return nullptr;
    // Must come before the setters below, since they write to labels that build creates. A
    // negative level skips its setter and leaves startLevel at 0.
    window->build();
    window->setDestroyOnClose(true);
    if (level >= 0)
        window->setStartLevel(level);
    window->setRandomizer(value);
    window->show();
    return window;
}

void GuiWindowGameTetris::build()
{
    if (built_)
        return;
    setTitle("Tetris");
    setCloseButtonVisible(true);
    setHelpButtonVisible(true);
    if (helpButton_ != nullptr)
        helpButton_->setOnButtonClick(&GuiWindowGameTetris::onHelpClick);

    mtxBoard = create<GuiWidgetMatrix>("mtxBoard");
    mtxBoard->setPosition(2, 2);
    mtxBoard->setDimension(columns, rows);
    mtxBoard->setCellSize(cellSize, cellSize);
    mtxBoard->setSpacing(cellGap);
    // The board does not light up under the pointer or with the focus.
    GuiFeatureColorizable* boardColours = mtxBoard->getColorizable();
    const sf::Color normal = boardColours->getForeground();
    boardColours->setHover(normal);
    boardColours->setHoverUseTheme(false);
    boardColours->setActive(normal);
    boardColours->setActiveUseTheme(false);
    mtxBoard->start();

    // The preview first: its width sets the column of group boxes.
    const int sideX = mtxBoard->getRight() + 3;
    auto group = [this, sideX](const char* name, const char* caption, int y) {
        auto* box = create<GuiWidgetGroupBox>(name);
        box->setText(caption);
        box->setPosition(sideX, y);
        return box;
    };
    auto* grpScore = group("grpScore", "Score", mtxBoard->getY() + 4);
    auto* grpLevel = group("grpLevel", "Level", 0);
    auto* grpLines = group("grpLines", "Lines", 0);
    auto* grpNext = group("grpNext", "Next", 0);
    mtxNext = create<GuiWidgetMatrix>("mtxNext", grpNext);
    mtxNext->setPosition(0, 4);
    mtxNext->setDimension(4, 4);
    mtxNext->setCellSize(cellSize, cellSize);
    mtxNext->setSpacing(cellGap);
    mtxNext->getColorizable()->setEnabled(false);
    mtxNext->start();
    // The width of the 4 by 4 preview becomes the width of the group boxes and of the three
    // buttons, so a change of the cell size carries through the whole side column.
    const int w = mtxNext->getWidth();
    grpNext->setSize(w, mtxNext->getHeight() + 4);
    auto* grpRandomizer = group("grpRandomizer", "Algorithm", 0);
    auto* grpPieces = group("grpPieces", "Tetrominos", 0);
    auto* grpTime = group("grpTime", "Time", 0);

    const int labelWidth = w - 5 - grpNext->getPaddingLeft() - grpNext->getPaddingRight();
    auto label = [this, labelWidth](const char* name, GuiWidget* parent, const std::string& text) {
        auto* made = create<GuiWidgetLabel>(name, parent);
        made->setPosition(2, 6);
        made->setText(text);
        made->setTextDirection(1);
        made->setTextMinWidth(labelWidth);
        return made;
    };
    GuiWidgetGroupBox* previous = grpScore;
    for (GuiWidgetGroupBox* box : {grpScore, grpLevel, grpLines, grpNext, grpRandomizer, grpPieces, grpTime}) {
        if (box != grpNext)
            box->setSize(w, 16);
        // Stacks the boxes with a gap of 7: a box ending at 22 puts the next one at 29. The
        // previous box already has its final size and place, which its bottom edge depends on; the
        // y of 0 given at creation is just a placeholder. The first box keeps its own y.
        if (box != grpScore)
            box->setY(previous->getBottom() + 7);
        previous = box;
    }
    lblScore = label("lblScore", grpScore, "0");
    // The label is given the address of the member, here and for level, lines and pieces, so these
    // must stay members of the window and not become temporary values.
    lblScore->getWatchable()->watch(&score);
    lblLevel = label("lblLevel", grpLevel, "0");
    lblLevel->getWatchable()->watch(&level);
    lblLines = label("lblLines", grpLines, "0");
    lblLines->getWatchable()->watch(&lines);
    // A fixed text that has to agree with the initial value of randomizer, which is GameBoy;
    // setRandomizer changes both later.
    lblRandomizer = label("lblRandomizer", grpRandomizer, "GameBoy");
    lblPieces = label("lblPieces", grpPieces, "0");
    lblPieces->getWatchable()->watch(&pieces);
    lblTime = label("lblTime", grpTime, "00:00:00");

    panOverlay = create<GuiWidgetPanel>("panOverlay");
    panOverlay->getColorizable()->setEnabled(true);
    panOverlay->setVisible(false, false);
    lblOverlay = create<GuiWidgetLabel>("lblOverlay", panOverlay);
    lblOverlay->setPosition(20, 20);
    lblOverlay->setVisible(false, false);

    resize(grpNext->getRight() + 2, mtxBoard->getBottom() + 19, true);

    auto button = [this, sideX, w](const char* name, const char* caption, int y, GuiWidgetButton::Callback click) {
        auto* made = create<GuiWidgetButton>(name);
        made->setText(caption);
        made->setPosition(sideX, y);
        made->setSize(w, 16);
        made->setOnButtonClick(std::move(click));
        return made;
    };
    // Placed from the bottom up, so the resize above has to come first. With a window height of
    // 500 the buttons sit at 465, 446 and 427: 16 for the button and 3 for the gap.
    btnClose = button("btnClose", "Close", getHeight() - 35, &GuiWindowGameTetris::onCloseClick);
    btnRestart = button("btnRestart", "Start", btnClose->getY() - 19, &GuiWindowGameTetris::onRestartClick);
    btnPause = button("btnPause", "Pause", btnRestart->getY() - 19, &GuiWindowGameTetris::onPauseClick);
    // There is no running game to pause until the first start.
    btnPause->setEnabled(false, false);

    showOverlay("Press start to play!");
    setBuilt(true);
    updatePosition();
}

void GuiWindowGameTetris::showOverlay(const std::string& text)
{
    if (text.empty()) {
        hideOverlay();
        return;
    }
    if (panOverlay == nullptr || lblOverlay == nullptr || mtxBoard == nullptr)
        return;
    panOverlay->setVisible(true, false);
    lblOverlay->setVisible(true, false);
    lblOverlay->setText(text);
    lblOverlay->autoSize();
    // The panel takes its size from the label, so the text must be set and autosized first. A
    // label of 120 by 14 gives a panel of 160 by 54, with the 20 pixel offset as its margin on all
    // sides; over a board 260 wide its x is 130 - 80 = 50.
    panOverlay->setSize(lblOverlay->getWidth() + 40, lblOverlay->getHeight() + 40);
    lblOverlay->setPosition(20, 20);
    panOverlay->setPosition(mtxBoard->getWidth() / 2 - panOverlay->getWidth() / 2,
                            mtxBoard->getHeight() / 2 - panOverlay->getHeight() / 2);
}

void GuiWindowGameTetris::hideOverlay()
{
    if (panOverlay != nullptr)
        panOverlay->setVisible(false, false);
    if (lblOverlay != nullptr)
        lblOverlay->setVisible(false, false);
}

void GuiWindowGameTetris::update(const float& elapsed, GuiEvent& event)
{
    if (!isEnabled())
        return;
    if (type_ == GuiType::WindowGameTetris)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    const sf::Event& raw = event.getEvent();
    // Reacting to the release makes a held key count once, where key repeat would send many
    // presses. The type is tested before key.code is read, because that field is valid for key
    // events alone.
    if (!event.isHandled() && mayAdvance() && raw.type == sf::Event::KeyReleased) {
        if (raw.key.code == sf::Keyboard::P) {
            togglePause();
            event.setHandled(true);
        } else if (raw.key.code == sf::Keyboard::R) {
            restartRequested = true;
            event.setHandled(true);
        }
    }
    // Runs after the keys, so the base class sees P and R already marked as handled.
    GuiWindowGame::update(elapsed, event);
}

void GuiWindowGameTetris::draw(const float& elapsed)
{
    if (isEnabled() && isVisible()) {
        if (type_ == GuiType::WindowGameTetris)
            GuiProfiler::count(GuiProfiler::Phase::Draw);
        // Steps before the base class draws, so this frame shows the new state. A hidden or
        // disabled window does not step, and its game stands still.
        gameFrame();
    }
    GuiWindowGame::draw(elapsed);
}

GuiWindowGameTetris* GuiWindowGameTetris::gameOf(GuiWidget* widget)
{
    // The type test is what makes the static_cast below valid. The click handlers are static and
    // get no window, so they come here to find their game and do nothing on null.
    if (widget == nullptr || widget->getWindow() == nullptr
        || widget->getWindow()->getType() != GuiType::WindowGameTetris)
        return nullptr;
    return static_cast<GuiWindowGameTetris*>(widget->getWindow());
}

void GuiWindowGameTetris::onHelpClick(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowGameTetris* game = gameOf(button);
    if (game == nullptr)
        return;
    GuiWindowDialog::showMessage(keyHelp, "Tetris - Game buttons", DialogType::Normal, DialogButtons::Submit, game,
                                 0.0f);
    button->setFocus(false);
}

void GuiWindowGameTetris::onRestartClick(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowGameTetris* game = gameOf(button);
    if (game == nullptr)
        return;
    // Just the flag is set, as for the R key; the board is not changed in the middle of event
    // handling.
    game->restartRequested = true;
    button->setFocus(false);
}

void GuiWindowGameTetris::onPauseClick(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowGameTetris* game = gameOf(button);
    if (game == nullptr || game->gameOver)
        return;
    game->togglePause();
    button->setFocus(false);
}

void GuiWindowGameTetris::onCloseClick(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowGameTetris* game = gameOf(button);
    // Unlike the other handlers, this one leaves the button alone afterwards: a window made by
    // open is destroyed on closing, and its widgets go with it.
    if (game != nullptr)
        game->close();
}

} // namespace CVAClient
