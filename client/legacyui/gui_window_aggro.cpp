#include "client/legacyui/gui_window_aggro.h"

#include "client/asset/graphic_slots.h"

namespace CVClient {

GuiWindowAggro::GuiWindowAggro(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 85, 15, 300, 150, 0, true, manager, nullptr)
{
    type = T_WINDOW_AGGRO;
    center = false;
}

void GuiWindowAggro::setTitle(const std::string& title) { title_ = title; }

void GuiWindowAggro::clear()
{
    rowCount_ = 0;
    title_.clear();
}

} // namespace CVClient
