// Item requests: a known item opens its information window at the next poll;
// an unknown one shows the "Info" dialog, asks the server, and gives up with
// the "Error" dialog after twenty waiting polls.

#include "gui_test_support.h"

#include "client/net/clientmsgs.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/world/item_requests.h"
#include "client/world/item_view.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/world.h"
#include "support/wire_bytes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Fixture for requests that run through global state: the item list, the flag for having entered
// the game, the network state and the list of pending requests. SetUp and TearDown both reset
// them, so no test sees the records or requests of another.
class ItemRequestScenes : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        GuiFixture::SetUp();
        finish_threads();
        free_records(item_list);
        game_entered = 1;
        // Freeing before creating gives an empty request list even if an earlier one is still
        // there.
        freeItemRequests();
        createItemRequests();
    }
    void TearDown() override
    {
        freeItemRequests();
        game_entered = 0;
        // This also ends a network loss that a test has set, so the next test can send requests
        // again.
        finish_threads();
        free_records(item_list);
        GuiFixture::TearDown();
    }

    // Collects the windows of one type from layer 1, in child order. The pointers are borrowed,
    // and a tick that frees a closed window makes its pointer invalid.
    template <typename T>
    static std::vector<T*> windowsOf()
    {
        std::vector<T*> found;
        for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
            if (auto* window = dynamic_cast<T*>(child))
                found.push_back(window);
        return found;
    }
    // The separate dialogs showing now, as "title: text".
    static std::vector<std::string> shownDialogs()
    {
        std::vector<std::string> texts;
        // Gui::Dialog is the shared dialog and sits in the same layer. It is skipped, so the
        // result lists just the dialogs that requests have opened.
        for (GuiWindowDialog* dialog : windowsOf<GuiWindowDialog>())
            if (dialog != Gui::Dialog && dialog->isVisible())
                texts.push_back(dialog->getTitle() + ": " + dialog->getLabel()->getText());
        return texts;
    }
    // Reading takes the packages out of the queue, so each call gives what was sent since the one
    // before. Just the first length bytes of each package count.
    static std::vector<std::string> sentPackages()
    {
        std::vector<std::string> texts;
        for (const Package& package : take_outgoing_packages_for_testing())
            texts.push_back(testsupport::wire::hex(
                std::string(package.bytes.begin(), package.bytes.begin() + package.length)));
        return texts;
    }
    // find_item makes the record if the id is new, which is why the result can be filled at once.
    // A detail of 0 marks the item as known, so a request for it needs no server.
    static ItemStructure* knownItem(std::int32_t id, const std::string& name)
    {
        ItemStructure* record = find_item(id);
        record->type = 13;
        record->name = name;
        record->detail = 0;
        return record;
    }
};

TEST_F(ItemRequestScenes, KnownItemOpensItsWindowWithoutTheDialog)
{
    knownItem(7, "Ore Chunk");
    // Set to 1 beforehand, so the check can show that opening the window clears it.
    label_toggle = 1;
    // The request is just noted here; the window comes with the poll.
    requestItem(7);
    EXPECT_TRUE(shownDialogs().empty());
    pollItemRequests();
    EXPECT_TRUE(shownDialogs().empty());
    EXPECT_EQ(label_toggle, 0);
    const std::vector<GuiWindowInfoItem*> windows = windowsOf<GuiWindowInfoItem>();
    ASSERT_EQ(windows.size(), 1u);
    const std::string name = windows.front()->getName();
    // The name is "infoitem_7_" with 11 characters and then 16 lowercase letters or digits that
    // differ per window, so the test checks their length and alphabet and not their value.
    ASSERT_EQ(name.size(), 11u + 16u) << name;
    EXPECT_EQ(name.substr(0, 11), "infoitem_7_");
    EXPECT_EQ(name.find_first_not_of("abcdefghijklm0123456789nopqrstuvwxyz", 11), std::string::npos);
    EXPECT_EQ(windows.front()->getTitle(), "Ore Chunk");
    EXPECT_TRUE(windows.front()->isVisible());
    ASSERT_NE(windows.front()->getItem(), nullptr);
    EXPECT_TRUE(windows.front()->getItem()->isLive());
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    EXPECT_TRUE(sentPackages().empty());
}

TEST_F(ItemRequestScenes, UnknownItemAsksThenGivesUp)
{
    knownItem(3, "Other");
    requestItem(9);
    ASSERT_NE(item_list, nullptr);
    // The request itself adds the record for the unknown id at the head of the list, with a detail
    // of 1, before anything is sent. The loop below proves that it is added once.
    EXPECT_EQ(item_list->id, 9);
    EXPECT_EQ(item_list->detail, 1);
    std::int32_t nines = 0;
    for (const ItemStructure* record = item_list; record != nullptr; record = record->next)
        nines += record->id == 9 ? 1 : 0;
    EXPECT_EQ(nines, 1);
    EXPECT_TRUE(shownDialogs().empty());

    pollItemRequests();
    EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Info: Requesting an item with the ID #9 from server..."});
    // The last four bytes are the id with the high byte first, so item 9 ends in 00 00 00 09.
    EXPECT_EQ(sentPackages(), std::vector<std::string>{"70 04 00 00 00 09"});
    // The detail goes from 1 to 32 once the question is out, and this is what keeps later polls
    // from asking again.
    EXPECT_EQ(find_item(9)->detail, 32);

    // The first poll asked the server. Twenty more may pass without an answer, and the one after
    // them gives up and replaces the "Info" dialog.
    for (int poll = 1; poll <= 20; ++poll)
        pollItemRequests();
    EXPECT_EQ(shownDialogs().size(), 1u) << "twenty waiting polls still wait";
    pollItemRequests();
    EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Error: An item with the ID #9 seems to be not exist!"});
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    EXPECT_TRUE(windowsOf<GuiWindowInfoItem>().empty());
}

TEST_F(ItemRequestScenes, SeveralRequestsInOnePass)
{
    // Two requests for one unknown id both end once the details arrive; the
    // second arrival's window takes the first one's place.
    requestItem(9);
    requestItem(9);
    pollItemRequests();
    // The second request finds the question already sent, so one package serves both.
    EXPECT_EQ(sentPackages().size(), 1u);
    // Setting the detail to 0 plays the server's answer: the next poll takes the item as known.
    find_item(9)->detail = 0;
    pollItemRequests();
    // The window that was replaced is cleared away by the tick, so the windows are counted after
    // it.
    Gui::tick(0.016f);
    const std::vector<GuiWindowInfoItem*> left = windowsOf<GuiWindowInfoItem>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.front()->isVisible());
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());

    // Forty detail requests a pass; the next one waits five ticks.
    for (std::int32_t id = 100; id < 141; ++id)
        requestItem(id);
    pollItemRequests();
    EXPECT_EQ(sentPackages().size(), 40u);
    // The 41 ids run from 100 to 140. The first forty, up to 139, are asked for in this pass; 140
    // gets a detail of 5, which counts down the ticks it still has to wait.
    EXPECT_EQ(find_item(139)->detail, 32);
    EXPECT_EQ(find_item(140)->detail, 5);
}

// Forty requests of known items within one second: each arrival's window
// replaces the one before, so one window is left, showing the last item.
TEST_F(ItemRequestScenes, FortyRequestsInOneSecondLeaveTheLastWindow)
{
    for (std::int32_t id = 200; id < 240; ++id)
        knownItem(id, "Item " + std::to_string(id));
    for (std::int32_t id = 200; id < 240; ++id) {
        requestItem(id);
        pollItemRequests();
        // Forty steps of 0.025 seconds make up the one second.
        Gui::tick(0.025f);
        const std::vector<GuiWindowInfoItem*> windows = windowsOf<GuiWindowInfoItem>();
        ASSERT_EQ(windows.size(), 1u) << id;
        EXPECT_TRUE(windows.front()->isVisible()) << id;
        EXPECT_EQ(windows.front()->getTitle(), "Item " + std::to_string(id));
    }
    // Forty in one pass: the last one stays.
    for (std::int32_t id = 200; id < 240; ++id)
        requestItem(id);
    pollItemRequests();
    Gui::tick(0.025f);
    const std::vector<GuiWindowInfoItem*> windows = windowsOf<GuiWindowInfoItem>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_EQ(windows.front()->getTitle(), "Item 239");
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    // All the items were known, so none of the eighty requests went to the server.
    EXPECT_TRUE(sentPackages().empty());
}

// A window the player closed before the next arrival is simply gone; the
// next arrival still opens its own.
TEST_F(ItemRequestScenes, AnArrivalAfterThePlayerClosedTheLastWindow)
{
    knownItem(7, "Ore");
    knownItem(8, "Gem");
    requestItem(7);
    pollItemRequests();
    ASSERT_EQ(windowsOf<GuiWindowInfoItem>().size(), 1u);
    windowsOf<GuiWindowInfoItem>().front()->close();
    // The tick frees the closed window. A pointer kept to it as the last window would dangle when
    // the window for item 8 comes to replace it.
    Gui::tick(0.016f);
    EXPECT_TRUE(windowsOf<GuiWindowInfoItem>().empty());
    requestItem(8);
    pollItemRequests();
    Gui::tick(0.016f);
    const std::vector<GuiWindowInfoItem*> windows = windowsOf<GuiWindowInfoItem>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->getTitle(), "Gem");
    EXPECT_TRUE(windows.front()->isVisible());
}

TEST_F(ItemRequestScenes, RefusedBeforeGameEntryAndAfterLoss)
{
    game_entered = 0;
    requestItem(9);
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    // A refused request must not leave a half-made record in the item list either.
    EXPECT_EQ(item_list, nullptr);

    game_entered = 1;
    set_network_lost();
    requestItem(9);
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    EXPECT_EQ(item_list, nullptr);
    EXPECT_TRUE(windowsOf<GuiWindowDialog>().size() <= 1u);

    // A loss between two polls stops the polling.
    finish_threads();
    // After the loss has been cleared, the request is accepted again. Without that it would be
    // refused like the two above, and nothing would be left to poll.
    knownItem(7, "Ore");
    requestItem(7);
    set_network_lost();
    pollItemRequests();
    // The request stays pending: with the network lost, the poll neither opens the window nor
    // drops the request, although the item is known.
    EXPECT_EQ(pendingItemRequestsForTesting().size(), 1u);
}

TEST_F(ItemRequestScenes, ClosedInfoDialogStillGivesTheWindow)
{
    requestItem(9);
    pollItemRequests();
    std::vector<GuiWindowDialog*> dialogs = windowsOf<GuiWindowDialog>();
    GuiWindowDialog* info = nullptr;
    // The "Info" dialog is recognised as the one in the layer that is not the shared dialog.
    for (GuiWindowDialog* dialog : dialogs)
        if (dialog != Gui::Dialog)
            info = dialog;
    ASSERT_NE(info, nullptr);
    // The name is copied because the dialog is freed by the tick and can then be looked up by name
    // alone.
    const std::string infoName = info->getName();
    info->close();
    Gui::tick(0.016F); // the tick frees the closed dialog
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), infoName), nullptr);
    EXPECT_TRUE(shownDialogs().empty());

    // The answer arrives after the dialog has gone, so the poll must cope without it and still
    // open the window.
    find_item(9)->detail = 0;
    pollItemRequests();
    EXPECT_EQ(windowsOf<GuiWindowInfoItem>().size(), 1u);
}

TEST_F(ItemRequestScenes, FreeingTheListWithRequestsPending)
{
    requestItem(9);
    requestItem(10);
    pollItemRequests();
    // Drops the list with both requests still waiting. From here until it is created again,
    // requesting and polling do nothing.
    destroyItemRequests();
    EXPECT_FALSE(itemRequestsExistForTesting());
    requestItem(11);
    pollItemRequests();
    EXPECT_TRUE(pendingItemRequestsForTesting().empty());
    // Created again, so the fixture finds the same state at the end as after SetUp.
    createItemRequests();
    EXPECT_TRUE(itemRequestsExistForTesting());
}

} // namespace
