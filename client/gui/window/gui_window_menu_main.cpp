/*
 * Builds the main menu from a table of buttons, and maps released keys to the same handlers
 * through a second table. A click or a key ends in one of the do methods, which hand their slot
 * name and fallback to run; that hides the menu before anything else happens. Keys come in by two
 * paths: update acts on a release as it arrives, execute on one recorded earlier. The button's
 * name ties the parts together, being the widget's name, the shortcut's target and the slot's key.
 * The header and footer need build first, since it creates their labels.
 */
#include "client/gui/window/gui_window_menu_main.h"

#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_quit.h"
#include "trellum/format.h"

#include <SFML/Window/Event.hpp>

#include <cstdarg>

namespace CVAClient {
namespace {

constexpr std::int32_t menuButtonWidth = 200;

using MainHandler = void (GuiWindowMenuMain::*)(GuiWidgetButton*, GuiEvent&);

struct MainButtonRow {
    const char* name;
    const char* caption;
    const char* tooltip;
    MainHandler handler;
};

// Top to bottom as shown. The row's index also picks the member pointer in build, so a row added,
// removed or moved here needs the same change in that list.
const MainButtonRow mainButtonRows[] = {
    {"btnContinue", "Continue", "Continues the game.", &GuiWindowMenuMain::doContinue},
    {"btnDiscord", "Discord", "Join our official discord!", &GuiWindowMenuMain::doDiscord},
    {"btnEditorItem", "Item editor", "Show item editor.", &GuiWindowMenuMain::doEditorItem},
    {"btnOptions", "Options", "Configure game options.", &GuiWindowMenuMain::doOptions},
    {"btnAbout", "About", "About the game.", &GuiWindowMenuMain::doAbout},
    {"btnHelp", "Help", "Show help.", &GuiWindowMenuMain::doHelp},
    {"btnQuit", "Quit", "Closes the game.", &GuiWindowMenuMain::doQuit},
};

struct Shortcut {
    int key;
    const char* button;
    MainHandler handler;
};

// Both key paths walk this table from the top and stop at the first match. Each button name must
// equal one in mainButtonRows; with any other, getButton gives null and the handler runs without a
// button to take the focus from.
const Shortcut shortcuts[] = {
    {sf::Keyboard::A, "btnAbout", &GuiWindowMenuMain::doAbout},
    {sf::Keyboard::C, "btnContinue", &GuiWindowMenuMain::doContinue},
    {sf::Keyboard::Escape, "btnContinue", &GuiWindowMenuMain::doContinue},
    {sf::Keyboard::I, "btnEditorItem", &GuiWindowMenuMain::doEditorItem},
    {sf::Keyboard::O, "btnOptions", &GuiWindowMenuMain::doOptions},
    {sf::Keyboard::Q, "btnQuit", &GuiWindowMenuMain::doQuit},
};

std::string formatted(const char* format, va_list args) { return Trellum::formatV(format, args); }

} // namespace

GuiWindowMenuMain::GuiWindowMenuMain(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowMenuMain;
    getDraggable()->setEnabled(false);
}

GuiWindowMenuMain::~GuiWindowMenuMain()
{
    for (const std::string& slotName : slotNames())
        setSlot(slotName, nullptr);
}

void GuiWindowMenuMain::build()
{
    if (built_)
        return;
    setBuilt(true);
    updatePosition();
    setTitle("");
    activateOnShow_ = true;

    // In the order of mainButtonRows. The loop below runs to the number of rows and indexes this
    // list with the same i, so both need the same length.
    GuiWidgetButton* GuiWindowMenuMain::*const members[] = {&GuiWindowMenuMain::btnContinue_,
                                                            &GuiWindowMenuMain::btnDiscord_,
                                                            &GuiWindowMenuMain::btnEditorItem_,
                                                            &GuiWindowMenuMain::btnOptions_,
                                                            &GuiWindowMenuMain::btnAbout_,
                                                            &GuiWindowMenuMain::btnHelp_,
                                                            &GuiWindowMenuMain::btnQuit_};
    std::int32_t y = 2;
    for (std::size_t i = 0; i < std::size(mainButtonRows); ++i) {
        const MainButtonRow& row = mainButtonRows[i];
        auto* button = create<GuiWidgetButton>(row.name);
        button->setPosition(2, y);
        button->setSize(menuButtonWidth, GuiWindow::buttonHeight);
        button->setText(row.caption);
        button->getTooltip()->setText(row.tooltip);
        const MainHandler handler = row.handler;
        // The handler is captured by value because the local one ends with each pass of the loop.
        button->setOnButtonClick([this, handler](GuiWidgetButton* pressed, GuiEvent& event) {
            (this->*handler)(pressed, event);
        });
        this->*members[i] = button;
        y += button->getHeight() + 2 + 1;
    }
    // Each pass adds the height and 3, so seven buttons of height 16 leave y at 2 + 7 * 19 = 135.
    // Taking 1 off gives 134, which is 2 pixels below the last button's end at 132, the same
    // margin as at the top.
    resize(btnQuit_->getWidth() + 2 + 2, y - 1, true);
    // The resize gives the menu a drag strip; it stays where it is put.
    getDraggable()->setEnabled(false);

    lblHeader_ = create<GuiWidgetLabel>("lblHeader");
    lblHeader_->setEnabled(false, false);
    lblFooter_ = create<GuiWidgetLabel>("lblFooter");
    lblFooter_->setEnabled(false, false);
}

void GuiWindowMenuMain::update(const float& elapsed, GuiEvent& event)
{
    if (event.isHandled() || !isEnabled())
        return;
    // Comes before the base update, so a release that ran a shortcut never reaches the base
    // window's handling.
    if (takeShortcutRelease(event))
        return;
    GuiWindow::update(elapsed, event);
}

// A shortcut acts on its release as the release comes, not once in the
// frame's execute phase. One frame may hold several of the player's key
// strokes (a busy machine draws few frames): the Escape that opened the
// menu had marked the keyboard taken for the rest of the frame, so a second
// Escape in the same frame reached no shortcut and the menu stayed open;
// and of two Escapes over the open menu the menu kept only the last key,
// closed once and did not open again. The menu now ends as the player's
// presses leave it, and the release that acted goes no further.
bool GuiWindowMenuMain::takeShortcutRelease(GuiEvent& event)
{
    const sf::Event& e = event.getEvent();
    if (e.type != sf::Event::KeyReleased || !built_ || !isVisible() || !(isModal() || Current::active == this))
        return false;
    for (const Shortcut& shortcut : shortcuts) {
        if (shortcut.key != e.key.code)
            continue;
        // The handler gets an empty event, not the release itself; the release is marked as
        // handled below, whatever the action does with its own.
        GuiEvent none;
        (this->*shortcut.handler)(getButton(shortcut.button), none);
        // The menu is still used after the handler returns, so an action must not destroy it.
        markShortcutHandled();
        event.setHandled(true);
        return true;
    }
    return false;
}

void GuiWindowMenuMain::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    GuiWindow::execute(elapsed);
    // An unbuilt menu has no buttons to act for.
    if (!built_ || accessible_ == nullptr || !(isModal() || Current::active == this))
        return;
    // At most one shortcut acts per call, and the table's order decides: with both A and Q
    // recorded, About runs and Quit does not.
    for (const Shortcut& shortcut : shortcuts) {
        if (!shortcutReleased(shortcut.key))
            continue;
        GuiEvent event;
        (this->*shortcut.handler)(getButton(shortcut.button), event);
        markShortcutHandled();
        return;
    }
}

// --- Header and footer --------------------------------------------------------------------------

void GuiWindowMenuMain::place(GuiWidgetLabel* label, const std::string& text, std::int32_t y)
{
    if (label == nullptr)
        return;
    // The text is set before the width is read, so the centring uses the label as it now stands.
    // In a menu 204 wide, a label 50 wide starts at 102 - 25 = 77.
    label->setText(text);
    label->setPosition(getWidth() / 2 - label->getWidth() / 2, y);
}

// The negative height puts the label above the menu's top edge.
void GuiWindowMenuMain::setHeader(const std::string& text) { place(lblHeader_, text, -15); }

void GuiWindowMenuMain::setHeaderFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    // The finished text goes on as plain text, so a percent sign that came in through an argument
    // isn't read as a format again.
    setHeader(text);
}

void GuiWindowMenuMain::setFooterText(const std::string& text) { place(lblFooter_, text, getHeight() + 5); }

// Takes a format, unlike setFooterText: a literal percent sign must be doubled here.
void GuiWindowMenuMain::setFooter(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    setFooterText(text);
}

std::string GuiWindowMenuMain::getHeaderForTesting() const { return lblHeader_ != nullptr ? lblHeader_->getText() : ""; }

std::string GuiWindowMenuMain::getFooterForTesting() const { return lblFooter_ != nullptr ? lblFooter_->getText() : ""; }

// --- Buttons ------------------------------------------------------------------------------------

GuiWidgetButton* GuiWindowMenuMain::getButton(const std::string& name) const
{
    for (GuiWidgetButton* button :
         {btnAbout_, btnContinue_, btnDiscord_, btnEditorItem_, btnHelp_, btnOptions_, btnQuit_})
        if (button != nullptr && button->getName() == name)
            return button;
    return nullptr;
}

// Without a menu the slot is dropped, not kept for later, so the static setters must be called
// after Gui::MenuMain is set.
void GuiWindowMenuMain::setOnMenu(const std::string& slotName, Slot slot)
{
    if (Gui::MenuMain != nullptr)
        Gui::MenuMain->setSlot(slotName, std::move(slot));
}

void GuiWindowMenuMain::run(GuiWidgetButton* button, GuiEvent& event, const char* slotName, Missing missing)
{
    // Hidden before the action runs, so an action that shows the menu again is not undone here.
    hide();
    if (button != nullptr)
        button->setFocus(false);
    // A local Slot holds the action while it runs, so the action may replace its own slot. An
    // empty one falls through to the default below.
    if (const Slot action = getSlot(slotName)) {
        action(button, event);
        return;
    }
    switch (missing) {
    case Missing::Nothing:
        return;
    case Missing::QuitWindow:
        if (Gui::Quit != nullptr)
            Gui::Quit->showModal();
        return;
    case Missing::Warn:
        GuiWindowDialog::showButtonNotAssigned();
        return;
    }
}

void GuiWindowMenuMain::doContinue(GuiWidgetButton* button, GuiEvent& event)
{
    // Nothing is enough as the fallback, because run has already hidden the menu.
    run(button, event, "btnContinue", Missing::Nothing);
}
void GuiWindowMenuMain::doDiscord(GuiWidgetButton* button, GuiEvent& event)
{
    run(button, event, "btnDiscord", Missing::Warn);
}
void GuiWindowMenuMain::doEditorItem(GuiWidgetButton* button, GuiEvent& event)
{
    run(button, event, "btnEditorItem", Missing::Warn);
}
void GuiWindowMenuMain::doOptions(GuiWidgetButton* button, GuiEvent& event)
{
    run(button, event, "btnOptions", Missing::Warn);
}
void GuiWindowMenuMain::doAbout(GuiWidgetButton* button, GuiEvent& event)
{
    run(button, event, "btnAbout", Missing::Warn);
}
void GuiWindowMenuMain::doHelp(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnHelp", Missing::Warn); }
void GuiWindowMenuMain::doQuit(GuiWidgetButton* button, GuiEvent& event)
{
    run(button, event, "btnQuit", Missing::QuitWindow);
}

} // namespace CVAClient
