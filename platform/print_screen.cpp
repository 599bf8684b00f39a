/*
 * Asks the input state whether the XK_Print key is held.
 */
#include "platform/print_screen.h"

#include "platform/input_state.h"

#include <X11/keysym.h>

namespace platform {

bool isPrintScreenDown() { return isKeySymbolHeld(XK_Print); }

} // namespace platform
