#include "client/legacyui/hud_state.h"

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"

namespace {

void traceState(const char* name)
{
    if (Hud::trace)
        Hud::trace(name);
}

} // namespace

void draw_window_manager(float seconds)
{
    traceState("window_manager");
    if (widgetRegistry != nullptr && widgetRegistry->windowManager != nullptr)
        widgetRegistry->windowManager->draw(seconds, 0, 0);
}
