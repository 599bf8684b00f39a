#pragma once
// The chat dispatcher: runs one chat input line.

#include <string>

namespace CVAClient::ChatFactory {

// Runs one line as if the player had typed it: a client command, "!" help, or
// a line for the server. For now the line is accepted and nothing more.
void execute(const std::string& line);

} // namespace CVAClient::ChatFactory
