// The item panels: the grid of slots a locker or loot window fills, and the
// information panel with an item's picture, name, kind, id and properties.

#include "gui_item_strips.h"
#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/world/item_view.h"
#include "client/runtime/log.h"
#include "support/client_log_capture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Fixture for the panels that show item pictures. The strips are made before the drawing fixture
// starts and released after it has shut down, so widgets can use them during their whole life.
class GuiItemPanelTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        strips_ = std::make_unique<guitest::HeadlessStrips>();
        GuiDrawingFixture::SetUp();
    }
    void TearDown() override
    {
        GuiDrawingFixture::TearDown();
        // Released last, once the base has taken down its widgets. The other order would pull the
        // strips away from slots that may still be there.
        strips_.reset();
    }
    std::unique_ptr<guitest::HeadlessStrips> strips_;
};

TEST_F(GuiItemPanelTest, CreateSlotsLaysOutTheGridAndSizesThePanel)
{
    // places lists the corners of the leading slots, enough to show where a row wraps.
    struct Row {
        std::uint32_t count, columns;
        std::int32_t spacing;
        int width, height;
        std::vector<std::pair<int, int>> places; // of the first slots
    };
    // A slot is 32 wide, the step from one to the next is 32 + spacing + 1, and the spacing also
    // surrounds the grid. With 4 columns and spacing 2 the last column starts at 2 + 3 * 35 = 107,
    // so the width is 107 + 32 + 2 = 141. Ten slots need 3 rows, which gives 2 + 2 * 35 + 32 + 2 =
    // 106. Zero columns puts all slots in one row.
    const Row rows[] = {
        {10, 4, 2, 141, 106, {{2, 2}, {37, 2}, {72, 2}, {107, 2}, {2, 37}}},
        {3, 0, 0, 98, 32, {{0, 0}, {33, 0}, {66, 0}}},
        {1, 1, 5, 42, 42, {{5, 5}}},
        {5, 2, 0, 65, 98, {{0, 0}, {33, 0}, {0, 33}, {33, 33}, {0, 66}}},
    };
    for (const Row& row : rows) {
        auto* panel = Gui::create<GuiWidgetPanelItemSlot>("pnl", Gui::layer(0));
        ASSERT_TRUE(panel->createSlots(row.count, row.columns, row.spacing));
        const std::string name = std::to_string(row.count) + "/" + std::to_string(row.columns);
        EXPECT_EQ(panel->getSize(), std::make_pair(row.width, row.height)) << name;
        ASSERT_EQ(panel->getSlotCount(), row.count);
        for (std::size_t i = 0; i < row.places.size(); ++i) {
            EXPECT_EQ(panel->getSlot(static_cast<std::int64_t>(i))->getPosition(), row.places[i]) << name << " " << i;
            EXPECT_EQ(panel->getSlot(static_cast<std::int64_t>(i))->getName(), "pnl_slot" + std::to_string(i));
        }
        // The column count is kept as it was given, so 0 stays 0 and is not replaced by the number
        // of slots in the row.
        EXPECT_EQ(panel->getColumns(), row.columns);
        // The next row of the table makes a panel with the same name in the same layer, so this
        // one is taken out first.
        Gui::layer(0)->getCollectable()->removeChild(panel);
    }
}

TEST_F(GuiItemPanelTest, CreateSlotsRefusesWhatCannotBeMade)
{
    auto* panel = Gui::create<GuiWidgetPanelItemSlot>("pnl", Gui::layer(0));
    // Three grids with no usable size: no slots at all, four billion slots in one row, whose width
    // passes 32 bits, and a spacing of -40, which would give a height of -40 + 32 - 40 = -48.
    EXPECT_FALSE(panel->createSlots(0, 4, 2));
    EXPECT_FALSE(panel->createSlots(4000000000u, 0, 2));
    EXPECT_FALSE(panel->createSlots(3, 0, -40));
    {
        // A grid that fits 32 bits but not the panel's bound.
        testsupport::ClientLogCapture log(&Log::guiLogger);
        EXPECT_FALSE(panel->createSlots(4000000000u, 65536, 2));
        // One slot past the bound is refused as well, so mostSlots is the last count that could be
        // accepted.
        EXPECT_FALSE(panel->createSlots(GuiWidgetPanelItemSlot::mostSlots + 1, 100, 2));
        int errors = 0;
        for (const auto& line : log.lines())
            errors += line.level == Log::LevelError && line.text.find("cannot hold") != std::string::npos;
        // Both refusals for too many slots must be logged as errors, and not just answered with
        // false.
        EXPECT_EQ(errors, 2);
    }
    EXPECT_EQ(panel->getSlotCount(), 0u);
    ASSERT_TRUE(panel->createSlots(10, 4, 2));
    // A panel that already has slots refuses a second grid and keeps its ten untouched.
    EXPECT_FALSE(panel->createSlots(2, 1, 0));
    EXPECT_EQ(panel->getSlotCount(), 10u);
    // The index is signed, so one below the range can be asked for. It gives null, as does the
    // index equal to the count.
    EXPECT_EQ(panel->getSlot(-1), nullptr);
    EXPECT_EQ(panel->getSlot(10), nullptr);

    // forEachSlot stops at the first false answer.
    int seen = 0;
    // The callback answers true each time, so all ten slots are visited and the result is true.
    EXPECT_TRUE(panel->forEachSlot([&seen](GuiWidgetItemSlot*) { return ++seen > 0; }));
    EXPECT_EQ(seen, 10);
    seen = 0;
    // The third call answers false. The walk ends there, the count stays at 3, and the false
    // answer is passed on.
    EXPECT_FALSE(panel->forEachSlot([&seen](GuiWidgetItemSlot*) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);
    // An empty function is answered with false and is not called.
    EXPECT_FALSE(panel->forEachSlot({}));

    // A new grid needs clearSlots first.
    EXPECT_TRUE(panel->clearSlots());
    EXPECT_EQ(panel->getSlotCount(), 0u);
    EXPECT_TRUE(panel->getCollectable()->getChildren().empty());
    // On a panel without slots the result is false even though the callback would accept, so false
    // does not prove that a callback refused.
    EXPECT_FALSE(panel->forEachSlot([](GuiWidgetItemSlot*) { return true; }));
    // Clearing an empty panel still succeeds, so a caller need not ask first.
    EXPECT_TRUE(panel->clearSlots());
    EXPECT_TRUE(panel->createSlots(3, 0, 0));
    EXPECT_NE(panel->getDebugText().find("PanelItemSlot"), std::string::npos) << panel->getDebugText();
}

TEST_F(GuiItemPanelTest, TheInformationPanelIsBuiltAt350By200WithPropertiesShown)
{
    auto* info = Gui::create<GuiWidgetPanelItemInfo>("inf", Gui::layer(0));
    EXPECT_EQ(info->getSize(), std::make_pair(350, 200));
    // The panel has a fixed size: smaller and even negative values leave it at 350 by 200.
    info->setSize(100, 100);
    EXPECT_EQ(info->getSize(), std::make_pair(350, 200));
    info->setSize(-10, -10);
    EXPECT_EQ(info->getSize(), std::make_pair(350, 200));
    EXPECT_EQ(info->getTabs()->getSelectedTab(), info->getPropertiesTab());
    struct LabelRow {
        GuiWidgetLabel* label;
        int x, y;
    };
    for (const LabelRow& row : {LabelRow{info->getNameLabel(), 35, 2}, LabelRow{info->getTypeLabel(), 35, 13},
                                LabelRow{info->getIdLabel(), 35, 24}}) {
        EXPECT_EQ(row.label->getPosition(), std::make_pair(row.x, row.y)) << row.label->getName();
        EXPECT_EQ(row.label->getValue(), "???");
        EXPECT_EQ(row.label->getReadable()->getMinWidth(), 45);
        EXPECT_EQ(row.label->getReadable()->getAlignment(), 1);
    }
    EXPECT_EQ(info->getNameLabel()->getText(), "Name: ");
    // The slot in this panel is for display, so it is locked from the start and stays so once an
    // item is in it.
    EXPECT_TRUE(info->getSlot()->isLocked());
    // Both titles fit their captions, side by side.
    frame({});
    EXPECT_EQ(info->getDescriptionTab()->getTitleButton()->getWidth(), 73);
    // The second title starts 3 pixels after the end of the first, at 76.
    EXPECT_EQ(info->getPropertiesTab()->getTitleButton()->getX(), 73 + 3);
    EXPECT_EQ(info->getPropertiesTab()->getTitleButton()->getTooltip()->getText(),
              "Show properties about this item.");
    EXPECT_FALSE(info->getDescription()->getReadable()->getLinksEnabled());
    // The tab panel fills the panel below the slot.
    EXPECT_EQ(info->getTabPanel()->getPosition(), std::make_pair(2, 37));
    // Placed at 2 and 37, the tab panel leaves 2 pixels at the right and bottom edges before
    // padding: 2 + 346 = 348 of 350, and 37 + 161 = 198 of 200.
    EXPECT_EQ(info->getTabPanel()->getSize(),
              std::make_pair(350 - 4 - info->getPaddingHorizontal(), 200 - 7 - 32 - info->getPaddingVertical()));
}

TEST_F(GuiItemPanelTest, SetItemShowsNameKindIdAndTheProperties)
{
    auto* info = Gui::create<GuiWidgetPanelItemInfo>("inf", Gui::layer(0));
    ItemStructure record;
    record.id = 4000;
    // Type 0 makes the item report an undefined type, which the loop further down depends on.
    record.type = 0;
    record.name = "Probe";
    // The test does not delete the item, because the panel's slot takes it over in setItem.
    auto* item = new Item(record);
    info->setItem(item);
    EXPECT_EQ(info->getItem(), item);
    EXPECT_EQ(info->getSlot()->getItem(), item);
    EXPECT_TRUE(info->getSlot()->isLocked());
    EXPECT_EQ(info->getNameLabel()->getValue(), "Probe");
    EXPECT_EQ(info->getIdLabel()->getText(), "ID: ");
    EXPECT_EQ(info->getIdLabel()->getValue(), "4000");
    EXPECT_EQ(info->getTypeLabel()->getValue(), item->getTypeName());
    EXPECT_EQ(info->getTypeLabel()->getTooltip()->getText(), item->getTypeCode() + " (0)");

    GuiWidgetListBox* list = info->getProperties();
    const std::vector<ItemInfoEntry> entries = item->getInfo();
    ASSERT_EQ(list->getItemCount(), entries.size());
    // The rows are named after the panel, with "_p_" and the position of the entry, so a row can
    // be matched to its entry in getInfo().
    GuiWidgetLabel* first = list->getItemByName("inf_p_0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getText(), "------- Common -------");
    EXPECT_FALSE(first->getTooltip()->isEnabled());
    const int room = list->getWidth() - list->getPaddingHorizontal();
    // The heading is centred by left padding: half of the room that its text leaves free in the
    // list.
    EXPECT_EQ(first->getPaddingLeft(), (room - first->getReadable()->getWidth()) / 2);
    bool sawUndefined = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GuiWidgetLabel* row = list->getItemByName("inf_p_" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        if (entries[i].title != "!Undefined item type")
            continue;
        sawUndefined = true;
        // A property title gets a colon and a space after it, unlike the heading above. This one
        // also leaves the theme's colour for red.
        EXPECT_EQ(row->getText(), "!Undefined item type: ");
        EXPECT_FALSE(row->getColorizable()->getForegroundUseTheme());
        EXPECT_EQ(row->getColorizable()->slot(GuiFeatureColorizable::Foreground).colour, sf::Color::Red);
        EXPECT_EQ(row->getReadable()->getMinWidth(), 150);
    }
    // Without this flag the loop would pass even if no such entry existed and none of its checks
    // had run.
    EXPECT_TRUE(sawUndefined);

    // Null keeps what is shown; the same item again keeps it alive.
    info->setItem(nullptr);
    EXPECT_EQ(info->getNameLabel()->getValue(), "Probe");
    // The slot already owns this pointer, so freeing the old item before taking the new one would
    // leave it dangling.
    info->setItem(item);
    EXPECT_EQ(info->getSlot()->getItem(), item);
    // Setting the item again refills the list and does not append to it, so the count is
    // unchanged.
    EXPECT_EQ(list->getItemCount(), entries.size());
}

TEST_F(GuiItemPanelTest, TheTypeRegistryMakesBothPanelsAndTheSlot)
{
    for (const GuiType type : {GuiType::WidgetItemSlot, GuiType::WidgetPanelItemInfo, GuiType::WidgetPanelItemSlot}) {
        GuiWidget* made = Gui::createWidget(type, "made", nullptr);
        ASSERT_NE(made, nullptr) << toString(type);
        EXPECT_EQ(made->getType(), type);
        // The widget was made with a null parent and still has one, so it can be removed through
        // that parent, which also keeps the layer clear for the next type.
        EXPECT_TRUE(made->getParent()->getCollectable()->removeChild(made));
    }
}

} // namespace
