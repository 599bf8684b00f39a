/*
 * Gives unfinished commands a working shell: names, prefixes and the threaded choice come from the
 * table row at index_, while the sample command returns fixed values.
 */
#include "client/chat/chat_placeholders.h"

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"

namespace CVAClient {

ChatCommandPlaceholder::ChatCommandPlaceholder(ChatInput* input, int index) : ChatCommand(input), index_(index)
{
}

std::vector<std::string> ChatCommandPlaceholder::names() const
{
    // The row pointer is used unchecked, so index_ must name an existing row.
    return chatCommandRow(index_)->names;
}

std::vector<char> ChatCommandPlaceholder::prefixes() const
{
    return chatCommandRow(index_)->prefixes;
}

void ChatCommandPlaceholder::execute()
{
    // A threaded row starts its thread and prints no notice here.
    if (chatCommandRow(index_)->threaded) {
        runThreaded();
        return;
    }
    // Prefix '/' and word "gui" give "Command '/gui' is not implemented yet!".
    chatPrintError("Command '%c%s' is not implemented yet!", input_->prefix(), input_->command().c_str());
}

std::vector<std::string> ChatCommandPlaceholder::help() const
{
    return {};
}

std::vector<std::string> ChatCommandXXX::names() const
{
    return {"xxx"};
}

std::vector<char> ChatCommandXXX::prefixes() const
{
    return {'/'};
}

void ChatCommandXXX::execute()
{
    chatPrintInfo("Sample output of command XXX!");
}

std::vector<std::string> ChatCommandXXX::help() const
{
    return {"'%s A B C' sample help for command '%s' with param 'A', 'B' and 'C'."};
}

} // namespace CVAClient
