/*
 * Feeds single bytes to handle_input_char and checks the edited line, the cursor, the input state,
 * the history and what is sent. The line and its history are global, so the helpers are static and
 * the fixture's reset gives each test a fresh state. Return (13) turns bracketed words into links,
 * sends the result, stores it in the history unless it is a password line, and clears the line. A
 * typed line holds 199 characters and a zero byte, which decides how long links are cut.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_input_line.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <ostream>

using CVAClient::chatInputLine;

namespace {

class ChatInputLineTest : public chattest::ChatTest {
protected:
    static void type(const std::string& text)
    {
        // The cast keeps bytes above 127 from turning negative where char is signed.
        for (char c : text)
            handle_input_char(static_cast<unsigned char>(c));
    }
    // Does not wait for the worker as run() does; the tests read recorder.sent() directly
    // afterwards.
    static void send(const std::string& text)
    {
        type(text);
        handle_input_char(13);
    }
    // Up to the first zero byte, or all 200 bytes of a full line.
    static std::string text(const std::array<char, CVAClient::chatLineSize>& bytes)
    {
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    }
    static std::string line() { return text(chatInputLine().line); }
    // Row 0 is the oldest line and row 7 the newest.
    static std::string row(int index) { return text(chatInputLine().history[static_cast<std::size_t>(index)]); }
};


struct LinkRow {
    std::string typed;
    std::string sent;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// LinkRow.
void PrintTo(const LinkRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.typed);
}

class ChatInputLineLinks : public ChatInputLineTest, public ::testing::WithParamInterface<LinkRow> {};

// A closed pair of brackets gets "&i" after its '[', so "[Laser]" grows from 7 to 9 characters. A
// pair that already has the mark and a '[' without an end stay as typed, and '%' becomes a blank.
const LinkRow linkRows[] = {
    {"[Laser]", "[&iLaser]"},
    {"[Missile Pod]", "[&iMissile Pod]"},
    {"[&i12]", "[&i12]"},
    {"a [x] b [y", "a [&ix] b [y"},
    {"[a][b]", "[&ia][&ib]"},
    {"50%", "50 "},
};

} // namespace

TEST_P(ChatInputLineLinks, ReturnSendsTheLine)
{
    send(GetParam().typed);
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{GetParam().sent});
    // The history keeps the line as it was sent, with its link marks, not as it was typed.
    EXPECT_EQ(row(7), GetParam().sent);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(chatInputLine().cursor, 0);
    EXPECT_EQ(chatInputLine().inputState, 4);
}

INSTANTIATE_TEST_SUITE_P(ChatInputLine, ChatInputLineLinks, ::testing::ValuesIn(linkRows));

TEST_F(ChatInputLineTest, HistoryKeepsTheLastEight)
{
    // The ninth line pushes out "line1" and the others move up one row, so the index of the newest
    // stays 7.
    for (int i = 1; i <= 9; ++i)
        send("line" + std::to_string(i));
    EXPECT_EQ(row(0), "line2");
    EXPECT_EQ(row(7), "line9");
    EXPECT_EQ(chatInputLine().historyIndex, 7);
}

TEST_F(ChatInputLineTest, PasswordLinesAreRunButNotKept)
{
    send("/changepassword old new new");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/changepassword old new new"});
    // The newest row is still empty, so the password cannot be called back from the history.
    EXPECT_EQ(row(7), "");
}

TEST_F(ChatInputLineTest, BackspaceRemovesAWholeReference)
{
    type("ab[Laser]");
    // The cursor stands behind ']', so the whole reference goes, back to the '[' at index 2. A
    // blank is left there with the cursor on it, and the next character typed replaces it.
    // Removing the plain 'c' afterwards leaves no blank.
    handle_input_char(8);
    EXPECT_EQ(line(), "ab ");
    EXPECT_EQ(chatInputLine().cursor, 2);
    type("c");
    EXPECT_EQ(line(), "abc");
    handle_input_char(8);
    EXPECT_EQ(line(), "ab");
}

TEST_F(ChatInputLineTest, BackspaceEdges)
{
    handle_input_char(8); // empty line, cursor 0
    EXPECT_EQ(chatInputLine().cursor, 0);
    type("ab]");
    handle_input_char(8); // no '[' before: back to the start
    EXPECT_EQ(line(), "");
    EXPECT_EQ(chatInputLine().cursor, 0);
}

TEST_F(ChatInputLineTest, LineHoldsAtMost199Characters)
{
    type(std::string(300, 'x'));
    EXPECT_EQ(line(), std::string(199, 'x'));
    EXPECT_EQ(chatInputLine().cursor, 199);
    EXPECT_EQ(chatInputLine().line[199], '\0');
}

TEST_F(ChatInputLineTest, LinkNearTheEndDropsTheTailAndStaysTerminated)
{
    // 196 + 3 characters fill the line exactly. The mark needs two more, so the text is cut after
    // 199: 196 plus "[&i", which drops "x]".
    type(std::string(196, 'y') + "[x]");
    handle_input_char(13);
    ASSERT_EQ(recorder.sent().size(), 1u);
    EXPECT_EQ(recorder.sent()[0], std::string(196, 'y') + "[&i");
}

// A pasted line may fill all 200 bytes without a terminator: Return sends
// every byte, and a link made in it cuts the line to its 199 characters.
TEST_F(ChatInputLineTest, AFullLineIsSentWholeUnlessALinkLengthensIt)
{
    struct Row {
        std::string line;
        std::string sent;
    };
    const std::string tail(197, 't');
    // The first row has no link and keeps all 200 bytes. In the second, "[x]" grows to five
    // characters, leaving 194 of the 199 for the tail.
    for (const Row& full : {Row{std::string(200, 'f'), std::string(200, 'f')},
                            Row{"[x]" + tail, "[&ix]" + tail.substr(0, 194)}}) {
        ASSERT_EQ(full.line.size(), 200u);
        // Typing stops at 199 characters, so the full line is copied in directly and the cursor
        // set by hand.
        std::memcpy(chatInputLine().line.data(), full.line.data(), 200);
        chatInputLine().cursor = 200;
        handle_input_char(13);
        ASSERT_EQ(recorder.sent().size(), 1u);
        EXPECT_EQ(recorder.sent().back(), full.sent);
        EXPECT_EQ(row(7), full.sent);
        EXPECT_EQ(line(), "");
        // Without this the second row would find two sent lines and fail its count.
        recorder.clear();
    }
}

TEST_F(ChatInputLineTest, EmptyReturnAndIgnoredBytes)
{
    chatInputLine().inputState = 1;
    chat_typing = 1;
    EXPECT_TRUE(isChatLineOpen());
    // Return on an empty line sends nothing but still closes the line, with the same state 4 as
    // after a sent one.
    handle_input_char(13);
    EXPECT_TRUE(recorder.sent().empty());
    EXPECT_EQ(chatInputLine().inputState, 4);
    EXPECT_FALSE(isChatLineOpen());
    // These bytes change neither the text nor the state, while a printable character moves the
    // state to 2.
    for (unsigned char byte : {0, 127, 200, 27})
        handle_input_char(byte);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(chatInputLine().inputState, 4);
    type("a");
    EXPECT_EQ(chatInputLine().inputState, 2);
}

TEST_F(ChatInputLineTest, ReturnWhileClosedStillRunsTheLine)
{
    type("hi");
    // Set after typing, because a typed character would put the state back to 2.
    chatInputLine().inputState = 0;
    handle_input_char(13);
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"hi"});
    EXPECT_EQ(chatInputLine().inputState, 4);
}

TEST_F(ChatInputLineTest, ClearingPutsTheCursorBack)
{
    type("abc");
    clearChatText();
    EXPECT_EQ(chatInputLine().cursor, 0);
    // With the cursor still at 3, the 'd' would not land at the start of the line.
    type("d");
    EXPECT_EQ(line(), "d");
}
