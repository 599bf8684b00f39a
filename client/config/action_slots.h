#pragma once
// The player's actions and the thirty action-bar slots of the game state,
// kept with the configuration, which stores the logged-on character's slot
// assignments before a save and restores them after a load. The game code
// above fills and uses them (client/world/parsefile.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One action the player can use, in the singly linked action list. A new
// one has an empty name and every number 0.
struct PlayerAction {
    std::string name; // title case
    std::int32_t id = 0;   // the server's action (psion) id
    std::int32_t type = 0; // 1 psionic, 2 manoeuvre, 3 plain action
    std::int32_t cost = 0;
    // 0 none; 1 to 30 the slot the action is bound to, plus one.
    std::int32_t hotkey = 0;
    std::int32_t image_id = 0;
    // The action's countdown; the game tick lowers it every 1200 ms while positive.
    std::int32_t cooldown = 0;
    std::int32_t skill = 0;
    std::int32_t level = 0;
    std::int32_t delay = 0;
    PlayerAction* next = nullptr;
};

inline constexpr std::size_t actionSlotCount = 30;

// --- Game-state globals (main thread) ----------------------------------------

// The first action of the player's list; none while the list is empty.
inline PlayerAction* playerActions = nullptr;
// The name of the action each slot holds ("" for none).
inline std::array<std::string, actionSlotCount> actionSlotNames{};
// The action each slot is bound to; none for an empty slot.
inline std::array<PlayerAction*, actionSlotCount> actionSlotBindings{};
// 1 once the standard actions were installed on entering the game; stays 1.
inline std::int32_t actionsReady = 0;
// The current user name of the logon credentials: the logged-on character.
inline std::string logonUserName;

namespace CVAClient::Configurator {
void storeActionSlots(const std::string& character);
}

// Writes the current slot assignments into the logged-on character's
// settings, once the game has been entered; nothing before that.
inline void save_action_slots()
{
    if (actionsReady != 0)
        CVAClient::Configurator::storeActionSlots(logonUserName);
}
