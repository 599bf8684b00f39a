// The HUD's buttons clicked at their centre through the root's update, as
// the game screen passes the mouse on: what each sends, runs and changes.
// (Icon buttons take their hit box from their sheet, which the headless
// sheets lack; their callbacks are tested directly.)

#include "client/legacyui/fabrication.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/window_buttons.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/chat/chat_input_line.h"
#include "client/stretch/screen_shared.h"
#include "support/item_request_ids.h"
#include "client/gui/gui_keyboard.h"
#include "hud_build_fixture.h"
#include "hud_callbacks_fixture.h"
#include "hud_click_support.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace CVClient;

// One row describes one click: prepare brings the button onto the screen, the test clicks its
// centre through the root, and the row's expectations are compared with the outgoing queue, the
// chat lines and whatever check looks at. The HUD is built anew for each row, so rows cannot
// affect each other through widgets; the globals they change are put back by the fixture. The
// helpers below open windows or place the bottom panel, because a click only reaches what
// screenPosition can find. A last test outside the table clicks the ship picture, which needs a
// ship and items first.
struct ClickCase {
    const char* label;
    // Makes the button reachable and returns it.
    std::function<GuiWidget*()> prepare;
    // The modifier keys reported as held during the click; a row that says nothing clicks without
    // them.
    bool shift = false;
    bool control = false;
    // Everything the click may queue, in order: text commands as text, other messages as hex
    // bytes. An empty list means that nothing may be sent.
    std::vector<std::string> sent;
    // Lines handed to Hud::chatExecute, which are run locally and so are kept apart from what is
    // sent.
    std::vector<std::string> lines;
    // Checked after the click and the manager's update.
    std::function<void()> check;
};

// The window has to be open to be clicked, since screenPosition looks only through the manager's
// open windows. The name must belong to a registered window, as the pointer is used unchecked.
GuiWindow* openWindow(const char* name)
{
    auto* window = find_widget<GuiWindow>(name);
    window->open();
    return window;
}

// The window's button with that caption.
GuiWidget* buttonOf(const char* window, const char* caption)
{
    // Opens the window as a side effect, so a row needs no separate step. Only direct children are
    // searched, and the caption must match exactly, spaces included, as in " >> ".
    GuiWindow* w = openWindow(window);
    for (GuiWidget* child : w->childList)
        if (auto* button = dynamic_cast<GuiWidgetButton*>(child); button && button->caption == caption)
            return button;
    // A caption that isn't found ends in the test's assert on the returned pointer, under the
    // row's label.
    return nullptr;
}

GuiWidgetImageWatch* portraitPicture()
{
    for (GuiWidget* child : find_widget<GuiWindow>("portrait")->childList)
        if (auto* picture = dynamic_cast<GuiWidgetImageWatch*>(child))
            return picture;
    return nullptr;
}

// The portrait window's picture shows a stale frame, so that a refresh shows.
void stalePortraitPicture()
{
    // 7 differs from the frame 1 that the portrait rows expect after the click, so a picture that
    // was not refreshed fails.
    if (GuiWidgetImageWatch* picture = portraitPicture())
        picture->frame = 7;
}

// The bottom panel shown and at rest in its place.
void slideIn()
{
    // Sets the end position at once instead of running the animation, so that the buttons have
    // their final places before the click is aimed. At 768 high the panel stands at 768 - 160 =
    // 608.
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    panel->visible = true;
    panel->x = panel->toX;
    panel->y = GameScreen::screenHeight - 160;
}

GuiWidget* panelButton(const char* caption, int page)
{
    slideIn();
    // The search below looks through all pages, but screenPosition follows only the current one,
    // so a button on another page would be found and then not clicked. Rows that test a page
    // change start from a different page than the one they expect.
    find_widget<GuiWidgetContainerPaged>("lpage_controller")->setPage(page);
    // Search the whole tree for the caption.
    std::function<GuiWidget*(GuiWidget*)> search = [&](GuiWidget* node) -> GuiWidget* {
        // Goes depth first through the children in order, skips null entries and returns the first
        // button with the caption.
        if (auto* button = dynamic_cast<GuiWidgetButton*>(node); button && button->getText() == caption)
            return button;
        if (auto* container = dynamic_cast<GuiWidgetContainer*>(node))
            for (GuiWidget* child : container->childList)
                if (GuiWidget* found = child ? search(child) : nullptr)
                    return found;
        return nullptr;
    };
    return search(find_widget("bottom_panel"));
}

// Adds to the built HUD the same queue, chat and keyboard hooks that CallbackTest uses, and starts
// each test from known page, mode and option values.
class HudClicks : public legacytest::HudBuildTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        buildAt(1024, 768);
        // Empties the queue after the build, so that sent() holds only what the click caused.
        take_outgoing_packages_for_testing();
        Hud::chatExecute = [this](const std::string& line) { lines.push_back(line); };
        // Reads keys at each call, so a test can change the modifiers after SetUp and the next
        // click sees them.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        locker_page = 0;
        item_exchange_mode = 0;
        options_menu = 0;
    }
    void TearDown() override
    {
        Hud::radarSwitch = 0;
        take_outgoing_packages_for_testing();
        // The hooks capture this fixture and must be gone before it is destroyed.
        Hud::chatExecute = nullptr;
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        locker_page = 0;
        // Back to 1, the number that the "portrait accept" row expects to send; other rows change
        // it.
        Hud::portrait_number = 1;
        item_exchange_mode = 0;
        HudBuildTest::TearDown();
    }
    static std::vector<std::string> sent() { return legacytest::sentTexts(); }
    std::vector<std::string> lines;
    CVAClient::KeyboardModifiers keys;
};

// The row's steps have a fixed order: prepare first, because it opens windows and sets starting
// values, then the keys, then the click, and the expectations last.
TEST_P(HudClicks, ClickAtTheCentre)
{
    const ClickCase& row = GetParam();
    GuiWidget* button = row.prepare();
    ASSERT_NE(button, nullptr) << row.label;
    // Shown by force, so that a button the HUD keeps hidden in this state can still be clicked.
    button->visible = true;
    keys.shift = row.shift;
    keys.control = row.control;
    // Fails when the button exists but stands in a closed window or on another page.
    ASSERT_TRUE(legacytest::clickCentre(button)) << row.label;
    EXPECT_EQ(sent(), row.sent) << row.label;
    EXPECT_EQ(lines, row.lines) << row.label;
    if (row.check)
        row.check();
}

// False for an unknown name as well as for a closed window, so an expectation that a window is
// closed relies on its name being right.
bool isOpen(const char* name)
{
    auto* window = find_widget<GuiWindow>(name);
    return window && widgetRegistry->windowManager->isOpen(window->getWindowId());
}

// Each row becomes a test of its own with its own SetUp and TearDown, and its label appears in the
// failures.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HudClicks,
    ::testing::Values(
        ClickCase{"locker back", [] {
                      // Starts from page 0, set by the fixture. Going back wraps to the last page,
                      // 19, which is the hex 13 at the end of the message.
                      openWindow("locker_window");
                      return find_widget("back");
                  },
                  false, false, {"7D 02 00 13"}, {}, [] { EXPECT_EQ(locker_page, 19); }},
        ClickCase{"locker sort page", [] { return buttonOf("locker_window", "Sort Page"); }, false, false,
                  {"/sortlocker 1"}, {}, {}},
        ClickCase{"locker cancel", [] { return buttonOf("locker_window", "Cancel"); }, false, false, {}, {},
                  [] {
                      EXPECT_FALSE(isOpen("locker_window"));
                      EXPECT_EQ(item_exchange_mode, 0);
                  }},
        ClickCase{"paint accept", [] { return buttonOf("paint", "Accept"); }, false, false, {"#COLOR 13 13 1"}, {},
                  [] { EXPECT_FALSE(isOpen("paint")); }},
        ClickCase{"trade accept", [] { return buttonOf("trade", "Accept"); }, false, false, {"#TRADE"}, {},
                  [] { EXPECT_TRUE(isOpen("trade")); }},
        ClickCase{"fabricate combine", [] { return buttonOf("fabricate", "Combine"); }, false, false, {"#F1"}, {},
                  [] {
                      EXPECT_EQ(item_exchange_mode, 1);
                      EXPECT_FALSE(isOpen("fabricate"));
                      EXPECT_TRUE(isOpen("combine"));
                  }},
        ClickCase{"weapon conduit forge", [] { return buttonOf("weap_cond", "Forge"); }, false, false, {"#COMBINE"},
                  {}, [] { EXPECT_FALSE(isOpen("weap_cond")); }},
        ClickCase{"portrait accept", [] { return buttonOf("portrait", "Accept"); }, false, false, {"#GEN|LIST|1|"},
                  {}, [] { EXPECT_FALSE(isOpen("portrait")); }},
        ClickCase{"radar scan",
                  [] {
                      // The radar buttons are part of the bottom panel, which has to be in place
                      // before one can be hit.
                      slideIn();
                      return find_widget<GuiWidgetContainer>("radar_buttons")->childList[1];
                  },
                  false, false, {}, {}, [] { EXPECT_EQ(Hud::radarSwitch, 1); }},
        ClickCase{"info page", [] { return panelButton("Info", 0); }, false, false, {}, {},
                  [] { EXPECT_EQ(find_widget<GuiWidgetContainerPaged>("lpage_controller")->currentPage, 1); }},
        ClickCase{"psion list", [] { return panelButton("List", 2); }, false, false, {}, {"/PSI"}, {}},
        ClickCase{"locker next at the last page",
                  [] {
                      // The last of the pages 0 to 19, so "next" must wrap to 0, both in
                      // locker_page and in the message's last byte.
                      locker_page = 19;
                      openWindow("locker_window");
                      return find_widget("next");
                  },
                  false, false, {"7D 02 00 00"}, {}, [] { EXPECT_EQ(locker_page, 0); }},
        ClickCase{"locker sort all", [] { return buttonOf("locker_window", "Sort All"); }, false, false,
                  {"/sortlockers"}, {}, {}},
        ClickCase{"portrait next counts down",
                  [] {
                      // The lowest number, so that counting down has to wrap to 20.
                      Hud::portrait_number = 1;
                      stalePortraitPicture();
                      return buttonOf("portrait", " >> ");
                  },
                  false, false, {}, {},
                  [] {
                      EXPECT_EQ(Hud::portrait_number, 20);
                      // Leaves only this lambda when it fails, which is enough to protect the next
                      // line from a null pointer.
                      ASSERT_NE(portraitPicture(), nullptr);
                      EXPECT_EQ(portraitPicture()->frame, 1) << "the picture follows the new number";
                  }},
        ClickCase{"portrait previous counts up",
                  [] {
                      // The highest number, so that counting up has to wrap to 1.
                      Hud::portrait_number = 20;
                      stalePortraitPicture();
                      return buttonOf("portrait", " << ");
                  },
                  false, false, {}, {},
                  [] {
                      EXPECT_EQ(Hud::portrait_number, 1);
                      ASSERT_NE(portraitPicture(), nullptr);
                      EXPECT_EQ(portraitPicture()->frame, 1) << "the picture follows the new number";
                  }},
        ClickCase{"paint cancel", [] { return buttonOf("paint", "Cancel"); }, false, false, {}, {},
                  [] { EXPECT_FALSE(isOpen("paint")); }},
        ClickCase{"trade cancel",
                  [] {
                      // Set to something other than 0, because the fixture starts at 0 and the
                      // check after the cancel would otherwise pass without any reset.
                      item_exchange_mode = 4;
                      return buttonOf("trade", "Cancel");
                  },
                  false, false, {"/CANCEL"}, {},
                  [] {
                      EXPECT_FALSE(isOpen("trade"));
                      EXPECT_EQ(item_exchange_mode, 0);
                  }},
        ClickCase{"fabricate close", [] { return buttonOf("fabricate", "Close"); }, false, false, {}, {},
                  [] {
                      EXPECT_EQ(item_exchange_mode, 0);
                      EXPECT_FALSE(isOpen("fabricate"));
                  }},
        ClickCase{"fabricate salvage", [] { return buttonOf("fabricate", "Salvage"); }, false, false, {"#F2"}, {},
                  [] { EXPECT_TRUE(isOpen("salvage")); }},
        ClickCase{"bioex gamble", [] { return buttonOf("bioex_select", "Gamble"); }, false, false, {"#F8"}, {},
                  [] { EXPECT_TRUE(isOpen("bioex_combine_window")); }},
        ClickCase{"graft cancel", [] { return buttonOf("bioex_graft_window", "Cancel"); }, false, false,
                  {"#CLOSECOMBINE", "#F6"}, {},
                  [] {
                      // Cancelling goes back one step: the graft window closes and the selection
                      // before it opens again, with one command sent for each, in that order.
                      EXPECT_FALSE(isOpen("bioex_graft_window"));
                      EXPECT_TRUE(isOpen("bioex_select"));
                  }},
        ClickCase{"weapon conduit cancel", [] { return buttonOf("weap_cond", "Cancel"); }, false, false,
                  {"#CLOSECOMBINE"}, {}, [] { EXPECT_TRUE(isOpen("conduit_select")); }},
        ClickCase{"actions page", [] { return panelButton("Actions", 0); }, false, false, {}, {},
                  [] { EXPECT_EQ(find_widget<GuiWidgetContainerPaged>("lpage_controller")->currentPage, 2); }},
        ClickCase{"ship page", [] { return panelButton("Ship", 1); }, false, false, {}, {},
                  [] { EXPECT_EQ(find_widget<GuiWidgetContainerPaged>("lpage_controller")->currentPage, 0); }},
        ClickCase{"talk", [] {
                      slideIn();
                      return find_widget("ship_talk");
                  },
                  false, false, {"7C 05 43 4C 49 43 4B"}, {}, {}}));

// The ship picture on the ship page: a click on its upper band answers for
// the hull, on its lower band for the drive; Alt asks for the item's
// details, Shift types its link into the open chat line.
TEST_F(HudClicks, TheShipPictureAnswersForItsHullAndDrive)
{
    // Starts with a cleared ship table, so that the player's slot holds only what is set here.
    reset_ship_table_for_testing();
    itemrequesttest::start();
    ItemStructure hull;
    hull.id = 301;
    ItemStructure drive;
    drive.id = 302;
    Ship& player = ships[playerSlot];
    player.gid = 1;
    // The ship points at items on this test's stack, so the table must be reset again before the
    // test returns.
    player.hull_item = &hull;
    player.drive_item = &drive;
    player.detail_state = 1;

    slideIn();
    // Page 0 is the ship page. The picture must be on the current page, or screenPosition finds no
    // place for it.
    find_widget<GuiWidgetContainerPaged>("lpage_controller")->setPage(0);
    std::function<GuiWidgetDrawShip*(GuiWidget*)> search = [&](GuiWidget* node) -> GuiWidgetDrawShip* {
        if (auto* view = dynamic_cast<GuiWidgetDrawShip*>(node))
            return view;
        if (auto* container = dynamic_cast<GuiWidgetContainer*>(node))
            for (GuiWidget* child : container->childList)
                if (GuiWidgetDrawShip* found = child ? search(child) : nullptr)
                    return found;
        return nullptr;
    };
    GuiWidgetDrawShip* view = search(find_widget("bottom_panel"));
    ASSERT_NE(view, nullptr);
    // The picture must show the player's own slot, or the two items set above would not be the
    // ones it answers for.
    ASSERT_EQ(view->slot, playerSlot);
    const auto place = legacytest::screenPosition(widgetRegistry->root, 0, 0, view);
    ASSERT_TRUE(place);
    // The game screen keeps the pointer's place before it passes the click on.
    const auto click = [](int x, int y) {
        GameScreen::mouseX = x;
        GameScreen::mouseY = y;
        legacytest::clickAt(x, y);
    };

    keys.alt = true;
    // 15 below the picture's top falls in the hull's band and 40 in the drive's, so the ids arrive
    // as 301 and then 302.
    click(place->first + 30, place->second + 15);
    click(place->first + 30, place->second + 40);
    EXPECT_EQ(itemrequesttest::requestedIds(), (std::vector<std::int32_t>{301, 302}));

    keys.alt = false;
    keys.shift = true;
    // Emptied first, so that the line can be compared as a whole: the link is the drive's id in
    // brackets.
    chatInputClear();
    chat_typing = 1;
    click(place->first + 30, place->second + 40);
    // Still the two from the Alt clicks: a Shift click only types and asks for nothing.
    EXPECT_EQ(itemrequesttest::requestedIds().size(), 2u);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "[302]");

    // The fixture's TearDown does not touch the chat line, the pointer's place or the ship table,
    // so they are put back here for the tests that follow.
    chat_typing = 0;
    chatInputClear();
    GameScreen::mouseX = GameScreen::mouseY = 0;
    itemrequesttest::stop();
    reset_ship_table_for_testing();
}

} // namespace
