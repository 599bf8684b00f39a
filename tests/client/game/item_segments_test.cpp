// The item segments through the dispatcher: one item's definition, the
// equipment and cargo, the locker, the group loot pages and the damage
// timers of the modules, each beside its twin one byte short.

#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/world/item_requests.h"
#include "client/world/item_view.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/textlog.h"
#include "ship_world.h"
#include "support/text_log_lines.h"
#include "client/stretch/fake_window_backend.h"
#include "support/canvas_recorder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace wire = testsupport::wire;
using gametest::hasText;
using gametest::LogRecorder;

namespace {

// Feeds hand-built item segments to the dispatcher and checks what they leave behind in the item
// list, the slot arrays, the windows and the message log. Small builders turn field values into
// wire bytes, and the fixture empties the shared globals and sets up a widget root with a window
// manager. Each test then dispatches its segments in the order a server could send them and reads
// the globals and widgets back. Much of the state is global and the slot arrays point at records
// of the item list, so every test depends on the fixture's reset and on the slots being cleared
// before the records are freed.
struct ItemSegmentsHost final : CVAClient::GuiHost {
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {0, 0}; }
};

// An item definition: the fields in wire order.
struct ItemDetailFields {
    // The defaults describe a complete, valid item, so a test sets only the fields it is about.
    // Several tests look the result up as item 77.
    std::uint32_t id = 77;
    int type = 1;
    std::string name = "Laser";
    int image = 12;
    int colour = 4;
    int stack = 0;
    // Counted from zero here but from one in the record: nums[0] arrives as num1, nums[6] as num7
    // and nums[9] as num10.
    std::array<int, 11> nums{};
    std::uint32_t cost = 0;
    int complexity = 0;
    int plus = 0;
    std::uint32_t bioex = 0;

    // The layout has a fixed size: 4 + 1 + 40 + 3 bytes up to the stack field, 22 for the eleven
    // numbers, then 4 + 2 + 1 + 4, which makes the 81 bytes that segment 27 requires.
    std::string bytes() const
    {
        std::string nameBytes = name;
        // Pads a short name with NULs and cuts a long one. A name of exactly 40 characters leaves
        // no NUL in the field, which the corrupt name test relies on.
        nameBytes.resize(40, '\0');
        std::string data = wire::u32(id) + wire::u8(type) + nameBytes + wire::u8(image) + wire::u8(colour)
                           + wire::u8(stack);
        for (int value : nums)
            data += wire::u16(value);
        return data + wire::u32(cost) + wire::u16(complexity) + wire::u8(plus) + wire::u32(bioex);
    }
};

// Each entry takes six bytes, a 32-bit id and a 16-bit quantity. No count is written, so the
// caller adds one for a loot page, or pads with zero bytes to the full size for cargo and locker.
std::string itemSlotEntries(std::initializer_list<std::pair<std::uint32_t, int>> entries)
{
    std::string data;
    for (const auto& [id, quantity] : entries)
        data += wire::u32(id) + wire::u16(quantity);
    return data;
}

class ItemSegments : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the registry used below comes from it.
        ShipWorldFixture::SetUp();
        // Tests that expect a segment to be refused check that item_list is still null, so the
        // list has to start empty.
        free_records(item_list);
        CVAClient::Gui::initialize(host_);
        clear_text_log();
        root = registry->root;
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        registry->windowManager = manager;
        weapon_slots.fill(nullptr);
        system_slots.fill(nullptr);
        cargo_slots.fill(nullptr);
        cargo_quantity.fill(0);
        locker_slots.fill(nullptr);
        locker_quantity.fill(0);
        weapon_active.fill(0);
        weapon_damage_time.fill(0);
        system_damage_time.fill(0);
        shields_active = 0;
        cloak_active = 0;
        item_exchange_mode = 0;
    }
    void TearDown() override
    {
        CVAClient::Gui::shutdown();
        ShipWorldFixture::TearDown();
        // The slot arrays hold pointers to records of item_list. They are cleared before the list
        // is freed so that no global is left pointing at a deleted record for the next test.
        weapon_slots.fill(nullptr);
        system_slots.fill(nullptr);
        cargo_slots.fill(nullptr);
        locker_slots.fill(nullptr);
        free_records(item_list);
    }

    // A registered collection of that kind under the root.
    CVClient::GuiWidgetItemSlotCollection* collection(int kind, int columns, int rows, const std::string& name)
    {
        auto* slots = new CVClient::GuiWidgetItemSlotCollection(&frames, &frames, 0, 0, columns, rows, kind, 3, 0);
        root->addChild(slots);
        enlist(slots, name);
        return slots;
    }
    // Key -> "id:quantity" of every slot holding an item.
    static std::map<int, std::string> filled(const CVClient::GuiWidgetItemSlotCollection* slots)
    {
        std::map<int, std::string> keys;
        // Empty slots are left out, so comparing the whole map also shows that no other slot was
        // filled. Slot keys count from one: cargo_slots[1] appears under key 2 and
        // locker_slots[39] under key 40.
        for (const CVClient::GuiWidgetItemSlot* slot : slots->slots)
            if (slot->getItem() != nullptr)
                keys[slot->slotKey] = std::to_string(slot->getItem()->id) + ":" + std::to_string(slot->getQuantity());
        return keys;
    }
    // Enlists the panel without giving it an item. A test that needs one sets itemId and
    // builtItemId itself.
    CVClient::GuiWindowFabricate* panel(const std::string& name)
    {
        auto* made = new CVClient::GuiWindowFabricate(0, 0, root);
        root->addChild(made);
        enlist(made, name);
        return made;
    }

    // Handed to Gui::initialize by address or reference, so it is a member: it is still alive when
    // TearDown shuts the Gui down.
    ItemSegmentsHost host_;
    SpriteSheet frames;
    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
};

// --- Layouts --------------------------------------------------------------------------------

TEST_F(ItemSegments, EveryLayoutOneByteShortChangesNothing)
{
    struct Row {
        int type;
        std::size_t minimum;
        const char* name;
    };
    // The minimums follow from the layouts. Cargo is 12 ids of 4 bytes plus 18 entries of 6, which
    // is 156; the locker is 40 entries of 6, which is 240; a loot page needs its page byte and
    // 16-bit count before any entry; a damage timer is two single bytes.
    const Row rows[] = {{27, 81, "in_item_detail"}, {17, 156, "in_cargo"},     {37, 240, "in_locker"},
                        {79, 3, "in_group_loot"},   {65, 2, "in_item_damage"}};
    for (const Row& row : rows) {
        EXPECT_EQ(segment_row(row.type).minimum, static_cast<std::int32_t>(row.minimum)) << row.name;
        LogRecorder log;
        // Filled with ones instead of zeros, so that a handler that stored anything from the short
        // segment would leave a nonzero id, quantity or mode for the checks after the loop.
        const std::string full(row.minimum, '\x01');
        dispatch(row.type, full.substr(0, row.minimum - 1));
        EXPECT_TRUE(hasText(log.texts("Message"), std::string(row.name) + "() segment too short! length="
                                                      + std::to_string(row.minimum - 1)
                                                      + " minimum=" + std::to_string(row.minimum)))
            << row.name;
    }
    EXPECT_EQ(item_list, nullptr);
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_EQ(locker_quantity[0], 0);
}

// --- Item definitions -------------------------------------------------------------------------

TEST_F(ItemSegments, DetailStoresEveryField)
{
    ItemDetailFields fields;
    // The values are chosen to pass through unchanged. In particular 26 is the highest num7 that
    // the next test shows being kept for a type 1 item.
    fields.nums = {2, 3, 4, 100, 6, 16, 26, 8, 250, 10, 11};
    // The cost is sent as 32 unsigned bits and read as signed, so all bits set comes out as -1, in
    // the record and in the trace line.
    fields.cost = 0xFFFFFFFF;
    fields.complexity = 42;
    fields.plus = 3;
    fields.bioex = 900;
    gametest::TraceOn trace;
    LogRecorder log;
    dispatch(27, fields.bytes());
    const ItemStructure* item = find_item(77);
    EXPECT_EQ(item->type, 1);
    EXPECT_EQ(item->name, "Laser");
    EXPECT_EQ(item->image_num, 12);
    EXPECT_EQ(item->image_color, 4);
    EXPECT_EQ(item->num4, 100);
    EXPECT_EQ(item->num7, 26);
    EXPECT_EQ(item->num11, 11);
    EXPECT_EQ(item->cost, -1);
    EXPECT_EQ(item->complexity, 42);
    EXPECT_EQ(item->plus, 3);
    EXPECT_EQ(item->bioex, 900);
    EXPECT_EQ(item->detail, 0);
    // The socketed Bio-Ex item gets a record whose details are due.
    bool socketed = false;
    // The list is walked by hand because find_item hands out a record even for an id not listed
    // yet, so asking it for 900 would prove nothing.
    for (const ItemStructure* record = item_list; record != nullptr; record = record->next)
        socketed = socketed || (record->id == 900 && record->detail == 1);
    EXPECT_TRUE(socketed);
    EXPECT_TRUE(hasText(log.texts("Message"),
                        "in_item_detail() item_id=77 type=1 name='Laser' image_num=12 image_color=4 num1=2 num2=3 "
                        "num3=4 num4=100 num5=6 num6=16 num7=26 num8=8 num9=250 num10=10 num11=11 socketID=900 "
                        "cost=-1 complexity=42 plus=3"));
}

TEST_F(ItemSegments, DetailNormalisesItsValues)
{
    struct Row {
        int type, colour, num1, num2, num7, num10;
        int wantColour, wantNum1, wantNum2, wantNum7, wantNum10;
    };
    // Colours up to 32 are kept and the higher ones here become their remainder by 32: 33 gives 1
    // and 255 gives 31. A 27 or more becomes 28 in the number that matters for the type: num7 for
    // type 1, num10 for type 20, num1 for type 34. For type 24, num2 is read as signed only when
    // num1 is 2, so 65535 becomes -1 there but stays 65535 when num1 is 3.
    const Row rows[] = {
        {1, 33, 0, 0, 26, 0, 1, 0, 0, 26, 0},        {1, 32, 0, 0, 27, 0, 32, 0, 0, 28, 0},
        {1, 255, 0, 0, 200, 0, 31, 0, 0, 28, 0},     {20, 0, 0, 0, 0, 27, 0, 0, 0, 0, 28},
        {34, 0, 27, 0, 0, 0, 0, 28, 0, 0, 0},        {24, 0, 2, 65535, 0, 0, 0, 2, -1, 0, 0},
        {24, 0, 3, 65535, 0, 0, 0, 3, 65535, 0, 0}, {24, 0, 1, 65000, 0, 0, 0, 1, 65000, 0, 0},
    };
    for (const Row& row : rows) {
        ItemDetailFields fields;
        fields.type = row.type;
        fields.colour = row.colour;
        fields.nums[0] = row.num1;
        fields.nums[1] = row.num2;
        fields.nums[6] = row.num7;
        fields.nums[9] = row.num10;
        // Every row defines item 77 again, so each dispatch also has to overwrite what the row
        // before it left in the same record.
        dispatch(27, fields.bytes());
        const ItemStructure* item = find_item(77);
        EXPECT_EQ(item->image_color, row.wantColour) << "type " << row.type;
        EXPECT_EQ(item->num1, row.wantNum1) << "type " << row.type;
        EXPECT_EQ(item->num2, row.wantNum2) << "type " << row.type;
        EXPECT_EQ(item->num7, row.wantNum7) << "type " << row.type;
        EXPECT_EQ(item->num10, row.wantNum10) << "type " << row.type;
    }
}

TEST_F(ItemSegments, NamesThatFillAllFortyBytesAreCorrupt)
{
    ItemDetailFields fields;
    fields.name = std::string(40, 'A');
    dispatch(27, fields.bytes());
    EXPECT_EQ(find_item(77)->name, "-Corrupt-");
    // A corrupt name does not hold back the rest: the details count as arrived, as the zero shows.
    EXPECT_EQ(find_item(77)->detail, 0);
    EXPECT_EQ(testsupport::logLine(), "Error: ItemName Corrupt [77] reporting");

    // With 39 characters the last byte of the field is a NUL, so this is the longest name that is
    // accepted.
    fields.name = std::string(39, 'B');
    dispatch(27, fields.bytes());
    EXPECT_EQ(find_item(77)->name, std::string(39, 'B'));

    // An empty name sends forty NULs and is treated like one without a terminator.
    fields.name = "";
    dispatch(27, fields.bytes());
    EXPECT_EQ(find_item(77)->name, "-Corrupt-");

    // Text from the server is kept as written, a NUL ends it.
    fields.name = std::string("%s%n\x80\xFF") + '\0' + "tail";
    // The NUL and the text after it are appended separately because a string built from a literal
    // would stop at the NUL. Six bytes come before it, and the percent signs among them must
    // survive as plain text.
    dispatch(27, fields.bytes());
    EXPECT_EQ(find_item(77)->name, "%s%n\x80\xFF");
}

TEST_F(ItemSegments, LiveViewShowsTheNewDetails)
{
    ItemDetailFields fields;
    fields.id = 7;
    fields.type = 13;
    fields.name = "Ore Chunk";
    dispatch(27, fields.bytes());
    // The view built from a pointer reads the record when its text is asked for, while the one
    // built from a reference keeps the values of that moment. The second definition must update
    // the record in place, or the live view would still show the old name.
    const CVAClient::Item live(find_item(7));
    const CVAClient::Item copy(*find_item(7));
    fields.name = "Refined Ore";
    dispatch(27, fields.bytes());
    EXPECT_EQ(live.toText(1), "Refined Ore\n\nType: Trade Goods\nID: 7");
    EXPECT_EQ(copy.toText(1), "Ore Chunk\n\nType: Trade Goods\nID: 7");
}

TEST_F(ItemSegments, ModifierKeysOfItemClicks)
{
    // Without a window backend no key counts as held.
    EXPECT_FALSE(isAltPressed());
    FakeWindowBackend* backend = installFocusedFakeWindowBackend();
    struct Row {
        sf::Keyboard::Key key;
        bool alt, shift, control;
    };
    const Row rows[] = {{sf::Keyboard::LAlt, true, false, false},      {sf::Keyboard::RAlt, true, false, false},
                        {sf::Keyboard::LShift, false, true, false},    {sf::Keyboard::RShift, false, true, false},
                        {sf::Keyboard::LControl, false, false, true},  {sf::Keyboard::RControl, false, false, true},
                        {sf::Keyboard::A, false, false, false}};
    for (const Row& row : rows) {
        // Replaces the whole set, so exactly one key is down for each row and a key leaking into
        // another modifier's check would show.
        backend->heldKeys = {row.key};
        EXPECT_EQ(isAltPressed(), row.alt) << row.key;
        EXPECT_EQ(isShiftPressed(), row.shift) << row.key;
        EXPECT_EQ(isControlPressed(), row.control) << row.key;
    }
    // Takes the fake out again so that later tests start without a backend, as the first check
    // here expects.
    setWindowBackend(nullptr);
}

TEST_F(ItemSegments, DetailOfNoIdChangesNothing)
{
    gametest::TraceOn trace;
    LogRecorder log;
    // The second id has only the sign bit set, which makes it negative as a signed 32-bit number.
    // Neither id may create a record, and the refusal must come before the trace line is written.
    for (const std::uint32_t id : {0u, 0x80000000u}) {
        ItemDetailFields fields;
        fields.id = id;
        dispatch(27, fields.bytes());
    }
    EXPECT_EQ(item_list, nullptr);
    for (const std::string& text : log.texts("Message"))
        EXPECT_EQ(text.find("in_item_detail()"), std::string::npos) << text;
}

TEST_F(ItemSegments, PanelsShowingTheItemRebuild)
{
    CVClient::GuiWindowFabricate* upgrade = panel("upgrade_panel");
    CVClient::GuiWindowFabricate* combine = panel("combine_panel");
    upgrade->itemId = 77;
    upgrade->builtItemId = 77;
    combine->itemId = 78;
    combine->builtItemId = 78;
    auto* scan = new CVClient::GuiWindowScan();
    root->addChild(scan);
    enlist(scan, "scan_gui");
    scan->lastItemId = 77;
    dispatch(27, ItemDetailFields().bytes());
    // A zero marks the panel as not built, so that it is built anew from the fresh details.
    // Nothing is drawn here, so the mark is still visible. The panel showing item 78 must keep its
    // own id, since only item 77 changed.
    EXPECT_EQ(upgrade->builtItemId, 0);
    EXPECT_EQ(combine->builtItemId, 78);
    EXPECT_EQ(scan->lastItemId, 0);
}

// The enchant answer comes before the details of the item and the stone: the
// preview shows nothing it could build, then is built again as each one's
// details arrive, and another stone for the same item rebuilds it too.
TEST_F(ItemSegments, TheEnchantPreviewIsRebuiltAsTheDetailsArrive)
{
    auto* enchant = new CVClient::GuiWindowEnchant(root);
    root->addChild(enchant);
    enlist(enchant, "enchant_panel");
    // The texts of the panel as the second of two frames shows them (a frame
    // builds the rows after drawing its children).
    const auto shown = [this] {
        root->draw(0.0f, 0, 0);
        // Created between the two draws, so that the recorded texts come from the second frame
        // only.
        testsupport::CanvasRecorder canvas;
        root->draw(0.0f, 0, 0);
        std::vector<std::string> texts;
        for (const CanvasCall& call : canvas.calls)
            if (!call.text.empty())
                texts.push_back(call.text);
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Names item 18 and stone 19 while neither has details, so the item's kind cannot be shown
    // yet.
    dispatch(54, wire::u32(18) + wire::u32(19));
    EXPECT_FALSE(has(shown(), "Ship Weapon"));

    ItemDetailFields laser;
    laser.id = 18;
    laser.nums = {2, 0, 0, 50, 0, 0, 0, 0, 10, 0, 0};
    dispatch(27, laser.bytes());
    std::vector<std::string> texts = shown();
    EXPECT_TRUE(has(texts, "Laser"));
    EXPECT_TRUE(has(texts, "Ship Weapon"));

    ItemDetailFields stone;
    stone.id = 19;
    stone.type = 24;
    stone.name = "Stone";
    // With num1 at 1 the stone amplifies. The expected 60 fits the laser's num4 of 50 raised by
    // num2, 20 percent.
    stone.nums = {1, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dispatch(27, stone.bytes());
    texts = shown();
    EXPECT_TRUE(has(texts, "Amplified Laser"));
    EXPECT_TRUE(has(texts, " 60")) << "the value beside its label";

    stone.id = 20;
    // With num1 at 2 the stone makes the laser efficient, and the expected 7 fits the laser's num9
    // of 10 less num2, which is 3.
    stone.nums = {2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dispatch(27, stone.bytes());
    // This time the stone's details come before the answer that names it, so no later definition
    // can trigger the rebuild. The change of stone alone has to do it.
    dispatch(54, wire::u32(18) + wire::u32(20));
    texts = shown();
    EXPECT_FALSE(has(texts, "Amplified Laser"));
    EXPECT_TRUE(has(texts, "Efficient Laser"));
    EXPECT_TRUE(has(texts, " 7"));
}

// --- Equipment and cargo ------------------------------------------------------------------------

TEST_F(ItemSegments, CargoFillsEquipmentCargoAndSupply)
{
    // The two collections share the 18 cargo entries: five by three slots show keys 1 to 15, and
    // the three supply slots show 16 to 18.
    auto* cargo = collection(CVClient::SLOTS_CARGO, 5, 3, "cargo");
    auto* supply = collection(CVClient::SLOTS_SUPPLY, 1, 3, "supply");
    ItemStructure* shields = find_item(500);
    // The attribute sits in the second pair, num3 and num4, so a search that looked only at num1
    // would miss the Shields.
    shields->num3 = 1;
    shields->num4 = 30;
    // Every flag starts on, so the segment has to switch off those whose slot is empty or whose
    // attribute no system carries.
    weapon_active.fill(1);
    shields_active = 1;
    cloak_active = 1;
    gametest::TraceOn trace;
    LogRecorder log;

    // Four weapon ids come first, then eight system ids, then the 18 cargo entries, without any
    // counts. Entry 2 lands in the cargo collection and entry 16 in the supply.
    std::string data = wire::u32(0) + wire::u32(11) + wire::u32(0) + wire::u32(0);
    data += wire::u32(500) + std::string(7 * 4, '\0');
    for (int n = 1; n <= 18; ++n)
        data += n == 2 ? itemSlotEntries({{600, 5}}) : n == 16 ? itemSlotEntries({{601, 2}}) : itemSlotEntries({{0, 0}});
    dispatch(17, data);

    EXPECT_EQ(weapon_slots[0], nullptr);
    ASSERT_NE(weapon_slots[1], nullptr);
    EXPECT_EQ(weapon_slots[1]->id, 11);
    EXPECT_EQ(weapon_active, (std::array<std::int32_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(system_slots[0], shields);
    EXPECT_EQ(shields_active, 1) << "a system carries Shields";
    EXPECT_EQ(cloak_active, 0) << "none carries Cloak";
    ASSERT_NE(cargo_slots[1], nullptr);
    EXPECT_EQ(cargo_slots[1]->id, 600);
    EXPECT_EQ(cargo_quantity[1], 5);
    EXPECT_EQ(cargo_slots[15]->id, 601);
    EXPECT_EQ(filled(cargo), (std::map<int, std::string>{{2, "600:5"}}));
    EXPECT_EQ(filled(supply), (std::map<int, std::string>{{16, "601:2"}}));
    EXPECT_TRUE(hasText(log.texts("Message"),
                        "in_cargo()  weapons=[0,11,0,0] misc=[500,0,0,0,0,0,0,0] "
                        "cargo=[0:0,600:5,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,0:0,601:2,0:0,0:0]"));

    // No weapons and no Shields system: every flag goes off.
    dispatch(17, std::string(156, '\0'));
    EXPECT_EQ(weapon_active, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(shields_active, 0);
}

TEST_F(ItemSegments, SecondLockerRefillsWithoutReopening)
{
    auto* window = new CVClient::GuiWindowLocker(manager, root);
    enlist(window, "locker_window");
    auto* slots = collection(CVClient::SLOTS_LOCKER, 8, 5, "locker_slot");
    std::string data = itemSlotEntries({{700, 3}});
    // The other 39 entries are zero, which brings the segment to the full 240 bytes.
    data += std::string(39 * 6, '\0');
    dispatch(37, data);
    EXPECT_TRUE(manager->isOpen(window->windowId));
    EXPECT_EQ(item_exchange_mode, 1);
    EXPECT_EQ(locker_slots[0]->id, 700);
    EXPECT_EQ(locker_quantity[0], 3);
    // The window keeps its own arrays beside the global ones, so both have to be filled, and
    // refilled by the second segment.
    EXPECT_EQ(window->items[0]->id, 700);
    EXPECT_EQ(window->quantities[0], 3);
    EXPECT_EQ(filled(slots).at(1), "700:3");

    // Moved by hand to a spot of its own, so that placing the window a second time would show.
    window->x = 5;
    window->y = 6;
    // Now only the last entry holds an item. The first slot must be emptied as well, because the
    // segment replaces the whole locker instead of adding to it.
    dispatch(37, std::string(39 * 6, '\0') + itemSlotEntries({{701, 4}}));
    EXPECT_EQ(window->x, 5) << "an open locker is not placed again";
    EXPECT_EQ(window->y, 6);
    EXPECT_TRUE(manager->isOpen(window->windowId));
    EXPECT_EQ(locker_slots[0], nullptr);
    EXPECT_EQ(window->items[39]->id, 701);
    EXPECT_EQ(filled(slots), (std::map<int, std::string>{{40, "701:4"}}));
}

TEST_F(ItemSegments, GroupLootPagesMakeOneList)
{
    CVAClient::GuiWindowGroupLoot* loot = CVAClient::Gui::GroupLoot;
    ASSERT_NE(loot, nullptr);
    loot->build();
    // The lines of the tree: the items wait for their details under "Loading".
    const auto lines = [loot] {
        // There is no loading node when nothing waits for details; that counts as zero lines.
        const CVAClient::GuiWindowGroupLoot::Node* loading = loot->getLoadingNode();
        return loading != nullptr ? loading->getChildren().size() : 0u;
    };
    using Entries = std::vector<CVAClient::GuiWindowGroupLoot::Entry>;
    // A page starts with its number and a 16-bit count. Page 1 begins a list, 255 ends it and
    // rebuilds the tree, 0 is a whole list by itself, and the other numbers used here append.
    dispatch(79, wire::u8(1) + wire::u16(2) + itemSlotEntries({{1, 1}, {2, 2}}));
    dispatch(79, wire::u8(2) + wire::u16(1) + itemSlotEntries({{3, 3}}));
    EXPECT_TRUE(loot->getTree()->getRootNodes().empty()) << "no rebuild before the last page";
    dispatch(79, wire::u8(255) + wire::u16(1) + itemSlotEntries({{4, 4}}));
    EXPECT_EQ(loot->getEntries(), (Entries{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(lines(), 4u);

    // A whole list replaces it; a count beyond the data changes nothing.
    dispatch(79, wire::u8(0) + wire::u16(1) + itemSlotEntries({{9, 1}}));
    EXPECT_EQ(loot->getEntries(), (Entries{{9, 1}}));
    EXPECT_EQ(lines(), 1u);
    LogRecorder log;
    // The count decides the length needed: 3 + 65535 x 6 = 393213 bytes, against the 9 that were
    // sent. The check comes before the old list is dropped, so the entries and the tree stay as
    // they were.
    dispatch(79, wire::u8(0) + wire::u16(65535) + itemSlotEntries({{5, 5}}));
    EXPECT_EQ(loot->getEntries(), (Entries{{9, 1}}));
    EXPECT_EQ(lines(), 1u);
    EXPECT_TRUE(hasText(log.texts("Message"), "in_group_loot() segment too short! length=9 minimum=393213"));

    // A middle page without a first one appends.
    dispatch(79, wire::u8(254) + wire::u16(1) + itemSlotEntries({{0, 7}}));
    EXPECT_EQ(loot->getEntries(), (Entries{{9, 1}, {0, 7}}));
    loot->clearEntries();
    loot->refresh();
}

TEST_F(ItemSegments, DamageTimersSwitchModulesBackOn)
{
    // The first byte is the module's position and the second its remaining time. A time above zero
    // is only stored. Zero after a running timer sends the command that switches the module on,
    // and weapon position 2 is named 3 in it because the command counts from one.
    dispatch(65, wire::u8(2) + wire::u8(5));
    EXPECT_EQ(weapon_damage_time[2], 5);
    EXPECT_TRUE(sent().empty());
    dispatch(65, wire::u8(2) + wire::u8(0));
    const std::vector<std::string> weaponOn = sent();
    ASSERT_EQ(weaponOn.size(), 1u);
    EXPECT_NE(weaponOn.front().find(wire::hex("#MPTW3")), std::string::npos) << weaponOn.front();
    EXPECT_EQ(weapon_active[2], 1);
    // The timer already stands at zero and the weapon is on, so repeating the segment must not
    // send the command again.
    dispatch(65, wire::u8(2) + wire::u8(0));
    EXPECT_TRUE(sent().empty());

    ItemStructure* shields = find_item(500);
    shields->num1 = 1;
    shields->num2 = 30;
    system_slots[0] = shields;
    ItemStructure* cloak = find_item(501);
    // Shields sit in the first attribute pair and Cloak in the third, num5 and num6. System
    // positions start at 20, so 20 is system_slots[0] and 23 is system_slots[3].
    cloak->num5 = 2;
    cloak->num6 = 1;
    system_slots[3] = cloak;
    dispatch(65, wire::u8(20) + wire::u8(9));
    dispatch(65, wire::u8(20) + wire::u8(0));
    dispatch(65, wire::u8(23) + wire::u8(9));
    dispatch(65, wire::u8(23) + wire::u8(0));
    const std::vector<std::string> systemsOn = sent();
    ASSERT_EQ(systemsOn.size(), 2u);
    EXPECT_NE(systemsOn[0].find(wire::hex("#MPTS")), std::string::npos) << systemsOn[0];
    EXPECT_NE(systemsOn[1].find(wire::hex("#MPTC")), std::string::npos) << systemsOn[1];

    // Positions outside the two ranges: 4 follows the last weapon, 19 precedes the first system,
    // 28 follows the eighth one (20 + 7 = 27), and 255 is the largest a byte can hold. None may
    // send a command.
    for (const int position : {4, 10, 19, 28, 255}) {
        dispatch(65, wire::u8(position) + wire::u8(9));
        dispatch(65, wire::u8(position) + wire::u8(0));
    }
    EXPECT_TRUE(sent().empty());
}

} // namespace
