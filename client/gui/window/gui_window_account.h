#pragma once
// The account window, hidden and unbuilt when created: log in to the
// account service with a user name and password, pick one of the account's
// servers and characters, connect. Its build makes the two login boxes, the
// two remember check boxes, the crash-upload button and the two changelog
// blocks; the rest of its layout grows here. It keeps the two changelogs the
// start-up route hands it.
//
// The slots (filled by the interface's loader): "tabLoginBtnAccountLogin",
// "tabActionsBtnAccountPassword", "tabActionsBtnAccountRegister",
// "tabActionsBtnVisitAccountManagement", "tabActionsBtnVisitForum",
// "tabConnectLstServers", "tabConnectLstCharacters",
// "tabConnectBtnConnect", "btnCrashUpload", "btnOptions", "btnAbout",
// "btnQuit".

#include "client/account.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_slots.h"

#include <string>

namespace CVAClient {

class GuiWidgetCheckBox;
class GuiWidgetScrollBar;
class GuiWidgetTextBlock;
class GuiWidgetTextBox;

class GuiWindowAccount : public GuiWindow, public GuiWindowSlots {
public:
    explicit GuiWindowAccount(const std::string& name);
    ~GuiWindowAccount() override;

    void build() override;

    // The user-name and password boxes ("" before the build).
    std::string getUsername() const;
    void setUsername(const std::string& text);
    std::string getPassword() const;
    void setPassword(const std::string& text);
    // "tabLoginChkRememberUsername" and "tabLoginCheckRememberPassword";
    // null before the build.
    GuiWidgetCheckBox* getRememberUsername() const { return rememberUsername_; }
    GuiWidgetCheckBox* getRememberPassword() const { return rememberPassword_; }

    // Copies of the selected records (id 0: none).
    AccountServer selectedServer() const { return selectedServer_; }
    AccountCharacter selectedCharacter() const { return selectedCharacter_; }
    void setSelectedServer(const AccountServer& server) { selectedServer_ = server; }
    void setSelectedCharacter(const AccountCharacter& character) { selectedCharacter_ = character; }

    // Refreshes the tabs and lists from a login's outcome.
    void refresh(const bool& loggedIn);
    int getRefreshCount() const { return refreshCount_; }
    bool getLastRefresh() const { return lastRefresh_; }

    // The changelogs, also shown in the two blocks once built (their scroll
    // bars attached again).
    void setClientChangelog(const std::string& text);
    void setServerChangelog(const std::string& text);
    const std::string& getClientChangelog() const { return clientChangelog_; }
    const std::string& getServerChangelog() const { return serverChangelog_; }

private:
    GuiWidgetTextBox* username_ = nullptr;
    GuiWidgetTextBox* password_ = nullptr;
    GuiWidgetCheckBox* rememberUsername_ = nullptr;
    GuiWidgetCheckBox* rememberPassword_ = nullptr;
    GuiWidgetTextBlock* clientChanges_ = nullptr;
    GuiWidgetTextBlock* serverChanges_ = nullptr;
    GuiWidgetScrollBar* clientScroll_ = nullptr;
    GuiWidgetScrollBar* serverScroll_ = nullptr;
    AccountServer selectedServer_;
    AccountCharacter selectedCharacter_;
    int refreshCount_ = 0;
    bool lastRefresh_ = false;
    std::string clientChangelog_;
    std::string serverChangelog_;
};

} // namespace CVAClient
