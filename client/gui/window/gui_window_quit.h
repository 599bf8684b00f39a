#pragma once
// The quit window, "What do you want to do?": the small modal window that
// opens when the player closes the game window or chooses Quit in a menu.
// Its buttons Quit (Q), Restart (R, F5), Disconnect (D), Reconnect (S) and
// Cancel (C, Escape) first hide the window, which ends its modality, then
// run the action installed for them. The actions come from the loader
// through the class-wide setters; a button without one shows "Button not
// assigned!", except Cancel, which only hides.

#include "client/gui/window/gui_window.h"

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;

class GuiWindowQuit : public GuiWindow {
public:
    using Action = std::function<void(GuiWidgetButton*, GuiEvent&)>;

    explicit GuiWindowQuit(const std::string& name);
    ~GuiWindowQuit() override;

    // Once: the title, the five 100 x 16 buttons in a row, 3 pixels apart,
    // and the window sized around them and centred, without title buttons.
    void build() override;
    // Handled events are left alone, and so is everything while the window
    // is disabled through its chain. A resize of the game window centres it
    // again; the release of a shortcut key runs that button's handler and
    // marks the event handled.
    void update(const float& elapsed, GuiEvent& event) override;

    // Class-wide: they act on the interface's one quit window (Gui::Quit);
    // without it a setter does nothing and a getter gives an empty action.
    static void setOnCancel(Action action);
    static void setOnDisconnect(Action action);
    static void setOnQuit(Action action);
    static void setOnReconnect(Action action);
    static void setOnRestart(Action action);
    static Action getOnCancelForTesting();
    static Action getOnDisconnectForTesting();
    static Action getOnQuitForTesting();
    static Action getOnReconnectForTesting();
    static Action getOnRestartForTesting();

    // The click handlers. A button of any other kind of window is ignored.
    static void doCancel(GuiWidgetButton* button, GuiEvent& event);
    static void doDisconnect(GuiWidgetButton* button, GuiEvent& event);
    static void doQuit(GuiWidgetButton* button, GuiEvent& event);
    static void doReconnect(GuiWidgetButton* button, GuiEvent& event);
    static void doRestart(GuiWidgetButton* button, GuiEvent& event);

    // Null until the build.
    GuiWidgetButton* getCancelButton() const { return btnCancel_; }
    GuiWidgetButton* getDisconnectButton() const { return btnDisconnect_; }
    GuiWidgetButton* getQuitButton() const { return btnQuit_; }
    GuiWidgetButton* getReconnectButton() const { return btnReconnect_; }
    GuiWidgetButton* getRestartButton() const { return btnRestart_; }

private:
    // For a button of a quit window: hides that window, takes the focus
    // from the button, then runs its action, or warns when there is none and
    // a warning is due.
    static void run(GuiWidgetButton* button, GuiEvent& event, Action GuiWindowQuit::*member, bool warnWhenMissing);
    static void storeAction(Action GuiWindowQuit::*member, Action action);
    static Action readAction(Action GuiWindowQuit::*member);

    GuiWidgetButton* btnCancel_ = nullptr;
    GuiWidgetButton* btnDisconnect_ = nullptr;
    GuiWidgetButton* btnQuit_ = nullptr;
    GuiWidgetButton* btnReconnect_ = nullptr;
    GuiWidgetButton* btnRestart_ = nullptr;
    Action onCancel_;
    Action onDisconnect_;
    Action onQuit_;
    Action onReconnect_;
    Action onRestart_;
};

} // namespace CVAClient
