// The root's handling of window events, hot keys, the capture queries and
// the application-event broadcasts.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_event.h"
#include "client/gui/frame_rate_switch.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/gui_window_system.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/chat/chat_input_line.h"
#include "client/gui/window/gui_windows.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;
using guitest::GuiFixture;

constexpr ev::Modifiers ctrlShift{true, true, false};

class GuiEvents : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            if (call.entry == "Audio::setMusicVolume" || call.entry == "Audio::setSoundVolume")
                audio_.push_back(call.entry.substr(10) + " " + std::to_string(static_cast<int>(call.numbers.at(0))));
        });
        GuiLoader::setReloadRecorderForTesting([this] { ++reloads_; });
        GuiWindowSystem seam;
        seam.recreate = [this] { ++recreates_; };
        seam.setVisible = [this](bool visible) { window_.push_back(visible ? "show" : "hide"); };
        seam.setMouseCursorVisible = [this](bool visible) {
            window_.push_back(visible ? "cursor on" : "cursor off");
        };
        seam.isFullscreen = [this] { return fullscreen_; };
        seam.currentSize = [] { return sf::Vector2i(1024, 704); };
        GuiWindowSystem::install(seam);
    }

    void TearDown() override
    {
        Settings::audio::musicInBackground.set(Settings::audio::musicInBackground.getDefault());
        Settings::audio::soundInBackground.set(Settings::audio::soundInBackground.getDefault());
        Settings::audio::musicVolume.set(Settings::audio::musicVolume.getDefault());
        Settings::audio::soundVolume.set(Settings::audio::soundVolume.getDefault());
        GuiFixture::TearDown();
    }

    std::vector<std::string> audio_;
    std::vector<std::string> window_;
    int reloads_ = 0;
    int recreates_ = 0;
    bool fullscreen_ = false;
};

// --- Hot keys ---------------------------------------------------------------------------------

TEST_F(GuiEvents, CtrlShiftFTogglesTheFpsWindowAndKeepsTheKeyFromTheGame)
{
    GuiWindow* fps = Gui::FPS;
    fps->getAccessible()->setKeyCode(5);
    EXPECT_FALSE(frameRateDisplay());
    frame(ev::keyReleased(5, ctrlShift));
    EXPECT_TRUE(fps->isVisible());
    EXPECT_TRUE(frameRateDisplay()) << "the game screen's frame shows the rate too";
    EXPECT_EQ(fps->getAccessible()->getKeyCode(), -1);
    EXPECT_TRUE(Processed::getKeyboard());
    frame(ev::keyReleased(5, ctrlShift));
    EXPECT_FALSE(fps->isVisible());
    EXPECT_FALSE(frameRateDisplay());
    EXPECT_TRUE(gameEvents_.empty());

    Gui::Dialog->showModal();
    frame(ev::keyReleased(5, ctrlShift));
    EXPECT_FALSE(fps->isVisible());
    EXPECT_TRUE(gameEvents_.empty()) << "taken even while the window cannot show";
}

// A hot key shows its window through the window's own show: only a window
// that activates itself when shown (the performance window) becomes the
// active one and holds the keys; the frame-rate overlay, the watcher and
// the quick reference leave the keys to the game. The same key hides it.
TEST_F(GuiEvents, AHotKeyShowsItsWindowActiveOnlyWhenTheWindowAsksForIt)
{
    GuiWatcher::setEnabled(true);
    Gui::Performance->build();
    struct Row {
        const char* name;
        int code;
        GuiWindow* window;
        bool active;
    };
    const Row rows[] = {
        {"frame rate", sf::Keyboard::F, Gui::FPS, false},
        {"performance", sf::Keyboard::P, Gui::Performance, true},
        {"watcher", sf::Keyboard::W, Gui::Watcher, false},
        {"quick reference", sf::Keyboard::Home, Gui::InfoQuick, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame(ev::keyReleased(row.code, ctrlShift));
        EXPECT_TRUE(row.window->isVisible());
        EXPECT_EQ(Current::active == row.window, row.active);
        EXPECT_EQ(Gui::capturesKeyboard(), row.active);
        frame(ev::keyReleased(row.code, ctrlShift));
        EXPECT_FALSE(row.window->isVisible());
        EXPECT_FALSE(Gui::capturesKeyboard());
    }
    EXPECT_TRUE(gameEvents_.empty());
}

TEST_F(GuiEvents, CtrlShiftHHidesTheLayerRootsOnlyAndLetsClicksThroughToTheGame)
{
    GuiWindow* window = makeWindow("w", 100, 100, 200, 100);
    GuiWidget* button = Gui::create<GuiWidget>("btn", window);
    button->show();
    button->setPosition(10, 10);
    button->setSize(80, 20);
    int clicks = 0;
    button->getAccessible()->setEnabled(true);
    button->getClickable()->setEnabled(true);
    button->getClickable()->setOnClick([&clicks](GuiWidget*, GuiEvent&) { ++clicks; });

    frame(ev::keyReleased(7, ctrlShift));
    for (unsigned index = 0; index < 5; ++index)
        EXPECT_FALSE(Gui::layer(index)->isVisible()) << index;
    frame(ev::press(150, 120));
    frame(ev::release(150, 120));
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(gameEvents_.size(), 2u);
    EXPECT_EQ(gameEvents_[1].type, sf::Event::MouseButtonReleased);

    frame(ev::keyReleased(7, ctrlShift));
    for (unsigned index = 0; index < 5; ++index)
        EXPECT_TRUE(Gui::layer(index)->isVisible()) << index;
    frame(ev::press(150, 120));
    frame(ev::release(150, 120));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiEvents, EscapeOpensTheMainMenuOnlyWithoutAModalWindow)
{
    frame(ev::keyReleased(36));
    EXPECT_EQ(Current::modal, Gui::MenuMain);
    EXPECT_TRUE(gameEvents_.empty());

    frame(ev::keyReleased(36));
    ASSERT_EQ(gameEvents_.size(), 1u) << "with a modal window Escape goes to the widgets, then the game";
    EXPECT_EQ(Current::modal, Gui::MenuMain);
}

struct NotTakenRow {
    const char* name;
    int code;
    ev::Modifiers modifiers;
    // The key's press comes first, in the same frame, and a widget takes
    // the keyboard with it.
    bool pressTaken;
    bool watcherEnabled;
};

class GuiHotKeysNotTaken : public GuiEvents, public ::testing::WithParamInterface<NotTakenRow> {};

TEST_P(GuiHotKeysNotTaken, GoOnToTheWidgetsAndTheGame)
{
    const NotTakenRow& row = GetParam();
    GuiWatcher::setEnabled(row.watcherEnabled);
    GuiWidget* widget = Gui::create<GuiWidget>("listener", Gui::layer(0));
    widget->show();
    widget->setFocus(true);
    widget->getAccessible()->setEnabled(true);

    Gui::beginFrame();
    if (row.pressTaken) {
        widget->getAccessible()->setOnKeyPressed([](GuiWidget*, GuiEvent&) { Processed::setKeyboard(true); });
        Gui::events().emplace_back(ev::keyPressed(row.code, row.modifiers));
    }
    Gui::events().emplace_back(ev::keyReleased(row.code, row.modifiers));
    Gui::processEvents(0.0f);

    ASSERT_EQ(gameEvents_.size(), row.pressTaken ? 2u : 1u);
    EXPECT_EQ(gameEvents_.back().type, sf::Event::KeyReleased);
    EXPECT_FALSE(Gui::FPS->isVisible());
    EXPECT_FALSE(Gui::Watcher->isVisible());
    EXPECT_FALSE(Gui::InfoQuick->isVisible());
    EXPECT_FALSE(Gui::Performance->isVisible());
    for (unsigned index = 0; index < 5; ++index)
        EXPECT_TRUE(Gui::layer(index)->isVisible()) << index;
    if (!row.pressTaken) {
        EXPECT_EQ(widget->getAccessible()->getKeyCode(), row.code) << "the widgets saw the key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiHotKeysNotTaken,
    ::testing::Values(NotTakenRow{"WatcherDisabled", 22, ctrlShift, false, false},
                      NotTakenRow{"PressTakenByAWidget", 5, ctrlShift, true, true},
                      NotTakenRow{"HomePressTakenByAWidget", 64, ctrlShift, true, true},
                      NotTakenRow{"ControlOnly", 5, {true, false, false}, false, true},
                      NotTakenRow{"ShiftOnly", 15, {false, true, false}, false, true},
                      NotTakenRow{"UnknownCode", 200, ctrlShift, false, true},
                      NotTakenRow{"NoKey", -1, ctrlShift, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One frame may hold several of the player's key strokes (a busy machine
// draws a frame for a second): a hot key is judged by its own press, not
// by what an earlier stroke of the frame did. Ctrl+Shift+H four times and
// Ctrl+Shift+F twice in one frame, a key a widget took between them: the
// interface is hidden and shown again twice, the frame-rate window shown
// and hidden, and the game gets none of their releases.
TEST_F(GuiEvents, EveryHotKeyOfAFrameIsTakenAfterAnEarlierStrokeTookTheKeyboard)
{
    GuiWidget* widget = Gui::create<GuiWidget>("listener", Gui::layer(0));
    widget->show();
    widget->setFocus(true);
    widget->getAccessible()->setEnabled(true);
    widget->getAccessible()->setOnKeyPressed([](GuiWidget*, GuiEvent& event) {
        if (event.getEvent().key.code == sf::Keyboard::T)
            Processed::setKeyboard(true);
    });
    const auto stroke = [](int code, ev::Modifiers modifiers) {
        return std::vector<sf::Event>{ev::keyPressed(code, modifiers), ev::keyReleased(code, modifiers)};
    };
    Gui::beginFrame();
    for (const auto& [code, modifiers] : {std::pair{int{sf::Keyboard::T}, ev::Modifiers{}},
                                          {int{sf::Keyboard::H}, ctrlShift},
                                          {int{sf::Keyboard::H}, ctrlShift},
                                          {int{sf::Keyboard::F}, ctrlShift},
                                          {int{sf::Keyboard::F}, ctrlShift},
                                          {int{sf::Keyboard::H}, ctrlShift},
                                          {int{sf::Keyboard::H}, ctrlShift}})
        for (const sf::Event& event : stroke(code, modifiers))
            Gui::events().emplace_back(event);
    Gui::processEvents(0.0f);

    EXPECT_TRUE(Gui::interfaceVisible);
    for (unsigned index = 0; index < 5; ++index)
        EXPECT_TRUE(Gui::layer(index)->isVisible()) << index;
    EXPECT_FALSE(Gui::FPS->isVisible());
    const auto releases = std::count_if(gameEvents_.begin(), gameEvents_.end(), [](const sf::Event& event) {
        return event.type == sf::Event::KeyReleased && event.key.code != sf::Keyboard::T;
    });
    EXPECT_EQ(releases, 0) << "a hot key's release went on to the game";
}

TEST_F(GuiEvents, HotKeysOfMissingWindowsAndUnknownEventTypesReachTheGame)
{
    Gui::destroyQueueAdd(Gui::FPS);
    Gui::tick(0.0f);
    ASSERT_EQ(Gui::FPS, nullptr);
    frame({ev::keyReleased(5, ctrlShift), ev::plain(12), ev::plain(22), ev::plain(99)});
    EXPECT_EQ(gameEvents_.size(), 4u);
}

TEST_F(GuiEvents, EventsWithoutARootReachTheGame)
{
    Gui::shutdown();
    Gui::events().emplace_back(ev::keyReleased(36));
    Gui::events().emplace_back(ev::release(10, 10));
    Gui::processEvents(0.0f);
    EXPECT_EQ(gameEvents_.size(), 2u);
}

// --- Window events ----------------------------------------------------------------------------

TEST_F(GuiEvents, ClosedShowsTheQuitWindowWhenThereIsOne)
{
    frame(ev::plain(sf::Event::Closed));
    EXPECT_EQ(Current::modal, Gui::Quit);
    EXPECT_TRUE(gameEvents_.empty());

    Gui::Quit->hide();
    Gui::destroyQueueAdd(Gui::Quit);
    Gui::tick(0.0f);
    frame(ev::plain(sf::Event::Closed));
    EXPECT_EQ(gameEvents_.size(), 1u);
}

TEST_F(GuiEvents, LosingTheFocusSilencesWhatMustNotPlayInTheBackground)
{
    Settings::audio::musicInBackground.set(false);
    Settings::audio::soundInBackground.set(true);
    frame(ev::plain(sf::Event::LostFocus));
    EXPECT_FALSE(Gui::windowFocus);
    EXPECT_EQ(audio_, (std::vector<std::string>{"MusicVolume 0"}));
    EXPECT_EQ(window_, (std::vector<std::string>{"cursor off"}));
    EXPECT_TRUE(gameEvents_.empty());
}

TEST_F(GuiEvents, GainingTheFocusRestoresTheVolumesAndTheFullScreenWindow)
{
    Settings::audio::musicVolume.set(35.0f);
    Settings::audio::soundVolume.set(60.0f);
    frame(ev::plain(sf::Event::GainedFocus));
    EXPECT_TRUE(Gui::windowFocus);
    EXPECT_EQ(audio_, (std::vector<std::string>{"MusicVolume 35", "SoundVolume 60"}));
    EXPECT_EQ(window_, (std::vector<std::string>{"cursor off"}));

    window_.clear();
    fullscreen_ = true;
    frame(ev::plain(sf::Event::GainedFocus));
    EXPECT_EQ(window_, (std::vector<std::string>{"cursor off", "show"}));

    window_.clear();
    gameWindow_ = false;
    frame({ev::plain(sf::Event::GainedFocus), ev::plain(sf::Event::LostFocus)});
    EXPECT_TRUE(window_.empty()) << "without a game window only the switch and the volumes";
    EXPECT_FALSE(Gui::windowFocus);
}

// A resize re-creates the game window, then reloads the interface's layout
// for the new size; the window's own report of its size re-creates
// nothing.
TEST_F(GuiEvents, ResizedReCreatesOnceAndIgnoresItsOwnEcho)
{
    std::vector<int> recreatesAtReload;
    GuiLoader::setReloadRecorderForTesting([this, &recreatesAtReload] {
        ++reloads_;
        recreatesAtReload.push_back(recreates_);
    });
    frame(ev::resized(900, 651));
    EXPECT_EQ(recreates_, 1);
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(recreatesAtReload, std::vector<int>{1}) << "the layout follows the window made anew";
    EXPECT_TRUE(gameEvents_.empty());

    frame({ev::resized(900, 651), ev::resized(1024, 704)});
    EXPECT_EQ(recreates_, 1) << "the same size again, or the window's own size, re-create nothing";
    EXPECT_EQ(reloads_, 1);
    EXPECT_TRUE(gameEvents_.empty());

    gameWindow_ = false;
    frame(ev::resized(0, 0));
    EXPECT_EQ(recreates_, 1);
    EXPECT_EQ(reloads_, 2) << "without a game window only the layout reloads";
    GuiLoader::setReloadRecorderForTesting([this] { ++reloads_; });
}

// A press a window of this interface took holds the pointer's moves until
// its release. When that release cannot come (the game window made anew
// for a new size, or full screen and back, or the focus gone to another
// window while the button was down), the press is forgotten and the moves
// reach the game again. A new interface starts with no press held.
TEST_F(GuiEvents, APressWhoseReleaseCannotComeHoldsThePointersMovesNoLonger)
{
    struct Row {
        const char* name;
        std::function<void()> lose;
    };
    const Row rows[] = {
        {"the window made anew for a new size", [] { Gui::Event::doWindowResize(); }},
        {"full screen and back",
         [] {
             Gui::Event::doWindowMode();
             Gui::Event::doWindowMode();
         }},
        {"the focus lost", [this] { frame({ev::plain(sf::Event::LostFocus), ev::plain(sf::Event::GainedFocus)}); }},
        {"a new interface",
         [this] {
             Gui::shutdown();
             Gui::initialize(host_);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Its body, below the title strip: a press there drags nothing.
        auto* window = Gui::create<GuiWindow>("held", "Held");
        window->resize(200, 150, false);
        window->show();
        window->setPosition(100, 100);
        window->setActive(true);
        frame(ev::press(150, 180));
        ASSERT_EQ(Current::drag, nullptr);
        gameEvents_.clear();
        frame(ev::move(500, 400));
        ASSERT_TRUE(gameEvents_.empty()) << "the moves of a held press are the window's";
        row.lose();
        // The release went elsewhere: the button is up.
        host_.setLeftButton(false);
        gameEvents_.clear();
        frame(ev::move(520, 420));
        frame(ev::move(540, 440));
        EXPECT_EQ(gameEvents_.size(), 2u) << "the game's pointer froze";
        // A press and its release as usual afterwards.
        frame(ev::press(150, 180));
        frame(ev::release(150, 180));
        gameEvents_.clear();
        frame(ev::move(560, 460));
        EXPECT_EQ(gameEvents_.size(), 1u);
        if (GuiWidget* held = Gui::findWidget(Gui::layer(1), "held")) {
            Gui::destroyQueueAdd(held);
            Gui::tick(0.0f);
        }
    }
}

// --- Capture queries --------------------------------------------------------------------------

TEST_F(GuiEvents, CaptureQueries)
{
    EXPECT_FALSE(Gui::capturesKeyboard());
    EXPECT_FALSE(Gui::capturesControls());

    // Every shown window holds the keyboard while it is active, one that
    // takes no text (About, Help, the map, a bar) too; a hidden one does not.
    Gui::Calculator->setVisible(true, false);
    Current::active = Gui::Calculator;
    EXPECT_TRUE(Gui::capturesKeyboard());
    Gui::Calculator->setVisible(false, false);
    EXPECT_FALSE(Gui::capturesKeyboard()) << "a hidden active window holds nothing";
    for (GuiWindow* window : std::initializer_list<GuiWindow*>{Gui::About, Gui::InfoHelp, Gui::Map,
                                                                Gui::ActionBars[0], Gui::GroupLoot, Gui::FPS}) {
        window->setVisible(true, false);
        Current::active = window;
        EXPECT_TRUE(Gui::capturesKeyboard()) << window->getName();
        window->setVisible(false, false);
    }

    Current::active = nullptr;
    Gui::Dialog->setVisible(true, false);
    Current::modal = Gui::Dialog;
    EXPECT_TRUE(Gui::capturesKeyboard());
    EXPECT_TRUE(Gui::capturesControls());
    Gui::Dialog->setVisible(false, false);
    EXPECT_FALSE(Gui::capturesKeyboard()) << "a hidden modal window holds nothing";

    Current::modal = nullptr;
    GuiWidget* focused = Gui::create<GuiWidget>("focused", Gui::layer(0));
    focused->setVisible(true, false);
    focused->setFocus(true);
    EXPECT_FALSE(Gui::capturesKeyboard()) << "a focused widget alone does not take the keyboard";
    EXPECT_TRUE(Gui::capturesControls());
    focused->setBlocksGameInput(false);
    EXPECT_FALSE(Gui::capturesControls());

    Gui::ActionBars[0]->setBlocksGameInput(false);
    Gui::ActionBars[0]->setVisible(true, false);
    Current::active = Gui::ActionBars[0];
    focused->setBlocksGameInput(true);
    EXPECT_FALSE(Gui::capturesControls()) << "the active window answers before the focus";
    Gui::ActionBars[0]->setVisible(false, false);
    EXPECT_TRUE(Gui::capturesControls()) << "a hidden active window answers nothing";
    // The empty screen (a layer root) with the focus keeps nothing.
    Current::active = nullptr;
    Current::focus = Gui::layer(0);
    EXPECT_FALSE(Gui::capturesControls());
    Current::focus = focused;
}

// A button of the quick menu keeps the focus after another window was shown
// in front of the menu and closed again: no window is active then, and the
// quick menu, which lets the ship fly on, is all there is on the screen.
TEST_F(GuiEvents, AFocusedWidgetOfAWindowThatLetsTheShipFlyKeepsNoControls)
{
    GuiWindow* menu = Gui::MenuQuick;
    ASSERT_FALSE(menu->getBlocksGameInput());
    menu->showInFront();
    ASSERT_TRUE(menu->isVisible());
    GuiWidget* button = Gui::create<GuiWidget>("btnOnTheMenu", menu);
    button->setVisible(true, false);
    button->setFocus(true);
    ASSERT_TRUE(button->getBlocksGameInput());
    EXPECT_FALSE(Gui::capturesControls()) << "the active quick menu";

    Gui::About->showInFront();
    ASSERT_EQ(Current::active, Gui::About);
    EXPECT_TRUE(Gui::capturesControls()) << "the About window in front";
    Gui::About->hide();
    ASSERT_EQ(Current::active, nullptr);
    ASSERT_EQ(Current::focus, button);
    EXPECT_FALSE(Gui::capturesControls()) << "the quick menu's focused button";

    // The other way round, a focused widget of a window that keeps the
    // controls still keeps them.
    Gui::About->showInFront();
    GuiWidget* aboutButton = Gui::create<GuiWidget>("btnOnAbout", Gui::About);
    aboutButton->setVisible(true, false);
    aboutButton->setFocus(true);
    menu->hide();
    menu->showInFront();
    ASSERT_EQ(Current::active, menu);
    EXPECT_FALSE(Gui::capturesControls()) << "the active quick menu";
    menu->hide();
    ASSERT_EQ(Current::active, nullptr);
    ASSERT_EQ(Current::focus, aboutButton);
    EXPECT_TRUE(Gui::capturesControls()) << "the About window's focused button";
    Gui::About->hide();
}

// Who owns a key: the first that applies of a hot key's chord, a modal
// window, the chat line, the active window (Return among its keys, whether
// it takes text or not), a focused widget that keeps the controls, the game.
TEST_F(GuiEvents, KeyOwnerAnswersInOneOrder)
{
    using Owner = Gui::KeyOwner;
    auto* caret = Gui::create<GuiWidgetTextBox>("caret", Gui::Calculator);
    caret->setVisible(true, false);
    struct Row {
        const char* name;
        GuiWidget* active;
        GuiWidget* modal;
        GuiWidget* focus;
        bool chat;
        int key;
        Owner owner;
    };
    const int ret = sf::Keyboard::Enter, letter = sf::Keyboard::S;
    for (const Row& row : {
             Row{"nothing", nullptr, nullptr, nullptr, false, letter, Owner::Game},
             Row{"calculator letter", Gui::Calculator, nullptr, nullptr, false, letter, Owner::Window},
             Row{"calculator typed", Gui::Calculator, nullptr, nullptr, false, -1, Owner::Window},
             Row{"calculator Return", Gui::Calculator, nullptr, nullptr, false, ret, Owner::Window},
             Row{"caret Return", Gui::Calculator, nullptr, caret, false, ret, Owner::Window},
             Row{"chat over calculator", Gui::Calculator, nullptr, nullptr, true, letter, Owner::Typing},
             Row{"modal over chat", Gui::Dialog, Gui::Dialog, nullptr, true, ret, Owner::Modal},
             Row{"About", Gui::About, nullptr, nullptr, false, letter, Owner::Window},
             Row{"About Return", Gui::About, nullptr, nullptr, false, ret, Owner::Window},
             Row{"Help Return", Gui::InfoHelp, nullptr, nullptr, false, ret, Owner::Window},
             Row{"map", Gui::Map, nullptr, nullptr, false, letter, Owner::Window},
             Row{"bar Return", Gui::ActionBars[0], nullptr, nullptr, false, ret, Owner::Window},
             Row{"modal main menu", Gui::MenuMain, Gui::MenuMain, nullptr, false, ret, Owner::Modal},
             Row{"empty screen focused", nullptr, nullptr, Gui::layer(0), false, letter, Owner::Game},
         }) {
        for (GuiWidget* widget : {row.active, row.modal})
            if (widget != nullptr)
                widget->setVisible(true, false);
        Current::active = row.active;
        Current::modal = row.modal;
        Current::focus = row.focus;
        if (row.focus == caret)
            caret->setFocus(true);
        chat_typing = row.chat ? 1 : 0;
        EXPECT_EQ(Gui::keyOwner(row.key), row.owner) << row.name;
        caret->setFocus(false);
        for (GuiWidget* widget : {row.active, row.modal})
            if (widget != nullptr)
                widget->setVisible(false, false);
    }
    chat_typing = 0;
    Current::active = Current::modal = Current::focus = nullptr;

    // W pressed with Control and Shift is the hot key's until its release,
    // whoever holds the keys; pressed alone it is the game's.
    frame(ev::keyPressed(sf::Keyboard::W, ctrlShift));
    EXPECT_EQ(Gui::keyOwner(sf::Keyboard::W), Owner::Chord);
    EXPECT_EQ(Gui::keyOwner(sf::Keyboard::A), Owner::Game);
    frame(ev::keyReleased(sf::Keyboard::W));
    EXPECT_EQ(Gui::keyOwner(sf::Keyboard::W), Owner::Game);
    frame(ev::keyPressed(sf::Keyboard::W));
    EXPECT_EQ(Gui::keyOwner(sf::Keyboard::W), Owner::Game);
    frame(ev::keyReleased(sf::Keyboard::W));
}

// The character a hot key's press types is the hot key's like its key:
// Control with H types a Backspace, which is no Backspace of the player's.
// Return's character is Return's; any other character is no key's.
TEST_F(GuiEvents, TheCharacterOfAHotKeysPressIsTheHotKeys)
{
    using Owner = Gui::KeyOwner;
    frame(ev::keyPressed(sf::Keyboard::H, ctrlShift));
    EXPECT_EQ(Gui::eventKey(ev::text(8)), sf::Keyboard::H);
    EXPECT_EQ(Gui::keyOwner(Gui::eventKey(ev::text(8))), Owner::Chord);
    frame(ev::keyReleased(sf::Keyboard::H, ctrlShift));
    EXPECT_EQ(Gui::eventKey(ev::text(8)), -1) << "the hot key ended with its release";
    frame(ev::keyPressed(sf::Keyboard::BackSpace));
    EXPECT_EQ(Gui::eventKey(ev::text(8)), -1) << "the Backspace key's character is the player's";
    frame(ev::keyReleased(sf::Keyboard::BackSpace));
    frame(ev::keyPressed(sf::Keyboard::H));
    EXPECT_EQ(Gui::eventKey(ev::text('h')), -1);
    frame(ev::keyReleased(sf::Keyboard::H));
    EXPECT_EQ(Gui::eventKey(ev::text('\r')), sf::Keyboard::Enter);
}

// --- Broadcasts -------------------------------------------------------------------------------

struct BroadcastRow {
    const char* name;
    void (*broadcast)();
    void (GuiFeatureEvent::*set)(GuiFeatureEvent::Callback);
};

class GuiBroadcasts : public GuiEvents, public ::testing::WithParamInterface<BroadcastRow> {};

TEST_P(GuiBroadcasts, ReachEveryEnabledEventFeatureOfEveryLayer)
{
    const BroadcastRow& row = GetParam();
    std::vector<std::string> reached;
    const auto listen = [&](GuiWidget* widget, bool enabled) {
        GuiFeatureEvent* feature = widget->getEvent();
        (feature->*row.set)([&reached](GuiWidget* w) { reached.push_back(w->getName()); });
        feature->setEnabled(enabled);
    };
    listen(Gui::About, true); // hidden and disabled
    GuiWidget* picker = Gui::create<GuiWidget>("onPickers", Gui::layer(2));
    listen(picker, true);
    GuiWidget* tip = Gui::create<GuiWidget>("onTooltips", Gui::layer(3));
    listen(tip, true);
    GuiWidget* off = Gui::create<GuiWidget>("switchedOff", Gui::layer(0));
    listen(off, false);
    GuiWidget* plain = Gui::create<GuiWidget>("plain", Gui::layer(0));
    // A callback of another event only.
    GuiWidget* other = Gui::create<GuiWidget>("other", Gui::layer(0));
    other->getEvent()->setEnabled(true);

    row.broadcast();
    EXPECT_EQ(debugLines(), (std::vector<std::string>{std::string("Gui::Event::") + row.name + "()\r\n"}));
    EXPECT_EQ(reached, (std::vector<std::string>{"about", "onPickers", "onTooltips"}));
    EXPECT_FALSE(plain->hasEvent());
}

INSTANTIATE_TEST_SUITE_P(
    Events, GuiBroadcasts,
    ::testing::Values(
        BroadcastRow{"doClientConnect", &Gui::Event::doClientConnect, &GuiFeatureEvent::setOnClientConnect},
        BroadcastRow{"doClientDisconnect", &Gui::Event::doClientDisconnect, &GuiFeatureEvent::setOnClientDisconnect},
        BroadcastRow{"doClientReconnect", &Gui::Event::doClientReconnect, &GuiFeatureEvent::setOnClientReconnect},
        BroadcastRow{"doClientExit", &Gui::Event::doClientExit, &GuiFeatureEvent::setOnClientExit},
        BroadcastRow{"doIngameEntering", &Gui::Event::doIngameEntering, &GuiFeatureEvent::setOnIngameEntering},
        BroadcastRow{"doIngameEntered", &Gui::Event::doIngameEntered, &GuiFeatureEvent::setOnIngameEntered},
        BroadcastRow{"doWindowMode", &Gui::Event::doWindowMode, &GuiFeatureEvent::setOnWindowMode},
        BroadcastRow{"doWindowResize", &Gui::Event::doWindowResize, &GuiFeatureEvent::setOnWindowResize}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
