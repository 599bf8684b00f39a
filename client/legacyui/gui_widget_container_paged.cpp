#include "client/legacyui/gui_widget_container_paged.h"

namespace CVClient {

GuiWidgetContainerPaged::GuiWidgetContainerPaged(int x, int limit) : GuiWidgetContainer(x, 0), pageLimit(limit)
{
    type = T_WIDGET_CONTAINERPAGED;
}

// The page at currentPage, or none when no page stands there: setPage takes
// any number below the limit, a negative one too, and indexing the pages with
// it would read outside the list.
GuiWidget* GuiWidgetContainerPaged::shownPage() const
{
    if (currentPage < 0 || static_cast<std::size_t>(currentPage) >= childList.size())
        return nullptr;
    return childList[static_cast<std::size_t>(currentPage)];
}

void GuiWidgetContainerPaged::draw(float elapsed, int parentX, int parentY)
{
    if (GuiWidget* page = shownPage())
        page->draw(elapsed, parentX, parentY);
}

void GuiWidgetContainerPaged::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (GuiWidget* page = shownPage())
        page->update(elapsed, mouse, parentX, parentY);
}

void GuiWidgetContainerPaged::addChild(GuiWidget* page)
{
    if (!page || static_cast<long long>(childList.size()) >= pageLimit)
        return;
    if (adopt(page)) {
        page->x += x;
        page->y += y;
    }
}

void GuiWidgetContainerPaged::setPage(int n)
{
    if (n < pageLimit)
        currentPage = n;
}

} // namespace CVClient
