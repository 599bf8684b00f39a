#include "platform/x11_display.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace platform {

bool canOpenX11Display()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace platform
