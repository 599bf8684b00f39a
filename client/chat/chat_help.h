#pragma once
// The chat's help: one command's help as asked for under a prefix and name,
// the lookup of a name across the factory table, the help of the game
// server's own text commands from a fixed table, and the help command
// (names "help" and "?", prefixes '#', '/', '!', '$'), which lists the
// commands of a prefix, prints one command's help or opens the help window.
//
// Help lines may hold "%s" several times; each stands for the label, the
// prefix followed by the name that was asked for.

#include "client/chat/chat_command.h"

#include <map>
#include <string>
#include <vector>

namespace CVAClient {

using ChatHelpTable = std::map<std::string, std::vector<std::string>>;

// The game server's commands (prefix '/'): 97 names. Built before main,
// never changed.
extern const ChatHelpTable serverCommandHelp;
// The wizard commands (prefix '$', wizard status only): empty.
extern const ChatHelpTable wizardCommandHelp;

// Prints "Help for command '<label>'... ", the help lines (or a red "No help
// available text for this command!") and, for a command with several names,
// the alias line. False, printing nothing, when the prefix is none of the
// four, the name is empty, the command is null, or the command lacks the
// prefix or the name.
bool chatPrintCommandHelp(char prefix, const std::string& name, ChatCommand* command);
// The help of the first factory command with that prefix and name. Every
// command made for the lookup goes to the live list. True when printed.
bool chatShowHelp(char prefix, const std::string& name);
// The help of a server command from the table; no alias line. True when the
// name is in the table.
bool chatPrintServerCommandHelp(char prefix, const std::string& name, const ChatHelpTable& table);

class ChatCommandHelp final : public ChatCommand {
public:
    explicit ChatCommandHelp(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    // The lines of the input's prefix; all five for any other prefix.
    std::vector<std::string> help() const override;

    // The page "/help" opens without a page.
    static constexpr const char* overviewPage = "Gameplay/Interface/Chat/Overview";

private:
    void list(char prefix) const;
};

} // namespace CVAClient
