#pragma once
// A chat command whose names and prefixes are those of its row in the
// factory table (chat_command_table.cpp), so the table stays their one home.

#include "client/chat/chat_command.h"
#include "client/chat/chat_command_table.h"

#include <string>
#include <vector>

namespace CVAClient {

template <int Index>
class ChatRowCommand : public ChatCommand {
public:
    using ChatCommand::ChatCommand;
    std::vector<std::string> names() const override { return chatCommandRow(Index)->names; }
    std::vector<char> prefixes() const override { return chatCommandRow(Index)->prefixes; }
};

} // namespace CVAClient
