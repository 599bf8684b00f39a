// The chat's roads to the status and help windows, installed when the
// loader builds the windows (the unload puts the chat's defaults back).

#include "client/chat/chat_hooks.h"
#include "client/gui/gui.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_status.h"

namespace CVAClient::GuiCallbacks {

void installInfoStatus(GuiWindowInfoStatus* window)
{
    if (window == nullptr)
        return;
    ChatHooks hooks = chatHooks();
    hooks.statusWindowExists = [] { return Gui::InfoStatus != nullptr; };
    hooks.statusRefresh = [] { GuiWindowInfoStatus::takeStatusValues(); };
    hooks.statusVisible = [] { return Gui::InfoStatus != nullptr && Gui::InfoStatus->isVisible(); };
    hooks.statusShow = [] {
        if (Gui::InfoStatus != nullptr)
            Gui::InfoStatus->show();
    };
    setChatHooks(std::move(hooks));
}

void installInfoHelpChat(GuiWindowInfoHelp* window)
{
    if (window == nullptr)
        return;
    ChatHooks hooks = chatHooks();
    hooks.helpWindowExists = [] { return Gui::InfoHelp != nullptr; };
    hooks.helpOpenPage = [](const std::string& page) {
        if (Gui::InfoHelp != nullptr)
            Gui::InfoHelp->openPage(page);
    };
    setChatHooks(std::move(hooks));
}

} // namespace CVAClient::GuiCallbacks
