// The planets of the game view (drawing, clicks, option menu), steering by a
// held mouse button and the chat input line's drawing, through the canvas
// recorder.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/palette.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "support/canvas_recorder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <tuple>
#include <map>
#include <string>
#include <vector>

namespace {

namespace wire = testsupport::wire;

// Empties the outgoing queue as it reads it, so each call returns what was queued since the one
// before, as hexadecimal text in sending order.
std::vector<std::string> takePlanetSent()
{
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing())
        out.push_back(wire::hex(std::string(package.bytes.begin(), package.bytes.end())));
    return out;
}

// Gives each kind of picture its own sheet, so a test can tell from the sheet's address which
// image a draw used. The globals point at members of the fixture and are cleared in TearDown
// before those members are destroyed.
class ScreenFixture : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        gametest::GameFixture::SetUp();
        gametest::resetConnection();
        ships[playerSlot].gid = 7;
        GameScreen::screenWidth = 1024;
        // The view ends at this height: the tests treat y 544 as the first row below it.
        GameScreen::playerAreaHeight = 544;
        GameScreen::systemSpeed = 1;
        GameScreen::mouseX = GameScreen::mouseY = 0;
        Hud::leftClick = 0;
        Hud::mouseState = {};
        PlayerInput::doubleClickCounter = 0;
        PlayerInput::shipHover = 0;
        PlayerInput::pendingClick = 0;
        mouse_hold_counter = 0;
        selected_planet = nullptr;
        hovered_pile = nullptr;
        requested_target_id = bottom_panel_page = options_menu = dialogMode = 0;
        gameTick().phase = 0;
        sunSheet.frameSize = 128;
        graphic_planet = &planetSheet;
        graphic_starbase = &starbaseSheet;
        graphic_sun = &sunSheet;
        graphic_asteroid = &asteroidSheet;
    }
    void TearDown() override
    {
        graphic_planet = graphic_starbase = graphic_sun = graphic_asteroid = nullptr;
        planets = nullptr;
        selected_planet = nullptr;
        hovered_pile = nullptr;
        // Deleting a null pointer does nothing, so tests that never called addPanel pass through
        // here as well.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        gametest::resetConnection();
        gametest::GameFixture::TearDown();
    }

    // The planet is not put on the global planets list; a test that goes through show_planets
    // links the planets itself with next. The reference stays valid while more planets are made,
    // because a deque does not move its elements when it grows at the end.
    Planet& planet(std::int32_t kind, std::int32_t id = 9, const char* name = "Alpha Base")
    {
        Planet& made = made_.emplace_back();
        made.id = id;
        made.kind = kind;
        made.visible = 1;
        made.display_name = name;
        return made;
    }

    // A registry holding a "bottom_panel", collapsed or shown.
    CVClient::GuiWidgetContainerAnimate* addPanel(bool collapsed)
    {
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        auto* panel = new CVClient::GuiWidgetContainerAnimate(0, 600, root);
        root->addChild(panel);
        widgetRegistry->add(panel, "bottom_panel");
        // Marks the panel as not sliding. A toggle sets this to 0, which is how the tests notice
        // that the panel was set in motion.
        panel->atRest = 1;
        panel->visible = !collapsed;
        return panel;
    }

    testsupport::CanvasRecorder drawn;
    SpriteSheet planetSheet;
    SpriteSheet starbaseSheet;
    SpriteSheet sunSheet;
    SpriteSheet asteroidSheet;
    std::deque<Planet> made_;
};

// --- Option menu ---------------------------------------------------------------------------

struct OptionRow {
    const char* name;
    std::int32_t kind;
    std::int32_t population;
    std::map<std::size_t, std::string> lines; // every other line empty
};

class PlanetOptions : public ScreenFixture, public ::testing::WithParamInterface<OptionRow> {};

TEST_P(PlanetOptions, KindFillsTheOptionLines)
{
    const OptionRow& row = GetParam();
    CVClient::GuiWidgetContainerAnimate* panel = addPanel(true);
    Planet& target = planet(row.kind);
    target.life_population = row.population;
    // Stale text in every line proves that the lines a kind does not use are cleared and not just
    // left unwritten.
    option_texts.fill("stale");
    show_planet_options(&target);

    for (std::size_t index = 0; index < optionLineCount; ++index) {
        const auto found = row.lines.find(index);
        const std::string expected = found == row.lines.end() ? "" : found->second;
        // The same text is exposed twice, as option_texts and as option_lines, and the two must
        // agree for each index.
        EXPECT_EQ(option_texts[index], expected) << index;
        EXPECT_EQ(std::string(option_lines[index]), expected) << index;
    }
    EXPECT_EQ(options_menu, 1);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->atRest, 0); // one toggle started the slide
}

// Kind 1 appears with population 0 and 1 because the population alone adds the two trading lines
// and moves Cancel from 3 to 5. The trailing spaces are part of the compared text. The row names
// become test names, which GoogleTest restricts to letters, digits and underscores, hence
// "PaintShop" without a space.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlanetOptions,
    ::testing::Values(
        OptionRow{"Barren", 1, 0, {{1, "Planetary Survey "}, {2, "Gather Planetology "}, {3, "Cancel "}}},
        OptionRow{"Inhabited",
                  1,
                  1,
                  {{1, "Planetary Survey "}, {2, "Gather Planetology "}, {3, "Buy Items"}, {4, "Sell Items"}, {5, "Cancel "}}},
        OptionRow{"Station",
                  3,
                  0,
                  {{1, "Storage Depot"},
                   {2, "Armory"},
                   {3, "Shipyard"},
                   {4, "Paint Shop"},
                   {5, "Sell to Alpha Base"},
                   {6, "Cancel "}}},
        OptionRow{"PaintShop", 7, 0, {{1, "Paint Shop"}, {2, "Sell to Alpha Base"}, {3, "Cancel "}}},
        OptionRow{"Trader", 5, 0, {{1, "Buy Items"}, {2, "Sell Items"}, {3, "Cancel "}}},
        OptionRow{"Asteroid", 12, 0, {{1, "Mine Asteroid "}}},
        OptionRow{"Unknown", 0, 0, {{1, "Cancel "}}}),
    [](const ::testing::TestParamInfo<OptionRow>& info) { return std::string(info.param.name); });

TEST_F(ScreenFixture, PlanetOptionsLeaveAnOpenPanelAndOtherModesAlone)
{
    CVClient::GuiWidgetContainerAnimate* panel = addPanel(false);
    show_planet_options(&planet(5));
    // A shown panel is left at rest. A toggle here would start to slide it away just as the
    // options appear in it.
    EXPECT_EQ(panel->atRest, 1);
    EXPECT_EQ(option_texts[1], "Buy Items");

    options_menu = 0;
    option_texts.fill("kept");
    dialogMode = 23;
    show_planet_options(&planet(3));
    // The mode goes back to 0 first, so the null planet is the one reason left for the second call
    // to change nothing.
    dialogMode = 0;
    show_planet_options(nullptr);
    EXPECT_EQ(options_menu, 0);
    EXPECT_EQ(option_texts[1], "kept");
}

TEST_F(ScreenFixture, PlanetOptionsCutALongNameAndNeverFormatIt)
{
    // The percent signs must come through as plain characters, so the name cannot have been used
    // as a format string. "Sell to " takes 8 bytes and 24 bytes of the name follow, which makes
    // 32, one less than optionLineSize.
    show_planet_options(&planet(3, 9, "%s%n#4#0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(option_texts[5], "Sell to %s%n#4#0123456789ABCDEFG");
    EXPECT_EQ(option_texts[5].size(), optionLineSize - 1);
}

// --- Planet drawing and clicks --------------------------------------------------------------

TEST_F(ScreenFixture, PlanetDrawingFirstClickSelectsAndSecondOpensTheOptions)
{
    Planet& station = planet(3);
    GameScreen::mouseX = GameScreen::mouseY = 150;
    Hud::leftClick = 1;
    target_id = 600;
    requested_target_id = 600;
    bottom_panel_page = 2;
    static Pile pile;
    hovered_pile = &pile;
    draw_planet(&station, 100, 100);
    EXPECT_EQ(Hud::leftClick, 0);
    // The old target is dropped before the new one is named: the first package carries zeros, the
    // second the planet's id 9. Swapping them would end with no target.
    EXPECT_EQ(takePlanetSent(), (std::vector<std::string>{"6A 05 00 00 00 00 00", "6A 05 00 00 00 09 02"}));
    EXPECT_EQ(selected_planet, &station);
    EXPECT_EQ(requested_target_id, 0);
    EXPECT_EQ(bottom_panel_page, 0);
    EXPECT_EQ(hovered_pile, nullptr);
    // The raise is 16 >> 1 = 8 from a counter of 0. The second click adds another 8 to it, since
    // no frame runs in between, and gives the 16 checked at the end.
    EXPECT_EQ(PlayerInput::doubleClickCounter, 8);
    EXPECT_EQ(options_menu, 0);

    // With no target to drop, the second click sends one package instead of two.
    target_id = 0;
    Hud::leftClick = 1;
    draw_planet(&station, 100, 100);
    EXPECT_EQ(takePlanetSent(), (std::vector<std::string>{"6A 05 00 00 00 09 02"}));
    EXPECT_EQ(options_menu, 1);
    EXPECT_EQ(option_texts[1], "Storage Depot");
    EXPECT_EQ(PlayerInput::doubleClickCounter, 16);
}

// Only a quick second click opens the options: the first click's raise of
// the double-click counter (16 >> speed class 1 = 8) lasts eight frames.
TEST_F(ScreenFixture, PlanetOptionsOpenOnlyForASecondClickWithinTheFramesOfTheFirst)
{
    struct Row {
        int framesBetween;
        std::int32_t optionsMenu;
    };
    // The counter starts at 8 after the first click and loses one per frame. After 7 frames 1 is
    // left and the options open; after 8 it is 0 and the click merely selects again. The pointer
    // needs no new aim after the frames, because draw_planet takes the screen position as
    // arguments.
    for (const Row row : {Row{0, 1}, Row{7, 1}, Row{8, 0}, Row{60, 0}}) {
        SCOPED_TRACE(row.framesBetween);
        Planet& station = planet(3);
        // The previous row's selection, menu and counter must go, or the first click of this row
        // could already count as a second one.
        selected_planet = nullptr;
        options_menu = 0;
        PlayerInput::doubleClickCounter = 0;
        GameScreen::mouseX = GameScreen::mouseY = 150;
        Hud::leftClick = 1;
        draw_planet(&station, 100, 100);
        ASSERT_EQ(selected_planet, &station);
        for (int frame = 0; frame < row.framesBetween; ++frame)
            updateFrame(0.016f);
        Hud::leftClick = 1;
        draw_planet(&station, 100, 100);
        EXPECT_EQ(options_menu, row.optionsMenu);
        takePlanetSent();
    }
}

TEST_F(ScreenFixture, PlanetDrawingNamesUnderTheMouseAndBracketsTheSelection)
{
    GameScreen::mouseX = GameScreen::mouseY = 150;
    Hud::leftClick = 1;
    Planet& star = planet(2, 4, "Sol");
    // Kind 2 shows its name under the pointer but cannot be selected: the click is neither used up
    // nor turned into a selection.
    draw_planet(&star, 100, 100);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(Hud::leftClick, 1);
    const std::vector<CanvasCall> layers = drawn.of("rotated");
    ASSERT_EQ(layers.size(), 3u);
    for (const CanvasCall& layer : layers) {
        // Three layers are drawn from the one sheet. The test fixes the frames of the first and
        // the last, 1 and 3, and leaves the middle one open.
        EXPECT_EQ(layer.sheet, &sunSheet);
        // Turned about the 128-pixel frame's centre.
        EXPECT_EQ(std::make_tuple(layer.x, layer.y, layer.ox, layer.oy), std::make_tuple(36 + 64, 36 + 64, 0, 0));
    }
    EXPECT_EQ(std::make_pair(layers[0].frame, layers[2].frame), std::make_pair(1, 3));
    ASSERT_EQ(drawn.of("textCentered").size(), 1u);
    EXPECT_EQ(drawn.of("textCentered")[0].x, 36 + 120);
    EXPECT_EQ(drawn.of("textCentered")[0].y, 36 - 10);

    // Drops the star's calls, so the counts below belong to the station alone.
    drawn.calls.clear();
    Planet& station = planet(3);
    selected_planet = &station;
    Hud::leftClick = 0;
    draw_planet(&station, 100, 100);
    const std::vector<CanvasCall> names = drawn.of("textCentered");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(std::make_pair(names[0].x, names[0].y), std::make_pair(158, 90));
    EXPECT_EQ(names[0].text, "Alpha Base");
    const std::vector<CanvasCall> brackets = drawn.of("line");
    // Eight strokes of length 10 make two for each of the four corners. For a line the recorder
    // keeps the end point in w and h, so the differences give its length.
    ASSERT_EQ(brackets.size(), 8u);
    for (const CanvasCall& line : brackets) {
        EXPECT_EQ(std::abs(line.w - line.x) + std::abs(line.h - line.y), 10);
        EXPECT_EQ(line.colour, sf::Color(0, 160, 0));
    }
}

TEST_F(ScreenFixture, PlanetDrawingFarOffTheViewDoesNothing)
{
    // The pointer is 29 pixels right of and 50 below the first draw position, so the planet would
    // be under it if it were not cut off first. The unspent click at the end shows that the cut
    // comes before the click handling.
    GameScreen::mouseX = -100;
    GameScreen::mouseY = 150;
    Hud::leftClick = 1;
    Planet& station = planet(3);
    selected_planet = &station;
    draw_planet(&station, -129, 100);
    draw_planet(&station, 100, 544 + 129);
    EXPECT_TRUE(drawn.calls.empty());
    EXPECT_EQ(Hud::leftClick, 1);
}

TEST_F(ScreenFixture, PlanetDrawingPicksTheImageByKind)
{
    struct Row {
        std::int32_t kind;
        std::int32_t x;
        std::int32_t y;
        std::int32_t colour;
        const SpriteSheet* sheet;
        int frame;
        sf::Color tint;
    };
    // The image sheet follows the kind: 9 uses the starbase sheet, 1 and 4 the planet sheet, 12
    // the asteroid sheet. Colours 1 and 5 tint through the palette, while 0, 33 and -1 fall back
    // to white. The two kind 9 rows have different positions and also show different frames, 6 and
    // 1.
    const Row rows[] = {
        {9, 18 * 256 + 5, 1 * 256 + 5, 1, &starbaseSheet, 6, paletteColor(1)},
        {9, 3 * 256, 3 * 256, 0, &starbaseSheet, 1, sf::Color::White},
        {1, 0, 0, 5, &planetSheet, 6, paletteColor(5)},
        {4, 0, 0, 33, &planetSheet, 7, sf::Color::White},
        {12, 0, 0, -1, &asteroidSheet, 3, sf::Color::White},
    };
    for (const Row& row : rows) {
        drawn.calls.clear();
        Planet& shown = planet(row.kind);
        shown.x = row.x;
        shown.y = row.y;
        shown.colour = row.colour;
        draw_planet(&shown, 300, 300);
        const std::vector<CanvasCall> frames = drawn.of("tinted");
        ASSERT_EQ(frames.size(), 1u) << row.kind;
        EXPECT_EQ(frames[0].sheet, row.sheet);
        EXPECT_EQ(frames[0].frame, row.frame) << row.kind;
        EXPECT_EQ(frames[0].colour, row.tint) << row.kind;
    }
}

TEST_F(ScreenFixture, PlanetDrawingShowPlanetsPlacesVisiblePlanetsAroundThePlayer)
{
    Ship& player = ships[playerSlot];
    // The fractions check the rounding: 1000.7 and 500.2 must count as 1000 and 500, or the planet
    // would be a pixel off.
    player.px = 1000.7f;
    player.py = 500.2f;
    GameScreen::playerScreenX = 480;
    GameScreen::playerScreenY = 240;
    Planet& shown = planet(3);
    shown.x = 40;
    shown.y = 20;
    Planet& otherLayer = planet(3);
    otherLayer.visible = 2;
    Planet& noDetail = planet(0);
    Planet& far = planet(3);
    // Planet positions are in tiles of 32 pixels, so this one lies two million pixels out, far
    // beyond the view.
    far.x = 2000000 / 32;
    shown.next = &otherLayer;
    otherLayer.next = &noDetail;
    noDetail.next = &far;
    planets = &shown;
    show_planets();
    const std::vector<CanvasCall> frames = drawn.of("tinted");
    // Four planets are on the list and one picture is drawn. The one with visible 2, the one of
    // kind 0 and the distant one are passed over without ending the walk or drawing anything.
    ASSERT_EQ(frames.size(), 1u);
    // Tile 40 is pixel 1280, so x is 1280 - 1000 + 480 + 32 = 792; tile 20 is pixel 640, so y is
    // 640 - 500 + 240 + 32 = 412.
    EXPECT_EQ(std::make_pair(frames[0].x, frames[0].y), std::make_pair(1280 - 1000 + 480 + 32, 640 - 500 + 240 + 32));
}

// --- Mouse steering -------------------------------------------------------------------------

class MouseSteeringButtons : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Replaces the steering itself with a counter, so these tests check when steering is asked
        // for and not where the ship turns. The hook captures the fixture and is therefore cleared
        // in TearDown.
        InputHooks::steerToMouse = [this] { ++steered; };
        GameScreen::mouseX = 300;
        GameScreen::mouseY = 200;
    }
    void TearDown() override
    {
        InputHooks::steerToMouse = {};
        ScreenFixture::TearDown();
    }
    int steered = 0;
};

TEST_F(MouseSteeringButtons, HeldLeftButtonSteersOnceInsideTheView)
{
    // A hold count of 2 is what triggers the left button here. It is set back to 0 by the call, so
    // one hold steers once.
    mouse_hold_counter = 2;
    steer_on_mouse_button();
    EXPECT_EQ(steered, 1);
    EXPECT_EQ(mouse_hold_counter, 0);

    // Each entry breaks one condition: the pointer on the left edge, the pointer on the first row
    // below the view, and a ship state other than 0. The hold is used up in each case even though
    // no steering follows.
    for (const auto& [x, y, state] : {std::tuple{0, 200, 0}, std::tuple{300, 544, 0}, std::tuple{300, 200, 1}}) {
        GameScreen::mouseX = x;
        GameScreen::mouseY = y;
        ships[playerSlot].state = state;
        mouse_hold_counter = 2;
        steer_on_mouse_button();
        EXPECT_EQ(mouse_hold_counter, 0);
    }
    EXPECT_EQ(steered, 1);
}

TEST_F(MouseSteeringButtons, RightButtonSteersAwayFromShips)
{
    // One count is too few for the left button, so the steering here comes from the held right
    // button. It also cancels the pending click.
    mouse_hold_counter = 1;
    Hud::mouseState.rightHeld = 1;
    PlayerInput::pendingClick = 1;
    steer_on_mouse_button();
    EXPECT_EQ(steered, 1);
    EXPECT_EQ(PlayerInput::pendingClick, 0);

    // Over a ship neither button steers. Unlike in the test above, the hold count stays at 2, so
    // the hold is not used up.
    PlayerInput::shipHover = 1;
    steer_on_mouse_button();
    mouse_hold_counter = 2;
    steer_on_mouse_button();
    EXPECT_EQ(steered, 1);
    EXPECT_EQ(mouse_hold_counter, 2);
}

// --- Chat input line ------------------------------------------------------------------------

class ChatInputDrawing : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The baselines are measured up from this height: 566, 551 and 536 are 34, 49 and 64 above
        // 600.
        GameScreen::playerAreaHeight = 600;
        chatInputClear();
        input().inputState = 1;
    }
    void TearDown() override
    {
        // The input line is shared by the whole process, so text or an open state left behind
        // would show up in the next test.
        chatInputClear();
        input().inputState = 0;
        ScreenFixture::TearDown();
    }
    static CVAClient::ChatInputLine& input() { return CVAClient::chatInputLine(); }
    // Writes straight into the buffer and sets the cursor separately, so a test can pair any text
    // with any cursor, including one out of range. The copy stops at the buffer's size and adds no
    // terminator; bytes after the text keep what they held, which is zeros after a clear.
    void type(const std::string& text, int cursor)
    {
        std::memcpy(input().line.data(), text.data(), std::min<std::size_t>(text.size(), input().line.size()));
        input().cursor = cursor;
    }
    // The glyphs drawn as "text@x", in order.
    std::vector<std::string> glyphs() const
    {
        std::vector<std::string> out;
        for (const CanvasCall& call : drawn.of("text"))
            out.push_back(call.text + "@" + std::to_string(call.x));
        return out;
    }
};

TEST_F(ChatInputDrawing, BaselineByMode)
{
    // Modes 4 and 5 share the baselines of 2 and 1. The out-of-range modes -1 and 6 fall back to
    // the baseline of mode 3.
    const std::pair<int, int> rows[] = {{1, 566}, {2, 551}, {3, 536}, {4, 551}, {5, 566}, {-1, 536}, {6, 536}};
    for (const auto& [mode, baseline] : rows) {
        drawn.calls.clear();
        // The text is typed anew for each row, because modes 4 and 5 empty the line.
        type("x", 1);
        input().inputState = mode;
        show_input();
        ASSERT_FALSE(drawn.of("text").empty()) << mode;
        EXPECT_EQ(drawn.of("text").back().y, baseline) << mode;
        // In these two modes the call draws the line and then empties it, so the text is still
        // recorded although the buffer is blank afterwards.
        if (mode == 4 || mode == 5) {
            EXPECT_EQ(input().line[0], '\0');
            EXPECT_EQ(input().cursor, 0);
        }
    }
}

TEST_F(ChatInputDrawing, ClosedLineOnlyLeavesItsBreadcrumb)
{
    input().inputState = 0;
    type("Hi.", 3);
    show_input();
    EXPECT_TRUE(drawn.calls.empty());
    // The function name is noted before the closed line makes the call return, so it is set even
    // though nothing is drawn.
    EXPECT_STREQ(current_function, "show_input");
}

TEST_F(ChatInputDrawing, GlyphsAdvanceByTheirWidthsAndTheCursorBlinks)
{
    type("Hi.", 3);
    gameTick().phase = 14;
    show_input();
    // Each x is the previous one plus the width of that glyph: 8 for H, 4 for i and 4 for the dot,
    // which puts the cursor at 57.
    EXPECT_EQ(glyphs(), (std::vector<std::string>{"H@41", "i@49", ".@53", "_@57"}));
    for (const CanvasCall& call : drawn.of("text"))
        EXPECT_EQ(call.colour, sf::Color(100, 245, 100));

    drawn.calls.clear();
    gameTick().phase = 15;
    // Two things change at once. At phase 15 the cursor is not drawn, and state 0x80 puts a "#" at
    // 40 and starts the text at 50 instead of 41, with the same widths between the glyphs.
    ships[playerSlot].state = 0x80;
    show_input();
    EXPECT_EQ(glyphs(), (std::vector<std::string>{"#@40", "H@50", "i@58", ".@62"}));
}

TEST_F(ChatInputDrawing, LongLineScrollsToTheSixtyBytesBeforeTheCursor)
{
    type(std::string(80, 'a'), 80);
    show_input();
    const std::vector<std::string> shown = glyphs();
    // Sixty bytes and the cursor make 61 texts. Each "a" is 7 wide, so the last one is at 41 + 59
    // * 7 = 454 and the cursor at 461.
    ASSERT_EQ(shown.size(), 61u);
    EXPECT_EQ(shown.front(), "a@41");
    EXPECT_EQ(shown[59], "a@454");
    EXPECT_EQ(shown.back(), "_@461");
}

// A paste that filled the line leaves the cursor after its 200th byte: the
// sixty bytes before it are shown, the last one among them.
TEST_F(ChatInputDrawing, AFullPastedLineShowsItsLastByte)
{
    // The text fills the buffer completely and leaves no terminator in it, so drawing has to stop
    // at the buffer's size. The window covers bytes 140 to 199, and the "Z" is the last of them.
    type(std::string(199, 'a') + "Z", 200);
    show_input();
    const std::vector<std::string> shown = glyphs();
    ASSERT_EQ(shown.size(), 61u);
    EXPECT_EQ(shown[59].substr(0, 2), "Z@");
    EXPECT_EQ(shown.back().substr(0, 2), "_@");
}

TEST_F(ChatInputDrawing, AFullLineAndWildCursorsStayInsideTheBuffer)
{
    std::string full(200, 'b');
    // As a signed char this byte is negative, and the next one is a control character. Both must
    // be handled when glyph widths are looked up. They sit near the start of the line, where a
    // window that has not scrolled shows them.
    full[10] = static_cast<char>(0xE9);
    full[11] = 7;
    type(full, 200);
    // The cursors lie below the range, at its start, on both sides of the sixty-byte window, at
    // the end of the buffer and far past it. In each case the cursor mark still comes last and at
    // most sixty glyphs precede it.
    for (const int cursor : {-3, 0, 59, 60, 199, 200, 500}) {
        drawn.calls.clear();
        input().cursor = cursor;
        show_input();
        EXPECT_EQ(drawn.of("text").back().text, "_") << cursor;
        EXPECT_LE(drawn.of("text").size(), 61u) << cursor;
    }
}

} // namespace
