/*
 * Answers "/xxx" with one fixed line and reads no parameters; the name is lower case and matching
 * is byte for byte, so "/XXX" does not match.
 */
#include "client/chat/chat_command_sample.h"

#include "client/chat/chat_output.h"

namespace CVAClient {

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
