#include "client/gui/gui_watcher.h"

#include "client/gui/feature/gui_feature_watchable.h"

#include <utility>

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

void GuiWatcher::queueWatch(const void* value, bool isFloat, const std::string& name, const std::string& group)
{
    std::vector<PendingWatch>& list = pending();
    for (PendingWatch& watch : list) {
        if (watch.name == name && watch.group == group) {
            watch.value = value;
            watch.isFloat = isFloat;
            return;
        }
    }
    PendingWatch watch;
    watch.group = group;
    watch.name = name;
    watch.value = value;
    watch.isFloat = isFloat;
    list.push_back(std::move(watch));
}

bool GuiWatcher::isShowing(const std::string& group)
{
    (void)group;
    return false;
}

} // namespace CVAClient
