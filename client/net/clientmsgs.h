#pragma once
// Outgoing messages: every out_* builder makes one segment (type, length,
// data) and hands it to queue_package (client/net/network.h). Multi-byte fields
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

// The fatal-error source name of this module (and of its world objects,
// client/world/world_objects.h).
inline constexpr const char* kClientmsgsSource = "Client\\trunk\\clientmsgs";
