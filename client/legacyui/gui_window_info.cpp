/*
 * Shows a table of texts in which each row has one button that stands for all its cells. draw puts
 * each cell's text into the row's caption in turn and draws the same button at each column, while
 * update feeds the mouse to the rows below the headings. info_row_clicked answers a chosen row by
 * sending its first cell to the server and closing the window.
 */
#include "client/legacyui/gui_window_info.h"

#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

namespace CVClient {

namespace {

constexpr int rowPitch = 15;
constexpr int listTop = 18;

bool inTable(int row, int column)
{
    return row >= 0 && row < GuiWindowInfo::rowCount && column >= 0 && column < GuiWindowInfo::columnCount;
}

} // namespace

GuiWindowInfo::GuiWindowInfo(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 350, 200, 350, 282, 3, false, manager, parent)
{
    type = T_WINDOW_INFO;
    center = true;
    buildRows();
}

GuiWindowInfo::GuiWindowInfo(GuiWindowManager* manager) : GuiWindowInfo(graphic_frame_big, manager, nullptr) {}

// Defined here, where the button and text classes are complete, because the header only declares
// them and unique_ptr needs the full type to delete.
GuiWindowInfo::~GuiWindowInfo() = default;

void GuiWindowInfo::buildRows()
{
    for (int r = 0; r < rowCount; ++r) {
        const auto k = static_cast<std::size_t>(r);
        // Each button keeps the address of its caption string and its row number r, the number
        // info_row_clicked expects.
        rowButtons[k] = std::make_unique<GuiWidgetButton>(GuiWidgetButton::InfoRow{}, rowPitch * r, &rowCaptions[k],
                                                          colorGreen, r);
    }
    // The last row starts at 18 + 11 * 15 = 183 and ends at 198, so the description at 200 sits
    // just below the table.
    description = std::make_unique<GuiWidgetTextLong>(16, 200, 350, colorGreen, nullptr, "");
}

const std::string& GuiWindowInfo::cell(int row, int column) const
{
    // The static string lets a reference be returned even for a cell outside the table.
    static const std::string none;
    return inTable(row, column) ? texts[static_cast<std::size_t>(row * columnCount + column)] : none;
}

void GuiWindowInfo::setText(int row, int column, std::string text)
{
    // Cells are stored row by row: row 2, column 1 is entry 2 * 4 + 1 = 9. A position outside the
    // table is ignored.
    if (inTable(row, column))
        texts[static_cast<std::size_t>(row * columnCount + column)] = std::move(text);
}

void GuiWindowInfo::setHeadingLength(int column, int length)
{
    if (inTable(0, column))
        headingLengths[static_cast<std::size_t>(column)] = length;
}

void GuiWindowInfo::setColumnWidth(int column, int width)
{
    if (inTable(0, column))
        columnWidths[static_cast<std::size_t>(column)] = width;
}

void GuiWindowInfo::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    // A row's click may close this window; the window itself stays.
    for (int r = 1; r < rowCount; ++r)
        rowButtons[static_cast<std::size_t>(r)]->update(elapsed, mouse, parentX + x, parentY + y + listTop);
}

void GuiWindowInfo::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::draw(elapsed, parentX, parentY);
    const int X = x;
    const int Y = y;
    for (int c = 0; c < columnCount; ++c) {
        if (columnWidths[static_cast<std::size_t>(c)] <= 0)
            continue;
        const int d = X + 7 + c * ((w - 60) / 2);
        // Pieces 16 apart fill half the window's width and an end piece closes the rule: at width
        // 350 that is 11 pieces, then the end at 175.
        for (int tx = d; tx < d + w / 2; tx += 16)
            Canvas::frame(graphic_frame_small, tx, Y + listTop, 2);
        Canvas::frame(graphic_frame_small, d + w / 2, Y + listTop, 3);
    }
    Canvas::text(X + parentX + w / 8 + w / 4, Y + parentY + 4, colorWhite, true, title);
    for (int r = 0; r < rowCount; ++r) {
        const auto k = static_cast<std::size_t>(r);
        GuiWidgetButton& button = *rowButtons[k];
        for (int c = 0; c < columnCount; ++c) {
            // The caption must be set before each draw call, since the one button serves every
            // column; afterwards it holds the last column's text.
            rowCaptions[k] = cell(r, c);
            button.visible = true;
            button.draw(elapsed, X + parentX + w / 4 + c * (w / 2) - 150, Y + parentY + listTop);
            if ((button.state == 1 || button.state == 2) && !cell(r, 0).empty()) {
                std::string text;
                // The lookup uses the first cell, whichever column is being drawn, and text left
                // empty means no description is shown.
                describePsion(cell(r, 0), text);
                if (!text.empty()) {
                    description->setText(text);
                    description->wrapLines();
                    description->draw(elapsed, X + parentX, Y + parentY);
                }
            }
        }
    }
}

void info_row_clicked(int row)
{
    auto* window = find_widget<GuiWindowInfo>("gui_info");
    if (window == nullptr || row < 1 || row >= GuiWindowInfo::rowCount)
        return;
    // The headings and rows with an empty first cell send nothing. first refers to the window's
    // own string, so it is used before the window closes.
    const std::string& first = window->cell(row, 0);
    if (first.empty())
        return;
    out_inputf("#GEN|LIST|%s|", first.c_str());
    window->close();
    dialogMode = 0;
}

} // namespace CVClient
