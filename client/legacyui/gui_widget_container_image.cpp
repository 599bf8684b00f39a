/*
 * Draws containers that have a picture behind their children, and moves the animated kind one step
 * per update. Calling start() sets the state to moving, and update() then shifts the position
 * until both axes reach the target. Progress depends on the number of updates, since the elapsed
 * time is not used for the move.
 */
#include "client/legacyui/gui_widget_container_image.h"

#include "client/asset/sprite_sheet.h"

namespace CVClient {

GuiWidgetContainerImage::GuiWidgetContainerImage(int x, int y, SpriteSheet* picture, GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent), sheet(picture)
{
}

GuiWidgetContainerImage::GuiWidgetContainerImage(int x, int y, int height, int width, SpriteSheet* picture,
                                                 GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent), sheet(picture)
{
    type = T_WIDGET_CONTAINERIMAGE;
    w = width;
    h = height;
}

void GuiWidgetContainerImage::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    if (sheet)
        sheet->draw(parentX + x, parentY + y, frame);
    GuiWidgetContainer::draw(elapsed, parentX, parentY);
}

// Steps are whole pixels with the remainder dropped: going from 0 to 100 in 8 steps gives 12 a
// step.
GuiWidgetContainerImageAnimate::GuiWidgetContainerImageAnimate(SpriteSheet* picture, int x, int y, int steps,
                                                               int toX, int toY, GuiWidgetContainer* parent)
    : GuiWidgetContainerImage(x, y, picture, parent), startX(x), startY(y), targetX(toX), targetY(toY),
      stepX(steps == 0 ? 0 : (toX - x) / steps), stepY(steps == 0 ? 0 : (toY - y) / steps)
{
    // No steps, no move: dividing by zero steps would end the client.
    type = T_WIDGET_CONTAINERIMAGEANIMATE;
}

GuiWidgetContainerImageAnimate::GuiWidgetContainerImageAnimate(SpriteSheet* picture, int x, int y,
                                                               GuiWidgetContainer* parent)
    : GuiWidgetContainerImage(x, y, picture, parent), startX(x), startY(y)
{
    type = T_WIDGET_CONTAINERIMAGEANIMATE;
}

void GuiWidgetContainerImageAnimate::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (state == 1) {
        if (x < targetX)
            x += mode == 2 ? -stepX : stepX;
        if (y < targetY)
            y += mode == 2 ? -stepY : stepY;
        // An axis that has reached its target waits here for the other one; the state becomes 2
        // only when both are there.
        if (x >= targetX && y >= targetY) {
            mode = 1;
            state = 2;
        }
    }
    GuiWidgetContainer::update(elapsed, mouse, parentX, parentY);
}

void GuiWidgetContainerImageAnimate::start()
{
    // The old state must be read before it is overwritten: idle gives mode 0, arrived gives mode
    // 2.
    mode = state;
    state = 1;
}

} // namespace CVClient
