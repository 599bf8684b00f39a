// What the built HUD shows of the player from the server's segments: the
// info page's level and tier after the player's own ship detail, and the
// portrait selection that the server opens.

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/action_slots.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_controls.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "hud_build_fixture.h"
#include "support/canvas_recorder.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace CVClient;
namespace wire = testsupport::wire;

class PlayerValuesHud : public legacytest::HudBuildTest {
protected:
    void SetUp() override
    {
        HudBuildTest::SetUp();
        buildAt(1024, 768);
    }
    void TearDown() override
    {
        Hud::portrait_number = 1;
        reset_ship_table_for_testing();
        reset_game_values_for_testing();
        HudBuildTest::TearDown();
    }

    static std::string detail(int id, int level, int rank = 0)
    {
        std::string name = "pilot";
        name.resize(32, '\0');
        return wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1) + name + wire::u16(level)
               + wire::u16(0) + wire::u16(static_cast<std::uint16_t>(rank)) + wire::u8(0);
    }
};

// The value the info page draws beside a caption, without its leading blank.
std::string valueBeside(const std::vector<CanvasCall>& texts, const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].text == caption)
            return texts[i + 1].text.substr(texts[i + 1].text.find_first_not_of(' '));
    return "(no " + caption + ")";
}

TEST_F(PlayerValuesHud, TheInfoPageShowsTheLevelOfThePlayersDetail)
{
    auto* pages = find_widget<GuiWidgetContainerPaged>("lpage_controller");
    ASSERT_NE(pages, nullptr);
    pages->setPage(1);
    testsupport::dispatchSegment(13, wire::u16(7));
    for (const int level : {12, 0, 65535}) {
        testsupport::dispatchSegment(18, detail(7, level));
        testsupport::CanvasRecorder canvas;
        pages->draw(0.0f, 0, 0);
        EXPECT_EQ(valueBeside(canvas.of("text"), "Level"), std::to_string(level));
    }
}

// The tier beside "Tier" is the rank of the player's own ship detail; the
// detail carries it in 16 bits, so 70000 arrives as 4464. Another ship's
// detail leaves it alone.
TEST_F(PlayerValuesHud, TheInfoPageShowsTheTierOfThePlayersDetail)
{
    auto* pages = find_widget<GuiWidgetContainerPaged>("lpage_controller");
    ASSERT_NE(pages, nullptr);
    pages->setPage(1);
    testsupport::dispatchSegment(13, wire::u16(7));
    const struct {
        int rank;
        const char* shown;
    } rows[] = {{3, "3"}, {0, "0"}, {9, "9"}, {70000, "4464"}, {65535, "65535"}};
    for (const auto& row : rows) {
        testsupport::dispatchSegment(18, detail(7, 12, row.rank));
        testsupport::CanvasRecorder canvas;
        pages->draw(0.0f, 0, 0);
        EXPECT_EQ(valueBeside(canvas.of("text"), "Tier"), row.shown) << row.rank;
        EXPECT_EQ(valueBeside(canvas.of("text"), "Level"), "12") << row.rank;
    }
    testsupport::dispatchSegment(18, detail(7, 12, 3));
    testsupport::dispatchSegment(18, detail(8, 40, 6));
    testsupport::CanvasRecorder canvas;
    pages->draw(0.0f, 0, 0);
    EXPECT_EQ(valueBeside(canvas.of("text"), "Tier"), "3");
}

// The action page's level column shows the level each action segment
// carries: digits, then "C" and "S" with the last digit, nothing above 30;
// never the key an action is bound to.
TEST_F(PlayerValuesHud, TheActionPageShowsTheLevelOfEachActionFromTheServer)
{
    auto* pages = find_widget<GuiWidgetContainerPaged>("lpage_controller");
    ASSERT_NE(pages, nullptr);
    pages->setPage(2);
    const auto listAction = [](const std::string& text) {
        testsupport::dispatchSegment(38, wire::u16(6) + wire::u16(0) + text + std::string(1, '\0'));
    };
    const struct {
        const char* name;
        int level;
        const char* shown;
    } rows[] = {{"Scan Ship", 25, "S5"}, {"Jump", 3, "3"}, {"Dock", 0, "--"}, {"Shield Up", 20, "C0"},
                {"Far Sight", 31, ""}};
    // A skill of 400 lets every action up to level 40 into the list.
    const auto skill = [](int value) {
        testsupport::dispatchSegment(75, wire::u8(22) + wire::u16(value) + wire::u16(value) + wire::u16(value));
    };
    skill(400);
    listAction("START!");
    int id = 21;
    for (const auto& row : rows)
        testsupport::dispatchSegment(44, wire::u16(id++) + wire::u16(1) + wire::u16(22) + wire::u16(row.level)
                                             + wire::u16(5) + wire::u16(0) + row.name + std::string(1, '\0'));
    listAction("DONE!");
    for (PlayerAction* action = playerActions; action != nullptr; action = action->next)
        action->hotkey = 17;

    testsupport::CanvasRecorder canvas;
    pages->draw(0.0f, 0, 0);
    const std::vector<CanvasCall> texts = canvas.of("text");
    const std::vector<CanvasCall> column = canvas.of("textCenteredIn");
    for (const auto& row : rows) {
        const auto name = std::find_if(texts.begin(), texts.end(), [&](const CanvasCall& c) { return c.text == row.name; });
        ASSERT_NE(name, texts.end()) << row.name << " has no row";
        std::string shown;
        for (const CanvasCall& call : column)
            if (call.y == name->y)
                shown += call.text;
        EXPECT_EQ(shown, row.shown) << row.name;
    }
    listAction("START!");
    skill(0);
}

// The portrait collection's 21 pictures, in graphic_portrait while it lives.
struct PortraitPictures {
    PortraitPictures()
    {
        for (std::uint32_t i = 0; i < 21; ++i) {
            portraits.sheets[i] = pictures[i] = new SpriteSheet; // owned by the collection
            pictures[i]->width = 512;
            pictures[i]->height = 512;
        }
        graphic_portrait = &portraits;
    }
    ~PortraitPictures() { graphic_portrait = saved; }
    PortraitPictures(const PortraitPictures&) = delete;
    PortraitPictures& operator=(const PortraitPictures&) = delete;

    CVAClient::AssetImageCollection portraits;
    SpriteSheet* pictures[21] = {};
    CVAClient::AssetImageCollection* const saved = graphic_portrait;
};

// One 128 x 128 picture at the selection window's portrait place.
void expectOnePortraitDrawn(const std::vector<CanvasCall>& drawn, const GuiWindow& window)
{
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "sized");
    EXPECT_EQ(drawn[0].x, window.x + 52);
    EXPECT_EQ(drawn[0].y, window.y + 40);
    EXPECT_EQ(drawn[0].w, 128);
    EXPECT_EQ(drawn[0].h, 128);
}

// Built with the portraits at hand, the selection shows the first portrait
// as soon as the server opens it, before any mouse event has updated it.
TEST_F(PlayerValuesHud, ThePortraitSelectionOpensOnTheFirstPortrait)
{
    PortraitPictures portraits;
    delete widgetRegistry;
    widgetRegistry = nullptr;
    buildAt(1024, 768);

    testsupport::dispatchSegment(38, wire::u16(12) + wire::u16(0) + std::string(1, '\0'));
    auto* window = find_widget<GuiWindow>("portrait");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(widgetRegistry->windowManager->isOpen(window->getWindowId()));
    testsupport::CanvasRecorder canvas;
    window->draw(0.0f, 0, 0);

    const std::vector<CanvasCall> drawn = canvas.on(portraits.pictures[0]);
    expectOnePortraitDrawn(drawn, *window);
}

TEST_F(PlayerValuesHud, ThePortraitSelectionDrawsThePortraitAt128By128)
{
    PortraitPictures portraitSet;
    SpriteSheet* const* pictures = portraitSet.pictures;
    Hud::portrait_number = 3;

    // The server's misc-string 12 opens the selection.
    testsupport::dispatchSegment(38, wire::u16(12) + wire::u16(0) + std::string(1, '\0'));
    auto* window = find_widget<GuiWindow>("portrait");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(widgetRegistry->windowManager->isOpen(window->getWindowId()));
    GuiMouseState mouse = mouseAt(0, 0);
    window->update(0.0f, &mouse, 0, 0);
    testsupport::CanvasRecorder canvas;
    window->draw(0.0f, 0, 0);

    const std::vector<CanvasCall> drawn = canvas.on(pictures[2]);
    expectOnePortraitDrawn(drawn, *window);
}

} // namespace
