/*
 * Keeps the local map's doors as a linked list and computes headings for the drawing code.
 * add_door puts records at the head of doors and clear_doors deletes them, at the latest at exit;
 * open_door passes the cell to an installed recorder.
 */
#include "client/stretch/local_cells.h"

#include "client/starnet.h"

#include <algorithm>
#include <cmath>

namespace {

std::function<void(std::int32_t, std::int32_t)>& openDoorRecorder()
{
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
    // With two doors on one cell, the one added last answers.
    for (const Door* door = doors; door != nullptr; door = door->next)
        if (door->x == x && door->y == y)
            return door->frame;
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
        // Read before the delete, as the record is gone after it.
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

std::int32_t calc_heading(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    double a = 63;
    if (x1 != x2) {
        const float slope = static_cast<float>(y1 - y2) / static_cast<float>(x1 - x2);
        // Scaled so, the arctangent spans about -64..64, a quarter circle each way: from (0, 0) to
        // (10, 10) it is 32, giving heading 95.
        a = static_cast<double>(std::atan(slope)) * 40.744;
    }
    double h = 0;
    if (x2 < x1)
        h = a + 191.25;
    else if (x2 > x1)
        h = a + 63;
    else
        h = y2 < y1 ? 0 : 127;
    return std::clamp(static_cast<std::int32_t>(h), 0, 255);
}
