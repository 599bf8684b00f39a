#pragma once
// The chat commands that switch client settings: five on/off switches of
// the game screen (gameplay.damageText, normalDamage, helpTips, quickTarget,
// shipDetection), the network message trace (client.debug) and the stars
// per 64-pixel screen tile (video.maxStars, 0..64). Each changes the typed
// setting, which the configuration stores at its next save. Main thread
// only.

#include "client/chat/chat_row_command.h"

namespace CVAClient {

class ChatCommandClientLog final : public ChatRowCommand<13> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandDamageText final : public ChatRowCommand<17> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandFlyingDamage final : public ChatRowCommand<27> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandHelpTips final : public ChatRowCommand<37> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandQuickTarget final : public ChatRowCommand<55> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandShipDetection final : public ChatRowCommand<63> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandStars final : public ChatRowCommand<65> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
