#pragma once
// The commands whose bodies are still to come: each keeps its place, names
// and prefixes in the factory table. ChatCommandXXX is the sample command,
// never in the table.
// Stand-in: each command will do what its help says; until its body is
// built it answers with "Command '%c%s' is not implemented yet!" in red, or
// starts the default thread body when its row runs threaded.

#include "client/chat/chat_command.h"

namespace CVAClient {

class ChatCommandPlaceholder : public ChatCommand {
public:
    ChatCommandPlaceholder(ChatInput* input, int index);
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    std::vector<std::string> help() const override;

private:
    int index_;
};

class ChatCommandEditor final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandEditor(ChatInput* input) : ChatCommandPlaceholder(input, 22) {}
};

class ChatCommandExit final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandExit(ChatInput* input) : ChatCommandPlaceholder(input, 23) {}
};

class ChatCommandGame final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGame(ChatInput* input) : ChatCommandPlaceholder(input, 31) {}
};

class ChatCommandGui final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGui(ChatInput* input) : ChatCommandPlaceholder(input, 35) {}
};

class ChatCommandLauncher final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandLauncher(ChatInput* input) : ChatCommandPlaceholder(input, 43) {}
};

class ChatCommandRestart final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandRestart(ChatInput* input) : ChatCommandPlaceholder(input, 60) {}
};

class ChatCommandSaveConfig final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandSaveConfig(ChatInput* input) : ChatCommandPlaceholder(input, 61) {}
};

// The sample command: name "xxx", prefix '/'.
class ChatCommandXXX final : public ChatCommand {
public:
    explicit ChatCommandXXX(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
