#pragma once
// The game screen's pieces that the game entry and the server's misc
// segments call: the in-game menu's slide, the module switches and the
// examine window (the colour flash of a ship, flash_ship, is the ship
// drawing's: ship_drawing.h; the door tick, update_doors, the map's:
// client/map.h).
//
// toggle_game_menu is complete.
// Stand-in: the others will act in the drawing code that owns them; until
// it lands each reports its call to the recorder below
// ("open_examine_window(5,LT)"). Main thread only.

#include <cstdint>
#include <functional>
#include <string>

// Opens the in-game menu when closed, closes it when open (the slide state of
// GameScreen; the alternate tick animates it).
void toggle_game_menu();
// Sends "#MPTS" and "#MPTC" where the equipment calls for them.
void send_point_requests();
// The examine window for a ship slot, titled with its rank ("" for none).
void open_examine_window(std::int32_t slot, const std::string& rank);

namespace GameMenuRecorder {
inline std::function<void(const std::string&)> call;
}
