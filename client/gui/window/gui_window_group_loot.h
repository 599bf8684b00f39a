#pragma once
// The group loot window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace CVAClient {

class GuiWindowGroupLoot : public GuiWindow {
public:
    explicit GuiWindowGroupLoot(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowGroupLoot;
    }

    void build() override { buildShell(); }

    // Stand-in: the loot list's widgets are not built yet; the window keeps
    // the (item id, quantity) entries they will show and counts the
    // requests to show them again.
    using Entry = std::pair<std::int32_t, std::int32_t>;
    std::vector<Entry>& entries() { return entries_; }
    void refresh() { ++refreshes_; }
    int getRefreshCount() const { return refreshes_; }

private:
    std::vector<Entry> entries_;
    int refreshes_ = 0;
};

} // namespace CVAClient
