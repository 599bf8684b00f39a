#pragma once
// The older game windows the HUD's window set builds and its buttons act on,
// each in its own header; this one names them all for the window set and
// its callers.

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
