#pragma once
// Whether the X display named by DISPLAY can be opened now. The first
// successful check of a display keeps its connection open, so that the
// server does not reset between the check and the caller's window. Kept apart
// because the X headers define macros (None, Status, Bool) that clash with
// ordinary names.

namespace platform {

bool canOpenX11Display();

// The refresh rate in Hz of the screen the display names by default, as the
// RandR extension reports it; 0 when it is unknown (no display, no RandR,
// or a screen that states no rate).
unsigned desktopRefreshRate();

// What the process does when its connection to an X server breaks (the
// server ended, the session closed, a forwarded connection dropped): the
// handler is called with the display's name on the thread whose X call met
// the break, and must end the process. Xlib's own answer calls exit(), which
// runs every exit handler while other threads still run; a handler that
// returns ends the process with code 1 at once. Null gives Xlib's answer back.
using DisplayLostHandler = void (*)(const char* displayName);
void setDisplayLostHandler(DisplayLostHandler handler);

} // namespace platform
