// The group loot window without a display, fed as the group-loot segment
// feeds it (clearEntries, addEntry, refresh): its category tree, the order
// of the lines, the "Loading" node that empties as details arrive, and the
// details of a clicked line.

#include "gui_test_support.h"

#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/world/item_view.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"

#include <functional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using TreeNode = GuiWidgetTreeBox::Node;

// Checks how looted items become lines of a tree, by comparing the whole tree as one string. Tests
// first put item records into the client's item list, then hand the window pairs of id and amount,
// and read back the roots, their children and the details panel. The records and the window are
// shared global state, so each test starts from a built window and ends with both emptied. Records
// have to be filled before the feed, unless a test wants an item that is still waiting for its
// details.
class GroupLootOrder : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        loot_ = Gui::GroupLoot;
        loot_->build();
    }
    void TearDown() override
    {
        // Entries and lines go before the records, so the window is not left listing ids whose
        // records have been freed.
        loot_->clearEntries();
        loot_->refresh();
        free_records(item_list);
        GuiFixture::TearDown();
    }

    // Fills the live record that find_item returns for the id, not a copy. Setting detail to 0
    // marks the details as arrived; without that the item would be filed under "Loading". num9 is
    // not set here, so a test that needs it writes it afterwards.
    static ItemStructure* lootRecord(std::int32_t id, const std::string& name, std::int32_t type,
                                     std::int32_t num1 = 0, std::int32_t complexity = 0)
    {
        ItemStructure* record = find_item(id);
        record->name = name;
        record->type = type;
        record->num1 = num1;
        record->complexity = complexity;
        record->detail = 0;
        return record;
    }
    // Takes a vector of pairs rather than a map, so repeated ids and ids below 1 reach addEntry in
    // the order given.
    void feed(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries)
    {
        loot_->clearEntries();
        for (const auto& [id, amount] : entries)
            loot_->addEntry(id, amount);
        loot_->refresh();
    }
    // "Root[child, child] Root[...]", lines by their text.
    std::string treeText() const
    {
        std::string text;
        // A std::function, because the lambda has to call itself by name for the children.
        std::function<void(const TreeNode&)> walk = [&](const TreeNode& node) {
            text += node.getText();
            if (!node.getChildren().empty()) {
                text += "[";
                bool first = true;
                for (const auto& child : node.getChildren()) {
                    text += first ? "" : ", ";
                    first = false;
                    walk(*child);
                }
                text += "]";
            }
        };
        for (const auto& root : loot_->getTree()->getRootNodes()) {
            text += text.empty() ? "" : " ";
            walk(*root);
        }
        return text;
    }
    // Searches the top level only and gives null if no root has that text. The node still belongs
    // to the tree, so look it up again after a refresh instead of keeping the pointer.
    TreeNode* root(const std::string& text) const
    {
        for (const auto& node : loot_->getTree()->getRootNodes())
            if (node->getText() == text)
                return node.get();
        return nullptr;
    }

    GuiWindowGroupLoot* loot_ = nullptr;
};

TEST_F(GroupLootOrder, BuildsTheTreeAndTheDetailsBesideIt)
{
    EXPECT_EQ(loot_->getTitle(), "Group Loot");
    EXPECT_EQ(loot_->getWidth(), 1000);
    ASSERT_NE(loot_->getTree(), nullptr);
    EXPECT_EQ(loot_->getTree()->getName(), "groupLoot_nodesTree");
    EXPECT_EQ(loot_->getTree()->getWidth(), 200);
    EXPECT_NE(Gui::findWidget(loot_, "groupLoot_nodesScroll"), nullptr);
    ASSERT_NE(loot_->getDetails(), nullptr);
    EXPECT_EQ(loot_->getDetails()->getName(), "itemDetails_");
    // The panel ends at 648 + 350 = 998, just inside the window's width of 1000.
    EXPECT_EQ(loot_->getDetails()->getX(), 648);
    EXPECT_EQ(loot_->getDetails()->getWidth(), 350);
}

TEST_F(GroupLootOrder, FilesItemsUnderTheirCategories)
{
    struct Row {
        const char* label;
        std::vector<ItemStructure> items; // id, name, type, num1, num9, complexity
        std::vector<std::pair<std::int32_t, std::int32_t>> entries;
        const char* tree;
    };
    const auto item = [](std::int32_t id, const char* name, std::int32_t type, std::int32_t num1 = 0,
                         std::int32_t num9 = 0, std::int32_t complexity = 0) {
        ItemStructure record;
        record.id = id;
        record.name = name;
        record.type = type;
        record.num1 = num1;
        record.num9 = num9;
        record.complexity = complexity;
        return record;
    };
    // The feeding order matters in these rows. Low (num1 5) is fed before High (9) yet comes
    // second, while Plasmas stay ahead of Lasers although their num1 is 2 against 1. Id 42 fed
    // with 3 and then 7 gives two lines, both x3. A weapon with num1 6 or -1, or a system with
    // num9 9, goes to the root "Unknown", not to a group under Weapons or Systems.
    const std::vector<Row> rows = {
        {"fuel by num1, larger first", {item(1, "Low", 16, 5), item(2, "High", 16, 9)}, {{1, 1}, {2, 1}},
         "Fuel[High   x1, Low   x1]"},
        {"the first entry of an id gives the amount", {item(42, "Ore", 18)}, {{42, 3}, {42, 7}},
         "Ores[Ore   x3, Ore   x3]"},
        {"weapon groups keep their creation order", {item(3, "Plasma", 1, 2), item(4, "Laser", 1, 1)},
         {{3, 1}, {4, 1}}, "Weapons[Plasmas[Plasma   x1], Lasers[Laser   x1]]"},
        {"systems by system type", {item(5, "Shield", 20, 0, 7), item(6, "Nothing", 20, 0, 0)},
         {{5, 1}, {6, 1}}, "Systems[Shields[Shield   x1], None[Nothing   x1]]"},
        {"unknown kinds, cast and tables overrun",
         {item(7, "A", -1), item(8, "B", 32), item(9, "C", 42), item(10, "D", 1, 6), item(11, "E", 20, 0, 9),
          item(12, "F", 1, -1)},
         {{7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}},
         "Unknown[A   x1, B   x1, C   x1, D   x1, E   x1, F   x1]"},
        {"ids below 1 are skipped", {}, {{0, 1}, {-5, 2}}, ""},
        {"an empty list", {}, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        for (const ItemStructure& record : row.items) {
            ItemStructure* live = lootRecord(record.id, record.name, record.type, record.num1, record.complexity);
            live->num9 = record.num9;
        }
        // Clears the previous row's entries first; its records remain in the item list but show no
        // line without an entry.
        feed(row.entries);
        EXPECT_EQ(treeText(), row.tree);
    }
}

TEST_F(GroupLootOrder, LinesShowNameAmountAndId)
{
    lootRecord(42, "Ore", 18);
    feed({{42, 3}});
    const TreeNode* ores = root("Ores");
    ASSERT_NE(ores, nullptr);
    ASSERT_EQ(ores->getChildren().size(), 1u);
    EXPECT_EQ(ores->getChildren()[0]->getText(), "Ore   x3");
    EXPECT_EQ(ores->getChildren()[0]->getTooltip(), "Item #42");
}

TEST_F(GroupLootOrder, PendingItemsLeaveLoadingOnVisibleFrames)
{
    // Deliberately not lootRecord: detail keeps its pending value and the name stays empty, which
    // is why the line reads "   x2".
    ItemStructure* late = find_item(77); // details due
    lootRecord(78, "Ore", 18);
    feed({{77, 2}, {78, 1}});
    TreeNode* loading = root("Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTooltip(), "Items, which are not fully loaded yet.");
    EXPECT_EQ(treeText(), "Loading[   x2] Ores[Ore   x1]");

    // The details arrive while the window is hidden: nothing moves yet.
    late->name = "Gem";
    late->type = 18;
    late->detail = 0;
    frame({});
    EXPECT_EQ(treeText(), "Loading[   x2] Ores[Ore   x1]");
    loot_->show();
    frame({});
    // The first visible frame files Gem under Ores with its amount of 2, but the old line still
    // stands under "Loading". Only the next frame drops it, together with the emptied root.
    EXPECT_EQ(treeText(), "Loading[   x2] Ores[Ore   x1, Gem   x2]");
    frame({});
    EXPECT_EQ(treeText(), "Ores[Ore   x1, Gem   x2]");
}

TEST_F(GroupLootOrder, AnItemWhoseDetailsNeverComeStaysLoading)
{
    find_item(90);
    feed({{90, 1}});
    loot_->show();
    // Three frames, one more than an arrived item needs to leave "Loading" in the test above.
    for (int i = 0; i < 3; ++i)
        frame({});
    EXPECT_NE(root("Loading"), nullptr);
}

TEST_F(GroupLootOrder, AClickedLineShowsItsItem)
{
    lootRecord(42, "Ore", 18);
    feed({{42, 3}});
    TreeNode* ores = root("Ores");
    ASSERT_NE(ores, nullptr);
    GuiEvent event;
    // Selecting a category must leave the panel without an item; only the line below it carries
    // one.
    ores->callOnNodeSelect(event);
    EXPECT_EQ(loot_->getDetails()->getItem(), nullptr);
    ores->getChildren()[0]->callOnNodeSelect(event);
    ASSERT_NE(loot_->getDetails()->getItem(), nullptr);
    EXPECT_EQ(loot_->getDetails()->getItem()->getId(), 42);
}

} // namespace
