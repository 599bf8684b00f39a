/*
 * Builds two test pages: a row of single item slots whose callbacks report to standard output, and
 * a panel with a grid of slots that can be rebuilt from two number boxes. Each page function first
 * asks its gate and then for its tab page, and creates nothing when either is refused. The single
 * slots come from a table, one row per slot. The grid is filled by guiTestFillSlot, which numbers
 * the slots through the shared guiTestSlotCounter, both when the page is built and when the Create
 * button calls guiTestCreateSlots.
 */
#include "client/gui/window/gui_test_slots.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_state.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_test_widgets.h"
#include "client/world/item_view.h"
#include "client/runtime/log.h"
#include "client/world/starnet_items.h"
#include "trellum/conversion.h"
#include "trellum/logger.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace CVAClient {

namespace {

// Used for the first grid and for each rebuilt one, so the gap between slots does not change when
// Create is clicked.
constexpr std::int32_t slotSpacing = 2;

// The format must hold exactly two %s, the reporting slot first and its partner second; it arrives
// as a variable, so the compiler does not check it against the arguments. If either slot is null
// nothing is printed.
void printPair(const char* format, GuiWidgetItemSlot* slot, GuiWidgetItemSlot* other)
{
    if (slot == nullptr || other == nullptr)
        return;
    std::printf(format, slot->getName().c_str(), other->getName().c_str());
    std::fflush(stdout);
}

void printLine(const char* text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it would be printed
    // as it stands.
    std::printf("%s", text);
    std::fflush(stdout);
}

// The ten callbacks that print what the slot reports.
void setPrintingCallbacks(GuiWidgetItemSlot* slot, bool exchanges)
{
    // Six of the callbacks are set in every case; the four for sending and swapping depend on the
    // flag. Those that return a bool answer true each time, so they only report and never object.
    slot->setOnClicked([](GuiWidgetItemSlot*, Item*) { printLine("GuiWidgetItemSlot: clicked.\n"); });
    slot->setOnClicking([](GuiWidgetItemSlot*, Item*) {
        printLine("GuiWidgetItemSlot: clicking.\n");
        return true;
    });
    slot->setOnMoved([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s moved     item to   %s.\n", s, o);
    });
    slot->setOnMoving([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s moving    item to   %s.\n", s, o);
        return true;
    });
    slot->setOnReceived([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s received  item from %s.\n", s, o);
    });
    slot->setOnReceiving([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s receiving item from %s.\n", s, o);
        return true;
    });
    // The four are emptied explicitly, not just left alone, so callbacks from an earlier call
    // disappear too. clearCallbacks relies on this.
    if (!exchanges) {
        slot->setOnSending(nullptr);
        slot->setOnSent(nullptr);
        slot->setOnSwapped(nullptr);
        slot->setOnSwapping(nullptr);
        return;
    }
    slot->setOnSending([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s sending   item to   %s.\n", s, o);
        return true;
    });
    slot->setOnSent([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s sent      item to   %s.\n", s, o);
    });
    slot->setOnSwapping([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s swapping  item with %s.\n", s, o);
        return true;
    });
    slot->setOnSwapped([](GuiWidgetItemSlot* s, GuiWidgetItemSlot* o, Item*) {
        printPair("GuiWidgetItemSlot: %s swapped   item with %s.\n", s, o);
    });
}

// The first call empties the sending and swapping callbacks and sets the other six to printing
// ones, which the lines after it empty again; in the end all ten are empty.
void clearCallbacks(GuiWidgetItemSlot* slot)
{
    setPrintingCallbacks(slot, false);
    slot->setOnClicked(nullptr);
    slot->setOnClicking(nullptr);
    slot->setOnMoved(nullptr);
    slot->setOnMoving(nullptr);
    slot->setOnReceived(nullptr);
    slot->setOnReceiving(nullptr);
}

// A view of its own copy of a sample item.
Item* sampleItem(std::int32_t id, std::int32_t type, const std::string& name, std::int32_t imageNum,
                 std::int32_t imageColor, std::int32_t cost)
{
    ItemStructure record;
    record.id = id;
    record.type = type;
    record.name = name;
    record.image_num = imageNum;
    record.image_color = imageColor;
    record.cost = cost;
    // Each call makes a new object, so no two slots share an item. The caller hands the pointer on
    // to setItem.
    return new Item(record);
}

// All sets the ten printing callbacks, None empties them. Receiving is wider than its name: clicks
// and moves are reported as well, and only sending and swapping are left out.
enum class SlotCallbacks { All, Receiving, None };

// Settings of one slot. The item number selects a sample in guiTestWidgetItemSlot, and 0 means
// that setItem is not called. The quantity is set regardless of the item: itemSlotE has none and
// still gets 2.
struct SlotRow {
    const char* name;
    std::int32_t frame;
    int item; // 0 none, 1 fuel, 2 ammo
    std::int32_t quantity;
    bool locked;
    std::int32_t kind;
    bool swappable;
    SlotCallbacks callbacks;
};

// The order of the rows is the order on the page from left to right, because each slot is placed
// next to the one before it.
const SlotRow slotRows[] = {
    {"itemSlotA", 0, 1, 5, false, 98, true, SlotCallbacks::All},
    {"itemSlotB", 0, 2, 17, false, 98, true, SlotCallbacks::All},
    {"itemSlotC", 0, 0, 0, false, 98, false, SlotCallbacks::Receiving},
    {"itemSlotD", 0, 0, 0, false, 98, false, SlotCallbacks::None},
    {"itemSlotE", 4, 0, 2, false, 3, false, SlotCallbacks::None},
    {"itemSlotF", 5, 0, 9999999, true, 98, false, SlotCallbacks::None},
};

// Takes the texts as typed, since the usual reason for the call is that one of them could not be
// turned into a number. Without an interface logger the refusal is silent.
void refuseGrid(const std::string& slots, const std::string& columns)
{
    if (Trellum::Logger* logger = Log::guiLogger())
        logger->warning("Create: \"" + slots + "\" slots in \"" + columns + "\" columns make no grid; the slots stay.");
}

GuiWidgetTextBox* makeCountBox(const std::string& name, GuiWidget* parent, int x, int y, std::uint32_t count)
{
    auto* box = Gui::create<GuiWidgetTextBox>(name, parent);
    // The pattern concerns digits, not size: 4294967296 consists of digits and still does not fit
    // 32 bits, so guiTestCreateSlots has to guard its conversion.
    box->setRegexPrecompiled(GuiState::patternDigits(), 0);
    box->setPosition(x, y);
    box->setSize(50, 16);
    box->fitText();
    box->setText(std::to_string(count));
    return box;
}

} // namespace

// Gives the slots rising quantities: from a counter of 0 the first gets 1000, the second 1001. A
// locked slot keeps its quantity but still uses up a number, so if the third is locked the fourth
// gets 1003. Returns false only for a null slot, which leaves the counter alone.
bool guiTestFillSlot(GuiWidgetItemSlot* slot)
{
    if (slot == nullptr)
        return false;
    if (!slot->isLocked()) {
        slot->setQuantity(guiTestSlotCounter + 1000);
        slot->refresh();
    }
    ++guiTestSlotCounter;
    return true;
}

void guiTestCreateSlots(GuiWidgetPanelItemSlot* panel, GuiWidgetTextBox* slots, GuiWidgetTextBox* columns)
{
    if (panel == nullptr || slots == nullptr || columns == nullptr)
        return;
    // Both numbers are converted before the panel is touched, so a bad text in either box leaves
    // the present grid as it is. With "25" and "5" the panel gets five rows of five.
    std::uint32_t count = 0;
    std::uint32_t perRow = 0;
    try {
        count = Trellum::convert<unsigned int>(slots->getText());
        perRow = Trellum::convert<unsigned int>(columns->getText());
    } catch (const std::exception&) {
        refuseGrid(slots->getText(), columns->getText());
        return;
    }
    // When the panel does not clear its slots, neither the grid nor the counter is changed.
    if (!panel->clearSlots())
        return;
    panel->createSlots(count, perRow, slotSpacing);
    // Has to come before the fill: the new grid then starts at 1000 again, where otherwise it
    // would continue after the last number given out.
    guiTestSlotCounter = 0;
    panel->forEachSlot(guiTestFillSlot);
}

void guiTestWidgetItemSlot()
{
    if (!guiTestWidgetGate("guiTestWidgetItemSlot"))
        return;
    const Log::Profiler block("guiTestWidgetItemSlot");
    GuiWidgetTabItem* page = guiTestWidgetPage("testTabItemSlot", "ItemSlot");
    if (page == nullptr)
        return;
    GuiWidgetItemSlot* previous = nullptr;
    for (const SlotRow& row : slotRows) {
        auto* slot = Gui::create<GuiWidgetItemSlot>(row.name, page);
        slot->setFrame(row.frame);
        if (row.item == 1)
            slot->setItem(sampleItem(42, 16, "Test fuel #42", 1, 3, 12500));
        else if (row.item == 2)
            slot->setItem(sampleItem(23, 19, "Test ammo #23", 2, 5, 7500));
        switch (row.callbacks) {
        case SlotCallbacks::All: setPrintingCallbacks(slot, true); break;
        case SlotCallbacks::Receiving: setPrintingCallbacks(slot, false); break;
        case SlotCallbacks::None: clearCallbacks(slot); break;
        }
        // The first slot starts at the margin and each later one 10 to the right of its
        // predecessor's edge: if that edge is at 40, the next slot starts at 50.
        slot->setPosition(previous != nullptr ? previous->getRight() + 10 : guiTestMargin, guiTestMargin);
        slot->setQuantity(row.quantity);
        slot->setLocked(row.locked);
        slot->setKind(row.kind);
        slot->setSwappable(row.swappable);
        // The target kind is the same for all the slots, while the slot's own kind comes from its
        // row; itemSlotE, with 3, is the one row where the two differ.
        slot->setTargetKind(98);
        slot->setAcceptList({});
        previous = slot;
    }
}

void guiTestWidgetPanelItemSlot()
{
    if (!guiTestWidgetGate("guiTestWidgetPanelItemSlot"))
        return;
    const Log::Profiler block("guiTestWidgetPanelItemSlot");
    GuiWidgetTabItem* page = guiTestWidgetPage("testTabPanelItemSlot", "PanelItemSlot");
    if (page == nullptr)
        return;
    auto* panel = Gui::create<GuiWidgetPanelItemSlot>("testPanelItemSlot", page);
    panel->getColorizable()->setEnabled(true);
    panel->setPosition(guiTestMargin, guiTestMargin);
    panel->createSlots(25, 5, slotSpacing);
    // The slots must exist before they can be filled, so this follows createSlots; the same order
    // is kept in guiTestCreateSlots.
    panel->forEachSlot(guiTestFillSlot);

    auto* group = Gui::create<GuiWidgetGroupBox>("testPanelItemSlot_Control", page);
    group->setText("Control");
    auto* labelSlots = Gui::create<GuiWidgetLabel>("testPanelItemSlot_Control_LabelSlots", group);
    labelSlots->setText("Slots:");
    labelSlots->autoSize();
    labelSlots->setPosition(2, 6);
    // The boxes start with the counts the panel itself reports, so they match the grid on show,
    // and clicking Create unchanged asks for the same layout.
    GuiWidgetTextBox* editSlots = makeCountBox("testPanelItemSlot_Control_EditSlots", group,
                                               labelSlots->getRight() + 2, labelSlots->getY(), panel->getSlotCount());
    auto* labelColumns = Gui::create<GuiWidgetLabel>("testPanelItemSlot_Control_LabelColumns", group);
    labelColumns->setText("Columns:");
    labelColumns->autoSize();
    labelColumns->setPosition(editSlots->getRight() + 2, editSlots->getY());
    GuiWidgetTextBox* editColumns =
        makeCountBox("testPanelItemSlot_Control_EditColumns", group, labelColumns->getRight() + 2,
                     labelColumns->getY(), panel->getColumns());
    auto* create = Gui::create<GuiWidgetButton>("testPanelItemSlot_Control_ButtonCreate", group);
    create->setText("Create");
    create->setPosition(editColumns->getRight() + 3, editColumns->getY());
    create->setSize(50, 16);
    // The labels move down only now because the controls took their height from them: the boxes
    // and the button stand at 6, and the labels end at 10. Moved earlier, they would have taken
    // the controls along.
    labelSlots->setPosition(labelSlots->getX(), labelSlots->getY() + 4);
    labelColumns->setPosition(labelColumns->getX(), labelColumns->getY() + 4);
    // The button is the last control in the row, so its right and bottom edges plus 2 enclose the
    // whole group.
    group->setSize(create->getRight() + 2, create->getBottom() + 2);
    group->setPosition(guiTestMargin, 9);
    // The pointers are captured by value because the callback outlives this function. The panel
    // and both boxes are made under the same page as the button.
    create->setOnButtonClick([panel, editSlots, editColumns](GuiWidgetButton*, GuiEvent&) {
        guiTestCreateSlots(panel, editSlots, editColumns);
    });

    // The panel's final place depends on the group's height, which is known only after the group
    // has been sized: a bottom edge at 33 puts the panel at 36.
    panel->setPosition(guiTestMargin, group->getBottom() + 3);
}

} // namespace CVAClient
