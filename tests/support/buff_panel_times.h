#pragma once
// The remaining times a buff panel shows, in icon order (blank icons left
// out). Header only, for binaries that link the client library.

#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_window_ship_bufs.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<std::int32_t> shownBuffTimes(const CVClient::GuiWindowShipBufs& panel)
{
    std::vector<std::int32_t> times;
    for (const CVClient::GuiWidgetBuf* icon : panel.buffIcons)
        if (icon->buff != nullptr)
            times.push_back(icon->buff->time);
    return times;
}

} // namespace testsupport
