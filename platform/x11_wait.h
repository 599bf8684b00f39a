#pragma once
// A wait on the process's connections to X servers, for loops that rest
// between window events: the graphics library offers a blocking wait for an
// event but none with a time-out.

namespace platform {

// Waits until one of the process's X connections has bytes to read, at most
// `milliseconds`. 1 when one has, 0 when the time passed, -1 when the process
// has no X connection (the caller then waits its own way). Data to read need
// not be an event of the caller's window: the caller looks, and waits again.
int waitForX11Input(int milliseconds);

} // namespace platform
