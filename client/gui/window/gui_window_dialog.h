#pragma once
// The message dialog: a message, up to three buttons and an optional
// one-line input box, coloured by the kind of message, optionally closing
// itself after a time-out while "$" in the text counts the seconds down.
//
// The shared "dialog" window serves showMessage and is shown modally;
// separate dialogs ("dialog_" + 16 characters, Gui::showDialog) are opened
// with open and destroyed when they close. Every setup empties the button
// callbacks and the key-released callback of its accessible feature, so
// callers install theirs on the returned dialog afterwards.
// A button hides the dialog, then runs its callback, then re-activates the
// owner's window; Escape (and C, except while the input box shows) closes it
// without any callback.

#include "client/gui/gui_clock.h"
#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetLabel;
class GuiWidgetTextBox;

enum class DialogType : std::int32_t { Default = 0, Error, Info, Normal, OK, Question, Warning };
enum class DialogButtons : std::int32_t {
    Default = 0, RetryCancel, RetryContinueCancel, Submit, SubmitCancel, Wait, YesNo, YesNoCancel, Input
};

class GuiWindowDialog : public GuiWindow {
public:
    using Type = DialogType;
    using Buttons = DialogButtons;
    enum class Button : std::int32_t { Unknown = 0, ButtonA = 1, ButtonB = 2, ButtonC = 3 };
    using ButtonCallback = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    using TimeoutCallback = std::function<void(GuiWindowDialog*)>;

    explicit GuiWindowDialog(const std::string& name);
    ~GuiWindowDialog() override;

    // "Default", "Error", ...; "Unknown" for any other value.
    static std::string toString(const Type& type);
    static std::string toString(const Buttons& buttons);
    static std::string toString(const Button& button);

    void build() override;
    // Lays the dialog out for the message without showing it.
    void setup(const std::string& text, const std::string& title, Type type, Buttons buttons, GuiWidget* owner);
    // The shared dialog, set up and, unless a window is modal, shown modally;
    // a time-out above 0 seconds is armed. Null without the shared dialog.
    static GuiWindowDialog* showMessage(const std::string& text, const std::string& title, Type type,
                                        Buttons buttons, GuiWidget* owner, const float& timeout);
    // The warning every window gives for a button whose callback is empty:
    // "Button not assigned!", titled "Warning", no time-out.
    static GuiWindowDialog* showButtonNotAssigned(GuiWidget* owner = nullptr);
    // This dialog, set up, then the window toggle, then the time-out.
    GuiWindowDialog* open(const std::string& text, const std::string& title, Type type, Buttons buttons,
                          GuiWidget* owner, const float& timeout);

    void setOnButtonA(ButtonCallback callback) { onButtonA_ = std::move(callback); }
    void setOnButtonB(ButtonCallback callback) { onButtonB_ = std::move(callback); }
    void setOnButtonC(ButtonCallback callback) { onButtonC_ = std::move(callback); }
    void setOnTimeout(TimeoutCallback callback) { onTimeout_ = std::move(callback); }
    ButtonCallback getOnButtonA() const { return onButtonA_; }
    ButtonCallback getOnButtonB() const { return onButtonB_; }
    ButtonCallback getOnButtonC() const { return onButtonC_; }
    TimeoutCallback getOnTimeout() const { return onTimeout_; }
    Button getButtonPressed() const { return buttonPressed_; }
    GuiWidget* getOwner() const { return owner_; }
    GuiWidgetTextBox* getInput() const { return edtText_; }
    GuiWidgetLabel* getLabel() const { return lblText_; }
    GuiWidgetButton* getButtonA() const { return btnA_; }
    GuiWidgetButton* getButtonB() const { return btnB_; }
    GuiWidgetButton* getButtonC() const { return btnC_; }
    // Seconds; 0 when none is armed.
    float getTimeout() const { return timeout_; }
    // The message as the countdown shows it now: every "$" replaced by the
    // whole seconds left, never below 0.
    std::string countdownText() const;

    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

private:
    static void onButton(GuiWidgetButton* button, GuiEvent& event, const Button& which);
    void armTimeout(const float& timeout);
    void expire();
    // The owner's window, when there is one, becomes the active window.
    void activateOwner() const;
    // The three buttons' click handlers, each naming its button.
    void bindButtons();
    void setTypeColour(GuiWidget* widget, const Type& type) const;

    GuiWidgetButton* btnA_ = nullptr;
    GuiWidgetButton* btnB_ = nullptr;
    GuiWidgetButton* btnC_ = nullptr;
    GuiWidgetTextBox* edtText_ = nullptr;
    GuiWidgetLabel* lblText_ = nullptr;
    ButtonCallback onButtonA_;
    ButtonCallback onButtonB_;
    ButtonCallback onButtonC_;
    TimeoutCallback onTimeout_;
    GuiWidget* owner_ = nullptr;
    Button buttonPressed_ = Button::Unknown;
    float timeout_ = 0.0f;
    GuiClock clock_;
};

} // namespace CVAClient
