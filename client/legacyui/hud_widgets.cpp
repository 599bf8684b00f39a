// The widgets the game screen reaches by name (their headers say what each
// will draw): they keep their values and draw nothing.
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_window_radar.h"

namespace CVClient {

GuiWindowRadar::GuiWindowRadar() : GuiWidget(0, 0) { type = T_WINDOW_RADAR; }

GuiWindowRadar::GuiWindowRadar(GuiWidgetContainer* parent) : GuiWidget(296, 5, parent)
{
    type = T_WINDOW_RADAR;
    w = 128;
    h = 128;
}
void GuiWindowRadar::draw(float, int, int) {}
void GuiWindowRadar::update(float, GuiMouseState*, int, int) {}

} // namespace CVClient
