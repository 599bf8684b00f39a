#include "client/legacyui/gui_window_text_long.h"

#include "client/asset/graphic_slots.h"

namespace CVClient {

GuiWindowTextLong::GuiWindowTextLong(std::string windowTitle, std::string text, int wrapWidth, int lineCount,
                                     GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 0, 0, wrapWidth + 12, lineCount * 12 + 38, 3, true, manager, parent),
      title(std::move(windowTitle)), ownText(std::move(text))
{
    type = T_WINDOW_TEXTLONG;
}

} // namespace CVClient
