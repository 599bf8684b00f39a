/*
 * Draws the aggro list from rows and lets the mouse pick a target out of it. The name widgets
 * point straight into rows, while draw() copies the bar data across each frame. update() works on
 * the same rows: it keeps top_aggro_ship current and turns a click into a target change. setShip()
 * stores the new id before it builds the title, because setTitle() looks up the hull through that
 * stored id. The mode button is not a child, so construction, drawing, updating and deletion
 * handle it by hand.
 */
#include "client/legacyui/gui_window_aggro.h"

#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/hud_rebuild.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/world/world.h"
#include "trellum/format.h"

#include <algorithm>

namespace CVClient {

namespace {

// Bars sit 2 above their text, so row 0 covers 17 to 29 and row 1 starts at 30; with a step of 13
// the inclusive hit areas never overlap.
constexpr int rowTop = 19;
constexpr int rowStep = 13;
constexpr int barWidth = 256;
constexpr int barHeight = 12;
// From the server's welcome until the connection ends (the logon alone is
// not enough).
bool welcomed() { return game_entered != 0; }

void aggro_mode_clicked(int) { toggle_aggro_mode(0); }

} // namespace

GuiWindowAggro::GuiWindowAggro(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 85, 15, 300, 150, 0, true, manager, nullptr)
{
    type = T_WINDOW_AGGRO;
    center = false;
    for (std::size_t i = 0; i < rowLimit; ++i) {
        const int y = rowTop + rowStep * static_cast<int>(i);
        // The bar keeps the address of barValues[i], so writing that element in draw() is enough
        // to move it.
        bars[i] = new GuiWidgetProgressBar(graphic_bar, 0, y - 2, barWidth, barHeight, 0, 0, 0, &barValues[i],
                                           sf::Color::White, sf::Color::White, 0, nullptr);
        bars[i]->visible = false;
        names[i] = new GuiWidgetText(-25, y, &rows[i].name, &rows[i].colour);
        names[i]->useBorder = true;
        addChild(bars[i]);
        addChild(names[i]);
    }
    titleText = new GuiWidgetText(20, 2, &title_, sf::Color::White, nullptr);
    titleText->drawMode = 5;
    addChild(titleText);
    modeButton = new GuiWidgetButton(GuiWidgetButton::SelectionRow{}, 2, &modeText, sf::Color(50, 220, 50),
                                     aggro_mode_clicked, 0, nullptr);
    modeButton->setTooltipText("Toggles aggro data recieved from either your target ship, or your scanned ship");
}

// modeButton was never passed to addChild(), so it is released here.
GuiWindowAggro::~GuiWindowAggro() { delete_widget(modeButton); }

void GuiWindowAggro::draw(float elapsed, int parentX, int parentY)
{
    if (!welcomed())
        return;
    for (std::size_t i = 0; i < rowLimit; ++i) {
        bars[i]->visible = rows[i].barVisible;
        // Negative numbers become 0 before the cast; -5 as unsigned would otherwise be 4294967291.
        bars[i]->setMax(static_cast<unsigned>(std::max(rows[i].barMaximum, 0)));
        bars[i]->setFillColor(rows[i].barColour);
        barValues[i] = static_cast<unsigned>(std::max(rows[i].value, 0));
    }
    GuiWindow::draw(elapsed, parentX, parentY);
    if (visible && modeButton != nullptr)
        modeButton->draw(elapsed, parentX + x, parentY + y);
}

void GuiWindowAggro::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!welcomed() || !visible || mouse == nullptr)
        return;
    if (modeButton != nullptr)
        modeButton->update(elapsed, mouse, parentX + x, parentY + y);
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    const int left = parentX + x;
    const int top = parentY + y;
    for (std::size_t i = 0; i < rowLimit; ++i) {
        const Row& row = rows[i];
        if (!row.barVisible)
            continue;
        // The clamp keeps the table index valid whatever the row holds; a slot of 0 still reads
        // ships[0], which the row.slot > 0 tests below then exclude.
        const std::int32_t slot = std::clamp<std::int32_t>(row.slot, 0, shipTableSize - 1);
        const std::int32_t id = ships[static_cast<std::size_t>(slot)].gid;
        // When the strongest ship is already the target, top_aggro_ship keeps its previous value.
        if (i == 0 && row.slot > 0 && id != target_id)
            top_aggro_ship = id;
        const int rowY = top + 17 + rowStep * static_cast<int>(i);
        if (left <= mouse->x && mouse->x <= left + barWidth && rowY <= mouse->y && mouse->y <= rowY + barHeight) {
            Canvas::rect(left, rowY, barWidth, barHeight, sf::Color(0, 255, 0), false);
            // A click on the ship already targeted sends nothing; otherwise the pile, planet and
            // container selections are dropped with the change.
            if (mouse->leftEvent == 2 && row.slot > 0 && id != target_id) {
                out_target(id, 0);
                hovered_pile = nullptr;
                selected_planet = nullptr;
                selectedContainer = 0;
                target_id = id;
            }
        }
    }
}

void GuiWindowAggro::setTitle(const std::string& title)
{
    if (title.empty()) {
        title_.clear();
        return;
    }
    const Ship& ship = ships[static_cast<std::size_t>(find_gid(trackedId_))];
    // A ship without a known maximum shows 0.0 rather than a division by 0.
    float percent = 0.0f;
    // With max_hull 200 and hull 50 this gives 100 - 100 * 150 / 200 = 25.0.
    if (ship.max_hull > 0)
        percent = 100.0f - 100.0f * static_cast<float>(ship.max_hull - ship.hull) / static_cast<float>(ship.max_hull);
    if (ship.hull == 0 && percent < 0.1f)
        percent = 0.0f;
    title_ = title + Trellum::format(" [%.1f%%]", static_cast<double>(percent));
}

void GuiWindowAggro::setShip(std::int32_t id)
{
    if (id == trackedId_)
        return;
    // Must precede setTitle(), which would otherwise show the previous ship's hull.
    trackedId_ = id;
    clear();
    setTitle(ships[static_cast<std::size_t>(find_gid(id))].name);
}

void GuiWindowAggro::clear()
{
    // value, barMaximum and barColour keep their old contents, which stay out of view while
    // barVisible is false.
    for (Row& row : rows) {
        row.name.clear();
        row.colour = sf::Color::White;
        row.barVisible = false;
        row.slot = 0;
    }
    setTitle("");
}

std::int32_t GuiWindowAggro::rowCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.barVisible; }));
}

} // namespace CVClient
