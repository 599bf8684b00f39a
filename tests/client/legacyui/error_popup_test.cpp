// The error popup: its layout, the help address, and what each button does.

#include "client/config/settings_schema.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/runtime/fatal_error.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/vudavir_evod.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowPopup;

// Clicks the popup's buttons through the window manager and reads what they leave behind: the
// client's request flags, the addresses handed to the URL opener and the errors handed to the
// fatal error handler. The fixture swaps the opener and the handler for recorders and sets a fixed
// help address before it builds the popup. click() does the whole press and release, so the tests
// after it only compare state. Two tests call the button callback directly, for a value no button
// has and for a client without a registry.
struct FatalCall {
    std::string message;
    std::string source;
    bool retry = false;
};

class ErrorPopup : public legacytest::RegistryTest {
protected:
    void SetUp() override
    {
        // The base goes first because the popup is added to its registry at the end of this
        // method.
        RegistryTest::SetUp();
        resetFlags();
        CVAClient::Settings::client::errorURL.set("https://help.example/errors");
        // The recorder reads openerWorks when it is called, so a test may still change the flag
        // after SetUp.
        CVClient::popupUrlOpener = [this](const std::string& address) {
            opened.push_back(address);
            return openerWorks;
        };
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool retry) {
            fatals.push_back({message, source, retry});
        });
        popup = new GuiWindowPopup();
        registry->add(popup, "PopupWindow");
    }
    void TearDown() override
    {
        // This recorder and the handler below capture the fixture by pointer. They must be gone
        // before it is destroyed, or a later call would reach a dead object.
        CVClient::popupUrlOpener = nullptr;
        CVAClient::setFatalErrorHandler(nullptr);
        // The setting is global, so the default goes back for whatever test runs next.
        CVAClient::Settings::client::errorURL.set(CVAClient::Settings::client::errorURL.getDefault());
        resetFlags();
        RegistryTest::TearDown();
    }
    static void resetFlags()
    {
        // The start state is 2, so a button that leaves the state alone can be told from Quit and
        // Restart, which set 5.
        clientState = 2;
        exitPending = false;
        restartPending = false;
        reconnectRequested = false;
        disconnectRequested = false;
        launcherWindowRequested = false;
    }
    // Opens the popup and clicks the button of that caption at its centre.
    void click(const std::string& caption)
    {
        popup->open();
        for (CVClient::GuiWidgetButton* button : popup->buttons) {
            if (button->caption != caption)
                continue;
            // Button positions are relative to the window, so the popup's own corner is added.
            // Quit at 23 in a popup at 321 starts at 344 on the screen.
            const int cx = popup->x + button->x + button->w / 2;
            const int cy = popup->y + button->y + button->h / 2;
            // A click takes two updates at one point: the press with event 1, then the release
            // with event 2.
            CVClient::GuiMouseState press = mouseAt(cx, cy, 1, 1);
            manager->update(0.0f, &press, 0, 0);
            CVClient::GuiMouseState release = mouseAt(cx, cy, 2, 0);
            manager->update(0.0f, &release, 0, 0);
            // Callers check isOpen as soon as click() returns, so the manager is settled here.
            settle();
            return;
        }
        // FAIL ends only this helper. The calling test is marked as failed but runs on.
        FAIL() << "no button " << caption;
    }

    GuiWindowPopup* popup = nullptr;
    std::vector<std::string> opened;
    std::vector<FatalCall> fatals;
    bool openerWorks = true;
};

TEST_F(ErrorPopup, IsASmallFixedBoxWithFiveButtonsInARow)
{
    EXPECT_EQ(popup->getType(), CVClient::T_WINDOW_POPUP);
    EXPECT_EQ(popup->w, 382);
    EXPECT_EQ(popup->h, 86);
    EXPECT_FALSE(popup->draggable);
    EXPECT_EQ(popup->title, "Error");
    EXPECT_EQ(popup->visibleLines, 3);
    popup->open();
    // The position fits a box centred in 1024 by 768: (1024 - 382) / 2 = 321 and (768 - 86) / 2 =
    // 341.
    EXPECT_EQ(popup->x, 321);
    EXPECT_EQ(popup->y, 341);

    struct Expected {
        const char* caption;
        int x;
        const char* tooltip;
    };
    // Rows are in order of button value, not of place: Help has value 2 but stands at 72, between
    // Quit at 23 and Restart at 120.
    const Expected row[] = {{"Quit", 23, "Quits the game"},
                            {"Restart", 120, "Restarts client"},
                            {"Help", 72, "Open help page on current error"},
                            {"Reconnect", 190, "Reconnect with current character"},
                            {"Launcher", 276, "Go back to launcher"}};
    // This must stop the test on a wrong count, because the loop indexes the list without a check.
    ASSERT_EQ(popup->childList.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const CVClient::GuiWidgetButton* button = popup->buttons[i];
        EXPECT_EQ(popup->childList[i], button);
        EXPECT_EQ(button->caption, row[i].caption);
        EXPECT_EQ(button->x, row[i].x);
        EXPECT_EQ(button->y, 66);
        EXPECT_EQ(button->value, static_cast<int>(i));
        ASSERT_NE(button->tooltip, nullptr);
        EXPECT_EQ(button->tooltip->text, row[i].tooltip);
        EXPECT_EQ(button->tooltip->delay, 50);
    }
}

TEST_F(ErrorPopup, HelpAddressIsBoundedAndEncoded)
{
    const std::string base = "https://help.example/errors";
    struct Case {
        std::string text;
        std::string query;
    };
    // A space becomes '+', the marks - _ . ~ stay, and other bytes turn into '%' with two
    // upper-case hex digits, so '&' gives %26 and a newline %0A. The "%s%n" row shows that the
    // message is not used as a format string.
    const Case cases[] = {
        {"a b c", "a+b+c"},
        {"x&y#z?%", "x%26y%23z%3F%25"},
        {"", ""},
        {"%s%n", "%25s%25n"},
        {"l1\nl2", "l1%0Al2"},
        {"-_.~", "-_.~"},
        {std::string("\x80\xff", 2), "%80%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVClient::popupHelpAddress(base, c.text), base + "?error=" + c.query) << c.text;
    // Of 10000 letters 199 remain. Each 'a' encodes to itself, so the cut can be counted in the
    // result.
    const std::string longText(10000, 'a');
    EXPECT_EQ(CVClient::popupHelpAddress(base, longText), base + "?error=" + std::string(199, 'a'));
}

TEST_F(ErrorPopup, HelpOpensThePageForTheShownMessage)
{
    popup->setMessage("a b c");
    EXPECT_EQ(popup->getText(), "a b c");
    click("Help");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://help.example/errors?error=a+b+c");
    EXPECT_TRUE(fatals.empty());
    EXPECT_FALSE(isOpen(popup)) << "closed also when the page opened";

    // An empty message still opens the page, with nothing after the equals sign.
    popup->setMessage("");
    click("Help");
    EXPECT_EQ(opened.back(), "https://help.example/errors?error=");
}

TEST_F(ErrorPopup, AnOpenerThatFailsIsTheWebLaunchError)
{
    // The opener still records the address but now returns false, which the popup must turn into
    // one fatal error with retry set.
    openerWorks = false;
    popup->setMessage("x");
    click("Help");
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_EQ(fatals[0].message, "Web launch error!");
    EXPECT_EQ(fatals[0].source, "gui\\window\\GuiWindowPopup");
    EXPECT_TRUE(fatals[0].retry);
}

// The full set of flags expected after one click, so a button that sets a flag of another button
// fails too. Help has no row, as its result is an address.
struct ButtonCase {
    const char* caption;
    std::int32_t state;
    bool exit;
    bool restart;
    bool reconnect;
    bool disconnect;
    // The launcher's window asked for, whatever skipLauncher says.
    bool launcherWindow = false;
};

class ErrorPopupButton : public ErrorPopup, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ErrorPopupButton, SetsItsRequestAndCloses)
{
    const ButtonCase& row = GetParam();
    click(row.caption);
    EXPECT_EQ(clientState, row.state);
    EXPECT_EQ(exitPending.load(), row.exit);
    EXPECT_EQ(restartPending.load(), row.restart);
    EXPECT_EQ(reconnectRequested, row.reconnect);
    EXPECT_EQ(disconnectRequested, row.disconnect);
    EXPECT_EQ(launcherWindowRequested, row.launcherWindow);
    EXPECT_FALSE(isOpen(popup));
}

// Quit and Restart share state 5 and differ only in the pending flag. Launcher raises two
// requests, the disconnect and the launcher window.
INSTANTIATE_TEST_SUITE_P(Buttons, ErrorPopupButton,
                         ::testing::Values(ButtonCase{"Quit", 5, true, false, false, false},
                                           ButtonCase{"Restart", 5, false, true, false, false},
                                           ButtonCase{"Reconnect", 2, false, false, true, false},
                                           ButtonCase{"Launcher", 2, false, false, false, true, true}));

TEST_F(ErrorPopup, OtherValuesChangeNothing)
{
    popup->open();
    // The buttons have the values 0 to 4, so 7 belongs to none and must leave the popup open.
    CVClient::popup_button_clicked(7);
    settle();
    EXPECT_TRUE(isOpen(popup));
    EXPECT_EQ(clientState, 2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ErrorPopup, WithoutARegistryTheButtonsOnlySetTheirRequests)
{
    delete widgetRegistry;
    // The delete leaves the global pointer dangling, so it is cleared for the callbacks to find no
    // registry.
    widgetRegistry = nullptr;
    // Value 2 is Help and 3 is Reconnect. With no popup to be found, the help address carries an
    // empty message.
    CVClient::popup_button_clicked(2);
    CVClient::popup_button_clicked(3);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example/errors?error="}));
    EXPECT_TRUE(reconnectRequested);
}

TEST_F(ErrorPopup, LongMessageScrollsWithTheWheel)
{
    // The thirty words make 200 characters: ten of six and twenty of seven, spaces included.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word" + std::to_string(i) + " ";
    popup->setMessage(text);
    popup->open();
    popup->draw(0.0f, 0, 0);
    // With no more lines than the popup shows there would be nothing to scroll, and the wheel
    // check below would mean nothing.
    ASSERT_GT(popup->lineCount, popup->visibleLines);
    CVClient::GuiMouseState mouse = mouseAt(popup->x + 20, popup->y + 30);
    mouse.wheel = -1;
    popup->update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(popup->firstLine, 1);
}

} // namespace
