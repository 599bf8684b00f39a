#pragma once
// The radar of the older game screen: the 128 x 128 map in the corner with
// the quadrant grid, planets, things, the player, the steering target and
// the map marker at every zoom, and at the closest zoom also piles, the
// local tile map, the scan ranges, the radar contacts, fields and other
// ships; the requested target's level, hull and crew under it, the zoom and
// scan buttons, and the Shift-clicks that set the steering target and the
// map marker.
//
// Its state lives with the values it shares, each kept for the whole run:
// the zoom (Hud::radarZoom, 2 to 4, start 4), the scan flag (the scan beacon
// switch Hud::radarSwitch), the two scan ranges (the game tick's sweep
// counters, start 40 and 80) and the map marker (markerPosition, client/world/starnet.h).
//
// Positions are in half-tiles. Main thread only.

#include <cstdint>

// Draws the radar with its top-left corner at (x, y) and handles its clicks
// and buttons. Nothing at all while the player's ship has no id.
void draw_radar(std::int32_t x, std::int32_t y);
