/*
 * Builds two panels on top of the plain one: one shows the details of an item, the other holds a
 * grid of item slots. The first makes its widgets once in build, sizes them from the outside in
 * with updateLayout and refills them on each setItem. The second makes its slots in a single
 * createSlots call and needs clearSlots before it can make others. Both keep plain pointers to
 * children made with a panel as parent and delete none of them here.
 */
#include "client/gui/widget/gui_widget_panel_item.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_container_text.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/world/item_view.h"
#include "client/runtime/log.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace CVAClient {
namespace {

// The smallest size of the information panel; setSize raises anything less to it.
constexpr std::int32_t infoMinWidth = 350;
constexpr std::int32_t infoMinHeight = 200;
constexpr std::int32_t captionColumn = 45;
constexpr std::int32_t propertyCaptionColumn = 150;
constexpr std::int32_t tabTitleWidth = 75;
// The step from one slot to the next before spacing is added; 64 bits wide so that the size sums
// in createSlots are too.
constexpr std::int64_t slotPitch = 33;

// A label at (x, y) with a right-aligned caption column and "???".
GuiWidgetLabel* captionLabel(const std::string& name, GuiWidget* parent, const std::string& caption, int x, int y)
{
    auto* label = Gui::create<GuiWidgetLabel>(name, parent);
    label->setPosition(x, y);
    label->getReadable()->setAlignment(1);
    label->getReadable()->setMinWidth(captionColumn);
    label->setText(caption);
    // Stands until setItem puts in the real value.
    label->setValue("???");
    return label;
}

} // namespace

// --- Item information panel --------------------------------------------------------------------

GuiWidgetPanelItemInfo::GuiWidgetPanelItemInfo(const std::string& name, GuiWidget* parent)
    : GuiWidgetPanel(name, parent)
{
    type_ = GuiType::WidgetPanelItemInfo;
    // Must come before build: it nulls every pointer, and build then sets them one by one. In the
    // other order the panel would lose its widgets.
    initMembers();
    build();
}

// Only forgets the pointers; neither the item nor a widget is deleted here.
GuiWidgetPanelItemInfo::~GuiWidgetPanelItemInfo() { initMembers(); }

void GuiWidgetPanelItemInfo::initMembers()
{
    item = nullptr;
    lblID = nullptr;
    sltItem = nullptr;
    lblName = nullptr;
    panTabs = nullptr;
    lblType = nullptr;
    tabs = nullptr;
    tabDescription = nullptr;
    txtDescription = nullptr;
    scbDescription = nullptr;
    tabProperties = nullptr;
    lstProperties = nullptr;
    scbProperties = nullptr;
}

std::string GuiWidgetPanelItemInfo::getDebugText() const
{
    return containerDebugText(*this, "{panelItemInfo:", "PanelItemInfo", '-', name_);
}

void GuiWidgetPanelItemInfo::build()
{
    sltItem = Gui::create<GuiWidgetItemSlot>("sltItem", this);
    sltItem->setPosition(2, 2);
    sltItem->setLocked(true);

    // The labels stand to the right of the slot, each placed from the measured height of the one
    // above plus a gap of 3.
    const int labelX = sltItem->getWidth() + 3;
    lblName = captionLabel("lblName", this, "Name: ", labelX, 2);
    lblType = captionLabel("lblType", this, "Type: ", labelX, lblName->getY() + lblName->getHeight() + 3);
    lblID = captionLabel("lblID", this, "ID: ", labelX, lblType->getY() + lblType->getHeight() + 3);

    panTabs = Gui::create<GuiWidgetPanel>("panTabs", this);
    panTabs->setPosition(2, sltItem->getHeight() + 5);
    panTabs->getColorizable()->setEnabled(true);

    tabs = Gui::create<GuiWidgetTabControl>("tabs", panTabs);
    tabs->setPosition(2, 2);
    tabs->setAlignment(GuiWidgetTabControl::Alignment::Top);

    tabDescription = tabs->createTab("tabDescription", "Description");
    tabDescription->setPosition(2, 2);
    tabDescription->getTitleButton()->setWidth(tabTitleWidth);
    tabDescription->getTitleButton()->getTooltip()->setText("Show description about this item.");
    txtDescription = Gui::create<GuiWidgetTextBlock>("txtDescription", tabDescription);
    txtDescription->setPosition(2, 2);
    // Descriptions are server text: no links in them.
    txtDescription->getReadable()->setLinksEnabled(false);
    txtDescription->setText("???");
    scbDescription = Gui::create<GuiWidgetScrollBar>("scbDescription", tabDescription);
    scbDescription->attach(txtDescription);

    tabProperties = tabs->createTab("tabProperties", "Properties");
    tabProperties->setPosition(2, 2);
    tabProperties->getTitleButton()->setWidth(tabTitleWidth);
    tabProperties->getTitleButton()->getTooltip()->setText("Show properties about this item.");
    lstProperties = Gui::create<GuiWidgetListBox>("lstProperties", tabProperties);
    lstProperties->setPosition(2, 2);
    // Clears the navigation tooltip that the list box sets in its constructor.
    lstProperties->getTooltip()->setText("");
    scbProperties = Gui::create<GuiWidgetScrollBar>("scbProperties", tabProperties);
    scbProperties->attach(lstProperties);

    tabs->selectTab(tabProperties);
    // Has to stay last: updateLayout does nothing until all the widgets it places exist. As build
    // runs in the constructor, this calls this class's setSize even when a derived object is being
    // made.
    setSize(infoMinWidth, infoMinHeight);
}

void GuiWidgetPanelItemInfo::setSize(const std::int32_t& width, const std::int32_t& height)
{
    // Each side is raised on its own: a request for 100 x 500 gives 350 x 500. The base call comes
    // first because updateLayout reads width_ and height_.
    GuiWidget::setSize(std::max(width, infoMinWidth), std::max(height, infoMinHeight));
    updateLayout();
}

void GuiWidgetPanelItemInfo::updateLayout()
{
    // Lets setSize be called before build has made everything; the layout is then left to the call
    // at the end of build.
    if (sltItem == nullptr || panTabs == nullptr || tabs == nullptr || tabDescription == nullptr
        || tabProperties == nullptr || txtDescription == nullptr || lstProperties == nullptr
        || scbDescription == nullptr || scbProperties == nullptr)
        return;
    // Each size below is taken from the inner size of the container set just before, so the order
    // from outside in matters. The 4 is a margin of 2 on both sides; the 7 is the 5 between slot
    // and tabs in build plus 2 at the bottom.
    panTabs->setSize(width_ - 4 - getPaddingHorizontal(), height_ - 7 - sltItem->getHeight() - getPaddingVertical());
    tabs->setSize(panTabs->getInnerWidth() - 4, panTabs->getInnerHeight() - 4);
    tabDescription->setSize(tabs->getInnerWidth() - 4, tabs->getInnerHeight() - 4);
    // Leaves the width of the scroll bar and a gap of 3 beside the text; the list below is sized
    // the same way.
    txtDescription->setSize(tabDescription->getInnerWidth() - 3 - scbDescription->getWidth(),
                            tabDescription->getInnerHeight());
    txtDescription->scrollTo(0);
    scbDescription->attach(txtDescription);
    tabProperties->setSize(tabs->getInnerWidth() - 4, tabs->getInnerHeight() - 4);
    lstProperties->setSize(tabProperties->getInnerWidth() - 3 - scbProperties->getWidth(),
                           tabProperties->getInnerHeight());
    lstProperties->scrollTo(0);
    scbProperties->attach(lstProperties);
}

void GuiWidgetPanelItemInfo::setItem(Item* shown)
{
    // Null does not clear the panel; the item shown before stays.
    if (shown == nullptr)
        return;
    // The pointer is kept and fillProperties reads it again, so the item must stay alive as long
    // as that can be called.
    item = shown;
    // The slot is locked against changes from build on; the lock is lifted for this one change and
    // put back at once.
    sltItem->setLocked(false);
    sltItem->setItem(item);
    sltItem->setLocked(true);
    sltItem->refresh();
    lblName->setValue(item->getName());
    lblType->setValue(item->getTypeName());
    // The format call takes C-style arguments, hence c_str for %s and the cast to int for %d.
    lblType->getTooltip()->setTextFormat("%s (%d)", item->getTypeCode().c_str(), static_cast<int>(item->getType()));
    lblID->setValueFormat("%d", static_cast<int>(item->getId()));
    txtDescription->setText(item->getDescription());
    fillProperties();
}

void GuiWidgetPanelItemInfo::fillProperties()
{
    if (item == nullptr)
        return;
    // The rows are named by index, so the new names repeat the old ones. addItem adds nothing for
    // a name it has, and rows left in place would carry their old colour, padding and tooltip
    // state into the new item.
    lstProperties->keepItems({});
    const std::vector<ItemInfoEntry> entries = item->getInfo();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ItemInfoEntry& entry = entries[i];
        // The index keeps names apart when two entries share a title. In a panel named "info" the
        // third entry becomes "info_p_2".
        const std::string rowName = name_ + "_p_" + std::to_string(i);
        lstProperties->addItem(rowName, "");
        GuiWidgetLabel* row = lstProperties->getItemByName(rowName);
        if (row == nullptr)
            continue;
        if (entry.category) {
            row->setText("------- " + entry.title + " -------");
            row->autoSize();
            const std::int32_t room = lstProperties->getWidth() - lstProperties->getPaddingHorizontal();
            // Centres the heading by padding its left side: with 300 of room and a text 120 wide,
            // the padding is 90. The text has to be set and sized before its width is read.
            row->setPaddingLeft((room - row->getReadable()->getWidth()) / 2);
            row->getTooltip()->setText("");
            row->getTooltip()->setEnabled(false);
            continue;
        }
        row->setText(entry.title + ": ");
        // A title that starts with '!' is shown in red, with the mark still in the text. Theme
        // colours are switched off for the row so that the red is used.
        if (!entry.title.empty() && entry.title[0] == '!') {
            GuiFeatureColorizable* colours = row->getColorizable();
            colours->setForeground(sf::Color::Red);
            colours->setForegroundUseTheme(false);
        }
        // A common minimum width for the captions lets the values start in one column; the caption
        // is laid out and sized before the value is added.
        row->getReadable()->setMinWidth(propertyCaptionColumn);
        row->getReadable()->layout();
        row->autoSize();
        row->setValue(entry.value);
        row->getTooltip()->setText(entry.help);
        if (entry.help.empty())
            row->getTooltip()->setEnabled(false);
    }
    // Back to the first row, and the bar is attached again now that the list has its new rows.
    lstProperties->scrollTo(0);
    scbProperties->attach(lstProperties);
}

// --- Item slot panel ---------------------------------------------------------------------------

GuiWidgetPanelItemSlot::GuiWidgetPanelItemSlot(const std::string& name, GuiWidget* parent)
    : GuiWidgetPanel(name, parent)
{
    getCollectable()->setEnabled(true);
    type_ = GuiType::WidgetPanelItemSlot;
}

// Drops the pointers only; the slots themselves are not deleted here.
GuiWidgetPanelItemSlot::~GuiWidgetPanelItemSlot() { slots.clear(); }

std::string GuiWidgetPanelItemSlot::getDebugText() const
{
    return containerDebugText(*this, "{panelItemSlot:", "PanelItemSlot", '-', name_);
}

bool GuiWidgetPanelItemSlot::createSlots(const std::uint32_t& count, const std::uint32_t& cols,
                                         const std::int32_t& spacing)
{
    // An existing grid is not extended or replaced. Every refusal in this method comes before the
    // first change, so the panel stays as it was.
    if (count == 0 || !slots.empty())
        return false;
    if (count > mostSlots) {
        Log::write("The slot panel \"" + name_ + "\" cannot hold " + std::to_string(count) + " slots (at most " +
                       std::to_string(mostSlots) + ").",
                   Log::ChannelGui, Log::LevelError);
        return false;
    }
    // The panel's size first, in 64 bits: a grid that does not fit is refused
    // before any slot is made. Computed in 32 bits, a wide spacing wrapped
    // the panel's size negative and placed slots at wrapped positions.
    const std::int64_t pitch = slotPitch + spacing;
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (cols != 0) {
        // Rounds up to whole rows. For 10 slots in 4 columns with spacing 2 the pitch is 35 and
        // there are (10 + 3) / 4 = 3 rows, so the panel is 4 x 35 + 2 - 1 = 141 wide and 3 x 35 +
        // 2 - 1 = 106 high.
        const std::int64_t rows = (static_cast<std::int64_t>(count) + cols - 1) / cols;
        // Uses the full column count even when there are fewer slots than columns.
        width = static_cast<std::int64_t>(cols) * pitch + spacing - 1;
        height = rows * pitch + spacing - 1;
    } else {
        // Zero columns means one row of any length. The height below equals the grid formula for
        // one row: 33 + 2 x spacing - 1.
        width = spacing + static_cast<std::int64_t>(count) * pitch - 1;
        height = 2 * static_cast<std::int64_t>(spacing) + 32;
    }
    constexpr std::int64_t widest = std::numeric_limits<std::int32_t>::max();
    if (width < 0 || height < 0 || width > widest || height > widest)
        return false;

    slots.reserve(count);
    std::int32_t x = spacing;
    std::int32_t y = spacing;
    std::uint32_t column = 0;
    char slotName[64];
    for (std::uint32_t i = 0; i < count; ++i) {
        // Slots run left to right, then down. In the example above they start at x = 2, 37, 72 and
        // 107, and the fifth goes back to x = 2 with y = 37.
        if (cols != 0 && column == cols) {
            column = 0;
            x = spacing;
            y += spacing + static_cast<std::int32_t>(slotPitch);
        }
        // "_slot" and at most ten digits fit the buffer with room to spare; the panel's own name,
        // of any length, is joined outside it.
        std::snprintf(slotName, sizeof slotName, "_slot%u", i);
        auto* slot = Gui::create<GuiWidgetItemSlot>(name_ + slotName, this);
        slot->setPosition(x, y);
        slots.push_back(slot);
        ++column;
        x += static_cast<std::int32_t>(slotPitch) + spacing;
    }
    setSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    columns = cols;
    return true;
}

bool GuiWidgetPanelItemSlot::clearSlots()
{
    GuiFeatureCollectable* children = getCollectable();
    if (children->isEmpty() || slots.empty())
        return true;
    // The pointers go before the children, so getSlot and forEachSlot cannot hand out a slot that
    // is being removed. The clear below empties the whole collection, not just the slots.
    slots.clear();
    children->clear();
    return children->isEmpty();
}

GuiWidgetItemSlot* GuiWidgetPanelItemSlot::getSlot(const std::int64_t& index) const
{
    // The index is signed, so -1 gives null instead of wrapping to a huge position.
    if (index < 0 || index >= static_cast<std::int64_t>(slots.size()))
        return nullptr;
    return slots[static_cast<std::size_t>(index)];
}

bool GuiWidgetPanelItemSlot::forEachSlot(const SlotFunction& function) const
{
    if (!function || slots.empty())
        return false;
    // Stops at the first slot for which the function returns false; true means that it accepted
    // every slot. The function must not call clearSlots, which would empty the vector being
    // walked.
    for (GuiWidgetItemSlot* slot : slots) {
        if (slot == nullptr || !function(slot))
            return false;
    }
    return true;
}

} // namespace CVAClient
