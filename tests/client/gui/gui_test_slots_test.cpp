// The interface test environment's two item slot pages, built on a root of a
// 1024 x 768 headless host in the test tab control and driven through the
// root's event path: the row of six slots and what dragging and clicking them
// prints, and the slot panel with its numbered quantities and the "Create"
// button of its control group.

#include "gui_item_strips.h"
#include "gui_test_support.h"

#include "client/gui/gui_test_config.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_test_slots.h"
#include "client/gui/window/gui_test_widgets.h"
#include "client/world/item_view.h"
#include "support/gui_events.h"
#include "support/gui_test_pages.h"
#include "trellum/ini.h"

#include <SFML/Window/Keyboard.hpp>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Splits captured output at line breaks. A final line break adds no empty entry, and empty output
// gives an empty list, which the click test on slot D relies on.
std::vector<std::string> slotTestLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Builds the headless root, the page configuration and the tab control around each test. The tests
// then call a page function themselves, look its widgets up by name and drive them with whole
// frames of events.
class GuiTestSlots : public guitest::GuiFixture {
protected:
    // The order counts: the strips, the host and the configuration are in place before the base
    // SetUp creates the root from host_, and the tab control is made last because it needs that
    // root.
    void SetUp() override
    {
        strips_ = std::make_unique<guitest::HeadlessStrips>();
        host_ = guitest::HeadlessHost(1024, 768);
        config_ = std::make_unique<testsupport::GuiTestPagesConfig>(configText_);
        GuiFixture::SetUp();
        testsupport::makeGuiTestTabControl();
    }

    // Runs SetUp backwards. The tab control ends while the root still exists, since the base
    // TearDown shuts the root down, and the configuration and strips outlive both.
    void TearDown() override
    {
        testsupport::endGuiTestTabControl();
        GuiFixture::TearDown();
        config_.reset();
        strips_.reset();
    }

    // Returns null both for an unknown name and for a widget of another type, because the cast is
    // dynamic. Tests that go on to use the pointer check it first wherever the widget's existence
    // is itself in question.
    template <typename T>
    T* find(const std::string& name) const
    {
        return dynamic_cast<T*>(Gui::findWidget(Gui::layer(0), name));
    }

    // Mouse events carry positions on the host, so the centre is taken from getX(true) rather than
    // from the plain getX() used by the layout checks. The halved width is rounded down.
    static int centreX(const GuiWidget* widget) { return widget->getX(true) + widget->getWidth() / 2; }
    static int centreY(const GuiWidget* widget) { return widget->getY(true) + widget->getHeight() / 2; }

    // What a drag from one slot onto another prints.
    std::vector<std::string> drag(const GuiWidget* from, const GuiWidget* to)
    {
        // The pointer reaches the source slot before the capture starts, so that whatever hovering
        // prints is not counted as part of the drag.
        frame(events::move(centreX(from), centreY(from)));
        testing::internal::CaptureStdout();
        frame(events::press(centreX(from), centreY(from)));
        // A real pointer sends several moves on its way: the slot it left
        // lets go of the hover at the second one.
        frame(events::move(centreX(to), centreY(to)));
        frame(events::move(centreX(to) + 1, centreY(to)));
        frame(events::release(centreX(to) + 1, centreY(to)));
        // An empty frame gives work put off until after the release a chance to print before the
        // capture is read.
        frame({});
        return slotTestLines(testing::internal::GetCapturedStdout());
    }

    // No move event is needed first, because frame() sets the host's mouse position from the press
    // event itself. The empty frame before the capture keeps earlier leftovers out of the result.
    std::vector<std::string> click(const GuiWidget* widget)
    {
        frame({});
        testing::internal::CaptureStdout();
        frame(events::press(centreX(widget), centreY(widget)));
        frame(events::release(centreX(widget), centreY(widget)));
        frame({});
        return slotTestLines(testing::internal::GetCapturedStdout());
    }

    // The text box emptied by Delete, then the characters typed into it.
    void typeInto(GuiWidgetTextBox* box, const std::string& text)
    {
        // The click gives the box the keyboard, without which Delete and the characters would not
        // reach it.
        frame(events::press(centreX(box), centreY(box)));
        frame(events::release(centreX(box), centreY(box)));
        frame(events::keyPressed(sf::Keyboard::Delete));
        frame(events::keyReleased(sf::Keyboard::Delete));
        // Each character gets a frame of its own. The cast to unsigned char keeps a character
        // above 127 from turning into a huge code through its sign. An empty text types nothing
        // and leaves the box empty.
        for (char c : text)
            frame(events::text(static_cast<unsigned char>(c)));
    }

    // Lists the quantities in slot order, so that one comparison with counting() checks the number
    // of slots, their numbering and their order together.
    std::vector<std::int32_t> quantities(const GuiWidgetPanelItemSlot* panel) const
    {
        std::vector<std::int32_t> values;
        for (const GuiWidgetItemSlot* slot : panel->getSlots())
            values.push_back(slot->getQuantity());
        return values;
    }

    // The expected numbering of a grid: counting(1000, 3) gives 1000, 1001, 1002.
    static std::vector<std::int32_t> counting(std::int32_t from, std::int32_t count)
    {
        std::vector<std::int32_t> values;
        for (std::int32_t i = 0; i < count; ++i)
            values.push_back(from + i);
        return values;
    }

    // Read once, in SetUp. A test that needs other text later has to replace config_ and build the
    // root again.
    std::string configText_;
    std::unique_ptr<guitest::HeadlessStrips> strips_;
    // Holds the switches the page functions look at, so it has to exist before a page is built.
    std::unique_ptr<testsupport::GuiTestPagesConfig> config_;
};

TEST_F(GuiTestSlots, TheSixSlotsStandInARowWithTheirSampleItemsQuantitiesAndRules)
{
    guiTestWidgetItemSlot();
    EXPECT_EQ(testsupport::guiTestPageNames(), "testTabItemSlot");
    const char* names[] = {"itemSlotA", "itemSlotB", "itemSlotC", "itemSlotD", "itemSlotE", "itemSlotF"};
    // Each expected position follows from the slot before: the first stands at 5, the next ten
    // past that slot's right edge. The slots' own width is therefore not fixed by this test.
    int x = 5;
    for (const char* name : names) {
        auto* slot = find<GuiWidgetItemSlot>(name);
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot->getPosition(), std::make_pair(x, 5)) << name;
        x = slot->getRight() + 10;
    }
    auto* a = find<GuiWidgetItemSlot>("itemSlotA");
    auto* b = find<GuiWidgetItemSlot>("itemSlotB");
    ASSERT_NE(a->getItem(), nullptr);
    ASSERT_NE(b->getItem(), nullptr);
    EXPECT_EQ(a->getItem()->getId(), 42);
    EXPECT_EQ(a->getItem()->getName(), "Test fuel #42");
    EXPECT_EQ(a->getQuantity(), 5);
    EXPECT_EQ(b->getItem()->getId(), 23);
    EXPECT_EQ(b->getItem()->getName(), "Test ammo #23");
    EXPECT_EQ(b->getQuantity(), 17);
    EXPECT_TRUE(a->isSwappable());
    EXPECT_FALSE(find<GuiWidgetItemSlot>("itemSlotC")->isSwappable());
    EXPECT_EQ(find<GuiWidgetItemSlot>("itemSlotE")->getKind(), 3);
    EXPECT_EQ(find<GuiWidgetItemSlot>("itemSlotE")->getEmptyFrame(), 4);

    auto* f = find<GuiWidgetItemSlot>("itemSlotF");
    EXPECT_TRUE(f->isLocked());
    EXPECT_EQ(f->getQuantity(), 9999999);
    EXPECT_EQ(f->getEmptyFrame(), 5);
    // A locked slot ignores a new quantity, so the page's 9999999 stays.
    f->setQuantity(3);
    EXPECT_EQ(f->getQuantity(), 9999999);
}

// Both slots hold an item, so the drop is a swap and each slot acts as sender and as receiver.
TEST_F(GuiTestSlots, DraggingAOntoBSwapsThemAndPrintsEveryStepOfBoth)
{
    guiTestWidgetItemSlot();
    auto* a = find<GuiWidgetItemSlot>("itemSlotA");
    auto* b = find<GuiWidgetItemSlot>("itemSlotB");
    const std::vector<std::string> printed = drag(a, b);
    // The first six lines are the callbacks before the exchange and the last six those after it.
    // In both halves the swap lines come first, then A's sending and receiving, then B's.
    const std::vector<std::string> expected = {
        "GuiWidgetItemSlot: itemSlotA swapping  item with itemSlotB.",
        "GuiWidgetItemSlot: itemSlotB swapping  item with itemSlotA.",
        "GuiWidgetItemSlot: itemSlotA sending   item to   itemSlotB.",
        "GuiWidgetItemSlot: itemSlotA receiving item from itemSlotB.",
        "GuiWidgetItemSlot: itemSlotB sending   item to   itemSlotA.",
        "GuiWidgetItemSlot: itemSlotB receiving item from itemSlotA.",
        "GuiWidgetItemSlot: itemSlotA swapped   item with itemSlotB.",
        "GuiWidgetItemSlot: itemSlotB swapped   item with itemSlotA.",
        "GuiWidgetItemSlot: itemSlotA sent      item to   itemSlotB.",
        "GuiWidgetItemSlot: itemSlotA received  item from itemSlotB.",
        "GuiWidgetItemSlot: itemSlotB sent      item to   itemSlotA.",
        "GuiWidgetItemSlot: itemSlotB received  item from itemSlotA.",
    };
    EXPECT_EQ(printed, expected);
    ASSERT_NE(a->getItem(), nullptr);
    ASSERT_NE(b->getItem(), nullptr);
    // The ids have changed places: A began with 42 and B with 23.
    EXPECT_EQ(a->getItem()->getId(), 23);
    EXPECT_EQ(b->getItem()->getId(), 42);
}

// The three drags build on each other and cannot be reordered: A's item goes to C, B's to D, and
// then C's goes back to A, which the first drag emptied.
TEST_F(GuiTestSlots, ADragPrintsOnlyTheLinesOfTheCallbacksEachSlotHas)
{
    guiTestWidgetItemSlot();
    auto* a = find<GuiWidgetItemSlot>("itemSlotA");
    auto* b = find<GuiWidgetItemSlot>("itemSlotB");
    auto* c = find<GuiWidgetItemSlot>("itemSlotC");
    auto* d = find<GuiWidgetItemSlot>("itemSlotD");

    // C keeps its move and receive callbacks.
    EXPECT_EQ(drag(a, c), (std::vector<std::string>{
                              "GuiWidgetItemSlot: itemSlotA moving    item to   itemSlotC.",
                              "GuiWidgetItemSlot: itemSlotA sending   item to   itemSlotC.",
                              "GuiWidgetItemSlot: itemSlotC receiving item from itemSlotA.",
                              "GuiWidgetItemSlot: itemSlotA moved     item to   itemSlotC.",
                              "GuiWidgetItemSlot: itemSlotA sent      item to   itemSlotC.",
                              "GuiWidgetItemSlot: itemSlotC received  item from itemSlotA.",
                          }));
    ASSERT_NE(c->getItem(), nullptr);
    EXPECT_EQ(c->getItem()->getId(), 42);
    // The quantity travels with the item: 5 is what A started with.
    EXPECT_EQ(c->getQuantity(), 5);

    // D has none: only B speaks.
    EXPECT_EQ(drag(b, d), (std::vector<std::string>{
                              "GuiWidgetItemSlot: itemSlotB moving    item to   itemSlotD.",
                              "GuiWidgetItemSlot: itemSlotB sending   item to   itemSlotD.",
                              "GuiWidgetItemSlot: itemSlotB moved     item to   itemSlotD.",
                              "GuiWidgetItemSlot: itemSlotB sent      item to   itemSlotD.",
                          }));
    ASSERT_NE(d->getItem(), nullptr);
    EXPECT_EQ(d->getItem()->getId(), 23);

    // C has no send callbacks: moving its item on prints nothing of C.
    EXPECT_EQ(drag(c, a), (std::vector<std::string>{
                              "GuiWidgetItemSlot: itemSlotC moving    item to   itemSlotA.",
                              "GuiWidgetItemSlot: itemSlotA receiving item from itemSlotC.",
                              "GuiWidgetItemSlot: itemSlotC moved     item to   itemSlotA.",
                              "GuiWidgetItemSlot: itemSlotA received  item from itemSlotC.",
                          }));
    EXPECT_EQ(c->getItem(), nullptr);
}

TEST_F(GuiTestSlots, TheLockedSlotFRefusesItemsAndKeepsItsQuantity)
{
    guiTestWidgetItemSlot();
    auto* a = find<GuiWidgetItemSlot>("itemSlotA");
    auto* f = find<GuiWidgetItemSlot>("itemSlotF");
    // What the drag prints is not checked here, only that item 42 and its quantity of 5 stay in A
    // and that F stays empty.
    drag(a, f);
    EXPECT_EQ(f->getItem(), nullptr);
    EXPECT_EQ(f->getQuantity(), 9999999);
    ASSERT_NE(a->getItem(), nullptr);
    EXPECT_EQ(a->getItem()->getId(), 42);
    EXPECT_EQ(a->getQuantity(), 5);
}

TEST_F(GuiTestSlots, AClickOnASlotWithClickCallbacksPrintsClickingThenClicked)
{
    guiTestWidgetItemSlot();
    // The click lines carry no slot name, unlike the drag lines.
    EXPECT_EQ(click(find<GuiWidgetItemSlot>("itemSlotA")),
              (std::vector<std::string>{"GuiWidgetItemSlot: clicking.", "GuiWidgetItemSlot: clicked."}));
    // D has no click callbacks, so the captured output is empty.
    EXPECT_TRUE(click(find<GuiWidgetItemSlot>("itemSlotD")).empty());
}

TEST_F(GuiTestSlots, ThePanelStartsWithTwentyFiveNumberedSlotsUnderItsControlGroup)
{
    // The counter is global and outlives a page, so it has to be zeroed for the numbering to start
    // at 1000 whatever ran before.
    guiTestSlotCounter = 0;
    guiTestWidgetPanelItemSlot();
    EXPECT_EQ(testsupport::guiTestPageNames(), "testTabPanelItemSlot");
    auto* panel = find<GuiWidgetPanelItemSlot>("testPanelItemSlot");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSlotCount(), 25u);
    EXPECT_EQ(panel->getColumns(), 5u);
    // A slot's quantity is 1000 plus the counter's value when the slot is filled: the first gets
    // 1000, the last 1024, and the counter ends at 25.
    EXPECT_EQ(quantities(panel), counting(1000, 25));
    EXPECT_EQ(guiTestSlotCounter, 25);

    auto* group = find<GuiWidgetGroupBox>("testPanelItemSlot_Control");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getText(), "Control");
    EXPECT_EQ(group->getPosition(), std::make_pair(5, 9));
    auto* labelSlots = find<GuiWidgetLabel>("testPanelItemSlot_Control_LabelSlots");
    auto* labelColumns = find<GuiWidgetLabel>("testPanelItemSlot_Control_LabelColumns");
    auto* editSlots = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditSlots");
    auto* editColumns = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditColumns");
    auto* create = find<GuiWidgetButton>("testPanelItemSlot_Control_ButtonCreate");
    ASSERT_TRUE(labelSlots && labelColumns && editSlots && editColumns && create);
    EXPECT_EQ(labelSlots->getPosition(), std::make_pair(2, 10));
    EXPECT_EQ(labelSlots->getText(), "Slots:");
    EXPECT_EQ(labelColumns->getText(), "Columns:");
    EXPECT_EQ(editSlots->getText(), "25");
    EXPECT_EQ(editColumns->getText(), "5");
    // From here on positions are checked against neighbouring widgets and not as fixed numbers, so
    // a different text width moves both sides alike.
    EXPECT_EQ(editSlots->getX(), labelSlots->getRight() + 2);
    EXPECT_EQ(labelColumns->getY(), editSlots->getY() + 4);
    EXPECT_EQ(create->getText(), "Create");
    EXPECT_EQ(create->getPosition(), std::make_pair(editColumns->getRight() + 3, editColumns->getY()));
    // The group is sized around its last control, the button, with two pixels to spare on the
    // right and at the bottom; the panel then starts three below the group.
    EXPECT_EQ(group->getSize(), std::make_pair(create->getRight() + 2, create->getBottom() + 2));
    EXPECT_EQ(panel->getPosition(), std::make_pair(5, group->getBottom() + 3));
}

TEST_F(GuiTestSlots, CreateMakesTheTypedGridAndNumbersItFromOneThousandAgain)
{
    guiTestSlotCounter = 0;
    guiTestWidgetPanelItemSlot();
    auto* panel = find<GuiWidgetPanelItemSlot>("testPanelItemSlot");
    auto* editSlots = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditSlots");
    auto* editColumns = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditColumns");
    auto* create = find<GuiWidgetButton>("testPanelItemSlot_Control_ButtonCreate");
    ASSERT_TRUE(panel && editSlots && editColumns && create);

    // Typing alone changes only the boxes. The grid is made anew when the button is clicked.
    typeInto(editSlots, "7");
    typeInto(editColumns, "3");
    EXPECT_EQ(editSlots->getText(), "7");
    EXPECT_EQ(editColumns->getText(), "3");
    click(create);
    EXPECT_EQ(panel->getSlotCount(), 7u);
    EXPECT_EQ(panel->getColumns(), 3u);
    // Create sets the counter back before filling. Without that, the 25 slots of the first grid
    // would make these run from 1025 to 1031.
    EXPECT_EQ(quantities(panel), counting(1000, 7));
    // Rows of three: the fourth slot starts the second row.
    EXPECT_EQ(panel->getSlot(3)->getX(), panel->getSlot(0)->getX());
    // With three columns, index 3 is row 1, column 0: below slot 2 and, as checked above, at the
    // same x as slot 0.
    EXPECT_GT(panel->getSlot(3)->getY(), panel->getSlot(2)->getY());
}

// No columns make one row; more columns than slots make one row; a count
// far past the page's first grid is made as typed.
TEST_F(GuiTestSlots, CreateMakesRowsOfAnyWidthAndAnyCount)
{
    struct Case {
        const char* slots;
        const char* columns;
        std::uint32_t count;
        std::uint32_t rows;
    };
    // Rows are the count divided by the columns, rounded up: 2000 / 5 gives 400, and 130 / 65
    // gives exactly 2 with no empty third row. With 65 columns, 25 slots do not fill even one.
    const Case cases[] = {{"7", "0", 7, 1}, {"25", "65", 25, 1}, {"2000", "5", 2000, 400}, {"130", "65", 130, 2}};
    guiTestSlotCounter = 0;
    guiTestWidgetPanelItemSlot();
    auto* panel = find<GuiWidgetPanelItemSlot>("testPanelItemSlot");
    auto* editSlots = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditSlots");
    auto* editColumns = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditColumns");
    auto* create = find<GuiWidgetButton>("testPanelItemSlot_Control_ButtonCreate");
    ASSERT_TRUE(panel && editSlots && editColumns && create);
    // All cases run on the same panel, so each Create also has to replace the grid of the case
    // before, including the step down from 2000 slots to 130.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slots) + " / " + c.columns);
        typeInto(editSlots, c.slots);
        typeInto(editColumns, c.columns);
        click(create);
        ASSERT_EQ(panel->getSlotCount(), c.count);
        EXPECT_EQ(quantities(panel), counting(1000, static_cast<std::int32_t>(c.count)));
        // Slots in one row share their y, so the number of different y values is the number of
        // rows.
        std::set<std::int32_t> rows;
        for (GuiWidgetItemSlot* slot : panel->getSlots())
            rows.insert(slot->getY());
        EXPECT_EQ(rows.size(), c.rows);
    }
}

TEST_F(GuiTestSlots, CreateWithCountsThatMakeNoGridLeavesTheSlotsAsTheyAre)
{
    struct Case {
        const char* slots;
        const char* columns;
    };
    // An empty box is not the same as 0, which clears the grid further below. 4294967296 is 2 to
    // the power of 32: cut to 32 bits it would become 0 and empty the panel, so it must be refused
    // and not wrapped.
    const Case cases[] = {{"", "5"}, {"25", ""}, {"99999999999", "5"}, {"4294967296", "5"}};
    guiTestSlotCounter = 0;
    guiTestWidgetPanelItemSlot();
    auto* panel = find<GuiWidgetPanelItemSlot>("testPanelItemSlot");
    auto* editSlots = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditSlots");
    auto* editColumns = find<GuiWidgetTextBox>("testPanelItemSlot_Control_EditColumns");
    auto* create = find<GuiWidgetButton>("testPanelItemSlot_Control_ButtonCreate");
    ASSERT_TRUE(panel && editSlots && editColumns && create);
    // The pointers are kept, not just the count, so the comparison fails if Create removes the
    // slots and makes new ones.
    const std::vector<GuiWidgetItemSlot*> before = panel->getSlots();
    for (const Case& c : cases) {
        typeInto(editSlots, c.slots);
        typeInto(editColumns, c.columns);
        // Makes sure that the long numbers arrived whole, so that it is Create that refuses them
        // and not the box that shortened them.
        ASSERT_EQ(editSlots->getText(), c.slots);
        click(create);
        EXPECT_EQ(panel->getSlots(), before) << "\"" << c.slots << "\" / \"" << c.columns << "\"";
        EXPECT_EQ(quantities(panel), counting(1000, 25)) << c.slots << " / " << c.columns;
    }
    // No slots at all: the grid goes and none comes; then a good count works.
    typeInto(editSlots, "0");
    typeInto(editColumns, "5");
    click(create);
    // Zero is a valid count: the old slots go, unlike in the cases above.
    EXPECT_EQ(panel->getSlotCount(), 0u);
    // Only the slot count is typed again; the columns box still holds the 5 from before.
    typeInto(editSlots, "3");
    click(create);
    EXPECT_EQ(quantities(panel), counting(1000, 3));
}

TEST_F(GuiTestSlots, TheCounterGoesOnInTheNextRunUntilCreateResetsIt)
{
    guiTestSlotCounter = 0;
    guiTestWidgetPanelItemSlot();
    // The runner's restart: a fresh root, the page built again.
    testsupport::endGuiTestTabControl();
    // The root is shut down and made again on the same host while the configuration stays open.
    // Nothing in this restart touches the counter.
    Gui::shutdown();
    Gui::initialize(host_);
    testsupport::makeGuiTestTabControl();
    guiTestWidgetPanelItemSlot();
    auto* panel = find<GuiWidgetPanelItemSlot>("testPanelItemSlot");
    ASSERT_NE(panel, nullptr);
    // The first page used up 25 numbers, so the second starts at 1000 + 25.
    EXPECT_EQ(quantities(panel), counting(1025, 25));
    // A null slot is refused and uses up no number: the counter stays at 50, two pages of 25.
    EXPECT_EQ(guiTestFillSlot(nullptr), false);
    EXPECT_EQ(guiTestSlotCounter, 50);
}

TEST_F(GuiTestSlots, APageWhoseSwitchIsOffIsNotBuiltAndTheOtherIs)
{
    struct Case {
        const char* file;
        const char* pages;
    };
    // A key under [testWidgets] switches off one page, while "widgets" without a section switches
    // off both. The value "abc" reads as 0 and so works like "widgets=0".
    const Case cases[] = {
        {"", "testTabItemSlot testTabPanelItemSlot"},
        {"[testWidgets]\r\nguiTestWidgetItemSlot=0\r\n", "testTabPanelItemSlot"},
        {"[testWidgets]\nguiTestWidgetPanelItemSlot=0\n", "testTabItemSlot"},
        {"widgets=0\r\n", ""},
        {"widgets=abc\r\n", ""},
    };
    for (const Case& c : cases) {
        // The tab control and the root are taken down before the configuration is exchanged, so
        // both are built again under the new switches.
        testsupport::endGuiTestTabControl();
        Gui::shutdown();
        // The assignment below would build the new configuration before destroying the old one;
        // the reset keeps the two from existing at once.
        config_.reset();
        config_ = std::make_unique<testsupport::GuiTestPagesConfig>(c.file);
        Gui::initialize(host_);
        testsupport::makeGuiTestTabControl();
        guiTestWidgetItemSlot();
        guiTestWidgetPanelItemSlot();
        EXPECT_EQ(testsupport::guiTestPageNames(), c.pages) << c.file;
    }
    // A disabled tab control, as the runner leaves it with the pages off.
    testsupport::endGuiTestTabControl();
    Gui::shutdown();
    config_.reset();
    config_ = std::make_unique<testsupport::GuiTestPagesConfig>();
    Gui::initialize(host_);
    // With false the tab control is disabled, and the page function has to stop there. Reading a
    // switch records its key even when the default is used, so the missing "widgets" key shows
    // that the function never got that far.
    testsupport::makeGuiTestTabControl(false);
    guiTestWidgetItemSlot();
    EXPECT_EQ(testsupport::guiTestPageNames(), "");
    // Nothing was read past the tab control's switch.
    EXPECT_FALSE(guiTestConfig()->hasKey("", "widgets"));
}

} // namespace
