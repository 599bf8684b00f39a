/*
 * Builds a calculator window whose grid buttons and shortcut keys edit one line of input text, and
 * sends that text to a web service for evaluation. Clicks and keys meet in pressButton, which acts
 * on the button's caption; "=" goes on to calculate. That copies the input into a Job and starts a
 * worker thread, which leaves a Reply under answerMutex_ and then clears busy_. The window's
 * execute picks the reply up on a later frame and fills the displays and the history. The worker
 * touches no widget, and its thread must be joined before the job or the window goes.
 */
#include "client/gui/window/gui_window_calculator.h"

#include "client/environment.h"
#include "client/folders/working_directories.h"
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
#include "client/gui/window/gui_window_dialog.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/runtime/thread.h"
#include "platform/atomic_file.h"
#include "trellum/http.h"
#include "trellum/random.h"
#include "trellum/format.h"

#include <exception>
#include <memory>

namespace CVAClient {
namespace {

constexpr std::int32_t gridStep = 3;
// Side of a standard button. A double one is 73, two cells and the gap between them: 35 + 3 + 35.
constexpr std::int32_t gridSize = 35;
constexpr std::int32_t displayHeight = 16;
constexpr std::int32_t historyWidth = 400;
constexpr std::int32_t historyButtonWidth = 50;
constexpr std::int32_t historyButtonHeight = 16;
// Source of the random suffix in history item names; the characters have no meaning to the list.
constexpr const char* historyAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";
constexpr const char* helpText =
    "This is a RPN (Reverse Polish Notation) Calculator.\n"
    "No worries, you don't have to type RPN expressions, to use this calculator.\n"
    "When you hold your mouse cursor over a button, it will show you details about that button.\n"
    "You can still use the /calc chat command (f.e. to figure out how to use the operators),\n"
    "but expressions will be executed in the calculator window.\n"
    "This calculator can also be used with your keyboard keys.";

// One button of the grid; a width or height of 0 means the standard 35.
struct GridButton {
    // Rows start at 1 and must stand together in ascending order, because buildGrid starts a new
    // line whenever this value changes.
    int row;
    // Widget name, which keyButton and the lookups at the end of buildGrid search for; a rename
    // has to be made there too.
    const char* name;
    // Not just the label: pressButton decides by this text what the button does, and for a token
    // it is also the text put into the input.
    const char* caption;
    const char* tooltip;
    std::int32_t width;
    std::int32_t height;
};

// The order is the layout order, left to right within a row. The array's size is gridButtonCount,
// so a new button needs that count raised; a count larger than the table would leave zeroed
// entries with a null name for buildGrid to use.
constexpr std::array<GridButton, GuiWindowCalculator::gridButtonCount> gridButtons = {{
    {1, "btnFactorial", "!", "Insert factorial.", 0, 0},
    {1, "btnAbsolute", "abs", "Insert absolute.", 0, 0},
    {1, "btnPower10", "E", "Insert power of 10.\nKey: [Shift]+[E]", 0, 0},
    {1, "btnDegree", "deg", "Set angle mode to degree.\nKey: [D]", 0, 0},
    {1, "btnRadiant", "rad", "Set angle mode to radiant.\nKey: [R]", 0, 0},
    {1, "btnUndo", "Undo", "Undo previous input.\nKey: [BackSpace]", 73, 0},
    {1, "btnClear", "Clear",
     "Clear display.\nPressing once will clear the input.\nPressing twice will also clear the result.\nKey: [Delete]",
     73, 0},
    {2, "btnEuler", "e", "Insert euler.\nKey: [E]", 0, 0},
    {2, "btnRoot", "r", "Insert root.", 0, 0},
    {2, "btnBracketLeft", "(", "Insert left bracket.", 0, 0},
    {2, "btnBracketRight", ")", "Insert right bracket.", 0, 0},
    {2, "btnSeven", "7", "Insert seven.\nKeys: [7], [Numpad7]", 0, 0},
    {2, "btnEight", "8", "Insert eight.\nKeys: [8], [Numpad8]", 0, 0},
    {2, "btnNine", "9", "Insert nine.\nKeys: [9], [Numpad9]", 0, 0},
    {2, "btnDivision", "/", "Insert division.\nKeys: [/], [Divide]", 0, 0},
    {2, "btnSquareRoot", "sqrt", "Insert square root.\nKey: [S]", 0, 0},
    {3, "btnPi", "pi", "Insert pi.\nKey: [P]", 0, 0},
    {3, "btnPowerE", "exp", "Insert power of e.", 0, 0},
    {3, "btnAsine", "asin", "Insert asine.", 0, 0},
    {3, "btnSine", "sin", "Insert sine.\nKey: [Shift]+[S]", 0, 0},
    {3, "btnFour", "4", "Insert four.\nKeys: [4], [Numpad4]", 0, 0},
    {3, "btnFive", "5", "Insert five.\nKeys: [5], [Numpad5]", 0, 0},
    {3, "btnSix", "6", "Insert six.\nKeys: [6], [Numpad6]", 0, 0},
    {3, "btnMultiplication", "*", "Insert multiplication.\nKey: [Multiply]", 0, 0},
    {3, "btnPower", "^", "Insert power.\nKey: [Shift]+[P]", 0, 0},
    {4, "btnModulo", "mod", "Insert modulo.\nKey: [M]", 0, 0},
    {4, "btnLogarithm", "log", "Insert logarithm.", 0, 0},
    {4, "btnAcosine", "acos", "Insert acosine.", 0, 0},
    {4, "btnCosine", "cos", "Insert cosine.\nKey: [C]", 0, 0},
    {4, "btnOne", "1", "Insert one.\nKeys: [1], [Numpad1]", 0, 0},
    {4, "btnTwo", "2", "Insert two.\nKeys: [2], [Numpad2]", 0, 0},
    {4, "btnThree", "3", "Insert three.\nKeys: [3], [Numpad3]", 0, 0},
    {4, "btnDifference", "-", "Insert difference.\nKeys: [-], [Subtract]", 0, 0},
    {4, "btnEquals", "=", "Calculate expression.\nKeys: [=], [Return]", 0, 73},
    {5, "btnDivisionInteger", "div", "Insert integer division.", 0, 0},
    {5, "btnLogarithmNatural", "ln", "Insert natural logarithm.", 0, 0},
    {5, "btnAtangent", "atan", "Insert atangent.", 0, 0},
    {5, "btnTangent", "tan", "Insert tangent.\nKey: [T]", 0, 0},
    {5, "btnZero", "0", "Insert zero.\nKeys: [0], [Numpad0]", 73, 0},
    {5, "btnDot", ".", "Insert dot.\nKeys: [.], [,]", 0, 0},
    {5, "btnSum", "+", "Insert sum.\nKey: [Add]", 0, 0},
}};

// The captions that the input takes as they are.
bool isToken(const std::string& caption)
{
    // Has to match the captions in gridButtons letter for letter, case included: "E" is the power
    // of 10 and "e" is euler. Left out are "Undo", "Clear", "deg", "rad" and "=", which
    // pressButton handles itself. A new caption missing here ends in its unknown button warning.
    static const char* const tokens[] = {"!",   "abs", "E",    "e",   "r",   "(",    ")",   "7",   "8",  "9",
                                         "/",   "sqrt", "pi",  "exp", "asin", "sin", "4",    "5",   "6",   "*",
                                         "^",   "mod", "log",  "acos", "cos", "1",   "2",    "3",   "-",   "div",
                                         "ln",  "atan", "tan", "0",   ".",    "+"};
    for (const char* token : tokens) {
        if (caption == token)
            return true;
    }
    return false;
}

void setCalculatorTooltip(GuiWidget* widget, const std::string& text) { widget->getTooltip()->setText(text); }

// 0 means no override, so calculate falls back to requestTimeoutMs. The value is read when a
// request starts and copied into its job; a change does not reach a running request.
std::atomic<std::uint32_t> requestTimeoutOverride{0};

} // namespace

// What the worker needs, copied on the main thread.
struct GuiWindowCalculator::Job {
    // Used by the worker only to deliver the reply and clear busy_. The pointer holds for the
    // whole request because the destructor joins the thread first.
    GuiWindowCalculator* window;
    std::string url;
    std::string caFile;
    std::string expression;
    AngleMode mode;
    // Already resolved by calculate: the override when one is set, otherwise the default.
    std::uint32_t timeoutMs;
};

GuiWindowCalculator::GuiWindowCalculator(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowCalculator;
    activateOnShow_ = true;
    setCloseButtonVisible(true);
    setHelpButtonVisible(true);
    rememberPosition(true, 31.93359375f, 32.682293f);
}

// The join comes first because a running worker still writes to reply_, answerMutex_ and busy_ of
// this object.
GuiWindowCalculator::~GuiWindowCalculator()
{
    joinWorker();
    const std::lock_guard<std::mutex> lock(answerMutex_);
    reply_.reset();
}

void GuiWindowCalculator::setRequestTimeoutForTests(const std::uint32_t& milliseconds)
{
    requestTimeoutOverride.store(milliseconds);
}

// Lets the static callbacks get from a widget to their window. The type is checked before the
// static_cast, so a null widget, one without a window or one in another kind of window gives null,
// and callers do nothing then.
GuiWindowCalculator* GuiWindowCalculator::calculatorOf(GuiWidget* widget)
{
    if (widget == nullptr || widget->getWindow() == nullptr
        || widget->getWindow()->getType() != GuiType::WindowCalculator)
        return nullptr;
    return static_cast<GuiWindowCalculator*>(widget->getWindow());
}

// --- Build -------------------------------------------------------------------------------------

void GuiWindowCalculator::build()
{
    // A second call would create the same named widgets again.
    if (built_)
        return;
    setTitle("Calculator");
    if (helpButton_ != nullptr)
        helpButton_->setOnButtonClick(&GuiWindowCalculator::doHelp);

    // Makes one of the two one-line displays, which differ only in name, tooltip and y.
    // panDisplay_ must exist before it is called, since it is the parent.
    const auto display = [this](const std::string& name, const std::string& tooltip, std::int32_t y) {
        auto* made = create<GuiWidgetTextBox>(name, panDisplay_);
        setCalculatorTooltip(made, tooltip);
        made->getReadable()->setFont(Font::Mono);
        made->setPosition(2, y);
        made->setHeight(displayHeight);
        return made;
    };
    panDisplay_ = create<GuiWidgetPanel>("panDisplay");
    panDisplay_->setHeight(35);
    edtInput_ = display("edtInput", "Input display.", 2);
    edtResult_ = display("edtResult", "Result display.", edtInput_->getBottom() + 3);

    panButtons_ = create<GuiWidgetPanel>("panButtons");
    panButtons_->setPosition(0, panDisplay_->getBottom() + 3);
    buildGrid();

    chkHistory_ = create<GuiWidgetCheckBox>("chkHistory");
    setCalculatorTooltip(chkHistory_, "Show/Hide history.");
    // The box itself holds the shown or hidden state of the history; updateLayout reads it back
    // and sizes the window to match.
    chkHistory_->setOnCheckBoxChecked([](GuiWidgetCheckBox* box, GuiEvent&) {
        if (GuiWindowCalculator* window = calculatorOf(box))
            window->updateLayout();
    });

    panHistory_ = create<GuiWidgetPanel>("panHistory");
    panHistory_->setWidth(historyWidth);
    panHistory_->setVisible(false, false);
    lstHistory_ = create<GuiWidgetListBox>("lstHistory", panHistory_);
    lstHistory_->getReadable()->setFont(Font::Mono);
    lstHistory_->setPosition(2, 2);
    lstHistory_->setWidth(panHistory_->getWidth() - 5);
    scbHistory_ = create<GuiWidgetScrollBar>("scbHistory", panHistory_);
    scbHistory_->attach(lstHistory_);
    const auto historyButton = [this](const std::string& name, const std::string& caption,
                                      const std::string& tooltip, const GuiWidgetButton::Callback& handler) {
        auto* made = create<GuiWidgetButton>(name, panHistory_);
        made->setText(caption);
        made->getReadable()->setFont(Font::Sans);
        setCalculatorTooltip(made, tooltip);
        made->setSize(historyButtonWidth, historyButtonHeight);
        made->setOnButtonClick(handler);
        return made;
    };
    btnHistoryClear_ = historyButton("btnHistoryClear", "Clear", "Clear history.", &doHistoryClear);
    btnHistoryExport_ =
        historyButton("btnHistoryExport", "Export", "Export history to text file.", &doHistoryExport);

    // Must be set before the call below, since updateLayout returns at once while it is false.
    built_ = true;
    updateLayout();
}

// Lays the table out from left to right and top to bottom. Each x follows from the button before
// it and each y from the row above, so a changed width or height moves what comes after. With 35
// high buttons and a step of 3, the rows start at y 2, 40, 78, 116 and 154.
void GuiWindowCalculator::buildGrid()
{
    std::int32_t x = 2;
    std::int32_t y = 2;
    // Bottom of the last standard-height button placed, from which the next row's y is taken.
    std::int32_t rowBottom = 0;
    int row = 1;
    for (std::size_t index = 0; index < gridButtons.size(); ++index) {
        const GridButton& spec = gridButtons[index];
        if (spec.row != row) {
            row = spec.row;
            x = 2;
            y = rowBottom + gridStep;
        }
        auto* button = create<GuiWidgetButton>(spec.name, panButtons_);
        button->setText(spec.caption);
        button->getReadable()->setFont(Font::Sans);
        setCalculatorTooltip(button, spec.tooltip);
        button->setPosition(x, y);
        // A 0 in the table becomes 35. Equals is 73 high and so reaches from row 4 down to the end
        // of row 5: 116 + 73 = 189 = 154 + 35.
        button->setSize(spec.width > 0 ? spec.width : gridSize, spec.height > 0 ? spec.height : gridSize);
        button->setOnButtonClick(&GuiWindowCalculator::doButtonPressed);
        grid_[index] = button;
        x = button->getRight() + gridStep;
        // The tall Equals button ends its row without lowering the next.
        if (spec.height == 0)
            rowBottom = button->getBottom();
    }
    // These three are needed by member later: the angle pair to show the mode, Equals for its
    // enabled state and as the corner that sizes the panel. They are used without a null check, so
    // the names must stay in the table.
    btnDegree_ = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(panButtons_, "btnDegree"));
    btnRadiant_ = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(panButtons_, "btnRadiant"));
    btnEquals_ = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(panButtons_, "btnEquals"));
    setAngleButtons(angleMode_);
    btnEquals_->setEnabled(true, false);
}

// Works outward from the grid: button panel, displays, window, then what hangs on the window's
// size. The steps depend on each other, as the history panel takes its height from height_, which
// the resize before it has settled. Called at the end of build and whenever the history box is
// toggled.
void GuiWindowCalculator::updateLayout()
{
    if (!built_)
        return;
    // 1.-2. The button panel takes the grid's size, the displays its width.
    panButtons_->setSize(btnEquals_->getX() + btnEquals_->getWidth(), btnEquals_->getY() + btnEquals_->getHeight());
    panDisplay_->setWidth(panButtons_->getWidth());
    // The displays start at x 2, so a width of 2 less ends them at the panel's right edge: with a
    // panel 341 wide, 2 + 339 = 341.
    edtInput_->setWidth(panDisplay_->getWidth() - 2);
    edtResult_->setWidth(panDisplay_->getWidth() - 2);

    // 3. The window around what shows.
    const bool history = chkHistory_->isChecked();
    // Reads the history panel as the previous layout left it. It stands at y 2 with a height of
    // height_ - 21, so for a window of height h the sum is 2 + (h - 21) + 19 = h: showing the
    // history changes the width and keeps the height.
    if (history)
        resize(panHistory_->getX() + panHistory_->getWidth() + 2,
               panHistory_->getY() + panHistory_->getHeight() + 19, true);
    else
        resize(panButtons_->getX() + panButtons_->getWidth() + 2,
               panButtons_->getY() + panButtons_->getHeight() + 19, true);

    // 4. The check box in the title strip, left of the help button.
    if (helpButton_ != nullptr)
        chkHistory_->setPosition(helpButton_->getX() - chkHistory_->getWidth() - 4, helpButton_->getY() + 2);

    // 5.-6. The history area.
    panHistory_->setPosition(panDisplay_->getX() + panDisplay_->getWidth() + 3, 2);
    // Needs the new height_, so it must stay after the resize. The 21 is the panel's top offset of
    // 2 plus the 19 added below the panels there.
    panHistory_->setHeight(height_ - 21);
    panHistory_->setVisible(history, false);
    // Leaves room beside the list for the scroll bar and below it for the row of two buttons.
    lstHistory_->setSize(panHistory_->getWidth() - scbHistory_->getWidth() - 7, panHistory_->getHeight() - 23);
    // Centre of the list and scroll bar taken together; Clear ends there and Export starts 3
    // further right. With a scroll bar 13 wide the list is 400 - 13 - 7 = 380, the middle is 190 +
    // 6 + 1 = 197, and the 50 wide Clear starts at 147 and Export at 200.
    const std::int32_t middle = lstHistory_->getWidth() / 2 + scbHistory_->getWidth() / 2 + 1;
    const bool entries = lstHistory_->getItemCount() > 0;
    btnHistoryClear_->setPosition(middle - btnHistoryClear_->getWidth(), lstHistory_->getBottom() + 3);
    btnHistoryExport_->setPosition(middle + 3, lstHistory_->getBottom() + 3);
    btnHistoryClear_->setEnabled(entries, false);
    btnHistoryExport_->setEnabled(entries, false);

    // 7.
    if (history && entries)
        lstHistory_->selectByIndex(static_cast<int>(lstHistory_->getItemCount()) - 1);
    // Attached again once the list has its new size and selection.
    scbHistory_->attach(lstHistory_);
    updatePosition();
}

// --- Buttons and keys --------------------------------------------------------------------------

void GuiWindowCalculator::doButtonPressed(GuiWidgetButton* button, GuiEvent& event)
{
    if (GuiWindowCalculator* window = calculatorOf(button))
        window->pressButton(button, event);
}

// The one path for mouse clicks and shortcut keys. It marks the event handled and gives the
// pressed button the focus, then acts on the caption. The input is plain text here; nothing checks
// it as an expression before it is sent.
void GuiWindowCalculator::pressButton(GuiWidgetButton* button, GuiEvent& event)
{
    btnEquals_->setEnabled(true, false);
    btnEquals_->setFocus(false);
    event.setHandled(true);
    button->setFocus(true);

    const std::string caption = button->getText();
    // Appends the caption as it is, without a separator: "12" followed by the sqrt button gives
    // "12sqrt".
    if (isToken(caption)) {
        edtInput_->setText(edtInput_->getText() + caption);
    } else if (caption == "Clear") {
        // One press clears one display: the input while it has text, the result only when the
        // input is already empty.
        if (!edtInput_->getText().empty())
            edtInput_->setText("");
        else if (!edtResult_->getText().empty())
            edtResult_->setText("");
    } else if (caption == "Undo") {
        std::string input = edtInput_->getText();
        // pop_back on an empty string is undefined behaviour. One press takes one character, so
        // "12" becomes "1".
        if (!input.empty()) {
            input.pop_back();
            edtInput_->setText(input);
        }
    } else if (caption == "deg" || caption == "rad") {
        // Takes effect with the next calculation; a result already shown is not worked out again.
        angleMode_ = caption == "deg" ? AngleMode::Degree : AngleMode::Radiant;
        setAngleButtons(angleMode_);
    } else if (caption == "=") {
        calculate(edtInput_->getText(), angleMode_);
    } else {
        GuiCallbacks::showMessage(Trellum::format("Unknown button id: '%s'", caption.c_str()), "Warning",
                                  DialogType::Warning, this);
    }
    // Decides the state of "=" for every branch above. After a press of "=" with "7*6" in the
    // input it is enabled again while the request runs. Pressing it then does nothing, because
    // calculate returns while busy_ is raised, and the arriving reply disables it.
    btnEquals_->setEnabled(!edtInput_->getText().empty(), false);
}

// The button of the active mode is disabled, which is how the window shows the mode. A value that
// is neither degree nor radiant leaves both buttons as they were.
void GuiWindowCalculator::setAngleButtons(const AngleMode& mode)
{
    if (mode != AngleMode::Degree && mode != AngleMode::Radiant)
        return;
    btnDegree_->setEnabled(mode != AngleMode::Degree, false);
    btnRadiant_->setEnabled(mode != AngleMode::Radiant, false);
}

// Maps a key to a button name and looks that name up in the grid, so a key does exactly what a
// click on its button does. Null for a key without a button. Shift matters only for E, P and S,
// where it picks the second function.
GuiWidgetButton* GuiWindowCalculator::keyButton(const sf::Event::KeyEvent& key) const
{
    const char* name = nullptr;
    switch (key.code) {
    case sf::Keyboard::C: name = "btnCosine"; break;
    case sf::Keyboard::D: name = "btnDegree"; break;
    case sf::Keyboard::E: name = key.shift ? "btnPower10" : "btnEuler"; break;
    case sf::Keyboard::M: name = "btnModulo"; break;
    case sf::Keyboard::P: name = key.shift ? "btnPower" : "btnPi"; break;
    case sf::Keyboard::R: name = "btnRadiant"; break;
    case sf::Keyboard::S: name = key.shift ? "btnSine" : "btnSquareRoot"; break;
    case sf::Keyboard::T: name = "btnTangent"; break;
    case sf::Keyboard::Num0:
    case sf::Keyboard::Numpad0: name = "btnZero"; break;
    case sf::Keyboard::Num1:
    case sf::Keyboard::Numpad1: name = "btnOne"; break;
    case sf::Keyboard::Num2:
    case sf::Keyboard::Numpad2: name = "btnTwo"; break;
    case sf::Keyboard::Num3:
    case sf::Keyboard::Numpad3: name = "btnThree"; break;
    case sf::Keyboard::Num4:
    case sf::Keyboard::Numpad4: name = "btnFour"; break;
    case sf::Keyboard::Num5:
    case sf::Keyboard::Numpad5: name = "btnFive"; break;
    case sf::Keyboard::Num6:
    case sf::Keyboard::Numpad6: name = "btnSix"; break;
    case sf::Keyboard::Num7:
    case sf::Keyboard::Numpad7: name = "btnSeven"; break;
    case sf::Keyboard::Num8:
    case sf::Keyboard::Numpad8: name = "btnEight"; break;
    case sf::Keyboard::Num9:
    case sf::Keyboard::Numpad9: name = "btnNine"; break;
    // Both keys give the dot, so a decimal comma can be typed as well.
    case sf::Keyboard::Comma:
    case sf::Keyboard::Period: name = "btnDot"; break;
    case sf::Keyboard::Slash:
    case sf::Keyboard::Divide: name = "btnDivision"; break;
    case sf::Keyboard::Equal:
    case sf::Keyboard::Enter: name = "btnEquals"; break;
    case sf::Keyboard::Hyphen:
    case sf::Keyboard::Subtract: name = "btnDifference"; break;
    case sf::Keyboard::Backspace: name = "btnUndo"; break;
    case sf::Keyboard::Delete: name = "btnClear"; break;
    case sf::Keyboard::Add: name = "btnSum"; break;
    case sf::Keyboard::Multiply: name = "btnMultiplication"; break;
    default: return nullptr;
    }
    for (GuiWidgetButton* button : grid_) {
        if (button != nullptr && button->getName() == name)
            return button;
    }
    return nullptr;
}

bool GuiWindowCalculator::takesShortcut(const sf::Event::KeyEvent& key) const
{
    // The keys are the calculator's only while it holds them: not while
    // the chat line or another text takes what is typed.
    const Gui::KeyOwner owner = Gui::keyOwner(key.code);
    if (!(owner == Gui::KeyOwner::Modal && Current::modal == this)
        && !(owner == Gui::KeyOwner::Window && Current::active == this))
        return false;
    // A focused display takes the typed characters itself; without this check a key would also
    // press its button.
    if (edtInput_->isFocused() || edtResult_->isFocused())
        return false;
    // Combinations with Alt, Control or the system key are left to others. Shift is let through
    // because keyButton uses it.
    return !key.alt && !key.control && !key.system;
}

// Return is dealt with before the base class sees the event, the other shortcuts after it and only
// if nothing there has handled the event. Shortcuts act on the release, so a key held down counts
// once however many repeated presses it sends.
void GuiWindowCalculator::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled())
        return;
    const sf::Event& raw = event.getEvent();
    // SFML's event is a union whose key part is valid only for key events, so the type is tested
    // before raw.key is read, here and in the later check.
    const bool key = raw.type == sf::Event::KeyPressed || raw.type == sf::Event::KeyReleased;
    // Return presses Equals whatever button was pressed last: that button
    // keeps the focus, and would take Return as a click of its own. Its
    // press and its release are the calculator's, a held Return's repeats
    // too.
    if (built_ && key && raw.key.code == sf::Keyboard::Enter && takesShortcut(raw.key)) {
        // Set for the press too, although only the release calculates; otherwise the press would
        // go on to the focused button.
        event.setHandled(true);
        if (raw.type == sf::Event::KeyReleased)
            pressButton(btnEquals_, event);
        return;
    }
    GuiWindow::update(elapsed, event);
    if (!built_ || event.isHandled() || raw.type != sf::Event::KeyReleased || !takesShortcut(raw.key))
        return;
    if (GuiWidgetButton* button = keyButton(raw.key))
        pressButton(button, event);
}

// --- Calculation -------------------------------------------------------------------------------

void GuiWindowCalculator::clear()
{
    // The displays do not exist before build. The history and the angle mode are left alone.
    if (!built_)
        return;
    edtInput_->setText("");
    edtResult_->setText("");
}

// Starts one request and returns without waiting; the outcome arrives through execute. An
// expression that comes while a request is running is dropped, not queued. An empty one sends
// nothing and clears both displays.
void GuiWindowCalculator::calculate(const std::string& expression, const AngleMode& mode)
{
    if (!built_ || busy_.load(std::memory_order_acquire))
        return;
    if (expression.empty()) {
        clear();
        btnEquals_->setFocus(false);
        btnEquals_->setEnabled(false, false);
        return;
    }
    if (mode == AngleMode::Degree || mode == AngleMode::Radiant) {
        angleMode_ = mode;
        setAngleButtons(mode);
    }
    // Shows the expression, which matters when the caller did not take it from the input. The job
    // below reads the text back from the display, so what is sent is what is shown.
    edtInput_->setText(expression);
    btnEquals_->setFocus(false);
    btnEquals_->setEnabled(false, false);
    // busy_ is clear here, so the previous worker has already delivered and the wait is short. Its
    // thread and job have to be released before both pointers are set anew.
    joinWorker();

    const Services::WebApi& api = Services::webApi();
    const std::uint32_t timeout = requestTimeoutOverride.load();
    // The window owns the job; it is freed once its worker is joined.
    job_ = std::make_unique<Job>(
        Job{this, api.url, api.caFile, edtInput_->getText(), mode, timeout != 0 ? timeout : requestTimeoutMs});
    // Raised before the worker exists, so a second calculate in the same
    // frame can never join a running request.
    busy_.store(true, std::memory_order_release);
    worker_ = new Thread(&GuiWindowCalculator::runWorker, job_.get());
    // Not joinable: the body has already returned (busy is clear then), or
    // the thread never started (busy still raised).
    if (!worker_->joinable() && busy_.load(std::memory_order_acquire)) {
        // No worker will clear busy_ in this case. Left raised, it would make each later calculate
        // return at once and keep execute from taking replies.
        joinWorker();
        busy_.store(false, std::memory_order_release);
    }
}

// Sorts a finished transfer into an Outcome without touching the window, so the worker can call
// it. The order of the checks counts: an exceeded limit comes before the transfer result, and the
// text is trimmed before the status is judged so that error texts are trimmed too.
GuiWindowCalculator::Reply GuiWindowCalculator::readReply(int resultCode, long status, bool tooLong,
                                                           const std::string& body)
{
    Reply reply;
    reply.resultCode = resultCode;
    reply.status = status;
    // The one refusal of a body the service sent: the transfer stops at the
    // reply limit, so an endless or huge reply cannot exhaust memory. What
    // came is cut off, and a cut answer would show a wrong result: none is
    // shown.
    if (tooLong) {
        reply.outcome = Outcome::TooLong;
        return reply;
    }
    // A failed transfer counts as no reply, whatever status or partial body came with it.
    if (resultCode != 0) {
        reply.outcome = Outcome::NoReply;
        return reply;
    }
    // A display keeps only the text before a NUL byte.
    std::string text = body.substr(0, body.find('\0'));
    // One closing line end goes: kept, a reply that ends its line ("7*6 =
    // 42\r\n") left a carriage return behind the result in its one-line
    // display, and its history entry carried the line end, so the export
    // wrote an empty line after that calculation.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Covers a reply ending in "\r\n" as well as one ending in a lone "\r". Only one line end is
    // taken: "42\n\n" keeps its first "\n".
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // No HTTP status was received, so the text is not passed on.
    if (status <= 0) {
        reply.outcome = Outcome::NoReply;
        return reply;
    }
    // Only 200 counts as success; another 2xx status is treated as an error as well. The text is
    // kept because takeFailure shows it.
    if (status != 200) {
        reply.outcome = Outcome::ErrorStatus;
        reply.text = std::move(text);
        return reply;
    }
    if (text.empty()) {
        // Tells apart why no text is left. An empty body or a bare "\r\n" is Empty; a body that
        // starts with a NUL byte had content, but none before the NUL, and is Unreadable.
        reply.outcome = body.empty() || body.front() != '\0' ? Outcome::Empty : Outcome::Unreadable;
        return reply;
    }
    reply.outcome = Outcome::Answer;
    reply.text = std::move(text);
    return reply;
}

// Wording for each failure, used by takeFailure for its log line; an answer gives an empty string.
// A status of 503 reads "The calculator service failed (HTTP 503)."
std::string GuiWindowCalculator::failureLine(const Reply& reply)
{
    switch (reply.outcome) {
    case Outcome::Answer: return {};
    case Outcome::NoReply: return "No answer from the calculator service.";
    case Outcome::ErrorStatus:
        return Trellum::format("The calculator service failed (HTTP %ld).", reply.status);
    case Outcome::Empty: return "The calculator service sent an empty answer.";
    case Outcome::TooLong: return "The calculator service's answer is too long.";
    case Outcome::Unreadable: return "The calculator service sent no readable answer.";
    }
    return {};
}

// Body of the worker thread. It reads only the job's copies and delivers through reply_ and busy_,
// so the main thread can go on using the widgets during the request.
void GuiWindowCalculator::runWorker(void* argument)
{
    const Job* job = static_cast<const Job*>(argument);
    Reply reply;
    // An exception must not leave the thread's body, and the delivery below must still run. After
    // a throw a default Reply is delivered, so busy_ is cleared and the window can calculate
    // again.
    try {
        HttpRequest request;
        request.setUrl(job->url + "?CalcRPN")
            .setMethod("POST")
            .setOption("timeoutMs", std::to_string(job->timeoutMs))
            .setOption("caFile", job->caFile)
            .setFormField("angle", job->mode == AngleMode::Radiant ? "rad" : "deg")
            .setFormField("equation", job->expression)
            .storeResponse()
            .setBodyLimit(replyLimitBytes)
            .perform();
        // Over the limit the stored part of the body is not even fetched; readReply gets an empty
        // string and reports TooLong.
        const bool tooLong = request.bodyLimitExceeded();
        reply = readReply(request.getResultCode(), request.getResponseCode(), tooLong,
                          tooLong ? std::string() : request.getResponse());
    } catch (const std::exception&) {
        reply = Reply{};
    }
    GuiWindowCalculator* window = job->window;
    {
        // Replaces a reply that execute has not taken yet, for instance because the window was
        // hidden; only the latest one is shown.
        const std::lock_guard<std::mutex> lock(window->answerMutex_);
        window->reply_ = std::move(reply);
    }
    // Must stay the last access to the window. The release pairs with the acquire loads in execute
    // and calculate: whoever sees false also sees the stored reply and may join this thread.
    window->busy_.store(false, std::memory_order_release);
}

// Ends the thread before freeing the job, since the worker reads the job while it runs. Does
// nothing without a worker. From the destructor it can meet a request still under way; calculate
// calls it only once busy_ is clear.
void GuiWindowCalculator::joinWorker()
{
    if (worker_ == nullptr)
        return;
    destroyThread(worker_);
    worker_ = nullptr;
    job_.reset();
}

void GuiWindowCalculator::execute(const float& elapsed)
{
    GuiWindow::execute(elapsed);
    // A reply that arrives while the window is hidden or disabled stays in reply_ and is shown on
    // the first frame that passes this check.
    if (!built_ || !isVisible() || !isEnabled() || busy_.load(std::memory_order_acquire))
        return;
    std::optional<Reply> reply;
    {
        // The swap empties reply_, so a reply is handled once, and the lock is gone before any
        // widget is changed.
        const std::lock_guard<std::mutex> lock(answerMutex_);
        reply.swap(reply_);
    }
    if (!reply)
        return;
    if (reply->outcome == Outcome::Answer)
        takeAnswer(reply->text);
    else
        takeFailure(*reply);
}

// Splits at the first "=" and expects one space on each side of it. In "7*6 = 42" the sign is at
// index 4: the input is the first 3 characters, "7*6", and the result starts at index 6, "42".
// Without "=" the whole text is the result and expression keeps its default.
GuiWindowCalculator::AnswerParts GuiWindowCalculator::splitAnswer(const std::string& answer)
{
    AnswerParts parts;
    const std::size_t equals = answer.find('=');
    if (equals == std::string::npos) {
        parts.result = answer;
        return parts;
    }
    parts.expression = true;
    parts.input = equals == 0 ? answer : answer.substr(0, equals - 1);
    // Clamped: an answer such as "x=" has no text after "= ", and taking
    // the text from there threw out of the frame and ended the client.
    parts.result = equals + 2 <= answer.size() ? answer.substr(equals + 2) : std::string();
    return parts;
}

// An answer with "=" replaces both displays and is added to the history in full, as one line. One
// without it only fills the result, so the input stays and the history gains nothing.
void GuiWindowCalculator::takeAnswer(const std::string& answer)
{
    const AnswerParts parts = splitAnswer(answer);
    if (parts.expression) {
        edtInput_->setText(parts.input);
        edtResult_->setText(parts.result);
        // The new item is fetched back by name just below, so each entry needs a name of its own;
        // eight random characters make a repeat very unlikely.
        const std::string name = "Calculator_History_" + Trellum::randomString(8, historyAlphabet);
        lstHistory_->addItem(name, answer);
        if (GuiWidgetLabel* item = lstHistory_->getItemByName(name)) {
            item->getReadable()->setFont(Font::Mono);
            lstHistory_->select(item);
        }
        // updateLayout enables these only when it runs, and a new entry does not trigger it.
        btnHistoryClear_->setEnabled(true, false);
        btnHistoryExport_->setEnabled(true, false);
    } else {
        edtResult_->setText(parts.result);
    }
    // Undoes the enabling at the end of pressButton: the expression shown has been answered, and
    // the next button press enables "=" again if there is input.
    btnEquals_->setFocus(false);
    btnEquals_->setEnabled(false, false);
}

// Handles each outcome other than an answer. In readReply only an error status comes with text, so
// for the others the result display is left alone. The input stays in each case, ready for another
// try.
void GuiWindowCalculator::takeFailure(const Reply& reply)
{
    // A reply the client refuses (too long, or no readable text) is bad
    // input from the service: it is named in the log rather than dropped
    // silently. A request that failed or brought nothing leaves no line.
    if (reply.outcome == Outcome::TooLong || reply.outcome == Outcome::Unreadable)
        Log::write(Trellum::format("Calculator: %s (transfer result %d, status %ld)", failureLine(reply).c_str(),
                                   reply.resultCode, reply.status),
                   Log::ChannelGui, Log::LevelWarning);
    // The text of an error status is the service's error text, shown whole
    // in the result display. Taken as an answer, an error page (a server's
    // HTML page carries "=" in its attributes) was split at its first "="
    // into the input and result displays and kept in the history as a
    // calculation. Without a text both displays stay as they are. "=" stays
    // disabled until the next button press.
    if (!reply.text.empty())
        edtResult_->setText(reply.text);
    btnEquals_->setFocus(false);
    btnEquals_->setEnabled(false, false);
}

// --- Help and history --------------------------------------------------------------------------

void GuiWindowCalculator::doHelp(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowCalculator* window = calculatorOf(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    GuiCallbacks::showMessage(helpText, "Calculator - Help", DialogType::Normal, window);
}

void GuiWindowCalculator::doHistoryClear(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowCalculator* window = calculatorOf(button);
    if (window == nullptr)
        return;
    event.setHandled(true);
    button->setFocus(false);
    window->clearHistory();
}

// Without entries there is nothing to clear or export, so both buttons go off, the same rule
// updateLayout applies.
void GuiWindowCalculator::clearHistory()
{
    btnHistoryClear_->setEnabled(false, false);
    btnHistoryExport_->setEnabled(false, false);
    lstHistory_->keepItems({});
}

void GuiWindowCalculator::doHistoryExport(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowCalculator* window = calculatorOf(button);
    if (window == nullptr)
        return;
    event.setHandled(true);
    button->setFocus(false);
    window->exportHistory();
}

std::string GuiWindowCalculator::historyPath() { return getDataWorkingDirectory() + "/Data/CalculatorHistory.txt"; }

// Writes the entries in list order, one per line, and then opens the file. Each export replaces
// the file with the current history; nothing is appended to an earlier one.
void GuiWindowCalculator::exportHistory()
{
    std::string text;
    for (unsigned index = 0; index < lstHistory_->getItemCount(); ++index) {
        GuiWidgetLabel* item = lstHistory_->getItemByIndex(index);
        if (item != nullptr && !item->getText().empty())
            text += item->getText() + "\n";
    }
    const std::string path = historyPath();
    // Renamed over the name itself: a symbolic link there is replaced, never
    // written through.
    if (!platform::writeFileAtomic(path, text, 0666)) {
        // Names the path so the user can see which file could not be written, and returns so that
        // an older export is not opened as if it were the new one.
        GuiCallbacks::showError(Trellum::format("Failed to export calculator history!\nFile: '%s'", path.c_str()),
                                this);
        return;
    }
    // When the shellOpen hook is set it is called in place of the real function, so an export can
    // run without opening another program.
    GuiCallbacks::Services& seams = GuiCallbacks::services();
    if (seams.shellOpen)
        seams.shellOpen(path);
    else
        shellOpen(path);
}

} // namespace CVAClient
