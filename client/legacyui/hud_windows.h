#pragma once
// The older in-game windows that the HUD tree does not hold: the error
// popup, locker, shop, quest, the fabrication screens, trade, info,
// portrait, training, paint shop, split, aggro, item tooltip, batch
// progress, item editor and sector map windows. Each is registered with the
// registry's window manager (closed) and under its name; the code that uses
// a window finds it by that name.
//
// Main thread only. Including this header names every window of the set,
// each from its own header, for the set and the code that acts on them.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_enchant.h"
#include "client/legacyui/gui_window_fabricate.h"
#include "client/legacyui/gui_window_group.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/legacyui/gui_window_shop.h"
#include "client/legacyui/gui_window_shop_paint.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/gui_window_trade.h"
#include "client/legacyui/gui_window_train.h"
#include "client/world/starnet_items.h"

// Builds them into the registry's root and window manager; nothing without
// a registry. Run by build_hud, once per build.
void build_hud_windows();
