/*
 * Checks how chat lines for server actions leave the client: as a rewritten text command, as the
 * typed line unchanged, or as network segments together with changes to the attack and follow
 * globals. The table test covers the plain rewrites, and the tests after it set up ships, targets
 * and group members first. Where a command draws random numbers, the test seeds the generator,
 * makes the same draws itself, and seeds it again before running the line.
 */
#include "game_command_fixture.h"

#include "client/world/bolts.h"
#include "client/chat/chat_server_actions.h"
#include "platform/random_draw.h"

#include <vector>

using namespace CVAClient;

namespace {

struct ServerActionRow {
    std::string line;
    std::vector<std::string> sent;
};

void PrintTo(const ServerActionRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class ServerActionCommands : public chattest::GameCommandTest,
                             public ::testing::WithParamInterface<ServerActionRow> {};

// Rewritten commands go out in upper case and may lose their argument, as "/hyperspace now" does.
// Lines with no rewrite pass through exactly as typed, including "channel" followed by two spaces
// or by a word other than on or off. The %s%n row shows that text is never used as a format
// string.
const ServerActionRow serverActionRows[] = {
    {"/add", {"/GROUP"}},
    {"/group Bob", {"/group Bob"}},
    {"/pos", {"/POSITION"}},
    {"/position", {"/position"}},
    {"/hs", {"/HYPERSPACE"}},
    {"/hyperspace now", {"/HYPERSPACE"}},
    {"/pain", {"/HELP"}},
    {"/distress", {"/HELP"}},
    {"/request", {"/REQUEST "}},
    {"/request help me %s%n", {"/REQUEST help me %s%n"}},
    {"/loottog", {"/LOOTTOG"}},
    {"/shout hello", {"/shout hello"}},
    {"/chan shout on", {"/chan shout on"}},
    {"/auction channel maybe", {"/auction channel maybe"}},
    {"/auction Channel OFF", {"/CHAN AUCTION OFF"}},
    {"/auction channel  off", {"/auction channel  off"}},
};

// Kept at namespace scope because the effect recorder is set as a plain function pointer, which
// cannot carry a capture.
std::vector<EffectCall> recordedEffects;

void recordEffect(const EffectCall& call)
{
    recordedEffects.push_back(call);
}

} // namespace

TEST_P(ServerActionCommands, LineBecomesItsServerCommand)
{
    const ServerActionRow& row = GetParam();
    // Starting from false makes a change visible: "/chan shout on" is passed on as text and must
    // not switch the local setting.
    Settings::channels::shout.set(false);
    run(row.line);
    EXPECT_EQ(recorder.sent(), row.sent);
    EXPECT_TRUE(recorder.printed().empty());
    EXPECT_FALSE(Settings::channels::shout.get());
}

INSTANTIATE_TEST_SUITE_P(ServerActionCommands, ServerActionCommands, ::testing::ValuesIn(serverActionRows));

using ServerActionState = chattest::GameCommandTest;

TEST_F(ServerActionState, ChannelSwitchSetsTheSetting)
{
    Settings::channels::shout.set(false);
    run("/shout channel ON");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/CHAN SHOUT ON"});
    EXPECT_TRUE(Settings::channels::shout.get());
    Settings::channels::auction.set(true);
    run("/auction channel off");
    EXPECT_FALSE(Settings::channels::auction.get());
    // Settings outlive the test, so shout is switched back on for the tests that follow.
    Settings::channels::shout.set(true);
}

TEST_F(ServerActionState, RestClearsTheDamageNoticesFirst)
{
    shields_active = 1;
    cloak_active = 1;
    weapon_active = {1, 1, 1, 1};
    run("/recover");
    EXPECT_EQ(shields_active, 0);
    EXPECT_EQ(cloak_active, 0);
    // The parentheses are needed because the preprocessor would otherwise split the macro argument
    // at the comma in the template list. The empty braces give four zeros.
    EXPECT_EQ(weapon_active, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/REST"});
}

TEST_F(ServerActionState, BreakEndsTheAttack)
{
    attack_target_id = 7;
    attack_request_ship = 7;
    run("/break");
    EXPECT_EQ(segments(), std::vector<std::string>{"6A 05 00 00 00 00 01"});
    EXPECT_EQ(attack_target_id, 0);
    EXPECT_EQ(attack_request_ship, 0);
}

TEST_F(ServerActionState, AttackSwitchesFromTheRunningTarget)
{
    add_ship(7, 100, 100);
    add_ship(9, 101, 101);
    attack_target_id = 7;
    target_id = 9;
    run("/attack");
    // A running attack on another ship is ended first, with the same segment "/break" sends, and
    // then the new target 9 is requested.
    EXPECT_EQ(segments(), (std::vector<std::string>{"6A 05 00 00 00 00 01", "6A 05 00 00 00 09 01"}));
    EXPECT_EQ(attack_request_ship, 9);
    EXPECT_EQ(attack_request_delay, 20);
}

TEST_F(ServerActionState, AttackOnTheRunningTargetSendsNothing)
{
    attack_target_id = 9;
    target_id = 9;
    run("/attack");
    EXPECT_TRUE(segments().empty());
    // The target is already under attack, so no new request is noted either.
    EXPECT_EQ(attack_request_ship, 0);
}

TEST_F(ServerActionState, AttackWithoutTargetRequestsTheSelection)
{
    // The player's id must differ from the target id of 0, or the line would meet the refusal for
    // attacking oneself.
    ships[playerSlot].gid = 1;
    target_id = 0;
    run("/attack");
    EXPECT_EQ(segments(), std::vector<std::string>{"6A 05 00 00 00 00 01"});
    EXPECT_EQ(attack_request_delay, 20);
}

TEST_F(ServerActionState, AttackOnTheOwnShipIsRefused)
{
    ships[playerSlot].gid = 5;
    target_id = 5;
    run("/attack");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: You cant attack yourself."});
    EXPECT_TRUE(segments().empty());
    EXPECT_EQ(attack_request_ship, 0);
}

TEST_F(ServerActionState, FollowOnlyGroupMembers)
{
    const std::int32_t slot = add_ship(9, 300, 400);
    ships[static_cast<std::size_t>(slot)].name = "Bob";
    target_id = 9;
    // An earlier follow is in place so that the test can see a refused "/follow" clear it as well.
    followed_ship_id = 4;
    run("/follow");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: You can only follow group members."});
    EXPECT_EQ(followed_ship_id, 0);
    EXPECT_EQ(navigation_mode, 0);

    group_member_id[3] = 9;
    platform::seedRandomDraw15(1);
    // The point lies up to two units from the ship on each axis: a draw of 9 gives 9 % 5 - 2 = 2.
    // Two separate statements fix the order of the draws, x before y, to match the command.
    const std::int32_t dx = platform::randomDraw15() % 5 - 2;
    const std::int32_t dy = platform::randomDraw15() % 5 - 2;
    platform::seedRandomDraw15(1);
    recorder.clear();
    run("/follow");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: Following Bob."});
    EXPECT_EQ(followed_ship_id, 9);
    EXPECT_EQ(navigation_x, 300 + dx);
    EXPECT_EQ(navigation_y, 400 + dy);
    EXPECT_EQ(navigation_mode, 1);
}

TEST_F(ServerActionState, FollowStaysOnTheMapAndDropsAShipThatLeft)
{
    // The ship sits in a corner of the map, where an offset of -2 in x or +2 in y would leave it.
    // Many seeds are tried so that such offsets come up.
    add_ship(9, 0, 8191);
    group_member_id[0] = 9;
    target_id = 9;
    for (int seed = 1; seed < 40; ++seed) {
        platform::seedRandomDraw15(static_cast<std::uint32_t>(seed));
        run("/follow");
        ASSERT_GE(navigation_x, 0);
        ASSERT_LE(navigation_y, 8191);
    }
    target_id = 11; // a group member the table no longer holds
    group_member_id[1] = 11;
    recorder.clear();
    run("/follow");
    EXPECT_EQ(followed_ship_id, 0);
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: You can only follow group members."});
}

TEST_F(ServerActionState, WizardFollowsAnyShipAndNothingSilently)
{
    // A wizard may follow a ship outside the group, and a target of 0 ends the follow without a
    // message.
    makeWizard();
    add_ship(12, 50, 60);
    target_id = 12;
    run("/follow");
    EXPECT_EQ(followed_ship_id, 12);
    target_id = 0;
    recorder.clear();
    run("/follow");
    EXPECT_EQ(followed_ship_id, 0);
    EXPECT_TRUE(recorder.printed().empty());
}

TEST_F(ServerActionState, PowDrawsAnExplosionNearThePlayer)
{
    recordedEffects.clear();
    set_effect_recorder_for_testing(&recordEffect);
    ships[playerSlot].x = 0;
    ships[playerSlot].y = 0;
    platform::seedRandomDraw15(7);
    // The offset runs from -240 to 271, and with the player at 0,0 it is also the expected
    // position.
    const std::int32_t x = platform::randomDraw15() % 512 - 240;
    const std::int32_t y = platform::randomDraw15() % 512 - 240;
    platform::seedRandomDraw15(7);
    run("#pow");
    // Removed before the checks, so that a failed assertion that ends the test early cannot leave
    // the recorder in place.
    set_effect_recorder_for_testing(nullptr);
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Red: Debug FX_LARGE_EXPLOSION at " + std::to_string(x) + "x" +
                                       std::to_string(y) + "!"});
    ASSERT_EQ(recordedEffects.size(), 1u);
    EXPECT_EQ(recordedEffects[0].a, x);
    EXPECT_EQ(recordedEffects[0].b, y);
    EXPECT_EQ(recordedEffects[0].kind, 2);
    recorder.clear();
    // Only the "#" form is the client's command; "/pow" goes to the server as typed.
    run("/pow");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/pow"});
}

TEST_F(ServerActionState, LootSendsWithoutAWindow)
{
    // The upper-case text shows that the command rewrote the line; an unknown one would go out as
    // typed.
    run("/loot");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/LOOT"});
}
