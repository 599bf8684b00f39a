// The help window over a library written by the test, its page paths from
// outside, the chat's roads to it, and the page macros.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_hooks.h"
#include "client/chat/chat_server_lines.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/gui_loader.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/gui/window/gui_window_map.h"
#include "client/gui/window/help_macros.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"
#include "support/zip/zip_writer.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace CVAClient;
using testsupport::ZipEntry;
namespace ev = testsupport::events;

ZipEntry helpWindowPage(const std::string& name, const std::string& data)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

std::vector<ZipEntry> helpWindowLibrary()
{
    return {
        helpWindowPage("0.Welcome.txt", "Hello {nodeLabel}"),
        testsupport::folderEntry("2.+.Gameplay/"),
        testsupport::folderEntry("2.+.Gameplay/1.-.Interface/"),
        helpWindowPage("2.+.Gameplay/1.-.Interface/3.Map.txt", "The interface map."),
        testsupport::folderEntry("2.+.Gameplay/1.-.Interface/1.Chat/"),
        helpWindowPage("2.+.Gameplay/1.-.Interface/1.Chat/1.Overview.txt", "Chat overview."),
        helpWindowPage("2.+.Gameplay/3.Map.txt", "The gameplay map."),
        helpWindowPage("2.+.Gameplay/Mining.txt", "Mining."),
        testsupport::folderEntry("4.+Tools/"),
        helpWindowPage("2.C.txt", "C"),
        helpWindowPage("1.A.txt", "A"),
    };
}

// The library with a folder nested 100 levels deep, a page in it on the last
// level a tree holds and one below, and the rest of the library after it.
std::vector<ZipEntry> helpWindowDeepLibrary()
{
    std::vector<ZipEntry> library = helpWindowLibrary();
    std::vector<ZipEntry> deep;
    std::string folder = "5.Deep/";
    deep.push_back(testsupport::folderEntry(folder));
    for (std::size_t level = 2; level <= 100; ++level) {
        if (level == HelpLibrary::mostLevels)
            deep.push_back(helpWindowPage(folder + "Kept.txt", "kept"));
        if (level == HelpLibrary::mostLevels + 1)
            deep.push_back(helpWindowPage(folder + "Lost.txt", "lost"));
        folder += "d/";
        deep.push_back(testsupport::folderEntry(folder));
    }
    deep.push_back(helpWindowPage(folder + "Bottom.txt", "bottom"));
    library.insert(library.begin() + 8, deep.begin(), deep.end());
    return library;
}

class HelpWindowTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        previous_ = getCurrentWorkingDirectory();
        setCurrentWorkingDirectory(folder_.path());
        std::filesystem::create_directories(folder_ / "Data");
        testsupport::writeBytes(folder_ / "secret.txt", "secret");
        Gui::Dialog->build();
        help_ = Gui::InfoHelp;
        help_->build();
    }
    void TearDown() override
    {
        ChatFactory::setExecuteHookForTesting({});
        setChatHooks(defaultChatHooks());
        setCurrentWorkingDirectory(previous_);
        GuiFixture::TearDown();
    }

    void writeBundle() { ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), helpWindowLibrary())); }
    void writeFolder(const std::vector<ZipEntry>& library = helpWindowLibrary())
    {
        for (const ZipEntry& entry : library) {
            const std::string path = HelpLibrary::directoryPath() + "/" + entry.name;
            if (entry.folder)
                std::filesystem::create_directories(path);
            else {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                testsupport::writeBytes(path, entry.data);
            }
        }
    }

    // The window shown (if hidden) and one frame run.
    void showOnce()
    {
        if (!help_->isVisible())
            help_->show();
        frame({});
    }
    // Opens the page on a hidden window, then runs the frame that shows it.
    void open(const std::string& path)
    {
        if (help_->isVisible())
            help_->hide();
        help_->openPage(path);
        frame({});
    }
    std::string text() { return help_->getTextBlock()->getText(); }
    std::uint32_t deepestNode()
    {
        std::uint32_t deepest = 0;
        help_->getTree()->forEachNode(true, [&deepest](GuiWidgetTreeBox::Node* node) {
            deepest = std::max(deepest, node->getDepth());
            return true;
        });
        return deepest;
    }
    // The help's first show on the deep library written, its warnings, and
    // the pages on the first and the last level.
    void checkDeepLibrary(const std::vector<std::string>& roots, const std::string& warning)
    {
        testsupport::ClientLogCapture log(&Log::guiLogger);
        showOnce();
        std::vector<std::string> warnings;
        for (const testsupport::CapturedLine& line : log.lines())
            if (line.level == static_cast<int>(Trellum::Logger::Level::Warning))
                warnings.push_back(line.text);
        EXPECT_EQ(warnings, std::vector<std::string>{warning});
        EXPECT_EQ(text(), "Hello Welcome");
        EXPECT_EQ(rootLabels(), roots);
        EXPECT_EQ(deepestNode(), HelpLibrary::mostLevels - 1);
        open("Gameplay/Interface/Map");
        EXPECT_EQ(text(), "The interface map.");
        std::string path = "Deep";
        std::string title = "Help > Deep";
        for (std::size_t level = 2; level < HelpLibrary::mostLevels; ++level) {
            path += "/d";
            title += " > d";
        }
        open(path + "/Kept");
        EXPECT_EQ(text(), "kept");
        EXPECT_EQ(help_->getTitle(), title + " > Kept");
    }
    std::vector<std::string> rootLabels()
    {
        std::vector<std::string> out;
        for (const auto& node : help_->getTree()->getRootNodes())
            out.push_back(node->getText());
        return out;
    }

    testsupport::TempFolder folder_{"corvessa_helpwin"};
    std::string previous_;
    GuiWindowInfoHelp* help_ = nullptr;
};

TEST_F(HelpWindowTest, FirstShowReadsTheLibraryAndShowsTheWelcomePage)
{
    writeBundle();
    EXPECT_EQ(help_->getWidth(), 800);
    EXPECT_TRUE(help_->getTree()->getRootNodes().empty());
    showOnce();
    EXPECT_EQ(text(), "Hello Welcome");
    EXPECT_EQ(help_->getTitle(), "Help > Welcome");
    EXPECT_EQ(rootLabels(), (std::vector<std::string>{"Welcome", "Gameplay", "Tools", "C", "A"}));
    // The expand marks as the rebuild left them: the selection changes none.
    GuiWidgetTreeBox* tree = help_->getTree();
    EXPECT_TRUE(tree->getRootNodes()[1]->isExpanded());
    EXPECT_FALSE(tree->getRootNodes()[1]->getChildren()[0]->isExpanded());
    EXPECT_FALSE(tree->getRootNodes()[2]->isExpanded());
    EXPECT_EQ(tree->getRootNodes()[0]->getName(), "infoHelp_node1");
    EXPECT_EQ(tree->getRootNodes()[1]->getChildren()[0]->getName(), "infoHelp_nodesTree_node3");
}

// A bundle replaced by one with an entry whose name holds 65,535 bytes: the
// help loads when the window first shows, without that entry.
TEST_F(HelpWindowTest, AnEntryOfTheLongestNameIsLeftOutWhenTheHelpLoads)
{
    std::vector<ZipEntry> library = helpWindowLibrary();
    library.insert(library.begin() + 1, helpWindowPage("3." + std::string(65527, 'x') + ".txt", "long"));
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), library));
    showOnce();
    EXPECT_EQ(text(), "Hello Welcome");
    EXPECT_EQ(rootLabels(), (std::vector<std::string>{"Welcome", "Gameplay", "Tools", "C", "A"}));
}

// A bundle (a ZIP name has room for some 32,000 levels) or a folder nested
// deeper than a tree holds: the help loads when the window first shows, with
// its shallow pages and the page on the last level; what lies deeper is left
// out with one warning naming the library.
TEST_F(HelpWindowTest, ABundleNestedTooDeeplyEndsAtTheLastLevelWhenTheHelpLoads)
{
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), helpWindowDeepLibrary()));
    checkDeepLibrary({"Welcome", "Gameplay", "Deep", "Tools", "C", "A"},
                     "Help bundle \"/Data/HelpPlain.zip\": 38 entries lie deeper than 64 levels, left out.");
}

TEST_F(HelpWindowTest, AFolderNestedTooDeeplyEndsAtTheLastLevelWhenTheHelpLoads)
{
    writeFolder(helpWindowDeepLibrary());
    checkDeepLibrary({"Welcome", "A", "Gameplay", "C", "Tools", "Deep"},
                     "Help folder \"/Data/HelpPlain\": what lies deeper than 64 levels is left out.");
}

TEST_F(HelpWindowTest, HelpOpenPageFindsLabelPaths)
{
    writeBundle();
    showOnce();
    struct Row {
        const char* path;
        const char* title;
        const char* text;
    };
    const Row rows[] = {
        {"Gameplay/Interface/Map", "Help > Gameplay > Interface > Map", "The interface map."},
        {"Gameplay/Nothing/Map", "Help > Gameplay > Map", "The gameplay map."},
        // A folder keeps the page shown.
        {"Gameplay/Interface", "Help > Gameplay > Map", "The gameplay map."},
        {"Gameplay/Interface/Chat/Overview", "Help > Gameplay > Interface > Chat > Overview", "Chat overview."},
    };
    for (const Row& row : rows) {
        open(row.path);
        EXPECT_TRUE(help_->isVisible()) << row.path;
        EXPECT_EQ(help_->getTitle(), row.title) << row.path;
        EXPECT_EQ(text(), row.text) << row.path;
    }
    // Opening on the open window hides it.
    help_->openPage("Gameplay/Mining");
    EXPECT_FALSE(help_->isVisible());
}

TEST_F(HelpWindowTest, OnePathStepTakesTheFirstLabelMatchAndStopsWhereNothingIsSought)
{
    writeBundle();
    showOnce();
    GuiWidgetTreeBox::Node* gameplay = help_->getTree()->getRootNodes()[1].get();
    GuiWidgetTreeBox::Node* map = gameplay->getChildren()[1].get();
    ASSERT_EQ(map->getText(), "Map");

    GuiWindowInfoHelp::PathSearch search;
    search.components = {"Gameplay", "Map"};
    // A deeper piece while the first found nothing: stop at once.
    search.index = 1;
    EXPECT_FALSE(help_->matchPathComponent(map, search));
    EXPECT_EQ(search.found, nullptr);
    // Another label goes on; the equal one is taken and stops the walk.
    search.index = 0;
    EXPECT_TRUE(help_->matchPathComponent(help_->getTree()->getRootNodes()[0].get(), search));
    EXPECT_FALSE(help_->matchPathComponent(gameplay, search));
    EXPECT_EQ(search.found, gameplay);
    EXPECT_EQ(search.foundPath, "");
    search.index = 1;
    EXPECT_FALSE(help_->matchPathComponent(map, search));
    EXPECT_EQ(search.found, map);
    EXPECT_EQ(search.foundPath, HelpLibrary::bundlePath() + "/2.+.Gameplay/3.Map.txt");
    // No node, an empty piece or no piece left: nothing to look for.
    EXPECT_FALSE(help_->matchPathComponent(nullptr, search));
    search.components = {"", "Map"};
    search.index = 0;
    EXPECT_FALSE(help_->matchPathComponent(gameplay, search));
    search.index = 2;
    EXPECT_FALSE(help_->matchPathComponent(gameplay, search));
    EXPECT_EQ(search.found, map);
}

TEST_F(HelpWindowTest, HelpOpenPageKeepsNamesFromOutsideInsideTheLibrary)
{
    writeBundle();
    showOnce();
    open("Gameplay/Mining");
    for (const char* path : {"../../secret", "/etc/passwd", "Gameplay/../../x", "C:\\x", "..", "a//b", "/",
                             "\\x\\y", "[&c/who]", "secret.txt"}) {
        open(path);
        EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Mining") << path;
        EXPECT_EQ(text().find("secret"), std::string::npos) << path;
    }
    open(std::string(10000, 'a'));
    EXPECT_EQ(text(), "Mining.");
}

TEST_F(HelpWindowTest, TheFolderLibraryServesOnlyWithoutTheArchive)
{
    writeFolder();
    showOnce();
    EXPECT_EQ(rootLabels(), (std::vector<std::string>{"Welcome", "A", "Gameplay", "C", "Tools"}));
    EXPECT_EQ(text(), "Hello Welcome");

    std::vector<ZipEntry> other = {helpWindowPage("0.Welcome.txt", "From the archive.")};
    ASSERT_TRUE(testsupport::writeZip(HelpLibrary::bundlePath(), other));
    help_->setRefreshPending(true);
    frame({});
    EXPECT_EQ(rootLabels(), std::vector<std::string>{"Welcome"});
    // The page shown before was the folder's: no page of the archive is it.
    EXPECT_EQ(text(), "<- Select page from the left side of this window!");
    open("Welcome");
    EXPECT_EQ(text(), "From the archive.");
}

TEST_F(HelpWindowTest, WithoutALibraryTheTextNamesBothPlaces)
{
    showOnce();
    EXPECT_TRUE(help_->getTree()->getRootNodes().empty());
    EXPECT_EQ(text(), "Error\n====\nNo data!\n\n1. Expected bundle: \"" + folder_.path() +
                          "/Data/HelpPlain.zip\"\n2. Expected directory: \"" + folder_.path() + "/Data/HelpPlain\"");
}

TEST_F(HelpWindowTest, ChatHelpOpensItsPages)
{
    writeBundle();
    GuiCallbacks::installInfoHelp(help_);
    ASSERT_TRUE(chatHooks().helpWindowExists());
    ChatFactory::execute("/help Gameplay/Interface/Map");
    frame({});
    EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Interface > Map");
    help_->hide();
    ChatFactory::execute("/help");
    frame({});
    EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Interface > Chat > Overview");
    setChatHooks(defaultChatHooks());
    EXPECT_FALSE(chatHooks().helpWindowExists());
}

TEST_F(HelpWindowTest, QuickReferenceWithoutAnActionWarns)
{
    GuiEvent event{sf::Event()};
    auto* quick = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(help_, "_nodesQuickReference"));
    ASSERT_NE(quick, nullptr);
    GuiWindowInfoHelp::onQuickReferenceButton(quick, event);
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
}

// The button's action acts only for a button of the help window and an
// event nobody handled yet: neither the action nor the warning otherwise.
TEST_F(HelpWindowTest, QuickReferenceActsOnlyForTheHelpWindowsButtonAndAnUnhandledEvent)
{
    auto* quick = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(help_, "_nodesQuickReference"));
    ASSERT_NE(quick, nullptr);
    GuiWindow* other = makeWindow("other", 10, 10, 200, 100);
    auto* stranger = other->create<GuiWidgetButton>("btnStranger");
    int runs = 0;
    struct Row {
        const char* what;
        GuiWidgetButton* button;
        bool handled;
        int runs;
    };
    for (const bool assigned : {false, true}) {
        GuiWindowInfoHelp::setOnQuickReference(
            assigned ? GuiWindowInfoHelp::ButtonAction([&runs](GuiWidgetButton*, GuiEvent&) { ++runs; }) : nullptr);
        for (const Row& row : {Row{"another window's button", stranger, false, 0},
                               Row{"a handled event", quick, true, 0}, Row{"the help window's button", quick, false, 1}}) {
            SCOPED_TRACE(std::string(row.what) + (assigned ? ", assigned" : ", not assigned"));
            Gui::Dialog->hide();
            runs = 0;
            quick->setFocus(true);
            GuiEvent event{sf::Event()};
            event.setHandled(row.handled);
            GuiWindowInfoHelp::onQuickReferenceButton(row.button, event);
            const bool acted = row.runs == 1;
            EXPECT_EQ(runs, assigned ? row.runs : 0);
            EXPECT_EQ(guitest::shownDialog(), acted && !assigned ? "Button not assigned! | Warning | no owner" : "");
            EXPECT_EQ(quick->isFocused(), !(acted && row.button == quick));
        }
    }
    GuiWindowInfoHelp::setOnQuickReference(nullptr);
}

TEST_F(HelpWindowTest, AFolderClickShowsTheHintAndForgetsThePage)
{
    writeBundle();
    showOnce();
    GuiWidgetTreeBox::Node* gameplay = help_->getTree()->getRootNodes()[1].get();
    GuiEvent event{sf::Event()};
    GuiWindowInfoHelp::onNodeSelect(gameplay, event);
    EXPECT_EQ(text(), "<- Select page from the left side of this window!");
    EXPECT_EQ(help_->getTitle(), "Help > Gameplay");
    EXPECT_EQ(help_->getCurrentPage(), "");
    EXPECT_EQ(help_->getPageText(gameplay), "Error\n====\nNo file specified!");
}

TEST_F(HelpWindowTest, TheTreesLookUpsFindByNameAndIdWithOrWithoutChildren)
{
    writeBundle();
    showOnce();
    GuiWidgetTreeBox::Node* interface = help_->getTree()->getRootNodes()[1]->getChildren()[0].get();
    ASSERT_EQ(interface->getText(), "Interface");
    const std::int64_t interfaceId = interface->getId();
    struct Row {
        const char* what;
        std::string name;
        std::int64_t id;
        bool recursive;
        const char* label; // null: nothing found
    };
    const Row rows[] = {
        {"a root", "infoHelp_node1", 1, false, "Welcome"},
        {"a root, recursive", "infoHelp_node1", 1, true, "Welcome"},
        {"a child without recursion", interface->getName(), interfaceId, false, nullptr},
        {"a child with recursion", interface->getName(), interfaceId, true, "Interface"},
        {"nothing of that name or id", "infoHelp_node999", 999, true, nullptr},
        {"an empty name and id 0", "", 0, true, nullptr},
        {"a negative id", "infoHelp_node-1", -1, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GuiWidgetTreeBox::Node* byName = help_->findNodeByName(row.name, row.recursive);
        GuiWidgetTreeBox::Node* byId = help_->findNodeById(row.id, row.recursive);
        if (row.label == nullptr) {
            EXPECT_EQ(byName, nullptr);
            EXPECT_EQ(byId, nullptr);
            continue;
        }
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName->getText(), row.label);
        EXPECT_EQ(byId, byName);
    }
}

TEST_F(HelpWindowTest, ARemovedRootLeavesTheTreeWithEverythingBelowIt)
{
    struct Row {
        const char* what;
        bool byId;
        // The node to remove: a root label, or a root and a child label.
        std::vector<std::string> path;
        bool removed;
        std::vector<std::string> roots;
    };
    const std::vector<std::string> all{"Welcome", "Gameplay", "Tools", "C", "A"};
    const Row rows[] = {
        {"a root by name", false, {"C"}, true, {"Welcome", "Gameplay", "Tools", "A"}},
        {"a root by id", true, {"Welcome"}, true, {"Gameplay", "Tools", "C", "A"}},
        {"a folder below a root by name", false, {"Gameplay", "Interface"}, false, all},
        {"a folder below a root by id", true, {"Gameplay", "Interface"}, false, all},
        {"nothing by name", false, {}, false, all},
        {"nothing by id", true, {}, false, all},
    };
    writeBundle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        help_->setRefreshPending(true);
        showOnce();
        ASSERT_EQ(rootLabels(), all);
        GuiWidgetTreeBox::Node* target = nullptr;
        for (const std::string& label : row.path) {
            const auto& list = target == nullptr ? help_->getTree()->getRootNodes() : target->getChildren();
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&label](const auto& node) { return node->getText() == label; });
            ASSERT_NE(found, list.end());
            target = found->get();
        }
        const std::string name = target != nullptr ? target->getName() : "infoHelp_node999";
        const std::int64_t id = target != nullptr ? target->getId() : 999;
        // The page below the folder, to see it go with the folder.
        const std::int64_t below = target != nullptr && !target->getChildren().empty()
                                       ? target->getChildren()[0]->getId()
                                       : -1;

        const bool removed = row.byId ? help_->removeNodeById(id) : help_->removeNodeByName(name);
        EXPECT_EQ(removed, row.removed);
        EXPECT_EQ(rootLabels(), row.roots);
        // Only a root goes; a node below one stays, with what lies below it.
        const bool gone = row.removed || target == nullptr;
        EXPECT_EQ(help_->findNodeByName(name, true) == nullptr, gone);
        EXPECT_EQ(help_->findNodeById(id, true) == nullptr, gone);
        if (below != -1) {
            EXPECT_EQ(help_->findNodeById(below, true) == nullptr, gone);
        }
        frame({});
    }
}

TEST_F(HelpWindowTest, TheQuickReferenceActionIsOneForTheWindowAndClearEmptiesIt)
{
    GuiEvent event{sf::Event()};
    auto* quick = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(help_, "_nodesQuickReference"));
    ASSERT_NE(quick, nullptr);
    int runs = 0;
    GuiWindowInfoHelp::setOnQuickReference([&runs](GuiWidgetButton*, GuiEvent&) { ++runs; });
    ASSERT_TRUE(GuiWindowInfoHelp::getOnQuickReference());
    GuiWindowInfoHelp::onQuickReferenceButton(quick, event);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(guitest::shownDialog(), "");

    help_->clear();
    EXPECT_FALSE(GuiWindowInfoHelp::getOnQuickReference());
    EXPECT_EQ(help_->getTree(), nullptr);
    EXPECT_EQ(help_->getTextBlock(), nullptr);
    // Without its tree the window finds and removes nothing and opens no page.
    EXPECT_EQ(help_->findNodeByName("infoHelp_node1", true), nullptr);
    EXPECT_EQ(help_->findNodeById(1, true), nullptr);
    EXPECT_FALSE(help_->removeNodeByName("infoHelp_node1"));
    EXPECT_FALSE(help_->removeNodeById(1));
    help_->openPage("Gameplay/Mining");
    help_->refresh();
    GuiWindowInfoHelp::onQuickReferenceButton(quick, event);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
}

TEST_F(HelpWindowTest, TheRefreshWalkSelectsTheWelcomeOrTheCurrentPage)
{
    writeBundle();
    showOnce();
    GuiWidgetTreeBox* tree = help_->getTree();
    GuiWidgetTreeBox::Node* welcome = tree->getRootNodes()[0].get();
    GuiWidgetTreeBox::Node* c = tree->getRootNodes()[3].get();
    ASSERT_EQ(c->getText(), "C");
    EXPECT_TRUE(help_->selectWelcomePage(c)) << "not the welcome page: the walk goes on";
    EXPECT_TRUE(help_->selectCurrentPage(c)) << "not the current page: the walk goes on";
    EXPECT_EQ(tree->getSelectedNode(), welcome);

    GuiEvent event{sf::Event()};
    GuiWindowInfoHelp::onNodeSelect(c, event);
    EXPECT_FALSE(help_->selectCurrentPage(c));
    EXPECT_EQ(tree->getSelectedNode(), c);
    EXPECT_EQ(text(), "C");
    EXPECT_FALSE(help_->selectWelcomePage(welcome));
    EXPECT_EQ(tree->getSelectedNode(), welcome);
    EXPECT_NE(help_->getCurrentPage().find("0.Welcome.txt"), std::string::npos);
    EXPECT_EQ(text(), "Hello Welcome");
    EXPECT_EQ(help_->getTitle(), "Help > Welcome");
}

// The help window as a player meets it: pages and links on the screen, the
// tree's rows and the links clicked with the pointer's press and release
// through the interface's frames, the page drawn after each frame.
class HelpLinkRoad : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        previous_ = getCurrentWorkingDirectory();
        setCurrentWorkingDirectory(folder_.path());
        const std::string library = folder_.path() + "/Data/HelpPlain";
        std::filesystem::create_directories(library + "/1.Gameplay/1.-.Interface");
        testsupport::writeBytes(library + "/0.Welcome.txt", "Read [&hGameplay/Mining] first.\n");
        testsupport::writeBytes(library + "/1.Gameplay/1.Mining.txt", "Mining, then [&hWelcome] again.\n");
        testsupport::writeBytes(library + "/1.Gameplay/2.Trading.txt", "Trading.\n");
        testsupport::writeBytes(library + "/1.Gameplay/1.-.Interface/1.Map.txt", "The map.\n");
        Gui::Dialog->build();
        help_ = Gui::InfoHelp;
        help_->build();
        GuiCallbacks::installInfoHelp(help_);
    }
    void TearDown() override
    {
        setChatHooks(defaultChatHooks());
        setCurrentWorkingDirectory(previous_);
        GuiDrawingFixture::TearDown();
    }

    // One frame of the events, then the screen drawn, as the client's loop
    // runs them.
    void play(std::initializer_list<sf::Event> events)
    {
        frame(events);
        Gui::draw(0.016f);
    }
    // A press and a release at the point, in one frame.
    void click(const sf::Vector2i& at) { play({ev::press(at.x, at.y), ev::release(at.x, at.y)}); }
    // The middle of the tree's row of the node with that label, among the
    // rows shown.
    sf::Vector2i treeRow(const std::string& label)
    {
        for (GuiWidgetTreeBox::Node* node : help_->getTree()->collectNodes(false)) {
            if (node->getText() != label)
                continue;
            const GuiWidget* row = help_->getTree()->getItemByName(node->getName());
            if (row != nullptr && row->isVisible())
                return {row->getX(true) + 30, row->getY(true) + row->getHeight() / 2};
        }
        ADD_FAILURE() << "no row " << label;
        return {-1, -1};
    }
    // The middle of the page's first link where the last draw put it.
    sf::Vector2i firstLink()
    {
        const auto& links = help_->getTextBlock()->getReadable()->getLinks();
        if (links.empty() || links[0].x < 0) {
            ADD_FAILURE() << "no link drawn on the page";
            return {-1, -1};
        }
        return {links[0].x + links[0].offset + links[0].width / 2, links[0].y + 4};
    }
    std::string text() { return help_->getTextBlock()->getText(); }

    testsupport::TempFolder folder_{"corvessa_helproad"};
    std::string previous_;
    GuiWindowInfoHelp* help_ = nullptr;
};

// The tree's Welcome clicked, then the link to Mining in its page: Help
// stays open and shows Mining, ten times over; Mining's own link back to the
// start page keeps it open as well. Through the toggle a link hid the window
// it was read in.
TEST_F(HelpLinkRoad, ALinkInTheShownPageKeepsHelpOpenAndShowsItsPage)
{
    help_->show();
    play({});
    ASSERT_TRUE(help_->isVisible());
    ASSERT_EQ(help_->getTitle(), "Help > Welcome");
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        click(treeRow("Welcome"));
        ASSERT_EQ(help_->getTitle(), "Help > Welcome");
        click(firstLink());
        EXPECT_TRUE(help_->isVisible());
        EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Mining");
        EXPECT_EQ(text(), "Mining, then [&hWelcome] again.\n");
        EXPECT_EQ(Current::active, help_);
    }
    click(firstLink());
    EXPECT_TRUE(help_->isVisible());
    EXPECT_EQ(help_->getTitle(), "Help > Welcome");
    // "/help" keeps its toggle: on the open window it puts it away.
    ChatFactory::execute("/help Gameplay/Trading");
    play({});
    EXPECT_FALSE(help_->isVisible());
    ChatFactory::execute("/help Gameplay/Trading");
    play({});
    EXPECT_TRUE(help_->isVisible());
    EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Trading");
}

// A link in another window's text while Help stands open, and the galaxy
// map's help button while Help stands open behind the map: the page shows
// and Help stays, in front; on a hidden Help they show it.
TEST_F(HelpLinkRoad, ALinkElsewhereAndTheMapsHelpButtonKeepAnOpenHelpShown)
{
    GuiWindow* other = makeWindow("other", 10, 10, 300, 60);
    auto* label = other->create<GuiWidgetTextBlock>("linkText");
    label->setPosition(0, 0);
    label->setSize(280, 40);
    label->getReadable()->setLinksEnabled(true);
    label->setText("[&hGameplay/Trading]");
    Gui::Map->build();
    GuiWidgetButton* mapHelp = Gui::Map->getHelpButton();
    ASSERT_NE(mapHelp, nullptr);
    const auto linkPoint = [&] {
        other->setActive(true);
        play({});
        const auto& links = label->getReadable()->getLinks();
        return sf::Vector2i(links.at(0).x + links.at(0).offset + 4, links.at(0).y + 4);
    };
    const auto mapHelpPoint = [&] {
        Gui::Map->setActive(true);
        play({});
        return sf::Vector2i(mapHelp->getX(true) + mapHelp->getWidth() / 2, mapHelp->getY(true) + mapHelp->getHeight() / 2);
    };
    Gui::Map->show();
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "Help shown before" : "Help hidden before");
        if (shownBefore != help_->isVisible())
            help_->show();
        play({});
        click(linkPoint());
        EXPECT_TRUE(help_->isVisible());
        EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Trading");
        EXPECT_EQ(Current::active, help_);
        if (shownBefore != help_->isVisible())
            help_->show();
        play({});
        click(mapHelpPoint());
        // The button acts in the execute phase; the page shows in the next
        // frame.
        play({});
        EXPECT_TRUE(help_->isVisible());
        EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Interface > Map");
        EXPECT_EQ(Current::active, help_);
    }
}

// Bad input: a link clicked in the frame in which Help's Close hides the
// window, before or after the Close; "/help" with a page that does not exist
// while Help is open.
TEST_F(HelpLinkRoad, ALinkInTheFrameThatClosesHelpAndSlashHelpOfNoPage)
{
    help_->show();
    play({});
    auto* close = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(help_, "_nodesClose"));
    ASSERT_NE(close, nullptr);
    const sf::Vector2i closeAt(close->getX(true) + 20, close->getY(true) + 8);
    const sf::Vector2i link = firstLink();
    const sf::Event closeClick[] = {ev::press(closeAt.x, closeAt.y), ev::release(closeAt.x, closeAt.y)};
    const sf::Event linkClick[] = {ev::press(link.x, link.y), ev::release(link.x, link.y)};
    for (const bool linkFirst : {false, true}) {
        SCOPED_TRACE(linkFirst ? "the link first" : "the Close first");
        click(treeRow("Welcome"));
        ASSERT_EQ(help_->getTitle(), "Help > Welcome");
        const sf::Event* first = linkFirst ? linkClick : closeClick;
        const sf::Event* second = linkFirst ? closeClick : linkClick;
        play({first[0], first[1], second[0], second[1]});
        // The Close wins: the link brings no window back. The page it asked
        // for while the window stood is the one shown next.
        EXPECT_FALSE(help_->isVisible());
        help_->show();
        play({});
        EXPECT_TRUE(help_->isVisible());
        EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Mining");
    }

    // "/help" of a page that does not exist toggles the open window away and
    // keeps the page; the next "/help" of it shows that page again.
    ChatFactory::execute("/help Nothing/Here");
    play({});
    EXPECT_FALSE(help_->isVisible());
    ChatFactory::execute("/help Nothing/Here");
    play({});
    EXPECT_TRUE(help_->isVisible());
    EXPECT_EQ(help_->getTitle(), "Help > Gameplay > Mining");
    EXPECT_EQ(text(), "Mining, then [&hWelcome] again.\n");
}

TEST(HelpMacros, ExpandInTableOrder)
{
    using namespace std::string_literals;
    StatusWorld& world = statusWorld();
    const StatusWorld saved = world;
    std::string name = "{characterName}[&cquit]";
    std::string empty;
    std::int32_t level = 0;
    world.characterName = &name;
    world.characterRace = &empty;
    world.characterLevel = &level;
    HelpMacroNode node;
    node.id = 1;
    node.depth = 0;
    node.label = "Map";
    // The title names a macro before it in the table, left as it stands, and
    // one after it, expanded in its turn.
    node.title = "Help > {nodeId} > {nodeTooltip}";
    node.tooltip = "Tip";
    node.count = 5;
    node.pages = 3;
    const std::pair<std::string, std::string> rows[] = {
        // Whole strings: a plain literal would end the row at its NUL.
        {"no macros \xff\x00 here"s, "no macros \xff\x00 here"s},
        {"{nodeLabel} {nodeId} {nodeIndent}", "Map 1 0"},
        {"[{teamModerators}]", "[]"},
        {"{teamAll}", "'Tobrin', 'Merrow', 'Velmara', 'Pardo', 'Onsel', 'Quillan', 'Brisa', 'Ashgrove'"},
        {"{characterAge}", "{characterAge}"},
        {"{characterName}", "{characterName}[ &cquit]"},
        {"{characterRace} {characterLevel}", "(unknown) 0"},
        {"{nodeTitle}", "Help > {nodeId} > Tip"},
        {"{nodeFilePath} {nodeFileSize}", "(unknown) 0.00 Byte"},
        {"{nodeCount}/{nodePages}", "5/3"},
        {"{", "{"},
    };
    ASSERT_EQ(rows[0].first.size(), 17u);
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(expandHelpMacros(text, node), expected) << testing::PrintToString(text);
    const std::string overview = expandHelpMacros("{debugMacros}", node);
    EXPECT_EQ(overview.rfind("Debug macros:\n=============\ncharacterBank = \"", 0), 0u);
    EXPECT_NE(overview.find("\ndebugMacros = \"(this)\"\n"), std::string::npos);
    EXPECT_NE(overview.find("\nnodeLabel = \"Map\"\nnodeId = \"1\"\n"), std::string::npos);
    EXPECT_EQ(overview.substr(overview.size() - 19), "teamModerators = \"\"");
    world = saved;
}

} // namespace

namespace {

class InfoWindowsWiringTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
    }
    void TearDown() override
    {
        setChatHooks(defaultChatHooks());
        GuiFixture::TearDown();
    }
    testsupport::TempFolder folder_{"corvessa_infowire"};
};

TEST_F(InfoWindowsWiringTest, TheLoaderWiresTheChatAndTheUnloadTakesItBack)
{
    ASSERT_TRUE(GuiLoader::Load());
    EXPECT_TRUE(chatHooks().helpWindowExists());
    EXPECT_TRUE(chatHooks().statusWindowExists());
    EXPECT_TRUE(Gui::InfoHelp->getOnQuickReference());

    // The status listing's end shows the hidden window and leaves it open.
    const auto listing = [] {
        chatHandleServerLine("     Status:");
        chatHandleServerLine("  Haste  25");
        chatHandleServerLine("-End Transmission-");
    };
    listing();
    EXPECT_TRUE(Gui::InfoStatus->isVisible());
    EXPECT_EQ(Gui::InfoStatus->getHaste(), 25);
    listing();
    EXPECT_TRUE(Gui::InfoStatus->isVisible());

    ASSERT_TRUE(GuiLoader::Unload());
    EXPECT_FALSE(chatHooks().helpWindowExists());
    EXPECT_FALSE(chatHooks().statusWindowExists());
    // Nothing reaches a freed window.
    listing();
    ChatFactory::execute("/help Gameplay");
    // The commands the listing made are freed as at exit.
    ChatFactory::destroy(0, 0);
    resetChatServerLinesForTesting();
}

} // namespace
