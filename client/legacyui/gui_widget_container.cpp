/*
 * Owns a list of child widgets and passes drawing, events and updates down in list order, adding
 * its own position so that child coordinates are relative to it. Ownership rests on two fields of
 * the child: adopt sets isChild and parent together, and removeChild checks both before deleting.
 * While hidden, the container passes nothing down.
 */
#include "client/legacyui/gui_widget_container.h"

#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/runtime/fatal_error.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace CVClient {

GuiWidgetContainer::GuiWidgetContainer(int x, int y, GuiWidgetContainer* parent) : GuiWidget(x, y, parent)
{
    type = T_WIDGET_CONTAINER;
}

GuiWidgetContainer::GuiWidgetContainer(int x, int y) : GuiWidget(x, y) { type = T_WIDGET_CONTAINER; }

GuiWidgetContainer::GuiWidgetContainer() : GuiWidgetContainer(0, 0) {}

GuiWidgetContainer::~GuiWidgetContainer()
{
    for (GuiWidget*& child : childList) {
        if (!child)
            continue;
        delete_widget(child);
        // Cleared at once, so a walk over the list during the remaining deletions skips this
        // entry.
        child = nullptr;
    }
}

void GuiWidgetContainer::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    for (GuiWidget* child : childList)
        if (child)
            child->draw(elapsed, parentX + x, parentY + y);
}

void GuiWidgetContainer::handleEvent(sf::Event event)
{
    if (!visible)
        return;
    bool textInputServed = false;
    for (GuiWidget* child : childList) {
        if (!child)
            continue;
        if (child->type == T_WIDGET_INPUTTEXT || child->type == T_WIDGET_INPUTPASSWORD) {
            auto* input = dynamic_cast<GuiWidgetInputText*>(child);
            // An inactive input is passed over without using up the turn, so an active one later
            // in the list still gets the event.
            if (textInputServed || !input || !input->active)
                continue;
            textInputServed = true;
        }
        child->handleEvent(event);
    }
}

void GuiWidgetContainer::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    int right = 0;
    int bottom = 0;
    for (GuiWidget* child : childList) {
        if (!child)
            continue;
        if (child->visible && autoSize) {
            // Leaves a child with a negative size out of the measurement; the continue skips its
            // update too.
            if (child->w < 0 || child->h < 0)
                continue;
            // Measured before the child's own update, so a size changed there counts from the next
            // pass. Children at x 0 with w 50 and x 60 with w 30 give 90.
            right = std::max(right, child->x + child->w);
            bottom = std::max(bottom, child->y + child->h);
        }
        child->update(elapsed, mouse, parentX + x, parentY + y);
    }
    if (autoSize) {
        // Hidden children do not count, so the container can shrink, down to 0 x 0 when none is
        // visible.
        w = right;
        h = bottom;
    }
}

bool GuiWidgetContainer::adopt(GuiWidget* widget)
{
    if (!widget)
        return false;
    if (widget->isChild) {
        CVAClient::fatalError("Element already assigned as a child, double delete immanent",
                              "gui\\widget\\GuiWidgetContainer", false);
        return false;
    }
    childList.push_back(widget);
    widget->parent = this;
    widget->isChild = true;
    return true;
}

void GuiWidgetContainer::addChild(GuiWidget* widget) { adopt(widget); }

void GuiWidgetContainer::addChildWithTooltip(GuiWidget* widget, std::string text)
{
    // Marked as a child like addChild's widgets: left unmarked, a second
    // container could take the same widget and both would delete it (a
    // double free when the tree is torn down).
    if (!adopt(widget))
        return;
    widget->setTooltipText(std::move(text));
    widget->setTooltipDelay(50);
}

void GuiWidgetContainer::removeChild(GuiWidget* widget)
{
    // A widget another container owns is not deleted from here: that
    // container would keep the freed pointer, draw through it and delete it
    // a second time.
    if (widget && widget->isChild && widget->parent != this) {
        std::printf("WARNING removeChild: widget belongs to another container!\n");
        std::fflush(stdout);
        return;
    }
    // Taken out before the delete, so the list does not keep a freed pointer. A widget that no
    // container owns is deleted as well.
    childList.erase(std::remove(childList.begin(), childList.end(), widget), childList.end());
    // The destructor also makes the registry forget the widget.
    delete widget;
}

// Entries pushed directly into this list bypass adopt and get neither parent nor isChild, yet the
// destructor still deletes them.
std::vector<GuiWidget*>& GuiWidgetContainer::children() { return childList; }

void GuiWidgetContainer::setAutoSize(bool) { autoSize = true; }

} // namespace CVClient
