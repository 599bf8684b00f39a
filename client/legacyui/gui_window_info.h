#pragma once
// The information list window ("gui_info"): a title over a table of 12 rows
// of 4 columns, row 0 the headings.
//
// Stand-in: the window will draw its title and rows; until then it keeps
// what the in-game windows module gives it, and draws as a plain window.

#include "client/legacyui/gui_window.h"

#include <array>
#include <string>

namespace CVClient {

class GuiWindowInfo : public GuiWindow {
public:
    GuiWindowInfo(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);
    // 350 x 282 at (350, 200) on "graphic_frame_big", frame style 3, not
    // draggable, no parent, centred when opened.
    explicit GuiWindowInfo(GuiWindowManager* manager);

    void setTitle(std::string text) { title = std::move(text); }
    void setText(int row, int column, std::string text);
    void setHeadingLength(int column, int length);
    void setColumnWidth(int column, int width);

    std::string title;
    // Index row * 4 + column.
    std::array<std::string, 48> texts;
    std::array<int, 4> headingLengths{};
    std::array<int, 4> columnWidths{};
};

} // namespace CVClient
