#pragma once
// The help window ("infoHelp"): the help library (help_library.h) as a tree
// of folders and pages beside the selected page's text, with Refresh, Close
// and Quick reference below. Its title shows where the page lies ("Help >
// Gameplay > Interface > Map").
//
// Pages are opened from outside by their label path through openPage: the
// chat's "/help", "[&h...]" links in any text and the help buttons; only
// "/help" toggles the window, the others keep it shown. A path
// is only ever compared with the labels of the tree; it never becomes part
// of a file path. Every rebuild of the tree happens in the execute phase of
// the visible window, and a page's expanded text is cached until the next
// rebuild. Main thread only.

#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/help_library.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetScrollBar;
class GuiWidgetTextBlock;
struct HelpMacroNode;

class GuiWindowInfoHelp : public GuiWindow {
public:
    using Node = GuiWidgetTreeBox::Node;

    explicit GuiWindowInfoHelp(const std::string& name);
    ~GuiWindowInfoHelp() override;

    void build() override;
    // The base toggle, then a rebuild asked for while the tree is empty. An
    // unbuilt window only toggles.
    void show() override;
    // While visible and enabled: a pending rebuild, then the base execute.
    void execute(const float& elapsed) override;

    // What opening a page does to the window: the chat's "/help" toggles
    // it (a second "/help" puts it away); a help link and a window's help
    // button keep it shown, and show it when hidden.
    enum class Showing { Toggle, Keep };
    // Opens the page of a label path ("Gameplay/Interface/Map"): remembers
    // the page found, shows the window as asked and asks for a rebuild. An
    // empty path only shows; nothing without the tree.
    void openPage(const std::string& path, Showing showing = Showing::Toggle);
    // The tree from the library, the current (or start) page selected.
    void refresh();
    void setRefreshPending(const bool& value) { refreshPending_ = value; }
    bool isRefreshPending() const { return refreshPending_; }
    void refreshIfPending();

    // The state of a label-path search: the path's pieces, the piece looked
    // for, and the node and page path found so far.
    struct PathSearch {
        std::vector<std::string> components;
        std::size_t index = 0;
        Node* found = nullptr;
        std::string foundPath;
    };
    // One node of the search: a node labelled like the current piece is
    // taken (node and page path) and stops the walk (false). Nothing to
    // look for (no node, an empty or missing piece, or a deeper piece while
    // nothing was found) stops it too; any other node goes on (true).
    bool matchPathComponent(Node* node, PathSearch& search) const;

    // The Quick reference button's action, one for the help window.
    static void setOnQuickReference(ButtonAction action) { onQuickReference_ = std::move(action); }
    static ButtonAction getOnQuickReference() { return onQuickReference_; }
    static void onQuickReferenceButton(GuiWidgetButton* button, GuiEvent& event);
    // Every node's select callback.
    static void onNodeSelect(Node* node, GuiEvent& event);
    // "Help > " + the ancestors' labels + the node's label; "Help" for null.
    static std::string pageTitle(const Node* node);

    // The steps of a refresh's walk over the new tree, one per node until
    // one returns false: the page whose path ends in "0.Welcome.txt" when no
    // page is current (it becomes the current page), else the current page,
    // is selected and its text shown.
    bool selectWelcomePage(Node* node);
    bool selectCurrentPage(Node* node);

    // Empties the Quick reference action and forgets the tree, the text
    // block and the pages read (the widgets stay with the window).
    void clear();
    // The tree's look-ups (with recursive, the children are searched too);
    // null without a match or without a tree.
    Node* findNodeByName(const std::string& name, const bool& recursive) const;
    Node* findNodeById(const std::int64_t& id, const bool& recursive) const;
    // Looks the node up at any depth; a root node leaves the tree with
    // everything below it (and their pages). False when none matched or the
    // node found is not a root.
    bool removeNodeByName(const std::string& name);
    bool removeNodeById(const std::int64_t& id);

    // The page text of a node, read and expanded on first use, error pages
    // read again each time; "No file specified!" for a folder.
    std::string getPageText(const Node* node);
    // The expansion for a node of this window's tree.
    std::string expandMacros(const std::string& text, const Node* node) const;

    GuiWidgetTreeBox* getTree() const { return tree_; }
    GuiWidgetTextBlock* getTextBlock() const { return textBlock_; }
    const std::string& getCurrentPage() const { return currentPage_; }
    // The library entry behind a node; null for an unknown node.
    const HelpLibrary::Entry* getEntry(const Node* node) const;

private:
    struct Page {
        HelpLibrary::Entry entry;
        std::string text;
    };
    void addEntries(const std::vector<HelpLibrary::Entry>& entries, Node* parent);
    Node* addHelpNode(const HelpLibrary::Entry& entry, Node* parent);
    HelpMacroNode macroNode(const Node* node) const;
    void showSelectedPage(Node* node);
    bool removeNode(Node* node);
    // The show toggle, or for Keep a show that leaves an open window shown.
    void showAs(Showing showing);

    static inline ButtonAction onQuickReference_;
    bool refreshPending_ = false;
    std::string currentPage_;
    GuiWidgetTreeBox* tree_ = nullptr;
    GuiWidgetTextBlock* textBlock_ = nullptr;
    // The library entries and cached texts, by node id.
    std::map<std::int64_t, Page> pages_;
};

} // namespace CVAClient
