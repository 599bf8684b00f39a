/*
 * Checks how ChatInput splits a line into prefix, command, three parameters and message, and how
 * it reports a line it can't use. The parsing needs no world, hooks or recorder, so these tests do
 * without the chat fixture and use only its name helper. One table covers the fields, and two
 * plain tests cover joining the words again and the status texts.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using CVAClient::ChatInput;

namespace {

struct ParseRow {
    std::string line;
    char prefix;
    ChatInput::Status status;
    std::string command;
    std::string param1;
    std::string param2;
    std::string param3;
    std::string message;
};

// Gives failure messages a short readable row name; it has to share ParseRow's namespace to be
// found.
void PrintTo(const ParseRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class ChatInputParse : public ::testing::TestWithParam<ParseRow> {};

// Each single blank ends a word, so a doubled one gives an empty parameter: "/cmd  b c" has "" and
// then "b" and "c". After the third parameter the rest is the message, kept with its leading
// blank. A tab does not separate, and only the command's ASCII letters are lowered. The last row
// passes its length, 6, because the string would otherwise end at the zero byte.
const ParseRow parseRows[] = {
    {"", ' ', ChatInput::ErrorInvalidChar, "", "", "", "", ""},
    {"hello", 'h', ChatInput::ErrorInvalidChar, "", "", "", "", ""},
    {"/", '/', ChatInput::ErrorNoCommand, "", "", "", "", ""},
    {"!", '!', ChatInput::ErrorNoCommand, "", "", "", "", ""},
    {"/ x", '/', ChatInput::Ready, "", "x", "", "", ""},
    {"/HeLP Me", '/', ChatInput::Ready, "help", "Me", "", "", ""},
    {"/cmd  b c", '/', ChatInput::Ready, "cmd", "", "b", "c", ""},
    {"/cmd a b c  d", '/', ChatInput::Ready, "cmd", "a", "b", "c", " d"},
    {"/cmd a b c d e", '/', ChatInput::Ready, "cmd", "a", "b", "c", "d e"},
    {"/cmd ", '/', ChatInput::Ready, "cmd", "", "", "", ""},
    {"/cmd\tx y", '/', ChatInput::Ready, "cmd\tx", "y", "", "", ""},
    {"#\xC3\x84X%s y", '#', ChatInput::Ready, "\xC3\x84x%s", "y", "", "", ""},
    {std::string("$a\0b c", 6), '$', ChatInput::Ready, std::string("a\0b", 3), "c", "", "", ""},
};

} // namespace

TEST_P(ChatInputParse, FieldsOfTheLine)
{
    const ParseRow& row = GetParam();
    const ChatInput input(row.line);
    EXPECT_EQ(input.prefix(), row.prefix);
    EXPECT_EQ(input.status(), row.status);
    // The full line is kept even when its status is an error.
    EXPECT_EQ(input.raw(), row.line);
    EXPECT_EQ(input.command(), row.command);
    EXPECT_EQ(input.param1(), row.param1);
    EXPECT_EQ(input.param2(), row.param2);
    EXPECT_EQ(input.param3(), row.param3);
    EXPECT_EQ(input.message(), row.message);
}

INSTANTIATE_TEST_SUITE_P(ChatInput, ChatInputParse, ::testing::ValuesIn(parseRows));

TEST(ChatInput, JoinedFromKeepsEmptyWordsOutByTrimming)
{
    const ChatInput twoBlanks("/cmd  b c");
    // The number says how many parameters, counted from the last, go before the message. With "",
    // "b" and "c", 3 and 2 give the same text because the outer blanks are trimmed.
    EXPECT_EQ(twoBlanks.joinedFrom(3), "b c");
    EXPECT_EQ(twoBlanks.joinedFrom(2), "b c");
    EXPECT_EQ(twoBlanks.joinedFrom(1), "c");
    const ChatInput message("/cmd a b c  d");
    // With no parameters the message comes back untrimmed, and an out-of-range 7 acts like 0.
    EXPECT_EQ(message.joinedFrom(0), " d");
    EXPECT_EQ(message.joinedFrom(7), " d");
    // "a b c", a joining blank and the message " d" make the two blanks.
    EXPECT_EQ(message.joinedFrom(3), "a b c  d");
}

TEST(ChatInput, StatusTextsAndNames)
{
    EXPECT_EQ(ChatInput("hello").statusText(), "Invalid char_");
    EXPECT_EQ(ChatInput("/").statusText(), "Error: No Command");
    // An input built without a line has its own text, whereas an empty line counts as an invalid
    // character.
    EXPECT_EQ(ChatInput().statusText(), "Empty input");
    EXPECT_EQ(ChatInput().prefix(), ' ');
    // 9 is no status, so both functions must have a fallback.
    EXPECT_EQ(ChatInput::statusText(static_cast<ChatInput::Status>(9)), "Unknown status");
    EXPECT_EQ(ChatInput::statusName(static_cast<ChatInput::Status>(9)), "Unknown");
    EXPECT_EQ(ChatInput::statusName(ChatInput::ErrorInvalidChar), "ErrorInvalidChar");
}
