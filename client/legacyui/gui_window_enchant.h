#pragma once
// The enchant screen's preview panel ("enchant_panel"): an item as it would
// be after an enchantment stone is applied, with its new name, its kind and
// up to eight stat rows, the changed values in red, and its picture. A
// container, not a window. The enchant answer writes the item id and the
// stone id; the panel builds its rows once per item id.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_window_fabricate.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <string>

struct ItemStructure;

namespace CVClient {

class GuiWidgetLabelVar;
class GuiWidgetText;

// What the enchant panel shows of an item with a stone.
struct EnchantText {
    std::string title;
    std::string kind;
    std::array<PanelRow, panelRowCount> rows{};
    // Which rows are shown (a row may have an empty value).
    std::array<bool, panelRowCount> shown{};
};
// The enchanted name: prefix + name while both fit 24 characters, else
// prefix + the short word of the weapon class or slot location, else the
// plain name.
std::string enchantTitle(const ItemStructure& item, const ItemStructure& stone);
EnchantText enchantText(const ItemStructure& item, const ItemStructure& stone);

class GuiWindowEnchant : public GuiWidgetContainer {
public:
    // At (150, 5) in the parent: the rows, the title and the kind text.
    explicit GuiWindowEnchant(GuiWidgetContainer* parent);

    // Children first; then the rows of a new item id; then the picture.
    void draw(float elapsed, int parentX, int parentY) override;
    // Empties the texts and rows and forgets item and stone.
    virtual void clear();

    std::array<std::string, panelRowCount> rowLabels{};
    std::array<std::string, panelRowCount> rowValues{};
    std::array<sf::Color, panelRowCount> rowColours{};
    std::string titleText;
    std::string kindText;
    int itemId = 0;  // the item to enchant (0 none)
    int builtItemId = 0;
    int stoneId = 0; // the enchantment stone (0 none)
    ItemStructure* item = nullptr;
    ItemStructure* stone = nullptr;
    std::array<GuiWidgetLabelVar*, panelRowCount> rowWidgets{};
    GuiWidgetText* titleWidget = nullptr;
    GuiWidgetText* kindWidget = nullptr;
};

} // namespace CVClient
