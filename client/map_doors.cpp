/*
 * Keeps doors in the singly linked list headed by doors and forwards door openings to an optional
 * recorder. add_door puts new records in front without looking for duplicates, so both lookups
 * meet the newest door of a tile first.
 */
#include "client/map.h"

#include "client/starnet.h"

namespace {

std::function<void(std::int32_t, std::int32_t)>& openDoorRecorder()
{
    // Built on first use, so it exists whenever it is first asked for.
    static std::function<void(std::int32_t, std::int32_t)> recorder;
    return recorder;
}

// The door list owns its records: freed at exit.
struct DoorRelease {
    ~DoorRelease() { clear_doors(); }
} doorRelease;

} // namespace

void add_door(std::int32_t x, std::int32_t y)
{
    Door* door = new Door();
    door->x = x;
    door->y = y;
    door->next = doors;
    doors = door;
}

std::int32_t door_state_at(std::int32_t x, std::int32_t y)
{
    for (const Door* door = doors; door != nullptr; door = door->next)
        if (door->x == x && door->y == y)
            return door->frame;
    // No door also gives 0; has_door_at tells that apart from frame 0.
    return 0;
}

bool has_door_at(std::int32_t x, std::int32_t y)
{
    for (const Door* door = doors; door != nullptr; door = door->next)
        if (door->x == x && door->y == y)
            return true;
    return false;
}

void clear_doors()
{
    while (doors != nullptr) {
        // Read before the delete, which ends the record holding it.
        Door* next = doors->next;
        delete doors;
        doors = next;
    }
}

void open_door(std::int32_t x, std::int32_t y)
{
    if (openDoorRecorder())
        openDoorRecorder()(x, y);
}

void set_open_door_recorder(std::function<void(std::int32_t, std::int32_t)> recorder)
{
    openDoorRecorder() = std::move(recorder);
}
