// Action rows and buff icons: selection, the level column, tooltips, the
// drop by click, borders and blinking.

#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/world/description_tables.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/palette.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "legacy_widget_support.h"
#include "support/world_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiMouseState;

// Base for the action row and buff tests, which feed a widget mouse states and read back the
// recorded drawing, the sent packages and the cursor's tooltip. A widget first fills its own
// tooltip and hands it to the cursor on a later update, so the cursor has to be reachable through
// the registry. Derived fixtures call this SetUp first and then add their record and widget.
// TearDown clears the globals that point into the fixture before its members are destroyed.
class LegacyWithCursor : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        cursor = new CVClient::GuiWidgetCursor(nullptr);
        root->addChild(cursor);
        widgetRegistry->cursor = cursor;
        // Starts from a fixed phase, because blinking icons and borders depend on it.
        blinkPhase = 1;
        selectedActionName.clear();
        Hud::rightClick = 0;
        take_outgoing_packages_for_testing();
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        playerActions = nullptr;
        // A row is destroyed after TearDown and lets go of bars that hold it, so the list is
        // emptied before the interface shuts down.
        CVAClient::Gui::ActionBars.clear();
        CVAClient::Gui::shutdown();
        selectedActionName.clear();
        ships[playerSlot].gid = 0;
        take_outgoing_packages_for_testing();
        WidgetTest::TearDown();
    }
    // The texts sent to the server.
    static std::vector<std::string> sentTexts()
    {
        std::vector<std::string> texts;
        for (const Package& package : take_outgoing_packages_for_testing())
            if (package.bytes.size() > 2)
                texts.emplace_back(package.bytes.begin() + 2, package.bytes.end());
        return texts;
    }

    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWidgetCursor* cursor = nullptr;
};

// --- Action rows ---------------------------------------------------------------------------------

class LegacyAction : public LegacyWithCursor {
protected:
    void SetUp() override
    {
        LegacyWithCursor::SetUp();
        scan.name = "Scan Ship";
        scan.type = 1;
        scan.cost = 5;
        scan.level = 25;
        playerActions = &scan;
        row = std::make_unique<CVClient::GuiWidgetAction>("Scan Ship", nullptr);
        // Widgets are updated and drawn at origin (100, 50), so the row's top is at 50 + 16 = 66.
        row->y = 16;
        row->setOnSelect([](const std::string& name) { selections.push_back(name); });
        // The list is static so that the callback can reach it without a capture. It therefore
        // survives from test to test and has to be emptied.
        selections.clear();
        // The newer interface with one action bar, which the chosen row reaches.
        CVAClient::Gui::initialize(guiHost);
        bar = CVAClient::Gui::create<CVAClient::GuiWindowActionBar>("LegacyActionTestBar", "");
        CVAClient::Gui::ActionBars = {bar};
    }
    // Runs one update and keeps the left event as the row leaves it, which shows whether the click
    // was consumed.
    void at(int x, int y, int leftEvent = 0, int rightEvent = 0)
    {
        GuiMouseState mouse = mouseAt(x, y, leftEvent);
        mouse.rightEvent = rightEvent;
        row->update(0.0f, &mouse, 100, 50);
        lastLeftEvent = mouse.leftEvent;
    }
    std::vector<CanvasCall> outlines() const { return calls("rect"); }

    PlayerAction scan;
    std::unique_ptr<CVClient::GuiWidgetAction> row;
    struct ActionTestHost final : CVAClient::GuiHost {
        sf::Vector2u getSize() const override { return {1024, 768}; }
        sf::Vector2i getMousePosition() const override { return {}; }
        bool isLeftButtonDown() const override { return false; }
    } guiHost;
    CVAClient::GuiWindowActionBar* bar = nullptr;
    int lastLeftEvent = 0;
    static inline std::vector<std::string> selections;
};

TEST_F(LegacyAction, ClickSelectsForAHundredAndTwentyDraws)
{
    // 78 is 12 below the row's top at 66 and already outside, while 70 is inside.
    at(110, 78, 1);
    EXPECT_EQ(row->getAction(), nullptr) << "the bottom edge is outside";
    at(110, 70, 1);
    EXPECT_EQ(row->getAction(), &scan);
    EXPECT_EQ(selectedActionName, "Scan Ship");
    EXPECT_EQ(row->rowState, 2);
    EXPECT_EQ(row->flash, 120);
    EXPECT_EQ(selections, std::vector<std::string>{"Scan Ship"});
    EXPECT_EQ(bar->getChosenActionRow(), row.get());
    EXPECT_EQ(lastLeftEvent, 1) << "the click is not consumed";

    // Moves the pointer away, so the outline in the loop comes from the selection and not from
    // hovering.
    at(500, 500);
    for (int n = 1; n <= 120; ++n) {
        drawn.clear();
        row->draw(0.0f, 100, 50);
        const auto rects = outlines();
        ASSERT_EQ(rects.size(), 1u) << n;
        EXPECT_EQ(rects[0].x, 100);
        EXPECT_EQ(rects[0].y, 65);
        EXPECT_EQ(rects[0].w, 250);
        EXPECT_EQ(rects[0].h, 11);
        EXPECT_EQ(rects[0].colour, sf::Color(colorPureYellow));
        // The name stays for 119 draws and is cleared by the 120th, which still draws the yellow
        // outline.
        EXPECT_EQ(selectedActionName.empty(), n == 120) << n;
    }
    // The draws only run the flash down. It takes an update to return the row to state 0, and
    // after that only hovering draws an outline, in green.
    at(500, 500);
    EXPECT_EQ(row->rowState, 0);
    drawn.clear();
    row->draw(0.0f, 100, 50);
    EXPECT_TRUE(outlines().empty());
    at(110, 70);
    drawn.clear();
    row->draw(0.0f, 100, 50);
    ASSERT_EQ(outlines().size(), 1u);
    EXPECT_EQ(outlines()[0].colour, sf::Color(colorPureGreen));
}

TEST_F(LegacyAction, ColumnsByKindCostAndLevel)
{
    row->draw(0.0f, 100, 50);
    const auto texts = calls("text");
    // Kind, cost and name are drawn in that order. The level column goes through textCenteredIn
    // and is not counted here.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Psi");
    EXPECT_EQ(texts[0].x, 105);
    EXPECT_EQ(texts[0].y, 66);
    EXPECT_EQ(texts[0].colour, sf::Color(colorWhite));
    EXPECT_EQ(texts[1].text, "5");
    EXPECT_EQ(texts[1].x, 355);
    EXPECT_EQ(texts[1].colour, sf::Color(colorPink));
    EXPECT_EQ(texts[2].text, "Scan Ship");
    EXPECT_EQ(texts[2].x, 145);

    // Type 2 shows its cost, or dashes in white when it is 0. Type 3 shows dashes even with a cost
    // of 9, and types 0 and 4 draw the name alone.
    const struct {
        int type, cost;
        std::vector<std::string> texts;
        sf::Color costColour;
    } kinds[] = {{2, 0, {"Man", "---", "Scan Ship"}, colorWhite},
                 {2, 4, {"Man", "4", "Scan Ship"}, colorSoftBlue},
                 {3, 9, {"Act", "---", "Scan Ship"}, colorWhite},
                 {0, 9, {"Scan Ship"}, colorWhite},
                 {4, -1, {"Scan Ship"}, colorWhite}};
    for (const auto& k : kinds) {
        drawn.clear();
        scan.type = k.type;
        scan.cost = k.cost;
        row->draw(0.0f, 100, 50);
        std::vector<std::string> shown;
        for (const auto& call : calls("text"))
            shown.push_back(call.text);
        EXPECT_EQ(shown, k.texts) << k.type;
        if (k.texts.size() == 3) {
            EXPECT_EQ(calls("text")[1].colour, k.costColour) << k.type;
        }
    }

    // The last digit is shown, with C before it for 15 and 20 and S for 25 and 30. A full ten
    // closes its group, so 10 reads 0 and 20 reads C0. Values outside 0 to 30 draw no column.
    const std::pair<int, const char*> levels[] = {{0, "--"}, {7, "7"},  {10, "0"},  {15, "C5"}, {20, "C0"},
                                                  {25, "S5"}, {30, "S0"}, {31, ""}, {-1, ""}};
    for (const auto& [level, text] : levels) {
        drawn.clear();
        scan.level = level;
        row->draw(0.0f, 100, 50);
        const auto column = calls("textCenteredIn");
        if (std::string(text).empty()) {
            EXPECT_TRUE(column.empty()) << level;
            continue;
        }
        ASSERT_EQ(column.size(), 1u) << level;
        EXPECT_EQ(column[0].text, text);
        EXPECT_EQ(column[0].x, 410);
        EXPECT_EQ(column[0].y, 66);
        EXPECT_EQ(column[0].w, 5);
    }

    // The column shows the action's own level from the server, not the key
    // the action is bound to.
    scan.level = 0;
    // If the column used the hotkey, 25 would read S5. Level 0 has to give the dashes.
    scan.hotkey = 25;
    drawn.clear();
    row->draw(0.0f, 100, 50);
    ASSERT_EQ(calls("textCenteredIn").size(), 1u);
    EXPECT_EQ(calls("textCenteredIn")[0].text, "--");
    scan.hotkey = 0;
}

TEST_F(LegacyAction, DescriptionTooltipAndRightClick)
{
    setActionDescriptionForTesting("Scan Ship", "Looks a ship over.");
    // The first hover only fills the row's own tooltip. The cursor takes it on the second.
    at(110, 70);
    EXPECT_EQ(row->tooltip->text, "Looks a ship over.");
    EXPECT_EQ(row->tooltip->delay, 50);
    EXPECT_NE(cursor->tooltip, row->tooltip);
    at(110, 70);
    EXPECT_EQ(cursor->tooltip, row->tooltip);

    // A right click raises the shared flag and also runs the select callback, with no left event.
    at(110, 70, 0, 1);
    EXPECT_EQ(Hud::rightClick, 1);
    EXPECT_EQ(selections, std::vector<std::string>{"Scan Ship"});
}

TEST_F(LegacyAction, OnlyTheFirstRecordOfTheNameCounts)
{
    // Copied before scan.next is set. Copied afterwards, the twin would point at itself and the
    // list would never end.
    PlayerAction twin = scan;
    twin.cost = 77;
    scan.next = &twin;
    at(110, 70, 1);
    EXPECT_EQ(row->getAction(), &scan);
    row->draw(0.0f, 100, 50);
    EXPECT_EQ(calls("text")[1].text, "5");

    // With no list a new row finds no record: it draws nothing, and its click leaves the bar's
    // choice alone.
    playerActions = nullptr;
    drawn.clear();
    auto other = std::make_unique<CVClient::GuiWidgetAction>("Scan Ship", nullptr);
    GuiMouseState mouse = mouseAt(110, 70, 1);
    other->update(0.0f, &mouse, 100, 50);
    other->draw(0.0f, 100, 50);
    EXPECT_EQ(other->getAction(), nullptr);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(bar->getChosenActionRow(), row.get());
    // Setting no action empties the bar even though it holds the other row, unlike destroying a
    // row, which frees only a bar that holds that row.
    other->setAction(nullptr);
    EXPECT_EQ(bar->getChosenActionRow(), nullptr);
}

TEST_F(LegacyAction, ARowThatGoesFreesOnlyTheBarsThatHoldIt)
{
    scan.next = nullptr;
    auto other = std::make_unique<CVClient::GuiWidgetAction>("Scan Ship", nullptr);
    // Puts this row's top at 90, so the click at 94 hits it and not the first row.
    other->y = 40;
    at(110, 70, 1);
    GuiMouseState mouse = mouseAt(110, 94, 1);
    other->update(0.0f, &mouse, 100, 50);
    ASSERT_EQ(other->getAction(), &scan);
    ASSERT_EQ(bar->getChosenActionRow(), other.get());

    // The bar has moved on to the second row, so destroying the first must leave it alone.
    row.reset();
    EXPECT_EQ(bar->getChosenActionRow(), other.get()) << "the row the player chose last stays chosen";
    other.reset();
    EXPECT_EQ(bar->getChosenActionRow(), nullptr);
}

// --- Buffs ------------------------------------------------------------------------------------------

class LegacyBuff : public LegacyWithCursor {
protected:
    void SetUp() override
    {
        LegacyWithCursor::SetUp();
        // At scale 100 a frame size of 32 gives an icon 32 wide and high.
        sheet.frameSize = 32;
        buff.name = "SHIELD BOOST";
        buff.img_id = 4;
        buff.psi_id = 5;
        buff.curse = 0;
        buff.caster_gid = 41;
        // 3600 + 120 + 5 seconds, shown as 1h 2min 5secs.
        buff.time = 3725;
        // Matches caster_gid, so the player counts as the caster of this buff.
        ships[playerSlot].gid = 41;
        // The buff's name is in capitals, but its description is stored under the title-case form,
        // which the tooltip also shows. The drop command sends the name unchanged.
        setActionDescriptionForTesting("Shield Boost", "Raises shields.");
        icon = std::make_unique<CVClient::GuiWidgetBuf>(&sheet, 100, &buff);
    }
    void at(int x, int y, int leftEvent = 0)
    {
        GuiMouseState mouse = mouseAt(x, y, leftEvent);
        icon->update(0.0f, &mouse, 200, 100);
        lastLeftEvent = mouse.leftEvent;
    }

    SpriteSheet sheet;
    ShipBuf buff;
    // Declared after the buff it points at, so it is destroyed first.
    std::unique_ptr<CVClient::GuiWidgetBuf> icon;
    int lastLeftEvent = 0;
};

TEST_F(LegacyBuff, FirstHoverComposesTheTooltipThenTheCursorTakesIt)
{
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    // Composes the text and starts the countdown at the full delay. The cursor takes the tooltip
    // only on the next update.
    at(210, 110);
    EXPECT_EQ(icon->description, "Raises shields.");
    EXPECT_EQ(icon->tooltip->text, "Shield Boost \nRaises shields.  \n[1h 2min 5secs]");
    EXPECT_EQ(icon->tooltip->delay, 10);
    EXPECT_EQ(icon->tooltip->countdown, 10);
    EXPECT_NE(cursor->tooltip, icon->tooltip);
    at(210, 110);
    EXPECT_EQ(cursor->tooltip, icon->tooltip);

    // While held the shown time follows the buff.
    buff.time = 65;
    // 65 seconds leave no hours, so that part is dropped from the text.
    at(210, 110);
    EXPECT_EQ(cursor->tooltip->text, "Shield Boost \nRaises shields.  \n[1min 5secs]");
}

TEST_F(LegacyBuff, ReleaseOverADroppableLargeIconDropsIt)
{
    // Only the first case drops. Each of the others changes one thing: a small frame, a curse, x
    // 232 just past the right edge at 200 + 32, and event 1 instead of 2.
    const struct {
        int frameSize, curse, x, leftEvent;
        bool dropped;
    } cases[] = {{32, 0, 210, 2, true},  {16, 0, 210, 2, false}, {32, 1, 210, 2, false},
                 {32, 0, 232, 2, false}, {32, 0, 210, 1, false}};
    for (const auto& c : cases) {
        sheet.frameSize = c.frameSize;
        buff.curse = c.curse;
        buff.time = 3725;
        // The size is worked out when the icon is built, so a new frame size needs a new icon.
        icon = std::make_unique<CVClient::GuiWidgetBuf>(&sheet, 100, &buff);
        at(c.x, 110, c.leftEvent);
        const auto sent = sentTexts();
        if (c.dropped) {
            EXPECT_EQ(sent, std::vector<std::string>{"/DROPBUF SHIELD BOOST"});
            // The drop cuts the remaining time to 1 and leaves the buff record in place. That is
            // why each case sets the time again.
            EXPECT_EQ(buff.time, 1);
        } else {
            EXPECT_TRUE(sent.empty()) << c.frameSize << " " << c.curse << " " << c.x;
            EXPECT_EQ(buff.time, 3725);
        }
        EXPECT_EQ(lastLeftEvent, c.leftEvent) << "the click is left for others";
    }
}

TEST_F(LegacyBuff, NamesAreArgumentsNeverFormats)
{
    // Percent signs and colour-like codes must arrive unchanged. With "/DROPBUF " the long name
    // makes 309 characters, more than one length byte can count.
    for (const std::string& name : std::vector<std::string>{"%s%n", "#4#", std::string(300, 'A')}) {
        buff.name = name;
        icon = std::make_unique<CVClient::GuiWidgetBuf>(&sheet, 100, &buff);
        at(210, 110, 2);
        // A text past the wire's limit is refused by the sender.
        const auto expected =
            name.size() < 200 ? std::vector<std::string>{"/DROPBUF " + name} : std::vector<std::string>{};
        // The 200 above only separates the short names from the long one. It is not the wire's
        // limit.
        EXPECT_EQ(sentTexts(), expected);
    }
}

TEST_F(LegacyBuff, BordersByDroppingAuraAndCaster)
{
    // A buff that can be dropped is green if the player cast it and blue if another did, and an
    // aura is brown. A curse is brown from the player and crimson from others.
    const struct {
        int curse, type, caster;
        std::string name;
        int phase;
        std::vector<sf::Color> borders;
    } cases[] = {
        {0, 5, 41, "SHIELD BOOST", 1, {colorGreen}},
        {0, 5, 7, "SHIELD BOOST", 1, {colorBlue}},
        {0, 2000, 41, "SHIELD BOOST", 1, {colorBrown}},
        {1, 5, 41, "SHIELD BOOST", 1, {colorBrown}},
        {1, 5, 7, "SHIELD BOOST", 1, {colorCrimson}},
        {1, 5, 7, "PvP", 2, {colorCrimson, colorPaleYellow}},
        {1, 5, 7, "PVP", 3, {colorCrimson}},
    };
    for (const auto& c : cases) {
        drawn.clear();
        buff.curse = c.curse;
        buff.psi_id = c.type;
        buff.caster_gid = c.caster;
        buff.name = c.name;
        // Blinking follows the world's phase, so the world is stepped until it reaches the one
        // this case needs.
        ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(c.phase));
        icon->draw(0.0f, 200, 100);
        const auto icons = calls("scaledTinted");
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].frame, 4);
        EXPECT_EQ(icons[0].x, 199);
        EXPECT_EQ(icons[0].y, 98);
        // This is the scale given to the constructor, not the icon's width of 32.
        EXPECT_EQ(icons[0].w, 100);
        EXPECT_EQ(icons[0].colour, sf::Color(255, 255, 255, 125));
        std::vector<sf::Color> borders;
        // All boxes share one place and size, so the pale yellow one, drawn second in phase 2,
        // covers the crimson one.
        for (const auto& box : calls("box")) {
            EXPECT_EQ(box.x, 199);
            EXPECT_EQ(box.y, 99);
            EXPECT_EQ(box.w, 31);
            EXPECT_FALSE(box.filled);
            borders.push_back(box.colour);
        }
        EXPECT_EQ(borders, c.borders) << c.curse << " " << c.type << " " << c.caster << " " << c.name;
    }
}

TEST_F(LegacyBuff, EndingBuffsBlinkAurasNever)
{
    // Blinking starts below 10 seconds: at 9 the icon is missing in phase 1 but its border stays,
    // while at 10 it is drawn. Type 2000 does not blink and 1999 still does. Type 0, or no time
    // left, draws neither icon nor border.
    const struct {
        int type, seconds, phase;
        bool icon, border;
    } cases[] = {{5, 9, 1, false, true},   {5, 9, 2, true, true},    {5, 10, 1, true, true},
                 {2000, 9, 1, true, true}, {5, 0, 2, false, false},  {5, -4, 2, false, false},
                 {0, 100, 2, false, false}, {1999, 9, 1, false, true}};
    for (const auto& c : cases) {
        drawn.clear();
        buff.psi_id = c.type;
        buff.time = c.seconds;
        ASSERT_TRUE(testsupport::stepWorldToBlinkPhase(c.phase));
        icon->draw(0.0f, 200, 100);
        EXPECT_EQ(calls("scaledTinted").size(), c.icon ? 1u : 0u) << c.type << " " << c.seconds << " " << c.phase;
        EXPECT_EQ(calls("box").size(), c.border ? 1u : 0u) << c.type << " " << c.seconds;
    }
    // The last case leaves a buff that still draws a border, so an empty canvas comes from the
    // missing sheet.
    CVClient::GuiWidgetBuf noSheet(nullptr, 100, &buff);
    CVClient::GuiWidgetBuf noScale(&sheet, 0, &buff);
    EXPECT_EQ(noScale.w, 0);
    drawn.clear();
    noSheet.draw(0.0f, 200, 100);
    // A release on the icon's own corner. With a scale of 0 the icon has no area, so it cannot be
    // hit and sends no drop.
    GuiMouseState mouse = mouseAt(200, 100, 2);
    noScale.update(0.0f, &mouse, 200, 100);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(sentTexts().empty());
}

TEST_F(LegacyBuff, DrawRecomposesWithTheDescriptionLineWhileHeld)
{
    // An empty description separates the two ways of composing: the update leaves its line out,
    // and the draw keeps it as a line of two spaces.
    setActionDescriptionForTesting("Shield Boost", "");
    at(210, 110);
    // The second hover hands the tooltip to the cursor, so it is held when the draw composes it
    // again.
    at(210, 110);
    ASSERT_EQ(cursor->tooltip, icon->tooltip);
    EXPECT_EQ(icon->tooltip->text, "Shield Boost \n[1h 2min 5secs]");
    icon->draw(0.0f, 200, 100);
    EXPECT_EQ(cursor->tooltip->text, "Shield Boost \n  \n[1h 2min 5secs]");
}

} // namespace
