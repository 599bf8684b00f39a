// A link of a help page clicked with the real pointer: the press and the
// release go through the X server into the window's event queue, as a
// player's click does, and the frames run as the client's loop runs them.

#include "gui_display_support.h"

#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window_info_help.h"
#include "support/deadline.h"
#include "support/graphics/x_control.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace CVAClient;

class HelpLinkClick : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        previous_ = getCurrentWorkingDirectory();
        setCurrentWorkingDirectory(folder_.path());
    }
    void TearDown() override
    {
        if (!IsSkipped())
            setCurrentWorkingDirectory(previous_);
        GuiDisplay::TearDown();
    }

    // One frame as the client's loop runs it: the window's events into the
    // interface's queue, their processing, the execute and draw phases.
    void frame()
    {
        Gui::beginFrame();
        Gui::prepare(0.016f);
        sf::Event event{};
        while (window_->pollEvent(event))
            Gui::events().push_back(GuiEvent(event, false));
        Gui::processEvents(0.016f);
        Gui::execute(0.016f);
        render();
        Gui::tick(0.016f);
    }

    // Frames until the condition holds or the deadline passed; its last
    // answer.
    bool framesUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(10));
        for (;;) {
            frame();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            sf::sleep(sf::milliseconds(2));
        }
    }

    testsupport::TempFolder folder_{"corvessa_helpclick"};
    std::string previous_;
};

// Ten rounds of a click on the tree's Welcome, then a click on the start
// page's link to Mining, each click followed at once by the pointer moving
// away: every link opens Mining, and the window stays open on it. Through
// the window's toggle the link hid the window it was read in.
TEST_F(HelpLinkClick, AClickOnAHelpLinkOpensItsPageEveryTime)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    testsupport::x::Connection x(display);
    ASSERT_TRUE(x.isOpen());
    // The window by its own handle, not by its title: every window of these
    // tests is called "gui", and without a window manager none carries its
    // process, so on a display other tests share a search by title could
    // find another test's window.
    const unsigned long id = window_->getSystemHandle();
    ASSERT_NE(id, 0u);
    x.focus(id);

    std::filesystem::create_directories(folder_ / "Data/HelpPlain/1.Gameplay");
    testsupport::writeBytes(folder_ / "Data/HelpPlain/0.Welcome.txt", "Read [&hGameplay/Mining] first.\n");
    testsupport::writeBytes(folder_ / "Data/HelpPlain/1.Gameplay/1.Mining.txt", "Mining.\n");
    testsupport::writeBytes(folder_ / "Data/HelpPlain/1.Gameplay/2.Trading.txt", "Trading.\n");
    GuiWindowInfoHelp* help = Gui::InfoHelp;
    help->build();
    help->show();

    // A press and a release at the point, and the pointer moved on before
    // the next frame reads them, as a player's quick click does. A whole
    // test run puts every window test on one X server, and a window another
    // test maps or raises over this one takes a click sent to the screen:
    // the click was lost. So the click goes only once this window is the
    // one on top at the point, checked and sent with the server held, so
    // that no window comes over it in between; until then this window is
    // raised again.
    const auto clickOnTop = [&](int atX, int atY) {
        return framesUntil([&] {
            x.grabServer();
            const bool onTop = x.isOnTopAt(id, atX, atY);
            if (onTop) {
                x.click(id, atX, atY);
                x.moveTo(id, 900, 650);
                x.sync();
            }
            x.ungrabServer();
            if (!onTop)
                x.focus(id);
            return onTop;
        });
    };

    constexpr int clicks = 10;
    int opened = 0;
    for (int round = 0; round < clicks; ++round) {
        SCOPED_TRACE("click " + std::to_string(round + 1));
        ASSERT_TRUE(framesUntil([&] { return help->isVisible() && !help->isRefreshPending(); }));
        // The tree's Welcome row, clicked: the start page shown, its link
        // laid out on the screen.
        const GuiWidget* row = nullptr;
        help->getTree()->forEachNode(false, [&](GuiWidgetTreeBox::Node* node) {
            if (node->getText() == "Welcome")
                row = help->getTree()->getItemByName(node->getName());
            return row == nullptr;
        });
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(clickOnTop(row->getX(true) + 30, row->getY(true) + row->getHeight() / 2));
        ASSERT_TRUE(framesUntil([&] {
            const auto& links = help->getTextBlock()->getReadable()->getLinks();
            return help->getTitle() == "Help > Welcome" && links.size() == 1 && links[0].x >= 0;
        }));
        const GuiFeatureReadable::Link link = help->getTextBlock()->getReadable()->getLinks()[0];
        ASSERT_TRUE(clickOnTop(link.x + link.offset + link.width / 2, link.y + 4));
        // The link opens Mining in the window it was read in, which stays.
        if (framesUntil([&] { return help->getTitle() == "Help > Gameplay > Mining"; }))
            ++opened;
        EXPECT_TRUE(help->isVisible());
        EXPECT_NE(help->getCurrentPage().find("1.Mining.txt"), std::string::npos);
    }
    EXPECT_EQ(opened, clicks);
}

} // namespace
