#pragma once
// The dispatcher of typed lines and the live list of command objects.
//
// execute parses a line, sends lines that are no local command to the
// server unchanged (a Ready '!' line as "/t HELP " + the line), and offers
// the rest to the 73 commands of the factory table in index order; the first
// that matches runs once and joins the live list, which owns it until
// cleanup finds it finished. Lines built from server text run only the
// commands that are safe for them.
//
// Main thread only. execute may be entered again from inside a command, so
// no reference into the live list is held across a call to a command.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class ChatCommand;
class ChatInput;

// Where a line comes from: typed by the player (or the player's buttons),
// or built from text the server chose (action names, planet options).
enum class ChatOrigin { Player, Server };

namespace ChatFactory {

inline constexpr int commandCount = 73;

// Runs one line. Pumps the worker output and cleans up first.
void execute(const std::string& line, ChatOrigin origin = ChatOrigin::Player);
// While a hook is set, execute hands each line to it and runs nothing (a
// seam for tests); an empty function restores running.
using ExecuteHook = std::function<void(const std::string&, ChatOrigin)>;
void setExecuteHookForTesting(ExecuteHook hook);
// A new command of the table's class at the index, owning the input, with
// no thread; null (the input stays with the caller) outside 0..72.
ChatCommand* create(ChatInput* input, int index);
// Appends a command made outside execute; null is ignored. The list's size.
std::size_t add(ChatCommand* command);
// Deletes the finished commands (joining their threads); the number left.
std::size_t cleanup();
// Empties the list at exit, retrying cleanup: see the source for the rounds.
// 0 on success, else the number left after the message box.
int destroy(int attempts, int delayMs);

// The live list, for tests and diagnostics.
std::vector<const ChatCommand*> liveCommandsForTesting();

} // namespace ChatFactory
} // namespace CVAClient
