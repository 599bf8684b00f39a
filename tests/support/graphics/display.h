#pragma once
// Whether the drawing tests can use an X display, keeping one connection to
// it open for the rest of the process once it can. A server such as Xvfb
// resets when its last client leaves, and a connection made while it resets
// fails (the graphics library then ends the process); the held connection
// keeps the server from resetting between one check and the next window.

namespace testsupport {

bool holdDisplay();

} // namespace testsupport
