// The callbacks of the quit window (quit, restart, disconnect, reconnect)
// and of the group invitation (accept, decline).

#include "client/gui/gui_callbacks.h"

#include "client/net/clientmsgs.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_group_invitation.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world_objects.h"

namespace CVAClient::GuiCallbacks {
namespace {

// Client state 5: the client is ending.
constexpr std::int32_t clientEnding = 5;

// The request is raised in game; elsewhere there is no connection to end.
void requestWhileInGame(bool& request, GuiWidget* pressed)
{
    if (isInGame())
        request = true;
    else
        showError("You are not connected!", pressed);
}

// The player's own ship becomes the target as a targeting key makes it (the
// last-asked target too, no action waiting for a target), no planet stays
// selected, and the server is told.
void targetSelf()
{
    selected_planet = nullptr;
    target_ship(ships[playerSlot].gid);
}

} // namespace

void installQuit(GuiWindowQuit* window)
{
    if (window == nullptr)
        return;
    GuiWindowQuit::setOnQuit([](GuiWidgetButton*, GuiEvent&) {
        clientState = clientEnding;
        exitPending = true;
    });
    GuiWindowQuit::setOnRestart([](GuiWidgetButton*, GuiEvent&) {
        clientState = clientEnding;
        restartPending = true;
    });
    GuiWindowQuit::setOnDisconnect(
        [](GuiWidgetButton* pressed, GuiEvent&) { requestWhileInGame(disconnectRequested, pressed); });
    GuiWindowQuit::setOnReconnect(
        [](GuiWidgetButton* pressed, GuiEvent&) { requestWhileInGame(reconnectRequested, pressed); });
}

void installGroupInvitation(GuiWindowGroupInvitation* window)
{
    if (window == nullptr)
        return;
    window->setSlot("btnAccept", [](GuiWidget*, GuiEvent&) {
        targetSelf();
        chatExecute("/group");
    });
    window->setSlot("btnDecline", [](GuiWidget*, GuiEvent&) {
        targetSelf();
        chatExecute("/disband");
    });
}

} // namespace CVAClient::GuiCallbacks
