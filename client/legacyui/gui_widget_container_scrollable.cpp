/*
 * Keeps a column of rows and shows the part that the scroll offset selects. Adding a row places it
 * by the running content height, and that height in turn limits the offset. Both draw and update
 * set each row's visible flag from the same band test, so a flag set on a row from outside does
 * not last. Sums are made in 64 bits and clamped, so extreme sizes or offsets cannot overflow an
 * int.
 */
#include "client/legacyui/gui_widget_container_scrollable.h"

#include "client/legacyui/gui_widget_registry.h"

#include <algorithm>
#include <climits>

namespace CVClient {

namespace {

constexpr int pixelsPerWheelUnit = 5;

int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

} // namespace

GuiWidgetContainerScrollable::GuiWidgetContainerScrollable(int x, int width) : GuiWidgetContainer(x, 25)
{
    type = T_WIDGET_CONTAINERSCROLLABLE;
    w = width;
    h = 100;
}

// Two rows of 20 pixels give 4 + 40 - 100 = -56, so a short list has a negative largest offset.
long long GuiWidgetContainerScrollable::maxOffset() const
{
    return static_cast<long long>(bottomMargin) + contentHeight - viewHeight;
}

// Only the row's top edge counts: at offset 30 a row with y 30 to 129 is in the band, whatever its
// height.
bool GuiWidgetContainerScrollable::inBand(const GuiWidget* child) const
{
    const long long top = scrollOffset;
    return top <= child->y && child->y < top + viewHeight;
}

void GuiWidgetContainerScrollable::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = clampToInt(static_cast<long long>(parentY) + y - scrollOffset);
    for (GuiWidget* child : childList) {
        if (!child)
            continue;
        child->visible = inBand(child);
        if (child->visible)
            child->draw(elapsed, ax, ay);
    }
}

void GuiWidgetContainerScrollable::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !mouse)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    const bool over = ax <= mouse->x && mouse->x <= ax + w && ay <= mouse->y && mouse->y <= ay + h;
    // Only the mouse over the list scrolls it; its rows are updated either
    // way, so that a row the mouse has left loses its highlight.
    if (over) {
        const long long largest = maxOffset();
        // An offset out of range uses up this update: it snaps to the largest offset and the wheel
        // is not read.
        if (scrollOffset > largest || scrollOffset < 0) {
            scrollOffset = clampToInt(largest);
        } else {
            // The limit here is the content height, not the largest offset. With 200 pixels of
            // rows the largest is 104: at 103, a wheel value of -1 gives 108, which is accepted,
            // and the next update with the mouse over the list pulls it back to 104.
            const long long candidate =
                static_cast<long long>(scrollOffset) - pixelsPerWheelUnit * static_cast<long long>(mouse->wheel);
            if (candidate >= 0 && candidate < contentHeight)
                scrollOffset = static_cast<int>(candidate);
        }
    }
    const int rowsY = clampToInt(static_cast<long long>(ay) - scrollOffset);
    for (GuiWidget* child : childList) {
        if (!child)
            continue;
        child->visible = inBand(child);
        if (child->visible)
            child->update(elapsed, mouse, ax, rowsY);
    }
}

void GuiWidgetContainerScrollable::stack(GuiWidget* widget)
{
    if (stackChildren != 1)
        return;
    // The height is added before the row is placed, so two rows of 20 pixels with y 0 land at 20
    // and 40.
    contentHeight = clampToInt(static_cast<long long>(contentHeight) + widget->h);
    widget->y = clampToInt(static_cast<long long>(widget->y) + contentHeight);
}

void GuiWidgetContainerScrollable::addChild(GuiWidget* widget)
{
    // An owned widget only meets the fatal error; the stack stays as it is.
    if (widget && !widget->isChild && stackChildren == 1) {
        stack(widget);
        widget->visible = inBand(widget);
    }
    GuiWidgetContainer::addChild(widget);
}

void GuiWidgetContainerScrollable::addRow(GuiWidgetAction* row)
{
    if (!row)
        return;
    if (!row->isChild) {
        // The callback is handed over at this moment, so it must be set before the rows are added;
        // a later change does not reach them.
        if (rowCallback)
            row->setOnSelect(rowCallback);
        stack(row);
    }
    GuiWidgetContainer::addChild(row);
}

void GuiWidgetContainerScrollable::scrollBy(int delta)
{
    long long offset = static_cast<long long>(scrollOffset) + delta;
    offset = std::max<long long>(offset, 0);
    // The upper limit is applied last, so that a short list ends at its negative offset and not at
    // 0.
    offset = std::min(offset, maxOffset());
    scrollOffset = clampToInt(offset);
}

void GuiWidgetContainerScrollable::clearChildren()
{
    // The scroll offset is kept; the range checks correct it later.
    contentHeight = 0;
    for (GuiWidget* child : childList)
        delete_widget(child);
    childList.clear();
}

void GuiWidgetContainerScrollable::setRowCallback() { rowCallback = actionRowCallback; }

} // namespace CVClient
