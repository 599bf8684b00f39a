// Bolts and mining beams: how a shot is made from the weapon class and the
// range, how it homes onto its target, rests, drifts on or dies, and the hit
// effects it leaves.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/sound_effects.h"
#include "client/world/bolts.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/particle_engine.h"
#include "client/world/world_objects.h"
#include "ship_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a shooter (id 100, slot 1) and a target (id 200, slot 2) on the same row and records what a
// hit does to them. The knock-back and flash hooks append to two vectors, so a test fires with
// create_bolt, steps the frames itself and then reads who was struck.
class ProjectilesTest : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        gameTick().shieldAnimations.clear();
        // The hook captures this fixture, so TearDown has to null it before the fixture goes away.
        // Of the five arguments only the slot is kept, because the tests count impulses and don't
        // check their direction.
        ProjectileHooks::knockBack = [this](std::int32_t slot, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t) { knockBacks.push_back(slot); };
        ProjectileHooks::flash = [this](std::int32_t slot, std::int32_t kind) { flashes.push_back({slot, kind}); };
        place(1, 100, 10, 10);
        place(2, 200, 20, 10); // ten half-tiles east
    }
    void TearDown() override
    {
        // Some tests end with a shot still in flight, such as the one fired at 25 half-tiles. The
        // bolts and missiles hang on global lists, so without this they would still be there when
        // the next test counts them.
        free_projectiles();
        ProjectileHooks::knockBack = nullptr;
        ProjectileHooks::flash = nullptr;
        // One test points this global at a SpriteSheet on its own stack, so the pointer must not
        // outlive that test.
        graphic_shield_anim = nullptr;
        game_sounds = 0;
        gameTick().shieldAnimations.clear();
        ShipWorldFixture::TearDown();
    }

    // Rewrites the class of one shared item and returns its id. A second call therefore changes
    // what the id from the first call means, which is why the tests call it right inside the
    // create_bolt arguments.
    static std::int32_t weaponOfClass(std::int32_t weaponClass)
    {
        constexpr std::int32_t id = 7001;
        find_item(id)->num1 = weaponClass;
        return id;
    }
    static int boltCount()
    {
        int count = 0;
        for (const Bolt* bolt = bolts; bolt != nullptr; bolt = bolt->next)
            ++count;
        return count;
    }
    // Runs frames until the first knock-back or the list empties; the frame
    // count, or -1 after 200 frames.
    int framesUntilDone()
    {
        // Frames count from 1, so a shot that ends in the first update returns 1. Callers must
        // clear knockBacks first, since a leftover entry would end the loop after one frame. A
        // bolt that dies without a hit also returns its frame, so check knockBacks to tell the two
        // endings apart.
        for (int frame = 1; frame <= 200; ++frame) {
            update_bolts(1.0f / 33.0f);
            if (!knockBacks.empty() || bolts == nullptr)
                return frame;
        }
        return -1;
    }

    std::vector<std::int32_t> knockBacks;
    std::vector<std::pair<std::int32_t, std::int32_t>> flashes;
};

// One weapon class with the homing steps and the frames of rest that a new bolt of that class
// should carry.
struct BoltRow {
    const char* label;
    std::int32_t weaponClass;
    std::int32_t steps;
    std::int32_t linger;
};

TEST_F(ProjectilesTest, TheWeaponClassGivesStepsAndRestBeforeTheHit)
{
    const BoltRow rows[] = {
        {"beam", 1, 5, 3},
        {"disruptor", 3, 5, 3},
        {"bolt weapon", 2, 20, 1},
        {"class 21", 21, 20, 1},
        {"any other", 7, 10, 0},
    };
    for (const BoltRow& row : rows) {
        SCOPED_TRACE(row.label);
        knockBacks.clear();
        draws = {0, 0}; // no aim offset
        create_bolt(weaponOfClass(row.weaponClass), 100, 200, 30, 0, 0);
        ASSERT_EQ(boltCount(), 1);
        EXPECT_EQ(bolts->steps, row.steps);
        EXPECT_EQ(bolts->linger, row.linger);
        // Homing frames 0..steps, the rest, then the hit.
        const int expected = row.steps + 1 + row.linger + 1;
        // For the beam this is 5 + 1 + 3 + 1 = 10 frames, for the bolt weapon 20 + 1 + 1 + 1 = 23,
        // and for any other class 10 + 1 + 0 + 1 = 12.
        EXPECT_EQ(framesUntilDone(), expected);
        // Damage 30 lies below the 50 at which a second impulse starts, so one knock-back is
        // expected.
        EXPECT_EQ(knockBacks.size(), 1u);
        EXPECT_EQ(bolts, nullptr);
    }
}

TEST_F(ProjectilesTest, TargetsOutOfRangeOrOnTheSameTileGetNoBolt)
{
    // The shooter stands at x 10, so these offsets put the target on the shooter's own tile and
    // one half-tile past the longest range.
    for (const std::int32_t east : {0, 26}) {
        SCOPED_TRACE(east);
        place(2, 200, 10 + east, 10);
        draws = {0, 0};
        create_bolt(weaponOfClass(2), 100, 200, 30, 0, 0);
        EXPECT_EQ(bolts, nullptr);
    }
    place(2, 200, 35, 10);
    draws = {0, 0};
    create_bolt(weaponOfClass(2), 100, 200, 30, 0, 0);
    EXPECT_EQ(boltCount(), 1) << "25 half-tiles is still in range";
}

TEST_F(ProjectilesTest, UnknownShipsOrNoWeaponMakeNoBolt)
{
    // Weapon id 0 stands for no weapon, and 999 belongs to neither ship. The unknown id is tried
    // as target and as shooter, since both ends have to be found before a bolt can exist.
    create_bolt(0, 100, 200, 30, 0, 0);
    create_bolt(weaponOfClass(2), 100, 999, 30, 0, 0);
    create_bolt(weaponOfClass(2), 999, 200, 30, 0, 0);
    EXPECT_EQ(bolts, nullptr);
}

TEST_F(ProjectilesTest, ADamagelessBoltWeaponDriftsPastItsTargetAndDiesWithoutEffect)
{
    draws = {0, 0};
    create_bolt(weaponOfClass(2), 100, 200, 0, 0, 0);
    ASSERT_EQ(boltCount(), 1);
    const std::int32_t steps = bolts->steps;
    std::int32_t furthest = 0;
    int frames = 0;
    while (bolts != nullptr && frames < 200) {
        // The position is read before the update, because the update may remove the bolt and leave
        // nothing to read.
        furthest = std::max(furthest, bolts->x);
        update_bolts(1.0f / 33.0f);
        ++frames;
    }
    EXPECT_GT(furthest, 20 * 32 + 8) << "beyond the target";
    // With 20 steps the bolt moves through steps 0 to 40, which takes 41 frames, and one frame of
    // rest makes 42.
    EXPECT_EQ(frames, 2 * steps + 2) << "homing and drift to step 2n, one frame's rest, then gone";
    EXPECT_TRUE(knockBacks.empty());
    EXPECT_TRUE(gametest::effectCalls().empty());
}

TEST_F(ProjectilesTest, TheDamageDecidesHowOftenTheTargetIsKnockedBack)
{
    // The rows sit on both sides of the limits: 150 gives four impulses, 100 to 149 three, 50 to
    // 99 two, and 49 falls to one.
    const std::pair<std::int32_t, std::size_t> rows[] = {{150, 4}, {149, 3}, {100, 3}, {99, 2}, {50, 2}, {49, 1}};
    for (const auto& [damage, impulses] : rows) {
        SCOPED_TRACE(damage);
        knockBacks.clear();
        flashes.clear();
        draws = {0, 0};
        create_bolt(weaponOfClass(7), 100, 200, damage, 0, 0);
        framesUntilDone();
        // framesUntilDone returns after the first update that knocks back, so a full vector here
        // also shows that the impulses of one hit arrive in the same frame. The expected vector is
        // the impulse count filled with slot 2.
        EXPECT_EQ(knockBacks, std::vector<std::int32_t>(impulses, 2));
        // The flash, the hit timer and the shake don't scale with the damage: they are the same
        // for 150 as for 49.
        EXPECT_EQ(flashes, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}}));
        EXPECT_EQ(ships[2].hit_timer, 32);
        EXPECT_EQ(ships[2].shake, 3);
    }
}

TEST_F(ProjectilesTest, WithoutShieldsTheHitExplodesAndWithShieldsItRipples)
{
    SpriteSheet shieldSheet;
    // The ripple takes its length from this sheet, so the 9 must come back as the animation's
    // frameCount below.
    shieldSheet.frameCount = 9;
    graphic_shield_anim = &shieldSheet;

    ships[2].shield = 0;
    draws = {0, 0};
    create_bolt(weaponOfClass(7), 100, 200, 20, 0, 0);
    framesUntilDone();
    std::vector<std::int32_t> kinds;
    for (const EffectCall& call : gametest::effectCalls())
        if (call.what == 0)
            kinds.push_back(call.kind);
    // The order matters as well as the kinds: 6 is recorded before 1.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{6, 1}));
    EXPECT_TRUE(gameTick().shieldAnimations.empty());

    // Both records carry over from the first shot. An old knock-back would stop framesUntilDone
    // after one frame, before the second bolt has arrived.
    gametest::effectCalls().clear();
    knockBacks.clear();
    ships[2].shield = 40;
    draws = {0, 0};
    create_bolt(weaponOfClass(7), 100, 200, 20, 0, 0);
    framesUntilDone();
    EXPECT_TRUE(gametest::effectCalls().empty());
    ASSERT_EQ(gameTick().shieldAnimations.size(), 1u);
    EXPECT_EQ(gameTick().shieldAnimations[0].slot, 2);
    EXPECT_EQ(gameTick().shieldAnimations[0].frame, 0);
    EXPECT_EQ(gameTick().shieldAnimations[0].frameCount, 9);
}

TEST_F(ProjectilesTest, ABoltOffTheMapsEdgeDiesInsteadOfStayingForGood)
{
    // Both ships stand left of the map's edge but ten half-tiles apart, so the range check still
    // lets the bolt be made.
    place(1, 100, -15, 10);
    place(2, 200, -5, 10);
    draws = {0, 0};
    create_bolt(weaponOfClass(7), 100, 200, 80, 0, 0);
    ASSERT_EQ(boltCount(), 1);
    EXPECT_NE(framesUntilDone(), -1);
    EXPECT_EQ(bolts, nullptr);
    // With no knock-back recorded, framesUntilDone can only have stopped because the list emptied,
    // so the bolt died without a hit.
    EXPECT_TRUE(knockBacks.empty());
}

TEST_F(ProjectilesTest, ADelayedBoltWaitsBeforeItMoves)
{
    draws = {0, 0};
    create_bolt(weaponOfClass(7), 100, 200, 20, 3, 0);
    ASSERT_EQ(boltCount(), 1);
    // Three frames of delay, homing steps 0 to 10, no rest for this class, then the hit: 3 + 11 +
    // 1 = 15.
    EXPECT_EQ(framesUntilDone(), 3 + 10 + 1 + 1);
}

TEST_F(ProjectilesTest, TheShotIsHeardAtTheShooterAndAWarningWhenThePlayerIsHit)
{
    game_sounds = 1;
    draws = {0, 0};
    // The roles are swapped, so ship 200 at (20, 10) fires at ship 100. Both sounds are due from
    // create_bolt itself, as no frame is run.
    create_bolt(weaponOfClass(1), 200, 100, 20, 0, 0);
    EXPECT_EQ(sounds, (std::vector<gametest::SoundCall>{{2, 20, 10}, {12, 0, 0}}));
}

TEST_F(ProjectilesTest, AMiningBeamReachesThePlanetAndLivesItsTime)
{
    auto* planet = new Planet;
    planet->id = 77;
    planet->x = 15;
    planet->y = 10;
    planet->next = planets;
    planets = planet;
    // The first two draws leave the aim alone; the third and fourth shift the point where the beam
    // meets the planet by 5 and 7 pixels.
    draws = {0, 0, 5, 7};
    create_bolt(weaponOfClass(9), 100, 77, 0, 0, 8);
    ASSERT_EQ(boltCount(), 1);
    // Attack type 8 decides the class here: the weapon's own class is 9, yet the bolt carries 6.
    EXPECT_EQ(bolts->weaponClass, 6);
    EXPECT_EQ(bolts->x, 15 * 32 + 54 + 5);
    EXPECT_EQ(bolts->y, 10 * 32 + 54 + 7);
    // Runs 149 frames, after which the beam must still exist; the 150th update below removes it.
    for (int frame = 1; frame < 150; ++frame)
        update_bolts(1.0f / 33.0f);
    EXPECT_EQ(boltCount(), 1);
    update_bolts(1.0f / 33.0f);
    EXPECT_EQ(bolts, nullptr);
    // The planet was put at the head of the list and belongs to this test, so it is unlinked
    // before it is deleted.
    planets = planet->next;
    delete planet;
}

TEST_F(ProjectilesTest, AMiningClassBoltOfAnotherAttackTypeDiesOnItsFirstFrame)
{
    // Class 6 named for a plain attack: no rest, and a bolt of that class
    // never moves, so it ends at once without a hit.
    draws = {0, 0};
    create_bolt(weaponOfClass(6), 100, 200, 30, 0, 0);
    ASSERT_EQ(boltCount(), 1);
    EXPECT_EQ(bolts->linger, 0);
    update_bolts(1.0f / 33.0f);
    EXPECT_EQ(bolts, nullptr);
    EXPECT_TRUE(knockBacks.empty());
}

int missileCount()
{
    int count = 0;
    for (const Missile* missile = missiles; missile != nullptr; missile = missile->next)
        ++count;
    return count;
}

TEST_F(ProjectilesTest, AFighterThatReachesItsTargetFliesBackAndLandsOnItsCarrier)
{
    draws = {0, 0, 32}; // no aim offset, straight at the target
    create_bolt(weaponOfClass(5), 100, 200, 20, 0, 0);
    ASSERT_EQ(missileCount(), 1);
    EXPECT_EQ(missiles->kind, 5);
    EXPECT_EQ(missiles->state, 1);
    // Replaces the unused draws with a long supply, because the missile draws again while it
    // flies.
    draws.assign(400, 1); // never a mirrored turn
    int frame = 0;
    while (missiles != nullptr && missiles->state != 4 && frame < 300) {
        update_missiles(1.0f / 33.0f);
        ++frame;
    }
    ASSERT_NE(missiles, nullptr);
    EXPECT_EQ(missiles->state, 4);
    // The target field holds a ship slot, not an id: 1 is the slot of ship 100, which launched the
    // fighter.
    EXPECT_EQ(missiles->target, 1) << "its target is now its carrier";
    EXPECT_FALSE(knockBacks.empty());
    // The counter runs on from the outbound flight, so 600 limits both legs together.
    while (missiles != nullptr && frame < 600) {
        update_missiles(1.0f / 33.0f);
        ++frame;
    }
    EXPECT_EQ(missiles, nullptr) << "landed on its carrier";
}

TEST_F(ProjectilesTest, AMissileWhoseTargetLeftFliesOnUntilItsTimeIsUp)
{
    draws = {0, 0, 32};
    create_bolt(weaponOfClass(4), 100, 200, 20, 0, 0);
    ASSERT_EQ(missileCount(), 1);
    // Clearing the id empties the target's slot while the missile is in the air. From the next
    // update on it must be in state 3.
    ships[2].gid = 0;
    draws.assign(400, 1);
    int frames = 0;
    while (missiles != nullptr && frames < 400) {
        update_missiles(1.0f / 33.0f);
        ++frames;
        if (missiles != nullptr) {
            EXPECT_EQ(missiles->state, 3);
        }
    }
    EXPECT_EQ(frames, 257);
    EXPECT_TRUE(knockBacks.empty());
    std::vector<std::int32_t> kinds;
    for (const EffectCall& call : gametest::effectCalls())
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds, std::vector<std::int32_t>{1});
}

TEST_F(ProjectilesTest, ASplitMissileThatHitsSendsTwoHalvesBackAQuarterTurnApart)
{
    draws = {0, 0};
    // Attack type 9 turns the shot into a missile of kind 6, although weapon class 7 gives a bolt
    // under attack type 0.
    create_bolt(weaponOfClass(7), 100, 200, 20, 0, 9);
    ASSERT_EQ(missileCount(), 1);
    ASSERT_EQ(missiles->kind, 6);
    draws.assign(400, 1);
    int frames = 0;
    while (missiles != nullptr && missiles->kind == 6 && missiles->state == 1 && frames < 300) {
        update_missiles(1.0f / 33.0f);
        ++frames;
    }
    ASSERT_EQ(missileCount(), 2);
    // New missiles go to the front of the list, so the head is the half that was made last.
    const Missile* second = missiles;
    const Missile* first = missiles->next;
    // The heading from the target's centre back to the shooter's, in pixels: (664, 344) to (344,
    // 344).
    const std::int32_t back = calc_angle(20 * 32 + 24, 10 * 32 + 24, 10 * 32 + 24, 10 * 32 + 24);
    for (const Missile* half : {first, second}) {
        EXPECT_EQ(half->kind, 6);
        EXPECT_EQ(half->state, 4);
        EXPECT_EQ(half->damage, 0);
        EXPECT_EQ(half->source, 2);
        EXPECT_EQ(half->target, 1);
        EXPECT_EQ(half->x, 20 * 32 + 24);
        EXPECT_EQ(half->y, 10 * 32 + 24);
        EXPECT_EQ(half->source_x, 20);
        EXPECT_EQ(half->source_y, 10);
        // Everything else starts empty, the trail too.
        EXPECT_EQ(half->wanted, 0);
        EXPECT_EQ(half->steps, 0);
        EXPECT_EQ(half->aim_x, 0);
        EXPECT_EQ(half->aim_y, 0);
        for (std::size_t point = 0; point < half->trail_x.size(); ++point) {
            EXPECT_EQ(half->trail_x[point], 0) << point;
            EXPECT_EQ(half->trail_y[point], 0) << point;
        }
    }
    // A full circle is 256, so 64 is a quarter turn, and the halves leave on opposite sides of the
    // way home. Adding 256 keeps the remainder from going negative: a back of 10 gives 202 here
    // and 74 for the other half.
    EXPECT_EQ(first->heading, (back - 64 + 256) % 256);
    EXPECT_EQ(second->heading, (back + 64) % 256);
}

TEST_F(ProjectilesTest, AReturningHalfThatReachesTheShooterLeavesAGlowCirclingIt)
{
    particleEngine = std::make_unique<CVClient::ParticleEngine>();
    draws = {0, 0};
    create_bolt(weaponOfClass(7), 100, 200, 20, 0, 9);
    draws.assign(4000, 1);
    for (int frame = 0; frame < 600 && missiles != nullptr; ++frame)
        update_missiles(1.0f / 33.0f);
    EXPECT_EQ(missiles, nullptr);
    const auto& glows = ships[1].attached_effects;
    // Both halves came home: one glow each, not repeating, 1000 steps.
    ASSERT_EQ(glows.size(), 2u);
    for (const auto& glow : glows) {
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->steps, 1000);
        EXPECT_FALSE(glow->repeat);
        EXPECT_EQ(glow->count, 1);
        ASSERT_EQ(glow->emitters.size(), 1u);
        const auto* orbit = dynamic_cast<const CVClient::ObjectOrbitingEmitter*>(glow->emitters[0].get());
        ASSERT_NE(orbit, nullptr);
        // The emitter holds the address of the ship's position rather than a copy, so the glow
        // follows the ship as it moves.
        EXPECT_EQ(orbit->centreX, &ships[1].px);
        EXPECT_FLOAT_EQ(orbit->radius, 50.0f);
        EXPECT_FLOAT_EQ(orbit->angularSpeed, 300.0f);
        EXPECT_EQ(orbit->maxParticles, 3);
        EXPECT_EQ(orbit->size, 3);
        EXPECT_EQ(orbit->affectors.size(), 2u);
    }
    // The glows hang on the global ship slot and would outlast the test, so they are dropped
    // before the engine goes.
    ships[1].attached_effects.clear();
    particleEngine.reset();
}

TEST_F(ProjectilesTest, AHeadingOutsideTheCircleEndsTheFramesMissileUpdate)
{
    draws = {0, 0, 32, 0, 0, 32};
    create_bolt(weaponOfClass(4), 100, 200, 20, 0, 0);
    create_bolt(weaponOfClass(4), 100, 200, 20, 0, 0);
    ASSERT_EQ(missileCount(), 2);
    // Headings run from 0 to 255, so 700 is out of the circle. It is set on the head of the list,
    // which is updated first, so that the missile behind it shows whether the loop went on.
    missiles->heading = 700;
    const std::int32_t secondX = missiles->next->x;
    draws.assign(10, 1);
    update_missiles(1.0f / 33.0f);
    EXPECT_EQ(missiles->next->x, secondX) << "the rest of the list waits for the next frame";
}

} // namespace
