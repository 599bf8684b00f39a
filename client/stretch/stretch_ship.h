#pragma once
// The decisions of the ship drawing that need no picture: a ship's paint
// colours with the hit flash applied, the direction frame of a crawling
// hull, the repaired heading class, the light mode a ship is drawn in and
// the light of a nearby sun. The drawing itself asks these small functions
// and draws what they give. Beside them: the drifting star field, target
// cycling, and small text and number helpers. Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ItemStructure;
struct Ship;

// --- Paint colours ---------------------------------------------------------------

// A paint colour with the flash applied. Base and tint start white; a colour
// number above 0 makes both its palette entry (white outside the palette).
// While the flash kind and its steps are both above 0 the tint becomes the
// kind's colour (1 white, 2 red, 3 blue, 4 green, 5 blue, 6 (15, 15, 15),
// any other the paint's palette entry) divided per channel by 17 - steps;
// when the tint then differs from the base, base and tint add up per channel,
// saturating at 255.
sf::Color flashed_paint_color(std::int32_t colourNumber, std::int32_t flashKind, std::int32_t flashSteps);
// The hull and drive colours of a ship slot (white for a slot outside the
// table).
sf::Color hull_color(std::int32_t slot);
sf::Color drive_color(std::int32_t slot);

// --- Crawling hulls --------------------------------------------------------------

// The picture of a crawling hull in one of eight directions, from the
// ship's heading class 1..16: 1, 2 and 16 give 1; 3 gives 2; 4 to 6 give 3;
// 7 gives 4; 8 to 10 give 5; 11 gives 6; 12 to 14 give 7; 15 gives 8. A
// class outside 1..16 gives 1.
std::int32_t crawl_direction_frame(std::int32_t headingClass);
// The frame of the crawl sheet: the direction frame + the crawl step * 8.
std::int32_t crawl_frame(std::int32_t headingClass, std::int32_t crawlStep);

// --- Heading class repair --------------------------------------------------------

// The heading class the ship drawing stores back before it draws a ship: 1
// for a class outside 1..16.
std::int32_t shown_heading_class(std::int32_t headingClass);
// The heading class the hull painting stores back for a ship without a hull
// item: 15 for a class outside 1..16.
std::int32_t painted_heading_class(std::int32_t headingClass);

// --- Light ------------------------------------------------------------------------

enum ShipLightMode : std::int32_t {
    ShipLightPlain = 1,       // in its own colours
    ShipLightSun = 2,         // with the light of a nearby sun
    ShipLightTranslucent = 3, // half transparent
};

// A tile id of the local tile layer that leaves a ship in shadow (16 to 47).
bool is_dark_tile_id(std::int32_t tileId);
// Whether the ship stands on a dark tile: the cell of its tile position in
// the local tile layer; a cell outside the layer is not dark.
bool on_dark_tile(const Ship& ship);
// Translucent when cloaked or on a dark tile; else plain when no sun is
// near (both sun coordinates 0); else lit by the sun.
ShipLightMode ship_light_mode(bool cloaked, bool darkTile, std::int32_t sunX, std::int32_t sunY);
// The same for a ship of the table.
ShipLightMode ship_light_mode(const Ship& ship);

// How strongly a sun lights a ship: 16 - the distance from the ship's tile
// to the sun's tile (sunX + 1, sunY + 1), clamped to 0..15.
std::int32_t sun_strength(std::int32_t tileX, std::int32_t tileY, std::int32_t sunX, std::int32_t sunY);
// The light of a nearby sun: (230, 46, 0) with alpha strength * 17.
sf::Color sun_light(std::int32_t tileX, std::int32_t tileY, std::int32_t sunX, std::int32_t sunY);
sf::Color sun_light(const Ship& ship);

// --- Exhaust ---------------------------------------------------------------------

// The exhaust phase after one more exhaust draw: 0, 1, 2, 0 ...
std::int32_t next_exhaust_phase(std::int32_t phase);

// The frames of one exhaust draw, each with the number (0 first, 1 second,
// 2 third) of the colour it takes.
struct ExhaustFrame {
    std::int32_t frame = 0;
    std::int32_t colour = 0;
    bool operator==(const ExhaustFrame&) const = default;
};
struct ExhaustPlan {
    std::int32_t count = 0; // 0: nothing drawn
    ExhaustFrame frames[3];
    std::int32_t alpha = 50;
};
// The exhaust of a ship of length class `length` (its speed) in phase p (the
// phase after stepping): nothing below 1; one frame 4p + 2 while held or
// below 4; else by length / 2: 2 gives 4p + 3 and 4p + 1, 3 gives 4p + 4,
// 4p + 2 and 4p + 1, 4 and more 4p + 4, 4p + 3 and 4p + 2, in the first,
// second and third colours. Alpha 10 for a cloaked ship, else 50.
ExhaustPlan plan_exhaust(std::int32_t phase, std::int32_t length, bool held, bool cloaked);
// The three exhaust colours: in the drive's colour the palette entry of the
// drive colour number shaded by 10 twice, once and not at all; else red,
// orange and yellow.
void exhaust_colors(bool inDriveColour, std::int32_t driveColour, sf::Color (&colours)[3]);

// --- Large hulls -----------------------------------------------------------------

// Whether a hull larger than 128 pixels (size `num4`) at screen (x, y) is
// drawn at all: with l = (size >> 1) - 128, not when x - l < -120,
// y - l < -120, x + l + 130 >= extentW or y + l + 130 >= extentH (the screen
// extent: the window's size plus 128). Computed wide: any int is safe.
bool large_hull_on_screen(std::int32_t x, std::int32_t y, std::int32_t size, std::int32_t extentW,
                          std::int32_t extentH);

// --- Star field ------------------------------------------------------------------

// The drifting stars of open space: five parallel arrays, one entry per
// star, and the player's pixel position at the last move.
struct StarField {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> speed;            // 1..200
    std::vector<std::uint8_t> colour;    // index into starColours
    std::vector<std::int32_t> brightness; // 0..199, the alpha
    std::int64_t lastX = 0;
    std::int64_t lastY = 0;
};
inline StarField starField;

inline constexpr std::size_t starColourCount = 7;
extern const sf::Color starColours[starColourCount];
// A star setting above this is set back to the default stars per cell.
inline constexpr std::uint32_t maxStarsPerCell = 64;
inline constexpr std::uint32_t defaultStarsPerCell = 8;
// A player move larger than this in x or y is a jump: the stars stay.
inline constexpr std::int64_t starJumpPixels = 128;

// (width / 64) * (height / 64) * per cell, with integer divisions; 0 for a
// window below 64 pixels either way.
std::uint64_t star_count(std::int32_t width, std::int32_t height, std::uint32_t perCell);
// Fills the field with count stars for a width x height window.
void fill_star_field(StarField& field, std::uint64_t count, std::int32_t width, std::int32_t height);
// Drifts the stars against a player move to (x, y): nothing without a move,
// only the last position after a jump, else each star by speed / 100 x
// (last - current) x 0.5 per axis, wrapping below 0 to the size and beyond
// it to 0.
void drift_star_field(StarField& field, std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height);

// The random draws of the field, replaceable by tests: the 15-bit draw and
// the uniform colour index.
namespace StarFieldHooks {
inline std::function<std::int32_t()> draw15;
inline std::function<std::uint32_t()> colourIndex;
} // namespace StarFieldHooks

// Re-creates the star field for the window (a video.maxStars above 64 is set
// back to 8 first).
void make_stars();
// Drifts the stars with the player's move; in space (level 0) only.
void move_stars();
// The stars as points in one draw; in space (level 0) only.
void show_stars();

// --- Target cycling --------------------------------------------------------------

// Ships in reach of these two are less than this many tiles away on each
// axis (the hostile search), or at most this many (the ship search).
inline constexpr std::int64_t targetReachTiles = 60;
// The slot the next "next hostile" target would come from, and whether it
// came from the forward search; slot 0 when none.
struct TargetPick {
    std::int32_t slot = 0;
    bool forward = false;
};
TargetPick pick_next_hostile();
TargetPick pick_next_ship();
// Sends the next hostile ship near the player as the target (without a
// target, the first one also becomes the target at once).
void target_next_hostile();
// Sends the next visible ship near the player as the target.
void target_next_ship();

// --- Text and number helpers -----------------------------------------------------

// The width of a text in the bitmap font: frames 1..250 by the glyph
// widths, any other character 10.
std::int32_t cstring_width(std::string_view text);
// The text centred at x, without shadow.
void draw_cstring_centered(std::int32_t x, std::int32_t y, const std::string& text, const sf::Color& colour);
// The shared status text with shadow, in a box of half its width from x.
void draw_status_text(std::int32_t x, std::int32_t y, const sf::Color& colour);
// v / 2^n: 0 for 0, v for n <= 0.
float halve_n_times(std::int32_t n, float v);
// A value scaled by the player's skill against the item's level; at least 1.
std::int32_t scale_by_skill(std::int32_t mode, std::int32_t value, const ItemStructure* item);
// The same with the skill sum and the item level given.
std::int32_t scale_by_skill_level(std::int32_t mode, std::int32_t value, std::int64_t skill, std::int32_t level);
