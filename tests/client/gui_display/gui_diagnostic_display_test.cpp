// The falling-block game and the frame-rate overlay as a player sees them,
// read back from a real window.

#include "gui_display_support.h"

#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/stretch/vudavir_evod.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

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
        GuiProfiler::setClock([this] { return clockMicros_; });
    }
    void TearDown() override
    {
        GuiProfiler::setClock({});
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
    framesPerSecond = 60.0f;
    const sf::Image before = render();
    for (int i = 0; i < 10; ++i) {
        framesPerSecond = i % 2 == 0 ? 59.7f : 60.2f;
        clockMicros_ += 16'000;
        Gui::execute(0.016f);
    }
    EXPECT_EQ(window->getLabel()->getText(), "60");
    const sf::Image after = render();
    GuiWidgetLabel* label = window->getLabel();
    int changed = 0;
    for (int row = label->getY(true); row < label->getY(true) + label->getHeight(); ++row)
        for (int column = label->getX(true); column < label->getX(true) + label->getWidth(); ++column)
            changed += before.getPixel(static_cast<unsigned>(column), static_cast<unsigned>(row))
                       != after.getPixel(static_cast<unsigned>(column), static_cast<unsigned>(row));
    EXPECT_GT(changed, 0); // "?" became "60"
}

} // namespace
