#pragma once
// Whether the drawing tests can use an X display. The check keeps one
// connection to it open for the rest of the process: a server such as Xvfb
// resets when its last client leaves, and a connection made while it resets
// fails (the graphics library then ends the process).

namespace testsupport {

bool holdDisplay();

} // namespace testsupport
