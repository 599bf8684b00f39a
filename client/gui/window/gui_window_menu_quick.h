#pragma once
// The quick menu: a small square window near the bottom-right corner of the
// game screen holding one picker, the 28 x 28 button "QM". Its pop-up lists
// 23 buttons in five rows (developer windows, fabrication, the player's
// windows, the calculator, system windows). A click on one closes the
// pop-up, then runs the action the loader installed in the slot named after
// the button, or warns "Button not assigned!". The menu and its pop-up
// cycle slowly through the hues. The player keeps flying while it is
// active; it binds no keys.

#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetPanel;
class GuiWidgetPicker;

class GuiWindowMenuQuick : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowMenuQuick(const std::string& name);
    // Empties the slots and forgets the pop-up, which the picker destroys.
    ~GuiWindowMenuQuick() override;

    // Once: the picker "pckMenu" at (2, 2) with its trigger "btnActor" and
    // the pop-up "GuiWindowMenuQuickReactor" (under the "pickers" layer),
    // 211 x 176, with its 32 x 32 buttons 35 pixels apart. The Normal and
    // Disabled colours of the menu and the pop-up stop following the theme.
    void build() override;
    // While enabled and visible: the base execute, then the next hue (0.1
    // degree) into cycleColor and the Normal and Disabled colours of the
    // menu, the pop-up and all their widgets.
    void execute(const float& elapsed) override;

    // The menu that owns a pop-up button: the button's parent must be a
    // panel watching a picker. Closes that picker's pop-up on the way; null
    // unless the picker's window is a quick menu.
    static GuiWindowMenuQuick* fromButton(GuiWidget* button);

    GuiWidgetPicker* getPicker() const { return pckMenu_; }
    GuiWidgetButton* getActor() const { return btnActor_; }
    // Null until the build.
    GuiWidgetPanel* getReactor() const { return reactor_; }

    // The colour of the current hue, shared by every quick menu, and how it
    // is written into a widget (its colour feature made when missing).
    static inline sf::Color cycleColor = sf::Color::White;
    static std::function<void(GuiWidget*)> applyCycleColor;

    // Per action: the class-wide setter and copying getter, which act on the
    // interface's menu (Gui::MenuQuick) and do nothing without it, and the
    // handler: the focus leaves the button, Current::active is freed when it
    // is this menu and no window is modal, then the slot runs, or the
    // warning "Button not assigned!" shows. Slots are named after their
    // button; "onProfiler" and "onAbout" have no button.
#define CVA_QUICK_MENU_ACTION(Name, slotName)                                                                        \
    static void setOn##Name(Slot slot) { setOnMenu(slotName, std::move(slot)); }                                    \
    static Slot getOn##Name() { return getOnMenu(slotName); }                                                       \
    void do##Name(GuiWidgetButton* button, GuiEvent& event) { run(button, event, slotName); }
    CVA_QUICK_MENU_ACTION(DeveloperEditorItem, "btnDeveloperEditorItem")
    CVA_QUICK_MENU_ACTION(DeveloperFPS, "btnDeveloperFPS")
    CVA_QUICK_MENU_ACTION(DeveloperProfiler, "onProfiler")
    CVA_QUICK_MENU_ACTION(DeveloperPerformance, "btnDeveloperPerformance")
    CVA_QUICK_MENU_ACTION(DeveloperWatcher, "btnDeveloperWatcher")
    CVA_QUICK_MENU_ACTION(Fabricate, "btnFabricate")
    CVA_QUICK_MENU_ACTION(FabricateCombine, "btnFabricateCombine")
    CVA_QUICK_MENU_ACTION(FabricateConduit, "btnFabricateConduit")
    CVA_QUICK_MENU_ACTION(FabricateEnchant, "btnFabricateEnchant")
    CVA_QUICK_MENU_ACTION(FabricateSalvage, "btnFabricateSalvage")
    CVA_QUICK_MENU_ACTION(FabricateUpgrade, "btnFabricateUpgrade")
    CVA_QUICK_MENU_ACTION(PlayerLocker, "btnPlayerLocker")
    CVA_QUICK_MENU_ACTION(PlayerMap, "btnPlayerMap")
    CVA_QUICK_MENU_ACTION(PlayerPet, "btnPlayerPet")
    CVA_QUICK_MENU_ACTION(PlayerPsi, "btnPlayerPsi")
    CVA_QUICK_MENU_ACTION(PlayerStatus, "btnPlayerStatus")
    CVA_QUICK_MENU_ACTION(PlayerTrain, "btnPlayerTrain")
    CVA_QUICK_MENU_ACTION(SystemAbout, "onAbout")
    CVA_QUICK_MENU_ACTION(SystemHelp, "btnSystemHelp")
    CVA_QUICK_MENU_ACTION(SystemLauncher, "btnSystemLauncher")
    CVA_QUICK_MENU_ACTION(SystemMenuMain, "btnSystemMenuMain")
    CVA_QUICK_MENU_ACTION(SystemOptions, "btnSystemOptions")
    CVA_QUICK_MENU_ACTION(SystemQuickref, "btnSystemQuickref")
    CVA_QUICK_MENU_ACTION(SystemQuit, "btnSystemQuit")
    CVA_QUICK_MENU_ACTION(ToolCalculator, "btnToolCalculator_")
#undef CVA_QUICK_MENU_ACTION

private:
    static void setOnMenu(const char* slotName, Slot slot);
    static Slot getOnMenu(const char* slotName);
    // The click callback of every pop-up button: the menu from fromButton,
    // then its handler for the button's name.
    static void trampoline(GuiWidgetButton* button, GuiEvent& event);
    void run(GuiWidgetButton* button, GuiEvent& event, const char* slotName)
    {
        runMenuSlot(this, button, event, slotName);
    }

    GuiWidgetPicker* pckMenu_ = nullptr;
    GuiWidgetButton* btnActor_ = nullptr;
    GuiWidgetPanel* reactor_ = nullptr;
};

} // namespace CVAClient
