// The display-mode switch behind the options window: what each mode does to
// a recorded game window in game and during the start-up route, and the
// full-screen confirmation with its four outcomes, stepped by the clock.

#include "gui_test_support.h"

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_options.h"
#include "client/world/starnet.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <SFML/Window/WindowStyle.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace video = CVAClient::Settings::video;
namespace displayEvents = testsupport::events;

// The style expected of each framed window the backend is asked for; borderless creations are
// compared with sf::Style::None instead.
constexpr std::uint32_t displayModeWindowed = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;

// A test sets the video settings, calls GuiLoader::applyDisplayMode and reads the fake backend's
// two lists: size requests and window creations. Time is now_, so a dialog's timeout runs out only
// when a test advances it and then runs a frame. The settings, GameScreen::fullscreen,
// videoModeChangeRequested and startupRouteRunning are shared by the whole program, which is why
// SetUp sets each one and TearDown puts them back.
class GuiDisplayModeTest : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        GuiFixture::SetUp();
        // A revert writes video.ini: into a folder of the test's own.
        savedProgram_ = getProgramWorkingDirectory();
        // Both folders are kept before the next call replaces them; TearDown needs the old pair.
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        Configurator::resetForTesting();
        // The lambda reads now_ at each call, so advance() takes effect at once without setting
        // the clock again.
        GuiProfiler::setClockForTesting([this] { return now_; });
        backend_ = installFocusedFakeWindowBackend();
        // A size no other window here has: a creation of 1600 x 1200 can only have come from the
        // desktop, not from the settings (1280 x 1024) or the remembered size (1100 x 800).
        backend_->desktop = sf::VideoMode(1600, 1200, 24);
        openWindow();
        video::mode.set("Windowed");
        video::resolutionWidth.set(1280);
        video::resolutionHeight.set(1024);
        // Differs from the configured 1280 x 1024 on purpose: after the confirmation, 1100 x 800
        // in the settings means a revert and 1280 x 1024 means the mode was kept.
        Configurator::setWindowedResolution(1100, 800);
        GameScreen::fullscreen = false;
        videoModeChangeRequested = false;
        startupRouteRunning = false;
        Gui::Options->build();
    }

    void TearDown() override
    {
        // The base fixture is taken down first, while the fake backend and the test's folder are
        // still in place.
        GuiFixture::TearDown();
        setWindowBackend(nullptr);
        Configurator::resetForTesting();
        setWorkingDirectories(savedProgram_, savedData_);
        // Back to the schema's defaults, not to the values found in SetUp.
        video::mode.set(video::mode.getDefault());
        video::resolutionWidth.set(video::resolutionWidth.getDefault());
        video::resolutionHeight.set(video::resolutionHeight.getDefault());
        Configurator::setWindowedResolution(0, 0);
        GameScreen::fullscreen = false;
        videoModeChangeRequested = false;
        startupRouteRunning = false;
    }

    // A windowed game window of 1030 x 770, with nothing recorded yet.
    void openWindow()
    {
        backend_->open = true;
        backend_->windowSize = {1030, 770};
        // Both lists grow with each call on the backend. Tests that loop over rows call
        // openWindow() for each row, so that a count of one creation means one by this row.
        backend_->creations.clear();
        backend_->sizeRequests.clear();
    }

    // The clock counts microseconds and the cast cuts off fractions: advance(9.9) adds 9,900,000
    // and advance(0.1) adds 100,000, together exactly ten seconds.
    void advance(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1'000'000.0); }

    // The separate dialogs under the windows layer that still exist.
    static std::vector<GuiWindowDialog*> separateDialogs()
    {
        // Visibility is not checked here: a dialog that is closed but not yet destroyed is still
        // to be found until Gui::tick has run. Tests use this to tell closing from destruction.
        std::vector<GuiWindowDialog*> found;
        Gui::forEach(Gui::layer(1), false, [&found](GuiWidget* widget) {
            // rfind with position 0 can match at the start only, so this is a prefix test. A
            // widget with the prefix but of another type would enter the list as a null pointer.
            if (widget->getName().rfind("dialog_", 0) == 0)
                found.push_back(dynamic_cast<GuiWindowDialog*>(widget));
        });
        return found;
    }

    // Returns the last dialog found, which matters when an earlier confirmation has been closed
    // but not yet destroyed. Null means that no dialog opened, so callers assert on the result
    // before they use it.
    GuiWindowDialog* applyFullscreen()
    {
        video::mode.set("Fullscreen");
        GuiLoader::applyDisplayMode(Gui::Options);
        const std::vector<GuiWindowDialog*> dialogs = separateDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }

    // Three pixels inside the button's corner, in the coordinates of the pointer events. The
    // position is read once, before the press, and press and release go through separate frames
    // like a real click.
    void click(GuiWidget* button)
    {
        const int x = button->getX(true) + 3;
        const int y = button->getY(true) + 3;
        frame(displayEvents::press(x, y));
        frame(displayEvents::release(x, y));
    }

    // Expects the remembered 1100 x 800 in three places: the settings, the last size request and
    // the one re-created window. That holds for a revert in game; during the start-up route the
    // window may only be resized. The ASSERT lines guard the back() calls on the lists, and a
    // failing one leaves this helper, not the calling test.
    void expectReverted()
    {
        EXPECT_EQ(video::mode.get(), "Windowed");
        EXPECT_EQ(video::resolutionWidth.get(), 1100u);
        EXPECT_EQ(video::resolutionHeight.get(), 800u);
        ASSERT_FALSE(backend_->sizeRequests.empty());
        EXPECT_EQ(backend_->sizeRequests.back(), sf::Vector2u(1100, 800));
        ASSERT_EQ(backend_->creations.size(), 1u);
        EXPECT_EQ(backend_->creations.back().mode, sf::VideoMode(1100, 800, 24));
        EXPECT_EQ(backend_->creations.back().style, displayModeWindowed);
        EXPECT_FALSE(GameScreen::fullscreen);
        // The switch to full screen raised this request; a revert has to withdraw it as well.
        EXPECT_FALSE(videoModeChangeRequested);
    }

    // Keeping full screen leaves the backend untouched, because the switch only raises
    // videoModeChangeRequested and no main loop runs here to act on it.
    void expectKept()
    {
        EXPECT_EQ(video::mode.get(), "Fullscreen");
        EXPECT_EQ(video::resolutionWidth.get(), 1280u);
        EXPECT_EQ(video::resolutionHeight.get(), 1024u);
        EXPECT_TRUE(backend_->creations.empty());
        EXPECT_TRUE(backend_->sizeRequests.empty());
    }

    FakeWindowBackend* backend_ = nullptr;
    std::int64_t now_ = 1'000'000;
    // Destroyed with the fixture, after TearDown has pointed the working directories elsewhere.
    testsupport::TempFolder folder_{"corvessa_display_mode"};
    std::string savedProgram_;
    std::string savedData_;
};

// The rows follow one rule: the window is re-created in game, or when the mode is borderless, or
// when it was full screen before. Only a framed window during the start-up route gets by with the
// size request alone.
TEST_F(GuiDisplayModeTest, EachModeSizesAndRecreatesByPhaseAndWindowState)
{
    struct Row {
        const char* mode;
        bool starting;
        bool fullscreenBefore;
        bool recreated;
        // Borderless windows open at the desktop's size.
        bool borderless;
    };
    // Modes are matched exactly. Lower-case "fullscreen", the empty string and "Borderless " with
    // its trailing blank all act as a plain window: no confirmation opens, and the last one is
    // neither re-created nor given the desktop's size.
    const Row rows[] = {
        {"Windowed", false, false, true, false},
        {"Windowed", false, true, true, false},
        {"Windowed", true, false, false, false},
        // A full-screen window is only a window again once re-created.
        {"Windowed", true, true, true, false},
        {"Borderless", false, false, true, true},
        {"Borderless", true, false, true, true},
        {"fullscreen", false, true, true, false},
        {"fullscreen", true, false, false, false},
        {"", false, false, true, false},
        {"Borderless ", true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.mode + "\" starting " + std::to_string(row.starting) + " fullscreen " +
                     std::to_string(row.fullscreenBefore));
        openWindow();
        video::mode.set(row.mode);
        video::resolutionWidth.set(1280);
        video::resolutionHeight.set(1024);
        startupRouteRunning = row.starting;
        GameScreen::fullscreen = row.fullscreenBefore;

        GuiLoader::applyDisplayMode(Gui::Options);

        // One request at the configured size in every row, even for borderless, whose window is
        // then created at 1600 x 1200.
        EXPECT_EQ(backend_->sizeRequests, std::vector<sf::Vector2u>{sf::Vector2u(1280, 1024)});
        ASSERT_EQ(backend_->creations.size(), row.recreated ? 1u : 0u);
        if (row.recreated) {
            // Re-created at the size given before: the size came first.
            const FakeWindowBackend::Creation& creation = backend_->creations.back();
            EXPECT_EQ(creation.mode, row.borderless ? sf::VideoMode(1600, 1200, 24) : sf::VideoMode(1280, 1024, 24));
            EXPECT_EQ(creation.style, row.borderless ? std::uint32_t{sf::Style::None} : displayModeWindowed);
        } else {
            // Without a creation, the request alone must have taken the window from 1030 x 770 to
            // the configured size.
            EXPECT_EQ(backend_->windowSize, sf::Vector2u(1280, 1024));
        }
        EXPECT_FALSE(GameScreen::fullscreen);
        EXPECT_FALSE(videoModeChangeRequested);
        EXPECT_TRUE(separateDialogs().empty());
    }
}

TEST_F(GuiDisplayModeTest, WithoutAGameWindowNothingIsSizedOrMade)
{
    for (const char* mode : {"Windowed", "Borderless"}) {
        SCOPED_TRACE(mode);
        openWindow();
        // Has to follow openWindow(), which marks the window as open.
        backend_->open = false;
        video::mode.set(mode);
        // Starts as true so that the check below shows the flag being cleared even with no window
        // to change.
        GameScreen::fullscreen = true;
        GuiLoader::applyDisplayMode(Gui::Options);
        EXPECT_TRUE(backend_->sizeRequests.empty());
        EXPECT_TRUE(backend_->creations.empty());
        EXPECT_FALSE(GameScreen::fullscreen);
    }
    // The loop ended with the mode at "Borderless", so the "Windowed" expected below was written
    // by this revert, window or not.
    GuiLoader::revertToWindowed();
    EXPECT_TRUE(backend_->creations.empty());
    EXPECT_EQ(video::mode.get(), "Windowed");
}

TEST_F(GuiDisplayModeTest, FullscreenAsksTheLoopAndOpensTheConfirmation)
{
    // Set beforehand to show that the switch clears the flag; the full-screen state itself is left
    // to the loop, which is asked through videoModeChangeRequested.
    GameScreen::fullscreen = true;
    GuiWindowDialog* dialog = applyFullscreen();
    EXPECT_FALSE(GameScreen::fullscreen);
    EXPECT_TRUE(videoModeChangeRequested);
    EXPECT_TRUE(backend_->sizeRequests.empty());
    EXPECT_TRUE(backend_->creations.empty());

    ASSERT_EQ(separateDialogs().size(), 1u);
    ASSERT_NE(dialog, nullptr);
    const std::string name = dialog->getName();
    // "dialog_" is 7 characters, followed by 16 drawn from lower-case letters and digits; the
    // search below starts at 7 to skip the prefix.
    ASSERT_EQ(name.size(), 7u + 16u);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklm0123456789nopqrstuvwxyz", 7), std::string::npos);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getTitle(), "Confirm fullscreen resolution");
    // The label keeps the text with its $ placeholder, while countdownText() puts in the seconds
    // left, 10 before any time has passed.
    EXPECT_EQ(dialog->getLabel()->getText(),
              "Does this fullscreen resolution work for you?\nReverting resolution in $ second(s)...");
    EXPECT_EQ(dialog->countdownText(),
              "Does this fullscreen resolution work for you?\nReverting resolution in 10 second(s)...");
    // A warning is drawn in yellow.
    EXPECT_EQ(dialog->getColorizable()->slot(GuiFeatureColorizable::Foreground).colour, sf::Color::Yellow);
    EXPECT_EQ(dialog->getButtonA()->getText(), "OK");
    EXPECT_EQ(dialog->getButtonB()->getText(), "Cancel");
    EXPECT_FALSE(dialog->getButtonC()->isOwnVisible());
    EXPECT_EQ(dialog->getOwner(), Gui::Options);
    EXPECT_FLOAT_EQ(dialog->getTimeout(), 10.0f);
    EXPECT_TRUE(dialog->getOnButtonB());
    EXPECT_TRUE(dialog->getOnTimeout());
    // OK needs no callback: closing the dialog is enough to keep full screen. Cancel and the
    // timeout carry the revert.
    EXPECT_FALSE(dialog->getOnButtonA());
}

TEST_F(GuiDisplayModeTest, TheConfirmationKeepsOrRevertsByOutcome)
{
    enum class Outcome { Ok, Cancel, Wait, Key };
    struct Row {
        const char* what;
        Outcome outcome;
        bool reverts;
        // Read for Outcome::Key alone; the other rows leave it at Unknown.
        sf::Keyboard::Key key = sf::Keyboard::Unknown;
    };
    const Row rows[] = {
        {"OK", Outcome::Ok, false},
        {"Cancel", Outcome::Cancel, true},
        {"ten seconds", Outcome::Wait, true},
        // The dialog's own closing keys: Escape reaches the dialog before the
        // main menu's hot key would take it.
        {"Escape", Outcome::Key, false, sf::Keyboard::Escape},
        {"C", Outcome::Key, false, sf::Keyboard::C},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        openWindow();
        // A reverting row has written 1100 x 800 into these settings. Without this reset the
        // Escape row, which follows the timeout, would fail in expectKept().
        video::resolutionWidth.set(1280);
        video::resolutionHeight.set(1024);
        GuiWindowDialog* dialog = applyFullscreen();
        ASSERT_NE(dialog, nullptr);
        switch (row.outcome) {
        case Outcome::Ok: click(dialog->getButtonA()); break;
        case Outcome::Cancel: click(dialog->getButtonB()); break;
        case Outcome::Wait:
            // At 9.9 seconds the dialog still stands; the next 0.1 brings the elapsed time to
            // exactly 10, which already counts as run out.
            advance(9.9);
            frame({});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(video::mode.get(), "Fullscreen");
            advance(0.1);
            frame({});
            break;
        case Outcome::Key:
            frame(displayEvents::keyPressed(row.key));
            frame(displayEvents::keyReleased(row.key));
            break;
        }
        // The pointer may still be read here, since a closed dialog is destroyed by the Gui::tick
        // further down.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(Gui::MenuMain->isVisible()) << "the main menu stays closed";
        if (row.reverts) {
            expectReverted();
        } else {
            expectKept();
        }
        // Closed in every case, and gone at the next tick.
        Gui::tick(0.016f);
        EXPECT_TRUE(separateDialogs().empty());
        // Time passing afterwards reverts nothing more.
        const std::size_t creations = backend_->creations.size();
        // Twice the timeout, so a countdown that had survived the closing would show up as another
        // creation.
        advance(20.0);
        frame({});
        EXPECT_EQ(backend_->creations.size(), creations);
        // In the rows that keep full screen the request is still raised, as nothing here answers
        // it.
        videoModeChangeRequested = false;
    }
}

TEST_F(GuiDisplayModeTest, DuringTheStartupRouteARevertOnlyResizesAWindow)
{
    // With the flag set and the window not yet full screen, the revert falls under the same
    // exception as the "Windowed" start-up row above: resize, no creation.
    startupRouteRunning = true;
    GuiWindowDialog* dialog = applyFullscreen();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getButtonB());
    EXPECT_EQ(video::mode.get(), "Windowed");
    EXPECT_EQ(backend_->sizeRequests, std::vector<sf::Vector2u>{sf::Vector2u(1100, 800)});
    EXPECT_TRUE(backend_->creations.empty());
    EXPECT_EQ(backend_->windowSize, sf::Vector2u(1100, 800));

    // Had the switch already made the window full screen, the revert makes
    // it a window again.
    openWindow();
    dialog = applyFullscreen();
    ASSERT_NE(dialog, nullptr);
    // Set after applyFullscreen(), because the switch itself clears the flag.
    GameScreen::fullscreen = true;
    click(dialog->getButtonB());
    ASSERT_EQ(backend_->creations.size(), 1u);
    EXPECT_EQ(backend_->creations.back().style, displayModeWindowed);
    EXPECT_FALSE(GameScreen::fullscreen);
}

TEST_F(GuiDisplayModeTest, ASecondSwitchReplacesAnOpenConfirmation)
{
    GuiWindowDialog* first = applyFullscreen();
    ASSERT_NE(first, nullptr);
    const std::string firstName = first->getName();
    // Six seconds now and five later put the first dialog at 11, past its limit, and the second at
    // 5, well within its own.
    advance(6.0);
    frame({});
    GuiWindowDialog* second = applyFullscreen();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getName(), firstName);
    // Closed at once by the second switch; the object lasts until the tick below, after which
    // first must not be used.
    EXPECT_FALSE(first->isVisible());
    Gui::tick(0.016f);
    const std::vector<GuiWindowDialog*> left = separateDialogs();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getName(), second->getName());

    // The first one's ten seconds pass without a revert; the second's
    // confirmation keeps full screen.
    advance(5.0);
    frame({});
    EXPECT_EQ(video::mode.get(), "Fullscreen");
    EXPECT_TRUE(second->isVisible());
    click(second->getButtonA());
    expectKept();
}

TEST_F(GuiDisplayModeTest, ATimeOutUnderAnotherModalWindowStillReverts)
{
    GuiWindowDialog* dialog = applyFullscreen();
    ASSERT_NE(dialog, nullptr);
    Gui::Dialog->build();
    // Opened after the confirmation, so it lies on top while the ten seconds run out. The result
    // is checked after it has been hidden and one more frame has run, so the test does not fix
    // which of the two frames does the revert.
    GuiWindowDialog::showMessage("Busy", "", DialogType::Info, DialogButtons::Default, nullptr, 0.0f);
    advance(10.0);
    frame({});
    Gui::Dialog->hide();
    frame({});
    expectReverted();
    Gui::tick(0.016f);
    EXPECT_TRUE(separateDialogs().empty());
}

TEST_F(GuiDisplayModeTest, ARememberedSizeOfZeroIsRaisedByTheWindowCode)
{
    Configurator::setWindowedResolution(0, 0);
    GuiWindowDialog* dialog = applyFullscreen();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getButtonB());
    ASSERT_EQ(backend_->creations.size(), 1u);
    // The remembered 0 x 0 does not reach the backend: the window is created at 1024 x 704.
    EXPECT_EQ(backend_->creations.back().mode, sf::VideoMode(1024, 704, 24));
}

TEST_F(GuiDisplayModeTest, TheOptionsWindowCallsItsVideoChangeCallbackOrWarns)
{
    Gui::Dialog->build();
    GuiWindowOptions::setOnVideoChange(nullptr);
    Gui::Options->notifyVideoChange();
    // shownDialog() gives text, type and owner's name joined by bars, and an empty string when
    // nothing is shown.
    EXPECT_EQ(guitest::shownDialog(), "Video change callback not assigned! | Warning | " + Gui::Options->getName());
    // Hidden so that the empty result at the end proves that the second call raised no warning.
    Gui::Dialog->hide();

    std::vector<GuiWindowOptions*> calls;
    GuiWindowOptions::setOnVideoChange([&calls](GuiWindowOptions* window) { calls.push_back(window); });
    ASSERT_TRUE(GuiWindowOptions::getOnVideoChange());
    Gui::Options->notifyVideoChange();
    EXPECT_EQ(calls, std::vector<GuiWindowOptions*>{Gui::Options});
    EXPECT_EQ(guitest::shownDialog(), "");
}

} // namespace
