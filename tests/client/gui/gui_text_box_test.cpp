// Text boxes driven through the event queue: typing against patterns and
// length limits, the editing keys, the clipboard, passwords, the drawn text
// and cursor, and the cursor's blinking.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"
#include "trellum/text.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;

class GuiTextBox : public guitest::GuiDrawingFixture {
public:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        Gui::cursorBlinkRate = 0;
        Gui::setClipboardSeamForTesting([this](const std::string& text) { clipboard_ = text; },
                              [this] { return clipboard_; });
        window_ = makeWindow("w", 0, 0, 300, 100);
        box_ = Gui::create<GuiWidgetTextBox>("edt", window_);
        box_->setSize(100, 20);
        box_->setFocus(true);
    }
    void TearDown() override
    {
        Gui::setClipboardSeamForTesting({}, {});
        GuiProfiler::setClockForTesting({});
        GuiDrawingFixture::TearDown();
    }

    void type(const std::string& text)
    {
        for (const char c : text)
            frame(ev::text(static_cast<unsigned char>(c)));
    }
    void key(sf::Keyboard::Key code)
    {
        frame(ev::keyPressed(code));
        frame(ev::keyReleased(code));
    }
    void control(sf::Keyboard::Key code)
    {
        keys_.control = true;
        key(code);
        keys_.control = false;
    }

    std::string clipboard_;
    GuiWindow* window_ = nullptr;
    GuiWidgetTextBox* box_ = nullptr;
};

TEST_F(GuiTextBox, DigitsPattern)
{
    box_->setRegexPrecompiled(GuiState::patternDigits(), 0);
    type("7");
    EXPECT_EQ(box_->getText(), "7");
    type("a");
    EXPECT_EQ(box_->getText(), "7");
    key(sf::Keyboard::BackSpace);
    type("");
    EXPECT_EQ(box_->getText(), ""); // the refused "a" is not typed later
    box_->setText("12");
    box_->setText("");
    EXPECT_EQ(box_->getText(), "");
}

TEST_F(GuiTextBox, MaximumLength)
{
    box_->setRegex("^(|[0-9]+)$", 12);
    type("1234567890123");
    EXPECT_EQ(box_->getText(), "123456789012");
    key(sf::Keyboard::BackSpace);
    EXPECT_EQ(box_->getText().size(), 11u);
}

// Letters typed faster than the frames come all reach the box, in order;
// forty in one frame against a limit of 14 leave the first fourteen, and
// the box goes on taking letters in the next frames.
TEST_F(GuiTextBox, EveryLetterTypedInOneFrameIsTakenInOrder)
{
    const auto typedInOneFrame = [this](const std::string& text) {
        Gui::beginFrame();
        Gui::prepare(0.016f);
        for (const char c : text)
            Gui::events().emplace_back(ev::text(static_cast<unsigned char>(c)));
        Gui::processEvents(0.016f);
        Gui::execute(0.016f);
    };
    box_->setRegex("^[A-Za-z0-9]*$", 14);
    typedInOneFrame("player12");
    EXPECT_EQ(box_->getText(), "player12");
    typedInOneFrame("ab");
    EXPECT_EQ(box_->getText(), "player12ab");
    key(sf::Keyboard::Delete);
    typedInOneFrame("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    EXPECT_EQ(box_->getText(), "abcdefghijklmn");
    key(sf::Keyboard::BackSpace);
    typedInOneFrame("z!y");
    EXPECT_EQ(box_->getText(), "abcdefghijklmz") << "a refused character is dropped, the rest taken";
    type("q");
    EXPECT_EQ(box_->getText(), "abcdefghijklmz") << "the limit holds";
}

// Letters typed in the frame in which the box's window closes (its title's
// Close clicked after them) go with that frame: the window shown again has
// an empty box, and the letters typed then are the only ones it takes. Kept,
// they came into the box the next time its window ran.
TEST_F(GuiTextBox, LettersTypedInTheFrameTheWindowClosesGoWithTheFrame)
{
    window_->setTitle("w");
    window_->setCloseButtonVisible(true);
    window_->show();
    window_->hide();
    window_->show();
    window_->setActive(true);
    frame({});
    GuiWidgetButton* close = window_->getCloseButton();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    const int x = close->getX(true) + close->getWidth() / 2, y = close->getY(true) + close->getHeight() / 2;
    frame({ev::text('a'), ev::text('b'), ev::press(x, y), ev::release(x, y)});
    ASSERT_FALSE(window_->isVisible()) << "the Close click did not close the window";
    EXPECT_EQ(box_->getText(), "");
    window_->show();
    window_->setActive(true);
    box_->setFocus(true);
    frame({});
    EXPECT_EQ(box_->getText(), "") << "letters of the frame the window closed in came back";
    type("c");
    EXPECT_EQ(box_->getText(), "c");
}

// A resting launcher routes the window's events in passes that run no
// execute phase (nothing on the screen is due): the letters of those passes
// wait for the next execute phase and reach the box together, in order.
// Dropped at each pass, a name typed there lost its letters.
TEST_F(GuiTextBox, LettersRoutedInPassesThatExecuteNothingReachTheBoxTogether)
{
    for (const char letter : std::string("alba")) {
        Gui::beginFrame();
        Gui::prepare(0.016f);
        Gui::events().emplace_back(ev::text(static_cast<unsigned char>(letter)));
        Gui::processEvents(0.016f);
    }
    EXPECT_EQ(box_->getText(), "");
    frame({});
    EXPECT_EQ(box_->getText(), "alba");
}

// Bad input: letters typed in the frame in which Escape closes an input
// dialog over the window. They were typed into the dialog's box: none
// reaches the window's box, in that frame or the next.
TEST_F(GuiTextBox, LettersTypedInTheFrameEscapeClosesADialogStayOutOfOtherBoxes)
{
    Gui::Dialog->build();
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Name?", "Input", DialogType::Normal,
                                                           DialogButtons::Input, window_, 0.0f);
    ASSERT_NE(dialog, nullptr);
    dialog->getInput()->setFocus(true);
    frame({});
    frame({ev::text('x'), ev::text('y'), ev::keyPressed(sf::Keyboard::Escape),
           ev::keyReleased(sf::Keyboard::Escape)});
    EXPECT_FALSE(dialog->isVisible());
    frame({});
    EXPECT_EQ(box_->getText(), "");
    box_->setFocus(true);
    window_->setActive(true);
    frame({});
    EXPECT_EQ(box_->getText(), "");
    type("z");
    EXPECT_EQ(box_->getText(), "z");
}

TEST_F(GuiTextBox, EditingKeys)
{
    box_->setText("abc");
    key(sf::Keyboard::BackSpace);
    EXPECT_EQ(box_->getText(), "ab");
    key(sf::Keyboard::Delete);
    EXPECT_EQ(box_->getText(), "");
    frame(ev::keyPressed(sf::Keyboard::BackSpace));
    Gui::beginFrame();
    Gui::events().push_back(GuiEvent(ev::keyReleased(sf::Keyboard::BackSpace)));
    Gui::processEvents(0.016f);
    Gui::execute(0.016f);
    EXPECT_EQ(box_->getText(), "");
    EXPECT_TRUE(Processed::getKeyboard()); // nothing left, the key is still taken
}

TEST_F(GuiTextBox, CutAndPaste)
{
    box_->setText("abc");
    control(sf::Keyboard::X);
    EXPECT_EQ(clipboard_, "abc");
    EXPECT_EQ(box_->getText(), "");

    clipboard_ = "ab\ncd";
    control(sf::Keyboard::V);
    EXPECT_EQ(box_->getText(), "ab");
    clipboard_ = "\r\nxy\r\n";
    control(sf::Keyboard::V);
    EXPECT_EQ(box_->getText(), "xy");
    clipboard_ = "";
    control(sf::Keyboard::V);
    EXPECT_EQ(box_->getText(), "xy");
    control(sf::Keyboard::C);
    EXPECT_EQ(clipboard_, "xy");

    box_->setRegexPrecompiled(GuiState::patternDigits(), 0);
    clipboard_ = "12\n34";
    control(sf::Keyboard::V);
    EXPECT_EQ(box_->getText(), "xy");
    clipboard_ = std::string(1 << 20, '1');
    control(sf::Keyboard::V); // beyond what a pattern is run on
    EXPECT_EQ(box_->getText(), "xy");
}

// The length limit holds for typing only.
TEST_F(GuiTextBox, PasteLongerThanTheTypingLimitIsTaken)
{
    box_->setRegex("", 3);
    clipboard_ = "abcd\nef";
    control(sf::Keyboard::V);
    EXPECT_EQ(box_->getText(), "abcd");
    type("x");
    EXPECT_EQ(box_->getText(), "abcd");
}

TEST_F(GuiTextBox, PasswordNeverReachesTheClipboardAndCutEmptiesTheField)
{
    box_->getReadable()->setObfuscated(true);
    box_->setText("secret");
    clipboard_ = "before";
    control(sf::Keyboard::C);
    EXPECT_EQ(clipboard_, "before");
    EXPECT_EQ(box_->getText(), "secret");
    EXPECT_EQ(box_->getDebugText(), "{textbox:edt:obfuscated}");
    control(sf::Keyboard::X);
    EXPECT_EQ(clipboard_, "before");
    EXPECT_EQ(box_->getText(), "");
}

TEST_F(GuiTextBox, BadPatternTurnsValidationOff)
{
    box_->setRegex("([", 5);
    EXPECT_EQ(box_->getRegexText(), "");
    EXPECT_EQ(box_->getMaxLength(), 5u);
    type("ab");
    EXPECT_EQ(box_->getText(), "ab");
}

// Patterns the recursive compiler would overflow the stack on are refused
// like ones that do not compile, rather than ending the client.
TEST_F(GuiTextBox, OverlongOrDeepPatternTurnsValidationOff)
{
    for (const std::string& pattern : {std::string(100000, 'a'), std::string(3000, '(') + std::string(3000, ')')}) {
        box_->setRegex("^[0-9]*$", 0);
        ASSERT_EQ(box_->getRegexText(), "^[0-9]*$");
        box_->setRegex(pattern, 0);
        EXPECT_EQ(box_->getRegexText(), "") << pattern.size();
    }
}

// The box's pattern ran on the library's backtracking executor: "(a|a)*b"
// took over a minute to refuse 30 letters. Compiled as a chat filter is, the
// refusal comes at once; a pattern that costs more than a chat filter may
// turns validation off like one that does not compile.
TEST_F(GuiTextBox, CostlyPatternsAreBoundedOrTurnValidationOff)
{
    box_->setRegex("(a|a)*b", 0);
    ASSERT_EQ(box_->getRegexText(), "(a|a)*b");
    box_->setText(std::string(30, 'a'));
    EXPECT_EQ(box_->getText(), "");
    type(std::string(30, 'a') + "b");
    EXPECT_EQ(box_->getText(), "b");
    box_->setText(std::string(30, 'a') + "b");
    EXPECT_EQ(box_->getText(), std::string(30, 'a') + "b");

    for (const std::string& pattern :
         {std::string("a{0}{49000}"), std::string("(a?){15000}"), Trellum::repeat("(.*)", 1000) + "x"}) {
        box_->setRegex("^[0-9]*$", 0);
        ASSERT_EQ(box_->getRegexText(), "^[0-9]*$");
        box_->setRegex(pattern, 0);
        EXPECT_EQ(box_->getRegexText(), "") << pattern.substr(0, 20);
    }
}

TEST_F(GuiTextBox, HeightAndDrawing)
{
    box_->setHeight(10);
    EXPECT_EQ(box_->getHeight(), 14);
    box_ = Gui::create<GuiWidgetTextBox>("edt2", Gui::layer(0));
    box_->setSize(100, 20);
    box_->setFocus(true);

    sink_.calls.clear();
    box_->draw(0.0f);
    std::vector<std::string> drawn = sink_.of("line"); // the frame's sides, then the cursor
    sink_.calls.clear();
    Gui::drawLine(3, 5, 3, 15, sf::Color::White);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[4].substr(0, drawn[4].find('#')), sink_.of("line")[0].substr(0, sink_.of("line")[0].find('#')));

    box_->setText("ab");
    sink_.calls.clear();
    box_->draw(0.0f);
    ASSERT_EQ(sink_.of("text").size(), 1u);
    EXPECT_EQ(sink_.of("text")[0].substr(0, 5), "3 5 \"");
    drawn = sink_.of("line");
    sink_.calls.clear();
    Gui::drawLine(18, 5, 18, 15, sf::Color::White);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[4].substr(0, drawn[4].find('#')), sink_.of("line")[0].substr(0, sink_.of("line")[0].find('#')));
}

TEST_F(GuiTextBox, CursorBlinks)
{
    std::int64_t now = 0;
    GuiProfiler::setClockForTesting([&now] { return now; });
    Gui::cursorBlinkRate = 250;
    auto* box = Gui::create<GuiWidgetTextBox>("blink", window_); // its clock starts at 0
    box->setFocus(true);
    struct Step {
        std::int64_t ms;
        bool visible;
    };
    for (const Step& step : {Step{100, true}, Step{300, false}, Step{510, false}, Step{610, true}}) {
        now = step.ms * 1000;
        box->execute(0.016f);
        EXPECT_EQ(box->isCursorVisible(), step.visible) << step.ms;
    }
}

// A resting loop draws only when asked: the focused box asks for the frame of
// its next blink, and for none before it.
TEST_F(GuiTextBox, TheCursorAsksForTheFrameOfItsNextBlink)
{
    using Clock = FrameRequests::Clock;
    using std::chrono::milliseconds;
    std::int64_t now = 0;
    GuiProfiler::setClockForTesting([&now] { return now; });
    Gui::cursorBlinkRate = 250;
    auto* box = Gui::create<GuiWidgetTextBox>("blinkAsks", window_); // its clock starts at 0
    box->setFocus(true);
    struct Step {
        std::int64_t ms;
        std::int64_t nextMs; // 0: the next pass draws
    };
    // Shown until 250 ms, hidden until 500; past 500 the blink starts over
    // (at 510) and the cursor shows in the next frame.
    for (const Step& step : {Step{100, 151}, Step{300, 201}, Step{510, 0}, Step{610, 151}}) {
        SCOPED_TRACE(step.ms);
        now = step.ms * 1000;
        FrameRequests::reset();
        const Clock::time_point before = Clock::now();
        box->execute(0.016f);
        const Clock::time_point after = Clock::now();
        if (step.nextMs == 0) {
            EXPECT_TRUE(FrameRequests::frameDue(after));
            continue;
        }
        EXPECT_FALSE(FrameRequests::frameDue(after));
        const Clock::time_point next = FrameRequests::nextFrame(after);
        EXPECT_GE(next, before + milliseconds(step.nextMs));
        EXPECT_LE(next, after + milliseconds(step.nextMs));
    }
    box->setFocus(false);
    FrameRequests::reset();
    box->execute(0.016f);
    EXPECT_EQ(FrameRequests::nextFrame(), Clock::time_point::max());
}

} // namespace
