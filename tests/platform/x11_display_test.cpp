// The display check against an X server of the test's own that resets when
// its last client leaves, as one started without "-noreset" does.

#include "platform/x11_display.h"
#include "support/graphics/x_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using testsupport::x::DisplayVariable;

// A property on the root window lives only as long as the server does not
// reset: it tells whether the server reset in between.
void markRoot(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    const Atom mark = XInternAtom(display, "CORVESSA_TEST_MARK", False);
    const unsigned char value[] = "kept";
    XChangeProperty(display, DefaultRootWindow(display), mark, XA_STRING, 8, PropModeReplace, value, 4);
    XSync(display, False);
    XCloseDisplay(display);
}

bool rootStillMarked(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return false;
    const Atom mark = XInternAtom(display, "CORVESSA_TEST_MARK", True);
    bool found = false;
    if (mark != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), mark, 0, 4, False, XA_STRING, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr) {
            found = count == 4 && std::string(reinterpret_cast<char*>(data), 4) == "kept";
            XFree(data);
        }
    }
    XCloseDisplay(display);
    return found;
}

} // namespace

TEST(X11Display, NoDisplayNamedIsNoDisplay)
{
    DisplayVariable variable("");
    EXPECT_FALSE(platform::canOpenX11Display());
}

TEST(X11Display, TheCheckKeepsAServerThatResetsWhenItsLastClientLeavesFromResetting)
{
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    DisplayVariable variable(server.name());
    ASSERT_TRUE(platform::canOpenX11Display());
    ASSERT_TRUE(platform::canOpenX11Display()) << "a second check answers too";
    // Were the check's connection gone, this client would be the last to
    // leave and the server would reset and forget the mark.
    markRoot(server.name());
    EXPECT_TRUE(rootStillMarked(server.name()));
}
