#pragma once
// The game screen's pieces that the game entry and the server's misc
// segments call: the in-game menu's slide, the module switches and the
// examine window (the colour flash of a ship, flash_ship, is the ship
// drawing's: ship_drawing.h; the door tick, update_doors, the map's:
// client/world/map.h).
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

struct ItemStructure;

// Opens the in-game menu when closed, closes it when open (the slide state of
// GameScreen; the alternate tick animates it).
void toggle_game_menu();
// Restores the module switches on entering the game (a new entry, so
// neither kind has been asked for yet): "#MPTS" with the
// shields-active flag when shield points are asked for, "#MPTC" with the
// cloak-active flag when cloak points are, and every fitted weapon slot
// active (a set flag stays set).
void send_point_requests();
// The details of an item came for the first time: when the game has been
// entered and the item is a fitted system module, the point requests are
// counted again and a kind this entry has not asked for yet is asked for
// now ("#MPTS" or "#MPTC", its active flag set). Nothing for a module no
// longer fitted.
// This mends a fault of counting only at the entry: at a first logon the
// fitted modules are still placeholders when "!LOADDONE!" comes (their
// details are asked for and arrive after it), so the entry counted no
// shields and no cloak, sent neither switch, and the player's shields and
// cloak never came on for the whole session unless switched by hand.
void note_module_details(const ItemStructure* item);
// Counts the point requests the fitted modules call for: one shield request
// per system slot whose module carries Shields (attribute 1) and one cloak
// request per slot whose module carries Cloak (attribute 2), each with an
// amount above 0. Modules whose details have not come yet call for nothing.
void count_point_requests();
// Whether one of the item's four (id, amount) pairs has this id and an
// amount above 0; false for no item.
bool item_has_pair(const ItemStructure* item, std::int32_t id);
// The red-to-green colour of a gauge filled to value of maximum: green when
// full, yellow at half, red near empty, crimson when either is 0 or below.
sf::Color gauge_color(std::int32_t value, std::int32_t maximum);
// Opens a new examine window for the ship in slot 1 .. 4999 at (400, 150),
// titled with the rank ("" for none) and the ship's name, showing its
// portrait, second text line, weapons and systems. Nothing for other slots,
// before the HUD made its window manager, or (with a warning) when every
// window id is taken.
void open_examine_window(std::int32_t slot, const std::string& rank);
