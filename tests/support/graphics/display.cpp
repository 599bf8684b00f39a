#include "support/graphics/display.h"

#include "platform/x11_display.h"

namespace testsupport {

bool holdDisplay()
{
    // The display check keeps its first connection open for the process.
    return platform::canOpenX11Display();
}

} // namespace testsupport
