// The game screen's window procedure without a display: hand-built events,
// an injected focus, mouse and Print Screen state, and a recorder of what it
// sends, runs and passes on.

#include "client/audio/audio_hooks.h"
#include "client/world/bolts.h"
#include "client/chat/chat_input_line.h"
#include "client/config/key_bindings.h"
#include "client/world/game_core.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_fps.h"
#include "client/gui/window/gui_window_performance.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/world_effects.h"
#include "client/stretch/window_backend.h"
#include "client/world/world.h"
#include "support/gui_events.h"
#include "support/outgoing_messages.h"
#include "support/text_log_lines.h"
#include "widget_probes.h"
#include "window_probes.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The split window, keeping what it was submitted.
struct KeysRecordingSplit : CVClient::GuiWindowSplit {
    using CVClient::GuiWindowSplit::GuiWindowSplit;
    void submit(int confirm) override
    {
        submitted.push_back(confirm);
        CVClient::GuiWindowSplit::submit(confirm);
    }
    std::vector<int> submitted;
};

using CVClient::GuiWindow;
using CVClient::GuiWindowManager;
using Key = sf::Keyboard::Key;
using testsupport::events::keyPressed;
using testsupport::events::keyReleased;

namespace events = testsupport::events;

// A root child that records what reaches it.
class RootProbe : public CVClient::GuiWidgetContainer {
public:
    void handleEvent(sf::Event event) override { events.push_back(event.type); }
    void update(float elapsed, CVClient::GuiMouseState* mouse, int parentX, int parentY) override
    {
        updates.push_back({elapsed, mouse, parentX, parentY});
    }
    struct Update {
        float elapsed;
        CVClient::GuiMouseState* mouse;
        int parentX;
        int parentY;
    };
    std::vector<sf::Event::EventType> events;
    std::vector<Update> updates;
};

class GameScreenKeys : public probes::WidgetFixture {
protected:
    void SetUp() override
    {
        probes::WidgetFixture::SetUp();
        backend = installFocusedFakeWindowBackend();
        auto& calls = ::GameScreenKeys::calls;
        // Messages to the server land in sent as they are queued.
        take_outgoing_packages_for_testing();
        calls.chatExecute = [this](const char* text) { sent.push_back(std::string("chat ") + text); };
        calls.keyCommand = [this](std::int32_t key) { sent.push_back("key " + std::to_string(key)); };
        calls.selectGroupKey = [this](std::int32_t key, bool shift) {
            return key == selectKey && shift == selectShift ? 1 : 0;
        };
        calls.recreateWindow = [this] { sent.push_back("recreate"); };
        calls.printScreenDown = [this] { return printScreen; };
        calls.newerInterfaceCaptures = [this] { return newerCaptures; };

        game_in_progress = 1;
        splash_screen = 0;
        dialogMode = 0;
        Hud::pendingNotice = 0;
        Hud::mouseState = {};
        Hud::mouseSampled = Hud::leftClick = Hud::rightClick = 0;
        target_id = attack_target_id = requested_target_id = 0;
        attack_request_ship = attack_request_delay = 0;
        pending_target_action = pending_target_param1 = pending_target_param2 = 0;
        targeting_mode = pending_group_target = 0;
        selectedContainer = 0;
        label_toggle = 0;
        text_log_display_size = 1;
        CVClient::top_aggro_ship = 0;
        GameScreen::scrollOlderRequest = GameScreen::scrollNewerRequest = 0;
        chatInputClear();
        chat_typing = 0;
        CVAClient::chatInputLine().inputState = 0;
        CVAClient::chatInputLine().historyIndex = 7;
        reset_ship_table_for_testing();
        savedBindings = {CVAClient::Configurator::actionKey(31, false), CVAClient::Configurator::actionKey(32, false)};
        CVAClient::Configurator::setActionKey(31, Key::F2);
        CVAClient::Configurator::setActionKey(32, Key::F3);

        manager = new GuiWindowManager(root);
        root->addChild(manager);
        widgetRegistry->windowManager = manager;
        for (const char* name : {"locker_window", "shop", "combine", "salvage", "trade", "train", "fabricate",
                                 "conduit_select", "weap_cond", "sys_cond", "enchant", "upgrade", "editor_item"})
            addWindow(name);
        split = new KeysRecordingSplit(nullptr, manager, root);
        widgetRegistry->add(split, "split_pile");
    }
    void TearDown() override
    {
        CVAClient::Configurator::setActionKey(31, savedBindings[0]);
        CVAClient::Configurator::setActionKey(32, savedBindings[1]);
        ::GameScreenKeys::calls = {};
        setWindowBackend(nullptr);
        CVAClient::Current::focus = CVAClient::Current::hover = CVAClient::Current::active = nullptr;
        chat_typing = 0;
        game_in_progress = 0;
        splash_screen = 1;
        dialogMode = 0;
        probes::WidgetFixture::TearDown();
    }

    GuiWindow* addWindow(const char* name)
    {
        auto* window = new GuiWindow(nullptr, 10, 10, 100, 100, false, manager, root);
        widgetRegistry->add(window, name);
        windows[name] = window;
        return window;
    }
    void openWindow(const char* name) { windows.at(name)->open(); }
    void send(sf::Event event, float seconds = 0.25f) { handle_window_event(event, seconds); }
    void openChat(const char* text)
    {
        chat_typing = 1;
        auto& input = CVAClient::chatInputLine();
        input.inputState = 1;
        std::strcpy(input.line.data(), text);
        input.cursor = static_cast<int>(std::strlen(text));
    }

    FakeWindowBackend* backend = nullptr;
    GuiWindowManager* manager = nullptr;
    KeysRecordingSplit* split = nullptr;
    std::map<std::string, GuiWindow*> windows;
    testsupport::SentLog sent;
    bool printScreen = false;
    bool newerCaptures = false;
    std::int32_t selectKey = -2;
    bool selectShift = false;
    std::array<std::int32_t, 2> savedBindings{};
};

// --- Escape -------------------------------------------------------------------------------------

// Every Escape closes the six windows of a trade with the server together,
// whatever its branch did: the dialog goes, the combining ends, the open
// trade is cancelled, the split prompt is submitted empty and the exchange
// is over.
TEST_F(GameScreenKeys, EscapeCancelsTheDialogAndClosesTheSixTradingWindows)
{
    dialogMode = 19;
    const std::vector<std::string> names = {"locker_window", "shop", "combine", "salvage", "trade", "train"};
    for (const std::string& name : names)
        openWindow(name.c_str());
    split->open();
    selectedContainer = 4;
    item_exchange_mode = 4;
    send(keyPressed(Key::Escape));
    EXPECT_EQ(sent, (std::vector<std::string>{"input #GEN|LIST|CANCEL", "input #CLOSECOMBINE", "input /CANCEL"}));
    EXPECT_EQ(dialogMode, 0);
    EXPECT_EQ(selectedContainer, 0);
    EXPECT_EQ(split->submitted, std::vector<int>{0});
    EXPECT_EQ(item_exchange_mode, 0);
    // The root's update at the end of the event ran the manager's close queue.
    for (const std::string& name : names)
        EXPECT_FALSE(manager->isOpen(windows.at(name)->windowId)) << name;
    EXPECT_FALSE(manager->isOpen(split->windowId));

    // Held down, the repeats find nothing more to close: the combining is
    // ended again, the trade is not cancelled twice.
    sent.clear();
    send(keyPressed(Key::Escape));
    EXPECT_EQ(sent, std::vector<std::string>{"input #CLOSECOMBINE"});
    EXPECT_EQ(split->submitted, std::vector<int>{0});
}

// The locker and Train open: one Escape closes both, and the locker's
// exchange is over. Windows outside the six (the fabrication menu, the item
// editor) are their own Close's to close.
TEST_F(GameScreenKeys, OneEscapeClosesTheLockerAndTrainTogether)
{
    for (const char* name : {"locker_window", "train", "fabricate", "editor_item"})
        openWindow(name);
    item_exchange_mode = 1;
    send(keyPressed(Key::Escape));
    EXPECT_FALSE(manager->isOpen(windows.at("locker_window")->windowId));
    EXPECT_FALSE(manager->isOpen(windows.at("train")->windowId));
    EXPECT_EQ(item_exchange_mode, 0);
    EXPECT_EQ(sent, std::vector<std::string>{"input #CLOSECOMBINE"});
    EXPECT_TRUE(manager->isOpen(windows.at("fabricate")->windowId));
    EXPECT_TRUE(manager->isOpen(windows.at("editor_item")->windowId));
}

TEST_F(GameScreenKeys, EscapeTellsTheServerOfATradeOnlyWhenItsWindowIsOpen)
{
    send(keyPressed(Key::Escape));
    EXPECT_EQ(sent, std::vector<std::string>{"input #CLOSECOMBINE"});
    EXPECT_TRUE(split->submitted.empty());
}

struct EscapeCase {
    const char* name;
    std::int32_t dialog;
    std::int32_t notice;
    std::int32_t target;
    std::int32_t action;
    std::int32_t attackTarget;
    bool chatOpen;
    std::vector<std::string> sent;
};

class GameScreenEscape : public GameScreenKeys, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(GameScreenEscape, TakesOneBranch)
{
    const EscapeCase& row = GetParam();
    dialogMode = row.dialog;
    Hud::pendingNotice = row.notice;
    target_id = row.target;
    pending_target_action = row.action;
    targeting_mode = row.action;
    pending_group_target = row.action;
    attack_target_id = row.attackTarget;
    if (row.chatOpen)
        openChat("hello");
    send(keyPressed(Key::Escape));
    std::vector<std::string> expected = row.sent;
    expected.push_back("input #CLOSECOMBINE");
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(dialogMode, 0);
    // A branch taken leaves the later ones' states alone.
    EXPECT_EQ(Hud::pendingNotice, row.dialog > 0 ? row.notice : 0);
    if (row.dialog == 0 && row.notice == 0) {
        EXPECT_EQ((std::vector<int>{pending_target_action, targeting_mode, pending_group_target}),
                  (std::vector<int>{0, 0, 0}));
    }
    const bool chatClosed = row.dialog == 0 && row.notice == 0 && row.target == 0 && row.action == 0 &&
                            row.attackTarget == 0;
    EXPECT_EQ(isChatLineOpen(), row.chatOpen && !chatClosed);
    if (row.chatOpen && chatClosed) {
        EXPECT_EQ(CVAClient::chatInputLine().line[0], '\0');
        EXPECT_EQ(CVAClient::chatInputLine().cursor, 0);
        EXPECT_EQ(CVAClient::chatInputLine().inputState, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Branches, GameScreenEscape,
    ::testing::Values(EscapeCase{"Mode30", 30, 1, 5, 0, 0, false, {"input #GEN|LIST|CANCEL"}},
                      EscapeCase{"Mode26", 26, 0, 5, 0, 0, false, {}},
                      EscapeCase{"Mode99", 99, 0, 0, 0, 0, true, {}},
                      EscapeCase{"Notice", 0, 3, 5, 0, 0, false, {}},
                      EscapeCase{"Target", 0, 0, 5, 0, 7, true, {"target 0,0"}},
                      EscapeCase{"TargetingState", 0, 0, 0, 2, 0, false, {"target 0,0"}},
                      EscapeCase{"SecondTarget", 0, 0, 0, 0, 7, true, {"target 0,1"}},
                      EscapeCase{"ChatLine", 0, 0, 0, 0, 0, true, {}},
                      EscapeCase{"Nothing", 0, 0, 0, 0, 0, false, {}}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST_F(GameScreenKeys, EscapeWithoutItsWindowsOrRegistryStillSendsItsTexts)
{
    widgetRegistry->remove("split_pile", false);
    for (const char* name : {"locker_window", "shop", "combine", "salvage", "trade", "train"})
        widgetRegistry->remove(name, false);
    send(keyPressed(Key::Escape));
    delete widgetRegistry;
    widgetRegistry = nullptr;
    dialogMode = 19;
    send(keyPressed(Key::Escape));
    // A trade without its window is cancelled as its Cancel without one
    // would cancel it.
    EXPECT_EQ(sent, (std::vector<std::string>{"input #CLOSECOMBINE", "input /CANCEL", "input #GEN|LIST|CANCEL",
                                              "input #CLOSECOMBINE", "input /CANCEL"}));
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
}

TEST_F(GameScreenKeys, EscapeOnlyInAGameWithoutSplash)
{
    dialogMode = 19;
    splash_screen = 1;
    send(keyPressed(Key::Escape));
    game_in_progress = 0;
    splash_screen = 0;
    send(keyPressed(Key::Escape));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dialogMode, 19);
}

// A headless host for the newer interface.
class HeadlessHost final : public CVAClient::GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

// Escape pressed and released through the newer interface and then the game
// screen, as the frame gives them: the press runs the game screen's Escape
// chain, and the release opens the main menu whatever the press closed.
enum class Open {
    Nothing, TrainWindow, SalvageWindow, SplitWindow, ChatLine, Dialog, Target, ItemSelection, OlderTextField,
    Fabricate, Conduit, WeaponConduit, SystemConduit, Enchant, Upgrade, ItemEditor
};

struct EscapeReleaseCase {
    const char* name;
    Open open;
    // The window opened is none of Escape's: it stays open.
    const char* stays = nullptr;
};

class GameScreenEscapeRelease : public GameScreenKeys, public ::testing::WithParamInterface<EscapeReleaseCase> {
protected:
    void SetUp() override
    {
        GameScreenKeys::SetUp();
        ::GameScreenKeys::calls.newerInterfaceCaptures = nullptr;
        CVAClient::Gui::initialize(host_);
        CVAClient::Gui::setGameHandler([] { return true; },
                                       [](const float& seconds, sf::Event& event) { handle_window_event(event, seconds); });
        CVAClient::Gui::MenuMain->build();
    }
    void TearDown() override
    {
        CVAClient::Gui::setGameHandler({}, {});
        CVAClient::Gui::shutdown();
        GameScreenKeys::TearDown();
    }
    void frame(const sf::Event& event)
    {
        CVAClient::Gui::beginFrame();
        CVAClient::Gui::events().emplace_back(event);
        CVAClient::Gui::processEvents(0.016f);
        CVAClient::Gui::execute(0.016f);
    }
    bool menuShown() const { return CVAClient::Current::modal == CVAClient::Gui::MenuMain; }

    HeadlessHost host_;
};

TEST_P(GameScreenEscapeRelease, OneEscapeClosesWhatItClosesAndOpensTheMainMenu)
{
    const EscapeReleaseCase& row = GetParam();
    ASSERT_NE(CVAClient::Gui::MenuMain, nullptr);
    switch (row.open) {
    case Open::Nothing: break;
    case Open::TrainWindow: openWindow("train"); break;
    case Open::SalvageWindow: openWindow("salvage"); break;
    case Open::SplitWindow: split->open(); break;
    case Open::ChatLine: openChat("hello"); break;
    case Open::Dialog: dialogMode = 1; break;
    case Open::Target: target_id = 5; break;
    case Open::ItemSelection: selectedContainer = 3; break;
    case Open::Fabricate: openWindow("fabricate"); break;
    case Open::Conduit: openWindow("conduit_select"); break;
    case Open::WeaponConduit: openWindow("weap_cond"); break;
    case Open::SystemConduit: openWindow("sys_cond"); break;
    case Open::Enchant: openWindow("enchant"); break;
    case Open::Upgrade: openWindow("upgrade"); break;
    case Open::ItemEditor: openWindow("editor_item"); break;
    case Open::OlderTextField: {
        auto* field = new CVClient::GuiWidgetInputText(nullptr, nullptr, 0, 0, 50, false, nullptr);
        root->addChild(field);
        CVClient::GuiMouseState press;
        press.x = press.y = 5;
        press.leftEvent = 1;
        field->update(0.0f, &press, 0, 0);
        ASSERT_TRUE(CVClient::GuiWidgetInputText::hasKeyboard());
        break;
    }
    }
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::Escape));
    EXPECT_TRUE(menuShown());
    for (const auto& [name, window] : windows)
        EXPECT_EQ(manager->isOpen(window->windowId), row.stays != nullptr && name == row.stays) << name;
    EXPECT_FALSE(isChatLineOpen());
    EXPECT_EQ(dialogMode, 0);
    if (row.open == Open::Target) {
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], "target 0,0");
    }

    // The next Escape goes to the menu, which closes; the game screen's
    // chain sees none of it (a target the server has not yet dropped is
    // not asked for again).
    const std::size_t sentBefore = sent.size();
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::Escape));
    EXPECT_EQ(CVAClient::Current::modal, nullptr);
    EXPECT_FALSE(CVAClient::Gui::MenuMain->isVisible());
    EXPECT_EQ(sent.size(), sentBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, GameScreenEscapeRelease,
    ::testing::Values(EscapeReleaseCase{"Nothing", Open::Nothing},
                      EscapeReleaseCase{"TrainWindow", Open::TrainWindow},
                      EscapeReleaseCase{"SalvageWindow", Open::SalvageWindow},
                      EscapeReleaseCase{"SplitWindow", Open::SplitWindow},
                      EscapeReleaseCase{"ChatLine", Open::ChatLine},
                      EscapeReleaseCase{"Dialog", Open::Dialog},
                      EscapeReleaseCase{"Target", Open::Target},
                      EscapeReleaseCase{"ItemSelection", Open::ItemSelection},
                      EscapeReleaseCase{"OlderTextField", Open::OlderTextField},
                      EscapeReleaseCase{"Fabricate", Open::Fabricate, "fabricate"},
                      EscapeReleaseCase{"Conduit", Open::Conduit, "conduit_select"},
                      EscapeReleaseCase{"WeaponConduit", Open::WeaponConduit, "weap_cond"},
                      EscapeReleaseCase{"SystemConduit", Open::SystemConduit, "sys_cond"},
                      EscapeReleaseCase{"Enchant", Open::Enchant, "enchant"},
                      EscapeReleaseCase{"Upgrade", Open::Upgrade, "upgrade"},
                      EscapeReleaseCase{"ItemEditor", Open::ItemEditor, "editor_item"}),
    [](const ::testing::TestParamInfo<EscapeReleaseCase>& info) { return std::string(info.param.name); });

// Escape held down repeats its press: windows of the six that open while it
// is down close together at the next repeat, a target is dropped, and its
// release brings the main menu. The next Escape closes the menu.
TEST_F(GameScreenEscapeRelease, EscapeHeldDownWhileWindowsOpenAndClose)
{
    openWindow("locker_window");
    target_id = 5;
    frame(keyPressed(Key::Escape));
    EXPECT_FALSE(manager->isOpen(windows.at("locker_window")->windowId));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "target 0,0");
    frame(keyPressed(Key::Escape));
    frame(keyPressed(Key::Escape));
    openWindow("salvage");
    openWindow("train");
    split->open();
    frame(keyPressed(Key::Escape));
    EXPECT_FALSE(manager->isOpen(windows.at("salvage")->windowId));
    EXPECT_FALSE(manager->isOpen(windows.at("train")->windowId));
    EXPECT_FALSE(manager->isOpen(split->windowId));
    EXPECT_FALSE(menuShown()) << "the menu waits for the release";
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::Escape));
    EXPECT_TRUE(menuShown());
    // The menu holds the keys: a letter the menu has no shortcut for
    // reaches neither the menu nor the game.
    frame(keyPressed(Key::B));
    frame(keyReleased(Key::B));
    EXPECT_TRUE(menuShown());
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::Escape));
    EXPECT_EQ(CVAClient::Current::modal, nullptr);
}

// Return over the active calculator is its Equals key: no chat line opens,
// and the keys typed after it stay the calculator's. Once the chat line is
// open (Return with the calculator put away, then shown again), what is
// typed reaches the line, not the calculator.
TEST_F(GameScreenEscapeRelease, ReturnOverTheCalculatorOpensNoChatLine)
{
    CVAClient::GuiWindow* calculator = CVAClient::Gui::Calculator;
    ASSERT_NE(calculator, nullptr);
    calculator->build();
    calculator->showInFront();
    ASSERT_EQ(CVAClient::Current::active, calculator);
    ::game_running = 1;
    const auto typed = [this](Key key, std::uint32_t character) {
        frame(keyPressed(key));
        frame(events::text(character));
        frame(keyReleased(key));
    };
    typed(Key::Enter, '\r');
    EXPECT_FALSE(isChatLineOpen()) << "Return over the calculator opened the chat line";
    typed(Key::Num5, '5');
    typed(Key::S, 's');
    EXPECT_EQ(CVAClient::Gui::Calculator->getInput()->getText(), "5sqrt");
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "");

    calculator->hide();
    typed(Key::Enter, '\r');
    ASSERT_TRUE(isChatLineOpen()) << "Return without the calculator opened no chat line";
    calculator->showInFront();
    typed(Key::Num5, '5');
    typed(Key::S, 's');
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "5s");
    EXPECT_EQ(CVAClient::Gui::Calculator->getInput()->getText(), "5sqrt");
    ::game_running = 0;
}

// Ctrl+Shift+H over an open chat line puts the newer interface away and
// brings it back: the Backspace that Control with H types is the hot key's
// and takes no letter off the line, where the Backspace key still does.
TEST_F(GameScreenEscapeRelease, TheHotKeyOverAnOpenChatLineKeepsItsLetters)
{
    ::game_running = 1;
    const auto typed = [this](Key key, std::uint32_t character, events::Modifiers modifiers = {}) {
        frame(keyPressed(key, modifiers));
        frame(events::text(character));
        frame(keyReleased(key, modifiers));
    };
    typed(Key::Enter, '\r');
    ASSERT_TRUE(isChatLineOpen());
    for (const auto& [key, character] : {std::pair{Key::H, 'h'}, {Key::E, 'e'}, {Key::Y, 'y'}})
        typed(key, static_cast<std::uint32_t>(character));
    for (int press = 0; press < 4; ++press)
        typed(Key::H, 8, {true, true, false});
    EXPECT_TRUE(CVAClient::Gui::interfaceVisible) << "four presses of the hot key left the interface away";
    EXPECT_TRUE(isChatLineOpen());
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "hey");
    typed(Key::BackSpace, 8);
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "he");
    ::game_running = 0;
}

// An older text field clicked, "Zed" typed, Return: the Return ends the
// field's input and opens no chat line, so the letters typed next are no
// chat. Only a later Return opens the line, and what is typed then is.
TEST_F(GameScreenEscapeRelease, TheReturnThatEndsAnOlderFieldsInputOpensNoChatLine)
{
    auto* field = new CVClient::GuiWidgetInputText(nullptr, nullptr, 20, 20, 50, false, nullptr);
    root->addChild(field);
    ::game_running = 1;
    const auto typed = [this](Key key, std::uint32_t character) {
        frame(keyPressed(key));
        frame(events::text(character));
        frame(keyReleased(key));
    };
    backend->mouse = {30, 25};
    frame(events::press(30, 25));
    frame(events::release(30, 25));
    ASSERT_TRUE(CVClient::GuiWidgetInputText::hasKeyboard()) << "the click gave the field no keys";
    typed(Key::Z, 'Z');
    typed(Key::E, 'e');
    typed(Key::D, 'd');
    typed(Key::Enter, '\r');
    EXPECT_EQ(field->getText(), "Zed");
    EXPECT_FALSE(CVClient::GuiWidgetInputText::hasKeyboard()) << "Return left the field the keys";
    EXPECT_FALSE(isChatLineOpen()) << "the Return that ended the field's input opened the chat line";
    typed(Key::Q, 'q');
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "");

    typed(Key::Enter, '\r');
    ASSERT_TRUE(isChatLineOpen()) << "a later Return opened no chat line";
    typed(Key::H, 'h');
    typed(Key::I, 'i');
    EXPECT_EQ(std::string(CVAClient::chatInputLine().line.data()), "hi");
    EXPECT_EQ(field->getText(), "Zed");
    ::game_running = 0;
}

// The split's amount field holds the keys while the split waits: the
// Return that ends its input confirms the split, and opens no chat line.
TEST_F(GameScreenEscapeRelease, TheReturnThatEndsTheSplitAmountConfirmsTheSplit)
{
    ::game_running = 1;
    split->show(1, 2, 3, 4, 5, 6, 10);
    ASSERT_TRUE(CVClient::GuiWidgetInputText::hasKeyboard());
    ASSERT_TRUE(isSplitPromptOpen());
    frame(keyPressed(Key::Enter));
    frame(events::text('\r'));
    frame(keyReleased(Key::Enter));
    EXPECT_EQ(split->submitted, std::vector<int>{1});
    EXPECT_FALSE(isSplitPromptOpen());
    EXPECT_FALSE(isChatLineOpen());
    ::game_running = 0;
}

// Return and Escape in the frame whose Ctrl+Shift+P shows the performance
// window: the window, which activates itself when shown, holds the Return
// from its showing on (no chat line opens), and Escape's release brings the
// main menu over it.
TEST_F(GameScreenEscapeRelease, ReturnAndEscapeInTheFrameThatOpensAWindow)
{
    ::game_running = 1;
    ASSERT_NE(CVAClient::Gui::Performance, nullptr);
    CVAClient::Gui::Performance->build();
    const events::Modifiers ctrlShift{true, true, false};
    CVAClient::Gui::beginFrame();
    for (const sf::Event& event : {keyPressed(Key::P, ctrlShift), keyReleased(Key::P, ctrlShift),
                                   keyPressed(Key::Enter), events::text('\r'), keyReleased(Key::Enter),
                                   keyPressed(Key::Escape), keyReleased(Key::Escape)})
        CVAClient::Gui::events().emplace_back(event);
    CVAClient::Gui::processEvents(0.016f);
    CVAClient::Gui::execute(0.016f);
    EXPECT_TRUE(CVAClient::Gui::Performance->isVisible());
    EXPECT_FALSE(isChatLineOpen()) << "Return over the window just shown opened the chat line";
    EXPECT_TRUE(menuShown());
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::Escape));
    EXPECT_EQ(CVAClient::Current::modal, nullptr);
    ::game_running = 0;
}

// One frame may hold several key strokes (a busy machine draws few frames):
// each Escape acts as it would in a frame of its own. Two Escapes open the
// menu and close it again, a third opens it again; two over the open menu
// close it and open it again; C after the opening Escape closes it, a key
// the menu has no shortcut for leaves it open. Only a press that comes
// while no menu is open reaches the game screen's Escape chain (a target the
// server has not dropped yet is asked for again by each such press).
TEST_F(GameScreenEscapeRelease, EveryEscapeOfAFrameActsOnTheMainMenu)
{
    struct Row {
        const char* name;
        bool openBefore;
        std::vector<Key> keys;
        bool openAfter;
        long untargets;
    };
    const Row rows[] = {
        {"two Escapes", false, {Key::Escape, Key::Escape}, false, 1},
        {"three Escapes", false, {Key::Escape, Key::Escape, Key::Escape}, true, 2},
        {"two Escapes over the open menu", true, {Key::Escape, Key::Escape}, true, 1},
        {"Escape then C", false, {Key::Escape, Key::C}, false, 1},
        {"Escape then B", false, {Key::Escape, Key::B}, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.openBefore) {
            frame(keyPressed(Key::Escape));
            frame(keyReleased(Key::Escape));
            ASSERT_TRUE(menuShown());
        }
        target_id = 5;
        sent.clear();
        CVAClient::Gui::beginFrame();
        for (const Key key : row.keys) {
            CVAClient::Gui::events().emplace_back(keyPressed(key));
            CVAClient::Gui::events().emplace_back(keyReleased(key));
        }
        CVAClient::Gui::processEvents(0.016f);
        CVAClient::Gui::execute(0.016f);
        EXPECT_EQ(menuShown(), row.openAfter);
        EXPECT_EQ(CVAClient::Gui::MenuMain->isVisible(), row.openAfter);
        const std::vector<std::string>& lines = sent.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("target 0,0")), row.untargets);
        target_id = 0;

        // The next frame's Escape turns the menu round once more.
        frame(keyPressed(Key::Escape));
        frame(keyReleased(Key::Escape));
        EXPECT_EQ(menuShown(), !row.openAfter);
        if (menuShown()) {
            frame(keyPressed(Key::Escape));
            frame(keyReleased(Key::Escape));
        }
        ASSERT_FALSE(menuShown());
    }
}

// Another key's release between Escape's press and its own leaves the
// menu to Escape's release.
TEST_F(GameScreenEscapeRelease, AnotherKeysReleaseInBetweenLeavesTheMenuToEscapesRelease)
{
    openWindow("train");
    frame(keyPressed(Key::Escape));
    frame(keyReleased(Key::LShift));
    EXPECT_FALSE(menuShown());
    frame(keyReleased(Key::Escape));
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(manager->isOpen(windows.at("train")->windowId));
}

// --- Key rows -----------------------------------------------------------------------------------

TEST_F(GameScreenKeys, ChatHeightStepsThroughItsThreeSizes)
{
    std::vector<int> sizes;
    for (int i = 0; i < 3; ++i) {
        send(keyPressed(Key::F2));
        sizes.push_back(text_log_display_size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{2, 0, 1}));
    text_log_display_size = 7;
    send(keyPressed(Key::F2));
    EXPECT_EQ(text_log_display_size, 0);
}

TEST_F(GameScreenKeys, UnboundActionsMatchNoUnknownKey)
{
    CVAClient::Configurator::setActionKey(31, -1);
    CVAClient::Configurator::setActionKey(32, -1);
    send(keyPressed(-1));
    send(keyPressed(Key::KeyCount)); // past every real key
    EXPECT_EQ(text_log_display_size, 1);
    EXPECT_FALSE(GameScreen::menuSlideFlag);
}

TEST_F(GameScreenKeys, TogglePanelSlidesTheBottomPanelInAGame)
{
    send(keyPressed(Key::F3)); // no panel yet: skipped
    auto* panel = new CVClient::GuiWidgetContainerAnimate(0, 600, root);
    root->addChild(panel);
    widgetRegistry->add(panel, "bottom_panel");
    panel->atRest = 1;
    GameScreen::menuSlideFlag = false;
    send(keyPressed(Key::F3));
    EXPECT_TRUE(GameScreen::menuSlideFlag);
    game_in_progress = 0;
    panel->atRest = 1;
    send(keyPressed(Key::F3));
    EXPECT_TRUE(GameScreen::menuSlideFlag);
    GameScreen::menuSlideFlag = false;
    GameScreen::menuSlideState = 0;
}

TEST_F(GameScreenKeys, TheOverlayCounterFollowsAltAndShift)
{
    std::vector<int> counts;
    for (const sf::Event& event :
         {keyPressed(Key::LAlt, {.alt = true}), keyPressed(Key::LShift, {.shift = true, .alt = true}),
          keyReleased(Key::LAlt, {.shift = true}), keyReleased(Key::RAlt), keyReleased(Key::LAlt), keyReleased(Key::RAlt)}) {
        send(event);
        counts.push_back(label_toggle);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 1, 0, 0}));
    // The Alt release with Shift held went on to the key commands.
    EXPECT_EQ(sent, std::vector<std::string>{"key " + std::to_string(Key::LAlt)});
}

TEST_F(GameScreenKeys, AnAltReleaseGoesNoFurther)
{
    auto* probe = new RootProbe();
    root->addChild(probe);
    send(keyReleased(Key::RAlt));
    send(keyReleased(Key::X));
    EXPECT_EQ(probe->events, std::vector<sf::Event::EventType>{sf::Event::KeyReleased});
}

TEST_F(GameScreenKeys, ReleasedKeysGoToTheKeyCommandsUnlessTheInputIsBusy)
{
    send(keyReleased(Key::Q));
    dialogMode = 26;
    send(keyReleased(Key::Q));
    dialogMode = 0;
    split->open();
    send(keyReleased(Key::Q));
    split->close();
    manager->update(0.0f, nullptr, 0, 0);
    openChat("");
    send(keyReleased(Key::Q));
    EXPECT_EQ(sent, std::vector<std::string>{"key " + std::to_string(Key::Q)});
}

TEST_F(GameScreenKeys, HistoryRecallCopiesTheRowAndMovesTheIndex)
{
    auto& input = CVAClient::chatInputLine();
    std::strcpy(input.history[7].data(), "newest line");
    std::strcpy(input.history[6].data(), "older");
    input.inputState = 4;
    send(keyPressed(Key::PageUp, {.shift = true}));
    EXPECT_STREQ(input.line.data(), "newest line");
    EXPECT_EQ(input.historyIndex, 6);
    EXPECT_EQ(input.cursor, 11);
    EXPECT_EQ(input.inputState, 2);
    EXPECT_EQ((std::vector<int>{GameScreen::scrollOlderRequest, GameScreen::scrollNewerRequest}),
              (std::vector<int>{1, 0}));
    send(keyPressed(Key::PageUp, {.shift = true}));
    EXPECT_STREQ(input.line.data(), "older");
    EXPECT_EQ(input.cursor, 5);

    input.historyIndex = 7;
    send(keyPressed(Key::PageDown, {.shift = true}));
    EXPECT_STREQ(input.line.data(), "newest line");
    EXPECT_EQ(input.historyIndex, 7);
    EXPECT_EQ((std::vector<int>{GameScreen::scrollOlderRequest, GameScreen::scrollNewerRequest}),
              (std::vector<int>{0, 1}));
}

TEST_F(GameScreenKeys, PlainPageKeysOnlyScroll)
{
    auto& input = CVAClient::chatInputLine();
    std::strcpy(input.history[7].data(), "newest line");
    send(keyPressed(Key::PageUp));
    EXPECT_EQ(input.line[0], '\0');
    EXPECT_EQ(input.historyIndex, 7);
    EXPECT_EQ(input.inputState, 0);
    EXPECT_EQ(GameScreen::scrollOlderRequest, 1);
}

// Nothing reads the page keys' scroll requests: the chat panel scrolls only
// by its own buttons. With an empty log and an empty history the keys
// change no line, no panel offset and no input.
TEST_F(GameScreenKeys, PageKeysOverAnEmptyLogChangeNothingShown)
{
    clear_text_log();
    auto& input = CVAClient::chatInputLine();
    for (auto& row : input.history)
        row.fill('\0');
    ChatPanelControls::scrollOffset = 0;
    for (const bool shift : {false, true, true, false})
        for (const auto key : {Key::PageUp, Key::PageUp, Key::PageDown, Key::PageUp}) {
            send(keyPressed(key, {.shift = shift}));
            EXPECT_EQ(ChatPanelControls::scrollOffset, 0);
            EXPECT_TRUE(testsupport::logLines().empty());
            EXPECT_EQ(input.line[0], '\0');
            EXPECT_EQ(input.cursor, 0);
            EXPECT_GE(input.historyIndex, 0);
            EXPECT_LE(input.historyIndex, 7);
        }
    EXPECT_EQ((std::vector<int>{GameScreen::scrollOlderRequest, GameScreen::scrollNewerRequest}),
              (std::vector<int>{1, 0}));
}

TEST_F(GameScreenKeys, HistoryIndexAndRowsOutOfRangeAreClamped)
{
    auto& input = CVAClient::chatInputLine();
    input.history[0].fill('x');
    input.historyIndex = -3;
    send(keyPressed(Key::PageUp, {.shift = true}));
    EXPECT_EQ(input.historyIndex, 0);
    // A row without a terminator is a full line: all 200 bytes come back,
    // with the cursor after them.
    EXPECT_EQ(input.line[199], 'x');
    EXPECT_EQ(input.cursor, 200);
    input.historyIndex = 12;
    send(keyPressed(Key::PageDown, {.shift = true}));
    EXPECT_EQ(input.historyIndex, 7);
}

struct CursorCase {
    Key key;
    int before;
    int after;
};

class GameScreenCursor : public GameScreenKeys, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(GameScreenCursor, MovesWithinTheLineWhileTheChatIsOpen)
{
    openChat("abcdef");
    CVAClient::chatInputLine().cursor = GetParam().before;
    send(keyPressed(GetParam().key));
    EXPECT_EQ(CVAClient::chatInputLine().cursor, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Keys, GameScreenCursor,
                         ::testing::Values(CursorCase{Key::Left, 3, 2}, CursorCase{Key::Left, 0, 0},
                                           CursorCase{Key::Left, 250, 199}, CursorCase{Key::Right, 3, 4},
                                           CursorCase{Key::Right, 199, 199}, CursorCase{Key::Right, -5, 0},
                                           CursorCase{Key::Home, 4, 0}, CursorCase{Key::End, 1, 6}));

TEST_F(GameScreenKeys, CursorKeysNeedAnOpenChatLine)
{
    CVAClient::chatInputLine().cursor = 3;
    send(keyPressed(Key::Home));
    EXPECT_EQ(CVAClient::chatInputLine().cursor, 3);
}

TEST_F(GameScreenKeys, BackspaceAsksForTheNextHostileWhenTheInputIsFree)
{
    send(keyPressed(Key::BackSpace));
    split->open();
    send(keyPressed(Key::BackSpace));
    split->close();
    manager->update(0.0f, nullptr, 0, 0);
    openChat("a");
    send(keyPressed(Key::BackSpace));
    EXPECT_EQ(sent, std::vector<std::string>{"chat /NEXTHOSTILE"});
}

TEST_F(GameScreenKeys, TTargetsTheAggroShipOrElseTheAlternative)
{
    ships[5].gid = 500;
    CVClient::top_aggro_ship = 500;
    target_id = 42;
    pending_target_action = 3;
    send(keyPressed(Key::T));
    EXPECT_EQ(target_id, 500);
    EXPECT_EQ(requested_target_id, 500);
    EXPECT_EQ(pending_target_action, 0);
    attack_request_ship = 600;
    send(keyPressed(Key::T));
    ships[5].gid = 0;
    target_id = 42;
    send(keyPressed(Key::T));
    EXPECT_EQ(sent, (std::vector<std::string>{"target 500,0", "target 600,0", "target 600,0"}));
    openChat("");
    send(keyPressed(Key::T));
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(GameScreenKeys, TheSelectRowHasTheShiftStateAndFallsThroughWhenUnhandled)
{
    selectKey = Key::F4;
    selectShift = true;
    send(keyPressed(Key::F4, {.shift = true}));
    // Unhandled without Shift: the next rows are tried (F4 matches none).
    send(keyPressed(Key::F4));
    EXPECT_TRUE(sent.empty());
    selectKey = Key::T;
    selectShift = false;
    ships[5].gid = 500;
    CVClient::top_aggro_ship = 500;
    send(keyPressed(Key::T));
    EXPECT_TRUE(sent.empty());
}

// --- Focus, screenshot, resize and routing ------------------------------------------------------

TEST_F(GameScreenKeys, WithoutTheFocusKeysAreDroppedButResizeStillWorks)
{
    backend->focus = false;
    printScreen = true;
    auto* probe = new RootProbe();
    root->addChild(probe);
    for (sf::Event::EventType type :
         {sf::Event::Resized, sf::Event::LostFocus, sf::Event::GainedFocus, sf::Event::TextEntered,
          sf::Event::KeyPressed, sf::Event::KeyReleased, sf::Event::MouseWheelMoved, sf::Event::MouseWheelScrolled,
          sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased, sf::Event::MouseMoved,
          sf::Event::MouseEntered, sf::Event::MouseLeft}) {
        sf::Event event = events::plain(type);
        event.key.code = Key::F2;
        send(event);
    }
    EXPECT_EQ(sent, std::vector<std::string>{"recreate"});
    EXPECT_EQ(text_log_display_size, 1);
    EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), sf::Event::KeyPressed), 0);
    EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), sf::Event::KeyReleased), 0);
    // Without the focus the mouse is not sampled.
    EXPECT_EQ(Hud::mouseSampled, 0);
}

TEST_F(GameScreenKeys, PrintScreenTakesAScreenshotWithEveryEvent)
{
    printScreen = true;
    send(events::plain(sf::Event::MouseMoved));
    send(keyPressed(Key::A));
    EXPECT_EQ(sent, (std::vector<std::string>{"chat /screenshot", "chat /screenshot"}));
}

TEST_F(GameScreenKeys, EveryEventReachesTheRootThenItsUpdate)
{
    auto* probe = new RootProbe();
    root->addChild(probe);
    backend->mouse = {300, 200};
    backend->leftButton = true;
    send(events::plain(sf::Event::MouseButtonPressed), 0.5f);
    ASSERT_EQ(probe->events, std::vector<sf::Event::EventType>{sf::Event::MouseButtonPressed});
    ASSERT_EQ(probe->updates.size(), 1u);
    EXPECT_EQ(probe->updates[0].elapsed, 0.5f);
    EXPECT_EQ(probe->updates[0].mouse, &Hud::mouseState);
    EXPECT_EQ((std::vector<int>{probe->updates[0].parentX, probe->updates[0].parentY}), (std::vector<int>{0, 0}));
    EXPECT_EQ((std::vector<int>{Hud::mouseState.x, Hud::mouseState.y, Hud::mouseState.leftEvent}),
              (std::vector<int>{300, 200, 1}));
}

// The keys stay with the newer interface while it holds them; the pointer
// events that reach the screen (nothing newer lay under the pointer) are the
// game's all the same.
TEST_F(GameScreenKeys, TheNewerInterfaceKeepsTheKeysButNotTheMouse)
{
    auto* probe = new RootProbe();
    root->addChild(probe);
    newerCaptures = true;
    send(keyPressed(Key::F2));
    send(keyReleased(Key::Q));
    send(events::plain(sf::Event::MouseButtonPressed));
    EXPECT_EQ(probe->events, std::vector<sf::Event::EventType>{sf::Event::MouseButtonPressed});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(text_log_display_size, 1);
}

TEST_F(GameScreenKeys, TheNewerInterfacesKeyWidgetDecides)
{
    ::GameScreenKeys::calls.newerInterfaceCaptures = nullptr;
    HeadlessHost host;
    CVAClient::Gui::initialize(host);
    ASSERT_NE(CVAClient::Gui::instance(), nullptr);
    using CVAClient::Current;
    using CVAClient::GuiWidget;
    GuiWidget* layer = CVAClient::Gui::layer(0);
    auto* taking = new GuiWidget("taking", layer);
    taking->setVisible(true, false);
    taking->setEnabled(true, false);
    auto* leaving = new GuiWidget("leaving", layer);
    leaving->setVisible(true, false);
    leaving->setEnabled(true, false);
    leaving->setCapturesKeyboard(false);
    auto* hidden = new GuiWidget("hidden", layer);
    hidden->setVisible(false, false);
    struct Roles {
        GuiWidget* focus;
        GuiWidget* hover;
        GuiWidget* active;
        bool stopped;
    };
    for (const Roles& roles : {Roles{nullptr, nullptr, taking, true}, Roles{taking, nullptr, nullptr, true},
                               Roles{leaving, taking, nullptr, false},
                               // The widget under the mouse shows no caret and no frame: the
                               // keys are not its.
                               Roles{nullptr, taking, nullptr, false},
                               Roles{nullptr, leaving, nullptr, false}, Roles{nullptr, hidden, nullptr, false},
                               Roles{nullptr, nullptr, nullptr, false},
                               // The mouse on empty screen hovers the "root" layer, which takes
                               // nothing; a layer root with the focus neither.
                               Roles{nullptr, layer, nullptr, false}, Roles{layer, taking, nullptr, false},
                               Roles{CVAClient::Gui::layer(1), nullptr, nullptr, false},
                               // A focused or active widget that is no longer visible (its
                               // window was hidden) keeps nothing.
                               Roles{hidden, nullptr, nullptr, false}, Roles{hidden, taking, nullptr, false},
                               Roles{nullptr, nullptr, hidden, false}}) {
        Current::focus = roles.focus;
        Current::hover = roles.hover;
        Current::active = roles.active;
        text_log_display_size = 1;
        send(keyPressed(Key::F2));
        EXPECT_EQ(text_log_display_size, roles.stopped ? 1 : 2)
            << (roles.focus ? roles.focus->getName() : "-") << " " << (roles.hover ? roles.hover->getName() : "-") << " "
            << (roles.active ? roles.active->getName() : "-");
    }
    Current::focus = Current::hover = Current::active = nullptr;
    CVAClient::Gui::shutdown();
}

TEST_F(GameScreenKeys, AnOlderTextFieldKeepsTheKeysButTheWidgetsStillGetThem)
{
    auto* probe = new RootProbe();
    root->addChild(probe);
    auto* field = new CVClient::GuiWidgetInputText(nullptr, nullptr, 0, 0, 50, false, nullptr);
    root->addChild(field);
    CVClient::GuiMouseState press;
    press.x = press.y = 5;
    press.leftEvent = 1;
    field->update(0.0f, &press, 0, 0);
    ASSERT_TRUE(CVClient::GuiWidgetInputText::hasKeyboard());
    send(keyPressed(Key::F2));
    send(keyReleased(Key::Q));
    EXPECT_EQ(text_log_display_size, 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(probe->events.size(), 2u);
}

TEST_F(GameScreenKeys, TypedCharactersGoToTheChatLineOrTargetAhead)
{
    game_running = 1;
    ships[playerSlot].gid = 3;
    openChat("");
    send(events::text('h'));
    // A character beyond plain ASCII is taken as a space.
    send(events::text(0x263A));
    send(events::text('i'));
    EXPECT_STREQ(CVAClient::chatInputLine().line.data(), "h i");
    chat_typing = 0;
    send(events::text(' '));
    // Nothing ahead of the player: the target is cleared.
    EXPECT_EQ(sent, std::vector<std::string>{"target 0,0"});
    game_running = 0;
}

// --- Mouse sampling -----------------------------------------------------------------------------

TEST_F(GameScreenKeys, MouseSamplingGivesPressHeldAndReleaseEdges)
{
    // The press from its event, the button held through moves, its release
    // read with a move; a move alone never presses the button.
    std::vector<int> left;
    backend->leftButton = true;
    update_mouse_event_state(events::plain(sf::Event::MouseMoved));
    left.push_back(Hud::mouseState.leftEvent);
    update_mouse_event_state(events::press(0, 0));
    left.push_back(Hud::mouseState.leftEvent);
    for (bool down : {true, false, false}) {
        backend->leftButton = down;
        update_mouse_event_state(events::plain(sf::Event::MouseMoved));
        left.push_back(Hud::mouseState.leftEvent);
    }
    EXPECT_EQ(left, (std::vector<int>{0, 1, 3, 2, 2}));
    EXPECT_EQ(Hud::leftClick, 1);
    sf::Event wheel = events::plain(sf::Event::MouseWheelMoved);
    wheel.mouseWheel.delta = -2;
    update_mouse_event_state(wheel);
    EXPECT_EQ(Hud::mouseState.wheel, -2);
    update_mouse_event_state(events::plain(sf::Event::MouseMoved));
    EXPECT_EQ(Hud::mouseState.wheel, 0);
    Hud::leftClick = 0;
}

// --- Targeting ahead ----------------------------------------------------------------------------

class GameScreenTargetAhead : public GameScreenKeys {
protected:
    void SetUp() override
    {
        GameScreenKeys::SetUp();
        init_game_variables();
        reset_ship_table_for_testing();
        Ship& player = ships[1];
        player.gid = 1;
        player.px = 1000.0f;
        player.py = 1000.0f;
        player.angle = 64; // right
        set_effect_recorder_for_testing([](const EffectCall& call) { effectCalls().push_back(call); });
        effectCalls().clear();
        CVAClient::AudioHooks::setObserverForTesting([this](const CVAClient::AudioHooks::Call& call) {
            if (call.entry == "play_mob_sound")
                sounds.push_back(call.numbers);
        });
    }
    void TearDown() override
    {
        set_effect_recorder_for_testing(nullptr);
        CVAClient::AudioHooks::setObserverForTesting({});
        GameScreenKeys::TearDown();
    }
    static std::vector<EffectCall>& effectCalls()
    {
        static std::vector<EffectCall> calls;
        return calls;
    }
    Ship& placeShip(std::size_t slot, std::int32_t id, float aheadX)
    {
        Ship& ship = ships[slot];
        ship.gid = id;
        ship.px = 1000.0f + aheadX;
        ship.py = 1000.0f;
        ship.x = 77;
        ship.y = 88;
        return ship;
    }
    std::vector<std::vector<double>> sounds;
    ItemStructure hull;
};

TEST_F(GameScreenTargetAhead, AShipAheadBecomesTheTarget)
{
    placeShip(9, 900, 200.0f).hull_item = &hull;
    pending_target_action = targeting_mode = pending_group_target = 1;
    target_ahead();
    EXPECT_EQ(sent, std::vector<std::string>{"target 900,0"});
    EXPECT_EQ(target_id, 900);
    EXPECT_EQ((std::vector<int>{pending_target_action, targeting_mode, pending_group_target}),
              (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ((std::vector<double>(sounds[0].begin(), sounds[0].begin() + 3)), (std::vector<double>{77, 88, 1}));
    // The probe stopped at its hit: steps of 32 pixels from (1032, 1032).
    ASSERT_FALSE(effectCalls().empty());
    const EffectCall& first = effectCalls().front();
    EXPECT_EQ((std::vector<int>{first.what, first.a, first.b, first.kind, first.count, first.colour, first.slot}),
              (std::vector<int>{1, 1064, 1032, 1, 30, 10, 1}));
    EXPECT_LT(effectCalls().size(), 14u);
}

TEST_F(GameScreenTargetAhead, FarShipsStationsAndAnEmptyTableClearTheTarget)
{
    placeShip(9, 900, 600.0f);
    placeShip(10, 1000, 100.0f).station = 1;
    target_id = 5;
    pending_target_action = 2;
    target_ahead();
    EXPECT_EQ(sent, std::vector<std::string>{"target 0,0"});
    EXPECT_EQ(pending_target_action, 0);
    EXPECT_EQ(effectCalls().size(), 14u);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(GameScreenTargetAhead, TheCurrentTargetIsMinedOrAskedToBeAttacked)
{
    hull.num2 = 6;
    placeShip(9, 900, 200.0f).hull_item = &hull;
    target_id = 900;
    target_ahead();
    EXPECT_EQ(sent, std::vector<std::string>{"chat /CAST MINE"});

    sent.clear();
    hull.num2 = 0;
    ships[9].state = 0x400;
    target_ahead();
    EXPECT_EQ(sent, std::vector<std::string>{"target 900,1"});
    EXPECT_EQ(attack_request_ship, 900);
    EXPECT_EQ(attack_request_delay, 20);
    // The cooldown holds the next request back.
    target_ahead();
    EXPECT_EQ(sent.size(), 1u);
    attack_request_delay = 0;
    attack_target_id = 900;
    target_ahead();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GameScreenTargetAhead, NearTheEdgeOfTheArea)
{
    ships[1].px = -40.0f;
    ships[1].py = -40.0f;
    ships[1].angle = 300;
    placeShip(9, 900, -1100.0f);
    target_ahead();
    EXPECT_EQ(sent, std::vector<std::string>{"target 0,0"});
}

} // namespace
