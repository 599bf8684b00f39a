#pragma once
// The aggro window, which the ship segments reach (the buff panels are in
// client/legacyui/gui_window_ship_bufs.h; the item slot collections in
// client/legacyui/gui_widget_item_slot.h). The HUD registers it by name in
// the widget registry.

#include "client/legacyui/gui_window.h"

#include <cstdint>
#include <string>

namespace CVClient {

// The window that lists who is angry with a tracked ship.
// Stand-in: a window at (85, 15), 300 x 150, frame style 0, draggable, not
// centred, that keeps what it is given; its rows come with the window.
class GuiWindowAggro : public GuiWindow {
public:
    explicit GuiWindowAggro(GuiWindowManager* manager = nullptr);

    std::int32_t trackedId() const { return trackedId_; }
    void setTrackedId(std::int32_t id) { trackedId_ = id; }
    const std::string& title() const { return title_; }
    // A non-empty title is followed by the tracked ship's hull percentage.
    void setTitle(const std::string& title);
    // Empties the rows and the title.
    void clear();
    std::int32_t rowCount() const { return rowCount_; }
    void setRowCount(std::int32_t count) { rowCount_ = count; }

    // The window follows the player's target instead of a tracked ship.
    bool targetMode = false;
    std::string modeText;

private:
    std::int32_t trackedId_ = 0;
    std::int32_t rowCount_ = 0;
    std::string title_;
};

// The ship at the top of the aggro window's list (0 none); T targets it.
inline std::int32_t top_aggro_ship = 0;

} // namespace CVClient
