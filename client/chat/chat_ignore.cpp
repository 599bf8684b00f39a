/*
 * Carries out the ignore command: the first parameter selects add, remove or list, the second is
 * the name, and the list itself is kept by Configurator. Adding and removing pass the name through
 * the same normalization, so the typed case does not matter between them.
 */
#include "client/chat/chat_ignore.h"

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/config/dynamic_groups.h"
#include "trellum/text.h"

namespace CVAClient {

namespace {

constexpr int ignoreIndex = 40;

void addName(const std::string& typed)
{
    // Normalizing comes before the empty test so that a name of blanks is refused too. Two blanks
    // after "add" also end here, because they make param2 empty and push the name into param3.
    const std::string name = normalizeIgnoreName(typed);
    if (name.empty()) {
        chatPrint("No name specified, that can be added to ignore list!", ChatColor::Red);
        return;
    }
    if (!Configurator::addIgnore(name)) {
        chatPrintError("Failed to add '%s' to your ignore list!", name.c_str());
        return;
    }
    chatPrintSuccess("'%s' has been added to your ignore list.", name.c_str());
}

void removeName(const std::string& typed)
{
    const std::string name = normalizeIgnoreName(typed);
    if (name.empty()) {
        chatPrint("No name specified, that can be removed from ignore list!", ChatColor::Red);
        return;
    }
    if (!Configurator::removeIgnore(name)) {
        chatPrintError("Failed to remove '%s' in your ignore list!", name.c_str());
        return;
    }
    chatPrintSuccess("'%s' has been removed from your ignore list.", name.c_str());
}

void listNames()
{
    const std::vector<std::string> names = Configurator::ignoreList();
    if (names.empty()) {
        chatPrint("You are not ignoring anyone!", ChatColor::Yellow);
        return;
    }
    // The second number is the count of slots, so the line shows how full the list is.
    chatPrintWarning("You are ignoring %u of %u characters:", static_cast<unsigned>(names.size()),
                     static_cast<unsigned>(Configurator::ignoreSlots().size()));
    for (const std::string& name : names)
        chatPrint(name, ChatColor::Yellow);
}

} // namespace

std::string normalizeIgnoreName(const std::string& name)
{
    return Trellum::capitalize(Trellum::toLower(Trellum::trim(name)));
}

std::vector<std::string> ChatCommandIgnore::names() const
{
    return chatCommandRow(ignoreIndex)->names;
}

std::vector<char> ChatCommandIgnore::prefixes() const
{
    return chatCommandRow(ignoreIndex)->prefixes;
}

std::vector<std::string> ChatCommandIgnore::help() const
{
    return {
        "'%s' shows this help.",
        "'%s add name' adds name to the ignore list.",
        "'%s remove name' removes name from the ignore list.",
        "'%s list' lists all ignored players.",
    };
}

void ChatCommandIgnore::execute()
{
    const std::string action = Trellum::trim(Trellum::toLower(input_->param1()));
    // The command word is already lower-cased by ChatInput and can be compared directly. Both old
    // words return before the action is looked at, so "/unignore add bob" changes nothing.
    if (input_->command() == "listignore") {
        chatPrint("The command '/listignore' is no longer supported! Use our '/ignore list' instead!", ChatColor::Red);
        return;
    }
    if (input_->command() == "unignore") {
        chatPrint("The command '/unignore' is no longer supported! Use our '/ignore remove name' instead!",
                  ChatColor::Red);
        return;
    }
    // A missing or unknown action falls through to the help, so a bare "/ignore" prints the four
    // lines with "%s" replaced by "/ignore".
    if (action == "add")
        addName(input_->param2());
    else if (action == "remove")
        removeName(input_->param2());
    else if (action == "list")
        listNames();
    else
        chatPrintCommandHelp(input_->prefix(), input_->command(), this);
}

} // namespace CVAClient
