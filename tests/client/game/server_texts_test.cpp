// The welcome, text, chat, form, skill, action and action-bar segments, fed
// as bytes through the dispatcher.

#include "client/chat/chat_server_lines.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/net/msgsin_texts.h"
#include "client/world/parsefile.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
using gametest::SoundCall;
namespace settings = CVAClient::Settings;

using gametest::hasText;

namespace {

// Puts the client in the state of a running game and feeds it segments by type and bytes. The
// tests then read the effects from the globals, the text log, the popup and what the base fixture
// records, such as sent segments, sounds and fatal calls. SetUp and TearDown cover the same
// globals, because these outlive a test.
class ServerTexts : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        // The base comes first, as the lines below already use its widget registry.
        ShipWorldFixture::SetUp();
        free_world_objects();
        // The window manager owns the popup.
        auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
        widgetRegistry->root->addChild(manager);
        // Handlers reach the manager through the registry, so it has to be set here as well as
        // hung below the root.
        widgetRegistry->windowManager = manager;
        popup = new CVClient::GuiWindowPopup();
        enlist(popup, "PopupWindow");
        // The hook stands in for leaving the client and counts the calls. It captures the fixture,
        // so TearDown has to clear it before the fixture is gone.
        MsgsinHooks::exitClient = [this] { ++exits; };
        // 9 is the state an accepted logon leads to. Tests of the logon itself set 1 first.
        connection_state = 9;
        clientState = 4;
        restartPending = false;
        money = 0;
        money_text.clear();
        class_text.clear();
        settings::gameplay::damageText.set(true);
        skills.fill(0);
    }
    void TearDown() override
    {
        MsgsinHooks::exitClient = {};
        restartPending = false;
        clientState = 2;
        connection_state = 0;
        settings::gameplay::damageText.set(true);
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    static void text(int type, const std::string& text) { dispatch(type, text); }

    CVClient::GuiWindowPopup* popup = nullptr;
    int exits = 0;
};

// --- Welcome texts ---------------------------------------------------------------------------

struct WelcomeRow {
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters
    // and digits.
    const char* label;
    std::int32_t state;
    const char* text;
    std::int32_t stateAfter;
    std::vector<std::string> lines;
};

class ServerTextsWelcome : public ServerTexts, public ::testing::WithParamInterface<WelcomeRow> {};

TEST_P(ServerTextsWelcome, MovesTheConnectionAndShowsItsLine)
{
    const WelcomeRow& row = GetParam();
    // Replaces the 9 from SetUp, since the same text can mean different things before and after
    // the logon.
    connection_state = row.state;
    LogRecorder log;
    text(2, row.text);
    EXPECT_EQ(connection_state, row.stateAfter);
    EXPECT_EQ(gametest::logLines(), row.lines);
}

// The codes match by more than their beginning: "#LO" is a logon, "#LOW" a server still booting
// and "#LOXYZ" plain text. In state 9 a "#" or "!" with something after it is taken as a code and
// shows no line, even an unknown one like "#X", but the character alone is text. In state 0
// nothing is shown.
const WelcomeRow welcomeRows[] = {
    {"Version", 1, "Version 1.2.3", 1, {"Server Version 1.2.3"}},
    {"ShortVersionIsText", 1, "Version1", 1, {"Version1"}},
    {"LogonAccepted", 1, "#LO", 9, {"Logon accepted."}},
    {"LongLogonIsText", 1, "#LOXYZ", 1, {"#LOXYZ"}},
    {"Booting", 1, "#LOW", 4, {"Server is still booting, please be patient."}},
    {"HashAlone", 9, "#", 9, {"#"}},
    {"BangAlone", 9, "!", 9, {"!"}},
    {"HashCode", 9, "#X", 9, {}},
    {"BangCode", 9, "!X", 9, {}},
    {"Destroyed", 9, "!RIP!", 9, {"You have been destroyed!"}},
    {"Restored", 9, "!RES!", 9, {"You have been restored!"}},
    {"Money", 9, "$$1500", 9, {}},
    {"Empty", 9, "", 9, {}},
    {"NothingWhileClosed", 0, "hello", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ServerTextsWelcome, ::testing::ValuesIn(welcomeRows),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ServerTexts, AcceptedLogonsTellTheInterface)
{
    connection_state = 1;
    LogRecorder log;
    text(2, "#LO");
    EXPECT_NE(log.raw().find("doIngameEntering"), std::string::npos);
}

TEST_F(ServerTexts, InGameTextsAreYellow)
{
    text(2, "Welcome aboard");
    EXPECT_EQ(gametest::logLine(), "Welcome aboard");
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(230, 230, 30));
}

TEST_F(ServerTexts, MoneyIsAnInt32OrNothing)
{
    text(2, "$$1500");
    EXPECT_EQ(money, 1500);
    EXPECT_EQ(money_text, "1k500");
    // 99999999999 doesn't fit an int32 and leaves the old amount of 7. "$$" without digits sets 0;
    // bad[2] is then the end of the string, which is how the check below tells the two apart.
    for (const char* bad : {"$$99999999999", "$$"}) {
        money = 7;
        text(2, bad);
        EXPECT_EQ(money, bad[2] == 0 ? 0 : 7) << bad;
    }
    // No digits after the prefix count as 0, like the empty amount.
    text(2, "$$abc");
    EXPECT_EQ(money, 0);
}

TEST_F(ServerTexts, ControlTexts)
{
    text(2, "#CLASS#PILOT");
    EXPECT_EQ(class_text, "Pilot");
    // An empty class clears the text of the one before.
    text(2, "#CLASS#");
    EXPECT_EQ(class_text, "");

    text(2, "#WAIT#");
    // The wait code is answered at once with a segment of type 109.
    EXPECT_EQ(sent(), (std::vector<std::string>{wire::hex(wire::segment(109, "#GO#"))}));

    CVAClient::GuiWindowActionBar bar("server_texts_level_bar");
    CVAClient::GuiWindowActionSettings settings("server_texts_level_settings");
    // The interface globals point to the two local windows from here on, so they are cleared again
    // before those are destroyed at the end of the test.
    CVAClient::Gui::ActionBars.assign(5, nullptr);
    CVAClient::Gui::ActionBars[0] = &bar;
    CVAClient::Gui::ActionSettings = &settings;
    text(2, "##LEVEL#");
    EXPECT_EQ(sounds, (std::vector<SoundCall>{{17, 0, 0}}));
    EXPECT_TRUE(bar.getSkillsChanged()) << "the skills refresh reaches the bars";
    EXPECT_FALSE(bar.getActionsChanged()) << "the settings window passes the action refresh on";
    EXPECT_TRUE(settings.getActionsChanged());
    CVAClient::Gui::ActionBars.assign(5, nullptr);
    CVAClient::Gui::ActionSettings = nullptr;
}

TEST_F(ServerTexts, ErrorsEndTheSession)
{
    // This ends the session even in state 9, through the popup and the exit hook and without a
    // fatal call.
    text(2, "ERROR: gone");
    EXPECT_EQ(popup->getErrorText(), "ERROR: gone");
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(popup->getWindowId()));
    EXPECT_EQ(exits, 1);

    popup->close();
    CVClient::GuiMouseState idle;
    // Closing takes effect in the manager's next update. The popup has to be seen closed first, or
    // the later isOpen check would pass on the old opening.
    widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    ASSERT_FALSE(widgetRegistry->windowManager->isOpen(popup->getWindowId()));
    // Before the logon is accepted "#CC" uses the popup. In state 9 the same code is a fatal call,
    // as the next test shows.
    connection_state = 1;
    text(2, "#CC");
    EXPECT_EQ(connection_state, 0);
    EXPECT_EQ(popup->getErrorText(), "Client closed by server.");
    EXPECT_TRUE(widgetRegistry->windowManager->isOpen(popup->getWindowId()));
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(fatalCalls.empty());
}

TEST_F(ServerTexts, ADisconnectInGameIsFatalAndRestarts)
{
    // SetUp left the state at 9, so the disconnect goes to the fatal call, with a retry allowed,
    // and prepares a restart. Nothing goes to the text log.
    text(2, "#CC");
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Server forced client to disconnect!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\msgsin");
    EXPECT_TRUE(fatalCalls[0].retry);
    EXPECT_EQ(clientState, 5);
    EXPECT_TRUE(restartPending);
    EXPECT_TRUE(gametest::logLines().empty());
}

// A line in a colour counts, after each byte it writes, the width of the
// byte that follows, also one it does not write: 11 "l" (3 pixels each) with
// an "\xE9" (7 pixels) after each of the first ten fit 33 pixels as a text,
// but the running width passes 33 after the fifth and the ninth "l".
TEST_F(ServerTexts, AnInGameLineCountsTheBytesItSkips)
{
    connection_state = 9;
    // Each "l" adds the 7 pixels of the byte after it, so four make 28 and the fifth makes 35,
    // past the limit of 33. The line breaks there, and the lines that follow begin with two
    // spaces.
    set_text_log_width(33);
    std::string line;
    for (int i = 0; i < 10; ++i)
        line += "l\xE9";
    line += "l";
    text(2, line);
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"lllll", "  llll", "  ll"}));
    EXPECT_EQ(gametest::logColor(0, 2), sf::Color(230, 230, 30, 255));
}

// --- Texts, chat and forms ---------------------------------------------------------------------

TEST_F(ServerTexts, TextsPrintLineByLine)
{
    // The newline at the end doesn't produce an empty third line.
    text(3, "one\ntwo\n");
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(200, 200, 200));
    // The literal is split because "\x01b" would be read as one hex escape. The control byte is
    // dropped from the line.
    text(3, "a\x01" "b");
    EXPECT_EQ(gametest::logLine(), "ab");

    // With damage text off, two equal lines leave one in the log. TearDown turns the setting back
    // on.
    settings::gameplay::damageText.set(false);
    clear_text_log();
    text(3, "You dodged it.\nYou dodged it.");
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"You dodged it."}));

    // A line the server-text interpreter takes is neither shown nor traced.
    clear_text_log();
    // Tracing has to be on here, or the check for no in_text() message would pass for the wrong
    // reason.
    gametest::TraceOn trace;
    LogRecorder log;
    text(3, "Psion List:");
    EXPECT_TRUE(gametest::logLines().empty());
    const std::vector<std::string> messages = log.texts("Message");
    EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                             [](const std::string& line) { return line.rfind("in_text()", 0) == 0; }));
    // The line taken above may leave the interpreter waiting for the rest of a list, so its state
    // is reset for the tests that follow.
    CVAClient::resetChatServerLinesForTesting();
}

TEST_F(ServerTexts, LocalChatBubblesAndLines)
{
    // The first number is the slot and the second the id that segments name a ship by. Slot 1 is
    // the player's own ship, whose lines have a colour of their own.
    place(1, 1, 100, 100).name = "Me";
    Ship& raider = place(2, 9, 100, 100);
    raider.name = "Raider";

    dispatch(20, wire::u16(9) + "hi");
    EXPECT_EQ(raider.chat_text, "hi");
    // The bubble's time depends on the text: 240 for "hi" and 40 for the lone "!" further down.
    EXPECT_EQ(raider.chat_age, 240);
    EXPECT_EQ(gametest::logLine(), "[Raider] hi");
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(200, 200, 200));

    dispatch(20, wire::u16(1) + "yo");
    EXPECT_EQ(gametest::logColor(0, 0), sf::Color(100, 245, 100));

    clear_text_log();
    dispatch(20, wire::u16(9) + "!");
    EXPECT_EQ(raider.chat_age, 40);
    // A lone "!" and a text that starts with "*" go to the bubble and not to the log.
    dispatch(20, wire::u16(9) + "*waves");
    EXPECT_EQ(raider.chat_text, "*waves");
    EXPECT_TRUE(gametest::logLines().empty());

    raider.chat_text.clear();
    // The reverse case: a text with "#" inside goes to the log but sets no bubble. The text of 200
    // wide letters sets none either.
    dispatch(20, wire::u16(9) + "a#b");
    EXPECT_EQ(raider.chat_text, "");
    EXPECT_EQ(gametest::logLine(), "[Raider] a#b");
    dispatch(20, wire::u16(9) + std::string(200, 'W'));
    EXPECT_EQ(raider.chat_text, "");

    // Counts the lines, as earlier ones are still in the log. An id that no ship has must not add
    // one.
    const std::size_t lines = gametest::logLines().size();
    dispatch(20, wire::u16(77) + "stranger");
    EXPECT_EQ(gametest::logLines().size(), lines);
}

// A ship that moved in says something before its details come: it has no
// name yet, and the ignore check of its empty name finds the first free
// slot, so the line is dropped, bubble and all. Only a full ignore list has
// no free slot, and then the line shows with empty brackets. Once the detail
// segment came the line carries its name.
TEST_F(ServerTexts, LocalChatBeforeTheNameIsDroppedWhileAnIgnoreSlotIsFree)
{
    CVAClient::Configurator::populateIgnores();
    place(1, 1, 300, 300).name = "Me";
    dispatch(22, wire::u16(9) + wire::u16(300) + wire::u16(300) + wire::u16(0) + wire::u16(300) + wire::u16(300)
                     + wire::u8(0) + wire::u8(0));
    const std::int32_t slot = find_gid(9);
    // Checked before the slot is used as an index, so a ship that was not found stops the test
    // here.
    ASSERT_GT(slot, 0);
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    ASSERT_EQ(ship.name, "");

    // One text for bubble and log, one for the log alone and one for the bubble alone, so that
    // each way out is seen to be closed.
    dispatch(20, wire::u16(9) + "Hello, pilot.");
    dispatch(20, wire::u16(9) + "a#b");
    dispatch(20, wire::u16(9) + "!");
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_EQ(ship.chat_text, "");
    EXPECT_EQ(ship.chat_age, 0);

    std::vector<std::string> names;
    // 50 names fill the ignore list, which leaves no free slot for the empty name to match. They
    // are kept in names because the list outlives the test and each has to be removed again.
    for (int i = 0; i < 50; ++i) {
        names.push_back("PILOT" + std::to_string(i));
        ASSERT_TRUE(CVAClient::Configurator::addIgnore(names.back()));
    }
    dispatch(20, wire::u16(9) + "a#b");
    EXPECT_EQ(gametest::logLine(), "[] a#b");
    for (const std::string& name : names)
        EXPECT_TRUE(CVAClient::Configurator::removeIgnore(name));

    std::string name = "RAIDER";
    // The name is a field of 32 bytes in the segment, filled up with zero bytes. The client shows
    // "RAIDER" as "Raider".
    name.resize(32, '\0');
    dispatch(18, wire::u16(9) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1) + name + wire::u16(3)
                     + wire::u16(0) + wire::u16(0) + wire::u8(0));
    // The reference taken before still fits: the details go into the same slot the ship got when
    // it moved in.
    ASSERT_EQ(ship.name, "Raider");
    dispatch(20, wire::u16(9) + "Hello, pilot.");
    EXPECT_EQ(gametest::logLine(), "[Raider] Hello, pilot.");
    EXPECT_EQ(ship.chat_text, "Hello, pilot.");
}

TEST_F(ServerTexts, IgnoredSendersStaySilent)
{
    CVAClient::Configurator::populateIgnores();
    ASSERT_TRUE(CVAClient::Configurator::addIgnore("Raider"));
    Ship& raider = place(2, 9, 100, 100);
    raider.name = "Raider";
    Ship& nameless = place(3, 10, 100, 100);

    dispatch(20, wire::u16(9) + "hi");
    // A text of type 33 has no ship id. The sender is read from the brackets at its start.
    text(33, "[Raider] psst");
    EXPECT_TRUE(gametest::logLines().empty());
    // A ship without a name yet: its empty name finds a free ignore slot.
    dispatch(20, wire::u16(10) + "hello");
    EXPECT_EQ(nameless.chat_text, "");
    EXPECT_TRUE(gametest::logLines().empty());

    // By the rule given below, the name here is "] x", which is not on the list, so the line
    // shows.
    text(33, "[] x");
    EXPECT_EQ(gametest::logLine(), "[] x");
    EXPECT_TRUE(CVAClient::Configurator::removeIgnore("Raider"));

    // The character after "[" belongs to the name even when it is "]"; the
    // name goes on to the next "]" after it, or to the end of the text.
    ASSERT_TRUE(CVAClient::Configurator::addIgnore("]ab"));
    clear_text_log();
    // The name starts at the first "]" and ends before the second, which gives "]ab", an ignored
    // name.
    text(33, "[]ab] x");
    EXPECT_TRUE(gametest::logLines().empty());
    ASSERT_TRUE(CVAClient::Configurator::addIgnore("]"));
    // Here the text ends right after the "]", so the name is "]" alone and is ignored. In "[] y"
    // it runs on to the end as "] y", and that line shows.
    text(33, "[]");
    EXPECT_TRUE(gametest::logLines().empty());
    text(33, "[] y");
    EXPECT_EQ(gametest::logLine(), "[] y");
    EXPECT_TRUE(CVAClient::Configurator::removeIgnore("]ab"));
    EXPECT_TRUE(CVAClient::Configurator::removeIgnore("]"));
}

// --- Skills, actions, action bars ----------------------------------------------------------------

TEST_F(ServerTexts, SkillListsAndExperience)
{
    gametest::TraceOn trace;
    LogRecorder log;
    std::string values;
    std::string listed;
    // Builds the bytes of the segment and the expected trace text side by side: 60 values from 1
    // to 60, so that the value i belongs at index i - 1.
    for (int i = 1; i <= 60; ++i) {
        values += wire::u16(i);
        listed += (i == 1 ? "" : ",") + std::to_string(i);
    }
    dispatch(31, wire::u8(0) + values);
    EXPECT_EQ(skills[59], 60);
    EXPECT_TRUE(hasText(log.texts("Message"), "in_skills() type=0 skills=[" + listed + "]"));

    // A copy of the table, not a reference. Type 5 is traced, but the table has to stay as it was.
    const auto potentials = skill_potentials;
    dispatch(31, wire::u8(5) + values);
    EXPECT_TRUE(hasText(log.texts("Message"), "in_skills() type=5"));
    EXPECT_EQ(skill_potentials, potentials);

    CVClient::GuiWidgetText mainText(0, 0, "", sf::Color::White, nullptr);
    CVClient::GuiWidgetText infoText(0, 0, "", sf::Color::White, nullptr);
    CVClient::GuiWidgetText mainBar(0, 0, "", sf::Color::White, nullptr);
    CVClient::GuiWidgetText infoBar(0, 0, "", sf::Color::White, nullptr);
    // The handler finds the widgets by these names, so they have to be enlisted before the segment
    // is sent.
    enlist(&mainText, "main_exp_text");
    enlist(&infoText, "info_exp_text");
    enlist(&mainBar, "main_exp");
    enlist(&infoBar, "info_exp");
    // Index 45 carries the experience here. 512 is half of 1024 and shows as 50.00%.
    dispatch(75, wire::u8(45) + wire::u16(512) + wire::u16(0) + wire::u16(0));
    EXPECT_EQ(mainText.text, "50.00%");
    EXPECT_EQ(infoText.text, "50.00%");
    // An ASSERT, because the next line follows the pointer. The bars get their text as a tooltip,
    // unlike the two text widgets.
    ASSERT_NE(mainBar.tooltip, nullptr);
    EXPECT_EQ(mainBar.tooltip->text, "Progress to next level 50.00%");
    EXPECT_EQ(infoBar.tooltip->text, "Progress to next level 50.00%");
}

TEST_F(ServerTexts, SingleSkillsKeepTheirModifiedValueUp)
{
    LogRecorder log;
    // The values are the skill, its modified value and its potential. The modified 5 is below the
    // skill of 10 and is raised to it.
    dispatch(75, wire::u8(3) + wire::u16(10) + wire::u16(5) + wire::u16(20));
    EXPECT_EQ(skills[3], 10);
    EXPECT_EQ(modified_skills[3], 10);
    EXPECT_EQ(skill_potentials[3], 20);

    const auto before = skills;
    // 60 is one past the last skill. The segment is reported and has to leave the table untouched.
    dispatch(75, wire::u8(60) + wire::u16(10) + wire::u16(5) + wire::u16(20));
    EXPECT_EQ(skills, before);
    EXPECT_TRUE(hasText(log.texts("Message"), "in_skill_single() type '60' is out of bounds!"));
}

TEST_F(ServerTexts, ActionsTakeTheirTypeFromTheSkill)
{
    const std::string numbers = wire::u16(3) + wire::u16(4);
    // The two segments differ in the skill number and the name. Skill 22 gives the type 1 and
    // skill 5 the type 2, so the type can't come from the other numbers.
    dispatch(44, numbers + wire::u16(22) + wire::u16(1) + wire::u16(5) + wire::u16(6) + "Mind Blast");
    dispatch(44, numbers + wire::u16(5) + wire::u16(1) + wire::u16(5) + wire::u16(6) + "Barrel Roll");
    ASSERT_NE(find_player_action("Mind Blast"), nullptr);
    EXPECT_EQ(find_player_action("Mind Blast")->type, 1);
    EXPECT_EQ(find_player_action("Barrel Roll")->type, 2);
    EXPECT_EQ(find_player_action("Barrel Roll")->cost, 5);
}

TEST_F(ServerTexts, ActionBarValuesAreChecked)
{
    LogRecorder log;
    CVAClient::GuiWindowActionBar bar("action_bar_2");
    CVAClient::Gui::ActionBars.assign(5, nullptr);
    CVAClient::Gui::ActionBars[2] = &bar;

    // The first byte is the kind of update, 1 for a whole bar and 2 for a single place, and the
    // second is the bar. Index 10 and bar 5 are each one past the end, and kind 3 is not known.
    dispatch(81, wire::u8(2) + wire::u8(2) + wire::u16(10) + wire::u16(7));
    dispatch(81, wire::u8(1) + wire::u8(5) + std::string(20, '\0'));
    dispatch(81, wire::u8(3) + wire::u8(2));
    EXPECT_EQ(log.texts("Message"), (std::vector<std::string>{"in_actionbar() index '10' is out of bounds!",
                                                              "in_actionbar() bar '5' is out of bounds!",
                                                              "in_actionbar() type '3' is out of bounds!"}));

    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += wire::u16(i);
    dispatch(81, wire::u8(1) + wire::u8(2) + ten);
    EXPECT_EQ(bar.getActionId(9), 10);
    dispatch(81, wire::u8(2) + wire::u8(2) + wire::u16(4) + wire::u16(77));
    EXPECT_EQ(bar.getActionId(4), 77);
    // One byte short of the 20 that ten ids need. The segment is dropped as a whole: place 4 keeps
    // its 77 and doesn't go back to the 5 that the list holds for it.
    dispatch(81, wire::u8(1) + wire::u8(2) + ten.substr(0, 19));
    EXPECT_EQ(bar.getActionId(4), 77);
    // The global list must not keep a pointer to the local bar.
    CVAClient::Gui::ActionBars.assign(5, nullptr);
}

TEST_F(ServerTexts, QuestTalkShowsTheSpeakersPortrait)
{
    struct Row {
        std::int32_t marker;
        std::int32_t portrait;
    };
    auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
    widgetRegistry->root->addChild(manager);
    // Takes the place of the manager from SetUp, so that the quest window and the registry use the
    // same one.
    widgetRegistry->windowManager = manager;
    auto* quest = new CVClient::GuiWindowQuest(manager, widgetRegistry->root);
    enlist(quest, "quest");
    Ship& giver = place(2, 9, 100, 100);
    giver.name = "Giver";
    // Marker 5 shows portrait 4, one less than the marker. 0 and 22 lie outside the range and fall
    // back to 20, which is also what 21 gives.
    for (const Row row : {Row{5, 4}, Row{0, 20}, Row{22, 20}, Row{21, 20}}) {
        giver.group_marker = row.marker;
        dispatch(71, wire::u16(9) + "Bring [ore].");
        EXPECT_EQ(quest->portraitIndex, row.portrait) << row.marker;
    }
    EXPECT_TRUE(quest->visible);
    EXPECT_EQ(quest->title, "Giver");
    // The brackets mark a keyword. They go from the shown text, and the word is kept with a
    // capital letter.
    EXPECT_EQ(quest->shownText(), "Bring ore.");
    EXPECT_EQ(quest->getKeyword(0), "Ore");
    // No ship has the id 44, so the title is emptied and doesn't keep the speaker from before.
    dispatch(71, wire::u16(44) + "?");
    EXPECT_EQ(quest->title, "");
}

} // namespace
