// Bullet hit checks: against the ships of the other side, against walls,
// the arming age, flagged bullets, and the debug texts.

#include "client/world/bolts.h"
#include "client/config/settings_schema.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/shots_drawing.h"
#include "client/stretch/world_draws.h"
#include "client/world/textlog.h"
#include "ship_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The recorder is a plain function without captures, so its list has to be reachable without the
// fixture. The list outlives each test, which is why SetUp clears it.
std::vector<EffectCall>& bulletEffects()
{
    static std::vector<EffectCall> calls;
    return calls;
}

void recordBulletEffect(const EffectCall& call) { bulletEffects().push_back(call); }

// The newest line of the text log sits at the last index.
std::string lastLogLine() { return reinterpret_cast<const char*>(text_log.chars(textLogLines - 1)); }

// Sets up one bullet owned by ship 33 and, at the same point, ship 77 of the other side. As it
// stands the bullet hits, so each test changes just the condition it is about.
class BulletHits : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        buildWindowAt(300, 300);
        // Throws away whatever the set-up queued, so that sent() holds only the bullet reports.
        take_outgoing_packages_for_testing();
        bulletEffects().clear();
        set_effect_recorder_for_testing(&recordBulletEffect);
        previousDebug = CVAClient::Settings::client::debug.get();
        CVAClient::Settings::client::debug.set(false);
        clear_text_log();
        // Bit 0x400 decides the side: the owner has it and the target lacks it, which makes them
        // opponents.
        place(3, 33, 10, 10).state = 0x400;
        Ship& target = place(5, 77, 10, 10);
        target.px = 1000.0f;
        target.py = 1000.0f;
        bullet.id = 9;
        bullet.owner = 33;
        bullet.x = bullet.y = 4120;
        bullet.age = 5;
        // The global points into the fixture object, so TearDown has to clear it before the object
        // goes.
        bullets = &bullet;
    }
    void TearDown() override
    {
        bullets = nullptr;
        set_effect_recorder_for_testing(nullptr);
        CVAClient::Settings::client::debug.set(previousDebug);
        ShipWorldFixture::TearDown();
    }

    Bullet bullet;
    bool previousDebug = false;
};

// Both reports are out_client_misc packages with 0x16 and the bullet's id 9. A ship hit then
// carries the target's gid 77 (00 4D) and 0, a wall hit the point 1000, 1000 (03 E8 twice).
constexpr const char* shipHit = "76 08 00 16 00 09 00 4D 00 00";
constexpr const char* wallHit = "76 08 00 16 00 09 03 E8 03 E8";

TEST_F(BulletHits, AnArmedBulletHitsTheShipOfTheOtherSide)
{
    show_bullets();
    EXPECT_EQ(sent(), (std::vector<std::string>{shipHit}));
    EXPECT_EQ(bullet.hit, 1);
    show_bullets(); // flagged: left alone
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(lastLogLine(), "");
}

TEST_F(BulletHits, AYoungBulletIsNotTested)
{
    // One below the age of 5 set in SetUp, which is the youngest that can hit a ship.
    bullet.age = 4;
    show_bullets();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(bullet.hit, 0);
}

TEST_F(BulletHits, AYoungBulletMeetsTheWallsButNotTheShips)
{
    // The ship of the other side and a wall under the same point: the young
    // bullet passes the ship and stops at the wall.
    paint(0, (1000 >> 5) >> 1, (1000 >> 5) >> 1, {"#"});
    bullet.age = 0;
    show_bullets();
    EXPECT_EQ(sent(), (std::vector<std::string>{wallHit}));
    EXPECT_EQ(bullet.hit, 1);
    show_bullets(); // flagged: no second report
    EXPECT_TRUE(sent().empty());
}

TEST_F(BulletHits, AHeldShipIsNotHitNorIsTheOwnersSide)
{
    // Two separate reasons to be spared: first the hold flag on an opponent, then the owner's own
    // side with the flag cleared again.
    ships[5].holdFlag = 1;
    show_bullets();
    EXPECT_TRUE(sent().empty());
    ships[5].holdFlag = 0;
    ships[5].state = 0x400;
    show_bullets();
    EXPECT_TRUE(sent().empty());
}

TEST_F(BulletHits, AnUnknownOwnerHitsNothing)
{
    // No ship has this gid, so there is no side to compare with and the target is passed over.
    // Owner 0 gives the same result.
    bullet.owner = 4444;
    show_bullets();
    EXPECT_TRUE(sent().empty());
    bullet.owner = 0;
    show_bullets();
    EXPECT_TRUE(sent().empty());
}

TEST_F(BulletHits, AWallStopsABulletWithAnExplosion)
{
    // Moves the ship away from the bullet, so the wall is the only thing left to hit.
    ships[5].px = ships[5].py = 5000.0f;
    // The tile indexes below are computed from the plain position 1000, which is right only while
    // the local origin is 0.
    ASSERT_EQ(local_origin_x(), 0);
    ASSERT_EQ(local_origin_y(), 0);
    // 1000 >> 5 is 31, and half of that is tile 15 in both directions.
    paint(0, (1000 >> 5) >> 1, (1000 >> 5) >> 1, {"#"});
    show_bullets();
    EXPECT_EQ(sent(), (std::vector<std::string>{wallHit}));
    ASSERT_EQ(bulletEffects().size(), 1u);
    // The explosion is placed 16 beyond the reported point on both axes.
    EXPECT_EQ(bulletEffects()[0].a, 1016);
    EXPECT_EQ(bulletEffects()[0].b, 1016);
    EXPECT_EQ(bulletEffects()[0].kind, 1);
    EXPECT_EQ(bullet.hit, 1);
}

TEST_F(BulletHits, DebugTextsNeedBothTheSettingAndThePrivilege)
{
    CVAClient::Settings::client::debug.set(true);
    show_bullets();
    EXPECT_EQ(lastLogLine(), "");
    // A flagged bullet is skipped, so the flag has to be cleared before each further pass.
    bullet.hit = 0;
    ships[1].state |= 0x80;
    show_bullets();
    EXPECT_EQ(lastLogLine(), "Misc_bullet_hit: Bullet[9] From[77]");
    ships[5].px = ships[5].py = 5000.0f;
    paint(0, 15, 15, {"#"});
    bullet.hit = 0;
    show_bullets();
    EXPECT_EQ(lastLogLine(), "Bullet hit wall");
}

TEST_F(BulletHits, TrailsFarOffScreenAndOddValuesDrawSafely)
{
    // Every trail point far off the screen: no segment is near it, so no kind
    // draws anything, and an unarmed bullet tests no hit.
    std::vector<CanvasCall> drawn;
    // The recorder points at a local vector and must be reset before the test returns.
    canvasRecorder = &drawn;
    bullet.age = -1;
    bullet.trail_x.fill(2147483647);
    bullet.trail_y.fill(-2147483647);
    bullet.x = 2147483647;
    for (const std::int32_t kind : {5, 0, 4, 6, 7, 8, 255}) {
        bullet.kind = kind;
        show_bullets();
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(drawn.empty()) << "kind " << kind << ": " << drawn.front().what;
        drawn.clear();
    }
    canvasRecorder = nullptr;
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(bullet.hit, 0);
}

} // namespace
