// The About window: its layout and initial texts, the class-wide setters,
// the buttons and the link with and without callbacks, the blinking
// Captain's Log button, and closing and reopening.

#include "gui_test_support.h"

#include "client/environment.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/world/blink_phase.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/hud_panels.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet.h"
#include "client/stretch/game_window.h"
#include "support/gui_events.h"
#include "support/world_steps.h"

#include <regex>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Fixture for the About window on a 1024 x 768 interface. SetUp leaves the window unbuilt on
// purpose of the tests: each one calls build() itself, which lets one of them use the setters
// before any label exists. The lookups search by name below about_ on each call, so they work
// before and after the build and hold no pointers of their own.
class AboutWindowTest : public guitest::GuiFixture {
protected:
    // Runs once for the whole suite, before the first SetUp, so the game's variables are ready for
    // every test and are not reset between them.
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        // The host must have its size before the base SetUp brings up the interface on it. The
        // centred position checked in the layout test depends on these numbers.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        // The warnings for unassigned buttons appear in this dialog, so it is built ahead of any
        // press.
        Gui::Dialog->build();
        about_ = Gui::About;
    }

    void TearDown() override
    {
        // These globals live outside the interface and would carry over into the next test: the
        // unread notice, the request counters that the world steps move, and the blink phase.
        captain_log_notice = 0;
        reset_request_counters_for_testing();
        blinkPhase = 1;
        GuiFixture::TearDown();
    }

    GuiWidget* widget(const std::string& name) const { return Gui::findWidget(about_, name); }
    // The result is null both when the name is missing and when the widget is of another type. The
    // same holds for button() below.
    GuiWidgetLabel* label(const std::string& name) const { return dynamic_cast<GuiWidgetLabel*>(widget(name)); }
    GuiWidgetButton* button(const std::string& name) const { return dynamic_cast<GuiWidgetButton*>(widget(name)); }
    std::string text(const std::string& name) const
    {
        GuiWidgetLabel* found = label(name);
        // A missing label gives a readable text instead of a crash, so a failed comparison names
        // the cause in its output.
        return found != nullptr ? found->getText() : "(missing)";
    }
    static bool themed(GuiWidget* widget) { return widget->getColorizable()->getForegroundUseTheme(); }

    // A click on the link as the clickable feature makes it.
    void clickLink()
    {
        GuiWidgetLabel* link = about_->getWebsiteLabel();
        GuiEvent click;
        // Calls the stored callback directly, past any mouse position or hit test. The window must
        // be built first, as the link is null until then.
        link->getClickable()->getOnClick()(link, click);
    }

    GuiWindowAbout* about_ = nullptr;
};

TEST_F(AboutWindowTest, BuildLaysOutTheWindowTopToBottom)
{
    about_->build();
    EXPECT_EQ(about_->getName(), "about");
    EXPECT_EQ(about_->getType(), GuiType::WindowAbout);
    EXPECT_EQ(about_->getTitle(), "About");
    EXPECT_EQ(about_->getWidth(), 510);
    EXPECT_EQ(about_->getHeight(), 231);
    // Building only prepares the window; it stays hidden until show() is called.
    EXPECT_FALSE(about_->isOwnVisible());

    struct Row {
        const char* name;
        const char* parent;
        int x, y, width, height;
    };
    // Positions are relative to the parent named in the row, and a width of -1 means the width is
    // not compared. Text rows step by 11, a height of 8 and a gap of 3. The version box holds six
    // of them from y 7, the last at 7 + 5 * 11 = 62. The taller box ends at 89 + 104 = 193, and
    // the buttons follow 3 pixels lower at 196. They step by 103: 50, 153, 256, 359.
    const std::vector<Row> rows = {
        {"imgIcon", "about", 2, 2, 32, 32},
        {"lblGame", "about", 37, 3, -1, 8},
        {"lblCopyright", "about", 37, 14, -1, 8},
        {"lblSlogan", "about", 37, 25, -1, 8},
        {"lblNotice1", "about", 2, 41, -1, 8},
        {"lblNotice2", "about", 2, 52, -1, 8},
        {"lblNotice3", "about", 2, 63, -1, 8},
        {"lblNotice4", "about", 2, 74, -1, 8},
        {"fldVersion", "about", 2, 89, 200, 71},
        {"lblVersionClient", "fldVersion", 2, 7, 60, 8},
        {"lblVersionClientValue", "fldVersion", 65, 7, -1, 8},
        {"lblVersionBuild", "fldVersion", 2, 18, 60, 8},
        {"lblVersionBuildValue", "fldVersion", 65, 18, -1, 8},
        {"lblVersionBranch", "fldVersion", 2, 29, 60, 8},
        {"lblVersionBranchValue", "fldVersion", 65, 29, -1, 8},
        {"lblVersionHash", "fldVersion", 2, 40, 60, 8},
        {"lblVersionHashValue", "fldVersion", 65, 40, -1, 8},
        {"lblVersionProtocol", "fldVersion", 2, 51, 60, 8},
        {"lblVersionProtocolValue", "fldVersion", 65, 51, -1, 8},
        {"lblVersionUpdate", "fldVersion", 2, 62, 60, 8},
        {"lblVersionUpdateValue", "fldVersion", 65, 62, -1, 8},
        {"fldDependencies", "about", 205, 89, 298, 104},
        {"lblDependencyCURL", "fldDependencies", 2, 7, -1, 8},
        {"lblDependencyZIPUTIL", "fldDependencies", 2, 95, -1, 8},
        {"btnChangeLog", "about", 50, 196, 100, 16},
        {"btnCaptainsLog", "about", 153, 196, 100, 16},
        {"btnCredits", "about", 256, 196, 100, 16},
        {"btnClose", "about", 359, 196, 100, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWidget* found = widget(row.name);
        // An assertion rather than an expectation, since the lines below read through the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getParent()->getName(), row.parent);
        EXPECT_EQ(found->getX(), row.x);
        EXPECT_EQ(found->getY(), row.y);
        if (row.width >= 0) {
            EXPECT_EQ(found->getWidth(), row.width);
        }
        EXPECT_EQ(found->getHeight(), row.height);
    }
    // The link sits 2 pixels from the right edge.
    GuiWidgetLabel* link = about_->getWebsiteLabel();
    EXPECT_EQ(link->getName(), "lblWebsite");
    EXPECT_EQ(link->getY(), 3);
    // 510 - 2 = 508. The right edge is checked because the left one moves with the length of the
    // text.
    EXPECT_EQ(link->getRight(), 508);
    EXPECT_TRUE(link->getClickable()->isEnabled());
    EXPECT_EQ(dynamic_cast<GuiWidgetImage*>(widget("imgIcon"))->getType(), GuiType::WidgetImage);
    // The window is centred on the 1024 x 768 interface.
    EXPECT_EQ(about_->getX(true), 257);
    // (1024 - 510) / 2 is 257 exactly, while (768 - 231) / 2 is 268.5 and comes out as 269.
    EXPECT_EQ(about_->getY(true), 269);
}

TEST_F(AboutWindowTest, BeforeTheLoaderEveryValueIsUnknown)
{
    about_->build();
    struct Row {
        const char* name;
        const char* text;
    };
    // Values that are set later start as three question marks, for the dependencies after the
    // library's name. The branch is known without any setter, and the hash value is left out here
    // because it is checked by pattern below.
    const std::vector<Row> rows = {
        {"lblGame", "Corvessa"},
        {"lblCopyright", "???"},
        {"lblSlogan", "We keep the dream alive!"},
        {"lblWebsite", "???"},
        {"lblVersionClient", "Client:"},
        {"lblVersionClientValue", "???"},
        {"lblVersionBuild", "Build:"},
        {"lblVersionBuildValue", "???"},
        {"lblVersionBranch", "Branch:"},
        {"lblVersionBranchValue", "master"},
        {"lblVersionHash", "Hash:"},
        {"lblVersionProtocol", "Protocol:"},
        {"lblVersionProtocolValue", "???"},
        {"lblVersionUpdate", "Update:"},
        {"lblVersionUpdateValue", "???"},
        {"lblDependencyCURL", "CURL???"},
        {"lblDependencyDGSDK", "DGSDK???"},
        {"lblDependencyTrellum", "Trellum???"},
        {"lblDependencyMpg123", "MPG123???"},
        {"lblDependencyMRPAS", "MRPAS???"},
        {"lblDependencyOpenSSL", "OpenSSL???"},
        {"lblDependencyPugiXML", "pugiXML???"},
        {"lblDependencySFML", "SFML???"},
        {"lblDependencyZIPUTIL", "ZIPUTIL???"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.name), row.text) << row.name;
    // The hash differs from build to build, so only its form is fixed. regex_match has to cover
    // the whole text, so a shorter or longer value fails, and so do capital letters.
    EXPECT_TRUE(std::regex_match(text("lblVersionHashValue"), std::regex("[0-9a-f]{8}")))
        << text("lblVersionHashValue");
    for (int notice = 1; notice <= 4; ++notice)
        EXPECT_FALSE(text("lblNotice" + std::to_string(notice)).empty());
    EXPECT_EQ(dynamic_cast<GuiWidgetGroupBox*>(widget("fldVersion"))->getText(), "Version info");
    EXPECT_EQ(dynamic_cast<GuiWidgetGroupBox*>(widget("fldDependencies"))->getText(), "Dependencies");
    for (const char* name : {"btnChangeLog", "btnCaptainsLog", "btnCredits", "btnClose"})
        EXPECT_NE(button(name), nullptr) << name;
    EXPECT_EQ(button("btnChangeLog")->getText(), "Changelog");
    EXPECT_EQ(button("btnCaptainsLog")->getText(), "Captain's Log");
    EXPECT_EQ(button("btnCredits")->getText(), "Credits");
    EXPECT_EQ(button("btnClose")->getText(), "Close");

    // Fixed colours: green values and header, a cyan link.
    const sf::Color green(0, 255, 0), cyan(0, 255, 255);
    for (const char* name : {"lblGame", "lblSlogan", "lblVersionClientValue", "lblVersionHashValue"}) {
        EXPECT_FALSE(themed(label(name))) << name;
        EXPECT_EQ(label(name)->getColorizable()->getForeground(), green) << name;
    }
    EXPECT_EQ(about_->getWebsiteLabel()->getColorizable()->getForeground(), cyan);
    EXPECT_TRUE(themed(label("lblCopyright")));
}

TEST_F(AboutWindowTest, SettersFillTheLabelsAndFitThem)
{
    about_->build();
    ClientVersion version;
    version.text = "0.5 Beta";
    version.build = 1714;
    version.protocol = 35;
    version.update = 41;
    // The setter is static and finds the window by itself. One call fills four labels, and the
    // numbers are turned into text on the way.
    GuiWindowAbout::setVersion(version);
    EXPECT_EQ(text("lblVersionClientValue"), "0.5 Beta");
    EXPECT_EQ(text("lblVersionBuildValue"), "1714");
    EXPECT_EQ(text("lblVersionProtocolValue"), "35");
    EXPECT_EQ(text("lblVersionUpdateValue"), "41");
    // Fitted to the shorter text.
    EXPECT_LT(label("lblVersionProtocolValue")->getWidth(), label("lblVersionClientValue")->getWidth());

    GuiWindowAbout::Dependencies lines;
    // Each line gets a different text, so a label filled from the wrong index is noticed.
    for (std::size_t index = 0; index < lines.size(); ++index)
        lines[index] = "line " + std::to_string(index);
    GuiWindowAbout::setDependencies(lines);
    for (std::size_t index = 0; index < lines.size(); ++index)
        EXPECT_EQ(about_->getDependencyLabel(index)->getText(), lines[index]);
    // The nine labels have the indexes 0 to 8. One past the end gives null, not a read beyond the
    // list.
    EXPECT_EQ(about_->getDependencyLabel(9), nullptr);

    GuiWindowAbout::setCopyright("Copyright (c) 2019-2026 by the Corvessa team");
    EXPECT_EQ(text("lblCopyright"), "Copyright (c) 2019-2026 by the Corvessa team");
}

TEST_F(AboutWindowTest, TheWebsiteLinkStaysAtTheTopRight)
{
    about_->build();
    GuiWidgetLabel* link = about_->getWebsiteLabel();
    // The order makes the link grow and then shrink to a single letter. A link that was only ever
    // widened, or that kept its old left edge, would fail on the last address.
    for (const std::string address :
         {"https://www.corvessa.invalid", "https://a.very.long.host.name.of.the.game.example/with/a/path", "x"}) {
        SCOPED_TRACE(address);
        GuiWindowAbout::setWebsite(address);
        EXPECT_EQ(link->getText(), address);
        EXPECT_EQ(link->getWidth(), GuiFeatureReadable::measure(address));
        // The link is anchored on the right, so x has to be worked out again after each change of
        // width. A text 100 pixels wide starts at 510 - 100 - 2 = 408 and ends at 508.
        EXPECT_EQ(link->getX(), 510 - link->getWidth() - 2);
        EXPECT_EQ(link->getY(), 3);
    }
}

TEST_F(AboutWindowTest, SettersBeforeTheBuildChangeNothing)
{
    ClientVersion version;
    version.update = 7;
    // Without labels the setters do nothing and remember nothing. The build further down still
    // shows the question marks, so a caller has to build the window first and set the values
    // afterwards.
    GuiWindowAbout::setVersion(version);
    GuiWindowAbout::setDependencies({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    GuiWindowAbout::setCopyright("early");
    GuiWindowAbout::setWebsite("https://early.example");
    // Also shows that no setter builds the window as a side effect.
    EXPECT_EQ(about_->getWebsiteLabel(), nullptr);
    EXPECT_EQ(widget("lblCopyright"), nullptr);

    about_->build();
    EXPECT_EQ(text("lblCopyright"), "???");
    EXPECT_EQ(text("lblWebsite"), "???");
    EXPECT_EQ(text("lblVersionUpdateValue"), "???");
    EXPECT_EQ(text("lblDependencySFML"), "SFML???");
}

TEST_F(AboutWindowTest, ButtonsAndTheLinkWarnWithoutCallbacksAndRunThemWith)
{
    about_->build();
    about_->show();
    using Handler = void (*)(GuiWidgetButton*, GuiEvent&);
    struct Row {
        const char* name;
        Handler handler;
        const char* warning;
    };
    // A null handler marks the link, which press() sends through clickLink() instead of a button.
    // The link has its own warning text.
    const std::vector<Row> rows = {
        {"btnChangeLog", &GuiWindowAbout::doChangelog, "Button not assigned! | Warning | about"},
        {"btnCaptainsLog", &GuiWindowAbout::doCaptainsLog, "Button not assigned! | Warning | about"},
        {"btnCredits", &GuiWindowAbout::doCredits, "Button not assigned! | Warning | about"},
        {"lblWebsite", nullptr, "Label not assigned! | Warning | about"},
    };
    const auto press = [this](const Row& row) {
        GuiWidget* pressed = widget(row.name);
        // The focus is given first so that the check at the end of press() means something: a
        // press has to drop it, with or without a callback.
        pressed->setFocus(true);
        GuiEvent click;
        if (row.handler != nullptr)
            button(row.name)->callOnButtonClick(click);
        else
            clickLink();
        EXPECT_FALSE(pressed->isFocused());
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Hidden before each press, so a warning left by the row before cannot pass for this one.
        Gui::Dialog->hide();
        press(row);
        EXPECT_EQ(guitest::shownDialog(), row.warning);
    }

    std::vector<std::string> called;
    // Makes a callback that notes its own label and the name of the widget it was handed. The
    // vector is captured by reference, so all four callbacks write into one list and their order
    // can be compared.
    const auto record = [&called](const char* name) {
        return [&called, name](GuiWidget* widget, GuiEvent&) {
            called.push_back(std::string(name) + " " + (widget != nullptr ? widget->getName() : "null"));
        };
    };
    GuiWindowAbout::setOnChangelog(record("changelog"));
    GuiWindowAbout::setOnCaptainsLog(record("captain"));
    GuiWindowAbout::setOnCredits(record("credits"));
    GuiWindowAbout::setOnWebsite(record("website"));
    Gui::Dialog->hide();
    for (const Row& row : rows)
        press(row);
    // Each callback ran once, in row order, and received the widget that was pressed. With
    // callbacks in place no warning appears and the window stays open.
    EXPECT_EQ(called, (std::vector<std::string>{"changelog btnChangeLog", "captain btnCaptainsLog",
                                                "credits btnCredits", "website lblWebsite"}));
    EXPECT_EQ(guitest::shownDialog(), "");
    EXPECT_TRUE(about_->isOwnVisible());

    // The getter hands out a copy of the Changelog callback.
    GuiWindowAbout::Callback changelog = GuiWindowAbout::getOnChangelog();
    ASSERT_TRUE(changelog);
    GuiEvent event;
    // Calls the callback itself, not the button's handler, so the null widget goes straight
    // through to it and is recorded as null.
    changelog(nullptr, event);
    EXPECT_EQ(called.back(), "changelog null");
}

TEST_F(AboutWindowTest, AClickOnCreditsReachesItsCallback)
{
    about_->build();
    about_->show();
    // This test takes the real road through mouse events, so the window is shown and made active
    // before the press.
    about_->setActive(true);
    int credits = 0;
    GuiWindowAbout::setOnCredits([&credits](GuiWidget*, GuiEvent&) { ++credits; });
    GuiWidgetButton* pressed = button("btnCredits");
    // Mouse events use interface coordinates, hence getX(true). The offsets 10 and 5 land well
    // inside a button of 100 x 16.
    const int x = pressed->getX(true) + 10;
    const int y = pressed->getY(true) + 5;
    frame(events::press(x, y));
    // Press and release arrive in separate frames, and the pair must count as one click.
    frame(events::release(x, y));
    EXPECT_EQ(credits, 1);
}

TEST_F(AboutWindowTest, WidgetsOfOtherWindowsAreIgnored)
{
    about_->build();
    about_->show();
    GuiWindow* other = makeWindow("other", 10, 10, 200, 50);
    // The button has the same name as one of the About window's own. The handlers therefore have
    // to check which window a widget belongs to; its name is not enough.
    auto* foreign = other->create<GuiWidgetButton>("btnClose");
    int called = 0;
    GuiWindowAbout::setOnCaptainsLog([&called](GuiWidget*, GuiEvent&) { ++called; });
    // Set so that a wrongly accepted Captain's Log press would show: it would end the attention,
    // which is checked below.
    about_->setAttention(true);
    GuiEvent click;
    GuiWindowAbout::doClose(foreign, click);
    GuiWindowAbout::doCaptainsLog(foreign, click);
    // A null widget belongs to no window and is ignored in the same way.
    GuiWindowAbout::doCaptainsLog(nullptr, click);
    GuiWindowAbout::doWebsite(foreign, click);
    EXPECT_TRUE(about_->isOwnVisible());
    EXPECT_TRUE(about_->getAttention());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(guitest::shownDialog(), "");
}

TEST_F(AboutWindowTest, CaptainsLogBlinksUntilPressedThenClearsTheUnreadCount)
{
    about_->build();
    about_->show();
    GuiWidgetButton* captain = about_->getCaptainsLogButton();
    EXPECT_FALSE(about_->getAttention());
    // A frame without attention must leave the button on the theme colour, the starting point for
    // the comparisons below.
    frame({});
    EXPECT_TRUE(themed(captain));

    about_->setAttention(true);
    captain_log_notice = 16;
    frame({});
    // While blinking the button has a colour of its own, so it leaves the theme for that time.
    EXPECT_FALSE(themed(captain));
    const sf::Color first = captain->getColorizable()->getForeground();
    // Colours are compared after 20 more frames rather than after one, which leaves the blink time
    // to move on from its first colour.
    for (int i = 0; i < 20; ++i)
        frame({});
    EXPECT_NE(captain->getColorizable()->getForeground(), first);

    // A callback that shows nothing still ends the blinking.
    GuiWindowAbout::setOnCaptainsLog([](GuiWidget*, GuiEvent&) {});
    GuiEvent click;
    // The press does three things at once: it ends the attention, sets the unread notice to zero
    // and gives the button back to the theme, all without waiting for a frame.
    captain->callOnButtonClick(click);
    EXPECT_FALSE(about_->getAttention());
    EXPECT_EQ(captain_log_notice, 0);
    EXPECT_TRUE(themed(captain));
    // One more frame shows that the drawing step does not start the blinking again.
    frame({});
    EXPECT_TRUE(themed(captain));
}

TEST_F(AboutWindowTest, TheLogIndicatorAsksForAttentionWhileItBlinksWhite)
{
    about_->build();
    GameScreen::playerAreaHeight = 768;
    CVAClient::chatInputLine().inputState = 0;
    // The notice has to be pending, or the indicator would have nothing to blink for.
    captain_log_notice = 16;
    // Asserted because the checks after it only hold at this point of the cycle. Step 4 falls in
    // the grey half, step 6 in the white one.
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(4));
    draw_log_indicator();
    EXPECT_FALSE(about_->getAttention()) << "the grey half of the cycle";
    ASSERT_TRUE(testsupport::stepWorldToRequestCycle(6));
    // Drawing has a side effect here: the indicator itself raises the About window's attention,
    // and only in the white half. Code that skips this draw call also skips the request.
    draw_log_indicator();
    EXPECT_TRUE(about_->getAttention());
}

TEST_F(AboutWindowTest, AHiddenWindowDoesNotBlink)
{
    about_->build();
    // The request is kept while the window is hidden, but the frame acts on it only when the
    // window is visible. Neither the button's theme nor the window's hue may change.
    about_->setAttention(true);
    frame({});
    EXPECT_TRUE(themed(about_->getCaptainsLogButton()));
    EXPECT_EQ(about_->getColorizable()->getHue(), 0.0);
}

TEST_F(AboutWindowTest, CloseHidesAndReopeningShowsTheSameTexts)
{
    about_->build();
    GuiWindowAbout::setWebsite("https://www.corvessa.invalid");
    GuiWindowAbout::setCopyright("Copyright (c) 2019 by the Corvessa team");
    about_->show();
    // Taken before closing, to compare the children by name after the second build.
    const std::string children = guitest::childNames(about_);
    GuiWidgetLabel* link = about_->getWebsiteLabel();

    GuiEvent click;
    button("btnClose")->callOnButtonClick(click);
    EXPECT_FALSE(about_->isOwnVisible());

    // Building again is harmless: it adds no second set of children and keeps the texts set
    // earlier.
    about_->build();
    about_->show();
    EXPECT_TRUE(about_->isOwnVisible());
    EXPECT_EQ(guitest::childNames(about_), children);
    // The same pointer, not just the same name: callers that kept the link from before the close
    // can go on using it.
    EXPECT_EQ(about_->getWebsiteLabel(), link);
    EXPECT_EQ(link->getText(), "https://www.corvessa.invalid");
    EXPECT_EQ(text("lblCopyright"), "Copyright (c) 2019 by the Corvessa team");
}

} // namespace
