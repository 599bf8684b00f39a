#pragma once
// The item drag of the older interface: which item is being dragged, and
// cancelling the drag. Stand-in until the drag itself is built: the source
// and a cancel that forgets it.

struct ItemStructure;

// The dragged item; null while nothing is dragged.
inline ItemStructure* item_drag_source = nullptr;

// Ends the drag without dropping anything.
inline void cancel_item_drag() { item_drag_source = nullptr; }
