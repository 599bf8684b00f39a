// The hull set without a display: the file search, the .ini reader, the
// animation and the mode rule. Metas are read straight from .ini files, so
// no picture is decoded.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/hull_animation.h"

#include <deque>
#include <map>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Checks which files the hull search takes, how the .ini beside a picture turns into frames, and
// which picture an animation shows as time passes. Tests write small files below the fixture's
// folders, have the hull set read them with findFiles() or readMeta(), then ask the meta or
// animate() for the result. The clock and the draws are static hooks pointing into the running
// fixture: a test queues the values to draw, sets `now` and calls animate() again. The hooks are
// set before a test body runs and cleared before the fixture ends. A key is the file's number less
// one.
struct HullItem {
    // Read as the hull key: an item holding 7 moves the ship's animation to key 7, the meta of
    // hull8.png.
    std::int32_t num3 = 0;
};
// animateShipHull() is a template over the record it gets, so these two members are all a record
// needs: the item gives the wanted key, the animation keeps the state between calls. A null
// hull_item is a ship without a hull.
struct ShipRecord {
    HullItem* hull_item = nullptr;
    HullAnimation animation;
};

class AssetHulls : public AssetFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it creates the folders and resets the settings and the log
        // channel that the hull set's search and messages depend on.
        AssetFixture::SetUp();
        hulls_.setName("graphic_hulls");
        hulls_.setFileName("hull");
        hulls_.setFilePath("Hulls");
        hulls_.setModdable(true);
        // Time and draws are the test's: the clock reads `now`, a restart is
        // recorded, and draws come from the queue (the lowest value when it
        // is empty).
        setHullClockForTesting([this](const HullAnimation&) { return now; },
                               [this](HullAnimation&) {
                                   // Putting the clock back to 0 makes the next delay count from
                                   // the frame change, so a test sets `now` relative to the last
                                   // restart and not to its own start.
                                   ++restarts;
                                   now = 0.0f;
                               });
        AssetImageHulls::setDrawForTesting([this](std::int32_t min, std::int32_t max) {
            // The asked range is recorded before the queue is looked at, so a test can check the
            // bounds of a draw, or that nothing was drawn at all.
            draws.push_back({min, max});
            if (queued.empty())
                return min;
            // The value is not checked against min and max; a test must queue numbers inside the
            // range it expects to be asked for.
            const std::int32_t value = queued.front();
            queued.pop_front();
            return value;
        });
    }
    void TearDown() override
    {
        // Both hooks hold this fixture's `this`, so they are emptied while it still exists.
        setHullClockForTesting({}, {});
        AssetImageHulls::setDrawForTesting({});
        // A test may point this global at hulls_, a member that ends with the fixture.
        graphic_hulls = nullptr;
        AssetFixture::TearDown();
    }

    // Writes the .ini beside a picture path and reads it as the key's meta.
    AssetImageHullsMeta* meta(std::uint32_t key, const std::string& ini, std::int32_t imageCount = 4)
    {
        // Files count from 1 and keys from 0, so key 3 writes hull4.ini. The picture itself is
        // never written: readMeta() gets its path and the number of pictures in the strip, which
        // is 4 by default to fit the highest tile of fourFrames.
        const std::string image = program_ + "/Graphics/Hulls/hull" + std::to_string(key + 1) + ".png";
        put(program_ + "/Graphics/Hulls/hull" + std::to_string(key + 1) + ".ini", ini);
        return hulls_.readMeta(key, image, imageCount);
    }

    std::string prefix(const std::string& operation) const
    {
        // The id is read from the live asset, since it depends on how many assets the process made
        // before.
        return "Image:Hulls{'graphic_hulls'[" + std::to_string(hulls_.id) + "]}->" + operation + "() ";
    }

    AssetImageHulls hulls_;
    float now = 0.0f;
    int restarts = 0;
    std::deque<std::int32_t> queued;
    std::vector<std::pair<std::int32_t, std::int32_t>> draws;
};

// The four-picture hull of the animation rows.
const char* const fourFrames = "frames=3\ndefaultDelay=0.5\ndefaultNextAny=1,2,3\n"
                               "[1]\ntile=2\n[2]\ntile=3\n[3]\ntile=4\n";

} // namespace

TEST_F(AssetHulls, SearchTakesTheThreeNamesInOneKeySpaceModsFirst)
{
    // Matching is case-sensitive in name and ending, so HULL7.png and hull8.PNG are left out, as
    // are hull0.png and the number that no longer fits 32 bits. hull00.png is taken, and its 0
    // less one wraps to 4294967295.
    for (const char* name : {"HULL7.png", "bigcrawl5.png", "crawl3.png", "hull0.png", "hull00.png", "hull12.png",
                             "hull3.png", "hull4294967296.png", "hull8.PNG"})
        put(program_ + "/Graphics/Hulls/" + name);
    put(data_ + "/Mods/Graphics/Hulls/hull3.png");
    // The search goes by name alone, so a folder called hull6.png is found as key 5.
    std::filesystem::create_directories(program_ + "/Graphics/Hulls/hull6.png");

    struct Row {
        bool modding;
        std::map<std::uint32_t, std::string> keys;
    };
    const Row rows[] = {
        {true,
         {{2, "d/Mods/Graphics/Hulls/hull3.png"},
          {4, "p/Graphics/Hulls/bigcrawl5.png"},
          {5, "p/Graphics/Hulls/hull6.png"},
          {11, "p/Graphics/Hulls/hull12.png"},
          {4294967295u, "p/Graphics/Hulls/hull00.png"}}},
        // Without the mods, crawl3.png is listed before hull3.png and stays.
        {false,
         {{2, "p/Graphics/Hulls/crawl3.png"},
          {4, "p/Graphics/Hulls/bigcrawl5.png"},
          {5, "p/Graphics/Hulls/hull6.png"},
          {11, "p/Graphics/Hulls/hull12.png"},
          {4294967295u, "p/Graphics/Hulls/hull00.png"}}},
    };
    for (const Row& row : rows) {
        Settings::client::modding.set(row.modding);
        clearJournal();
        std::map<std::uint32_t, std::string> found;
        for (const auto& [key, path] : hulls_.findFiles())
            found[key] = path.substr(root_.path().size() + 1);
        EXPECT_EQ(found, row.keys) << "modding " << row.modding;
        // The log names a file by the set's file name and the number, so bigcrawl5.png appears as
        // 'hull5.png'. Only keys that were still free count as regular: 4, 5, 11 and the wrapped
        // one make 4, while crawl3.png and hull3.png lose key 2 to the mod.
        if (row.modding) {
            EXPECT_TRUE(logged(prefix("findFiles") + "Added modded #2 'hull3.png'"));
            EXPECT_TRUE(logged(prefix("findFiles") + "Added regular #4 'hull5.png'"));
            EXPECT_EQ(logTexts().back(), prefix("findFiles") + "Files found: modded=1 regular=4 total=5");
        }
    }
}

TEST_F(AssetHulls, IniRowsBecomeFrames)
{
    struct Row {
        const char* ini; // null: no file
        std::vector<std::int32_t> tiles;
        std::vector<std::uint32_t> nextAny0;
    };
    // "frames=N" gives N + 1 frames, 0 to N, so 3 gives four tiles. A negative or oversized value
    // leaves frame 0 alone. Tiles are kept as written, even -5. The list "1,,x" yields just two
    // values, 1 and 0. Section names must be the plain number: "[ 1 ]" and "[01]" do not reach
    // frame 1, which keeps tile 1.
    const Row rows[] = {
        {nullptr, {1}, {}},
        {"frames=3\n", {1, 1, 1, 1}, {}},
        {"frames=-1\n", {1}, {}},
        {"frames=99999999999\n", {1}, {}},
        {"defaultTile=2\nframes=1\n[1]\ntile=-5\n", {2, -5}, {}},
        {"frames=0\n[0]\nnextAny=1,,x\ndelay=\n", {1}, {1, 0}},
        {"frames=1\ndefaultNextAny=7\n[ 1 ]\ntile=9\n[01]\ntile=9\n", {1, 1}, {7}},
    };
    for (const Row& row : rows) {
        const std::uint32_t key = 20;
        // All rows share hull21.ini; removing it keeps the row without a file independent of its
        // place in the table.
        std::filesystem::remove(program_ + "/Graphics/Hulls/hull21.ini");
        AssetImageHullsMeta* read =
            row.ini != nullptr ? meta(key, row.ini) : hulls_.readMeta(key, program_ + "/Graphics/Hulls/hull21.png", 4);
        ASSERT_NE(read, nullptr);
        std::vector<std::int32_t> tiles;
        for (std::uint32_t index = 0; index < read->getFrameCount(); ++index)
            tiles.push_back(read->getFrame(index).tile);
        EXPECT_EQ(tiles, row.tiles) << (row.ini ? row.ini : "no file");
        EXPECT_EQ(read->getFrame(0).nextAny, row.nextAny0) << (row.ini ? row.ini : "no file");
        // readMeta() also stores what it returns, and a second read of the same key takes the
        // place of the first.
        EXPECT_EQ(hulls_.getMeta(key), read);
    }
}

TEST_F(AssetHulls, FrameSectionsOverrideTheDefaultsUpToFrames)
{
    // Section [7] lies past frame 2 and is dropped. The delay "abc" reads as 0, and driveX without
    // a driveY gives the pair 5, 0.
    AssetImageHullsMeta* read = meta(3, "frames=2\ndefaultTile=2\ndriveX=5\nhideDrive=yes\nconstrainStartup=1,2\n"
                                        "defaultDelay=abc\n[1]\ntile=3\nnextCombatEnter=2\n[7]\ntile=8\n");
    ASSERT_EQ(read->getFrameCount(), 3u);
    EXPECT_EQ(read->getFrame(0).tile, 2);
    EXPECT_EQ(read->getFrame(1).tile, 3);
    EXPECT_EQ(read->getFrame(2).tile, 2);
    EXPECT_EQ(read->getFrame(1).nextCombatEnter, 2);
    EXPECT_EQ(read->getFrame(0).delay, 0.0f);
    EXPECT_EQ(read->getDrive(), (std::pair<std::int32_t, std::int32_t>{5, 0}));
    EXPECT_TRUE(read->isHideDrive());
    EXPECT_EQ(read->getConstrainStartup(), (std::vector<std::int32_t>{1, 2}));
    // Past the end, frame 0.
    EXPECT_EQ(&read->getFrame(99), &read->getFrame(0));
}

// What getFrame answers for each asked index: a frame's own section, or the
// file's defaults with combat followers 0, and frame 0 past the count.
TEST_F(AssetHulls, EveryFrameAnswersFromItsSectionOrTheDefaults)
{
    struct Answer {
        std::uint32_t asked;
        float delay;
        std::int32_t next;
        std::vector<std::uint32_t> nextAny;
        std::int32_t enter, leave, running, tile;
    };
    struct Row {
        const char* ini; // null: no file
        std::uint32_t count;
        std::vector<Answer> answers;
    };
    // The -1 in the list is stored unsigned, as 4294967295. There are no defaults for the combat
    // followers.
    const char* const defaults = "defaultDelay=0.25\ndefaultNext=3\ndefaultNextAny=4,-1\ndefaultTile=2\n";
    // Only [0], [5] and [4095] may count here. The empty "nextAny=" in [5] replaces the default
    // list with an empty one, while its missing "next" still falls back to 3. Each section after
    // [4095] that must be ignored sets tile 5, so a wrongly accepted one would show up at frame 5,
    // frame 6 or past the end.
    const std::string sparse = std::string("frames=4095\n") + defaults
                               + "[4095]\ntile=7\nnextCombatLeave=9\n[5]\ndelay=2\nnextAny=\n"
                                 "[0]\nnext=8\nnextCombatEnter=1\nnextCombatRunning=6\n[4096]\ntile=5\n"
                                 "[05]\ntile=5\n[+6]\ntile=5\n[ 6]\ntile=5\n[6 ]\ntile=5\n[x]\ntile=5\n";
    // Every frame has its own section, so index 3 is past the end and must give frame 0's tile 3,
    // not the default 2.
    const std::string dense = std::string("frames=2\n") + defaults + "[0]\ntile=3\n[1]\ntile=4\n[2]\ndelay=1\n";
    const std::vector<std::uint32_t> drawn = {4, 4294967295u};
    const Row rows[] = {
        {nullptr, 1, {{0, 0.0f, 0, {}, 0, 0, 0, 1}, {1, 0.0f, 0, {}, 0, 0, 0, 1}, {4096, 0.0f, 0, {}, 0, 0, 0, 1}}},
        {"", 1, {{0, 0.0f, 0, {}, 0, 0, 0, 1}, {7, 0.0f, 0, {}, 0, 0, 0, 1}}},
        {sparse.c_str(),
         4096,
         {{0, 0.25f, 8, drawn, 1, 0, 6, 2},
          {1, 0.25f, 3, drawn, 0, 0, 0, 2},
          {4, 0.25f, 3, drawn, 0, 0, 0, 2},
          {5, 2.0f, 3, {}, 0, 0, 0, 2},
          {6, 0.25f, 3, drawn, 0, 0, 0, 2},
          {4094, 0.25f, 3, drawn, 0, 0, 0, 2},
          {4095, 0.25f, 3, drawn, 0, 9, 0, 7},
          {4096, 0.25f, 8, drawn, 1, 0, 6, 2},
          {4294967295u, 0.25f, 8, drawn, 1, 0, 6, 2}}},
        {dense.c_str(),
         3,
         {{0, 0.25f, 3, drawn, 0, 0, 0, 3},
          {1, 0.25f, 3, drawn, 0, 0, 0, 4},
          {2, 1.0f, 3, drawn, 0, 0, 0, 2},
          {3, 0.25f, 3, drawn, 0, 0, 0, 3}}},
        // A frame past "frames" has no say, and frame 0 without a section is
        // the defaults, past the count too.
        {"frames=1\ndefaultTile=6\n[2]\ntile=9\n[1]\ntile=8\n",
         2,
         {{0, 0.0f, 0, {}, 0, 0, 0, 6}, {1, 0.0f, 0, {}, 0, 0, 0, 8}, {2, 0.0f, 0, {}, 0, 0, 0, 6}}},
    };
    for (const Row& row : rows) {
        const std::string label = row.ini != nullptr ? row.ini : "no file";
        std::filesystem::remove(program_ + "/Graphics/Hulls/hull9.ini");
        const AssetImageHullsMeta* read =
            row.ini != nullptr ? meta(8, row.ini) : hulls_.readMeta(8, program_ + "/Graphics/Hulls/hull9.png", 4);
        ASSERT_EQ(read->getFrameCount(), row.count) << label;
        for (const Answer& answer : row.answers) {
            const AssetImageHullsMeta::AnimationFrame& frame = read->getFrame(answer.asked);
            const std::string at = label + " asked " + std::to_string(answer.asked);
            EXPECT_EQ(frame.delay, answer.delay) << at;
            EXPECT_EQ(frame.next, answer.next) << at;
            EXPECT_EQ(frame.nextAny, answer.nextAny) << at;
            EXPECT_EQ(frame.nextCombatEnter, answer.enter) << at;
            EXPECT_EQ(frame.nextCombatLeave, answer.leave) << at;
            EXPECT_EQ(frame.nextCombatRunning, answer.running) << at;
            EXPECT_EQ(frame.tile, answer.tile) << at;
        }
    }
    // A meta never read answers a still frame.
    const AssetImageHullsMeta unread;
    // The count is 0, yet getFrame() still has to return a reference that is valid to read.
    EXPECT_EQ(unread.getFrameCount(), 0u);
    EXPECT_EQ(unread.getFrame(0).tile, 1);
    EXPECT_EQ(unread.getFrame(3).next, 0);
    EXPECT_TRUE(unread.getFrame(3).nextAny.empty());
}

TEST_F(AssetHulls, TheHighestFramesValueIsTakenWholeWithoutAWarning)
{
    // Frames 0 .. 2147483647: the plain ones share the defaults, frame 7 has
    // its own section.
    AssetImageHullsMeta* read = meta(1, "frames=2147483647\ndefaultTile=2\n[7]\ntile=3\n");
    EXPECT_EQ(read->getFrameCount(), 2147483648u);
    EXPECT_FALSE(logged(prefix("read") + "Warning: frames out of range, received=2147483647 for #1 '" + program_
                        + "/Graphics/Hulls/hull2.ini'"));
    EXPECT_EQ(read->getFrame(2147483647u).tile, 2);
    EXPECT_EQ(read->getFrame(7).tile, 3);

    // The start is drawn from every frame but 0, and the last one runs.
    HullAnimation animation;
    animation.hullKey = 1;
    // The draw picks the last frame, which has no section and so shows tile 2. Its delay is 0, so
    // the same call already moves on to the follower.
    queued = {2147483647};
    EXPECT_EQ(hulls_.animate(&animation), 2u);
    EXPECT_EQ(draws.front(), (std::pair<std::int32_t, std::int32_t>{1, 2147483647}));
    EXPECT_EQ(animation.frameCount, 2147483648u);
    EXPECT_EQ(animation.frame, 0u); // its follower, next = 0
}

TEST_F(AssetHulls, IniIsFoundBesideThePictureBelowADottedDataFolder)
{
    // The folder ".local" has a dot of its own: a path cut at its first dot would lose the file
    // name.
    const std::string data = root_ / "home/.local/share/Corvessa";
    setWorkingDirectories(program_, data);
    put(data + "/Mods/Graphics/Hulls/hull1.ini", "frames=2\n");
    AssetImageHullsMeta* read = hulls_.readMeta(0, data + "/Mods/Graphics/Hulls/hull1.png", 4);
    // Three frames prove that the file was read, since a missing one gives a single frame.
    EXPECT_EQ(read->getFrameCount(), 3u);
}

TEST_F(AssetHulls, AnimateGivesOneWithoutAStartableHull)
{
    meta(0, fourFrames);
    // Four frames but a strip of one picture: there is nothing to animate, so the frame count
    // comes out as 1 and no start is drawn.
    meta(5, "frames=3\n", 1);
    EXPECT_EQ(hulls_.animate(nullptr), 1u);
    // None of these keys has a meta; key 4 lies between the read keys 0 and 5. The frame count
    // staying 0 shows that the animation was not started.
    for (std::int32_t key : {-1, 129, 4}) {
        HullAnimation animation;
        animation.hullKey = key;
        EXPECT_EQ(hulls_.animate(&animation), 1u) << key;
        EXPECT_EQ(animation.frameCount, 0u) << key;
    }
    HullAnimation onePicture;
    onePicture.hullKey = 5;
    EXPECT_EQ(hulls_.animate(&onePicture), 1u);
    EXPECT_EQ(onePicture.frameCount, 1u);
    // A strip too short for one picture draws nothing.
    meta(6, fourFrames, 0);
    HullAnimation empty;
    empty.hullKey = 6;
    EXPECT_EQ(hulls_.animate(&empty), 1u);
    EXPECT_TRUE(draws.empty());
}

TEST_F(AssetHulls, AnimateStaysForTheDelayThenAdvancesOneFrame)
{
    meta(0, fourFrames);
    HullAnimation animation;
    animation.hullKey = 0;
    animation.locked = true;
    queued = {2, 2}; // start at frame 2, then follow to nextAny[2] = 3
    EXPECT_EQ(hulls_.animate(&animation), 3u);
    EXPECT_EQ(animation.frameCount, 4u);
    EXPECT_EQ(animation.frame, 2u);
    EXPECT_EQ(draws.front(), (std::pair<std::int32_t, std::int32_t>{1, 3}));
    const int restartsAtStart = restarts;
    // Exactly the delay is not enough; the clock has to pass 0.5 before the frame changes.
    now = 0.5f;
    EXPECT_EQ(hulls_.animate(&animation), 3u);
    EXPECT_EQ(animation.frame, 2u);
    now = 0.51f;
    // The call that advances still returns the old frame's picture, tile 3, though `frame` is
    // already 3. The new picture comes with the next call.
    EXPECT_EQ(hulls_.animate(&animation), 3u);
    EXPECT_EQ(animation.frame, 3u);
    EXPECT_FALSE(animation.locked);
    EXPECT_EQ(restarts, restartsAtStart + 1);
    EXPECT_EQ(hulls_.animate(&animation), 4u);
}

TEST_F(AssetHulls, AnimationStartsAtAConstrainedFrame)
{
    meta(0, std::string("constrainStartup=3\n") + fourFrames);
    HullAnimation animation;
    animation.hullKey = 0;
    // The drawn value is an index into the constrainStartup list, so 0 means its first entry,
    // frame 3.
    queued = {0};
    EXPECT_EQ(hulls_.animate(&animation), 4u);
    EXPECT_EQ(animation.frame, 3u);
}

TEST_F(AssetHulls, FollowersOfTheModes)
{
    struct Row {
        const char* ini;
        AnimationMode mode;
        std::uint32_t frameAfter;
        std::uint32_t picture;
    };
    // A combat follower of 0 means none, so "next" decides, as it does when only another mode's
    // follower is set. A follower of 5 is cut to the last index, 3.
    const Row rows[] = {
        // The combat follower beyond the frames moves to the last frame.
        {"frames=3\n[1]\nnextCombatEnter=5\nnext=2\n", CombatEnter, 3, 1},
        {"frames=3\n[1]\nnextCombatEnter=0\nnext=2\n", CombatEnter, 2, 1},
        {"frames=3\n[1]\nnextCombatLeave=3\nnext=2\n", CombatLeave, 3, 1},
        {"frames=3\n[1]\nnextCombatLeave=3\nnext=2\n", CombatRunning, 2, 1},
        // A picture beyond the strip shows picture 1.
        {"frames=3\n[1]\ntile=9\nnext=2\n", Normal, 2, 1},
        {"frames=3\n[1]\ntile=4\nnext=2\n", Normal, 2, 4},
    };
    for (const Row& row : rows) {
        meta(0, row.ini);
        HullAnimation animation;
        animation.hullKey = 0;
        animation.animationMode = row.mode;
        // Starts each row at frame 1. With no delay the same call returns frame 1's picture and
        // leaves `frame` at its follower.
        queued = {1};
        EXPECT_EQ(hulls_.animate(&animation), row.picture) << row.ini;
        EXPECT_EQ(animation.frame, row.frameAfter) << row.ini << " mode " << row.mode;
    }
}

TEST_F(AssetHulls, ShipHullChangeRestartsItsAnimation)
{
    graphic_hulls = &hulls_;
    meta(7, fourFrames);
    HullItem item{7};
    ShipRecord ship;
    ship.hull_item = &item;
    // State left from another hull: the key differs from the item's 7, which is what triggers the
    // restart.
    ship.animation.hullKey = 2;
    ship.animation.flashState = 2;
    ship.animation.frameCount = 9;
    ship.animation.animationMode = CombatRunning;
    queued = {1};
    const int before = restarts;
    AssetImageHulls::animateShipHull(&ship);
    EXPECT_EQ(ship.animation.hullKey, 7);
    EXPECT_EQ(ship.animation.animationMode, Normal);
    // The flash state belongs to the ship and not to the hull, so it survives the change while
    // mode and frame count are set anew.
    EXPECT_EQ(ship.animation.flashState, 2);
    EXPECT_EQ(ship.animation.frameCount, 4u);
    EXPECT_GE(restarts, before + 1);

    ShipRecord noHull;
    EXPECT_EQ(AssetImageHulls::animateShipHull(&noHull), 1u);
    // A bare nullptr gives the template no type to deduce, so the record type is spelled out.
    EXPECT_EQ(AssetImageHulls::animateShipHull<ShipRecord>(nullptr), 1u);
}

TEST_F(AssetHulls, UnusedSlotsThrowAndUnknownReloadDoesNothing)
{
    EXPECT_THROW(hulls_.findFile(), std::logic_error);
    EXPECT_THROW(hulls_.getSpriteSheet(), std::logic_error);
    EXPECT_THROW(hulls_.setHeight(3), std::logic_error);
    clearJournal();
    // No meta was read for key 42, so reload() returns false without logging.
    EXPECT_FALSE(hulls_.reload(42));
    EXPECT_TRUE(lines.empty());
}
