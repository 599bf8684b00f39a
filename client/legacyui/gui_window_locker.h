#pragma once
// The storage locker ("locker_window"): one page of 40 item slots under the
// title "Storage locker page N". The window set adds its buttons, the title
// text "locker_title" and the slot collection "locker_slot"; the locker
// segment fills the page.
//
// Main thread only.

#include "client/legacyui/gui_window.h"
#include "client/world/starnet_items.h"

#include <array>
#include <cstdint>
#include <string>

// The locker page the window shows (0 to 19); the locker requests ask the
// server for it, and the window set's page buttons turn it. Kept across HUD
// rebuilds. The game screen's keys read it too.
inline std::int32_t locker_page = 0;

namespace CVClient {

class GuiWindowLocker : public GuiWindow {
public:
    static constexpr int slotCount = 40;
    // 318 x 230 at (0, 0), frame style 1, draggable, centred on opening; the
    // page source is locker_page.
    GuiWindowLocker(GuiWindowManager* manager, GuiWidgetContainer* parent);
    // The same at a rectangle of its own, showing the page *pageSource.
    GuiWindowLocker(int x, int y, int w, int h, int* pageSource, GuiWindowManager* manager,
                    GuiWidgetContainer* parent);

    // While visible: a changed page makes the title again and centres
    // "locker_title" on it; then the window and its children.
    void draw(float elapsed, int parentX, int parentY) override;

    // Index 0 .. 39 (others are ignored); also into slot index + 1 of
    // "locker_slot".
    void setItem(int index, ItemStructure* item);
    void setQuantity(int index, int quantity);

    int* pageSource = nullptr;
    std::string title;
    // The page the title was made for; -1 before the first.
    int lastPage = -1;
    std::array<ItemStructure*, slotCount> items{};
    std::array<int, slotCount> quantities{};
};

} // namespace CVClient
