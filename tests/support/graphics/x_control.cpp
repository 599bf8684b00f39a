/*
 * Starts a private Xvfb server and drives other programs' windows through Xlib and XTest.
 * PrivateDisplay forks the server and learns its display number through a pipe; a Connection
 * opened on that name turns a title into a window id with findWindow, and the other calls take
 * that id. No window state is kept here, so an id can go stale between two calls. Input calls
 * other than doubleTapAndHold only flush: the server may not have handled the events when they
 * return, and sync() waits until it has.
 */
#include "support/graphics/x_control.h"

#include <csignal>
#include <cstdlib>
#include <tuple>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: the X headers define macros such as None and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testsupport::x {
namespace {

// Xlib's default handler prints the error and exits the process, so one request on a vanished
// window would end the whole test run. Xlib ignores the returned value.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// The process id a window carries (_NET_WM_PID); 0 when it has none.
unsigned long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    // With True the atom is looked up but not created: 0 means no client of this server has ever
    // used the name, so no window can carry the property.
    if (pidAtom == 0)
        return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    // Asks for one 32-bit item. Xlib hands format 32 data back as an array of longs, also where a
    // long has 64 bits, hence the cast below. A property of another type gives a count of 0 and
    // leaves pid at 0.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr)
        XFree(data);
    return pid;
}

// Depth-first search below root, each window before its own children, ending at the first match.
// It has to descend because a window manager puts a program's window inside a frame. A window
// without a process id matches on its title alone; one with an id must also belong to pid.
Window findBelow(Display* display, Window root, const std::string& title, pid_t pid)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            const unsigned long owner = windowPid(display, children[i]);
            if (title == name && (owner == 0 || owner == static_cast<unsigned long>(pid)))
                found = children[i];
            XFree(name);
        }
        if (found == 0)
            found = findBelow(display, children[i], title, pid);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The window's ancestor that is a child of the root: the window itself
// without a window manager, its frame with one; 0 when it is gone.
Window topLevelOf(Display* display, Window window)
{
    // Climbs parent by parent. The root itself has no parent, so starting from it makes window 0
    // and ends the loop with 0.
    const Window root = DefaultRootWindow(display);
    while (window != 0) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

} // namespace

DisplayVariable::DisplayVariable(const std::string& name)
{
    // The old value is copied because setenv may invalidate the pointer getenv returned. had_
    // keeps a variable that was set but empty apart from one that was not set.
    if (const char* old = std::getenv("DISPLAY")) {
        had_ = true;
        old_ = old;
    }
    ::setenv("DISPLAY", name.c_str(), 1);
}

DisplayVariable::~DisplayVariable()
{
    if (had_)
        ::setenv("DISPLAY", old_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

PrivateDisplay::PrivateDisplay()
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    // Made before the fork: the child of a process with threads only execs.
    const std::string fd = std::to_string(ready[1]);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server ends with the thread that started it, also when that
        // process is killed or never destroys the object.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl took effect, its death signal will never come. The
        // changed parent id shows that case, and the child leaves instead of starting a server
        // nobody would stop.
        if (::getppid() != parent)
            ::_exit(127);
        ::close(ready[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // -noreset: a server that resets when its last client leaves can
        // refuse the next window for a moment.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes its display number once it takes connections; one that
    // says nothing for long counts as not started.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // Reads byte by byte until the newline, 15 seconds of silence, or end of file. The last comes
    // when the server exits early, and only because the parent closed its own copy of the write
    // end above. A failed fork leaves pid_ at -1 and skips the loop. Output "7" and a newline
    // gives the name ":7".
    while (pid_ > 0 && ::poll(&wait, 1, 15000) == 1) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(ready[0]);
    if (!number.empty())
        name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() { stop(); }

void PrivateDisplay::stop()
{
    // waitpid blocks until the server has gone and leaves no zombie. Setting pid_ to -1 makes a
    // second call, or the destructor after stop(), do nothing rather than signal a process id that
    // may have been reused.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

Connection::Connection(const std::string& displayName)
{
    // The handler belongs to the process, not to this connection: it also covers other X
    // connections in the test binary, and stays installed after this object ends.
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(displayName.c_str());
}

Connection::~Connection()
{
    if (display_ != nullptr)
        XCloseDisplay(asDisplay(display_));
}

unsigned long Connection::findWindow(const std::string& title, pid_t pid) const
{
    Display* display = asDisplay(display_);
    return display != nullptr ? findBelow(display, DefaultRootWindow(display), title, pid) : 0;
}

std::pair<int, int> Connection::size(unsigned long window) const
{
    XWindowAttributes attributes{};
    if (display_ == nullptr || XGetWindowAttributes(asDisplay(display_), window, &attributes) == 0)
        return {0, 0};
    return {attributes.width, attributes.height};
}

std::vector<std::uint8_t> Connection::rgba(unsigned long window, int& width, int& height) const
{
    std::vector<std::uint8_t> pixels;
    std::tie(width, height) = size(window);
    // Also covers a connection that is not open, since size() then gives 0 x 0; display_ is
    // therefore not null below.
    if (width <= 0 || height <= 0)
        return pixels;
    // The server refuses this for a window that is unmapped or partly off the screen, and the
    // result is then null. Windows lying over this one show up in the pixels.
    XImage* image = XGetImage(asDisplay(display_), window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        // A window that went away or changed size in between: no pixels, and
        // a size that says so, so that no caller reads past them.
        width = 0;
        height = 0;
        return pixels;
    }
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The fixed shifts fit a visual with 8 bits each for red, green and blue, red highest.
            // Pixel 0x336699 becomes 51, 102, 153, 255.
            pixels.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
            pixels.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
            pixels.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
            pixels.push_back(255);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void Connection::click(unsigned long window, int x, int y) const
{
    // XTest button events carry no position and act where the pointer is, so the move has to come
    // first.
    moveTo(window, x, y);
    leftButton(true);
    leftButton(false);
}

void Connection::moveTo(unsigned long window, int x, int y) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest wants root coordinates: (10, 20) in a window whose corner is at (100, 50) becomes
    // (110, 70).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XFlush(display);
}

void Connection::leftButton(bool down) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    // Button 1 is the left one in X's numbering, and 3, used by rightButton, the right one.
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

void Connection::rightButton(bool down) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    XTestFakeButtonEvent(display, 3, down ? True : False, CurrentTime);
    XFlush(display);
}

void Connection::rightClick(unsigned long window, int x, int y) const
{
    moveTo(window, x, y);
    rightButton(true);
    rightButton(false);
}

void Connection::tapKey(unsigned long keySymbol) const
{
    pressKey(keySymbol);
    releaseKey(keySymbol);
}

void Connection::pressKey(unsigned long keySymbol) const
{
    sendKey(keySymbol, true);
}

void Connection::releaseKey(unsigned long keySymbol) const
{
    sendKey(keySymbol, false);
}

void Connection::sendKey(unsigned long keySymbol, bool press) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    // Only the key itself is sent, no modifier: on a usual layout the symbols for "a" and "A" give
    // the same key code and so the same event.
    const KeyCode code = XKeysymToKeycode(display, keySymbol);
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XFlush(display);
}

void Connection::doubleTapAndHold(unsigned long keySymbol) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    const KeyCode code = XKeysymToKeycode(display, keySymbol);
    // The delay is the server's, before it makes each event: the three come
    // out with three times, and all of them are sent once the round trip
    // below comes back.
    constexpr unsigned long apart = 5;
    // If the first press comes at t, the release follows at about t + 5 ms and the second press at
    // t + 10 ms.
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, apart);
    XTestFakeKeyEvent(display, code, True, apart);
    XSync(display, False);
}

void Connection::tapKeyApart(unsigned long keySymbol) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    const KeyCode code = XKeysymToKeycode(display, keySymbol);
    constexpr unsigned long apart = 5;
    // The delay sits on the press: after an earlier release at t, this press comes at about t + 5
    // ms. The call returns without waiting for it.
    XTestFakeKeyEvent(display, code, True, apart);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void Connection::sync() const
{
    // False keeps events already queued for this connection instead of discarding them.
    if (Display* display = asDisplay(display_))
        XSync(display, False);
}

bool Connection::isOnTopAt(unsigned long window, int x, int y) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return false;
    // The root's child the point lies in is the top-most mapped one there.
    int rootX = 0, rootY = 0;
    Window atPoint = 0;
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &atPoint) == 0)
        return false;
    // Both sides are children of the root, so a framed window compares by its frame. With window 8
    // in frame 5, atPoint is 5 and matches; if window 9 covers the point, atPoint is 9 and the
    // answer is false. Over bare root atPoint is 0.
    return atPoint != 0 && atPoint == topLevelOf(display, window);
}

void Connection::grabServer() const
{
    if (Display* display = asDisplay(display_)) {
        XGrabServer(display);
        // Waits until the grab is in force; a merely buffered request would still let other
        // clients act. Do not wait for the tested program before ungrabServer, as its requests are
        // held until then.
        XSync(display, False);
    }
}

void Connection::ungrabServer() const
{
    if (Display* display = asDisplay(display_)) {
        XUngrabServer(display);
        XSync(display, False);
    }
}

void Connection::focus(unsigned long window) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    XRaiseWindow(display, window);
    // The server refuses focus for a window that is not viewable, and the error is ignored, so map
    // the window first. If it is hidden later, focus passes to its parent.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

void Connection::requestClose(unsigned long window) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. That program
    // decides what to do with the request, so the window may still exist after this returns.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void Connection::resize(unsigned long window, int width, int height) const
{
    Display* display = asDisplay(display_);
    // The sizes become unsigned below, where a negative one would turn into a huge number; X does
    // not accept 0 either.
    if (display == nullptr || width <= 0 || height <= 0)
        return;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

void Connection::move(unsigned long window, int x, int y) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    XMoveWindow(display, window, x, y);
    XFlush(display);
}

void Connection::unmap(unsigned long window) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    // The window is hidden, not destroyed: its id stays valid for map() and size() still answers,
    // but rgba() gives no pixels until it is shown again.
    XUnmapWindow(display, window);
    XFlush(display);
}

void Connection::map(unsigned long window) const
{
    Display* display = asDisplay(display_);
    if (display == nullptr)
        return;
    XMapWindow(display, window);
    XFlush(display);
}

} // namespace testsupport::x
