/*
 * Holds the shared game-state values, the ship table with its search by gid, and the text log that
 * print_text appends to.
 */
#include "client/starnet.h"

#include <cstring>

char currentFunction[100] = {};
std::int32_t connectionState = 0;
std::int32_t connectPending = 0;
std::int32_t interfaceMode = 0;
std::int32_t targetId = 0;
std::int32_t attackTargetId = 0;
std::int32_t itemDropDelay = 0;
std::int32_t itemExchangeMode = 0;
std::array<Ship, kShipSlots> ships{};

void set_current_function(const char* name)
{
    // strncpy writes no terminator when name fills all 99 characters, so the next line sets one.
    std::strncpy(currentFunction, name, sizeof currentFunction - 1);
    currentFunction[sizeof currentFunction - 1] = 0;
}

std::int32_t find_gid(std::int32_t id)
{
    set_current_function("find_gid");
    // Empty slots have gid 0, so an id of 0 finds the first empty one.
    for (std::size_t slot = 1; slot < kShipSlots; ++slot) {
        if (ships[slot].gid == id)
            return static_cast<std::int32_t>(slot);
    }
    return 0;
}

void ready_weapons() {}

std::vector<std::string>& textLogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void print_text(const char* text)
{
    if (text != nullptr)
        textLogLines().emplace_back(text);
}
