/*
 * Shows the group's loot as a tree of items by category, with a panel for the selected item.
 * refresh() rebuilds the tree from entries_, and addItem() files each item under a category, under
 * "Unknown", or under "Loading" while its details are incomplete. execute() then moves items out
 * of "Loading" as their details arrive. The tree owns the nodes, while the window keeps plain
 * pointers to the category nodes, so these must be cleared whenever the nodes are freed.
 */
#include "client/gui/window/gui_window_group_loot.h"

#include "client/gui/gui_profiler.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/world/item_view.h"
#include "client/world/starnet_items.h"
#include "trellum/format.h"

#include <algorithm>
#include <memory>

namespace CVAClient {
namespace {

// The key of an item within a list of items of one type.
std::int32_t sameTypeKey(const ItemStructure& item)
{
    // The item type decides which field ranks it among its own kind. Two items of type 18 compare
    // by cost, so one costing 500 is listed before one costing 200.
    switch (item.type) {
    case 16:
    case 19:
    case 22:
    case 25:
    case 35:
    case 37:
    case 39: return item.num1;
    case 18: return item.cost;
    case 34: return item.num2;
    default: return item.complexity;
    }
}

// Only memory set aside in advance, not a limit on the entries.
constexpr std::size_t reservedEntries = 200;
constexpr std::int32_t weaponType = 1;
constexpr std::int32_t systemType = 20;

const ItemStructure* itemOf(GuiWidgetTreeBox::Node* node)
{
    // Null for a node of another class as well as for one that carries no item.
    const auto* loot = dynamic_cast<GuiWindowGroupLoot::Node*>(node);
    return loot != nullptr ? loot->item : nullptr;
}

} // namespace

GuiWindowGroupLoot::Node::Node(GuiWidgetTreeBox* tree, GuiWidgetTreeBox::Node* parent)
    : GuiWidgetTreeBox::Node(tree, parent)
{
    items.reserve(reservedItems);
}

void GuiWindowGroupLoot::Node::removeItem(const std::int32_t& id)
{
    // Removes the first match only, so an item listed twice needs two calls. Just the list entry
    // goes; the child rows of the node are not touched.
    const auto found =
        std::find_if(items.begin(), items.end(), [&id](const ItemStructure* item) { return item != nullptr && item->id == id; });
    if (found != items.end())
        items.erase(found);
}

// Children are made as this class and not as the base node, so that a row can carry its item. The
// cast in groupNode() relies on it.
GuiWidgetTreeBox::Node* GuiWindowGroupLoot::Node::addNode(const std::string& text, const std::string& name,
                                                          const std::string& tooltip)
{
    return adoptChild(std::make_unique<Node>(getTree(), this), text, name, tooltip);
}

bool GuiWindowGroupLoot::compareNodes(GuiWidgetTreeBox::Node* a, GuiWidgetTreeBox::Node* b)
{
    const ItemStructure* first = itemOf(a);
    const ItemStructure* second = itemOf(b);
    if (first == nullptr || second == nullptr)
        return false;
    // Larger keys come first. Items of different types, which can meet under "Loading" or
    // "Unknown", are compared by complexity, as their own keys measure different things.
    if (first->type == second->type)
        return sameTypeKey(*first) > sameTypeKey(*second);
    return first->complexity > second->complexity;
}

bool GuiWindowGroupLoot::sortChildren(GuiWidgetTreeBox::Node* node)
{
    auto* loot = dynamic_cast<Node*>(node);
    // Only nodes that hold items themselves are sorted. "Weapons" and "Systems" hold groups
    // instead, so their groups stay in the order they were added.
    if (loot != nullptr && !loot->items.empty())
        loot->GuiWidgetTreeBox::Node::sortChildren(&GuiWindowGroupLoot::compareNodes);
    return true;
}

void GuiWindowGroupLoot::addItemNode(GuiWidgetTreeBox::Node* category, ItemStructure* item, const std::int32_t& count)
{
    if (category == nullptr || item == nullptr)
        return;
    // The count is written into the text once, here; a row reads for example "Name   x3".
    GuiWidgetTreeBox::Node* child = category->addNode(Trellum::format("%s   x%d", item->name.c_str(), count), "",
                                                      Trellum::format("Item #%d", item->id));
    // The row only points at the item and does not own it.
    if (auto* line = dynamic_cast<Node*>(child))
        line->item = item;
    child->setOnNodeSelect(&GuiWindowGroupLoot::onItemNodeSelect);
}

void GuiWindowGroupLoot::onItemNodeSelect(GuiWidgetTreeBox::Node* node, GuiEvent&)
{
    auto* line = dynamic_cast<Node*>(node);
    if (line == nullptr || line->getTree() == nullptr)
        return;
    GuiWidget* window = line->getTree()->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowGroupLoot)
        return;
    // The type test above is what makes this cast valid.
    auto* loot = static_cast<GuiWindowGroupLoot*>(window);
    if (loot->details_ != nullptr && line->item != nullptr)
        loot->details_->setItem(new Item(line->item));
}

// A click on a category leaves the details panel as it is.
void GuiWindowGroupLoot::onCategoryNodeSelect(GuiWidgetTreeBox::Node*, GuiEvent&) {}

// --- Tables ------------------------------------------------------------------------------------

const std::array<GuiWindowGroupLoot::Label, GuiWindowGroupLoot::categoryCount>& GuiWindowGroupLoot::categoryLabels()
{
    static const std::array<Label, categoryCount> labels = [] {
        std::array<Label, categoryCount> table;
        // The index is the item type. The table starts out as "Unknown" throughout, so types
        // without a name of their own still have a label.
        table.fill(Label("Unknown", ""));
        const std::pair<std::size_t, const char*> named[] = {
            {1, "Weapons"},           {13, "Trade Goods"},      {15, "Keys"},           {16, "Fuel"},
            {18, "Ores"},             {19, "Amunition"},        {20, "Systems"},        {21, "Quest Items"},
            {22, "Fighters"},         {23, "Activate"},         {24, "Enchant Stones"}, {25, "Upgrade Kits"},
            {27, "Artifacts"},        {29, "Conduits"},         {30, "Molds"},          {31, "System Attributes"},
            {32, "Cast"},             {33, "Weapon Cores"},     {34, "Class Attributes"}, {35, "Salvage Kits"},
            {36, "Quantum Stones"},   {37, "Salvage Boosters"}, {38, "Bio-Ex"},         {39, "Bio-Grafts"},
            {40, "Bio-Relics"},       {41, "Gimmicks"},
        };
        // A name here is not enough to give a type its own category: it is used only if addItem()
        // also sends that type to categoryNode().
        for (const auto& [type, text] : named)
            table[type] = Label(text, "");
        return table;
    }();
    return labels;
}

const std::array<GuiWindowGroupLoot::Label, GuiWindowGroupLoot::systemTypeCount>&
GuiWindowGroupLoot::systemTypeLabels()
{
    // Indexed by the item's num9, so the order of the lines is fixed.
    static const std::array<Label, systemTypeCount> labels = {{
        {"None", "Invalid system type."},
        {"Bow Plates", ""},
        {"Stern Plates", ""},
        {"Port Plates", ""},
        {"Starboard Plates", ""},
        {"Computers", ""},
        {"Sensors", ""},
        {"Shields", ""},
        {"Electronic Warfare", ""},
    }};
    return labels;
}

const std::array<GuiWindowGroupLoot::Label, GuiWindowGroupLoot::weaponTypeCount>&
GuiWindowGroupLoot::weaponTypeLabels()
{
    // Indexed by the item's num1: a weapon with num1 = 2 goes under "Disruptors".
    static const std::array<Label, weaponTypeCount> labels = {{
        {"Unknown", ""},
        {"Lasers", ""},
        {"Plasmas", ""},
        {"Disruptors", ""},
        {"Missile Launchers", ""},
        {"Fighter Bays", ""},
    }};
    return labels;
}

// --- Window ------------------------------------------------------------------------------------

GuiWindowGroupLoot::GuiWindowGroupLoot(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowGroupLoot;
    resetCategories();
}

GuiWindowGroupLoot::~GuiWindowGroupLoot()
{
    // The tree frees the nodes; none may be reached after it.
    resetCategories();
}

void GuiWindowGroupLoot::build()
{
    if (built_)
        return;
    setBuilt(true);
    updatePosition();
    resize(1000, 600, true);
    setCloseButtonVisible(true);
    activateOnShow_ = true;
    setTitle("Group Loot");
    setAlignmentHorizontal(AlignmentHorizontal::Left, 12);
    entries_.reserve(reservedEntries);

    // Taken after the resize, because it depends on the window's final height.
    const std::int32_t inner = getHeight() - getPaddingTop() - getPaddingBottom();
    tree_ = create<GuiWidgetTreeBox>(getName() + "_nodesTree");
    tree_->setPosition(2, 2);
    tree_->getReadable()->setFont(Font::Mono);
    tree_->setSize(200, inner - 23);
    scroll_ = create<GuiWidgetScrollBar>(getName() + "_nodesScroll");
    scroll_->attach(tree_);

    details_ = create<GuiWidgetPanelItemInfo>("itemDetails_");
    details_->getColorizable()->setEnabled(true);
    // At least 200 high, even if the padding leaves less. With x = 648 and a width of 350 the
    // panel ends at 998, 2 pixels inside the 1000 wide window.
    details_->setSize(350, std::max(200, inner - 19));
    details_->setPosition(648, 2);
}

void GuiWindowGroupLoot::execute(const float& elapsed)
{
    // A hidden or disabled window does no work, so items whose details arrive meanwhile stay under
    // "Loading" until it is shown again.
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WindowGroupLoot)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    updateLoading();
    GuiWindow::execute(elapsed);
}

// Forgets the pointers without freeing anything. It belongs with each clearing of the tree, or the
// next addItem() would file into a freed node.
void GuiWindowGroupLoot::resetCategories()
{
    loading_ = nullptr;
    unknown_ = nullptr;
    categories_.fill(nullptr);
    systemTypes_.fill(nullptr);
    weaponTypes_.fill(nullptr);
}

GuiWindowGroupLoot::Node* GuiWindowGroupLoot::addRootNode(const std::string& text, const std::string& name,
                                                          const std::string& tooltip)
{
    if (tree_ == nullptr)
        return nullptr;
    // The cast holds because the node handed to the tree is created as a Node on this very line.
    return static_cast<Node*>(tree_->adoptRoot(std::make_unique<Node>(tree_, nullptr), text, name, tooltip));
}

// The caller must also clear its own pointer to the node, as updateLoading() does.
void GuiWindowGroupLoot::removeRootNode(Node* node)
{
    if (tree_ == nullptr || node == nullptr)
        return;
    tree_->removeNodeById(node->getId());
}

GuiWindowGroupLoot::Node* GuiWindowGroupLoot::namedRoot(Node*& slot, const std::string& text,
                                                        const std::string& tooltip)
{
    // Slot refers to the window's stored pointer, so the node is made at the first item that needs
    // it and reused afterwards. Categories without items therefore never appear. If there is no
    // tree the slot stays null.
    if (slot == nullptr) {
        slot = addRootNode(text, "", tooltip);
        if (slot != nullptr)
            slot->setOnNodeSelect(&GuiWindowGroupLoot::onCategoryNodeSelect);
    }
    return slot;
}

GuiWindowGroupLoot::Node* GuiWindowGroupLoot::categoryNode(const std::size_t& type)
{
    // The type indexes both arrays unchecked, so the caller must pass one below categoryCount.
    // addItem() does so by passing only the types it names.
    const Label& label = categoryLabels()[type];
    return namedRoot(categories_[type], label.first, label.second);
}

template <std::size_t N>
GuiWindowGroupLoot::Node* GuiWindowGroupLoot::groupNode(Node* category, std::array<Node*, N>& groups,
                                                        const std::array<Label, N>& labels,
                                                        const std::int32_t& index)
{
    // An index beyond the table gives null, which addItem() turns into "Unknown".
    if (category == nullptr || index < 0 || static_cast<std::size_t>(index) >= N)
        return nullptr;
    Node*& slot = groups[static_cast<std::size_t>(index)];
    if (slot == nullptr) {
        const Label& label = labels[static_cast<std::size_t>(index)];
        // Like the categories, a group is created on first use, here as a child of its category
        // and not as a root.
        slot = static_cast<Node*>(category->addNode(label.first, "", label.second));
        slot->setOnNodeSelect(&GuiWindowGroupLoot::onCategoryNodeSelect);
    }
    return slot;
}

// Files the item and returns the node that took it, or null if nothing was added. updateLoading()
// relies on that result to decide what may leave "Loading". There is no check for duplicates:
// adding an item twice gives two rows.
GuiWindowGroupLoot::Node* GuiWindowGroupLoot::addItem(ItemStructure* item)
{
    if (item == nullptr || tree_ == nullptr)
        return nullptr;
    const auto first = firstAmounts_.find(item->id);
    // An item without an entry in firstAmounts_ is shown as x1.
    const std::int32_t amount = first != firstAmounts_.end() ? first->second : 1;

    Node* target = nullptr;
    // A detail other than 0 means the item is not complete, so its type is not looked at yet.
    if (item->detail != 0) {
        target = namedRoot(loading_, "Loading", "Items, which are not fully loaded yet.");
    } else if (item->type == weaponType) {
        // A weapon with num1 = 1 lands in "Weapons", "Lasers". With num1 = 9 no target is set, and
        // it falls through to "Unknown" without creating an empty "Weapons" node.
        if (item->num1 >= 0 && static_cast<std::size_t>(item->num1) < weaponTypeCount)
            target = groupNode(categoryNode(weaponType), weaponTypes_, weaponTypeLabels(), item->num1);
    } else if (item->type == systemType) {
        if (item->num9 >= 0 && static_cast<std::size_t>(item->num9) < systemTypeCount)
            target = groupNode(categoryNode(systemType), systemTypes_, systemTypeLabels(), item->num9);
    } else {
        switch (item->type) {
        case 13: case 15: case 16: case 18: case 19: case 21: case 22: case 23: case 24: case 25: case 27:
        case 29: case 30: case 31: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
        case 41: target = categoryNode(static_cast<std::size_t>(item->type)); break;
        default: break;
        }
    }
    // Kinds without a category, and weapon or system types beyond their
    // tables.
    if (target == nullptr)
        target = namedRoot(unknown_, "Unknown", "Items types which are unknown for categorization.");
    if (target == nullptr)
        return nullptr;
    // The item is recorded twice: in the node's list, which sorting and updateLoading() look at,
    // and as a visible row.
    target->items.push_back(item);
    addItemNode(target, item, amount);
    return target;
}

void GuiWindowGroupLoot::refresh()
{
    if (tree_ == nullptr)
        return;
    tree_->clearNodes();
    // Directly after the nodes are gone and before the first addItem(), which would otherwise
    // reuse the old pointers.
    resetCategories();
    for (const Entry& entry : entries_)
        addItem(entry.first >= 1 ? find_item(entry.first) : nullptr);
    sortTree();
    tree_->setNeedsRebuild(true);
}

void GuiWindowGroupLoot::sortTree()
{
    if (tree_ != nullptr)
        tree_->forEachNode(true, &GuiWindowGroupLoot::sortChildren);
}

void GuiWindowGroupLoot::updateLoading()
{
    if (loading_ == nullptr)
        return;
    // The list was emptied by an earlier call, so the node disappears one call after its last item
    // has been filed.
    if (loading_->items.empty()) {
        removeRootNode(loading_);
        loading_ = nullptr;
        sortTree();
        // The rows are laid out again: without it the "Loading" row and its
        // lines stayed on screen (and took clicks) for a node that no
        // longer exists, until some other change laid the tree out.
        if (tree_ != nullptr)
            tree_->setNeedsRebuild(true);
        return;
    }
    std::vector<std::int32_t> arrived;
    // A copy: filing never touches the Loading node, but the list is read
    // whole before anything leaves it.
    const std::vector<ItemStructure*> pending = loading_->items;
    for (ItemStructure* item : pending)
        if (item != nullptr && item->detail == 0 && addItem(item) != nullptr)
            arrived.push_back(item->id);
    // One removal for each filed item, so an id that was filed twice is also taken out twice.
    for (const std::int32_t id : arrived)
        loading_->removeItem(id);
    if (!arrived.empty()) {
        // New rows are appended at the end of their category, so the order has to be restored
        // before the tree is laid out again.
        sortTree();
        tree_->setNeedsRebuild(true);
    }
}

} // namespace CVAClient
