#include "client/gui/window/gui_window_launcher.h"

#include "client/config/dynamic_groups.h"

namespace CVAClient {

std::map<std::string, std::string> GuiWindowLauncher::getStoredCharacters() const
{
    return Configurator::charactersWithPassword();
}

void GuiWindowLauncher::setServers(const Launcher::ServerList& servers)
{
    servers_ = servers;
    selectServer(selectedServer_);
}

void GuiWindowLauncher::selectServer(const std::string& name)
{
    for (const auto& entry : servers_) {
        if (entry.second.name == name) {
            selectedServer_ = name;
            return;
        }
    }
    selectedServer_.clear();
}

} // namespace CVAClient
