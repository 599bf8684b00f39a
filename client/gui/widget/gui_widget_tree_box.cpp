/*
 * Keeps a tree of nodes and presents the unfolded part of it as a flat list of label rows. Nodes
 * own their children and hold the lasting state (id, name, text, fold); rows are thrown away and
 * made again by rebuild(), which execute() runs when needsRebuild_ is set. A row carries its
 * node's name, and a click finds the node through it, so names should be unique within a tree. The
 * selection is kept as a node id, with -1 for none, and selectionPending_ asks the next rebuild to
 * pass it on to the list.
 */
#include "client/gui/widget/gui_widget_tree_box.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_container_text.h"
#include "client/gui/widget/gui_widget_label.h"
#include "trellum/format.h"

#include <algorithm>
#include <unordered_set>

namespace CVAClient {
namespace {

using Node = GuiWidgetTreeBox::Node;
using NodeList = std::vector<std::unique_ptr<Node>>;

// Searches depth first: a node is tested before its children, and its whole subtree before its
// next sibling. With several matches the first in that order wins.
Node* findIn(const NodeList& nodes, const std::function<bool(const Node&)>& matches, const bool& recursive)
{
    for (const std::unique_ptr<Node>& node : nodes) {
        if (matches(*node))
            return node.get();
        if (recursive)
            if (Node* found = findIn(node->getChildren(), matches, true))
                return found;
    }
    return nullptr;
}

Node* findByName(const NodeList& nodes, const std::string& name, const bool& recursive)
{
    // An empty name finds nothing, even if a node without a tree was left with an empty name.
    if (name.empty())
        return nullptr;
    return findIn(nodes, [&name](const Node& node) { return node.getName() == name; }, recursive);
}

Node* findById(const NodeList& nodes, const std::int64_t& id, const bool& recursive)
{
    // -1 stands for no selection, so looking up an empty selection ends here with null.
    if (id == -1)
        return nullptr;
    return findIn(nodes, [id](const Node& node) { return node.getId() == id; }, recursive);
}

// Visits parents before children and stops the whole walk at the first false. The function must
// not add to or remove from the list that holds the node it is given, as that list is being
// iterated; the node's own children are read only after the call.
bool walk(const NodeList& nodes, const std::function<bool(Node*)>& function)
{
    for (const std::unique_ptr<Node>& node : nodes)
        if (!function(node.get()) || !walk(node->getChildren(), function))
            return false;
    return true;
}

// Appends in display order, each parent directly before its children. A folded node is still
// added, but its children only if all is set: with A folded over B, the result is A, or A and B
// with all.
void collect(const NodeList& nodes, const bool& all, std::vector<Node*>& into)
{
    for (const std::unique_ptr<Node>& node : nodes) {
        // Skipping a node with id -1 skips its subtree as well.
        if (node->getId() == -1)
            continue;
        into.push_back(node.get());
        if (all || node->isExpanded())
            collect(node->getChildren(), all, into);
    }
}

// Turning the wheel over a row scrolls its tree.
void passTreeWheel(GuiWidget* row, MouseWheel direction)
{
    if (auto* tree = dynamic_cast<GuiWidgetTreeBox*>(row != nullptr ? row->getParent() : nullptr))
        tree->getAccessible()->setMouseWheel(direction);
}

} // namespace

// --- Nodes -----------------------------------------------------------------------------------

GuiWidgetTreeBox::Node::Node(GuiWidgetTreeBox* tree, Node* parent)
    : tree_(tree), depth_(parent != nullptr ? parent->depth_ + 1 : 0), parent_(parent),
      expanded_(tree != nullptr && tree->getDefaultExpanded())
{
}

GuiWidgetTreeBox::Node::~Node()
{
    onNodeSelect_ = nullptr;
    // Deepest first, so a chain of any depth never recurses.
    while (!children_.empty()) {
        std::unique_ptr<Node> last = std::move(children_.back());
        children_.pop_back();
        // The grandchildren move up into this list before their parent is freed, so its own
        // destructor finds no children left. For a node over the chain B > C, B is taken, C moves
        // up, B is freed, and the next turn frees C.
        while (!last->children_.empty()) {
            std::unique_ptr<Node> grandchild = std::move(last->children_.back());
            last->children_.pop_back();
            children_.push_back(std::move(grandchild));
        }
    }
}

Node* GuiWidgetTreeBox::Node::addNode(const std::string& text, const std::string& name, const std::string& tooltip)
{
    return adoptChild(std::make_unique<Node>(tree_, this), text, name, tooltip);
}

// Expects a node constructed with this tree and this parent, since the depth and links are not set
// here. The list owns the node; the returned pointer stays valid when the list grows, because only
// the owning pointers move.
Node* GuiWidgetTreeBox::Node::adoptChild(std::unique_ptr<Node> node, const std::string& text,
                                         const std::string& name, const std::string& tooltip)
{
    // The counter is raised first, so ids in a tree start at 1. A node without a tree gets 0.
    node->id_ = tree_ != nullptr ? static_cast<std::int64_t>(++tree_->nodeCounter_) : 0;
    node->text_ = text;
    node->name_ = name.empty() && tree_ != nullptr ? tree_->defaultName(node->id_) : name;
    node->tooltip_ = tooltip;
    children_.push_back(std::move(node));
    return children_.back().get();
}

// Sorts the direct children only; equal ones keep their order. The function must be a strict
// ordering, false for two equal nodes. Pointers to the nodes stay valid, and the rows follow at
// the next rebuild.
void GuiWidgetTreeBox::Node::sortChildren(const std::function<bool(Node*, Node*)>& before)
{
    if (!before)
        return;
    std::stable_sort(children_.begin(), children_.end(),
                     [&before](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                         return before(a.get(), b.get());
                     });
    if (tree_ != nullptr)
        tree_->setNeedsRebuild(true);
}

Node* GuiWidgetTreeBox::Node::findChildByName(const std::string& name, const bool& recursive) const
{
    return findByName(children_, name, recursive);
}

Node* GuiWidgetTreeBox::Node::findChildById(const std::int64_t& id, const bool& recursive) const
{
    return findById(children_, id, recursive);
}

// Searches the whole subtree below this node, not the node itself. The removal goes through the
// tree so that a selection inside the removed part is cleared too.
bool GuiWidgetTreeBox::Node::removeChildByName(const std::string& name)
{
    Node* found = findChildByName(name, true);
    return found != nullptr && tree_ != nullptr && tree_->removeNode(found);
}

bool GuiWidgetTreeBox::Node::removeChildById(const std::int64_t& id)
{
    Node* found = findChildById(id, true);
    return found != nullptr && tree_ != nullptr && tree_->removeNode(found);
}

void GuiWidgetTreeBox::Node::setTooltip(const std::string& text, const std::int32_t& width)
{
    tooltip_ = text;
    tooltipWidth_ = std::max(width, 10);
}

bool GuiWidgetTreeBox::Node::isSelected() const { return tree_ != nullptr && tree_->selectedNodeId_ == id_; }

// Only records the request. The list's highlight follows in rebuild(), and needsRebuild_ is not
// set here.
void GuiWidgetTreeBox::Node::select()
{
    if (tree_ == nullptr)
        return;
    tree_->selectedNodeId_ = id_;
    tree_->selectionPending_ = true;
}

void GuiWidgetTreeBox::Node::callOnNodeSelect(GuiEvent& event)
{
    if (onNodeSelect_) {
        // The copy keeps the running function alive if the callback replaces onNodeSelect_ or
        // frees this node. Nothing of the node may be used after the call.
        const Callback copy = onNodeSelect_;
        copy(this, event);
    }
}

// --- The tree --------------------------------------------------------------------------------

GuiWidgetTreeBox::GuiWidgetTreeBox(const std::string& name, GuiWidget* parent) : GuiWidgetListBox(name, parent)
{
    setEnabled(true, false);
    type_ = GuiType::WidgetTreeBox;
    setVisible(true, false);
}

GuiWidgetTreeBox::~GuiWidgetTreeBox()
{
    onTreeBoxSelect_ = nullptr;
    clearNodes();
}

// For a tree named "menu", the node with id 7 is called "menu_node7".
std::string GuiWidgetTreeBox::defaultName(const std::int64_t& id) const { return name_ + "_node" + std::to_string(id); }

Node* GuiWidgetTreeBox::addNode(const std::string& text, const std::string& name, const std::string& tooltip)
{
    return adoptRoot(std::make_unique<Node>(this, nullptr), text, name, tooltip);
}

// Unlike adoptChild, sets the tree, parent and depth itself, so the node becomes a root whatever
// it was constructed with.
Node* GuiWidgetTreeBox::adoptRoot(std::unique_ptr<Node> node, const std::string& text, const std::string& name,
                                  const std::string& tooltip)
{
    if (node == nullptr)
        return nullptr;
    node->tree_ = this;
    node->parent_ = nullptr;
    node->depth_ = 0;
    node->id_ = static_cast<std::int64_t>(++nodeCounter_);
    node->text_ = text;
    node->name_ = name.empty() ? defaultName(node->id_) : name;
    node->tooltip_ = tooltip;
    rootNodes_.push_back(std::move(node));
    return rootNodes_.back().get();
}

void GuiWidgetTreeBox::clearNodes()
{
    // The nodes are moved out first, so the tree is already empty while they are being freed.
    NodeList doomed = std::move(rootNodes_);
    rootNodes_.clear();
    doomed.clear();
    // Ids start at 1 again, so an id or a default name kept from before the clearing can belong to
    // a new node.
    nodeCounter_ = 0;
}

Node* GuiWidgetTreeBox::findNodeByName(const std::string& name, const bool& recursive) const
{
    return findByName(rootNodes_, name, recursive);
}

Node* GuiWidgetTreeBox::findNodeById(const std::int64_t& id, const bool& recursive) const
{
    return findById(rootNodes_, id, recursive);
}

// The node must not be null and is freed on success, along with its subtree. Rows are left as they
// are until a rebuild; a click on a leftover row finds no node by its name and does nothing.
bool GuiWidgetTreeBox::removeNode(Node* node)
{
    NodeList& list = node->parent_ != nullptr ? node->parent_->children_ : rootNodes_;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [node](const std::unique_ptr<Node>& entry) { return entry.get() == node; });
    if (at == list.end())
        return false;
    // The selection is dropped if it is the node or lies anywhere below it, and this has to be
    // checked while the subtree still exists.
    if (selectedNodeId_ != -1 && (node->id_ == selectedNodeId_ || findById(node->children_, selectedNodeId_, true)))
        selectedNodeId_ = -1;
    // Holds the node until the return, so it is freed only after the list has closed the gap.
    const std::unique_ptr<Node> taken = std::move(*at);
    list.erase(at);
    return true;
}

bool GuiWidgetTreeBox::removeNodeByName(const std::string& name)
{
    Node* found = findNodeByName(name, true);
    return found != nullptr && removeNode(found);
}

bool GuiWidgetTreeBox::removeNodeById(const std::int64_t& id)
{
    Node* found = findNodeById(id, true);
    return found != nullptr && removeNode(found);
}

// Returns true only if the function accepted every node visited; an empty function gives false.
// Without recursive, only the roots are visited.
bool GuiWidgetTreeBox::forEachNode(const bool& recursive, const std::function<bool(Node*)>& function) const
{
    if (!function)
        return false;
    if (recursive)
        return walk(rootNodes_, function);
    for (const std::unique_ptr<Node>& node : rootNodes_)
        if (!function(node.get()))
            return false;
    return true;
}

std::vector<Node*> GuiWidgetTreeBox::collectNodes(const bool& all) const
{
    std::vector<Node*> nodes;
    collect(rootNodes_, all, nodes);
    return nodes;
}

// Null changes nothing, so selecting by an unknown id or name keeps the present selection.
void GuiWidgetTreeBox::selectNode(const Node* node)
{
    if (node == nullptr)
        return;
    selectedNodeId_ = node->getId();
    selectionPending_ = true;
}

void GuiWidgetTreeBox::selectById(const std::int64_t& id) { selectNode(findNodeById(id, true)); }
void GuiWidgetTreeBox::selectByName(const std::string& name) { selectNode(findNodeByName(name, true)); }

void GuiWidgetTreeBox::selectByRow(const GuiWidget* row)
{
    if (row != nullptr)
        selectByName(row->getName());
}

Node* GuiWidgetTreeBox::getSelectedNode() const { return findNodeById(selectedNodeId_, true); }

GuiWidgetLabel* GuiWidgetTreeBox::getSelectedRow() const
{
    const Node* node = getSelectedNode();
    return node != nullptr ? getItemByName(node->getName()) : nullptr;
}

void GuiWidgetTreeBox::callOnTreeBoxSelect(GuiEvent& event)
{
    if (onTreeBoxSelect_) {
        const Callback copy = onTreeBoxSelect_;
        copy(this, event);
    }
}

// Selects the clicked node, then calls the tree's callback, then the node's own, and folds or
// unfolds last, so both callbacks see the fold as it was before the click.
void GuiWidgetTreeBox::onNodeRowClick(GuiWidget* row, GuiEvent& event)
{
    auto* tree = dynamic_cast<GuiWidgetTreeBox*>(row != nullptr ? row->getParent() : nullptr);
    if (tree == nullptr)
        return;
    const Node* node = tree->findNodeByName(row->getName(), true);
    if (node == nullptr)
        return;
    // The callbacks may change the tree: the node is looked up again by its
    // id after each of them. A callback that empties the tree (a window
    // rebuilding its nodes) frees the node held across it, and the fold
    // then wrote to freed memory.
    const std::int64_t id = node->getId();
    tree->selectedNodeId_ = id;
    tree->GuiWidgetListBox::select(dynamic_cast<GuiWidgetLabel*>(row));
    tree->callOnTreeBoxSelect(event);
    Node* found = tree->findNodeById(id, true);
    if (found == nullptr)
        return;
    found->callOnNodeSelect(event);
    found = tree->findNodeById(id, true);
    if (found == nullptr || found->getChildren().empty())
        return;
    found->setExpanded(!found->isExpanded());
    // The rows are remade in a later execute(), not here, because a rebuild clears the very row
    // whose click is being handled.
    tree->needsRebuild_ = true;
}

// --- Rows ------------------------------------------------------------------------------------

void GuiWidgetTreeBox::prepareRow(GuiWidgetLabel* row, const Node& node)
{
    row->setDrawBackground(false);
    row->setPadding(2);
    // Each level indents by 10 on top of the basic 2: a node at depth 3 starts at 32.
    row->setPaddingLeft(static_cast<std::int32_t>(node.getDepth()) * 10 + 2);
    GuiFeatureReadable* caption = row->getReadable();
    GuiFeatureReadable* value = row->getReadableValue();
    const bool bitmap = (readable_ != nullptr && readable_->getForceBitmap()) || !Gui::trueTypeFont;
    for (GuiFeatureReadable* text : {caption, value}) {
        if (bitmap) {
            text->setForceBitmap(true);
        } else if (readable_ != nullptr) {
            if (const sf::Font* font = readable_->getFont())
                text->setFont(*font);
            text->setCharacterSize(readable_->getCharacterSize());
        }
        text->setMaxLines(1);
    }
    row->setTextMinWidth(10);
    // The caption holds the fold mark and the value the node's text: "-" for a leaf, "v" for
    // unfolded, ">" for folded.
    row->setText(node.getChildren().empty() ? "-" : node.isExpanded() ? "v" : ">");
    row->setValue(node.getText());
    row->setWidth(getWidth() - paddingLeft_ - paddingRight_);
    GuiFeatureAccessible* accessible = row->getAccessible();
    accessible->setOnMouseWheelDown([](GuiWidget* widget, GuiEvent&) { passTreeWheel(widget, MouseWheel::Down); });
    accessible->setOnMouseWheelUp([](GuiWidget* widget, GuiEvent&) { passTreeWheel(widget, MouseWheel::Up); });
    GuiFeatureClickable* clickable = row->getClickable();
    clickable->setEnabled(true);
    clickable->setOnClick(&onNodeRowClick);
}

void GuiWidgetTreeBox::rebuild()
{
    needsRebuild_ = false;
    GuiFeatureCollectable* rows = getCollectable();
    if (!rows->isEmpty())
        rows->setSelectedIndex(static_cast<unsigned>(-1));
    // The rows are labels of this tree that never look at each other.
    rows->clearAtOnce();
    Node* selected = getSelectedNode();
    // Unfolds the ancestors before the nodes are collected, or the selected node would get no row.
    // The node's own fold is left alone, and as a click selects the node it folds, that fold is
    // not undone here.
    for (Node* up = selected != nullptr ? selected->getParent() : nullptr; up != nullptr; up = up->getParent())
        up->setExpanded(true);
    // One row per name, made in one pass; the list lays itself out once.
    const std::vector<Node*> shown = collectNodes(false);
    std::unordered_set<std::string> names;
    names.reserve(shown.size());
    for (const Node* node : shown) {
        std::string name = node->getName();
        // Of several unfolded nodes with the same name, only the first gets a row.
        if (!names.insert(name).second)
            continue;
        if (auto* row = dynamic_cast<GuiWidgetLabel*>(Gui::createWidget(GuiType::WidgetLabel, name, this)))
            prepareRow(row, *node);
    }
    if (!shown.empty())
        scrollTo(0);
    if (selected == nullptr) {
        // A request without a node to select is dropped, so it cannot act on a later selection.
        selectionPending_ = false;
        return;
    }
    if (selectionPending_) {
        selectionPending_ = false;
        // The base class's method is named explicitly: the tree's own selectByName would only
        // record the request again.
        GuiWidgetListBox::selectByName(selected->getName());
    } else if (rows->has(selected->getName())) {
        // The highlight stays on the selected node; the view stays put. The
        // list's selected index outlives its rows: kept as it was, it
        // highlighted whatever row now lay at that place, another node's,
        // once a fold above the selected node moved the rows.
        rows->select(selected->getName());
    }
}

// --- Phases ----------------------------------------------------------------------------------

std::string GuiWidgetTreeBox::getDebugText() const
{
    if (rootNodes_.empty())
        return "{treeBox:" + name_ + "}";
    const std::string header = "TreeBox \"" + name_ + "\"";
    std::string text = containerRule(header, '-', "BEGIN") + "\n";
    // Lists just the unfolded part. A leaf with id 5 under the root with id 2 begins "  - #2 ->
    // #5: indent=1"; a root has 0 as its parent, an id the tree gives to none of its nodes.
    for (const Node* node : collectNodes(false)) {
        std::string indent;
        for (std::uint32_t i = 0; i < node->getDepth(); ++i)
            indent += "  ";
        text += Trellum::format("%s%s #%llu -> #%llu: indent=%u; name=\"%s\"; label=\"%s\" visible=%s childs=%u\n",
                                indent.c_str(), node->getChildren().empty() ? "-" : "+",
                                static_cast<unsigned long long>(node->getParent() != nullptr ? node->getParent()->getId()
                                                                                             : 0),
                                static_cast<unsigned long long>(node->getId()), node->getDepth(),
                                node->getName().c_str(), node->getText().c_str(),
                                node->isExpanded() ? "true" : "false",
                                static_cast<unsigned>(node->getChildren().size()));
    }
    return text + containerRule(header, '-', "ENDED");
}

void GuiWidgetTreeBox::execute(const float& elapsed)
{
    // While the tree is disabled or hidden, needsRebuild_ stays set, and the rebuild happens once
    // it runs again.
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetTreeBox)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    // Comes before the list's own execute, so that it works on the new rows in the same frame.
    if (needsRebuild_)
        rebuild();
    GuiWidgetListBox::execute(elapsed);
}

} // namespace CVAClient
