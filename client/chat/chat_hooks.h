#pragma once
// The windows and outside effects the chat reaches, as one replaceable set
// of functions: the help window, the group invitation window, the psion and
// status windows, the Discord activity and the server send. The defaults
// call the real pieces where they exist; a window the client has not built
// counts as absent. Tests install recorders. Main thread only.

#include <functional>
#include <string>

namespace CVAClient {

struct ChatHooks {
    // The help window: whether it exists, and opening a page.
    std::function<bool()> helpWindowExists;
    std::function<void(const std::string& page)> helpOpenPage;

    // The group invitation window: exists, the inviter's name, the show
    // toggle (shows a hidden window, hides a shown one), hide.
    std::function<bool()> invitationWindowExists;
    std::function<void(const std::string& name)> invitationSetInviter;
    std::function<void()> invitationShow;
    std::function<void()> invitationHide;

    // The psions window: exists, rebuild from the psion list, show toggle.
    std::function<bool()> psionWindowExists;
    std::function<void()> psionRefresh;
    std::function<void()> psionShow;

    // The status window: exists, refresh from the status values, visible,
    // show.
    std::function<bool()> statusWindowExists;
    std::function<void()> statusRefresh;
    std::function<bool()> statusVisible;
    std::function<void()> statusShow;

    // Discord activity: request an update; name the player's location.
    std::function<void()> discordRequestActivityUpdate;
    std::function<void(const std::string& name)> discordActivityLocationName;

    // A text command to the game server.
    std::function<void(const std::string& text)> sendToServer;
};

// The default set: no windows, the Discord calls of the runtime, and the
// chat's send road for the server.
ChatHooks defaultChatHooks();
// Replaces the current set (the default until called).
void setChatHooks(ChatHooks hooks);
const ChatHooks& chatHooks();

} // namespace CVAClient
