/*
 * Asks the player whether to join a group, using the one window that Gui::GroupInvitation points
 * to. build() creates the labels and buttons once around a placeholder name, and invite() later
 * puts in the real name and lays the window out again for the new width. A button press finds its
 * window through fromWidget() and ends in run(), which calls the action stored under the button's
 * slot name. The actions are installed from outside through the static setters, which need the
 * window to exist already.
 */
#include "client/gui/window/gui_window_group_invitation.h"

#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"

namespace CVAClient {
namespace {

constexpr const char* placeholder = "XXXXXXXXXXXXXX";
constexpr const char* textFormat = "The player %s has invited YOU to her/his group.";
constexpr std::int32_t invitationButtonWidth = 100;

} // namespace

GuiWindowGroupInvitation::GuiWindowGroupInvitation(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowGroupInvitation;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
}

GuiWindowGroupInvitation::~GuiWindowGroupInvitation()
{
    for (const std::string& slotName : slotNames())
        setSlot(slotName, nullptr);
}

void GuiWindowGroupInvitation::build()
{
    // A second call would create a second set of widgets.
    if (built_)
        return;
    setTitle(std::string("Group invitation from ") + placeholder);

    lblText1_ = create<GuiWidgetLabel>("lblText1");
    lblText1_->setPosition(5, 5);
    lblText1_->setTextFormat(textFormat, placeholder);
    lblText2_ = create<GuiWidgetLabel>("lblText2");
    lblText2_->setText("Do you want to join this group?");

    btnAccept_ = create<GuiWidgetButton>("btnAccept");
    btnAccept_->setText("Accept");
    btnAccept_->setSize(invitationButtonWidth, GuiWindow::buttonHeight);
    // The handler captures no window; it looks it up from the pressed button and does nothing when
    // the lookup fails.
    btnAccept_->setOnButtonClick([](GuiWidgetButton* pressed, GuiEvent& event) {
        if (GuiWindowGroupInvitation* window = fromWidget(pressed))
            window->doAccept(pressed, event);
    });
    btnDecline_ = create<GuiWidgetButton>("btnDecline");
    btnDecline_->setText("Decline");
    btnDecline_->setSize(invitationButtonWidth, GuiWindow::buttonHeight);
    btnDecline_->setOnButtonClick([](GuiWidgetButton* pressed, GuiEvent& event) {
        if (GuiWindowGroupInvitation* window = fromWidget(pressed))
            window->doDecline(pressed, event);
    });

    // The height follows from the lines, the centring from the width.
    lblText2_->setY(lblText1_->getY() + lblText1_->getHeight() + 5);
    btnAccept_->setY(lblText2_->getY() + lblText2_->getHeight() + 5);
    // The size must be final before placeBelowText(), which centres on half the window width.
    resize(lblText1_->getWidth() + 10, btnAccept_->getY() + btnAccept_->getHeight() + 22, true);
    placeBelowText();
    center();
    alignTitleButtons();
    center();
    // Set only after the widgets exist, because invite() takes built_ as proof that the label
    // pointers are valid.
    setBuilt(true);
    updatePosition();
}

void GuiWindowGroupInvitation::placeBelowText()
{
    const std::int32_t middle = getWidth() / 2;
    lblText2_->setPosition(middle - lblText2_->getWidth() / 2, lblText1_->getY() + lblText1_->getHeight() + 5);
    const std::int32_t y = lblText2_->getY() + lblText2_->getHeight() + 5;
    // Accept is 100 wide and starts 102 left of the middle, leaving a gap of 3 pixels before
    // Decline. In a window 400 wide they start at 98 and 201.
    btnAccept_->setPosition(middle - 102, y);
    btnDecline_->setPosition(middle + 1, y);
}

void GuiWindowGroupInvitation::invite(const std::string& name)
{
    GuiWindowGroupInvitation* window = Gui::GroupInvitation;
    // Before its build the window has no labels: filling them would follow
    // null pointers and end the client on an early invitation line.
    if (window == nullptr || !window->built_)
        return;
    window->setTitle("Group invitation from " + name);
    window->lblText1_->setWidth(0);
    window->lblText1_->setTextFormat(textFormat, name.c_str());
    // Reads the width of the line just set, so the text has to come first. The placing follows,
    // since the middle has moved.
    window->resizeWidth(window->lblText1_->getWidth() + 10, true);
    window->placeBelowText();
    window->center();
}

GuiWindowGroupInvitation* GuiWindowGroupInvitation::fromWidget(GuiWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    GuiWidget* window = widget->getWindow();
    // Checking the type first turns away widgets that sit in another kind of window.
    if (window == nullptr || window->getType() != GuiType::WindowGroupInvitation)
        return nullptr;
    return dynamic_cast<GuiWindowGroupInvitation*>(window);
}

void GuiWindowGroupInvitation::run(GuiWidgetButton* button, GuiEvent& event, const char* slotName)
{
    if (button != nullptr)
        button->setFocus(false);
    // The action is held in a local copy, so it stays alive while it runs even if it replaces its
    // own slot.
    if (const Slot action = getSlot(slotName)) {
        action(button, event);
        return;
    }
    GuiWindowDialog::showButtonNotAssigned();
}

void GuiWindowGroupInvitation::setOnWindow(const char* slotName, Slot slot)
{
    // Without a window the slot is dropped, not kept for later.
    if (Gui::GroupInvitation != nullptr)
        Gui::GroupInvitation->setSlot(slotName, std::move(slot));
}

GuiWindowSlots::Slot GuiWindowGroupInvitation::getOnWindow(const char* slotName)
{
    return Gui::GroupInvitation != nullptr ? Gui::GroupInvitation->getSlot(slotName) : Slot();
}

} // namespace CVAClient
