// The message dialog and the progress dialog: their layouts per button set,
// their handlers through the root's event stages, the time-out with its
// countdown, and their keys.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "support/gui_events.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using namespace CVAClient;
using guitest::GuiFixture;
namespace events = testsupport::events;
using Type = GuiWindowDialog::Type;
using Buttons = GuiWindowDialog::Buttons;
using Button = GuiWindowDialog::Button;

// Time stands still in these tests until advance() moves it, and sounds are logged rather than
// judged by ear. The tests share the one Gui::Dialog built in SetUp, apart from those that ask for
// a separate dialog.
class DialogTest : public GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }

    // The base fixture goes first. The clock and the observer then both capture this, so they read
    // and write now_ and sounds_ of the running test.
    void SetUp() override
    {
        GuiFixture::SetUp();
        GuiProfiler::setClockForTesting([this] { return now_; });
        // Only the playSound entry is kept, so a test can compare the whole log with an exact list
        // without other audio calls getting in.
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            if (call.entry == "Audio::playSound")
                sounds_.push_back(call.text);
        });
        Gui::Dialog->build();
    }

    // The observer writes into sounds_, a member of this fixture, so it is removed before the base
    // teardown and cannot outlive the vector.
    void TearDown() override
    {
        AudioHooks::setObserverForTesting({});
        GuiFixture::TearDown();
    }

    // Adds whole microseconds, dropping any fraction: advance(0.1) adds 100'000. It moves only the
    // clock; a dialog closes on time-out no earlier than the next frame.
    void advance(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1'000'000.0); }

    // A press and a release over the button's corner, one frame each.
    void click(GuiWidget* button)
    {
        // Events carry screen coordinates, hence getX(true) and getY(true); the 3 pixels put the
        // point inside the button rather than on its edge.
        const int x = button->getX(true) + 3;
        const int y = button->getY(true) + 3;
        frame(events::press(x, y));
        frame(events::release(x, y));
    }

    // The profiler's time in microseconds, starting at one second.
    std::int64_t now_ = 1'000'000;
    // The text of each playSound call, in the order played.
    std::vector<std::string> sounds_;
};

// All rows go through the same dialog, so a button, position or size left over from the row before
// would show up as a failure here.
TEST_F(DialogTest, LayoutFollowsTheButtonSet)
{
    // A null text means that the button must be hidden; its x is then not checked.
    struct Row {
        Buttons buttons;
        int width, height;
        const char* a;
        int ax;
        const char* b;
        int bx;
        const char* c;
        int cx;
    };
    // The values 9 and -1 lie outside the named sets and must fall back to the single OK button.
    // One button gives a width of 110, two give 215 and three give 322, while Wait has no buttons
    // and loses their height.
    const Row rows[] = {
        {Buttons::Default, 110, 60, "OK", 5, nullptr, 0, nullptr, 0},
        {Buttons::Submit, 110, 60, "OK", 5, nullptr, 0, nullptr, 0},
        {static_cast<Buttons>(9), 110, 60, "OK", 5, nullptr, 0, nullptr, 0},
        {static_cast<Buttons>(-1), 110, 60, "OK", 5, nullptr, 0, nullptr, 0},
        {Buttons::YesNo, 215, 60, "Yes", 4, "No", 110, nullptr, 0},
        {Buttons::RetryCancel, 215, 60, "Retry", 4, "Cancel", 110, nullptr, 0},
        {Buttons::SubmitCancel, 215, 60, "OK", 4, "Cancel", 110, nullptr, 0},
        {Buttons::Input, 215, 81, "OK", 4, "Cancel", 110, nullptr, 0},
        {Buttons::YesNoCancel, 322, 60, "Yes", 5, "No", 111, "Cancel", 217},
        {Buttons::RetryContinueCancel, 322, 60, "Retry", 5, "Continue", 111, "Cancel", 217},
        {Buttons::Wait, 110, 34, nullptr, 0, nullptr, 0, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(GuiWindowDialog::toString(row.buttons));
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Hello", "", Type::Error, row.buttons, nullptr, 0);
        ASSERT_EQ(dialog, Gui::Dialog);
        // The title passed was empty, so the dialog puts in its own default.
        EXPECT_EQ(dialog->getTitle(), "Dialog");
        EXPECT_EQ(dialog->getSize(), std::make_pair(row.width, row.height));
        const std::pair<GuiWidgetButton*, std::pair<const char*, int>> buttons[] = {
            {dialog->getButtonA(), {row.a, row.ax}},
            {dialog->getButtonB(), {row.b, row.bx}},
            {dialog->getButtonC(), {row.c, row.cx}},
        };
        for (const auto& [button, expected] : buttons) {
            EXPECT_EQ(button->isOwnVisible(), expected.first != nullptr) << button->getName();
            if (expected.first == nullptr)
                continue;
            EXPECT_EQ(button->getText(), expected.first);
            EXPECT_EQ(button->getX(), expected.second) << button->getName();
        }
        // One line of text puts the buttons at 1 * 12 + 10 = 22. The input box pushes them down by
        // 21 to 43, and the height grows by the same 21, from 60 to 81.
        EXPECT_EQ(dialog->getButtonA()->getY(), row.buttons == Buttons::Input ? 43 : 22);
        EXPECT_EQ(dialog->getInput()->isOwnVisible(), row.buttons == Buttons::Input);
        if (row.buttons == Buttons::Input) {
            EXPECT_EQ(dialog->getInput()->getPosition(), std::make_pair(5, 18));
            EXPECT_EQ(dialog->getInput()->getWidth(), 205);
        }
        EXPECT_EQ(Current::modal, dialog);
        EXPECT_EQ(Current::active, dialog);
        dialog->hide();
    }
}

// A type either sets a fixed colour on every part of the dialog or hands the parts back to the
// theme. The reused dialog passes from fixed colours to theme rows, so useTheme has to be switched
// on again, not just left alone.
TEST_F(DialogTest, TheTypeColoursTheDialogAndItsWidgets)
{
    struct Row {
        Type type;
        bool theme;
        sf::Color colour;
    };
    // The value 7 is no named type and is treated like Default and Normal, following the theme.
    const Row rows[] = {
        {Type::Error, false, sf::Color::Red},      {Type::Info, false, sf::Color::Cyan},
        {Type::OK, false, sf::Color::Green},       {Type::Question, false, sf::Color::Cyan},
        {Type::Warning, false, sf::Color::Yellow}, {Type::Default, true, Gui::theme.foreground},
        {Type::Normal, true, Gui::theme.foreground}, {static_cast<Type>(7), true, Gui::theme.foreground},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(GuiWindowDialog::toString(row.type));
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Hello", "", row.type, Buttons::Default, nullptr, 0);
        // Under Buttons::Default the input box and buttons B and C are hidden, yet they are
        // coloured too. The explicit list type is needed because the pointers are of different
        // widget classes.
        for (GuiWidget* widget : std::initializer_list<GuiWidget*>{dialog, dialog->getLabel(), dialog->getInput(),
                                                                   dialog->getButtonA(), dialog->getButtonB(),
                                                                   dialog->getButtonC()}) {
            const auto& slot = widget->getColorizable()->slot(GuiFeatureColorizable::Foreground);
            EXPECT_EQ(slot.useTheme, row.theme) << widget->getName();
            EXPECT_EQ(slot.colour, row.colour) << widget->getName();
        }
        dialog->hide();
    }
    // Values outside an enum give a fixed word instead of reading past a name table or failing.
    EXPECT_EQ(GuiWindowDialog::toString(static_cast<Type>(255)), "Unknown");
    EXPECT_EQ(GuiWindowDialog::toString(Button::ButtonB), "ButtonB");
    EXPECT_EQ(GuiWindowDialog::toString(static_cast<Button>(4)), "Unknown");
}

TEST_F(DialogTest, TextsOfAnyShapeLayOutWithoutFault)
{
    struct Row {
        const char* what;
        std::string text;
        // How many lines the layout is expected to count: an empty text has none, CR LF is a
        // single break, and a lone CR or a tab breaks nothing.
        int lines;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"CR LF", "one\r\ntwo", 2},
        {"lone CR and tab", "one\rtwo\tthree", 1},
        {"long", std::string(5000, 'x'), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage(row.text, "", Type::Info, Buttons::Default, nullptr, 0);
        // Each line takes 12 pixels above a margin of 10, so the button sits at 10 for the empty
        // text, 34 for two lines and 22 for one.
        EXPECT_EQ(dialog->getButtonA()->getY(), row.lines * 12 + 10);
        // The width grows with the text but never falls below that of the single-button layout,
        // even for the empty text.
        EXPECT_GE(dialog->getWidth(), 110);
        dialog->hide();
    }
    // Wider than the screen: placed at (0, 0) when shown again.
    GuiWindowDialog* dialog = Gui::Dialog;
    // The dialog still holds the 5000 characters of the last row, so centring it would give a
    // negative x.
    dialog->show();
    EXPECT_EQ(dialog->getPosition(), std::make_pair(0, 0));
    dialog->hide();
}

TEST_F(DialogTest, ThreeSeparateDialogsCascade)
{
    // The expected positions depend on this size. A dialog of 110 by 60 is centred at x = (1024 -
    // 110) / 2 = 457 and y = (704 - 60) / 2 = 322.
    Gui::setSize(1024, 704);
    std::vector<int> xs;
    for (int i = 0; i < 3; ++i) {
        // The last argument asks for a dialog of its own instead of the shared one. The earlier
        // ones stay open, and each new one is moved 32 pixels to the right of the last: 457, 489,
        // 521. The y does not change.
        GuiWindowDialog* dialog =
            Gui::showDialog("Hello", "", DialogType::Info, DialogButtons::Default, nullptr, 0.0f, true);
        EXPECT_EQ(dialog->getY(), 322);
        xs.push_back(dialog->getX());
    }
    EXPECT_EQ(xs, (std::vector<int>{457, 489, 521}));
}

TEST_F(DialogTest, NoHidesBeforeItsCallbackAndReactivatesTheOwner)
{
    auto* owner = Gui::create<GuiWindow>("owner", "Owner");
    owner->resize(100, 100, false);
    owner->show();
    auto* ownerButton = owner->create<GuiWidgetButton>("btnOwner");
    // The owner passed is a button inside the window, not the window itself; closing must still
    // make the whole window active again.
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Sure?", "Delete 'x'?", Type::Question, Buttons::YesNoCancel, ownerButton, 0);
    int calls = 0;
    bool hiddenInCallback = false;
    // The state is sampled inside the callback, since checks made after the click could not tell
    // whether the dialog was hidden before or after it ran. The order matters because a callback
    // may open the next message in the same dialog.
    dialog->setOnButtonB([&](GuiWidgetButton*, GuiEvent&) {
        ++calls;
        hiddenInCallback = !dialog->isVisible() && Current::modal == nullptr;
    });
    int others = 0;
    dialog->setOnButtonA([&](GuiWidgetButton*, GuiEvent&) { ++others; });
    dialog->setOnButtonC([&](GuiWidgetButton*, GuiEvent&) { ++others; });

    // A release alone fires nothing.
    GuiWidget* buttonB = dialog->getButtonB();
    frame(events::release(buttonB->getX(true) + 3, buttonB->getY(true) + 3));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(dialog->isVisible());

    click(dialog->getButtonB());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(hiddenInCallback);
    // The pressed button stays readable after the dialog has closed.
    EXPECT_EQ(dialog->getButtonPressed(), Button::ButtonB);
    EXPECT_EQ(Current::active, owner);
    // One click makes one sound, although it is made of two events; the lone release before it
    // made none.
    EXPECT_EQ(sounds_, (std::vector<std::string>{"sound_click1"}));
}

// The shared dialog can carry a key-release callback set for one message, such as a prompt waiting
// for a key. The next showMessage must drop it, or the key would still be taken on behalf of a
// prompt that is gone.
TEST_F(DialogTest, EveryMessageStartsWithoutAKeyCapture)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Press a key", "Waiting", Type::Question, Buttons::Wait,
                                                           nullptr, 0);
    int captured = 0;
    dialog->getAccessible()->setOnKeyReleased([&](GuiWidget*, GuiEvent&) { ++captured; });
    frame(events::keyReleased(sf::Keyboard::K));
    EXPECT_EQ(captured, 1);
    GuiWindowDialog::showMessage("Connection lost!", "Error", Type::Error, Buttons::Default, nullptr, 0);
    EXPECT_FALSE(dialog->getAccessible()->getOnKeyReleased());
    // The same key as before, now with the callback cleared: the count stays at 1.
    frame(events::keyReleased(sf::Keyboard::K));
    EXPECT_EQ(captured, 1);
}

// Closing by key counts as no answer: neither callback runs and getButtonPressed() stays Unknown.
// With an input box, C has to remain a letter to type, so only Escape closes there.
TEST_F(DialogTest, EscapeAndCCloseWithoutCallbackButCIsTextInTheInputBox)
{
    struct Row {
        Buttons buttons;
        sf::Keyboard::Key key;
        bool closes;
    };
    const Row rows[] = {
        {Buttons::YesNo, sf::Keyboard::Escape, true},
        {Buttons::YesNo, sf::Keyboard::C, true},
        {Buttons::Input, sf::Keyboard::Escape, true},
        {Buttons::Input, sf::Keyboard::C, false},
        {Buttons::YesNo, sf::Keyboard::A, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(GuiWindowDialog::toString(row.buttons) + " " + std::to_string(row.key));
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Name?", "", Type::Question, row.buttons, nullptr, 0);
        int calls = 0;
        dialog->setOnButtonA([&](GuiWidgetButton*, GuiEvent&) { ++calls; });
        dialog->setOnButtonB([&](GuiWidgetButton*, GuiEvent&) { ++calls; });
        frame(events::keyReleased(row.key));
        EXPECT_EQ(dialog->isVisible(), !row.closes);
        // The key is marked as used only if it closed the dialog. The mark must not last into
        // later frames: the fourth row expects false right after the third has set it.
        EXPECT_EQ(Processed::getKeyboard(), row.closes);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(dialog->getButtonPressed(), Button::Unknown);
        dialog->hide();
    }
}

// The first message is still open when the second arrives. The same object is refilled in place,
// stays modal, and must not run the first question's callback for the second one's button.
TEST_F(DialogTest, ASecondMessageReplacesTheFirstAndDropsItsCallbacks)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("First", "", Type::Error, Buttons::YesNo, nullptr, 0);
    int first = 0;
    dialog->setOnButtonA([&](GuiWidgetButton*, GuiEvent&) { ++first; });
    EXPECT_EQ(GuiWindowDialog::showMessage("Second", "", Type::OK, Buttons::Default, nullptr, 0), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Current::modal, dialog);
    EXPECT_EQ(dialog->getLabel()->getText(), "Second");
    EXPECT_FALSE(dialog->getOnButtonA());
    click(dialog->getButtonA());
    EXPECT_EQ(first, 0);
    // The press is recorded even though no callback is set.
    EXPECT_EQ(dialog->getButtonPressed(), Button::ButtonA);
}

// Checks two things about a callback that reuses its own dialog. The dialog must be hidden before
// the callback and not after it, or the new error would vanish at once, and the running callback
// must survive being replaced.
TEST_F(DialogTest, AnErrorShownFromTheQuestionsOwnCallbackShowsAndRunsClean)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Delete?", "", Type::Question, Buttons::YesNo, nullptr, 0);
    // Captures enough to be stored outside the function object's small buffer.
    const std::string message(64, 'e');
    // The inner showMessage drops the dialog's callbacks, this one among them, while it is still
    // running and message is still being read from its captures.
    dialog->setOnButtonA([message](GuiWidgetButton*, GuiEvent&) {
        GuiWindowDialog::showMessage(message, "Error", Type::Error, Buttons::Default, nullptr, 0);
    });
    click(dialog->getButtonA());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Current::modal, dialog);
    EXPECT_EQ(dialog->getTitle(), "Error");
    EXPECT_EQ(dialog->getLabel()->getText(), message);
}

// A second window does not push aside the one that is already modal. The text is set all the same,
// so only the showing is skipped, and callers must not take the returned dialog to be visible.
TEST_F(DialogTest, WhileAnotherWindowIsModalAMessageIsSetUpButNotShown)
{
    auto* other = Gui::create<GuiWindow>("other", "");
    other->showModal();
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Hidden", "", Type::Info, Buttons::Default, nullptr, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getLabel()->getText(), "Hidden");
    EXPECT_EQ(Current::modal, other);
    other->hide();
}

// A press outside every window takes the keys from the window that held
// them, but not from a modal one: a click in the dimmed view around the
// dialog leaves it active and its input box typing. So also when the dialog
// opened while another window was being dragged by its title.
TEST_F(DialogTest, AClickInTheDimmedViewLeavesTheInputBoxTyping)
{
    for (const bool midDrag : {false, true}) {
        SCOPED_TRACE(midDrag ? "opened during a drag" : "opened alone");
        // The window of the first pass is only hidden, not destroyed, so the second pass uses
        // another name.
        auto* behind = Gui::create<GuiWindow>(midDrag ? "dragged" : "behind", "Behind");
        behind->resize(200, 100, false);
        behind->show();
        behind->setPosition(20, 20);
        behind->setActive(true);
        if (midDrag) {
            // With the window at (20, 20) this point is 50 pixels in and 5 down, which is on its
            // title, so the press starts a drag.
            frame(events::press(70, 25));
            ASSERT_EQ(Current::drag, behind);
            frame(events::move(80, 35));
        }
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Name?", "", Type::Question, Buttons::Input, nullptr, 0);
        ASSERT_EQ(Current::modal, dialog);
        // The dialog is now modal, but the drag began in the window behind it. Its release must
        // still get through, or that window would stay stuck to the mouse.
        if (midDrag) {
            frame(events::move(90, 45));
            frame(events::release(90, 45));
            frame({});
            EXPECT_EQ(Current::drag, nullptr) << "the drag outlived its release";
        }
        GuiWidgetTextBox* input = dialog->getInput();
        // The input box belongs to the shared dialog; clearing it keeps the second pass
        // independent of the "ab" typed in the first.
        input->setText("");
        // The click gives the box the focus, and the "a" that follows proves it before the real
        // check begins.
        click(input);
        frame(events::text('a'));
        ASSERT_EQ(input->getText(), "a") << "the input box took no text";

        // Empty screen at the bottom left, under no window.
        ASSERT_FALSE(Gui::widgetContains(dialog, 5, 590, true));
        ASSERT_FALSE(Gui::widgetContains(behind, 5, 590, true));
        // Drops the events collected so far, so that the count below covers just the press and the
        // release.
        gameEvents_.clear();
        frame(events::press(5, 590));
        frame(events::release(5, 590));
        EXPECT_EQ(gameEvents_.size(), 2u) << "the click in the dimmed view is the game's as before";
        EXPECT_EQ(Current::modal, dialog);
        EXPECT_EQ(Current::active, dialog) << "the click took the modal dialog's active place";
        // A second letter landing after the first shows that the focus really survived, which
        // Current::active alone would not prove.
        frame(events::text('b'));
        EXPECT_EQ(input->getText(), "ab") << "the click took the focus from the input box";
        dialog->hide();
        behind->hide();
        frame({});
    }
}

// The time-out closes the dialog through a frame, not through the clock alone. It runs onTimeout
// once, reactivates the owner and records no button.
TEST_F(DialogTest, TheTimeOutCountsDownClosesAndCallsOnce)
{
    auto* owner = Gui::create<GuiWindow>("timedOwner", "");
    owner->show();
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Closing in $ s", "", Type::Info, Buttons::Default, owner, 5.0f);
    int timeouts = 0;
    dialog->setOnTimeout([&](GuiWindowDialog* expired) {
        EXPECT_EQ(expired, dialog);
        ++timeouts;
    });
    advance(0.1);
    // The $ stands for the seconds left, rounded down: 5.0 - 0.1 = 4.9 gives 4. The text therefore
    // never shows the full 5 once any time has passed.
    EXPECT_EQ(dialog->countdownText(), "Closing in 4 s");
    Gui::draw(0.0f);
    // Drawing puts the number into the text on screen only. The label must keep its $, or the next
    // countdown would have nothing to replace.
    EXPECT_EQ(dialog->getLabel()->getText(), "Closing in $ s");
    // Now 4.5 seconds have passed and 0.5 are left, which already reads 0 although the dialog must
    // stay open.
    advance(4.4);
    EXPECT_EQ(dialog->countdownText(), "Closing in 0 s");
    frame({});
    EXPECT_TRUE(dialog->isVisible());
    advance(0.5);
    // Past the time-out before the Execute notices: never below zero.
    EXPECT_EQ(dialog->countdownText(), "Closing in 0 s");
    frame({});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(Current::active, owner);
    EXPECT_EQ(dialog->getButtonPressed(), Button::Unknown);
    // Later frames must not fire the expired time-out again.
    advance(10);
    frame({});
    EXPECT_EQ(timeouts, 1);
}

// Zero, negative and NaN time-outs are all stored as 0, which means that the dialog stays until it
// is closed. NaN needs its own row because every ordered comparison with it is false.
TEST_F(DialogTest, TimeOutsThatMeanNone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float timeout : {0.0f, -3.0f, nan}) {
        GuiWindowDialog* dialog = GuiWindowDialog::showMessage("$$", "", Type::Info, Buttons::Wait, nullptr, timeout);
        EXPECT_EQ(dialog->getTimeout(), 0.0f);
        advance(1000);
        frame({});
        EXPECT_TRUE(dialog->isVisible());
        dialog->hide();
    }
    // A huge time-out is a real one. Every $ is replaced, so "$$" gives 1000000000 twice in a row,
    // and 1000 seconds later the dialog is still far from closing.
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("$$", "", Type::Info, Buttons::Wait, nullptr, 1e9f);
    EXPECT_EQ(dialog->countdownText(), "10000000001000000000");
    advance(1000);
    frame({});
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
}

// Centring on a resize must not depend on whether another widget has already handled the event.
TEST_F(DialogTest, AResizeHandledElsewhereStillRecentres)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Hello", "", Type::Info, Buttons::Default, nullptr, 0);
    Gui::setSize(1200, 800);
    // The event is marked as handled and carries a size of 0 by 0, so the expected position can
    // only come from Gui::setSize: 1200 / 2 - 110 / 2 = 545 and 800 / 2 - 60 / 2 = 370.
    GuiEvent event(events::resized(0, 0), true);
    dialog->update(0.0f, event);
    EXPECT_EQ(dialog->getPosition(), std::make_pair(600 - 55, 400 - 30));
}

// A separate dialog closed by its button is only queued, because the button's own handler is still
// on the call stack. Gui::tick then frees it.
TEST_F(DialogTest, ADialogClosedByItsOwnButtonIsFreedAtTheTick)
{
    // Taken before the dialog exists, so the comparison at the end also covers its label, input
    // box and buttons.
    const std::uint64_t all = Gui::countAll;
    GuiWindowDialog* dialog =
        Gui::showDialog("Go?", "", DialogType::Question, DialogButtons::YesNo, nullptr, 0.0f, true);
    // A copy, since the dialog pointer must not be used after the tick.
    const std::string name = dialog->getName();
    int calls = 0;
    dialog->setOnButtonA([&](GuiWidgetButton*, GuiEvent&) { ++calls; });
    click(dialog->getButtonA());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
    Gui::tick(0.0f);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), name), nullptr);
    EXPECT_EQ(Gui::countAll, all);
    // The click had left the mouse and possibly the focus on a button that is now freed; neither
    // pointer may still refer to it.
    EXPECT_EQ(Current::focus, nullptr);
    EXPECT_EQ(Current::hover, nullptr);
}

// --- Progress dialog ----------------------------------------------------------------------------

class ProgressTest : public DialogTest {
protected:
    // Each call gives a dialog with a new name, numbered by made_. build() runs before the tests
    // call setup() or reach the bar and the button.
    GuiWindowDialogProgress* make()
    {
        auto* dialog = Gui::create<GuiWindowDialogProgress>("dlgProgress" + std::to_string(++made_), "Progress");
        dialog->build();
        return dialog;
    }
    int made_ = 0;
};

TEST_F(ProgressTest, LayoutWithAndWithoutCancel)
{
    GuiWindowDialogProgress* dialog = make();
    dialog->setup("Working", 0, 0, 5);
    EXPECT_FALSE(dialog->isVisible());
    // The bar has 2 pixels on either side: 2 + 246 + 2 = 250.
    EXPECT_EQ(dialog->getSize(), std::make_pair(250, 44));
    EXPECT_EQ(dialog->getBar()->getPosition(), std::make_pair(2, 13));
    EXPECT_EQ(dialog->getBar()->getSize(), std::make_pair(246, 12));
    EXPECT_FALSE(dialog->getCancelButton()->isOwnVisible());
    dialog->setShowCancel(true);
    // Showing the button adds 19 to the height. It ends at 173 + 75 = 248, in line with the right
    // edge of the bar.
    EXPECT_EQ(dialog->getSize(), std::make_pair(250, 63));
    // isOwnVisible() reads the button's own flag, which is true here although the dialog itself is
    // still hidden.
    EXPECT_TRUE(dialog->getCancelButton()->isOwnVisible());
    EXPECT_EQ(dialog->getCancelButton()->getText(), "Cancel");
    EXPECT_EQ(dialog->getCancelButton()->getPosition(), std::make_pair(173, 28));
    EXPECT_EQ(dialog->getCancelButton()->getSize(), std::make_pair(75, 16));
}

// The dialog grows to fit its text but does not shrink for a shorter one, so it does not jump
// about while the step texts change.
TEST_F(ProgressTest, AWideTextWidensTheDialogForGood)
{
    GuiWindowDialogProgress* dialog = make();
    std::string text;
    // Built by measured width, so the text exceeds the usual 250 pixels whatever the font's letter
    // width.
    while (text_width(text) < 300)
        text += 'x';
    const int wide = text_width(text);
    dialog->setup(text, 0, 0, 5);
    EXPECT_EQ(dialog->getWidth(), wide + 4);
    EXPECT_EQ(dialog->getBar()->getWidth(), wide);
    dialog->update("short", 1, true);
    EXPECT_EQ(dialog->getWidth(), wide + 4);
}

TEST_F(ProgressTest, PercentTextStaysInsideTheRange)
{
    struct Row {
        int minimum, value, maximum;
        const char* percent;
    };
    // An empty range such as 7 to 7 must give 0% without dividing by zero, and values outside the
    // range stop at 0% or 100%. The full int range spans 4'294'967'295, more than an int holds,
    // and 1'000'000'000 * 100 overflows one as well, so the sum needs wider arithmetic.
    const Row rows[] = {
        {0, 2, 5, "40%"},       {7, 7, 7, "0%"},           {0, 9, 5, "100%"},
        {0, -4, 5, "0%"},       {10, 3, 2, "100%"},        {INT_MIN, 0, INT_MAX, "50%"},
        {0, 1'000'000'000, 2'000'000'000, "50%"},
    };
    GuiWindowDialogProgress* dialog = make();
    dialog->setPercentMode(true);
    for (const Row& row : rows) {
        dialog->setup("Working", row.minimum, row.value, row.maximum);
        EXPECT_EQ(dialog->getBar()->getText(), row.percent) << row.minimum << " " << row.value << " " << row.maximum;
    }
    dialog->setPercentMode(false);
    // With percent mode off, the update must also clear the percent text left by the last row.
    dialog->update("Working", 3, false);
    EXPECT_EQ(dialog->getBar()->getText(), "");
}

TEST_F(ProgressTest, UpdateClampsAndTellsTheRange)
{
    GuiWindowDialogProgress* dialog = make();
    dialog->setup("Working", 0, 0, 5);
    int changes = 0;
    // Attached after setup(), so only the change made by update() is counted.
    dialog->getBar()->getRanging()->setOnChange([&](GuiFeatureRanging*) { ++changes; });
    dialog->setPercentMode(true);
    dialog->update("Step", 99, false);
    // 99 is cut to the maximum of 5. The listener hears of it once, not once for the raw value and
    // again for the clamped one.
    EXPECT_EQ(dialog->getBar()->getRanging()->getValue<int>(), 5);
    EXPECT_EQ(dialog->getBar()->getText(), "100%");
    EXPECT_EQ(changes, 1);
}

// With a callback set, Cancel leaves the decision to it: the dialog stays open and is not queued,
// even with destroy-on-close. Without one, Cancel hides the dialog, and that queues it.
TEST_F(ProgressTest, CancelHidesOrOnlyCallsTheCallback)
{
    GuiWindowDialogProgress* dialog = make();
    dialog->setup("Working", 0, 0, 5);
    dialog->setShowCancel(true);
    dialog->setDestroyOnClose(true);
    dialog->show();
    ASSERT_EQ(Current::active, dialog);
    int cancels = 0;
    dialog->setOnCancel([&](GuiWidgetButton*, GuiEvent&) { ++cancels; });
    click(dialog->getCancelButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 0u);

    dialog->setOnCancel(nullptr);
    click(dialog->getCancelButton());
    // The dialog may still be read here: it is queued, but no Gui::tick has run to free it.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Gui::destroyQueueSizeForTesting(), 1u);
}

} // namespace

namespace {

using namespace CVAClient;

class WindowConventionsTest : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }
};

// Running a button's action takes the focus off the button. An empty action opens a warning
// instead of doing nothing, and the owner of each message is whoever caused it: the button for the
// warning, the window for showError.
TEST_F(WindowConventionsTest, AnEmptyButtonActionWarnsAndAnErrorIsOwnedByTheWindow)
{
    auto* w = Gui::create<GuiWindow>("conventions", "");
    w->show();
    auto* button = w->create<GuiWidgetButton>("btnAct");
    button->setFocus(true);
    GuiEvent event;
    int runs = 0;
    GuiWindow::runButtonActionForTesting(button, event, [&](GuiWidgetButton*, GuiEvent&) { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->isFocused());
    EXPECT_FALSE(Gui::Dialog->isVisible());

    GuiWindow::runButtonActionForTesting(button, event, nullptr);
    EXPECT_EQ(Current::modal, Gui::Dialog);
    EXPECT_EQ(Gui::Dialog->getTitle(), "Warning");
    EXPECT_EQ(Gui::Dialog->getLabel()->getText(), "Button not assigned!");
    EXPECT_EQ(Gui::Dialog->getOwner(), button);
    // Closes the warning so that the error below starts from a hidden dialog.
    Gui::Dialog->hide();

    w->showError("Name missing");
    EXPECT_EQ(Gui::Dialog->getTitle(), "Error");
    EXPECT_EQ(Gui::Dialog->getOwner(), w);
    EXPECT_EQ(Gui::Dialog->getButtonA()->getText(), "OK");
    Gui::Dialog->hide();
}

// A shortcut counts only when the key state is Up, the code matches and the keyboard has not been
// marked as handled. The steps below change one of these at a time.
TEST_F(WindowConventionsTest, AShortcutActsOnceOnItsRelease)
{
    auto* w = Gui::create<GuiWindow>("shortcuts", "");
    w->show();
    w->getAccessible()->setKeyboardButton(KeyboardButton::Down);
    w->getAccessible()->setKeyCode(sf::Keyboard::S);
    EXPECT_FALSE(w->shortcutReleased(sf::Keyboard::S));
    w->getAccessible()->setKeyboardButton(KeyboardButton::Up);
    EXPECT_FALSE(w->shortcutReleased(sf::Keyboard::D));
    EXPECT_TRUE(w->shortcutReleased(sf::Keyboard::S));
    // Marks the keyboard as handled, so the same release, asked about again with no frame in
    // between, no longer acts for this or another window.
    w->markShortcutHandled();
    EXPECT_TRUE(Processed::getKeyboard());
    EXPECT_FALSE(w->shortcutReleased(sf::Keyboard::S));
}

} // namespace
