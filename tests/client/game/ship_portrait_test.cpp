// A ship's portrait number comes with its detail: the ship detection points
// only at ships without one.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_draws.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "ship_world.h"
#include "support/canvas_recorder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

namespace wire = testsupport::wire;

// The detail segment is 51 bytes: 2+4+4+1+1 before the name, 32 for the name, then 2+2+2+1. The
// portrait is the second of the three 16-bit numbers after the name, and the padding keeps it at
// that offset.
std::string detailWithPortrait(int id, int portrait)
{
    std::string name = "drifter";
    name.resize(32, '\0');
    return wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1) + name + wire::u16(5)
           + wire::u16(portrait) + wire::u16(0) + wire::u8(0);
}

class ShipPortrait : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        init_distance_tables();
        // The fixture's own empty sheet stands in for the global one, so the test can pick out
        // pointer draws by the sheet's address.
        savedPointer = graphic_pointer;
        graphic_pointer = &pointer;
        savedDetection = CVAClient::Settings::gameplay::shipDetection.get();
        CVAClient::Settings::gameplay::shipDetection.set(true);
        // The six numbers are saved by position, and TearDown puts them back by the same indexes,
        // so a change of order here needs the same change there.
        savedView = {GameScreen::viewLeft, GameScreen::viewTop, GameScreen::viewRight, GameScreen::viewBottom,
                     GameScreen::playerScreenX, GameScreen::playerScreenY};
        GameScreen::viewLeft = GameScreen::viewTop = 0;
        GameScreen::viewRight = GameScreen::viewBottom = 1000;
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 352;
    }
    void TearDown() override
    {
        graphic_pointer = savedPointer;
        CVAClient::Settings::gameplay::shipDetection.set(savedDetection);
        GameScreen::viewLeft = savedView[0];
        GameScreen::viewTop = savedView[1];
        GameScreen::viewRight = savedView[2];
        GameScreen::viewBottom = savedView[3];
        GameScreen::playerScreenX = savedView[4];
        GameScreen::playerScreenY = savedView[5];
        ShipWorldFixture::TearDown();
    }

    SpriteSheet pointer;
    SpriteSheet* savedPointer = nullptr;
    bool savedDetection = true;
    std::array<int, 6> savedView{};
};

TEST_F(ShipPortrait, TheDetectionPointsOnlyAtShipsWithoutAPortrait)
{
    place(1, 1, 300, 300);
    // The ship sits 20 fields right of the player, in slot 3 under id 300, and the details below
    // must name that id.
    place(3, 300, 320, 300).state = shipStateSecondContact;
    struct Case {
        int portrait;
        bool pointer;
    };
    // The closing 0 after 4 and 20 shows that a later detail without a portrait brings the pointer
    // back.
    for (const Case& c : {Case{0, true}, Case{4, false}, Case{20, false}, Case{0, true}}) {
        dispatch(18, detailWithPortrait(300, c.portrait));
        EXPECT_EQ(ships[3].group_marker, c.portrait);
        // A new recorder for each case keeps the draws of the case before out of the count.
        testsupport::CanvasRecorder canvas;
        show_player();
        EXPECT_EQ(!canvas.on(&pointer).empty(), c.pointer) << c.portrait;
    }
}

} // namespace
