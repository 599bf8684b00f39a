#pragma once
// The aggro window, which the ship segments reach (the buff panels are in
// client/legacyui/gui_window_ship_bufs.h; the item slot collections in
// client/legacyui/gui_widget_item_slot.h). The HUD registers it by name in
// the widget registry.

#include "client/legacyui/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetProgressBar;
class GuiWidgetText;

// The window that lists who is angry with a tracked ship: up to twenty
// rows, strongest first, each a ship name coloured by its hull and a bar of
// its aggro value against the strongest; a click on a row targets its ship.
// The mode button switches, on the server, whether the list follows the
// player's target or the scanned ship. The aggro segment fills the rows;
// each draw hands them to the row widgets. Nothing draws or reacts before
// the server's welcome (connection state 9).
class GuiWindowAggro : public GuiWindow {
public:
    static constexpr std::size_t rowLimit = 20;

    struct Row {
        std::string name;                  // empty for a row without a ship
        sf::Color colour = sf::Color::White; // the name's colour
        std::int32_t value = 0;            // the aggro value
        bool barVisible = false;
        std::int32_t barMaximum = 0;
        sf::Color barColour = sf::Color::White;
        std::int32_t slot = 0; // ship table slot; 0 when empty
    };

    // At (85, 15), 300 x 150, frame style 0, draggable, not centred, no
    // parent: twenty bars with their names, the title and the mode button.
    explicit GuiWindowAggro(GuiWindowManager* manager = nullptr);
    ~GuiWindowAggro() override;

    void draw(float elapsed, int parentX, int parentY) override;
    // The mode button, the window, then the rows: row 0 names the top aggro
    // ship; a release over a row targets its ship.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    std::int32_t trackedId() const { return trackedId_; }
    std::int32_t trackedShip() const { return trackedId_; }
    void setTrackedId(std::int32_t id) { trackedId_ = id; }
    const std::string& title() const { return title_; }
    // An empty text empties the title; any other is followed by the tracked
    // ship's hull percentage with one decimal: "Vega [25.0%]".
    void setTitle(const std::string& title);
    // Tracks another ship: the rows are emptied and the title becomes its
    // name. The same id again changes nothing.
    void setShip(std::int32_t id);
    // Every row empty, white and without its bar; the title empty.
    void clear();
    // The rows that show a ship.
    std::int32_t rowCount() const;

    std::array<Row, rowLimit> rows{};

    // The window follows the player's target instead of a tracked ship.
    bool targetMode = false;
    std::string modeText = "Mode: Selection";

    // The row widgets (children) and the bars' values, and the title's text
    // (a child) and the mode button (owned, drawn and updated here).
    std::array<GuiWidgetProgressBar*, rowLimit> bars{};
    std::array<GuiWidgetText*, rowLimit> names{};
    std::array<unsigned, rowLimit> barValues{};
    GuiWidgetText* titleText = nullptr;
    GuiWidgetButton* modeButton = nullptr;

private:
    std::int32_t trackedId_ = 0;
    std::string title_;
};

// The ship at the top of the aggro window's list (0 none); T targets it.
inline std::int32_t top_aggro_ship = 0;

} // namespace CVClient
