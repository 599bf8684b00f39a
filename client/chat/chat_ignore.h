#pragma once
// The "ignore" command over the configuration's ignore list (50 slots, names
// stored upper-cased): add, remove and list, with the older words
// "listignore" and "unignore" pointing to the new syntax.

#include "client/chat/chat_command.h"

#include <string>

namespace CVAClient {

// Trimmed, lower-cased, first letter upper-cased: "  bOB " gives "Bob".
std::string normalizeIgnoreName(const std::string& name);

class ChatCommandIgnore final : public ChatCommand {
public:
    explicit ChatCommandIgnore(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
