// The falling-block game and the frame-rate overlay as a player sees them,
// read back from a real window.

#include "gui_display_support.h"

#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_performance.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/window/gui_window_watcher.h"
#include "client/stretch/vudavir_evod.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace CVAClient;

class DiagnosticPixels : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        useGoldenTheme();
        GuiProfiler::setClockForTesting([this] { return clockMicros_; });
    }
    void TearDown() override
    {
        GuiProfiler::setClockForTesting({});
        framesPerSecond = 0.0f;
        GuiDisplay::TearDown();
    }

    std::int64_t clockMicros_ = 1'000'000;
};

TEST_F(DiagnosticPixels, GameWindowDrawsItsPiecesOnTheBoard)
{
    GuiWindowGameTetris* game = GuiWindowGameTetris::open(25, GuiWindowGameTetris::GrabBag);
    ASSERT_NE(game, nullptr);
    game->setActive(true);
    int pieces[] = {2, 2, 2};
    int next = 0;
    game->setPieceSource([&] { return pieces[next++ % 3]; });
    game->requestRestart();
    render();
    // Gravity every tick at level 25: let the square fall to the floor.
    for (int i = 0; i < 40; ++i) {
        clockMicros_ += 50'000;
        render();
    }
    ASSERT_GE(game->getPieces(), 1);
    const sf::Image picture = render();
    GuiWidgetMatrix* board = game->getBoard();
    // The square locked in columns 4 and 5 of the two bottom rows.
    const int x = board->getX(true) + 1 + 4 * 26 + 12;
    const int y = board->getY(true) + 1 + 17 * 26 + 12;
    EXPECT_TRUE(guidisplay::near(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                                 sf::Color(GuiWindowGameTetris::pieceColour(2))));
    // An empty cell far from it is not the piece's colour.
    const int emptyX = board->getX(true) + 1 + 0 * 26 + 12;
    EXPECT_FALSE(guidisplay::near(picture.getPixel(static_cast<unsigned>(emptyX), static_cast<unsigned>(y)),
                                  sf::Color(GuiWindowGameTetris::pieceColour(2))));
}

TEST_F(DiagnosticPixels, FrameRateOverlayShowsItsNumber)
{
    GuiWindowFPS* window = Gui::FPS;
    window->build();
    window->show();
    ASSERT_TRUE(window->isVisible());
    // The performance window beside it, with its own frame-rate diagram.
    GuiWindowPerformance* performance = Gui::Performance;
    performance->build();
    performance->show();
    GuiWidgetDiagram* performanceRate = nullptr;
    for (GuiWidgetDiagram* diagram : performance->getDiagrams())
        if (diagram->getTitle() == "FPS")
            performanceRate = diagram;
    ASSERT_NE(performanceRate, nullptr);
    framesPerSecond = 60.0f;
    const sf::Image before = render();
    // Drawn frames of 5 ms and 100 ms in turn, each frame's own rate set as
    // the game loop sets it (200 and 10): both windows show the mean of the
    // rates of each 100 ms period, 105.
    sf::Image after;
    for (int i = 0; i < 40; ++i) {
        const std::int64_t micros = i % 2 == 0 ? 5'000 : 100'000;
        clockMicros_ += micros;
        framesPerSecond = static_cast<float>(1'000'000.0 / static_cast<double>(micros));
        Gui::execute(static_cast<float>(micros) / 1'000'000.0f);
        after = render();
    }
    EXPECT_EQ(window->getLabel()->getText(), "105");
    EXPECT_EQ(performanceRate->getAverage<float>(), 105.0f);
    performance->hide();
    GuiWidgetLabel* label = window->getLabel();
    int changed = 0;
    for (int row = label->getY(true); row < label->getY(true) + label->getHeight(); ++row)
        for (int column = label->getX(true); column < label->getX(true) + label->getWidth(); ++column)
            changed += before.getPixel(static_cast<unsigned>(column), static_cast<unsigned>(row))
                       != after.getPixel(static_cast<unsigned>(column), static_cast<unsigned>(row));
    EXPECT_GT(changed, 0); // "?" became the rate
}

// The watcher's rows show their values while another window is the active
// one, as in game: the value part is drawn in the theme's foreground colour.
TEST_F(DiagnosticPixels, WatcherRowsShowTheirValues)
{
    static int watched = 88888;
    GuiWatcher::setEnabled(true);
    GuiWatcher::setRefresh(true);
    if (!GuiWatcher::isVisible())
        GuiWatcher::show();
    GuiWatcher::watch(&watched, "value", "Test");
    Current::active = nullptr;
    ASSERT_FALSE(GuiWindow::isActiveOrModal(Gui::Watcher));
    clockMicros_ += 16'000;
    Gui::prepare(0.016f);
    GuiWidgetLabel* row = GuiWatcher::findEntry("value", "Test");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getValue(), "88888");
    const sf::Image picture = render();
    const int captionWidth = row->getReadable()->getWidth();
    const int left = row->getInnerLeft(true) + captionWidth;
    int inked = 0;
    for (int y = row->getY(true); y < row->getY(true) + row->getHeight(); ++y)
        for (int x = left; x < row->getX(true) + row->getWidth(); ++x)
            inked += static_cast<bool>(guidisplay::near(
                picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), Gui::theme.foreground));
    EXPECT_GT(inked, 10) << "the value \"88888\" is not drawn";
    GuiWatcher::removeEntry("value", "Test");
    GuiWatcher::setRefresh(false);
    GuiWatcher::setEnabled(false);
}

} // namespace
