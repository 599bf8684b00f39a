// The action bars and their settings window: the texts and tooltips, the
// hotkeys through the root's frame, the assignments with what reaches the
// server, the layout sizes and the settings window's list order.

#include "client/asset/asset_image.h"
#include "client/net/clientmsgs.h"
#include "client/config/action_slots.h"
#include "client/config/configuration_property.h"
#include "client/config/configurator.h"
#include "client/config/property_registry.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/folders/working_directories.h"
#include "client/world/description_tables.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_test_environment.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/launcher.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"
#include "client/world/starnet.h"
#include "gui_item_strips.h"
#include "gui_test_support.h"
#include "client/chat/chat_input_line.h"
#include "client/gui/window/gui_windows.h"
#include "support/chat_recorder.h"
#include "support/fake_game_server.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using CVAClient::GuiWindowAction;
using CVAClient::GuiWindowActionBar;
using CVAClient::GuiWindowActionSettings;
namespace ev = testsupport::events;

// A catalogue built from an inline list; freed with the fixture.
class ActionCatalogueFixture {
public:
    ActionCatalogueFixture() = default;
    // The records are linked from the global playerActions, so they must be unlinked before this
    // object frees them.
    ~ActionCatalogueFixture() { clear(); }
    // Appends to the linked list that the game reads, in the order of the calls. The returned
    // pointer is borrowed and stays good until clear(), so a test may alter the record through it,
    // as the tooltip test does with its type.
    PlayerAction* add(const std::string& name, int id, int type, int level = 0, int cost = 0, int skill = 0,
                      int image = 0)
    {
        auto action = std::make_unique<PlayerAction>();
        action->name = name;
        action->id = id;
        action->type = type;
        action->level = level;
        action->cost = cost;
        action->skill = skill;
        action->image_id = image;
        PlayerAction* raw = action.get();
        // The first record becomes the global head, replacing whatever list was there; later ones
        // are hooked onto the last record. Moving the unique_ptr into the vector afterwards does
        // not move the record, so these raw pointers stay valid.
        if (owned_.empty())
            playerActions = raw;
        else
            owned_.back()->next = raw;
        owned_.push_back(std::move(action));
        return raw;
    }
    void clear()
    {
        // The head goes before the records do, so that playerActions does not point at freed
        // memory.
        playerActions = nullptr;
        owned_.clear();
    }

private:
    // Owns the records, while their next pointers merely refer to one another. The order of this
    // vector is the order of the list.
    std::vector<std::unique_ptr<PlayerAction>> owned_;
};

TEST(GuiWindowActionTexts, KeyboardModesAndHotkeys)
{
    // Names match exactly: a small first letter, an empty text or a trailing blank falls back to
    // 0, the mode without keyboard input.
    EXPECT_EQ(GuiWindowAction::keyboardModeFromName("Alt"), 3);
    for (const char* name : {"alt", "", "Normal "})
        EXPECT_EQ(GuiWindowAction::keyboardModeFromName(name), 0) << name;
    // For a mode outside the known ones the two functions fall back differently: the text says
    // "(Unknown)", the name says "None".
    EXPECT_EQ(GuiWindowAction::keyboardModeText(9), "(Unknown)");
    EXPECT_EQ(GuiWindowAction::keyboardModeName(9), "None");

    struct Row {
        int mode;
        const char* key;
        const char* text;
    };
    // Mode 1 has no modifier and shows the key alone, mode 5 puts Ctrl and Alt before it. Modes 0
    // and 9 have no hotkey, so the key "3" does not appear in their texts.
    const Row rows[] = {{1, "5", "[5]"},
                        {5, "3", "[Ctrl] + [Alt] + [3]"},
                        {0, "3", "(No keyboard input)"},
                        {9, "3", "(Unknown)"}};
    for (const Row& row : rows)
        EXPECT_EQ(GuiWindowAction::hotkeyText(row.mode, row.key), row.text) << row.mode;
    EXPECT_EQ(GuiWindowAction::buttonNumber(0), 1);
    EXPECT_EQ(GuiWindowAction::buttonNumber(9), 0);
    EXPECT_EQ(GuiWindowAction::buttonHotkeyText(2, 10), "[Ctrl] + [???]");
    EXPECT_FALSE(GuiWindowAction::isKeyboardModeTaken(1, 0));
}

TEST(GuiWindowActionTexts, ModifiersMustMatchExactly)
{
    // control, alt, shift
    EXPECT_TRUE(GuiWindowAction::keyboardModeMatches(1, false, false, false));
    // Mode 1 asks for no modifier, so Ctrl held rules it out. Mode 6 asks for Ctrl and Shift and
    // fails as soon as Alt joins them, while mode 0 matches nothing even with no modifier down.
    // Without this strictness one key press could serve two bars.
    EXPECT_FALSE(GuiWindowAction::keyboardModeMatches(1, true, false, false));
    EXPECT_TRUE(GuiWindowAction::keyboardModeMatches(6, true, false, true));
    EXPECT_FALSE(GuiWindowAction::keyboardModeMatches(6, true, true, true));
    EXPECT_FALSE(GuiWindowAction::keyboardModeMatches(0, false, false, false));
}

TEST(GuiWindowActionTexts, Tooltips)
{
    ActionCatalogueFixture catalogue;
    PlayerAction* scan = catalogue.add("Scan Ship", 42, 3);
    PlayerAction* skilled = catalogue.add("Overload", 121, 1, 3, 5, 0);
    setActionDescriptionForTesting("Scan Ship", "Looks at a ship.");
    // The full text is compared, so it also proves what is left out: with type 3, level 0 and cost
    // 0 there is no line for skill, level or cost.
    EXPECT_EQ(GuiWindowAction::actionTooltip(1, 0, scan),
              "Hotkey: [1]\n\nAction: Scan Ship\nDescription: Looks at a ship.");
    // Mode 9 and index 10 are both out of range, so the hotkey part means nothing here and the
    // checks look for single lines instead of the whole text.
    const std::string text = GuiWindowAction::actionTooltip(9, 10, skilled);
    EXPECT_NE(text.find("\nSkill: Offense"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLevel: 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCost: 5 Psi"), std::string::npos) << text;
    // The type decides the unit behind the cost: 1 gives Psi, 5 gives Power and 3 gives none. The
    // record is changed in place because the pointer refers to the catalogue's own entry.
    skilled->type = 5;
    EXPECT_NE(GuiWindowAction::actionTooltip(9, 10, skilled).find("\nCost: 5 Power"), std::string::npos);
    skilled->type = 3;
    const std::string plain = GuiWindowAction::actionTooltip(9, 10, skilled);
    EXPECT_NE(plain.find("\nCost: 5\n"), std::string::npos) << plain;
    // With an unknown mode, an empty button's tooltip is this word alone. With a usable one a
    // hotkey line stands before it, as in "Hotkey: [4]", a blank line and "(empty)" in the last
    // test.
    EXPECT_EQ(GuiWindowAction::actionTooltip(9, 10, nullptr), "(empty)");
}

// Entries are sorted by prefix and then by name, not by id or catalogue order. Types 3 make "Act",
// 2 and 5 share "Man", 1 and 4 share "Psi", and the entry of type 6 is left out, so seven records
// give six names.
TEST(GuiWindowActionTexts, SettingsListOrder)
{
    ActionCatalogueFixture catalogue;
    catalogue.add("Blink", 1, 1);
    catalogue.add("Evade", 2, 2);
    catalogue.add("Locker", 3, 3);
    catalogue.add("Attack", 4, 3);
    catalogue.add("Aura", 5, 4);
    catalogue.add("Barrage", 6, 5);
    catalogue.add("Odd", 7, 6);
    std::vector<std::string> names;
    for (const PlayerAction* action : GuiWindowActionSettings::sortedActions())
        names.push_back(GuiWindowActionSettings::actionPrefix(action->type) + action->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Act: Attack", "Act: Locker", "Man: Barrage", "Man: Evade",
                                               "Psi: Aura", "Psi: Blink"}));
    EXPECT_EQ(GuiWindowActionSettings::actionColor(2), sf::Color(120, 120, 245));
    EXPECT_EQ(GuiWindowActionSettings::actionColor(4), sf::Color(210, 40, 150));
}

// Five built bars (0 Normal, 1 Ctrl, 2 CtrlShift) and a built settings
// window on the root, the test environment on, button 0 of each bar holding
// "Scan Ship".
class GuiWindowActionBarTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The bars write their settings back; each test starts from the
        // values before it.
        for (CVAClient::ConfigurationProperty* property : CVAClient::Configurator::properties())
            if (property != nullptr && property->getGroup().rfind("actionbar", 0) == 0)
                barSettings_.emplace_back(property, property->toString());
        // Makes the bars work as if connected. Without it and without a connection a hotkey does
        // nothing, as a later test shows by switching it off.
        CVAClient::guiTestActive = true;
        // Taking the packages empties the global queue, so that nothing queued by an earlier test
        // is counted in this one.
        take_outgoing_packages_for_testing();
        // Both catalogue actions use skill 0, and a skill value of 0 makes an action unusable. The
        // 50 is what lets them be cast.
        skills.fill(0);
        skills[0] = 50;
        catalogue_.add("Scan Ship", 42, 3, 0, 0, 0, 7);
        catalogue_.add("Blink", 43, 1, 0, 0, 0, 8);
        bars_.assign(5, nullptr);
        // Sized before the loop, since the loop stores into fixed places by index. Bars not made
        // yet are null meanwhile.
        CVAClient::Gui::ActionBars.assign(5, nullptr);
        for (int index = 0; index < 5; ++index) {
            auto* window = CVAClient::Gui::create<GuiWindowActionBar>("actionBarTest" + std::to_string(index), "");
            CVAClient::Gui::ActionBars[static_cast<std::size_t>(index)] = window;
            bars_[static_cast<std::size_t>(index)] = window;
            // The index comes before the build and the loading of the configuration, so that both
            // already know which of the five bars this is.
            window->setBarIndex(index);
            window->build();
            window->show();
            window->loadConfiguration();
        }
        settings_ = CVAClient::Gui::create<GuiWindowActionSettings>("actionSettingsTest", "");
        CVAClient::Gui::ActionSettings = settings_;
        settings_->build();
        // The stored settings may have given the bars modes, and a mode taken by one bar is closed
        // to the others. Clearing the five first keeps the three assignments below free of
        // clashes.
        for (GuiWindowActionBar* window : bars_)
            window->setKeyboardMode(GuiWindowAction::None);
        bars_[0]->setKeyboardMode(GuiWindowAction::Normal);
        bars_[1]->setKeyboardMode(GuiWindowAction::Ctrl);
        bars_[2]->setKeyboardMode(GuiWindowAction::CtrlShift);
        for (int index = 0; index < 3; ++index) {
            // The ids come first, then updateActionAll gives the buttons their look, then
            // updateSkillAll decides which are usable. Left out, the last step would leave button
            // 0 unable to cast.
            bars_[static_cast<std::size_t>(index)]->setActionsFromServer({42, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            bars_[static_cast<std::size_t>(index)]->updateActionAll();
            bars_[static_cast<std::size_t>(index)]->updateSkillAll();
        }
        // Drops what the set-up printed or sent, so a test sees just its own lines.
        chat_.clear();
    }
    void TearDown() override
    {
        CVAClient::guiTestActive = false;
        // Gui's pointers to the test's windows are cleared before the base class takes the
        // interface down; the vector keeps its five places.
        CVAClient::Gui::ActionBars.assign(5, nullptr);
        CVAClient::Gui::ActionSettings = nullptr;
        take_outgoing_packages_for_testing();
        catalogue_.clear();
        // Writes the saved texts back after the bars have been used, since turning, locking or
        // changing a mode in a test altered these shared settings.
        for (const auto& [property, text] : barSettings_)
            property->fromString(text);
        GuiFixture::TearDown();
    }
    // A full key stroke over two frames. The release is needed because a bar casts when the key
    // comes up, not when it goes down.
    void tap(int code, ev::Modifiers modifiers = {})
    {
        frame(ev::key(sf::Event::KeyPressed, code, modifiers));
        frame(ev::key(sf::Event::KeyReleased, code, modifiers));
    }

    ActionCatalogueFixture catalogue_;
    testsupport::ChatRecorder chat_;
    // Borrowed pointers to the same windows that Gui::ActionBars holds, at the same indices.
    std::vector<GuiWindowActionBar*> bars_;
    GuiWindowActionSettings* settings_ = nullptr;
    // The action bar settings as text, taken before the bars existed, so that TearDown can undo
    // what a test changed.
    std::vector<std::pair<CVAClient::ConfigurationProperty*, std::string>> barSettings_;
};

TEST_F(GuiWindowActionBarTest, LayoutSizes)
{
    GuiWindowActionBar* bar = bars_[3];
    EXPECT_EQ(bar->getWidth(), 367);
    EXPECT_EQ(bar->getHeight(), 36);
    // The settings button lies in the lower right corner, 15 pixels from both edges: 367 - 352 =
    // 15 and 36 - 21 = 15. Turned upright, the bar swaps the two coordinates.
    EXPECT_EQ(bar->getSettingsButton()->getX(), 352);
    EXPECT_EQ(bar->getSettingsButton()->getY(), 21);
    EXPECT_EQ(bar->getDragArea(), sf::IntRect(351, 2, 15, 18));
    // Taken before turning. Half the width drops from 367 / 2 = 183 to 36 / 2 = 18, so the left
    // edge has to move 165 pixels to the right for the middle to stay where it was.
    const int centreX = bar->getX(true) + bar->getWidth() / 2;
    bar->setOrientation(GuiWindowActionBar::Vertical);
    EXPECT_EQ(bar->getWidth(), 36);
    EXPECT_EQ(bar->getHeight(), 367);
    EXPECT_EQ(bar->getSettingsButton()->getX(), 21);
    EXPECT_EQ(bar->getSettingsButton()->getY(), 352);
    EXPECT_EQ(bar->getDragArea(), sf::IntRect(1, 352, 18, 15));
    EXPECT_EQ(bar->getX(true) + bar->getWidth() / 2, centreX) << "turning keeps the centre";
    bar->setOrientation(GuiWindowActionBar::Horizontal);
    bar->setCompact(true);
    // Compact drops 16 pixels of the 367, while the legacy display below is narrower still, at 331
    // by 34.
    EXPECT_EQ(bar->getWidth(), 351);
    bars_[0]->setLegacy(true);
    EXPECT_EQ(bars_[0]->getWidth(), 331);
    EXPECT_EQ(bars_[0]->getHeight(), 34);
    bars_[4]->setLegacy(true);
    EXPECT_FALSE(bars_[4]->isLegacy()) << "bars 3 and 4 have no legacy display";
}

TEST_F(GuiWindowActionBarTest, HotkeysCastFromTheBarOfTheirMode)
{
    tap(sf::Keyboard::Num1);
    EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/Scan Ship"})) << "once, from bar 0 only";
    chat_.clear();
    // The modifiers here are in the order Ctrl, Shift, Alt, unlike keyboardModeMatches above,
    // which takes Alt before Shift. The first three bars hold the same action on button 0, so the
    // number of lines sent tells how many bars answered.
    tap(sf::Keyboard::Num1, {true, false, false});
    EXPECT_EQ(chat_.sent().size(), 1u) << "Ctrl: bar 1 only";
    chat_.clear();
    tap(sf::Keyboard::Num1, {true, true, false});
    EXPECT_EQ(chat_.sent().size(), 1u) << "Ctrl+Shift: bar 2 only";
    chat_.clear();
    tap(sf::Keyboard::Num1, {true, true, true});
    EXPECT_TRUE(chat_.sent().empty()) << "Ctrl+Shift+Alt: no bar";
    tap(sf::Keyboard::Num2);
    EXPECT_TRUE(chat_.sent().empty()) << "an empty button casts nothing";
    frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::Num1));
    EXPECT_TRUE(chat_.sent().empty()) << "a press alone casts nothing";
    // This release completes the stroke and casts, which is why the recorder is emptied right
    // after it.
    frame(ev::key(sf::Event::KeyReleased, sf::Keyboard::Num1));

    chat_.clear();
    // Id 43 lies in the tenth place, index 9, whose key is 0. Both the number pad's 0 and the one
    // in the digit row have to reach it. Blink, of type 1, goes out as "/cast Blink", whereas Scan
    // Ship, of type 3, was sent by its name alone.
    bars_[0]->setActionsFromServer({0, 0, 0, 0, 0, 0, 0, 0, 0, 43});
    bars_[0]->updateActionAll();
    bars_[0]->updateSkillAll();
    tap(sf::Keyboard::Numpad0);
    tap(sf::Keyboard::Num0);
    EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/cast Blink", "/cast Blink"}));
}

// A bar's keys are the game's: the open chat line, or a window that takes
// typed keys and is active, keeps them; a window that takes no text does
// not.
TEST_F(GuiWindowActionBarTest, HotkeysWaitWhileTheKeysAreTheChatLinesOrAWindows)
{
    // Set around a single stroke and put back at once, since this is a global that would otherwise
    // silence the hotkeys in the checks that follow.
    chat_typing = 1;
    tap(sf::Keyboard::Num1);
    chat_typing = 0;
    EXPECT_TRUE(chat_.sent().empty()) << "the chat line has the keys";
    CVAClient::Gui::Calculator->showInFront();
    // Confirms that the calculator really became the active window; without that the silent hotkey
    // would prove nothing about who holds the keys.
    ASSERT_EQ(CVAClient::Current::active, CVAClient::Gui::Calculator);
    tap(sf::Keyboard::Num1);
    EXPECT_TRUE(chat_.sent().empty()) << "the calculator has the keys";
    CVAClient::Gui::Calculator->hide();
    CVAClient::Gui::About->showInFront();
    ASSERT_EQ(CVAClient::Current::active, CVAClient::Gui::About);
    tap(sf::Keyboard::Num1);
    EXPECT_TRUE(chat_.sent().empty()) << "About, active, holds the keys though it takes no text";
    CVAClient::Gui::About->hide();
    tap(sf::Keyboard::Num1);
    EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/Scan Ship"})) << "About closed gives the keys back";
}

// Alt shows the key labels on every bar with a keyboard mode, also while a
// window holds the digits; only the chat line, which takes what is typed,
// keeps the labels hidden.
TEST_F(GuiWindowActionBarTest, HoldingAltShowsTheLabelsWhileAWindowHoldsTheKeys)
{
    // Sets both the key state that can be asked at any moment and the event for the frame. A
    // mismatch between them would describe a keyboard that cannot exist.
    const auto holdAlt = [this](bool down) {
        keys_.alt = down;
        frame(ev::key(down ? sf::Event::KeyPressed : sf::Event::KeyReleased, sf::Keyboard::LAlt, {false, false, down}));
    };
    holdAlt(true);
    EXPECT_EQ(bars_[0]->getKeyLabel(0), "1");
    // The label is the mode's letters followed by the key digit, so index 9 of the Ctrl bar reads
    // "C0". Bar 0 needs no modifier and shows the bare digit.
    EXPECT_EQ(bars_[1]->getKeyLabel(9), "C0");
    EXPECT_EQ(bars_[3]->getKeyLabel(0), "") << "no labels without a keyboard mode";
    holdAlt(false);
    EXPECT_EQ(bars_[0]->getKeyLabel(0), "");

    CVAClient::Gui::About->showInFront();
    ASSERT_EQ(CVAClient::Current::active, CVAClient::Gui::About);
    holdAlt(true);
    EXPECT_EQ(bars_[0]->getKeyLabel(0), "1") << "About holds the digits, not Alt's labels";
    holdAlt(false);
    EXPECT_EQ(bars_[0]->getKeyLabel(0), "");
    CVAClient::Gui::About->hide();

    chat_typing = 1;
    holdAlt(true);
    EXPECT_EQ(bars_[0]->getKeyLabel(0), "") << "the chat line takes the keys";
    keys_.alt = false;
    chat_typing = 0;
}

// The pointer over bar 0 makes it active; the game window made anew for
// full screen (or a new size) puts the pointer elsewhere without a move:
// the bar lets the keys go, and Return is the game's again. Kept, the last
// handled place of the old window kept the bar active until the pointer
// moved.
TEST_F(GuiWindowActionBarTest, AfterTheWindowIsMadeAnewTheBarFollowsThePointersLivePlace)
{
    GuiWindowActionBar* bar = bars_[0];
    // The bar where its frame places it (the legacy display moves it into
    // the bottom panel).
    frame({});
    // A point 20 pixels in from the left edge and halfway down, taken after a frame has placed the
    // bar, since the place before that frame may be another.
    const int overX = bar->getX(true) + 20, overY = bar->getY(true) + bar->getHeight() / 2;
    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "new size");
        frame(ev::move(overX, overY));
        ASSERT_EQ(CVAClient::Current::active, bar);
        // The pointer elsewhere in the new window, not moved since.
        host_.setMouse(overX, 20);
        // Both ways of making the window anew are tried, each beginning with the pointer on the
        // bar again, so the second round does not profit from the first.
        if (fullScreen)
            CVAClient::Gui::Event::doWindowMode();
        else
            CVAClient::Gui::Event::doWindowResize();
        frame({});
        EXPECT_EQ(CVAClient::Current::active, nullptr);
        // With no window active, Enter goes to the game. While the bar was still taken for active,
        // the key would not have reached it.
        EXPECT_EQ(CVAClient::Gui::keyOwner(sf::Keyboard::Enter), CVAClient::Gui::KeyOwner::Game);
        tap(sf::Keyboard::Num1);
        EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/Scan Ship"})) << "the bar's key is the game's";
        chat_.clear();
    }
}

// The options' key capture waits for a key: the digit the player gives it
// binds the chosen action and casts nothing from the bar whose hot key it
// is; once bound, the digit is the bar's again.
TEST_F(GuiWindowActionBarTest, AKeyGivenToTheKeyCaptureOnlyBinds)
{
    using CVAClient::Gui;
    // The capture's waiting message appears in the dialog window, so that has to be built as well
    // as the options.
    Gui::Dialog->build();
    CVAClient::GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    options->build();
    options->showInFront();
    options->getTabs()->selectByName("tabKeys");
    frame({});
    const std::int32_t target = CVAClient::Configurator::actionId("Target");
    ASSERT_EQ(options->keys.count(target), 1u);
    // The binding before the test, kept so that the options window's table can be put back at the
    // end.
    const std::int32_t before = options->keys.at(target);
    options->tabKeysLstData->selectByName("Target");
    CVAClient::GuiEvent choose{sf::Event()};
    // Selecting a row in code does not run the list's callback, so it is called by hand; this is
    // how the window learns which action Bind is about.
    options->tabKeysLstData->callOnListBoxSelect(choose);
    // Bind, clicked.
    const int x = options->tabKeysBtnBind->getX(true) + 3;
    // A point 3 pixels inside the button's corner is enough to hit it, whatever its size.
    const int y = options->tabKeysBtnBind->getY(true) + 3;
    frame(ev::press(x, y));
    frame(ev::release(x, y));
    ASSERT_NE(guitest::shownDialog(), "") << "Bind shows no waiting message";

    // Emptied after the click on Bind, so what the game receives from here on stems from the digit
    // alone.
    gameEvents_.clear();
    tap(sf::Keyboard::Num1);
    EXPECT_TRUE(chat_.sent().empty()) << "the key given to the capture cast the bar's action";
    // What the interface passes on to the game screen stays with the
    // options window, which holds the keys again.
    for (const sf::Event& event : gameEvents_)
        EXPECT_TRUE(GameScreenKeys::newerInterfaceOwnsKey(Gui::eventKey(event))) << "the game took event " << event.type;
    EXPECT_EQ(options->keys.at(target), sf::Keyboard::Num1);
    EXPECT_EQ(guitest::shownDialog(), "");

    options->hide();
    // One frame after hiding lets the interface notice that the options window no longer holds the
    // keys, before the digit is tried again.
    frame({});
    tap(sf::Keyboard::Num1);
    EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/Scan Ship"})) << "the digit is the bar's again";
    options->keys[target] = before;
}

// The key capture holds every key while it waits: the digit it binds draws
// no slot of the bar pressed, and the game sees none of it. A digit already
// down when Bind is clicked pressed its slot before the capture opened; its
// release, which the capture takes, gives the slot its own look back.
TEST_F(GuiWindowActionBarTest, TheKeyCaptureLeavesNoSlotOfTheBarPressed)
{
    using CVAClient::Gui;
    Gui::Dialog->build();
    CVAClient::GuiWindowOptions* options = Gui::Options;
    ASSERT_NE(options, nullptr);
    options->build();
    const std::int32_t target = CVAClient::Configurator::actionId("Target");
    const std::int32_t before = CVAClient::Configurator::actionKeys().at(target);
    CVAClient::GuiWidgetButton* slot = bars_[0]->getButton(0);
    // A slot looks pressed when its foreground is set by hand rather than taken from the theme and
    // equals the theme's pressed colour. Both parts are needed, because the stored colour may
    // linger after the slot has gone back to the theme.
    const auto pressedLook = [&] {
        return !slot->getColorizable()->getForegroundUseTheme()
               && slot->getColorizable()->getForeground() == Gui::theme.pressed;
    };
    for (const bool heldBeforeBind : {false, true}) {
        SCOPED_TRACE(heldBeforeBind ? "the digit held when Bind is clicked" : "the digit tapped into the capture");
        options->showInFront();
        options->getTabs()->selectByName("tabKeys");
        frame({});
        options->tabKeysLstData->selectByName("Target");
        CVAClient::GuiEvent choose{sf::Event()};
        options->tabKeysLstData->callOnListBoxSelect(choose);
        ASSERT_EQ(options->keys.count(target), 1u);
        // Set to another key at the start of each round, so that finding Num1 afterwards proves
        // that this round's capture bound it. In the second round it would otherwise be there from
        // the first.
        options->keys[target] = sf::Keyboard::F;
        if (heldBeforeBind) {
            // A click on empty screen leaves no window holding the keys:
            // the digit pressed then is the bar's.
            int emptyX = 1, emptyY = 1;
            // Looks for a point outside the windows, starting at (1, 1). A visible window that
            // contains the point pushes it to 2 pixels below its own lower edge.
            for (CVAClient::GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren())
                if (window->isVisible() && Gui::widgetContains(window, emptyX, emptyY, true))
                    emptyY = window->getY(true) + window->getHeight() + 2;
            frame(ev::press(emptyX, emptyY));
            frame(ev::release(emptyX, emptyY));
            ASSERT_EQ(CVAClient::Current::active, nullptr);
            frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::Num1));
            // Proves that the slot was pressed before the capture opened. Without that, the check
            // after the release could pass although nothing had to be undone.
            ASSERT_TRUE(pressedLook()) << "the digit down drew the slot as usual";
        }
        const int x = options->tabKeysBtnBind->getX(true) + 3;
        const int y = options->tabKeysBtnBind->getY(true) + 3;
        frame(ev::press(x, y));
        frame(ev::release(x, y));
        ASSERT_NE(guitest::shownDialog(), "") << "Bind shows no waiting message";

        gameEvents_.clear();
        // In the other round the digit is already down, so pressing it again would be a second
        // press without a release between.
        if (!heldBeforeBind) {
            frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::Num1));
            EXPECT_FALSE(pressedLook()) << "the digit given to the capture pressed the bar's slot";
        }
        // Ends both rounds in the same way: the capture binds on this release and its message
        // closes, while the slot has to fall back to its normal look.
        frame(ev::key(sf::Event::KeyReleased, sf::Keyboard::Num1));
        EXPECT_EQ(options->keys.at(target), sf::Keyboard::Num1);
        EXPECT_EQ(guitest::shownDialog(), "");
        EXPECT_FALSE(pressedLook()) << "the slot stays pressed after the capture";
        EXPECT_TRUE(chat_.sent().empty()) << "the digit given to the capture cast the bar's action";
        for (const sf::Event& event : gameEvents_)
            EXPECT_TRUE(GameScreenKeys::newerInterfaceOwnsKey(Gui::eventKey(event))) << "the game took event " << event.type;
        options->hide();
        frame({});
    }
    // Once the capture is over, the digit is the bar's again, its slot
    // pressed while it is down.
    frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::Num1));
    EXPECT_TRUE(pressedLook());
    frame(ev::key(sf::Event::KeyReleased, sf::Keyboard::Num1));
    EXPECT_FALSE(pressedLook());
    EXPECT_EQ(chat_.sent(), (std::vector<std::string>{"/Scan Ship"}));
    // The capture changes the options window's own table. The configurator's bindings stay as they
    // were, because the window was hidden without applying anything.
    EXPECT_EQ(CVAClient::Configurator::actionKeys().at(target), before) << "nothing was applied";
}

// The active window is drawn last, an action bar as any other. About,
// shown, stands in front of every bar; a click on empty screen leaves no
// window active, and the bar the pointer then rests on becomes the active
// one and comes in front of About.
TEST_F(GuiWindowActionBarTest, TheActiveBarIsDrawnLastLikeEveryActiveWindow)
{
    using CVAClient::Current;
    using CVAClient::Gui;
    // A reference to the live list, so later changes in the order show without fetching it again.
    // The list is in drawing order: the last child is drawn on top.
    const std::vector<CVAClient::GuiWidget*>& children = Gui::layer(1)->getCollectable()->getChildren();
    GuiWindowActionBar* bar = bars_[0];
    ASSERT_TRUE(bar->isVisible());
    Gui::About->showInFront();
    frame({});
    ASSERT_EQ(Current::active, Gui::About);
    EXPECT_EQ(children.back(), Gui::About);

    // Empty screen: outside About and every bar.
    int emptyX = 1, emptyY = 1;
    for (CVAClient::GuiWidget* window : children)
        if (window->isVisible() && Gui::widgetContains(window, emptyX, emptyY, true))
            emptyY = window->getY(true) + window->getHeight() + 2;
    frame(ev::press(emptyX, emptyY));
    frame(ev::release(emptyX, emptyY));
    // About has to lose its active state first. Moving the pointer onto the bar while another
    // window is active would test something else.
    ASSERT_EQ(Current::active, nullptr) << "the click on empty screen left a window active";

    const int barX = bar->getX(true) + bar->getWidth() / 2;
    const int barY = bar->getY(true) + 2;
    frame(ev::move(barX, barY));
    // The move and its effects spread over several frames: the bar becomes active first, and a
    // further frame passes before the order of drawing is checked.
    frame({});
    ASSERT_EQ(Current::active, bar) << "the bar under the pointer did not become the active window";
    frame({});
    EXPECT_EQ(children.back(), bar) << "the active bar is not drawn last";
    // Gives the widget's position in drawing order, so a larger number means nearer to the front.
    // A widget that is not in the list would get the list's size.
    const auto at = [&](const CVAClient::GuiWidget* widget) {
        return std::find(children.begin(), children.end(), widget) - children.begin();
    };
    EXPECT_GT(at(bar), at(Gui::About)) << "About is drawn over the active bar";
    Gui::About->hide();
}

TEST_F(GuiWindowActionBarTest, WithoutConnectionTheBarsStayQuiet)
{
    // Takes away the switch that stands in for a connection; no connection has been made, so the
    // hotkey must not send anything.
    CVAClient::guiTestActive = false;
    tap(sf::Keyboard::Num1);
    EXPECT_TRUE(chat_.sent().empty());
}

TEST_F(GuiWindowActionBarTest, AssignmentsPrintAndStayLocalOutsideTheGame)
{
    // Gives the button something to lose. Its own message is thrown away so that just the clearing
    // is compared below.
    bars_[0]->assignAction(3, 42);
    chat_.clear();
    bars_[0]->assignAction(3, 0);
    // Messages count from one while the code counts from zero: index 3 of bar 0 is called button
    // #4 in bar #1.
    EXPECT_EQ(chat_.printed(), (std::vector<std::string>{"Green: Cleared action on button #4 in bar #1!"}));
    EXPECT_EQ(bars_[0]->getActionId(3), 0);
    bars_[0]->assignAction(3, 0);
    EXPECT_EQ(chat_.printed().size(), 1u) << "an unchanged id prints nothing";
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty()) << "outside the game nothing is sent";
    // The valid buttons are 0 to 9, so -1 and 10 lie just outside on either side, and 12 is beyond
    // them for the blinking. The calls must be ignored without touching memory outside the bar.
    bars_[0]->assignAction(-1, 42);
    bars_[0]->assignAction(10, 42);
    bars_[0]->setBlink(12);
    EXPECT_EQ(GuiWindowAction::bar(-1), nullptr);
}

TEST_F(GuiWindowActionBarTest, ServerIdsWaitForTheNextRefresh)
{
    // The count has to be ten. A shorter list is dropped as a whole, instead of filling the first
    // nine places.
    bars_[3]->setActionsFromServer({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(bars_[3]->getActionId(0), 0) << "nine ids are ignored";
    // Ids that no catalogue entry has, among them 65535, the largest 16-bit value. They are stored
    // as they come, and the refresh is what turns 65535 into the tooltip for an unknown action.
    bars_[3]->setActionsFromServer({42, -1, 0, 0, 0, 0, 0, 0, 0, 65535});
    EXPECT_EQ(bars_[3]->getActionId(0), 42);
    bars_[3]->updateActionAll();
    EXPECT_NE(bars_[3]->getButton(9)->getTooltip()->getText().find("Unknown action with ID '65535'!"),
              std::string::npos);
}

// The action refresh alone shows a held action's icon clear, yet leaves the
// button unusable until its skill is looked at again; an unknown id and an
// empty button stay dimmed.
TEST_F(GuiWindowActionBarTest, AnActionRefreshShowsTheIconClearUntilTheSkillsDecide)
{
    GuiWindowActionBar* bar = bars_[3];
    bar->setActionsFromServer({42, 999, 0, 0, 0, 0, 0, 0, 0, 0});
    bar->updateActionAll();
    // Looks the overlay up on each call, so that the same lambda shows the state before and after
    // a refresh.
    const auto overlay = [bar](int index) { return bar->getButton(index)->getTexturable()->getOverlay(); };
    EXPECT_EQ(overlay(0), sf::Color::Transparent);
    EXPECT_FALSE(bar->isUsable(0));
    EXPECT_FALSE(bar->getButton(0)->isOwnEnabled());
    EXPECT_EQ(overlay(1), sf::Color(63, 63, 63, 160)) << "unknown id";
    EXPECT_EQ(overlay(2), sf::Color(63, 63, 63, 160)) << "empty";
    bar->updateSkillAll();
    EXPECT_TRUE(bar->isUsable(0));
    EXPECT_EQ(overlay(0), sf::Color::Transparent);
    // A changed skill value has no effect by itself; the bar reads it again in updateSkillAll,
    // which dims the icon although the action is still held.
    skills[0] = 0;
    bar->updateSkillAll();
    EXPECT_EQ(overlay(0), sf::Color(63, 63, 63, 160)) << "a skill of 0 dims it";
}

TEST_F(GuiWindowActionBarTest, TheActionListReachesTheBarsThroughTheSettingsWindow)
{
    bars_[0]->setActionsFromServer({43, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The news travels in two steps, one per frame: updateActions marks the settings window, whose
    // frame refills its lists and marks the bars, and the bars refresh themselves in the frame
    // after that. Checking after a single frame would find the bars still out of date.
    GuiWindowAction::updateActions();
    EXPECT_TRUE(settings_->getActionsChanged());
    frame(std::initializer_list<sf::Event>{});
    EXPECT_FALSE(settings_->getActionsChanged());
    EXPECT_TRUE(bars_[0]->getActionsChanged());
    frame(std::initializer_list<sf::Event>{});
    EXPECT_FALSE(bars_[0]->getActionsChanged());
    EXPECT_TRUE(bars_[0]->isUsable(0)) << "usable at once after the action list";
    CVAClient::GuiWidgetListBox* list = settings_->getActionList(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 3u) << "(empty), Scan Ship, Blink";
}

TEST_F(GuiWindowActionBarTest, SettingsWindowOpensOnTheBar)
{
    CVAClient::GuiEvent click;
    // Runs the button's callback directly, without mouse events. The window has to find the bar
    // from the button it was given.
    bars_[1]->getSettingsButton()->callOnButtonClick(click);
    EXPECT_TRUE(settings_->isVisible());
    EXPECT_EQ(settings_->getTitle(), "Action bar #2 settings");
    EXPECT_TRUE(bars_[1]->isHighlighted());
    EXPECT_FALSE(bars_[0]->isHighlighted());
    EXPECT_EQ(bars_[1]->getKeyLabel(0), "C1");
    EXPECT_EQ(bars_[1]->getKeyLabel(9), "C0");
    // Opening selects the first button, so index 0 blinks; -1 after hiding means that none does.
    EXPECT_EQ(bars_[1]->getBlinkButton(), 0);
    // The title's close button closes through the window's own callback.
    using Click = void (*)(CVAClient::GuiWidgetButton*, CVAClient::GuiEvent&);
    ASSERT_NE(settings_->getCloseButton(), nullptr);
    const auto callback = settings_->getCloseButton()->getOnButtonClick();
    // std::function::target gives the stored function pointer only if exactly that type was
    // stored, and null otherwise, for instance for a lambda. The check in between keeps the
    // comparison from dereferencing null.
    ASSERT_NE(callback.target<Click>(), nullptr);
    EXPECT_EQ(*callback.target<Click>(), &GuiWindowActionSettings::onClose);
    settings_->hide();
    EXPECT_FALSE(bars_[1]->isHighlighted());
    EXPECT_FALSE(bars_[1]->areKeysForced());
    EXPECT_EQ(bars_[1]->getBlinkButton(), -1);
}

TEST_F(GuiWindowActionBarTest, LegacyDisplayUnticksTheOtherOptions)
{
    settings_->openSettings(0);
    // Ticking the box in code does not run its handler, so the handler is called by hand with the
    // box already in its new state.
    settings_->getLegacyBox(0)->setChecked(true);
    CVAClient::GuiEvent event;
    GuiWindowActionSettings::onLegacyBox(settings_->getLegacyBox(0), event);
    EXPECT_TRUE(bars_[0]->isLegacy());
    EXPECT_FALSE(settings_->getCompactBox(0)->isEnabled());
    EXPECT_FALSE(settings_->getLockedBox(0)->isChecked());
    settings_->openSettings(3);
    EXPECT_FALSE(settings_->getLegacyBox(3)->isEnabled());
}

TEST_F(GuiWindowActionBarTest, DisconnectEmptiesBarsAndLists)
{
    // Fills the lists first, so that finding them empty after the disconnect means that they were
    // emptied.
    settings_->updateActionAll();
    settings_->openSettings(0);
    GuiWindowActionBar::onConnectionLost(bars_[0]);
    GuiWindowActionSettings::onConnectionLost(settings_);
    EXPECT_EQ(bars_[0]->getActionId(0), 0);
    EXPECT_EQ(settings_->getActionList(0)->getItemCount(), 0u);
    EXPECT_FALSE(settings_->isVisible());
}

// The packages queued for the server, as hex.
std::vector<std::string> actionBarPackages()
{
    // Taking the packages empties the queue, so two calls in a row give the packages of two
    // separate stretches. Just the first length bytes of a package count; the rest of its buffer
    // is left out.
    std::vector<std::string> texts;
    for (const Package& package : take_outgoing_packages_for_testing())
        texts.push_back(testsupport::wire::hex(std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
    return texts;
}

// Runs the expected bytes through the same formatter as the real ones, so the spacing in a test's
// text does not matter.
std::string actionBarHex(const char* spaced) { return testsupport::wire::hex(testsupport::wire::fromHex(spaced)); }

// In the game: the connection and client states of a running game.
class ActionBarInGame {
public:
    // Keeps the two global states and sets those for which isInGame() holds. As a local object it
    // puts them back even when a failed assertion leaves the test early.
    ActionBarInGame() : connection_(connection_state), client_(clientState)
    {
        connection_state = 9;
        clientState = 4;
    }
    ~ActionBarInGame()
    {
        connection_state = connection_;
        clientState = client_;
    }
    // A copy would restore the saved states a second time, possibly after someone else had changed
    // them, so copying is ruled out.
    ActionBarInGame(const ActionBarInGame&) = delete;
    ActionBarInGame& operator=(const ActionBarInGame&) = delete;

private:
    std::int32_t connection_;
    std::int32_t client_;
};

TEST_F(GuiWindowActionBarTest, ShiftRightClickEmptiesTheButtonAndTellsTheServer)
{
    ActionBarInGame inGame;
    ASSERT_TRUE(isInGame());
    bars_[0]->setActionsFromServer({0, 0, 0, 42, 0, 0, 0, 0, 0, 0});
    bars_[0]->updateActionAll();
    take_outgoing_packages_for_testing();
    chat_.clear();
    // The handler asks for the present state of Shift rather than reading it from the event, so
    // the fake keyboard is changed, not the click.
    keys_.shift = true;
    CVAClient::GuiEvent click;
    GuiWindowActionBar::onActionButtonRight(bars_[0]->getButton(3), click);
    EXPECT_EQ(chat_.printed(), (std::vector<std::string>{"Green: Cleared action on button #4 in bar #1!"}));
    // The segment type is 7F (127), followed by 06 for six bytes of data: 02 for a single button,
    // 00 for the bar, 00 03 for the button and 00 00 for the empty action.
    EXPECT_EQ(actionBarPackages(), (std::vector<std::string>{actionBarHex("7F 06 02 00 00 03 00 00")}));
    GuiWindowActionBar::onActionButtonRight(bars_[0]->getButton(3), click);
    EXPECT_EQ(chat_.printed().size(), 1u) << "a second Shift+right click prints nothing";
    EXPECT_TRUE(actionBarPackages().empty()) << "and sends nothing";
    keys_.shift = false;
    bars_[0]->setActionFromServer(0, 42);
    GuiWindowActionBar::onActionButtonRight(bars_[0]->getButton(0), click);
    // In the game the chat's text goes out with the network's packages.
    std::string queued;
    // Gathers both ways the text may take, the network queue and the chat recorder, so the check
    // does not depend on which of them carried it.
    for (const Package& package : take_outgoing_packages_for_testing())
        queued += std::string(package.bytes.begin(), package.bytes.begin() + package.length);
    for (const std::string& text : chat_.sent())
        queued += text;
    EXPECT_NE(queued.find("/ask Scan Ship"), std::string::npos) << "a right click asks about the action";
}

TEST_F(GuiWindowActionBarTest, ResetActionsAsksFirst)
{
    ActionBarInGame inGame;
    settings_->openSettings(0);
    take_outgoing_packages_for_testing();
    chat_.clear();
    auto* reset = dynamic_cast<CVAClient::GuiWidgetButton*>(
        CVAClient::Gui::findWidget(settings_, "tabBar0FldOptionsBtnResetActions"));
    ASSERT_NE(reset, nullptr);
    CVAClient::GuiEvent click;
    // Called directly with the button found by name. At this point it may do no more than open the
    // question; the actions are cleared by the answer.
    GuiWindowActionSettings::onResetActions(reset, click);
    EXPECT_EQ(guitest::shownDialog(),
              "Are you sure, that you want to reset all actions in this bar? | Question | actionSettingsTest");
    ASSERT_NE(CVAClient::Gui::Dialog, nullptr);
    EXPECT_EQ(bars_[0]->getActionId(0), 42) << "nothing before the answer";
    // Answers the question by running the dialog's first callback. The button argument is null, so
    // that callback must not rely on it.
    CVAClient::Gui::Dialog->getOnButtonA()(nullptr, click);
    EXPECT_EQ(chat_.printed(), (std::vector<std::string>{"Green: Cleared all action buttons in bar #1!"}));
    // The whole bar goes out in one segment instead of ten. Its length is hexadecimal 16, or 22
    // bytes: 01 for a full bar, 00 for the bar and ten two-byte ids, 1 + 1 + 20.
    EXPECT_EQ(actionBarPackages(),
              (std::vector<std::string>{actionBarHex("7F 16 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")}));
    EXPECT_EQ(bars_[0]->getActionId(0), 0);
}

TEST_F(GuiWindowActionBarTest, HotkeyListDisablesTheModesOfOtherBars)
{
    settings_->openSettings(0);
    CVAClient::GuiWidgetListBox* hotkeys = settings_->getHotkeyList(0);
    ASSERT_NE(hotkeys, nullptr);
    // An entry's index in the list is the number of its mode: 1 is Normal, 2 is Ctrl and 6 is
    // CtrlShift. A bar's own mode stays open to it, those held by other bars are locked, and 4 is
    // free.
    EXPECT_TRUE(hotkeys->getItemByIndex(1)->isOwnEnabled()) << "Normal is bar 0's own";
    EXPECT_FALSE(hotkeys->getItemByIndex(2)->isOwnEnabled()) << "Ctrl is bar 1's";
    EXPECT_FALSE(hotkeys->getItemByIndex(6)->isOwnEnabled()) << "CtrlShift is bar 2's";
    EXPECT_TRUE(hotkeys->getItemByIndex(4)->isOwnEnabled());
    EXPECT_EQ(hotkeys->getSelectedIndex(), 1);
}

TEST_F(GuiWindowActionBarTest, ActionListItemsCarryTheirIdsAndColours)
{
    settings_->updateActionAll();
    CVAClient::GuiWidgetListBox* list = settings_->getActionList(2);
    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItemByIndex(0)->getText(), "(empty)");
    // The entry's text is just the prefix; the action's name is its value, and its id lies in
    // storage place 0. Code that looks for an action by the entry's text would not find the name
    // there.
    EXPECT_EQ(list->getItemByIndex(1)->getText(), "Act: ");
    EXPECT_EQ(list->getItemByIndex(1)->getValue(), "Scan Ship");
    EXPECT_EQ(list->getItemByIndex(2)->getText(), "Psi: ");
    EXPECT_EQ(list->getItemByIndex(2)->getStorage()->get<int>(0)->value, 43);
    // Refilling the settings lists also marks the five bars, which will refresh themselves in
    // their next frame.
    for (int index = 0; index < 5; ++index)
        EXPECT_TRUE(bars_[static_cast<std::size_t>(index)]->getActionsChanged()) << index;
}

TEST_F(GuiWindowActionBarTest, PickingAnActionAssignsItToTheSelectedButton)
{
    settings_->updateActionAll();
    settings_->openSettings(0);
    CVAClient::GuiWidgetListBox* buttons = settings_->getButtonList(0);
    // Selecting by index runs no callback, so the handler is called by hand below. It also moves
    // the blinking to the chosen button, which the later choice of an action then fills.
    buttons->selectByIndex(4);
    CVAClient::GuiEvent event;
    GuiWindowActionSettings::onButtonSelect(buttons, event);
    EXPECT_EQ(bars_[0]->getBlinkButton(), 4);
    CVAClient::GuiWidgetListBox* actions = settings_->getActionList(0);
    // Index 2 is Blink: "(empty)" comes first, then Scan Ship, because "Act" sorts before "Psi".
    actions->selectByIndex(2);
    chat_.clear();
    GuiWindowActionSettings::onActionSelect(actions, event);
    EXPECT_EQ(bars_[0]->getActionId(4), 43);
    EXPECT_EQ(chat_.printed(), (std::vector<std::string>{"Green: Assigned action 'Blink' on button #5 in bar #1!"}));
}

TEST_F(GuiWindowActionBarTest, LegacyBarsSitInTheBottomPanel)
{
    struct Row {
        int width, height, offset, bar, x, y;
    };
    // Neighbouring bars are 335 pixels apart: 17, 352, 687. A wider screen shifts them by half the
    // extra width, (1280 - 1024) / 2 = 128, so 17 becomes 145. The height follows the screen
    // height minus 199 plus the offset: 768 - 199 = 569, 1024 - 199 + 160 = 985, 704 - 199 = 505.
    const Row rows[] = {{1024, 768, 0, 0, 17, 569},
                        {1024, 768, 0, 1, 352, 569},
                        {1024, 768, 0, 2, 687, 569},
                        {1280, 1024, 160, 0, 145, 985},
                        {1024, 704, 0, 0, 17, 505}};
    // The panel offset is a global of the game screen, not of the fixture, so the test has to put
    // it back itself.
    const int savedOffset = GameScreen::panelOffset;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " bar " + std::to_string(row.bar));
        CVAClient::Gui::setSize(row.width, row.height);
        GameScreen::panelOffset = row.offset;
        GuiWindowActionBar* bar = bars_[static_cast<std::size_t>(row.bar)];
        bar->setLegacy(true);
        bar->placeLegacy();
        EXPECT_EQ(bar->getX(true), row.x);
        EXPECT_EQ(bar->getY(true), row.y);
    }
    GameScreen::panelOffset = savedOffset;
    const bool locked = bars_[0]->isLocked();
    bars_[0]->setLocked(!locked);
    EXPECT_EQ(bars_[0]->isLocked(), locked) << "the lock is ignored in the legacy display";
}

// --- The migration of a character's old slots ------------------------------------------------

// The launcher's selected character "Alba" with her old slot settings, the
// older HUD's slot names, and everything put back afterwards.
class ActionBarAlbaCharacter {
public:
    // The slot names are copied in the initializer list, before anything below can change them. A
    // constructor cannot assert, so whether the character was added is kept for ready(), which the
    // tests check first.
    ActionBarAlbaCharacter() : slotNames_(actionSlotNames)
    {
        ready_ = CVAClient::Configurator::addCharacter("Alba", "abcd1");
        CVAClient::Gui::Launcher->build();
        CVAClient::Gui::Launcher->setStoredCharacters({{"Alba", "abcd1"}});
        CVAClient::Gui::Launcher->selectCharacter("Alba");
    }
    ~ActionBarAlbaCharacter()
    {
        CVAClient::Configurator::removeCharacter("Alba");
        actionSlotNames = slotNames_;
        CVAClient::Launcher::destroy();
    }
    ActionBarAlbaCharacter(const ActionBarAlbaCharacter&) = delete;
    ActionBarAlbaCharacter& operator=(const ActionBarAlbaCharacter&) = delete;

    bool ready() const { return ready_; }
    // Returns the stored setting for one old slot of this character. These settings are separate
    // from actionSlotNames, the names in memory: the migration clears the latter and leaves the
    // former.
    static CVAClient::ConfigurationPropertyString* slot(std::uint32_t index)
    {
        return CVAClient::Configurator::characterActionProperty("Alba", index);
    }

private:
    std::array<std::string, actionSlotCount> slotNames_;
    bool ready_ = false;
};

TEST_F(GuiWindowActionBarTest, TheSelectedCharactersOldSlotsMoveIntoTheFirstBarOnce)
{
    ActionBarInGame inGame;
    ActionBarAlbaCharacter alba;
    ASSERT_TRUE(alba.ready());
    ASSERT_EQ(CVAClient::Gui::Launcher->characterName(), "Alba");
    catalogue_.add("Locker", 1, 3, 0, 0, 0, 46);
    ASSERT_NE(ActionBarAlbaCharacter::slot(0), nullptr);
    ActionBarAlbaCharacter::slot(0)->set("Locker");
    // Odd case and blanks at both ends, to show that the name still finds Scan Ship, with id 42.
    // The settings keep the text as it was typed.
    ActionBarAlbaCharacter::slot(2)->set(" scan SHIP ");
    // Index 10 is the first slot after the first bar's ten, so Blink must not appear among the
    // buttons migrated here.
    ActionBarAlbaCharacter::slot(10)->set("Blink");
    // Fills eleven names with marks, one more than the bar has buttons, so that it can be seen
    // exactly which of them the migration clears.
    for (std::size_t index = 0; index < 11; ++index)
        actionSlotNames[index] = "old" + std::to_string(index);

    // A reset opens the way for one more migration and empties the bar. The refresh further down
    // is what carries it out.
    bars_[0]->reset();
    take_outgoing_packages_for_testing();
    chat_.clear();
    bars_[0]->updateActionAll();
    EXPECT_EQ(chat_.printed(),
              (std::vector<std::string>{"Yellow: Migrating local action bar configuration into action bar #1...",
                                        "Green: Assigned action 'Locker' on button #1 in bar #1!",
                                        "Green: Assigned action 'Scan Ship' on button #3 in bar #1!",
                                        "Yellow: Migrated local action bar configuration into action bar #1!"}));
    // One segment per button filled: place 0 gets id 1, place 2 gets hexadecimal 2A, which is 42.
    // The buttons without an old slot send nothing.
    EXPECT_EQ(actionBarPackages(), (std::vector<std::string>{actionBarHex("7F 06 02 00 00 00 00 01"),
                                                             actionBarHex("7F 06 02 00 00 02 00 2A")}));
    EXPECT_EQ(bars_[0]->getActionId(0), 1);
    EXPECT_EQ(bars_[0]->getActionId(2), 42);
    for (std::size_t index = 0; index < 10; ++index)
        EXPECT_EQ(actionSlotNames[index], "") << index;
    EXPECT_EQ(actionSlotNames[10], "old10") << "the next bar's slots stay";
    EXPECT_EQ(ActionBarAlbaCharacter::slot(0)->get(), "Locker") << "the settings stay";
    EXPECT_EQ(ActionBarAlbaCharacter::slot(2)->get(), " scan SHIP ");

    // Empties the bar again, so that it would have room for a second migration. That none comes is
    // due to the missing reset, not to a full bar.
    bars_[0]->assignAll(0);
    take_outgoing_packages_for_testing();
    chat_.clear();
    bars_[0]->updateActionAll();
    EXPECT_TRUE(chat_.printed().empty()) << "a second run before the next reset does nothing";
    EXPECT_TRUE(actionBarPackages().empty());
    EXPECT_EQ(bars_[0]->getActionId(0), 0);
}

TEST_F(GuiWindowActionBarTest, NoMigrationIntoABarThatHoldsActions)
{
    ActionBarInGame inGame;
    ActionBarAlbaCharacter alba;
    ASSERT_TRUE(alba.ready());
    ActionBarAlbaCharacter::slot(0)->set("Blink");
    bars_[0]->reset();
    // A single action in the last place is enough to stop the migration, even though the button
    // that Blink would go to is free. What the server holds goes before old local settings.
    bars_[0]->setActionsFromServer({0, 0, 0, 0, 0, 0, 0, 0, 0, 42});
    chat_.clear();
    bars_[0]->updateActionAll();
    EXPECT_TRUE(chat_.printed().empty());
    EXPECT_EQ(bars_[0]->getActionId(0), 0);
}

// Polls until the condition holds, at most five seconds.
bool actionBarWaitUntil(const std::function<bool()>& condition)
{
    // Uses the steady clock, which a change of the system time does not move. The condition is
    // tried before the deadline is looked at, so one that already holds returns at once, and it
    // may run many times.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A connection to the fake game server as the connection loop makes it:
// logon, "#LO", running; and its end as the loop tears it down. The logon
// fields and states come back at the end.
class ActionBarConnection {
public:
    // Saves the global logon fields and states before pointing them at the fake server on this
    // machine. The server is held by reference and has to outlive this object, so tests declare it
    // first.
    explicit ActionBarConnection(testsupport::FakeGameServer& server)
        : server_(server), address_(logonServerAddress), port_(logonPort), user_(logonUserName),
          password_(logonPassword), connection_(connection_state), client_(clientState)
    {
        logonServerAddress = "127.0.0.1";
        logonPort = server.port();
        logonUserName = "Alba";
        logonPassword = "abcd1";
    }
    ~ActionBarConnection()
    {
        // The network threads end before the fields are put back, because they might still be
        // using them.
        finish_threads();
        network_reset_receive_activity_for_testing();
        disconnectRequested = false;
        logonServerAddress = address_;
        logonPort = port_;
        logonUserName = user_;
        logonPassword = password_;
        connection_state = connection_;
        clientState = client_;
    }
    ActionBarConnection(const ActionBarConnection&) = delete;
    ActionBarConnection& operator=(const ActionBarConnection&) = delete;

    // The nth login (1, 2, ...): connected, logged on and running.
    ::testing::AssertionResult login(std::size_t nth)
    {
        // Counted before the logon, so that waiting for one more segment means the one this logon
        // sends, not one left from an earlier connection.
        const std::size_t before = server_.segments().size();
        logon_to_server();
        // The first wait counts connections since the server started, so a second login on the
        // same server has to pass 2. With 1 it would be met at once by the old connection.
        if (!server_.waitForConnections(nth) || !server_.waitForSegments(before + 1))
            return ::testing::AssertionFailure() << "no logon reached the server";
        // The answer is handed to the client's handlers directly instead of travelling through the
        // fake server, so it has been handled when this call returns.
        testsupport::deliverSegments({testsupport::wire::segment(2, "#LO")});
        clientState = 4;
        if (!isInGame())
            return ::testing::AssertionFailure() << "not in the game";
        return ::testing::AssertionSuccess();
    }
    // The loop's end of a connection after its disconnect broadcast.
    static void tearDown()
    {
        // The order matters: with the threads finished first, nothing can change the states again
        // after they are set to those of a closed connection.
        finish_threads();
        network_reset_receive_activity_for_testing();
        connection_state = 0;
        clientState = 3;
        disconnectRequested = false;
    }

private:
    testsupport::FakeGameServer& server_;
    std::string address_;
    std::int32_t port_;
    std::string user_;
    std::string password_;
    std::int32_t connection_;
    std::int32_t client_;
};

// The character's old slots, a disconnect before the bars' first refresh in
// the game (the server dropped the connection, or the player asked for it)
// and a new login: the slots reach the server on the new connection.
TEST_F(GuiWindowActionBarTest, ADisconnectKeepsTheOldSlotsForTheNextLogin)
{
    ActionBarAlbaCharacter alba;
    ASSERT_TRUE(alba.ready());
    catalogue_.add("Locker", 1, 3, 0, 0, 0, 46);
    ActionBarAlbaCharacter::slot(0)->set("Locker");
    ActionBarAlbaCharacter::slot(2)->set("Scan Ship");
    enum class Road { Dropped, Asked };
    for (const Road road : {Road::Dropped, Road::Asked}) {
        SCOPED_TRACE(road == Road::Dropped ? "dropped by the server" : "asked by the player");
        // Set anew in each round, since the migration at the end of the round before has cleared
        // them.
        actionSlotNames[0] = "Locker";
        actionSlotNames[2] = "Scan Ship";
        // Out of the game a refresh leaves the slots alone.
        for (GuiWindowActionBar* bar : bars_)
            bar->reset();
        // The bars were just reset, so the migration would be due; being out of the game is what
        // holds it back.
        bars_[0]->updateActionAll();
        EXPECT_EQ(actionSlotNames[0], "Locker");

        // A new server per round makes its counts start again, which is why the rounds use
        // login(1) and login(2). It is declared before the connection and so outlives it.
        testsupport::FakeGameServer server;
        ActionBarConnection connection(server);
        ASSERT_TRUE(connection.login(1));
        if (road == Road::Dropped) {
            server.closeClient();
            // The loss is noticed by the network thread some time after the server closes, so the
            // test waits for it instead of checking at once.
            ASSERT_TRUE(actionBarWaitUntil([] { return network_lost(); }));
            // As the network error's popup leaves it: out of the game, then
            // its Disconnect button.
            connection_state = 0;
        }
        disconnectRequested = true;
        CVAClient::Gui::Event::doClientDisconnect();
        ActionBarConnection::tearDown();
        EXPECT_EQ(actionSlotNames[0], "Locker") << "nothing was sent, so nothing is forgotten";
        // The number of segments seen up to the end of the first connection. Reading from there on
        // leaves out what was sent before the second login.
        const std::size_t firstConnection = server.segments().size();

        ASSERT_TRUE(connection.login(2));
        chat_.clear();
        // The refresh that follows the action list in the game.
        bars_[0]->updateActionAll();
        EXPECT_EQ(chat_.printed(),
                  (std::vector<std::string>{"Yellow: Migrating local action bar configuration into action bar #1...",
                                            "Green: Assigned action 'Locker' on button #1 in bar #1!",
                                            "Green: Assigned action 'Scan Ship' on button #3 in bar #1!",
                                            "Yellow: Migrated local action bar configuration into action bar #1!"}));
        std::vector<std::string> sent;
        // Segments arrive on another thread, one after the other, so the list is built anew on
        // each try until both are there. Without clearing it, the first would be counted twice.
        const bool bothSent = actionBarWaitUntil([&] {
            sent.clear();
            const std::vector<testsupport::ReceivedSegment> segments = server.segments();
            for (std::size_t index = firstConnection; index < segments.size(); ++index)
                if (segments[index].type == 127)
                    sent.push_back(testsupport::wire::hex(segments[index].data));
            return sent.size() >= 2;
        });
        EXPECT_TRUE(bothSent);
        // The received data comes without type and length, so these are the bytes that follow "7F
        // 06" in the packages of the earlier tests.
        EXPECT_EQ(sent, (std::vector<std::string>{actionBarHex("02 00 00 00 00 01"), actionBarHex("02 00 00 02 00 2A")}));
        EXPECT_EQ(actionSlotNames[0], "");
    }
}

// --- The settings window's blinking, on a stepped clock --------------------------------------

class GuiWindowActionBarClockTest : public GuiWindowActionBarTest {
protected:
    void SetUp() override
    {
        // Before the bars exist: their blink clocks start on it.
        CVAClient::GuiProfiler::setClockForTesting([this] { return clockMicros_; });
        GuiWindowActionBarTest::SetUp();
    }
    // The clock this many milliseconds after the start, then one frame.
    void frameAt(int milliseconds)
    {
        // The time is counted from the start, not from the last call, and the clock is in
        // microseconds: frameAt(250) sets it to 5,250,000. Times therefore have to rise from call
        // to call.
        clockMicros_ = startMicros + std::int64_t{milliseconds} * 1000;
        frame(std::initializer_list<sf::Event>{});
    }

    static constexpr std::int64_t startMicros = 5'000'000;
    std::int64_t clockMicros_ = startMicros;
};

TEST_F(GuiWindowActionBarClockTest, TheSettingsButtonOpensTheWindowOnItsBarWhoseButtonBlinks)
{
    CVAClient::GuiEvent click;
    bars_[1]->getSettingsButton()->callOnButtonClick(click);
    EXPECT_TRUE(settings_->isVisible());
    EXPECT_EQ(settings_->getTitle(), "Action bar #2 settings");
    ASSERT_NE(settings_->getTabs()->getSelectedTab(), nullptr);
    EXPECT_EQ(settings_->getTabs()->getSelectedTab()->getName(), "tabBar1");
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        GuiWindowActionBar* bar = bars_[static_cast<std::size_t>(index)];
        EXPECT_TRUE(bar->areKeysForced());
        // Opening the settings shows the key labels on the bars that have a mode, but highlights
        // just the one being set and lets just that one blink.
        EXPECT_EQ(bar->isHighlighted(), index == 1);
        EXPECT_EQ(bar->getBlinkButton(), index == 1 ? 0 : -1);
    }
    std::vector<std::string> labels;
    for (int index = 0; index < 10; ++index)
        labels.push_back(bars_[1]->getKeyLabel(index));
    EXPECT_EQ(labels, (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C0"}));
    EXPECT_EQ(bars_[2]->getKeyLabel(2), "CS3");
    EXPECT_EQ(bars_[3]->getKeyLabel(0), "") << "no labels without a keyboard mode";

    // Button 0 holds an action: its overlay turns dark and back every 250 ms.
    const sf::Color dimmed(63, 63, 63, 160);
    auto overlay = [this] { return bars_[1]->getButton(0)->getTexturable()->getOverlay(); };
    EXPECT_EQ(overlay(), sf::Color::Transparent);
    struct Step {
        int milliseconds;
        bool dark;
    };
    // The phase is the time divided by 250, rounded down, and odd phases are dark: 249 gives 0,
    // 250 and 499 give 1, 500 and 740 give 2, 750 gives 3. The values on both sides of a change
    // catch a limit that is off by one.
    const Step steps[] = {{100, false}, {249, false}, {250, true}, {400, true}, {499, true},
                          {500, false}, {740, false}, {750, true}};
    for (const Step& step : steps) {
        frameAt(step.milliseconds);
        EXPECT_EQ(overlay(), step.dark ? dimmed : sf::Color::Transparent) << step.milliseconds << " ms";
    }
    EXPECT_EQ(bars_[0]->getButton(0)->getTexturable()->getOverlay(), sf::Color::Transparent)
        << "only the selected bar blinks";

    settings_->hide();
    for (GuiWindowActionBar* bar : bars_) {
        EXPECT_FALSE(bar->areKeysForced());
        EXPECT_FALSE(bar->areKeysShown());
        EXPECT_FALSE(bar->isHighlighted());
        EXPECT_EQ(bar->getBlinkButton(), -1);
    }
    EXPECT_EQ(overlay(), sf::Color::Transparent) << "hiding ends a dark phase";
    // Had the blinking gone on, 1250 and 1750 would be dark, being phases 5 and 7. The even ones
    // in between alone would not show it.
    for (int milliseconds : {1000, 1250, 1500, 1750}) {
        frameAt(milliseconds);
        EXPECT_EQ(overlay(), sf::Color::Transparent) << milliseconds << " ms";
    }
}

TEST_F(GuiWindowActionBarClockTest, AnEmptySelectedButtonBlinksItsBackground)
{
    settings_->updateActionAll();
    settings_->openSettings(0);
    CVAClient::GuiWidgetListBox* buttons = settings_->getButtonList(0);
    // Button 4 holds no action, so there is no icon to darken and the blinking has to show in the
    // button's background instead.
    buttons->selectByIndex(4);
    CVAClient::GuiEvent event;
    GuiWindowActionSettings::onButtonSelect(buttons, event);
    ASSERT_EQ(bars_[0]->getBlinkButton(), 4);
    CVAClient::GuiFeatureColorizable* colours = bars_[0]->getButton(4)->getColorizable();
    EXPECT_TRUE(colours->getBackgroundUseTheme());
    frameAt(250);
    EXPECT_FALSE(colours->getBackgroundUseTheme());
    EXPECT_EQ(colours->getBackground(), sf::Color(63, 63, 63, 255));
    frameAt(500);
    EXPECT_TRUE(colours->getBackgroundUseTheme());
    // Brings the button into a dark phase again on purpose, so that hiding the window has
    // something to undo.
    frameAt(750);
    settings_->hide();
    EXPECT_TRUE(colours->getBackgroundUseTheme()) << "hiding ends a dark phase";
}

// --- Save --------------------------------------------------------------------------------------

// Saves go to a folder of the test's own.
class GuiWindowActionSaveTest : public GuiWindowActionBarTest {
protected:
    void SetUp() override
    {
        GuiWindowActionBarTest::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
        CVAClient::Configurator::resetForTesting();
        // The key display is a class-wide value that the tests switch over, so TearDown needs the
        // old one to put it back.
        keyDisplay_ = GuiWindowAction::actionKeyDisplay;
        save_ = dynamic_cast<CVAClient::GuiWidgetButton*>(CVAClient::Gui::findWidget(settings_, "btnSave"));
    }
    void TearDown() override
    {
        ::chmod(configuration().c_str(), 0700);
        GuiWindowAction::setKeyDisplay(keyDisplay_);
        CVAClient::Configurator::resetForTesting();
        GuiWindowActionBarTest::TearDown();
    }
    // The folder that Save writes into. TearDown gives it full rights again first, because the
    // read-only test may have left it closed, and a temporary folder that cannot be written to
    // cannot be emptied.
    std::string configuration() const { return folder_ / "Configuration"; }
    // Save pressed; the line it printed.
    std::string pressSave()
    {
        chat_.clear();
        CVAClient::GuiEvent click;
        GuiWindowActionSettings::onSave(save_, click);
        const std::vector<std::string> printed = chat_.printed();
        // Exactly one line is expected. Any other number comes back as a count, so a failed
        // comparison shows that there were too many lines or none.
        return printed.size() == 1 ? printed.front() : "lines: " + std::to_string(printed.size());
    }

    testsupport::TempFolder folder_;
    CVAClient::GuiWidgetButton* save_ = nullptr;
    bool keyDisplay_ = false;
};

TEST_F(GuiWindowActionSaveTest, SaveSaysWhetherTheConfigurationWasWritten)
{
    ASSERT_NE(save_, nullptr);
    EXPECT_EQ(pressSave(), "Green: Configuration successfully saved!");
    EXPECT_TRUE(std::filesystem::is_regular_file(configuration() + "/actionbars.ini"));

    // A folder where the action bars' file goes: no one can replace it, root
    // neither.
    std::filesystem::remove(configuration() + "/actionbars.ini");
    // The folder is given content as well, so it cannot be swapped for a file the way an empty one
    // might be.
    std::filesystem::create_directories(configuration() + "/actionbars.ini/blocked");
    // Changes a value before saving, so that there is something new to write and the check
    // afterwards can tell the changed value from the old one.
    GuiWindowAction::setKeyDisplay(!keyDisplay_);
    EXPECT_EQ(pressSave(), "Red: Failed to save configuration!");
    EXPECT_EQ(GuiWindowAction::actionKeyDisplay, !keyDisplay_) << "the value stays in memory";
}

TEST_F(GuiWindowActionSaveTest, AReadOnlyConfigurationFolderFailsTheSave)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_NE(save_, nullptr);
    // The first save creates the folder, which must exist before its rights can be changed. It
    // also shows that the failure below comes from the rights alone.
    ASSERT_EQ(pressSave(), "Green: Configuration successfully saved!");
    // 0500 lets the owner read and enter the folder but not create or replace files in it.
    ASSERT_EQ(::chmod(configuration().c_str(), 0500), 0);
    GuiWindowAction::setKeyDisplay(!keyDisplay_);
    EXPECT_EQ(pressSave(), "Red: Failed to save configuration!");
    EXPECT_EQ(GuiWindowAction::actionKeyDisplay, !keyDisplay_) << "the value stays in memory";
}

// --- The server's road: segments through the real handlers --------------------------------------

// The bars with the icon strip "graphic_bufs_big" of 100 frames.
class GuiWindowActionServerRoad : public GuiWindowActionBarTest {
protected:
    // Runs before SetUp, so the icon strip is already there when the bars are built. strips_ is a
    // member and is therefore made before this body begins.
    GuiWindowActionServerRoad() { icons_ = guitest::HeadlessStrips::add("graphic_bufs_big", 100); }
    void TearDown() override
    {
        // The server's list is the game's own: freed here, with what the
        // action list bound to it.
        actionSlotBindings.fill(nullptr);
        actionSlotNames = slotNames_;
        // Has to come before the base tear-down, which clears the catalogue and with it
        // playerActions; the server's list would then be lost without being freed. It also means
        // that a test here must clear catalogue_ before it begins, as those records belong to
        // their unique_ptrs.
        free_records(playerActions);
        GuiWindowActionBarTest::TearDown();
    }
    // The segments, made by the wire helpers, handled as the game tick does.
    static void deliver(const std::vector<std::string>& segments) { testsupport::deliverSegments(segments); }
    // Wraps one line of the action list into a segment of type 38, with two 16-bit numbers before
    // the text. "START!" and "DONE!" mark the two ends of the list.
    static std::string actionListLine(const std::string& text)
    {
        namespace wire = testsupport::wire;
        return wire::segment(38, wire::u16(6) + wire::u16(0) + text);
    }
    // Empty frames, which let marks pass from the settings window to the bars. Two are needed for
    // an action list to reach the buttons.
    void frames(int count)
    {
        for (int index = 0; index < count; ++index)
            frame(std::initializer_list<sf::Event>{});
    }

    guitest::HeadlessStrips strips_;
    CVAClient::AssetImageStrip* icons_ = nullptr;
    std::array<std::string, actionSlotCount> slotNames_ = actionSlotNames;
};

TEST_F(GuiWindowActionServerRoad, TheServersActionsReachTheFirstBarAfterTheActionList)
{
    namespace wire = testsupport::wire;
    // The server's list replaces the catalogue; the fixture's records go first.
    catalogue_.clear();
    // Zeroes the 50 from the set-up, so that the 10 found later can only have come from the
    // delivered segment.
    skills.fill(0);
    setActionDescriptionForTesting("Locker", "Opens the locker.");
    // Sixty 16-bit values: the 10 for skill 0 and 59 zeros after it.
    std::string skillValues = wire::u16(10);
    for (int index = 1; index < 60; ++index)
        skillValues += wire::u16(0);
    // A leading 1 announces a full bar, followed by the bar's index and ten 16-bit ids, of which
    // the first is 1. The single-slot segment further down begins with 2 instead and adds the
    // button's index.
    std::string bar0 = wire::u8(1) + wire::u8(0) + wire::u16(1);
    for (int index = 1; index < 10; ++index)
        bar0 += wire::u16(0);
    deliver({wire::segment(31, wire::u8(0) + skillValues), wire::segment(81, bar0), actionListLine("START!"),
             actionListLine("DONE!")});
    EXPECT_EQ(skills[0], 10);
    // The id is stored as soon as the segment is handled, while the tooltip below still describes
    // Scan Ship. Code that compares the two has to allow for this gap until the refresh.
    EXPECT_EQ(bars_[0]->getActionId(0), 1);
    CVAClient::GuiWidgetButton* button = bars_[0]->getButton(0);
    EXPECT_NE(button->getTooltip()->getText().find("Scan Ship"), std::string::npos)
        << "the look waits for the refresh";

    frames(2);
    CVAClient::GuiFeatureTexturable* texture = button->getTexturable();
    EXPECT_EQ(texture->getStrip(), icons_);
    // The icon number of the action that id 1 stands for, taken from the strip of 100 frames added
    // in the constructor.
    EXPECT_EQ(texture->getCurrentFrame(), 46u);
    EXPECT_EQ(button->getTooltip()->getText(), "Hotkey: [1]\n\nAction: Locker\nDescription: Opens the locker.\n"
                                               "\n[MouseLeft] = Execute this action."
                                               "\n[MouseRight] = Ask computer about this action."
                                               "\n[Shift] + [MouseRight] = Remove action from this button."
                                               "\n Hold [Alt] = Show keys on all buttons.");
    EXPECT_TRUE(bars_[0]->isUsable(0)) << "usable at once";
    EXPECT_TRUE(button->isEnabled());
    // Its hotkey acts ("/Locker" is the client's own command, so nothing
    // goes to the server): the bar takes the key from the game.
    gameEvents_.clear();
    tap(sf::Keyboard::Num1);
    // Keys that no part of the interface takes end up in gameEvents_, so an empty list shows that
    // the bar used the stroke.
    EXPECT_TRUE(gameEvents_.empty());
    take_outgoing_packages_for_testing();

    // One slot from the server: the id at once, the look at the next action refresh.
    deliver({wire::segment(81, wire::u8(2) + wire::u8(0) + wire::u16(3) + wire::u16(1))});
    EXPECT_EQ(bars_[0]->getActionId(3), 1);
    // Two frames would be enough for a refresh, had one been asked for. That the old look stays
    // proves that a single slot from the server does not ask for it.
    frames(2);
    CVAClient::GuiWidgetButton* fourth = bars_[0]->getButton(3);
    EXPECT_EQ(fourth->getTooltip()->getText(), "Hotkey: [4]\n\n(empty)");
    EXPECT_EQ(fourth->getTexturable()->getStrip(), nullptr);
    GuiWindowAction::updateActions();
    frames(2);
    EXPECT_EQ(fourth->getTexturable()->getStrip(), icons_);
    EXPECT_EQ(fourth->getTexturable()->getCurrentFrame(), 46u);
    // Searching backwards from position 0 can match only at the very beginning, so this checks how
    // the tooltip starts and leaves the mouse hints after it open.
    EXPECT_EQ(fourth->getTooltip()->getText().rfind("Hotkey: [4]\n\nAction: Locker\n", 0), 0u)
        << fourth->getTooltip()->getText();
}

} // namespace
