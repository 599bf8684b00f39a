// The loader's progress lines on the loading screen of a real window.

#include "gui_display_support.h"

#include "client/asset/asset_loader.h"
#include "client/asset/loading_screen.h"
#include "client/gui/gui.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/window/gui_windows.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// One recorded drawText call. The defaulted comparison lets a test check position, colour and text
// in a single expectation.
struct Line {
    int x;
    int y;
    sf::Color colour;
    std::string text;
    bool operator==(const Line&) const = default;
};

class GuiLoaderDisplay : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        // drawing() hands out a reference to shared hooks, so they are copied here, before the
        // recording ones replace them.
        saved_ = AssetLoader::drawing();
        savedScreen_ = loadingScreen;
        AssetLoader::Drawing& drawing = AssetLoader::drawing();
        drawing.drawSplash = [this](int frame) { splashes_.push_back(frame); };
        drawing.drawText = [this](int x, int y, const sf::Color& colour, const std::string& text) {
            lines_.push_back({x, y, colour, text});
        };
        drawing.windowSize = [] { return sf::Vector2u(1024, 704); };
        drawing.present = [this] {
            ++presents_;
            window_->display();
        };
    }
    void TearDown() override
    {
        // After a skipped SetUp saved_ was never filled, and writing it back would wipe the real
        // hooks. Otherwise they must be restored here, because the recording lambdas hold this
        // fixture's address.
        if (!IsSkipped()) {
            AssetLoader::drawing() = saved_;
            loadingScreen = savedScreen_;
            GuiWatcher::setEnabled(false);
            GuiWatcher::setRefresh(false);
        }
        GuiDisplay::TearDown();
    }

    AssetLoader::Drawing saved_;
    bool savedScreen_ = true;
    std::vector<int> splashes_;
    std::vector<Line> lines_;
    int presents_ = 0;
};

TEST_F(GuiLoaderDisplay, EachStepDrawsItsLineAndPresentsAFrame)
{
    loadingScreen = true;
    ASSERT_TRUE(GuiLoader::Load());
    // "Loading GUI..." and one text for each of the 29 steps that show one.
    EXPECT_EQ(presents_, 30);
    // Each of the 30 frames asks for splash frame 0.
    EXPECT_EQ(splashes_, std::vector<int>(30, 0));
    // Each frame draws three lines, name, status and version, so 30 x 3 = 90. The status of frame
    // k, counted from 0, is at index 3k + 1: 4 for the second frame, 88 for the last.
    ASSERT_EQ(lines_.size(), 90u);
    EXPECT_EQ(lines_[0], (Line{512, 654, sf::Color(25, 128, 25, 255), "Corvessa"}));
    EXPECT_EQ(lines_[1], (Line{512, 664, sf::Color(50, 220, 50, 255), "Loading GUI..."}));
    EXPECT_EQ(lines_[2], (Line{512, 674, sf::Color(25, 128, 25, 255), "Version 0.5 Beta"}));
    EXPECT_EQ(lines_[4].text, "Loading GUI (Core)...");
    EXPECT_EQ(lines_.back().text, "Version 0.5 Beta");
    EXPECT_EQ(lines_[lines_.size() - 2].text, "Loading GUI (WindowWatcher)...");
    EXPECT_EQ(loadingStatusText, "Loading GUI (WindowWatcher)...");
}

TEST_F(GuiLoaderDisplay, OffTheLoadingScreenNothingIsDrawnButEverythingBuilt)
{
    loadingScreen = false;
    // A text set beforehand shows that Load leaves the status alone when the loading screen is
    // off.
    loadingStatusText = "Disconnected";
    ASSERT_TRUE(GuiLoader::Load());
    EXPECT_EQ(presents_, 0);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(loadingStatusText, "Disconnected");
    EXPECT_TRUE(Gui::About->isBuilt());
    EXPECT_TRUE(Gui::Watcher->isBuilt());
    EXPECT_TRUE(Gui::MenuQuick->isBuilt());
}

} // namespace
