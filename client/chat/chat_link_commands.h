#pragma once
// The chat commands that lead out of the game: browser (any secure web
// address), discord, donate and youtube (the community's fixed addresses),
// voice (the voice server, or the community chat's voice channel), and bug,
// forum and report, which only say that those services moved.
//
// Everything opens through shellOpen (xdg-open with the address as its one
// argument, http and https only); no text reaches a shell. Typed text goes
// into an address as it stands. The community chat's own
// "discord:" links and the voice server's "ts3server:" links are not web
// addresses: they are shown (the voice link on standard output) and a
// warning is logged, but nothing opens them. Addresses come from
// Services.ini [chat].

#include "client/chat/chat_row_command.h"

#include <string>
#include <vector>

namespace CVAClient {

class ChatCommandBrowser final : public ChatRowCommand<5> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    // Whether a typed address may be handed to the opener: it begins with
    // "https://" or "http://" (anything else the opener takes for a local
    // file) and holds no control byte.
    static bool isOpenableAddress(const std::string& address);
};

class ChatCommandBug final : public ChatRowCommand<7> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandDiscord final : public ChatRowCommand<19> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void openInviteLink(ChatInput* input);
    static void openVoiceLink(ChatInput* input);
};

class ChatCommandDonate final : public ChatRowCommand<21> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandForum final : public ChatRowCommand<29> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandReport final : public ChatRowCommand<57> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandVoice final : public ChatRowCommand<69> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    // Runs on the worker: the link with the character name as the main
    // thread read it before the start.
    static void threadBody(ChatInput* input, const std::string& userName);
    // Builds the voice server link, writes it to standard output and logs
    // that it is not opened. The character name stands in for an empty
    // nickname.
    static void openTeamSpeak(const std::string& nickname, const std::string& channel, const std::string& bookmark);

private:
    // openTeamSpeak with the name already chosen: reads no shared state.
    static void openTeamSpeakAs(const std::string& name, const std::string& channel, const std::string& bookmark);
};

class ChatCommandYoutube final : public ChatRowCommand<72> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
