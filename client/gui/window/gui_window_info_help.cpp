/*
 * Builds the help window and moves help pages from disk to the screen. A refresh reads the library
 * into tree nodes and keeps one record per node id in pages_, so the tree and that map must change
 * together. Selecting a node looks up its record, reads and expands the page text on demand and
 * puts it in the text block. Requests for a rebuild mostly just raise refreshPending_, which
 * execute acts on. currentPage_ outlives the nodes and lets a rebuild find the same page again by
 * its file path.
 */
#include "client/gui/window/gui_window_info_help.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/help_macros.h"
#include "trellum/format.h"

#include <sys/stat.h>

#include <algorithm>

namespace CVAClient {

namespace {

// Stands in the text block after a rebuild until a page is selected, and whenever a folder with
// children is clicked.
const std::string selectHint = "<- Select page from the left side of this window!";

// A failed stat, as for a missing path, counts as no file. Symbolic links are followed, so a link
// to a regular file passes.
bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool endsWith(const std::string& text, const std::string& part)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the part. For "a/0.Welcome.txt" and "0.Welcome.txt" the sizes are 15 and 13, so the
    // comparison starts at position 2.
    return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

// Gives the static callbacks their window by way of the node's tree. The type is checked before
// the cast, and a node without a tree or in another kind of window yields null.
GuiWindowInfoHelp* helpWindowOf(const GuiWindowInfoHelp::Node* node)
{
    if (node == nullptr || node->getTree() == nullptr)
        return nullptr;
    GuiWidget* window = node->getTree()->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowInfoHelp)
        return nullptr;
    return dynamic_cast<GuiWindowInfoHelp*>(window);
}

} // namespace

GuiWindowInfoHelp::GuiWindowInfoHelp(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowInfoHelp;
}

GuiWindowInfoHelp::~GuiWindowInfoHelp() { clear(); }

void GuiWindowInfoHelp::build()
{
    // Keeps a second call from creating a second set of widgets.
    if (built_)
        return;
    setBuilt(true);
    updatePosition();
    disableTitleCentred();
    setTitle("Help");
    resize(800, 600, true);
    setCloseButtonVisible(true);
    setActivateOnShow(true);
    const std::int32_t W = width_;
    const std::int32_t H = height_;
    // The 23 pixels taken off hold the row of buttons: 2 above the panes, 3 between pane and
    // button, 16 for the button and 2 left below it.
    const std::int32_t paneHeight = H - paddingTop_ - paddingBottom_ - 23;

    tree_ = create<GuiWidgetTreeBox>(name_ + "_nodesTree");
    tree_->setPosition(2, 2);
    tree_->setSize(200, paneHeight);
    tree_->getReadable()->setFont(Font::Mono);
    // Folders start collapsed; addEntries overrides this for entries that ask for a state of their
    // own.
    tree_->setDefaultExpanded(false);
    auto* treeScroll = create<GuiWidgetScrollBar>(name_ + "_nodesScroll");
    treeScroll->attach(tree_);

    textBlock_ = create<GuiWidgetTextBlock>(name_ + "_nodeText");
    textBlock_->setPosition(treeScroll->getX() + treeScroll->getWidth() + 3, 2);
    // The width left over once the tree, both scroll bars and the gaps are taken off; the second
    // scroll bar width leaves room for the bar attached to this block.
    textBlock_->setSize(W - paddingLeft_ - paddingRight_ - 2 * treeScroll->getWidth() - tree_->getWidth() - 13,
                        paneHeight);
    textBlock_->getColorizable()->setStateColours(false);
    GuiFeatureReadable* readable = textBlock_->getReadable();
    readable->setFont(Font::Mono);
    readable->setLinksEnabled(true);
    textBlock_->getTooltip()->setEnabled(false);
    auto* textScroll = create<GuiWidgetScrollBar>(name_ + "_nodeScroll");
    textScroll->attach(textBlock_);

    auto* refreshButton = create<GuiWidgetButton>("_nodesRefresh");
    refreshButton->setText("Refresh");
    refreshButton->setPosition(2, tree_->getBottom() + 3);
    refreshButton->setSize(75, 16);
    refreshButton->getTooltip()->setWrapWidth(500);
    // The two paths are put into the tooltip once, at build, while refresh asks the library for
    // them on each run.
    refreshButton->getTooltip()->setText(Trellum::format(
        "Refresh the window.\nEverything will be reloaded from disk.\n\n1. Bundle: %s\n2. Folder: %s",
        HelpLibrary::bundlePath().c_str(), HelpLibrary::directoryPath().c_str()));
    // Only raises the flag, so the nodes are not replaced in the middle of handling the click;
    // execute does the work.
    refreshButton->setOnButtonClick([this](GuiWidgetButton*, GuiEvent&) { refreshPending_ = true; });

    auto* closeButton = create<GuiWidgetButton>("_nodesClose");
    closeButton->setText("Close");
    closeButton->setPosition((W - paddingLeft_ - paddingRight_ - 75) / 2, textBlock_->getBottom() + 3);
    closeButton->setSize(75, 16);
    closeButton->getTooltip()->setText("Close this window.");
    // Gives this button the same action as the window's own close button. Without that one, no
    // action is set here.
    if (closeButton_ != nullptr)
        closeButton->setOnButtonClick(closeButton_->getOnButtonClick());

    auto* quick = create<GuiWidgetButton>("_nodesQuickReference");
    quick->setText("Quick reference");
    quick->setPosition(textScroll->getRight() - 150, textBlock_->getBottom() + 3);
    quick->setSize(150, 16);
    quick->getTooltip()->setText("Show quick reference.");
    quick->setOnButtonClick(&GuiWindowInfoHelp::onQuickReferenceButton);
}

void GuiWindowInfoHelp::show()
{
    GuiWindow::show();
    // The flag is raised even when the toggle has just hidden the window; it then waits until
    // execute runs on a visible one.
    if (tree_ != nullptr && tree_->getRootNodes().empty())
        refreshPending_ = true;
}

void GuiWindowInfoHelp::execute(const float& elapsed)
{
    // Leaves before the pending refresh, so a hidden or disabled window reads nothing from disk
    // and keeps its request.
    if (!isVisible() || !isEnabled())
        return;
    // An object that has set another type_ is not counted here.
    if (type_ == GuiType::WindowInfoHelp)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    refreshIfPending();
    GuiWindow::execute(elapsed);
}

void GuiWindowInfoHelp::refreshIfPending()
{
    if (!refreshPending_)
        return;
    // Cleared before the work, so that a request raised during the refresh is kept for the next
    // frame.
    refreshPending_ = false;
    refresh();
}

// --- Tree ------------------------------------------------------------------------------------

GuiWindowInfoHelp::Node* GuiWindowInfoHelp::addHelpNode(const HelpLibrary::Entry& entry, Node* parent)
{
    const std::string tooltip = (entry.folder ? "Expand/Collapse: " : "Display page: ") + entry.label;
    Node* node = nullptr;
    if (parent == nullptr) {
        // Root names are numbered from the tree's counter: at 4 the next root is "<name>_node5".
        // Child nodes pass an empty name instead.
        const std::string name = name_ + "_node" + std::to_string(tree_->getNodeCounter() + 1);
        node = tree_->addNode(entry.label, name, tooltip);
    } else {
        node = parent->addNode(entry.label, "", tooltip);
    }
    if (node == nullptr)
        return nullptr;
    node->setOnNodeSelect(&GuiWindowInfoHelp::onNodeSelect);
    Page page;
    page.entry = entry;
    // The tree nodes already carry the hierarchy, so the record drops its copy of the whole
    // subtree.
    page.entry.children.clear();
    pages_[node->getId()] = std::move(page);
    return node;
}

void GuiWindowInfoHelp::addEntries(const std::vector<HelpLibrary::Entry>& entries, Node* parent)
{
    for (const HelpLibrary::Entry& entry : entries) {
        Node* node = addHelpNode(entry, parent);
        // A node that could not be added is skipped together with everything below it.
        if (node == nullptr)
            continue;
        if (entry.folder) {
            addEntries(entry.children, node);
            // Any other value leaves the node in the tree's default state, which build sets to
            // collapsed.
            if (entry.expand == HelpLibrary::Expand::Expanded)
                node->setExpanded(true);
            else if (entry.expand == HelpLibrary::Expand::Collapsed)
                node->setExpanded(false);
        }
    }
}

// The pointer leads into pages_ and is valid until that record is erased or a refresh empties the
// map.
const HelpLibrary::Entry* GuiWindowInfoHelp::getEntry(const Node* node) const
{
    if (node == nullptr)
        return nullptr;
    const auto found = pages_.find(node->getId());
    return found == pages_.end() ? nullptr : &found->second.entry;
}

void GuiWindowInfoHelp::refresh()
{
    if (tree_ == nullptr || textBlock_ == nullptr)
        return;
    // Records are found by node id, so they go together with the nodes. This also drops the cached
    // texts, which makes the next display read the page from disk again.
    tree_->clearNodes();
    pages_.clear();
    textBlock_->setText(selectHint);
    setTitle("Help");
    const std::string bundle = HelpLibrary::bundlePath();
    const std::string folder = HelpLibrary::directoryPath();
    // The bundle wins: the folder is looked at only when no bundle file exists, not when reading
    // the bundle reports an error.
    if (isFile(bundle)) {
        std::string error;
        addEntries(HelpLibrary::readBundleTree(bundle, error), nullptr);
        // The error replaces the hint, but the walk below still runs and a page it selects
        // replaces the error in turn.
        if (!error.empty())
            textBlock_->setText(error);
    } else if (isDirectory(folder)) {
        addEntries(HelpLibrary::readDirectoryTree(folder), nullptr);
    } else {
        textBlock_->setText(HelpLibrary::errorPage(
            Trellum::format("No data!\n\n1. Expected bundle: \"%s\"\n2. Expected directory: \"%s\"", bundle.c_str(),
                            folder.c_str())));
        // Returning here leaves currentPage_ as it was, so a later refresh that finds data can
        // select the same page again.
        tree_->setNeedsRebuild(true);
        return;
    }
    // If the current page is no longer in the library, the walk ends without a match: the hint
    // stays and currentPage_ keeps its old path.
    if (currentPage_.empty())
        tree_->forEachNode(true, [this](Node* node) { return selectWelcomePage(node); });
    else
        tree_->forEachNode(true, [this](Node* node) { return selectCurrentPage(node); });
    tree_->setNeedsRebuild(true);
}

bool GuiWindowInfoHelp::selectWelcomePage(Node* node)
{
    const HelpLibrary::Entry* entry = getEntry(node);
    if (entry == nullptr || !endsWith(entry->filePath, "0.Welcome.txt"))
        return true;
    // From now on a refresh takes the other branch and looks for this exact path.
    currentPage_ = entry->filePath;
    showSelectedPage(node);
    return false;
}

bool GuiWindowInfoHelp::selectCurrentPage(Node* node)
{
    const HelpLibrary::Entry* entry = getEntry(node);
    // The whole file path must be equal, not just its end. If several nodes share it, the first
    // one the walk reaches is taken.
    if (entry == nullptr || entry->filePath != currentPage_)
        return true;
    showSelectedPage(node);
    return false;
}

// Leaves currentPage_ alone, since both callers have it set to this node's path already. Unlike
// onNodeSelect, it shows the page text even for a node with children.
void GuiWindowInfoHelp::showSelectedPage(Node* node)
{
    if (tree_ == nullptr || textBlock_ == nullptr)
        return;
    tree_->selectNode(node);
    tree_->setNeedsRebuild(true);
    textBlock_->setText(getPageText(node));
    setTitle(pageTitle(node));
}

// --- The tree's own operations ---------------------------------------------------------------

void GuiWindowInfoHelp::clear()
{
    // The action is static, so it is emptied for the class and not just for this object. With the
    // pointers null, refresh, openPage and the look-ups return early; currentPage_ and
    // refreshPending_ keep their values.
    onQuickReference_ = nullptr;
    tree_ = nullptr;
    textBlock_ = nullptr;
    pages_.clear();
}

GuiWindowInfoHelp::Node* GuiWindowInfoHelp::findNodeByName(const std::string& name, const bool& recursive) const
{
    return tree_ != nullptr ? tree_->findNodeByName(name, recursive) : nullptr;
}

GuiWindowInfoHelp::Node* GuiWindowInfoHelp::findNodeById(const std::int64_t& id, const bool& recursive) const
{
    return tree_ != nullptr ? tree_->findNodeById(id, recursive) : nullptr;
}

bool GuiWindowInfoHelp::removeNodeByName(const std::string& name)
{
    return removeNode(findNodeByName(name, true));
}

bool GuiWindowInfoHelp::removeNodeById(const std::int64_t& id) { return removeNode(findNodeById(id, true)); }

bool GuiWindowInfoHelp::removeNode(Node* node)
{
    // Also covers a window without a tree: the look-ups then give null, so tree_ can be used below
    // without a check.
    if (node == nullptr)
        return false;
    // Only a root node leaves the tree; a node found below one stays.
    const auto& roots = tree_->getRootNodes();
    if (std::none_of(roots.begin(), roots.end(), [node](const auto& root) { return root.get() == node; }))
        return false;
    // The pages of the node and of everything below it go with it.
    std::vector<std::int64_t> ids;
    // The ids are gathered before the removal, while the nodes can still be walked. A stack of
    // open nodes replaces recursion.
    std::vector<const Node*> open{node};
    while (!open.empty()) {
        const Node* each = open.back();
        open.pop_back();
        ids.push_back(each->getId());
        for (const auto& child : each->getChildren())
            open.push_back(child.get());
    }
    // Pages are erased only after the tree has removed the node, so a refused removal leaves both
    // sides as they were.
    if (!tree_->removeNodeById(node->getId()))
        return false;
    for (const std::int64_t id : ids)
        pages_.erase(id);
    return true;
}

void GuiWindowInfoHelp::onNodeSelect(Node* node, GuiEvent&)
{
    GuiWindowInfoHelp* window = helpWindowOf(node);
    if (window == nullptr || window->textBlock_ == nullptr)
        return;
    // A folder with children shows the hint. A childless folder goes through getPageText, which
    // answers with an error page when its file path is empty.
    if (!node->getChildren().empty())
        window->textBlock_->setText(window->expandMacros(selectHint, node));
    else
        window->textBlock_->setText(window->getPageText(node));
    window->setTitle(pageTitle(node));
    const HelpLibrary::Entry* entry = window->getEntry(node);
    // Remembered so that the next refresh selects this node again. An unknown node, or one with an
    // empty file path, clears it, and the next refresh falls back to the welcome page.
    window->currentPage_ = entry != nullptr ? entry->filePath : std::string();
}

std::string GuiWindowInfoHelp::pageTitle(const Node* node)
{
    if (node == nullptr)
        return "Help";
    // Climbing from the node collects the labels deepest first, such as Map, Interface, Gameplay;
    // the reverse loop then puts the root's label right after "Help".
    std::vector<std::string> labels;
    for (const Node* each = node; each != nullptr; each = each->getParent())
        labels.push_back(each->getText());
    std::string title = "Help";
    for (auto label = labels.rbegin(); label != labels.rend(); ++label)
        title += " > " + *label;
    return title;
}

// --- Pages -----------------------------------------------------------------------------------

HelpMacroNode GuiWindowInfoHelp::macroNode(const Node* node) const
{
    HelpMacroNode facts;
    if (node == nullptr)
        return facts;
    facts.id = static_cast<std::uint64_t>(node->getId());
    facts.depth = node->getDepth();
    facts.label = node->getText();
    facts.name = node->getName();
    facts.tooltip = node->getTooltip();
    if (const HelpLibrary::Entry* entry = getEntry(node)) {
        facts.filePath = entry->filePath;
        facts.fileChanged = entry->fileChanged;
        facts.fileSize = entry->fileSize;
    }
    if (GuiWidgetTreeBox* tree = node->getTree()) {
        // Counts over the whole tree, not just below this node. A node without children counts as
        // a page, so an empty folder does too; one folder with two pages gives count 3 and pages
        // 2.
        tree->forEachNode(true, [&](Node* each) {
            ++facts.count;
            if (each->getChildren().empty())
                ++facts.pages;
            return true;
        });
    }
    facts.title = pageTitle(node);
    return facts;
}

std::string GuiWindowInfoHelp::expandMacros(const std::string& text, const Node* node) const
{
    return expandHelpMacros(text, macroNode(node));
}

std::string GuiWindowInfoHelp::getPageText(const Node* node)
{
    if (node == nullptr)
        return HelpLibrary::errorPage("No file specified!");
    const auto found = pages_.find(node->getId());
    if (found == pages_.end())
        return HelpLibrary::errorPage("No file specified!");
    Page& page = found->second;
    // An empty text means not read yet. A stored error page is passed over as well, so a file that
    // becomes readable shows up without a refresh.
    if (!page.text.empty() && !HelpLibrary::isErrorPage(page.text))
        return page.text;
    if (page.entry.filePath.empty())
        return HelpLibrary::errorPage("No file specified!");
    // The expanded text is what gets cached, so values filled in by macros, such as the node
    // counts, stay as they were at this read until the records are cleared.
    page.text = expandMacros(HelpLibrary::readPage(page.entry), node);
    return page.text;
}

// --- Opening from outside --------------------------------------------------------------------

void GuiWindowInfoHelp::openPage(const std::string& path, const Showing showing)
{
    if (tree_ == nullptr)
        return;
    if (path.empty()) {
        showAs(showing);
        return;
    }
    // The search compares labels, so it needs nodes now and cannot wait for execute.
    if (tree_->getRootNodes().empty())
        refresh();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces are dropped, so "a//b/" gives "a" and "b". For "A/Map", of size 5, start goes
    // 0, 2, 6 and the loop ends; the last piece ends at the size of the path.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            pieces.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Level 0 searches the roots; a deeper level the node found last, then
    // its children. A level without a match keeps the node, so the next
    // piece is searched below the same folder.
    PathSearch search;
    search.components = std::move(pieces);
    for (; search.index < search.components.size(); ++search.index) {
        if (search.index == 0) {
            for (const auto& root : tree_->getRootNodes())
                if (!matchPathComponent(root.get(), search))
                    break;
            continue;
        }
        Node* below = search.found;
        // Nothing matched among the roots, so deeper pieces have nowhere to be looked for.
        if (below == nullptr)
            break;
        // The result is ignored on purpose: even when the folder itself has the wanted label, its
        // children are still tried, and a child with the same label replaces it.
        matchPathComponent(below, search);
        for (const auto& child : below->getChildren())
            if (!matchPathComponent(child.get(), search))
                break;
    }
    // A search that ends on anything other than a text page, or finds nothing, leaves the current
    // page unchanged.
    if (endsWith(search.foundPath, ".txt"))
        currentPage_ = search.foundPath;
    showAs(showing);
    // Needed even if the tree was filled above, because that refresh ran before currentPage_ was
    // set. The coming one selects the page and shows its text.
    refreshPending_ = true;
}

void GuiWindowInfoHelp::showAs(const Showing showing)
{
    // A link or a help button asks for a page to read. Through the toggle it
    // hid the help window whenever that was open: a link in the page the
    // player was reading closed the window instead of showing its page, and
    // so did a help button of another window while help stood open. Only
    // "/help" toggles; the others leave an open window shown (active again,
    // as a show makes it) and show a hidden one.
    if (showing == Showing::Toggle || !isVisible()) {
        show();
        return;
    }
    // The window is already visible here, and calling show would hide it. Activation follows the
    // same setting that build turns on for showing.
    if (activateOnShow_)
        setActive(true);
}

bool GuiWindowInfoHelp::matchPathComponent(Node* node, PathSearch& search) const
{
    if (node == nullptr || search.index >= search.components.size())
        return false;
    const std::string& component = search.components[search.index];
    if (component.empty())
        return false;
    // Only the first piece may be searched with nothing found yet.
    if (search.index != 0 && search.found == nullptr)
        return false;
    if (node->getText() != component)
        return true;
    const HelpLibrary::Entry* entry = getEntry(node);
    // Replaced on each match, even by an empty path, so that foundPath belongs to the node in
    // found and not to a level above it.
    search.foundPath = entry != nullptr ? entry->filePath : std::string();
    search.found = node;
    return false;
}

void GuiWindowInfoHelp::onQuickReferenceButton(GuiWidgetButton* button, GuiEvent& event)
{
    // An event already handled elsewhere must not trigger the action as well.
    if (button == nullptr || event.isHandled())
        return;
    const GuiWidget* window = button->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowInfoHelp)
        return;
    button->setFocus(false);
    if (onQuickReference_) {
        // Works on a copy because the action may itself set or clear the static one while it is
        // running.
        const ButtonAction action = onQuickReference_;
        action(button, event);
        return;
    }
    // Reached only while no action is set, so the click still gets an answer.
    GuiWindowDialog::showButtonNotAssigned();
}

} // namespace CVAClient
