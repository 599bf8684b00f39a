/*
 * Keeps two process-wide lists, one of living widgets and one of open window ids. Widgets enter
 * and leave the first through their constructor and destructor, so a search never meets a
 * destroyed one; the window manager's calls work on the second alone.
 */
#include "client/legacyui/legacy_widgets.h"

#include <algorithm>
#include <utility>

namespace CVClient {

namespace {

std::vector<GuiWidget*>& registry()
{
    // Made on first use, so it is ready even for a widget built by a static initialiser.
    static std::vector<GuiWidget*> widgets;
    return widgets;
}

std::vector<std::int32_t>& openWindows()
{
    // Ids, not pointers: windows sharing an id share one open state, and destroying a window
    // leaves its id in the list.
    static std::vector<std::int32_t> ids;
    return ids;
}

} // namespace

GuiWidget::GuiWidget(std::string name) : name_(std::move(name)) { registry().push_back(this); }

GuiWidget::~GuiWidget()
{
    std::vector<GuiWidget*>& widgets = registry();
    widgets.erase(std::remove(widgets.begin(), widgets.end(), this), widgets.end());
}

GuiWidget* find_widget_by_name(const std::string& name)
{
    const std::vector<GuiWidget*>& widgets = registry();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if ((*it)->getName() == name)
            return *it;
    }
    return nullptr;
}

void GuiWindowProgressBatch::setProgress(const std::string& text, std::int64_t /*value*/)
{
    progressTexts.push_back(text);
}

void GuiWindowProgressBatch::setBatchProgress(const std::string& text, std::int32_t /*item*/)
{
    itemTexts.push_back(text);
}

void GuiWindowManager::open(GuiWindow* window)
{
    if (window != nullptr && !isOpen(window->getId()))
        openWindows().push_back(window->getId());
}

void GuiWindowManager::close(GuiWindow* window)
{
    if (window == nullptr)
        return;
    std::vector<std::int32_t>& ids = openWindows();
    ids.erase(std::remove(ids.begin(), ids.end(), window->getId()), ids.end());
}

bool GuiWindowManager::isOpen(std::int32_t id)
{
    const std::vector<std::int32_t>& ids = openWindows();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace CVClient
