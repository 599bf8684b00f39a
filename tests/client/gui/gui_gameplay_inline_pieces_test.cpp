// The small pieces that gameplay windows keep for their widgets: the loot
// order and item lines, the psion order and callbacks, the item editor's
// command, the map's tabs, drag and system grid, and the falling-block
// game's weighted choice.

#include "gui_test_support.h"

#include "client/chat/chat_command.h"
#include "client/chat/chat_factory.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/gui/window/gui_window_info_psi.h"
#include "client/gui/window/gui_window_map.h"
#include "client/world/item_view.h"
#include "client/net/network.h"
#include "client/world/starnet_items.h"
#include "client/world/world_objects.h"
#include "support/chat_recorder.h"
#include "support/text_log_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace {

using namespace CVAClient;
using LootNode = GuiWindowGroupLoot::Node;

// Fixture for tests that draw into a 1024 by 768 host. Two pieces of static state outlive a single
// test, the chat execute hook and the map's system grid, so TearDown resets both.
class GameplayInlinePieces : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp, so that whatever the base builds from the host already
        // has the larger size.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
    }
    void TearDown() override
    {
        // The psion test installs a hook that holds a reference to a local vector. Left in place,
        // the next chat command would write into a vector that is gone.
        ChatFactory::setExecuteHookForTesting({});
        // The cells are plain pointers to planets that the test body owns through unique_ptr.
        // Those planets are already freed when TearDown runs, so the cells are nulled without
        // being read.
        for (auto& column : GuiWindowMap::galaxySystems)
            column.fill(nullptr);
        GuiDrawingFixture::TearDown();
    }
};

// Builds a record with the type and the four fields that can serve as sort key. What the arguments
// do not cover keeps the defaults of ItemStructure.
ItemStructure lootItem(std::int32_t type, std::int32_t num1, std::int32_t num2, std::int32_t cost,
                       std::int32_t complexity)
{
    ItemStructure item;
    item.type = type;
    item.num1 = num1;
    item.num2 = num2;
    item.cost = cost;
    item.complexity = complexity;
    return item;
}

// --- Group loot --------------------------------------------------------------------------------------

TEST_F(GameplayInlinePieces, LootOrderUsesTheKeyOfTheItemType)
{
    // aFirst is the expected answer for (a, b) and bFirst for (b, a). Both false means a tie,
    // which a sort predicate has to report in both directions.
    struct Row {
        const char* label;
        ItemStructure a;
        ItemStructure b;
        bool aFirst;
        bool bFirst;
    };
    // The larger key comes first, and the type decides which field is the key. The fields that
    // must not count often point the other way: for type 34 the num2 values 8 and 2 put a first,
    // although b has the larger num1, cost and complexity. When the types differ, as with 16
    // against 18, complexity decides: 3 against 7 puts b first in spite of a's num1 and cost of
    // 99.
    const std::vector<Row> rows = {
        {"type 18 by cost", lootItem(18, 9, 9, 50, 1), lootItem(18, 1, 1, 20, 9), true, false},
        {"type 18 by cost, reversed", lootItem(18, 9, 9, 20, 9), lootItem(18, 1, 1, 50, 1), false, true},
        {"16 against 18 by complexity", lootItem(16, 99, 0, 99, 3), lootItem(18, 0, 0, 0, 7), false, true},
        {"type 34 by num2", lootItem(34, 1, 8, 1, 1), lootItem(34, 9, 2, 9, 9), true, false},
        {"type 16 by num1", lootItem(16, 5, 0, 0, 0), lootItem(16, 4, 99, 99, 99), true, false},
        {"type 39 by num1", lootItem(39, 5, 0, 0, 0), lootItem(39, 6, 0, 0, 0), false, true},
        {"type 20 by complexity", lootItem(20, 99, 99, 99, 1), lootItem(20, 0, 0, 0, 2), false, true},
        {"signed keys", lootItem(18, 0, 0, -1, 0), lootItem(18, 0, 0, INT_MIN, 0), true, false},
        {"equal keys", lootItem(18, 1, 2, 7, 3), lootItem(18, 9, 9, 7, 9), false, false},
        {"type -1", lootItem(-1, 0, 0, 0, 4), lootItem(-1, 0, 0, 0, 3), true, false},
        {"type 99 against 0", lootItem(99, 0, 0, 0, 4), lootItem(0, 0, 0, 0, 5), false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ItemStructure a = row.a;
        ItemStructure b = row.b;
        LootNode nodeA(nullptr, nullptr);
        LootNode nodeB(nullptr, nullptr);
        nodeA.item = &a;
        nodeB.item = &b;
        EXPECT_EQ(GuiWindowGroupLoot::compareNodes(&nodeA, &nodeB), row.aFirst);
        EXPECT_EQ(GuiWindowGroupLoot::compareNodes(&nodeB, &nodeA), row.bFirst);
    }
    // A node without an item and a null node both compare as not first, even against a node with a
    // real key, so the predicate can be called on them without a check beforehand.
    LootNode empty(nullptr, nullptr);
    ItemStructure some = lootItem(18, 0, 0, 5, 0);
    LootNode full(nullptr, nullptr);
    full.item = &some;
    EXPECT_FALSE(GuiWindowGroupLoot::compareNodes(&empty, &full));
    EXPECT_FALSE(GuiWindowGroupLoot::compareNodes(&full, nullptr));
    EXPECT_FALSE(GuiWindowGroupLoot::compareNodes(nullptr, nullptr));
}

TEST_F(GameplayInlinePieces, LootSortIsStableAndOnlyForCategoriesWithItems)
{
    // Two records share the cost 5, so a sort that is not stable could swap them. Their names tell
    // them apart in the expected lists.
    std::vector<ItemStructure> items = {lootItem(18, 0, 0, 5, 0), lootItem(18, 0, 0, 9, 0),
                                        lootItem(18, 0, 0, 5, 0), lootItem(18, 0, 0, 7, 0)};
    const std::vector<std::string> names = {"five", "nine", "five again", "seven"};
    LootNode category(nullptr, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].name = names[i];
        // Each node keeps a pointer into the vector, which must not grow from here on. The name is
        // set first because the line text, such as "five   x1", is made from it.
        GuiWindowGroupLoot::addItemNode(&category, &items[i], 1);
    }
    const auto order = [&category] {
        std::vector<std::string> texts;
        for (const auto& child : category.getChildren())
            texts.push_back(child->getText());
        return texts;
    };
    // Without items the category keeps its order.
    EXPECT_TRUE(GuiWindowGroupLoot::sortChildren(&category));
    EXPECT_EQ(order(), (std::vector<std::string>{"five   x1", "nine   x1", "five again   x1", "seven   x1"}));
    // One entry is enough to let the sort run, and it is a condition rather than the data: all
    // four children are ordered, by the costs 9, 7, 5, 5, with "five" still ahead of "five again".
    category.items = {&items[0]};
    EXPECT_TRUE(GuiWindowGroupLoot::sortChildren(&category));
    EXPECT_EQ(order(), (std::vector<std::string>{"nine   x1", "seven   x1", "five   x1", "five again   x1"}));
    // A null category counts as success, the same answer as for a category that had nothing to
    // sort.
    EXPECT_TRUE(GuiWindowGroupLoot::sortChildren(nullptr));
    // Assigning a list of one element does not shrink the vector, so the room a node reserves for
    // its items is still there.
    EXPECT_EQ(category.items.capacity() >= LootNode::reservedItems, true);
}

TEST_F(GameplayInlinePieces, ItemLineShowsNameCountAndId)
{
    GuiWindowGroupLoot* loot = Gui::GroupLoot;
    loot->build();
    // The tree's name matters: the nodes below it derive their own names from it, which is where
    // "treLoot_node1" comes from.
    auto* tree = loot->create<GuiWidgetTreeBox>("treLoot");
    LootNode category(tree, nullptr);
    ItemStructure ore;
    ore.id = 42;
    ore.name = "Ore";
    GuiWindowGroupLoot::addItemNode(&category, &ore, 3);
    ASSERT_EQ(category.getChildren().size(), 1u);
    // The children are held as a base node type, so the cast is needed to reach the item pointer.
    auto* line = dynamic_cast<LootNode*>(category.getChildren()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getText(), "Ore   x3");
    EXPECT_EQ(line->getTooltip(), "Item #42");
    EXPECT_EQ(line->getName(), "treLoot_node1");
    EXPECT_EQ(line->item, &ore);
    ASSERT_TRUE(static_cast<bool>(line->getOnNodeSelect()));
    GuiEvent event;
    // Selecting the line carries its record to the details panel of the loot window. The panel
    // holds an item made for display and not the record itself, so the check compares ids and not
    // pointers.
    line->callOnNodeSelect(event);
    ASSERT_NE(loot->getDetails()->getItem(), nullptr);
    EXPECT_EQ(loot->getDetails()->getItem()->getId(), 42);

    // A null item or a null category adds nothing, so the category still has its single child.
    GuiWindowGroupLoot::addItemNode(&category, nullptr, 3);
    GuiWindowGroupLoot::addItemNode(nullptr, &ore, 3);
    EXPECT_EQ(category.getChildren().size(), 1u);
}

// --- Psion list -----------------------------------------------------------------------------------

TEST_F(GameplayInlinePieces, PsionOrderByKeyWithoutTouchingTheTable)
{
    // Each value is a list of fields parted by bars. The sort key is the second field, a space and
    // the third field padded to two digits, so "Psion|Beam|9|20|Learned" gives "Beam 09".
    const GuiWindowInfoPsi::PsionTable table = {
        {"Beam IX", "Psion|Beam|9|20|Learned"},
        {"Beam X", "Psion|Beam|10|25|Learned"},
        {"Agile", "Maneuver|Piloting|3|5|Current"},
        {"Short", "Psion|Beam"},
        {"Huge", "Psion|Beam|99999999999|1|x"},
    };
    struct Row {
        const char* name;
        const char* key;
    };
    // An entry with too few fields and a name that is not in the table both give an empty key. The
    // long number under "Huge" does not fit 32 bits and still comes out digit for digit.
    const std::vector<Row> rows = {
        {"Beam IX", "Beam 09"}, {"Beam X", "Beam 10"}, {"Agile", "Piloting 03"},
        {"Short", ""},          {"Missing", ""},        {"Huge", "Beam 99999999999"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GuiWindowInfoPsi::actionKey(table, row.name), row.key);
    }
    // Keys are compared as text, and the padding makes that agree with the numbers: "Beam 09"
    // sorts before "Beam 10", while an unpadded "Beam 9" would sort after it.
    EXPECT_TRUE(GuiWindowInfoPsi::compareActions(table, "Beam IX", "Beam X"));
    EXPECT_FALSE(GuiWindowInfoPsi::compareActions(table, "Beam X", "Beam IX"));
    // An empty key sorts ahead of a filled one, and two empty keys tie in both directions, as a
    // strict order requires.
    EXPECT_TRUE(GuiWindowInfoPsi::compareActions(table, "Missing", "Beam IX"));
    EXPECT_FALSE(GuiWindowInfoPsi::compareActions(table, "Missing", "Short"));
    EXPECT_FALSE(GuiWindowInfoPsi::compareActions(table, "Short", "Missing"));
    // Looking up "Missing" must not add an entry, so the five rows are still the whole table.
    EXPECT_EQ(table.size(), 5u);
}

TEST_F(GameplayInlinePieces, PsionCallbacksAskFillAndClose)
{
    std::vector<std::pair<std::string, ChatOrigin>> lines;
    // The hook receives each command line together with its origin, so the test can read what a
    // click asked for.
    ChatFactory::setExecuteHookForTesting([&lines](const std::string& line, ChatOrigin origin) {
        lines.emplace_back(line, origin);
    });
    GuiWindowInfoPsi* psi = Gui::InfoPsi;
    // The window has to be showing from the start, because the close checks at the end need a
    // visible window to hide.
    psi->show();
    GuiEvent event;

    auto* action = psi->create<GuiWidgetLabel>("lblAction");
    action->setText("Evasive Turn");
    // The callbacks are static and get the clicked widget, so they can be called directly with a
    // label that belongs to the psion window. The label's text becomes the argument of /ask.
    GuiWindowInfoPsi::onActionClick(action, event);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "/ask Evasive Turn");
    EXPECT_EQ(lines[0].second, ChatOrigin::Server);
    // Percent signs must arrive unchanged. If the text were used as a format string, this one
    // would read arguments that do not exist.
    action->setText("%s%n");
    GuiWindowInfoPsi::onActionClick(action, event);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, "/ask %s%n");

    // Four clicks that must send nothing: a label without text, a button in place of a label, a
    // label owned by another window, and null. The count stays at 2.
    auto* blank = psi->create<GuiWidgetLabel>("lblAction");
    GuiWindowInfoPsi::onActionClick(blank, event);
    auto* notLabel = psi->create<GuiWidgetButton>("lblAction");
    notLabel->setText("Evasive Turn");
    GuiWindowInfoPsi::onActionClick(notLabel, event);
    GuiWindow* other = makeWindow("notPsi", 0, 0, 50, 50);
    auto* foreign = other->create<GuiWidgetLabel>("lblAction");
    foreign->setText("Evasive Turn");
    GuiWindowInfoPsi::onActionClick(foreign, event);
    GuiWindowInfoPsi::onActionClick(nullptr, event);
    EXPECT_EQ(lines.size(), 2u);

    // A filter refills the table: what a row showed goes. A check box of
    // another window refills nothing.
    psi->build();
    // The marker is written straight into a built row, behind the table's back. If it survives, no
    // refill ran; if it is gone, one did.
    GuiWidgetLabel* firstAction = psi->getRows()[1].actionLabel;
    firstAction->setText("Shown before");
    GuiWindowInfoPsi::onFilterChanged(other->create<GuiWidgetCheckBox>("chkSkill"), event);
    EXPECT_EQ(firstAction->getText(), "Shown before");
    // This is the box that build() made, found by its name, so the callback sees a widget that
    // really belongs to the psion window.
    auto* skill = dynamic_cast<GuiWidgetCheckBox*>(Gui::findWidget(psi, "chkSkill"));
    ASSERT_NE(skill, nullptr);
    GuiWindowInfoPsi::onFilterChanged(skill, event);
    EXPECT_NE(firstAction->getText(), "Shown before");

    ASSERT_TRUE(psi->isOwnVisible());
    // Closing also depends on which window owns the button: the foreign one leaves the psion
    // window open, and the window's own one hides it.
    GuiWindowInfoPsi::onCloseClick(other->create<GuiWidgetButton>("btnClose"), event);
    EXPECT_TRUE(psi->isOwnVisible());
    GuiWindowInfoPsi::onCloseClick(psi->create<GuiWidgetButton>("btnClose"), event);
    EXPECT_FALSE(psi->isOwnVisible());
}

// --- Item editor command -------------------------------------------------------------------------

TEST_F(GameplayInlinePieces, EditorCommandRunsOnItsThreadPastTheMatching)
{
    testsupport::ChatRecorder chat;
    ChatFactory::cleanup();
    // Counted after the cleanup, so the checks hold whatever number of commands is left.
    const std::size_t before = ChatFactory::liveCommandsForTesting().size();
    // Drops packages queued earlier. Otherwise the check below that the command sent nothing could
    // fail on old ones.
    take_outgoing_packages_for_testing();

    GuiWindowInfoItem::runEditorCommand("/editor item 42");
    auto live = ChatFactory::liveCommandsForTesting();
    ASSERT_EQ(live.size(), before + 1);
    EXPECT_TRUE(live.back()->threaded());
    // The command runs on its own thread, so its output is read only after settle() has reported
    // success.
    ASSERT_TRUE(chat.settle());
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    EXPECT_TRUE(chat.printed().empty());
    // The editor's own answer, in the game text log: no server to ask.
    EXPECT_EQ(testsupport::logLine(), "You need to be connected to server!");

    // Lines the command refuses stay in the list unrun until the cleanup.
    for (const std::string& line : {std::string("editor item 42"), std::string(), std::string(10000, 'e')}) {
        // The three lines lack the slash, are empty, or are 10000 characters long. Each must still
        // add an entry: if it did not, back() would be the threaded command from above and the
        // check would fail.
        GuiWindowInfoItem::runEditorCommand(line);
        live = ChatFactory::liveCommandsForTesting();
        EXPECT_FALSE(live.back()->threaded());
    }
    ASSERT_TRUE(chat.settle());
    EXPECT_TRUE(chat.printed().empty());
    // cleanup() returns 0 and leaves the list empty, so the refused commands are gone as well as
    // the one that ran.
    EXPECT_EQ(ChatFactory::cleanup(), 0u);
    EXPECT_TRUE(ChatFactory::liveCommandsForTesting().empty());
}

// --- Map ----------------------------------------------------------------------------------------------

TEST_F(GameplayInlinePieces, MapDragMovesTheViewAgainstTheMouse)
{
    GuiWindowMap* map = Gui::Map;
    auto* image = map->create<GuiWidgetImage>("tabGalaxyImgMap");
    struct Row {
        int x, y, dx, dy, expectedX, expectedY;
    };
    // The view moves twice the mouse distance the other way and is held to 0..383 on each axis:
    // from 100, a drag of 10 gives 100 - 20 = 80, and a drag of -5 gives 100 + 10 = 110. In the
    // last row doubling INT_MAX or INT_MIN would overflow an int, yet the result must still land
    // on the right edge.
    const std::vector<Row> rows = {
        {100, 100, 10, -5, 80, 110},   {0, 0, 10000, 10000, 0, 0},    {0, 0, -10000, -10000, 383, 383},
        {200, 50, 0, 0, 200, 50},      {383, 383, -1, -1, 383, 383},  {5, 5, INT_MAX, INT_MIN, 0, 383},
    };
    GuiEvent event;
    // Dragging has no effect while the map follows, so following is off for the rows.
    map->setFollow(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        // Each row starts from its own offsets and does not depend on the one before.
        map->setOffsets(row.x, row.y);
        GuiWindowMap::onMapDrag(image, event, row.dx, row.dy);
        EXPECT_EQ(map->getOffsetX(), row.expectedX);
        EXPECT_EQ(map->getOffsetY(), row.expectedY);
    }
    map->setOffsets(100, 100);
    map->setFollow(true);
    GuiWindowMap::onMapDrag(image, event, 10, -5);
    EXPECT_EQ(map->getOffsetX(), 100);
    // Following is switched off again, so the next two drags can be ignored for one reason alone:
    // the image belongs to another window, or there is none.
    map->setFollow(false);
    GuiWindow* other = makeWindow("notMap", 0, 0, 50, 50);
    GuiWindowMap::onMapDrag(other->create<GuiWidgetImage>("tabGalaxyImgMap"), event, 10, -5);
    GuiWindowMap::onMapDrag(nullptr, event, 10, -5);
    EXPECT_EQ(map->getOffsetX(), 100);
    EXPECT_EQ(map->getOffsetY(), 100);
}

TEST_F(GameplayInlinePieces, MapTabsSwitchTheViewWithoutReselecting)
{
    GuiWindowMap* map = Gui::Map;
    auto* tabs = map->create<GuiWidgetTabControl>("tabs");
    tabs->setSize(100, 100);
    int selects = 0;
    for (const char* name : {"tabGalaxy", "tabIndoor", "tabOther", "TABGALAXY", ""})
        tabs->createTab(name, name);
    // The map's callback is wrapped to count how often the control reports a selection.
    tabs->setOnTabControlSelect([&selects](GuiWidgetTabControl* control, GuiEvent& event) {
        ++selects;
        GuiWindowMap::onTabSelect(control, event);
    });
    struct Row {
        const char* tab;
        int view;
    };
    // The order of the rows matters, because an unknown tab keeps the view that the previous row
    // left: "tabOther" stays at 1 after "tabIndoor", and the empty name stays at 0.
    const std::vector<Row> rows = {
        {"tabIndoor", 1}, {"tabOther", 1}, {"tabGalaxy", 0}, {"TABGALAXY", 0}, {"", 0}, {"tabIndoor", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tab);
        selects = 0;
        tabs->selectByName(row.tab);
        // Exactly one report per selection. A callback that selected the tab again would raise the
        // count or call itself without end.
        EXPECT_EQ(selects, 1);
        EXPECT_EQ(map->getView(), row.view);
    }
    // A tab control of another window leaves the map alone.
    GuiWindow* other = makeWindow("notMap", 0, 0, 50, 50);
    auto* foreign = other->create<GuiWidgetTabControl>("tabs");
    foreign->setSize(100, 100);
    // The name is the one that stands for view 0 and the map is at view 1 after the last row, so a
    // switch made by mistake would show.
    foreign->createTab("tabGalaxy", "Galaxy");
    GuiEvent event;
    GuiWindowMap::onTabSelect(foreign, event);
    EXPECT_EQ(map->getView(), 1);
}

TEST_F(GameplayInlinePieces, SystemsClaimTheCellOfTheirSector)
{
    // The grid does not own what it points to, so the planets are kept in unique_ptrs here and
    // must outlive the checks on their cells.
    auto planet = [](std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t z) {
        auto made = std::make_unique<Planet>();
        made->kind = kind;
        made->x = x;
        made->y = y;
        made->z = z;
        return made;
    };
    auto& grid = GuiWindowMap::galaxySystems;
    const auto filled = [] {
        int count = 0;
        for (const auto& column : GuiWindowMap::galaxySystems)
            for (const Planet* cell : column)
                count += cell != nullptr ? 1 : 0;
        return count;
    };
    // A sector is the coordinate divided by 256, held to 0..31. For x, 9000 / 256 is 35 and
    // becomes 31; for y, -5 becomes 0.
    auto edge = planet(2, 9000, -5, 0);
    GuiWindowMap::registerSystem(edge.get());
    EXPECT_EQ(grid[31][0], edge.get());
    // 8191 / 256 is 31 and 200 / 256 is 0, so this planet falls into the cell already taken. The
    // first one keeps it.
    auto second = planet(2, 8191, 200, 0);
    GuiWindowMap::registerSystem(second.get());
    EXPECT_EQ(grid[31][0], edge.get());
    auto far = planet(2, INT_MAX, INT_MAX, 0);
    GuiWindowMap::registerSystem(far.get());
    EXPECT_EQ(grid[31][31], far.get());
    auto low = planet(2, -5, 600, 0);
    GuiWindowMap::registerSystem(low.get());
    EXPECT_EQ(grid[0][2], low.get());
    // 300 / 256 is 1, so each of these would take cell [1][1]. A kind of 9 or -1, or a z of 1,
    // keeps it out.
    for (auto& other : {planet(9, 300, 300, 0), planet(2, 300, 300, 1), planet(-1, 300, 300, 0)}) {
        GuiWindowMap::registerSystem(other.get());
        EXPECT_EQ(grid[1][1], nullptr);
    }
    GuiWindowMap::registerSystem(nullptr);
    // The three are edge, far and low; the second planet and the refused ones added nothing.
    EXPECT_EQ(filled(), 3);

    // The same record in two cells leaves both, and no other.
    grid[5][6] = edge.get();
    GuiWindowMap::unregisterSystem(edge.get());
    EXPECT_EQ(grid[31][0], nullptr);
    EXPECT_EQ(grid[5][6], nullptr);
    EXPECT_EQ(filled(), 2);
    // Empty cells hold null too, but removing null must leave the grid as it was, with far and
    // low.
    GuiWindowMap::unregisterSystem(nullptr);
    EXPECT_EQ(filled(), 2);

    // Without a map window nothing registers.
    GuiWindowMap* saved = Gui::Map;
    Gui::Map = nullptr;
    auto lonely = planet(2, 1000, 1000, 0);
    GuiWindowMap::registerSystem(lonely.get());
    // Put back before the checks, so the global pointer is valid again whatever they find. The
    // planet at 1000 would have gone to cell [3][3].
    Gui::Map = saved;
    EXPECT_EQ(grid[3][3], nullptr);
    // The boundary between two sectors: 255 is the last coordinate of sector 0 and 256 the first
    // of sector 1.
    EXPECT_EQ(GuiWindowMap::sectorOf(256), 1u);
    EXPECT_EQ(GuiWindowMap::sectorOf(255), 0u);
}

// --- Weighted choice ------------------------------------------------------------------------------

TEST_F(GameplayInlinePieces, WeightedChoiceFollowsItsWeights)
{
    // The weights add up to 1001, the divisor used below. Index 0 should come up in 137 / 1001 of
    // the draws, about 13.7 percent.
    const std::vector<std::int32_t> weights = {137, 161, 161, 137, 161, 107, 137};
    // With this many draws a share strays by roughly 0.001, so the tolerance of 0.01 leaves ample
    // room for chance and still tells 107 from 137.
    constexpr int draws = 100000;
    for (const Trellum::RandomEngineKind kind : {0, 1, 5, 7, 12, -3}) {
        SCOPED_TRACE(kind);
        // A fresh object for each kind, which starts with engine kind 0 until the setter changes
        // it.
        WeightedChoice choice(weights);
        EXPECT_EQ(choice.getEngineKind(), 0);
        choice.setEngineKind(kind);
        std::array<int, 7> counts{};
        for (int i = 0; i < draws; ++i) {
            const std::int32_t index = choice.draw();
            // These stop the test at once, because the index is used on the array right after
            // them.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 7);
            ++counts[static_cast<std::size_t>(index)];
        }
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const double share = static_cast<double>(counts[i]) / draws;
            EXPECT_NEAR(share, weights[i] / 1001.0, 0.01) << i;
        }
    }
    // Without a positive weight there is nothing to choose from, and the draw falls back to index
    // 0.
    for (const std::vector<std::int32_t>& none : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{0, 0, 0},
                                                   std::vector<std::int32_t>{-4, -1}}) {
        WeightedChoice choice(none);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(choice.draw(), 0);
    }
    // A negative weight counts as zero. Added as it stands, -5 + 3 would give a total of -2; here
    // index 1 holds all the weight and is drawn each time.
    WeightedChoice negative({-5, 3});
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(negative.draw(), 1);
}

} // namespace
