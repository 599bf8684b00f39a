// Item slots through the root's real event path: dragging an item from one
// slot onto another with the callbacks in order, swaps and their vetoes, the
// compatibility rule, the quantity text, the rebuild once an item's details
// arrive, and the click with its modifier branches.

#include "gui_item_strips.h"
#include "gui_test_support.h"

#include "client/chat/chat_input_line.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/window/gui_window.h"
#include "client/world/item_requests.h"
#include "support/item_request_ids.h"
#include "client/world/item_view.h"
#include "client/world/starnet.h"
#include "support/canvas_recorder.h"
#include "support/gui_events.h"
#include "trellum/text.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// These tests drive item slots through frames of mouse events and check the exchange of items,
// their look, their clicks and the end of a carry. The fixture puts slots a and b in one window
// and notes callbacks as text; a press picks an item up, the cursor carries it, and a release
// turns into a move, a swap, a click or nothing. Other tests call move() and swap() directly.
// Items built here go to a slot through setItem, which takes them over unless the slot is locked.
// The strips have to exist before the GUI root and outlive it.
ItemStructure slotRecord(std::int32_t id, std::int32_t imageNum = 7, std::int32_t imageColor = 2,
                         std::int32_t detail = 0)
{
    ItemStructure record;
    record.id = id;
    record.type = 0;
    record.name = "Probe";
    record.image_num = imageNum;
    record.image_color = imageColor;
    record.detail = detail;
    return record;
}

// Returns a heap item that the caller owns until an unlocked slot accepts it through setItem.
Item* slotItem(std::int32_t id, std::int32_t imageNum = 7, std::int32_t imageColor = 2)
{
    return new Item(slotRecord(id, imageNum, imageColor));
}

// Window at (100, 100) with a at (10, 10) and b at (50, 10) inside it. On screen their corners are
// (110, 110) and (150, 110), so the centres the tests press and release on are (126, 126) and
// (166, 126).
class GuiItemSlotTest : public guitest::GuiDrawingFixture {
protected:
    // The strips come first because the root's cursor looks its strip up while the root is being
    // built. The slots come last, since they need the window as parent.
    void SetUp() override
    {
        strips_ = std::make_unique<guitest::HeadlessStrips>();
        GuiDrawingFixture::SetUp();
        itemrequesttest::start();
        window_ = makeWindow("slots", 100, 100, 200, 100);
        a_ = Gui::create<GuiWidgetItemSlot>("a", window_);
        a_->setPosition(10, 10);
        b_ = Gui::create<GuiWidgetItemSlot>("b", window_);
        b_->setPosition(50, 10);
    }

    // Takes things down in reverse: the root and its widgets go before the strips they draw from.
    // The chat and connection globals outlive the fixture, so they are put back to zero here, or a
    // later test would start with the chat open or connected.
    void TearDown() override
    {
        itemrequesttest::stop();
        GuiDrawingFixture::TearDown();
        strips_.reset();
        chat_typing = 0;
        chatInputClear();
        connection_state = 0;
    }

    // The cursor sits on layer 4; the cast gives null if that layer is some other widget.
    GuiWidgetCursor* cursor() const { return dynamic_cast<GuiWidgetCursor*>(Gui::layer(4)); }

    // Every callback of the slot, noted as "<callback> <slot>[ <other>] <item id>".
    void record(GuiWidgetItemSlot* slot)
    {
        // An empty place is noted as "-", so a callback without an item can still be told apart in
        // the list.
        auto id = [](Item* item) { return item != nullptr ? std::to_string(item->getId()) : std::string("-"); };
        // Makes a callback that notes itself and then answers. The answer is false just when the
        // note equals refuse_, and since no note is empty, an empty refuse_ lets everything
        // through. refuse_ is read at call time, so a test may set it after record().
        auto veto = [this, id](const std::string& what) {
            return [this, id, what](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item* item) {
                calls_.push_back(what + " " + s->getName() + " " + o->getName() + " " + id(item));
                return refuse_ != calls_.back();
            };
        };
        // The notices come after the decision, so these note the call and return nothing.
        auto notice = [this, id](const std::string& what) {
            return [this, id, what](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item* item) {
                calls_.push_back(what + " " + s->getName() + " " + o->getName() + " " + id(item));
            };
        };
        slot->setOnMoving(veto("doMoving"));
        slot->setOnSending(veto("doSending"));
        slot->setOnReceiving(veto("doReceiving"));
        slot->setOnSwapping(veto("doSwapping"));
        slot->setOnMoved(notice("doMoved"));
        slot->setOnSent(notice("doSent"));
        slot->setOnReceived(notice("doReceived"));
        slot->setOnSwapped(notice("doSwapped"));
        // Clicking has no other slot, so its note has one name less: "doClicking a 4000". It can
        // be refused through refuse_ like the exchange questions.
        slot->setOnClicking([this, id](GuiWidgetItemSlot* s, Item* item) {
            calls_.push_back("doClicking " + s->getName() + " " + id(item));
            return refuse_ != calls_.back();
        });
        slot->setOnClicked([this, id](GuiWidgetItemSlot* s, Item* item) {
            calls_.push_back("doClicked " + s->getName() + " " + id(item));
        });
    }

    // Press on the slot's centre, move onto the target's centre, release.
    void drag(GuiWidget* from, int toX, int toY)
    {
        // Half of the 32 pixel slot added to its screen corner: for a that is 110 + 16 = 126 in
        // both directions.
        const int x = from->getX(true) + 16;
        const int y = from->getY(true) + 16;
        frame(events::press(x, y));
        frame(events::move(toX, toY));
        frame(events::release(toX, toY));
        // One more frame without events, so that work left over from the release is done before
        // the caller checks the result.
        frame({});
    }

    // Must be created before the root and released after it, hence a pointer and not a plain
    // member.
    std::unique_ptr<guitest::HeadlessStrips> strips_;
    GuiWindow* window_ = nullptr;
    GuiWidgetItemSlot* a_ = nullptr;
    GuiWidgetItemSlot* b_ = nullptr;
    // Notes in call order. Tests clear it between phases, because the comparisons are made against
    // the whole list.
    std::vector<std::string> calls_;
    // The call (as noted) whose answer is false.
    std::string refuse_;
};

TEST_F(GuiItemSlotTest, DraggingAnItemOntoAnEmptySlotMovesItWithTheCallbacksInOrder)
{
    // Quantity 12 is followed through the test: it has to arrive in b and then appear in b's
    // tooltip.
    a_->setItem(slotItem(4000), 12);
    record(a_);
    record(b_);
    frame({});
    frame(events::press(126, 126));
    // While dragged, the source looks empty and the cursor carries it.
    EXPECT_TRUE(a_->isDragging());
    EXPECT_FALSE(a_->getTexturable()->isEnabled());
    EXPECT_EQ(cursor()->getDragSlot(), a_);
    EXPECT_EQ(Current::drag, a_);
    frame(events::move(166, 126));
    // The mouse went 40 pixels to the right, but the slot stays in place; it is the item that is
    // carried, not the widget.
    EXPECT_EQ(a_->getPosition(), std::make_pair(10, 10));
    frame(events::release(166, 126));
    frame({});
    // Three questions, then three notices. The receiving side notes itself first, so its lines
    // read "b a" while the item is the same 4000.
    EXPECT_EQ(calls_, (std::vector<std::string>{"doMoving a b 4000", "doSending a b 4000", "doReceiving b a 4000",
                                                "doMoved a b 4000", "doSent a b 4000", "doReceived b a 4000"}));
    // Fatal on failure, because the next lines go through the pointer.
    ASSERT_NE(b_->getItem(), nullptr);
    EXPECT_EQ(b_->getItem()->getId(), 4000);
    EXPECT_EQ(b_->getQuantity(), 12);
    EXPECT_EQ(a_->getItem(), nullptr);
    EXPECT_EQ(a_->getQuantity(), 0);
    // The operation is noted on both partners, not just on the slot that started the drag.
    EXPECT_EQ(a_->getLastOperation(), GuiWidgetItemSlot::Operation::Move);
    EXPECT_EQ(b_->getLastOperation(), GuiWidgetItemSlot::Operation::Move);
    EXPECT_FALSE(a_->isDragging());
    EXPECT_EQ(cursor()->getDragSlot(), nullptr);
    EXPECT_EQ(Current::drag, nullptr);
    // The next Execute shows the item in its new place.
    frame({});
    EXPECT_TRUE(b_->getTexturable()->isEnabled());
    // Frame 7 is the default image_num of slotRecord, so the picture comes from the item and not
    // from an empty frame.
    EXPECT_EQ(b_->getTexturable()->getCurrentFrame(), 7u);
    EXPECT_EQ(b_->getTooltip()->getText(), Trellum::trim(b_->getItem()->toText(12)));
}

TEST_F(GuiItemSlotTest, DropsOnItselfOnAButtonOrOnNothingLeaveTheItemWhereItWas)
{
    // In the window at (100, 10) with size 40 by 20, so on screen it covers (200, 110) to (240,
    // 130) and the second drop point (220, 120) hits its middle.
    auto* button = Gui::create<GuiWidgetButton>("btn", window_);
    button->setPosition(100, 10);
    button->setSize(40, 20);
    a_->setItem(slotItem(4000), 3);
    record(a_);
    // A release on the slot itself is a click; only exchanges count here.
    a_->setOnClicking(nullptr);
    a_->setOnClicked(nullptr);
    frame({});
    // The drop points in turn: inside slot a itself, on the button, on bare window (which ends at
    // 300, 200), and outside the window.
    for (const auto& [x, y] : {std::pair{120, 120}, std::pair{220, 120}, std::pair{250, 180}, std::pair{600, 500}}) {
        drag(a_, x, y);
        // The message names the first unexpected callback; the check for an empty list keeps
        // front() from being called on an empty vector.
        EXPECT_TRUE(calls_.empty()) << x << "," << y << " " << (calls_.empty() ? "" : calls_.front());
        ASSERT_NE(a_->getItem(), nullptr);
        EXPECT_EQ(a_->getQuantity(), 3);
        EXPECT_FALSE(a_->isDragging());
        EXPECT_EQ(cursor()->getDragSlot(), nullptr);
        EXPECT_EQ(Current::drag, nullptr);
    }
}

TEST_F(GuiItemSlotTest, SwapsAskSixQuestionsThenTellSixNotices)
{
    a_->setItem(slotItem(1), 5);
    b_->setItem(slotItem(2), 9);
    // Both sides have to be swappable for a drop on an occupied slot to become a swap; with just
    // the source set, the drop is treated as a move.
    a_->setSwappable(true);
    b_->setSwappable(true);
    record(a_);
    record(b_);
    frame({});
    drag(a_, 166, 126);
    // The two doSwapping questions come first, then sending and receiving for each direction, and
    // the notices repeat that order. A receiving line names the incoming item, so "doReceiving a b
    // 2" is a being asked about b's item.
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"doSwapping a b 1", "doSwapping b a 2", "doSending a b 1", "doReceiving a b 2",
                                        "doSending b a 2", "doReceiving b a 1", "doSwapped a b 1", "doSwapped b a 2",
                                        "doSent a b 1", "doReceived a b 2", "doSent b a 2", "doReceived b a 1"}));
    EXPECT_EQ(a_->getItem()->getId(), 2);
    // The quantities travel with their items: 9 came with item 2, and 5 went with item 1.
    EXPECT_EQ(a_->getQuantity(), 9);
    EXPECT_EQ(b_->getItem()->getId(), 1);
    EXPECT_EQ(b_->getQuantity(), 5);

    // A veto by the source's sending (the third question) stops there,
    // with the operation already noted on both.
    GuiWidgetItemSlot* c = Gui::create<GuiWidgetItemSlot>("c", window_);
    // c and d are not made swappable, yet the direct swap() below goes ahead: the flag steers what
    // a drop does, not swap() itself.
    GuiWidgetItemSlot* d = Gui::create<GuiWidgetItemSlot>("d", window_);
    c->setItem(slotItem(3), 1);
    d->setItem(slotItem(4), 1);
    record(c);
    record(d);
    calls_.clear();
    // Has to match the note letter for letter, with slot, partner and item id.
    refuse_ = "doSending c d 3";
    EXPECT_FALSE(c->swap(d, false));
    EXPECT_EQ(calls_, (std::vector<std::string>{"doSwapping c d 3", "doSwapping d c 4", "doSending c d 3"}));
    EXPECT_EQ(c->getLastOperation(), GuiWidgetItemSlot::Operation::Swap);
    EXPECT_EQ(d->getLastOperation(), GuiWidgetItemSlot::Operation::Swap);
    // The veto came before anything changed hands, so both items are still in place although the
    // operation already reads Swap.
    EXPECT_EQ(c->getItem()->getId(), 3);
    EXPECT_EQ(d->getItem()->getId(), 4);

    // An empty slot takes part: the item goes over, the empty place back.
    GuiWidgetItemSlot* e = Gui::create<GuiWidgetItemSlot>("e", window_);
    // refuse_ still holds "doSending c d 3", but this exchange notes "doSending c e 3", so nothing
    // vetoes it.
    EXPECT_TRUE(c->swap(e, false));
    EXPECT_EQ(c->getItem(), nullptr);
    EXPECT_EQ(c->getQuantity(), 0);
    EXPECT_EQ(e->getItem()->getId(), 3);
}

TEST_F(GuiItemSlotTest, AMoveOntoAnOccupiedSlotAsksThenRefuses)
{
    a_->setItem(slotItem(1), 5);
    b_->setItem(slotItem(2), 9);
    a_->setSwappable(true); // b is not
    record(a_);
    record(b_);
    frame({});
    // Since b is not swappable, the drop becomes a move, and a move needs an empty target.
    drag(a_, 166, 126);
    // The questions are asked before the occupied target stops the move, so an owner may agree to
    // an exchange that does not happen. Only the notices, missing here, tell that it did.
    EXPECT_EQ(calls_, (std::vector<std::string>{"doMoving a b 1", "doSending a b 1", "doReceiving b a 1"}));
    EXPECT_EQ(a_->getItem()->getId(), 1);
    EXPECT_EQ(b_->getItem()->getId(), 2);
    EXPECT_EQ(a_->getLastOperation(), GuiWidgetItemSlot::Operation::Move);
}

TEST_F(GuiItemSlotTest, CompatibilityFollowsKindsLocksAndAllowedKinds)
{
    // targetKind, allowed and sourceLocked are set on a; kind and targetLocked are set on b.
    struct Row {
        const char* name;
        std::int32_t targetKind, kind;
        std::vector<std::int32_t> allowed;
        bool sourceLocked, targetLocked;
        bool compatible;
    };
    // In both rows with a list the two kinds are 98, so the list alone decides: {3} refuses and
    // {3, 98} accepts. An empty list sets no limit beyond the matching kinds.
    const Row rows[] = {
        {"defaults", 98, 98, {}, false, false, true},
        {"other kind", 3, 98, {}, false, false, false},
        {"allowed list without the kind", 98, 98, {3}, false, false, false},
        {"allowed list with the kind", 98, 98, {3, 98}, false, false, true},
        {"source locked", 98, 98, {}, true, false, false},
        {"target locked", 98, 98, {}, false, true, false},
    };
    // Each row sets all five properties, so nothing carries over from the row before.
    for (const Row& row : rows) {
        a_->setTargetKind(row.targetKind);
        b_->setKind(row.kind);
        a_->setAcceptList(row.allowed);
        a_->setLocked(row.sourceLocked);
        b_->setLocked(row.targetLocked);
        EXPECT_EQ(GuiWidgetItemSlot::isCompatible(a_, b_), row.compatible) << row.name;
    }
    EXPECT_FALSE(GuiWidgetItemSlot::isCompatible(nullptr, b_));
    EXPECT_FALSE(GuiWidgetItemSlot::isCompatible(a_, nullptr));

    // Forced exchanges refuse a locked slot too: its item would be lost.
    a_->setLocked(false);
    // The last row left b locked, and a locked slot would refuse the setItem below.
    b_->setLocked(false);
    a_->setItem(slotItem(1), 2);
    b_->setItem(slotItem(2), 3);
    // Locks one partner at a time and unlocks it again, so each refusal has a single cause.
    for (const bool lockSource : {true, false}) {
        (lockSource ? a_ : b_)->setLocked(true);
        EXPECT_FALSE(a_->swap(b_, true)) << lockSource;
        EXPECT_FALSE(a_->move(b_, true)) << lockSource;
        EXPECT_EQ(a_->getItem()->getId(), 1);
        EXPECT_EQ(b_->getItem()->getId(), 2);
        (lockSource ? a_ : b_)->setLocked(false);
    }
    // Even a forced exchange needs a partner, and a different one.
    EXPECT_FALSE(a_->swap(a_, true));
    EXPECT_FALSE(a_->move(nullptr, true));
}

TEST_F(GuiItemSlotTest, TheQuantityEndsAtTheSlotsRightEdge)
{
    struct Row {
        std::int32_t quantity;
        std::vector<std::string> texts; // "x y text" from the slot's corner
    };
    // Quantities up to 1 draw no text. The text is centred, and each digit shifts the centre 2
    // pixels left from the 32 pixel edge: two digits give 32 - 4 = 28, the ten digits of the
    // largest 32 bit value give 32 - 20 = 12.
    const Row rows[] = {
        {1, {}},
        {0, {}},
        {-5, {}},
        {12, {"28 2 12"}},
        {2147483647, {"12 2 2147483647"}},
    };
    for (const Row& row : rows) {
        a_->setItem(slotItem(4000), row.quantity);
        frame({});
        // A new recorder for each row, made after the frame, so the calls read below belong to the
        // one draw that follows.
        testsupport::CanvasRecorder canvas;
        Gui::draw(0.0f);
        std::vector<std::string> texts;
        for (const CanvasCall& call : canvas.of("smallTextCentered"))
            texts.push_back(std::to_string(call.x - a_->getX(true)) + " " + std::to_string(call.y - a_->getY(true)) + " "
                            + call.text);
        EXPECT_EQ(texts, row.texts) << row.quantity;
    }
}

TEST_F(GuiItemSlotTest, OddPicturesAndFramesShowNothingOrWhite)
{
    // frame and colour count only when shown is true; in hidden rows they are fillers.
    struct Row {
        std::int32_t emptyFrame, imageNum, imageColor;
        bool withItem;
        bool shown;
        std::uint32_t frame;
        sf::Color colour;
    };
    // The strip has 100 frames, so 1000 and -1 are no empty frames, and -5 and 100000 are no
    // pictures; these slots show nothing. A shown empty frame is half transparent grey, while an
    // item whose colour number is 33, -1 or 255 still appears, in white.
    const Row rows[] = {
        {0, 0, 0, false, false, 0, sf::Color(255, 255, 255, 255)},
        {5, 0, 0, false, true, 5, sf::Color(127, 127, 127, 127)},
        {-1, 0, 0, false, false, 0, sf::Color(255, 255, 255, 255)},
        {1000, 0, 0, false, false, 0, sf::Color(255, 255, 255, 255)},
        {0, 7, 33, true, true, 7, sf::Color(255, 255, 255, 255)},
        {0, 7, -1, true, true, 7, sf::Color(255, 255, 255, 255)},
        {0, 7, 255, true, true, 7, sf::Color(255, 255, 255, 255)},
        {0, -5, 2, true, false, 0, sf::Color(255, 255, 255, 255)},
        {0, 100000, 2, true, false, 0, sf::Color(255, 255, 255, 255)},
    };
    for (const Row& row : rows) {
        GuiWidgetItemSlot* slot = Gui::create<GuiWidgetItemSlot>("odd", window_);
        slot->setEmptyFrame(row.emptyFrame);
        if (row.withItem)
            slot->setItem(slotItem(4000, row.imageNum, row.imageColor), 1);
        // Rebuilds the look at once, without running a frame.
        slot->refresh();
        GuiFeatureTexturable* picture = slot->getTexturable();
        const std::string name = std::to_string(row.emptyFrame) + " " + std::to_string(row.imageNum) + " "
                                 + std::to_string(row.imageColor);
        EXPECT_EQ(picture->isEnabled(), row.shown) << name;
        if (row.shown) {
            EXPECT_EQ(picture->getCurrentFrame(), row.frame) << name;
            EXPECT_EQ(picture->getColor(), row.colour) << name;
        }
        if (row.emptyFrame == 1000 || row.emptyFrame == -1) {
            // An empty frame outside the strip is stored as 0, the value that shows nothing.
            EXPECT_EQ(slot->getEmptyFrame(), 0);
        }
        // Taken out of the window so that the next row's slot, which has the same name, does not
        // share it with this one.
        window_->getCollectable()->removeChild(slot);
    }
}

TEST_F(GuiItemSlotTest, ItemsAreOwnedAndTheSamePointerSetTwiceIsKept)
{
    Item* item = slotItem(4000);
    a_->setItem(item, 4);
    // The slot frees the item it replaces, so the same pointer needs a special case: freed here,
    // it would leave the slot with a dead item, and the id read below would touch released memory.
    a_->setItem(item, 5);
    ASSERT_EQ(a_->getItem(), item);
    EXPECT_EQ(item->getId(), 4000);
    // Returns the quantity kept, and without an item that is 0 whatever was passed.
    EXPECT_EQ(a_->setItem(nullptr, 7), 0);
    // Locked: nothing changes.
    a_->setItem(slotItem(1), 2);
    a_->setLocked(true);
    // A refused item stays its owner's.
    std::unique_ptr<Item> refused(slotItem(2));
    // The locked slot does not take the item over, so the unique_ptr must keep it; handing over a
    // released pointer would leak it.
    a_->setItem(refused.get(), 3);
    a_->setQuantity(9);
    // Both refused calls left their mark nowhere: item 1 with quantity 2 is still there, not item
    // 2, 3 or 9.
    EXPECT_EQ(a_->getItem()->getId(), 1);
    EXPECT_EQ(a_->getQuantity(), 2);
    // An item with id 0 has no text: the tooltip is off, not "(empty)".
    b_->setItem(slotItem(0), 1);
    b_->refresh();
    EXPECT_FALSE(b_->getTooltip()->isEnabled());
    b_->setItem(nullptr);
    b_->refresh();
    EXPECT_TRUE(b_->getTooltip()->isEnabled());
    EXPECT_EQ(b_->getTooltip()->getText(), "(empty)");
}

TEST_F(GuiItemSlotTest, DetailsArrivingRebuildTheSlotInAFrameThatDoesNothingElse)
{
    ItemStructure live = slotRecord(4000, 3, 2, 1);
    // Built from a pointer to live, not from a copy, so later changes to live reach the item
    // without another setItem.
    a_->setItem(new Item(&live), 1);
    record(a_);
    frame({});
    // A detail of 1 means the details are still to come; until then the slot shows the provisional
    // picture 3.
    EXPECT_TRUE(a_->isWaitingForDetail());
    EXPECT_EQ(a_->getTexturable()->getCurrentFrame(), 3u);
    frame({});
    // The details come with the real picture; the click of the same frame
    // waits for the next Execute.
    frame(events::press(126, 126));
    // Changed between press and release, so the frame with the release is also the one that sees
    // the details arrive.
    live.detail = 0;
    live.image_num = 9;
    frame(events::release(126, 126));
    EXPECT_FALSE(a_->isWaitingForDetail());
    EXPECT_EQ(a_->getTexturable()->getCurrentFrame(), 9u);
    // The rebuild used up this frame. The click is put off, not dropped, as the next frame shows.
    EXPECT_TRUE(calls_.empty());
    frame({});
    EXPECT_EQ(calls_, (std::vector<std::string>{"doClicking a 4000", "doClicked a 4000"}));
    // Flipping back and forth asks nothing more of the slot than a rebuild.
    for (const std::int32_t detail : {1, 0, 1, 0}) {
        live.detail = detail;
        a_->refresh();
        frame({});
    }
    EXPECT_FALSE(a_->isWaitingForDetail());
}

TEST_F(GuiItemSlotTest, ClicksAskTheOwnerThenRequestOrLinkTheItem)
{
    struct Row {
        const char* name;
        bool alt, shift, connected, chatOpen;
        std::string refuse;
        std::vector<std::string> calls;
        std::vector<std::int32_t> requested;
        std::string line;
    };
    // Alt requests the item's details, and shift puts a link into the chat line, which needs both
    // a connection and an open chat. When shift lacks either, doClicking is asked but doClicked is
    // not told. A refusal stops everything after the question, even with alt held.
    const Row rows[] = {
        {"plain", false, false, false, false, "", {"doClicking a 4000", "doClicked a 4000"}, {}, ""},
        {"alt", true, false, false, false, "", {"doClicking a 4000", "doClicked a 4000"}, {4000}, ""},
        {"alt wins over shift", true, true, true, true, "", {"doClicking a 4000", "doClicked a 4000"}, {4000}, ""},
        {"shift", false, true, true, true, "", {"doClicking a 4000", "doClicked a 4000"}, {}, "[&i4000]"},
        {"shift, chat closed", false, true, true, false, "", {"doClicking a 4000"}, {}, ""},
        {"shift, not connected", false, true, false, true, "", {"doClicking a 4000"}, {}, ""},
        {"refused", true, false, false, false, "doClicking a 4000", {"doClicking a 4000"}, {}, ""},
    };
    a_->setItem(slotItem(4000), 1);
    record(a_);
    frame({});
    for (const Row& row : rows) {
        calls_.clear();
        // Starting again empties the list of requested ids; otherwise the 4000 of an alt row would
        // show up in the rows after it.
        itemrequesttest::start();
        chatInputClear();
        chat_typing = row.chatOpen ? 1 : 0;
        connection_state = row.connected ? 1 : 0;
        refuse_ = row.refuse;
        // The modifiers have to be set before the frames, since the fixture's keys are what the
        // click sees.
        keys_.alt = row.alt;
        keys_.shift = row.shift;
        frame(events::press(126, 126));
        frame(events::release(126, 126));
        frame({});
        EXPECT_EQ(calls_, row.calls) << row.name;
        EXPECT_EQ(itemrequesttest::requestedIds(), row.requested) << row.name;
        // Reads the line buffer as a C string, so the comparison stops at its first zero
        // character.
        EXPECT_EQ(std::string(chatInputLine().line.data()), row.line) << row.name;
    }
    // An empty slot takes no click.
    keys_ = {};
    calls_.clear();
    // Recorded just now, so that a wrongly accepted click on b would leave a note.
    record(b_);
    frame(events::press(166, 126));
    frame(events::release(166, 126));
    frame({});
    EXPECT_TRUE(calls_.empty());
}

TEST_F(GuiItemSlotTest, ASlotDestroyedOrHiddenWhileCarriedLeavesNoDragBehind)
{
    a_->setItem(slotItem(4000), 2);
    b_->setItem(slotItem(4001), 2);
    frame({});
    frame(events::press(126, 126));
    ASSERT_EQ(cursor()->getDragSlot(), a_);
    // Queued for destruction, and gone after the tick below. From there on a_ points to nothing
    // and must not be used.
    Gui::destroyQueueAdd(a_);
    Gui::tick(0.0f);
    EXPECT_EQ(cursor()->getDragSlot(), nullptr);
    EXPECT_EQ(Current::drag, nullptr);
    // The rest of the gesture still arrives after the slot is gone, and has to find no slot to
    // drop from.
    frame(events::move(200, 200));
    frame(events::release(200, 200));
    frame({});

    // Hidden mid-drag: cancelled at the next Prepare, its look restored.
    frame(events::press(166, 126));
    ASSERT_EQ(cursor()->getDragSlot(), b_);
    // b stays alive here, so unlike a it can be asked afterwards whether it still thinks it is
    // dragged.
    b_->setVisible(false, false);
    frame({});
    EXPECT_EQ(cursor()->getDragSlot(), nullptr);
    EXPECT_EQ(Current::drag, nullptr);
    EXPECT_FALSE(b_->isDragging());
    frame(events::release(166, 126));
}

TEST_F(GuiItemSlotTest, AReceivingCallbackThatDestroysTheOtherWindowLetsTheExchangeFinish)
{
    GuiWindow* other = makeWindow("other", 400, 300, 100, 100);
    auto* far = Gui::create<GuiWidgetItemSlot>("far", other);
    a_->setItem(slotItem(4000), 2);
    // The callback queues the destruction of the window that holds the receiving slot, in the
    // middle of the exchange. Because destruction waits for the next tick, far is still there to
    // take the item and return.
    far->setOnReceiving([other](GuiWidgetItemSlot*, GuiWidgetItemSlot*, Item*) {
        Gui::destroyQueueAdd(other);
        return true;
    });
    EXPECT_TRUE(a_->move(far, false));
    // Has to be read before the tick; afterwards far is gone together with its window, and a_ is
    // the one slot left to check.
    EXPECT_EQ(far->getItem()->getId(), 4000);
    Gui::tick(0.0f);
    EXPECT_EQ(a_->getItem(), nullptr);
}

// Needs no fixture, as the text function is static and touches no GUI root.
TEST(GuiItemSlotOperation, TextsOfTheOperations)
{
    using Op = GuiWidgetItemSlot::Operation;
    EXPECT_EQ(GuiWidgetItemSlot::operationTextForTesting(Op::None), "None");
    EXPECT_EQ(GuiWidgetItemSlot::operationTextForTesting(Op::Move), "Move");
    EXPECT_EQ(GuiWidgetItemSlot::operationTextForTesting(Op::Swap), "Swap");
    // 7 is outside the enumeration, so this reaches the fallback text.
    EXPECT_EQ(GuiWidgetItemSlot::operationTextForTesting(static_cast<Op>(7)), "Unknown");
}

} // namespace
