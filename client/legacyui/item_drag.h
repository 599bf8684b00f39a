#pragma once
// The item drag of the older interface: which item is being dragged,
// cancelling the drag, and the frame's step of a drag in progress.
//
// Stand-in: the step will draw the dragged item and send the drop to the
// server; until the drag is built it keeps the source, a cancel forgets it,
// and the step keeps the drag while the left button is held and, once it is
// released, tells the drop observer where the drop was and ends the drag
// without sending anything. Main thread only.

#include <cstdint>
#include <functional>

struct ItemStructure;

// The dragged item; null while nothing is dragged.
inline ItemStructure* item_drag_source = nullptr;

// Ends the drag without dropping anything.
inline void cancel_item_drag() { item_drag_source = nullptr; }

// Whether a drag is in progress.
inline bool item_drag_in_progress() { return item_drag_source != nullptr; }

// What the frame's mouse handling knows of a drag: the left button held,
// the mouse over the fully shown bottom panel, and the map tile under the
// mouse.
struct ItemDragStep {
    bool leftHeld = false;
    bool overPanel = false;
    std::int32_t tileX = 0;
    std::int32_t tileY = 0;
    bool operator==(const ItemDragStep&) const = default;
};

namespace ItemDrag {
// Told of every released drag while set.
inline std::function<void(const ItemDragStep&)> dropObserver;
} // namespace ItemDrag

// One frame of the drag in progress (nothing without one).
inline void advance_item_drag(const ItemDragStep& step)
{
    if (!item_drag_in_progress() || step.leftHeld)
        return;
    if (ItemDrag::dropObserver)
        ItemDrag::dropObserver(step);
    cancel_item_drag();
}
