#pragma once
// The older game windows the HUD's window set builds and its buttons act on,
// as shells: each has its type id, its constructor's position, size, frame
// style, dragging, centring, manager and parent, and the fields the window
// set binds its widgets to. What each window shows and does by itself
// (drawing beyond the window frame, its own handlers) grows here as each
// window is built.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/gui_window_enchant.h"
#include "client/legacyui/gui_window_fabricate.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/legacyui/gui_window_shop.h"
#include "client/legacyui/gui_window_shop_paint.h"
#include "client/legacyui/gui_window_train.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/starnet_items.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>


namespace CVClient {

class GuiWidgetButton;
class GuiWindowManager;
class GuiWindowShipBufs;

// The trade between two players.
class GuiWindowTrade : public GuiWindow {
public:
    // 250 x 240 at (370, 200), frame style 1, draggable; both credit texts
    // "0", all colours white.
    GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent);

    static constexpr int slotCount = 9;
    std::string partnerName;
    std::string ownName;
    // What each side puts on the table.
    std::array<ItemStructure*, slotCount> ownItems{};
    std::array<int, slotCount> ownQuantities{};
    std::array<ItemStructure*, slotCount> partnerItems{};
    std::array<int, slotCount> partnerQuantities{};
    std::string ownCredits = "0";
    std::string partnerCredits = "0";
    sf::Color ownColor = sf::Color(255, 255, 255);
    sf::Color partnerColor = sf::Color(255, 255, 255);
};

// The developer's item editor window: 550 x 524, centred, frame style 3,
// draggable, in the registry's window manager.
class GuiWindowEditorItem : public GuiWindow {
public:
    GuiWindowEditorItem();

    // Stand-in: the editor's inputs are one item record until its fields
    // exist. A new item from the inputs (the caller owns it).
    std::unique_ptr<ItemStructure> buildItem() const;
    // Puts the item's values into the inputs.
    void loadItem(const ItemStructure& item);
    // Empties the inputs.
    void reset();

    ItemStructure inputs;
};

} // namespace CVClient
