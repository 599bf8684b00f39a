#include "client/chat/chat_input_line.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_panel.h"

#include <algorithm>
#include <cstring>
#include <string>

int chat_typing = 0;

namespace CVAClient {

ChatInputLine& chatInputLine()
{
    static ChatInputLine state;
    return state;
}

} // namespace CVAClient

namespace {

using CVAClient::chatLineMaxLength;
using CVAClient::chatLineSize;
using Line = std::array<char, chatLineSize>;

// Lines that carry a password the server's own help asks for: run, never
// kept in the history, where the password would stay in the clear for the
// arrow keys to bring back onto the screen.
bool holdsSecret(const std::string& text)
{
    const CVAClient::ChatInput input(text);
    return input.command() == "changepassword" || input.command() == "changeclass";
}

// "[name]" becomes "[&iname]"; a bracket that opens a tag ("[&") stays, and
// so does a '[' without a later ']'. Only "[&" marks a tag: also skipping a
// bracket whose second character is 'i' would leave every name with an 'i'
// there ("[Missile Pod]", "[Wide Beam]") as plain text, never a link.
// A line that got a link is cut to its 199 characters; one without keeps
// all its bytes (a full pasted line has 200).
void makeItemLinks(Line& line)
{
    bool linked = false;
    const int last = chatLineMaxLength - 1; // 198
    for (int i = 0; i <= last; ++i) {
        if (line[static_cast<std::size_t>(i)] != '[' || line[static_cast<std::size_t>(i + 1)] == '&')
            continue;
        int close = -1;
        for (int j = i + 1; j <= last && line[static_cast<std::size_t>(j)] != '\0'; ++j) {
            if (line[static_cast<std::size_t>(j)] == ']') {
                close = j;
                break;
            }
        }
        if (close < 0)
            continue;
        linked = true;
        for (int k = last; k >= i + 3; --k)
            line[static_cast<std::size_t>(k)] = line[static_cast<std::size_t>(k - 2)];
        if (i + 1 <= last)
            line[static_cast<std::size_t>(i + 1)] = '&';
        if (i + 2 <= last)
            line[static_cast<std::size_t>(i + 2)] = 'i';
        i = close + 2;
    }
    if (linked)
        line[chatLineMaxLength] = '\0';
}

void pressReturn()
{
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    chat_typing = 0;
    if (input.line[0] == '\0') {
        if (input.inputState >= 1 && input.inputState <= 3)
            input.inputState = 4;
        chatInputClear();
        return;
    }
    makeItemLinks(input.line);
    std::replace(input.line.begin(), input.line.end(), '%', ' ');
    const std::string text = chatInputText();
    if (!holdsSecret(text)) {
        std::rotate(input.history.begin(), input.history.begin() + 1, input.history.end());
        input.history.back() = input.line;
    }
    input.historyIndex = CVAClient::chatHistoryRows - 1;
    CVAClient::ChatFactory::execute(text);
    input.inputState = 4;
    chatInputClear();
}

// Removes the bytes [from, to] and closes the gap; the tail fills with zeros.
void removeRange(Line& line, int from, int to)
{
    const auto begin = line.begin() + from;
    const auto end = line.begin() + to + 1;
    std::fill(std::move(end, line.end(), begin), line.end(), '\0');
}

void pressBackspace()
{
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    input.cursor = std::max(0, input.cursor - 1);
    const int cursor = input.cursor;
    if (input.line[static_cast<std::size_t>(cursor)] != ']') {
        removeRange(input.line, cursor, cursor);
        return;
    }
    int open = cursor - 1;
    while (open >= 0 && input.line[static_cast<std::size_t>(open)] != '[')
        --open;
    if (open < 0) {
        removeRange(input.line, 0, cursor);
        input.cursor = 0;
        return;
    }
    removeRange(input.line, open + 1, cursor);
    input.line[static_cast<std::size_t>(open)] = ' ';
    input.cursor = open;
}

void typeCharacter(char character)
{
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    if (input.cursor >= chatLineMaxLength)
        return;
    input.line[static_cast<std::size_t>(input.cursor)] = character;
    input.cursor = std::min(input.cursor + 1, chatLineMaxLength);
    if (input.inputState == 0 || input.inputState == 5)
        input.inputState = 1;
    else if (input.inputState == 4)
        input.inputState = 2;
}

} // namespace

void handle_input_char(unsigned char character)
{
    if (character == 13)
        pressReturn();
    else if (character == 8)
        pressBackspace();
    else if (character >= 32 && character <= 126)
        typeCharacter(static_cast<char>(character));
}

void chatInputClear()
{
    CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    input.line.fill('\0');
    input.cursor = 0;
}

std::string chatInputText()
{
    const CVAClient::ChatInputLine& input = CVAClient::chatInputLine();
    return std::string(input.line.begin(), std::find(input.line.begin(), input.line.end(), '\0'));
}

void clearChatText()
{
    chatInputClear();
    chat_panel_text.fill('\0');
    chat_panel_colors.fill(sf::Color(10, 10, 10));
}

bool isChatLineOpen()
{
    return chat_typing > 0;
}
