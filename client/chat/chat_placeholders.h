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

class ChatCommandAbout final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandAbout(ChatInput* input) : ChatCommandPlaceholder(input, 0) {}
};

class ChatCommandAsset final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandAsset(ChatInput* input) : ChatCommandPlaceholder(input, 1) {}
};

class ChatCommandBrowser final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBrowser(ChatInput* input) : ChatCommandPlaceholder(input, 5) {}
};

class ChatCommandBSP final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBSP(ChatInput* input) : ChatCommandPlaceholder(input, 6) {}
};

class ChatCommandBug final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBug(ChatInput* input) : ChatCommandPlaceholder(input, 7) {}
};

class ChatCommandCalc final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandCalc(ChatInput* input) : ChatCommandPlaceholder(input, 8) {}
};

class ChatCommandBrannock final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBrannock(ChatInput* input) : ChatCommandPlaceholder(input, 12) {}
};

class ChatCommandClock final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandClock(ChatInput* input) : ChatCommandPlaceholder(input, 14) {}
};

class ChatCommandCountDown final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandCountDown(ChatInput* input) : ChatCommandPlaceholder(input, 16) {}
};

class ChatCommandDebug final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDebug(ChatInput* input) : ChatCommandPlaceholder(input, 18) {}
};

class ChatCommandDiscord final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDiscord(ChatInput* input) : ChatCommandPlaceholder(input, 19) {}
};

class ChatCommandDonate final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDonate(ChatInput* input) : ChatCommandPlaceholder(input, 21) {}
};

class ChatCommandExport final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandExport(ChatInput* input) : ChatCommandPlaceholder(input, 24) {}
};

class ChatCommandForum final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandForum(ChatInput* input) : ChatCommandPlaceholder(input, 29) {}
};

class ChatCommandFXAA final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandFXAA(ChatInput* input) : ChatCommandPlaceholder(input, 30) {}
};

class ChatCommandGoogle final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGoogle(ChatInput* input) : ChatCommandPlaceholder(input, 32) {}
};

class ChatCommandHTTP final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandHTTP(ChatInput* input) : ChatCommandPlaceholder(input, 38) {}
};

class ChatCommandModding final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandModding(ChatInput* input) : ChatCommandPlaceholder(input, 48) {}
};

class ChatCommandMusic final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandMusic(ChatInput* input) : ChatCommandPlaceholder(input, 49) {}
};

class ChatCommandReport final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandReport(ChatInput* input) : ChatCommandPlaceholder(input, 57) {}
};

class ChatCommandScreenshot final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandScreenshot(ChatInput* input) : ChatCommandPlaceholder(input, 62) {}

private:
    std::string text_; // the name of the last screenshot taken
};

class ChatCommandSuggest final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandSuggest(ChatInput* input) : ChatCommandPlaceholder(input, 66) {}
};

class ChatCommandSync final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandSync(ChatInput* input) : ChatCommandPlaceholder(input, 67) {}
};

class ChatCommandUpdate final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandUpdate(ChatInput* input) : ChatCommandPlaceholder(input, 68) {}
};

class ChatCommandVoice final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandVoice(ChatInput* input) : ChatCommandPlaceholder(input, 69) {}
};

class ChatCommandYoda final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandYoda(ChatInput* input) : ChatCommandPlaceholder(input, 71) {}
};

class ChatCommandYoutube final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandYoutube(ChatInput* input) : ChatCommandPlaceholder(input, 72) {}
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
