// The account window on a 1024 x 768 interface (bitmap font): its build,
// the two boxes' patterns, the server and character lists over the account
// module's lists, the login state, the forwarders and the class-wide
// operations without a window.

#include "gui_test_support.h"

#include "client/net/account.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/runtime/fatal_error.h"
#include "support/gui_events.h"

#include <tuple>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// The id later serves as the name of the server's list entry, in decimal ("11"), while name,
// address and port make up its caption. Fields not set here keep what AccountServer gives them.
AccountServer accountServerRow(std::uint64_t id, const std::string& name, const std::string& address,
                               std::uint16_t port)
{
    AccountServer server;
    server.id = id;
    server.name = name;
    server.address = address;
    server.port = port;
    return server;
}

// The thirty "x" strings are filler. The plain name is what the tests read back as the character,
// so the "game-" text must differ from it to show a mix-up of the two. The server id ties the
// character to its server: 21 and 22 belong to 11, 23 to 12.
AccountCharacter accountCharacterRow(std::uint64_t id, const std::string& name, std::uint64_t serverId)
{
    return AccountCharacter(std::vector<std::string>(30, "x"), name, id, "game-" + name, serverId);
}

// Reads the entries' names in list order, so comparing the result checks the order and the count
// along with the ids.
std::vector<std::string> accountItemNames(GuiWidgetListBox* list)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < list->getItemCount(); ++i)
        names.push_back(list->getItemByIndex(i)->getName());
    return names;
}

std::vector<std::string> accountItemCaptions(GuiWidgetListBox* list)
{
    std::vector<std::string> captions;
    for (unsigned i = 0; i < list->getItemCount(); ++i)
        captions.push_back(list->getItemByIndex(i)->getText());
    return captions;
}

// A list with nothing selected returns a null item; the placeholder text keeps the helper from
// dereferencing it and makes a failed comparison readable.
std::string accountSelectedName(GuiWidgetListBox* list)
{
    GuiWidgetLabel* item = list->getSelectedItem();
    return item != nullptr ? item->getName() : "<none>";
}

// Starts each test with a built but logged-out account window. The account module already holds
// two servers and three characters, yet the window's lists stay empty until updateLoginState(true)
// copies them in. Fatal errors are recorded rather than handled, so a test can compare them
// afterwards.
class GuiWindowAccountTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        // The host is replaced before the base set-up runs, so that what the base makes from host_
        // sees 1024 x 768. The expected window position rests on that size.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        // A button without a callback reports through the dialog window, so the dialog has to be
        // built before a test can read such a warning.
        Gui::Dialog->build();
        window_ = Gui::Account;
        window_->build();
        // Alpha and Beta with their characters, as a login leaves them.
        setAccountListsForTesting({accountCharacterRow(21, "Alba", 11), accountCharacterRow(22, "Brom", 11),
                                   accountCharacterRow(23, "Cora", 12)},
                                  {accountServerRow(11, "Alpha", "1.2.3.4", 4000),
                                   accountServerRow(12, "Beta", "5.6.7.8", 4001)});
        // The handler captures the fixture and appends to its list, which lets a test assert both
        // that an error came and that none did. TearDown has to take it away again.
        setFatalErrorHandler([this](const std::string& message, const std::string& source, bool retry) {
            fatalErrors_.emplace_back(message, source, retry);
        });
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture, which is destroyed after the test; left
        // installed, the next fatal error would write into a dead object.
        setFatalErrorHandler({});
        // The server and character lists belong to the account module, not to the window, so
        // tearing the interface down would not empty them for the next test.
        resetAccountForTesting();
        GuiDrawingFixture::TearDown();
    }

    // Searches below the account window. A name that is not there gives null, which the build test
    // uses to prove that some names are absent.
    GuiWidget* find(const std::string& name) const { return Gui::findWidget(window_, name); }
    // Dereferences the tab without a check, so the name has to be that of an existing tab.
    GuiWidgetButton* titleOf(const char* tab) const
    {
        return window_->getTabs()->getTabByName(tab)->getTitleButton();
    }
    std::string shownTab() const { return window_->getTabs()->getSelectedTab()->getName(); }

    // Types the text into the box, one character per frame, with the window
    // shown on the Login tab.
    void typeInto(GuiWidgetTextBox* box, const std::string& text)
    {
        // Runs once per table row, so the window is shown just the first time. The tab is selected
        // before the focus is set, because the boxes lie on the Login tab and the typed characters
        // go to the focused box.
        if (!window_->isVisible())
            window_->show();
        window_->getTabs()->selectByName("tabLogin");
        box->setFocus(true);
        // The detour through unsigned char matters for bytes above 127: where char is signed,
        // "\xE9" would widen to 0xFFFFFFE9, while this way it arrives as 0xE9, or 233.
        for (const char c : text)
            frame(events::text(static_cast<std::uint32_t>(static_cast<unsigned char>(c))));
    }

    // A click on the middle of the list's item.
    void clickItem(GuiWidgetListBox* list, const std::string& name)
    {
        // The list places its entries as it draws them.
        frame({});
        Gui::draw(0.016f);
        GuiWidgetLabel* item = list->getItemByName(name);
        // A fatal assertion leaves this helper alone, not the calling test, which carries on
        // without the click. The message therefore names the entry that was missing.
        ASSERT_NE(item, nullptr) << name;
        const int x = item->getX(true) + item->getWidth() / 2;
        const int y = item->getY(true) + item->getHeight() / 2;
        // Press and release go into separate frames, as from a real mouse, at the absolute
        // position worked out from the entry's last drawing.
        frame(events::press(x, y));
        frame(events::release(x, y));
    }

    // Borrowed from Gui, which owns the window. The last test restarts the interface and therefore
    // takes Gui::Account anew instead of using this pointer.
    GuiWindowAccount* window_ = nullptr;
    std::vector<std::tuple<std::string, std::string, bool>> fatalErrors_;
};

TEST_F(GuiWindowAccountTest, BuildMakesTheWindowLoggedOutOnTheLoginTab)
{
    EXPECT_EQ(window_->getType(), GuiType::WindowAccount);
    // Pins the number behind the enumerator, so that inserting or reordering window types is
    // noticed here.
    EXPECT_EQ(static_cast<int>(window_->getType()), 29);
    EXPECT_EQ(window_->getTitle(), "Account");
    EXPECT_EQ(window_->getWidth(), 413);
    EXPECT_EQ(window_->getHeight(), 300);
    // The window stands in the middle of the screen: (1024 - 413) / 2 is 305.5 and comes out as
    // 306, and (768 - 300) / 2 is 234.
    EXPECT_EQ(window_->getX(true), 306);
    EXPECT_EQ(window_->getY(true), 234);
    EXPECT_TRUE(window_->getActivateOnShow());

    GuiWidgetTabControl* tabs = window_->getTabs();
    EXPECT_EQ(tabs->getName(), "tabs");
    // The tab control leaves 2 pixels on either side: 413 - 2 - 2 = 409. It ends at 2 + 260 = 262,
    // three pixels above the bottom row of buttons at 265.
    EXPECT_EQ(std::make_tuple(tabs->getX(), tabs->getY(), tabs->getWidth(), tabs->getHeight()),
              std::make_tuple(2, 2, 409, 260));
    EXPECT_EQ(shownTab(), "tabLogin");
    EXPECT_TRUE(titleOf("tabLogin")->isOwnEnabled());
    EXPECT_FALSE(titleOf("tabConnect")->isOwnEnabled());
    EXPECT_FALSE(window_->getConnectButton()->isOwnEnabled());

    // The titles fit their captions, in a row 3 pixels apart, as every
    // frame lays them out.
    frame({});
    struct Tab {
        const char* name;
        const char* title;
        const char* tooltip;
        int x, width;
    };
    // Each title starts where the one before it ends plus the 3-pixel gap: 0 + 34 + 3 = 37, 37 +
    // 52 + 3 = 92, 92 + 92 + 3 = 187. A changed caption or font width therefore shifts the titles
    // to its right.
    for (const Tab& row : {Tab{"tabLogin", "Login", "Login to your account.", 0, 34},
                           Tab{"tabConnect", "Connect", "Connect to selected server with selected character.", 37, 52},
                           Tab{"tabClientChanges", "Client changes", "Latest changes on client.", 92, 92},
                           Tab{"tabServerChanges", "Server changes", "Latest changes on server.", 187, 97}}) {
        SCOPED_TRACE(row.name);
        GuiWidgetButton* title = titleOf(row.name);
        EXPECT_EQ(title->getText(), row.title);
        EXPECT_EQ(title->getX(), row.x);
        EXPECT_EQ(title->getWidth(), row.width);
        EXPECT_EQ(title->getTooltip()->getText(), row.tooltip);
    }

    struct Bottom {
        const char* name;
        const char* caption;
        const char* tooltip;
        int x;
    };
    // The buttons are 100 pixels wide and 3 apart, which gives 2, 105, 208 and 311. The last one
    // ends at 411, leaving the same 2-pixel margin to the window's width of 413 as on the left.
    for (const Bottom& row : {Bottom{"btnCrashUpload", "Crash upload", "Upload crash dump files to support development.", 2},
                              Bottom{"btnAbout", "About", "About this game.", 105},
                              Bottom{"btnOptions", "Options", "Game options.", 208},
                              Bottom{"btnQuit", "Quit", "Quit game.", 311}}) {
        SCOPED_TRACE(row.name);
        auto* button = Gui::cast<GuiWidgetButton>(find(row.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getText(), row.caption);
        EXPECT_EQ(button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(std::make_tuple(button->getX(), button->getY(), button->getWidth(), button->getHeight()),
                  std::make_tuple(row.x, 265, 100, 16));
    }

    EXPECT_EQ(find("tabLoginFldActions")->getHeight(), 145);
    EXPECT_EQ(find("tabConnectFldCharacters")->getHeight(), 150);
    GuiWidget* characters = find("tabConnectLstCharacters");
    EXPECT_EQ(characters->getHeight(), 141);
    EXPECT_EQ(find("tabConnectScbCharacters")->getX(), characters->getRight() + 3);
    // The boxes stand right of the 75-pixel label column, the password box
    // 3 pixels below the name box.
    GuiWidgetTextBox* name = window_->getUsernameBox();
    GuiWidgetTextBox* password = window_->getPasswordBox();
    EXPECT_EQ(name->getX(), 79);
    EXPECT_EQ(name->getY(), 7);
    EXPECT_EQ(name->getWidth(), find("tabLoginFldAuthenticate")->getWidth() - 75 - 6);
    EXPECT_EQ(password->getX(), 79);
    EXPECT_EQ(password->getY(), name->getBottom() + 3);
    // The label sits 3 pixels lower than the top of its box, which itself begins 3 pixels below
    // the name box; together that makes 6.
    EXPECT_EQ(find("tabLoginLblPassword")->getY(), name->getBottom() + 6);
    EXPECT_TRUE(password->getReadable()->isObfuscated());
    EXPECT_EQ(find("tabLoginChkRememberUsername")->getX(), password->getX());
    EXPECT_EQ(find("tabLoginChkRememberUsername")->getY(), password->getBottom() + 3);

    // Near misses of the real names: the boxes are found under "Inp", not "Txt", and the change
    // logs under "Changelog", not "Changes". A lookup by one of these forms has to give null.
    for (const char* gone : {"tabLoginTxtUsername", "tabLoginTxtPassword", "tabClientChangesTbkChanges",
                             "tabServerChangesTbkChanges", "tabClientChangesScbChanges", "tabServerChangesScbChanges"})
        EXPECT_EQ(find(gone), nullptr) << gone;
    // The names are compared letter by letter, uneven spellings included: two carry a trailing
    // underscore, and the two remember boxes use "Chk" and "Check". Code that finds widgets by
    // name depends on these exact forms.
    for (const char* named :
         {"tabLoginFldAuthenticate", "tabLoginLblUsername", "tabLoginInpUsername", "tabLoginLblPassword",
          "tabLoginInpPassword", "tabLoginChkRememberUsername", "tabLoginCheckRememberPassword",
          "tabLoginBtnAccountLogin", "tabActionsBtnAccountRegister", "tabActionsBtnAccountPassword",
          "tabActionsBtnVisitAccountManagement", "tabActionsBtnVisitForum", "tabConnectFldServers_",
          "tabConnectLstServers", "tabConnectBtnConnect", "tabClientChangesTxtChangelog",
          "tabClientChangesScbChangelog_", "tabServerChangesTxtChangelog", "tabServerChangesScbChangelog"})
        EXPECT_NE(find(named), nullptr) << named;

    // SetUp has already built the window, so this is a second build. The unchanged widget count
    // proves that it creates nothing again.
    const unsigned long long widgets = Gui::countWidgets;
    window_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
}

TEST_F(GuiWindowAccountTest, TheBoxesTakeWhatTheirPatternsTake)
{
    struct Row {
        bool passwordBox;
        std::string text;
        bool taken;
    };
    // The name box takes '@' and '.' but neither blank nor underscore; the password box takes a
    // blank and several signs but no underscore, percent sign, quote or byte above 127. The
    // 256-character rows are one longer than the limit of 255.
    const std::vector<Row> rows = {
        {false, "user@example.com", true}, {false, "a.b9", true},         {false, "a b", false},
        {false, "a_b", false},             {false, std::string(256, 'n'), false},
        {true, "a-b c", true},             {true, "x{y}|~^", true},       {true, "]", true},
        {true, "a_b", false},              {true, "a%b", false},          {true, "a\"b", false},
        {true, "\xE9", false},             {true, std::string(256, 'p'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        GuiWidgetTextBox* box = row.passwordBox ? window_->getPasswordBox() : window_->getUsernameBox();
        // These are static members, so the pointers are plain function pointers that need no
        // window object; a row just picks the pair for its box.
        const auto set = row.passwordBox ? &GuiWindowAccount::setPassword : &GuiWindowAccount::setUsername;
        const auto get = row.passwordBox ? &GuiWindowAccount::password : &GuiWindowAccount::username;

        // Set in code: a refused text leaves the box as it was.
        set("keep");
        set(row.text);
        // "keep" consists of letters, which both patterns accept. Setting in code works on the
        // whole text at once, so one bad character leaves "keep" untouched instead of storing a
        // shortened text.
        EXPECT_EQ(get(), row.taken ? row.text : "keep");

        // Typed: a refused character is dropped.
        set("");
        typeInto(box, row.text);
        // Just equality is compared, not what remains of a refused text. For the 256-character
        // rows the box differs from the row because it stops at 255 at the latest, which the next
        // check covers.
        EXPECT_EQ(get() == row.text, row.taken) << get().size();
        EXPECT_LE(get().size(), 255u);
    }
    // The password box never shows its content in its debug text.
    GuiWindowAccount::setPassword("Pw!Mark3r#7");
    EXPECT_EQ(window_->getPasswordBox()->getDebugText(), "{textbox:tabLoginInpPassword:obfuscated}");
}

// Logging in fills the server list from the account module. With no choice stored beforehand, the
// character list and the Connect button wait until a server is picked.
TEST_F(GuiWindowAccountTest, LoggingInListsTheServersWithNothingChosen)
{
    window_->updateLoginState(true);
    GuiWidgetListBox* servers = window_->getServerList();
    GuiWidgetListBox* characters = window_->getCharacterList();
    EXPECT_EQ(accountItemNames(servers), (std::vector<std::string>{"11", "12"}));
    // The caption is the name, four blanks, then "@", the address, a colon and the port.
    EXPECT_EQ(accountItemCaptions(servers), (std::vector<std::string>{"Alpha    @1.2.3.4:4000", "Beta    @5.6.7.8:4001"}));
    EXPECT_EQ(accountSelectedName(servers), "<none>");
    EXPECT_EQ(characters->getItemCount(), 0u);
    EXPECT_FALSE(window_->getConnectButton()->isOwnEnabled());
    // The login state swaps the two tabs: Connect becomes usable and is shown, Login is locked.
    // Logging out further down turns this round again.
    EXPECT_TRUE(titleOf("tabConnect")->isOwnEnabled());
    EXPECT_FALSE(titleOf("tabLogin")->isOwnEnabled());
    EXPECT_EQ(shownTab(), "tabConnect");

    // A click on Beta lists its character and chooses it.
    int serverSelects = 0;
    int characterSelects = 0;
    GuiCallbacks::installAccount(window_);
    // Taken after installAccount has put the client's own callback in place and before the counter
    // replaces it. In another order the copy would be empty or would call the counter itself.
    const GuiWindowAccount::ListCallback stored = GuiWindowAccount::getOnServerSelectForTesting();
    // Wraps the client's callback instead of replacing it, so the click is counted and still has
    // its usual effect on the settings checked below.
    GuiWindowAccount::setOnServerSelect([&serverSelects, stored](GuiWidgetListBox* list, GuiEvent& event) {
        ++serverSelects;
        stored(list, event);
    });
    GuiWindowAccount::setOnCharacterSelect([&characterSelects](GuiWidgetListBox*, GuiEvent&) { ++characterSelects; });
    window_->show();
    clickItem(servers, "12");
    EXPECT_EQ(accountItemCaptions(characters), (std::vector<std::string>{"Cora"}));
    EXPECT_EQ(accountSelectedName(characters), "23");
    EXPECT_EQ(window_->selectedServer().id, 12u);
    EXPECT_EQ(window_->selectedCharacter().character, "Cora");
    EXPECT_TRUE(window_->getConnectButton()->isOwnEnabled());
    EXPECT_EQ(serverSelects, 1);
    // Cora is chosen by the window because of the server click, not by a click of her own, so the
    // character callback stays silent. Her name still reaches the settings, without that callback.
    EXPECT_EQ(characterSelects, 0);
    EXPECT_EQ(Settings::account::server.get(), "5.6.7.8:4001");
    EXPECT_EQ(Settings::account::character.get(), "Cora");
    Settings::account::server.set("");
    Settings::account::character.set("");

    // A click on a character chooses it.
    clickItem(servers, "11");
    // Brom is the second of Alpha's characters, so code that merely took the first entry would not
    // pass. Alpha has to be picked first, since the list still shows Beta's character.
    clickItem(characters, "22");
    EXPECT_EQ(window_->selectedCharacter().id, 22u);
    EXPECT_EQ(characterSelects, 1);

    // Logged out again: empty lists, the Login tab, Connect disabled.
    window_->updateLoginState(false);
    EXPECT_EQ(servers->getItemCount(), 0u);
    EXPECT_EQ(characters->getItemCount(), 0u);
    EXPECT_EQ(shownTab(), "tabLogin");
    EXPECT_FALSE(window_->getConnectButton()->isOwnEnabled());
    EXPECT_TRUE(fatalErrors_.empty());
}

TEST_F(GuiWindowAccountTest, TheRestoredChoiceIsSelectedWithoutCallbacks)
{
    int selects = 0;
    GuiWindowAccount::setOnServerSelect([&selects](GuiWidgetListBox*, GuiEvent&) { ++selects; });
    GuiWindowAccount::setOnCharacterSelect([&selects](GuiWidgetListBox*, GuiEvent&) { ++selects; });
    // The choice is stored before the login, while the window's lists are still empty.
    // updateLoginState then finds the matching entries by itself and selects them.
    window_->setSelectedServer(findAccountServer("1.2.3.4", 4000));
    window_->setSelectedCharacter(findAccountCharacter(11, "Alba"));
    // The second pass logs in again without logging out between, so the lists must be refilled
    // rather than added to, and the choice must survive that.
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        window_->updateLoginState(true);
        // A second login lists every server once.
        EXPECT_EQ(accountItemNames(window_->getServerList()), (std::vector<std::string>{"11", "12"}));
        EXPECT_EQ(accountItemNames(window_->getCharacterList()), (std::vector<std::string>{"21", "22"}));
        EXPECT_EQ(accountSelectedName(window_->getServerList()), "11");
        EXPECT_EQ(accountSelectedName(window_->getCharacterList()), "21");
        EXPECT_TRUE(window_->getConnectButton()->isOwnEnabled());
    }
    // Selecting from code must not run the callbacks, or restoring a choice would act like a click
    // by the player.
    EXPECT_EQ(selects, 0);
}

TEST_F(GuiWindowAccountTest, AServerWithoutCharactersClearsTheChoice)
{
    // Gamma has no character that refers to its id 13, unlike Alpha with Alba, so picking Gamma
    // has to leave the character list empty.
    setAccountListsForTesting({accountCharacterRow(21, "Alba", 11)},
                              {accountServerRow(11, "Alpha", "1.2.3.4", 4000), accountServerRow(13, "Gamma", "9.9.9.9", 1)});
    window_->setSelectedServer(findAccountServer("1.2.3.4", 4000));
    window_->setSelectedCharacter(findAccountCharacter(11, "Alba"));
    window_->updateLoginState(true);
    // Connect must be usable first; otherwise finding it disabled after the click would prove
    // nothing.
    ASSERT_TRUE(window_->getConnectButton()->isOwnEnabled());
    window_->show();
    clickItem(window_->getServerList(), "13");
    EXPECT_EQ(window_->selectedServer().id, 13u);
    EXPECT_EQ(window_->getCharacterList()->getItemCount(), 0u);
    // An id of 0 stands for no character: the earlier choice, Alba, must not stay behind once a
    // server without characters is picked.
    EXPECT_EQ(window_->selectedCharacter().id, 0u);
    EXPECT_FALSE(window_->getConnectButton()->isOwnEnabled());
}

TEST_F(GuiWindowAccountTest, AnAccountWithoutServersIsFatal)
{
    // A character is present but no server at all, so the error arises from the empty server list
    // alone. Comparing the whole recorded vector also shows that it is reported once and without a
    // retry.
    setAccountListsForTesting({accountCharacterRow(21, "Alba", 11)}, {});
    window_->updateLoginState(true);
    EXPECT_EQ(fatalErrors_, (std::vector<std::tuple<std::string, std::string, bool>>{
                                {"No servers available", kAccountWindowSource, false}}));
}

TEST_F(GuiWindowAccountTest, OddRepliesListEveryServerOnceAndNoStrayCharacter)
{
    std::vector<AccountServer> servers;
    for (std::uint64_t id = 1; id <= 1000; ++id)
        servers.push_back(accountServerRow(id, "S" + std::to_string(id), "10.0.0.1", static_cast<std::uint16_t>(id)));
    // The largest 64-bit unsigned value. It has to survive the way into an entry's name and back,
    // which a signed or floating-point step would spoil.
    const std::uint64_t huge = 18446744073709551615ULL;
    servers.push_back(accountServerRow(7, "Again", "10.0.0.7", 7)); // an id given twice
    servers.push_back(accountServerRow(huge, "Edge", "10.0.0.9", 9));
    // Both Twins share name and server, so just their ids tell them apart. Lost points to server
    // 5555, which is not in the list, and must not turn up anywhere.
    setAccountListsForTesting({accountCharacterRow(31, "Twin", huge), accountCharacterRow(32, "Twin", huge),
                               accountCharacterRow(33, "Lost", 5555)},
                              servers);
    window_->updateLoginState(true);
    // 1000 numbered rows, the repeated id 7 and the huge id make 1002 rows, of which the repeat
    // adds no entry. Edge therefore comes last, at index 1000.
    EXPECT_EQ(window_->getServerList()->getItemCount(), 1001u);
    EXPECT_EQ(window_->getServerList()->getItemByIndex(1000)->getName(), "18446744073709551615");

    window_->show();
    // selectByName only marks the entry, so the handler is called by hand. That also avoids
    // scrolling through 1001 entries to click the last one.
    window_->getServerList()->selectByName("18446744073709551615");
    GuiEvent event;
    window_->doServerSelect(window_->getServerList(), event);
    EXPECT_EQ(window_->selectedServer().name, "Edge");
    EXPECT_EQ(accountItemNames(window_->getCharacterList()), (std::vector<std::string>{"31", "32"}));
    // Two characters of one name: the first wins.
    EXPECT_EQ(window_->selectedCharacter().id, 31u);
    window_->getCharacterList()->selectByName("32");
    window_->doCharacterSelect(window_->getCharacterList(), event);
    EXPECT_EQ(window_->selectedCharacter().id, 31u);
}

TEST_F(GuiWindowAccountTest, EveryButtonWithoutACallbackWarnsAndChangesNothing)
{
    using Handler = void (GuiWindowAccount::*)(GuiWidgetButton*, GuiEvent&);
    struct Row {
        const char* button;
        Handler handler;
    };
    const std::vector<Row> rows = {
        {"tabLoginBtnAccountLogin", &GuiWindowAccount::doLogin},
        {"tabActionsBtnAccountRegister", &GuiWindowAccount::doRegister},
        {"tabActionsBtnAccountPassword", &GuiWindowAccount::doPasswordReset},
        {"tabActionsBtnVisitAccountManagement", &GuiWindowAccount::doAccountManagement},
        {"tabActionsBtnVisitForum", &GuiWindowAccount::doForum},
        {"tabConnectBtnConnect", &GuiWindowAccount::doConnect},
        {"btnCrashUpload", &GuiWindowAccount::doCrashUpload},
        {"btnAbout", &GuiWindowAccount::doAbout},
        {"btnOptions", &GuiWindowAccount::doOptions},
        {"btnQuit", &GuiWindowAccount::doQuit},
    };
    // Emptied explicitly, so the warnings below do not depend on which callbacks the window starts
    // with.
    GuiWindowAccount::setOnAbout({});
    GuiWindowAccount::setOnAccountManagement({});
    GuiWindowAccount::setOnCharacterSelect({});
    GuiWindowAccount::setOnConnect({});
    GuiWindowAccount::setOnCrashUpload({});
    GuiWindowAccount::setOnForum({});
    GuiWindowAccount::setOnLogin({});
    GuiWindowAccount::setOnOptions({});
    GuiWindowAccount::setOnPasswordReset({});
    GuiWindowAccount::setOnQuit({});
    GuiWindowAccount::setOnRegister({});
    GuiWindowAccount::setOnServerSelect({});
    window_->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Hidden at the start of each round, so the warning read afterwards comes from this row's
        // button and not from the one before.
        Gui::Dialog->hide();
        auto* button = Gui::cast<GuiWidgetButton>(find(row.button));
        ASSERT_NE(button, nullptr);
        // The focus is given first so that its loss can be seen: the handler has to drop it even
        // when no callback is there.
        button->setFocus(true);
        GuiEvent click;
        (window_->*row.handler)(button, click);
        EXPECT_EQ(guitest::shownDialog(), "Button not assigned! | Warning | account");
        EXPECT_FALSE(button->isFocused());
        EXPECT_EQ(shownTab(), "tabLogin");
        EXPECT_TRUE(window_->isOwnVisible());
        EXPECT_EQ(window_->getServerList()->getItemCount(), 0u);
    }

    // With callbacks, each button reaches its own, and a click on the Login
    // button goes through the real click path.
    std::vector<std::string> called;
    // Returns a callback that notes its button's name. The list is captured by reference, so these
    // callbacks may run only while this test's body does; the names are literals and outlive them.
    const auto record = [&called](const char* name) {
        return [&called, name](GuiWidgetButton*, GuiEvent&) { called.push_back(name); };
    };
    GuiWindowAccount::setOnLogin(record("tabLoginBtnAccountLogin"));
    GuiWindowAccount::setOnRegister(record("tabActionsBtnAccountRegister"));
    GuiWindowAccount::setOnPasswordReset(record("tabActionsBtnAccountPassword"));
    GuiWindowAccount::setOnAccountManagement(record("tabActionsBtnVisitAccountManagement"));
    GuiWindowAccount::setOnForum(record("tabActionsBtnVisitForum"));
    GuiWindowAccount::setOnConnect(record("tabConnectBtnConnect"));
    GuiWindowAccount::setOnCrashUpload(record("btnCrashUpload"));
    GuiWindowAccount::setOnAbout(record("btnAbout"));
    GuiWindowAccount::setOnOptions(record("btnOptions"));
    GuiWindowAccount::setOnQuit(record("btnQuit"));
    Gui::Dialog->hide();
    for (const Row& row : rows) {
        GuiEvent click;
        (window_->*row.handler)(Gui::cast<GuiWidgetButton>(find(row.button)), click);
    }
    std::vector<std::string> expected;
    // The expected order is that of the table, so two callbacks wired to each other's buttons
    // would show as swapped names.
    for (const Row& row : rows)
        expected.emplace_back(row.button);
    EXPECT_EQ(called, expected);
    EXPECT_EQ(guitest::shownDialog(), "");

    called.clear();
    // The window is logged out, so the Login tab is shown and its button can be hit with the
    // mouse. Unlike the direct handler calls above, this also proves that the button is wired to
    // its handler.
    GuiWidget* login = find("tabLoginBtnAccountLogin");
    const int x = login->getX(true) + login->getWidth() / 2;
    const int y = login->getY(true) + login->getHeight() / 2;
    frame(events::press(x, y));
    frame(events::release(x, y));
    EXPECT_EQ(called, (std::vector<std::string>{"tabLoginBtnAccountLogin"}));
}

TEST_F(GuiWindowAccountTest, TheSettersKeepWhatTheGettersCopy)
{
    int calls = 0;
    const auto button = [&calls](GuiWidgetButton*, GuiEvent&) { ++calls; };
    const auto list = [&calls](GuiWidgetListBox*, GuiEvent&) { ++calls; };
    using ButtonSetter = void (*)(GuiWindowAccount::ButtonCallback);
    using ButtonGetter = GuiWindowAccount::ButtonCallback (*)();
    const std::vector<std::pair<ButtonSetter, ButtonGetter>> buttons = {
        {&GuiWindowAccount::setOnAbout, &GuiWindowAccount::getOnAboutForTesting},
        {&GuiWindowAccount::setOnAccountManagement, &GuiWindowAccount::getOnAccountManagementForTesting},
        {&GuiWindowAccount::setOnConnect, &GuiWindowAccount::getOnConnectForTesting},
        {&GuiWindowAccount::setOnCrashUpload, &GuiWindowAccount::getOnCrashUploadForTesting},
        {&GuiWindowAccount::setOnForum, &GuiWindowAccount::getOnForumForTesting},
        {&GuiWindowAccount::setOnLogin, &GuiWindowAccount::getOnLoginForTesting},
        {&GuiWindowAccount::setOnOptions, &GuiWindowAccount::getOnOptionsForTesting},
        {&GuiWindowAccount::setOnPasswordReset, &GuiWindowAccount::getOnPasswordResetForTesting},
        {&GuiWindowAccount::setOnQuit, &GuiWindowAccount::getOnQuitForTesting},
        {&GuiWindowAccount::setOnRegister, &GuiWindowAccount::getOnRegisterForTesting},
    };
    GuiEvent event;
    for (const auto& [set, get] : buttons) {
        // An empty std::function converts to false, so this checks that the fresh window holds no
        // callback before one is set. The null button passed next does no harm because the lambda
        // ignores its arguments.
        EXPECT_FALSE(get());
        set(button);
        get()(nullptr, event);
    }
    GuiWindowAccount::setOnServerSelect(list);
    GuiWindowAccount::setOnCharacterSelect(list);
    GuiWindowAccount::getOnServerSelectForTesting()(nullptr, event);
    GuiWindowAccount::getOnCharacterSelectForTesting()(nullptr, event);
    // Ten button callbacks and two list callbacks, each called once through the copy that its
    // getter returned.
    EXPECT_EQ(calls, 12);
}

TEST_F(GuiWindowAccountTest, WithoutTheWindowOrBeforeItsBuildNothingHappens)
{
    // Unbuilt: the login state and the boxes do nothing; the change logs are
    // kept for the build.
    Gui::shutdown();
    Gui::initialize(host_);
    // Fetched anew after the restart, since window_ belonged to the interface that was shut down.
    // This window exists but has no boxes or lists yet.
    GuiWindowAccount* unbuilt = Gui::Account;
    unbuilt->updateLoginState(true);
    GuiWindowAccount::setUsername("pilot");
    GuiWindowAccount::setPassword("secret");
    GuiWindowAccount::setRememberUsername(true);
    GuiWindowAccount::setClientChangelog("notes");
    EXPECT_EQ(GuiWindowAccount::username(), "");
    EXPECT_EQ(GuiWindowAccount::password(), "");
    EXPECT_FALSE(GuiWindowAccount::rememberUsername());
    EXPECT_TRUE(fatalErrors_.empty());
    // A callback, like the change log, can be given before the build and is still there
    // afterwards, whereas the texts and the tick need the widgets and are lost.
    GuiWindowAccount::setOnLogin([](GuiWidgetButton*, GuiEvent&) {});
    unbuilt->build();
    EXPECT_EQ(GuiWindowAccount::clientChangelog(), "notes");
    EXPECT_TRUE(GuiWindowAccount::getOnLoginForTesting());

    // No account window: every class-wide operation does nothing.
    Gui::Account = nullptr;
    GuiWindowAccount::setUsername("pilot");
    GuiWindowAccount::setRememberPassword(true);
    GuiWindowAccount::setServerChangelog("x");
    GuiWindowAccount::setOnQuit([](GuiWidgetButton*, GuiEvent&) {});
    EXPECT_EQ(GuiWindowAccount::username(), "");
    EXPECT_FALSE(GuiWindowAccount::rememberPassword());
    EXPECT_EQ(GuiWindowAccount::serverChangelog(), "");
    EXPECT_FALSE(GuiWindowAccount::getOnQuitForTesting());
    // The callback set earlier is still in the unbuilt window but cannot be reached now, because
    // setters and getters go through Gui::Account.
    EXPECT_FALSE(GuiWindowAccount::getOnLoginForTesting());
    // The pointer is put back so that the tear-down finds the account window where the interface
    // expects it.
    Gui::Account = unbuilt;
}

} // namespace
