#include "client/legacyui/hud_state.h"

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"

namespace {

void trace(const char* name)
{
    if (Hud::trace)
        Hud::trace(name);
}

} // namespace

void draw_captain_panel() { trace("captain_panel"); }
void draw_captain_buttons(std::int32_t, bool groupButtons)
{
    trace(groupButtons ? "captain_buttons_group" : "captain_buttons");
}
void draw_target_marker() { trace("target_marker"); }
void draw_second_target_marker() { trace("second_target_marker"); }
void draw_navigation_marker() { trace("navigation_marker"); }
void draw_group_markers() { trace("group_markers"); }

void draw_window_manager(float seconds)
{
    trace("window_manager");
    if (widgetRegistry != nullptr && widgetRegistry->windowManager != nullptr)
        widgetRegistry->windowManager->draw(seconds, 0, 0);
}
