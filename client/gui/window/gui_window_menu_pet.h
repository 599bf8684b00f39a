#pragma once
// The pet menu: a bar of three square buttons with which the player commands
// a pet (Stay, Grd, Kill), near the top-right corner. Each runs the action
// the loader installed in the slot named after its button, or warns
// "Button not assigned!". It shows only once the player has an action that
// makes a pet, cycles slowly through the hues, binds no keys and lets the
// player keep flying while it is active.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;

class GuiWindowMenuPet : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuPet(const std::string& name);
    ~GuiWindowMenuPet() override;

    // Once: the three 32 x 32 buttons at x 2, 37 and 72, y 2, the menu
    // 106 x 36 around them; no title. The Normal and Disabled colours of
    // the menu and its buttons stop following the theme.
    void build() override;
    // The window's toggle, but only while the game state knows a pet action
    // (pet_actions_flag); nothing otherwise.
    void show() override;
    // While enabled and visible: the base execute, then the next hue (0.1
    // degree) into cycleColor and the Normal and Disabled colours of the
    // menu and its buttons.
    void execute(const float& elapsed) override;

    // The pet menu a widget belongs to; null for null and for a widget of
    // any other window.
    static GuiWindowMenuPet* fromWidget(GuiWidget* widget);

    // The handlers: the focus leaves the button, Current::active is freed
    // when it is this menu and no window is modal, then the slot ("btnStay",
    // "btnGuard", "btnKill") runs, or the warning shows.
    void doStay(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnStay"); }
    void doGuard(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnGuard"); }
    void doKill(GuiWidgetButton* button, GuiEvent& event) { run(button, event, "btnKill"); }

    // Class-wide, on the interface's menu (Gui::MenuPet); nothing without
    // it. The getters copy.
    static void setOnStay(Slot slot) { setOnMenu("btnStay", std::move(slot)); }
    static void setOnGuard(Slot slot) { setOnMenu("btnGuard", std::move(slot)); }
    static void setOnKill(Slot slot) { setOnMenu("btnKill", std::move(slot)); }
    static Slot getOnStay() { return getOnMenu("btnStay"); }
    static Slot getOnGuard() { return getOnMenu("btnGuard"); }
    static Slot getOnKill() { return getOnMenu("btnKill"); }

    // Null until the build.
    GuiWidgetButton* getButton(const std::string& name) const;

    // The colour of the current hue, shared by every pet menu, and how it is
    // written into a widget (its colour feature made when missing).
    static inline sf::Color cycleColor = sf::Color::White;
    static const std::function<void(GuiWidget*)> applyCycleColor;

private:
    static void setOnMenu(const char* slotName, Slot slot);
    static Slot getOnMenu(const char* slotName);
    void run(GuiWidgetButton* button, GuiEvent& event, const char* slotName)
    {
        runMenuSlot(this, button, event, slotName);
    }

    GuiWidgetButton* btnStay_ = nullptr;
    GuiWidgetButton* btnGuard_ = nullptr;
    GuiWidgetButton* btnKill_ = nullptr;
};

} // namespace CVAClient
