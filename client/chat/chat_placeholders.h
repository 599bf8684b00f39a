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

class ChatCommandAttack final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandAttack(ChatInput* input) : ChatCommandPlaceholder(input, 2) {}
};

class ChatCommandBookmark final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBookmark(ChatInput* input) : ChatCommandPlaceholder(input, 3) {}
};

class ChatCommandBreak final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBreak(ChatInput* input) : ChatCommandPlaceholder(input, 4) {}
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

class ChatCommandCalcWeapon final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandCalcWeapon(ChatInput* input) : ChatCommandPlaceholder(input, 9) {}
};

class ChatCommandChan final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandChan(ChatInput* input) : ChatCommandPlaceholder(input, 10) {}
};

class ChatCommandBrannock final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandBrannock(ChatInput* input) : ChatCommandPlaceholder(input, 12) {}
};

class ChatCommandClientLog final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandClientLog(ChatInput* input) : ChatCommandPlaceholder(input, 13) {}
};

class ChatCommandClock final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandClock(ChatInput* input) : ChatCommandPlaceholder(input, 14) {}
};

class ChatCommandComputer final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandComputer(ChatInput* input) : ChatCommandPlaceholder(input, 15) {}
};

class ChatCommandCountDown final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandCountDown(ChatInput* input) : ChatCommandPlaceholder(input, 16) {}
};

class ChatCommandDamageText final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDamageText(ChatInput* input) : ChatCommandPlaceholder(input, 17) {}
};

class ChatCommandDebug final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDebug(ChatInput* input) : ChatCommandPlaceholder(input, 18) {}
};

class ChatCommandDiscord final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDiscord(ChatInput* input) : ChatCommandPlaceholder(input, 19) {}
};

class ChatCommandDistress final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDistress(ChatInput* input) : ChatCommandPlaceholder(input, 20) {}
};

class ChatCommandDonate final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandDonate(ChatInput* input) : ChatCommandPlaceholder(input, 21) {}
};

class ChatCommandEditor final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandEditor(ChatInput* input) : ChatCommandPlaceholder(input, 22) {}
};

class ChatCommandExit final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandExit(ChatInput* input) : ChatCommandPlaceholder(input, 23) {}
};

class ChatCommandExport final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandExport(ChatInput* input) : ChatCommandPlaceholder(input, 24) {}
};

class ChatCommandFabricate final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandFabricate(ChatInput* input) : ChatCommandPlaceholder(input, 25) {}
};

class ChatCommandFlyingDamage final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandFlyingDamage(ChatInput* input) : ChatCommandPlaceholder(input, 27) {}
};

class ChatCommandFollow final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandFollow(ChatInput* input) : ChatCommandPlaceholder(input, 28) {}
};

class ChatCommandForum final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandForum(ChatInput* input) : ChatCommandPlaceholder(input, 29) {}
};

class ChatCommandFXAA final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandFXAA(ChatInput* input) : ChatCommandPlaceholder(input, 30) {}
};

class ChatCommandGame final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGame(ChatInput* input) : ChatCommandPlaceholder(input, 31) {}
};

class ChatCommandGoogle final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGoogle(ChatInput* input) : ChatCommandPlaceholder(input, 32) {}
};

class ChatCommandGoto final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGoto(ChatInput* input) : ChatCommandPlaceholder(input, 33) {}
};

class ChatCommandGroup final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGroup(ChatInput* input) : ChatCommandPlaceholder(input, 34) {}
};

class ChatCommandGui final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandGui(ChatInput* input) : ChatCommandPlaceholder(input, 35) {}
};

class ChatCommandHelpTips final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandHelpTips(ChatInput* input) : ChatCommandPlaceholder(input, 37) {}
};

class ChatCommandHTTP final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandHTTP(ChatInput* input) : ChatCommandPlaceholder(input, 38) {}
};

class ChatCommandHyperspace final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandHyperspace(ChatInput* input) : ChatCommandPlaceholder(input, 39) {}
};

class ChatCommandInventory final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandInventory(ChatInput* input) : ChatCommandPlaceholder(input, 41) {}
};

class ChatCommandItem final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandItem(ChatInput* input) : ChatCommandPlaceholder(input, 42) {}
};

class ChatCommandLauncher final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandLauncher(ChatInput* input) : ChatCommandPlaceholder(input, 43) {}
};

class ChatCommandLevel final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandLevel(ChatInput* input) : ChatCommandPlaceholder(input, 44) {}
};

class ChatCommandLocker final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandLocker(ChatInput* input) : ChatCommandPlaceholder(input, 45) {}
};

class ChatCommandLoot final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandLoot(ChatInput* input) : ChatCommandPlaceholder(input, 46) {}
};

class ChatCommandMap final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandMap(ChatInput* input) : ChatCommandPlaceholder(input, 47) {}
};

class ChatCommandModding final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandModding(ChatInput* input) : ChatCommandPlaceholder(input, 48) {}
};

class ChatCommandMusic final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandMusic(ChatInput* input) : ChatCommandPlaceholder(input, 49) {}
};

class ChatCommandNavigate final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandNavigate(ChatInput* input) : ChatCommandPlaceholder(input, 50) {}
};

class ChatCommandNext final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandNext(ChatInput* input) : ChatCommandPlaceholder(input, 51) {}
};

class ChatCommandOptions final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandOptions(ChatInput* input) : ChatCommandPlaceholder(input, 52) {}
};

class ChatCommandPosition final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandPosition(ChatInput* input) : ChatCommandPlaceholder(input, 53) {}
};

class ChatCommandPow final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandPow(ChatInput* input) : ChatCommandPlaceholder(input, 54) {}
};

class ChatCommandQuickTarget final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandQuickTarget(ChatInput* input) : ChatCommandPlaceholder(input, 55) {}
};

class ChatCommandQuickReference final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandQuickReference(ChatInput* input) : ChatCommandPlaceholder(input, 56) {}
};

class ChatCommandReport final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandReport(ChatInput* input) : ChatCommandPlaceholder(input, 57) {}
};

class ChatCommandRequest final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandRequest(ChatInput* input) : ChatCommandPlaceholder(input, 58) {}
};

class ChatCommandRest final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandRest(ChatInput* input) : ChatCommandPlaceholder(input, 59) {}
};

class ChatCommandRestart final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandRestart(ChatInput* input) : ChatCommandPlaceholder(input, 60) {}
};

class ChatCommandSaveConfig final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandSaveConfig(ChatInput* input) : ChatCommandPlaceholder(input, 61) {}
};

class ChatCommandScreenshot final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandScreenshot(ChatInput* input) : ChatCommandPlaceholder(input, 62) {}

private:
    std::string text_; // the name of the last screenshot taken
};

class ChatCommandShipDetection final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandShipDetection(ChatInput* input) : ChatCommandPlaceholder(input, 63) {}
};

class ChatCommandShop final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandShop(ChatInput* input) : ChatCommandPlaceholder(input, 64) {}
};

class ChatCommandStars final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandStars(ChatInput* input) : ChatCommandPlaceholder(input, 65) {}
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

class ChatCommandWizMap final : public ChatCommandPlaceholder {
public:
    explicit ChatCommandWizMap(ChatInput* input) : ChatCommandPlaceholder(input, 70) {}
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
