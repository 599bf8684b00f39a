#pragma once
// Outgoing messages: every out_* builder makes one segment (type, length,
// data) and hands it to queue_package (client/network.h). Multi-byte fields
// are big-endian; a field takes the low bits of its value; texts carry no
// terminator. Each builder writes its trace line with log_msg first, unless
// its comment says otherwise. Builders never report to their caller: a
// refused value is logged and nothing is sent.
//
// Builders may run on any thread; they read game-state fields without locks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ItemStructure;
struct PlayerAction;

// --- Encoding -------------------------------------------------------------------------

// Writes the low 16 bits of value as two bytes, high byte first.
inline void put_be16(std::uint8_t* to, std::int32_t value)
{
    to[0] = static_cast<std::uint8_t>(value >> 8);
    to[1] = static_cast<std::uint8_t>(value);
}

// Writes value as four bytes, high byte first.
inline void put_be32(std::uint8_t* to, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    to[0] = static_cast<std::uint8_t>(bits >> 24);
    to[1] = static_cast<std::uint8_t>(bits >> 16);
    to[2] = static_cast<std::uint8_t>(bits >> 8);
    to[3] = static_cast<std::uint8_t>(bits);
}

// --- Segment types ----------------------------------------------------------------------

enum OutgoingType : std::uint8_t {
    kOutTarget = 106,
    kOutRequestDetail = 107,
    kOutInput = 109,
    kOutShipTransition = 110,
    kOutRequestType = 111,
    kOutRequestItem = 112,
    kOutRequestShipPos = 113,
    kOutRequestPile = 114,
    kOutMovePile = 115,
    kOutBuyPlanet = 116,
    kOutSellCargo = 117,
    kOutClientMisc = 118,
    kOutRequestPlanet = 119,
    kOutSync = 122,
    kOutItemDetail = 123,
    kOutQuestKeyword = 124,
    kOutRequestLockerPage = 125,
    kOutPixelCoords = 126,
    kOutActionbar = 127,
};

// The longest text a text segment carries.
inline constexpr std::size_t kMaxTextLength = 253;

// --- Binary messages ---------------------------------------------------------------------

// 107, 2 bytes: ship id u16.
void out_request_detail(std::int32_t id);
// 106, 5 bytes: id i32, kind u8 (0 select, 1 attack, 2 select a planet).
// Kind 1 readies the weapons first. A ship that cannot be targeted gets
// nothing and clears the selected (kind 0) or attack (kind 1) target; kind 1
// on a destroyed ship sends nothing. Kind 2 is sent as given. An attack on an id above 0 plays sound 12 at the player.
void out_target(std::int32_t id, std::int32_t kind);
// 110, 9 bytes: x u16, y u16, nav_x u16, nav_y u16, angle u8 of the player's
// ship. Nothing while the player's ship is destroyed. Trace after queueing;
// then an open combine (22) is closed with "#CLOSECOMBINE" and a trade (4)
// with "/CANCEL".
void out_ship_transition();
// 111, 2 bytes: ship id u16.
void out_request_type(std::int32_t id);
// 112, 4 bytes: item id i32.
void out_request_item(std::int32_t id);
// 113, 2 bytes: ship id u16. Nothing (not even the trace) for id 0.
void out_request_ship_pos(std::int32_t id);
// 114, 4 bytes: x u16, y u16.
void out_request_pile(std::int32_t x, std::int32_t y);
// 115, 12 bytes: t1 u8, x1 u16, y1 u16, t2 u8, x2 u16, y2 u16, quant u16.
// While the drop delay runs, a drop (x2 and y2 above 0, neither 99) is
// refused with a line in the game text log. A quant below 1 is sent as 1.
void out_move_pile(std::int32_t t1, std::int32_t x1, std::int32_t y1, std::int32_t t2, std::int32_t x2,
                   std::int32_t y2, std::int32_t quant);
// 116, 6 bytes: planet id u16, item id u16, quant u16.
void out_buy_planet(std::int32_t pid, std::int32_t id, std::int32_t quant);
// 117, 4 bytes: cargo slot u16, quant u16.
void out_sell_cargo(std::int32_t num, std::int32_t quant);
// 118, 8 bytes: v1 u16, v2 u16, v3 u16, v4 u16.
void out_client_misc(std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4);
// 119, 4 bytes: planet id i32.
void out_request_planet(std::int32_t id);
// 122, 2 bytes: sync value u16. Trace after queueing.
void out_sync(std::int32_t value);
// 123, 82 bytes: id i32, type u8, name 40 bytes (zero-padded, no terminator
// when full), image_num u8, image_color u8, stackdrop u8, num1..num11 u16
// each, bioex i32, cost i32, complexity u16, plus u16.
void out_item_detail(const ItemStructure& item);
// 125, 2 bytes: page u16.
void out_request_locker_page(std::int32_t page);
// 126, 8 bytes: px i32, py i32: the player ship's pixel position, each
// truncated toward zero.
void out_pixel_coords();

// 127: kind u8 (1 all, 2 one), bar u8, then for kind 1 ten actions u16 each
// (22 bytes), for kind 2 index u16 and action u16 (6 bytes). values holds
// the ten actions, or the index and the action. No trace line; a kind
// outside 1..2 or a bar outside 0..4 is a warning and nothing is sent.
void out_actionbar(std::int32_t kind, std::int32_t bar, const std::array<std::int32_t, 10>& values);
// Exactly ten actions, none below 0.
void out_actionbar_all(std::int32_t bar, const std::vector<std::int32_t>& actions);
// Index 0..9, action 0 or above.
void out_actionbar_one(std::int32_t bar, std::int32_t index, std::int32_t action);

// --- Text messages ------------------------------------------------------------------------

// 109, 1..253 bytes: the text (up to its first 0 byte). An empty or longer
// text is dropped without a trace.
void out_input(const std::string& text);
// Formats, then out_input.
void out_inputf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// out_input for a text that holds a secret: the trace shows shownText (the
// text with the secret as "***") with the real size.
void out_input_secret(const std::string& text, const std::string& shownText);
// 124, 1..253 bytes: the keyword, as out_input.
void out_quest_keyword(const std::string& text);

// --- World objects ------------------------------------------------------------------------
// The records the world object segments fill: planets, item piles, things
// and fields (list heads in client/starnet.h, newest first; Field is in
// client/world.h), and the player's actions (client/parsefile.h). Every
// lookup walks from the head. Built in clientmsgs_world.cpp.

// One planet, station or asteroid the server has named.
struct Planet {
    std::int32_t id = 0;
    std::int32_t kind = 0; // 0 no detail yet; 2 a star-system marker; below 0 detail requested
    std::uint32_t level = 0;
    std::int32_t visible = 0; // 1 when on the player's layer (and in view for kinds above 2)
    std::int32_t x = 0;       // tile position and layer
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::string name;
    std::string display_name;
    std::int32_t colour = 1;
    std::int32_t life_population = 0;
    std::string life_name;
    ItemStructure* commerce_item = nullptr;
    std::int32_t reserved = 0;
    std::array<ItemStructure*, 8> sale_items{};
    Planet* next = nullptr;
};

// An item pile lying on the map.
struct Pile {
    std::int32_t x = 0; // tile position and layer
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t quantity = 0;
    std::int32_t age = 0;     // request passes since the last update; 301 marks an emptied pile
    std::int32_t visible = 0; // in sight on the player's layer, else 0
    ItemStructure* item = nullptr;
    Pile* next = nullptr;
};

// A decoration or rock placed on the map.
struct Thing {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t size = 0;    // 64, 128 or 256: the sprite sheet of that pixel size
    std::int32_t barrier = 0; // as the server sent it
    std::int32_t image = 0;   // first frame in the sheet
    std::int32_t frame = 0;   // 0..2, added to the image
    std::int32_t animation_delay = 0; // frames per animation step; 0 still
    std::int32_t animation_countdown = 0;
    Thing* next = nullptr;
};

// A planet's detail as its segment brings it.
struct PlanetDetail {
    std::int32_t id = 0;
    std::string name; // at most 16 bytes each
    std::string life_name;
    std::int32_t kind = 0;
    std::int32_t level = 0;
    std::int32_t colour = 0;
    std::int32_t life_population = 0;
    std::array<std::int32_t, 8> sale_ids{}; // 0 an empty slot
};

// The fatal-error source name of this module.
inline constexpr const char* kClientmsgsSource = "Client\\trunk\\clientmsgs";
// The most rocks one new field scatters (the rounds of the scatter).
inline constexpr std::int64_t kMostScatterRounds = 2000;

// Set once the first action arrives whose name starts "DECOY", "DROID" or
// "SUMMON"; the pet menu shows only while it is set. Main thread.
inline std::int32_t pet_actions_flag = 0;

// A new planet first in the list: colour 1, everything else empty.
Planet* create_new_planet();
// The first planet with that id; null when none.
Planet* find_planet(std::int32_t id);
// The planet with that id, a new one taking it when none has; null only when
// the new one could not be made.
Planet* find_or_create_planet(std::int32_t id);
// The detail: found or created by id, names (display name lower-cased and
// each word capitalised), numbers and sale items; offered to the galaxy map.
void update_planet_detail(const PlanetDetail& detail);
// The planet's commerce item (none for item 0); nothing for an unknown planet.
void update_planet_commerce(std::int32_t planet_id, std::int32_t item_id);
// Clears the selection when it is this planet, shows the explosion, plays its
// sound, withdraws it from the galaxy map and frees it. Unknown ids: nothing.
void remove_planet(std::int32_t id);
// The last pile at (x, y, z) takes the item and quantity (age 301 for
// quantity 0); a new one first in the list when none matches and the
// quantity is above 0.
void update_pile(std::int32_t item_id, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t quantity);
// Unlinks and frees a pile, cancelling a drag of its item and forgetting it
// as the hovered pile.
void remove_pile(Pile* pile);
// A new thing first in the list, frame and countdown 0.
void add_thing(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t size, std::int32_t barrier,
               std::int32_t image, std::int32_t animation_delay);
// The field with this x, y and radius, else the first free record, else a
// new one first (which alone scatters rocks, for kinds 4 and 20). The age is
// stored times 16.
void update_field(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t radius, std::int32_t kind,
                  std::int32_t age, std::int32_t value1, std::int32_t value2);
// Rocks around a new field: r * r / 12 + 1 rounds (divided by the speed
// class + 1, at most kMostScatterRounds; none for radius 0 or below), each
// skipped when a thing on the layer lies within one tile.
void scatter_field_things(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t z);
// Once per game tick: particles inside the fields near the player.
void emit_field_particles();
// Finds the action by its upper-cased name (every name visited is rewritten
// in title case) or makes a new one first; then stores the numbers and
// clears the cooldown. The hotkey is never touched.
PlayerAction* add_player_action(const std::string& name, std::int32_t type, std::int32_t image_id,
                                std::int32_t cost, std::int32_t id, std::int32_t skill, std::int32_t level,
                                std::int32_t delay);
// The first action whose upper-cased name equals the upper-cased name,
// rewriting the names visited in title case; null when none.
PlayerAction* find_player_action(const std::string& name);
// The tooltip text of an action, looked up by its capitalised name.
std::string action_description(const std::string& name);
// Frees every planet, pile, thing, field and action (start-up, exit, tests).
void free_world_objects();
