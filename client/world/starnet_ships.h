#pragma once
// The ship table: every ship the client knows, the player's own included,
// lives in one of 5000 fixed slots from its first move until it leaves. Slot
// numbers, never pointers, are what the game code passes around.
//
//  - slot 0 is the scratch slot: never allocated, its gid stays 0; writes for
//    unknown ships (find_gid gave 0) land there harmlessly;
//  - slot 1 is the player's own ship;
//  - slots 2 to 4999 hold the other ships; a slot is free when its gid is 0.
//
// Positions are in half-tiles of 32 pixels; angles 0..255 clockwise from up;
// tick stamps are milliseconds of the system tick counter.
//
// Beside the table: the ship detail cache (ship_details) and the known buff
// definitions (buff_definitions), both declared with the game state in
// client/world/starnet.h and kept for the whole run. Main thread only.

#include "client/asset/hull_animation.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ItemStructure;

namespace CVClient {
class ParticleSystem;
}

inline constexpr std::size_t shipTableSize = 5000;
inline constexpr std::int32_t playerSlot = 1;

// A ship's global id, read as a plain std::int32_t. A write into a slot of the
// table (ships[slot].gid = id, or a whole record assigned over a slot) keeps
// the table's id index up to date, so find_gid answers without a scan; a
// record outside the table is a plain value.
class ShipGid {
public:
    ShipGid() = default;
    ShipGid(const ShipGid& other) : value_(other.value_) {}
    ShipGid& operator=(const ShipGid& other)
    {
        set(other.value_);
        return *this;
    }
    ShipGid& operator=(std::int32_t value)
    {
        set(value);
        return *this;
    }
    operator std::int32_t() const { return value_; }

private:
    void set(std::int32_t value);
    std::int32_t value_ = 0;
};

// A text of a ship record, read as a const std::string&. A text never
// written holds no storage, so a fresh record is all zero bytes and the table
// costs nothing until a ship is written into it. Once made, the storage stays
// with its record until the record is destroyed (assignments, moves and
// clear() reuse it), so its address can be watched as a std::string's can.
class ShipText {
public:
    constexpr ShipText() = default;
    ShipText(const ShipText& other) : text_(other.text_ != nullptr ? new std::string(*other.text_) : nullptr) {}
    ShipText(ShipText&& other) : text_(other.text_ != nullptr ? new std::string(std::move(*other.text_)) : nullptr) {}
    explicit ShipText(std::string text) { assign(std::move(text)); }
    explicit ShipText(const char* text) { assign(std::string(text)); }
    ~ShipText() { delete text_; }

    ShipText& operator=(const ShipText& other)
    {
        if (this != &other)
            assign(std::string(other.str()));
        return *this;
    }
    ShipText& operator=(ShipText&& other)
    {
        if (this != &other)
            assign(other.text_ != nullptr ? std::move(*other.text_) : std::string());
        return *this;
    }
    ShipText& operator=(std::string text)
    {
        assign(std::move(text));
        return *this;
    }
    ShipText& operator=(const char* text)
    {
        assign(std::string(text));
        return *this;
    }

    const std::string& str() const { return text_ != nullptr ? *text_ : emptyText(); }
    operator const std::string&() const { return str(); }
    // The text's own storage, made on first use, for a watcher that keeps
    // its address.
    std::string* storage()
    {
        if (text_ == nullptr)
            text_ = new std::string;
        return text_;
    }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    std::size_t size() const { return str().size(); }
    std::size_t length() const { return str().size(); }
    bool empty() const { return text_ == nullptr || text_->empty(); }
    char operator[](std::size_t at) const { return str()[at]; }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    std::string substr(std::size_t at, std::size_t count = std::string::npos) const { return str().substr(at, count); }
    void clear()
    {
        if (text_ != nullptr)
            text_->clear();
    }

    friend bool operator==(const ShipText& text, std::string_view other) { return std::string_view(text.str()) == other; }
    friend bool operator==(const ShipText& text, const ShipText& other) { return text.str() == other.str(); }
    friend std::string operator+(const ShipText& text, std::string_view more) { return text.str() + std::string(more); }
    friend std::string operator+(std::string_view before, const ShipText& text) { return std::string(before) + text.str(); }
    friend std::string operator+(const ShipText& text, char more) { return text.str() + more; }

private:
    static const std::string& emptyText()
    {
        static const std::string empty;
        return empty;
    }
    void assign(std::string&& text)
    {
        if (text_ != nullptr)
            *text_ = std::move(text);
        else if (!text.empty())
            text_ = new std::string(std::move(text));
    }

    std::string* text_ = nullptr;
};

// A ship's tint, read as an sf::Color; its zero bytes read as opaque black
// (sf::Color's own default).
class ShipTint {
public:
    constexpr ShipTint() = default;
    ShipTint(const sf::Color& colour)
        : r_(colour.r), g_(colour.g), b_(colour.b), clearness_(static_cast<std::uint8_t>(255 - colour.a))
    {
    }
    operator sf::Color() const { return sf::Color(r_, g_, b_, static_cast<std::uint8_t>(255 - clearness_)); }

private:
    std::uint8_t r_ = 0;
    std::uint8_t g_ = 0;
    std::uint8_t b_ = 0;
    std::uint8_t clearness_ = 0; // 255 - alpha
};

// Ship state bits (state, old_state).
inline constexpr std::int32_t shipStateDestroyed = 0x1;
inline constexpr std::int32_t shipStateCloaked = 0x2;
inline constexpr std::int32_t shipStateNoDrift = 0x8;
inline constexpr std::int32_t shipStateInCombat = 0x20;
inline constexpr std::int32_t shipStateNoPoll = 0x200;
inline constexpr std::int32_t shipStateSecondContact = 0x400;

// One buff or curse on a ship; the same record makes up the list of known
// buff definitions.
struct ShipBuf {
    std::string name = "default";
    std::int32_t img_id = 0;     // icon number
    std::int32_t psi_id = 0;     // psionic effect id (the key)
    std::int32_t curse = 0;      // 0 for a buff
    std::int32_t caster_gid = 0; // global id of the caster
    std::int32_t time = 0;       // remaining time; a ship's list is sorted by it, ascending
    ShipBuf* next = nullptr;
};

// What the server told about one ship id, newest first.
struct ShipDetail {
    std::int32_t id = 0;
    std::int32_t con = 0;
    std::int32_t level = 0;
    ItemStructure* hull_item = nullptr;
    ItemStructure* drive_item = nullptr;
    std::string class_name = "Unknown";
    std::string name; // title case
    std::string detail_text = "Unknown";
    std::int32_t paint_primary = 0; // 0..32; the detail segment stores a value above 32 as 1
    std::int32_t paint_secondary = 0;
    std::int32_t group_marker = 0;
    std::int32_t rank = 0;
    std::int32_t talk_marker = 0;
    std::string extra_text;
    ShipDetail* next = nullptr;
};

// The ship record under the names the drawing code uses elsewhere:
//   tile x / tile y -> x / y          map layer        -> z
//   target position -> target_px / target_py
//   previous state  -> old_state      hull record      -> hull_item
//   gaugeA / gaugeAMax / gaugeB -> sync_a / sync_b / sync_c
//   shownValueA / shownValueB   -> resync_a / resync_b
//   heading class 1..16 -> heading     heading 0..255  -> angle
//   hullColor / driveColor      -> paint_primary / paint_secondary
//   sunX / sunY -> dock_x / dock_y     recoilX / recoilY -> drift_x / drift_y
//   relation -> con                    chat countdown  -> chat_age
//   hullLeft / maxHull / maxHullAtDamage -> hull / max_hull / hull_damage
//   shields / maxShields -> shield / max_shields
//   weaponDelay / weaponValue   -> weapon_cooldown / weap_status
//   flashStage / flashKind / flashSteps -> animation.flashState / flashColour / flashSteps
//   attached effects -> attached_effects (with their use counts)
//   buff list        -> buffs, each buff's remaining time -> time
struct alignas(64) Ship {
    // What the busy segments touch comes first, in whole cache lines, so
    // that a segment for one of hundreds of ships reads one or two lines of
    // its record. A move: the first two lines.
    std::int32_t x = 0; // position in whole half-tiles
    std::int32_t y = 0;
    std::int32_t z = 0; // layer
    std::int32_t nav_x = 0; // navigation target
    std::int32_t nav_y = 0;
    float px = 0.0f; // pixel position
    float py = 0.0f;
    float target_px = 0.0f; // the pixel point the ship steers to
    float target_py = 0.0f;
    std::int32_t speed = 0;     // speed step 0..127
    std::int32_t speed_cap = 0; // at most 20
    std::int32_t target_heading = 0;
    std::int32_t angle = 0; // 0..255
    std::int32_t dock_x = 0;
    std::int32_t dock_y = 0;
    std::int32_t pvp = 0;
    std::int32_t prev_x = 0;
    std::int32_t prev_y = 0;
    std::int32_t last_x = 0;
    std::int32_t last_y = 0;
    std::uint64_t move_tick = 0; // when the last move segment arrived
    std::int32_t max_speed = 0;
    ShipGid gid; // global id on the server; 0 = slot free
    // The ship state (with the third line), the hull and the shield.
    std::int32_t state_seen = 0;
    std::int32_t dying = 0; // 0 not dying, then 1..33
    std::uint64_t detail_tick = 0; // when the detail was last applied
    std::int32_t hull = 0;
    std::int32_t hull_damage = 0; // max_hull - hull
    std::int32_t max_hull = 0;
    std::int32_t shield = 0;
    // The rest of the ship state; the animation's mode and lock lie in this
    // line too.
    std::int32_t old_state = 0;
    std::int32_t state = 0; // state bits
    CVAClient::HullAnimation animation;
    // The other status values, then the rest.
    std::int32_t power = 0;
    std::int32_t crew = 0;
    std::int32_t psi = 0;
    std::int32_t cloak = 0;
    std::array<std::int32_t, 4> weap_status{};
    std::int32_t con = 0;          // level band relative to the player, -3..2
    std::int32_t level = 0;
    std::int32_t visibility = 0;   // drawn only while nonzero
    std::int32_t detail_state = 0; // 0 none yet, 1 applied, 2 requested
    std::int32_t heading = 0;      // displayed heading step 1..16
    ShipTint tint;
    ItemStructure* hull_item = nullptr;
    ItemStructure* drive_item = nullptr;
    std::int32_t paint_primary = 0; // palette index 0..32
    std::int32_t paint_secondary = 0;
    std::int32_t wanted_x = 0; // player only: a target the straight-line check stopped short of
    std::int32_t wanted_y = 0;
    std::int32_t pvp_b = 0;
    std::int32_t pvp_c = 0;
    std::int32_t resync_a = 0;
    std::int32_t resync_b = 0;
    std::int32_t effect_countdown = 0;
    std::int32_t shields_special = 0;
    std::int32_t weap = 0;
    std::int32_t chat_age = 0;
    std::int32_t shake = 0;
    std::int32_t boost = 0;
    std::int32_t attack_timer = 0;
    std::int32_t drift_x = 0; // 1/256 pixel
    std::int32_t drift_y = 0;
    std::int32_t drift_r = 0;
    std::int32_t drift_vx = 0;
    std::int32_t drift_vy = 0;
    std::int32_t drift_vr = 0;
    std::int32_t group_hull = 0;
    std::int32_t group_hull_max = 0;
    std::int32_t misc5_value = 0;
    std::int32_t max_crew = 0;
    std::int32_t max_power = 0;
    std::int32_t max_shields = 0;
    std::int32_t max_armor = 0;
    std::int32_t max_cargo = 0;
    std::int32_t max_psi = 0;
    std::int32_t misc5_max = 0;
    std::int32_t max_cloak = 0;
    std::array<ItemStructure*, 4> weapons{};
    std::array<ItemStructure*, 8> systems{};
    std::array<float, 4> weapon_cooldown{}; // per weapon slot; the alternate tick lowers it by 1.33
    // From the detail: the ship's portrait number, which the quest, examine
    // and group windows show; 0 for none (the detection points only at
    // ships without one).
    std::int32_t group_marker = 0;
    // The ship's tier: each unit adds 10 to its effective level. The
    // player's own ship's is the character's tier that the info page, the
    // status window, the help pages and the Discord activity show.
    std::int32_t rank = 0;
    std::int32_t talk_marker = 0;
    // 32 when the ship is hit, lowered by the periodic step; while above 0
    // the ship drawing keeps its status bars shown.
    std::int32_t hit_timer = 0;
    std::int32_t effective_level = 0; // level + 10 * rank
    ShipText chat_text;
    ShipText class_name;
    ShipText name; // title case
    ShipText detail_text;
    ShipText extra_text;
    std::int32_t particle_count = 0;
    std::int32_t particle_kind = 0;
    std::int32_t particle_param = 0;
    // Particle systems that follow the ship, shared with the particle
    // engine's containers; the tick drops one that only this list holds.
    std::vector<std::shared_ptr<CVClient::ParticleSystem>> attached_effects;
    std::int32_t untargetable = 0;
    std::int32_t sync_a = 0;
    std::int32_t sync_b = 0;
    std::int32_t sync_c = 0;
    std::uint64_t request_tick = 0;
    // The ship's buffs and curses; the table owns them.
    ShipBuf* buffs = nullptr;
    // 1 once the drawing applied the destroyed state.
    std::int32_t destroyed_shown = 0;
    // Drawing state, stepped by the game tick on every second call.
    std::int32_t station = 0;      // 1 for a starbase hull (kind 2, sub-kind 3..5)
    std::int32_t engine_frame = 0; // 0..3
    // Drawing values of the ship drawing; the handlers that learn them set them.
    std::int32_t markCount = 0;      // above 0: a target mark shows; lowered per drawn frame
    std::int32_t holdFlag = 0;       // non-zero: no name label, a single exhaust frame
    std::int32_t shieldPeak = 0;     // the highest shield value shown
    std::int32_t driveHighlight = 0; // 0, or a palette colour drawn over the drive
    std::int32_t exhaustPhase = 0;   // 0..2, stepped per exhaust draw
    std::int32_t warpCounter = 0;    // the player's warp-in animation
};

// --- Module state (main thread only) -----------------------------------------

// The table. A fresh slot is all zero bytes, so the table is zero storage the
// system maps only where a slot is touched: no code runs to build it, and it
// is never destroyed (what its ships hold stays reachable until the process
// ends), so no code walks it at exit either.
extern std::array<Ship, shipTableSize>& ships;

// Every slot back to a fresh record (its buffs freed, its id out of the
// index), as the table is at start-up.
void reset_ship_table_for_testing();

// --- Operations ----------------------------------------------------------------------

// The slot 1..4999 of the first ship with this id, else 0. find_gid(0) gives
// the first free slot. Answered from the id index in constant time.
std::int32_t find_gid(std::int32_t id);
// The first slot from `from` (slot 1 at the lowest) that holds a ship (gid
// not 0), else 0: the ships in use are visited as
// `for (s = next_ship_slot(1); s != 0; s = next_ship_slot(s + 1))`, which
// skips the free slots 64 at a time and never touches their records.
std::int32_t next_ship_slot(std::int32_t from);
// The same answer by walking the slots in order, as the index must give it
// (the table tests hold the two side by side).
std::int32_t find_gid_scan_for_testing(std::int32_t id);
// The first slot from 2 (never the player's) with this id, else 0.
std::int32_t find_other_gid(std::int32_t id);
// The slot of the ship with this id; 0, the scratch slot, for id 0 or a ship
// the table does not hold (never a free slot, unlike find_gid). The segment
// handlers look their ship up with it. find_gid(0) answers the first free
// slot, and a released slot keeps the departed ship's fields (name, place,
// detail stamp): a state segment for id 0 printed "<departed ship> has
// cloaked." and played the cloak sound where that ship had been, and before
// the player's id arrived a capacity segment for id 0 fitted another ship's
// weapons into the player's own slot and HUD.
std::int32_t listed_slot(std::int32_t id);
// Sets up the first free slot from 2 for a ship the table does not hold and
// returns it; a full table is a fatal error.
std::int32_t add_ship(std::int32_t id, std::int32_t x, std::int32_t y);
// Frees the slot (gid 0) and forgets the ship as target and attack target;
// the other fields keep their values. Slot 1 is never released.
void release_ship(std::int32_t slot);
// Applies a detail to the first slot that holds its id; none changes when no
// slot does.
void apply_ship_detail(const ShipDetail& detail);
// The newest detail of this id in the cache; null when there is none.
ShipDetail* find_ship_detail(std::int32_t id);
// Puts a new detail (its id set) first in the cache; false, with the detail
// left to the caller, when the cache holds kMostShipDetails already (the
// first time logs a Warning).
bool add_ship_detail(ShipDetail* detail);
// Frees every cached detail and forgets them; the cache is empty.
void free_ship_details();
// The most details the cache keeps: 16,384 of the 65,536 ship ids, where a
// real session meets a few thousand ships.
inline constexpr std::size_t kMostShipDetails = 16384;
// The known buff definition of this psionic effect id; null when there is none.
ShipBuf* find_buff_definition(std::int32_t psi_id);
// Puts a new definition (its psi_id set) first in the definition list; false,
// with the definition left to the caller, when the list holds
// kMostBuffDefinitions already (the first time logs a Warning).
bool add_buff_definition(ShipBuf* definition);
// Blanks a definition the server cleared: no name, psi_id, picture or time
// (its psi_id 0 is its key from then on); curse stays the caller's. Of two
// definitions under psi_id 0 the later one, which no look-up finds, is
// freed: it may be this one, which the caller then no longer touches.
void blank_buff_definition(ShipBuf* definition);
// Frees every buff definition; the list is empty.
void free_buff_definitions();
// The most buff definitions the client keeps: 4,096 of the 65,536 psionic
// effect ids, where the game has a few hundred.
inline constexpr std::size_t kMostBuffDefinitions = 4096;
// The most buffs one ship's list holds (a ship carries a few dozen at most);
// a new psi id beyond them is dropped, the first time with a Warning.
inline constexpr std::size_t kMostShipBuffs = 64;
// Whether the ship's buff list holds kMostShipBuffs already; the first time
// since the buff lists were last emptied logs a Warning.
bool ship_buffs_full(const ShipBuf* list);
// Whether a hull item makes its ship untargetable (crawling hull pictures 3 to 5).
std::int32_t is_untargetable_hull(const ItemStructure* hull);

namespace shipclock_detail {
// The time a live ShipClockHold took at its first stamp, while no test clock
// is installed; 0 otherwise, and the clock is asked.
inline std::uint64_t heldStampMs = 0;
std::uint64_t read();
} // namespace shipclock_detail

// The millisecond clock of the detail and move stamps (a steady clock);
// tests replace it, an empty function restores the steady clock.
inline std::uint64_t ship_clock_ms()
{
    const std::uint64_t held = shipclock_detail::heldStampMs;
    return held != 0 ? held : shipclock_detail::read();
}
void set_ship_clock_for_testing(std::function<std::uint64_t()> clock);

// While one lives, the steady clock of the stamps is read once, at the first
// stamp, and every later stamp takes that time: the drain holds one, so the
// segments of one batch, which arrived together, are stamped alike. A clock
// a test installed is asked at every stamp, as without a hold.
class ShipClockHold {
public:
    ShipClockHold();
    ~ShipClockHold();
    ShipClockHold(const ShipClockHold&) = delete;
    ShipClockHold& operator=(const ShipClockHold&) = delete;

private:
    bool wasHeld_;
    std::uint64_t heldMs_;
};
