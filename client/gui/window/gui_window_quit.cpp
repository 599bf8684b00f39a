/*
 * Shows a row of five buttons and runs a stored action for the one chosen by click or by key.
 * Clicks and the shortcuts in update both go through the do... handlers into run, which hides the
 * window and then calls the action. The setters store their actions on the instance in Gui::Quit,
 * while run reads them from the window that owns the button, so the window in use has to be the
 * one in Gui::Quit. build must come first, because the shortcuts pass the buttons it creates.
 */
#include "client/gui/window/gui_window_quit.h"

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_dialog.h"

#include <SFML/Window/Event.hpp>

namespace CVAClient {
namespace {

constexpr std::int32_t quitButtonWidth = 100;

// The quit window that owns the button; null for a button of any other
// kind of window.
GuiWindowQuit* quitWindowOf(GuiWidgetButton* button)
{
    // The type check makes the cast below valid, and a null button, which a shortcut could pass,
    // ends here too.
    if (button == nullptr || button->getWindow() == nullptr
        || button->getWindow()->getType() != GuiType::WindowQuit)
        return nullptr;
    return static_cast<GuiWindowQuit*>(button->getWindow());
}

// Places a button at the given x in the one row the window has; build works out x from the buttons
// made before it.
GuiWidgetButton* makeButton(GuiWindowQuit& window, const std::string& name, const std::string& caption,
                            const std::string& tooltip, std::int32_t x, const GuiWidgetButton::Callback& handler)
{
    auto* button = window.create<GuiWidgetButton>(name);
    button->setPosition(x, 2);
    button->setSize(quitButtonWidth, GuiWindow::buttonHeight);
    button->setText(caption);
    button->getTooltip()->setText(tooltip);
    button->setOnButtonClick(handler);
    return button;
}

} // namespace

// quitWindowOf recognises the window by this type; without it run would return early and no button
// would do anything.
GuiWindowQuit::GuiWindowQuit(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowQuit; }

GuiWindowQuit::~GuiWindowQuit()
{
    onCancel_ = nullptr;
    onDisconnect_ = nullptr;
    onQuit_ = nullptr;
    onReconnect_ = nullptr;
    onRestart_ = nullptr;
}

void GuiWindowQuit::build()
{
    if (built_)
        return;
    setTitle("What do you want to do?");
    activateOnShow_ = true;

    // The buttons stand 3 apart, starting at 2. At a width of 100 they begin at 2, 105, 208, 311
    // and 414; each position reads the widths of earlier buttons, so the order of creation
    // matters.
    btnQuit_ = makeButton(*this, "btnQuit", "Quit", "Closes the game.", 2, &doQuit);
    btnRestart_ = makeButton(*this, "btnRestart", "Restart", "Tries to restart the game.", btnQuit_->getWidth() + 5,
                             &doRestart);
    btnDisconnect_ = makeButton(*this, "btnDisconnect", "Disconnect", "Disconnect from server and return to launcher.",
                                btnQuit_->getWidth() + btnRestart_->getWidth() + 8, &doDisconnect);
    btnReconnect_ = makeButton(*this, "btnReconnect", "Reconnect", "Reconnect on server with same character.",
                               btnQuit_->getWidth() + btnRestart_->getWidth() + btnDisconnect_->getWidth() + 11,
                               &doReconnect);
    btnCancel_ = makeButton(*this, "btnCancel", "Cancel", "Closes this window.",
                            btnReconnect_->getX() + btnReconnect_->getWidth() + 3, &doCancel);

    // The last button ends at 414 + 100 = 514, and 311 + 100 + 100 + 5 = 516 leaves a margin of 2
    // on the right, the same as on the left.
    resize(btnReconnect_->getX() + btnReconnect_->getWidth() + btnCancel_->getWidth() + 5,
           btnCancel_->getHeight() + 21, true);
    built_ = true;
}

void GuiWindowQuit::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled())
        return;
    // The base class goes first, so a key that one of the widgets has handled is not taken as a
    // shortcut as well.
    GuiWindow::update(elapsed, event);
    const sf::Event& raw = event.getEvent();
    if (raw.type == sf::Event::Resized)
        updatePosition();
    // Shortcuts act on release, and the second look at isHandled catches what the base update has
    // just consumed.
    if (raw.type != sf::Event::KeyReleased || event.isHandled())
        return;
    switch (raw.key.code) {
    case sf::Keyboard::C:
    case sf::Keyboard::Escape:
        doCancel(btnCancel_, event);
        break;
    case sf::Keyboard::D:
        doDisconnect(btnDisconnect_, event);
        break;
    case sf::Keyboard::Q:
        doQuit(btnQuit_, event);
        break;
    case sf::Keyboard::R:
    case sf::Keyboard::F5:
        doRestart(btnRestart_, event);
        break;
    case sf::Keyboard::S:
        doReconnect(btnReconnect_, event);
        break;
    default:
        // Returns without marking the event, so keys that are no shortcut stay open to others.
        return;
    }
    event.setHandled(true);
}

// Takes a pointer to member so that one function serves all five setters. Without a window in
// Gui::Quit the action is dropped, not kept for later, so the setters have to be called after the
// window exists.
void GuiWindowQuit::storeAction(Action GuiWindowQuit::*member, Action action)
{
    if (Gui::Quit != nullptr)
        Gui::Quit->*member = std::move(action);
}

// Returns a copy, or an empty action when there is no window.
GuiWindowQuit::Action GuiWindowQuit::readAction(Action GuiWindowQuit::*member)
{
    return Gui::Quit != nullptr ? Gui::Quit->*member : Action();
}

void GuiWindowQuit::setOnCancel(Action action) { storeAction(&GuiWindowQuit::onCancel_, std::move(action)); }
void GuiWindowQuit::setOnDisconnect(Action action) { storeAction(&GuiWindowQuit::onDisconnect_, std::move(action)); }
void GuiWindowQuit::setOnQuit(Action action) { storeAction(&GuiWindowQuit::onQuit_, std::move(action)); }
void GuiWindowQuit::setOnReconnect(Action action) { storeAction(&GuiWindowQuit::onReconnect_, std::move(action)); }
void GuiWindowQuit::setOnRestart(Action action) { storeAction(&GuiWindowQuit::onRestart_, std::move(action)); }

GuiWindowQuit::Action GuiWindowQuit::getOnCancelForTesting() { return readAction(&GuiWindowQuit::onCancel_); }
GuiWindowQuit::Action GuiWindowQuit::getOnDisconnectForTesting() { return readAction(&GuiWindowQuit::onDisconnect_); }
GuiWindowQuit::Action GuiWindowQuit::getOnQuitForTesting() { return readAction(&GuiWindowQuit::onQuit_); }
GuiWindowQuit::Action GuiWindowQuit::getOnReconnectForTesting() { return readAction(&GuiWindowQuit::onReconnect_); }
GuiWindowQuit::Action GuiWindowQuit::getOnRestartForTesting() { return readAction(&GuiWindowQuit::onRestart_); }

// The common path of all five buttons; member selects which stored action to run. A button that
// belongs to no quit window is ignored.
void GuiWindowQuit::run(GuiWidgetButton* button, GuiEvent& event, Action GuiWindowQuit::*member, bool warnWhenMissing)
{
    GuiWindowQuit* window = quitWindowOf(button);
    if (window == nullptr)
        return;
    // Hidden first, so that the action runs with no modal window open.
    window->hide();
    button->setFocus(false);
    // Works on a copy, so the action may replace the stored one while it is running.
    if (const Action action = window->*member) {
        action(button, event);
        return;
    }
    if (warnWhenMissing)
        GuiWindowDialog::showButtonNotAssigned();
}

// Cancel passes false because hiding the window is already all it has to do; an action is
// optional. The other four show a notice when none is set.
void GuiWindowQuit::doCancel(GuiWidgetButton* button, GuiEvent& event) { run(button, event, &GuiWindowQuit::onCancel_, false); }
void GuiWindowQuit::doDisconnect(GuiWidgetButton* button, GuiEvent& event) { run(button, event, &GuiWindowQuit::onDisconnect_, true); }
void GuiWindowQuit::doQuit(GuiWidgetButton* button, GuiEvent& event) { run(button, event, &GuiWindowQuit::onQuit_, true); }
void GuiWindowQuit::doReconnect(GuiWidgetButton* button, GuiEvent& event) { run(button, event, &GuiWindowQuit::onReconnect_, true); }
void GuiWindowQuit::doRestart(GuiWidgetButton* button, GuiEvent& event) { run(button, event, &GuiWindowQuit::onRestart_, true); }

} // namespace CVAClient
