#pragma once
// The information list window ("gui_info"): a title over a table of 12 rows
// of 4 columns that the server sends, row 0 the headings. A click on an
// entry row sends "#GEN|LIST|<first cell>|" and closes the window; a
// hovered row shows the description the client holds for its first cell.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <array>
#include <memory>
#include <string>

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetTextLong;

class GuiWindowInfo : public GuiWindow {
public:
    static constexpr int rowCount = 12;
    static constexpr int columnCount = 4;

    // The window on a sheet of its own, with a parent for its position.
    GuiWindowInfo(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);
    // 350 x 282 at (350, 200) on "graphic_frame_big", frame style 3, not
    // draggable, no parent, centred when opened.
    explicit GuiWindowInfo(GuiWindowManager* manager);
    ~GuiWindowInfo() override;

    // The frame, the heading rules, the title and every cell through its
    // row's button; a hovered entry row's description.
    void draw(float elapsed, int parentX, int parentY) override;
    // The window's update, then the entry rows' buttons (row 0 takes no
    // clicks).
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setTitle(std::string text) { title = std::move(text); }
    void setText(int row, int column, std::string text);
    void setHeadingLength(int column, int length);
    void setColumnWidth(int column, int width);
    // The cell's text; "" outside the table.
    const std::string& cell(int row, int column) const;

    std::string title;
    // Index row * 4 + column.
    std::array<std::string, rowCount * columnCount> texts;
    std::array<int, columnCount> headingLengths{};
    // The widest text of each column; a column of width 0 gets no rule.
    std::array<int, columnCount> columnWidths{};
    // Owned by the window, not children of it.
    std::array<std::unique_ptr<GuiWidgetButton>, rowCount> rowButtons;
    std::array<std::string, rowCount> rowCaptions;
    std::unique_ptr<GuiWidgetTextLong> description;

private:
    void buildRows();
};

} // namespace CVClient
