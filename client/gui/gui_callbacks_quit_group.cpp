// The callbacks of the quit window (quit, restart, disconnect, reconnect)
// and of the group invitation (accept, decline).

#include "client/gui/gui_callbacks.h"

#include "client/clientmsgs.h"
#include "client/gui/window/gui_window_group_invitation.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"

namespace CVAClient::GuiCallbacks {
namespace {

// The player's own ship becomes the target, and the server is told.
void targetSelf()
{
    const std::int32_t own = ships[playerSlot].gid;
    target_id = own;
    selected_planet = nullptr;
    out_target(own, 0);
}

} // namespace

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
