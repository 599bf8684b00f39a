#pragma once
// Driving a program's window from a test through X: an X server of the
// test's own, finding a window by its title, reading its pixels, and
// clicks, keys, focus and close requests sent as a user would send them
// (through the XTest extension). No hook enters the program.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport::x {

// An Xvfb of the test's own (1280 x 1024 x 24, never resetting), so that no
// other test's window shares a title; stopped with the object, or with the
// thread that made it when the object is never destroyed. name() is "" when
// it could not start.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; }
    // Ends the server now, as a desktop session that ends: every client's
    // connection breaks. Nothing when it has ended already.
    void stop();

private:
    pid_t pid_ = -1;
    std::string name_;
};

// DISPLAY names that display while the object lives; the old value (or
// none) comes back with its end.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::string& name);
    ~DisplayVariable();
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// One connection to a display; every call is flushed. X errors are ignored
// (a window may vanish at any time).
class Connection {
public:
    explicit Connection(const std::string& displayName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool isOpen() const { return display_ != nullptr; }

    // The window of that title (and of that process, where windows name
    // theirs); 0 when there is none.
    unsigned long findWindow(const std::string& title, pid_t pid) const;
    // Width and height; 0 x 0 for a window that is gone.
    std::pair<int, int> size(unsigned long window) const;
    // The window's pixels, row by row, 4 bytes each (red, green, blue, 255);
    // empty when they cannot be read.
    std::vector<std::uint8_t> rgba(unsigned long window, int& width, int& height) const;
    // A left click at (x, y) of the window: pointer moved there, then a
    // press and a release.
    void click(unsigned long window, int x, int y) const;
    // The pointer moved to (x, y) of the window, no button touched.
    void moveTo(unsigned long window, int x, int y) const;
    // The left button pressed (true) or released (false) where the pointer is.
    void leftButton(bool down) const;
    // The same with the right button, and a right click at (x, y).
    void rightButton(bool down) const;
    void rightClick(unsigned long window, int x, int y) const;
    // A press and a release of the key of that X key symbol.
    void tapKey(unsigned long keySymbol) const;
    // A press of that key alone, held until releaseKey; and the release.
    void pressKey(unsigned long keySymbol) const;
    void releaseKey(unsigned long keySymbol) const;
    // A press, a release and a press again of that key, sent in one go and
    // left held until releaseKey; the server puts a few milliseconds between
    // them, so that each carries a time of its own, as a player's quick
    // double tap does.
    void doubleTapAndHold(unsigned long keySymbol) const;
    // A press and a release of that key, the press made by the server a few
    // milliseconds after what was sent before, so that it carries a time of
    // its own: the window library reads a release followed at once by a
    // press of the same key as a held key's repeat.
    void tapKeyApart(unsigned long keySymbol) const;
    // Returns once the server has made every event sent before.
    void sync() const;
    // Whether a click at (x, y) of the window reaches it: the window is
    // shown there and no other top-level window lies over that point. On a
    // display that other programs share, a window mapped or raised over it
    // takes the click.
    bool isOnTopAt(unsigned long window, int x, int y) const;
    // The server serves this connection alone from grabServer until
    // ungrabServer (or the connection's end): no other program maps, raises
    // or moves a window, or moves the pointer, in between, so what was
    // checked still holds for the events sent before the ungrab.
    void grabServer() const;
    void ungrabServer() const;
    // Raises the window and gives it the input focus.
    void focus(unsigned long window) const;
    // The window manager's close request (WM_DELETE_WINDOW).
    void requestClose(unsigned long window) const;
    // Resizes the window as a player's drag of its border would.
    void resize(unsigned long window, int width, int height) const;
    // Moves the window's top left corner to (x, y) of the screen.
    void move(unsigned long window, int x, int y) const;
    // Takes the window off the screen, as a desktop's minimise does (the
    // window loses the input focus and a button held on it is no longer
    // its), and puts it back.
    void unmap(unsigned long window) const;
    void map(unsigned long window) const;

private:
    void sendKey(unsigned long keySymbol, bool press) const;

    void* display_ = nullptr;
};

} // namespace testsupport::x
