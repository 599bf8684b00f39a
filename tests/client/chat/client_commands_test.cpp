// The commands that control the client and open the developer's tools, run
// as typed lines against a headless GUI root: quit and restart flags, saving
// the settings, the launcher's choices, showing, hiding and listing windows,
// the mini game's window, and the item editor on the command thread (through
// a recording editor, and once through the real one).

#include "chat_fixture.h"
#include "client/chat/chat_command.h"
#include "client/chat/chat_output.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/gui/window/gui_windows.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/item_editor.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/stretch/vudavir_evod.h"
#include "client/gui/gui_test_support.h"
#include "support/temp_folder.h"
#include "trellum/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CVAClient;

// Runs typed command lines against a headless GUI and compares what they print and change. A test
// calls printedBy, which empties the recorder, executes the line, waits for it to settle and
// returns the printed lines as "Colour: text"; the test then checks the globals the command
// touched. Client state, pending flags, settings, stored characters and the modal window outlive a
// test, so SetUp saves some of them and TearDown restores or clears them. Derived fixtures call
// the base SetUp first, then add a small widget tree or a recording editor.
class ClientCommandsOnGui : public guitest::GuiFixture {
public:
    void SetUp() override
    {
        GuiFixture::SetUp();
        chattest::resetChat();
        recorder.install();
        // Both working directories point at the temporary folder, so a save made by a command
        // lands there and not in the folders of whoever runs the tests.
        setWorkingDirectories(folder.path(), folder.path());
        savedClientState = clientState;
        savedSkip = Settings::client::skipLauncher.get();
        savedLast = Settings::client::lastCharacter.get();
    }
    // Undoes the changes to globals before the GUI goes: the base TearDown comes last, because the
    // steps above it still touch GUI state such as Current::modal.
    void TearDown() override
    {
        chattest::resetChat();
        CVClient::ItemEditor::destroy();
        clientState = savedClientState;
        // The flags are process-wide; a value left true by an exit or restart line would be seen
        // by the next test's checks.
        exitPending = false;
        restartPending = false;
        Settings::client::skipLauncher.set(savedSkip);
        Settings::client::lastCharacter.set(savedLast);
        // Characters added by a test are stored in the configurator and not in the fixture, so
        // they are removed by name here, or a later launcher test would find them.
        for (const std::string& name : Configurator::characterNames())
            Configurator::removeCharacter(name);
        Current::modal = nullptr;
        GuiFixture::TearDown();
    }

    // Executes one line and waits until the recorder reports that everything has settled, which
    // includes work a command hands to its own thread. The fatal assertion leaves only this
    // function, not the calling test, and needs a void return type; that is why printedBy, which
    // returns a value, goes through here.
    void run(const std::string& line, ChatOrigin origin = ChatOrigin::Player)
    {
        ChatFactory::execute(line, origin);
        ASSERT_TRUE(recorder.settle());
    }
    // Clears before running, so the result holds this line's output alone. A test that wants the
    // lines of several commands together must call run and read the recorder itself.
    std::vector<std::string> printedBy(const std::string& line, ChatOrigin origin = ChatOrigin::Player)
    {
        recorder.clear();
        run(line, origin);
        return recorder.printed();
    }
    // Sets the flag the '$' commands need to run locally. Without it "$game tetris" is sent on as
    // typed and prints nothing, as the end of the game test shows.
    static void makeWizard() { ChatWorld::setForTesting(1, false, ChatWorld::wizardFlag); }

    testsupport::ChatRecorder recorder;
    testsupport::TempFolder folder;
    std::int32_t savedClientState = 0;
    bool savedSkip = false;
    std::string savedLast;
};

using Lines = std::vector<std::string>;

// --- exit, restart, saveconfig -------------------------------------------------------

TEST_F(ClientCommandsOnGui, ExitAndRestartSetTheFlagsOrOpenTheQuitWindow)
{
    // Each row gives a typed line, whether a quit window exists, and what must follow. The word
    // "force" counts in any letter case, with a trailing space or with more words after it, but
    // "forcefully" is another word and leads to the quit window. With no quit window a plain
    // "/exit" does nothing at all.
    struct Row {
        const char* line;
        bool withQuitWindow;
        bool exits;
        bool restarts;
        bool quitShown;
    } rows[] = {
        {"/exit Force ", true, true, false, false},
        {"/exit FORCE", true, true, false, false},
        {"/exit force now", true, true, false, false},
        {"/quit force", true, true, false, false},
        {"/exit now", true, false, false, true},
        {"/exit", true, false, false, true},
        {"/exit forcefully", true, false, false, true},
        {"/exit", false, false, false, false},
        {"/restart", true, false, true, false},
    };
    auto* quit = Gui::create<GuiWindowQuit>("quit", "");
    quit->build();
    for (const Row& row : rows) {
        // Every row starts from the same state, since an earlier row may have set a flag, moved
        // clientState to 5 or left the quit window modal.
        clientState = 4;
        exitPending = false;
        restartPending = false;
        quit->hide();
        Current::modal = nullptr;
        // Gui::Quit is the global through which the command finds the window, so setting it to
        // null plays a GUI that has none.
        Gui::Quit = row.withQuitWindow ? quit : nullptr;
        EXPECT_TRUE(printedBy(row.line).empty()) << row.line;
        EXPECT_EQ(exitPending.load(), row.exits) << row.line;
        EXPECT_EQ(restartPending.load(), row.restarts) << row.line;
        // The condition groups as (exits or restarts) ? 5 : 4, so "/exit now", which just opens
        // the window, must leave the state at 4.
        EXPECT_EQ(clientState, row.exits || row.restarts ? 5 : 4) << row.line;
        // Compared with the window itself and not with null, so another window made modal would
        // not pass as the quit window.
        EXPECT_EQ(Current::modal == quit, row.quitShown) << row.line;
    }
    quit->hide();
    // The global is cleared along with the test, so nothing later reaches this window through it.
    Gui::Quit = nullptr;
}

TEST_F(ClientCommandsOnGui, SaveConfigReportsTheSave)
{
    Configurator::resetForTesting();
    EXPECT_EQ(printedBy("/saveconfig"), (Lines{"Green: Configuration successfully saved!"}));
    EXPECT_EQ(printedBy("/sc"), (Lines{"Green: Configuration successfully saved!"}));

    testsupport::TempFolder blocked;
    // A plain file takes the name the configuration folder needs, so the folder cannot be made and
    // the save has to fail, whatever rights the user running the test has.
    ASSERT_TRUE(Trellum::writeFile(blocked.path() + "/Configuration", "a file, not a folder"));
    setWorkingDirectories(blocked.path(), blocked.path());
    // The configurator is reset after the directories change, so the failing save starts from
    // fresh state and not from the two successful saves above; the last reset keeps the failure
    // from reaching later tests.
    Configurator::resetForTesting();
    EXPECT_EQ(printedBy("/saveconfig"), (Lines{"Red: Failed to save configuration!"}));
    Configurator::resetForTesting();
}

// --- launcher ------------------------------------------------------------------------

TEST_F(ClientCommandsOnGui, LauncherChoices)
{
    // The second value decides who can be selected: Bob has one and is found, while Alba's is
    // empty and she is reported as not found although her name is stored.
    ASSERT_TRUE(Configurator::addCharacter("Bob", "x"));
    ASSERT_TRUE(Configurator::addCharacter("Alba", ""));
    Settings::client::lastCharacter.set("");

    EXPECT_EQ(printedBy("/launcher select bob"),
              (Lines{"Green: Launcher selected 'Bob' as character to auto-connect with!"}));
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Bob");
    // Emptied so that the next selection has to store the name again; otherwise the check further
    // down would pass on the value left by the first one.
    Settings::client::lastCharacter.set("");
    EXPECT_EQ(printedBy("/launcher select BOB"),
              (Lines{"Green: Launcher selected 'Bob' as character to auto-connect with!"}));
    // A name is compared in upper case, which is why the failure shows "ALBA" for a typed "alba",
    // while success prints the stored spelling "Bob".
    EXPECT_EQ(printedBy("/launcher select alba"),
              (Lines{"Red: Did not found any character named 'ALBA' that can be selected in launcher!"}));
    // Percent signs must come out as typed, apart from the upper case; a message that used the
    // name as a format would garble them.
    EXPECT_EQ(printedBy("/launcher select %s%n"),
              (Lines{"Red: Did not found any character named '%S%N' that can be selected in launcher!"}));
    // Two spaces make an empty argument between them, so the name looked up is '' and "bob" is not
    // reached.
    EXPECT_EQ(printedBy("/launcher select  bob"),
              (Lines{"Red: Did not found any character named '' that can be selected in launcher!"}));
    // Three failed selections have passed since "Bob" was chosen, and none of them may change the
    // stored choice.
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Bob");
    EXPECT_EQ(printedBy("/launcher selected"),
              (Lines{"Yellow: Launcher has selected 'Bob' as character to auto-connect with!"}));

    Settings::client::skipLauncher.set(true);
    EXPECT_EQ(printedBy("/launcher noskip"), (Lines{"Green: Launcher will no longer be skipped on start!"}));
    EXPECT_FALSE(Settings::client::skipLauncher.get());
    EXPECT_EQ(printedBy("/launcher SKIP"), (Lines{"Green: Launcher will now be skipped on start!"}));
    EXPECT_TRUE(Settings::client::skipLauncher.get());

    // An unknown action prints its error first and the command's help after it. The number of help
    // lines is left open, so just the first two are compared.
    const Lines unknown = printedBy("/launcher start");
    ASSERT_GE(unknown.size(), 2u);
    EXPECT_EQ(unknown[0], "Red: Unknown action 'start'!");
    EXPECT_EQ(unknown[1], "LightBlue: Help for command '/launcher'... ");
}

// --- gui ------------------------------------------------------------------------------

class GuiCommandOnGui : public ClientCommandsOnGui {
public:
    // Replaces the windows made by the base SetUp with a known tree, so the base must run first.
    // Indentation in the text makes a child: "inner" lies inside "options", and the other entries
    // stand directly in the layer.
    void SetUp() override
    {
        ClientCommandsOnGui::SetUp();
        // Only the test's own windows under the windows layer.
        Gui::layer(1)->getCollectable()->clear();
        tree = guitest::buildTree(Gui::layer(1), "window:about\n"
                                                 "window:options\n"
                                                 "  inner\n"
                                                 "window:dialog_x\n"
                                                 "btnTest:1\n");
        // One hidden window and one that is destroyed on closing are needed to tell the cases of
        // "/gui list" apart.
        tree["about"]->hide();
        static_cast<GuiWindow*>(tree["dialog_x"])->setDestroyOnClose(true);
    }
    std::map<std::string, GuiWidget*> tree;
};

TEST_F(GuiCommandOnGui, ListShowsWindowsThatStay)
{
    // Of the tree's entries two are listed: "about" counts although it is hidden, while "dialog_x"
    // is left out for being destroyed on close, "inner" for being nested and "btnTest" for not
    // being a window.
    EXPECT_EQ(printedBy("/gui list"), (Lines{"Green: 2 available windows:", "Yellow: - about", "Yellow: - options"}));
}

TEST_F(ClientCommandsOnGui, ListOfAnEmptyLayerOrWithoutARoot)
{
    Gui::layer(1)->getCollectable()->clear();
    EXPECT_EQ(printedBy("/gui list"), (Lines{"Red: No windows available!"}));
    // From here on there is no GUI root. The commands must cope with that: the list reads as
    // empty, a name is not found, and the game and item window commands still print their line
    // with nowhere to put a window.
    Gui::shutdown();
    EXPECT_EQ(printedBy("/gui list"), (Lines{"Red: No windows available!"}));
    EXPECT_EQ(printedBy("/gui options"), (Lines{"Red: Window called 'options' not found!"}));
    makeWizard();
    EXPECT_EQ(printedBy("$game tetris"), (Lines{"Yellow: Running 'Tetris' at level 0 with 'GameBoy' randomizer..."}));
    EXPECT_EQ(printedBy("/gui itemdbg").size(), 1u);
}

TEST_F(GuiCommandOnGui, ShowHideAndDialog)
{
    GuiWidget* about = tree["about"];
    GuiWidget* options = tree["options"];
    // With no action the command toggles: "options" starts visible, so the first call hides it and
    // the second shows it again.
    EXPECT_EQ(printedBy("/gui options"), (Lines{"Green: Hide window 'options'..."}));
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(printedBy("/gui options"), (Lines{"Green: Show window 'options'..."}));
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(printedBy("/gui about show"), (Lines{"Green: Show window 'about'..."}));
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(printedBy("/gui about hide"), (Lines{"Green: Hide window 'about'..."}));
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(printedBy("/gui about showDialog"), (Lines{"Green: Show window 'about' as dialog..."}));
    // Being shown as a dialog is what makes the window modal, and there is a single modal place.
    // The next two calls are therefore refused, even the one for "about", which holds that place
    // itself.
    EXPECT_EQ(Current::modal, about);
    EXPECT_EQ(printedBy("/gui options showDialog"),
              (Lines{"Red: Impossible to show 'options' as dialog, because there is already a dialog!"}));
    EXPECT_EQ(printedBy("/gui about showDialog"),
              (Lines{"Red: Impossible to show 'about' as dialog, because there is already a dialog!"}));
    // Hiding the modal window must free the place, or every later dialog would be refused.
    about->hide();
    EXPECT_EQ(Current::modal, nullptr);

    // Unlike launcher names, window names are matched with their exact case, and the message
    // repeats the name as typed.
    EXPECT_EQ(printedBy("/gui Options"), (Lines{"Red: Window called 'Options' not found!"}));
    EXPECT_EQ(printedBy("/gui windows hide"), (Lines{"Red: Window called 'windows' not found!"}));
    EXPECT_EQ(printedBy("/gui %n"), (Lines{"Red: Window called '%n' not found!"}));
    EXPECT_EQ(printedBy("/gui"), (Lines{"Red: No window name!"}));
    // The search goes below the top level, so a nested widget can be hidden by name. Its own flag
    // is checked, since isVisible could also depend on its parents.
    EXPECT_EQ(printedBy("/gui inner hide"), (Lines{"Green: Hide window 'inner'..."}));
    EXPECT_FALSE(tree["inner"]->isOwnVisible());
    // A widget that is no window cannot become a dialog: it is simply shown, the message lacks "as
    // dialog", and the modal place stays empty.
    EXPECT_EQ(printedBy("/gui btnTest showDialog"), (Lines{"Green: Show window 'btnTest'..."}));
    EXPECT_EQ(Current::modal, nullptr);
}

// A window shown by a chat command is shown by its own show: it becomes the
// active window, and takes the keys from the game, only when it activates
// itself when shown (Options, the calculator, Help, group loot); About, the
// item locker and the quick reference leave Return to the game, so the
// next chat line opens. While a modal window is open a command shows
// nothing and the modal window keeps the keys.
TEST_F(ClientCommandsOnGui, AWindowShownByACommandTakesTheKeysOnlyWhenItActivatesItself)
{
    struct Row {
        const char* line;
        GuiWindow* window;
        bool active;
    };
    // Some lines toggle and others say "show", so each window is hidden before its line runs; a
    // visible one would be closed by "/about" or "/options".
    const Row rows[] = {
        {"/about", Gui::About, false},
        {"/gui itemLocker show", Gui::ItemLocker, false},
        {"/gui infoQuick show", Gui::InfoQuick, false},
        {"/gui watcher show", Gui::Watcher, false},
        {"/options", Gui::Options, true},
        {"/gui calculator show", Gui::Calculator, true},
        {"/loot", Gui::GroupLoot, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_NE(row.window, nullptr);
        row.window->build();
        row.window->hide();
        run(row.line);
        // One frame with no events runs between the command and the checks, so they see the state
        // the GUI settles in and not the one right after the call.
        frame({});
        ASSERT_TRUE(row.window->isVisible()) << "the command showed nothing";
        EXPECT_EQ(Current::active == row.window, row.active);
        EXPECT_EQ(Gui::capturesKeyboard(), row.active);
        EXPECT_EQ(Gui::keyOwner(sf::Keyboard::Enter), row.active ? Gui::KeyOwner::Window : Gui::KeyOwner::Game)
            << "Return is not where the window's own show leaves it";
        // The window is closed and a frame is run so the next row does not inherit an active
        // window. The modal part below also needs this, as it expects every window to be hidden
        // from the start.
        row.window->hide();
        frame({});
    }

    // A modal window open: the command shows nothing, takes nothing, and
    // the modal window keeps the active place and the keys.
    ASSERT_NE(Gui::MenuMain, nullptr);
    Gui::MenuMain->build();
    Gui::MenuMain->showModal();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("under the modal menu: ") + row.line);
        run(row.line);
        frame({});
        EXPECT_FALSE(row.window->isVisible());
        EXPECT_EQ(Current::modal, Gui::MenuMain);
        EXPECT_EQ(Current::active, Gui::MenuMain);
        EXPECT_EQ(Gui::keyOwner(sf::Keyboard::Enter), Gui::KeyOwner::Modal);
    }
    Gui::MenuMain->hide();
}

TEST_F(GuiCommandOnGui, ItemDebugWindowIsMadeAtRuntime)
{
    const Lines printed = printedBy("/gui itemdbg");
    ASSERT_EQ(printed.size(), 1u);
    const std::string prefix = "Green: Creating item window 'randomItem_";
    ASSERT_EQ(printed[0].rfind(prefix, 0), 0u) << printed[0];
    // The fixed part "randomItem_" has 11 characters and ends the prefix, so stepping back 11
    // lands on its "r"; 19 characters are then 11 plus a random tail of 8.
    const std::string name = printed[0].substr(prefix.size() - 11, 19);
    // Rebuilding the whole line from the parts proves the length: a tail of 7 or 9 characters
    // would put the closing quote in the wrong place.
    EXPECT_EQ(printed[0], prefix + name.substr(11) + "' at runtime...");
    EXPECT_EQ(name.substr(11).find_first_not_of("abcdefghijklm0123456789nopqrstuvwxyz"), std::string::npos);
    // The cast gives null both when no widget has the name and when one has it but is of another
    // type, so one check covers both.
    auto* window = dynamic_cast<GuiWindowInfoItem*>(Gui::findWidget(Gui::layer(1), name));
    ASSERT_NE(window, nullptr) << name;
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GuiCommandOnGui, FiftyItemDebugWindowsEachStandOnTheirOwn)
{
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        const Lines printed = printedBy("/gui itemdbg");
        ASSERT_EQ(printed.size(), 1u);
        const std::size_t start = printed[0].find("randomItem_");
        ASSERT_NE(start, std::string::npos) << printed[0];
        // A set drops duplicates, so a name used twice would leave fewer than 50 entries. The
        // lookup afterwards shows that making later windows did not remove earlier ones.
        names.insert(printed[0].substr(start, 19));
    }
    ASSERT_EQ(names.size(), 50u);
    for (const std::string& name : names)
        EXPECT_NE(dynamic_cast<GuiWindowInfoItem*>(Gui::findWidget(Gui::layer(1), name)), nullptr) << name;
    // The GUI root's teardown destroys all fifty with the layer.
}

// --- game -----------------------------------------------------------------------------

TEST_F(ClientCommandsOnGui, GameStartsTetrisInAWindowOfItsOwn)
{
    makeWizard();
    // Values out of range do not stop the game: level -3 becomes 0, and randomizer 9, past the
    // last index 6, becomes the default 1, "GameBoy".
    EXPECT_EQ(printedBy("$game tetris -3 9"), (Lines{"Yellow: Running 'Tetris' at level 0 with 'GameBoy' randomizer..."}));
    std::vector<GuiWindowGameTetris*> games;
    // The layer still holds the windows of the base fixture, so the game is picked out by type and
    // not by position or count of children.
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
        if (auto* game = dynamic_cast<GuiWindowGameTetris*>(child))
            games.push_back(game);
    ASSERT_EQ(games.size(), 1u);
    GuiWindowGameTetris* game = games[0];
    // The name is "gameTetris_" followed by 16 characters, which lets several games stand in the
    // layer side by side.
    EXPECT_EQ(game->getName().size(), std::string("gameTetris_").size() + 16);
    EXPECT_EQ(game->getName().rfind("gameTetris_", 0), 0u);
    EXPECT_TRUE(game->getDestroyOnClose());
    EXPECT_EQ(game->getStartLevel(), 0);
    EXPECT_EQ(game->getRandomizer(), 1);
    EXPECT_TRUE(game->isVisible());
    const Lines listed = printedBy("/gui list");
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Yellow: - " + game->getName()), listed.end())
        << "destroy-on-close";

    // The game can be named by its number: 1 is Tetris, then level 5 and randomizer 4. The next
    // lines show that the name ignores case and that text which is no number gives the defaults 0
    // and 1.
    EXPECT_EQ(printedBy("$game 1 5 4"), (Lines{"Yellow: Running 'Tetris' at level 5 with 'SkewRnd' randomizer..."}));
    EXPECT_EQ(printedBy("$game TETRIS x y"),
              (Lines{"Yellow: Running 'Tetris' at level 0 with 'GameBoy' randomizer..."}));
    // 99999999999 does not fit in 32 bits and is treated like text, giving level 0, while
    // 2147483647, the largest 32-bit value, is kept as it is.
    EXPECT_EQ(printedBy("$game tetris 99999999999 x"),
              (Lines{"Yellow: Running 'Tetris' at level 0 with 'GameBoy' randomizer..."}));
    EXPECT_EQ(printedBy("$game tetris 2147483647 6"),
              (Lines{"Yellow: Running 'Tetris' at level 2147483647 with 'TrueRnd' randomizer..."}));
    EXPECT_EQ(printedBy("$game chess"), (Lines{"Red: Game 'chess' not found!"}));
    EXPECT_EQ(printedBy("$game"), (Lines{"Red: No game specified!"}));

    ChatWorld::setForTesting(1, false, 0);
    recorder.clear();
    run("$game tetris");
    EXPECT_TRUE(recorder.printed().empty());
    EXPECT_EQ(recorder.sent(), (Lines{"$game tetris"}));
}

// --- server texts and help --------------------------------------------------------------

TEST_F(GuiCommandOnGui, NoneRunsFromAServerText)
{
    // The flag, the stored character and the visible window make each line one that would work
    // when typed, so the server origin is the sole reason left for a refusal.
    makeWizard();
    clientState = 4;
    Settings::client::lastCharacter.set("Kept");
    ASSERT_TRUE(Configurator::addCharacter("Bob", "x"));
    const char* lines[] = {"/exit force",        "/restart",     "/saveconfig", "/launcher select bob",
                           "/gui options hide", "$game tetris", "/editor item"};
    for (const char* line : lines) {
        const std::string text = line;
        // Cuts out the command's name: in "/exit force" the space is at 5, so 4 characters from
        // position 1 give "exit"; "/restart" has no space and is taken to its end.
        const std::string word = text.substr(1, text.find(' ') == std::string::npos ? std::string::npos
                                                                                   : text.find(' ') - 1);
        EXPECT_EQ(printedBy(line, ChatOrigin::Server),
                  (Lines{"Red: The command '" + text.substr(0, 1) + word + "' cannot be run from a server text!"}))
            << line;
    }
    EXPECT_FALSE(exitPending.load());
    EXPECT_FALSE(restartPending.load());
    EXPECT_EQ(clientState, 4);
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Kept");
    EXPECT_TRUE(tree["options"]->isVisible());
}

TEST_F(ClientCommandsOnGui, HelpLines)
{
    const Lines editor = printedBy("/? editor");
    ASSERT_GE(editor.size(), 6u);
    EXPECT_EQ(editor[0], "LightBlue: ---");
    EXPECT_EQ(editor[1], "LightBlue: Help for command '/editor'... ");
    // The two help sentences stand in one printed line with no space between "item." and the next
    // quote; the comparison is exact, so a change to the help text has to be made here too.
    EXPECT_EQ(editor[2], "LightBlue: '/editor item' opens item editor to create a new item.'/editor item ID' opens "
                         "item editor to edit or create item #'ID'.");
    EXPECT_EQ(editor[5], "LightBlue: 'LINE' begins with 0 and is set to 1 by default, because line 0 is always the "
                         "headline comment.");
    // Help for a '$' command is asked for with '$' as well, and the wizard flag is set first so
    // that the line is handled here.
    makeWizard();
    const Lines game = printedBy("$? game");
    ASSERT_GE(game.size(), 12u);
    EXPECT_EQ(game[4], "LightBlue: '[randomizer] = Randomizer enum index (Default: 1)'");
    EXPECT_EQ(game[5], "LightBlue:   0 = BustHead algorithm.");
    EXPECT_EQ(game[11], "LightBlue:   6 = TrueRandom algorithm.");
}

// --- editor ---------------------------------------------------------------------------

// An editor that notes each call with the thread it came on, and can hold a
// call until released or throw.
class RecordingEditor final : public CVClient::ItemEditor {
public:
    void openNew() override { note("openNew"); }
    void openItem(std::int32_t id) override { note("openItem(" + std::to_string(id) + ")"); }
    void importItems(std::uint32_t n, bool combined) override
    {
        note("importItems(" + std::to_string(n) + (combined ? ", combined)" : ", single)"));
    }

    // Every editor call ends here, on the thread that made it. It records the call, wakes a test
    // in waitEntered, then blocks while hold is set. Waiting gives up the mutex, so release can
    // take it from the test's thread. The throw comes after the wait, which lets a test hold a
    // call first and make it fail afterwards.
    void note(const std::string& call)
    {
        std::unique_lock<std::mutex> guard(lock);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
        entered = true;
        changed.notify_all();
        changed.wait(guard, [this] { return !hold; });
        if (fail)
            throw std::runtime_error("editor broke");
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        hold = false;
        changed.notify_all();
    }
    // Gives up after ten seconds, so a command that never reaches the editor fails the test and
    // does not hang it. entered is never lowered again, so this tells about the first call only.
    bool waitEntered()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [this] { return entered; });
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    bool hold = false;
    bool entered = false;
    bool fail = false;
};

class EditorCommandOnGui : public ClientCommandsOnGui {
public:
    // The recorder takes the place of the editor instance before any line runs. The fixture keeps
    // a plain pointer for inspection and does not delete it; teardown goes through
    // ItemEditor::destroy.
    void SetUp() override
    {
        ClientCommandsOnGui::SetUp();
        editor = new RecordingEditor();
        CVClient::ItemEditor::replaceInstanceForTesting(editor);
    }
    RecordingEditor* editor = nullptr;
};

TEST_F(EditorCommandOnGui, ModesAndRanges)
{
    // A null call means the editor must not be reached, a null message that nothing may be
    // printed. 2114125312 is the highest number accepted and 0 the lowest. 99999999999 is too
    // large for 32 bits, so it fails as a number and not as a range. "import combined" needs
    // exactly one number after it, and the mode "item" must be in lower case.
    struct Row {
        const char* line;
        const char* call;
        const char* message;
    } rows[] = {
        {"/editor item", "openNew", nullptr},
        {"/editor item 4711", "openItem(4711)", nullptr},
        {"/editor item 0", "openItem(0)", nullptr},
        {"/editor item 2114125312", "openItem(2114125312)", nullptr},
        {"/editor item 2114125313", nullptr, "Red: Invalid ID, because it must be inside valid range!"},
        {"/editor item -1", nullptr, "Red: Invalid ID, because it must be inside valid range!"},
        {"/editor item 99999999999", nullptr, "Red: Invalid ID or action!"},
        {"/editor item import 5", "importItems(5, single)", nullptr},
        {"/editor item import combined 1", "importItems(1, combined)", nullptr},
        {"/editor item import combined 2114125313", nullptr,
         "Red: Invalid ID, because it must be inside valid range!"},
        {"/editor item import combined -1", nullptr, "Red: Invalid ID, because it must be inside valid range!"},
        {"/editor item import combined", nullptr, "Red: Invalid ID, because it must be a number!"},
        {"/editor item import combined 1 2", nullptr, "Red: Invalid ID, because it must be a number!"},
        {"/editor item import x", nullptr, "Red: Invalid ID or action!"},
        {"/editor item foo", nullptr, "Red: Invalid ID or action!"},
        {"/editor ITEM", nullptr, "Red: Invalid editor mode!"},
        {"/editor", nullptr, "Red: Invalid editor mode!"},
    };
    const std::thread::id mainId = std::this_thread::get_id();
    for (const Row& row : rows) {
        // printedBy empties the chat recorder but knows nothing of the editor's own lists, so
        // these are emptied for each row.
        editor->calls.clear();
        editor->threads.clear();
        const Lines printed = printedBy(row.line);
        EXPECT_EQ(editor->calls, row.call ? Lines{row.call} : Lines{}) << row.line;
        EXPECT_EQ(printed, row.message ? Lines{row.message} : Lines{}) << row.line;
        // The editor must be called on the command thread, never on the test's own, which stands
        // for the main thread here.
        for (const std::thread::id& id : editor->threads)
            EXPECT_NE(id, mainId) << row.line;
        EXPECT_FALSE(chatThreadRunning.load()) << row.line;
    }
}

TEST_F(EditorCommandOnGui, ABlockedEditorHoldsTheThreadAndAThrowLowersIt)
{
    editor->hold = true;
    // Executed directly and not through run, which would wait for a command that cannot finish
    // while the editor holds it.
    ChatFactory::execute("/editor item 7");
    ASSERT_TRUE(editor->waitEntered());
    EXPECT_TRUE(chatThreadRunning.load());
    recorder.clear();
    // This command also needs the command thread, which is taken, so it is turned down at once and
    // not queued.
    ChatFactory::execute("/brannock");
    chatPump();
    EXPECT_EQ(recorder.printed(), (Lines{"Red: Sorry, another threaded command is already running!"}));
    // The flag has to be set before the release: the held thread reads it as soon as it wakes, and
    // would return normally if it were still false.
    editor->fail = true;
    editor->release();
    ASSERT_TRUE(recorder.settle());
    EXPECT_FALSE(chatThreadRunning.load());
    // The earlier refusal is still in the recorder, so just the last line is compared. An
    // exception from the editor must end as this message and lower the running flag, or every
    // later threaded command would be refused.
    EXPECT_EQ(recorder.printed().back(), "Red: Threaded command '/editor item 7' failed!");
}

// The real editor on a window of the older interface's window manager.
TEST_F(ClientCommandsOnGui, EditorOpensAKnownItemThroughTheRealEditor)
{
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    // The older interface is reached through this global, so registry, root and window manager are
    // linked by hand before the command runs.
    widgetRegistry = new GuiWidgetRegistry(root);
    auto* manager = new CVClient::GuiWindowManager(root);
    root->addChild(manager);
    widgetRegistry->windowManager = manager;
    widgetRegistry->root = root;
    auto* window = new CVClient::GuiWindowEditorItem();
    CVClient::ItemEditor::instance()->window = window;
    // The editor's wait is replaced by a function that returns at once, so the test spends no time
    // in it.
    CVClient::ItemEditor::instance()->wait = [](int) {};
    ChatWorld::setForTesting(9, false, 0);
    ItemStructure* known = find_item(4711);
    known->detail = 0;
    known->type = 16;
    known->name = "Known fuel";

    run("/editor item 4711");
    EXPECT_TRUE(manager->isOpen(window->getWindowId()));
    // The values are read back out of the window's fields, which shows that the item was loaded
    // into it and not merely that a window opened.
    EXPECT_EQ(window->buildItem()->id, 4711);
    EXPECT_EQ(window->buildItem()->name, "Known fuel");
    // The editor goes before the registry that its window was opened in. TearDown calls destroy
    // once more, so a second call must do no harm.
    CVClient::ItemEditor::destroy();
    delete widgetRegistry;
    widgetRegistry = nullptr;
}

} // namespace
