#include "client/gui/gui_watcher.h"

#include "client/gui/feature/gui_feature_watchable.h"

namespace CVAClient {

std::vector<GuiWatcher::PendingWatch>& GuiWatcher::pending()
{
    static std::vector<PendingWatch> list;
    return list;
}

void GuiWatcher::applyPending()
{
    std::vector<PendingWatch>& list = pending();
    for (PendingWatch& watch : list) {
        delete watch.feature;
        watch.feature = nullptr;
    }
    list.clear();
}

} // namespace CVAClient

namespace CVAClient {

bool GuiWatcher::isShowing(const std::string& group)
{
    (void)group;
    return false;
}

} // namespace CVAClient
