/*
 * Draws a captioned frame around a group of child widgets. The frame and caption are painted first
 * and the children go on top through the base container, which gets the parent's offset unchanged,
 * not the frame's corner.
 */
#include "client/legacyui/gui_widget_container_fieldset.h"

#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "trellum/ini.h"

#include <utility>

namespace CVClient {

GuiWidgetContainerFieldset::GuiWidgetContainerFieldset(int x, int y, int width, int height, std::string caption,
                                                       GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent), name(std::move(caption))
{
    type = T_WIDGET_CONTAINERFIELDSET;
    w = width;
    h = height;
}

void GuiWidgetContainerFieldset::draw(float elapsed, int parentX, int parentY)
{
    const int ax = parentX + x;
    const int ay = parentY + y;
    drawBox(ax, ay, w, h, false, colorGrey);
    // The box covers the outline from 7 pixels above the top edge to 5 below, so it must come
    // after the outline and before the text.
    drawBox(ax + 5, ay - 7, text_width(name) + 2, 12, true, colorCharcoal);
    draw_text(ax + 7, ay - 5, colorGreen, false, name);
    GuiWidgetContainer::draw(elapsed, parentX, parentY);
}

void GuiWidgetContainerFieldset::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    hoverTooltip(mouse, parentX, parentY);
    GuiWidgetContainer::update(elapsed, mouse, parentX, parentY);
}

void GuiWidgetContainerFieldset::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    // The present caption is passed as the fallback for a section without the key.
    name = ini.getString(section, "name", name);
}

} // namespace CVClient
