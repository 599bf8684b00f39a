#include "platform/print_screen.h"

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

// One connection for the process, opened on first use; none when no display
// could be opened then (a later call tries again).
Display* keymapDisplay()
{
    static Display* display = nullptr;
    if (display != nullptr)
        return display;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

bool isPrintScreenDown()
{
    Display* display = keymapDisplay();
    if (display == nullptr)
        return false;
    const KeyCode code = XKeysymToKeycode(display, XK_Print);
    if (code == 0)
        return false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u;
}

} // namespace platform
