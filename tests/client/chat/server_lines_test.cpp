/*
 * Feeds server text lines to chatHandleServerLine and checks the returned bool, the hook calls
 * made and the state left behind. The fixture installs hooks that append to one list, so the order
 * of effects across windows, Discord and the server is compared too. A table holds whole scripts,
 * because a listing header opens a state that later lines continue or end. The separate tests look
 * at flags, cargo numbers and listing contents, which the recorded calls do not show.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_server_lines.h"
#include "client/world/starnet.h"

#include <ostream>

using namespace CVAClient;

namespace {

// Every hook records its call as one text.
class ServerLines : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        ChatHooks hooks;
        // The existence and visibility queries answer without being recorded, so they do not
        // appear in the expected call lists.
        hooks.invitationWindowExists = [] { return true; };
        hooks.invitationSetInviter = [this](const std::string& name) { calls.push_back("inviter " + name); };
        hooks.invitationShow = [this] { calls.push_back("invitation show"); };
        hooks.invitationHide = [this] { calls.push_back("invitation hide"); };
        hooks.psionWindowExists = [] { return true; };
        hooks.psionRefresh = [this] { calls.push_back("psion refresh"); };
        hooks.psionShow = [this] { calls.push_back("psion show"); };
        hooks.statusWindowExists = [] { return true; };
        hooks.statusRefresh = [this] { calls.push_back("status refresh"); };
        // Reads the member when the hook is called, so a test can still change it after the
        // set-up.
        hooks.statusVisible = [this] { return statusVisible; };
        hooks.statusShow = [this] { calls.push_back("status show"); };
        hooks.discordRequestActivityUpdate = [this] { calls.push_back("discord update"); };
        hooks.discordActivityLocationName = [this](const std::string& name) { calls.push_back("location " + name); };
        hooks.sendToServer = [this](const std::string& text) { calls.push_back("send " + text); };
        setChatHooks(hooks);
    }

    std::vector<std::string> calls;
    bool statusVisible = false;
};

// results[i] belongs to lines[i], while calls covers the whole script. lines needs at least one
// entry, because PrintTo reads the first.
struct ScriptRow {
    std::vector<std::string> lines;
    std::vector<bool> results;
    std::vector<std::string> calls;
};

void PrintTo(const ScriptRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.lines[0]);
}

class ServerLineScript : public ServerLines, public ::testing::WithParamInterface<ScriptRow> {};

// A true result marks a line taken by a listing. A line that does not fit ends the listing: after
// "Hello there" the end line returns false and nothing is refreshed. "You are now anonymous." also
// returns false, yet the listing goes on and the next psion line is still taken. BOBBY counts as
// an inviter, but BOB and Bobby do not.
const ScriptRow scriptRows[] = {
    {{"You are now Away From Keyboard."}, {false}, {"discord update", "send *AFK*"}},
    {{"You are no longer Away From Keyboard."}, {false}, {"discord update", "send *BAK*"}},
    {{"You are now anonymous.", "You are no longer anonymous."}, {false, false}, {"discord update", "discord update"}},
    {{"** You have been invited to JOIN the group by BOBBY."}, {false}, {"inviter BOBBY", "invitation show"}},
    {{"** You have been invited to JOIN the group by BOB."}, {false}, {}},
    {{"** You have been invited to JOIN the group by Bobby."}, {false}, {}},
    {{"** You are not within twenty percent of ALICE's level."}, {false}, {"inviter ALICE", "invitation show"}},
    {{"** You have been added to BOBBY's group.", "** You have declined BOBBY's invitation.",
      "You have not accepted BOBBY's group invitation in time"},
     {false, false, false},
     {"invitation hide", "invitation hide", "invitation hide"}},
    {{"[Vega Prime]", "[", "[]", "[a]b]"}, {false, false, false, false}, {"location Vega Prime"}},
    {{"Psion List:", "Manuever: Evade [Dex 5] 10 Self", "-End Transmission-"}, {true, true, true},
     {"psion refresh", "psion show"}},
    {{"Psion List:", "Psion: Blast [Int 7] 20 Target", "Hello there", "-End Transmission-"},
     {true, true, false, false},
     {}},
    {{"     Status:", "  Shields   50%", "  Shields   60%", "-End Transmission-"}, {true, true, true, true},
     {"status refresh", "status show"}},
    {{"Psion List:", "You are now anonymous.", "Psion: Blast [Int 7] 20 Target"}, {true, false, true},
     {"discord update"}},
    {{"Psion List:", std::string(100000, 'P'), "Psion: Blast [Int 7] 20 Target"}, {true, false, false}, {}},
    {{"", "-End Transmission-", "Psion List:", "Psion List:"}, {false, false, true, true}, {}},
};

} // namespace

TEST_P(ServerLineScript, ResultsAndEffects)
{
    const ScriptRow& row = GetParam();
    std::vector<bool> results;
    // The whole script runs before either comparison, and both use EXPECT, so a wrong result still
    // lets the calls be compared.
    for (const std::string& line : row.lines)
        results.push_back(chatHandleServerLine(line.c_str()));
    EXPECT_EQ(results, row.results);
    EXPECT_EQ(calls, row.calls);
}

INSTANTIATE_TEST_SUITE_P(ServerLines, ServerLineScript, ::testing::ValuesIn(scriptRows));

// Away and anonymous are separate flags: setting the second leaves the first on. A null line is
// accepted and returns false.
TEST_F(ServerLines, FlagsFollowTheLines)
{
    EXPECT_FALSE(chatHandleServerLine(nullptr));
    chatHandleServerLine("You are now Away From Keyboard.");
    chatHandleServerLine("You are now anonymous.");
    EXPECT_TRUE(ChatCommand::isAway());
    EXPECT_TRUE(ChatCommand::isAnonymous());
    chatHandleServerLine("You are no longer Away From Keyboard.");
    EXPECT_FALSE(ChatCommand::isAway());
}

TEST_F(ServerLines, CargoNumbers)
{
    chatHandleServerLine("Ship Cargo: 12/40 kt");
    EXPECT_EQ(ChatWorld::cargoUsedForTesting(), 12);
    EXPECT_EQ(ChatWorld::cargoCapacity(), 40);
    // The game state's cargo hold, which the cargo bar and the status window read.
    EXPECT_EQ(::cargo_used, 12);
    EXPECT_EQ(::cargo_capacity, 40);
    // A negative number does not count as a cargo line, so the 12 from before stays.
    chatHandleServerLine("Ship Cargo: -5/40 kt");
    EXPECT_EQ(ChatWorld::cargoUsedForTesting(), 12);
    // This number is beyond a 32-bit int. The line still counts, with the used amount taken as 0,
    // which the earlier 12 makes visible.
    chatHandleServerLine("Ship Cargo: 99999999999/40 kt");
    EXPECT_EQ(ChatWorld::cargoUsedForTesting(), 0);
    EXPECT_EQ(ChatWorld::cargoCapacity(), 40);
}

// The name keeps the space before the bracket, so the key is "Evade " and a lookup without the
// space finds nothing. The kind arrives as "Manuever" and is stored as "Maneuver", with the other
// parts joined by bars.
TEST_F(ServerLines, PsionListKeepsTheNameAsCapturedAndTheKindMended)
{
    chatHandleServerLine("Psion List:");
    chatHandleServerLine("Manuever: Evade [Dex 5] 10 Self");
    chatHandleServerLine("Psion: Blast [Int 7] 20 Target");
    chatHandleServerLine("-End Transmission-");
    EXPECT_EQ(psionList(), (std::map<std::string, std::string>{{"Evade ", "Maneuver|Dex|5|10|Self"},
                                                               {"Blast ", "Psion|Int|7|20|Target"}}));
    EXPECT_FALSE(chatPsionListingForTesting());
    // The end line closed the listing but kept its entries; the next header empties them at once.
    chatHandleServerLine("Psion List:");
    EXPECT_TRUE(psionList().empty());
}

TEST_F(ServerLines, StatusListingKeepsTheLaterValueAndShowsOnlyAHiddenWindow)
{
    for (const char* line : {"     Status:", "  Shields   50%", "  Cargo   10/40 kt", "  Shields   60%"})
        EXPECT_TRUE(chatHandleServerLine(line));
    EXPECT_EQ(statusValues().at("Shields"), "60%");
    EXPECT_EQ(statusValues().at("Cargo"), "10/40 kt");
    // 1.0 is the standard default for unordered containers. Another value changes when the table
    // rehashes, and with it the order in which entries are walked.
    EXPECT_EQ(statusValues().max_load_factor(), 1.0f);
    // Must be set before the end line, which is when the window's visibility matters: a visible
    // window is refreshed but not shown again.
    statusVisible = true;
    EXPECT_TRUE(chatHandleServerLine("-End Transmission-"));
    EXPECT_EQ(calls, std::vector<std::string>{"status refresh"});
}

// Without a window the invitation line returns false, as it also does with one, while the listing
// lines are still taken and return true.
TEST_F(ServerLines, WithoutWindowsNothingHappensAndTheLineIsShown)
{
    setChatHooks(defaultChatHooks());
    EXPECT_FALSE(chatHandleServerLine("** You have been invited to JOIN the group by BOBBY."));
    EXPECT_TRUE(chatHandleServerLine("Psion List:"));
    EXPECT_TRUE(chatHandleServerLine("-End Transmission-"));
    EXPECT_TRUE(calls.empty());
}
