#include "support/graphics/display.h"

#include "platform/x11_display.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>

namespace testsupport {

bool holdDisplay()
{
    static Display* held = nullptr;
    if (held != nullptr)
        return true;
    if (!platform::canOpenX11Display())
        return false;
    // The check's own connection may just have reset the server: try again
    // for up to two seconds.
    for (int attempt = 0; attempt < 100 && held == nullptr; ++attempt) {
        held = XOpenDisplay(nullptr);
        if (held == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return held != nullptr;
}

} // namespace testsupport
