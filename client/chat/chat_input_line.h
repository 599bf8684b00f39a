#pragma once
// The older interface's one-line chat input: a 200-byte line. Typing stops
// at 199 characters; a paste may fill all 200 bytes, and then the line has no
// terminator, so every reader stops at 200 bytes. The cursor (0..200, at the
// end of typed text), eight history
// rows (row 7 the newest), the history index the arrow keys copy from next,
// the input state (0 closed, 1..5 open; the HUD sets and reads the other
// values) and chat_typing (1 while the line has the keyboard).
//
// handle_input_char is the editor: every typed character, and every
// character of an item reference an item slot inserts, is fed to it. Return
// turns bracketed item names into item links, stores the line in the
// history ('%' becomes a blank) and runs it through ChatFactory::execute;
// Backspace deletes one character, or a whole bracketed reference. Main
// thread only.

#include <array>
#include <string>

namespace CVAClient {

inline constexpr int chatLineSize = 200;
// The characters typing may put in the line; a paste goes up to chatLineSize.
inline constexpr int chatLineMaxLength = chatLineSize - 1;
inline constexpr int chatHistoryRows = 8;

struct ChatInputLine {
    std::array<char, chatLineSize> line{};
    int cursor = 0;
    std::array<std::array<char, chatLineSize>, chatHistoryRows> history{};
    int historyIndex = chatHistoryRows - 1;
    int inputState = 0;
};

// The one input line the HUD draws and the window procedure edits.
ChatInputLine& chatInputLine();

} // namespace CVAClient

// 1 while the input line has the keyboard; 0 otherwise.
extern int chat_typing;

// One byte of input: 13 Return, 8 Backspace, 32..126 printable; every other
// byte is ignored.
void handle_input_char(unsigned char character);

// Zeroes the line's 200 bytes and puts the cursor at 0.
void chatInputClear();
// The line's text: up to its first zero byte, or all 200 bytes of a full line.
std::string chatInputText();
// The connection's reset of the chat: the line as chatInputClear does, and
// the chat text panel's cells (client/chat/chat_panel.h) to zero in the
// palette's near-black (10, 10, 10).
void clearChatText();
// chat_typing > 0.
bool isChatLineOpen();
