// The Discord activity over a fake core: creation, what the activity shows
// for a snapshot of the world, the throttle, the fatal results and the core's
// own log lines.

#include "client/config/discord_switches.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/discord.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"
#include "support/fake_discord_core.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace Discord = CVAClient::Discord;
namespace integration = CVAClient::Settings::integration;
using testsupport::CapturedLine;

// SetUp and TearDown turn every switch listed here on. A switch that tests change must be in this
// list, or its value would carry over into the next test.
std::vector<CVAClient::ConfigurationPropertyBool*> discordSwitches()
{
    return {&integration::discordEnabled,          &integration::discordActivityEnabled,
            &integration::discordActivityCharacter, &integration::discordActivityClan,
            &integration::discordActivityDetails,   &integration::discordActivityGroup,
            &integration::discordActivityLocation,  &integration::discordActivityServer,
            &integration::discordActivityState,     &integration::discordActivityTimer};
}

// The Network channel's lines, every level, console off.
class NetworkLog : public testsupport::ClientLogCapture {
public:
    // The argument is evaluated before the base class is constructed, so the level and console
    // settings are in place when the capture starts.
    NetworkLog() : testsupport::ClientLogCapture(prepared()) {}
    // Puts the two settings back, so a test that creates a NetworkLog leaves no changed logging
    // behind.
    ~NetworkLog()
    {
        CVAClient::Settings::logging::networkLevel.set(savedLevel_);
        CVAClient::Settings::logging::networkConsole.set(savedConsole_);
    }

private:
    // Returns the address of the function that yields the Network logger, which is what the base
    // class takes. It has to be static, as no object exists yet while the base is being prepared.
    static Trellum::Logger* (*prepared())()
    {
        // The old values are read before they are overwritten; the destructor relies on them.
        savedLevel_ = CVAClient::Settings::logging::networkLevel.get();
        savedConsole_ = CVAClient::Settings::logging::networkConsole.get();
        CVAClient::Settings::logging::networkLevel.set("All");
        CVAClient::Settings::logging::networkConsole.set(false);
        return &CVAClient::Log::networkLogger;
    }
    // The saved values are static because prepared() runs before any member of the object would be
    // constructed. There is one set of them, so only one NetworkLog may be alive at a time: a
    // second would save the first one's settings as the originals.
    static inline std::string savedLevel_;
    static inline bool savedConsole_ = false;
};

// The player of the in-game scenario.
Discord::Snapshot vexInGame()
{
    Discord::Snapshot world;
    world.inGame = true;
    world.loggedOn = true;
    // A quadrant is 256 wide: 1300 / 256 is 5 and 2600 / 256 is 10, which the activity shows as
    // [5,10].
    world.mapX = 1300;
    world.mapY = 2600;
    world.portrait = 7;
    world.name = "Vex";
    world.tier = 3;
    world.level = 12;
    world.race = "Terran";
    world.className = "Pilot";
    world.clan = "Red Fox";
    world.inGroup = true;
    // Twenty slots with 0 for an empty one. The three members sit at the start, in the middle and
    // at the end, so the party size of 3 can come only from counting filled slots and not from
    // stopping at the first gap.
    world.groupMembers.assign(20, 0);
    world.groupMembers[0] = 11;
    world.groupMembers[4] = 12;
    world.groupMembers[19] = 13;
    // SetUp stores the address and port of the first entry as the last connection, which is how
    // "Main" gets into the activity's name.
    world.servers = {{"Main", "10.0.0.1", 4005}, {"Test", "10.0.0.2", 4015}};
    world.hasVersion = true;
    world.build = 1714;
    world.protocol = 35;
    world.update = 13;
    return world;
}

// The last three numbers are the snapshot's build, protocol and update. SetUp and vexInGame set
// the same values, so this text holds in the launcher and in the game.
const std::string versionText = "Corvessa Beta 0.5 (R b1714 p35 u13)";
// A no-break space in UTF-8, two bytes long. The length matters where a text is cut to fit its
// field.
const std::string nbsp = "\xC2\xA0";

// Runs the integration against a fake core with a clock moved by hand. A test changes the world,
// the settings or the time, calls update(), and reads what the fake recorded as calls and
// activities.
class DiscordActivity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the module keeps its state between tests; even a destroyed
        // connection still counts as created and would turn the next create() into nothing.
        Discord::resetForTesting();
        for (auto* setting : discordSwitches())
            setting->set(true);
        // Matches the server "Main" of the in-game snapshot; without this the name would carry no
        // known server.
        CVAClient::Settings::client::lastAddress.set("10.0.0.1");
        CVAClient::Settings::client::lastPort.set(4005);
        // The world starts as the launcher sees it, with a version and nobody in game. It is
        // assigned anew because one test calls SetUp repeatedly on the same object.
        world = Discord::Snapshot();
        world.hasVersion = true;
        world.build = 1714;
        world.protocol = 35;
        world.update = 13;
        // The snapshot is copied at each request, so a test may change the world between two
        // updates. The switches are read at that moment too, and a changed setting takes effect
        // without touching the world.
        Discord::setSnapshotProvider([this] {
            Discord::Snapshot taken = world;
            taken.switches = CVAClient::Settings::discordSwitches();
            return taken;
        });
        // The first clock, in seconds, drives the waiting time between two activities and moves
        // only when a test adds to it. The second is fixed and gives the start time that the
        // activity shows.
        Discord::setClocksForTesting([this] { return now; }, [] { return std::int64_t{1700000000}; });
        // Only the latest value is kept for each "group/name" key, so a test sees the state after
        // the last update.
        Discord::setWatcherHook([this](const std::string& name, const std::string& group,
                                       const Discord::WatchValue& value) { watched[group + "/" + name] = value; });
    }
    void TearDown() override
    {
        // The connection is destroyed while the fake core still exists, since members go only
        // after TearDown has returned.
        Discord::destroy();
        Discord::resetForTesting();
        for (auto* setting : discordSwitches())
            setting->set(true);
        CVAClient::Settings::client::lastAddress.set("");
        CVAClient::Settings::client::lastPort.set(0);
    }

    // Created in the launcher, then in game with a request 31 s later.
    void createThenEnterGame(const Discord::Snapshot& inGame)
    {
        // Creation sends the launcher's activity at once. It is dropped here so that the tests
        // count only what the game sends.
        Discord::create();
        fake.activities.clear();
        world = inGame;
        Discord::requestActivityUpdate();
        // More than the 30 s that must lie between two activities, so the update that follows may
        // send the request.
        now += 31.0;
        Discord::update();
    }

    // Picks the texts of exactly one level, not of that level and above.
    std::vector<std::string> linesAt(const testsupport::ClientLogCapture& log, int level) const
    {
        std::vector<std::string> out;
        for (const CapturedLine& line : log.lines())
            if (line.level == level)
                out.push_back(line.text);
        return out;
    }

    testsupport::FakeDiscord fake;
    Discord::Snapshot world;
    double now = 100.0;
    std::map<std::string, Discord::WatchValue> watched;
};

// These tests do without the fixture and its fake core, so creation fails with NotRunning.
TEST(DiscordWithoutCore, CreationLogsNotRunningThenDestroysAndEverythingElseIsQuiet)
{
    Discord::resetForTesting();
    NetworkLog log;
    Discord::create();
    // A failed creation cleans up after itself: the error comes first, then the notice of the
    // destruction, although no connection was ever usable.
    EXPECT_EQ(log.lines(), (std::vector<CapturedLine>{
                               {CVAClient::Log::LevelError,
                                "Discord::create() Failed!\n    #27 = NotRunning \"Discord is not running!\""},
                               {CVAClient::Log::LevelInfo, "Discord connection destroyed."}}));
    EXPECT_FALSE(Discord::isActive());
    EXPECT_FALSE(Discord::exists());
    // After the failure each entry point must return quietly. The explicit destroy() adds no
    // second notice, so the count stays at two.
    Discord::update();
    Discord::update(3, 0);
    Discord::activityLocationName("Vega");
    Discord::requestActivityUpdate();
    Discord::destroy();
    EXPECT_EQ(log.lines().size(), 2u);
    Discord::resetForTesting();
}

// A start with console output on, the maximum level and the Network
// channel at "All", and no Discord client: the console shows the failed
// creation and the destruction, nothing more, also from the calls after it.
TEST(DiscordWithoutCore, TheConsoleShowsExactlyTheFailedCreationAndTheDestruction)
{
    namespace logging = CVAClient::Settings::logging;
    // Five settings or channels of output are touched below; the four values saved here are
    // restored before anything is compared.
    const std::string savedMaximum = logging::logLevel.get();
    const std::string savedNetwork = logging::networkLevel.get();
    const bool savedToConsole = logging::logToConsole.get();
    const bool savedConsole = CVAClient::Settings::client::console.get();
    testsupport::TempFolder data{"discord_console_test"};
    setWorkingDirectories(data.path(), data.path());
    Discord::resetForTesting();
    CVAClient::Log::resetForTesting();
    logging::logLevel.set("All");
    logging::networkLevel.set("All");
    logging::logToConsole.set(true);
    CVAClient::Settings::client::console.set(true);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The log is configured after the settings are made and after the capture has begun, so its
    // console output goes to the captured streams.
    CVAClient::Log::configure();
    Discord::create();
    // The answers are only stored here and checked after the capture has ended; a failure reported
    // now would land in the captured text.
    const bool active = Discord::isActive();
    const bool exists = Discord::exists();
    Discord::update();
    Discord::update(3, 0);
    Discord::activityLocationName("Vega");
    Discord::requestActivityUpdate();
    Discord::destroy();
    std::cout.flush();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();

    CVAClient::Log::resetForTesting();
    Discord::resetForTesting();
    logging::logLevel.set(savedMaximum);
    logging::networkLevel.set(savedNetwork);
    logging::logToConsole.set(savedToConsole);
    CVAClient::Settings::client::console.set(savedConsole);

    // The channel and level stand once before each entry, and the second line of the error has no
    // prefix. Comparing the whole text also rules out output from the calls that follow.
    EXPECT_EQ(out, "CVA.Network.Error> Discord::create() Failed!\n"
                   "    #27 = NotRunning \"Discord is not running!\"\n"
                   "CVA.Network.Info> Discord connection destroyed.\n");
    // Other messages may appear on the error stream; it must just hold nothing about Discord.
    EXPECT_EQ(err.find("Discord"), std::string::npos) << err;
    EXPECT_FALSE(active);
    EXPECT_FALSE(exists);
}

TEST_F(DiscordActivity, CreationSetsUpTheCoreAndSendsTheLauncherActivity)
{
    NetworkLog log;
    Discord::create();
    // The order counts: the core is created, then the log hook and the user event are set, then
    // the launch command is registered, and only then is the first activity sent.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"create 3 0 1", "logHook 2", "userEvent",
                                                    "registerCommand CVAClient://run", "updateActivity"}));
    EXPECT_EQ(linesAt(log, CVAClient::Log::LevelInfo), std::vector<std::string>{"Discord connection created."});
    EXPECT_TRUE(Discord::isActive());
    ASSERT_EQ(fake.activities.size(), 1u);
    const auto& activity = fake.activities[0];
    EXPECT_EQ(activity.type, 0);
    EXPECT_STREQ(activity.name, versionText.c_str());
    EXPECT_STREQ(activity.largeText, versionText.c_str());
    EXPECT_STREQ(activity.largeImage, "logo_512_red");
    EXPECT_STREQ(activity.smallImage, "");
    EXPECT_STREQ(activity.smallText, "");
    // Outside the game there is no character or server to show, so the name and the large text
    // both fall back to the version and the party stays at 0 of 0.
    EXPECT_STREQ(activity.details, "Not connected");
    EXPECT_STREQ(activity.state, "Launcher");
    EXPECT_EQ(activity.partyCurrent, 0);
    EXPECT_EQ(activity.partyMax, 0);
    EXPECT_EQ(activity.startTime, 1700000000);

    // A second creation does nothing.
    Discord::create();
    // The five calls are those listed above; a sixth would mean that creation had run again.
    EXPECT_EQ(fake.calls.size(), 5u);
}

TEST_F(DiscordActivity, InGameTheActivityShowsTheCharacterTheServerAndTheGroup)
{
    NetworkLog log;
    createThenEnterGame(vexInGame());
    // The launcher's activity was cleared, so this one comes from the in-game request.
    ASSERT_EQ(fake.activities.size(), 1u);
    const auto& activity = fake.activities[0];
    const std::string named = versionText + " @Main (10.0.0.1:4005)";
    EXPECT_STREQ(activity.name, named.c_str());
    EXPECT_STREQ(activity.smallText, named.c_str());
    // The portrait number is padded to two digits, so 7 becomes "07".
    EXPECT_STREQ(activity.largeImage, "portrait_512_07");
    // No-break spaces join the words within a group, and ordinary blanks separate the groups: name
    // with tier and level, race with class, then the clan. The blank inside "Red Fox" is replaced
    // as well.
    EXPECT_EQ(std::string(activity.largeText),
              "Vex" + nbsp + "T3" + nbsp + "12 Terran" + nbsp + "Pilot Red" + nbsp + "Fox");
    EXPECT_STREQ(activity.smallImage, "logo_512_red");
    EXPECT_STREQ(activity.details, "[5,10] Quadrant");
    EXPECT_STREQ(activity.state, "Playing in a group");
    // Three filled slots out of twenty; the empty ones count only towards the maximum.
    EXPECT_EQ(activity.partyCurrent, 3);
    EXPECT_EQ(activity.partyMax, 20);
    const auto debug = linesAt(log, CVAClient::Log::LevelDebug);
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.back(), "Discord::activityUpdate_() Added new activity...\n    details='[5,10] Quadrant'\n"
                            "    state='Playing in a group'\n    quadrant=[5,10]");
    // The count together with the list below proves that exactly these twelve values are watched
    // and no others.
    EXPECT_EQ(watched.size(), 12u);
    for (const char* key : {"activity.details", "activity.isAfk", "activity.isAnonymous", "activity.isGroup",
                            "activity.isIngame", "activity.isInside", "activity.locationName",
                            "activity.locationX", "activity.locationY", "activity.name", "activity.state",
                            "activity.timeStart"})
        EXPECT_TRUE(watched.count(std::string("Discord/") + key)) << key;
    EXPECT_EQ(watched["Discord/activity.isIngame"], Discord::WatchValue(true));
    // The expected value names its type, std::int32_t, and holds the quadrant 1300 / 256 = 5, not
    // the map position.
    EXPECT_EQ(watched["Discord/activity.locationX"], Discord::WatchValue(std::int32_t{5}));
}

// One row of the table below: apply changes the snapshot or switches off a setting before the game
// is entered, and check looks at the single activity that results.
struct Variation {
    const char* change;
    std::function<void(Discord::Snapshot&)> apply;
    std::function<void(const platform::discord::Activity&)> check;
};

TEST_F(DiscordActivity, EachChangeOfTheWorldShowsInItsFields)
{
    // The blank at the end belongs to the text: without a clan the separator after the class
    // stays.
    const std::string plainLargeText = "Vex" + nbsp + "T3" + nbsp + "12 Terran" + nbsp + "Pilot ";
    // Most rows change one thing about the same player. The portraits 0, 21 and -1 lie at or
    // beyond the limits and all give picture 00. With 25 filled slots the party size stops at 20.
    // A lost connection reads like the launcher's details, and format characters in a name must
    // come through as plain text.
    const std::vector<Variation> variations = {
        {"anonymous", [](Discord::Snapshot& w) { w.anonymous = true; },
         [](const auto& a) {
             // Anonymity overrides the rest: character, server, party and timer all disappear, and
             // the version and the logo take their places.
             EXPECT_STREQ(a.details, "Anonymous");
             EXPECT_STREQ(a.state, "");
             EXPECT_EQ(a.partyCurrent, 0);
             EXPECT_EQ(a.partyMax, 0);
             EXPECT_EQ(a.startTime, 0);
             EXPECT_STREQ(a.largeImage, "logo_512_red");
             EXPECT_STREQ(a.largeText, versionText.c_str());
             EXPECT_STREQ(a.name, versionText.c_str());
         }},
        {"away", [](Discord::Snapshot& w) { w.away = true; },
         [](const auto& a) { EXPECT_STREQ(a.details, "[5,10] Quadrant (AFK)"); }},
        {"portrait 0", [](Discord::Snapshot& w) { w.portrait = 0; },
         [](const auto& a) { EXPECT_STREQ(a.largeImage, "portrait_512_00"); }},
        {"portrait 21", [](Discord::Snapshot& w) { w.portrait = 21; },
         [](const auto& a) { EXPECT_STREQ(a.largeImage, "portrait_512_00"); }},
        {"portrait -1", [](Discord::Snapshot& w) { w.portrait = -1; },
         [](const auto& a) { EXPECT_STREQ(a.largeImage, "portrait_512_00"); }},
        {"no clan", [](Discord::Snapshot& w) { w.clan.clear(); },
         [plainLargeText](const auto& a) { EXPECT_EQ(std::string(a.largeText), plainLargeText); }},
        {"clan off", [](Discord::Snapshot&) { integration::discordActivityClan.set(false); },
         [plainLargeText](const auto& a) { EXPECT_EQ(std::string(a.largeText), plainLargeText); }},
        {"location off", [](Discord::Snapshot&) { integration::discordActivityLocation.set(false); },
         [](const auto& a) { EXPECT_STREQ(a.details, "Connected"); }},
        {"location off, away",
         [](Discord::Snapshot& w) {
             // This changes a global setting and not the snapshot, which is why each row needs the
             // switches turned back on before it starts.
             integration::discordActivityLocation.set(false);
             w.away = true;
         },
         [](const auto& a) { EXPECT_STREQ(a.details, "Connected (AFK)"); }},
        {"details off", [](Discord::Snapshot&) { integration::discordActivityDetails.set(false); },
         [](const auto& a) { EXPECT_STREQ(a.details, ""); }},
        {"state off", [](Discord::Snapshot&) { integration::discordActivityState.set(false); },
         [](const auto& a) { EXPECT_STREQ(a.state, ""); }},
        {"solo", [](Discord::Snapshot& w) { w.inGroup = false; },
         [](const auto& a) {
             EXPECT_STREQ(a.state, "Playing solo");
             EXPECT_EQ(a.partyCurrent, 0);
             EXPECT_EQ(a.partyMax, 0);
         }},
        {"group off", [](Discord::Snapshot&) { integration::discordActivityGroup.set(false); },
         [](const auto& a) {
             // The switch removes only the numbers; the state still says that the player is in a
             // group.
             EXPECT_EQ(a.partyMax, 0);
             EXPECT_EQ(a.partyCurrent, 0);
             EXPECT_STREQ(a.state, "Playing in a group");
         }},
        {"timer off", [](Discord::Snapshot&) { integration::discordActivityTimer.set(false); },
         [](const auto& a) { EXPECT_EQ(a.startTime, 0); }},
        {"server off", [](Discord::Snapshot&) { integration::discordActivityServer.set(false); },
         [](const auto& a) { EXPECT_STREQ(a.name, versionText.c_str()); }},
        {"25 member slots", [](Discord::Snapshot& w) { w.groupMembers.assign(25, 7); },
         [](const auto& a) { EXPECT_EQ(a.partyCurrent, 20); }},
        {"connection lost", [](Discord::Snapshot& w) { w.connectionLost = true; },
         [](const auto& a) { EXPECT_STREQ(a.details, "Not connected"); }},
        {"name with format characters", [](Discord::Snapshot& w) { w.name = "%s%n\n"; },
         [](const auto& a) { EXPECT_EQ(std::string(a.largeText).rfind("%s%n\n" + nbsp + "T3", 0), 0u); }},
        {"clan of 300 blanks", [](Discord::Snapshot& w) { w.clan = std::string(300, ' '); },
         [plainLargeText](const auto& a) {
             // Each blank becomes two bytes. The text before the clan takes 26 bytes, and of the
             // 101 left up to 127 at most 50 whole no-break spaces fit, giving 126. A cut at
             // exactly 127 would leave half a character, which the remainder check below finds.
             const std::string text = a.largeText;
             EXPECT_LE(text.size(), 127u);
             EXPECT_EQ((text.size() - plainLargeText.size()) % 2, 0u) << "a no-break space was split";
             EXPECT_EQ(text.substr(text.size() - 2), nbsp);
         }},
    };
    for (const Variation& variation : variations) {
        SCOPED_TRACE(variation.change);
        // Each row gets a fresh start by running the fixture's own steps by hand, beginning with
        // TearDown because SetUp has already run. The fake stays the same object, so its records
        // are cleared separately, after the destruction has added its own.
        TearDown();
        fake.calls.clear();
        fake.activities.clear();
        SetUp();
        Discord::Snapshot inGame = vexInGame();
        // Has to come after SetUp, which would otherwise turn a switched-off setting on again.
        variation.apply(inGame);
        createThenEnterGame(inGame);
        ASSERT_EQ(fake.activities.size(), 1u);
        variation.check(fake.activities[0]);
    }
}

TEST_F(DiscordActivity, ALocationNameShowsInsideAndOutside)
{
    Discord::create();
    world = vexInGame();
    // No update is requested separately in this part, yet the next update sends the name once the
    // time has passed.
    Discord::activityLocationName("Vega Station");
    now += 31.0;
    fake.activities.clear();
    Discord::update();
    ASSERT_EQ(fake.activities.size(), 1u);
    // Outside, the name takes the place of the word "Quadrant" behind the coordinates; inside, the
    // name stands alone.
    EXPECT_STREQ(fake.activities[0].details, "[5,10] Vega Station");

    world.inside = true;
    Discord::requestActivityUpdate();
    now += 31.0;
    Discord::update();
    ASSERT_EQ(fake.activities.size(), 2u);
    EXPECT_STREQ(fake.activities[1].details, "Vega Station");
}

// Inside a location without a known name there is nothing fitting to show. The request must wait
// and not be used up by an update that sends nothing.
TEST_F(DiscordActivity, InsideWithoutANameNothingIsSentUntilTheNameArrives)
{
    Discord::Snapshot inside = vexInGame();
    inside.inside = true;
    createThenEnterGame(inside);
    EXPECT_TRUE(fake.activities.empty());
    now += 31.0;
    Discord::update();
    EXPECT_TRUE(fake.activities.empty()) << "the request stays, but nothing can be shown yet";
    Discord::activityLocationName("Vega Station");
    // The clock has not moved since the last update. The waiting time counts from the last
    // activity sent, so the name can go out at once.
    Discord::update();
    ASSERT_EQ(fake.activities.size(), 1u);
    EXPECT_STREQ(fake.activities[0].details, "Vega Station");
}

TEST_F(DiscordActivity, TheActivityOffSendsNothingAndTracksNoQuadrant)
{
    integration::discordActivityEnabled.set(false);
    NetworkLog log;
    createThenEnterGame(vexInGame());
    EXPECT_TRUE(fake.activities.empty());
    // The connection itself stays in use: the core is still served on each update, and only the
    // activity is left out.
    EXPECT_EQ(fake.calls.back(), "runCallbacks");
    // Neither the quadrant nor any other activity value is reported while the activity is off.
    EXPECT_TRUE(watched.empty());
}

TEST_F(DiscordActivity, ARequestWaitsUntilMoreThanThirtySecondsPassed)
{
    // The first activity goes out at 100.0 on the test's clock, which starts the waiting time.
    Discord::create();
    ASSERT_EQ(fake.activities.size(), 1u);
    now += 10.0;
    Discord::requestActivityUpdate();
    Discord::update();
    EXPECT_EQ(fake.activities.size(), 1u);
    // The clock now reads 130.0, exactly 30 s after the first activity; the request made at 110.0
    // is kept.
    now += 20.0;
    Discord::update();
    EXPECT_EQ(fake.activities.size(), 1u) << "exactly 30 s is not enough";
    // At 130.001 the limit is passed and the waiting request is sent without being made again.
    now += 0.001;
    Discord::update();
    EXPECT_EQ(fake.activities.size(), 2u);
    now += 31.0;
    Discord::update();
    EXPECT_EQ(fake.activities.size(), 2u) << "no request, no send";
}

TEST_F(DiscordActivity, LeavingTheQuadrantForgetsTheLocationName)
{
    Discord::create();
    world = vexInGame();
    Discord::activityLocationName("Vega Station");
    // 1539 / 256 is 6, so the player has moved from quadrant 5 to 6 in x while y stays at 10.
    world.mapX = 6 * 256 + 3;
    // Created after the name was set, so the first debug line it holds comes from the update that
    // forgets the name.
    NetworkLog log;
    now += 31.0;
    fake.activities.clear();
    Discord::update();
    const auto debug = linesAt(log, CVAClient::Log::LevelDebug);
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.front(), "Discord::activityLocationName() ''");
    ASSERT_EQ(fake.activities.size(), 1u);
    // The old name must not appear at the new place; the text goes back to the plain quadrant.
    EXPECT_STREQ(fake.activities[0].details, "[6,10] Quadrant");
    EXPECT_EQ(watched["Discord/activity.locationX"], Discord::WatchValue(std::int32_t{6}));
}

TEST_F(DiscordActivity, AFatalResultInsideTheCoresCallDestroysItAfterTheCallReturns)
{
    Discord::create();
    // Both ways of failing are set: the activity's result, which arrives while the core runs its
    // callbacks, and the return value of that call. Destroying the core from within its own
    // callback would pull it away under the running call, so the destruction has to wait.
    fake.activityResult = 27;
    fake.runCallbacksResult = 27;
    NetworkLog log;
    Discord::update();
    // Both failures are logged before the single destruction, which shows that it happened after
    // RunCallbacks had returned.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Discord::doDiscordUpdateActivity() Failed!\n    #27 = NotRunning \"Discord is not running!\"",
                               "Discord::update() RunCallbacks Failed!\n    #27 = NotRunning \"Discord is not running!\"",
                               "Discord connection destroyed."}));
    EXPECT_EQ(fake.calls.back(), "destroyed");
    EXPECT_FALSE(Discord::exists());
    EXPECT_FALSE(Discord::isEnabled());
    // Created stays set: nothing is made again, and nothing else acts.
    Discord::create();
    Discord::update();
    Discord::destroy();
    Discord::destroy();
    EXPECT_EQ(log.texts().size(), 3u);
    EXPECT_EQ(fake.calls.back(), "destroyed");
}

TEST_F(DiscordActivity, RunCallbacksFailingWithNothingPendingStillDestroysOnce)
{
    Discord::create();
    // Removes the activity result still waiting from the creation, so that the return value of
    // RunCallbacks is the only failure.
    fake.pendingCallback = nullptr;
    fake.runCallbacksResult = 27;
    NetworkLog log;
    Discord::update();
    // One line for the failure and one for the destruction; there is no activity failure this
    // time.
    EXPECT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts().back(), "Discord connection destroyed.");
}

TEST_F(DiscordActivity, TheCurrentUserIsLoggedOrItsFailureKeepsTheIntegration)
{
    Discord::create();
    ASSERT_TRUE(fake.userEvent);
    NetworkLog log;
    // Result 4 is an ordinary failure, unlike 27: it is logged, and the connection stays active.
    fake.userResult = 4;
    fake.userEvent();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Discord::doDiscordCurrentUserUpdate() Failed!\n    #4 = "
                                                     "InternalError \"Something on our side went wrong!\""}));
    EXPECT_TRUE(Discord::isActive());

    fake.userResult = 0;
    std::snprintf(fake.user.username, sizeof fake.user.username, "pilot");
    // The discriminator is text, so its leading zeros must reach the log.
    std::snprintf(fake.user.discriminator, sizeof fake.user.discriminator, "0042");
    fake.userEvent();
    EXPECT_EQ(log.lines().back(), (CapturedLine{CVAClient::Log::LevelInfo, "Discord client user updated to 'pilot#0042'."}));

    // Fields without their NUL are read to their ends only.
    std::memset(fake.user.username, 'a', sizeof fake.user.username);
    // Now neither field has a closing NUL. The expected 256 and 8 characters are the full field
    // sizes, so reading on past a field would lengthen the text.
    std::memset(fake.user.discriminator, '7', sizeof fake.user.discriminator);
    fake.userEvent();
    EXPECT_EQ(log.texts().back(),
              "Discord client user updated to '" + std::string(256, 'a') + "#" + std::string(8, '7') + "'.");
}

TEST(DiscordCoreLog, LevelsMapToTheNetworkChannelsLevels)
{
    struct Case {
        std::int32_t level;
        const char* message;
        int clientLevel; // 0: nothing written
    };
    // Levels 1 to 4 map to error, warning, info and debug. The values just outside, 0 and 5, write
    // nothing, and neither does an empty message at a valid level.
    for (const Case& c : {Case{1, "x", CVAClient::Log::LevelError}, Case{2, "x", CVAClient::Log::LevelWarning},
                          Case{3, "x", CVAClient::Log::LevelInfo}, Case{4, "x", CVAClient::Log::LevelDebug},
                          Case{5, "x", 0}, Case{0, "x", 0}, Case{1, "", 0}}) {
        // A new capture for each case starts with no lines, and its destructor restores the
        // settings before the next one saves them.
        NetworkLog log;
        Discord::onLog(c.level, c.message);
        if (c.clientLevel == 0) {
            EXPECT_TRUE(log.lines().empty()) << c.level;
            continue;
        }
        EXPECT_EQ(log.lines(), (std::vector<CapturedLine>{{c.clientLevel, "Discord GameSDK: x"}})) << c.level;
    }
}

// Compares the built-in names and descriptions with a text listing that has one result per line:
// the code, the name, and the description as the rest of the line.
TEST(DiscordResults, NamesAndDescriptionsMatchTheListing)
{
    std::ifstream listing(DISCORD_RESULTS_LISTING);
    ASSERT_TRUE(listing) << DISCORD_RESULTS_LISTING;
    std::string line;
    // Counting along with the listing reveals a missing, repeated or misplaced code, not just a
    // wrong text.
    int expectedCode = -1;
    while (std::getline(listing, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int code = 0;
        std::string name;
        fields >> code >> name;
        std::string description;
        // The blanks after the name are skipped first; the description itself may contain blanks,
        // so it is read to the end of the line.
        std::getline(fields >> std::ws, description);
        EXPECT_EQ(code, expectedCode);
        EXPECT_EQ(Discord::resultName(code), name) << code;
        EXPECT_EQ(Discord::resultDescription(code), description) << code;
        ++expectedCode;
    }
    // The counter stands one past the last code, so 46 means that all 47 codes were read. An empty
    // listing would leave it at -1 and fail here.
    EXPECT_EQ(expectedCode, 46) << "the listing runs from -1 to 45";
    // The largest 32-bit value lies far outside the listing and must still give a name.
    EXPECT_STREQ(Discord::resultName(2147483647), "Unknown");
}

} // namespace
