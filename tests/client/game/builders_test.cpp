// The out_* builders: exact bytes, trace lines and refusals.

#include "client/audio/audio_hooks.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "game_test_support.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace wire = testsupport::wire;
using gametest::LogRecorder;

namespace {

// The queued packages as hex, one text per package.
std::vector<std::string> takeSent()
{
    // The expectations read the queue more than once per test, and each read sees just what was
    // queued since the one before, because taking the packages also empties the queue.
    std::vector<std::string> out;
    for (const Package& package : take_outgoing_packages_for_testing())
        out.push_back(wire::hex(std::string(package.bytes.begin(), package.bytes.end())));
    return out;
}

// Puts the client into a known state before each test: a fresh connection, an empty ship table and
// a player ship in slot 1, whose values the ship transition, pixel coordinate and sound tests
// expect to find in the output.
class BuildersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gametest::resetConnection();
        reset_ship_table_for_testing();
        // These globals steer the builders: item_drop_delay can refuse out_move_pile,
        // item_exchange_mode makes out_ship_transition send a second package, and out_target
        // changes the two target ids. A value left by an earlier test would change the bytes.
        target_id = attack_target_id = item_drop_delay = item_exchange_mode = 0;
        Ship& player = ships[1];
        player.gid = 77;
        // 258 is 0x0102 and 772 is 0x0304, so the four bytes come out as 01 02 03 04 and a swapped
        // byte or a swapped coordinate shows at once.
        player.x = 258;
        player.y = 772;
        player.nav_x = 5;
        player.nav_y = 6;
        player.angle = 200;
        // The fractions tell truncation from rounding: 10.9 must go out as 10 and -3.7 as -3 (FF
        // FF FF FD), where rounding would give 11 and -4.
        player.px = 10.9f;
        player.py = -3.7f;
    }
    void TearDown() override
    {
        gametest::resetConnection();
        // The sound test's observer holds a reference to a vector local to that test, so it must
        // be gone before anything later plays a sound.
        CVAClient::AudioHooks::setObserverForTesting({});
        reset_ship_table_for_testing();
    }
};

// One builder call and the single package it must queue. The call is stored as a function because
// it has to run after SetUp has filled the player's ship, not when the table is built.
struct BytesRow {
    // Also becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    std::function<void()> build;
    const char* hex;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const BytesRow& row, std::ostream* os)
{
    *os << row.name;
}

class BuildersBytes : public BuildersTest, public ::testing::WithParamInterface<BytesRow> {};

TEST_P(BuildersBytes, QueueExactlyTheseBytes)
{
    GetParam().build();
    // Comparing with a list of one also fails when the builder queues nothing or queues a second
    // package.
    EXPECT_EQ(takeSent(), std::vector<std::string>{GetParam().hex});
}

// Ten is the one length that out_actionbar_all accepts; the refusal test below tries nine and
// eleven.
std::vector<std::int32_t> oneToTen()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

// Each text is a type byte, a count of the bytes that follow, then the fields with the high byte
// first. So 70000, which is 0x11170, leaves out_client_misc as 11 70, and out_request_planet sends
// its 9 in four bytes. A last argument of 0 to out_move_pile goes out as 00 01. The row with a
// zero byte inside passes the length 8 explicitly, since a plain literal would already end at "hi"
// before the builder saw it.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuildersBytes,
    ::testing::Values(
        BytesRow{"RequestDetail", [] { out_request_detail(0x1234); }, "6B 02 12 34"},
        BytesRow{"TargetNoShipHoldsTheId", [] { out_target(0x01020304, 0); }, "6A 05 01 02 03 04 00"},
        BytesRow{"TargetNegativeId", [] { out_target(-2, 0); }, "6A 05 FF FF FF FE 00"},
        BytesRow{"ShipTransition", [] { out_ship_transition(); }, "6E 09 01 02 03 04 00 05 00 06 C8"},
        BytesRow{"RequestType", [] { out_request_type(7); }, "6F 02 00 07"},
        BytesRow{"RequestItem", [] { out_request_item(0x0A0B0C0D); }, "70 04 0A 0B 0C 0D"},
        BytesRow{"RequestShipPos", [] { out_request_ship_pos(3); }, "71 02 00 03"},
        BytesRow{"RequestPile", [] { out_request_pile(1, 2); }, "72 04 00 01 00 02"},
        BytesRow{"MovePile", [] { out_move_pile(1, 2, 3, 4, 5, 6, 0); }, "73 0C 01 00 02 00 03 04 00 05 00 06 00 01"},
        BytesRow{"BuyPlanet", [] { out_buy_planet(1, 2, 3); }, "74 06 00 01 00 02 00 03"},
        BytesRow{"SellCargo", [] { out_sell_cargo(4, 5); }, "75 04 00 04 00 05"},
        BytesRow{"ClientMiscTakesLow16Bits", [] { out_client_misc(28, 70000, 3, 0); },
                 "76 08 00 1C 11 70 00 03 00 00"},
        BytesRow{"RequestPlanet", [] { out_request_planet(9); }, "77 04 00 00 00 09"},
        BytesRow{"Sync", [] { out_sync(0x1234); }, "7A 02 12 34"},
        BytesRow{"RequestLockerPage", [] { out_request_locker_page(2); }, "7D 02 00 02"},
        BytesRow{"PixelCoordsTruncateTowardZero", [] { out_pixel_coords(); }, "7E 08 00 00 00 0A FF FF FF FD"},
        BytesRow{"ActionbarAll", [] { out_actionbar_all(2, oneToTen()); },
                 "7F 16 01 02 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A"},
        BytesRow{"ActionbarOne", [] { out_actionbar_one(4, 9, 300); }, "7F 06 02 04 00 09 01 2C"},
        BytesRow{"Input", [] { out_input("hi"); }, "6D 02 68 69"},
        BytesRow{"InputStopsAtZeroByte", [] { out_input(std::string("hi\0there", 8)); }, "6D 02 68 69"},
        BytesRow{"Inputf", [] { out_inputf("#INFO?%s", "x"); }, "6D 07 23 49 4E 46 4F 3F 78"},
        BytesRow{"QuestKeyword", [] { out_quest_keyword("ok"); }, "7C 02 6F 6B"}),
    [](const ::testing::TestParamInfo<BytesRow>& info) { return std::string(info.param.name); });

// The name field is 40 bytes wide whatever the name's length: 45 letters lose five, and "abc" gets
// 37 zero bytes. The fields after it therefore keep their offsets, which is why both packages can
// share one head and one tail.
TEST_F(BuildersTest, ItemDetailCutsAndPadsTheName)
{
    ItemStructure item;
    item.id = 0x01020304;
    item.type = 5;
    item.name = std::string(45, 'N');
    item.image_num = 6;
    item.image_color = 7;
    item.stackdrop = 1;
    item.num1 = 0x0102;
    item.num11 = 0xFFFF;
    item.bioex = 2;
    item.cost = 1000;
    item.complexity = 12;
    item.plus = 3;
    out_item_detail(item);
    item.name = "abc";
    out_item_detail(item);
    const std::vector<Package> packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), 2u);
    // The 18 zero bytes are the nine 16-bit numbers between num1 and num11, which the test leaves
    // unset.
    const std::string tail = wire::u8(6) + wire::u8(7) + wire::u8(1) + wire::u16(0x0102) + std::string(18, '\0')
        + wire::u16(0xFFFF) + wire::u32(2) + wire::u32(1000) + wire::u16(12) + wire::u16(3);
    // The count 82 is 5 bytes of id and type, 40 of name and 37 of tail.
    const std::string head = wire::u8(123) + wire::u8(82) + wire::u32(0x01020304) + wire::u8(5);
    EXPECT_EQ(std::string(packages[0].bytes.begin(), packages[0].bytes.end()), head + std::string(40, 'N') + tail);
    EXPECT_EQ(std::string(packages[1].bytes.begin(), packages[1].bytes.end()),
              head + "abc" + std::string(37, '\0') + tail);
}

TEST_F(BuildersTest, TextLimits)
{
    // With tracing on, an accepted package writes a log line, so an empty log later proves that
    // the refused calls stopped before that point and gave no warning either.
    gametest::TraceOn trace;
    LogRecorder log;
    // 253 is the longest text that fits: with the type and count bytes the package is 255 long.
    // One more character and it is refused.
    out_input(std::string(253, 'a'));
    const std::vector<Package> packages = take_outgoing_packages_for_testing();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].length, 255);
    // Drops the trace line of the accepted text, so that only the refused calls are judged.
    log.clear();
    out_input(std::string(254, 'a'));
    out_input("");
    out_quest_keyword(std::string(254, 'k'));
    out_request_ship_pos(0);
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    EXPECT_TRUE(log.lines().empty());
}

// Valid bars end at 4 and valid indexes at 9, which the byte rows above accept; here 5 and 10 are
// the first values beyond them. A refused call queues nothing.
TEST_F(BuildersTest, ActionbarRefusalsWriteOneWarning)
{
    struct Row {
        std::function<void()> build;
        const char* warning;
    };
    std::vector<std::int32_t> negative = oneToTen();
    // The warning counts entries from zero, so the fourth entry is reported as action3.
    negative[3] = -1;
    const Row rows[] = {
        {[] { out_actionbar_all(0, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }, "out_actionbar_all() actions size mismatch!"},
        {[] { out_actionbar_all(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); },
         "out_actionbar_all() actions size mismatch!"},
        {[&negative] { out_actionbar_all(0, negative); }, "out_actionbar_all() action3 '-1' is out of bounds!"},
        {[] { out_actionbar_one(0, 10, 1); }, "out_actionbar_one() index '10' is out of bounds!"},
        {[] { out_actionbar_one(0, -1, 1); }, "out_actionbar_one() index '-1' is out of bounds!"},
        {[] { out_actionbar_one(0, 1, -5); }, "out_actionbar_one() action '-5' is out of bounds!"},
        {[] { out_actionbar_one(5, 1, 1); }, "out_actionbar() bar '5' is out of bounds!"},
        {[] { out_actionbar(3, 0, {}); }, "out_actionbar() type '3' is out of bounds!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.warning);
        // A new recorder for each row keeps the warnings of earlier rows out of the comparison.
        LogRecorder log;
        row.build();
        EXPECT_EQ(log.texts(), std::vector<std::string>{row.warning});
        EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    }
}

// The second argument of out_target chooses between selecting (0) and attacking (1). Refusing an
// untargetable ship also clears the id that belongs to that choice and leaves the other one alone.
TEST_F(BuildersTest, TargetRefusals)
{
    Ship& crawler = ships[2];
    crawler.gid = 500;
    crawler.untargetable = 1;
    target_id = attack_target_id = 500;
    out_target(500, 0);
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(attack_target_id, 500);
    out_target(500, 1);
    EXPECT_EQ(attack_target_id, 0);
    Ship& wreck = ships[3];
    wreck.gid = 600;
    // With bit 0x1 set, a ship can't be attacked but can still be selected.
    wreck.state = 0x1;
    out_target(600, 1);
    EXPECT_TRUE(takeSent().empty());
    out_target(600, 0); // selecting a wreck is allowed
    EXPECT_EQ(takeSent(), std::vector<std::string>{"6A 05 00 00 02 58 00"});
}

// Only the attack on a real target makes a sound. Attacking id 0 and merely selecting ship 9 are
// sent without one, so three packages go with one sound, number 12 at the player's 258, 772.
TEST_F(BuildersTest, AttackPlaysTheTargetedSoundAtThePlayer)
{
    std::vector<std::array<std::int32_t, 3>> sounds;
    CVAClient::AudioHooks::setObserverForTesting([&sounds](const CVAClient::AudioHooks::Call& call) {
        if (call.entry == "play_sound")
            sounds.push_back({std::int32_t(call.numbers[0]), std::int32_t(call.numbers[1]), std::int32_t(call.numbers[2])});
    });
    ships[2].gid = 9;
    out_target(9, 1);
    out_target(0, 1);
    out_target(9, 0);
    EXPECT_EQ(takeSent(), (std::vector<std::string>{"6A 05 00 00 00 09 01", "6A 05 00 00 00 00 01",
                                                     "6A 05 00 00 00 09 00"}));
    EXPECT_EQ(sounds, (std::vector<std::array<std::int32_t, 3>>{{12, 258, 772}}));
}

// While item_drop_delay is above zero, the fifth argument decides: 5 counts as a drop and is
// refused with a line to the player, 99 and 0 go out. The byte rows send the same 5 because the
// delay is 0 there.
TEST_F(BuildersTest, MovePileWaitsForTheDropDelay)
{
    item_drop_delay = 5;
    out_move_pile(1, 2, 3, 4, 5, 6, 2);   // a drop: refused
    out_move_pile(1, 2, 3, 4, 99, 6, 2);  // 99: not a drop
    out_move_pile(1, 2, 3, 4, 0, 6, 2);   // 0: not a drop
    EXPECT_EQ(gametest::logLines(), std::vector<std::string>{"You need to wait, before you can drop items."});
    EXPECT_EQ(takeSent().size(), 2u);
}

// An open exchange is closed by a text package of type 109 (0x6D, the type out_input uses) queued
// after the transition. Modes 22 and 4 have their own closing text and reset item_exchange_mode to
// 0; mode 1 sends nothing more and is kept.
TEST_F(BuildersTest, ShipTransitionClosesTheExchange)
{
    struct Row {
        std::int32_t mode;
        std::string followUp; // hex of the text segment that follows, "" for none
    };
    const Row rows[] = {
        {22, wire::hex(wire::segment(109, "#CLOSECOMBINE"))},
        {4, wire::hex(wire::segment(109, "/CANCEL"))},
        {1, ""},
    };
    for (const Row& row : rows) {
        item_exchange_mode = row.mode;
        out_ship_transition();
        std::vector<std::string> expected{"6E 09 01 02 03 04 00 05 00 06 C8"};
        if (!row.followUp.empty())
            expected.push_back(row.followUp);
        EXPECT_EQ(takeSent(), expected) << row.mode;
        EXPECT_EQ(item_exchange_mode, row.followUp.empty() ? row.mode : 0);
    }
    EXPECT_STREQ(current_function, "out_ship_transition");
    // Bit 0x1 on the player's own ship stops the whole call, so the exchange isn't closed either
    // and its mode stays 22.
    ships[1].state = 0x1;
    item_exchange_mode = 22;
    out_ship_transition();
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(item_exchange_mode, 22);
}

TEST_F(BuildersTest, TraceLinesAfterQueueingAndSecretsMasked)
{
    gametest::TraceOn trace;
    LogRecorder log;
    out_sync(7);
    out_pixel_coords();
    out_request_item(-1);
    // The size is that of the real text, 17 bytes, while the line shows the masked one, which is
    // 18 long. The trace of the coordinates likewise shows the floats before they are truncated
    // for the package.
    out_input_secret("#Logon?a|pw|0|35|", "#Logon?a|***|0|35|");
    EXPECT_EQ(log.texts("Message"),
              (std::vector<std::string>{"out_sync() sync=7", "out_pixel_coords() px=10.90000 py=-3.70000",
                                        "out_request_item() id=-1", "out_input() size=17 txt='#Logon?a|***|0|35|'"}));
}

} // namespace
