// The trade and crafting segments through the dispatcher: the trade window,
// the combine positions in every crafting screen, the panels' items, chance
// and rate lines, and the explanation texts.

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wire = testsupport::wire;
using gametest::hasText;
using gametest::LogRecorder;

namespace {

// Each entry is a 32-bit id and a 16-bit quantity, 6 bytes in all. Ids and quantities rise
// together: (300, 9) gives 300:1 up to 308:9 in 54 bytes. A first id of 0 makes every id 0, which
// stands for empty positions, although the quantities still run from 1.
std::string craftingEntries(int firstId, int count)
{
    std::string data;
    for (int n = 0; n < count; ++n)
        data += wire::u32(firstId == 0 ? 0 : static_cast<std::uint32_t>(firstId + n)) + wire::u16(n + 1);
    return data;
}

// Gives the colour as readable text for failure messages; the alpha value is left out and so is
// not checked.
std::string colourOf(const sf::Color& colour)
{
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

// Adds a window manager and the empty trade and combine state to the ship world. The helpers build
// widgets and register them by name, since the dispatcher looks up its targets by name; a test
// creates just the screens it wants to see changed.
class CraftingSegments : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        // Starts without item records, so a test can tell from a null list that a refused segment
        // created none.
        free_records(item_list);
        root = registry->root;
        manager = new CVClient::GuiWindowManager(root);
        // The manager is hung into the widget tree and also made known to the registry, where the
        // trade segment needs it to open its window.
        root->addChild(manager);
        registry->windowManager = manager;
        item_exchange_mode = 0;
        combine_items.fill(nullptr);
        combine_quantities.fill(0);
        trade_own = TradeSide();
        trade_partner = TradeSide();
    }
    void TearDown() override
    {
        // The base tear-down runs while the item records still exist. The combine and trade arrays
        // hold item pointers, so they are emptied before free_records takes the records away.
        ShipWorldFixture::TearDown();
        combine_items.fill(nullptr);
        trade_own = TradeSide();
        trade_partner = TradeSide();
        free_records(item_list);
    }

    // The kind says which screen the slots belong to, and the name is what the dispatcher searches
    // for. Columns times rows gives the number of slots, and so how many positions the screen can
    // show.
    CVClient::GuiWidgetItemSlotCollection* collection(int kind, int columns, int rows, const std::string& name)
    {
        auto* slots = new CVClient::GuiWidgetItemSlotCollection(&frames, &frames, 0, 0, columns, rows, kind, 3, 0);
        root->addChild(slots);
        enlist(slots, name);
        return slots;
    }
    // "key:id:quantity" of every filled slot, in slot order.
    static std::vector<std::string> filled(const CVClient::GuiWidgetItemSlotCollection* slots)
    {
        std::vector<std::string> keys;
        // Empty slots are skipped, so the length of the result is the number of filled slots. The
        // keys count from 1, while the item arrays count from 0.
        for (const CVClient::GuiWidgetItemSlot* slot : slots->slots)
            if (slot->getItem() != nullptr)
                keys.push_back(std::to_string(slot->slotKey) + ":" + std::to_string(slot->getItem()->id) + ":"
                               + std::to_string(slot->getQuantity()));
        return keys;
    }
    // No item is put on the panel here. Tests that expect a chance or rate line set itemId
    // themselves, because most such lines are cleared without one.
    CVClient::GuiWindowFabricate* panel(const std::string& name)
    {
        auto* made = new CVClient::GuiWindowFabricate(0, 0, root);
        root->addChild(made);
        enlist(made, name);
        return made;
    }
    CVClient::GuiWidgetTextLong* longText(const std::string& name)
    {
        auto* text = new CVClient::GuiWidgetTextLong(0, 0, 200, sf::Color::White, root, "");
        root->addChild(text);
        enlist(text, name);
        return text;
    }
    // Builds a full trade of 122 bytes: 54 + 4 + 2 for the player's side and 54 + 4 + 2 + 2 for
    // the partner's, which ends with the partner's ship id. The player's own agreement is fixed at
    // 1, so the tests vary the partner's alone.
    static std::string trade(int partnerAgree, int partnerShip = 600)
    {
        return craftingEntries(100, 9) + wire::u32(5000) + wire::u16(1) + craftingEntries(200, 9)
               + wire::u32(70) + wire::u16(partnerAgree) + wire::u16(partnerShip);
    }

    // The slot collections are given pointers to this sheet, so it lives as long as the fixture
    // and not just as long as the helper that builds them.
    SpriteSheet frames;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
};

TEST_F(CraftingSegments, EveryLayoutOneByteShortChangesNothing)
{
    struct Row {
        int type;
        std::size_t minimum;
        const char* name;
    };
    const Row rows[] = {
        {40, 122, "in_trade"},          {39, 54, "in_combine"},        {45, 2, "in_combine_string"},
        {46, 4, "in_combine_item"},     {47, 4, "in_combine_chance"},  {49, 6, "in_salvage_item"},
        {50, 4, "in_salvage_rates"},    {54, 8, "in_enchant_item"},    {55, 4, "in_upgrade_item"},
        {56, 4, "in_conduit_chance"},   {57, 6, "in_conduit_item"},    {68, 4, "in_salvage_class_chance"},
        {77, 5, "in_bioex_item"},       {78, 4, "in_bioex_chance"},
    };
    CVClient::GuiWindowFabricate* combine = panel("combine_panel");
    for (const Row& row : rows) {
        // Ties the dispatcher's own table to the expected sizes; the loop then sends exactly one
        // byte less than each.
        EXPECT_EQ(segment_row(row.type).minimum, static_cast<std::int32_t>(row.minimum)) << row.name;
        LogRecorder log;
        // The filler is not zero on purpose: a field read from it would give a non-zero id or
        // quantity and show up in the checks after the loop.
        dispatch(row.type, std::string(row.minimum - 1, '\x01'));
        EXPECT_TRUE(hasText(log.texts("Message"), std::string(row.name) + "() segment too short! length="
                                                      + std::to_string(row.minimum - 1)
                                                      + " minimum=" + std::to_string(row.minimum)))
            << row.name;
    }
    EXPECT_EQ(item_list, nullptr);
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_EQ(combine->itemId, 0);
}

TEST_F(CraftingSegments, TradeFillsThenClosesWhenAgreed)
{
    auto* window = new CVClient::GuiWindowTrade(manager, root);
    enlist(window, "trade");
    auto* mine = collection(CVClient::SLOTS_TRADE_PLAYER, 3, 3, "trade_player_slot");
    auto* theirs = collection(CVClient::SLOTS_TRADE_TRADE, 3, 3, "trade_trade_slot");
    // Ship 600 is the partner named in trade() and must be in place before the dispatch for its
    // name to be found.
    place(3, 600, 100, 100).name = "Trader";
    gametest::TraceOn trace;
    LogRecorder log;

    // Neither 0 nor 1 from the partner closes the trade, even with the player's own side agreed;
    // the value 2 sent later does.
    for (const int agree : {0, 1}) {
        dispatch(40, trade(agree));
        EXPECT_TRUE(manager->isOpen(window->windowId)) << "agree " << agree;
        EXPECT_EQ(item_exchange_mode, 4);
    }
    EXPECT_EQ(window->partnerName, "Trader");
    EXPECT_EQ(trade_own.items[0]->id, 100);
    EXPECT_EQ(trade_own.quantities[8], 9);
    EXPECT_EQ(trade_own.money, 5000);
    EXPECT_EQ(trade_own.agree, 1);
    EXPECT_EQ(trade_partner.items[8]->id, 208);
    EXPECT_EQ(trade_partner.money, 70);
    EXPECT_EQ(trade_partner_ship, 600);
    EXPECT_EQ(window->ownItems[2]->id, 102);
    EXPECT_EQ(window->partnerQuantities[3], 4);
    // Slot key 1 shows array entry 0 and key 9 shows entry 8, whose id is 200 + 8 and whose
    // quantity is 9.
    EXPECT_EQ(filled(mine).front(), "1:100:1");
    EXPECT_EQ(filled(theirs).back(), "9:208:9");
    EXPECT_TRUE(hasText(log.texts("Message"),
                        "in_trade() You: items=[100:1,101:2,102:3,103:4,104:5,105:6,106:7,107:8,108:9] money=5000 "
                        "agree=1 Other: items=[200:1,201:2,202:3,203:4,204:5,205:6,206:7,207:8,208:9] money=70 "
                        "agree=1 player=600"));

    dispatch(40, trade(2));
    // Closing goes through the manager's queue, so the test looks there. A count of exactly one
    // also rules out queuing the window twice.
    EXPECT_EQ(std::count(manager->closeQueue.begin(), manager->closeQueue.end(), window), 1);
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_EQ(trade_partner.agree, 2);

    // An unknown partner leaves an empty name.
    dispatch(40, trade(0, 4321));
    EXPECT_EQ(window->partnerName, "");
}

TEST_F(CraftingSegments, CombineReachesEveryCraftingScreen)
{
    // shown is the number of slots, columns times rows, and so the number of the nine positions
    // that fit on the screen.
    struct Screen {
        int kind, columns, rows;
        const char* name;
        int shown;
    };
    const Screen screens[] = {
        {CVClient::SLOTS_COMBINE, 3, 3, "combine_slot", 9},      {CVClient::SLOTS_SALVAGE, 1, 4, "salvage_slot", 4},
        {CVClient::SLOTS_ENCHANT, 1, 2, "enchant_slot", 2},      {CVClient::SLOTS_UPGRADE, 2, 2, "upgrade_slot", 4},
        {CVClient::SLOTS_WEAP_COND, 1, 5, "weap_cond_slot", 5},  {CVClient::SLOTS_SYS_COND, 1, 7, "sys_cond_slot", 7},
        {CVClient::SLOTS_BIOEX_GRAFT, 1, 2, "bioex_graft_slot", 2},
        {CVClient::SLOTS_BIOEX_INSERT, 1, 2, "bioex_insert_slot", 2},
        {CVClient::SLOTS_BIOEX_COMBINE, 2, 2, "bioex_combine_slot", 4},
    };
    // Kept in the order of the screens table, so that one index serves both lists below.
    std::vector<CVClient::GuiWidgetItemSlotCollection*> made;
    for (const Screen& screen : screens)
        made.push_back(collection(screen.kind, screen.columns, screen.rows, screen.name));
    // One segment feeds all nine screens at once; each takes as many positions from the front as
    // it has slots.
    dispatch(39, craftingEntries(300, 9));
    for (std::size_t k = 0; k < 9; ++k) {
        ASSERT_NE(combine_items[k], nullptr);
        EXPECT_EQ(combine_items[k]->id, 300 + static_cast<int>(k));
        EXPECT_EQ(combine_quantities[k], static_cast<int>(k) + 1);
    }
    for (std::size_t s = 0; s < made.size(); ++s) {
        const std::vector<std::string> keys = filled(made[s]);
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(screens[s].shown)) << screens[s].name;
        EXPECT_EQ(keys.front(), "1:300:1") << screens[s].name;
        // The last slot of a smaller screen shows where the list was cut: with four slots it is
        // 4:303:4, since 299 + 4 = 303.
        EXPECT_EQ(keys.back(), std::to_string(screens[s].shown) + ":" + std::to_string(299 + screens[s].shown) + ":"
                                   + std::to_string(screens[s].shown))
            << screens[s].name;
    }
    // Empty positions make no record.
    dispatch(39, craftingEntries(0, 9));
    EXPECT_EQ(combine_items[0], nullptr);
}

TEST_F(CraftingSegments, ChanceLinesRunFromRedToGreen)
{
    CVClient::GuiWindowFabricate* combine = panel("combine_panel");
    CVClient::GuiWindowFabricate* bioexCombine = panel("bioex_combine_panel");
    // With an item on the panel the chance line is shown; the same panel is checked without one
    // further down.
    combine->itemId = 5;
    struct Row {
        int chance;
        const char* text;
        const char* colour;
    };
    // Green rises up to 50% and red falls after it, with fractions cut off: 45 gives 45 * 255 / 50
    // = 229 green at full red, and 75 gives 25 * 255 / 50 = 127 red at full green. Above 100 the
    // colour stays at pure green, while the value and the text keep the number as sent.
    const Row rows[] = {{45, "Chance   :45%", "255,229,0"}, {75, "Chance   :75%", "127,255,0"},
                        {0, "Chance   :0%", "255,0,0"},     {50, "Chance   :50%", "255,255,0"},
                        {100, "Chance   :100%", "0,255,0"}, {101, "Chance   :101%", "0,255,0"},
                        {65535, "Chance   :65535%", "0,255,0"}};
    for (const Row& row : rows) {
        // The first number picks the screen: 1 is the combine panel, 2 the salvage text and 8 the
        // Bio-Ex combine panel.
        dispatch(47, wire::u16(1) + wire::u16(row.chance));
        EXPECT_EQ(combine->chance.value, row.chance);
        EXPECT_EQ(combine->chance.text, row.text);
        EXPECT_EQ(colourOf(combine->chance.color), row.colour) << row.chance;
    }

    // Without an item the line is cleared, except on the Bio-Ex combine panel.
    combine->itemId = 0;
    dispatch(47, wire::u16(1) + wire::u16(45));
    // The line still held 65535% from the last row, so these checks show that it is emptied and
    // not just left alone.
    EXPECT_EQ(combine->chance.value, 0);
    EXPECT_EQ(combine->chance.text, "");
    dispatch(47, wire::u16(8) + wire::u16(45));
    EXPECT_EQ(bioexCombine->chance.text, "Chance   :45%");

    // The older chance texts take it whatever is shown.
    auto* salvage = new CVClient::GuiWidgetText(0, 0, "", sf::Color::Green, root);
    root->addChild(salvage);
    enlist(salvage, "salvage_chance");
    dispatch(47, wire::u16(2) + wire::u16(20));
    EXPECT_EQ(salvage->text, "Chance   :20%");
    // The older text uses the same scale: 20 * 255 / 50 = 102 green.
    EXPECT_EQ(colourOf(salvage->color), "255,102,0");

    // Conduits: kind 0 the weapon panel, any other the system panel.
    CVClient::GuiWindowFabricate* weapon = panel("weap_cond_panel");
    CVClient::GuiWindowFabricate* system = panel("sys_cond_panel");
    // Both panels get an item first, so that a missing item cannot be the reason for an empty
    // line.
    weapon->itemId = 1;
    system->itemId = 2;
    dispatch(56, wire::u16(0) + wire::u16(30));
    dispatch(56, wire::u16(7) + wire::u16(60));
    EXPECT_EQ(weapon->chance.text, "Chance   :30%");
    EXPECT_EQ(system->chance.text, "Chance   :60%");
}

TEST_F(CraftingSegments, SalvageRatesAndClassChances)
{
    CVClient::GuiWindowFabricate* second = panel("salvage_slot_2");
    second->itemId = 9;
    // Set to a non-zero value so that the rate segment's reset of it to 0 can be seen.
    second->builtItemId = 9;
    dispatch(50, wire::u16(2) + wire::u16(30));
    EXPECT_EQ(second->chance.text, "Rate   :30%");
    EXPECT_EQ(second->builtItemId, 0);
    dispatch(68, wire::u16(2) + wire::u16(40));
    // The 2 in the segment lands in entry 1, as the numbers on the wire count from 1; entry 0 must
    // stay empty.
    EXPECT_EQ(second->classChances[1].value, 40);
    EXPECT_EQ(second->classChances[1].text, "Chance   :40%");
    EXPECT_EQ(second->classChances[0].text, "");

    // Both lines are filled at this point, so sending the same segments without an item shows that
    // they are cleared.
    second->itemId = 0;
    dispatch(50, wire::u16(2) + wire::u16(30));
    dispatch(68, wire::u16(2) + wire::u16(40));
    EXPECT_EQ(second->chance.value, 0);
    EXPECT_EQ(second->chance.text, "");
    EXPECT_EQ(second->classChances[1].text, "");
    // Slot 0 would give index -1 after the step down by one, and the others match no panel made
    // here. There is nothing to compare: the test is that the dispatch returns.
    for (const int slot : {0, 5, 65535})
        dispatch(68, wire::u16(slot) + wire::u16(40));
}

TEST_F(CraftingSegments, ExplanationTexts)
{
    CVClient::GuiWidgetTextLong* bioex = longText("bioex_combine_txt");
    CVClient::GuiWidgetTextLong* weapon = longText("weap_cond_text");
    CVClient::GuiWidgetTextLong* system = longText("sys_cond_text");
    dispatch(45, wire::u16(9) + "A");
    // Kind 9 adds to the text already there, so two segments build "AB", whereas kind 8 below
    // replaces the whole text.
    dispatch(45, wire::u16(9) + "B");
    EXPECT_EQ(bioex->getText(), "AB");
    dispatch(45, wire::u16(8) + "C");
    EXPECT_EQ(bioex->getText(), "C");
    // Kind 4 writes the same text to both conduit screens.
    dispatch(45, wire::u16(4) + "Fit it");
    EXPECT_EQ(weapon->getText(), "Fit it");
    EXPECT_EQ(system->getText(), "Fit it");
    // Kinds with no text of their own must change nothing, here with a long text of 253
    // characters.
    for (const int kind : {0, 10, 65535})
        dispatch(45, wire::u16(kind) + std::string(253, 'x'));
    EXPECT_EQ(bioex->getText(), "C");
}

TEST_F(CraftingSegments, PanelItems)
{
    // All the panels exist together and each segment carries a different id, so an item sent to
    // the wrong panel would be noticed.
    CVClient::GuiWindowFabricate* combine = panel("combine_panel");
    CVClient::GuiWindowFabricate* upgrade = panel("upgrade_panel");
    CVClient::GuiWindowFabricate* salvage = panel("salvage_slot_3");
    CVClient::GuiWindowFabricate* system = panel("sys_cond_panel");
    CVClient::GuiWindowFabricate* graft = panel("bioex_graft_panel");
    CVClient::GuiWindowFabricate* insert = panel("bioex_insert_panel");
    auto* enchant = new CVClient::GuiWindowEnchant(root);
    root->addChild(enchant);
    enlist(enchant, "enchant_panel");
    gametest::TraceOn trace;
    LogRecorder log;

    dispatch(46, wire::u32(11));
    dispatch(55, wire::u32(12));
    dispatch(49, wire::u16(3) + wire::u32(13));
    dispatch(57, wire::u16(1) + wire::u32(14));
    // The last byte picks the Bio-Ex panel: 1 is graft and 2 is insert. Id 17, for panel 3, is
    // expected in the trace and on none of the panels checked here.
    dispatch(77, wire::u32(15) + wire::u8(1));
    dispatch(77, wire::u32(16) + wire::u8(2));
    dispatch(77, wire::u32(17) + wire::u8(3));
    dispatch(54, wire::u32(18) + wire::u32(19));
    EXPECT_EQ(combine->itemId, 11);
    EXPECT_EQ(upgrade->itemId, 12);
    EXPECT_EQ(salvage->itemId, 13);
    EXPECT_EQ(system->itemId, 14);
    EXPECT_EQ(graft->itemId, 15);
    EXPECT_EQ(insert->itemId, 16);
    EXPECT_EQ(enchant->itemId, 18);
    EXPECT_EQ(enchant->stoneId, 19);

    // A Bio-Ex chance for panel 3 only traces.
    graft->chance.text = "kept";
    dispatch(78, wire::u16(3) + wire::u16(50));
    EXPECT_EQ(graft->chance.text, "kept");
    // The graft panel already holds item 15 from the segments above when its chance arrives.
    dispatch(78, wire::u16(1) + wire::u16(50));
    EXPECT_EQ(graft->chance.text, "Chance   :50%");
    const std::vector<std::string> texts = log.texts("Message");
    // Looks for each line anywhere in the log, so the order of the trace lines is not checked.
    for (const char* line : {"in_combine_item() id=11", "in_upgrade_item() id=12", "in_salvage_item() slot=3 id=13",
                             "in_conduit_item() type=1 id=14", "in_bioex_item() id=17 panel=3",
                             "in_enchant_item() item_id=18 stone_id=19", "in_bioex_chance() panel=3 chance=50"})
        EXPECT_TRUE(hasText(texts, line)) << line;
}

} // namespace
