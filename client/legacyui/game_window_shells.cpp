#include "client/legacyui/game_window_shells.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/window_buttons.h"

namespace CVClient {

}

GuiWindowMap::GuiWindowMap(std::unordered_map<std::string, SpriteSheet*> tileSheets)
    : GuiWidgetContainer(0, 0), sheets(std::move(tileSheets))
{
    type = T_WINDOW_MAP;
}


} // namespace CVClient
