#pragma once
// Whether the X display named by DISPLAY can be opened now. Kept apart
// because the X headers define macros (None, Status, Bool) that clash with
// ordinary names.

namespace platform {

bool canOpenX11Display();

} // namespace platform
