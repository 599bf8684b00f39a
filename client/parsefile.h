#pragma once
// The player's actions and the thirty action-bar slots of the game state,
// with the one operation the configuration calls: storing the logged-on
// character's slot assignments before a save. What the configuration uses is
// header-only and free of other project code, so the configuration can use
// it without linking the game state; the field layer and the standard
// actions below are built in client/parsefile.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// --- Field layer and standard actions (client/parsefile.cpp) -----------------------
// The game code's small text layer: a line buffer, fifty field buffers that a
// line is split into at tabs, and the n-th field of any text. Main thread.

// The fatal-error source name of this module.
inline constexpr const char* kParsefileSource = "Client\\trunk\\parsefile";
inline constexpr std::size_t fieldBufferCount = 50;
// The longest field a buffer holds; longer fields are cut.
inline constexpr std::size_t fieldBufferLength = 499;
// The longest line the line buffer holds.
inline constexpr std::size_t lineBufferLength = 599;

// The line being processed (without its line end) and its fields.
inline std::string line_buffer;
inline std::array<std::string, fieldBufferCount> field_buffers{};

// Prepares the fifty field buffers (start-up), empty.
void alloc_field_buffers();
// The n-th field (from 1) of the text split at the separator, quotes
// dropped (a closing quote leaves a blank) and cut at 499 bytes; none when
// the text ends before field n begins, "" for an empty field.
std::optional<std::string> get_field(const std::string& text, std::int32_t n, char separator);
// Splits line_buffer at tabs into the field buffers (all cleared first),
// warning about every byte outside 32..122, which is kept.
void read_fields();
// Upper-cases a to z of field buffer n, within its first 199 characters.
void upper_field(std::size_t n);
// Adds or updates the sixteen standard actions, then gives the logged-on
// character's slot names their hotkeys.
void init_standard_actions();
