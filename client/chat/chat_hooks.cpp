/*
 * Keeps the single set of functions through which the chat reaches windows, Discord and the
 * server, created from the defaults on first use.
 */
#include "client/chat/chat_hooks.h"

#include "client/chat/chat_output.h"
#include "client/runtime/discord.h"

#include <utility>

namespace CVAClient {

namespace {

ChatHooks& current()
{
    static ChatHooks hooks = defaultChatHooks();
    return hooks;
}

} // namespace

ChatHooks defaultChatHooks()
{
    // Window actions such as helpOpenPage stay empty here, so a caller must test them or first ask
    // the matching exists function.
    ChatHooks hooks;
    hooks.helpWindowExists = [] { return false; };
    hooks.invitationWindowExists = [] { return false; };
    hooks.psionWindowExists = [] { return false; };
    hooks.statusWindowExists = [] { return false; };
    hooks.discordRequestActivityUpdate = [] { Discord::requestActivityUpdate(); };
    hooks.discordActivityLocationName = [](const std::string& name) { Discord::activityLocationName(name); };
    hooks.sendToServer = [](const std::string& text) { chatSend(text); };
    return hooks;
}

void setChatHooks(ChatHooks hooks)
{
    current() = std::move(hooks);
}

const ChatHooks& chatHooks()
{
    return current();
}

} // namespace CVAClient
