/*
 * Turns one chat line into a command object, a message to the server or an error, and keeps the
 * command objects until their work is over. A line becomes a ChatInput, which dispatch lends to
 * one freshly built candidate after another until one matches; that candidate then owns the input,
 * runs and joins the live list. The list holds raw pointers, so cleanup has to run for anything to
 * be deleted: execute does this before each line it parses, and destroy repeats it at shutdown.
 */
#include "client/chat/chat_factory.h"

#include "client/chat/chat_command.h"
#include "client/chat/chat_client_commands.h"
#include "client/chat/chat_command_table.h"
#include "client/chat/chat_debug_commands.h"
#include "client/chat/chat_export_commands.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_help.h"
#include "client/chat/chat_ignore.h"
#include "client/chat/chat_link_commands.h"
#include "client/chat/chat_navigation.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/chat/chat_server_actions.h"
#include "client/chat/chat_system_commands.h"
#include "client/chat/chat_toggles.h"
#include "client/chat/chat_web_commands.h"
#include "client/chat/chat_weapon_calc.h"
#include "client/chat/chat_window_commands.h"
#include "client/chat/level_table.h"
#include "platform/message_box.h"
#include "trellum/format.h"

#include <array>
#include <chrono>
#include <thread>

namespace CVAClient::ChatFactory {

namespace {

using Maker = ChatCommand* (*)(ChatInput*);

// Wraps a constructor in a plain function, because the table needs function pointers of one type;
// a class fits only if it can be built from a ChatInput pointer.
template <class Command> ChatCommand* make(ChatInput* input)
{
    return new Command(input);
}

// The classes by factory index; the rows of chat_command_table.cpp follow
// the same order.
const std::array<Maker, commandCount> makers = {
    &make<ChatCommandAbout>,
    &make<ChatCommandAsset>,
    &make<ChatCommandAttack>,
    &make<ChatCommandBookmark>,
    &make<ChatCommandBreak>,
    &make<ChatCommandBrowser>,
    &make<ChatCommandBSP>,
    &make<ChatCommandBug>,
    &make<ChatCommandCalc>,
    &make<ChatCommandCalcWeapon>,
    &make<ChatCommandChan>,
    &make<ChatCommandChatFilter>,
    &make<ChatCommandBrannock>,
    &make<ChatCommandClientLog>,
    &make<ChatCommandClock>,
    &make<ChatCommandComputer>,
    &make<ChatCommandCountDown>,
    &make<ChatCommandDamageText>,
    &make<ChatCommandDebug>,
    &make<ChatCommandDiscord>,
    &make<ChatCommandDistress>,
    &make<ChatCommandDonate>,
    &make<ChatCommandEditor>,
    &make<ChatCommandExit>,
    &make<ChatCommandExport>,
    &make<ChatCommandFabricate>,
    &make<ChatCommandFilter>,
    &make<ChatCommandFlyingDamage>,
    &make<ChatCommandFollow>,
    &make<ChatCommandForum>,
    &make<ChatCommandFXAA>,
    &make<ChatCommandGame>,
    &make<ChatCommandGoogle>,
    &make<ChatCommandGoto>,
    &make<ChatCommandGroup>,
    &make<ChatCommandGui>,
    &make<ChatCommandHelp>,
    &make<ChatCommandHelpTips>,
    &make<ChatCommandHTTP>,
    &make<ChatCommandHyperspace>,
    &make<ChatCommandIgnore>,
    &make<ChatCommandInventory>,
    &make<ChatCommandItem>,
    &make<ChatCommandLauncher>,
    &make<ChatCommandLevel>,
    &make<ChatCommandLocker>,
    &make<ChatCommandLoot>,
    &make<ChatCommandMap>,
    &make<ChatCommandModding>,
    &make<ChatCommandMusic>,
    &make<ChatCommandNavigate>,
    &make<ChatCommandNext>,
    &make<ChatCommandOptions>,
    &make<ChatCommandPosition>,
    &make<ChatCommandPow>,
    &make<ChatCommandQuickTarget>,
    &make<ChatCommandQuickReference>,
    &make<ChatCommandReport>,
    &make<ChatCommandRequest>,
    &make<ChatCommandRest>,
    &make<ChatCommandRestart>,
    &make<ChatCommandSaveConfig>,
    &make<ChatCommandScreenshot>,
    &make<ChatCommandShipDetection>,
    &make<ChatCommandShop>,
    &make<ChatCommandStars>,
    &make<ChatCommandSuggest>,
    &make<ChatCommandSync>,
    &make<ChatCommandUpdate>,
    &make<ChatCommandVoice>,
    &make<ChatCommandWizMap>,
    &make<ChatCommandYoda>,
    &make<ChatCommandYoutube>,
};

// The live command list; it owns its commands.
std::vector<ChatCommand*>& live()
{
    // The vector's own destructor would free the pointers' storage but not the commands, which is
    // why destroy has to empty it first.
    static std::vector<ChatCommand*> list;
    return list;
}

// Tries the table on a Ready line; true when a command took it.
bool dispatch(ChatInput* input, ChatOrigin origin)
{
    // The lowest matching index wins, so the order of the table also decides which of two commands
    // that accept the same line gets it.
    for (int index = 0; index < commandCount; ++index) {
        ChatCommand* command = create(input, index);
        if (!command->matches()) {
            // The candidate owns the input by now; without this release, deleting it would take
            // away the input that the next candidate and execute still need.
            command->releaseInput();
            delete command;
            continue;
        }
        // A line built from server text (an action name, a psion's name) is
        // refused the client's own commands that the table does not clear
        // for it: otherwise the server's text would steer the client, open a
        // browser at an address it chose, quit it or change its settings.
        if (origin == ChatOrigin::Server && !chatCommandRow(index)->fromServerText) {
            // Printed before the delete, since the prefix and name are read from the input that
            // goes with the command. Returning true afterwards keeps the refused line from being
            // sent to the server.
            chatPrintError("The command '%c%s' cannot be run from a server text!", input->prefix(),
                           input->command().c_str());
            delete command;
            return true;
        }
        // The command joins the list only after it has run. If it enters execute again, the nested
        // cleanup cannot find it and so cannot delete it while it is still running.
        command->execute();
        live().push_back(command);
        return true;
    }
    return false;
}

} // namespace

namespace {
ExecuteHook executeHook;
} // namespace

void setExecuteHookForTesting(ExecuteHook hook) { executeHook = std::move(hook); }

void execute(const std::string& typed, ChatOrigin origin)
{
    if (executeHook) {
        // Calls a copy, so a hook that replaces or clears executeHook does not destroy the
        // function being run.
        const ExecuteHook hook = executeHook;
        hook(typed, origin);
        return;
    }
    const std::string line = typed; // the caller's text may belong to a command cleanup deletes
    chatPump();
    cleanup();
    auto* input = new ChatInput(line);
    if (input->status() == ChatInput::Ready && input->prefix() == '!') {
        chatSend("/t HELP " + input->raw());
        delete input;
        return;
    }
    // True means a command has taken the input, or was deleted along with it, so it must not be
    // touched here. On false every candidate has released it, or it was never offered because it
    // was not Ready, and it is deleted below.
    if (input->status() == ChatInput::Ready && dispatch(input, origin))
        return;
    delete input;
    chatSend(line);
}

ChatCommand* create(ChatInput* input, int index)
{
    if (index < 0 || index >= commandCount)
        return nullptr;
    return makers[static_cast<std::size_t>(index)](input);
}

std::size_t add(ChatCommand* command)
{
    if (command)
        live().push_back(command);
    return live().size();
}

std::size_t cleanup()
{
    // Take the list out first: a destructor never reaches back into it.
    std::vector<ChatCommand*> old;
    old.swap(live());
    std::vector<ChatCommand*> kept;
    // A command is kept only while it is threaded, holds a thread and the shared running flag is
    // up; all others are deleted here.
    for (ChatCommand* command : old) {
        if (command->threaded() && command->thread() && chatThreadRunning.load())
            kept.push_back(command);
        else
            delete command; // joins a finished thread first
    }
    // Commands added while this ran (none today) stay behind the kept ones.
    kept.insert(kept.end(), live().begin(), live().end());
    live().swap(kept);
    return live().size();
}

int destroy(int attempts, int delayMs)
{
    chatPump();
    std::size_t left = cleanup();
    if (left == 0)
        return 0;
    int attempt = 1;
    chatPump();
    left = cleanup();
    // With attempts 3 and delayMs 100, the two passes above are followed by two more, each after a
    // 100 ms sleep, and then the box appears. With attempts 0 or less there is no limit, and the
    // loop runs until the list is empty.
    while (left > 0) {
        if (attempts > 0 && attempt >= attempts) {
            platform::MessageBoxRequest box;
            box.caption = "Error";
            box.text = Trellum::format("Failed to remove %u buffered chat commands from memory!",
                                       static_cast<unsigned>(left));
            box.icon = platform::MessageBoxIcon::Error;
            box.buttons = platform::MessageBoxButtons::Ok;
            platform::showMessageBox(box);
            return static_cast<int>(left);
        }
        ++attempt;
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        chatPump();
        left = cleanup();
    }
    return 0;
}

std::vector<const ChatCommand*> liveCommandsForTesting()
{
    // Copies the pointers only; they dangle once a later cleanup deletes their commands.
    return {live().begin(), live().end()};
}

} // namespace CVAClient::ChatFactory
