#pragma once
// The radar of the older HUD ("radar"): a 128 x 128 view of the world around
// the player's ship with the 256-unit grid, planets, the steering
// destination and, at the closest zoom, piles, the local map's walls, the
// scan beacon's pulses, contacts, fields and the nearby ships. Shift with a
// right click sets (or, next to the player, clears) the destination; a left
// press on a ship's icon targets it.
//
// The HUD build hands it the marker sheet and the world's lists and layers;
// it owns none of them. The game frame hands it the current range (the
// game tick's two sweep counters) and the zoom (Hud::radarZoom) each frame.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <optional>

class SpriteSheet;
struct Field;
struct Pile;
struct Planet;
struct ScanContact;

namespace CVClient {

class GuiWidgetContainer;

// The world rectangle the radar shows at one zoom (2, 3 or 4; others count
// as 4): 128 pixels of 2^shift units each, centred on the player and moved
// back inside 0 .. 8192.
struct RadarView {
    int zoom = 4;
    int shift = 1;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // A world coordinate's screen coordinate from the radar's corner.
    float screenX(float x0, double wx) const;
    float screenY(float y0, double wy) const;
    bool strictlyInside(double wx, double wy, double shrink = 0.0) const;
};
RadarView radarView(std::int32_t playerX, std::int32_t playerY, int zoom);

// The dot colour of a local map cell with layer-0 code v (layer-1 code v1);
// none for a cell the radar leaves out. Codes of 256 and above ask the
// collision map (null: none).
std::optional<sf::Color> radarTileColour(std::uint32_t v, std::int32_t v1, int column, int row, bool localMapActive,
                                         bool explored);

// The four arms of a contact's lock bracket around (sx, sy) for lock value
// L, clipped to the radar [x0, x1] x [y0, y1]: each arm from 5 pixels out to
// d = (22 - L) x 2 pixels out (left, right, top, bottom).
struct RadarArm {
    int fromX, fromY, toX, toY;
};
struct RadarBracket {
    RadarArm arms[4];
};
RadarBracket radarBracket(int sx, int sy, int lock, int x0, int y0, int x1, int y1);

class GuiWindowRadar : public GuiWidget {
public:
    static constexpr int layerSize = 384;
    using TileLayer = const std::int32_t (*)[layerSize];

    GuiWindowRadar();
    // At (296, 5) in the parent, 128 x 128, zoom 4, beacon off.
    explicit GuiWindowRadar(GuiWidgetContainer* parent);
    void draw(float elapsed, int parentX, int parentY) override;
    // Shift with a right press inside the radar sets the destination.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The scan beacon is shown; the HUD's Scan button flips it.
    bool beacon = false;
    // The world position of local map cell (0, 0), read from the map at
    // every draw.
    int originX = 0;
    int originY = 0;
    // Layers 0 and 1 of the local map, [column][row], and its explored
    // flags (column x 384 + row); not owned, null until handed over.
    TileLayer layer0 = nullptr;
    TileLayer layer1 = nullptr;
    const std::uint8_t* explored = nullptr;
    // The ship last targeted by a click on the radar.
    int lastTargeted = 0;
    // The scan beacon's two pulse counters, which the game tick advances
    // and the game frame hands over with the zoom.
    const int* pulse1 = nullptr;
    const int* pulse2 = nullptr;
    // The view of the last draw.
    RadarView view;
    // The zoom the game frame copies in from Hud::radarZoom (2 .. 4), which
    // the HUD's buttons step.
    int zoom = 4;
    // The bitmap-font sheet with its icon frames ("graphic_text").
    SpriteSheet* markerSheet = nullptr;
    // The world's 0..31 animation counter and list heads; not owned.
    const int* animationCounter = nullptr;
    Planet* const* planets = nullptr;
    ScanContact* const* contacts = nullptr;
    Pile* const* piles = nullptr;
    Field* const* fields = nullptr;

private:
    void navigate(int mouseX, int mouseY, int x0, int y0);
};

} // namespace CVClient
