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
#include "client/legacyui/gui_window_trade.h"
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

};

// The sector map drawn from the tile sets' sheets.
class GuiWindowMap : public GuiWidgetContainer {
public:
    // At (0, 0) without a parent; keeps the map of sheets.
    explicit GuiWindowMap(std::unordered_map<std::string, SpriteSheet*> sheets);

    std::unordered_map<std::string, SpriteSheet*> sheets;
};

};

} // namespace CVClient
