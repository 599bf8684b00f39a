#pragma once
// The chat commands that act on the game: most turn the typed line into a
// text command for the game server, attack and break send the targeting
// message, and follow, next and pow work on the client's own world state.
// "The typed line" is the raw line, prefix included. All run on the main
// thread.

#include "client/chat/chat_row_command.h"

namespace CVAClient {

class ChatCommandAttack final : public ChatRowCommand<2> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandBreak final : public ChatRowCommand<4> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandChan final : public ChatRowCommand<10> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandDistress final : public ChatRowCommand<20> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandFollow final : public ChatRowCommand<28> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandGroup final : public ChatRowCommand<34> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandHyperspace final : public ChatRowCommand<39> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandLoot final : public ChatRowCommand<46> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandNext final : public ChatRowCommand<51> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandPosition final : public ChatRowCommand<53> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandPow final : public ChatRowCommand<54> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandRequest final : public ChatRowCommand<58> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandRest final : public ChatRowCommand<59> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
