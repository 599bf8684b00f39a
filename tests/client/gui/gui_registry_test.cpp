/*
 * Checks the static registry that creates, names, casts and destroys widgets and windows and keeps
 * three counters of them. Objects are hung on a layer by the factories and given back through
 * removeChild() of their parent, which destroys them and lowers the counters. Destruction goes by
 * the type stored in the widget, so several tests overwrite that type to reach its failure paths
 * and put the right one back before the widget is freed. The last test reads the log channel to
 * see when a destruction is reported.
 */
#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/window/gui_windows.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;

TEST(GuiTypeText, NamesTheClassOrFallsBack)
{
    // The rows sit at the borders: 26 is the last widget and 27 the first window, 56 is the last
    // named type, and 57 and -1 fall back to the number.
    const std::pair<int, const char*> rows[] = {
        {0, "GuiWidget"},           {3, "GuiWidgetCursor"}, {26, "GuiWidgetTreeBox"}, {27, "GuiWindow"},
        {30, "GuiWindowAction"},    {56, "GuiWindowWatcher"}, {57, "GuiType[57]"},    {-1, "GuiType[-1]"},
        {2147483647, "GuiType[2147483647]"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(toString(static_cast<GuiType>(value)), text);
}

using RegistryTest = GuiFixture;

TEST_F(RegistryTest, FactoriesCountAndDestroyGivesTheCountsBack)
{
    // The fixture has already created layers and windows, so the test works with differences and
    // not with absolute counts.
    const std::uint64_t all = Gui::countAll, widgets = Gui::countWidgets, windows = Gui::countWindows;
    // Without a parent the widget goes to layer 0; a window with an empty title, as below, takes
    // its name as the title.
    GuiWidget* widget = Gui::createWidget(GuiType::Widget, "w", nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getParent(), Gui::layer(0));
    EXPECT_EQ(Gui::countAll, all + 1);
    EXPECT_EQ(Gui::countWidgets, widgets + 1);
    GuiWindow* window = Gui::createWindow(GuiType::WindowActionBar, "bar", "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTitle(), "bar");
    EXPECT_EQ(Gui::countWindows, windows + 1);
    GuiWindow* titled = Gui::create<GuiWindowDialog>("d", "Title");
    EXPECT_EQ(titled->getTitle(), "Title");

    // Widgets and windows come from their own ranges only.
    EXPECT_EQ(Gui::createWidget(static_cast<GuiType>(-1), "x", nullptr), nullptr);
    // Refused calls must not count either: the totals at the end match although just the four
    // created objects are removed.
    EXPECT_EQ(Gui::createWidget(GuiType::Window, "x", nullptr), nullptr);
    EXPECT_EQ(Gui::createWidgetDetached(GuiType::Window, "x"), nullptr);
    EXPECT_EQ(Gui::createWindow(GuiType::Widget, "x", ""), nullptr);
    EXPECT_EQ(Gui::createWindow(GuiType::Count, "x", ""), nullptr);
    GuiWidget* detached = Gui::createWidgetDetached(GuiType::Widget, "tip");
    EXPECT_EQ(detached->getParent(), Gui::layer(3));
    EXPECT_EQ(detached->getMembership(), GuiMembership::Tooltip);

    // Each object is removed through its own parent, since the detached one hangs on layer 3. The
    // pointers are dead after this loop.
    for (GuiWidget* gone : {widget, static_cast<GuiWidget*>(window), static_cast<GuiWidget*>(titled), detached})
        EXPECT_TRUE(gone->getParent()->getCollectable()->removeChild(gone));
    EXPECT_EQ(Gui::countAll, all);
    EXPECT_EQ(Gui::countWidgets, widgets);
    EXPECT_EQ(Gui::countWindows, windows);
}

TEST_F(RegistryTest, CastsFollowTheClassHierarchy)
{
    // An action bar can be cast to its own class and to its base, but not to a sibling such as the
    // dialog.
    GuiWidget* bar = Gui::ActionBars[0];
    EXPECT_NE(Gui::cast<GuiWindowAction>(bar), nullptr);
    EXPECT_NE(Gui::cast<GuiWindow>(bar), nullptr);
    EXPECT_EQ(Gui::cast<GuiWindowDialog>(bar), nullptr);
    EXPECT_EQ(Gui::cast<GuiWindow>(Gui::layer(0)), nullptr);
    EXPECT_NE(Gui::cast<GuiWidgetCursor>(Gui::layer(4)), nullptr);
    EXPECT_EQ(Gui::cast<GuiWindow>(nullptr), nullptr);
    EXPECT_EQ(Gui::debugText(Gui::layer(0)), "{widget:root}");
    EXPECT_EQ(Gui::debugText(Gui::About),
              "======= BEGIN Window \"about\" " + std::string(51, '=') + "\n{button:btnTitleClose}\n"
                  + "{button:btnTitleHelp}\n======= ENDED Window \"about\" " + std::string(51, '='));
    EXPECT_EQ(Gui::debugText(nullptr), "");
}

TEST_F(RegistryTest, AFailedCastDestroysNothingAndStillLowersTheCounters)
{
    GuiWidget* impostor = Gui::create<GuiWidget>("impostor", Gui::layer(0));
    // The stored type now claims a dialog while the object is a plain widget, so the cast made for
    // destruction fails.
    impostor->setType(GuiType::WindowDialog);
    const std::uint64_t windows = Gui::countWindows;
    // The layer lets go of the widget even so, which leaves this test as its owner. The window
    // counter drops by one because counting goes by the stored type.
    EXPECT_TRUE(Gui::layer(0)->getCollectable()->removeChild(impostor));
    EXPECT_EQ(Gui::countWindows, windows - 1);
    // Not destroyed: free it here.
    impostor->setType(GuiType::Widget);
    delete impostor;
}

using RegistryDeathTest = RegistryTest;

TEST_F(RegistryDeathTest, ForbiddenAndUnknownIdsAreFatalAtDestruction)
{
    GuiWidget* widget = Gui::create<GuiWidget>("n", Gui::layer(0));
    widget->setType(GuiType::Count);
    // A death test runs its statement in a child process, so the widget is still alive here and
    // can be tried with a second type.
    EXPECT_DEATH(Gui::destroy(widget), "Widget deconstruction failed! The widget called \"n\" uses the type "
                                       "\"Count\" which is forbidden! The program may produce a memory leak!");
    widget->setType(static_cast<GuiType>(99));
    EXPECT_DEATH(Gui::destroy(widget), "Widget deconstruction failed! The widget called \"n\" has no code to "
                                       "clear correctly from memory! The program may produce a memory leak!");
    // Restores the real type, so that the fixture can destroy the widget in the normal way.
    widget->setType(GuiType::Widget);
}

// The root with every message of the "gui" channel captured.
class GuiChannelTest : public GuiFixture {
protected:
    // Takes the function that yields the logger, not the logger itself, because this member is
    // constructed before SetUp() has run.
    testsupport::ClientLogCapture capture_{&Log::guiLogger};
};

TEST_F(GuiChannelTest, DestroyLogsOnlyAtDebug)
{
    ASSERT_NE(Log::guiLogger(), nullptr);
    auto tree = guitest::buildTree(Gui::layer(0), "a\n  b\n");
    // At Info the destruction of "lone" leaves no message; after the change to Debug the same kind
    // of removal writes exactly one, with the child, its parent and the class used.
    Log::guiLogger()->setMaxLevel(Trellum::Logger::Info);
    GuiWidget* lone = Gui::create<GuiWidget>("lone", Gui::layer(0));
    Gui::layer(0)->getCollectable()->removeChild(lone);
    EXPECT_TRUE(capture_.texts().empty());
    Log::guiLogger()->setMaxLevel(Trellum::Logger::Debug);
    tree["a"]->getCollectable()->removeChild(tree["b"]);
    EXPECT_EQ(capture_.texts(), std::vector<std::string>{"Gui::destroy(\"b\", GuiWidget(\"a\")) as GuiWidget!\n"});
}

} // namespace
