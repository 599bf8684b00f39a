#pragma once
// Whether the Print Screen key is held now, read from the X server's keymap
// of the batch (input_state.h; the graphics library has no key code for it).
// False without a display. Kept apart because the X headers define macros
// that clash with ordinary names. Main thread only.

namespace platform {

bool isPrintScreenDown();

} // namespace platform
