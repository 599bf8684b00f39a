#pragma once
// A vertically scrolled list ("skills_list", "action_list"): rows stacked
// one below the other, of which those in the visible band are shown,
// scrolled 5 pixels per wheel unit while the mouse is over the list. A list
// shorter than the view ends at the view's bottom.

#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_container.h"

namespace CVClient {

class GuiWidgetContainerScrollable : public GuiWidgetContainer {
public:
    // At (x, 25), w x 100, without a parent.
    GuiWidgetContainerScrollable(int x, int w);

    // Nothing while hidden; the rows in the band, moved up by the offset.
    void draw(float elapsed, int parentX, int parentY) override;
    // Nothing while hidden or unless the mouse is over the list: the offset
    // is pulled back into range or follows the wheel, then the rows in the
    // band update.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;
    // Stacks the child below the rows, then takes ownership.
    void addChild(GuiWidget* widget) override;

    // Hands the row the list's row callback, stacks it and takes ownership;
    // its visibility waits for the next update.
    void addRow(GuiWidgetAction* row);
    // Moves the offset, then keeps it within 0 .. the largest offset (which
    // is negative for a list shorter than the view).
    void scrollBy(int delta);
    void setBottomMargin(int n) { bottomMargin = n; }
    // Deletes every row and starts the stack again.
    void clearChildren();
    // The HUD's action-row callback becomes the row callback.
    void setRowCallback();

    int scrollOffset = 0;
    static constexpr int viewHeight = 100;
    // The stacked rows' heights.
    int contentHeight = 0;
    // 1: added children are stacked (always).
    static constexpr int stackChildren = 1;
    ActionSelectCallback rowCallback = nullptr;
    int bottomMargin = 4;

private:
    // bottomMargin + contentHeight - viewHeight.
    long long maxOffset() const;
    bool inBand(const GuiWidget* child) const;
    void stack(GuiWidget* widget);
};

} // namespace CVClient
