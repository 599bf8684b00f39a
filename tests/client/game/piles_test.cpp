// Item piles on the floor: the clicks that select a pile and pick it up,
// the primary target cleared by a click, the sparkles by item kind and the
// shadows.

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_items.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/pile_drawing.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_draws.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The effect recorder is installed as the address of a plain function, so it cannot capture the
// fixture. The calls go into this function-local list instead. The list outlives each test, which
// is why SetUp empties it.
std::vector<EffectCall>& pileEffects()
{
    static std::vector<EffectCall> calls;
    return calls;
}

void recordPileEffect(const EffectCall& call) { pileEffects().push_back(call); }

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Puts the player's ship and one pile of seven ore on the same tile (40, 50) and level 2, with the
// pointer inside the pile's square. Globals such as piles and the input hooks point into the
// fixture, so TearDown has to detach them before the members go away.
class PileFloor : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        ships[1].x = 40 * 1;
        // Ship positions are in pixels at 32 to a tile, while pile positions are in tiles. 40 * 32
        // and 50 * 32 therefore land exactly on the pile's tile.
        ships[1].px = 40.0f * 32.0f;
        ships[1].py = 50.0f * 32.0f;
        ships[1].z = 2;
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 352;
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        GameScreen::viewLeft = GameScreen::viewTop = 0;
        GameScreen::viewRight = GameScreen::viewBottom = 1000;
        // The speed class is a right shift on the double-click raise, so with 1 the raise of 20
        // becomes 10. The expected counter values below depend on it.
        GameScreen::systemSpeed = 1;
        item.type = 27;
        item.name = "Ore";
        item.image_num = 3;
        pile.x = 40;
        pile.y = 50;
        pile.z = 2;
        pile.quantity = 7;
        pile.visible = 1;
        pile.item = &item;
        piles = &pile;
        // The pile's square starts at the player's screen point plus 32.
        GameScreen::mouseX = 480 + 40;
        GameScreen::mouseY = 352 + 40;
        PileInput::altHeld = [this] { return alt; };
        pileEffects().clear();
        set_effect_recorder_for_testing(&recordPileEffect);
        // The result is dropped on purpose: packages queued before the test would otherwise be
        // counted by the first sent().
        take_outgoing_packages_for_testing();
        hovered_pile = nullptr;
        target_id = 0;
        PlayerInput::doubleClickCounter = 0;
    }
    void TearDown() override
    {
        // The global list still points at the fixture's own pile, which is destroyed after
        // TearDown.
        piles = nullptr;
        hovered_pile = nullptr;
        Hud::leftClick = 0;
        Hud::leftHeld = 0;
        Hud::mouseState = {};
        CVClient::windowDragFree = true;
        reset_hud_item_state_for_testing();
        PileInput::altHeld = {};
        set_effect_recorder_for_testing(nullptr);
        ShipWorldFixture::TearDown();
    }

    ItemStructure item;
    Pile pile;
    bool alt = false;
};

// The pile is already selected and the counter is above zero, so one click counts as the second of
// a pair. In the expected package 28 and 32 are hexadecimal for the pile's tile, 40 and 50, and
// the 02 after them matches its level. Only this prefix is compared; bytes after it may vary.
TEST_F(PileFloor, ASecondClickOnTheSelectedPilePicksItUp)
{
    hovered_pile = &pile;
    PlayerInput::doubleClickCounter = 3;
    Hud::leftClick = 1;
    show_piles();
    const std::vector<std::string> packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(startsWith(packets[0], "73 0C 01 00 28 00 32 02 00 00 00 63")) << packets[0];
    // The raise is added to what is left of the counter rather than replacing it: 3 + 10 gives 13.
    EXPECT_EQ(PlayerInput::doubleClickCounter, 3 + (20 >> 1));
    EXPECT_EQ(Hud::leftClick, 0);
}

// Only a quick second click moves the pile: the first click's raise of the
// double-click counter (20 >> speed class 1 = 10) lasts ten frames.
TEST_F(PileFloor, OnlyASecondClickWithinTheFramesOfTheFirstMovesThePile)
{
    struct Row {
        int framesBetween;
        bool moves;
    };
    // The frame's view set-up centres the view on the player's tile.
    playerTileX = pile.x;
    playerTileY = pile.y;
    // The first click takes the counter from 0 to 10 and each frame lowers it by one. After 9
    // frames 1 is left and the second click still counts; after 10 it is 0 and the click sends
    // nothing. The rows 9 and 10 pin that boundary.
    for (const Row row : {Row{0, true}, Row{9, true}, Row{10, false}, Row{60, false}}) {
        SCOPED_TRACE(row.framesBetween);
        // Without this the pile would still be selected from the previous row, and the first click
        // would no longer be a selecting one.
        hovered_pile = nullptr;
        PlayerInput::doubleClickCounter = 0;
        GameScreen::mouseX = GameScreen::playerScreenX + 40;
        GameScreen::mouseY = GameScreen::playerScreenY + 40;
        Hud::leftClick = 1;
        show_piles();
        ASSERT_EQ(hovered_pile, &pile);
        for (int frame = 0; frame < row.framesBetween; ++frame)
            updateFrame(0.016f);
        // Empties the queue after the first click and the frames, so the count below belongs to
        // the second click alone.
        sent();
        // The mouse on the pile's square, where the frame put the player.
        GameScreen::mouseX = GameScreen::playerScreenX + 40;
        GameScreen::mouseY = GameScreen::playerScreenY + 40;
        Hud::leftClick = 1;
        show_piles();
        const std::vector<std::string> packets = sent();
        EXPECT_EQ(packets.size(), row.moves ? 1u : 0u);
        // The EXPECT above does not stop the test, so the emptiness check keeps packets[0] from
        // being read when the package is missing.
        if (row.moves && !packets.empty()) {
            EXPECT_TRUE(startsWith(packets[0], "73 0C")) << packets[0];
        }
    }
    playerTileX = playerTileY = 0;
}

TEST_F(PileFloor, APressOnThePileStartsDraggingIt)
{
    struct Row {
        const char* name;
        int held;
        int event;
        bool windowMoving;
        bool dragging;
        int action;
        bool starts;
    };
    // The first row meets every condition for a drag: button held, event 1, no window move,
    // nothing dragged and no action. Each later row breaks exactly one of them, so a failure names
    // the condition that is no longer checked.
    const Row rows[] = {
        {"press", 1, 1, false, false, 0, true},
        {"held from before", 1, 3, false, false, 0, false},
        {"button up", 0, 1, false, false, 0, false},
        {"a window is being moved", 1, 1, true, false, 0, false},
        {"something else is dragged", 1, 1, false, true, 0, false},
        {"an action is in progress", 1, 1, false, false, 1, false},
    };
    ItemStructure other;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that starts a drag leaves dragPile and dragPhase set, which would block or falsify
        // the next row.
        reset_hud_item_state_for_testing();
        if (row.dragging)
            hudItems.dragItem = &other;
        Hud::leftHeld = row.held;
        Hud::mouseState.leftEvent = row.event;
        CVClient::windowDragFree = !row.windowMoving;
        item_exchange_mode = row.action;
        show_piles();
        // Put back before the checks, so the mode does not carry over into later draws.
        item_exchange_mode = 0;
        EXPECT_EQ(hudItems.dragPile, row.starts ? &pile : nullptr);
        EXPECT_EQ(hudItems.dragPhase, row.starts ? 1 : 0);
    }
    // The mouse away from the pile's square: nothing.
    reset_hud_item_state_for_testing();
    CVClient::windowDragFree = true;
    // The square begins at x 512, so 100 is well to its left. The other conditions are those of
    // the row that did start a drag, which leaves the pointer as the sole reason for the refusal.
    GameScreen::mouseX = 100;
    Hud::leftHeld = 1;
    Hud::mouseState.leftEvent = 1;
    show_piles();
    EXPECT_EQ(hudItems.dragPile, nullptr);
    // Nothing has drained the queue since SetUp, so this also shows that none of the rows above
    // sent a package.
    EXPECT_TRUE(sent().empty());
}

// The counter is running in the first half, yet the click lands on a different pile than the
// selected one, so it selects instead of picking up. The one package is the 6A that drops target
// 55, with no 73 beside it.
TEST_F(PileFloor, AFirstClickSelectsAndTheTargetIsClearedUnlessAltIsHeld)
{
    Pile other;
    hovered_pile = &other;
    PlayerInput::doubleClickCounter = 3;
    target_id = 55;
    Hud::leftClick = 1;
    show_piles();
    std::vector<std::string> packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(startsWith(packets[0], "6A")) << packets[0];
    EXPECT_EQ(hovered_pile, &pile);

    // No frame has run since the first click, so the counter is still above zero and this click
    // picks up. With alt held the target stays 55 and no 6A goes out ahead of the 73.
    hovered_pile = &pile;
    target_id = 55;
    alt = true;
    Hud::leftClick = 1;
    show_piles();
    packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(startsWith(packets[0], "73")) << packets[0];
    EXPECT_EQ(target_id, 55);
}

TEST_F(PileFloor, SparklesTakeTheirColourFromTheItemKind)
{
    struct Row {
        std::int32_t type;
        std::int32_t imageColour;
        std::int32_t colour; // -1 none
    };
    // A nonzero image colour is used as it is. With 0 the kind supplies a default: 15 for kind 27
    // and 32 for kind 41. Kinds 1, 28 and 42 give no sparkle even with a colour set, and 28 and 42
    // sit right next to kinds that do.
    for (const Row row : {Row{27, 0, 15}, Row{30, 7, 7}, Row{41, 0, 32}, Row{41, 5, 5}, Row{1, 4, -1}, Row{24, 9, 9},
                          Row{29, 3, 3}, Row{40, 33, 33}, Row{28, 6, -1}, Row{42, 6, -1}}) {
        item.type = row.type;
        item.image_color = row.imageColour;
        pileEffects().clear();
        draws = {10, 3, 5}; // the chance, then the two offsets
        show_piles();
        if (row.colour < 0) {
            EXPECT_TRUE(pileEffects().empty()) << row.type;
            continue;
        }
        ASSERT_EQ(pileEffects().size(), 1u) << row.type;
        const EffectCall& call = pileEffects()[0];
        EXPECT_EQ(call.what, 1);
        // Effects are placed in world pixels, not screen pixels: 1280 + 27 + 3 = 1310 across and
        // 1600 + 27 + 5 = 1632 down, with 3 and 5 being the scripted offsets.
        EXPECT_EQ(call.a, 32 * 40 + 27 + 3);
        EXPECT_EQ(call.b, 32 * 50 + 27 + 5);
        EXPECT_EQ(call.kind, 1);
        EXPECT_EQ(call.count, 30);
        EXPECT_EQ(call.colour, row.colour);
        EXPECT_EQ(call.slot, 0);
    }
}

TEST_F(PileFloor, ShadowsOnlyIndoorsAndNotForHullsOrDrives)
{
    SpriteSheet object;
    SpriteSheet* const previous = graphic_object;
    graphic_object = &object;
    struct Row {
        std::int32_t type;
        std::int32_t level;
        bool shadow;
    };
    for (const Row row : {Row{27, 2, true}, Row{14, 2, false}, Row{5, 2, false}, Row{27, 0, false}}) {
        item.type = row.type;
        // Ship and pile change level together, so the pile stays on the player's level and the
        // missing shadow at level 0 comes from the level itself.
        ships[1].z = pile.z = row.level;
        testsupport::CanvasRecorder recorder;
        show_pile_shadows();
        const auto drawn = recorder.on(&object);
        ASSERT_EQ(drawn.size(), row.shadow ? 1u : 0u) << row.type << " " << row.level;
        if (row.shadow) {
            EXPECT_EQ(drawn[0].x, 480 + 2);
            EXPECT_EQ(drawn[0].y, 352 + 4);
            EXPECT_EQ(drawn[0].colour, sf::Color(10, 10, 10, 127));
        }
    }
    graphic_object = previous;
}

TEST_F(PileFloor, IconsKeepTheOrderOfThePiles)
{
    // An ore pile, a drive pile on the next tile and an ore pile after it:
    // the drive's picture comes between the two ore icons.
    SpriteSheet object;
    CVAClient::AssetImageCollection drives;
    SpriteSheet* const drivePicture = new SpriteSheet(); // the collection owns it
    drivePicture->frameSize = 64;
    drives.sheets[0] = drivePicture;
    SpriteSheet* const previousObject = graphic_object;
    CVAClient::AssetImageCollection* const previousDrives = graphic_drive;
    graphic_object = &object;
    graphic_drive = &drives;
    GameScreen::mouseX = GameScreen::mouseY = -1000;
    ItemStructure drive;
    drive.type = 5;
    drive.image_num = 0;
    ItemStructure ore = item;
    // Copying takes over level, quantity and visibility, so the three piles differ just in tile
    // and item.
    Pile second = pile;
    second.x = pile.x + 1;
    second.item = &drive;
    Pile third = pile;
    third.x = pile.x + 2;
    third.item = &ore;
    pile.next = &second;
    second.next = &third;
    third.next = nullptr;

    testsupport::CanvasRecorder recorder;
    show_piles();
    std::vector<std::string> icons;
    // Quantity texts are recorded too, so the calls are filtered by sheet to leave the icons in
    // drawing order.
    for (const CanvasCall& call : recorder.calls)
        if (call.sheet == &object || call.sheet == drivePicture)
            icons.push_back(call.what + "@" + std::to_string(call.x));
    // The first pile is at 480 + 32 = 512 and the third two tiles on at 576. The drive is drawn 10
    // pixels into its tile, which starts at 544. Grouping the draws by sheet would put the two
    // tile calls next to each other and fail here.
    EXPECT_EQ(icons, (std::vector<std::string>{"tile@512", "scaledRotated@554", "tile@576"}));

    // second and third are locals, so the fixture's pile must not keep a link to them once the
    // test returns.
    pile.next = nullptr;
    graphic_object = previousObject;
    graphic_drive = previousDrives;
}

TEST_F(PileFloor, OddPilesAreSkippedOrDrawnSafely)
{
    // The pointer away from the pile: only what the pile itself shows.
    GameScreen::mouseX = GameScreen::mouseY = -1000;
    struct Row {
        const char* what;
        std::function<void()> edit;
        bool anything;        // any draw at all
        const char* quantity; // the quantity text drawn, or null
    };
    // The edits are not undone between rows. The quantity stays -5 from the second row on, so the
    // later rows draw nothing because of position or a missing item, not because of an empty pile.
    const Row rows[] = {
        {"no quantity", [this] { pile.quantity = 0; }, false, nullptr},
        // A negative count and an odd colour still draw, the count as it is.
        {"negative quantity", [this] {
             pile.quantity = -5;
             item.image_color = 255;
         },
         true, "-5"},
        // On the widened edge of the view but off the screen.
        {"left of the view", [this] {
             // Tile -1 is 41 tiles left of the player, so the icon would start at 512 - 41 * 32 =
             // -800.
             item.image_color = -1;
             pile.x = -1;
             pile.y = -1;
         },
         false, nullptr},
        {"far right", [this] {
             // This is the largest 32-bit signed value. Multiplying it by 32 or adding one leaves
             // the 32-bit range, and the row demands that such a pile does not turn up on the
             // screen.
             pile.x = 2147483647;
             pile.y = 0;
             GameScreen::viewRight = 2147483647;
         },
         false, nullptr},
        {"no item", [this] { pile.item = nullptr; }, false, nullptr},
    };
    for (const Row& row : rows) {
        row.edit();
        testsupport::CanvasRecorder recorder;
        show_piles();
        show_pile_shadows();
        EXPECT_EQ(!recorder.calls.empty(), row.anything) << row.what;
        const auto texts = recorder.of("smallTextCentered");
        ASSERT_EQ(texts.size(), row.quantity != nullptr ? 1u : 0u) << row.what;
        if (row.quantity != nullptr) {
            EXPECT_EQ(texts[0].text, row.quantity);
            EXPECT_EQ(texts[0].x, 480 + 32 + 24);
            EXPECT_EQ(texts[0].y, 352 + 32 - 3);
        }
        EXPECT_TRUE(recorder.of("textCentered").empty()) << row.what;
    }
    testsupport::CanvasRecorder recorder;
    draw_item_icon(nullptr, 0, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
