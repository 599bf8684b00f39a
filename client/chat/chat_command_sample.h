#pragma once
// The sample command ("/xxx"): what a new command's class looks like. It is
// never in the factory's table.

#include "client/chat/chat_command.h"

namespace CVAClient {

class ChatCommandXXX final : public ChatCommand {
public:
    explicit ChatCommandXXX(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
