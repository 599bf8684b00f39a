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

void draw_windows_on_top(float seconds)
{
    if (widgetRegistry != nullptr && widgetRegistry->windowManager != nullptr)
        widgetRegistry->windowManager->drawOnTop(seconds);
}

bool window_on_top_at(int x, int y)
{
    return widgetRegistry != nullptr && widgetRegistry->windowManager != nullptr
           && widgetRegistry->windowManager->onTopAt(x, y);
}

bool window_button_at(int x, int y)
{
    return widgetRegistry != nullptr && widgetRegistry->windowManager != nullptr
           && widgetRegistry->windowManager->buttonAt(x, y);
}
