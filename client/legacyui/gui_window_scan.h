#pragma once
// The scan panel of the older HUD ("scan_gui"): every frame it picks what
// the player looks at and fills one of its five pages: the targeted ship
// (0: name, type, eased gauges, status line, picture, level marker, weapon
// glyphs and its buffs), an item (1: name, kind, id line and rows by item
// type), a planet, station or asteroid (2), the planet's options (3) or
// nothing (4). The HUD build adds the pages and binds their widgets to the
// texts, numbers and colours here.
//
// Main thread only.

#include "client/legacyui/gui_widget_container_paged.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstdint>
#include <string>

struct ItemStructure;
struct Planet;

namespace CVClient {

class GuiWindowShipBufs;

// One eased gauge step toward the target: up by max(1, gap x 0.05 + 2), not
// past it; down by max(1, gap x 0.05 - 2), not below 0.
float scanGaugeStep(float shown, float target);
// 100 - (maximum - current) x 100 / maximum; 0 below 0.1 with current 0, and
// 0 for a maximum of 0.
float scanPercent(std::int32_t current, std::int32_t maximum);
// " H 100.0  L12 C 100.0", with " PvP n" before " C" when pvp is not 0.
std::string scanStatusText(std::int32_t hull, std::int32_t maxHull, std::int32_t level, std::int32_t pvp,
                           std::int32_t crew, std::int32_t maxCrew);
// A population in units of ten thousand: "990,000" below 100, else
// "2.05Mil".
std::string scanPopulationText(std::int32_t population);
// The settlement class of a population.
std::string scanPopulationClass(std::int32_t population);
// The level band's marker colour.
sf::Color scanLevelColour(std::int32_t band);

class GuiWindowScan : public GuiWidgetContainerPaged {
public:
    static constexpr int itemRows = 8;
    static constexpr int planetRows = 3;
    // At (8, 0) without a parent, 5 pages (the HUD adds them), rows green;
    // makes its buff stack, which is not a page.
    GuiWindowScan();
    ~GuiWindowScan() override;

    // The current page, then refresh, then the buff stack.
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Picks and fills the page for what the player looks at; draws the
    // pictures at (X, Y).
    void refresh(int X, int Y);
    void showShip(int X, int Y);
    void showItem(ItemStructure* const* source, std::int32_t quantity, int X, int Y);
    void showPlanet(int X, int Y);

    // The eased gauges of the scanned ship.
    float hull = 0.0f;
    float crew = 0.0f;
    float power = 0.0f;
    float shields = 0.0f;
    float psi = 0.0f;
    std::string shipName;
    std::string shipType;
    std::string shipStatus;
    sf::Color levelColour = sf::Color(255, 255, 255);
    // The selected ship's id (target_id).
    const std::int32_t* targetSource = nullptr;
    // The scanned ship's buffs; owned.
    GuiWindowShipBufs* buffs = nullptr;
    // The slot or pile item last chosen for the item page.
    ItemStructure* itemInUse = nullptr;
    // The item whose rows were built last; 0 forces a rebuild.
    std::int32_t lastItemId = 0;
    std::array<std::string, itemRows> rowLabels;
    std::array<std::string, itemRows> rowValues;
    std::array<sf::Color, itemRows> rowColors;
    std::string itemName;
    std::string itemKind;
    std::string itemIdLine;
    std::string planetName;
    const Planet* lastPlanet = nullptr;
    sf::Color planetColour = sf::Color(255, 255, 255);
    int planetFrame = 1;
    std::array<std::string, planetRows> planetLabels;
    std::array<std::string, planetRows> planetValues;
    int lastShipId = -1;
    int scannedSlot = 0;

private:
    void buildItemRows(const ItemStructure& item);
    void drawShipPicture(int X, int Y);
};

// The buff stack of the registered "scan_gui" window; null without one.
GuiWindowShipBufs* scan_buff_stack();

} // namespace CVClient
