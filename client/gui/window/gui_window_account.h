#pragma once
// The account window, hidden and unbuilt when created. It keeps the two
// changelogs the start-up route hands it; its widgets and behaviour grow
// here.

#include "client/gui/window/gui_window.h"

#include <string>

namespace CVAClient {

class GuiWindowAccount : public GuiWindow {
public:
    explicit GuiWindowAccount(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowAccount;
    }

    void setClientChangelog(const std::string& text) { clientChangelog_ = text; }
    void setServerChangelog(const std::string& text) { serverChangelog_ = text; }
    const std::string& getClientChangelog() const { return clientChangelog_; }
    const std::string& getServerChangelog() const { return serverChangelog_; }

private:
    std::string clientChangelog_;
    std::string serverChangelog_;
};

} // namespace CVAClient
