// The launcher window on a 1024 x 768 interface: its build, its server and
// character lists, the editor's checks through the shared dialog, the
// deletion, the phases that decide the Login button, and its forwarders.

#include "gui_test_support.h"

#include "client/environment.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Tests the launcher window: its layout, the server and character lists, the editor that saves and
// deletes characters, and the callbacks behind its buttons. Servers and stored characters go in
// through setters, a selection or handler call follows, and the tests read the result from both
// tabs, because the lists of the Login and character tabs have to agree. Errors and questions
// arrive in the shared dialog, which shownDialog returns as text, title and owner. The Login
// button also depends on two pieces of state outside the window, the launcher's running flag and
// startupRouteRunning.
std::vector<std::string> captions(GuiWidgetListBox* list)
{
    std::vector<std::string> found;
    for (unsigned i = 0; i < list->getItemCount(); ++i)
        found.push_back(list->getItemByIndex(i)->getText());
    return found;
}

std::string selectedName(GuiWidgetListBox* list)
{
    GuiWidgetLabel* item = list->getSelectedItem();
    return item != nullptr ? item->getName() : "<none>";
}

// Builds the dialog before the launcher for each test, while the game variables are initialised
// once for the suite. The phase flag and the Launcher object live outside the window, so TearDown
// resets them to keep one test's phase from reaching the next.
class LauncherWindowTest : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        Gui::Dialog->build();
        launcher_ = Gui::Launcher;
        launcher_->build();
    }

    void TearDown() override
    {
        // Both resets come before the base class takes the interface down.
        startupRouteRunning = false;
        Launcher::destroy();
        GuiFixture::TearDown();
    }

    // Types into a box as a player would, one character per frame. It appends to what the box
    // already holds, so two calls in a row build one text. The tab is selected and the window
    // shown first, since the box must be on screen and focused to take the input.
    void typeInto(GuiWidgetTextBox* box, const std::string& text)
    {
        launcher_->getTabs()->selectByName("tabCharacters");
        if (!launcher_->isVisible())
            launcher_->show();
        box->setFocus(true);
        // The cast through unsigned char keeps a byte above 127 from being sign-extended: 0xE9
        // stays 0xE9 instead of becoming 0xFFFFFFE9.
        for (const char c : text)
            frame(events::text(static_cast<std::uint32_t>(static_cast<unsigned char>(c))));
    }

    // Brom is given first on purpose, so a list that shows Alba first proves the order by name.
    void storeAlbaAndBrom() { launcher_->setStoredCharacters({{"Brom", "brompass"}, {"Alba", "abcd1"}}); }

    GuiWindowLauncher* launcher_ = nullptr;
};

TEST_F(LauncherWindowTest, BuildMakesTheWindowInItsNewCharacterState)
{
    EXPECT_EQ(launcher_->getTitle(), "Corvessa Launcher");
    EXPECT_EQ(launcher_->getWidth(), 413);
    EXPECT_EQ(launcher_->getHeight(), 300);
    // The window is centred: (1024 - 413) / 2 = 305.5 comes out as 306, and (768 - 300) / 2 gives
    // 234.
    EXPECT_EQ(launcher_->getX(true), 306);
    EXPECT_EQ(launcher_->getY(true), 234);
    EXPECT_TRUE(launcher_->getActivateOnShow());
    EXPECT_FALSE(launcher_->getCloseButton()->isOwnVisible());
    EXPECT_FALSE(launcher_->getHelpButton()->isOwnVisible());

    // The depth-first search meets the Login tab's button before the save
    // button, which carries the same name.
    GuiWidgetButton* login = launcher_->getLoginButton();
    EXPECT_EQ(Gui::findWidget(launcher_, "tabLoginBtnLogin"), login);
    EXPECT_EQ(login->getText(), "Login");
    // The button starts 4 pixels inside the window at 306 + 4 = 310, and its width of 405 leaves
    // the same 4 pixels on the right. The click test further down relies on this rectangle.
    EXPECT_EQ(login->getX(true), 310);
    EXPECT_EQ(login->getY(true), 495);
    EXPECT_EQ(login->getWidth(), 405);
    EXPECT_EQ(login->getHeight(), 16);
    EXPECT_EQ(launcher_->getSaveButton()->getName(), "tabLoginBtnLogin");
    EXPECT_EQ(launcher_->getSaveButton()->getText(), "Save to list");
    EXPECT_EQ(launcher_->getDeleteButton()->getName(), "tabLoginBtnDelete");

    EXPECT_EQ(launcher_->characterName(), "");
    EXPECT_EQ(launcher_->getTabs()->getSelectedTab()->getName(), "tabLogin");
    // With nothing stored the editor stands on its new entry: the name can be typed and saved, but
    // there is nothing to delete.
    EXPECT_EQ(selectedName(launcher_->getStoredList()), "_new_");
    EXPECT_FALSE(login->isOwnEnabled());
    EXPECT_TRUE(launcher_->getNameBox()->isOwnEnabled());
    EXPECT_TRUE(launcher_->getSaveButton()->isOwnEnabled());
    EXPECT_TRUE(launcher_->getRegisterButton()->isOwnEnabled());
    EXPECT_FALSE(launcher_->getDeleteButton()->isOwnEnabled());

    // The titles fit their captions, in a row 3 pixels apart, as every
    // frame lays them out.
    frame({});
    struct Tab {
        const char* name;
        const char* tooltip;
        int x, width;
    };
    // Each title starts where the one before ends plus 3: 0 + 34 + 3 = 37, 37 + 71 + 3 = 111, and
    // 111 + 92 + 3 = 206.
    for (const Tab& row : {Tab{"tabLogin", "Login with stored characters on available servers.", 0, 34},
                           Tab{"tabCharacters", "Character management.", 37, 71},
                           Tab{"tabClientChanges", "Latest changes on client.", 111, 92},
                           Tab{"tabServerChanges", "Latest changes on server.", 206, 97}}) {
        SCOPED_TRACE(row.name);
        GuiWidgetTabItem* tab = launcher_->getTabs()->getTabByName(row.name);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getTitleButton()->getX(), row.x);
        EXPECT_EQ(tab->getTitleButton()->getWidth(), row.width);
        EXPECT_EQ(tab->getTitleButton()->getHeight(), 16);
        EXPECT_EQ(tab->getTitleButton()->getTooltip()->getText(), row.tooltip);
    }
    // The bottom row, 3 pixels apart.
    int x = 2;
    for (GuiWidgetButton* button : {launcher_->getCrashUploadButton(), launcher_->getAboutButton(),
                                    launcher_->getOptionsButton(), launcher_->getQuitButton()}) {
        SCOPED_TRACE(button->getName());
        EXPECT_EQ(button->getX(), x);
        EXPECT_EQ(button->getY(), 300 - 35);
        EXPECT_EQ(button->getWidth(), 100);
        x += 103;
    }
    // A second build changes nothing.
    const std::uint64_t widgets = Gui::countWidgets;
    launcher_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
}

TEST_F(LauncherWindowTest, TheBoxesRefuseWhatTheirPatternAndLimitRefuse)
{
    GuiWidgetTextBox* name = launcher_->getNameBox();
    GuiWidgetTextBox* password = launcher_->getPasswordBox();
    typeInto(name, "Ab1c");
    // The digit is refused by itself and the letter typed after it still arrives.
    EXPECT_EQ(name->getText(), "Abc");
    typeInto(name, "defghijklmnopq");
    // The box still holds Abc, so eleven more letters, d to n, reach the limit of 14, and o, p and
    // q are dropped.
    EXPECT_EQ(name->getText(), "Abcdefghijklmn");
    typeInto(password, "12345678901 3x");
    // Eleven digits and the space make 12 characters, the limit, so the 3 and the x are dropped.
    // The space itself is an accepted character.
    EXPECT_EQ(password->getText(), "12345678901 ");
    // The masked box keeps its text out of its debug text.
    EXPECT_EQ(password->getDebugText().find("1234"), std::string::npos);
}

TEST_F(LauncherWindowTest, ServerRowsKeepTheirOrderAndShowTheirStatus)
{
    struct Row {
        const char* name;
        std::int32_t status;
        const char* word;
        sf::Color colour;
    };
    // Only 1 reads as Online and 0 as Offline; the values on either side, -1 and 2, both fall to
    // Unknown. The names are not in alphabetical order, which shows that the rows follow the keys
    // and are not sorted by name.
    const std::vector<Row> rows = {
        {"Gamma", -1, "Unknown", sf::Color(255, 102, 0, 255)},
        {"Alpha", 1, "Online", sf::Color(0, 255, 0, 255)},
        {"Beta", 0, "Offline", sf::Color(255, 0, 0, 255)},
        {"Delta", 2, "Unknown", sf::Color(255, 102, 0, 255)},
    };
    // Each key is the number of servers already in the list, so the keys 0 to 3 match the row
    // order.
    Launcher::ServerList servers;
    for (const Row& row : rows)
        servers.emplace(static_cast<std::int32_t>(servers.size()),
                        Launcher::Server("1.2.3.4", 7, row.name, 4000, row.status));
    // A name given twice keeps its first row.
    servers.emplace(9, Launcher::Server("9.9.9.9", 1, "Alpha", 1, 0));
    launcher_->setServers(servers);

    GuiWidgetListBox* login = launcher_->getLoginServers();
    GuiWidgetListBox* characters = launcher_->getCharacterServers();
    ASSERT_EQ(login->getItemCount(), rows.size());
    ASSERT_EQ(characters->getItemCount(), rows.size());
    for (unsigned i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        GuiWidgetLabel* loginItem = login->getItemByIndex(i);
        GuiWidgetLabel* characterItem = characters->getItemByIndex(i);
        EXPECT_EQ(loginItem->getName(), row.name);
        // The Login tab's row joins name, status word and address with four spaces between them,
        // while the character tab shows the bare name. The entry name is the bare name in the
        // Login list too, which is what a selection looks up.
        EXPECT_EQ(loginItem->getText(), std::string(row.name) + "    " + row.word + "    @1.2.3.4:4000");
        EXPECT_EQ(characterItem->getText(), row.name);
        for (GuiWidgetLabel* item : {loginItem, characterItem}) {
            // Both parts are checked: the theme colour is switched off for the entry, and the
            // status colour is set as its own.
            EXPECT_FALSE(item->getColorizable()->getForegroundUseTheme());
            EXPECT_EQ(item->getColorizable()->getForeground(), row.colour);
        }
    }
    EXPECT_EQ(launcher_->findServer("Alpha")->address, "1.2.3.4");

    launcher_->selectServer("Alpha");
    EXPECT_EQ(launcher_->serverName(), "Alpha");
    // Selecting a server by name moves the selection in the character tab as well.
    EXPECT_EQ(selectedName(characters), "Alpha");
    // An unknown name leaves the selection; an empty list keeps the name.
    for (const char* unknown : {"", "zz", "ALPHA", "Alpha "})
        launcher_->selectServer(unknown);
    EXPECT_EQ(launcher_->serverName(), "Alpha");
    launcher_->setServers({});
    EXPECT_EQ(login->getItemCount(), 0u);
    EXPECT_EQ(characters->getItemCount(), 0u);
    EXPECT_EQ(launcher_->serverName(), "Alpha");
    // The kept name can outlast its server, so code that looks up serverName has to expect a null
    // result.
    EXPECT_EQ(launcher_->findServer("Alpha"), nullptr);
}

// A name longer than its row keeps its whole row in both lists, and is
// found and selected by it; the entry keeps the list's width.
TEST_F(LauncherWindowTest, ALongServerNameKeepsItsWholeRow)
{
    // The name is 60003 characters long, far wider than a list row, so fitting the text to the
    // width would have to cut it.
    const std::string longName = "Far" + std::string(60000, 'W');
    launcher_->setServers({{0, Launcher::Server("1.2.3.4", 1, "Main", 4005, 1)},
                           {1, Launcher::Server("5.6.7.8", 2, longName, 4006, 0)}});
    const std::vector<std::pair<GuiWidgetListBox*, std::string>> rows = {
        {launcher_->getLoginServers(), longName + "    Offline    @5.6.7.8:4006"},
        {launcher_->getCharacterServers(), longName}};
    for (const auto& [list, row] : rows) {
        SCOPED_TRACE(list->getName());
        ASSERT_EQ(list->getItemCount(), 2u);
        GuiWidgetLabel* item = list->getItemByIndex(1);
        EXPECT_EQ(item->getName(), longName);
        EXPECT_EQ(item->getText(), row);
        // The text must not be shortened with dots, since it is compared as a whole above; only
        // the entry's width is bounded by the list.
        EXPECT_EQ(item->getText().find("..."), std::string::npos);
        EXPECT_LE(item->getX(true) + item->getWidth(), list->getX(true) + list->getWidth());
        // Four characters are compared because the Login row goes on with status and address while
        // the other list shows Main alone.
        EXPECT_EQ(list->getItemByIndex(0)->getText().substr(0, 4), "Main");
    }
    launcher_->selectServer(longName);
    EXPECT_EQ(launcher_->serverName(), longName);
    EXPECT_EQ(launcher_->findServer(longName)->address, "5.6.7.8");
}

// The whole list a 1 MB reply can hold, every name given twice: one row
// each, in the order given.
TEST_F(LauncherWindowTest, TwentyThousandServersFillBothLists)
{
    // The loop below adds 40000 entries under 20000 names: n and n + 20000 share a name, and n % 3
    // - 1 runs through the states -1, 0 and 1.
    constexpr std::int32_t count = 20000;
    Launcher::ServerList servers;
    for (std::int32_t n = 0; n < 2 * count; ++n)
        servers.emplace(n, Launcher::Server("10.0.0.1", n, "Server " + std::to_string(n % count), 4000, n % 3 - 1));
    launcher_->setServers(servers);
    for (GuiWidgetListBox* list : {launcher_->getLoginServers(), launcher_->getCharacterServers()}) {
        ASSERT_EQ(list->getItemCount(), static_cast<unsigned>(count));
        EXPECT_EQ(list->getItemByIndex(0)->getName(), "Server 0");
        EXPECT_EQ(list->getItemByIndex(count - 1)->getName(), "Server 19999");
    }
    // The stored list drops the repeated names as well, not just the two list boxes.
    EXPECT_EQ(launcher_->getServers().size(), static_cast<std::size_t>(count));
    // Entries 19999 and 39999 carry this name, and the number shows that the first was kept.
    EXPECT_EQ(launcher_->findServer("Server 19999")->number, 19999);
}

// Every tab title lies inside the launcher's frame.
TEST_F(LauncherWindowTest, TabTitlesStayInsideTheWindow)
{
    for (const char* name : {"tabLogin", "tabCharacters", "tabClientChanges", "tabServerChanges"}) {
        SCOPED_TRACE(name);
        GuiWidgetTabItem* tab = launcher_->getTabs()->getTabByName(name);
        ASSERT_NE(tab, nullptr);
        const GuiWidgetButton* title = tab->getTitleButton();
        EXPECT_GE(title->getX(true), launcher_->getX(true));
        // The right edge of a title must stay 2 pixels clear of the window's edge.
        EXPECT_LE(title->getX(true) + title->getWidth(), launcher_->getX(true) + launcher_->getWidth() - 2);
    }
}

TEST_F(LauncherWindowTest, StoredCharactersAreListedInNameOrderAndSelectedByAnyCase)
{
    int selections = 0;
    // The callback is set through the class, not through the window object, and counts how often a
    // selection is reported.
    GuiWindowLauncher::setOnCharacterSelect([&selections](GuiWidgetListBox*, GuiEvent&) { ++selections; });
    storeAlbaAndBrom();
    EXPECT_EQ(captions(launcher_->getLoginCharacters()), (std::vector<std::string>{"Alba", "Brom"}));
    EXPECT_EQ(captions(launcher_->getStoredList()), (std::vector<std::string>{"(new)", "Alba", "Brom"}));
    // Filling the lists selects entries too, but this must not be reported as a choice of the
    // player.
    EXPECT_EQ(selections, 0);

    launcher_->selectCharacter("bROM");
    // One selection moves two lists and fills the editor, yet the callback runs once.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(launcher_->characterName(), "Brom");
    EXPECT_EQ(selectedName(launcher_->getLoginCharacters()), "Brom");
    EXPECT_EQ(selectedName(launcher_->getStoredList()), "Brom");
    // The name of a stored character is locked; the password can still be changed.
    EXPECT_FALSE(launcher_->getNameBox()->isOwnEnabled());
    EXPECT_EQ(launcher_->getNameBox()->getText(), "Brom");
    EXPECT_EQ(launcher_->getPasswordBox()->getText(), "brompass");
    EXPECT_TRUE(launcher_->getDeleteButton()->isOwnEnabled());

    // Case is ignored, but a trailing space is not, so these names leave Brom selected.
    for (const char* unknown : {"", "zz", "ALBA "})
        launcher_->selectCharacter(unknown);
    EXPECT_EQ(launcher_->characterName(), "Brom");

    // "(new)" selects the first character of the Login tab's list.
    GuiWidgetListBox* stored = launcher_->getStoredList();
    stored->selectByName("_new_");
    GuiEvent empty;
    // The handler is called by hand after the list selection has moved, because it reads the
    // selected entry from the list it is given.
    launcher_->doCharacterSelect(stored, empty);
    EXPECT_EQ(launcher_->characterName(), "");
    // The Login tab's list stands on Alba although characterName is empty: the name follows the
    // entry chosen in the editor, not the other list's selection.
    EXPECT_EQ(selectedName(launcher_->getLoginCharacters()), "Alba");
    EXPECT_EQ(launcher_->getNameBox()->getText(), "");
}

TEST_F(LauncherWindowTest, ARefusedStoredNameLeavesTheNameBoxEmpty)
{
    // Bob2 contains a digit, which the name box refuses, so a stored name can be one the editor is
    // unable to show.
    launcher_->setStoredCharacters({{"Alba", "abcd1"}, {"Bob2", "pw"}, {"A", "x"}});
    launcher_->selectCharacter("Alba");
    ASSERT_EQ(launcher_->getNameBox()->getText(), "Alba");
    launcher_->selectCharacter("bob2");
    EXPECT_EQ(launcher_->characterName(), "Bob2");
    // The box has to end up empty and not keep Alba from the selection before; otherwise a save
    // would pair Alba's name with Bob2's password.
    EXPECT_EQ(launcher_->getNameBox()->getText(), "");
    EXPECT_EQ(launcher_->getPasswordBox()->getText(), "pw");

    // Saving now is refused; nothing is written under Alba.
    launcher_->saveInput();
    // The empty name and the two-character password both miss their limits, and the message shows
    // that the name is checked first.
    EXPECT_EQ(guitest::shownDialog(), "The username must be within 4 to 14 characters! | Error | launcher");
    EXPECT_EQ(launcher_->getStoredCharacters().at("Alba"), "abcd1");
}

TEST_F(LauncherWindowTest, SaveStoresValidInputAndRefusesTheRest)
{
    struct Row {
        const char* selected; // "" for "(new)"
        const char* name;     // typed into the name box when "(new)" is selected
        const char* password;
        const char* message; // "" when the save succeeds
        GuiWindowLauncher::Characters stored;
        std::vector<std::string> loginList;
    };
    const GuiWindowLauncher::Characters before = {{"Alba", "abcd1"}, {"Brom", "brompass"}};
    // The first row shows that the name is stored with a capital, cora as Cora, and that an empty
    // password is allowed although one of three characters is refused. The last row saves over a
    // selected character, so its name comes from the selection and only the password changes.
    const std::vector<Row> rows = {
        {"", "cora", "", "", {{"Alba", "abcd1"}, {"Brom", "brompass"}, {"Cora", ""}}, {"Alba", "Brom", "Cora"}},
        {"", "Bob", "abcd", "The username must be within 4 to 14 characters!", before, {"Alba", "Brom"}},
        {"", "Cora", "abc", "The password must be within 4 to 12 characters!", before, {"Alba", "Brom"}},
        {"Alba", "", "abcde", "", {{"Alba", "abcde"}, {"Brom", "brompass"}}, {"Alba", "Brom"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + "/" + row.password);
        storeAlbaAndBrom();
        // A message left by the row before would otherwise be read as this row's result.
        Gui::Dialog->hide();
        int saves = 0;
        // Each row installs a new callback, since the counter it refers to is local to the row.
        GuiWindowLauncher::setOnSave([&saves](GuiWidgetButton*, GuiEvent&) { ++saves; });
        if (*row.selected != '\0') {
            launcher_->selectCharacter(row.selected);
        } else {
            GuiWidgetListBox* stored = launcher_->getStoredList();
            stored->selectByName("_new_");
            GuiEvent empty;
            launcher_->doCharacterSelect(stored, empty);
            // The name goes in after the handler has run, because choosing the new entry empties
            // the box.
            launcher_->getNameBox()->setText(row.name);
        }
        // The password also has to follow the selection, which fills the box with the stored one:
        // Alba would put abcd1 back over abcde.
        launcher_->getPasswordBox()->setText(row.password);
        // Taken just before the save, so a refused save can be shown to leave both the typed name
        // and the selection as they were.
        const std::string nameBefore = launcher_->getNameBox()->getText();
        const std::string selectedBefore = selectedName(launcher_->getStoredList());

        GuiEvent click;
        launcher_->doSave(launcher_->getSaveButton(), click);

        EXPECT_EQ(launcher_->getStoredCharacters(), row.stored);
        EXPECT_EQ(captions(launcher_->getLoginCharacters()), row.loginList);
        if (*row.message != '\0') {
            EXPECT_EQ(guitest::shownDialog(), std::string(row.message) + " | Error | launcher");
            // A refused save must not reach the callback, so its owner hears only of characters
            // that were stored.
            EXPECT_EQ(saves, 0);
            EXPECT_EQ(launcher_->getNameBox()->getText(), nameBefore);
            EXPECT_EQ(selectedName(launcher_->getStoredList()), selectedBefore);
        } else {
            EXPECT_EQ(guitest::shownDialog(), "");
            EXPECT_EQ(saves, 1);
            // The name is read back from the window because it may differ from the typed one: cora
            // was saved as Cora.
            const std::string saved = launcher_->credentials().first;
            EXPECT_EQ(selectedName(launcher_->getStoredList()), saved);
            EXPECT_EQ(launcher_->characterName(), saved);
            // After a save the editor is in the state of a stored character, with the name locked
            // and deletion possible, even if it began on the new entry.
            EXPECT_FALSE(launcher_->getNameBox()->isOwnEnabled());
            EXPECT_TRUE(launcher_->getDeleteButton()->isOwnEnabled());
        }
        // Back to Alba and Brom for the next row.
        launcher_->setStoredCharacters(before);
    }
}

TEST_F(LauncherWindowTest, DeleteAsksFirstAndActsOnlyOnYes)
{
    storeAlbaAndBrom();
    launcher_->setServers({{0, Launcher::Server("1.2.3.4", 1, "Main", 4005, 1)},
                           {1, Launcher::Server("1.2.3.5", 2, "Spare", 4005, 1)}});
    // Spare is the second server, so finding index 0 after the deletion proves that the selection
    // was moved back and was not there from the start.
    launcher_->selectServer("Spare");
    std::vector<GuiWidgetButton*> deleted;
    GuiWindowLauncher::setOnDelete([&deleted](GuiWidgetButton* button, GuiEvent&) { deleted.push_back(button); });

    // With "(new)" selected there is no question.
    GuiEvent click;
    // The dialog stays empty because the new entry has no character behind it to delete.
    launcher_->doDelete(launcher_->getDeleteButton(), click);
    EXPECT_EQ(guitest::shownDialog(), "");

    launcher_->selectCharacter("Alba");
    launcher_->doDelete(launcher_->getDeleteButton(), click);
    EXPECT_EQ(guitest::shownDialog(), "Are you sure, that you want to delete 'Alba'? | Delete 'Alba'? | launcher");
    EXPECT_EQ(Gui::Dialog->getButtonA()->getText(), "Yes");
    EXPECT_EQ(Gui::Dialog->getButtonB()->getText(), "No");
    // "No" changes nothing.
    Gui::Dialog->getButtonB()->callOnButtonClick(click);
    // The question alone has removed nothing, and answering No does not run the callback either.
    EXPECT_EQ(launcher_->getStoredCharacters().size(), 2u);
    EXPECT_TRUE(deleted.empty());

    launcher_->doDelete(launcher_->getDeleteButton(), click);
    // The pointer is kept because the delete callback is given the button that was clicked last,
    // the dialog's Yes, and not the launcher's own delete button.
    GuiWidgetButton* yes = Gui::Dialog->getButtonA();
    yes->callOnButtonClick(click);
    EXPECT_EQ(launcher_->getStoredCharacters().count("Alba"), 0u);
    EXPECT_EQ(captions(launcher_->getLoginCharacters()), std::vector<std::string>{"Brom"});
    EXPECT_EQ(captions(launcher_->getStoredList()), (std::vector<std::string>{"(new)", "Brom"}));
    // Brom has moved up into the place of the deleted Alba and is selected there, while the editor
    // returns to the new entry.
    EXPECT_EQ(launcher_->getLoginCharacters()->getSelectedIndex(), 0);
    // A character and a server are selected, but this test neither runs the launcher nor sets
    // startupRouteRunning, so the button stays off.
    EXPECT_FALSE(launcher_->getLoginButton()->isOwnEnabled());
    EXPECT_EQ(selectedName(launcher_->getStoredList()), "_new_");
    EXPECT_EQ(launcher_->getCharacterServers()->getSelectedIndex(), 0);
    EXPECT_TRUE(launcher_->getNameBox()->isOwnEnabled());
    EXPECT_EQ(launcher_->getNameBox()->getText(), "");
    EXPECT_FALSE(launcher_->getDeleteButton()->isOwnEnabled());
    EXPECT_EQ(launcher_->characterName(), "");
    EXPECT_EQ(deleted, std::vector<GuiWidgetButton*>{yes});
}

TEST_F(LauncherWindowTest, TheLoginButtonFollowsThePreConnectionPhase)
{
    struct Row {
        bool launcherRunning;
        bool routeRunning;
        bool enabledAfter;
    };
    // Either flag is enough for the phase, and only with both false is a connection not being
    // prepared.
    const std::vector<Row> rows = {
        {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
    // The Launcher object is created before its running flag is set; TearDown destroys it.
    Launcher::create();
    storeAlbaAndBrom();
    launcher_->setServers({{0, Launcher::Server("1.2.3.4", 1, "Main", 4005, 1)}});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.launcherRunning) + std::to_string(row.routeRunning));
        Launcher::setRunning(row.launcherRunning);
        startupRouteRunning = row.routeRunning;
        // Each row runs from both starting states, because leaving the button alone and switching
        // it can look the same from one of them.
        for (const bool before : {false, true}) {
            // A stored character enables it in the phase, else leaves it.
            launcher_->getLoginButton()->setEnabled(before, false);
            launcher_->selectCharacter("Alba");
            // Choosing a character can only switch the button on. With both flags false and the
            // button on before, it stays on.
            EXPECT_EQ(launcher_->getLoginButton()->isOwnEnabled(), row.enabledAfter || before);
            // A server enables it in the phase and disables it outside.
            launcher_->getLoginButton()->setEnabled(before, false);
            launcher_->selectServer("Main");
            // Choosing a server sets the button either way. From the same start, both flags false
            // and the button on, it ends up off.
            EXPECT_EQ(launcher_->getLoginButton()->isOwnEnabled(), row.enabledAfter);
        }
    }
    // TearDown resets startupRouteRunning but not this flag, so the test clears it while the
    // object still exists.
    Launcher::setRunning(false);
}

TEST_F(LauncherWindowTest, ForwardersWithoutCallbacksWarn)
{
    using Handler = void (GuiWindowLauncher::*)(GuiWidgetButton*, GuiEvent&);
    struct Row {
        const char* name;
        Handler handler;
        GuiWidgetButton* button;
        const char* owner;
    };
    // The handlers are stored as member pointers, so one loop can call them and the callback part
    // below can use the same table. The crash upload differs from the others: its warning has no
    // owner.
    const std::vector<Row> rows = {
        {"login", &GuiWindowLauncher::doLogin, launcher_->getLoginButton(), "launcher"},
        {"register", &GuiWindowLauncher::doRegister, launcher_->getRegisterButton(), "launcher"},
        {"about", &GuiWindowLauncher::doAbout, launcher_->getAboutButton(), "launcher"},
        {"options", &GuiWindowLauncher::doOptions, launcher_->getOptionsButton(), "launcher"},
        {"quit", &GuiWindowLauncher::doQuit, launcher_->getQuitButton(), "launcher"},
        {"crash upload", &GuiWindowLauncher::doCrashUpload, launcher_->getCrashUploadButton(), "no owner"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Gui::Dialog->hide();
        // The focus is given first, so its loss after the call can be put down to the handler.
        row.button->setFocus(true);
        GuiEvent click;
        (launcher_->*row.handler)(row.button, click);
        EXPECT_EQ(guitest::shownDialog(), std::string("Button not assigned! | Warning | ") + row.owner);
        EXPECT_FALSE(row.button->isFocused());
    }

    // With callbacks, each button reaches its own.
    std::vector<std::string> called;
    // Makes a callback that notes which button reached it. The name is captured by value because
    // it is a parameter of the outer lambda and is gone once that returns; the list is captured by
    // reference so all callbacks write to the same one.
    const auto record = [&called](const char* name) {
        return [&called, name](GuiWidgetButton*, GuiEvent&) { called.push_back(name); };
    };
    GuiWindowLauncher::setOnLogin(record("login"));
    GuiWindowLauncher::setOnRegister(record("register"));
    GuiWindowLauncher::setOnAbout(record("about"));
    GuiWindowLauncher::setOnOptions(record("options"));
    GuiWindowLauncher::setOnQuit(record("quit"));
    GuiWindowLauncher::setOnCrashUpload(record("crash upload"));
    Gui::Dialog->hide();
    for (const Row& row : rows) {
        GuiEvent click;
        (launcher_->*row.handler)(row.button, click);
    }
    // The order equals the table's, so a handler wired to another button's callback would show up
    // as a swapped or repeated name.
    EXPECT_EQ(called, (std::vector<std::string>{"login", "register", "about", "options", "quit", "crash upload"}));
    EXPECT_EQ(guitest::shownDialog(), "");
}

TEST_F(LauncherWindowTest, AClickOnTheLoginButtonReachesTheLoginCallback)
{
    Launcher::create();
    // The phase has to be on before the server is selected, since a selection outside it switches
    // the Login button off.
    Launcher::setRunning(true);
    launcher_->setServers({{0, Launcher::Server("127.0.0.1", 0, "Test", 4005, 1)}});
    launcher_->selectServer("Test");
    launcher_->setStoredCharacters({{"Alba", "abcd1"}});
    launcher_->selectCharacter("Alba");
    int logins = 0;
    GuiWindowLauncher::setOnLogin([&logins](GuiWidgetButton*, GuiEvent&) { ++logins; });
    launcher_->show();
    // Stops the test here if the button is off, so a missing login below points to the click and
    // not to the phase.
    ASSERT_TRUE(launcher_->getLoginButton()->isEnabled());

    // The middle of the button: it starts at 310 and 495 and measures 405 by 16, which gives about
    // 512 and exactly 503. The press and the release are sent in two frames.
    frame(events::press(512, 503));
    frame(events::release(512, 503));
    EXPECT_EQ(logins, 1);
    Launcher::setRunning(false);
}

TEST_F(LauncherWindowTest, ChangelogsFillTheirTabs)
{
    launcher_->setClientChangelog("+ Patch: 2\n");
    launcher_->setServerChangelog("Server notes");
    EXPECT_EQ(launcher_->clientChangelog(), "+ Patch: 2\n");
    EXPECT_EQ(launcher_->serverChangelog(), "Server notes");
    // The cast gives null both when no widget has this name and when it is of another type, and
    // the check after it stops the test in either case.
    auto* block = dynamic_cast<GuiWidgetTextBlock*>(Gui::findWidget(launcher_, "tabServerChangesTxtChangelog"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getText(), "Server notes");
}

} // namespace

namespace {

// A player typing quickly fills the name box and clicks the password box
// in the same frame: every letter of the name stays, in order, and the
// letters typed next go to the password box.
TEST_F(LauncherWindowTest, LettersTypedQuicklyBeforeAClickOnTheNextBoxAllStay)
{
    launcher_->getTabs()->selectByName("tabCharacters");
    launcher_->show();
    frame({});
    GuiWidgetTextBox* name = launcher_->getNameBox();
    GuiWidgetTextBox* password = launcher_->getPasswordBox();
    // The point lies 5 pixels inside the box's top left corner. The three events are returned as a
    // list, so they can be sent one per frame or queued together.
    const auto clickOn = [](GuiWidget* box) {
        const int x = box->getX(true) + 5, y = box->getY(true) + 5;
        return std::vector<sf::Event>{events::move(x, y), events::press(x, y), events::release(x, y)};
    };
    // The first click is spread over three frames to put the focus on the name box before the
    // crowded frame starts.
    for (const sf::Event& event : clickOn(name))
        frame(event);
    ASSERT_TRUE(name->isFocused());
    const auto typed = [](const std::string& text) {
        std::vector<sf::Event> made;
        for (const char c : text) {
            // SFML numbers its letter keys from A at 0, so s becomes 18, and a digit is counted
            // from Num0. Anything below a is taken for a digit, so the text may hold only
            // lower-case letters and digits.
            const auto key = static_cast<sf::Keyboard::Key>(c >= 'a' ? c - 'a' : sf::Keyboard::Num0 + (c - '0'));
            // A key gives three events, and the text event in the middle is the one that carries
            // the character.
            made.push_back(events::keyPressed(key));
            made.push_back(events::text(static_cast<std::uint32_t>(c)));
            made.push_back(events::keyReleased(key));
        }
        return made;
    };
    // The frame is run step by step instead of through the helper, so that everything can be
    // queued before the events are processed: 48 events for sixteen letters, 3 for the click and
    // 24 for the password, 75 in one frame.
    Gui::beginFrame();
    Gui::prepare(0.016f);
    for (const sf::Event& event : typed("starpilotnovaxyz"))
        Gui::events().emplace_back(event);
    for (const sf::Event& event : clickOn(password))
        Gui::events().emplace_back(event);
    for (const sf::Event& event : typed("abcd1234"))
        Gui::events().emplace_back(event);
    // The events must be handled strictly in their order, with the click moving the focus at once.
    // If the focus changed only at the end of the frame, the password would be typed into the name
    // box.
    Gui::processEvents(0.016f);
    Gui::execute(0.016f);
    // Sixteen letters were typed and the limit is 14, so the last two, y and z, are dropped and do
    // not spill into the next box.
    EXPECT_EQ(name->getText(), "starpilotnovax") << "the name keeps its first fourteen letters";
    EXPECT_EQ(password->getText(), "abcd1234");
}

} // namespace
