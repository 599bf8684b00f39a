#pragma once
// Stand-in for the game-state core: the few game values, ship fields, item
// fields and the text log that the protocol reads and writes. The game-state
// core replaces this file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// --- Game-state values (main thread) -------------------------------------------------

// The routine that is running, as a breadcrumb (at most 99 characters).
extern char currentFunction[100];
void set_current_function(const char* name);
// 0 not connected, 1 logon sent, 4 server booting, 9 in game.
extern std::int32_t connectionState;
// 1 asks the frame update to log on once.
extern std::int32_t connectPending;
extern std::int32_t interfaceMode;
extern std::int32_t targetId;
extern std::int32_t attackTargetId;
// While above 0, items cannot be dropped.
extern std::int32_t itemDropDelay;
// 0 none, 1 locker open, 4 trading, 22 combining.
extern std::int32_t itemExchangeMode;

// --- Items ---------------------------------------------------------------------------

struct ItemStructure {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string name;
    std::int32_t image_num = 0;
    std::int32_t image_color = 0;
    std::int32_t stackdrop = 0;
    std::int32_t num1 = 0, num2 = 0, num3 = 0, num4 = 0, num5 = 0, num6 = 0, num7 = 0, num8 = 0, num9 = 0,
                 num10 = 0, num11 = 0;
    std::int32_t bioex = 0;
    std::int32_t plus = 0;
    std::int32_t complexity = 0;
    std::int32_t cost = 0;
    std::int32_t detail = 1;
    ItemStructure* next = nullptr;
};

// --- Ships ---------------------------------------------------------------------------

struct Ship {
    std::int32_t gid = 0;
    std::int32_t x = 0, y = 0;
    std::int32_t nav_x = 0, nav_y = 0;
    float px = 0.0f, py = 0.0f;
    std::int32_t angle = 0;
    std::int32_t state = 0;
    std::int32_t untargetable = 0;
};

inline constexpr std::size_t kShipSlots = 5000;
// Slot 0 is the scratch slot, slot 1 the player's ship.
extern std::array<Ship, kShipSlots> ships;
// The first slot from 1 whose gid is id; 0 when none.
std::int32_t find_gid(std::int32_t id);

// Moves up to two weapons from the cargo into empty weapon slots.
void ready_weapons();

// --- Game text log -------------------------------------------------------------------

void print_text(const char* text);
// The lines printed so far, oldest first.
std::vector<std::string>& textLogLines();
