#pragma once
// The older interface's container: a widget that owns a list of children and
// passes drawing, events and updates down to them in list order, at its own
// absolute position. The base of every panel, of the registry's root, of the
// button group and of every legacy window.

#include "client/legacyui/gui_widget.h"

#include <string>
#include <vector>

namespace CVClient {

class GuiWidgetContainer : public GuiWidget {
public:
    GuiWidgetContainer(int x, int y, GuiWidgetContainer* parent);
    GuiWidgetContainer(int x, int y);
    // At (0, 0) without a parent.
    GuiWidgetContainer();
    // Deletes every child with delete_widget.
    ~GuiWidgetContainer() override;

    // Nothing while hidden; else every child at this container's position.
    void draw(float elapsed, int parentX, int parentY) override;
    // Nothing while hidden; else every child, except that of the text inputs
    // only the first active one gets the event.
    void handleEvent(sf::Event event) override;
    // Nothing while hidden; else every child, and with autoSize the size
    // grows to hold the visible children.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // addChild, then the tooltip text with a delay of 50.
    virtual void addChildWithTooltip(GuiWidget* widget, std::string text);
    // Takes ownership. A widget some container owns already is a fatal error
    // and is not added.
    virtual void addChild(GuiWidget* widget);
    // Takes every occurrence of the widget out of the list and deletes it; a
    // null widget only takes null entries out. A widget another container
    // owns is left alone with a warning.
    virtual void removeChild(GuiWidget* widget);
    // The child list itself, for callers that walk or fill it.
    virtual std::vector<GuiWidget*>& children();

    // Turns autoSize on, whatever the argument.
    void setAutoSize(bool on);

    // Owning; null entries are skipped everywhere.
    std::vector<GuiWidget*> childList;
    bool autoSize = false;

protected:
    // The ownership step of addChild: false (after the fatal error) for a
    // widget that is owned already, and for null.
    bool adopt(GuiWidget* widget);
};

} // namespace CVClient
