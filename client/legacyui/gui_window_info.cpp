#include "client/legacyui/gui_window_info.h"

#include "client/asset/graphic_slots.h"

namespace CVClient {

namespace {

bool inTable(int row, int column) { return row >= 0 && row < 12 && column >= 0 && column < 4; }

} // namespace

GuiWindowInfo::GuiWindowInfo(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 0, 0, 512, 256, 1, true, manager, parent)
{
    type = T_WINDOW_INFO;
}

GuiWindowInfo::GuiWindowInfo(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 350, 200, 350, 282, 3, false, manager, nullptr)
{
    type = T_WINDOW_INFO;
    center = true;
}

void GuiWindowInfo::setText(int row, int column, std::string text)
{
    if (inTable(row, column))
        texts[static_cast<std::size_t>(row * 4 + column)] = std::move(text);
}

void GuiWindowInfo::setHeadingLength(int column, int length)
{
    if (inTable(0, column))
        headingLengths[static_cast<std::size_t>(column)] = length;
}

void GuiWindowInfo::setColumnWidth(int column, int width)
{
    if (inTable(0, column))
        columnWidths[static_cast<std::size_t>(column)] = width;
}

} // namespace CVClient
