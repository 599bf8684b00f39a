#include "client/legacyui/gui_widget_image.h"

#include "client/config/settings_schema.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_controls.h"

namespace CVClient {

namespace {
// The portraits are pictures 0 .. 19; 20 is the unknown face.
constexpr int portraitCount = 20;
} // namespace

int portraitIndexFor(int n) { return n >= 1 && n <= portraitCount ? n - 1 : portraitCount; }

GuiWidgetImageWatch::GuiWidgetImageWatch(int x, int y, int w, int h, SpriteSheet* sheet, int frame, bool,
                                         GuiWidget* parent, int* watched)
    : GuiWidget(x, y, parent), sheet(sheet), frame(frame), watched(watched)
{
    type = T_WIDGET_IMAGEWATCH;
    this->w = w;
    this->h = h;
}

GuiWidgetImageWatch::GuiWidgetImageWatch() : GuiWidgetImageWatch(52, 40, 0, 0, nullptr, 1, false, nullptr, nullptr)
{
    watched = &Hud::portrait_number;
}

void GuiWidgetImageWatch::draw(float, int, int) {}

void GuiWidgetImageWatch::refresh()
{
    if (watched && portraitMode)
        frame = portraitIndexFor(*watched);
    else if (watched)
        frame = *watched;
}

void GuiWidgetImageWatch::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    refresh();
    if (!mouse || !onClick)
        return;
    const int clickCode = CVAClient::Settings::client::guiOnButtonRelease.get() ? 2 : 1;
    if (mouse->leftEvent != clickCode ||
        !GuiWindowManager::isInside(mouse->x, mouse->y, parentX + x, parentY + y, w, h))
        return;
    mouse->leftEvent = 0;
    onClick(clickValue);
}

GuiWidgetIconBar::GuiWidgetIconBar(int kind, int* maximum, int* current, sf::Color barColor)
    : GuiWidget(12, 0), kind(kind), maximum(maximum), current(current), barColor(barColor)
{
    type = T_WIDGET_ICONBAR;
    w = 47;
    h = 8;
}

void GuiWidgetIconBar::draw(float, int, int) {}
void GuiWidgetIconBar::update(float, GuiMouseState*, int, int) {}

GuiWidgetDrawShip::GuiWidgetDrawShip(int x, int y) : GuiWidget(x, y) { type = T_WIDGET_DRAWSHIP; }

void GuiWidgetDrawShip::draw(float, int, int) {}
void GuiWidgetDrawShip::update(float, GuiMouseState*, int, int) {}

} // namespace CVClient
