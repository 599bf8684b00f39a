// The HUD's buttons clicked at their centre through the root's update, as
// the game screen passes the mouse on: what each sends, runs and changes.
// (Icon buttons take their hit box from their sheet, which the headless
// sheets lack; their callbacks are tested directly.)

#include "client/legacyui/fabrication.h"
#include "client/legacyui/game_window_shells.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/window_buttons.h"
#include "client/network.h"
#include "client/starnet.h"
#include "client/gui/gui_keyboard.h"
#include "hud_build_fixture.h"
#include "hud_callbacks_fixture.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace CVClient;

// Where a widget is on the screen, found the way drawing places it: a
// container's children at its position, the window manager's open windows
// where they stand, a paged container's current page at its parent's place.
std::optional<std::pair<int, int>> screenPosition(GuiWidget* node, int ox, int oy, const GuiWidget* target)
{
    if (node == target)
        return std::pair{ox + node->x, oy + node->y};
    if (auto* manager = dynamic_cast<GuiWindowManager*>(node)) {
        for (auto& [id, window] : manager->openWindows)
            if (auto found = screenPosition(window, 0, 0, target))
                return found;
        return std::nullopt;
    }
    if (auto* pages = dynamic_cast<GuiWidgetContainerPaged*>(node)) {
        const auto page = static_cast<std::size_t>(pages->currentPage);
        if (page < pages->childList.size())
            return screenPosition(pages->childList[page], ox, oy, target);
        return std::nullopt;
    }
    if (auto* container = dynamic_cast<GuiWidgetContainer*>(node))
        for (GuiWidget* child : container->childList)
            if (child)
                if (auto found = screenPosition(child, ox + node->x, oy + node->y, target))
                    return found;
    return std::nullopt;
}

struct ClickCase {
    const char* label;
    // Makes the button reachable and returns it.
    std::function<GuiWidget*()> prepare;
    bool shift = false;
    bool control = false;
    std::vector<std::string> sent;
    std::vector<std::string> lines;
    // Checked after the click and the manager's update.
    std::function<void()> check;
};

GuiWindow* openWindow(const char* name)
{
    auto* window = find_widget<GuiWindow>(name);
    window->open();
    return window;
}

// The window's button with that caption.
GuiWidget* buttonOf(const char* window, const char* caption)
{
    GuiWindow* w = openWindow(window);
    for (GuiWidget* child : w->childList)
        if (auto* button = dynamic_cast<GuiWidgetButton*>(child); button && button->caption == caption)
            return button;
    return nullptr;
}

// The bottom panel shown and at rest in its place.
void slideIn()
{
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    panel->visible = true;
    panel->x = panel->toX;
    panel->y = GameScreen::screenHeight - 160;
}

GuiWidget* panelButton(const char* caption, int page)
{
    slideIn();
    find_widget<GuiWidgetContainerPaged>("lpage_controller")->setPage(page);
    // Search the whole tree for the caption.
    std::function<GuiWidget*(GuiWidget*)> search = [&](GuiWidget* node) -> GuiWidget* {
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

class HudClicks : public legacytest::HudBuildTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        buildAt(1024, 768);
        take_outgoing_packages();
        Hud::chatExecute = [this](const std::string& line) { lines.push_back(line); };
        CVAClient::GuiKeyboard::setSource([this] { return keys; });
        locker_page = 0;
        item_exchange_mode = 0;
        options_menu = 0;
    }
    void TearDown() override
    {
        Hud::radarSwitch = 0;
        take_outgoing_packages();
        Hud::chatExecute = nullptr;
        CVAClient::GuiKeyboard::setSource(nullptr);
        locker_page = 0;
        item_exchange_mode = 0;
        HudBuildTest::TearDown();
    }
    static std::vector<std::string> sent() { return legacytest::sentTexts(); }
    void clickAt(int x, int y)
    {
        GuiWidgetContainer* root = widgetRegistry->root;
        GuiMouseState press = mouseAt(x, y, 1, 1);
        root->update(0.0f, &press, 0, 0);
        GuiMouseState release = mouseAt(x, y, 2, 0);
        root->update(0.0f, &release, 0, 0);
        GuiMouseState idle = mouseAt(x, y);
        widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    }

    std::vector<std::string> lines;
    CVAClient::KeyboardModifiers keys;
};

TEST_P(HudClicks, ClickAtTheCentre)
{
    const ClickCase& row = GetParam();
    GuiWidget* button = row.prepare();
    ASSERT_NE(button, nullptr) << row.label;
    button->visible = true;
    keys.shift = row.shift;
    keys.control = row.control;
    const auto position = screenPosition(widgetRegistry->root, 0, 0, button);
    ASSERT_TRUE(position.has_value()) << row.label;
    clickAt(position->first + button->w / 2, position->second + button->h / 2);
    EXPECT_EQ(sent(), row.sent) << row.label;
    EXPECT_EQ(lines, row.lines) << row.label;
    if (row.check)
        row.check();
}

bool isOpen(const char* name)
{
    auto* window = find_widget<GuiWindow>(name);
    return window && widgetRegistry->windowManager->isOpen(window->getWindowId());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HudClicks,
    ::testing::Values(
        ClickCase{"locker back", [] {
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
                      slideIn();
                      return find_widget<GuiWidgetContainer>("radar_buttons")->childList[1];
                  },
                  false, false, {}, {}, [] { EXPECT_EQ(Hud::radarSwitch, 1); }},
        ClickCase{"info page", [] { return panelButton("Info", 0); }, false, false, {}, {},
                  [] { EXPECT_EQ(find_widget<GuiWidgetContainerPaged>("lpage_controller")->currentPage, 1); }},
        ClickCase{"psion list", [] { return panelButton("List", 2); }, false, false, {}, {"/PSI"}, {}}));

} // namespace
