// The display-mode switch behind the options window's video-change callback,
// with its confirmation dialog for full screen and the way back to a window.

#include "client/gui/gui_loader.h"

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"

#include <string>

namespace CVAClient {
namespace {

constexpr const char* confirmTitle = "Confirm fullscreen resolution";
constexpr const char* confirmText =
    "Does this fullscreen resolution work for you?\nReverting resolution in $ second(s)...";
constexpr float confirmSeconds = 10.0f;

// The name of the confirmation dialog this switch opened last; it is looked
// up by name, so a dialog that closed and died since is simply not found.
std::string& confirmationName()
{
    static std::string name;
    return name;
}

// Closes an earlier confirmation that is still open, without running its
// callbacks: its time-out would otherwise revert the newer choice.
void closeOpenConfirmation()
{
    std::string& name = confirmationName();
    if (name.empty())
        return;
    GuiWidget* found = Gui::findWidget(Gui::layer(1), name);
    name.clear();
    auto* dialog = dynamic_cast<GuiWindowDialog*>(found);
    if (dialog == nullptr || !dialog->isOwnVisible())
        return;
    dialog->setOnButtonA(nullptr);
    dialog->setOnButtonB(nullptr);
    dialog->setOnButtonC(nullptr);
    dialog->setOnTimeout(nullptr);
    dialog->close();
}

// The game window takes the configured resolution; nothing without one.
void sizeToConfiguredResolution()
{
    WindowBackend& backend = windowBackend();
    if (backend.isOpen())
        backend.setSize(Settings::video::resolutionWidth.get(), Settings::video::resolutionHeight.get());
}

// A window is re-created unless the start-up route runs; a full-screen
// window is re-created in every phase: only resized, it stayed a full
// screen at the new size although the player had chosen a window.
void recreateAsWindow()
{
    if (!windowBackend().isOpen())
        return;
    if (!isStartupRouteRunning() || GameScreen::fullscreen)
        recreate_window();
}

} // namespace

void GuiLoader::applyDisplayMode(GuiWindowOptions* window)
{
    const std::string mode = Settings::video::mode.get();
    if (mode == "Borderless") {
        sizeToConfiguredResolution();
        if (windowBackend().isOpen())
            recreate_window();
        GameScreen::fullscreen = false;
        return;
    }
    if (mode == "Fullscreen") {
        GameScreen::fullscreen = false;
        videoModeChangeRequested = true;
        closeOpenConfirmation();
        if (Gui::instance() == nullptr)
            return;
        GuiWindowDialog* dialog = Gui::showDialog(confirmText, confirmTitle, DialogType::Warning,
                                                  DialogButtons::SubmitCancel, window, confirmSeconds, true);
        if (dialog == nullptr)
            return;
        confirmationName() = dialog->getName();
        dialog->setOnButtonB([](GuiWidgetButton* button, GuiEvent&) {
            if (button != nullptr)
                revertToWindowed();
        });
        dialog->setOnTimeout([](GuiWindowDialog* expired) {
            if (expired != nullptr)
                revertToWindowed();
        });
        return;
    }
    sizeToConfiguredResolution();
    recreateAsWindow();
    GameScreen::fullscreen = false;
}

void GuiLoader::revertToWindowed()
{
    Settings::video::mode.set("Windowed");
    const Configurator::WindowedResolution windowed = Configurator::windowedResolution();
    Settings::video::resolutionHeight.set(windowed.height);
    Settings::video::resolutionWidth.set(windowed.width);
    // A switch the connection loop has not made yet is not made at all:
    // left pending, it went to full screen at the loop's next pass, after
    // the player had cancelled it.
    videoModeChangeRequested = false;
    sizeToConfiguredResolution();
    recreateAsWindow();
    GameScreen::fullscreen = false;
    // The options window shows the mode in use again, and the file holds
    // it at once: a start after a crash opens the window, not the full
    // screen that was refused.
    if (Gui::Options != nullptr && Gui::Options->isLoaded())
        Gui::Options->getDisplayMode();
    Configurator::saveGroup("video");
}

} // namespace CVAClient
