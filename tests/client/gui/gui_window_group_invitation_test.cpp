// The group invitation driven from the server's text lines through the
// chat's hooks, on the interface as the loader leaves it at 1024 x 768: the
// window naming the inviter, Accept and Decline with the loader's actions,
// the outcomes that hide it, and names and lines it must survive.

#include "gui_loaded_menus_fixture.h"

#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_group_invitation.h"
#include "client/gui/window/gui_window_menu_main.h"

namespace {

using namespace CVAClient;

// The name has to pass the chat's own check before an invitation is raised: capitals, and neither
// too short nor too long, as the refused lines further down show.
const char* const invitedByBobby = "** You have been invited to JOIN the group by BOBBY.";

// Each test starts from a loaded interface and feeds server lines in with deliver(). The chat
// parses a line and reaches the window through its hooks, and the results are read from the
// labels, the visibility, the chat commands in chat_ and the sent packages. Lines delivered in one
// test build on each other, since showing the window is a toggle.
class GuiWindowGroupInvitationTest : public guitest::LoadedMenusFixture {
protected:
    void SetUp() override
    {
        LoadedMenusFixture::SetUp();
        window_ = Gui::GroupInvitation;
        ASSERT_NE(window_, nullptr);
    }

    // The window's layout for its current first line.
    void expectLaidOut()
    {
        // The width follows the first label, with 5 pixels on either side, so the layout has to be
        // redone for each new name. The buttons are 100 wide: Accept ends at width / 2 - 2 and
        // Decline starts at width / 2 + 1, which leaves a gap of 3 around the middle. Both halves
        // are integer divisions, rounded separately as the window does it.
        GuiWidgetLabel* first = window_->getText1();
        GuiWidgetLabel* second = window_->getText2();
        const int width = window_->getWidth();
        EXPECT_EQ(width, first->getWidth() + 10);
        EXPECT_EQ(std::make_pair(first->getX(), first->getY()), std::make_pair(5, 5));
        EXPECT_EQ(second->getX(), width / 2 - second->getWidth() / 2);
        EXPECT_EQ(second->getY(), first->getY() + first->getHeight() + 5);
        const int buttonsY = second->getY() + second->getHeight() + 5;
        EXPECT_EQ(std::make_pair(window_->getAcceptButton()->getX(), window_->getAcceptButton()->getY()),
                  std::make_pair(width / 2 - 102, buttonsY));
        EXPECT_EQ(std::make_pair(window_->getDeclineButton()->getX(), window_->getDeclineButton()->getY()),
                  std::make_pair(width / 2 + 1, buttonsY));
    }

    GuiWindowGroupInvitation* window_ = nullptr;
};

TEST_F(GuiWindowGroupInvitationTest, BuiltForAPlaceholderInviter)
{
    EXPECT_TRUE(window_->isBuilt());
    EXPECT_EQ(window_->getTitle(), "Group invitation from XXXXXXXXXXXXXX");
    EXPECT_EQ(window_->getText1()->getText(), "The player XXXXXXXXXXXXXX has invited YOU to her/his group.");
    EXPECT_EQ(window_->getText2()->getText(), "Do you want to join this group?");
    for (GuiWidgetButton* button : {window_->getAcceptButton(), window_->getDeclineButton()})
        EXPECT_EQ(std::make_pair(button->getWidth(), button->getHeight()), std::make_pair(100, 16));
    EXPECT_EQ(window_->getAcceptButton()->getText(), "Accept");
    EXPECT_EQ(window_->getDeclineButton()->getText(), "Decline");
    EXPECT_EQ(window_->getHeight(), window_->getDeclineButton()->getY() + 16 + 22);
    expectLaidOut();
    // The window must not get in the way of flying: it neither blocks the game's input nor becomes
    // active when it appears.
    EXPECT_FALSE(window_->getBlocksGameInput());
    EXPECT_FALSE(window_->getActivateOnShow());
}

// The loader gives the chat the window; the unload takes it back.
TEST_F(GuiWindowGroupInvitationTest, TheChatReachesTheWindowFromLoadToUnload)
{
    EXPECT_TRUE(chatHooks().invitationWindowExists());
    EXPECT_TRUE(chatHooks().helpWindowExists());
    EXPECT_TRUE(chatHooks().psionWindowExists());
    EXPECT_TRUE(chatHooks().statusWindowExists());
    // The hooks must stop reporting the window once it is unloaded. The two calls after this have
    // no result to check; the test passes if they return without touching a window.
    GuiLoader::Unload();
    EXPECT_FALSE(chatHooks().invitationWindowExists());
    // An invitation now reaches nothing.
    deliver({serverText(invitedByBobby)});
    GuiWindowGroupInvitation::invite("BOBBY");
}

// Accepting takes two stages: the click sends the request and the /group command but leaves the
// window open, and the server's confirmation hides it. That way a request that fails does not lose
// the invitation.
TEST_F(GuiWindowGroupInvitationTest, AnInvitationIsAnsweredEndToEnd)
{
    deliver({serverText(invitedByBobby)});
    EXPECT_EQ(window_->getTitle(), "Group invitation from BOBBY");
    EXPECT_EQ(window_->getText1()->getText(), "The player BOBBY has invited YOU to her/his group.");
    expectLaidOut();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_NE(Current::active, window_);

    // While it is active, the ship still answers held keys.
    Current::active = window_;
    EXPECT_FALSE(Gui::capturesControls());

    const std::int32_t savedGid = ships[playerSlot].gid;
    ships[playerSlot].gid = 7;
    // The result is dropped on purpose: the call empties the list, so the next one returns just
    // what the click sent. The gid is fixed beforehand to make those bytes predictable, and it is
    // put back later because ships is global.
    sentPackages();
    click(window_->getAcceptButton());
    EXPECT_EQ(sentPackages(), std::vector<std::string>{"6A 05 00 00 00 07 00"});
    EXPECT_EQ(chat_, std::vector<std::string>{"/group"});
    EXPECT_TRUE(window_->isVisible());
    ships[playerSlot].gid = savedGid;
    target_id = 0;

    deliver({serverText("** You have been added to BOBBY's group.")});
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(GuiWindowGroupInvitationTest, EachOutcomeHidesTheWindowAndNothingElseDoes)
{
    struct Case {
        const char* line;
        bool hides;
    };
    for (const Case& row : {Case{"** You have been added to BOBBY's group.", true},
                            Case{"** You have declined BOBBY's invitation.", true},
                            Case{"You have not accepted BOBBY's group invitation in time", true},
                            Case{"** You have been added to bobby's group.", false},
                            Case{"** You have declined BOBBYBOBBYBOBBYBOBBY's invitation.", false},
                            Case{"BOBBY says hello", false}}) {
        SCOPED_TRACE(row.line);
        // A second invitation would hide a window that is already shown, so one is sent just when
        // the previous row hid it. The last three rows leave it visible, each for its own reason:
        // a name in small letters, a name that is too long, and ordinary chat.
        if (!window_->isVisible())
            deliver({serverText(invitedByBobby)});
        ASSERT_TRUE(window_->isVisible());
        deliver({serverText(row.line)});
        EXPECT_EQ(window_->isVisible(), !row.hides);
    }
    // An outcome while it is hidden leaves it hidden.
    window_->hide();
    deliver({serverText("** You have declined BOBBY's invitation.")});
    EXPECT_FALSE(window_->isVisible());
}

// Small letters, 20 letters and 3 letters are refused. The unchanged placeholder title shows that
// the window was not even given the name, as opposed to being filled in and kept hidden.
TEST_F(GuiWindowGroupInvitationTest, InvitationsTheChatRefusesShowNothing)
{
    for (const char* line : {"** You have been invited to JOIN the group by bobby.",
                             "** You have been invited to JOIN the group by BOBBYBOBBYBOBBYBOBBY.",
                             "** You have been invited to JOIN the group by BOB."}) {
        SCOPED_TRACE(line);
        deliver({serverText(line)});
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->getTitle(), "Group invitation from XXXXXXXXXXXXXX");
    }
}

// The show is a toggle: a second invitation hides the shown window, and a
// modal window keeps it hidden.
TEST_F(GuiWindowGroupInvitationTest, ASecondInvitationTogglesTheWindowAndAModalOneKeepsItHidden)
{
    deliver({serverText(invitedByBobby)});
    ASSERT_TRUE(window_->isVisible());
    deliver({serverText("** You have been invited to JOIN the group by ALICE.")});
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->getTitle(), "Group invitation from ALICE");

    // The window is hidden at this point, so BOBBY's line shows it and CAROL's, in the same
    // delivery, hides it again. The title still follows the last inviter, since the text is set
    // regardless of the toggle.
    deliver({serverText(invitedByBobby), serverText("** You have been invited to JOIN the group by CAROL.")});
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->getTitle(), "Group invitation from CAROL");

    // From the hidden state the toggle would show the window, so here it is the modal menu alone
    // that keeps it away.
    Gui::MenuMain->showModal();
    deliver({serverText(invitedByBobby)});
    EXPECT_FALSE(window_->isVisible());
    Gui::MenuMain->hide();
}

TEST_F(GuiWindowGroupInvitationTest, WithoutItsActionAcceptWarnsAndTheWindowStays)
{
    // The actions are static and separate: clearing one leaves the other in place. The click then
    // ends in a warning dialog instead of a call to an empty function.
    GuiWindowGroupInvitation::setOnAccept(nullptr);
    EXPECT_FALSE(GuiWindowGroupInvitation::getOnAccept());
    EXPECT_TRUE(GuiWindowGroupInvitation::getOnDecline());
    deliver({serverText(invitedByBobby)});
    click(window_->getAcceptButton());
    EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | no owner");
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(chat_.empty());

    // A button of another window reaches no handler.
    auto* stray = Gui::MenuMain->create<GuiWidgetButton>("btnDecline");
    GuiEvent event{sf::Event()};
    window_->getDeclineButton()->getOnButtonClick()(stray, event);
    EXPECT_TRUE(chat_.empty());
}

// Names given to invite directly are shown as they are; a window wider
// than the screen is put at (0, 0) when it shows.
TEST_F(GuiWindowGroupInvitationTest, AnyNameIsShownAsItIs)
{
    std::string highBytes;
    // The counter is an int, so it can pass 0xFF and end the loop.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        highBytes += static_cast<char>(byte);
    struct Case {
        const char* label;
        std::string name;
    };
    for (const Case& row : {Case{"empty", ""}, Case{"1000", std::string(1000, 'W')},
                            Case{"10000", std::string(10000, 'M')}, Case{"formats", "%s%n%d%%"},
                            Case{"colour code", "#4#RED"}, Case{"high bytes", highBytes}}) {
        SCOPED_TRACE(row.label);
        GuiWindowGroupInvitation::invite(row.name);
        EXPECT_EQ(window_->getTitle(), "Group invitation from " + row.name);
        EXPECT_EQ(window_->getText1()->getText(), "The player " + row.name + " has invited YOU to her/his group.");
        expectLaidOut();
        window_->show();
        ASSERT_TRUE(window_->isVisible());
        if (window_->getWidth() >= 1024)
            EXPECT_EQ(std::make_pair(window_->getX(), window_->getY()), std::make_pair(0, 0));
        else
            EXPECT_GE(window_->getX(), 0);
        window_->hide();
    }
}

} // namespace

// Before the interface is loaded the window exists unbuilt: an invitation
// changes nothing, and the chat's default hooks know no window.
TEST(GuiWindowGroupInvitationUnbuilt, InviteBeforeTheBuildDoesNothing)
{
    using namespace CVAClient;
    guitest::HeadlessHost host(1024, 768);
    Gui::initialize(host);
    ASSERT_NE(Gui::GroupInvitation, nullptr);
    // Hooks are global and may still be those of an earlier test, so the defaults are put in place
    // first.
    setChatHooks(defaultChatHooks());
    const std::string title = Gui::GroupInvitation->getTitle();
    GuiWindowGroupInvitation::invite("BOBBY");
    EXPECT_EQ(Gui::GroupInvitation->getTitle(), title);
    EXPECT_EQ(Gui::GroupInvitation->getText1(), nullptr);
    EXPECT_FALSE(chatHooks().invitationWindowExists());
    // This fails just when the line is handled and the window shows as well; the return value
    // alone is not judged. Its main use is to run the parser with no window behind the hooks.
    EXPECT_FALSE(chatHandleServerLine(invitedByBobby) && Gui::GroupInvitation->isVisible());
    EXPECT_FALSE(Gui::GroupInvitation->isVisible());
    Gui::shutdown();
    // After the shutdown the call must still return quietly. The reset that follows clears what
    // the chat kept from the line above, so later tests start fresh.
    GuiWindowGroupInvitation::invite("BOBBY");
    resetChatServerLinesForTesting();
}
