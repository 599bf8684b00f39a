// The About window as the loader leaves it: the copyright, the library lines,
// the web site and the version filled in, and its four callbacks (the
// launcher's change logs, the older Captain's Log window, the web pages).

#include "gui_test_support.h"

#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_loader.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/runtime/launcher.h"
#include "client/runtime/services.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

using namespace CVAClient;

// One call of the showMessage seam. The generated comparison takes the owner by address, so a
// dialog without an owner differs from one over a window.
struct Message {
    std::string text;
    std::string title;
    DialogType type;
    const GuiWidget* owner;
    bool operator==(const Message&) const = default;
};

// Runs the real loader against a folder of the test's own and looks at the About window it leaves.
// Dialogs and the browser are replaced by recording functions, so a callback's effect is read from
// messages_, opened_ and the state of the windows.
class AboutCallbacksTest : public guitest::GuiFixture {
public:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Must stand before the reload, which looks for Services.ini in this folder.
        setWorkingDirectories(folder_.path(), folder_.path());
        CVAClient::Services::reload();
        GuiCallbacks::Services& seams = GuiCallbacks::services();
        seams.reset();
        seams.showMessage = [this](const std::string& text, const std::string& title, DialogType type,
                                   GuiWidget* owner) { messages_.push_back({text, title, type, owner}); };
        seams.shellOpen = [this](const std::string& address) {
            opened_.push_back(address);
            return shellWorks_;
        };
        Launcher::create();
        // The loader writes the version into the labels, so the global has to point to version_
        // before Load; the 41 comes back in lblVersionUpdateValue.
        version_.update = 41;
        savedVersion_ = clientVersion;
        clientVersion = &version_;
        // A failed load ends SetUp here, before the window pointers are taken, and the test body
        // does not run.
        ASSERT_TRUE(GuiLoader::Load());
        about_ = Gui::About;
        launcher_ = Gui::Launcher;
    }

    // Puts back the globals a test may have left set. clientVersion points to a member of this
    // fixture and widgetRegistry to a local of one test, so neither may keep its value past them.
    void TearDown() override
    {
        widgetRegistry = nullptr;
        clientVersion = savedVersion_;
        startupRouteRunning = false;
        Launcher::setRunning(false);
        Launcher::destroy();
        GuiCallbacks::services().reset();
        CVAClient::Services::reload();
        GuiFixture::TearDown();
    }

    std::string text(const std::string& name) const
    {
        // A missing widget and one that is no label both end as "(missing)", which fits none of
        // the patterns.
        auto* label = dynamic_cast<GuiWidgetLabel*>(Gui::findWidget(about_, name));
        return label != nullptr ? label->getText() : "(missing)";
    }

    // Calls the installed callback directly, without mouse events: a button through its own
    // function, another widget such as the web site label through its clickable feature.
    void press(const std::string& name)
    {
        GuiEvent click;
        GuiWidget* pressed = Gui::findWidget(about_, name);
        ASSERT_NE(pressed, nullptr) << name;
        if (auto* button = dynamic_cast<GuiWidgetButton*>(pressed))
            button->callOnButtonClick(click);
        else
            pressed->getClickable()->getOnClick()(pressed, click);
    }

    // The launcher's tab while it shows; "" while it is hidden.
    std::string launcherTab() const
    {
        if (!launcher_->isVisible())
            return "";
        GuiWidgetTabItem* tab = launcher_->getTabs()->getSelectedTab();
        return tab != nullptr ? tab->getName() : "(none)";
    }

    testsupport::TempFolder folder_;
    ClientVersion version_;
    ClientVersion* savedVersion_ = nullptr;
    GuiWindowAbout* about_ = nullptr;
    GuiWindowLauncher* launcher_ = nullptr;
    std::vector<Message> messages_;
    std::vector<std::string> opened_;
    bool shellWorks_ = true;
};

TEST_F(AboutCallbacksTest, TheCopyrightRunsToTheYearOfTheLocalDate)
{
    std::tm date{};
    // tm_year counts from 1900, so 126 is 2026. Without a date only the first year remains. The
    // label itself depends on today's date and is therefore matched by a pattern.
    date.tm_year = 126;
    EXPECT_EQ(GuiCallbacks::aboutCopyright(&date), "Copyright (c) 2019-2026 by the Corvessa team");
    EXPECT_EQ(GuiCallbacks::aboutCopyright(nullptr), "Copyright (c) 2019 by the Corvessa team");
    EXPECT_TRUE(std::regex_match(text("lblCopyright"),
                                 std::regex("Copyright \\(c\\) 2019-20[0-9]{2} by the Corvessa team")))
        << text("lblCopyright");
}

TEST_F(AboutCallbacksTest, TheLoaderFillsEveryText)
{
    EXPECT_TRUE(about_->isBuilt());
    struct Row {
        const char* name;
        const char* pattern;
    };
    // regex_match wants the whole text to fit, so fixed lines are spelled out while the versions
    // of system libraries are left open.
    const std::vector<Row> rows = {
        {"lblDependencyCURL", "\"libCURL\" v[0-9]+\\.[0-9]+\\.[0-9]+ \\(.+\\)"},
        {"lblDependencyDGSDK", "\"Discord GameSDK\" \\(not available on Linux\\)"},
        {"lblDependencyTrellum", "\"Trellum\" v1\\.14\\.3 from Merrow C\\+\\+ \\(embedded\\)"},
        {"lblDependencyMpg123", "\"mpg123\" v[0-9]+\\.[0-9]+\\.[0-9]+ \\(API #[0-9]+\\)"},
        {"lblDependencyMRPAS", "\"MRPAS\" algorithm in C\\+\\+ \\(embedded\\)"},
        {"lblDependencyOpenSSL", "(\"[^\"]+\" from Linux|No TLS back end)"},
        {"lblDependencyPugiXML", "\"pugixml\" v1\\.[0-9]+ \\(system library\\)"},
        {"lblDependencySFML", "\"SFML\" v2\\.[0-9]+"},
        {"lblDependencyZIPUTIL", "\"ZIPUTIL\" based on gzip v1\\.1\\.4 \\(embedded\\)"},
        {"lblWebsite", "https://www\\.corvessa\\.invalid"},
        {"lblVersionClientValue", "0\\.5 Beta"},
        {"lblVersionBuildValue", "1714"},
        {"lblVersionProtocolValue", "35"},
        {"lblVersionUpdateValue", "41"},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(std::regex_match(text(row.name), std::regex(row.pattern))) << row.name << ": " << text(row.name);
    // Every library line stays inside its group box.
    GuiWidget* box = Gui::findWidget(about_, "fldDependencies");
    ASSERT_NE(box, nullptr);
    for (const Row& row : rows) {
        // The site and version rows are passed over; only the library lines are measured against
        // the box.
        if (std::string(row.name).rfind("lblDependency", 0) != 0)
            continue;
        GuiWidget* label = Gui::findWidget(about_, row.name);
        ASSERT_NE(label, nullptr);
        // The label's right edge, x plus width, may at most touch the box's width.
        EXPECT_LE(label->getX() + label->getWidth(), box->getWidth()) << row.name << ": " << text(row.name);
    }
    // The libcurl line names the host libcurl was built for, as libcurl
    // reports it ("x86_64-pc-linux-gnu").
    ASSERT_FALSE(curlHost().empty());
    EXPECT_EQ(text("lblDependencyCURL"), "\"libCURL\" v" + curlVersion() + " (" + curlHost() + ")");
}

TEST_F(AboutCallbacksTest, CallbacksOpenTheLauncherTheCaptainsLogOrAPage)
{
    // The older interface with its Captain's Log window.
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    GuiWidgetRegistry registry(root);
    auto* manager = new CVClient::GuiWindowManager(root);
    root->addChild(manager);
    registry.windowManager = manager;
    std::string log = "one entry";
    auto* captain =
        new CVClient::GuiWindowTextLong(nullptr, 250, 200, &log, 400, 25, manager, root, "Captain's Log");
    registry.add(captain, "captain");

    // In game without the older interface nothing happens.
    press("btnCaptainsLog");
    // widgetRegistry is not set yet, so the press finds no older interface, and the launcher does
    // not open in its place.
    EXPECT_FALSE(manager->isOpen(captain->getWindowId()));
    EXPECT_EQ(launcherTab(), "");

    widgetRegistry = &registry;

    // One press and the state around it. An empty tab stands for a launcher that must stay hidden,
    // since launcherTab gives "" for it.
    struct Row {
        const char* trace;
        bool starting;
        bool atLauncher;
        bool launcherShown;
        const char* pressed;
        std::string tab;
        bool captainOpen;
        std::vector<std::string> opened;
    };
    const std::string site = "https://www.corvessa.invalid";
    const std::vector<Row> rows = {
        {"changelog at the launcher", false, true, false, "btnChangeLog", "tabClientChanges", false, {}},
        {"changelog in game", false, false, false, "btnChangeLog", "tabClientChanges", false, {}},
        {"changelog, launcher already shown", false, true, true, "btnChangeLog", "tabClientChanges", false, {}},
        {"captain's log at the launcher", false, true, false, "btnCaptainsLog", "tabServerChanges", false, {}},
        {"captain's log while starting", true, false, false, "btnCaptainsLog", "tabServerChanges", false, {}},
        {"credits", false, false, false, "btnCredits", "", false, {site + "/forum/misc.php?cva=team"}},
        {"web site", false, true, false, "lblWebsite", "", false, {site}},
        // Last: the older window manager closes only at its next update.
        {"captain's log in game", false, false, false, "btnCaptainsLog", "", true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trace);
        // Each row starts from the same place, with the launcher on tabLogin, so a change-log tab
        // seen afterwards was selected by the callback.
        startupRouteRunning = row.starting;
        Launcher::setRunning(row.atLauncher);
        launcher_->hide();
        launcher_->getTabs()->selectByName("tabLogin");
        if (row.launcherShown)
            launcher_->show();
        opened_.clear();
        about_->hide();
        // About has to be the active window first; otherwise an active launcher afterwards would
        // not show that the press brought it forward.
        GuiCallbacks::showOverStartWindow(about_);
        ASSERT_EQ(Current::active, about_);

        press(row.pressed);
        EXPECT_EQ(launcherTab(), row.tab);
        if (!row.tab.empty()) {
            EXPECT_EQ(Current::active, launcher_);
        }
        EXPECT_EQ(manager->isOpen(captain->getWindowId()), row.captainOpen);
        // The older log is drawn under the newer windows: About steps aside.
        EXPECT_EQ(about_->isVisible(), !row.captainOpen);
        EXPECT_EQ(opened_, row.opened);
    }
    EXPECT_TRUE(messages_.empty());
    // registry is a local of this test, so the global must let go of it before the end.
    widgetRegistry = nullptr;
}

TEST_F(AboutCallbacksTest, PagesFollowTheConfiguredSiteAndReportAFailedBrowser)
{
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // reload reads it. The slash that ends the site must not be doubled in the forum address.
    std::ofstream(folder_ / "Services.ini") << "[web]\nsite = https://game.example/\n";
    CVAClient::Services::reload();
    press("btnCredits");
    press("lblWebsite");
    EXPECT_EQ(opened_,
              (std::vector<std::string>{"https://game.example/forum/misc.php?cva=team", "https://game.example"}));
    EXPECT_TRUE(messages_.empty());

    // shellOpen reads this flag at each call, so the same callback now meets a failing browser and
    // reports it in a dialog without an owner.
    shellWorks_ = false;
    press("lblWebsite");
    EXPECT_EQ(messages_, (std::vector<Message>{{"Failed to open URL in your default browser!", "Error",
                                                DialogType::Error, nullptr}}));
}

} // namespace
