// Picture widgets: images, the portrait, the cursor, the ship view and the
// gauges.

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/screen_shared.h"
#include "client/world/world.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;

class LegacyImage : public legacytest::WidgetTest {
protected:
    // The tests point these globals at local objects, and a failed ASSERT returns before a test
    // can reset them itself. Clearing them here keeps the next test from reading an object that no
    // longer exists.
    void TearDown() override
    {
        graphic_portrait = nullptr;
        graphic_text = nullptr;
        blockingMode = 0;
        label_toggle = 0;
        hoveredItem = nullptr;
        WidgetTest::TearDown();
    }
    SpriteSheet sheet;
};

TEST_F(LegacyImage, TintedScaledImageLeavesItsOwnPositionOut)
{
    CVClient::GuiWidgetImage image(10, 20, 30, 30, &sheet, 3, true, nullptr);
    EXPECT_EQ(image.tint, sf::Color(paletteColor(0)));
    GuiMouseState mouse = mouseAt(500, 500);
    image.update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(image.hovered, 0);
    // The far corner of the image: 100 + 10 + 30 = 140 across and 100 + 20 + 30 = 150 down. A
    // pointer exactly on the right and bottom edge still counts as hovering.
    mouse = mouseAt(140, 150);
    image.update(0.0f, &mouse, 100, 100);
    EXPECT_EQ(image.hovered, 1) << "ends included";

    image.draw(0.0f, 100, 100);
    ASSERT_EQ(calls("frame").size(), 1u);
    // The plain draw adds the image's own x to the offset: 100 + 10 = 110. The scaled draw below
    // does not.
    EXPECT_EQ(calls("frame")[0].x, 110);

    drawn.clear();
    image.setTinted();
    image.setTintIndex(40);
    image.setScale128();
    image.setBorder(colorGold);
    image.draw(0.0f, 100, 100);
    const auto scaled = calls("scaledRotated");
    ASSERT_EQ(scaled.size(), 1u);
    // Scaled and tinted, the picture lands on the bare offset of 100, 100, while the first outline
    // keeps the image's own 10 and 20 and sits at 110, 120. Moving one to match the other changes
    // what is on screen.
    EXPECT_EQ(scaled[0].x, 100);
    EXPECT_EQ(scaled[0].y, 100);
    EXPECT_EQ(scaled[0].w, 128);
    EXPECT_EQ(scaled[0].colour, sf::Color::White);
    const auto outlines = calls("rect");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].x, 110);
    EXPECT_EQ(outlines[0].y, 120);
    EXPECT_EQ(outlines[0].colour, sf::Color(colorBlue));
    EXPECT_EQ(outlines[1].colour, sf::Color(colorGold));

    // Built without a size and without a sheet, the image must fall back to 0 by 0 instead of
    // asking the null sheet for its dimensions.
    CVClient::GuiWidgetImage whole(0, 0, nullptr, 1, false, nullptr);
    EXPECT_EQ(whole.w, 0);
    EXPECT_EQ(whole.h, 0);
}

TEST_F(LegacyImage, PortraitFollowsTheWatchedNumberAndTakesClicks)
{
    CVAClient::AssetImageCollection portraits;
    SpriteSheet* pictures[21];
    for (std::uint32_t i = 0; i < 21; ++i)
        portraits.sheets[i] = pictures[i] = new SpriteSheet; // owned by the collection
    graphic_portrait = &portraits;

    int watched = 0;
    CVClient::GuiWidgetImageWatch portrait(0, 0, 40, 40, nullptr, 1, false, nullptr, &watched);
    portrait.portraitMode = true;
    // Hidden on purpose: the sheet has to follow the watched number even while the portrait is not
    // shown.
    portrait.visible = false;
    // Numbers count from one and sheets from zero, so 5 gives sheet 4 and 1 gives sheet 0. The
    // values 0, -1 and 2147483647 have no sheet of their own and fall back to the last one, 20.
    // The frame stays 1 throughout.
    for (const auto& [value, index] : {std::pair{0, 20}, {21, 20}, {5, 4}, {-1, 20}, {2147483647, 20}, {1, 0}}) {
        watched = value;
        GuiMouseState mouse = mouseAt(500, 500);
        portrait.update(0.0f, &mouse, 0, 0);
        EXPECT_EQ(portrait.sheet, pictures[index]) << value;
        EXPECT_EQ(portrait.frame, 1);
    }

    // Static so that the lambda below can reach it without a capture; cleared first because a
    // static keeps its contents if the test is repeated in one run.
    static std::vector<int> clicks;
    clicks.clear();
    portrait.visible = true;
    portrait.onClick = [](int value) { clicks.push_back(value); };
    // A leftEvent of 1 is the press and 2 the release. The setting picks which one counts as the
    // click: the other passes through unchanged and silent, while the chosen one is set to 0 so
    // that no later widget acts on it, and plays one sound.
    for (const bool onRelease : {true, false}) {
        CVAClient::Settings::client::guiOnButtonRelease.set(onRelease);
        sounds.clear();
        GuiMouseState other = mouseAt(10, 10, onRelease ? 1 : 2);
        portrait.update(0.0f, &other, 0, 0);
        EXPECT_EQ(other.leftEvent, onRelease ? 1 : 2);
        GuiMouseState click = mouseAt(10, 10, onRelease ? 2 : 1);
        portrait.update(0.0f, &click, 0, 0);
        EXPECT_EQ(click.leftEvent, 0);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0], (std::vector<double>{10, 0, 0}));
    }
    // The callback gets -1 both times, although the watched number is still 1 from the last row
    // above.
    EXPECT_EQ(clicks, (std::vector<int>{-1, -1}));

    // With no number to watch, update must not read through the null pointer and leaves the frame
    // at 7.
    CVClient::GuiWidgetImageWatch unwatched(0, 0, 40, 40, nullptr, 7, false, nullptr, nullptr);
    GuiMouseState mouse = mouseAt(10, 10);
    unwatched.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(unwatched.frame, 7);
}

TEST_F(LegacyImage, CursorDrawsTheCarriedItemOrItsFrame)
{
    SpriteSheet items;
    SpriteSheet pointers;
    // Set only while the cursor is built. The draw below still uses this sheet after the global is
    // null again, so the constructor keeps its own pointer to it.
    graphic_object = &items;
    CVClient::GuiWidgetCursor cursor(&pointers);
    graphic_object = nullptr;
    GuiMouseState mouse = mouseAt(300, 200);
    cursor.update(0.0f, &mouse, 0, 0);

    cursor.setItemIcon(9, colorGold);
    cursor.draw(0.0f, 0, 0);
    auto pictures = calls("tinted");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].sheet, &items);
    EXPECT_EQ(pictures[0].frame, 9);
    // The carried item is drawn 15 up and to the left of the pointer: 300 - 15 = 285 and 200 - 15
    // = 185.
    EXPECT_EQ(pictures[0].x, 285);
    EXPECT_EQ(pictures[0].y, 185);

    // Choosing a cursor mode ends the drawing of the carried item. Mode 4 draws two pictures,
    // frame 2 first and frame 4 over it, the latter shifted by 10 instead of 15.
    cursor.applyCursorMode(4, colorWhite);
    drawn.clear();
    cursor.draw(0.0f, 0, 0);
    pictures = calls("tinted");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].frame, 2);
    EXPECT_EQ(pictures[1].frame, 4);
    EXPECT_EQ(pictures[1].x, 290);
    EXPECT_EQ(pictures[1].y, 190);
    cursor.applyCursorMode(1, colorWhite);
    cursor.applyCursorMode(3, colorWhite);
    cursor.reset();
    EXPECT_EQ(cursor.cursorFrame, 1);

    // With neither a pointer sheet nor an item sheet, a cursor that was told to carry an item
    // draws nothing at all.
    CVClient::GuiWidgetCursor bare(nullptr);
    bare.itemSheet = nullptr;
    bare.setItemIcon(9, colorGold);
    drawn.clear();
    bare.draw(0.0f, 0, 0);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(LegacyImage, ShipViewDrawsACrawlingHullItsCrawlFrame)
{
    // A crawling hull (style 2) whose picture number is at most 128 draws
    // the ship's crawl frame at the view's corner, in the hull colour.
    CVAClient::AssetImageCollection crawls;
    SpriteSheet* picture = crawls.sheets[3] = new SpriteSheet;
    crawls.sheets[0] = new SpriteSheet;
    crawls.sheets[1] = new SpriteSheet;
    crawls.sheets[2] = new SpriteSheet;
    graphic_crawl = &crawls;
    Ship& ship = ships[1];
    ItemStructure hull;
    hull.num2 = 2;
    hull.num3 = 3;
    // The highest picture number that still takes the crawl frame, so this row sits right on the
    // limit.
    hull.num4 = 128;
    ship.gid = 41;
    ship.heading = 1;
    ship.paint_primary = 5;
    ship.hull_item = &hull;
    CVClient::GuiWidgetDrawShip view(59, 65);
    view.draw(0.0f, 10, 20);
    // Both globals are reset before the first ASSERT, which may leave the test early. TearDown
    // does not clear graphic_crawl, and the ship holds a pointer to the local hull.
    graphic_crawl = nullptr;
    ship = Ship{};

    const auto frames = calls("tinted");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].sheet, picture);
    // The view's own corner plus the draw offset: 59 + 10 = 69 and 65 + 20 = 85.
    EXPECT_EQ(std::make_pair(frames[0].x, frames[0].y), std::make_pair(69, 85));
    EXPECT_EQ(frames[0].colour, paletteColor(5));
}

TEST_F(LegacyImage, ShipViewPublishesHullAndDriveAndTakesHullClicks)
{
    Ship& ship = ships[1];
    ItemStructure hull;
    ItemStructure drive;
    ship.gid = 41;
    ship.hull_item = &hull;
    ship.drive_item = &drive;
    CVClient::GuiWidgetDrawShip view(59, 65);
    ItemStructure other;

    // Two points inside the view and one outside. At the same x, a y of 80 falls on the hull and
    // 100 on the drive; an x of 120 is past the view and clears the hovered item.
    const struct {
        int x, y;
        ItemStructure* expected;
    } rows[] = {{80, 80, &hull}, {80, 100, &drive}, {120, 80, nullptr}};
    for (const auto& r : rows) {
        // The draw reads the pointer from GameScreen, not from a mouse state, so these must be set
        // before each call.
        GameScreen::mouseX = r.x;
        GameScreen::mouseY = r.y;
        view.draw(0.0f, 0, 0);
        EXPECT_EQ(hoveredItem, r.expected) << r.x << "," << r.y;
    }
    // The pointer is still outside from the last row, and the view has already cleared its item
    // there. A further draw must leave an item published by someone else alone.
    hoveredItem = &other;
    view.draw(0.0f, 0, 0);
    EXPECT_EQ(hoveredItem, &other) << "cleared once";

    static int hullClicks = 0;
    hullClicks = 0;
    view.onHullClick = [](CVClient::GuiWidgetDrawShip*, GuiMouseState*) { ++hullClicks; };
    GameScreen::mouseX = 80;
    GameScreen::mouseY = 80;
    // The click needs both sources to agree: GameScreen says what lies under the pointer, and the
    // mouse state carries the press.
    GuiMouseState mouse = mouseAt(80, 80, 1);
    view.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(hullClicks, 1);
    EXPECT_EQ(mouse.leftEvent, 0);
    GameScreen::mouseY = 100;
    mouse = mouseAt(80, 100, 1);
    view.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(mouse.leftEvent, 0) << "consumed without a callback";

    // Slots for which the view has no ship to show, among them a negative one and a very large
    // one, must end the draw before anything reaches the screen.
    for (const int slot : {0, -1, 5000}) {
        drawn.clear();
        view.slot = slot;
        view.draw(0.0f, 0, 0);
        EXPECT_TRUE(drawn.empty()) << slot;
    }
    // The ship points at the local hull and drive, and hoveredItem may point at a local too, so
    // both are cleared before these go out of scope.
    ships[1] = Ship{};
    hoveredItem = nullptr;
}

TEST_F(LegacyImage, GaugeLabels)
{
    // Kinds 102 and 103 show a percentage, 104 has no label, and the others here show current and
    // maximum. Percentages are cut, not rounded: 1 of 3 gives 33. A maximum of 0 gives 0% without
    // dividing, and 2147483647 of 2, which would be far beyond an int, is held at 2147483647.
    const struct {
        int kind, current, maximum;
        std::string label;
    } rows[] = {{101, 30, 40, "Shields [30/40]"}, {102, 1, 3, "[33%]"},          {102, 0, 0, "[0%]"},
                {103, 50, 200, "Power [25%]"},    {105, 3, 9, "Psi [3/9]"},      {124, 3, 9, "Crew [3/9]"},
                {126, 3, 9, "Hull [3/9]"},        {104, 3, 9, ""},               {103, 2147483647, 2, "Power [2147483647%]"}};
    for (const auto& r : rows)
        EXPECT_EQ(CVClient::gaugeLabel(r.kind, r.current, r.maximum), r.label) << r.kind;
}

TEST_F(LegacyImage, GaugeFillsHidesAndLabels)
{
    SpriteSheet font;
    font.width = 8;
    graphic_text = &font;
    int maximum = 200;
    int current = 50;
    CVClient::GuiWidgetIconBar gauge(103, &maximum, &current, colorGaugeGreen);
    // Sets the watched value, draws, and returns the width of the first rectangle, which is the
    // fill. It gives -1 if none was drawn, so a missing bar can be told from a bar of width 0.
    auto fillOf = [&](int cur) {
        drawn.clear();
        current = cur;
        gauge.draw(0.0f, 900, 200);
        const auto rects = calls("rect");
        return rects.empty() ? -1 : rects[0].w;
    };
    // The full bar is 47 wide, and a quarter of it is 11.75, cut to 11. By the same sum 1 of 200
    // would vanish, so a non-zero value is raised to a width of 1, and an oversized one stops at
    // 47.
    EXPECT_EQ(fillOf(50), 11);
    const auto bar = calls("rect")[0];
    EXPECT_EQ(bar.x, 912);
    EXPECT_EQ(bar.y, 200);
    EXPECT_EQ(bar.h, 8);
    EXPECT_TRUE(bar.filled);
    EXPECT_TRUE(calls("text").empty()) << "no label without hover or the toggle";
    EXPECT_EQ(fillOf(1), 1);
    EXPECT_EQ(fillOf(0), 0);
    EXPECT_EQ(fillOf(-50), 1) << "a non-zero value shows, inside the box";
    EXPECT_EQ(fillOf(2147483647), 47);

    current = 50;
    // Inside the bar, so update marks the gauge as hovered. The next draw then adds an outline,
    // which starts 2 to the left of the fill, and the label.
    GuiMouseState mouse = mouseAt(920, 204);
    gauge.update(0.0f, &mouse, 900, 200);
    EXPECT_EQ(gauge.barState, 1);
    drawn.clear();
    gauge.draw(0.0f, 900, 200);
    const auto rects = calls("rect");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].x, 910);
    EXPECT_EQ(rects[1].w, 52);
    EXPECT_EQ(rects[1].h, 9);
    EXPECT_EQ(rects[1].colour, sf::Color(colorSalmon));
    const auto label = calls("text");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, "Power [25%]");
    // The label is aligned by its right end, which stays 12 to the left of the gauge's x of 900
    // however long the text is.
    EXPECT_EQ(label[0].x + text_width(label[0].text), 888);

    mouse = mouseAt(500, 500);
    gauge.update(0.0f, &mouse, 900, 200);
    // The pointer is away now, so the label can only come from the toggle.
    label_toggle = 1;
    drawn.clear();
    gauge.draw(0.0f, 900, 200);
    EXPECT_EQ(calls("text").size(), 1u);
    label_toggle = 0;

    // An empty gauge with a maximum of 128 hides itself, whereas 0 of 200 above still drew a bar.
    // The draw call itself switches visible off and on again, so it has to keep running while the
    // gauge is hidden.
    maximum = 128;
    current = 0;
    drawn.clear();
    gauge.draw(0.0f, 900, 200);
    EXPECT_FALSE(gauge.visible);
    EXPECT_TRUE(drawn.empty());
    current = 5;
    gauge.draw(0.0f, 900, 200);
    EXPECT_TRUE(gauge.visible);

    // The value is still 5 here, so it is the maximum of 0 in one round and the blocking mode in
    // the other that keeps the gauge from drawing.
    for (const auto& [max, blocking] : {std::pair{0, 0}, {200, 1}}) {
        maximum = max;
        blockingMode = blocking;
        drawn.clear();
        gauge.draw(0.0f, 900, 200);
        EXPECT_TRUE(drawn.empty());
    }
    blockingMode = 0;
    // Nothing is checked after this draw; with a negative maximum it only has to return.
    maximum = -10;
    current = 0;
    gauge.draw(0.0f, 900, 200);
    CVClient::GuiWidgetIconBar unwatched(101, nullptr, nullptr, colorGaugeGreen);
    drawn.clear();
    unwatched.draw(0.0f, 0, 0);
    EXPECT_TRUE(drawn.empty());
}

} // namespace
