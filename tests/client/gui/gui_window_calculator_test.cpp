// The calculator window: its layout and button grid, presses by click and by
// key, the request to a fake web service and the answers it gives, the worker
// that never holds up the frame loop, the history area and its export.

#include "gui_test_support.h"

#include "client/config/dynamic_groups.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/runtime/services.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_input_line.h"
#include "support/chat_recorder.h"
#include "support/client_log_capture.h"
#include "support/fake_http_server.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;
using Mode = GuiWindowCalculator::AngleMode;

// One message box as the showMessage seam received it. The defaulted comparison lets a test check
// text, title, type and owner in one go; a message that differs in a single member fails.
struct CalcMessage {
    std::string text;
    std::string title;
    DialogType type;
    // Compared by address and never dereferenced here, so it says which window the message was
    // opened for, not what that window looks like.
    const GuiWidget* owner;
    bool operator==(const CalcMessage&) const = default;
};

// The value of one multipart form field; "(none)" when the body has none.
std::string calcFormField(const std::string& body, const std::string& name)
{
    // The quotes are part of the marker, so a field whose name merely begins with the wanted one
    // does not match.
    const std::string marker = "name=\"" + name + "\"";
    const std::size_t at = body.find(marker);
    if (at == std::string::npos)
        return "(none)";
    // Starting at the marker, the first blank line ends the headers of this part, and the value
    // begins right behind it.
    const std::size_t start = body.find("\r\n\r\n", at);
    // A missing blank line leaves start at npos, and a search from npos finds nothing, so both
    // failures can be checked together below.
    const std::size_t end = body.find("\r\n--", start);
    if (start == std::string::npos || end == std::string::npos)
        return "(none)";
    // The 4 is the length of the blank line's two CR LF pairs. For the value "7+3" end lies 7
    // bytes behind start, which leaves 7 - 4 = 3 bytes; for an empty value end is start + 4 and
    // the result is "", which stays distinct from "(none)".
    return body.substr(start + 4, end - start - 4);
}

// The lines the calculator logged.
std::vector<testsupport::CapturedLine> calculatorLines(const testsupport::ClientLogCapture& log)
{
    std::vector<testsupport::CapturedLine> found;
    for (const testsupport::CapturedLine& line : log.lines()) {
        // With a start position of 0, rfind can match at the beginning of the text alone, so this
        // is a prefix test that does not scan the rest of the line.
        if (line.text.rfind("Calculator:", 0) == 0)
            found.push_back(line);
    }
    return found;
}

// Each test gets a freshly built calculator, a temporary folder as program and data folder, and
// recorders in place of the message box and the shell. Input goes in through whole frames (click),
// through the window's own update (release) or straight through calculate. An answer needs two
// steps: the worker has to end, then execute has to run on the test's thread; finish does both.
class GuiWindowCalculatorTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so that the base sets up with this host. The window
        // coordinates expected in the layout test belong to this screen size.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        // The working directories are process-wide, so the old pair is kept for TearDown to put
        // back.
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        // One temporary folder serves as both directories: pointAt writes Services.ini into it and
        // the export lands in its Data folder, which has to exist before an export can succeed.
        setWorkingDirectories(folder_.path(), folder_.path());
        ::mkdir((folder_ / "Data").c_str(), 0755);
        // The stored window position outlives the window. It gets the same value here and in
        // TearDown, so no test starts from a place where another one left the calculator.
        Configurator::setWindowPosition("calculator", {-1.0f, -1.0f});
        GuiCallbacks::Services& seams = GuiCallbacks::services();
        seams.reset();
        // The lambdas hold this fixture's address, so they must not stay installed after the test;
        // TearDown resets the seams for that reason.
        seams.showMessage = [this](const std::string& text, const std::string& title, DialogType type,
                                   GuiWidget* owner) { messages_.push_back({text, title, type, owner}); };
        // Returning true tells the export that the file was opened, while nothing is launched on
        // the machine that runs the tests.
        seams.shellOpen = [this](const std::string& path) {
            opened_.push_back(path);
            return true;
        };
        Gui::Dialog->build();
        // A borrowed pointer to the global window: the fixture never deletes it, and it must not
        // be used after Gui::shutdown.
        calc_ = Gui::Calculator;
        calc_->build();
    }

    void TearDown() override
    {
        // The timeout is static and so outlives the window. Without this line the 300 that some
        // tests set would also cut off requests in later tests.
        GuiWindowCalculator::setRequestTimeoutForTests(0);
        Gui::shutdown(); // joins a worker before the server goes
        server_.reset();
        // Drops the lambdas that point at this fixture before the fixture itself goes away.
        GuiCallbacks::services().reset();
        Configurator::setWindowPosition("calculator", {-1.0f, -1.0f});
        setWorkingDirectories(savedProgram_, savedData_);
        // Has to follow the restored directories: reloading while the temporary folder was still
        // set would read the fake server's address from Services.ini again.
        Services::reload();
        GuiDrawingFixture::TearDown();
    }

    // The web service: a fake whose replies the handler makes.
    void serve(testsupport::FakeHttpServer::Handler handler)
    {
        // The handler moves into the server, which calls it whenever a request arrives, long after
        // this method has returned. Whatever a handler captures by reference must therefore live
        // until server_ is reset.
        server_ = std::make_unique<testsupport::FakeHttpServer>(std::move(handler));
        pointAt(server_->url("/"));
    }
    void serveBody(const std::string& body)
    {
        // The body is captured by value because the parameter is gone by the time a request comes
        // in.
        serve([body](const testsupport::ReceivedRequest&) {
            testsupport::ScriptedReply reply;
            reply.body = body;
            return reply;
        });
    }
    void pointAt(const std::string& url)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // reload on the next line thus reads the complete file.
        std::ofstream(folder_ / "Services.ini") << "[api]\nurl = " << url << "\n";
        Services::reload();
    }

    GuiWidget* widget(const std::string& name) const { return Gui::findWidget(calc_, name); }
    GuiWidgetButton* button(const std::string& name) const
    {
        // Gives null both for an unknown name and for a widget that is not a button; click turns
        // that null into a test failure.
        return dynamic_cast<GuiWidgetButton*>(widget(name));
    }
    std::string input() const { return calc_->getInput()->getText(); }
    std::string result() const { return calc_->getResult()->getText(); }
    bool equalsEnabled() const { return calc_->getEqualsButton()->isOwnEnabled(); }

    // Shown, active, and a click in the middle of the widget.
    void open()
    {
        if (!calc_->isVisible())
            calc_->show();
        // An ASSERT in a helper leaves just the helper. The test is marked as failed but goes on
        // with its next line.
        ASSERT_EQ(Current::active, calc_);
    }
    void click(GuiWidget* target)
    {
        ASSERT_NE(target, nullptr);
        // Whole-number halves: a button 35 wide is hit 17 pixels from its left edge, and the tall
        // "=" button (73 high) 36 pixels below its top.
        const int x = target->getX(true) + target->getWidth() / 2;
        const int y = target->getY(true) + target->getHeight() / 2;
        // Move, press and release go through one whole frame, so the click takes the same way as a
        // player's, with focus and enabled state taken into account. Compare release, which hands
        // its event to the calculator directly.
        frame({events::move(x, y), events::press(x, y), events::release(x, y)});
    }
    void clickAll(std::initializer_list<const char*> names)
    {
        // One frame for each button and in the order given, so the names read like the expression
        // they type.
        for (const char* name : names)
            click(button(name));
    }
    // A key release as the window's update sees it; whether it was handled.
    bool release(int key, bool shift = false, bool alt = false, bool control = false, bool system = false)
    {
        // The modifier order differs: this method takes shift, alt, control, while the braces want
        // control, shift, alt. Mixing them up would still compile, as all of them are bool.
        sf::Event raw = events::keyReleased(key, {control, shift, alt});
        // The braces above carry three modifiers, so the system key is set on the raw event
        // afterwards. This has to happen before the GuiEvent is made from it.
        raw.key.system = system;
        GuiEvent event(raw);
        calc_->update(0.016f, event);
        // The handled mark is how the window reports that it took the key; a key it leaves alone
        // comes back unmarked.
        return event.isHandled();
    }

    // Busy clears within a bound; then one execute takes the answer over.
    void finish()
    {
        // The bound is there for a worker that never ends: the test then fails instead of hanging.
        // It uses the steady clock, which changes to the system time do not move.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (calc_->isBusy() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(calc_->isBusy());
        // The displays and the history change in execute and not when the worker ends, so checks
        // made before this call would still see the old texts. The window has to be visible for
        // it, as a hidden one keeps its answer waiting.
        calc_->execute(0.016f);
    }
    // Waits for at least the expected number of requests and returns the number really seen. The
    // caller compares that for equality, so a surplus request fails as well as a missing one.
    std::size_t requestsWithin(std::size_t expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server_->requests().size() < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server_->requests().size();
    }

    // Declared first and therefore destroyed last, after the members below it.
    testsupport::TempFolder folder_;
    std::string savedProgram_;
    std::string savedData_;
    std::unique_ptr<testsupport::FakeHttpServer> server_;
    std::vector<CalcMessage> messages_;
    std::vector<std::string> opened_;
    GuiWindowCalculator* calc_ = nullptr;
};

// --- Build ---------------------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, BuildLaysOutDisplaysGridAndWindow)
{
    EXPECT_EQ(calc_->getType(), GuiType::WindowCalculator);
    // Pins the number behind the enumerator: inserting a new type in front of it would shift the
    // value and fail here.
    EXPECT_EQ(static_cast<int>(GuiType::WindowCalculator), 33);
    EXPECT_EQ(calc_->getTitle(), "Calculator");
    EXPECT_EQ(calc_->getWidth(), 343);
    EXPECT_EQ(calc_->getHeight(), 246);
    EXPECT_TRUE(calc_->getCloseButton()->isOwnVisible());
    EXPECT_TRUE(calc_->getHelpButton()->isOwnVisible());
    EXPECT_TRUE(calc_->getActivateOnShow());
    EXPECT_EQ(calc_->getX(true), 327);
    EXPECT_EQ(calc_->getY(true), 251);
    EXPECT_EQ(calc_->getAngleMode(), Mode::Degree);

    // Positions in the rows are relative to the named parent, because the loop calls getX and getY
    // without the argument that asks for screen coordinates.
    struct Row {
        const char* name;
        const char* parent;
        int x, y, width, height;
    };
    // The grid steps by 38 pixels: a 35 pixel button and a gap of 3, starting at 2. The second
    // button thus begins at 2 + 35 + 3 = 40. A button over two cells measures 35 + 3 + 35 = 73, in
    // width for Undo, Clear and zero, in height for "=". Nine columns end at 268 + 73 = 341 and
    // five rows at 116 + 73 = 189, which is the panel's size.
    const std::vector<Row> rows = {
        {"panDisplay", "calculator", 0, 0, 341, 35},
        {"edtInput", "panDisplay", 2, 2, 339, 16},
        {"edtResult", "panDisplay", 2, 21, 339, 16},
        {"panButtons", "calculator", 0, 38, 341, 189},
        {"btnFactorial", "panButtons", 2, 2, 35, 35},
        {"btnAbsolute", "panButtons", 40, 2, 35, 35},
        {"btnPower10", "panButtons", 78, 2, 35, 35},
        {"btnDegree", "panButtons", 116, 2, 35, 35},
        {"btnRadiant", "panButtons", 154, 2, 35, 35},
        {"btnUndo", "panButtons", 192, 2, 73, 35},
        {"btnClear", "panButtons", 268, 2, 73, 35},
        {"btnEuler", "panButtons", 2, 40, 35, 35},
        {"btnSquareRoot", "panButtons", 306, 40, 35, 35},
        {"btnPi", "panButtons", 2, 78, 35, 35},
        {"btnModulo", "panButtons", 2, 116, 35, 35},
        {"btnEquals", "panButtons", 306, 116, 35, 73},
        {"btnDivisionInteger", "panButtons", 2, 154, 35, 35},
        {"btnZero", "panButtons", 154, 154, 73, 35},
        {"btnDot", "panButtons", 230, 154, 35, 35},
        {"btnSum", "panButtons", 268, 154, 35, 35},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWidget* found = widget(row.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getParent()->getName(), row.parent);
        EXPECT_EQ(found->getX(), row.x);
        EXPECT_EQ(found->getY(), row.y);
        EXPECT_EQ(found->getWidth(), row.width);
        EXPECT_EQ(found->getHeight(), row.height);
    }
    // Degree is the mode after build, and the button of the current mode is the disabled one.
    EXPECT_FALSE(button("btnDegree")->isOwnEnabled());
    EXPECT_TRUE(button("btnRadiant")->isOwnEnabled());
    // Enabled although the input is still empty: the state is brought in line with the input by
    // button presses, and none has happened yet.
    EXPECT_TRUE(button("btnEquals")->isOwnEnabled());
    EXPECT_FALSE(widget("panHistory")->isOwnVisible());
    EXPECT_EQ(widget("chkHistory")->getTooltip()->getText(), "Show/Hide history.");
    EXPECT_EQ(widget("edtInput")->getTooltip()->getText(), "Input display.");
    EXPECT_EQ(widget("edtResult")->getTooltip()->getText(), "Result display.");
}

TEST_F(GuiWindowCalculatorTest, GridHoldsEveryButtonWithCaptionAndTooltip)
{
    struct Row {
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    const std::vector<Row> rows = {
        {"btnFactorial", "!", "Insert factorial."},
        {"btnAbsolute", "abs", "Insert absolute."},
        {"btnPower10", "E", "Insert power of 10.\nKey: [Shift]+[E]"},
        {"btnDegree", "deg", "Set angle mode to degree.\nKey: [D]"},
        {"btnRadiant", "rad", "Set angle mode to radiant.\nKey: [R]"},
        {"btnUndo", "Undo", "Undo previous input.\nKey: [BackSpace]"},
        {"btnClear", "Clear",
         "Clear display.\nPressing once will clear the input.\nPressing twice will also clear the result.\nKey: "
         "[Delete]"},
        {"btnEuler", "e", "Insert euler.\nKey: [E]"},
        {"btnRoot", "r", "Insert root."},
        {"btnBracketLeft", "(", "Insert left bracket."},
        {"btnBracketRight", ")", "Insert right bracket."},
        {"btnSeven", "7", "Insert seven.\nKeys: [7], [Numpad7]"},
        {"btnEight", "8", "Insert eight.\nKeys: [8], [Numpad8]"},
        {"btnNine", "9", "Insert nine.\nKeys: [9], [Numpad9]"},
        {"btnDivision", "/", "Insert division.\nKeys: [/], [Divide]"},
        {"btnSquareRoot", "sqrt", "Insert square root.\nKey: [S]"},
        {"btnPi", "pi", "Insert pi.\nKey: [P]"},
        {"btnPowerE", "exp", "Insert power of e."},
        {"btnAsine", "asin", "Insert asine."},
        {"btnSine", "sin", "Insert sine.\nKey: [Shift]+[S]"},
        {"btnFour", "4", "Insert four.\nKeys: [4], [Numpad4]"},
        {"btnFive", "5", "Insert five.\nKeys: [5], [Numpad5]"},
        {"btnSix", "6", "Insert six.\nKeys: [6], [Numpad6]"},
        {"btnMultiplication", "*", "Insert multiplication.\nKey: [Multiply]"},
        {"btnPower", "^", "Insert power.\nKey: [Shift]+[P]"},
        {"btnModulo", "mod", "Insert modulo.\nKey: [M]"},
        {"btnLogarithm", "log", "Insert logarithm."},
        {"btnAcosine", "acos", "Insert acosine."},
        {"btnCosine", "cos", "Insert cosine.\nKey: [C]"},
        {"btnOne", "1", "Insert one.\nKeys: [1], [Numpad1]"},
        {"btnTwo", "2", "Insert two.\nKeys: [2], [Numpad2]"},
        {"btnThree", "3", "Insert three.\nKeys: [3], [Numpad3]"},
        {"btnDifference", "-", "Insert difference.\nKeys: [-], [Subtract]"},
        {"btnEquals", "=", "Calculate expression.\nKeys: [=], [Return]"},
        {"btnDivisionInteger", "div", "Insert integer division."},
        {"btnLogarithmNatural", "ln", "Insert natural logarithm."},
        {"btnAtangent", "atan", "Insert atangent."},
        {"btnTangent", "tan", "Insert tangent.\nKey: [T]"},
        {"btnZero", "0", "Insert zero.\nKeys: [0], [Numpad0]"},
        {"btnDot", ".", "Insert dot.\nKeys: [.], [,]"},
        {"btnSum", "+", "Insert sum.\nKey: [Add]"},
    };
    // Together with the child count below this closes the table in both directions. A button added
    // to the grid without a row here fails, and so does a row without its button.
    ASSERT_EQ(rows.size(), GuiWindowCalculator::gridButtonCount);
    GuiWidget* panel = widget("panButtons");
    EXPECT_EQ(panel->getCollectable()->getChildren().size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GuiWidgetButton* found = button(row.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getParent(), panel);
        EXPECT_EQ(found->getText(), row.caption);
        EXPECT_EQ(found->getTooltip()->getText(), row.tooltip);
    }
}

// --- Presses ---------------------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, ClickedButtonsBuildTheExpression)
{
    open();
    clickAll({"btnSine", "btnBracketLeft", "btnThree", "btnZero", "btnBracketRight"});
    EXPECT_EQ(input(), "sin(30)");
    click(button("btnClear"));
    // Undo takes back one character and not one press: "sqrt" came in with a single click and is
    // "sqr" after one Undo.
    clickAll({"btnSquareRoot", "btnUndo"});
    EXPECT_EQ(input(), "sqr");
    EXPECT_TRUE(equalsEnabled());
    // Three more take "sqr" down to nothing. The extra Undo further down shows that an empty input
    // simply stays empty.
    clickAll({"btnUndo", "btnUndo", "btnUndo"});
    EXPECT_EQ(input(), "");
    EXPECT_FALSE(equalsEnabled());
    click(button("btnUndo"));
    EXPECT_EQ(input(), "");
}

// Clear looks at the input first. While that holds text it alone is emptied and "7" stays; the
// result goes with a press that finds the input already empty.
TEST_F(GuiWindowCalculatorTest, ClearEmptiesTheInputThenTheResult)
{
    open();
    // Set directly instead of typed, which gives both displays a known content without asking the
    // service.
    calc_->getInput()->setText("1+");
    calc_->getResult()->setText("7");
    click(button("btnClear"));
    EXPECT_EQ(input(), "");
    EXPECT_EQ(result(), "7");
    click(button("btnClear"));
    EXPECT_EQ(result(), "");
}

// Exactly one of the two buttons is enabled at a time, the one that would change the mode. Both
// directions are checked, since a handler that merely disabled the pressed button would leave the
// two of them disabled.
TEST_F(GuiWindowCalculatorTest, AngleButtonsDisableTheChosenMode)
{
    open();
    click(button("btnRadiant"));
    EXPECT_EQ(calc_->getAngleMode(), Mode::Radiant);
    EXPECT_FALSE(button("btnRadiant")->isOwnEnabled());
    EXPECT_TRUE(button("btnDegree")->isOwnEnabled());
    click(button("btnDegree"));
    EXPECT_EQ(calc_->getAngleMode(), Mode::Degree);
    EXPECT_TRUE(button("btnRadiant")->isOwnEnabled());
    EXPECT_FALSE(button("btnDegree")->isOwnEnabled());
}

TEST_F(GuiWindowCalculatorTest, EqualsFollowsTheInputAfterEveryPress)
{
    open();
    // The order brings each kind of press onto both states: "7" enables, Undo empties and
    // disables, "pi" enables, Clear disables. "rad" then comes on an empty input and "deg" on "4",
    // so an angle button must not change the outcome either way.
    for (const char* name : {"btnSeven", "btnUndo", "btnPi", "btnClear", "btnRadiant", "btnFour", "btnDegree"}) {
        SCOPED_TRACE(name);
        click(button(name));
        EXPECT_EQ(equalsEnabled(), !input().empty());
    }
}

TEST_F(GuiWindowCalculatorTest, UnknownCaptionWarnsOwnedByTheCalculator)
{
    open();
    // A press is told apart by the caption and not by the widget's name, so a changed caption is
    // enough to produce an unknown button.
    button("btnFactorial")->setText("?" "?");
    click(button("btnFactorial"));
    ASSERT_EQ(messages_.size(), 1u);
    // The literal is split because two question marks followed by an apostrophe form a trigraph,
    // which a compiler that honours trigraphs would replace with "^".
    EXPECT_EQ(messages_[0], (CalcMessage{"Unknown button id: '?" "?'", "Warning", DialogType::Warning, calc_}));
    EXPECT_EQ(input(), "");
}

TEST_F(GuiWindowCalculatorTest, HelpButtonExplainsTheCalculator)
{
    open();
    click(calc_->getHelpButton());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Calculator - Help");
    EXPECT_EQ(messages_[0].type, DialogType::Normal);
    EXPECT_EQ(messages_[0].owner, calc_);
    EXPECT_EQ(messages_[0].text,
              "This is a RPN (Reverse Polish Notation) Calculator.\n"
              "No worries, you don't have to type RPN expressions, to use this calculator.\n"
              "When you hold your mouse cursor over a button, it will show you details about that button.\n"
              "You can still use the /calc chat command (f.e. to figure out how to use the operators),\n"
              "but expressions will be executed in the calculator window.\n"
              "This calculator can also be used with your keyboard keys.");
}

TEST_F(GuiWindowCalculatorTest, KeysPressTheirButtons)
{
    open();
    // A row starts from the input in before, lets go of the key and expects after. Keys that
    // change the angle mode leave no trace in the input and are checked behind the loop.
    struct Row {
        const char* label;
        int key;
        bool shift;
        const char* before;
        const char* after;
    };
    using K = sf::Keyboard;
    // Shift picks a different button for E, P and S, but makes no difference for T. Digits and
    // operators come from the main block and the number pad alike, and the comma types a dot.
    // "Equal on empty" has nothing to calculate and still counts as handled.
    const std::vector<Row> rows = {
        {"C", K::C, false, "", "cos"},
        {"E", K::E, false, "", "e"},
        {"Shift+E", K::E, true, "", "E"},
        {"M", K::M, false, "", "mod"},
        {"P", K::P, false, "", "pi"},
        {"Shift+P", K::P, true, "", "^"},
        {"S", K::S, false, "", "sqrt"},
        {"Shift+S", K::S, true, "", "sin"},
        {"T", K::T, false, "", "tan"},
        {"Shift+T", K::T, true, "", "tan"},
        {"7", K::Num7, false, "", "7"},
        {"Numpad7", K::Numpad7, false, "", "7"},
        {"0", K::Num0, false, "", "0"},
        {"Numpad0", K::Numpad0, false, "", "0"},
        {"Comma", K::Comma, false, "", "."},
        {"Period", K::Period, false, "", "."},
        {"Slash", K::Slash, false, "", "/"},
        {"Divide", K::Divide, false, "", "/"},
        {"Hyphen", K::Hyphen, false, "", "-"},
        {"Subtract", K::Subtract, false, "", "-"},
        {"Add", K::Add, false, "", "+"},
        {"Multiply", K::Multiply, false, "", "*"},
        {"BackSpace", K::Backspace, false, "12", "1"},
        {"Delete", K::Delete, false, "12", ""},
        {"Equal on empty", K::Equal, false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both displays are set afresh for each row, so no row depends on what the one before it
        // left behind.
        calc_->getInput()->setText(row.before);
        calc_->getResult()->setText("old");
        EXPECT_TRUE(release(row.key, row.shift));
        EXPECT_EQ(input(), row.after);
    }
    // Equal with an empty input empties both displays.
    calc_->getResult()->setText("old");
    release(K::Equal);
    EXPECT_EQ(result(), "");
    // Return is Equals': with an empty input it empties both displays.
    calc_->getResult()->setText("old");
    EXPECT_TRUE(release(K::Enter));
    EXPECT_EQ(result(), "");

    // Radiant goes first because Degree is the starting mode; in the other order the first key
    // would change nothing and prove nothing.
    release(K::R);
    EXPECT_EQ(calc_->getAngleMode(), Mode::Radiant);
    release(K::D);
    EXPECT_EQ(calc_->getAngleMode(), Mode::Degree);
}

// Return presses Equals whatever button was clicked last (that button
// keeps the focus, and Return would click it again), and neither its press
// nor its release reaches the game, where Return opens the chat line (its
// typed character the game screen leaves to the calculator, which holds
// Return). Held down, its repeated presses add nothing and its release
// asks once more.
TEST_F(GuiWindowCalculatorTest, ReturnPressesEqualsWhateverButtonWasClickedLast)
{
    // Counts key presses and releases that got through to the game. Text events are left out on
    // purpose, because the character typed by Return may still arrive there.
    const auto keysToTheGame = [this] {
        return std::count_if(gameEvents_.begin(), gameEvents_.end(), [](const sf::Event& event) {
            return event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
        });
    };
    serveBody("7+3 = 10");
    open();
    clickAll({"btnSeven", "btnSum", "btnThree"});
    ASSERT_EQ(input(), "7+3");
    // The precondition of the whole test: without a focused button, Return would have nothing to
    // click a second time and the check on "7+3" would pass for the wrong reason.
    ASSERT_TRUE(button("btnThree")->isFocused());
    // Forgets what the clicks above sent on, so that the counts below concern Return alone.
    gameEvents_.clear();
    // The request starts with the release; the press and its character only have to be kept from
    // the focused button and from the game.
    frame({events::keyPressed(sf::Keyboard::Enter), events::text('\r'), events::keyReleased(sf::Keyboard::Enter)});
    finish();
    ASSERT_EQ(server_->requests().size(), 1u);
    EXPECT_EQ(calcFormField(server_->requests()[0].body, "equation"), "7+3");
    // Still "7+3": had Return also clicked the focused "3", the input would have grown to "7+33".
    EXPECT_EQ(input(), "7+3");
    EXPECT_EQ(result(), "10");
    EXPECT_EQ(keysToTheGame(), 0) << "Return reached the game";
    EXPECT_EQ(Gui::keyOwner(sf::Keyboard::Enter), Gui::KeyOwner::Window);

    // Return held down: the key repeats its press (and its character), then
    // comes up once.
    click(button("btnDot"));
    // The extra dot makes the second request distinguishable from the first. Its click also
    // enables "=" again, which the answer had left disabled.
    ASSERT_EQ(input(), "7+3.");
    gameEvents_.clear();
    // Thirty presses without a release, as a held key delivers them. The request count has to stay
    // at 1 until the key comes up.
    for (int i = 0; i < 30; ++i)
        frame({events::keyPressed(sf::Keyboard::Enter), events::text('\r')});
    EXPECT_EQ(input(), "7+3.") << "a held Return pressed a button";
    EXPECT_EQ(server_->requests().size(), 1u);
    frame(events::keyReleased(sf::Keyboard::Enter));
    finish();
    ASSERT_EQ(requestsWithin(2), 2u);
    EXPECT_EQ(calcFormField(server_->requests()[1].body, "equation"), "7+3.");
    EXPECT_EQ(keysToTheGame(), 0) << "a held Return reached the game";

    // With its input display focused (its caret shown) Return is the
    // display's: no calculation.
    calc_->getInput()->setFocus(true);
    // The caret is in the input display now, so the same press and release must lead neither to a
    // busy worker nor to a third request.
    frame({events::keyPressed(sf::Keyboard::Enter), events::keyReleased(sf::Keyboard::Enter)});
    calc_->getInput()->setFocus(false);
    EXPECT_FALSE(calc_->isBusy());
    EXPECT_EQ(server_->requests().size(), 2u);
}

TEST_F(GuiWindowCalculatorTest, KeysAreLeftAloneWithModifiersFocusOrOtherKeys)
{
    open();
    calc_->getInput()->setText("1");
    // The three calls set alt, control and the system key in turn. S has a button, so the modifier
    // is the one thing that keeps it from being taken.
    EXPECT_FALSE(release(sf::Keyboard::S, false, true));
    EXPECT_FALSE(release(sf::Keyboard::S, false, false, true));
    EXPECT_FALSE(release(sf::Keyboard::S, false, false, false, true));
    // X and F5 belong to no button and have to come back unhandled, free for others to use.
    EXPECT_FALSE(release(sf::Keyboard::X));
    EXPECT_FALSE(release(sf::Keyboard::F5));
    // A press (a held key repeats presses) never counts.
    GuiEvent press(events::keyPressed(sf::Keyboard::Num5));
    calc_->update(0.016f, press);
    EXPECT_FALSE(press.isHandled());
    // This event is marked as handled before the window sees it, so its return value would say
    // nothing. That the calculator skipped it shows in the input checked further down.
    GuiEvent handled(events::keyReleased(sf::Keyboard::Num5), true);
    calc_->update(0.016f, handled);
    calc_->getInput()->setFocus(true);
    EXPECT_FALSE(release(sf::Keyboard::Num5));
    calc_->getInput()->setFocus(false);
    // The open chat line takes what is typed, the calculator none of it.
    chat_typing = 1;
    EXPECT_FALSE(release(sf::Keyboard::Num5));
    EXPECT_FALSE(release(sf::Keyboard::S));
    chat_typing = 0;
    // One check for all the cases above: had a single one of them been taken, the "1" would have
    // changed.
    EXPECT_EQ(input(), "1");
    // The counter-check: the same key is taken as soon as none of the obstacles is left, so the
    // refusals above were not due to the key itself.
    EXPECT_TRUE(release(sf::Keyboard::Num5));
    // Another window active.
    Current::active = nullptr;
    EXPECT_FALSE(release(sf::Keyboard::Num5));
}

// --- Request and answers ---------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, EqualsPostsTheExpressionWithTheAngleMode)
{
    serveBody("sin(30) = 0.5");
    open();
    // The mode is chosen before "=" is pressed, as the request carries the mode in force at that
    // press.
    clickAll({"btnRadiant", "btnSine", "btnBracketLeft", "btnThree", "btnZero", "btnBracketRight", "btnEquals"});
    finish();
    ASSERT_EQ(server_->requests().size(), 1u);
    const testsupport::ReceivedRequest request = server_->requests()[0];
    EXPECT_EQ(request.method, "POST");
    // The expression travels in the form body; the target holds the fixed query alone, whatever
    // was typed.
    EXPECT_EQ(request.target, "/?CalcRPN");
    EXPECT_EQ(calcFormField(request.body, "angle"), "rad");
    EXPECT_EQ(calcFormField(request.body, "equation"), "sin(30)");
    EXPECT_EQ(input(), "sin(30)");
    EXPECT_EQ(result(), "0.5");

    // The answer left "sin(30)" in the input but disabled "=". The click on "deg" enables it
    // again, so the same expression can be sent once more with the other mode.
    clickAll({"btnDegree", "btnEquals"});
    finish();
    ASSERT_EQ(server_->requests().size(), 2u);
    EXPECT_EQ(calcFormField(server_->requests()[1].body, "angle"), "deg");
}

TEST_F(GuiWindowCalculatorTest, OddExpressionsTravelAsOneField)
{
    // An empty answer leaves the displays as they are, which keeps this test about what is sent.
    serveBody("");
    open();
    // Bytes with a meaning in addresses and forms, two that are no valid UTF-8, and enough digits
    // to exceed 10000 bytes. All of it must arrive unchanged and must not spill into the target.
    const std::string longOdd = "a&b%20c=\x80\xff?x=1" + std::string(10000, '9');
    struct Row {
        std::string expression;
        std::string sent;
    };
    const std::vector<Row> rows = {
        {longOdd, longOdd},
        // The input display keeps one line, and that line is what is sent.
        {"1+1\n2+2", "1+1"},
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        calc_->calculate(rows[index].expression, Mode::Degree);
        // The next expression has to wait for this one to finish, because calculate is ignored
        // while a request is running.
        finish();
        ASSERT_EQ(server_->requests().size(), index + 1);
        EXPECT_EQ(server_->requests()[index].target, "/?CalcRPN");
        EXPECT_EQ(calcFormField(server_->requests()[index].body, "equation"), rows[index].sent);
    }
}

TEST_F(GuiWindowCalculatorTest, AnswersFillTheDisplaysAndTheHistory)
{
    // Input, result and history are what the window should hold after the body was taken over.
    // Where an answer changes nothing, the rows repeat the starting texts "before" and "earlier".
    struct Row {
        // A std::string and not a char pointer, because some bodies contain NUL bytes and need
        // their explicit length.
        const char* label;
        std::string body;
        int status;
        std::string input;
        std::string result;
        bool history;
    };
    // The first "=" splits an answer: the input gets what lies up to one character before it, the
    // result what starts two behind it. "2+3 = 5" has it at index 4 and gives "2+3" and "5"; "x="
    // loses its x as if that were the blank. With "=" at index 0 the input takes the whole line. A
    // text without "=" goes into the result alone and makes no history entry. 65536 bytes are
    // still shown, 65537 are not.
    const std::vector<Row> rows = {
        {"sum", "2+3 = 5", 200, "2+3", "5", true},
        {"error text", "Syntax error", 200, "before", "Syntax error", false},
        {"equals alone", "=", 200, "=", "", true},
        {"equals at the end", "x=", 200, "", "", true},
        {"equals first", "=ab = c", 200, "=ab = c", "b = c", true},
        {"first equals counts", "1 = 2 = 3", 200, "1", "2 = 3", true},
        {"blank around", " = ", 200, "", "", true},
        {"nul byte", std::string("4*2 = 8\0junk", 12), 200, "4*2", "8", true},
        {"line end", "7*6 = 42\r\n", 200, "7*6", "42", true},
        {"new line", "7*6 = 42\n", 200, "7*6", "42", true},
        {"empty", "", 200, "before", "earlier", false},
        {"a line end alone", "\n", 200, "before", "earlier", false},
        // Any other status: the service's text is its error text, shown whole.
        {"not found", "2+3 = 5", 404, "before", "2+3 = 5", false},
        {"error text of an error status", "Unknown function: foo\r\n", 400, "before", "Unknown function: foo", false},
        {"server error", "", 500, "before", "earlier", false},
        {"64 KiB", std::string(65536, '7'), 200, "before", std::string(65536, '7'), false},
        {"too long", std::string(65537, '7'), 200, "before", "earlier", false},
        {"2 MiB", std::string(2 << 20, '7'), 200, "before", "earlier", false},
        {"markup page", "<html><body>Not here</body></html>", 200, "before", "<html><body>Not here</body></html>",
         false},
        {"markup error page", "<html><head><title>502 Bad Gateway</title></head></html>\n", 502, "before",
         "<html><head><title>502 Bad Gateway</title></head></html>", false},
        {"control bytes", "\x01\x02\x1b[31mError\x07\x7f", 200, "before", "\x01\x02\x1b[31mError\x07\x7f", false},
        // The displays hold one line each.
        {"two lines", "1 = 1\n2 = 2", 200, "1", "1", true},
        {"nul first", std::string("\0" "5 = 5", 6), 200, "before", "earlier", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The row is captured by reference. That holds because the server is reset at the end of
        // the same pass, before the reference moves on to the next row.
        serve([&row](const testsupport::ReceivedRequest&) {
            testsupport::ScriptedReply reply;
            reply.status = row.status;
            reply.body = row.body;
            return reply;
        });
        open();
        GuiWidgetListBox* list = calc_->getHistoryList();
        // Empties the history, so the count below is 1 or 0 for this row alone and does not add up
        // over the table.
        list->keepItems({});
        calc_->calculate("before", Mode::Degree);
        // Setting this after the request has started is no race: the answer reaches the displays
        // in execute, which runs inside finish.
        calc_->getResult()->setText("earlier");
        finish();
        EXPECT_EQ(result(), row.result);
        EXPECT_EQ(input(), row.input);
        EXPECT_EQ(list->getItemCount(), row.history ? 1u : 0u);
        // Holds for every row: after an answer, an error or nothing at all, "=" stays disabled
        // until another button is pressed.
        EXPECT_FALSE(equalsEnabled());
        server_.reset();
    }
}

TEST_F(GuiWindowCalculatorTest, AnAnswerBecomesTheSelectedHistoryEntry)
{
    serveBody("2+3 = 5");
    open();
    calc_->calculate("2+3", Mode::Degree);
    finish();
    GuiWidgetListBox* list = calc_->getHistoryList();
    ASSERT_EQ(list->getItemCount(), 1u);
    GuiWidgetLabel* item = list->getItemByIndex(0);
    // The fixed prefix is followed by exactly eight lowercase letters or digits; the three ranges
    // together cover a to z and 0 to 9.
    EXPECT_TRUE(std::regex_match(item->getName(), std::regex("Calculator_History_[a-m0-9n-z]{8}")))
        << item->getName();
    EXPECT_EQ(item->getText(), "2+3 = 5");
    // The new entry is selected without a click, and its arrival enables the two history buttons,
    // although the history area is not even shown here.
    EXPECT_EQ(list->getSelectedItem(), item);
    EXPECT_TRUE(button("btnHistoryClear")->isOwnEnabled());
    EXPECT_TRUE(button("btnHistoryExport")->isOwnEnabled());
    EXPECT_FALSE(equalsEnabled());
}

TEST_F(GuiWindowCalculatorTest, ARefusedPortLeavesTheDisplaysAndLogsNothing)
{
    testsupport::ClientLogCapture log(&Log::guiLogger);
    setWorkingDirectories(folder_.path(), folder_.path());
    // Nothing listens on this port, so the connection is turned down and no reply of any kind
    // exists. That differs from an error status, where the service may at least have sent a text.
    pointAt("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/");
    open();
    calc_->calculate("1+1", Mode::Degree);
    calc_->getResult()->setText("earlier");
    finish();
    EXPECT_EQ(input(), "1+1");
    EXPECT_EQ(result(), "earlier");
    // A failed connection also leaves "=" disabled, just as an answer does.
    EXPECT_FALSE(equalsEnabled());
    EXPECT_EQ(calc_->getHistoryList()->getItemCount(), 0u);
    EXPECT_TRUE(calculatorLines(log).empty());
}

// A request that brings an error status or nothing shows what the service
// said and logs nothing; only a reply the client refuses is named in the log.
TEST_F(GuiWindowCalculatorTest, OnlyARefusedReplyIsLogged)
{
    // An empty line means that the calculator must log nothing for this reply.
    struct Row {
        const char* label;
        int status;
        std::string body;
        std::string line;
    };
    // The NUL literal is split because "\05" would be read as one octal escape. Written in two
    // parts it is a NUL followed by the digit 5, six bytes in all. Both refused replies come with
    // status 200, so the status alone does not decide what is logged.
    const std::vector<Row> rows = {
        {"error status", 404, "Not Found", ""},
        {"server error without text", 500, "", ""},
        {"empty answer", 200, "", ""},
        {"too long", 200, std::string(65537, '7'),
         "Calculator: The calculator service's answer is too long. (transfer result 23, status 200)"},
        {"a NUL first", 200, std::string("\0" "5 = 5", 6),
         "Calculator: The calculator service sent no readable answer. (transfer result 0, status 200)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new capture in each pass, so a warning from one row cannot be counted for the next.
        testsupport::ClientLogCapture log(&Log::guiLogger);
        setWorkingDirectories(folder_.path(), folder_.path());
        serve([&row](const testsupport::ReceivedRequest&) {
            testsupport::ScriptedReply reply;
            reply.status = row.status;
            reply.body = row.body;
            return reply;
        });
        open();
        calc_->calculate("1+1", Mode::Degree);
        finish();
        const std::vector<testsupport::CapturedLine> lines = calculatorLines(log);
        if (row.line.empty()) {
            // The text behind << is evaluated when the check fails, and then there is a first
            // line; on a passing check front() is never called on the empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front().text;
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, Log::LevelWarning);
            EXPECT_EQ(lines[0].text, row.line);
        }
        server_.reset();
    }
}

// The player's road to a reply that is no answer: "1", "=" clicked; the
// service answers nothing, an error status, 64 KB of text, control bytes or
// a markup page, or more than 64 KB. A text comes whole into the result
// display (what the service says is what the player reads); nothing, or too
// much, leaves both displays. "=" stays disabled until the next button
// press.
TEST_F(GuiWindowCalculatorTest, AReplyWithoutAnAnswerAndEqualsWaitsForTheNextButton)
{
    // With silent set the server holds its reply back, so the request ends by the timeout.
    // Otherwise status and body are sent at once.
    struct Row {
        const char* label;
        int status;
        std::string body;
        bool silent;
        std::string result;
    };
    const std::string page = "<!DOCTYPE html><html><body><h1>Service Unavailable</h1></body></html>";
    // The control bytes have to come through unchanged, tab and escape included, while a line end
    // that closes the text is dropped: the 503 page is sent with CR LF and shown without. The body
    // starting with a NUL counts as unreadable although an "x" follows, and 65537 bytes are one
    // too many.
    const std::vector<Row> rows = {
        {"no answer", 200, "", true, "earlier"},
        {"error status", 500, "2+3 = 5", false, "2+3 = 5"},
        {"error text", 200, "Division by zero", false, "Division by zero"},
        {"64 KB", 200, std::string(65536, 'x'), false, std::string(65536, 'x')},
        {"a NUL first", 200, std::string("\x00\x01", 2) + "x", false, "earlier"},
        {"control bytes within", 200, "E\x01\x1b[2J\x7f\t!", false, "E\x01\x1b[2J\x7f\t!"},
        {"markup page", 200, page, false, page},
        {"markup page of an error status", 503, page + "\r\n", false, page},
        {"64 KiB and one", 200, std::string(65537, '='), false, "earlier"},
    };
    // Lets the silent row give up well within the 20 seconds that finish waits; the server itself
    // would stay quiet for 60.
    GuiWindowCalculator::setRequestTimeoutForTests(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        serve([&row](const testsupport::ReceivedRequest&) {
            testsupport::ScriptedReply reply;
            reply.status = row.status;
            reply.body = row.body;
            if (row.silent)
                reply.silence = std::chrono::seconds(60);
            return reply;
        });
        open();
        // The previous pass ended with "12" in the input. Without clearing, the "1" clicked below
        // would be appended to it.
        calc_->clear();
        calc_->getResult()->setText("earlier");
        clickAll({"btnOne", "btnEquals"});
        // Makes sure the request has reached the service before its outcome is awaited, so a click
        // that asked nothing cannot pass for a service that said nothing.
        ASSERT_EQ(requestsWithin(1), 1u);
        finish();
        EXPECT_EQ(input(), "1");
        // Compared inside EXPECT_TRUE so that a failure prints a size and not two texts of 64 KB.
        EXPECT_TRUE(result() == row.result) << "the result display holds " << result().size() << " bytes";
        EXPECT_EQ(calc_->getHistoryList()->getItemCount(), 0u);
        EXPECT_FALSE(equalsEnabled());
        // The window draws what it shows.
        frame({});
        // A click on the disabled "=" asks nothing.
        click(button("btnEquals"));
        // The click must not even have started a worker; the request count below confirms it from
        // the server's side.
        EXPECT_FALSE(calc_->isBusy());
        EXPECT_EQ(server_->requests().size(), 1u);
        click(button("btnTwo"));
        // The new digit is added to the "1" that is still there, so a reply without an answer does
        // not cost the player the expression.
        EXPECT_EQ(input(), "12");
        EXPECT_TRUE(equalsEnabled());
        server_.reset();
    }
}

TEST_F(GuiWindowCalculatorTest, AnAnswerWaitsWhileTheWindowIsHidden)
{
    serveBody("6/2 = 3");
    open();
    calc_->calculate("6/2", Mode::Degree);
    // Hidden before finish runs, so the execute inside finish meets a hidden window and must leave
    // the answer where it is.
    calc_->hide();
    finish();
    EXPECT_EQ(result(), "");
    calc_->show();
    // Showing the window is not enough by itself in this test: the waiting answer is taken over by
    // the next execute.
    calc_->execute(0.016f);
    EXPECT_EQ(result(), "3");
}

// --- The worker --------------------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, AHeldReplyNeverHoldsUpTheFrames)
{
    // The reply is held back for 60 seconds, far longer than the frames below take, so the worker
    // is busy through all of them.
    serve([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.silence = std::chrono::seconds(60);
        reply.body = "1 = 1";
        return reply;
    });
    open();
    calc_->calculate("1", Mode::Degree);
    // The request has to be in the server's hands before the frames start; otherwise they might
    // run before there is anything to wait for.
    ASSERT_EQ(requestsWithin(1), 1u);
    int frames = 0;
    for (int i = 0; i < 100; ++i) {
        // Called while a request runs, this has to be dropped completely: no second connection,
        // and the input stays "1" instead of turning into "2".
        calc_->calculate("2", Mode::Degree);
        frame({});
        ++frames;
    }
    EXPECT_EQ(frames, 100);
    EXPECT_TRUE(calc_->isBusy());
    EXPECT_EQ(server_->connectionCount(), 1u);
    // Stopping the server ends the held request, so the test need not sit out the silence. It also
    // means that no answer arrives, which is why the result stays empty.
    server_->stop();
    finish();
    EXPECT_EQ(server_->requests().size(), 1u);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(input(), "1");
}

TEST_F(GuiWindowCalculatorTest, AStalledServiceTimesOut)
{
    GuiWindowCalculator::setRequestTimeoutForTests(300);
    serve([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.silence = std::chrono::seconds(60);
        return reply;
    });
    open();
    // Set before calculate this time, which also shows that starting a request does not wipe the
    // previous result.
    calc_->getResult()->setText("earlier");
    calc_->calculate("9*9", Mode::Degree);
    finish();
    EXPECT_EQ(input(), "9*9");
    EXPECT_EQ(result(), "earlier");
}

TEST_F(GuiWindowCalculatorTest, DestroyingTheWindowWaitsForTheTimeOut)
{
    GuiWindowCalculator::setRequestTimeoutForTests(300);
    serve([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.silence = std::chrono::seconds(60);
        return reply;
    });
    // A second calculator, because this test destroys its window and the fixture still needs calc_
    // for the shutdown.
    auto* other = Gui::create<GuiWindowCalculator>("calculatorStalled", "");
    other->build();
    other->calculate("1+2", Mode::Radiant);
    // The worker must really be running when the window goes; destroying an idle window would not
    // test the waiting.
    ASSERT_TRUE(other->isBusy());
    ASSERT_EQ(requestsWithin(1), 1u);
    // The windows layer destroys the window it lets go of.
    EXPECT_TRUE(other->getParent()->getCollectable()->removeChild(other));
    // From here on other points to a destroyed window, so the check looks at the request the
    // server kept.
    EXPECT_EQ(calcFormField(server_->requests()[0].body, "angle"), "rad");
}

// --- History ----------------------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, TickingHistoryWidensTheWindow)
{
    open();
    GuiWidgetCheckBox* box = calc_->getHistoryCheckBox();
    click(box);
    ASSERT_TRUE(box->isChecked());
    // The history panel starts at 344 and is 400 wide, so it ends at 744; two more pixels make
    // 746. The height does not change.
    EXPECT_EQ(calc_->getWidth(), 746);
    EXPECT_EQ(calc_->getHeight(), 246);
    GuiWidget* panel = widget("panHistory");
    EXPECT_TRUE(panel->isOwnVisible());
    EXPECT_EQ(panel->getX(), 344);
    EXPECT_EQ(panel->getY(), 2);
    EXPECT_EQ(panel->getWidth(), 400);
    EXPECT_EQ(panel->getHeight(), 225);
    GuiWidget* list = widget("lstHistory");
    GuiWidget* bar = widget("scbHistory");
    EXPECT_EQ(list->getHeight(), 202);
    // The list and its scroll bar share the panel's 400 pixels, with 7 left for the gaps. The
    // bar's width is asked for and not written down as a number.
    EXPECT_EQ(list->getWidth(), 400 - bar->getWidth() - 7);
    EXPECT_EQ(dynamic_cast<GuiWidgetScrollBar*>(bar)->getTarget(), list);
    // The middle below list and bar, where the two buttons meet. With a bar 16 wide the list would
    // have 400 - 16 - 7 = 377 and m would be 188 + 8 + 1 = 197: Clear from 147 to 197, then a gap
    // of 3, and Export from 200.
    const int m = list->getWidth() / 2 + bar->getWidth() / 2 + 1;
    EXPECT_EQ(widget("btnHistoryClear")->getX(), m - 50);
    EXPECT_EQ(widget("btnHistoryExport")->getX(), m + 3);
    EXPECT_EQ(widget("btnHistoryClear")->getY(), list->getBottom() + 3);
    EXPECT_EQ(widget("btnHistoryExport")->getY(), list->getBottom() + 3);
    EXPECT_EQ(widget("btnHistoryClear")->getWidth(), 50);
    EXPECT_EQ(widget("btnHistoryClear")->getHeight(), 16);
    // Nothing has been calculated yet, so there is nothing to clear, even though the area is open.
    EXPECT_FALSE(widget("btnHistoryClear")->isOwnEnabled());
    GuiWidget* help = calc_->getHelpButton();
    // The box sits in the title row, 4 pixels left of the help button, and is placed from that
    // button's position.
    EXPECT_EQ(box->getX(), help->getX() - box->getWidth() - 4);
    EXPECT_EQ(box->getY(), help->getY() + 2);

    // Unticking has to bring back the exact size from before, so repeated ticking cannot make the
    // window creep.
    click(box);
    ASSERT_FALSE(box->isChecked());
    EXPECT_EQ(calc_->getWidth(), 343);
    EXPECT_EQ(calc_->getHeight(), 246);
    EXPECT_FALSE(panel->isOwnVisible());
}

TEST_F(GuiWindowCalculatorTest, ExportWritesTheHistoryAndOpensIt)
{
    open();
    GuiWidgetListBox* list = calc_->getHistoryList();
    // Entries are added straight to the list. The third one is empty and must not turn into a
    // blank line in the file.
    list->addItem("a", "2+3 = 5");
    list->addItem("b", "7*6 = 42");
    list->addItem("c", "");
    // Setting the tick in code is not a click, so the layout is updated by hand; the button has to
    // be in place before the click on it can land.
    calc_->getHistoryCheckBox()->setChecked(true);
    calc_->updateLayout();
    click(button("btnHistoryExport"));
    const std::string path = folder_.path() + "/Data/CalculatorHistory.txt";
    EXPECT_EQ(GuiWindowCalculator::historyPath(), path);
    EXPECT_EQ(testsupport::readBytes(path), "2+3 = 5\n7*6 = 42\n");
    EXPECT_EQ(opened_, std::vector<std::string>{path});
    EXPECT_TRUE(messages_.empty());

    click(button("btnHistoryClear"));
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_FALSE(button("btnHistoryClear")->isOwnEnabled());
    EXPECT_FALSE(button("btnHistoryExport")->isOwnEnabled());

    // An empty history writes an empty file and opens it.
    GuiEvent event;
    // Called directly because the button was just disabled with the emptied history, and a click
    // would not get through to the handler.
    GuiWindowCalculator::doHistoryExport(button("btnHistoryExport"), event);
    EXPECT_TRUE(event.isHandled());
    EXPECT_TRUE(testsupport::exists(path));
    // The two lines exported before are gone: an export replaces the file and does not append to
    // it.
    EXPECT_EQ(testsupport::readBytes(path), "");
    EXPECT_EQ(opened_.size(), 2u);
}

// An answer that ends its line is kept without it: its result display holds
// no carriage return and the export no empty line.
TEST_F(GuiWindowCalculatorTest, AnAnswerEndingItsLineExportsOneLine)
{
    serveBody("7*6 = 42\r\n");
    open();
    calc_->calculate("7*6", Mode::Degree);
    finish();
    EXPECT_EQ(result(), "42");
    calc_->getHistoryCheckBox()->setChecked(true);
    calc_->updateLayout();
    click(button("btnHistoryExport"));
    // The CR LF of the answer must not come back here; the one line end in the file is the one the
    // export adds.
    EXPECT_EQ(testsupport::readBytes(folder_.path() + "/Data/CalculatorHistory.txt"), "7*6 = 42\n");
}

TEST_F(GuiWindowCalculatorTest, ExportReplacesALinkInsteadOfWritingThroughIt)
{
    const std::string target = folder_ / "elsewhere.txt";
    testsupport::writeBytes(target, "keep");
    const std::string path = folder_.path() + "/Data/CalculatorHistory.txt";
    // The export's own file name is now a link to a file outside the Data folder. An ordinary open
    // for writing would follow it and overwrite that file.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    calc_->getHistoryList()->addItem("a", "1 = 1");
    GuiEvent event;
    GuiWindowCalculator::doHistoryExport(button("btnHistoryExport"), event);
    // Both halves matter: the linked file keeps its bytes, and the name itself now leads to the
    // exported history.
    EXPECT_EQ(testsupport::readBytes(target), "keep");
    EXPECT_EQ(testsupport::readBytes(path), "1 = 1\n");
}

TEST_F(GuiWindowCalculatorTest, ExportFailureShowsTheError)
{
    const std::string path = folder_.path() + "/Data/CalculatorHistory.txt";
    struct Row {
        const char* label;
        std::function<bool()> prepare;
    };
    // The order counts: the second row first removes the folder that the first one created and
    // then Data itself, which works because Data is empty by then. The first case fails at a name
    // that is taken, the second for want of a folder to write into.
    const std::vector<Row> rows = {
        {"a folder at the name", [&] { return ::mkdir(path.c_str(), 0755) == 0; }},
        {"no Data folder", [&] { return ::rmdir(path.c_str()) == 0 && ::rmdir((folder_ / "Data").c_str()) == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The messages are cleared for each row but opened_ is not, so it has to stay empty over
        // both failures.
        messages_.clear();
        ASSERT_TRUE(row.prepare());
        GuiEvent event;
        GuiWindowCalculator::doHistoryExport(button("btnHistoryExport"), event);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], (CalcMessage{"Failed to export calculator history!\nFile: '" + path + "'", "Error",
                                             DialogType::Error, calc_}));
        EXPECT_TRUE(opened_.empty());
    }
}

TEST_F(GuiWindowCalculatorTest, ExportIntoAReadOnlyFolderShowsTheError)
{
    // Root is not held back by permission bits, so the export would succeed there and the test
    // would have nothing to check.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    // Without write permission on the folder no new file can be created in it, while reading and
    // entering still work.
    ASSERT_EQ(::chmod((folder_ / "Data").c_str(), 0555), 0);
    GuiEvent event;
    GuiWindowCalculator::doHistoryExport(button("btnHistoryExport"), event);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Error");
    EXPECT_EQ(messages_[0].type, DialogType::Error);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(GuiWindowCalculatorTest, HandlersIgnoreWidgetsOfOtherWindows)
{
    // The foreign button carries a name from the calculator and a caption that would type "1".
    // What remains to tell it apart is the window it belongs to, and that is what the handlers
    // have to check.
    GuiWindow* other = makeWindow("notCalculator", 0, 0, 100, 100);
    auto* foreign = other->create<GuiWidgetButton>("btnHistoryClear");
    foreign->setText("1");
    // One event is shared by all five calls, so a single handler that reacts would leave its mark
    // for the check at the end.
    GuiEvent event;
    GuiWindowCalculator::doButtonPressed(foreign, event);
    GuiWindowCalculator::doHistoryClear(foreign, event);
    GuiWindowCalculator::doHistoryExport(foreign, event);
    GuiWindowCalculator::doHelp(foreign, event);
    // A missing sender must be ignored in the same way and not be dereferenced.
    GuiWindowCalculator::doButtonPressed(nullptr, event);
    EXPECT_FALSE(event.isHandled());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(input(), "");
}

} // namespace

// --- The chat's /calc ----------------------------------------------------------------------------

TEST_F(GuiWindowCalculatorTest, ChatCalcShowsTheWindowAndCalculates)
{
    serveBody("1 = 1");
    testsupport::ChatRecorder chat;
    // Hidden first, so that being visible and active afterwards is the work of the chat command.
    calc_->hide();
    ChatFactory::execute("/calc 90 sin rad");
    ASSERT_TRUE(chat.settle()); // the window's work runs in the pump
    EXPECT_TRUE(calc_->isVisible());
    EXPECT_EQ(Current::active, calc_);
    // The closing word "rad" picks the mode and is cut off; "90 sin" is what gets sent.
    EXPECT_EQ(calc_->getAngleMode(), Mode::Radiant);
    ASSERT_EQ(requestsWithin(1), 1u);
    EXPECT_EQ(calcFormField(server_->requests()[0].body, "equation"), "90 sin");
    EXPECT_EQ(calcFormField(server_->requests()[0].body, "angle"), "rad");
    finish();

    // The mode words are matched in lower case, so "RAD" stays in the expression. The mode then
    // falls back to degree and is not carried over from the "rad" before. In "deg 2 deg" the word
    // is taken away at both ends and "2" is left.
    const std::pair<const char*, std::pair<const char*, const char*>> rows[] = {
        {"/calc 90 sin RAD", {"90 sin RAD", "deg"}},
        {"/calc OPERATORS", {"OPERATORS", "deg"}},
        {"/calc deg 2 deg", {"2", "deg"}},
    };
    // Starts at 1 for the request already made above and goes up by one with each line of the
    // table.
    std::size_t expected = 1;
    for (const auto& [line, sent] : rows) {
        ChatFactory::execute(line);
        ASSERT_TRUE(chat.settle());
        // The increment inside the first argument also counts for the second, because googletest
        // takes its arguments by reference and compares them after both are evaluated.
        ASSERT_EQ(requestsWithin(++expected), expected) << line;
        EXPECT_EQ(calcFormField(server_->requests().back().body, "equation"), sent.first) << line;
        EXPECT_EQ(calcFormField(server_->requests().back().body, "angle"), sent.second) << line;
        // Ends this request before the next command; a calculation asked for while the worker is
        // busy would be dropped and the count would fall behind.
        finish();
    }

    ChatFactory::execute("/calc");
    ASSERT_TRUE(chat.settle());
    EXPECT_EQ(input(), "");
    EXPECT_EQ(result(), "");
    // A bare "/calc" empties both displays and sends nothing, so the count stays where the loop
    // left it.
    EXPECT_EQ(server_->requests().size(), expected);
    // The command is used up by the calculator: no line appears in the chat and none goes to the
    // server as something said.
    EXPECT_TRUE(chat.printed().empty());
    EXPECT_TRUE(chat.sent().empty());
    ChatFactory::destroy(30, 10);
}

// The calculator "/calc" shows holds the typed keys, and draws what every
// window draws: nothing of it lies beyond its own one-pixel frame.
TEST_F(GuiWindowCalculatorTest, HoldingTheKeysDrawsNothingBeyondTheWindowsOwnFrame)
{
    testsupport::ChatRecorder chat;
    calc_->hide();
    ChatFactory::execute("/calc");
    ASSERT_TRUE(chat.settle());
    frame({});
    ASSERT_EQ(Current::active, calc_);
    // The precondition: the window must really hold the keys while it is drawn, or the test would
    // look at the ordinary state.
    ASSERT_EQ(Gui::keyOwner(sf::Keyboard::Num7), Gui::KeyOwner::Window);
    // Forgets what the frame above drew, so the list holds the calls of the one draw that follows.
    sink_.calls.clear();
    Gui::draw(0.016f);
    // Lines run through pixel centres, filled rectangles cover whole pixels.
    const float left = static_cast<float>(calc_->getX(true)) - 1.0f;
    const float top = static_cast<float>(calc_->getY(true));
    // A line may end half a pixel further out than a whole coordinate. A window at 327 and 343
    // wide may thus draw up to 327 + 343 + 1.5 = 671.5.
    const float right = static_cast<float>(calc_->getX(true) + calc_->getWidth()) + 1.5f;
    const float bottom = static_cast<float>(calc_->getY(true) + calc_->getHeight()) + 2.5f;
    std::size_t shapes = 0;
    for (const std::string& call : sink_.calls) {
        std::istringstream words(call);
        std::string kind;
        // Zeroed because a call of another kind may carry fewer numbers; such calls are skipped
        // right after reading.
        float a = 0, b = 0, c = 0, d = 0;
        words >> kind >> a >> b >> c >> d;
        if (kind != "line" && kind != "rect")
            continue;
        ++shapes;
        const float x2 = kind == "rect" ? a + c : c;
        const float y2 = kind == "rect" ? b + d : d;
        // Lines can run in either direction, so the smaller and the larger coordinate are sorted
        // out before they are held against the borders.
        EXPECT_TRUE(std::min(a, x2) >= left && std::max(a, x2) <= right && std::min(b, y2) >= top
                    && std::max(b, y2) <= bottom)
            << call << " lies beyond the window's frame " << left << " " << top << " " << right << " " << bottom;
    }
    // Guards against an empty success: with nothing recorded the loop would check nothing and the
    // test would pass.
    EXPECT_GT(shapes, 10u) << "the calculator drew nothing";
    ChatFactory::destroy(30, 10);
}
