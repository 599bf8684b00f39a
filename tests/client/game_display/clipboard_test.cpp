/*
 * Round-trips text through the client's clipboard on a live X display, then lets a second X
 * connection take over the selection to see that the client reads an empty text instead of its own
 * stale one. Both tests skip when no display can be opened.
 */
#include "client/environment.h"

#include "platform/x11_display.h"

#include <gtest/gtest.h>

// Last: the X headers define macros such as None.
#include <X11/Xlib.h>

TEST(ClipboardOnADisplay, TextComesBackByteForByteUpToItsFirstNul)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    struct Row {
        // A std::string, not a C string, because the third row has to carry three bytes with a NUL
        // in the middle.
        std::string set;
        std::string expected;
    };
    const Row rows[] = {
        {"abc", "abc"},
        {"caf\xE9", "caf\xE9"},
        {std::string("a\0b", 3), "a"},
        {std::string(1 << 20, 'x'), std::string(1 << 20, 'x')},
    };
    for (const Row& row : rows) {
        CVAClient::setClipboardText(row.set);
        EXPECT_EQ(CVAClient::getClipboardText(), row.expected) << row.expected.substr(0, 10);
    }
}

TEST(ClipboardOnADisplay, SelectionOfAnotherClientWithoutTextGivesNothing)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    CVAClient::setClipboardText("ours");
    // Another client takes the clipboard and never offers any text.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False), window, CurrentTime);
    // Waits until the server has handled the ownership request; otherwise the read below could
    // still find the client owning the selection.
    XSync(other, False);
    EXPECT_EQ(CVAClient::getClipboardText(), "");
    XDestroyWindow(other, window);
    XCloseDisplay(other);
}
