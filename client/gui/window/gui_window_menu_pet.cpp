/*
 * Turns a small table into the pet command buttons and routes a click to the pet menu whose window
 * holds the button at that moment. The build creates the buttons, keeps them in member pointers
 * and measures the window from the last one. A click passes through the button's lambda and
 * fromWidget to a handler, which runs the slot named after the button. While the menu is shown,
 * execute writes the next hue into the static cycleColor and then lets applyCycleColor spread it,
 * so the write has to come first. Callbacks from outside arrive through static setters that reach
 * the menu in Gui::MenuPet.
 */
#include "client/gui/window/gui_window_menu_pet.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/world/world_objects.h"

namespace CVAClient {
namespace {

constexpr std::int32_t petButtonSize = 32;
constexpr std::int32_t petTooltipWrap = 400;
constexpr double petHueStep = 0.1;

using PetHandler = void (GuiWindowMenuPet::*)(GuiWidgetButton*, GuiEvent&);

// The name becomes the widget name that getButton compares. The handlers carry their own copy of
// the same string as slot name, so a rename has to change both.
struct PetButtonRow {
    const char* name;
    const char* caption;
    const char* tooltip;
    PetHandler handler;
};

// Row i fills entry i of the members array in build(), so a row added or moved here needs the same
// change there.
const PetButtonRow petButtonRows[] = {
    {"btnStay", "Stay", "Stay\nLet your pet stay on current position.\n/stay\nSHIFT+J", &GuiWindowMenuPet::doStay},
    {"btnGuard", "Grd", "Guard\nLet your pet guard the selected target.\n/guard\nSHIFT+G", &GuiWindowMenuPet::doGuard},
    {"btnKill", "Kill",
     "Kill\nLet your pet attack the selected target.\nIf the pet itself is selected, it will selfdestruct.\n/kill\n"
     "SHIFT+K",
     &GuiWindowMenuPet::doKill},
};

void leavePetTheme(GuiWidget* widget)
{
    widget->getColorizable()->setNormalAndDisabledUseTheme(false);
}

} // namespace

// Reads cycleColor at the time of the call, so one function object serves for each new hue.
const std::function<void(GuiWidget*)> GuiWindowMenuPet::applyCycleColor = [](GuiWidget* widget) {
    if (widget == nullptr)
        return;
    widget->getColorizable()->setNormalAndDisabled(cycleColor);
};

GuiWindowMenuPet::GuiWindowMenuPet(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowMenuPet;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
}

GuiWindowMenuPet::~GuiWindowMenuPet()
{
    for (const std::string& slotName : slotNames())
        setSlot(slotName, nullptr);
}

void GuiWindowMenuPet::build()
{
    if (built_)
        return;
    setBuilt(true);
    updatePosition();
    setTitle("");
    setCloseButtonVisible(false);
    setHelpButtonVisible(false);
    rememberPosition(true, 83.0078125f, 2.734375f);
    resize(32, 32, true);

    GuiWidgetButton* GuiWindowMenuPet::*const members[] = {&GuiWindowMenuPet::btnStay_, &GuiWindowMenuPet::btnGuard_,
                                                           &GuiWindowMenuPet::btnKill_};
    std::int32_t x = 2;
    for (std::size_t i = 0; i < std::size(petButtonRows); ++i) {
        const PetButtonRow& row = petButtonRows[i];
        auto* button = create<GuiWidgetButton>(row.name);
        button->setText(row.caption);
        button->setPosition(x, 2);
        button->setSize(petButtonSize, petButtonSize);
        button->getTooltip()->setWrapWidth(petTooltipWrap);
        button->getTooltip()->setText(row.tooltip);
        const PetHandler handler = row.handler;
        // Through the button's own window, so a button that ends up in
        // another window does nothing.
        button->setOnButtonClick([handler](GuiWidgetButton* pressed, GuiEvent& event) {
            if (GuiWindowMenuPet* menu = fromWidget(pressed))
                (menu->*handler)(pressed, event);
        });
        this->*members[i] = button;
        // Read back from the button just placed: 2 + 32 + 3 = 37, then 37 + 32 + 3 = 72.
        x = button->getX() + button->getWidth() + 3;
    }
    // The last button sets the size: 72 + 32 + 2 = 106 wide, and below 2 + 32 + 2 = 36 high.
    resizeWidth(btnKill_->getX() + btnKill_->getWidth() + 2, true);
    resizeHeight(btnKill_->getY() + btnKill_->getHeight() + 2, true);
    center();
    alignTitleButtons();

    // Has to follow the creation loop, because the pass reaches just the widgets that exist by
    // now.
    Gui::forEach(this, true, leavePetTheme);
    updatePosition();
}

void GuiWindowMenuPet::show()
{
    // The test comes before the base toggle, so with the flag at 0 a menu that is already visible
    // is not hidden by this call either.
    if (pet_actions_flag == 0)
        return;
    GuiWindow::show();
}

void GuiWindowMenuPet::execute(const float& elapsed)
{
    // A hidden or disabled menu does not advance the hue, so the colours go on from where they
    // stopped.
    if (!isEnabled() || !isVisible())
        return;
    GuiWindow::execute(elapsed);
    GuiFeatureColorizable* colours = getColorizable();
    cycleColor = colours->cycleHue(petHueStep);
    colours->setNormalAndDisabled(cycleColor);
    if (applyCycleColor)
        Gui::forEach(this, true, applyCycleColor);
}

GuiWindowMenuPet* GuiWindowMenuPet::fromWidget(GuiWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    GuiWidget* window = widget->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowMenuPet)
        return nullptr;
    return dynamic_cast<GuiWindowMenuPet*>(window);
}

// Compares the full widget name, such as "btnStay", not the caption. An unknown name gives null.
GuiWidgetButton* GuiWindowMenuPet::getButton(const std::string& name) const
{
    for (GuiWidgetButton* button : {btnStay_, btnGuard_, btnKill_})
        if (button != nullptr && button->getName() == name)
            return button;
    return nullptr;
}

void GuiWindowMenuPet::setOnMenu(const char* slotName, Slot slot)
{
    // Without a menu the slot is dropped, not kept for later, so callbacks have to be installed
    // after Gui::MenuPet is set.
    if (Gui::MenuPet != nullptr)
        Gui::MenuPet->setSlot(slotName, std::move(slot));
}

GuiWindowSlots::Slot GuiWindowMenuPet::getOnMenu(const char* slotName)
{
    return Gui::MenuPet != nullptr ? Gui::MenuPet->getSlot(slotName) : Slot();
}

} // namespace CVAClient
