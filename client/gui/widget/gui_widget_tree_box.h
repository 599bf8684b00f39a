#pragma once
// A tree of nodes shown as an indented list: a list box whose entries are
// made from the nodes that are visible now (every root, and the children of
// expanded nodes) whenever the tree is marked for a rebuild. Clicking a row
// selects its node, calls the tree's and the node's callbacks and expands
// or collapses the node. The nodes are plain objects the tree owns; owners
// that change them mark the tree for a rebuild themselves.

#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_list_box.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetTreeBox : public GuiWidgetListBox {
public:
    class Node {
    public:
        using Callback = std::function<void(Node*, GuiEvent&)>;

        Node(GuiWidgetTreeBox* tree, Node* parent);
        virtual ~Node();
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        // A child with the next id of the tree and the tree's name +
        // "_node" + id when the name is empty.
        virtual Node* addNode(const std::string& text, const std::string& name, const std::string& tooltip);

        Node* findChildByName(const std::string& name, const bool& recursive) const;
        Node* findChildById(const std::int64_t& id, const bool& recursive) const;
        // Takes the node found below this one out of its own parent's list
        // and deletes it with its subtree; false when absent.
        bool removeChildByName(const std::string& name);
        bool removeChildById(const std::int64_t& id);

        std::int64_t getId() const { return id_; }
        std::string getName() const { return name_; }
        std::string getText() const { return text_; }
        void setText(const std::string& text) { text_ = text; }
        std::uint32_t getDepth() const { return depth_; }
        Node* getParent() const { return parent_; }
        GuiWidgetTreeBox* getTree() const { return tree_; }
        const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
        bool isExpanded() const { return expanded_; }
        void setExpanded(const bool& value) { expanded_ = value; }
        std::string getTooltip() const { return tooltip_; }
        std::int32_t getTooltipWidth() const { return tooltipWidth_; }
        // The width is at least 10.
        void setTooltip(const std::string& text, const std::int32_t& width);
        bool isSelected() const;
        void select();
        void setOnNodeSelect(Callback callback) { onNodeSelect_ = std::move(callback); }
        Callback getOnNodeSelect() const { return onNodeSelect_; }
        void callOnNodeSelect(GuiEvent& event);
        // Orders the children so that a goes before b when before(a, b) holds,
        // keeping equal ones in their order; the tree lays out again.
        void sortChildren(const std::function<bool(Node*, Node*)>& before);

    protected:
        // For the addNode of a kind of node: the new child gets the next id
        // of the tree, the texts as the base addNode gives them, and the
        // last place among the children.
        Node* adoptChild(std::unique_ptr<Node> node, const std::string& text, const std::string& name,
                         const std::string& tooltip);

    private:
        friend class GuiWidgetTreeBox;

        GuiWidgetTreeBox* tree_ = nullptr;
        std::int64_t id_ = -1;
        std::uint32_t depth_ = 0;
        std::string text_;
        std::string name_;
        std::vector<std::unique_ptr<Node>> children_;
        Callback onNodeSelect_;
        Node* parent_ = nullptr;
        std::string tooltip_ = "Click to select node in tree.";
        std::int32_t tooltipWidth_ = 300;
        bool expanded_ = false;
    };

    using Callback = std::function<void(GuiWidgetTreeBox*, GuiEvent&)>;

    explicit GuiWidgetTreeBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetTreeBox() override;

    // A root with the next id; its name is the tree's name + "_node" + id
    // when empty.
    virtual Node* addNode(const std::string& text, const std::string& name, const std::string& tooltip);
    // The same for a root of a kind of node made by its owner.
    Node* adoptRoot(std::unique_ptr<Node> node, const std::string& text, const std::string& name,
                    const std::string& tooltip);
    // Deletes every node; the ids start again at 1.
    void clearNodes();
    const std::vector<std::unique_ptr<Node>>& getRootNodes() const { return rootNodes_; }
    // Without the recursive flag every entry of the root list is compared.
    Node* findNodeByName(const std::string& name, const bool& recursive) const;
    Node* findNodeById(const std::int64_t& id, const bool& recursive) const;
    // Takes the node out of its own parent's list (or the root list) and
    // deletes it with its subtree; a selection inside it is cleared.
    bool removeNodeByName(const std::string& name);
    bool removeNodeById(const std::int64_t& id);
    // Roots only, or every node in pre-order, until the function returns
    // false; false without a function.
    bool forEachNode(const bool& recursive, const std::function<bool(Node*)>& function) const;
    // The nodes in display order: pre-order, the children of collapsed
    // nodes only with all, nodes with id -1 left out with their subtrees.
    std::vector<Node*> collectNodes(const bool& all) const;

    void selectNode(const Node* node);
    void selectById(const std::int64_t& id);
    void selectByName(const std::string& name);
    void selectByRow(const GuiWidget* row);
    std::int64_t getSelectedId() const { return selectedNodeId_; }
    Node* getSelectedNode() const;
    GuiWidgetLabel* getSelectedRow() const;

    void setNeedsRebuild(const bool& value) { needsRebuild_ = value; }
    bool isRebuildNeeded() const { return needsRebuild_; }
    void setDefaultExpanded(const bool& value) { defaultExpanded_ = value; }
    bool getDefaultExpanded() const { return defaultExpanded_; }
    std::uint64_t getNodeCounter() const { return nodeCounter_; }

    void setOnTreeBoxSelect(Callback callback) { onTreeBoxSelect_ = std::move(callback); }
    Callback getOnTreeBoxSelect() const { return onTreeBoxSelect_; }
    void callOnTreeBoxSelect(GuiEvent& event);
    // The click handler of every row.
    static void onNodeRowClick(GuiWidget* row, GuiEvent& event);

    std::string getDebugText() const override;
    void execute(const float& elapsed) override;

private:
    friend class Node;

    std::string defaultName(const std::int64_t& id) const;
    // The rows from the visible nodes.
    void rebuild();
    void prepareRow(GuiWidgetLabel* row, const Node& node);
    // Takes the node out of the list that holds it and deletes it.
    bool removeNode(Node* node);

    bool defaultExpanded_ = false;
    std::uint64_t nodeCounter_ = 0;
    std::vector<std::unique_ptr<Node>> rootNodes_;
    Callback onTreeBoxSelect_;
    bool needsRebuild_ = false;
    std::int64_t selectedNodeId_ = -1;
    bool selectionPending_ = false;
};

} // namespace CVAClient
