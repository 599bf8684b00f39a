/*
 * Checks the static root object of the GUI: its five layers, the windows created with it, tree
 * helpers, dialogs, theming and life cycle. Tests on the fixture run against a live Gui, while
 * those declared with plain TEST call initialize and shutdown themselves or work with no instance.
 * Much of the state is process-wide (counters, theme, window pointers, Current and Settings), so
 * tests that change Current or Settings put them back before they end. Handlers and tree walks are
 * called directly on small widget trees, without a frame.
 */
#include "gui_test_support.h"

#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_windows.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;
using guitest::HeadlessHost;

using RootTest = GuiFixture;

TEST_F(RootTest, LayersSitAtTheOriginWithTheRaisedScreenSize)
{
    const char* names[] = {"root", "windows", "pickers", "tooltips"};
    for (unsigned index = 0; index < 4; ++index) {
        const GuiWidget* layer = Gui::layer(index);
        ASSERT_NE(layer, nullptr) << index;
        EXPECT_EQ(layer->getName(), names[index]);
        EXPECT_EQ(layer->getPosition(), std::make_pair(0, 0));
        EXPECT_EQ(layer->getSize(), std::make_pair(1024, 704)) << names[index];
        EXPECT_TRUE(layer->isEnabled() && layer->isVisible());
        EXPECT_EQ(layer->getParent(), nullptr);
    }
    EXPECT_EQ(Gui::layer(4)->getName(), "cursor");
    EXPECT_EQ(Gui::layer(4)->getType(), GuiType::WidgetCursor);
    EXPECT_EQ(Gui::layer(4)->getSize(), std::make_pair(32, 32));
    // The cursor differs from the other four layers: it stays 32 x 32 whatever the screen size and
    // has no child list.
    EXPECT_FALSE(Gui::layer(4)->hasCollectable());
    EXPECT_EQ(Gui::layer(5), nullptr);
    EXPECT_EQ(Gui::getSize(), sf::Vector2i(1024, 704));

    // Input on root and windows, present but off on pickers, none on tooltips.
    EXPECT_TRUE(Gui::layer(0)->getAccessible()->isEnabled());
    EXPECT_TRUE(Gui::layer(0)->getAccessible()->getOnMouseButtonReleased() != nullptr);
    EXPECT_TRUE(Gui::layer(1)->getAccessible()->isEnabled());
    EXPECT_TRUE(Gui::layer(1)->getAccessible()->getOnMouseButtonReleased() != nullptr);
    ASSERT_TRUE(Gui::layer(2)->hasAccessible());
    EXPECT_FALSE(Gui::layer(2)->getAccessible()->isEnabled());
    EXPECT_FALSE(Gui::layer(3)->hasAccessible());
}

// Pins the 28 windows by position, because the checks after the loop tie the static pointers to
// fixed indices. A window inserted into the layer needs a row here and shifts those indices as
// well.
TEST_F(RootTest, WindowsLayerHoldsEveryWindowHiddenAndUnbuiltInTableOrder)
{
    // Rows are in alphabetical order of the name. The action bars take places 2 to 6, so bar 3 is
    // found at 2 + 3 = 5.
    const std::vector<std::pair<std::string, GuiType>> table = {
        {"about", GuiType::WindowAbout},
        {"account", GuiType::WindowAccount},
        {"actionBar0", GuiType::WindowActionBar},
        {"actionBar1", GuiType::WindowActionBar},
        {"actionBar2", GuiType::WindowActionBar},
        {"actionBar3", GuiType::WindowActionBar},
        {"actionBar4", GuiType::WindowActionBar},
        {"actionSettings", GuiType::WindowActionSettings},
        {"calculator", GuiType::WindowCalculator},
        {"dialog", GuiType::WindowDialog},
        {"fps", GuiType::WindowFPS},
        {"groupInvitation", GuiType::WindowGroupInvitation},
        {"groupLoot", GuiType::WindowGroupLoot},
        {"infoHelp", GuiType::WindowInfoHelp},
        {"infoPsi", GuiType::WindowInfoPsi},
        {"infoQuick", GuiType::WindowInfoQuick},
        {"infoStatus", GuiType::WindowInfoStatus},
        {"itemLocker", GuiType::WindowItemLocker},
        {"launcher", GuiType::WindowLauncher},
        {"map", GuiType::WindowMap},
        {"menuMain", GuiType::WindowMenuMain},
        {"menuPet", GuiType::WindowMenuPet},
        {"menuQuick", GuiType::WindowMenuQuick},
        {"options", GuiType::WindowOptions},
        {"performance", GuiType::WindowPerformance},
        {"profiler", GuiType::WindowProfiler},
        {"quit", GuiType::WindowQuit},
        {"watcher", GuiType::WindowWatcher},
    };
    const std::vector<std::string> letGameInputThrough = {"actionBar0", "actionBar1", "actionBar2", "actionBar3",
                                                          "actionBar4", "groupInvitation", "map", "menuPet",
                                                          "menuQuick"};
    const auto& windows = Gui::layer(1)->getCollectable()->getChildren();
    // The sizes must agree first, since the loop reads both lists with one index.
    ASSERT_EQ(windows.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto* window = Gui::cast<GuiWindow>(windows[i]);
        ASSERT_NE(window, nullptr) << i;
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(window->getName(), table[i].first);
        EXPECT_EQ(window->getType(), table[i].second);
        EXPECT_EQ(window->getTitle(), table[i].first);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isBuilt());
        EXPECT_EQ(window->getMembership(), GuiMembership::Window);
        // A window is its own enclosing window, so callers need no special case when they already
        // hold one.
        EXPECT_EQ(window->getWindow(), window);
        const bool through = std::find(letGameInputThrough.begin(), letGameInputThrough.end(), table[i].first)
                             != letGameInputThrough.end();
        EXPECT_EQ(window->getBlocksGameInput(), !through);
    }
    EXPECT_EQ(Gui::About, windows[0]);
    EXPECT_EQ(Gui::ActionBars[3], windows[5]);
    EXPECT_EQ(Gui::Dialog, windows[9]);
    EXPECT_EQ(Gui::Watcher, windows[27]);
}

TEST(RootLifeCycle, CountersReturnAndInitializeAndShutdownAreIdempotent)
{
    // The counters belong to the process, so the checks use differences from these starting values
    // and do not need them to be zero.
    const std::uint64_t all = Gui::countAll, widgets = Gui::countWidgets, windows = Gui::countWindows;
    HeadlessHost host;
    Gui::initialize(host);
    Gui* first = Gui::instance();
    // The five layer roots, 28 windows and their 56 title buttons.
    EXPECT_EQ(Gui::countAll - all, 89u);
    // Title buttons count as widgets and windows do not: 5 + 56 = 61, and with the 28 windows 89
    // in all.
    EXPECT_EQ(Gui::countWidgets - widgets, 61u);
    EXPECT_EQ(Gui::countWindows - windows, 28u);
    HeadlessHost other(1280, 1024);
    // A second initialize while an instance lives changes nothing: the same object stays and
    // nothing more is counted, even though the host differs.
    Gui::initialize(other);
    EXPECT_EQ(Gui::instance(), first);
    EXPECT_EQ(Gui::countAll - all, 89u);
    Gui::shutdown();
    EXPECT_EQ(Gui::instance(), nullptr);
    EXPECT_EQ(Gui::countAll, all);
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(Gui::countWindows, windows);
    EXPECT_EQ(Gui::layer(0), nullptr);
    EXPECT_EQ(Gui::About, nullptr);
    Gui::shutdown();
    EXPECT_EQ(Gui::countAll, all);
}

// Width and height are raised separately, to 1024 and 704, and a width too large for int is capped
// at the largest int. In the last row 4294967295 becomes 2147483647 while 700 becomes 704; a plain
// cast would turn that width into -1, which the minimum would then raise to 1024.
TEST(RootLifeCycle, ScreenSizeIsTheWindowsOwnAboveTheMinimumAndNeverOverflows)
{
    const struct {
        unsigned width, height;
        int expectedWidth, expectedHeight;
    } rows[] = {
        {800, 600, 1024, 704},
        {1280, 1024, 1280, 1024},
        {0, 0, 1024, 704},
        {100000, 100000, 100000, 100000},
        {4294967295u, 700, 2147483647, 704},
    };
    for (const auto& row : rows) {
        HeadlessHost host(row.width, row.height);
        Gui::initialize(host);
        EXPECT_EQ(Gui::layer(0)->getSize(), std::make_pair(row.expectedWidth, row.expectedHeight)) << row.width;
        EXPECT_EQ(Gui::layer(3)->getSize(), std::make_pair(row.expectedWidth, row.expectedHeight));
        EXPECT_EQ(Gui::layer(4)->getSize(), std::make_pair(32, 32));
        // Needed before the next row: initialize keeps a living instance, so the layers would
        // still have the size of the row before.
        Gui::shutdown();
    }
}

// Takes the release handlers from the layers and calls them by hand, so no window has to be
// visible or under the mouse; the pointers in Current decide the outcome.
TEST_F(RootTest, LayerReleaseHandlersDropActiveAndFocusAsTheirRulesSay)
{
    auto tree = guitest::buildTree(Gui::layer(0), "free\n");
    GuiEvent event;
    Current::active = Gui::About;
    Current::focus = tree["free"];
    Gui::layer(1)->getAccessible()->getOnMouseButtonReleased()(Gui::layer(1), event);
    EXPECT_EQ(Current::active, nullptr);
    EXPECT_EQ(Current::focus, nullptr);

    // With a modal window the windows layer leaves both alone.
    Current::active = Current::modal = Gui::Quit;
    // Set again because the first call cleared it; a kept focus could not be told from an empty
    // one otherwise.
    Current::focus = tree["free"];
    Gui::layer(1)->getAccessible()->getOnMouseButtonReleased()(Gui::layer(1), event);
    EXPECT_EQ(Current::active, Gui::Quit);
    EXPECT_EQ(Current::focus, tree["free"]);

    // The root layer drops the focus only from itself and only with no active or modal window.
    Current::active = Current::modal = nullptr;
    Current::focus = Gui::layer(0);
    Gui::layer(0)->getAccessible()->getOnMouseButtonReleased()(Gui::layer(0), event);
    EXPECT_EQ(Current::focus, nullptr);
    Current::focus = tree["free"];
    Gui::layer(0)->getAccessible()->getOnMouseButtonReleased()(Gui::layer(0), event);
    EXPECT_EQ(Current::focus, tree["free"]);
    // Current holds plain pointers, so the focus is cleared before the widget it names goes away
    // with the tree.
    Current::focus = nullptr;
}

// Walks go depth first, parent before children: from a that is a, b, c, d, where breadth first
// would give a, b, d, c. Without recursion the walk still takes the start and its direct children
// but skips c. The sibling e lies outside both.
TEST_F(RootTest, TreeWalksVisitInListOrderAndFindByExactName)
{
    auto tree = guitest::buildTree(Gui::layer(0), "a\n  b\n    c\n  d\ne\n");
    std::vector<std::string> visited;
    Gui::forEach(tree["a"], true, [&](GuiWidget* w) { visited.push_back(w->getName()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d"}));
    visited.clear();
    Gui::forEach(tree["a"], false, [&](GuiWidget* w) { visited.push_back(w->getName()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "d"}));
    Gui::forEach(tree["a"], true, {});
    Gui::forEach(nullptr, true, [&](GuiWidget*) { ADD_FAILURE(); });

    EXPECT_EQ(Gui::findWidget(Gui::layer(0), "c"), tree["c"]);
    EXPECT_EQ(Gui::findWidget(Gui::layer(0), "root"), Gui::layer(0));
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "Dialog"), nullptr);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dialog"), Gui::Dialog);
    EXPECT_EQ(Gui::findWidget(nullptr, "a"), nullptr);
}

// Compares a widget with the active window in screen coordinates. The inner widget covers 105 to
// 115 on both axes: parent at 100, plus padding 5, plus its own 0, and 10 wide.
TEST_F(RootTest, ActiveIntersectsUsesAbsoluteRectanglesAndTouchingEdgesDoNotOverlap)
{
    auto tree = guitest::buildTree(Gui::layer(0), "p\n  inner\n");
    tree["p"]->setPosition(100, 100);
    tree["p"]->setPadding(5);
    tree["inner"]->setPosition(0, 0);
    tree["inner"]->setSize(10, 10); // absolute (105, 105)
    EXPECT_FALSE(Gui::activeIntersects(tree["inner"]));
    Gui::About->setPosition(115, 100);
    Gui::About->setSize(50, 50);
    Current::active = Gui::About;
    EXPECT_TRUE(Gui::activeIntersects(tree["inner"]) == false); // touches at x = 115
    // One pixel to the left the window covers 114 to 164 and shares the column from 114 to 115;
    // vertically its 100 to 150 already spans the widget.
    Gui::About->setPosition(114, 100);
    EXPECT_TRUE(Gui::activeIntersects(tree["inner"]));
    EXPECT_FALSE(Gui::activeIntersects(nullptr));
    Current::active = nullptr;
}

// The last argument of showDialog chooses between a new dialog with its own name and the shared
// Gui::Dialog. Separate ones join the windows layer beside the 28 fixed windows and are destroyed
// when closed.
TEST_F(RootTest, SeparateDialogsGetTheirOwnRandomNamesAndTheSharedOneStaysAlone)
{
    const std::string alphabet = "abcdefghijklm0123456789nopqrstuvwxyz";
    GuiWindowDialog* first = Gui::showDialog("one", "First", DialogType::Info, DialogButtons::Default, nullptr,
                                             0.0f, true);
    GuiWindowDialog* second = Gui::showDialog("two", "", DialogType::Info, DialogButtons::Default, nullptr, 0.0f,
                                              true);
    for (GuiWindowDialog* dialog : {first, second}) {
        ASSERT_NE(dialog, nullptr);
        const std::string name = dialog->getName();
        // Seven characters of prefix and sixteen random ones. Checked first, because a name cut
        // short after the prefix would pass the character search below.
        ASSERT_EQ(name.size(), 7u + 16u);
        EXPECT_EQ(name.substr(0, 7), "dialog_");
        EXPECT_EQ(name.find_first_not_of(alphabet, 7), std::string::npos) << name;
        EXPECT_TRUE(dialog->isBuilt());
        EXPECT_TRUE(dialog->getDestroyOnClose());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->getParent(), Gui::layer(1));
    }
    EXPECT_NE(first->getName(), second->getName());
    EXPECT_EQ(first->getTitle(), "First");
    EXPECT_EQ(second->getTitle(), "Dialog");
    EXPECT_FALSE(Gui::Dialog->isVisible());
    EXPECT_FALSE(Gui::Dialog->isBuilt());

    EXPECT_EQ(Gui::showDialog("shared", "Error", DialogType::Error, DialogButtons::Default, nullptr, 0.0f, false),
              Gui::Dialog);
    EXPECT_TRUE(Gui::Dialog->isVisible());
    EXPECT_EQ(Gui::Dialog->getLabel()->getText(), "shared");
}

// Runs both modes over one tree. Themed mode gives the panel, the list, the plain widget and the
// window the theme background and marks the tree's three as following it. Transparent mode gives
// the panel and the window the theme colour with the alpha from the settings and clears what lies
// inside. The label is left alone in the first mode and cleared in the second; the slider keeps
// its colour in both.
TEST_F(RootTest, ReshadeAllThemesOrMakesTransparentTheWindowsAndEverythingInside)
{
    Gui::theme.background = sf::Color(10, 20, 30, 200);
    auto tree = guitest::buildTree(Gui::layer(0), "panel\n  list:10\n    label:9\n    other\n  slider:21\n");
    for (const char* name : {"panel", "list", "label", "other", "slider"})
        tree[name]->getColorizable()->setBackground(sf::Color(1, 2, 3, 4));
    // A colour unlike both the theme's and full transparency, so an untouched widget can be told
    // from a reshaded one.
    Gui::About->getColorizable()->setBackground(sf::Color(1, 2, 3, 4));
    auto slot = [&](const char* name) { return tree[name]->getColorizable()->backgroundSlot(); };

    Settings::gui::reshade.set(false);
    Gui::reshadeAll();
    for (const char* name : {"panel", "list", "other"}) {
        EXPECT_EQ(slot(name).colour, sf::Color(10, 20, 30, 200)) << name;
        EXPECT_TRUE(slot(name).useTheme) << name;
    }
    EXPECT_EQ(Gui::About->getColorizable()->backgroundSlot().colour, sf::Color(10, 20, 30, 200));
    EXPECT_EQ(slot("label").colour, sf::Color(1, 2, 3, 4));
    EXPECT_EQ(slot("slider").colour, sf::Color(1, 2, 3, 4));

    Settings::gui::reshade.set(true);
    Settings::gui::reshadeAlpha.set(0x1BF); // only the low byte counts: 191
    Gui::reshadeAll();
    EXPECT_EQ(slot("panel").colour, sf::Color(10, 20, 30, 191));
    EXPECT_FALSE(slot("panel").useTheme);
    EXPECT_EQ(Gui::About->getColorizable()->backgroundSlot().colour, sf::Color(10, 20, 30, 191));
    for (const char* name : {"list", "label", "other"}) {
        EXPECT_EQ(slot(name).colour, sf::Color(0, 0, 0, 0)) << name;
        EXPECT_FALSE(slot(name).useTheme) << name;
    }
    EXPECT_EQ(slot("slider").colour, sf::Color(1, 2, 3, 4));

    // Settings outlive the Gui instance, so changed values would carry over into later tests.
    Settings::gui::reshade.set(Settings::gui::reshade.getDefault());
    Settings::gui::reshadeAlpha.set(Settings::gui::reshadeAlpha.getDefault());
    // Types without a class here go back before the tree is destroyed.
    for (const char* name : {"list", "label", "slider"})
        tree[name]->setType(GuiType::Widget);
}

TEST_F(RootTest, ConstructionCopiesTheGuiSettings)
{
    EXPECT_EQ(Gui::theme.active, sf::Color::Cyan);
    EXPECT_EQ(Gui::theme.selected, sf::Color(127, 127, 127, 127));
    EXPECT_EQ(Gui::cursorBlinkRate, 250);
    EXPECT_TRUE(Gui::trueTypeFont);
    EXPECT_FLOAT_EQ(Gui::keyboardDelay, 0.125f);
}

// The instance is asserted null first, because one left over from another test would make the
// remaining checks say nothing about the state without a root.
TEST(RootWithoutInstance, ServicesAnswerSafely)
{
    ASSERT_EQ(Gui::instance(), nullptr);
    EXPECT_EQ(Gui::getWindow(), nullptr);
    EXPECT_EQ(Gui::mousePosition(), sf::Vector2i(0, 0));
    EXPECT_EQ(Gui::layer(0), nullptr);
    Gui::error("", false, "file", 1); // nothing for an empty message
    Gui::tick(0.0f);
}

} // namespace
