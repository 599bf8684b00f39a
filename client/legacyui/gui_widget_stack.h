#pragma once
// A widget that owns a list of widgets and places them one after another,
// down or across, wrapping into a second column or into further rows. Its
// update also raises the cloak tooltip over the ship picture while the
// player's ship is cloaked, and runs the list 40 pixels lower then (the ship
// buff window draws its cloak picture above the list). It is not a
// container, but it is its children's parent.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <string>
#include <vector>

namespace CVClient {

class GuiWidgetStack : public GuiWidget {
public:
    GuiWidgetStack(int x, int y, int xSpacing, int ySpacing, int wrapLimit, int wrapStep, int wrapMode,
                   GuiWidget* parent);
    // Rows 8 pixels apart wrapping into a second column.
    GuiWidgetStack(int x, int y, int ignored1, int ignored2, int wrapLimit, int wrapStep, GuiWidget* parent);
    // At (x, 0) without a parent: rows 3 pixels apart, no wrapping.
    GuiWidgetStack(int x, int ignored1, int ignored2, int ignored3, int ignored4);
    // Deletes every child with delete_widget.
    ~GuiWidgetStack() override;

    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // The flag for the stack and every child.
    void setVisible(bool visible) override;

    // Appends the widget and becomes its parent and owner. A widget owned
    // already is a fatal error and is not added.
    virtual void addChildWithTooltip(GuiWidget* widget, std::string text);
    virtual void addChild(GuiWidget* widget);
    // Takes the widget out of the list without deleting it.
    void releaseChild(GuiWidget* widget);

    // 0 none, 1 into a second column, 2 into further rows.
    int wrapMode = 0;
    int wrapLimit = 0;
    int wrapStep = 0;
    int xSpacing = 0;
    int ySpacing = 0;
    int rowCount = 1;
    std::vector<GuiWidget*> children;

private:
    bool adopt(GuiWidget* widget);
    template <class Step>
    void layout(int cx, int cy, int parentX, int parentY, Step step);
};

} // namespace CVClient
