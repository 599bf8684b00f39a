#pragma once
// The item panel of the fabrication screens (combine, upgrade, salvage,
// conduit forging, Bio-Ex graft, insert and gamble): the item's name, kind
// and id, up to eight stat rows chosen by its kind, its picture, and the
// operation's chance coloured from red to green. A container, not a window.
// The fabrication handlers set the item id and the chance; the panel looks
// the item up and builds its rows on the next draw.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

struct ItemStructure;

namespace CVClient {

class GuiWidgetLabelVar;
class GuiWidgetText;

// A chance or rate line of a crafting panel: its value, its text
// ("Chance   : 45%") and the colour of that text.
struct CraftingChance {
    int value = 0;
    std::string text;
    sf::Color color = sf::Color(255, 255, 255);
};

// One stat row of an item panel.
struct PanelRow {
    std::string label;
    std::string value;
    sf::Color colour = sf::Color(50, 220, 50);
    bool operator==(const PanelRow&) const = default;
};

inline constexpr int panelRowCount = 8;

// What the fabrication panel shows of an item: its kind text and rows.
struct FabricationText {
    std::string kind;
    std::array<PanelRow, panelRowCount> rows{};
};
// The kind text and rows of the item for a player of that level (skills
// slot 46).
FabricationText fabricationText(const ItemStructure& item, std::int32_t playerLevel);
// The colour of a chance in percent: red through yellow (50) to green.
sf::Color fabricationChanceColour(std::int32_t chance);
// A skill's name; "Unknown" for a number without one.
std::string panelSkillName(std::int32_t skill);

class GuiWindowFabricate : public GuiWidgetContainer {
public:
    static constexpr int classChanceCount = 4;
    // At (x, y) in the parent: the class chance texts, the rows, the name,
    // kind, id and chance texts.
    GuiWindowFabricate(int x, int y, GuiWidgetContainer* parent);

    // Children first; then, for a new item id, the item's rows (an item
    // whose details are still loading is tried again next draw); then its
    // picture.
    void draw(float elapsed, int parentX, int parentY) override;
    // Empties the texts and rows and forgets the item; the chance value
    // stays.
    virtual void clear();

    std::array<std::string, panelRowCount> rowLabels{};
    std::array<std::string, panelRowCount> rowValues{};
    std::array<sf::Color, panelRowCount> rowColours{};
    std::string nameText;
    std::string kindText;
    std::string idText;
    // The item shown (0 none), written by the handlers, and the item whose
    // rows are built (0 none): a cleared built id builds them again.
    int itemId = 0;
    int builtItemId = 0;
    CraftingChance chance;
    // The salvage panels' chance of each item class.
    std::array<CraftingChance, classChanceCount> classChances{};
    ItemStructure* item = nullptr;
    std::array<GuiWidgetText*, classChanceCount> classChanceWidgets{};
    std::array<GuiWidgetLabelVar*, panelRowCount> rowWidgets{};
    GuiWidgetText* nameWidget = nullptr;
    GuiWidgetText* kindWidget = nullptr;
    GuiWidgetText* idWidget = nullptr;
    GuiWidgetText* chanceWidget = nullptr;
};

} // namespace CVClient
