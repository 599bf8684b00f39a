// Items first seen in a window: the shop's goods and the fabrication panels
// name an item id the client has no details of. The game's request pass asks
// the server for them; while they are on their way the shop lists the item
// as loading and the panel stays empty; the server's details fill both.

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_fabricate.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_shop.h"
#include "client/net/clientmsgs.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "game_tick_fixture.h"
#include "support/fake_game_server.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace wire = testsupport::wire;

// An item's details as the server sends them: a hull of that name.
std::string itemDetails(std::uint32_t id, const std::string& name)
{
    std::string nameBytes = name;
    nameBytes.resize(40, '\0');
    std::string data = wire::u32(id) + wire::u8(14) + nameBytes + wire::u8(3) + wire::u8(0) + wire::u8(0);
    for (int k = 0; k < 11; ++k)
        data += wire::u16(k == 0 ? 120 : 0);
    data += wire::u32(900) + wire::u16(0) + wire::u8(0) + wire::u32(0);
    return wire::segment(27, data);
}

class ItemDetailsLoading : public gametest::GameTick {
protected:
    void SetUp() override
    {
        GameTick::SetUp();
        free_records(item_list);
        logonServerAddress = "127.0.0.1";
        logonPort = server.port();
        logonUserName = "pilot";
        logonPassword = "s3cret";
        logon_to_server();
        ASSERT_EQ(connection_state, 1);
        ASSERT_TRUE(server.waitForClient());
        connection_state = 9;
        game_entered = 1;

        makeRegistry();
        manager = new CVClient::GuiWindowManager(widgetRegistry->root);
        widgetRegistry->root->addChild(manager);
        widgetRegistry->windowManager = manager;
        shop = new CVClient::GuiWindowShop(manager, widgetRegistry->root);
        widgetRegistry->add(shop, "shop");
        for (const char* name : {"combine_panel", "bioex_graft_panel"}) {
            auto* panel = new CVClient::GuiWindowFabricate(0, 0, widgetRegistry->root);
            widgetRegistry->root->addChild(panel);
            widgetRegistry->add(panel, name);
            panels.push_back(panel);
        }
        planet.id = 9;
        selected_planet = &planet;
    }
    void TearDown() override
    {
        finish_threads();
        selected_planet = nullptr;
        game_entered = 0;
        free_records(item_list);
        GameTick::TearDown();
    }

    // Frames of the shop and the panels, and game passes, until the condition holds.
    bool playUntil(const std::function<bool()>& condition)
    {
        return gametest::waitFor([&] {
            updateGame(0.05f);
            shop->draw(0.0f, 0, 0);
            for (CVClient::GuiWindowFabricate* panel : panels)
                panel->draw(0.0f, 0, 0);
            return condition();
        });
    }
    // Whether the server was asked for the item's details.
    bool asked(std::uint32_t id) const
    {
        const std::vector<testsupport::ReceivedSegment> segments = server.segments();
        return std::any_of(segments.begin(), segments.end(), [id](const testsupport::ReceivedSegment& segment) {
            return segment.type == kOutRequestItem && segment.data == wire::u32(id);
        });
    }

    testsupport::FakeGameServer server;
    CVClient::GuiWindowManager* manager = nullptr;
    CVClient::GuiWindowShop* shop = nullptr;
    std::vector<CVClient::GuiWindowFabricate*> panels;
    Planet planet;
};

TEST_F(ItemDetailsLoading, ShopAndPanelsWaitForTheServersDetails)
{
    // The planet's goods, as its details name them: one the server answers
    // for, one whose details never come.
    planet.sale_items[0] = find_item(500);
    planet.sale_items[1] = find_item(501);
    shop->show();
    // The server puts items in the panels: 500 in the combine panel, 502 and
    // then 500 in the graft panel.
    ASSERT_TRUE(server.sendChunks({wire::frame(wire::segment(46, wire::u32(500))
                                               + wire::segment(77, wire::u32(502) + wire::u8(1)))}));
    ASSERT_TRUE(playUntil([&] { return panels[1]->itemId == 502 && asked(500) && asked(501) && asked(502); }));
    ASSERT_TRUE(server.sendChunks({wire::frame(wire::segment(77, wire::u32(500) + wire::u8(1)))}));
    ASSERT_TRUE(playUntil([&] { return panels[1]->itemId == 500; }));

    // Asked for, not yet answered.
    EXPECT_NE(find_item(500)->detail, 0);
    EXPECT_EQ(shop->rowNames[0], "*LOADING DETAILS*");
    EXPECT_EQ(shop->rowNames[1], "*LOADING DETAILS*");
    for (const CVClient::GuiWindowFabricate* panel : panels) {
        EXPECT_EQ(panel->idText, "");
        EXPECT_EQ(panel->kindText, "");
        EXPECT_EQ(panel->builtItemId, 0);
    }

    // The details of 502, no longer shown, then those of 500.
    ASSERT_TRUE(server.sendChunks({wire::frame(itemDetails(502, "Old Hull") + itemDetails(500, "Star Hull"))}));
    ASSERT_TRUE(playUntil([&] { return find_item(500)->detail == 0 && find_item(502)->detail == 0; }));
    playUntil([] { return true; });

    EXPECT_EQ(shop->rowNames[0], "Star Hull");
    EXPECT_EQ(shop->rowNames[1], "*LOADING DETAILS*") << "details that never come";
    for (const CVClient::GuiWindowFabricate* panel : panels) {
        EXPECT_EQ(panel->builtItemId, 500);
        EXPECT_EQ(panel->nameText, "Star Hull");
        EXPECT_EQ(panel->idText, "[500]");
        EXPECT_EQ(panel->kindText, "Ship Hull Type");
    }
    EXPECT_NE(find_item(501)->detail, 0);
}

} // namespace
