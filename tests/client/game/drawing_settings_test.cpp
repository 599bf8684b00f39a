// The settings the player's drawing reads, changed the way a player changes
// them: "/flyingdamage" and "/shipdetection" typed into the chat, and the
// frame that follows drawing the plain damage numbers and the detection
// pointers only while their setting is on.

#include "client/chat/chat_factory.h"
#include "client/config/settings_schema.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "game_tick_fixture.h"
#include "support/canvas_recorder.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace wire = testsupport::wire;
namespace gameplay = CVAClient::Settings::gameplay;

constexpr std::int32_t shooterGid = 200;
constexpr std::int32_t trackedGid = 300;

// What one frame showed after a plain and a critical hit near the player.
struct Seen {
    bool plainNumber = false;
    bool criticalNumber = false;
    bool detectionPointer = false;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{plain " << seen.plainNumber << ", critical " << seen.criticalNumber << ", pointer "
         << seen.detectionPointer << "}";
}

class DrawingSettings : public gametest::GameTick {
protected:
    void SetUp() override
    {
        GameTick::SetUp();
        saved = {gameplay::normalDamage.get(), gameplay::criticalDamage.get(), gameplay::shipDetection.get()};
        savedPointer = graphic_pointer;
        graphic_pointer = &pointerSheet;
        GameTickHooks::frame = {};
        GameScreen::systemSpeed = 0;

        Ship& player = ships[playerSlot];
        player.gid = 1;
        placeAt(player, 300, 300);
        playerTileX = playerTileY = 300;
        game_in_progress = 1;
        // A ship two tiles off that fires, and one twenty tiles off that the
        // detection tracks (state 0x400, not cloaked).
        Ship& shooter = ships[2];
        shooter.gid = shooterGid;
        placeAt(shooter, 302, 300);
        Ship& tracked = ships[3];
        tracked.gid = trackedGid;
        placeAt(tracked, 320, 300);
        tracked.state = shipStateSecondContact;
    }

    void TearDown() override
    {
        CVAClient::ChatFactory::destroy(0, 0);
        gameplay::normalDamage.set(saved[0]);
        gameplay::criticalDamage.set(saved[1]);
        gameplay::shipDetection.set(saved[2]);
        graphic_pointer = savedPointer;
        GameTick::TearDown();
    }

    static void placeAt(Ship& ship, std::int32_t x, std::int32_t y)
    {
        ship.x = x;
        ship.y = y;
        ship.z = 0;
        ship.px = ship.target_px = static_cast<float>(x * 32);
        ship.py = ship.target_py = static_cast<float>(y * 32);
    }

    // The shooter's hits through the dispatcher (no weapon: the number shows
    // over the shooter), a plain 50 (kind 4) and a critical 70 (kind 3);
    // then one frame, read from its recorded draws.
    Seen frameAfterHits()
    {
        effects.fill(Effect{});
        for (const auto& [damage, kind] : {std::pair{50, 4}, std::pair{70, 3}})
            testsupport::dispatchSegment(5, wire::u16(shooterGid) + wire::u32(999) + wire::u32(0) + wire::u16(damage)
                                                + wire::u8(0) + wire::u8(kind));
        testsupport::CanvasRecorder canvas;
        updateFrame(0.0f);
        Seen seen;
        for (const CanvasCall& call : canvas.calls) {
            seen.plainNumber = seen.plainNumber || (call.what == "textCenteredIn" && call.text == "50");
            seen.criticalNumber = seen.criticalNumber || (call.what == "textScaled" && call.text == "70");
        }
        seen.detectionPointer = !canvas.on(&pointerSheet).empty();
        return seen;
    }

    SpriteSheet pointerSheet;
    SpriteSheet* savedPointer = nullptr;
    std::array<bool, 3> saved{};
};

TEST_F(DrawingSettings, TheChatCommandsSwitchTheNumbersAndThePointers)
{
    struct Row {
        const char* line;
        Seen seen;
    };
    // Critical numbers have no command; they stay on throughout.
    const Row rows[] = {
        {"/flyingdamage on", {true, true, true}},
        {"/shipdetection off", {true, true, false}},
        {"/flyingdamage off", {false, true, false}},
        {"/shipdetection on", {false, true, true}},
        // No argument and a word other than on or off only tell the state.
        {"/flyingdamage", {false, true, true}},
        {"/flyingdamage maybe", {false, true, true}},
        {"/shipdetection maybe", {false, true, true}},
        {"/flyingdamage on", {true, true, true}},
        {"/flyingdamage", {true, true, true}},
    };
    gameplay::criticalDamage.set(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        CVAClient::ChatFactory::execute(row.line);
        EXPECT_EQ(frameAfterHits(), row.seen);
    }
}

} // namespace
