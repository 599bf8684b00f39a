#include "client/world/map.h"

#include "client/audio/play_sound.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The sounds of a door opening and closing.
constexpr std::int32_t doorOpenSound = 14;
constexpr std::int32_t doorCloseSound = 15;
// The last frame of the opening, and the ticks a door stays before closing.
constexpr std::int32_t doorOpenFrame = 5;
constexpr std::int32_t doorOpenTicks = 24;

std::function<void(std::int32_t, std::int32_t)>& openDoorRecorder()
{
    static std::function<void(std::int32_t, std::int32_t)> recorder;
    return recorder;
}

std::int64_t cellKey(std::int32_t x, std::int32_t y)
{
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
}

// The first record of every cell, so a door of many cells opens in linear
// time. It describes the list whose head it saw last; a list replaced from
// outside (the game state's reset) is indexed again on the next look-up.
struct DoorIndex {
    std::unordered_map<std::int64_t, Door*> first;
    const Door* head = nullptr;

    void refresh()
    {
        if (head == doors)
            return;
        first.clear();
        for (Door* door = doors; door != nullptr; door = door->next)
            first.emplace(cellKey(door->x, door->y), door);
        head = doors;
    }
};

// Defined before the release below, so it outlives it at exit.
DoorIndex doorIndexStorage;

DoorIndex& doorIndex() { return doorIndexStorage; }

// The door list owns its records: freed at exit.
struct DoorRelease {
    ~DoorRelease() { clear_doors(); }
} doorRelease;

// A door's sounds play at its place in the world.
void play_door_sound(std::int32_t sound, const Door& door)
{
    const std::int64_t x = static_cast<std::int64_t>(local_origin_x()) + 2 * static_cast<std::int64_t>(door.x);
    const std::int64_t y = static_cast<std::int64_t>(local_origin_y()) + 2 * static_cast<std::int64_t>(door.y);
    play_sound(sound, static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
               static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)));
}

} // namespace

void add_door(std::int32_t x, std::int32_t y)
{
    DoorIndex& index = doorIndex();
    index.refresh();
    Door* door = new Door();
    door->x = x;
    door->y = y;
    door->next = doors;
    doors = door;
    index.first[cellKey(x, y)] = door;
    index.head = doors;
}

Door* find_door(std::int32_t x, std::int32_t y)
{
    DoorIndex& index = doorIndex();
    index.refresh();
    const auto found = index.first.find(cellKey(x, y));
    return found == index.first.end() ? nullptr : found->second;
}

std::int32_t door_state_at(std::int32_t x, std::int32_t y)
{
    const Door* door = find_door(x, y);
    return door != nullptr ? door->frame : 0;
}

bool has_door_at(std::int32_t x, std::int32_t y) { return find_door(x, y) != nullptr; }

void clear_doors()
{
    while (doors != nullptr) {
        Door* next = doors->next;
        delete doors;
        doors = next;
    }
    doorIndex().first.clear();
    doorIndex().head = nullptr;
}

void open_door(std::int32_t x, std::int32_t y)
{
    if (openDoorRecorder())
        openDoorRecorder()(x, y);
    // Depth first, as a recursion over right, down, left and up would go,
    // but on a stack of our own: door lists come from the server and a long
    // door would need one call frame per cell. A cell is checked when it is
    // taken; its neighbours go on in reverse so that the right one comes
    // first.
    std::vector<std::pair<std::int32_t, std::int32_t>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        Door* door = find_door(cx, cy);
        if (door == nullptr || door->locked || door->state == 1)
            continue;
        play_door_sound(doorOpenSound, *door);
        door->state = 1;
        door->counter = 0;
        if (cy > INT32_MIN)
            pending.emplace_back(cx, cy - 1);
        if (cx > INT32_MIN)
            pending.emplace_back(cx - 1, cy);
        if (cy < INT32_MAX)
            pending.emplace_back(cx, cy + 1);
        if (cx < INT32_MAX)
            pending.emplace_back(cx + 1, cy);
    }
}

void set_open_door_recorder_for_testing(std::function<void(std::int32_t, std::int32_t)> recorder)
{
    openDoorRecorder() = std::move(recorder);
}

void update_doors()
{
    for (Door* door = doors; door != nullptr; door = door->next) {
        if (door->state == 1) {
            ++door->frame;
            if (door->frame == 2 && solid_map != nullptr)
                solid_map->updateAround(door->x, door->y);
            if (door->frame > doorOpenFrame)
                door->frame = doorOpenFrame;
            ++door->counter;
            if (door->counter > doorOpenTicks) {
                // The closing sounds where the opening did.
                play_door_sound(doorCloseSound, *door);
                door->state = 2;
            }
        } else if (door->state == 2) {
            --door->frame;
            if (door->frame < 0) {
                door->frame = 0;
                door->state = 0;
                if (solid_map != nullptr)
                    solid_map->updateAround(door->x, door->y);
            }
            door->counter = 0;
        }
    }
}
