// The callbacks of the main, pet and quick menus and of the help window:
// chat lines, windows shown or shown modally, the item editor, the watcher
// and the older interface's training window.

#include "client/gui/gui_callbacks.h"

#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/item_editor.h"
#include "client/world/starnet.h"

namespace CVAClient::GuiCallbacks {
namespace {

using Slot = GuiWindowSlots::Slot;

// Keeps the pointer, not a copy of the text. The callers pass string literals, which live as long
// as the program; the c_str() of a temporary string would dangle by the time the slot runs.
Slot chat(const char* line)
{
    return [line](GuiWidget*, GuiEvent&) { chatExecute(line); };
}

// The window's show (a toggle), which makes it active only when the window
// asks for it; the window is read when the slot runs.
template <typename Window>
Slot showOf(Window* const& window)
{
    // Captures the Gui member itself by reference, not the pointer's present value. A window
    // created, replaced or destroyed after installation is therefore seen correctly at the press.
    // The argument has to be such a lasting variable: a pointer returned by value would be gone
    // when the slot runs.
    return [&window](GuiWidget*, GuiEvent&) {
        if (window != nullptr)
            window->show();
    };
}

// Works like showOf, with the same demand on its argument, but opens the window modally. The quick
// menu uses it for the main menu and the quit window.
template <typename Window>
Slot modalOf(Window* const& window)
{
    return [&window](GuiWidget*, GuiEvent&) {
        if (window != nullptr)
            window->showModal();
    };
}

void help(GuiWidget*, GuiEvent&)
{
    GuiWindowInfoHelp* window = Gui::InfoHelp;
    if (window == nullptr)
        return;
    window->show();
}

// An installed seam takes the place of the editor entirely. No test for being in game is made
// here; a menu that needs one wraps the call, as the main menu does.
void editor(GuiWidget*, GuiEvent&)
{
    if (services().openItemEditor) {
        services().openItemEditor();
        return;
    }
    CVClient::ItemEditor::instance()->openNew();
}

void watcher(GuiWidget*, GuiEvent&) { GuiWatcher::show(); }

// The window is looked up by name at each press. Without the older interface the press does
// nothing. The cast gives null both for a missing "train" widget and for one that is no window, so
// both end in the same message.
void train(GuiWidget* pressed, GuiEvent&)
{
    if (widgetRegistry == nullptr)
        return;
    auto* window = dynamic_cast<CVClient::GuiWindow*>(find_widget("train"));
    if (window == nullptr) {
        showError("Train window not found!", pressed);
        return;
    }
    // Centred when its flag says so, then opened by its manager.
    window->open();
}

} // namespace

void installMenuMain(GuiWindowMenuMain* window)
{
    if (window == nullptr)
        return;
    window->setSlot("btnDiscord", chat("/discord"));
    // The test runs at the press, so the same button works in game and does nothing at the
    // launcher or during startup.
    window->setSlot("btnEditorItem", [](GuiWidget* pressed, GuiEvent& event) {
        if (!isAtLauncher() && !isStarting())
            editor(pressed, event);
    });
    // The options button has a setter of its own, while the others here are filled in by slot
    // name.
    window->setOnOptions(showOf(Gui::Options));
    window->setSlot("btnAbout", showOf(Gui::About));
    window->setSlot("btnHelp", help);
    window->setSlot("onQuickReference", showOf(Gui::InfoQuick));
}

// No pet logic lives here: the buttons run chat commands, so whatever those commands check applies
// to the buttons too.
void installMenuPet(GuiWindowMenuPet* window)
{
    if (window == nullptr)
        return;
    window->setSlot("btnGuard", chat("/guard"));
    window->setSlot("btnKill", chat("/kill"));
    window->setSlot("btnStay", chat("/stay"));
}

// Slots are keyed by the menu's own constants rather than by button names. Entries either run a
// chat command or open a window, and those that open one check at the press that it exists.
void installMenuQuick(GuiWindowMenuQuick* window)
{
    if (window == nullptr)
        return;
    window->setSlot(GuiWindowMenuQuick::onDeveloperEditorItem, editor);
    window->setSlot(GuiWindowMenuQuick::onDeveloperFPS, showOf(Gui::FPS));
    window->setSlot(GuiWindowMenuQuick::onDeveloperPerformance, showOf(Gui::Performance));
    window->setSlot(GuiWindowMenuQuick::onDeveloperWatcher, watcher);
    window->setSlot(GuiWindowMenuQuick::onFabricate, chat("/fabricate"));
    window->setSlot(GuiWindowMenuQuick::onFabricateCombine, chat("/fabricate combine"));
    window->setSlot(GuiWindowMenuQuick::onFabricateConduit, chat("/fabricate conduit"));
    window->setSlot(GuiWindowMenuQuick::onFabricateEnchant, chat("/fabricate enchant"));
    window->setSlot(GuiWindowMenuQuick::onFabricateSalvage, chat("/fabricate salvage"));
    window->setSlot(GuiWindowMenuQuick::onFabricateUpgrade, chat("/fabricate upgrade"));
    window->setSlot(GuiWindowMenuQuick::onPlayerLocker, chat("/locker"));
    window->setSlot(GuiWindowMenuQuick::onPlayerMap, chat("/map"));
    window->setSlot(GuiWindowMenuQuick::onPlayerPet, showOf(Gui::MenuPet));
    window->setSlot(GuiWindowMenuQuick::onPlayerPsi, chat("/psi"));
    window->setSlot(GuiWindowMenuQuick::onPlayerStatus, chat("/status"));
    window->setSlot(GuiWindowMenuQuick::onPlayerTrain, train);
    window->setSlot(GuiWindowMenuQuick::onToolCalculator, showOf(Gui::Calculator));
    window->setSlot(GuiWindowMenuQuick::onSystemHelp, help);
    window->setSlot(GuiWindowMenuQuick::onSystemLauncher, showOf(Gui::Launcher));
    window->setSlot(GuiWindowMenuQuick::onSystemMenuMain, modalOf(Gui::MenuMain));
    window->setSlot(GuiWindowMenuQuick::onSystemOptions, showOf(Gui::Options));
    window->setSlot(GuiWindowMenuQuick::onSystemQuickref, showOf(Gui::InfoQuick));
    window->setSlot(GuiWindowMenuQuick::onSystemQuit, modalOf(Gui::Quit));
    // Both conditions are read at the press, so switching the profiler on later needs no new
    // installation.
    window->setSlot(GuiWindowMenuQuick::onDeveloperProfiler, [](GuiWidget*, GuiEvent&) {
        if (GuiProfiler::isEnabled() && Gui::Profiler != nullptr)
            Gui::Profiler->show();
    });
    window->setSlot(GuiWindowMenuQuick::onSystemAbout, showOf(Gui::About));
}

void installInfoHelp(GuiWindowInfoHelp* window)
{
    if (window == nullptr)
        return;
    GuiWindowInfoHelp::setOnQuickReference([](GuiWidgetButton*, GuiEvent&) {
        GuiWindowInfoQuick* quick = Gui::InfoQuick;
        if (quick == nullptr)
            return;
        // show does not make the window active by itself in every case, so that is done here,
        // except while a modal window is open.
        quick->show();
        if (Current::modal == nullptr)
            quick->setActive(true);
    });
    // The chat's way to the help pages is set up in the same step, so installing the help window
    // covers both.
    installInfoHelpChat(window);
}

} // namespace CVAClient::GuiCallbacks
