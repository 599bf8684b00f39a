#include "client/gui/window/gui_window_group_loot.h"

#include "client/starnet_items.h"
#include "trellum/format.h"

#include <memory>

namespace CVAClient {
namespace {

// The key of an item within a list of items of one type.
std::int32_t sameTypeKey(const ItemStructure& item)
{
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

const ItemStructure* itemOf(GuiWidgetTreeBox::Node* node)
{
    const auto* loot = dynamic_cast<GuiWindowGroupLoot::Node*>(node);
    return loot != nullptr ? loot->item : nullptr;
}

} // namespace

GuiWindowGroupLoot::Node::Node(GuiWidgetTreeBox* tree, GuiWidgetTreeBox::Node* parent)
    : GuiWidgetTreeBox::Node(tree, parent)
{
    items.reserve(reservedItems);
}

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
    if (first->type == second->type)
        return sameTypeKey(*first) > sameTypeKey(*second);
    return first->complexity > second->complexity;
}

bool GuiWindowGroupLoot::sortChildren(GuiWidgetTreeBox::Node* node)
{
    auto* loot = dynamic_cast<Node*>(node);
    if (loot != nullptr && !loot->items.empty())
        loot->GuiWidgetTreeBox::Node::sortChildren(&GuiWindowGroupLoot::compareNodes);
    return true;
}

void GuiWindowGroupLoot::addItemNode(GuiWidgetTreeBox::Node* category, ItemStructure* item, const std::int32_t& count)
{
    if (category == nullptr || item == nullptr)
        return;
    GuiWidgetTreeBox::Node* child = category->addNode(Trellum::format("%s   x%d", item->name.c_str(), count), "",
                                                      Trellum::format("Item #%d", item->id));
    if (auto* line = dynamic_cast<Node*>(child))
        line->item = item;
    child->setOnNodeSelect(&GuiWindowGroupLoot::onItemSelect);
}

void GuiWindowGroupLoot::onItemSelect(GuiWidgetTreeBox::Node* node, GuiEvent&)
{
    auto* line = dynamic_cast<Node*>(node);
    if (line == nullptr || line->getTree() == nullptr)
        return;
    GuiWidget* window = line->getTree()->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowGroupLoot)
        return;
    static_cast<GuiWindowGroupLoot*>(window)->shownItem_ = line->item;
}

} // namespace CVAClient
