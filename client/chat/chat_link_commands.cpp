#include "client/chat/chat_link_commands.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/config/action_slots.h"
#include "client/environment.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <cstdio>

namespace CVAClient {

namespace {

constexpr int voiceServerPort = 9987;

// A link the desktop would hand to another program than the browser: shown,
// never opened.
void refuseLink(const std::string& scheme)
{
    Log::write("Chat link not opened: '" + scheme + "' links are not web addresses", Log::ChannelClient,
               Log::LevelWarning);
}

// A typed address that the opener must not get: a red line in the chat and
// the reason in the log.
void refuseAddress(const std::string& address)
{
    chatPrintError("Invalid web address!");
    Log::write("Chat link not opened: '" + address.substr(0, 200) +
                   "' is not a web address, or holds a control character",
               Log::ChannelClient, Log::LevelError);
}

} // namespace

// --- browser ---------------------------------------------------------------------------

bool ChatCommandBrowser::isOpenableAddress(const std::string& address)
{
    // shellOpen takes anything but a web address for a local file or folder,
    // so a typed "https.sh" would start a program; and a control byte (a line
    // break among them) has no place in an address and may split the line
    // that xdg-open hands to the desktop's handler. Both are refused; every
    // other byte, blanks and "$(...)" included, reaches the browser as part of
    // xdg-open's one argument, never through a shell.
    if (!Trellum::startsWith(address, "https://") && !Trellum::startsWith(address, "http://"))
        return false;
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

void ChatCommandBrowser::execute()
{
    std::string address = input_->joinedFrom(3);
    if (Trellum::startsWith(address, "http:")) {
        chatPrintError("Unsecure websites are not allowed.");
        return;
    }
    if (!Trellum::startsWith(address, "https"))
        address = "https://" + address;
    if (!isOpenableAddress(address)) {
        refuseAddress(address);
        return;
    }
    chatPrintWarning("Browser: %s", address.c_str());
    shellOpen(address);
}

std::vector<std::string> ChatCommandBrowser::help() const
{
    return {"'%s URL' opens URL in your default browser. If URL wont start with 'https', it will automatically add "
            "'https://'."};
}

// --- bug, forum, report ----------------------------------------------------------------

void ChatCommandBug::execute()
{
    chatPrint(help().front(), ChatColor::Yellow);
}

std::vector<std::string> ChatCommandBug::help() const
{
    return {"The use of '/bug' is no longer recommended! Use our discord instead!"};
}

void ChatCommandForum::execute()
{
    chatPrint(help().front(), ChatColor::Yellow);
}

std::vector<std::string> ChatCommandForum::help() const
{
    return {"The use of '/forum' is no longer recommended! Use our discord instead!"};
}

void ChatCommandReport::execute()
{
    chatPrintWarning("The use of '%c%s' is no longer recommended! Use our discord instead!", input_->prefix(),
                     input_->command().c_str());
}

std::vector<std::string> ChatCommandReport::help() const
{
    return {"The use of '%s' is no longer recommended! Use our discord instead!"};
}

// --- discord ---------------------------------------------------------------------------

void ChatCommandDiscord::execute()
{
    if (input_->param1() == "invite") {
        chatPrintSuccess("Opening discord invite link...");
        runThreaded(&openInviteLink);
    } else if (input_->param1() == "voice") {
        chatPrintSuccess("Opening discord voice link...");
        runThreaded(&openVoiceLink);
    } else {
        chatShowHelp(input_->prefix(), input_->command());
    }
}

std::vector<std::string> ChatCommandDiscord::help() const
{
    return {"'%s' shows this help text.", "'%s invite' opens invite link to our official Discord server.",
            "'%s voice' opens voice link to our voice channel from Discord."};
}

void ChatCommandDiscord::openInviteLink(ChatInput* input)
{
    if (!input)
        return;
    shellOpen(Services::chatAddresses().discordInvite);
}

void ChatCommandDiscord::openVoiceLink(ChatInput* input)
{
    if (!input)
        return;
    // "discord:///channels/<server>/<channel>" belongs to the community
    // chat's own program, not to the browser.
    refuseLink("discord:");
}

// --- donate, youtube -------------------------------------------------------------------

void ChatCommandDonate::execute()
{
    const Services::ChatAddresses& chat = Services::chatAddresses();
    shellOpen(chat.donationHost + "/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=" + chat.donationButton);
}

std::vector<std::string> ChatCommandDonate::help() const
{
    return {"'%s' opens paypal donation page.", "Keep the dream alive, donate to help keep servers running!"};
}

void ChatCommandYoutube::execute()
{
    const std::string& video = Services::chatAddresses().video;
    if (input_->param1().empty()) {
        shellOpen(video);
        return;
    }
    // The typed part goes in as it stands ("watch?v=ID" opens that page). A
    // control byte in it (a line break among them) could split the line that
    // xdg-open hands to the desktop's handler, so such an address is refused.
    const std::string address = Trellum::format("%s/%s", video.c_str(), input_->param1().c_str());
    if (!ChatCommandBrowser::isOpenableAddress(address)) {
        refuseAddress(address);
        return;
    }
    shellOpen(address);
}

std::vector<std::string> ChatCommandYoutube::help() const
{
    return {"'%s' opens youtube.", "'%s [ID]' opens youtube video by given 'ID'."};
}

// --- voice -----------------------------------------------------------------------------

void ChatCommandVoice::execute()
{
    if (input_->command() == "voice") {
        chatPrintSuccess("Opening discord voice link...");
        runThreaded(&ChatCommandDiscord::openVoiceLink);
    } else {
        // The worker gets its own copy of the character name, which the main
        // thread rewrites at every logon.
        runThreaded([userName = std::string(logonUserName)](ChatInput* input) { threadBody(input, userName); });
    }
}

std::vector<std::string> ChatCommandVoice::help() const
{
    return {"'%s' connects to official Corvessa Teamspeak3.", "'%s channel' connects to sub channel 'channel'.",
            "Existing channels are: boss, ca, df, talk1, talk2 and talk3"};
}

void ChatCommandVoice::threadBody(ChatInput* input, const std::string& userName)
{
    if (!input)
        return;
    const std::string channel = Trellum::toUpper(input->joinedFrom(3));
    const std::string& top = Services::chatAddresses().voiceChannel;
    const std::string shown = channel.empty() ? top : top + "/" + channel;
    chatPrintWarning("Connecting to TS3: '%s'...", shown.c_str());
    openTeamSpeakAs(userName, channel, "");
}

void ChatCommandVoice::openTeamSpeak(const std::string& nickname, const std::string& channel,
                                     const std::string& bookmark)
{
    openTeamSpeakAs(nickname.empty() ? logonUserName : nickname, channel, bookmark);
}

void ChatCommandVoice::openTeamSpeakAs(const std::string& name, const std::string& channel,
                                       const std::string& bookmark)
{
    const Services::ChatAddresses& chat = Services::chatAddresses();
    const std::string bookmarkPart = bookmark.empty() ? "" : "&addbookmark=" + bookmark;
    std::string channelPart = "&channel=" + chat.voiceChannel;
    if (!channel.empty())
        channelPart += "/" + channel;
    const std::string shownName = Trellum::capitalize(Trellum::toLower(name));
    const std::string link = Trellum::format("ts3server://%s?port=%d&nickname=%s%s%s%s%s%s", chat.voiceServer.c_str(),
                                             voiceServerPort, shownName.c_str(), "", channelPart.c_str(), "", "",
                                             bookmarkPart.c_str());
    std::printf("Teamspeak URL: %s\n", link.c_str());
    std::fflush(stdout);
    refuseLink("ts3server:");
}

} // namespace CVAClient
