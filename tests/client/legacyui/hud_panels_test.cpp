// The HUD's immediate-mode panels on a 1024 x 768 game screen with the panel
// slid out of view: the direction arrows around the player's ship, the
// Captain's Log indicator, the mode buttons, the shared text and zoom buttons
// and the status bar under ships, read from the drawing recorder and the
// outgoing queue.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_panels.h"
#include "client/world/game_core.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/shared_controls.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"
#include "client/stretch/screen_shared.h"
#include "hud_callbacks_fixture.h"
#include "support/world_steps.h"
#include "support/graphics/hud_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace HudPanelColors;

// The ship picture's corner on the screen.
constexpr int panelShipX = 480;
constexpr int panelShipY = 320;

// Shared state for the panel tests. The player's ship gets a tile position (100, 100) and a pixel
// position (1000, 1000) that are set independently: the selected-ship and attack arrows are tested
// by moving pixels, the navigation and group arrows by moving tiles.
class HudPanels : public legacytest::CallbackTest {
protected:
    void SetUp() override
    {
        CallbackTest::SetUp();
        // arrows() picks out drawing calls by sheet, so the arrow sheet is swapped for the
        // fixture's own and the global is kept for TearDown to put back.
        savedPointer = graphic_pointer;
        graphic_pointer = &pointerSheet;
        GameScreen::paddedWidth = 1024 + 128;
        GameScreen::paddedHeight = 768 + 128;
        GameScreen::playerAreaHeight = 768;
        GameScreen::playerScreenX = panelShipX;
        GameScreen::playerScreenY = panelShipY;
        GameScreen::mouseX = GameScreen::mouseY = 0;
        // Buttons act on these globals and clear them when they use a click, so a value left from
        // an earlier test would press something here.
        Hud::leftClick = Hud::rightClick = Hud::leftHeld = Hud::rightHeld = 0;
        // The same id heads the list in the group test, which makes that entry the player's own.
        ships[playerSlot].gid = 5;
        ships[playerSlot].x = 100;
        ships[playerSlot].y = 100;
        ships[playerSlot].px = 1000.0f;
        ships[playerSlot].py = 1000.0f;
        // A failed step ends SetUp at once and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(testsupport::stepWorldToRequestCycle(1));
        captain_log_notice = 0;
        // The mode buttons need both values: with out_of_world at 1 they draw nothing, even when
        // connection_state is 1.
        connection_state = 1;
        out_of_world = 0;
        dialogMode = 0;
        CVAClient::chatInputLine().inputState = 0;
    }
    void TearDown() override
    {
        reset_ship_table_for_testing();
        // pointerSheet is a member and dies with the fixture, so the global must stop pointing at
        // it before then.
        graphic_pointer = savedPointer;
        captain_log_notice = 0;
        connection_state = 0;
        out_of_world = 1;
        group_flag = 0;
        group_member_id = {};
        group_member_x = {};
        group_member_y = {};
        pvp_flag = 0;
        Hud::leftClick = Hud::rightClick = Hud::leftHeld = Hud::rightHeld = 0;
        CallbackTest::TearDown();
    }

    // Leaving out the click arguments also clears both clicks, so moving the pointer never carries
    // an old click along. The held flags are not touched; a test that needs them sets them itself.
    static void mouse(int x, int y, int leftClick = 0, int rightClick = 0)
    {
        GameScreen::mouseX = x;
        GameScreen::mouseY = y;
        Hud::leftClick = leftClick;
        Hud::rightClick = rightClick;
    }
    // A ship in slot 7 with this id at this pixel position.
    static void placeShip(std::int32_t id, float px, float py)
    {
        // Only the id and the pixel position change, not the tile position. The slot is fixed, so
        // a second call moves the same ship instead of adding another.
        ships[7].gid = id;
        ships[7].px = px;
        ships[7].py = py;
    }
    // Frame, position and colour of each arrow drawn.
    std::vector<std::tuple<int, int, int, sf::Color>> arrows() const
    {
        // Entries stay in drawing order, and sprites from other sheets are left out. Calls add up
        // until a test clears drawn.
        std::vector<std::tuple<int, int, int, sf::Color>> found;
        for (const CanvasCall& call : canvas.on(&pointerSheet))
            found.emplace_back(call.frame, call.x, call.y, call.colour);
        return found;
    }
    std::vector<std::tuple<std::string, int, int, sf::Color>> texts() const
    {
        std::vector<std::tuple<std::string, int, int, sf::Color>> found;
        for (const CanvasCall& call : calls("textCentered"))
            found.emplace_back(call.text, call.x, call.y, call.colour);
        return found;
    }

    testsupport::BareHudSheets sheets;
    // Serves by its address alone: the recorder notes which sheet a call used, and no picture is
    // loaded into it here.
    SpriteSheet pointerSheet;
    SpriteSheet* savedPointer = nullptr;
};

TEST(HudPanelsArrowFrame, EightHeadingsShareAFrameAndUpIsFrameOne)
{
    // Headings run from 0 to 255, and 248 to 255 wrap round to join 0 to 7 on frame 1. The other
    // rows fit heading / 8 + 2: 15 / 8 = 1 gives frame 3, 127 / 8 = 15 gives 17 and 247 / 8 = 30
    // gives 32. Frame 2 turns up in no row.
    const std::vector<std::pair<int, int>> rows = {{0, 1},   {7, 1},   {248, 1}, {255, 1}, {8, 3},
                                                   {15, 3},  {16, 4},  {127, 17}, {247, 32}};
    for (const auto& [heading, frame] : rows)
        EXPECT_EQ(arrow_frame(heading), frame) << heading;
}

// One case: the other ship's pixel offset from the player's ship and the heading its arrow should
// show.
struct ShipArrowRow {
    const char* name;
    float dx;
    float dy;
    // Headings turn clockwise from 0 at the top, 256 to a full circle. Right, below and left come
    // out one short of the quarter marks, at 63, 127 and 191.
    int heading; // -1: no arrow
};

class HudPanelsShipArrow : public HudPanels, public ::testing::WithParamInterface<ShipArrowRow> {};

TEST_P(HudPanelsShipArrow, HeadingFollowsTheSelectedShip)
{
    const ShipArrowRow& row = GetParam();
    placeShip(44, 1000.0f + row.dx, 1000.0f + row.dy);
    target_id = 44;
    draw_selected_ship_arrow();
    // Cleared before the early return below, because TearDown does not reset it and a later test
    // would still have a ship selected.
    target_id = 0;
    if (row.heading < 0) {
        EXPECT_TRUE(arrows().empty());
        return;
    }
    ASSERT_EQ(arrows().size(), 1u);
    // The frame alone is a coarse check, as eight headings share it; the exact heading is compared
    // separately below.
    EXPECT_EQ(std::get<0>(arrows()[0]), arrow_frame(row.heading));
    EXPECT_EQ(std::get<3>(arrows()[0]), green);
    const auto slot = find_other_gid(44);
    // Headings are measured between picture centres, 32 pixels in from each corner, so the
    // player's corner at 1000 becomes 1032. The float position is cut to a whole pixel first.
    EXPECT_EQ(ship_heading(1032, 1032, static_cast<int>(ships[slot].px) + 32, static_cast<int>(ships[slot].py) + 32),
              row.heading);
}

// The first two rows mark how far away a ship must be: 300 pixels across brings up an arrow, while
// 299 across with 219 down does not. The last row's 0.4 pixel vanishes when cut to an integer,
// leaving both ships on one centre. Each row's name becomes part of its test's name.
INSTANTIATE_TEST_SUITE_P(Rows, HudPanelsShipArrow,
                         ::testing::Values(ShipArrowRow{"right300", 300.0f, 0.0f, 63},
                                           ShipArrowRow{"right299down219", 299.0f, 219.0f, -1},
                                           ShipArrowRow{"left300", -300.0f, 0.0f, 191},
                                           ShipArrowRow{"below", 0.0f, 400.0f, 127},
                                           ShipArrowRow{"above", 0.0f, -400.0f, 0},
                                           ShipArrowRow{"downRight", 400.0f, 400.0f, 95},
                                           ShipArrowRow{"sameCentre", 0.4f, 0.0f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudPanels, ArrowsSitOnTheirRingsInTheirColours)
{
    // Straight right on ring 20: 5 x 20 = 100 to the right (truncated to 99),
    // 2 up from the flattened sine of heading 63.
    placeShip(44, 1300.0f, 1000.0f);
    target_id = 44;
    draw_selected_ship_arrow();
    target_id = 0;
    // The attack target straight left on ring 17.
    attack_target_id = 44;
    // Slot 7 is reused, so ship 44 jumps from the right side to the left.
    placeShip(44, 700.0f, 1000.0f);
    draw_attack_target_arrow();
    attack_target_id = 0;
    // The navigation point straight right on ring 23: 115 pixels.
    navigation_x = 110;
    navigation_y = 100;
    draw_nav_point_arrow();
    // The frames follow from the headings: 63 / 8 + 2 = 9 and 191 / 8 + 2 = 25. Frame 10 covers 64
    // to 71, so the navigation arrow does not share the ship arrow's 63, and its 5 x 23 = 115
    // arrives whole with no vertical offset. On ring 17, 5 x 17 = 85 is cut to 84.
    EXPECT_EQ(arrows(), (std::vector<std::tuple<int, int, int, sf::Color>>{
                            {9, panelShipX + 24 + 99, panelShipY + 24 - 2, green},
                            {25, panelShipX + 24 - 84, panelShipY + 24 + 1, red},
                            {10, panelShipX + 24 + 115, panelShipY + 24, blue}}));

    // Standing on the navigation point draws nothing, and an arrow past the
    // drawing area's edge plus 16 is left out.
    drawn.clear();
    navigation_x = navigation_y = 100;
    draw_nav_point_arrow();
    navigation_x = 110;
    // The arrow lies 24 + 115 = 139 pixels right of the ship's corner, so this puts it at the
    // padded width plus 17, one pixel too far. The next position puts it at plus 16, the last one
    // still drawn.
    GameScreen::playerScreenX = GameScreen::paddedWidth - 139 + 17;
    draw_nav_point_arrow();
    GameScreen::playerScreenX = GameScreen::paddedWidth - 139 + 16;
    draw_nav_point_arrow();
    navigation_x = navigation_y = 0;
    // Nothing was cleared between the three calls, so a single arrow shows that the first two drew
    // none.
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_EQ(std::get<1>(arrows()[0]), GameScreen::paddedWidth + 16);
}

TEST_F(HudPanels, GroupArrowsPointOnlyToFarMembers)
{
    group_flag = 1;
    // 5 is the player and -3 is no valid member: its place at (200, 200) is far away, yet it gets
    // no arrow.
    group_member_id = {5, 21, 22, 23, 24, -3};
    // 21: 14 tiles away on both axes; 22: 15 tiles to the right, drawn even
    // off the drawing area; 23 reports a near position but its ship in the
    // table lies 20 tiles below; 24 leaves nothing.
    group_member_x = {100, 114, 115, 101, 0, 200};
    group_member_y = {100, 114, 100, 101, 0, 200};
    // The ship table wins over the reported place: by (101, 101) member 23 would be near, but its
    // ship at (100, 120) is 20 tiles straight down, which gives heading 127.
    ships[9].gid = 23;
    ships[9].x = 100;
    ships[9].y = 120;
    // An id of 0 marks an empty entry. Its place (0, 0) is 100 tiles off on both axes, so only the
    // id keeps it from getting an arrow.
    group_member_id[4] = 0;
    // Far beyond the padded width, where the navigation arrow would be dropped; group arrows have
    // no such edge check.
    GameScreen::playerScreenX = 5000;
    draw_group_arrows();
    const auto drawnArrows = arrows();
    // Members 22 and 23 remain, drawn in list order.
    ASSERT_EQ(drawnArrows.size(), 2u);
    EXPECT_EQ(std::get<0>(drawnArrows[0]), arrow_frame(63));
    EXPECT_EQ(std::get<0>(drawnArrows[1]), arrow_frame(127));
    EXPECT_EQ(std::get<1>(drawnArrows[0]), 5000 + 24 + 114);
    EXPECT_EQ(std::get<3>(drawnArrows[0]), paleYellow);

    drawn.clear();
    group_flag = 0;
    draw_group_arrows();
    EXPECT_TRUE(arrows().empty()) << "out of a group the routine draws nothing";
}

TEST_F(HudPanels, LogIndicatorBurstsShrinksAndIsReadByARightClick)
{
    captain_log_notice = 16;
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(6));
    draw_log_indicator();
    EXPECT_EQ(texts(), (std::vector<std::tuple<std::string, int, int, sf::Color>>{{"!", 10, 754, white}}));
    EXPECT_FALSE(calls("textCentered")[0].shadow);
    ASSERT_EQ(calls("scaledTinted").size(), 1u);
    const CanvasCall burst = calls("scaledTinted")[0];
    EXPECT_EQ(std::make_tuple(burst.sheet, burst.frame, burst.x, burst.y, burst.w, burst.h, burst.colour),
              std::make_tuple(static_cast<const SpriteSheet*>(graphic_stuff), 23, 138, 626, 64, 64, white));
    // The box is 4 pixels wide for each step of the notice: 16 gives 64 here and 2 gives 8 further
    // down. At 1 and at 0 it is 10 wide instead.
    ASSERT_EQ(calls("box").size(), 1u);
    const CanvasCall box = calls("box")[0];
    EXPECT_EQ(std::make_tuple(box.x, box.y, box.w, box.h, box.filled, box.colour),
              std::make_tuple(5, 751, 64, 14, false, white));
    ASSERT_EQ(calls("line").size(), 1u);
    // For a line the recorder keeps the end point in w and h. This one runs from (5, 765) to (69,
    // 765), just under the box: 751 + 14 = 765 and 5 + 64 = 69.
    EXPECT_EQ(std::make_tuple(calls("line")[0].x, calls("line")[0].y, calls("line")[0].w, calls("line")[0].h),
              std::make_tuple(5, 765, 69, 765));

    // At 2 in the first half of the cycle: an 8-pixel grey box; at 1 the
    // blinking "!" alone in a 10-pixel blue box.
    drawn.clear();
    captain_log_notice = 2;
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(3));
    draw_log_indicator();
    EXPECT_EQ(calls("box")[0].w, 8);
    EXPECT_EQ(calls("box")[0].colour, grey);
    EXPECT_EQ(std::get<3>(texts()[0]), grey);
    drawn.clear();
    captain_log_notice = 1;
    draw_log_indicator();
    EXPECT_TRUE(calls("scaledTinted").empty());
    EXPECT_EQ(std::make_tuple(calls("box")[0].w, calls("box")[0].colour), std::make_tuple(10, blue));

    // Hovered: green; a right click marks the log read and is used up.
    drawn.clear();
    captain_log_notice = 16;
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(6));
    // The far corner of the 10-pixel box, 5 + 10 and 751 + 14, still counts as hovered.
    mouse(15, 765, 0, 1);
    // The click is handled before the drawing, so this same call already shows the read state: a
    // grey mark and the 10-pixel box, green because the pointer is on it.
    draw_log_indicator();
    EXPECT_EQ(captain_log_notice, 0);
    EXPECT_EQ(Hud::rightClick, 0);
    EXPECT_EQ(texts(), (std::vector<std::tuple<std::string, int, int, sf::Color>>{{"!", 10, 754, grey}}));
    EXPECT_EQ(std::make_tuple(calls("box")[0].w, calls("box")[0].colour), std::make_tuple(10, green));

    // While the chat line is open nothing shows.
    drawn.clear();
    CVAClient::chatInputLine().inputState = 2;
    draw_log_indicator();
    EXPECT_TRUE(drawn.empty());
    CVAClient::chatInputLine().inputState = 0;
}

TEST_F(HudPanels, LogIndicatorLeftClickOpensTheCaptainsLog)
{
    auto* captain = new CVClient::GuiWindow(nullptr, 300, 200, 1, true, manager, registry->root);
    // Hidden first, so that a visible window can only come from the click.
    captain->setVisible(false);
    registry->add(captain, "captain");
    captain_log_notice = 16;

    dialogMode = 1;
    mouse(5, 751, 1);
    draw_log_indicator();
    EXPECT_FALSE(captain->visible) << "an in-game dialog keeps the log shut";

    dialogMode = 0;
    mouse(5, 751, 1);
    draw_log_indicator();
    EXPECT_TRUE(captain->visible);
    EXPECT_TRUE(isOpen(captain));
    // Opening the log does not mark it read; only the right click sets the notice to 0.
    EXPECT_EQ(captain_log_notice, 16);
    EXPECT_EQ(Hud::leftClick, 1) << "the click stays for what is drawn later";
}

TEST_F(HudPanels, ModeButtonsSendTheirCommandsOnlyInTheWorld)
{
    constexpr int cx = 512;
    CVClient::GuiWidgetTooltipTarget target;
    // A hovered button moves, fills and shows whatever tooltipTarget points to, so a local object
    // takes its place and its position and text can be read back.
    CVClient::GuiWidgetTooltipTarget* savedTarget = CVClient::tooltipTarget;
    CVClient::tooltipTarget = &target;
    target.setVisible(false);

    // Out of the world: before the connection, and connected but before the
    // server's welcome.
    for (const std::int32_t state : {0, 1}) {
        connection_state = state;
        out_of_world = 1;
        // The pointer is on the PvP button with a click waiting, so a button that was live would
        // draw, send its command and use the click up.
        mouse(cx, 8, 1);
        draw_pvp_button(cx);
        draw_instance_reset_button(cx + 80);
        draw_hardcore_button(cx - 80);
        EXPECT_TRUE(drawn.empty()) << state;
        EXPECT_TRUE(sent().empty()) << state;
        EXPECT_EQ(Hud::leftClick, 1) << state;
    }

    out_of_world = 0;
    mouse(0, 0);
    draw_pvp_button(cx);
    draw_instance_reset_button(cx + 80);
    draw_hardcore_button(cx - 80);
    EXPECT_TRUE(calls("line").empty());
    EXPECT_EQ(texts(), (std::vector<std::tuple<std::string, int, int, sf::Color>>{
                           {"PvP Off", cx, 6, green},
                           {"Reset", cx + 80, 7, green},
                           {"Instance", cx + 80, 18, green},
                           {"Hardcore", cx - 80, 7, red},
                           {"Mode", cx - 80, 18, red}}));
    EXPECT_FALSE(target.visible);

    // A click on "PvP Off": outline, white text, the tooltip over it, the
    // command, and the click used up.
    drawn.clear();
    // The lower left corner of the hit box: x runs from cx - 32 to cx + 31 and y from 5 to 13, the
    // same 64 x 9 area the tooltip target is given.
    mouse(cx - 32, 13, 1);
    draw_pvp_button(cx);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/PVPON"}));
    EXPECT_EQ(Hud::leftClick, 0);
    EXPECT_EQ(texts(), (std::vector<std::tuple<std::string, int, int, sf::Color>>{{"PvP Off", cx, 6, white}}));
    std::vector<std::tuple<int, int, int, int, sf::Color>> lines;
    for (const CanvasCall& line : calls("line"))
        lines.emplace_back(line.x, line.y, line.w, line.h, line.colour);
    // The outline is a shade of the button's resting colour, not of the white hover text.
    const sf::Color outline = shadeColor(green, 30);
    EXPECT_EQ(lines, (std::vector<std::tuple<int, int, int, int, sf::Color>>{{cx - 33, 5, cx + 32, 5, outline},
                                                                              {cx - 33, 16, cx + 32, 16, outline},
                                                                              {cx - 34, 5, cx - 34, 16, outline},
                                                                              {cx + 32, 5, cx + 32, 16, outline}}));
    EXPECT_TRUE(target.visible);
    EXPECT_EQ(std::make_tuple(target.x, target.y, target.w, target.h), std::make_tuple(cx - 32, 5, 64, 9));
    ASSERT_NE(target.tooltip, nullptr);
    EXPECT_EQ(target.tooltip->text, "Turn on PvP permanently and recieve a 15% bonus to all experience gained.");

    // PvP on: red at rest, "/PVPOFF"; the PvP button's box ends above y 14.
    pvp_flag = 1;
    drawn.clear();
    mouse(cx, 14, 1);
    draw_pvp_button(cx);
    // sent() hands over only what was queued since it was last read, so the earlier "/PVPON" does
    // not show up again.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(texts(), (std::vector<std::tuple<std::string, int, int, sf::Color>>{{"PvP On", cx, 6, red}}));
    mouse(cx + 31, 5, 1);
    draw_pvp_button(cx);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/PVPOFF"}));

    // The two-line buttons: y 24 inside, x cx + 32 outside.
    mouse(cx + 80 - 32, 24, 1);
    draw_instance_reset_button(cx + 80);
    // One pixel past the right edge, so this click sends nothing; the next one, at the button's
    // centre, sends "/HC".
    mouse(cx - 80 + 32, 20, 1);
    draw_hardcore_button(cx - 80);
    mouse(cx - 80, 20, 1);
    drawn.clear();
    draw_hardcore_button(cx - 80);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/RI", "/HC"}));
    EXPECT_EQ(std::get<3>(texts()[0]), paleYellow);
    EXPECT_EQ(calls("line")[0].colour, shadeColor(red, 30));

    CVClient::tooltipTarget = savedTarget;
}

TEST_F(HudPanels, TextButtonDrawsAndAnswersOnlyWhenEnabled)
{
    // "OK": 22 wide, hit box 37 x 16 from (100, 200).
    mouse(136, 215, 1);
    EXPECT_EQ(text_button(100, 200, "OK", false), 0);
    EXPECT_EQ(Hud::leftClick, 1);
    EXPECT_TRUE(sounds.empty());
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], std::make_tuple(std::string("OK"), 100 + 11 + 8, 204, sf::Color(colorBlack)));

    drawn.clear();
    // The same click is still waiting because the disabled button left it alone; now it is used up
    // and a sound plays.
    EXPECT_EQ(text_button(100, 200, "OK", true), 1);
    EXPECT_EQ(Hud::leftClick, 0);
    EXPECT_EQ(sounds, (std::vector<std::vector<double>>{{10, 0, 0}}));
    EXPECT_EQ(std::get<3>(texts()[0]), sf::Color(colorWhite));
    EXPECT_FALSE(calls("tile").empty()) << "the button frame";

    drawn.clear();
    mouse(137, 215, 1);
    EXPECT_EQ(text_button(100, 200, "OK", true), 0);
    EXPECT_EQ(std::get<3>(texts()[0]), sf::Color(colorBlack));
    EXPECT_EQ(text_button(100, 200, "", true), 0);
    EXPECT_EQ(Hud::leftClick, 1);
}

TEST_F(HudPanels, ZoomButtonsShowIdleHoverAndHeldFrames)
{
    // Runs one button at (40, 50) and returns the frame it drew with its result. The held flag is
    // set after mouse(), and the generic parameter takes either zoom function.
    const auto frameOf = [this](auto button, int mx, int my, int held, int click) {
        drawn.clear();
        mouse(mx, my, click);
        Hud::leftHeld = held;
        const int clicked = button(40, 50);
        return std::make_pair(calls("frame").at(0).frame, clicked);
    };
    EXPECT_EQ(frameOf(zoom_out_button, 39, 50, 0, 1), std::make_pair(12, 0));
    // The hit box is 15 x 15, so (54, 64) is its last pixel, while x 39 and x 55 are outside.
    // Idle, hovered and held are frames 12, 13 and 14 for zooming out and 5, 6 and 7 for zooming
    // in.
    EXPECT_EQ(frameOf(zoom_out_button, 54, 64, 0, 0), std::make_pair(13, 0));
    EXPECT_EQ(frameOf(zoom_out_button, 54, 64, 1, 0), std::make_pair(14, 0));
    EXPECT_EQ(frameOf(zoom_out_button, 40, 50, 0, 1), std::make_pair(13, 1));
    EXPECT_EQ(Hud::leftClick, 0);
    EXPECT_EQ(frameOf(zoom_in_button, 55, 50, 0, 1), std::make_pair(5, 0));
    EXPECT_EQ(frameOf(zoom_in_button, 45, 55, 0, 0), std::make_pair(6, 0));
    // Held and clicked together: the held frame is drawn and the click still counts.
    EXPECT_EQ(frameOf(zoom_in_button, 45, 55, 1, 1), std::make_pair(7, 1));
}

TEST_F(HudPanels, StatusBarFillsInItsGaugeColour)
{
    // Clears the record before drawing, so each call returns only its own strips: the dark backing
    // first, then the bright bar over it.
    const auto bars = [this](int x, int y, int value, int maximum) {
        drawn.clear();
        draw_status_bar(x, y, value, maximum);
        std::vector<std::tuple<int, int, int, int, int, sf::Color>> found;
        for (const CanvasCall& call : calls("stretched"))
            found.emplace_back(call.frame, call.x, call.y, call.w, call.h, call.colour);
        return found;
    };
    // 60 out of 50 is more than full: the width stops at 46 pixels instead of growing with the
    // value.
    const sf::Color full = gauge_color(60, 50);
    EXPECT_EQ(bars(100, 100, 60, 50), (std::vector<std::tuple<int, int, int, int, int, sf::Color>>{
                                          {2, 92, 100, 46, 4, shadeColor(full, 70)}, {6, 92, 100, 46, 4, full}}));
    EXPECT_EQ(std::get<3>(bars(100, 100, 25, 50).at(1)), 23);
    EXPECT_EQ(std::get<3>(bars(100, 100, 2000000000, 2100000000).at(1)), 43) << "no overflow";
    EXPECT_NE(std::get<5>(bars(100, 100, 5, 50).at(1)), std::get<5>(bars(100, 100, 50, 50).at(1)));
    // An empty gauge draws not even its backing, and a maximum of 0 is turned away instead of
    // being divided by.
    EXPECT_TRUE(bars(100, 100, 0, 50).empty());
    EXPECT_TRUE(bars(100, 100, 10, 0).empty());
    // Bars may start up to 36 pixels left of the drawing area or below it; at 37 they are skipped.
    // The last check has both at 36 and still gets its two strips.
    EXPECT_TRUE(bars(-37, 100, 10, 50).empty());
    EXPECT_TRUE(bars(100, GameScreen::paddedHeight + 37, 10, 50).empty());
    EXPECT_EQ(bars(-36, GameScreen::paddedHeight + 36, 10, 50).size(), 2u);
}

} // namespace
