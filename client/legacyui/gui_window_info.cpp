#include "client/legacyui/gui_window_info.h"

#include "client/asset/graphic_slots.h"

namespace CVClient {

GuiWindowInfo::GuiWindowInfo(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 350, 200, 350, 282, 3, false, manager, nullptr)
{
    type = T_WINDOW_INFO;
    center = true;
}

} // namespace CVClient
