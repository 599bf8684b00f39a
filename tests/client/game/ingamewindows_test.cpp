// The in-game windows module: the message dialog, the galaxy map, the
// information list, the Captain's Log, the psion store and the helpers.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_info.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "support/canvas_recorder.h"
#include "support/world_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {


// Draws the in-game windows onto a recording canvas and checks the recorded tiles, texts and
// shapes together with the global state a click changes. A test sets dialogMode, parks a pointer
// position and click, calls a draw function and reads the calls back; drawing and click handling
// happen in that same call. Since the windows work on globals, SetUp and TearDown put mode,
// pointer, sector table and sheets back to a known state. A derived fixture adds the widget tree
// that the information list and the log need.
class InGameWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel positions expected in the tests hold for this screen size, and the player
        // area's height of 608 limits where a click on the galaxy map counts.
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        GameScreen::playerAreaHeight = 608;
        dialogMode = 0;
        notice_flag = 0;
        quadrant_category[0][0] = 0;
        reset_ingame_windows_for_testing();
        HudPointer::clearLive();
        park(0, 0, false);
        graphic_frame_big = &bigFrames;
        graphic_frame_small = &smallFrames;
        graphic_text = &font;
        // The lambda captures nothing and can still record the reason because closed is static;
        // for the same reason the list must be emptied for each test.
        closeGame = [](const char* reason) { closed.push_back(reason); };
        closed.clear();
    }
    void TearDown() override
    {
        // These globals point at members of the fixture, which are destroyed after TearDown, so
        // they are cleared while the sheets still exist.
        graphic_frame_big = nullptr;
        graphic_frame_small = nullptr;
        graphic_text = nullptr;
        reset_ingame_windows_for_testing();
        dialogMode = 0;
        notice_flag = 0;
        for (auto& column : quadrant_category)
            for (auto& cell : column)
                cell = 0;
        HudPointer::clearLive();
        park(0, 0, false);
    }
    static void park(int x, int y, bool click)
    {
        // Only the parked fields are set, never the live ones, so a window reacts to this click
        // only if it takes over the parked pointer.
        HudPointer::parkedX = x;
        HudPointer::parkedY = y;
        HudPointer::parkedLeftClick = click ? 1 : 0;
        HudPointer::parkedLeftDown = click ? 1 : 0;
    }
    std::vector<CanvasCall> calls(const std::string& what) const { return canvas.of(what); }
    // The texts of the centred text calls, with their positions.
    std::vector<std::tuple<std::string, int, int>> centred() const
    {
        std::vector<std::tuple<std::string, int, int>> out;
        for (const auto& call : calls("textCentered"))
            out.emplace_back(call.text, call.x, call.y);
        return out;
    }
    static bool livePointerClear()
    {
        // Checked after a draw with a parked click: the position and buttons used for it must not
        // remain in the live state, where other input code could see them.
        return GameScreen::mouseX == 0 && GameScreen::mouseY == 0 && Hud::leftHeld == 0 && Hud::rightHeld == 0 &&
               Hud::leftClick == 0 && Hud::rightClick == 0;
    }

    // The dialog's own frame tiles (the buttons' bars left out).
    std::vector<CanvasCall> frameTiles() const
    {
        // Button bars are built from frames 1, 2, 3 and 28, so the range 4 to 12 keeps them out of
        // the dialog's measured bounds.
        std::vector<CanvasCall> found;
        for (const auto& call : calls("tile"))
            if (call.frame >= 4 && call.frame <= 12)
                found.push_back(call);
        return found;
    }

    SpriteSheet bigFrames;
    SpriteSheet smallFrames;
    SpriteSheet font;
    testsupport::CanvasRecorder canvas;
    // Refers to the recorder's own list, so drawn.clear() empties the canvas between two draws. It
    // must be declared after canvas, since members are initialised in that order.
    std::vector<CanvasCall>& drawn = canvas.calls;
    static inline std::vector<std::string> closed;
};

// --- Message dialog --------------------------------------------------------------------------

TEST_F(InGameWindows, QuitQuestionLayoutAndButtons)
{
    // This question gets two buttons, hence three centred texts below; the message in the next
    // test gets a single OK.
    std::strcpy(messageDialogText, "Do you really want to QUIT the game?");
    dialogMode = 1;
    drawMessageDialog();
    const auto tiles = calls("tile");
    ASSERT_FALSE(frameTiles().empty());
    int minX = 10000, maxX = -10000, minY = 10000, maxY = -10000;
    for (const auto& tile : frameTiles()) {
        minX = std::min(minX, tile.x);
        maxX = std::max(maxX, tile.x);
        minY = std::min(minY, tile.y);
        maxY = std::max(maxY, tile.y);
    }
    // These are the tiles' left and top positions. The text is centred at (350 + 706) / 2 + 16 =
    // 544, the 16 being half a tile, and its row 336 is the middle of 316 and 356.
    EXPECT_EQ(minX, 350);
    EXPECT_EQ(maxX, 706);
    EXPECT_EQ(minY, 316);
    EXPECT_EQ(maxY, 356);
    const auto texts = calls("textCentered");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Do you really want to QUIT the game?");
    EXPECT_EQ(texts[0].x, 544);
    EXPECT_EQ(texts[0].y, 336);
    EXPECT_EQ(texts[0].colour, sf::Color(colorBlack));
    // The buttons' bars start at their left x on row B + 4.
    std::vector<std::pair<int, int>> barEnds;
    // A bar's left end is frame 1 or, when pressed, frame 28, so taking both gives one entry per
    // button in either state. Row 360 is the lowest frame row 356 plus 4.
    for (const auto& tile : tiles)
        if (tile.frame == 28 || tile.frame == 1)
            barEnds.emplace_back(tile.x, tile.y);
    EXPECT_EQ(barEnds, (std::vector<std::pair<int, int>>{{486, 360}, {534, 360}}));
    EXPECT_EQ(dialogMode, 1);

    // The first point lies on the left bar and ends the game, the second on the right bar and only
    // closes the dialog, the third beside both and changes nothing.
    const struct {
        int x, y;
        int mode;
        std::vector<std::string> closes;
    } clicks[] = {{490, 365, 0, {"User quit game."}}, {540, 365, 0, {}}, {300, 300, 1, {}}};
    for (const auto& c : clicks) {
        closed.clear();
        // Set again for each row, because a click on a button has put the mode to 0.
        dialogMode = 1;
        park(c.x, c.y, true);
        drawMessageDialog();
        EXPECT_EQ(dialogMode, c.mode) << c.x;
        EXPECT_EQ(closed, c.closes) << c.x;
        EXPECT_TRUE(livePointerClear());
    }
}

TEST_F(InGameWindows, MessageWithoutQuitHasOneOkThatOnlyCloses)
{
    std::strcpy(messageDialogText, "Connection lost.");
    dialogMode = 1;
    // The click is parked before the only draw, so the same call both draws the dialog and closes
    // it; the recorded tiles are still complete.
    park(518, 365, true);
    drawMessageDialog();
    int minX = 10000, maxX = -10000;
    for (const auto& tile : frameTiles()) {
        minX = std::min(minX, tile.x);
        maxX = std::max(maxX, tile.x);
    }
    // The shorter text gives a narrower frame around the same centre: (422 + 634) / 2 + 16 is 544
    // again.
    EXPECT_EQ(minX, 422);
    EXPECT_EQ(maxX, 634);
    ASSERT_EQ(calls("textCentered").size(), 2u);
    EXPECT_EQ(calls("textCentered")[1].text, "OK");
    EXPECT_EQ(dialogMode, 0);
    EXPECT_TRUE(closed.empty());

    // A full 200-byte text without terminator, and other modes, draw safely.
    std::memset(messageDialogText, 'A', sizeof messageDialogText);
    // With no terminator in the array, the length must come from the array's size, so exactly 200
    // characters are drawn. Modes 23 and 30 belong to neither window, and both draw calls must
    // leave the canvas empty.
    for (const int mode : {1, 23, 30}) {
        drawn.clear();
        dialogMode = mode;
        drawMessageDialog();
        drawGalaxyMap();
        if (mode == 1) {
            EXPECT_EQ(calls("textCentered")[0].text.size(), 200u);
        } else {
            EXPECT_TRUE(drawn.empty()) << mode;
        }
    }
}

// --- Galaxy map -----------------------------------------------------------------------------

TEST_F(InGameWindows, GalaxyMapClosesOnlyOnClicksInTheViewOutsideIt)
{
    // The map covers x from 378 up to but not including 710 and ends before y 440, so 709 and 439
    // are inside while 710 and 440 close it. Clicks at x 0, at x 1024 or from row 608 down are
    // outside the view and do nothing.
    const struct {
        int x, y;
        bool closes;
    } clicks[] = {{500, 300, false}, {100, 700, false}, {720, 300, true},  {378, 240, false},
                  {709, 300, false}, {710, 300, true},  {400, 439, false}, {400, 440, true},
                  {0, 300, false},   {1023, 300, true}, {1024, 300, false}, {300, 608, false}};
    for (const auto& c : clicks) {
        dialogMode = 24;
        park(c.x, c.y, true);
        drawGalaxyMap();
        EXPECT_EQ(dialogMode, c.closes ? 0 : 24) << c.x << "," << c.y;
        EXPECT_TRUE(livePointerClear());
    }
    // The same point closed the map in the table above, so only notice_flag can make the
    // difference here.
    notice_flag = 1;
    dialogMode = 24;
    park(720, 300, true);
    drawGalaxyMap();
    EXPECT_EQ(dialogMode, 24) << "no parked click counts under the pointer override";
}

TEST_F(InGameWindows, GalaxyMapSectorsAndPlanets)
{
    dialogMode = 24;
    // A sector is 10 pixels wide and 5 high, counted from (384, 258). Sector 3,2 therefore starts
    // at 384 + 30 = 414 and 258 + 10 = 268, where the filled rectangle is expected.
    quadrant_category[3][2] = 1;
    quadrant_category[4][2] = 5;
    quadrant_category[5][2] = -1;
    Planet vega;
    vega.id = 3;
    vega.kind = 2;
    vega.name = "Vega";
    vega.x = 255;
    vega.y = 510;
    planets = &vega;
    // The pointer is in the same sector: (418 - 384) / 10 gives 3 and (270 - 258) / 5 gives 2,
    // hence the label "3,2".
    park(418, 270, false);
    drawGalaxyMap();
    auto texts = centred();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_tuple(std::string("Galaxy Map"), (378 + 678) / 2 + 16, 246)),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_tuple(std::string("3,2"), 418, 248)), texts.end());
    const auto fills = calls("rect");
    ASSERT_EQ(fills.size(), 1u) << "values 5 and -1 draw nothing";
    EXPECT_EQ(fills[0].x, 414);
    EXPECT_EQ(fills[0].y, 268);
    EXPECT_EQ(fills[0].colour, sf::Color(239, 69, 69, 100));
    const auto markers = calls("tinted");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].frame, 105);
    // World x is divided by 25.5 and world y by 51, so 255 and 510 both become 10 pixels. The
    // planet's point is (394, 268), and the marker starts 3 pixels to the left of it and 3 above.
    EXPECT_EQ(markers[0].x, 391);
    EXPECT_EQ(markers[0].y, 265);
    EXPECT_EQ(markers[0].colour, sf::Color(colorGold));
    EXPECT_EQ(calls("line").size(), 66u);

    drawn.clear();
    dialogMode = 24;
    // Two pixels from the planet's point is near enough to show its name, here 6 rows below the
    // point.
    park(396, 270, false);
    drawGalaxyMap();
    texts = centred();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_tuple(std::string("Vega"), 393, 274)), texts.end());

    drawn.clear();
    dialogMode = 24;
    // 2550 / 51 is 50, so the point moves to row 308. The name is now expected above it, at 308 -
    // 12 = 296, and no longer below.
    vega.y = 2550;
    park(396, 308, false);
    drawGalaxyMap();
    texts = centred();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_tuple(std::string("Vega"), 393, 296)), texts.end());

    // Far and negative planets are drawn where they fall.
    vega.x = -100000;
    vega.y = 100000;
    dialogMode = 24;
    drawGalaxyMap();
    // TearDown does not touch this pointer, and vega ends with the test, so it is cleared here.
    planets = nullptr;
}

// The player's point and the navigation target blink with the world's step:
// drawn on even values of the blink counter, one step on and one off.
TEST_F(InGameWindows, GalaxyMapBlinksThePlayerAndTheNavigationTargetWithTheWorldStep)
{
    // Both coordinates come to 100 pixels, 2550 / 25.5 and 5100 / 51, and the target's to 200. The
    // pointer is parked below the map so that it adds no hover label.
    ships[playerSlot].x = 2550;
    ships[playerSlot].y = 5100;
    navigation_x = 5100;
    navigation_y = 10200;
    park(700, 600, false);
    // The loop steps the world before it draws, so starting from phase 1 the first draw happens on
    // an even phase and the sequence begins lit.
    ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(1));
    std::vector<bool> lit;
    for (int step = 0; step < 8; ++step) {
        update_requests();
        drawn.clear();
        dialogMode = 24;
        drawGalaxyMap();
        const auto points = calls("point");
        lit.push_back(!points.empty());
        if (points.empty())
            continue;
        // The order counts as well: the player's point is drawn first and the navigation target
        // second.
        ASSERT_EQ(points.size(), 2u) << "phase " << blinkPhase;
        EXPECT_EQ(std::make_tuple(points[0].x, points[0].y, points[0].colour),
                  std::make_tuple(378 + 6 + 100, 240 + 18 + 100, sf::Color::White));
        EXPECT_EQ(std::make_tuple(points[1].x, points[1].y, points[1].colour),
                  std::make_tuple(378 + 6 + 200, 240 + 18 + 200, sf::Color(colorGreen)));
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false, true, false, true, false}));

    // Without a navigation target only the player's point shows.
    navigation_x = 0;
    // navigation_y still holds 10200, so a zero x alone is enough to hide the target. An even
    // phase is chosen because nothing would be drawn on an odd one.
    ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(2));
    drawn.clear();
    dialogMode = 24;
    drawGalaxyMap();
    EXPECT_EQ(calls("point").size(), 1u);
    navigation_y = 0;
    reset_ship_table_for_testing();
}

// --- Information list -------------------------------------------------------------------------

class InGameInfoList : public InGameWindows {
protected:
    void SetUp() override
    {
        // The base sets up the globals first; then root must exist before the registry and the
        // manager, which are both built on it, and the window needs the manager. The name
        // "gui_info" is how the list finds its window.
        InGameWindows::SetUp();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        window = new CVClient::GuiWindowInfo(nullptr, manager, root);
        widgetRegistry->add(window, "gui_info");
        // Replaces the random draw with a constant 15, so that the random value of a psion can be
        // compared exactly.
        set_game_draw15_for_testing([] { return 15; });
    }
    void TearDown() override
    {
        // The registry is the only object deleted here; it was given root when it was created. The
        // pointer is cleared before the base TearDown resets the windows' state.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        set_game_draw15_for_testing({});
        InGameWindows::TearDown();
    }
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    CVClient::GuiWindowInfo* window = nullptr;
};

TEST_F(InGameInfoList, ListFillsElevenRowsAndTheWindow)
{
    // Kind 100 starts a new list: the first field is the title and the next four are the column
    // headings, which fill row 0.
    setupInfoList(100, "Known psions|Name|Lvl|Cost|Note");
    EXPECT_EQ(dialogMode, 19);
    EXPECT_EQ(window->title, "Known psions");
    EXPECT_EQ(window->texts[0], "Name");
    EXPECT_EQ(window->texts[3], "Note");
    EXPECT_EQ(window->headingLengths, (std::array<int, 4>{4, 3, 4, 4}));
    EXPECT_TRUE(manager->isOpen(window->getWindowId()));
    // Twelve entries for eleven free rows: the last one finds no room and must not make the table
    // grow beyond 12 * 4 = 48 cells.
    for (int n = 1; n <= 12; ++n)
        setupInfoList(200, "Scan|1|10|short");
    // Cells are stored row by row, four to a row, so row * 4 + 2 is the third column; for row 1
    // that is index 6.
    for (int row = 1; row <= 11; ++row)
        EXPECT_EQ(window->texts[static_cast<std::size_t>(row * 4 + 2)], "10") << row;
    EXPECT_EQ(infoList.cells.size(), 48u);
    for (int column = 0; column < 4; ++column) {
        int widest = 0;
        // Starting at row 0 lets a heading set the width when it is wider than the entries below
        // it.
        for (int row = 0; row < 12; ++row)
            widest = std::max(widest, text_width(window->texts[static_cast<std::size_t>(row * 4 + column)]));
        EXPECT_EQ(window->columnWidths[static_cast<std::size_t>(column)], widest);
    }
    // Twelve entries with one name share a single description, stored under the name in capitals.
    ASSERT_EQ(psionDescriptions.size(), 1u);
    const PsionDescription& scan = *psionDescriptions.at("SCAN");
    EXPECT_EQ(scan.name, "SCAN");
    EXPECT_EQ(scan.displayValue, 20);
    EXPECT_EQ(scan.randomValue, 7 + 15);
}

TEST_F(InGameInfoList, FieldsAreCutAndEntriesNeedAnOpenList)
{
    const std::string forty(40, 'x');
    // Only a title and one heading are given, each 40 characters long and cut to 32; the second
    // heading is absent and counts as length 0.
    setupInfoList(100, (forty + "|" + forty).c_str());
    EXPECT_EQ(infoList.title, std::string(32, 'x'));
    EXPECT_EQ(window->texts[0], std::string(32, 'x'));
    EXPECT_EQ(infoList.headingLengths[0], 32);
    EXPECT_EQ(infoList.headingLengths[1], 0);

    // With the list closed, the entry is not stored, so the first cell of row 1 stays empty. The
    // window is refilled from the stored list all the same, which undoes the changed title.
    dialogMode = 0;
    window->title = "changed";
    setupInfoList(200, "Scan|1|10|short");
    EXPECT_EQ(infoList.cells[4], "");
    EXPECT_EQ(window->title, std::string(32, 'x')) << "the window is still filled";

    // The cast gives the null pointer the type of the literals; a plain nullptr would leave the
    // list without a common element type. Nothing is compared here, the calls just have to return.
    for (const char* text : {static_cast<const char*>(nullptr), "", "|||||||"}) {
        for (const int kind : {0, 100, 200, 300})
            setupInfoList(kind, text);
    }
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += std::string(1000, 'a') + "|";
    // Kind 100 opens the list again, without which the entry after it would be ignored. Of the 30
    // fields only as many as there are columns can find a cell.
    setupInfoList(100, thirty.c_str());
    setupInfoList(200, thirty.c_str());
    EXPECT_EQ(infoList.cells[4].size(), 32u);
    // With the window unregistered, the stored list must still be updated although there is
    // nothing to show it in.
    widgetRegistry->remove("gui_info", false);
    setupInfoList(100, "No window|A");
    EXPECT_EQ(infoList.title, "No window");
}

// --- Captain's Log -------------------------------------------------------------------------------

TEST_F(InGameInfoList, CaptainsLogPrependsTimeStampedLines)
{
    auto* captain = new CVClient::GuiWindowTextLong("Captain's Log", "", 300, 10, manager, root);
    widgetRegistry->add(captain, "captain");
    captainsLog.clear();
    // 2026-03-05 14:07:09 UTC, in ticks of 100 ns.
    std::int64_t seconds = 1772719629;
    // Captures seconds by reference, so raising the variable moves the clock. One second is
    // 10000000 ticks of 100 ns.
    captainsLogClock = [&] { return seconds * 10000000; };
    add_captain_log("Connected Nova.");
    EXPECT_EQ(captain->getText(), captainsLog);
    ++seconds;
    add_captain_log("  Docked.  ");
    // Text that is null or only white space, tabs and line ends included, adds no line, so two
    // entries remain, the newest on top.
    add_captain_log("   ");
    add_captain_log(static_cast<const char*>(nullptr));
    add_captain_log("\t\r\n");
    EXPECT_EQ(captainsLog, "2026-03-05 14:07:10 Docked.\n2026-03-05 14:07:09 Connected Nova.\n");
    EXPECT_EQ(captain->getText(), captainsLog);

    add_captain_log("%s%n");
    // The time stamp and its space take 20 characters, so the text starts at index 20; five
    // characters cover "%s%n" and the line end.
    EXPECT_EQ(captainsLog.substr(20, 5), "%s%n\n");
    captainsLog = std::string(20000, 'L');
    add_captain_log("More");
    // 20 characters of stamp, 4 of text and a line end make 25. The old 20000 stay, so the log is
    // not shortened at this size.
    EXPECT_EQ(captainsLog.size(), 20000u + 25u);
    // The clock refers to a local variable and must be dropped before the test returns.
    captainsLogClock = nullptr;
    captainsLog.clear();
}

// --- Psions and helpers ----------------------------------------------------------------------------

TEST_F(InGameInfoList, PsionDescriptionsAreCreatedOnceAndDescribedWhenKnown)
{
    std::string out = "kept";
    // An unknown psion gets an entry without a description, and the output string keeps what it
    // held.
    describePsion("Scan", out);
    EXPECT_EQ(out, "kept");
    ASSERT_EQ(psionDescriptions.count("SCAN"), 1u);
    psionDescriptions.at("SCAN")->description = "Shows a ship.";
    // The lookup ignores case, but the output repeats the name as the caller spelled it.
    describePsion("scan", out);
    EXPECT_EQ(out, "scan: Shows a ship.");
    EXPECT_EQ(getPsionDescription("SCAN"), "Shows a ship.");
    EXPECT_EQ(getPsionDescription("Warp"), "");
    // Asking for the description of "Warp" created an entry too, though the result was empty.
    EXPECT_EQ(psionDescriptions.size(), 2u);
    // Even an empty name and one of 1000 characters get entries of their own, which brings the
    // count from 2 to 4.
    describePsion("", out);
    describePsion(std::string(1000, 'z'), out);
    EXPECT_EQ(psionDescriptions.size(), 4u);
}

TEST(InGameHelpers, IconNumbersPickSheetAndFrame)
{
    // In the plain ranges the frame counts from 1 at the range's start: 31 is 16 + 15 and gives
    // frame 16, and 224 is 161 + 63 and gives frame 64. From 145 to 148 the odd numbers are on
    // sheet 7 and the even ones on sheet 8. Unused numbers from 0 to 255 give {0, 0}, while
    // numbers outside that range give {3, 2}.
    const struct {
        int icon;
        IconFrame where;
    } rows[] = {{16, {10, 1}}, {31, {10, 16}}, {32, {11, 1}}, {48, {1, 1}},   {75, {2, 12}}, {76, {0, 0}},
                {80, {3, 1}},  {96, {4, 2}},   {97, {4, 8}},  {98, {0, 0}},   {112, {5, 1}}, {143, {6, 16}},
                {145, {7, 3}}, {147, {7, 9}},  {146, {8, 3}}, {148, {8, 9}},  {161, {9, 1}}, {224, {9, 64}},
                {-1, {3, 2}},  {256, {3, 2}},  {0, {0, 0}},   {255, {0, 0}}};
    for (const auto& r : rows)
        EXPECT_EQ(iconFrameFor(r.icon), r.where) << r.icon;
}

TEST(InGameHelpers, AmountsAndPercentages)
{
    char buffer[8];
    EXPECT_EQ(formatAmountToBuffer(buffer, 999, 8), 0);
    EXPECT_STREQ(buffer, "999");
    // 0 means success. From 1000 on, the thousands are set off by a "k", so 1500 becomes "1k500".
    EXPECT_EQ(formatAmountToBuffer(buffer, 1500, 8), 0);
    EXPECT_STREQ(buffer, "1k500");
    // "1k500" needs 5 characters and a terminator: size 5 fails and leaves an empty string, size 6
    // is just enough.
    EXPECT_EQ(formatAmountToBuffer(buffer, 1500, 5), 1) << "the zero must fit too";
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(formatAmountToBuffer(buffer, 1500, 6), 0);
    EXPECT_EQ(formatAmountToBuffer(nullptr, 1, 8), 1);

    EXPECT_EQ(percentOf(50, 200), 100);
    EXPECT_EQ(percentOfPlusOne(50, 200), 101);
    EXPECT_EQ(percentOf(100000, 3), 3000);
    // 99999 percent of 2147483647 does not fit 32 bits, so the result stops at the largest value.
    // The variant that adds one stops there too and does not wrap to a negative number.
    EXPECT_EQ(percentOf(99999, 2147483647), 2147483647) << "kept within 32 bits";
    EXPECT_EQ(percentOfPlusOne(2147483647, 2147483647), 2147483647);
}

TEST_F(InGameWindows, BarLineTilesAndPressedFrames)
{
    drawBarLine(100, 50, 40, true);
    std::vector<std::tuple<int, int>> tiles;
    for (const auto& tile : calls("tile"))
        tiles.emplace_back(tile.x, tile.frame);
    // The middle tiles come first, 8 pixels apart, and the two ends are drawn over them at 100 and
    // at 100 + 40. The left end is therefore the third call, index 2, which the checks below read.
    EXPECT_EQ(tiles, (std::vector<std::tuple<int, int>>{{116, 2}, {124, 2}, {100, 1}, {140, 3}}));

    drawn.clear();
    Hud::leftHeld = 1;
    // x 155 is still on the right end tile that starts at 140, so the held button shows the bar as
    // pressed.
    GameScreen::mouseX = 155;
    GameScreen::mouseY = 66;
    drawBarLine(100, 50, 40, true);
    EXPECT_EQ(calls("tile")[2].frame, 28);
    drawn.clear();
    GameScreen::mouseY = 50;
    drawBarLine(100, 50, 40, true);
    EXPECT_EQ(calls("tile")[2].frame, 1) << "the top row is outside";
    drawn.clear();
    // With false as the last argument, the bar has the pressed frame even though the pointer is
    // still on the outside row.
    drawBarLine(100, 50, 40, false);
    EXPECT_EQ(calls("tile")[2].frame, 28);
}

TEST_F(InGameInfoList, RefreshImageWatchTakesTheFirstWatch)
{
    int value = 7;
    auto* plain = new CVClient::GuiWidgetImage(0, 0, 10, 10, nullptr, 1, false, nullptr);
    auto* watch = new CVClient::GuiWidgetImageWatch(0, 0, 10, 10, nullptr, 1, false, nullptr, &value);
    auto* second = new CVClient::GuiWidgetImageWatch(0, 0, 10, 10, nullptr, 1, false, nullptr, &value);
    auto* box = new CVClient::GuiWidgetContainer(0, 0);
    root->addChild(box);
    box->addChild(plain);
    box->addChild(watch);
    box->addChild(second);
    // The plain image ahead of the watches is skipped. The first watch takes the 7 from value, and
    // the search ends there, so the second keeps its initial frame 1.
    refreshImageWatch(box);
    EXPECT_EQ(watch->frame, 7);
    EXPECT_EQ(second->frame, 1);
    refreshImageWatch(nullptr);
}

} // namespace
