#pragma once
// The shop ("shop"): in buying mode the goods the selected planet sells (at
// most eight), in selling mode the player's cargo (at most fifteen slots).
// The player sets an amount per row with "+" and "-" and presses Buy or
// Sell, which sends one message per row with an amount; the total turns red
// when a purchase would cost more than the player's credits. The window set
// adds the title text "shop_title", the column headings, the scroll buttons,
// the wealth and the total line.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

struct ItemStructure;
struct Planet;

namespace CVAClient {
struct KeyboardModifiers;
}

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetLabelVar;

// The amount one "+" or "-" press moves: 1, 10 with Shift, 100 with
// Control, 1000 with Alt (the last of those held wins).
int shopStep(const CVAClient::KeyboardModifiers& keys);
// The first listed entry after a scroll by delta: at most listed - 8 when
// buying or listed - 7 when selling, then at least 0, then at most 7.
int shopScrolledFirst(int first, int delta, int listed, bool selling);
// Whether the item is a ship hull or a ship drive (one of each per
// purchase).
bool shopBuysOnce(const ItemStructure* item);

class GuiWindowShop : public GuiWindow {
public:
    static constexpr int rowCount = 18;
    static constexpr int goodsCount = 8;
    static constexpr int cargoCount = 15;

    // 350 x 425 at (350, 150), frame style 2, draggable; Buy, Sell and
    // Cancel, then per row its "+", "-", text button and amount label.
    GuiWindowShop(GuiWindowManager* manager, GuiWidgetContainer* parent);

    // Empties every row and amount, hides the rows, Buy and Sell, opens the
    // window and titles it after the planet.
    void show();

    // Closes when no planet is selected; else lists the goods or the cargo
    // from the first shown entry and sums the total.
    void draw(float elapsed, int parentX, int parentY) override;
    // The window's update; the mouse wheel over the window scrolls.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The goods (buying) or cargo (selling) entry of an index; null when
    // empty or out of range.
    ItemStructure* entry(int index) const;
    // The price a row shows: four times the item's price for the planet's
    // special item.
    std::int32_t shownPrice(const ItemStructure* item) const;

    // Bound to selected_planet.
    Planet** planetSource = nullptr;
    bool selling = false;
    std::array<std::string, rowCount> rowNames{};
    std::array<std::int32_t, rowCount> rowItemIndex{};
    std::array<std::int32_t, rowCount> rowPrice{};
    // Per goods or cargo index.
    std::array<std::int32_t, rowCount> amounts{};
    std::array<std::int32_t, rowCount> limits{};
    std::array<GuiWidgetButton*, rowCount> plusButtons{};
    std::array<GuiWidgetButton*, rowCount> minusButtons{};
    // Per shown row.
    std::array<GuiWidgetButton*, rowCount> rowButtons{};
    GuiWidgetButton* buyButton = nullptr;
    GuiWidgetButton* sellButton = nullptr;
    GuiWidgetButton* cancelButton = nullptr;
    std::array<GuiWidgetLabelVar*, rowCount> amountLabels{};
    std::array<std::string, rowCount> rowTexts{};
    std::string title;
    std::string totalText;
    const std::string totalLabel = "Total";
    // Summed in 64 bits; shown as at most 2147483647.
    std::int64_t total = 0;
    int visibleRows = 8;
    int firstShown = 0;
    int listedCount = 0;
    sf::Color totalColor = sf::Color(255, 255, 255);
};

// The shop's buttons: 0 Cancel, 1 Buy, 2 Sell.
void shop_button_clicked(int value);
// "+" (k + 1) and "-" (-(k + 1)) of goods or cargo index k.
void shop_amount_clicked(int value);
// The list's scroll buttons and the wheel (1 down the list, -1 up).
void shop_scroll_clicked(int value);
// A row's text: Alt asks for the hovered item's details, Shift types its id
// into the open chat line.
void shop_row_clicked(int value);

} // namespace CVClient
