#pragma once
// Drawing steps of the game screen's frame. The things, effects, debris,
// countdown rings, the player, the tracked markers, the chat bubbles, the
// chat panel's controls and the game cursor are drawn by world_effects.cpp
// and ship_drawing.cpp. fill_tile_layer, show_surrounding_stars, lerpColor
// and draw_small_text_at are whole.
// The piles (pile_drawing.cpp), the shots (shots_drawing.cpp) and the
// autopilot (stretch_autopilot.cpp) have units of their own.
// The space background (show_bsp) is space_background.h's, the drifting
// stars (move_stars, show_stars) stretch_ship.h's and post-processing
// (applyPostProcessing) post_processing.h's.
//
// Main thread only.

#include "client/stretch/post_processing.h"
#include "client/stretch/space_background.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The star tiles of open space around the player (map x and y non-zero, z 0):
// every second visible cell whose layer-0 tile (cell halved) is 100 .. 103
// shows that kind's star sheet ("graphic_trash1" .. "graphic_trash4") in the
// frame of the two animation counters, one batch and one draw per kind.
void show_surrounding_stars();
void move_stars();
void show_stars();
void show_things();
void show_pile_shadows();
void show_piles();
void show_bullets();
void show_bolts();
void show_missiles();
void showfx(float seconds);
void show_particles();
void show_countdown_meters();
void show_player();
void show_tracked_markers();
void show_chat_bubbles();
void textout();
void show_text_panel_controls();
void show_game_cursor();
// One autopilot step toward the navigation point (stretch_autopilot.cpp).
void move_ship_towards_nav_point(float seconds);
// Forgets the autopilot's last heading, so that each test starts afresh.
void resetAutopilotForTesting();

// The chat text panel as its drawing (textout) leaves it for the next
// frame's mouse handling: the panel's top in window pixels and one record per
// item link it drew (the link's left x, its underline's y, its width and the
// item id). textout draws the newest lines of the text log (8 in the small
// mode, 26 in the large one, none while hidden) from near the view's bottom
// edge upward; the top is the upper edge of the highest line's backdrop (the
// view's bottom edge while the panel is hidden).
struct ChatItemLink {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t itemId = 0;
};
namespace ChatPanel {
inline std::int32_t top = 0;
inline std::vector<ChatItemLink> itemLinks;
} // namespace ChatPanel

// The item id of a link's collected text: all digits, above 100 and at most
// 2147483647; 0 when the text is no item link.
std::int32_t chat_link_item_id(std::string_view text);

// Adds to the tile renderer the tiles of one pass over the local cells in
// view around the player that the field of view shows (recomputed when the
// player's cell changed or every 30th call). Passes 0, 1 and 2 add the tiles
// of that layer that do not block sight; pass 3 adds the blocking tiles of
// layer 2, or layer 0 where layer 2 is empty, that the player can see along
// a straight line. A tile: ids below 16 as 80, the tile set and position
// from the tile set table, a door's frame moved on by its door state, an
// animated tile's current frame. Nothing without a tile renderer.
void fill_tile_layer(std::int32_t layer);
inline void drawTileLayer(std::int32_t layer) { fill_tile_layer(layer); }
// Appends the cells of the straight line from cell (ax, ay) toward (bx, by),
// the start excluded.
void traceLineCells(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                    std::vector<std::pair<std::int32_t, std::int32_t>>& cells);

// a + (b - a) * t per channel, t clamped to 0..1, alpha 255.
sf::Color lerpColor(float t, const sf::Color& a, const sf::Color& b);
// The small font centred at x; nothing when x or y lies more than 4 pixels
// outside the screen.
void draw_small_text_at(std::int32_t x, std::int32_t y, const std::string& text, const sf::Color& colour);

// Every drawing step above reports its name here when set (tests).
namespace FrameTrace {
inline std::function<void(const char*)> call;
}
