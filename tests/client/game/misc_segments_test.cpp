// The two multiplexed segments: numbers under a sub-code and texts under a
// sub-code.

#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/map.h"
#include "client/net/msgsin_texts.h"
#include "client/world/parsefile.h"
#include "client/runtime/real_timer.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_menu.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
using gametest::SoundCall;
namespace settings = CVAClient::Settings;

using gametest::hasText;

namespace {

// Builds the data of segment 36: one byte for the sub-code and five 16-bit numbers, 11 bytes in
// all. Numbers left out are sent as 0, so the length stays the same for every sub-code.
std::string misc(int code, int n1, int n2 = 0, int n3 = 0, int n4 = 0, int n5 = 0)
{
    return wire::u8(code) + wire::u16(n1) + wire::u16(n2) + wire::u16(n3) + wire::u16(n4) + wire::u16(n5);
}

// Builds the data of segment 38: two 16-bit numbers, the first of them the sub-code, and then the
// text up to the end of the data, with no length or terminator of its own.
std::string miscString(int n1, int n2, const std::string& text) { return wire::u16(n1) + wire::u16(n2) + text; }

class MiscSegments : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        // The own ship: slot 1, id 7, at 300, 300. Tests that send id 7 mean this ship, and
        // positions of other ships are chosen relative to it.
        place(1, 7, 300, 300);
        progress_countdown = 0;
        progress_total = 0;
        second_countdown = 0;
        group_flag = 0;
        group_member_id.fill(0);
        // These point into the ship_details list, whose records TearDown frees, so a pointer kept
        // from an earlier test would be dangling.
        group_detail.fill(nullptr);
        std::memset(quadrant_category, 0, sizeof quadrant_category);
        dialogMode = 0;
        notice_flag = 0;
        pvp_flag = 0;
    }
    void TearDown() override
    {
        settings::gameplay::helpTips.set(false);
        free_records(ship_details);
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    // Puts the record at the front of the list, so the newest comes first. The list owns it and
    // TearDown frees it; callers must not delete the returned pointer.
    static ShipDetail* cacheDetail(std::int32_t id, const std::string& name)
    {
        auto* detail = new ShipDetail();
        detail->id = id;
        detail->name = name;
        detail->next = ship_details;
        ship_details = detail;
        return detail;
    }
};

// --- Numbers -----------------------------------------------------------------------------------

TEST_F(MiscSegments, GroupSlotsAreBoundedAndClearTogether)
{
    // Slot 20 is one past the last, as the use of slot 19 below shows. The message must be dropped
    // whole, without even raising group_flag.
    dispatch(36, misc(7, 20, 600, 1, 1));
    EXPECT_EQ(group_flag, 0);

    // Two records share id 600 and "New" is at the front of the list. The group slot must still
    // take "Old", so the search may not stop at the first match.
    ShipDetail* oldest = cacheDetail(600, "Old");
    cacheDetail(600, "New");
    Ship& member = place(3, 600, 310, 310);
    auto* panel = new CVClient::GuiWindowGroup();
    panel->visible = false;
    widgetRegistry->root->addChild(panel);
    enlist(panel, "group_gui");
    dispatch(36, misc(7, 3, 600, 1000, 800));
    EXPECT_EQ(group_member_id[3], 600);
    EXPECT_EQ(group_hull_max[3], 1000);
    EXPECT_EQ(group_hull[3], 800);
    EXPECT_EQ(group_detail[3], oldest);
    EXPECT_EQ(group_flag, 1);
    EXPECT_EQ(member.group_hull_max, 1000);
    EXPECT_TRUE(panel->visible);

    // A member id of 0 empties the whole group. The message names slot 0, yet slot 3 is cleared
    // too.
    dispatch(36, misc(7, 0, 0, 0, 0));
    EXPECT_EQ(group_flag, 0);
    EXPECT_EQ(group_member_id[3], 0);
    EXPECT_EQ(group_detail[3], nullptr);

    // Slot 65535 is out of range whether it is read as 65535 or as -1. The position for slot 19
    // after it is taken, and it raises group_flag again.
    dispatch(36, misc(8, 65535, 1, 2, 3));
    dispatch(36, misc(8, 19, 1, 2, 3));
    EXPECT_EQ(group_member_x[19], 2);
    EXPECT_EQ(group_flag, 1);
}

TEST_F(MiscSegments, TargetsAndTurningShips)
{
    Planet* planet = create_new_planet();
    planet->id = 5;
    selected_planet = planet;
    // No ship has id 99, so the planet chosen before stays selected.
    dispatch(36, misc(16, 99, 2));
    EXPECT_EQ(selected_planet, planet);

    Ship& guard = place(2, 600, 305, 300);
    ItemStructure* hull = find_item(900);
    hull->num3 = 20;
    guard.hull_item = hull;
    guard.attack_timer = 0;
    Ship& far = place(3, 601, 320, 300);
    far.hull_item = hull;
    far.target_heading = 1;
    // The targeted ship, 600, is turned to heading 13, while ship 601 keeps the heading of 1 it
    // was given above.
    dispatch(36, misc(16, 600, 1));
    EXPECT_EQ(target_id, 600);
    EXPECT_EQ(requested_target_id, 600);
    EXPECT_EQ(guard.target_heading, 13);
    EXPECT_EQ(far.target_heading, 1);

    // An id of 0 drops the target and also the selected planet, unlike the unknown id at the
    // start.
    dispatch(36, misc(16, 0, 3));
    EXPECT_EQ(target_id, 0);
    EXPECT_EQ(selected_planet, nullptr);

    dispatch(36, misc(17, 5));
    EXPECT_EQ(attack_target_id, 5);
    EXPECT_EQ(last_attack_target, 5);
}

TEST_F(MiscSegments, TheOwnShipsCountdownStartsASync)
{
    sync_pending = 0;
    progress_countdown = 5;
    // The numbers are the countdown, the ship's id and a choice of countdown: 1 sets
    // second_countdown, and 0, used below, sets the progress pair.
    dispatch(36, misc(1, 40, 7, 1, 1));
    // The last byte sent is progress_countdown as it stood before the message, here 5. Below, a
    // value of -4 goes out as 1, not as a negative number and not as the new 30.
    EXPECT_EQ(sent(), (std::vector<std::string>{"7A 02 00 05"}));
    EXPECT_EQ(sync_pending, 1);
    EXPECT_EQ(second_countdown, 40);

    sync_pending = 0;
    progress_countdown = -4;
    dispatch(36, misc(1, 30, 7, 0, 1));
    EXPECT_EQ(sent(), (std::vector<std::string>{"7A 02 00 01"}));
    EXPECT_EQ(progress_countdown, 30);
    EXPECT_EQ(progress_total, 30);

    // For another ship the countdown goes into that ship's own fields, and no sync is sent to the
    // server.
    Ship& other = place(2, 8, 300, 300);
    dispatch(36, misc(1, 12, 8, 0, 1));
    EXPECT_EQ(other.sync_a, 12);
    EXPECT_EQ(other.sync_b, 12);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MiscSegments, PlacementsAreRequestedWhenTheirDefinitionIsMissing)
{
    buildWindowAt(300, 300);
    // Takes and throws away whatever building the window queued, so that the next comparison sees
    // the placement's request alone.
    sent();
    LogRecorder log;
    dispatch(36, misc(9, 300, 300, 0, 12, 0));
    ASSERT_NE(tile_placements, nullptr);
    EXPECT_EQ(tile_placements->definition, find_tile_definition(12));
    EXPECT_EQ(sent(), (std::vector<std::string>{"76 08 00 02 00 0C 00 00 00 00"}));
    EXPECT_EQ(layer_code(0, 150, 150), 0);

    // Definition 12 was already asked for by the placement, so asking again sends nothing. Only 13
    // goes out, as 0D in the request.
    dispatch(36, misc(15, 12));
    dispatch(36, misc(15, 13));
    EXPECT_EQ(sent(), (std::vector<std::string>{"76 08 00 02 00 0D 00 00 00 00"}));
}

struct MiscRow {
    const char* label;
    std::string data;
    // A function and not a value, because the table is built before any test runs and the globals
    // have to be read after the dispatch.
    std::function<bool()> holds;
};

class MiscSegmentsRows : public MiscSegments, public ::testing::WithParamInterface<MiscRow> {};

TEST_P(MiscSegmentsRows, ChangeTheirValue)
{
    place(2, 9, 310, 310);
    // Slot 0 is where a resync for an unknown ship lands, and where power for an unknown ship must
    // not. It is emptied so that both rows start from zero.
    ships[0] = Ship();
    dispatch(36, GetParam().data);
    EXPECT_TRUE(GetParam().holds());
}

// Ship 9 stands in slot 2 and the own ship in slot 1. Most rows name the ship's id first, but
// "PlayerCrewAndPsi" has no id and always means the own ship. Category row 32 is one past the
// last, so its test looks at the neighbour, row 31, to see that the number was not forced into
// range.
const MiscRow miscRows[] = {
    {"PlayerCrewAndPsi", misc(2, 5, 6, 7, 8), [] { return ships[1].crew == 5 && ships[1].max_psi == 8; }},
    {"KnownShipPower", misc(3, 9, 40, 3, 2), [] { return ships[2].power == 40 && ships[2].psi == 2; }},
    {"UnknownShipPowerSkipped", misc(3, 44, 40), [] { return ships[0].power == 0; }},
    {"Category", misc(13, 3, 4, 2), [] { return quadrant_category[3][4] == 2; }},
    {"CategoryOutside", misc(13, 32, 4, 2), [] { return quadrant_category[31][4] == 0; }},
    {"ItemCost", misc(11, 70, 250), [] { return find_item(70)->cost == 250; }},
    {"Latency", misc(29, 0), [] { return latency >= 0.0; }},
    {"Pvp", misc(20, 1), [] { return pvp_flag == 1; }},
    {"ResyncUnknownLandsInSlot0", misc(35, 44, 9), [] { return ships[0].resync_a == 9; }},
    {"ResyncKnown", misc(36, 9, 3), [] { return ships[2].resync_b == 3; }},
    {"Particles", misc(12, 9, 1, 2, 3), [] { return ships[2].particle_count == 3; }},
    {"UndefinedCodeOnlyTraces", misc(30, 9, 1, 2, 3), [] { return ships[2].crew == 0; }},
};

INSTANTIATE_TEST_SUITE_P(Rows, MiscSegmentsRows, ::testing::ValuesIn(miscRows),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MiscSegments, ExamineWindowsNeverForTheOwnShip)
{
    auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
    widgetRegistry->root->addChild(manager);
    widgetRegistry->windowManager = manager;
    place(2, 9, 310, 310);
    // Id 7 is the own ship and opens nothing. The next three messages name the same other ship and
    // open three windows, so an open window is not reused.
    dispatch(36, misc(4, 7, 2));
    dispatch(36, misc(4, 9, 3));
    dispatch(36, misc(4, 9, 8));
    dispatch(36, misc(4, 9, 65535));
    dispatch(36, misc(14, 9, 2));
    std::vector<std::string> titles;
    for (CVClient::GuiWindow* window : manager->drawOrder)
        titles.push_back(dynamic_cast<CVClient::GuiWindowExamine&>(*window).title->text);
    // Rank 8 has an empty title; beyond the table, "?".
    EXPECT_EQ(titles, (std::vector<std::string>{"CAPT ", " ", "? "}));
    // Sub-code 14 makes the ship flash and opens no window, which is why three titles are expected
    // from five messages.
    EXPECT_EQ(ships[2].animation.flashState, 2);
    EXPECT_EQ(ships[2].animation.flashColour, 2);
    EXPECT_EQ(ships[2].animation.flashSteps, 15);
}

TEST_F(MiscSegments, BuffDefinitionsAreKeptByPsiId)
{
    // The numbers are psi id, picture, time and curse. The name comes separately, in a text of
    // sub-code 5 whose second number is the psi id.
    dispatch(36, misc(6, 12, 4, 30, 1));
    ASSERT_NE(buff_definitions, nullptr);
    EXPECT_EQ(buff_definitions->psi_id, 12);
    EXPECT_EQ(buff_definitions->img_id, 4);
    EXPECT_EQ(buff_definitions->curse, 1);
    dispatch(38, miscString(5, 12, "Shield Up"));
    EXPECT_EQ(buff_definitions->name, "Shield Up");
    // A time of 0 clears the definition but leaves its record in the list, so the pointer to the
    // list's head can still be read.
    dispatch(36, misc(6, 12, 4, 0, 1));
    EXPECT_EQ(buff_definitions->psi_id, 0);
    EXPECT_EQ(buff_definitions->name, "");
    free_records(buff_definitions);
}

// The psi ids of the definition list, first to last.
static std::vector<std::int32_t> definitionIds()
{
    std::vector<std::int32_t> ids;
    for (const ShipBuf* definition = buff_definitions; definition != nullptr; definition = definition->next)
        ids.push_back(definition->psi_id);
    return ids;
}

// A cleared definition keeps its place under psi id 0; a psi id the list
// does not hold gets a new definition first in the list.
TEST_F(MiscSegments, ANewPsiIdGoesFirstInTheList)
{
    // 5 is defined first and 6 goes in front of it, giving 6, 5. Clearing 5 turns that into 6, 0,
    // and 7 then goes first instead of taking over the cleared record.
    dispatch(36, misc(6, 5, 4, 30, 0));
    dispatch(36, misc(6, 6, 4, 30, 0));
    dispatch(36, misc(6, 5, 4, 0, 1));
    EXPECT_EQ(definitionIds(), (std::vector<std::int32_t>{6, 0}));
    dispatch(36, misc(6, 7, 3, 30, 0));
    EXPECT_EQ(definitionIds(), (std::vector<std::int32_t>{7, 6, 0}));
    ASSERT_NE(find_buff_definition(7), nullptr);
    EXPECT_EQ(find_buff_definition(7)->img_id, 3);
    EXPECT_EQ(find_buff_definition(7)->time, 30);
    EXPECT_EQ(find_buff_definition(7)->name, "");
    ASSERT_NE(find_buff_definition(0), nullptr);
    // The clearing message itself carried a curse of 1, and that is kept although the definition
    // had 0 before. In the next test a clearing message with 0 leaves 0.
    EXPECT_EQ(find_buff_definition(0)->curse, 1);
    free_records(buff_definitions);
}

// Psi id 0 is a psi id like any other: its definition takes the picture,
// the time and the curse, and a time of 0 clears it.
TEST_F(MiscSegments, PsiIdZeroIsDefinedLikeAnyOther)
{
    dispatch(36, misc(6, 0, 4, 30, 1));
    ASSERT_EQ(definitionIds(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(buff_definitions->img_id, 4);
    EXPECT_EQ(buff_definitions->time, 30);
    EXPECT_EQ(buff_definitions->curse, 1);
    // The same record is found again under id 0 and cleared in place, so the list still holds one
    // entry.
    dispatch(36, misc(6, 0, 4, 0, 0));
    ASSERT_EQ(definitionIds(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(buff_definitions->img_id, 0);
    EXPECT_EQ(buff_definitions->time, 0);
    EXPECT_EQ(buff_definitions->curse, 0);
    free_records(buff_definitions);
}

// --- Texts -------------------------------------------------------------------------------------

TEST_F(MiscSegments, NoticesKeepTheirFirst99Characters)
{
    dispatch(38, miscString(4, 0, std::string(150, 'n')));
    EXPECT_EQ(notice_flag, 1);
    EXPECT_EQ(std::string(notice_buffer), std::string(99, 'n'));
}

TEST_F(MiscSegments, TheActionListIsRebuilt)
{
    add_player_action("Old", 1, 1, 0, 1, 0, 0, 0);
    // A slot bound to an action points into the list that is about to be emptied. The binding must
    // go with it, or it would point to a freed record.
    actionSlotBindings[3] = playerActions;
    LogRecorder log;
    dispatch(38, miscString(6, 0, "start!"));
    EXPECT_EQ(playerActions, nullptr);
    EXPECT_EQ(actionSlotBindings[3], nullptr);
    EXPECT_TRUE(hasText(log.texts(), "in_misc_string LIST_ACTION START!"));

    // The second number becomes the action's type and the name gets a capital at the start of each
    // word. Picture and cost begin at 1 and 0 until their own messages come.
    dispatch(38, miscString(6, 2, "scan ship"));
    ASSERT_NE(playerActions, nullptr);
    EXPECT_EQ(playerActions->name, "Scan Ship");
    EXPECT_EQ(playerActions->type, 2);
    EXPECT_EQ(playerActions->image_id, 1);
    EXPECT_EQ(playerActions->cost, 0);
    // Sub-codes 7 and 13 find the action by name without regard to case and set its cost and its
    // picture.
    dispatch(38, miscString(7, 25, "SCAN SHIP"));
    dispatch(38, miscString(13, 9, "scan SHIP"));
    EXPECT_EQ(playerActions->cost, 25);
    EXPECT_EQ(playerActions->image_id, 9);

    CVAClient::GuiWindowActionSettings settings("misc_segments_action_settings");
    CVAClient::Gui::ActionSettings = &settings;
    dispatch(38, miscString(6, 0, "DONE!"));
    // Sent twice on purpose: the entries added at the end of the list must not be added again, so
    // the count is 17 and not more.
    dispatch(38, miscString(6, 0, "DONE!"));
    std::size_t count = 0;
    for (const PlayerAction* action = playerActions; action != nullptr; action = action->next)
        ++count;
    EXPECT_EQ(count, 17u);
    EXPECT_TRUE(settings.getActionsChanged()) << "the settings window rebuilds its lists first";
    // The settings object is local to this test, so the global pointer to it has to be cleared
    // before it goes out of scope.
    CVAClient::Gui::ActionSettings = nullptr;
}

TEST_F(MiscSegments, PsionDescriptionsTakeTheirText)
{
    // The text is split at '|' into name and description. The name is stored in capitals, so the
    // lookup uses "SCAN". The two numbers that the text does not carry get their starting values,
    // 255 and 0.
    dispatch(38, miscString(8, 0, "scan|Scans a ship"));
    const PsionDescription& record = *psionDescriptions.at("SCAN");
    EXPECT_EQ(record.name, "SCAN");
    EXPECT_EQ(record.displayValue, 255);
    EXPECT_EQ(record.description, "Scans a ship");
    EXPECT_EQ(record.randomValue, 0);
    psionDescriptions.clear();
}

TEST_F(MiscSegments, HelpScreenAndCaptainsLog)
{
    settings::gameplay::helpTips.set(true);
    dispatch(38, miscString(9, 0, ""));
    EXPECT_EQ(dialogMode, 23);

    // The "portrait" window opens.
    auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
    widgetRegistry->root->addChild(manager);
    widgetRegistry->windowManager = manager;
    auto* portrait = new CVClient::GuiWindow(nullptr, 232, 232, 3, true, manager, widgetRegistry->root);
    widgetRegistry->add(portrait, "portrait");
    // Checks that the window is not shown yet, so that the count of 1 afterwards is the work of
    // the message.
    ASSERT_EQ(std::count(manager->drawOrder.begin(), manager->drawOrder.end(), portrait), 0);
    dispatch(38, miscString(12, 0, ""));
    EXPECT_EQ(std::count(manager->drawOrder.begin(), manager->drawOrder.end(), portrait), 1);

    captainsLog.clear();
    dispatch(38, miscString(11, 0, "Mission done"));
    EXPECT_EQ(std::count(captainsLog.begin(), captainsLog.end(), '\n'), 1);
    // The space before the text shows that something is written in front of it on the same line.
    // Its content is not compared; the single line break above shows that the entry stays on one
    // line.
    EXPECT_NE(captainsLog.find(" Mission done\n"), std::string::npos);
    EXPECT_EQ(captain_log_notice, 16);
    EXPECT_EQ(sounds, (std::vector<SoundCall>{{20, 0, 0}}));

    // The title goes to two places, the player's own title text and the cached record with the own
    // ship's id.
    ShipDetail* own = cacheDetail(7, "Me");
    dispatch(38, miscString(14, 0, "Admiral"));
    EXPECT_EQ(player_title_text, "Admiral");
    EXPECT_EQ(own->detail_text, "Admiral");

    place(2, 9, 310, 310);
    ShipDetail* other = cacheDetail(9, "Other");
    // The second number is the ship's id, and the text is stored both in the cached record and in
    // the ship on the map.
    dispatch(38, miscString(10, 9, "extra"));
    EXPECT_EQ(other->extra_text, "extra");
    EXPECT_EQ(ships[2].extra_text, "extra");
}

TEST_F(MiscSegments, ShortSegmentsChangeNothing)
{
    LogRecorder log;
    // Cuts the 11 bytes to 10, so just the last number is incomplete. The text segment below has 3
    // bytes where its two numbers need 4. Neither may be applied in part, yet each still leaves
    // one line in the message log.
    dispatch(36, misc(20, 1).substr(0, 10));
    dispatch(38, wire::u16(4) + wire::u8(0));
    EXPECT_EQ(pvp_flag, 0);
    EXPECT_EQ(notice_flag, 0);
    EXPECT_EQ(log.texts("Message").size(), 2u);
}

} // namespace
