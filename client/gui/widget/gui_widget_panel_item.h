#pragma once
// Two ready-made panels for items of the game. The information panel shows
// one item: its slot picture, name, kind and id, and two tabs with the
// item's description and its property list. The slot panel creates and
// arranges a grid of item slots named after the panel. Both draw and take
// input as a plain panel.

#include "client/gui/widget/gui_widget_panel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetItemSlot;
class GuiWidgetLabel;
class GuiWidgetListBox;
class GuiWidgetScrollBar;
class GuiWidgetTabControl;
class GuiWidgetTabItem;
class GuiWidgetTextBlock;
class Item;

class GuiWidgetPanelItemInfo : public GuiWidgetPanel {
public:
    // Builds the children and lays them out at 350 x 200.
    explicit GuiWidgetPanelItemInfo(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetPanelItemInfo() override;

    std::string getDebugText() const override;
    // At least 350 x 200; lays the children out.
    void setSize(const std::int32_t& width, const std::int32_t& height) override;

    // Shows the item, which the panel's slot then owns; null keeps the item
    // shown before.
    void setItem(Item* item);
    Item* getItem() const { return item; }
    void updateLayout();
    // The item's information lines into the property list.
    void fillProperties();

    GuiWidgetLabel* getNameLabel() const { return lblName; }
    GuiWidgetLabel* getTypeLabel() const { return lblType; }
    GuiWidgetLabel* getIdLabel() const { return lblID; }
    GuiWidgetItemSlot* getSlot() const { return sltItem; }
    GuiWidgetPanel* getTabPanel() const { return panTabs; }
    GuiWidgetTabControl* getTabs() const { return tabs; }
    GuiWidgetTabItem* getDescriptionTab() const { return tabDescription; }
    GuiWidgetTextBlock* getDescription() const { return txtDescription; }
    GuiWidgetTabItem* getPropertiesTab() const { return tabProperties; }
    GuiWidgetListBox* getProperties() const { return lstProperties; }

private:
    void initMembers();
    void build();

    Item* item = nullptr;
    GuiWidgetLabel* lblID = nullptr;
    GuiWidgetItemSlot* sltItem = nullptr;
    GuiWidgetLabel* lblName = nullptr;
    GuiWidgetPanel* panTabs = nullptr;
    GuiWidgetLabel* lblType = nullptr;
    GuiWidgetTabControl* tabs = nullptr;
    GuiWidgetTabItem* tabDescription = nullptr;
    GuiWidgetTextBlock* txtDescription = nullptr;
    GuiWidgetScrollBar* scbDescription = nullptr;
    GuiWidgetTabItem* tabProperties = nullptr;
    GuiWidgetListBox* lstProperties = nullptr;
    GuiWidgetScrollBar* scbProperties = nullptr;
};

class GuiWidgetPanelItemSlot : public GuiWidgetPanel {
public:
    using SlotFunction = std::function<bool(GuiWidgetItemSlot*)>;

    // Every slot is a widget of its own: a hundred rows of a hundred. A
    // count typed into the GUI test window went here unbounded, and a few
    // billion slot widgets ran the client out of memory.
    static constexpr std::uint32_t mostSlots = 10000;

    explicit GuiWidgetPanelItemSlot(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetPanelItemSlot() override;

    std::string getDebugText() const override;

    // count slots named "<panel>_slot<i>", columns per row (0: one row),
    // spacing pixels around each 33-pixel cell, and the panel sized to them.
    // Refused for no slots, on a panel that has slots, for more than
    // mostSlots (logged as an error) and for a grid whose size does not fit a
    // signed 32-bit width and height.
    bool createSlots(const std::uint32_t& count, const std::uint32_t& columns, const std::int32_t& spacing);
    // Destroys the slots; whether the panel is empty.
    bool clearSlots();
    // Null out of range.
    GuiWidgetItemSlot* getSlot(const std::int64_t& index) const;
    std::uint32_t getSlotCount() const { return static_cast<std::uint32_t>(slots.size()); }
    std::uint32_t getColumns() const { return columns; }
    const std::vector<GuiWidgetItemSlot*>& getSlots() const { return slots; }
    // Calls the function for each slot in order; stops with false at the
    // first false answer or missing slot; false without a function or slots.
    bool forEachSlot(const SlotFunction& function) const;

private:
    std::uint32_t columns = 0;
    std::vector<GuiWidgetItemSlot*> slots;
};

} // namespace CVAClient
