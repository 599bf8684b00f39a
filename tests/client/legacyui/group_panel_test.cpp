// The group panel: member rows, bars, hotkeys, the caption that follows the
// target and the command its button sends.

#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/hud_input.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"
#include "client/world/starnet_requests.h"
#include "legacy_widget_support.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowGroup;

// Drives the group panel through world globals: tests fill the ship table, the member ids, the
// target and the leader, draw the panel against a recording canvas and read back what was drawn or
// sent. The player's ship has id 1 and starts as leader of a group whose one other member is
// Raider, id 200. A member gets a row only when its id also has a record in the ship_details list,
// so publishDetails has to run after the last addMember and before the frame that should show
// rows. TearDown puts the shared globals back, because they outlive the fixture.
class GroupPanel : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        reset_ship_table_for_testing();
        // Drops packages left in the queue, so a test that counts sent packages sees only its own.
        take_outgoing_packages_for_testing();
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        panel = new GuiWindowGroup();
        root->addChild(panel);
        widgetRegistry->add(panel, "group_gui");
        ships[playerSlot].gid = 1;
        group_flag = 1;
        group_member_id.fill(0);
        group_detail.fill(nullptr);
        // Entry 0 is the leader. It equals the player's own gid, so tests start with the player
        // leading.
        group_member_id[0] = 1;
        addMember(3, 5, 200, "Raider");
        // 30 of 100 is the share the later tests look for, as a bar 9 wide and as the text 30.0%.
        ships[5].hull = 30;
        ships[5].max_hull = 100;
        Hud::mouseState = CVClient::GuiMouseState{};
        // Parks the pointer left of the panel, which frame draws at x 10, and of the second
        // column, which starts at -55.
        Hud::mouseState.x = -500;
        GameScreen::screenHeight = 768;
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        // The list points into the details vector, which is destroyed with the fixture.
        ship_details = nullptr;
        group_flag = 0;
        group_member_id.fill(0);
        group_detail.fill(nullptr);
        requested_target_id = 0;
        target_id = 0;
        label_toggle = 0;
        reset_ship_table_for_testing();
        take_outgoing_packages_for_testing();
        WidgetTest::TearDown();
    }
    // Fills a ship slot and a member entry for the same id and appends the matching detail record.
    // It takes no pointer to the record, because a later push_back may move the whole vector.
    void addMember(std::size_t index, std::size_t slot, std::int32_t id, const std::string& name)
    {
        ships[slot].gid = id;
        ships[slot].name = name;
        ships[slot].group_marker = 4;
        ships[slot].max_hull = 100;
        ships[slot].hull = 100;
        ships[slot].max_crew = 10;
        ships[slot].crew = 10;
        group_member_id[index] = id;
        details.push_back(ShipDetail{});
        details.back().id = id;
        details.back().group_marker = 4;
    }
    // Links the detail records (after every addMember) into the list.
    void publishDetails()
    {
        ship_details = nullptr;
        // Each record is put at the head, so the list runs in the reverse order of the vector.
        for (ShipDetail& detail : details) {
            detail.next = ship_details;
            ship_details = &detail;
        }
    }
    void frame()
    {
        canvas.calls.clear();
        panel->draw(0.0f, 10, 100);
    }
    std::vector<CanvasCall> bars(const sf::Color& colour) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.of("rect"))
            if (call.filled && call.colour == colour)
                found.push_back(call);
        return found;
    }

    CVClient::GuiWidgetContainer* root = nullptr;
    GuiWindowGroup* panel = nullptr;
    std::vector<ShipDetail> details = std::vector<ShipDetail>();
};

TEST_F(GroupPanel, LeaderTargetingAMemberRemovesItByName)
{
    details.reserve(8);
    publishDetails();
    requested_target_id = 200;
    frame();
    EXPECT_EQ(panel->caption, "Remove");
    ASSERT_TRUE(panel->button->visible);
    // The click joins the caption and the target's name into one command. "/Remove Raider" is 14
    // characters, so the byte after 0x6D is 14.
    CVClient::group_button_clicked(0);
    const std::vector<Package> sent = take_outgoing_packages_for_testing();
    ASSERT_EQ(sent.size(), 1u);
    const std::string command = "/Remove Raider";
    std::vector<std::uint8_t> expected{0x6D, static_cast<std::uint8_t>(command.size())};
    expected.insert(expected.end(), command.begin(), command.end());
    EXPECT_EQ(sent[0].bytes, expected);
    EXPECT_FALSE(panel->button->visible);

    // A ship without a portrait (a non-player ship) hides the button.
    ships[9].gid = 444;
    requested_target_id = 444;
    // The click above already hid the button. Showing it again proves that the next draw hides it.
    panel->button->visible = true;
    frame();
    EXPECT_FALSE(panel->button->visible);
    EXPECT_EQ(panel->caption, "");
}

TEST_F(GroupPanel, CaptionsFollowTheTarget)
{
    ships[9].gid = 444;
    // The test above sets only the gid of this slot and gets no caption. With a marker set as
    // well, the ship can be added.
    ships[9].group_marker = 2;
    ships[playerSlot].group_marker = 1;
    struct Case {
        const char* what;
        std::int32_t leader;
        std::int32_t grouped;
        std::int32_t target;
        const char* caption;
        bool shown;
    };
    // A leader of 1 is the player. Leading gives Add for a stranger and Remove for a member,
    // following another leader gives Disband even on the own ship, and without a group only a
    // stranger gets a caption.
    for (const Case& c : {Case{"stranger, leading", 1, 1, 444, "Add", true},
                          Case{"stranger, not in a group", 0, 0, 444, "Add", true},
                          Case{"stranger, a member", 200, 1, 444, "Disband", true},
                          Case{"own ship, a member", 200, 1, 1, "Disband", true},
                          Case{"own ship, alone", 0, 0, 1, "", false},
                          Case{"member, leading", 1, 1, 200, "Remove", true}}) {
        group_member_id[0] = c.leader;
        group_flag = c.grouped;
        // Both results start with a known value, so the empty caption for the lone own ship must
        // be written by groupCaption.
        std::string caption = "x";
        bool shown = false;
        CVClient::groupCaption(c.target, caption, shown);
        EXPECT_EQ(caption, c.caption) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(GroupPanel, RowsShowBarsHotkeysAndWrapIntoASecondColumn)
{
    // The key number is the index plus 2 up to F11. The shifted row starts over, so index 12 reads
    // SF4.
    EXPECT_EQ(CVClient::groupHotkeyLabel(0), "F2");
    EXPECT_EQ(CVClient::groupHotkeyLabel(9), "F11");
    EXPECT_EQ(CVClient::groupHotkeyLabel(12), "SF4");

    // Without a detail record no row is drawn and the panel stays 40 high.
    frame();
    EXPECT_EQ(panel->h, 40);
    EXPECT_TRUE(bars(sf::Color(200, 0, 40)).empty());

    // Growing the vector moves its records, so it comes before publishDetails takes their
    // addresses.
    details.reserve(32);
    // Adds indices 4 to 19 in slots 10 to 25, which makes 17 rows together with Raider at index 3.
    for (std::size_t i = 4; i < 20; ++i)
        addMember(i, i + 6, static_cast<std::int32_t>(300 + i), "M" + std::to_string(i));
    ships[10].max_hull = 0; // member 4
    ships[10].hit_timer = 5; // and hit: its share reads 0.0%
    publishDetails();
    label_toggle = 1;
    frame();
    std::vector<std::string> shares;
    for (const CanvasCall& text : canvas.of("text"))
        if (text.text.find('%') != std::string::npos)
            shares.push_back(text.text);
    // Raider's hull is damaged too, but only a ship with a running hit_timer shows its share. A
    // maximum of 0 must read as 0.0% and not divide.
    EXPECT_EQ(shares, std::vector<std::string>{"0.0%"});
    const std::vector<CanvasCall> hull = bars(sf::Color(200, 0, 40));
    ASSERT_EQ(hull.size(), 17u);
    // A full bar is 30 wide, so 30 of 100 gives 9.
    EXPECT_EQ(hull[0].w, 9); // 30 of 100
    EXPECT_EQ(hull[1].w, 0); // maximum 0
    EXPECT_EQ(hull[2].w, 30);
    EXPECT_EQ(panel->h, 40 + 17 * 40);
    // Rows from 128 on, 40 apart, until they pass 768 - 190; then the top, 65 to the left.
    EXPECT_EQ(hull[0].x, 10 + 30);
    EXPECT_EQ(hull[0].y, 128 + 3);
    std::size_t wrapped = 0;
    // Finds the wrap by the change of x instead of fixing a row count. Row 11 would start at 128 +
    // 11 * 40 = 568 and row 12 at 608, past the limit of 578.
    while (wrapped < hull.size() && hull[wrapped].x == 40)
        ++wrapped;
    ASSERT_LT(wrapped, hull.size());
    EXPECT_EQ(hull[wrapped].x, 10 - 65 + 30);
    EXPECT_EQ(hull[wrapped].y, 110 + 3);
    std::vector<std::string> hotkeys;
    for (const CanvasCall& text : canvas.of("text"))
        if (text.text.rfind("F", 0) == 0 || text.text.rfind("SF", 0) == 0)
            hotkeys.push_back(text.text);
    ASSERT_EQ(hotkeys.size(), 17u);
    // Labels follow the member index and not the row: the first row is index 3, so F5, and the
    // tenth is index 12, so SF4.
    EXPECT_EQ(hotkeys[0], "F5");
    EXPECT_EQ(hotkeys[9], "SF4");
}

// A member the server names in a hit shows its hull share and an outline
// in the hull's colour; the world's step lowers the hit marker once per pass,
// so both go after 32 passes.
TEST_F(GroupPanel, AHitMembersHullShareShowsForThirtyTwoWorldSteps)
{
    namespace wire = testsupport::wire;
    publishDetails();
    connection_state = 9;
    // Draws a frame and looks for both signs of a hit: Raider's share as text, and an unfilled box
    // 10 wider than the panel. The two must appear and go together.
    const auto hullShareShown = [this] {
        frame();
        bool share = false;
        for (const CanvasCall& text : canvas.of("text"))
            share = share || text.text == "30.0%";
        bool outline = false;
        for (const CanvasCall& rect : canvas.of("rect"))
            outline = outline || (!rect.filled && rect.w == panel->w + 10 && rect.h == 29);
        EXPECT_EQ(share, outline);
        return share && outline;
    };
    EXPECT_FALSE(hullShareShown());
    // A hit without a weapon item marks the ship named as its source.
    testsupport::dispatchSegment(5, wire::u16(200) + wire::u32(1) + wire::u32(0) + wire::u16(12) + wire::u8(0)
                                        + wire::u8(4));
    EXPECT_TRUE(hullShareShown());
    // Makes 31 passes, which take the marker from 32 to 1, so the share still shows. The single
    // pass after it reaches 0.
    for (int step = 1; step < 32; ++step)
        update_requests();
    EXPECT_TRUE(hullShareShown());
    update_requests();
    EXPECT_FALSE(hullShareShown());
    // The fixture's own TearDown does not reset this, so the test does.
    connection_state = 0;
}

// Every ship of the table hit in one tick: each marker runs out with the
// same 32 passes.
TEST_F(GroupPanel, FiveThousandShipsHitInOneTickAllRunOut)
{
    namespace wire = testsupport::wire;
    connection_state = 9;
    for (std::size_t slot = 2; slot < shipTableSize; ++slot) {
        // Gives each slot its own id, so a hit marks exactly one ship. The id travels as 16 bits
        // and has to fit.
        ships[slot].gid = static_cast<std::int32_t>(1000 + slot);
        ships[slot].state = 0x200; // no position polls
    }
    // Sends all hits before the first pass, so the markers start level at 32.
    for (std::size_t slot = 2; slot < shipTableSize; ++slot)
        testsupport::dispatchSegment(5, wire::u16(static_cast<int>(1000 + slot)) + wire::u32(1) + wire::u32(0)
                                            + wire::u16(3) + wire::u8(0) + wire::u8(4));
    std::size_t marked = 0;
    for (std::size_t slot = 2; slot < shipTableSize; ++slot)
        marked += ships[slot].hit_timer == 32 ? 1 : 0;
    EXPECT_EQ(marked, shipTableSize - 2);
    for (int step = 0; step < 32; ++step)
        update_requests();
    std::size_t left = 0;
    for (std::size_t slot = 1; slot < shipTableSize; ++slot)
        left += ships[slot].hit_timer != 0 ? 1 : 0;
    EXPECT_EQ(left, 0u);
    connection_state = 0;
}

} // namespace
