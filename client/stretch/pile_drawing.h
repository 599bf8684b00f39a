#pragma once
// Item piles on the floor of indoor levels: their shadows, icons,
// quantities and sparkles, the selection frame, the name and tooltip under
// the mouse, and the clicks that select a pile and pick it up. The shot
// draws live in shots_drawing.h.
//
// Main thread only.

#include <cstdint>
#include <functional>

struct ItemStructure;

// An item's icon with its top-left near (x, y): a hull or drive picture
// turned 45 degrees at 70 %, else its frame of the object sheet; in the
// palette colour of its picture colour when that is above 0.
void draw_item_icon(const ItemStructure* item, std::int32_t x, std::int32_t y);

// The palette colour of a pile's sparkle by its item, or -1 for none.
std::int32_t pile_sparkle_colour(const ItemStructure* item);

namespace PileInput {
// Whether an Alt key is held; the keyboard's state when empty (tests set it).
inline std::function<bool()> altHeld;
} // namespace PileInput
