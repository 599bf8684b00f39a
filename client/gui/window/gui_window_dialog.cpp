/*
 * Reuses one set of widgets for every message: build creates them once, and setup measures the new
 * text, moves and resizes everything around it, then captions and shows the buttons the chosen set
 * needs. showMessage and open both run setup first, then show the window, then start the time-out
 * clock. From there execute watches the clock and the keyboard, while draw swaps the countdown
 * into the label. A message ends through onButton, expire or a key in execute; the first two share
 * one order: disarm, close, callback, owner's window.
 */
#include "client/gui/window/gui_window_dialog.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "trellum/text.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace CVAClient {
namespace {

constexpr std::int32_t dialogButtonWidth = 100;

// A plain range test, so it relies on the enumerators running without gaps from 0 and on Input
// staying the last one. With Input at 8, a value of 9 or -1 is unknown and setup falls back to
// Default; a new kind added after Input would be rejected here too.
bool isKnown(const DialogButtons& buttons)
{
    const auto value = static_cast<std::int32_t>(buttons);
    return value >= 0 && value <= static_cast<std::int32_t>(DialogButtons::Input);
}

} // namespace

// onButton compares this type before it casts a window to GuiWindowDialog, so the type has to be
// set for clicks to reach the dialog.
GuiWindowDialog::GuiWindowDialog(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowDialog; }

GuiWindowDialog::~GuiWindowDialog()
{
    // Only drops the pointers and callbacks; no widget is deleted here.
    btnA_ = btnB_ = btnC_ = nullptr;
    edtText_ = nullptr;
    lblText_ = nullptr;
    onButtonA_ = onButtonB_ = onButtonC_ = nullptr;
    onTimeout_ = nullptr;
    owner_ = nullptr;
    buttonPressed_ = Button::Unknown;
    timeout_ = 0.0f;
}

std::string GuiWindowDialog::toString(const Type& type)
{
    // Without a default case a compiler can warn about an enumerator that has no name yet; values
    // outside the enum leave the switch and give "Unknown".
    switch (type) {
    case Type::Default: return "Default";
    case Type::Error: return "Error";
    case Type::Info: return "Info";
    case Type::Normal: return "Normal";
    case Type::OK: return "OK";
    case Type::Question: return "Question";
    case Type::Warning: return "Warning";
    }
    return "Unknown";
}

std::string GuiWindowDialog::toString(const Buttons& buttons)
{
    switch (buttons) {
    case Buttons::Default: return "Default";
    case Buttons::RetryCancel: return "RetryCancel";
    case Buttons::RetryContinueCancel: return "RetryContinueCancel";
    case Buttons::Submit: return "Submit";
    case Buttons::SubmitCancel: return "SubmitCancel";
    case Buttons::Wait: return "Wait";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::Input: return "Input";
    }
    return "Unknown";
}

std::string GuiWindowDialog::toString(const Button& button)
{
    switch (button) {
    case Button::ButtonA: return "ButtonA";
    case Button::ButtonB: return "ButtonB";
    case Button::ButtonC: return "ButtonC";
    default: return "Unknown";
    }
}

void GuiWindowDialog::build()
{
    // setup calls build for each message, so later calls must leave the existing widgets alone.
    if (built_)
        return;
    setTitle("Dialog");
    activateOnShow_ = true;

    lblText_ = create<GuiWidgetLabel>("lblText");
    lblText_->setPosition(5, 5);
    lblText_->setText("Text...");
    // Measured after the placeholder text is set, so it reflects a label that has content. The
    // input box and button A both start at this height; setup moves the buttons down when the box
    // is shown.
    const std::int32_t belowLabel = lblText_->getHeight() + 10;

    edtText_ = create<GuiWidgetTextBox>("edtText");
    edtText_->setPosition(5, belowLabel);
    edtText_->setHeight(16);
    edtText_->hide();

    btnA_ = create<GuiWidgetButton>("btnA");
    btnA_->setPosition(5, belowLabel);
    btnA_->setSize(dialogButtonWidth, GuiWindow::buttonHeight);
    btnA_->setText("Submit");

    btnB_ = create<GuiWidgetButton>("btnB");
    btnC_ = create<GuiWidgetButton>("btnC");
    for (GuiWidgetButton* button : {btnB_, btnC_}) {
        button->setPosition(5, 5);
        button->setSize(dialogButtonWidth, GuiWindow::buttonHeight);
        button->setText("?");
        button->hide();
    }
    bindButtons();

    resize(std::max({5, lblText_->getWidth(), btnA_->getWidth()}) + 10,
           lblText_->getHeight() + btnA_->getHeight() + 32, true);
    built_ = true;
}

// Each lambda captures nothing and only adds which button it stands for; the dialog itself is
// found again from the clicked button in onButton. setup binds again for every message, which
// replaces click handlers put on the buttons in between.
void GuiWindowDialog::bindButtons()
{
    btnA_->setOnButtonClick([](GuiWidgetButton* b, GuiEvent& e) { onButton(b, e, Button::ButtonA); });
    btnB_->setOnButtonClick([](GuiWidgetButton* b, GuiEvent& e) { onButton(b, e, Button::ButtonB); });
    btnC_->setOnButtonClick([](GuiWidgetButton* b, GuiEvent& e) { onButton(b, e, Button::ButtonC); });
}

void GuiWindowDialog::setTypeColour(GuiWidget* widget, const Type& type) const
{
    GuiFeatureColorizable* colours = widget->getColorizable();
    sf::Color colour;
    switch (type) {
    case Type::Error: colour = sf::Color::Red; break;
    case Type::Info:
    case Type::Question: colour = sf::Color::Cyan; break;
    case Type::OK: colour = sf::Color::Green; break;
    case Type::Warning: colour = sf::Color::Yellow; break;
    default:
        // Default and Normal land here. Switching the theme flag back on matters because the
        // widgets are reused: after an Error message they would otherwise stay red.
        colours->setForeground(Gui::theme.foreground);
        colours->setForegroundUseTheme(true);
        return;
    }
    colours->setForeground(colour);
    colours->setForegroundUseTheme(false);
}

void GuiWindowDialog::setup(const std::string& text, const std::string& title, Type type, Buttons buttons,
                            GuiWidget* owner)
{
    build();
    if (!isKnown(buttons))
        buttons = Buttons::Default;
    // 1, 2, 3: a label never shrinks by itself.
    edtText_->hide();
    lblText_->setWidth(0);
    onButtonA_ = onButtonB_ = onButtonC_ = nullptr;
    // A key capture belongs to the message that installed it.
    getAccessible()->setOnKeyReleased(nullptr);
    // A plain pointer that is not owned: activateOwner calls through it when the message ends, so
    // the owner must still exist then.
    owner_ = owner;
    buttonPressed_ = Button::Unknown;
    setTitle(title.empty() ? "Dialog" : title);

    // 4, 5, 6: the message, the buttons' row and the window around them.
    lblText_->setText(text);
    std::int32_t w = std::max(lblText_->getWidth(), 0);
    GuiFeatureReadable* readable = lblText_->getReadable();
    // The row starts below the text: two lines of height 14 give 2 * 14 + 10 = 38. The input box
    // adds its own height and a gap of 5, so a box 16 high moves the row to 59.
    std::int32_t y = static_cast<std::int32_t>(readable->getLines().size()) * readable->getLineHeight() + 10;
    if (buttons == Buttons::Input)
        y += 5 + edtText_->getHeight();
    for (GuiWidgetButton* button : {btnA_, btnB_, btnC_})
        button->setY(y);
    w = std::max(w, btnA_->getWidth());
    resize(w + 10, y + 22 + btnA_->getHeight(), true);

    // 7, 8: colours and handlers.
    for (GuiWidget* widget : {static_cast<GuiWidget*>(this), static_cast<GuiWidget*>(edtText_),
                              static_cast<GuiWidget*>(lblText_), static_cast<GuiWidget*>(btnA_),
                              static_cast<GuiWidget*>(btnB_), static_cast<GuiWidget*>(btnC_)})
        setTypeColour(widget, type);
    bindButtons();

    // 9: the buttons of the set.
    const std::int32_t wA = btnA_->getWidth();
    const std::int32_t wB = btnB_->getWidth();
    const std::int32_t wC = btnC_->getWidth();
    // Only ever widens, so a long message keeps the width it was given above.
    const auto atLeast = [this](std::int32_t width) {
        if (getWidth() < width)
            resize(width, getHeight(), true);
    };
    // Shows the button as well, because the previous message may have hidden it. For the same
    // reason each case below settles the visibility of all three buttons.
    const auto captions = [](GuiWidgetButton* button, const char* caption) {
        button->setText(caption);
        button->show();
    };
    switch (buttons) {
    case Buttons::RetryCancel:
    case Buttons::SubmitCancel:
    case Buttons::YesNo:
    case Buttons::Input: {
        // Two buttons sit either side of the middle. With widths of 100 the window is at least 215
        // wide; for an inner width of 215, A runs from 4 to 104 and B from 110 to 210.
        atLeast(wA + wB + 15);
        if (buttons == Buttons::Input) {
            // Taken after the widening, so the box spans the final width less 5 on each side.
            edtText_->setWidth(getWidth() - 10);
            edtText_->show();
        }
        btnA_->setX(getInnerWidth() / 2 - wA - 3);
        btnB_->setX(getInnerWidth() / 2 + 3);
        const bool retry = buttons == Buttons::RetryCancel;
        const bool yes = buttons == Buttons::YesNo;
        captions(btnA_, retry ? "Retry" : yes ? "Yes" : "OK");
        captions(btnB_, yes ? "No" : "Cancel");
        btnC_->hide();
        break;
    }
    case Buttons::RetryContinueCancel:
    case Buttons::YesNoCancel: {
        // For widths of 100 this is 322. With an inner width of 322 a third is 107, which puts A
        // at 5, B at 111 and C at 217, each 6 apart, with 5 left over at the right.
        atLeast(wA + wB + wC + 22);
        btnA_->setX(getInnerWidth() / 3 - wA - 2);
        btnB_->setX(getInnerWidth() / 3 + 4);
        btnC_->setX(getInnerWidth() / 3 + wA + 10);
        const bool retry = buttons == Buttons::RetryContinueCancel;
        captions(btnA_, retry ? "Retry" : "Yes");
        captions(btnB_, retry ? "Continue" : "No");
        captions(btnC_, "Cancel");
        break;
    }
    case Buttons::Wait:
        // No button is shown, so the row's height and 10 more come off the window. Such a message
        // ends by its time-out, by a key in execute or by a close from other code.
        resize(getWidth(), getHeight() - btnA_->getHeight() - 10, true);
        btnA_->hide();
        btnB_->hide();
        btnC_->hide();
        break;
    // Default and Submit both arrive here and get a single centred "OK".
    default:
        atLeast(wA + 10);
        btnA_->setX(getInnerWidth() / 2 - wA / 2);
        captions(btnA_, "OK");
        btnB_->hide();
        btnC_->hide();
        break;
    }
}

GuiWindowDialog* GuiWindowDialog::showButtonNotAssigned(GuiWidget* owner)
{
    return showMessage("Button not assigned!", "Warning", Type::Warning, Buttons::Default, owner, 0.0f);
}

GuiWindowDialog* GuiWindowDialog::showMessage(const std::string& text, const std::string& title, Type type,
                                              Buttons buttons, GuiWidget* owner, const float& timeout)
{
    GuiWindowDialog* dialog = Gui::Dialog;
    if (dialog == nullptr)
        return nullptr;
    dialog->setup(text, title, type, buttons, owner);
    // When the dialog is already the modal window, setup has replaced its message in place and it
    // need not be shown again.
    if (Current::modal == nullptr)
        dialog->showModal();
    // Armed after showing, so the seconds count from the moment the message is up.
    dialog->armTimeout(timeout);
    return dialog;
}

GuiWindowDialog* GuiWindowDialog::open(const std::string& text, const std::string& title, Type type,
                                       Buttons buttons, GuiWidget* owner, const float& timeout)
{
    setup(text, title, type, buttons, owner);
    GuiWindow::show();
    armTimeout(timeout);
    return this;
}

void GuiWindowDialog::armTimeout(const float& timeout)
{
    // Zero, negative and NaN mean none; a new message never keeps the
    // time-out of the one it replaced.
    timeout_ = timeout > 0.0f ? timeout : 0.0f;
    clock_.restart();
}

void GuiWindowDialog::onButton(GuiWidgetButton* button, GuiEvent& event, const Button& which)
{
    // The cast below is unchecked, so the window's type has to be confirmed first.
    if (button == nullptr || button->getWindow() == nullptr
        || button->getWindow()->getType() != GuiType::WindowDialog)
        return;
    auto* dialog = static_cast<GuiWindowDialog*>(button->getWindow());
    dialog->buttonPressed_ = which;
    // Disarmed before the callback runs: a callback that shows a new message with a time-out arms
    // this same dialog, and disarming afterwards would wipe that.
    dialog->armTimeout(0.0f);
    dialog->close();
    // Through a copy: a callback that shows another message sets this
    // dialog up again, which empties the very callbacks being run.
    const ButtonCallback callback = which == Button::ButtonA   ? dialog->onButtonA_
                                    : which == Button::ButtonB ? dialog->onButtonB_
                                                               : dialog->onButtonC_;
    if (callback)
        callback(button, event);
    // Dialog and button are still used here, so neither close nor the callback may destroy them on
    // the spot.
    dialog->activateOwner();
    button->setFocus(false);
}

// Follows onButton's order and likewise runs a copy of the callback. buttonPressed_ keeps the
// Unknown that setup stored, which lets a caller tell a time-out from a click.
void GuiWindowDialog::expire()
{
    armTimeout(0.0f);
    close();
    const TimeoutCallback callback = onTimeout_;
    if (callback)
        callback(this);
    activateOwner();
}

void GuiWindowDialog::activateOwner() const
{
    if (owner_ == nullptr)
        return;
    if (auto* window = dynamic_cast<GuiWindow*>(owner_->getWindow()))
        window->setActive(true);
}

std::string GuiWindowDialog::countdownText() const
{
    const std::string text = lblText_ != nullptr ? lblText_->getReadable()->getText() : std::string();
    // In float and never below 0: the last Execute may lie just before the
    // time-out and this draw just after it.
    const float left = timeout_ - clock_.elapsedSeconds();
    const auto seconds = static_cast<unsigned>(left > 0.0f ? std::floor(left) : 0.0f);
    return Trellum::replaceAll("$", std::to_string(seconds), text);
}

void GuiWindowDialog::draw(const float& elapsed)
{
    if (timeout_ <= 0.0f || lblText_ == nullptr || !isVisible()) {
        GuiWindow::draw(elapsed);
        return;
    }
    const bool labelShown = lblText_->isOwnVisible();
    // Hidden during the base's drawing so that the raw text with its "$" does not appear, then
    // drawn separately on top with the number filled in.
    lblText_->setVisible(false, false);
    GuiWindow::draw(elapsed);
    lblText_->setVisible(labelShown, false);
    GuiFeatureReadable* readable = lblText_->getReadable();
    const std::string own = readable->getText();
    const std::int32_t wrap = readable->getWrapWidth();
    readable->setText(countdownText(), wrap);
    lblText_->draw(elapsed);
    // The original text goes back after each frame; if the number stayed, no "$" would be left to
    // replace and the countdown would freeze.
    readable->setText(own, wrap);
}

void GuiWindowDialog::execute(const float& elapsed)
{
    // Comes before the time-out test, so a hidden or disabled dialog does not expire.
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WindowDialog)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (timeout_ > 0.0f && clock_.elapsedSeconds() >= timeout_) {
        expire();
        return;
    }
    // The countdown's next second, or the time-out.
    if (timeout_ > 0.0f) {
        const float left = timeout_ - clock_.elapsedSeconds();
        // The fraction is the time until the shown number changes: with 6.8 left a frame is
        // requested in 0.801 seconds, when 5.999 are left and the text turns to 5. The extra
        // millisecond puts the frame just past the change.
        FrameRequests::requestIn(static_cast<double>(left - std::floor(left)) + 0.001);
    }
    GuiWindow::execute(elapsed);
    // Keys count only for the modal or active window, and only while nothing else has used the
    // keyboard.
    if (!(isModal() || Current::active == this) || Processed::getKeyboard() || accessible_ == nullptr)
        return;
    if (accessible_->getKeyboardButton() != KeyboardButton::Up)
        return;
    // While the input box shows, C is text: a "c" typed into the box closed
    // the dialog and threw away what had been typed, so no answer with a "c"
    // could be given. Only Escape closes it then.
    const int key = accessible_->getKeyCode();
    const bool typing = edtText_ != nullptr && edtText_->isOwnVisible();
    if (key == sf::Keyboard::Escape || (key == sf::Keyboard::C && !typing)) {
        close();
        // Marks the key as used, so code that checks Processed::getKeyboard afterwards, as this
        // method does, leaves it alone.
        Processed::setKeyboard(true, accessible_);
    }
}

void GuiWindowDialog::update(const float& elapsed, GuiEvent& event)
{
    // Read before the base runs, since the base receives the event by non-const reference and
    // could change it.
    const bool resized = event.getEvent().type == sf::Event::Resized;
    GuiWindow::update(elapsed, event);
    // The dialog centres itself again after every resize, handled or not.
    if (resized && isEnabled())
        updatePosition();
}

} // namespace CVAClient
