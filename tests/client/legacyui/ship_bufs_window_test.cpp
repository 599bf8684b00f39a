// The ship buff panels: the icon and copy vectors, the column layout, the
// cloak marker, and icons that outlive the world's buff records.

#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/world/starnet_ships.h"
#include "legacy_widget_support.h"
#include "support/buff_panel_times.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using CVClient::GuiWindowShipBufs;

// A list of buffs with these times (icon = time, psi id = index + 1); the
// caller frees it with freeShipBufsList.
ShipBuf* makeShipBufsList(const std::vector<int>& times)
{
    // The tail is held as a pointer to the link still to be filled, so the first record needs no
    // special case. An empty vector leaves head null, which setBuffs takes as an empty list.
    ShipBuf* head = nullptr;
    ShipBuf** link = &head;
    for (std::size_t i = 0; i < times.size(); ++i) {
        auto* buff = new ShipBuf;
        buff->name = "Buff" + std::to_string(i);
        buff->img_id = times[i];
        buff->psi_id = static_cast<int>(i) + 1;
        buff->time = times[i];
        *link = buff;
        link = &buff->next;
    }
    return head;
}

void freeShipBufsList(ShipBuf* head)
{
    while (head != nullptr) {
        // The next pointer is read before the delete, because the record that holds it is gone
        // afterwards.
        ShipBuf* next = head->next;
        delete head;
        head = next;
    }
}

// Puts the player's ship in a state where a panel draws: a nonzero gid, a positive x and no cloak.
// The ships table is global, so TearDown zeroes the same three fields before the base class cleans
// up.
class ShipBufsWindow : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        big.frameSize = 32;
        small.frameSize = 16;
        ships[playerSlot].gid = 7;
        ships[playerSlot].x = 100;
        ships[playerSlot].state = 0;
    }
    void TearDown() override
    {
        ships[playerSlot].gid = 0;
        ships[playerSlot].x = 0;
        ships[playerSlot].state = 0;
        WidgetTest::TearDown();
    }
    // The icon draws (scaled, tinted), in order.
    std::vector<CanvasCall> iconDraws(const SpriteSheet* sheet) const
    {
        // Icons are recorded as "scaledTinted" and the cloak marker as "tinted", so the name keeps
        // them apart. The sheet tells two panels on one canvas apart.
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.calls)
            if (call.what == "scaledTinted" && call.sheet == sheet)
                found.push_back(call);
        return found;
    }

    SpriteSheet big;
    SpriteSheet small;
};

TEST_F(ShipBufsWindow, IconsGrowToTheLongestListAndLaterSlotsStayBlank)
{
    GuiWindowShipBufs panel(&big, 15, 0, 600, 32, 75, nullptr);
    panel.setBuffs(nullptr);
    EXPECT_TRUE(panel.buffIcons.empty());
    EXPECT_TRUE(panel.children.empty());

    ShipBuf* three = makeShipBufsList({5, 6, 7});
    panel.setBuffs(three);
    ASSERT_EQ(panel.buffIcons.size(), 3u);
    // Holds the widget pointers themselves, so the later comparison proves that the shorter list
    // reuses the same three icons instead of building new ones.
    const std::vector<CVClient::GuiWidgetBuf*> firstIcons = panel.buffIcons;
    ShipBuf* one = makeShipBufsList({9});
    panel.setBuffs(one);
    EXPECT_EQ(panel.buffIcons, firstIcons);
    EXPECT_EQ(panel.buffCopies.size(), 3u);
    EXPECT_EQ(panel.children.size(), 3u);
    EXPECT_EQ(testsupport::shownBuffTimes(panel), std::vector<std::int32_t>{9});
    // The slots past the end of the new list lose their buff pointer, and their copies are wiped
    // too, so nothing of the earlier list's 6 and 7 remains.
    EXPECT_EQ(panel.buffIcons[1]->buff, nullptr);
    EXPECT_EQ(panel.buffIcons[2]->buff, nullptr);
    EXPECT_TRUE(panel.buffCopies[2]->name.empty());
    EXPECT_EQ(panel.buffCopies[2]->time, 0);

    // A null list blanks the icons but keeps the widgets. The panel grows to its longest list and
    // does not shrink.
    panel.setBuffs(nullptr);
    EXPECT_EQ(panel.buffIcons.size(), 3u);
    EXPECT_TRUE(testsupport::shownBuffTimes(panel).empty());
    freeShipBufsList(three);
    freeShipBufsList(one);
}

TEST_F(ShipBufsWindow, PlayerIconsStand33PixelsApartAnd24Wide)
{
    GuiWindowShipBufs panel(&big, 15, 0, 588, 32, 75, nullptr);
    panel.ySpacing = 1;
    ShipBuf* list = makeShipBufsList({20, 30, 40});
    panel.setBuffs(list);
    // Freed before the draw on purpose: if the icons kept pointers into the list, the frames
    // checked below would be read from deleted records.
    freeShipBufsList(list);
    for (const CVClient::GuiWidgetBuf* icon : panel.buffIcons) {
        // The width is the 32-pixel frame at 75 percent: 32 * 75 / 100 = 24. The height stays at
        // 32, and with a ySpacing of 1 it gives the 33-pixel step.
        EXPECT_EQ(icon->w, 24);
        EXPECT_EQ(icon->h, 32);
    }
    panel.draw(0.0f, 0, 100);
    const std::vector<CanvasCall> icons = iconDraws(&big);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[1].y - icons[0].y, 33);
    EXPECT_EQ(icons[2].y - icons[1].y, 33);
    EXPECT_EQ(icons[0].x, 14);
    // Each icon reads its own copy after the world freed the list.
    EXPECT_EQ(icons[0].frame, 20);
    EXPECT_EQ(icons[2].frame, 40);
}

TEST_F(ShipBufsWindow, CloakMarkerOnlyOnA32PixelSheetAndTheColumnMovesDown)
{
    ships[playerSlot].state = shipStateCloaked;
    ShipBuf* list = makeShipBufsList({20});
    GuiWindowShipBufs player(&big, 15, 0, 588, 32, 75, nullptr);
    player.ySpacing = 1;
    player.setBuffs(list);
    // Both panels show the same one-buff list while the player is cloaked. This one uses the
    // 16-pixel sheet and must draw no marker.
    GuiWindowShipBufs scanned(&small, 84, 8, 128, 181, 100, nullptr);
    scanned.ySpacing = 3;
    scanned.setBuffs(list);
    freeShipBufsList(list);

    player.draw(0.0f, 0, 100);
    scanned.draw(0.0f, 0, 100);
    const std::vector<CanvasCall> markers = canvas.of("tinted");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].sheet, &big);
    EXPECT_EQ(markers[0].frame, 22);
    EXPECT_EQ(markers[0].x, 15);
    EXPECT_EQ(markers[0].y, 100);
    EXPECT_EQ(markers[0].colour, sf::Color(255, 255, 255, 125));
    ASSERT_EQ(iconDraws(&big).size(), 1u);
    // The marker takes the first row, so the icon starts one step of 32 + 1 lower: 100 + 33 - 2 =
    // 131. The 16-pixel panel keeps its place at 100 + 8 - 2 = 106.
    EXPECT_EQ(iconDraws(&big)[0].y, 100 + 33 - 2);
    ASSERT_EQ(iconDraws(&small).size(), 1u);
    EXPECT_EQ(iconDraws(&small)[0].y, 108 - 2);
}

TEST_F(ShipBufsWindow, NothingIsDrawnWithoutAPlayerIdOrPositiveXOrWhileHidden)
{
    ShipBuf* list = makeShipBufsList({20});
    GuiWindowShipBufs panel(&big, 15, 0, 588, 32, 75, nullptr);
    panel.setBuffs(list);
    freeShipBufsList(list);
    // The first case draws one icon. The others each change a single value from it, so a failure
    // points at one condition.
    struct Case {
        int gid;
        int x;
        bool visible;
        std::size_t drawn;
    };
    for (const Case& c : {Case{7, 100, true, 1}, Case{0, 100, true, 0}, Case{7, 0, true, 0},
                          Case{7, -4, true, 0}, Case{7, 100, false, 0}}) {
        ships[playerSlot].gid = c.gid;
        ships[playerSlot].x = c.x;
        panel.visible = c.visible;
        // The canvas gathers calls across draws, so without this the icon from the first case
        // would be counted again in the later ones.
        canvas.calls.clear();
        panel.draw(0.0f, 0, 0);
        EXPECT_EQ(iconDraws(&big).size(), c.drawn) << c.gid << " " << c.x << " " << c.visible;
    }
}

TEST_F(ShipBufsWindow, LongListsAndMissingSheetsAreShownWithoutFault)
{
    std::vector<int> times(300, 12);
    ShipBuf* list = makeShipBufsList(times);
    GuiWindowShipBufs noSheet(nullptr, 15, 0, 588, 32, 75, nullptr);
    // With a scale of 0 the icon width becomes 32 * 0 / 100 = 0, which has to be accepted as well
    // as the null sheet above.
    GuiWindowShipBufs noScale(&big, 15, 0, 588, 32, 0, nullptr);
    noSheet.setBuffs(list);
    noScale.setBuffs(list);
    freeShipBufsList(list);
    noSheet.draw(0.0f, 0, 0);
    noScale.draw(0.0f, 0, 0);
    EXPECT_EQ(noSheet.buffIcons.size(), 300u);
    EXPECT_EQ(noScale.buffIcons[0]->w, 0);
    // A null sheet must not reach a scaled draw call, even with 300 icons holding a buff.
    EXPECT_TRUE(iconDraws(nullptr).empty());
}

} // namespace
