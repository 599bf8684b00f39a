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

} // namespace platform
