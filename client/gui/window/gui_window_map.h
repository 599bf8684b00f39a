#pragma once
// The galaxy map window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.

#include "client/gui/window/gui_window.h"

#include <array>

struct Planet;

namespace CVAClient {

class GuiWindowMap : public GuiWindow {
public:
    explicit GuiWindowMap(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowMap;
        // The player keeps flying while it is active.
        blocksGameInput_ = false;
    }

    void build() override { buildShell(); }

    // The galaxy's system grid, [sector x][sector y]: the first star system
    // (kind 2 on layer 0) whose detail arrived in each sector. The world
    // state owns the records and withdraws one before freeing it.
    static inline std::array<std::array<Planet*, 32>, 32> galaxySystems{};
    // The galaxy picture must be rendered again.
    bool redraw = true;
};

} // namespace CVAClient
