#pragma once
// A set of pages of which one is shown. Each page is a widget whose position
// already includes the container's; draw and update run the current page
// alone, whatever the container's own visibility.

#include "client/legacyui/gui_widget_container.h"

namespace CVClient {

class GuiWidgetContainerPaged : public GuiWidgetContainer {
public:
    // At (x, 0), without a parent; at most pageLimit pages.
    GuiWidgetContainerPaged(int x, int pageLimit);

    // The current page at the parent's offset; nothing when no page has its
    // number.
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Adds a page, moved by the container's position, while fewer than
    // pageLimit exist; a further page is ignored and stays the caller's.
    void addChild(GuiWidget* page) override;
    // Numbers from pageLimit on are ignored.
    void setPage(int n);

    int currentPage = 0;
    int pageLimit = 0;

private:
    GuiWidget* shownPage() const;
};

} // namespace CVClient
