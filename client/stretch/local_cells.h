#pragma once
// Stand-ins for the pieces of the world drawing that the movement and the
// area map call, until the door animation lands: the door list, the heading
// of the drawing code and the post-processing values a quadrant change
// resets. The wall and door tests of a tile code are in
// client/stretch/stretch_map.h and client/stretch/tileset_table.h.

#include <cstdint>
#include <functional>

// One door of the local map, newest first in the door list (doors).
struct Door {
    std::int32_t x = 0; // local cell
    std::int32_t y = 0;
    std::int32_t state = 0; // 0 idle, 1 opening, 2 closing
    std::int32_t frame = 0; // 0 closed .. 5 open
    std::int32_t counter = 0;
    Door* next = nullptr;
};

// Puts a closed door at the local cell first in the list.
void add_door(std::int32_t x, std::int32_t y);
// The frame (0 closed .. 5 open) of the first door at exactly that cell; 0
// when there is none.
std::int32_t door_state_at(std::int32_t x, std::int32_t y);
// Whether the list holds a door at that cell.
bool has_door_at(std::int32_t x, std::int32_t y);
// Empties the door list.
void clear_doors();
// Starts opening the door at the local cell. Until the door animation lands
// it only tells the recorder that tests install.
void open_door(std::int32_t x, std::int32_t y);
void set_open_door_recorder(std::function<void(std::int32_t x, std::int32_t y)> recorder);

// The heading 0..255 from (x1, y1) toward (x2, y2) of the drawing code.
std::int32_t calc_heading(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

