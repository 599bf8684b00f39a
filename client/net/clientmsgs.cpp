/*
 * Turns the client's actions into network segments and hands them to the send queue. Each builder
 * fills a local buffer with the type byte, a byte counting the data after it, and the fields, then
 * passes it through send to queue_package. Messages of one number share sendU16 and sendU32, the
 * two text messages share sendText, and the action bar wrappers check their input before
 * out_actionbar encodes it. Some builders first look at shared game state, such as ships,
 * item_drop_delay or item_exchange_mode, and may send nothing. out_ship_transition can also queue
 * a text message behind its own segment.
 */
#include "client/net/clientmsgs.h"

#include "client/world/game_entry.h"

#include "client/audio/sound_effects.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/stretch/game_window.h"
#include "trellum/format.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

namespace {

// The bytes are a local buffer of the calling builder, so the pointer is good only until this call
// returns.
void send(const std::uint8_t* bytes, std::size_t size)
{
    queue_package(bytes, static_cast<std::int32_t>(size));
}

// A segment of a 16-bit value after its type.
void sendU16(std::uint8_t type, std::int32_t value)
{
    // The second byte counts the data alone, so it is 2 while four bytes are sent.
    std::uint8_t bytes[4] = {type, 2};
    // Only the low 16 bits go out: 70000 (0x11170) is sent as 0x11 0x70, which reads back as 4464.
    put_be16(bytes + 2, value);
    send(bytes, sizeof bytes);
}

// A segment of a 32-bit value after its type.
void sendU32(std::uint8_t type, std::int32_t value)
{
    std::uint8_t bytes[6] = {type, 4};
    put_be32(bytes + 2, value);
    send(bytes, sizeof bytes);
}

// The float truncated toward zero; 0 for not-a-number, the nearest end of
// the range beyond it.
std::int32_t truncateToInt32(float value)
{
    // Not-a-number fails both comparisons below and would reach the cast, whose result is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // As a float this constant is 2147483648, one past the largest int32. The next float below it
    // is 2147483520, which fits, so whatever passes this test can be cast.
    if (value >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The length of the text up to its first 0 byte (the part a text segment
// carries).
std::size_t textLength(const std::string& text)
{
    return std::strlen(text.c_str());
}

// The length must fit the one length byte and must not exceed text.size(). Both callers ensure
// this by taking it from textLength and refusing more than kMaxTextLength. "/CANCEL" has length 7
// and makes a segment of 9 bytes.
void sendText(std::uint8_t type, const std::string& text, std::size_t length)
{
    std::vector<std::uint8_t> bytes(length + 2, 0);
    bytes[0] = type;
    bytes[1] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes.data() + 2, text.data(), length);
    send(bytes.data(), bytes.size());
}

} // namespace

// --- Binary messages ------------------------------------------------------------------------

void out_request_detail(std::int32_t id)
{
    log_msg("out_request_detail() id=%d", id);
    sendU16(kOutRequestDetail, id);
}

void out_target(std::int32_t id, std::int32_t kind)
{
    log_msg("out_target() id=%d type=%d", id, kind);
    // This comes before the checks below, so ready_weapons is called even for an attack that is
    // then refused.
    if (kind == 1)
        ready_weapons();
    // Kind 2 names a planet, whose id may equal a ship's: no ship look-up.
    // Looked up, a planet could not be targeted whenever an untargetable
    // ship happened to carry the same number as its id.
    if (id > 0 && (kind == 0 || kind == 1)) {
        const Ship& ship = ships[static_cast<std::size_t>(find_gid(id))];
        if (ship.untargetable != 0) {
            if (kind == 0)
                target_id = 0;
            else if (kind == 1)
                attack_target_id = 0;
            return;
        }
        // Only an attack is stopped by the destroyed bit; such a ship can still be selected.
        // Unlike the untargetable case, attack_target_id keeps its value here.
        if (kind == 1 && (ship.state & 0x1) != 0)
            return;
    }
    // An id of 0 or below skips the ship checks above and is sent as given.
    std::uint8_t bytes[7] = {kOutTarget, 5};
    put_be32(bytes + 2, id);
    bytes[6] = static_cast<std::uint8_t>(kind);
    send(bytes, sizeof bytes);
    // Refused attacks have returned by now, so the sound is heard only for an attack that was
    // queued.
    if (kind == 1 && id > 0)
        play_sound(12, ships[1].x, ships[1].y);
}

void out_ship_transition()
{
    set_current_function("out_ship_transition");
    // Runs ahead of the destroyed check, so it is called even when no segment follows.
    rate_system_speed();
    const Ship& player = ships[1];
    if ((player.state & 0x1) != 0)
        return;
    std::uint8_t bytes[11] = {kOutShipTransition, 9};
    put_be16(bytes + 2, player.x);
    put_be16(bytes + 4, player.y);
    put_be16(bytes + 6, player.nav_x);
    put_be16(bytes + 8, player.nav_y);
    bytes[10] = static_cast<std::uint8_t>(player.angle);
    send(bytes, sizeof bytes);
    log_msg("out_ship_transition() x=%d y=%d nx=%d ny=%d angle=%d", player.x, player.y, player.nav_x, player.nav_y,
            player.angle);
    // The closing text is queued after the transition segment. The mode is reset to 0 first, so
    // the next transition does not send the text again; modes other than 22 and 4 stay as they
    // are.
    if (item_exchange_mode == 22) {
        item_exchange_mode = 0;
        out_input("#CLOSECOMBINE");
    } else if (item_exchange_mode == 4) {
        item_exchange_mode = 0;
        out_input("/CANCEL");
    }
}

void out_request_type(std::int32_t id)
{
    log_msg("out_request_type() id=%d", id);
    sendU16(kOutRequestType, id);
}

void out_request_item(std::int32_t id)
{
    log_msg("out_request_item() id=%d", id);
    sendU32(kOutRequestItem, id);
}

void out_request_ship_pos(std::int32_t id)
{
    if (id == 0)
        return;
    log_msg("out_request_ship_pos() id=%d", id);
    sendU16(kOutRequestShipPos, id);
}

void out_request_pile(std::int32_t x, std::int32_t y)
{
    log_msg("out_request_pile() x=%d y=%d", x, y);
    std::uint8_t bytes[6] = {kOutRequestPile, 4};
    put_be16(bytes + 2, x);
    put_be16(bytes + 4, y);
    send(bytes, sizeof bytes);
}

void out_move_pile(std::int32_t t1, std::int32_t x1, std::int32_t y1, std::int32_t t2, std::int32_t x2,
                   std::int32_t y2, std::int32_t quant)
{
    log_msg("out_move_pile() t1=%d x1=%d y1=%d t2=%d x2=%d y2=%d quant=%d", t1, x1, y1, t2, x2, y2, quant);
    // With the delay running, a target of x2=5, y2=7 is refused, while x2=99, y2=7 goes through.
    // The trace line is already written, so a refused drop still appears in the log.
    if (item_drop_delay > 0 && x2 > 0 && y2 > 0 && x2 != 99 && y2 != 99) {
        print_text("You need to wait, before you can drop items.");
        return;
    }
    // The one-byte t1 and t2 put some 16-bit fields at odd offsets. put_be16 writes single bytes,
    // so alignment does not matter.
    std::uint8_t bytes[14] = {kOutMovePile, 12};
    bytes[2] = static_cast<std::uint8_t>(t1);
    put_be16(bytes + 3, x1);
    put_be16(bytes + 5, y1);
    bytes[7] = static_cast<std::uint8_t>(t2);
    put_be16(bytes + 8, x2);
    put_be16(bytes + 10, y2);
    // The minimum applies to the segment only: a quant of 0 is traced as 0 and sent as 1.
    put_be16(bytes + 12, quant < 1 ? 1 : quant);
    send(bytes, sizeof bytes);
}

void out_buy_planet(std::int32_t pid, std::int32_t id, std::int32_t quant)
{
    log_msg("out_buy_planet() pid=%d id=%d quant=%d", pid, id, quant);
    std::uint8_t bytes[8] = {kOutBuyPlanet, 6};
    put_be16(bytes + 2, pid);
    put_be16(bytes + 4, id);
    // The quantity goes out without the minimum of 1 that out_move_pile applies.
    put_be16(bytes + 6, quant);
    send(bytes, sizeof bytes);
}

void out_sell_cargo(std::int32_t num, std::int32_t quant)
{
    log_msg("out_sell_cargo() num=%d quant=%d", num, quant);
    std::uint8_t bytes[6] = {kOutSellCargo, 4};
    put_be16(bytes + 2, num);
    put_be16(bytes + 4, quant);
    send(bytes, sizeof bytes);
}

void out_client_misc(std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4)
{
    log_msg("out_client_misc() v1=%d v2=%d v3=%d v4=%d", v1, v2, v3, v4);
    std::uint8_t bytes[10] = {kOutClientMisc, 8};
    put_be16(bytes + 2, v1);
    put_be16(bytes + 4, v2);
    put_be16(bytes + 6, v3);
    put_be16(bytes + 8, v4);
    send(bytes, sizeof bytes);
}

void out_request_planet(std::int32_t id)
{
    log_msg("out_request_planet() id=%d", id);
    sendU32(kOutRequestPlanet, id);
}

void out_sync(std::int32_t value)
{
    sendU16(kOutSync, value);
    log_msg("out_sync() sync=%d", value);
}

void out_item_detail(const ItemStructure& item)
{
    // The trace labels bioex as socketID and leaves out stackdrop, which is sent all the same.
    log_msg("out_item_detail() item_id=%d type=%d name='%s' image_num=%d image_color=%d num1=%d num2=%d num3=%d "
            "num4=%d num5=%d num6=%d num7=%d num8=%d num9=%d num10=%d num11=%d socketID=%d cost=%d complexity=%d "
            "plus=%d",
            item.id, item.type, item.name.c_str(), item.image_num, item.image_color, item.num1, item.num2, item.num3,
            item.num4, item.num5, item.num6, item.num7, item.num8, item.num9, item.num10, item.num11, item.bioex,
            item.cost, item.complexity, item.plus);
    constexpr std::size_t nameWidth = 40;
    // The data adds up as 4 + 1 + 40 + 3 + 22 + 4 + 4 + 2 + 2 = 82. A change to a field's width
    // must change both numbers here.
    std::uint8_t bytes[84] = {kOutItemDetail, 82};
    std::uint8_t* at = bytes + 2;
    put_be32(at, item.id);
    at += 4;
    *at++ = static_cast<std::uint8_t>(item.type);
    // The buffer starts zeroed, so a short name is padded without further work, and a name of 45
    // bytes loses its last 5. The position then moves by the full width whatever the name's size.
    std::memcpy(at, item.name.data(), std::min(item.name.size(), nameWidth));
    at += nameWidth;
    *at++ = static_cast<std::uint8_t>(item.image_num);
    *at++ = static_cast<std::uint8_t>(item.image_color);
    *at++ = static_cast<std::uint8_t>(item.stackdrop);
    for (std::int32_t value : {item.num1, item.num2, item.num3, item.num4, item.num5, item.num6, item.num7, item.num8,
                               item.num9, item.num10, item.num11}) {
        put_be16(at, value);
        at += 2;
    }
    // From here the position stands still and the last four fields use offsets from it. It is at
    // byte 72, so the 12 bytes left end exactly at 84.
    put_be32(at, item.bioex);
    put_be32(at + 4, item.cost);
    put_be16(at + 8, item.complexity);
    put_be16(at + 10, item.plus);
    send(bytes, sizeof bytes);
}

void out_request_locker_page(std::int32_t page)
{
    log_msg("out_request_locker_page() page=%d", page);
    sendU16(kOutRequestLockerPage, page);
}

void out_pixel_coords()
{
    const Ship& player = ships[1];
    log_msg("out_pixel_coords() px=%2.5f py=%2.5f", static_cast<double>(player.px), static_cast<double>(player.py));
    std::uint8_t bytes[10] = {kOutPixelCoords, 8};
    // The fraction shows in the trace only: 120.75 is sent as 120 and -12.9 as -12.
    put_be32(bytes + 2, truncateToInt32(player.px));
    put_be32(bytes + 6, truncateToInt32(player.py));
    send(bytes, sizeof bytes);
}

void out_actionbar(std::int32_t kind, std::int32_t bar, const std::array<std::int32_t, 10>& values)
{
    if (kind < 1 || kind > 2) {
        log_msg_warning("out_actionbar() type '%d' is out of bounds!", kind);
        return;
    }
    if (bar < 0 || bar > 4) {
        log_msg_warning("out_actionbar() bar '%d' is out of bounds!", bar);
        return;
    }
    // The length stays 0 until the number of values for the kind is known.
    std::uint8_t bytes[24] = {kOutActionbar, 0, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(bar)};
    const std::size_t count = kind == 1 ? 10 : 2;
    for (std::size_t i = 0; i < count; ++i)
        put_be16(bytes + 4 + 2 * i, values[i]);
    bytes[1] = static_cast<std::uint8_t>(2 + 2 * count);
    // The buffer is sized for the larger kind, so the size sent is computed: kind 1 has length 22
    // and sends 24 bytes, kind 2 has length 6 and sends 8.
    send(bytes, 4 + 2 * count);
}

void out_actionbar_all(std::int32_t bar, const std::vector<std::int32_t>& actions)
{
    if (actions.size() != 10) {
        log_msg_warning("out_actionbar_all() actions size mismatch!");
        return;
    }
    std::array<std::int32_t, 10> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // One negative action drops the whole bar. In a 16-bit field, -1 would go out as 65535.
        if (actions[i] < 0) {
            log_msg_warning("out_actionbar_all() action%d '%d' is out of bounds!", static_cast<int>(i), actions[i]);
            return;
        }
        values[i] = actions[i];
    }
    // The bar is checked only in out_actionbar, so a bar of 7 leaves this trace line, then a
    // warning, and nothing is sent.
    log_msg("out_actionbar_all() bar=%d actions=[%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d]", bar, values[0], values[1],
            values[2], values[3], values[4], values[5], values[6], values[7], values[8], values[9]);
    out_actionbar(1, bar, values);
}

void out_actionbar_one(std::int32_t bar, std::int32_t index, std::int32_t action)
{
    if (index < 0 || index > 9) {
        log_msg_warning("out_actionbar_one() index '%d' is out of bounds!", index);
        return;
    }
    if (action < 0) {
        log_msg_warning("out_actionbar_one() action '%d' is out of bounds!", action);
        return;
    }
    log_msg("out_actionbar_one() bar=%d index=%d action=%d", bar, index, action);
    // Index and action fill the first two of the ten values; the rest are zero and are not sent
    // for kind 2.
    out_actionbar(2, bar, {index, action});
}

// --- Text messages --------------------------------------------------------------------------

void out_input(const std::string& text)
{
    out_input_secret(text, text);
}

void out_input_secret(const std::string& text, const std::string& shownText)
{
    const std::size_t length = textLength(text);
    if (length == 0 || length > kMaxTextLength)
        return;
    // Only shownText may be logged here, since text can hold a secret. The size is that of the
    // real text.
    log_msg("out_input() size=%u txt='%s'", static_cast<unsigned>(length), shownText.c_str());
    sendText(kOutInput, text, length);
}

void out_inputf(const char* fmt, ...)
{
    if (fmt == nullptr)
        return;
    // The limits of out_input apply to the formatted result: one of 300 bytes is dropped, not cut.
    // Text from elsewhere belongs in an argument, because a % inside fmt is read as a conversion.
    TRELLUM_FORWARD_ARGS(fmt, args, out_input(Trellum::formatArgs(fmt, args)));
}

void out_quest_keyword(const std::string& text)
{
    const std::size_t length = textLength(text);
    if (length == 0 || length > kMaxTextLength)
        return;
    // The keyword is traced in full, with no masked form as out_input_secret has.
    log_msg("out_quest_keyword() len=%d txt='%s'", static_cast<int>(length), text.c_str());
    sendText(kOutQuestKeyword, text, length);
}
