#pragma once
// The group loot window ("groupLoot"): the items the server reports as the
// group's loot, filed into a tree of categories (weapons by weapon type,
// systems by system type, the other kinds by kind, unknown kinds under
// "Unknown", items whose details are still on their way under "Loading"),
// the lines of each category sorted, and the details of a clicked item
// beside the tree. Items leave "Loading" on the first visible frame after
// their details arrive. It sends nothing. Main thread only.

#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct ItemStructure;

namespace CVAClient {

class GuiWidgetPanelItemInfo;
class GuiWidgetScrollBar;

class GuiWindowGroupLoot : public GuiWindow {
public:
    // A node of the loot tree: a category holds the items of its kind, an
    // item line its own item. Its children are nodes of this kind too.
    class Node : public GuiWidgetTreeBox::Node {
    public:
        static constexpr std::size_t reservedItems = 100;

        Node(GuiWidgetTreeBox* tree, GuiWidgetTreeBox::Node* parent);
        GuiWidgetTreeBox::Node* addNode(const std::string& text, const std::string& name,
                                        const std::string& tooltip) override;
        // Takes out the first item of that id; nothing when none has it.
        void removeItem(const std::int32_t& id);

        // A category's items; not owned.
        std::vector<ItemStructure*> items;
        // An item line's item, null for a category; not owned.
        ItemStructure* item = nullptr;
    };

    static constexpr std::size_t categoryCount = 42;
    static constexpr std::size_t systemTypeCount = 9;
    static constexpr std::size_t weaponTypeCount = 6;
    using Label = std::pair<std::string, std::string>; // text, tooltip

    explicit GuiWindowGroupLoot(const std::string& name);
    ~GuiWindowGroupLoot() override;

    // 1000 x 600 centred, "Group Loot", the tree "<name>_nodesTree" with
    // its scroll bar and the details panel "itemDetails_". Once.
    void build() override;
    // While shown: moves arrived items out of "Loading", then the base.
    void execute(const float& elapsed) override;

    // The loot list as the server sent it: (item id, amount) in its order.
    using Entry = std::pair<std::int32_t, std::int32_t>;
    void clearEntries()
    {
        entries_.clear();
        firstAmounts_.clear();
    }
    void addEntry(const std::int32_t& id, const std::int32_t& amount)
    {
        entries_.emplace_back(id, amount);
        firstAmounts_.emplace(id, amount); // the first of an id stays
    }
    const std::vector<Entry>& getEntries() const { return entries_; }
    // Rebuilds the tree from the entries (ids below 1 skipped), sorted.
    // Nothing before the build.
    void refresh();
    // Files one item under its node (made on first use) as a line with the
    // amount of the first entry of its id (1 without one); the node, or
    // null for a null item or an unbuilt window.
    Node* addItem(ItemStructure* item);
    // Arrived items out of "Loading"; an empty "Loading" goes.
    void updateLoading();
    // Sorts the lines of every node that holds items.
    void sortTree();
    // A root node of the loot kind (the tree's name + "_node" + id when the
    // name is empty); null before the build.
    Node* addRootNode(const std::string& text, const std::string& name, const std::string& tooltip);
    // Takes the root node out of the tree and frees it with its lines.
    void removeRootNode(Node* node);
    // Forgets every category, group, Loading and Unknown node.
    void resetCategories();

    GuiWidgetTreeBox* getTree() const { return tree_; }
    GuiWidgetPanelItemInfo* getDetails() const { return details_; }
    Node* getLoadingNode() const { return loading_; }
    static const std::array<Label, categoryCount>& categoryLabels();
    static const std::array<Label, systemTypeCount>& systemTypeLabels();
    static const std::array<Label, weaponTypeCount>& weaponTypeLabels();

    // The loot order: a goes before b when its key is greater. Items of one
    // type compare by the type's key (num1 for types 16, 19, 22, 25, 35, 37
    // and 39, cost for 18, num2 for 34, complexity for the others); items of
    // different types by complexity. Nodes without items, or not of this
    // kind, never go first.
    static bool compareNodes(GuiWidgetTreeBox::Node* a, GuiWidgetTreeBox::Node* b);
    // A tree walk's step: a loot node with items has its children sorted by
    // compareNodes, equal keys keeping their order. Always true.
    static bool sortChildren(GuiWidgetTreeBox::Node* node);
    // An item line under the category: "<name>   x<count>", the tooltip
    // "Item #<id>", the item kept in the line. Nothing for a null item or
    // category.
    static void addItemNode(GuiWidgetTreeBox::Node* category, ItemStructure* item, const std::int32_t& count);
    // An item line's select callback: shows a view of the item in the
    // window's details. Nothing for a line of another window.
    static void onItemNodeSelect(GuiWidgetTreeBox::Node* node, GuiEvent& event);
    // A category's select callback: the tree's own expand and collapse only.
    static void onCategoryNodeSelect(GuiWidgetTreeBox::Node* node, GuiEvent& event);

private:
    // The node of the category (made on first use), or of its group under
    // it for weapons and systems.
    Node* categoryNode(const std::size_t& type);
    template <std::size_t N>
    Node* groupNode(Node* category, std::array<Node*, N>& groups, const std::array<Label, N>& labels,
                    const std::int32_t& index);
    Node* namedRoot(Node*& slot, const std::string& text, const std::string& tooltip);

    std::vector<Entry> entries_;
    // The amount of each id's first entry, so filing needs no search.
    std::unordered_map<std::int32_t, std::int32_t> firstAmounts_;
    GuiWidgetPanelItemInfo* details_ = nullptr;
    GuiWidgetTreeBox* tree_ = nullptr;
    GuiWidgetScrollBar* scroll_ = nullptr;
    Node* loading_ = nullptr;
    Node* unknown_ = nullptr;
    std::array<Node*, categoryCount> categories_{};
    std::array<Node*, systemTypeCount> systemTypes_{};
    std::array<Node*, weaponTypeCount> weaponTypes_{};
};

} // namespace CVAClient
