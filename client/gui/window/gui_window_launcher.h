#pragma once
// The launcher window, hidden and unbuilt when created. It keeps what the
// launcher stage hands it and what the player chose: the server list and
// the selected server, the chosen character, the two changelogs and the
// finished flag. Its widgets and the rest of its behaviour grow here.

#include "client/gui/window/gui_window.h"
#include "client/runtime/launcher.h"

#include <map>
#include <string>

namespace CVAClient {

class GuiWindowLauncher : public GuiWindow {
public:
    explicit GuiWindowLauncher(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowLauncher;
    }

    // The name of the character chosen in the window; "" while none is.
    static std::string characterName() { return chosenCharacter; }
    static inline std::string chosenCharacter;

    // The characters the player can pick: every stored character with its
    // game password.
    std::map<std::string, std::string> getStoredCharacters() const;

    // The servers of the last check, and the one selected by name ("" while
    // none is; a name that is not in the list selects nothing).
    void setServers(const Launcher::ServerList& servers);
    const Launcher::ServerList& getServers() const { return servers_; }
    void selectServer(const std::string& name);
    const std::string& getSelectedServer() const { return selectedServer_; }

    void setClientChangelog(const std::string& text) { clientChangelog_ = text; }
    void setServerChangelog(const std::string& text) { serverChangelog_ = text; }
    const std::string& getClientChangelog() const { return clientChangelog_; }
    const std::string& getServerChangelog() const { return serverChangelog_; }

    // Set by the window when the player is done with it; the connection loop
    // clears it after a disconnect.
    bool isFinished() const { return finished_; }
    void setFinished(const bool& finished) { finished_ = finished; }

protected:
    bool finished_ = false;
    Launcher::ServerList servers_;
    std::string selectedServer_;
    std::string clientChangelog_;
    std::string serverChangelog_;
};

} // namespace CVAClient
