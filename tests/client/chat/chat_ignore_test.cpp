/*
 * Runs '/ignore' lines through the chat factory and checks both the printed answers and the list
 * that Configurator keeps. A name has two forms: upper case in the stored list, and a capital
 * followed by small letters in most answers. The list has to be populated after the common reset
 * and before the first command, which the fixture's SetUp takes care of.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_ignore.h"

using namespace CVAClient;

namespace {

class ChatIgnore : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        // The base goes first because its reset destroys the Configurator; a list populated before
        // that would be lost.
        chattest::ChatTest::SetUp();
        Configurator::populateIgnores();
    }
};

} // namespace

TEST_F(ChatIgnore, AddListAndRefuse)
{
    // "bOB" is stored as "BOB" but answered as "Bob". Adding "BOB" next is therefore a duplicate
    // and is refused, and the list still counts 1 of 50.
    run("/ignore add bOB");
    EXPECT_EQ(Configurator::ignoreList(), std::vector<std::string>{"BOB"});
    run("/ignore add BOB");
    run("/ignore list");
    run("/ignore add");
    // A name made only of blanks is treated like a missing one and gets the same answer.
    run("/ignore add    ");
    run("/listignore x");
    run("/unignore bob");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{
                  "Green: 'Bob' has been added to your ignore list.", "Red: Failed to add 'Bob' to your ignore list!",
                  "Yellow: You are ignoring 1 of 50 characters:", "Yellow: BOB",
                  "Red: No name specified, that can be added to ignore list!",
                  "Red: No name specified, that can be added to ignore list!",
                  "Red: The command '/listignore' is no longer supported! Use our '/ignore list' instead!",
                  "Red: The command '/unignore' is no longer supported! Use our '/ignore remove name' instead!"}));
}

TEST_F(ChatIgnore, RemoveAndEmptyList)
{
    // Names holding '%' must come out unchanged, so they may never be used as a format string.
    // "%S%N" finds the entry because case is ignored, for the word REMOVE as well.
    run("/ignore add %s%n");
    run("/ignore REMOVE %S%N");
    run("/ignore remove bob");
    run("/ignore remove");
    run("/ignore list");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Green: '%s%n' has been added to your ignore list.",
                                        "Green: '%s%n' has been removed from your ignore list.",
                                        "Red: Failed to remove 'Bob' in your ignore list!",
                                        "Red: No name specified, that can be removed from ignore list!",
                                        "Yellow: You are not ignoring anyone!"}));
}

TEST_F(ChatIgnore, FiftyFirstNameIsRefused)
{
    // Fills the list to its limit with distinct names, so the refusal of "bob" can come only from
    // the limit. The answer is the same as for a duplicate.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Configurator::addIgnore("name" + std::to_string(i)));
    run("/ignore add bob");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Failed to add 'Bob' to your ignore list!"});
}

TEST_F(ChatIgnore, OddNames)
{
    const std::string longName(300, 'q');
    // run() hands the line straight to the factory, so the 199 characters of the input line do not
    // apply and the name is stored at its full 300.
    run("/ignore add " + longName);
    run("/ignore add \xC3\xA9lan");
    const auto list = Configurator::ignoreList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], std::string(300, 'Q'));
    // Only ASCII letters change case; the two bytes of the accented letter stay as they are.
    EXPECT_EQ(list[1], "\xC3\xA9LAN");
    EXPECT_EQ(normalizeIgnoreName("  bOB "), "Bob");
}

TEST_F(ChatIgnore, BareCommandShowsItsHelp)
{
    run("/ignore");
    // Unlike '/help ignore', the bare command prints no separator line first. The aliases still
    // include the two names that only answer with a refusal.
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"LightBlue: Help for command '/ignore'... ", "LightBlue: '/ignore' shows this help.",
                                        "LightBlue: '/ignore add name' adds name to the ignore list.",
                                        "LightBlue: '/ignore remove name' removes name from the ignore list.",
                                        "LightBlue: '/ignore list' lists all ignored players.",
                                        "LightBlue: Aliases: ignore, listignore, unignore"}));
}
