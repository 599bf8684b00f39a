#pragma once
// The group loot window, hidden and unbuilt when created. Its widgets and
// behaviour grow here; the order and the lines of its loot tree are here
// already.

#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ItemStructure;

namespace CVAClient {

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

        // A category's items; not owned.
        std::vector<ItemStructure*> items;
        // An item line's item, null for a category; not owned.
        ItemStructure* item = nullptr;
    };

    explicit GuiWindowGroupLoot(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowGroupLoot; }

    void build() override { buildShell(); }

    // Stand-in: the loot list's widgets are not built yet; the window keeps
    // the (item id, quantity) entries they will show and counts the
    // requests to show them again.
    using Entry = std::pair<std::int32_t, std::int32_t>;
    std::vector<Entry>& entries() { return entries_; }
    void refresh() { ++refreshes_; }
    int getRefreshCount() const { return refreshes_; }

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
    // An item line's select callback: shows the item in the window's
    // details. Nothing for a line of another window.
    static void onItemSelect(GuiWidgetTreeBox::Node* node, GuiEvent& event);
    // Stand-in: the details panel is not built yet; the window keeps the
    // item it will show.
    ItemStructure* getShownItem() const { return shownItem_; }

private:
    std::vector<Entry> entries_;
    int refreshes_ = 0;
    ItemStructure* shownItem_ = nullptr;
};

} // namespace CVAClient
