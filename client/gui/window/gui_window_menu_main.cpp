#include "client/gui/window/gui_window_menu_main.h"

#include "trellum/format.h"

#include <cstdarg>

namespace CVAClient {

void GuiWindowMenuMain::setFooter(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    footer_ = Trellum::formatV(format, args);
    va_end(args);
}

} // namespace CVAClient
