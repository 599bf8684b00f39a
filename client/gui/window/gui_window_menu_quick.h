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
    static const std::function<void(GuiWidget*)> applyCycleColor;

    // Per action: the callback's slot name (`onX`, the slot named after
    // its button; "onProfiler" and "onAbout" have no button), the
    // class-wide setter and copying getter, which act on the interface's
    // menu (Gui::MenuQuick) and do nothing without it, and the handler: the
    // focus leaves the button, Current::active is freed when it is this
    // menu and no window is modal, then the slot runs, or the warning
    // "Button not assigned!" shows.
    static constexpr const char* onDeveloperEditorItem = "btnDeveloperEditorItem";
    static void setOnDeveloperEditorItem(Slot slot) { setOnMenu(onDeveloperEditorItem, std::move(slot)); }
    static Slot getOnDeveloperEditorItem() { return getOnMenu(onDeveloperEditorItem); }
    void doDeveloperEditorItem(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onDeveloperEditorItem); }
    static constexpr const char* onDeveloperFPS = "btnDeveloperFPS";
    static void setOnDeveloperFPS(Slot slot) { setOnMenu(onDeveloperFPS, std::move(slot)); }
    static Slot getOnDeveloperFPS() { return getOnMenu(onDeveloperFPS); }
    void doDeveloperFPS(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onDeveloperFPS); }
    static constexpr const char* onDeveloperProfiler = "onProfiler";
    static void setOnDeveloperProfiler(Slot slot) { setOnMenu(onDeveloperProfiler, std::move(slot)); }
    static Slot getOnDeveloperProfiler() { return getOnMenu(onDeveloperProfiler); }
    void doDeveloperProfiler(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onDeveloperProfiler); }
    static constexpr const char* onDeveloperPerformance = "btnDeveloperPerformance";
    static void setOnDeveloperPerformance(Slot slot) { setOnMenu(onDeveloperPerformance, std::move(slot)); }
    static Slot getOnDeveloperPerformance() { return getOnMenu(onDeveloperPerformance); }
    void doDeveloperPerformance(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onDeveloperPerformance); }
    static constexpr const char* onDeveloperWatcher = "btnDeveloperWatcher";
    static void setOnDeveloperWatcher(Slot slot) { setOnMenu(onDeveloperWatcher, std::move(slot)); }
    static Slot getOnDeveloperWatcher() { return getOnMenu(onDeveloperWatcher); }
    void doDeveloperWatcher(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onDeveloperWatcher); }
    static constexpr const char* onFabricate = "btnFabricate";
    static void setOnFabricate(Slot slot) { setOnMenu(onFabricate, std::move(slot)); }
    static Slot getOnFabricate() { return getOnMenu(onFabricate); }
    void doFabricate(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricate); }
    static constexpr const char* onFabricateCombine = "btnFabricateCombine";
    static void setOnFabricateCombine(Slot slot) { setOnMenu(onFabricateCombine, std::move(slot)); }
    static Slot getOnFabricateCombine() { return getOnMenu(onFabricateCombine); }
    void doFabricateCombine(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricateCombine); }
    static constexpr const char* onFabricateConduit = "btnFabricateConduit";
    static void setOnFabricateConduit(Slot slot) { setOnMenu(onFabricateConduit, std::move(slot)); }
    static Slot getOnFabricateConduit() { return getOnMenu(onFabricateConduit); }
    void doFabricateConduit(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricateConduit); }
    static constexpr const char* onFabricateEnchant = "btnFabricateEnchant";
    static void setOnFabricateEnchant(Slot slot) { setOnMenu(onFabricateEnchant, std::move(slot)); }
    static Slot getOnFabricateEnchant() { return getOnMenu(onFabricateEnchant); }
    void doFabricateEnchant(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricateEnchant); }
    static constexpr const char* onFabricateSalvage = "btnFabricateSalvage";
    static void setOnFabricateSalvage(Slot slot) { setOnMenu(onFabricateSalvage, std::move(slot)); }
    static Slot getOnFabricateSalvage() { return getOnMenu(onFabricateSalvage); }
    void doFabricateSalvage(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricateSalvage); }
    static constexpr const char* onFabricateUpgrade = "btnFabricateUpgrade";
    static void setOnFabricateUpgrade(Slot slot) { setOnMenu(onFabricateUpgrade, std::move(slot)); }
    static Slot getOnFabricateUpgrade() { return getOnMenu(onFabricateUpgrade); }
    void doFabricateUpgrade(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onFabricateUpgrade); }
    static constexpr const char* onPlayerLocker = "btnPlayerLocker";
    static void setOnPlayerLocker(Slot slot) { setOnMenu(onPlayerLocker, std::move(slot)); }
    static Slot getOnPlayerLocker() { return getOnMenu(onPlayerLocker); }
    void doPlayerLocker(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerLocker); }
    static constexpr const char* onPlayerMap = "btnPlayerMap";
    static void setOnPlayerMap(Slot slot) { setOnMenu(onPlayerMap, std::move(slot)); }
    static Slot getOnPlayerMap() { return getOnMenu(onPlayerMap); }
    void doPlayerMap(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerMap); }
    static constexpr const char* onPlayerPet = "btnPlayerPet";
    static void setOnPlayerPet(Slot slot) { setOnMenu(onPlayerPet, std::move(slot)); }
    static Slot getOnPlayerPet() { return getOnMenu(onPlayerPet); }
    void doPlayerPet(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerPet); }
    static constexpr const char* onPlayerPsi = "btnPlayerPsi";
    static void setOnPlayerPsi(Slot slot) { setOnMenu(onPlayerPsi, std::move(slot)); }
    static Slot getOnPlayerPsi() { return getOnMenu(onPlayerPsi); }
    void doPlayerPsi(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerPsi); }
    static constexpr const char* onPlayerStatus = "btnPlayerStatus";
    static void setOnPlayerStatus(Slot slot) { setOnMenu(onPlayerStatus, std::move(slot)); }
    static Slot getOnPlayerStatus() { return getOnMenu(onPlayerStatus); }
    void doPlayerStatus(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerStatus); }
    static constexpr const char* onPlayerTrain = "btnPlayerTrain";
    static void setOnPlayerTrain(Slot slot) { setOnMenu(onPlayerTrain, std::move(slot)); }
    static Slot getOnPlayerTrain() { return getOnMenu(onPlayerTrain); }
    void doPlayerTrain(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onPlayerTrain); }
    static constexpr const char* onSystemAbout = "onAbout";
    static void setOnSystemAbout(Slot slot) { setOnMenu(onSystemAbout, std::move(slot)); }
    static Slot getOnSystemAbout() { return getOnMenu(onSystemAbout); }
    void doSystemAbout(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemAbout); }
    static constexpr const char* onSystemHelp = "btnSystemHelp";
    static void setOnSystemHelp(Slot slot) { setOnMenu(onSystemHelp, std::move(slot)); }
    static Slot getOnSystemHelp() { return getOnMenu(onSystemHelp); }
    void doSystemHelp(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemHelp); }
    static constexpr const char* onSystemLauncher = "btnSystemLauncher";
    static void setOnSystemLauncher(Slot slot) { setOnMenu(onSystemLauncher, std::move(slot)); }
    static Slot getOnSystemLauncher() { return getOnMenu(onSystemLauncher); }
    void doSystemLauncher(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemLauncher); }
    static constexpr const char* onSystemMenuMain = "btnSystemMenuMain";
    static void setOnSystemMenuMain(Slot slot) { setOnMenu(onSystemMenuMain, std::move(slot)); }
    static Slot getOnSystemMenuMain() { return getOnMenu(onSystemMenuMain); }
    void doSystemMenuMain(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemMenuMain); }
    static constexpr const char* onSystemOptions = "btnSystemOptions";
    static void setOnSystemOptions(Slot slot) { setOnMenu(onSystemOptions, std::move(slot)); }
    static Slot getOnSystemOptions() { return getOnMenu(onSystemOptions); }
    void doSystemOptions(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemOptions); }
    static constexpr const char* onSystemQuickref = "btnSystemQuickref";
    static void setOnSystemQuickref(Slot slot) { setOnMenu(onSystemQuickref, std::move(slot)); }
    static Slot getOnSystemQuickref() { return getOnMenu(onSystemQuickref); }
    void doSystemQuickref(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemQuickref); }
    static constexpr const char* onSystemQuit = "btnSystemQuit";
    static void setOnSystemQuit(Slot slot) { setOnMenu(onSystemQuit, std::move(slot)); }
    static Slot getOnSystemQuit() { return getOnMenu(onSystemQuit); }
    void doSystemQuit(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onSystemQuit); }
    static constexpr const char* onToolCalculator = "btnToolCalculator_";
    static void setOnToolCalculator(Slot slot) { setOnMenu(onToolCalculator, std::move(slot)); }
    static Slot getOnToolCalculator() { return getOnMenu(onToolCalculator); }
    void doToolCalculator(GuiWidgetButton* button, GuiEvent& event) { run(button, event, onToolCalculator); }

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
