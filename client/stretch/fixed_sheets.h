#pragma once
// Draws on the sheets of fixed graphic assets (graphic_slots.h): the rotating
// starbase, ship exhausts and the loading splash. Each does nothing while its
// sheet is missing.

#include <SFML/Graphics/Color.hpp>

// Frame N of "graphic_starbase" at (x, y), turned by the starbase's current
// angle about its centre; the rotation stays on the sprite.
void drawStarbase(int x, int y, int frame);
// The same in a colour with the centre moved by (ox, oy); the sprite is
// restored.
void drawStarbaseTinted(int x, int y, int frame, const sf::Color& colour, int ox, int oy);
// Frame N of "graphic_exhaust" in the sheet's own colour with the given alpha
// (clamped to 0 .. 255), through "shader_trans" when it exists.
void drawExhaust(int x, int y, int frame, float angle, int ox, int oy, int alpha);
// Frame N of "graphic_splash" centred in the window; nothing without one.
void drawSplashCentered(int frame);
