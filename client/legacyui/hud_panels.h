#pragma once
// What the HUD draws in immediate mode every frame besides its widget tree:
// the direction arrows on a ring around the player's ship (navigation point,
// attack target, selected ship, far group members), the Captain's Log
// indicator in the lower-left corner of the view and the mode buttons across
// the top of the screen. Each routine draws and hit-tests in one call against
// the game screen's mouse values (hud_input.h); a control that acts on a click
// clears that click, except where said below.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <optional>

// --- Decisions (no drawing) ----------------------------------------------------------------

// The "graphic_pointer" frame that points along heading 0..255: 1 for the
// headings 248..255 and 0..7, else heading / 8 + 2.
std::int32_t arrow_frame(std::int32_t heading);
// The heading from one ship centre toward another: 63 straight right, 127
// straight down, 191.25 added on the left, clamped to 0..255.
std::int32_t ship_heading(std::int32_t ownX, std::int32_t ownY, std::int32_t targetX, std::int32_t targetY);
// The heading of the arrow toward the ship with this global id (searched from
// slot 2 on): none when no slot holds it, when the two centres coincide or
// when it lies within 300 x 220 pixels of the player's ship.
std::optional<std::int32_t> ship_arrow_heading(std::int32_t id);
// The mode buttons' hover box: cx - 32 <= x < cx + 32 and 5 <= y < bottom.
bool mode_button_hovered(std::int32_t cx, std::int32_t bottom, std::int32_t mx, std::int32_t my);

// --- Direction arrows (the ship drawing calls them) ----------------------------------------

// Blue, toward the navigation point, unless the player stands on it.
void draw_nav_point_arrow();
// Red, toward the attack target.
void draw_attack_target_arrow();
// Green, toward the selected ship.
void draw_selected_ship_arrow();
// Pale yellow, toward each group member 15 tiles or more away, while in a
// group.
void draw_group_arrows();

// --- Captain's Log indicator and mode buttons (the frame calls them) -------------------------

// The box with a "!" at the view's lower-left corner; nothing while the chat
// line is open. A left click opens "captain" (the click stays), a right click
// marks the log read.
void draw_log_indicator();
// "PvP Off" / "PvP On" centred at cx; a click sends "/PVPON" or "/PVPOFF".
void draw_pvp_button(std::int32_t cx);
// "Reset" "Instance" centred at cx; a click sends "/RI".
void draw_instance_reset_button(std::int32_t cx);
// "Hardcore" "Mode" centred at cx; a click sends "/HC".
void draw_hardcore_button(std::int32_t cx);

// The colours of the panels.
namespace HudPanelColors {
inline const sf::Color blue(40, 40, 255);
inline const sf::Color red(200, 0, 40);
inline const sf::Color green(50, 220, 50);
inline const sf::Color paleYellow(220, 220, 110);
inline const sf::Color white(255, 255, 255);
inline const sf::Color grey(64, 64, 64);
} // namespace HudPanelColors
