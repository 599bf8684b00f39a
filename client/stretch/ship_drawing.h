#pragma once
// The ship drawing of the game screen: every ship of the level from its hull
// and drive in its hull style (spinning, crawling, fixed image) and light
// mode, with paint, hit flashes, recoil, shake, weapon-delay arcs, name
// labels, quick-target keys, status bars, shield animations and sparks; the
// shadows of ships indoors, the scaled player hull of interface views, the
// edge markers of tracked ships and the pointers toward the target and the
// navigation point.
//
// Screen positions are the top-left corner of a ship's 64 x 64 frame (hull
// centre at + 32); a ship turns by heading x 1.4 degrees. The screen extent
// is the window's size plus 128 (GameScreen::paddedWidth / paddedHeight).
// Every draw goes through the Canvas (canvas.h). Main thread only.

#include "client/world/starnet.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>

class CGraphicsBatcher;
namespace sf {
class VertexArray;
}

// --- State the ship drawing keeps ------------------------------------------------

namespace ShipView {
// The reticle over the combat target: its frame of "graphic_target" (the
// ship drawing's cycling counter, 2 to 6, stepped by the alternate tick) and
// the counter that holds it back (lowered per drawn ship while above 0).
inline std::int32_t& reticleFrame = ship_animation_step;
inline std::int32_t reticleHold = 0;
// The shade of the ship rings; nothing changes it.
inline constexpr std::int32_t shadeAmount = 1;
// Non-zero while an action is under way: the interaction with the server
// (locker, trade, combining) that a move of the own ship cancels. No name
// labels meanwhile.
inline std::int32_t& actionInProgress = item_exchange_mode;
} // namespace ShipView

// --- Small pieces -----------------------------------------------------------------

// A ship's rotation in degrees: heading x 1.4 as a double, truncated.
std::int32_t ship_rotation(std::int64_t heading);
// An angle wrapped into 0..255.
std::int32_t wrap_heading(std::int64_t angle);
// The circle-table offset at a radius row (pixels) and angle; false for a
// row outside the table (nothing is read).
bool circle_offset(std::int64_t row, std::int64_t angle, std::int32_t& dx, std::int32_t& dy);

// --- Ships -------------------------------------------------------------------------

// One ship at screen (x, y) with its overlays; the name label's glyphs go to
// the caller's batcher, its backdrop to the quad array and the weapon arcs to
// the line array. False when culled or not drawn at all.
bool show_ship(std::int32_t x, std::int32_t y, std::int32_t slot, sf::VertexArray& lines, sf::VertexArray& quads,
               CGraphicsBatcher& glyphs);
// The rings, then the hull by its style, in light mode 1 (plain), 2 (lit by
// a sun) or 3 (half transparent).
void paint_ship(std::int32_t slot, std::int32_t mode, std::int32_t x, std::int32_t y);
void paint_spin_ship(std::int32_t x, std::int32_t y, std::int32_t slot, std::int32_t mode);
void paint_crawl_ship(std::int32_t x, std::int32_t y, std::int32_t slot, std::int32_t mode);
// Starts a colour flash of a kind on a ship: stage 2, 15 steps.
void flash_ship(std::int32_t slot, std::int32_t kind);
// The frame's step of every ship's hull flash: the stage counts down to 0,
// then the steps do, one each per frame, so a hit's tint fades over 17
// frames; the hull animation's phase cycles 0 to 3.
void fade_hull_flashes();
void draw_exhaust(std::int32_t x, std::int32_t y, std::int32_t slot);
// One weapon-delay arc about (cx, cy) into the line array (direct points
// when the delay exceeds the spread).
void draw_weapon_arc(std::int32_t cx, std::int32_t cy, std::int64_t heading, std::int64_t delay,
                     std::int64_t spread, std::int64_t radius, sf::VertexArray& lines, const sf::Color& colour);
// The rotating ring of spokes about (x + 32, y + 32).
void draw_ship_ring(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t width,
                    const sf::Color& colour);
// A jittered octagon of lines around the frame at (x, y).
void draw_sparks(std::int32_t x, std::int32_t y, const sf::Color& colour);

// The text of the quick-target key of list index i: "F2".."F11", then
// "Shift+F2".."Shift+F11".
std::string quick_target_key(std::int32_t index);
// The colour of the relation marker.
sf::Color relation_color(std::int32_t relation);

// --- Shadows, interface views, markers and pointers ------------------------------

void show_ship_shadow(std::int32_t slot, std::int32_t x, std::int32_t y);
// The player's hull and drive scaled by w% and h% about (x + 32, y + 32).
void show_sized_ship(std::int32_t x, std::int32_t y, std::int32_t wPct, std::int32_t hPct);
// The small crawl frame of a ship for interface views.
void paint_crawl_ship_scaled(std::int32_t x, std::int32_t y, std::int32_t slot);

// Where the edge marker of a ship dx, dy pixels from the player goes: frame
// 1, 3, 5 or 7 of "graphic_radar" at (x, y); frame 0 for none.
struct EdgeMarker {
    std::int32_t frame = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
EdgeMarker tracked_marker(std::int64_t dx, std::int64_t dy, std::int32_t cameraX, std::int32_t cameraY,
                          std::int32_t windowWidth, std::int32_t windowHeight, bool menuOpen);
void show_tracked_markers();
// The frame of "graphic_pointer" for a heading.
std::int32_t pointer_frame(std::int32_t heading);
void show_target_pointer(const sf::Color& colour, std::int32_t radiusClass);
void show_nav_pointer();
// The same pointer toward a ship of the table.
void draw_pointer_to_ship(std::int32_t slot, const sf::Color& colour, std::int32_t radiusClass);
