#pragma once
// Stand-ins for the older game windows that the ship segments reach, until
// those windows land: the aggro window, the buff stacks and the item slot
// collections of the HUD, and the scan window with its buff stack. Each keeps
// what the game code gives it and draws nothing yet; the HUD registers them
// by name in the widget registry.

#include "client/legacyui/gui_widget.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ItemStructure;
struct ShipBuf;

namespace CVClient {

// The window that lists who is angry with a tracked ship.
class GuiWindowAggro : public GuiWidget {
public:
    GuiWindowAggro() : GuiWidget(0, 0) {}
    void draw(float, int, int) override {}
    void update(float, GuiMouseState*, int, int) override {}

    std::int32_t trackedId() const { return trackedId_; }
    void setTrackedId(std::int32_t id) { trackedId_ = id; }
    const std::string& title() const { return title_; }
    // A non-empty title is followed by the tracked ship's hull percentage.
    void setTitle(const std::string& title);
    // Empties the rows and the title.
    void clear();
    std::int32_t rowCount() const { return rowCount_; }
    void setRowCount(std::int32_t count) { rowCount_ = count; }

private:
    std::int32_t trackedId_ = 0;
    std::int32_t rowCount_ = 0;
    std::string title_;
};

// One buff icon of a buff stack.
struct BuffIcon {
    std::int32_t psi_id = 0;
    std::int32_t img_id = 0;
    std::int32_t curse = 0;
    std::int32_t time = 0;
    std::string name;
};

// A row of buff icons.
class GuiWindowShipBufs : public GuiWidget {
public:
    GuiWindowShipBufs() : GuiWidget(0, 0) {}
    void draw(float, int, int) override {}
    void update(float, GuiMouseState*, int, int) override {}

    // Rebuilds the icons from a buff list, in list order.
    void setBuffs(const ShipBuf* buffs);
    const std::vector<BuffIcon>& icons() const { return icons_; }

private:
    std::vector<BuffIcon> icons_;
};

// A set of item slots addressed by key.
class GuiWidgetItemSlotCollection : public GuiWidget {
public:
    GuiWidgetItemSlotCollection() : GuiWidget(0, 0) {}
    void draw(float, int, int) override {}
    void update(float, GuiMouseState*, int, int) override {}

    // Puts the item (or none) into the slot with that key and clears the
    // slot's tooltip text.
    void setItem(std::int32_t key, ItemStructure* item);
    // The item in that slot; null when the slot is empty or unknown.
    ItemStructure* item(std::int32_t key) const;

private:
    std::map<std::int32_t, ItemStructure*> items_;
    std::map<std::int32_t, std::string> tooltips_;
};

// The scan window: the ship it shows and that ship's buff stack.
class GuiWindowScan : public GuiWidget {
public:
    GuiWindowScan() : GuiWidget(0, 0) {}
    void draw(float, int, int) override {}
    void update(float, GuiMouseState*, int, int) override {}

    GuiWindowShipBufs& buffStack() { return buffs_; }
    std::int32_t itemId() const { return itemId_; }
    void setItemId(std::int32_t id) { itemId_ = id; }

private:
    GuiWindowShipBufs buffs_;
    std::int32_t itemId_ = 0;
};

} // namespace CVClient
