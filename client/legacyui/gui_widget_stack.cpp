#include "client/legacyui/gui_widget_stack.h"

#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet_ships.h"

#include <algorithm>
#include <utility>

namespace CVClient {

namespace {

// The player's ship's state bit of a cloaked ship.
constexpr int cloakedBit = 0x2;
// The list sits this much lower while the ship is cloaked.
constexpr int cloakedShift = 40;

void raiseCloakTooltip(const GuiMouseState& mouse)
{
    if (!tooltipTarget || !(8 < mouse.x && mouse.x < 35 && 8 < mouse.y && mouse.y < 35))
        return;
    tooltipTarget->visible = true;
    placeTooltipTarget(0, 0, 35, 35);
    tooltipTarget->setTooltipText("Your ship is currently cloaked");
}

} // namespace

GuiWidgetStack::GuiWidgetStack(int x, int y, int xSpacing, int ySpacing, int wrapLimit, int wrapStep, int wrapMode,
                               GuiWidget* parent)
    : GuiWidget(x, y, parent), wrapMode(wrapMode), wrapLimit(wrapLimit), wrapStep(wrapStep), xSpacing(xSpacing),
      ySpacing(ySpacing)
{
    type = T_WIDGET_STACK;
}

GuiWidgetStack::GuiWidgetStack(int x, int y, int, int, int wrapLimit, int wrapStep, GuiWidget* parent)
    : GuiWidgetStack(x, y, 0, 8, wrapLimit, wrapStep, 1, parent)
{
}

GuiWidgetStack::GuiWidgetStack(int x, int, int, int, int) : GuiWidgetStack(x, 0, 0, 3, 0, 0, 0, nullptr) {}

GuiWidgetStack::~GuiWidgetStack()
{
    // Each child leaves the list before it goes, so nothing sees a freed one.
    while (!children.empty()) {
        GuiWidget* child = children.back();
        children.pop_back();
        if (child)
            delete_widget(child);
    }
}

// Taken like a container's child: marked, and refused as a container
// refuses it when another owner has it already. Appending it unmarked would
// give one widget two owners, and both would delete it (a double free).
bool GuiWidgetStack::adopt(GuiWidget* widget)
{
    if (!widget)
        return false;
    if (widget->isChild) {
        CVAClient::fatalError("Element already assigned as a child, double delete immanent",
                              "gui\\widget\\GuiWidgetStack", false);
        return false;
    }
    children.push_back(widget);
    widget->parent = this;
    widget->isChild = true;
    return true;
}

void GuiWidgetStack::addChild(GuiWidget* widget) { adopt(widget); }

void GuiWidgetStack::addChildWithTooltip(GuiWidget* widget, std::string text)
{
    if (!adopt(widget))
        return;
    widget->setTooltipText(std::move(text));
    widget->setTooltipDelay(50);
}

void GuiWidgetStack::releaseChild(GuiWidget* widget)
{
    children.erase(std::remove(children.begin(), children.end(), widget), children.end());
}

void GuiWidgetStack::setVisible(bool on)
{
    visible = on;
    for (GuiWidget* child : children)
        if (child)
            child->setVisible(on);
}

template <class Step>
void GuiWidgetStack::layout(int cx, int cy, int parentX, int parentY, Step step)
{
    const int left = parentX + x;
    const int top = parentY + y;
    rowCount = 1;
    // By index against the live size: a child's callback may change the list.
    for (std::size_t i = 0; i < children.size(); ++i) {
        GuiWidget* child = children[i];
        if (!child || !child->visible)
            continue;
        step(child, cx, cy);
        if (i >= children.size() || children[i] != child)
            continue;
        if (ySpacing != 0)
            cy += child->h + ySpacing;
        if (xSpacing != 0)
            cx += child->w + xSpacing;
        if (wrapMode == 1 && cy > top + wrapLimit) {
            cy = top;
            cx = left + wrapStep;
        } else if (wrapMode == 2 && cx > left + wrapLimit) {
            cx = left;
            cy = top + wrapStep * rowCount;
            ++rowCount;
        }
    }
}

void GuiWidgetStack::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    layout(parentX + x, parentY + y, parentX, parentY,
           [elapsed](GuiWidget* child, int atX, int atY) { child->draw(elapsed, atX, atY); });
}

void GuiWidgetStack::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    int cy = parentY + y;
    if (ships[1].state & cloakedBit) {
        if (mouse)
            raiseCloakTooltip(*mouse);
        cy += cloakedShift;
    }
    layout(parentX + x, cy, parentX, parentY,
           [elapsed, mouse](GuiWidget* child, int atX, int atY) { child->update(elapsed, mouse, atX, atY); });
}

} // namespace CVClient
