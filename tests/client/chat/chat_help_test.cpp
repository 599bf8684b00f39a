/*
 * Sends help requests through the chat factory, or straight to the help functions, and compares
 * the recorder's lines, where a colour name and a colon stand before the text. Requests made with
 * run() start with a "---" line and then hold either a command list or one command's help; direct
 * calls to chatPrintCommandHelp leave that first line out. Help that comes from a client command
 * ends in an alias line, while help from the server table does not, so the last line also tells
 * which source answered. Two tests look at the server table itself and at the calls that must
 * return false without printing.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"

using namespace CVAClient;

namespace {

using ChatHelp = chattest::ChatTest;

// The list is taken by value, so the prefix goes onto a private copy: {"---"} comes back as
// {"LightBlue: ---"}.
std::vector<std::string> info(std::vector<std::string> texts)
{
    for (std::string& text : texts)
        text = "LightBlue: " + text;
    return texts;
}

} // namespace

TEST_F(ChatHelp, HashListsItsTwoCommands)
{
    run("#help");
    EXPECT_EQ(recorder.printed(), info({"---", "Syntax: '#help [param1] [param2] [param3] [message]' ",
                                        "(Commands are separated with spaces, [ and ] means optional)",
                                        "2 available '#' commands: ", "help, pow"}));
}

TEST_F(ChatHelp, SlashListsClientAndServerCommandsEightPerLine)
{
    run("/?");
    const auto printed = recorder.printed();
    // Four heading lines come first, then the names in rows of eight: 167 names make 20 full rows
    // and one row of seven, so 21 rows. A new '/' command changes the count in the heading and can
    // shift names between rows.
    ASSERT_EQ(printed.size(), 4u + 21u);
    EXPECT_EQ(printed[1], "LightBlue: Syntax: '/? [param1] [param2] [param3] [message]' ");
    EXPECT_EQ(printed[3], "LightBlue: 167 available '/' commands: ");
    // A row that is followed by another keeps its trailing comma and blank; the last row has
    // neither.
    EXPECT_EQ(printed[4], "LightBlue: 1, 2, a, about, accept, afk, anon, artifacts, ");
    EXPECT_EQ(printed.back(), "LightBlue: w4, where, who, whogroup, wizmap, yoda, youtube");
}

TEST_F(ChatHelp, ServerCommandHelpHasNoAliasLine)
{
    run("/help reset");
    // The whole list is compared, so an alias line after the server's text would fail here.
    EXPECT_EQ(recorder.printed(),
              info({"---", "Help for command '/reset'... ", "'/reset stats' resets all you assigned stat points.",
                    "This command only works up to 10 times per character."}));
}

namespace {

// A command with two names and no help lines.
class ChatHelpSilentCommand final : public ChatCommand {
public:
    using ChatCommand::ChatCommand;
    // The order matters: the alias line prints the names as they are returned here, and "yt" must
    // be among them for the request below to be accepted.
    std::vector<std::string> names() const override { return {"youtube", "yt"}; }
    std::vector<char> prefixes() const override { return {'/'}; }
    void execute() override {}
    std::vector<std::string> help() const override { return {}; }
};

} // namespace

TEST_F(ChatHelp, CommandWithoutHelpLinesShowsItsAliases)
{
    // This command never reads its input, so a null one is enough for printing its help.
    ChatHelpSilentCommand command(nullptr);
    EXPECT_TRUE(chatPrintCommandHelp('/', "yt", &command));
    // The red line takes the place of the missing help text and the alias line still follows. The
    // heading shows the name asked for, "yt", not the first name.
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"LightBlue: Help for command '/yt'... ",
                                        "Red: No help available text for this command!",
                                        "LightBlue: Aliases: youtube, yt"}));
}

TEST_F(ChatHelp, AliasHelpNamesTheLabelAskedFor)
{
    run("/? bm");
    const auto printed = recorder.printed();
    // Index 0 is the separator, 1 the heading, 2 to 11 the ten help lines and 12 the aliases.
    ASSERT_EQ(printed.size(), 13u);
    EXPECT_EQ(printed[1], "LightBlue: Help for command '/bm'... ");
    EXPECT_EQ(printed[2], "LightBlue: '/bm [action]' performs an 'action' for bookmark program.");
    EXPECT_EQ(printed[11], "LightBlue: If the bookmark does already exist, it will be overwritten.");
    EXPECT_EQ(printed[12], "LightBlue: Aliases: bookmark, bm");
}

TEST_F(ChatHelp, ClientCommandWinsOverTheServerEntry)
{
    run("/help locker1");
    const auto printed = recorder.printed();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed[1], "LightBlue: Help for command '/locker1'... ");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Only client help has an alias line, which proves that the server entry was not used. The
    // names keep numeric order; sorted as text, locker10 would come before locker2.
    EXPECT_EQ(printed.back().rfind("LightBlue: Aliases: locker, locker1, locker2, ", 0), 0u);
    EXPECT_NE(printed.back().find(", locker20"), std::string::npos);
    EXPECT_EQ(printed.back().substr(printed.back().size() - 8), "locker20");
}

TEST_F(ChatHelp, UnknownNameIsRefused)
{
    run("/help nosuch");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{
                                      "LightBlue: ---", "Red: Failed to find help text for '/nosuch' command!"}));
}

TEST_F(ChatHelp, HelpWindowOpensPagesAndQuestionMarkStillLists)
{
    std::vector<std::string> pages;
    ChatHooks hooks = defaultChatHooks();
    hooks.helpWindowExists = [] { return true; };
    // The hook writes into a local vector through a reference, so it may be called only while this
    // test body runs. TearDown puts the default hooks back.
    hooks.helpOpenPage = [&pages](const std::string& page) { pages.push_back(page); };
    setChatHooks(hooks);
    run("/help");
    run("/help  Gameplay/Items ");
    // Without a name the chat page is opened. The second request has two blanks before the page
    // and one after it, and both are trimmed while the page's upper and lower case stay.
    EXPECT_EQ(pages, (std::vector<std::string>{"Gameplay/Interface/Chat/Overview", "Gameplay/Items"}));
    EXPECT_TRUE(recorder.printed().empty());
    run("/?");
    // The same 4 + 21 lines as without a help window, since '/?' does not go through the page
    // hook.
    EXPECT_EQ(recorder.printed().size(), 25u);
}

TEST_F(ChatHelp, WizardSeesTheDollarCommands)
{
    makeWizard();
    run("$help");
    const auto printed = recorder.printed();
    // Four heading lines and a single row, as three names fit within the eight of one row.
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_EQ(printed[3], "LightBlue: 3 available '$' commands: ");
    EXPECT_EQ(printed[4], "LightBlue: game, goto, help");
}

TEST_F(ChatHelp, HelpLinesFollowThePrefixAndRefusalsPrintNothing)
{
    // The help text depends on the prefix of the command's own input: an empty input has the
    // prefix ' ' and gives five lines, while '/' gives two.
    ChatCommandHelp plain(new ChatInput());
    EXPECT_EQ(plain.help().size(), 5u);
    ChatCommandHelp slash(new ChatInput("/help"));
    EXPECT_EQ(slash.help().size(), 2u);
    // Each call fails for one reason: an unknown prefix, an empty name, no command, or a name the
    // command does not have. The check for an empty recorder further down covers them all, so it
    // must stay ahead of the call that prints.
    EXPECT_FALSE(chatPrintCommandHelp('x', "help", &slash));
    EXPECT_FALSE(chatPrintCommandHelp('/', "", &slash));
    EXPECT_FALSE(chatPrintCommandHelp('/', "help", nullptr));
    EXPECT_FALSE(chatPrintCommandHelp('/', "pow", &slash));
    EXPECT_FALSE(chatShowHelp('#', "ignore")); // '/' only: falls to the server table
    EXPECT_TRUE(recorder.printed().empty());
    // '!' is accepted as a prefix, yet the help line shows '/', with the '?' asked for as its
    // name. Index 1 is the first help line here because a direct call prints no separator.
    EXPECT_TRUE(chatPrintCommandHelp('!', "?", &slash));
    EXPECT_EQ(recorder.printed()[1],
              "LightBlue: '/? [name]' displays list of commands or help text about command called 'name'.");
}

TEST_F(ChatHelp, ServerTableHoldsItsFixedRows)
{
    std::size_t lines = 0;
    for (const auto& entry : serverCommandHelp) {
        lines += entry.second.size();
        // This has to stop the test before the first line is read, as an empty row has no element
        // 0.
        ASSERT_FALSE(entry.second.empty()) << entry.first;
        // The placeholder receives the prefix and name at print time, as in "'/reset stats'", so a
        // row's first line must open with it.
        EXPECT_EQ(entry.second[0].rfind("'%s", 0), 0u) << entry.first;
    }
    // Both totals are fixed: a new row with two lines needs 98 here and 148 below.
    EXPECT_EQ(serverCommandHelp.size(), 97u);
    EXPECT_EQ(lines, 146u);
    EXPECT_TRUE(wizardCommandHelp.empty());
    EXPECT_EQ(serverCommandHelp.at("random").back(),
              "We recomment to use '!random' from HELP instead, it has a better randomizing algorithm.");
}
