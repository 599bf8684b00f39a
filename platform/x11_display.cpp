#include "platform/x11_display.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {

namespace {

// The first connection that answered for each display name stays open for
// the life of the process. An X server started without "-noreset" resets
// when its last client leaves: were the probe the only client and closed
// here, the window the caller opens next could meet a server in the middle
// of its reset and fail. A kept connection is never used again, and never
// closed, since closing one whose server is gone would end the process in
// Xlib's error handler. The table itself is never destroyed either, so that
// the connections stay reachable while the process ends.
std::mutex keptLock;
std::map<std::string, Display*>& keptDisplays()
{
    static auto* const displays = new std::map<std::string, Display*>();
    return *displays;
}

std::atomic<DisplayLostHandler> lostHandler{nullptr};
std::atomic<bool> displayLost{false};

int onDisplayLost(Display* display)
{
    // A second break met while the first is answered ends at once.
    if (displayLost.exchange(true))
        std::_Exit(1);
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    if (const DisplayLostHandler handler = lostHandler.load())
        handler(name != nullptr ? name : "");
    std::_Exit(1);
}

} // namespace

void setDisplayLostHandler(DisplayLostHandler handler)
{
    lostHandler.store(handler);
    XSetIOErrorHandler(handler != nullptr ? onDisplayLost : nullptr);
}

bool canOpenX11Display()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const std::lock_guard<std::mutex> guard(keptLock);
    if (keptDisplays().emplace(name, display).second)
        return true;
    XCloseDisplay(display);
    return true;
}

unsigned desktopRefreshRate()
{
    if (!canOpenX11Display())
        return 0;
    // A connection of its own, closed again: the kept one above still holds
    // the server.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    unsigned rate = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display))) {
            const short current = XRRConfigCurrentRate(config);
            rate = current > 0 ? static_cast<unsigned>(current) : 0;
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(display);
    return rate;
}

} // namespace platform
