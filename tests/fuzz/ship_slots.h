#pragma once
// Puts the ship table back to fresh records between fuzz inputs, cheaply. An
// input touches a handful of the 5,000 slots, and assigning a fresh record
// over every slot cost more than running the input, so only the slots an
// input can have reached are reset.
//
// What bounds them: a ship enters the table only through add_ship, in the
// first free slot from 2, and a segment adds at most one; everything else
// reaches a slot through a ship that is there (its id), the player's slot,
// the scratch slot 0 or the first free slot (an id of 0). So the first free
// slot from 2, noted before every segment (one more, to spare), bounds every
// slot the segments reach.

#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"

#include <algorithm>
#include <cstddef>

namespace fuzzsupport {

class ShipSlots {
public:
    // Before each segment and after the last.
    void note()
    {
        const auto free = static_cast<std::size_t>(find_other_gid(0));
        highest_ = free == 0 ? shipTableSize - 1 : std::max(highest_, std::min(free + 1, shipTableSize - 1));
    }

    // Every slot up to the highest noted since the last reset (the whole
    // table the first time) gets a fresh record.
    void reset()
    {
        for (std::size_t slot = 0; slot <= highest_; ++slot) {
            Ship& ship = ships[slot];
            free_records(ship.buffs);
            ship = Ship();
        }
        highest_ = playerSlot;
    }

private:
    std::size_t highest_ = shipTableSize - 1;
};

} // namespace fuzzsupport
