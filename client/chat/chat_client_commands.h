#pragma once
// The chat commands that control the client and open the developer's tools:
// quit (at once or through the quit window), restart, save the settings,
// the launcher's start-up choices, the newer interface's windows by name,
// the falling-block mini game (wizards, '$') and the item editor (on the
// command thread). Every window name, action and character name reaches a
// print as an argument, never as its format. None of them may run from a
// server text (their rows say so).

#include "client/chat/chat_row_command.h"

namespace CVAClient {

class ChatInput;

class ChatCommandEditor final : public ChatRowCommand<22> {
public:
    using ChatRowCommand::ChatRowCommand;
    // Runs body on the command thread.
    void execute() override;
    std::vector<std::string> help() const override;
    // The command's work: "item", "item ID", "item import ID", "item import
    // combined LINE"; ids and lines 0 .. 2114125312. Every message red.
    static void body(ChatInput* input);
};

class ChatCommandExit final : public ChatRowCommand<23> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandGame final : public ChatRowCommand<31> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandGui final : public ChatRowCommand<35> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandLauncher final : public ChatRowCommand<43> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandRestart final : public ChatRowCommand<60> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandSaveConfig final : public ChatRowCommand<61> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
