#pragma once
// Incoming segments: the drain of the incoming queue once per game tick, the
// dispatch table that hands each segment to the handler of its type, the
// checked reader the handlers read their fields through, and the protocol's
// trace lines.
//
// The table (msgsin_table.cpp) holds one constant row per type 0..81: the
// handler's name, the minimum data length and the handler. Types outside the
// table and rows marked unknown end the client through the fatal-error
// routine; type 48 is accepted and ignored. The handlers live by family of
// segment in msgsin_ships.cpp, msgsin_world.cpp, msgsin_texts.cpp,
// msgsin_combat.cpp, msgsin_items.cpp, msgsin_crafting.cpp and
// msgsin_misc.cpp; each takes a SegmentReader and changes the game state it
// names.

#include "client/config/trace_switch.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct Segment;

// The fatal-error source name of this module.
inline constexpr const char* kMsgsinSource = "Client\\trunk\\msgsin";

// --- Field readers ----------------------------------------------------------------

// b0 * 256 + b1.
inline std::uint16_t net_u16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// The four bytes big-endian, taken as a signed 32-bit value.
inline std::int32_t net_u32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16)
                                     | (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]});
}

// Reads the fields of one segment in order, big-endian. A read past the data
// fails, gives 0 (or an empty text) and makes every later read fail too: a
// handler reads its fields, then checks failed() once before it changes
// anything.
class SegmentReader {
public:
    // data holds length bytes and one 0 byte after them.
    SegmentReader(const std::uint8_t* data, std::size_t length) : data_(data), length_(length), limit_(length) {}
    explicit SegmentReader(const Segment& segment);

    std::uint8_t u8()
    {
        if (!take(1))
            return 0;
        return data_[position_++];
    }
    std::uint16_t u16()
    {
        if (!take(2))
            return 0;
        const std::uint16_t value = net_u16(data_ + position_);
        position_ += 2;
        return value;
    }
    std::int32_t u32() // signed, as net_u32
    {
        if (!take(4))
            return 0;
        const std::int32_t value = net_u32(data_ + position_);
        position_ += 4;
        return value;
    }
    // The next count bytes, under one length test: a handler reads its
    // fixed fields from them with net_u16/net_u32. Null when fewer remain
    // (a failed read, as any read past the data).
    const std::uint8_t* fields(std::size_t count)
    {
        if (!take(count))
            return nullptr;
        const std::uint8_t* at = data_ + position_;
        position_ += count;
        return at;
    }
    // The text from here up to the next 0 byte (the appended 0 ends the
    // last one); the position moves past its 0 byte.
    std::string text();
    // Exactly count raw bytes.
    std::string bytes(std::size_t count);
    void skip(std::size_t count);

    bool failed() const { return failed_; }
    std::size_t length() const { return length_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return failed_ ? 0 : length_ - position_; }
    // The bytes the failed read needed (the length a segment must have).
    std::size_t needed() const { return needed_; }
    // The data, zero-terminated right after the last data byte.
    const std::uint8_t* data() const { return data_; }

    // When a read failed: "<name>() segment too short! length=%d
    // minimum=%d" at Warning, and true.
    bool reportShort(const char* name) const
    {
        if (!failed_)
            return false;
        reportShortSegment(name);
        return true;
    }

private:
    // One test per read: after the first failed read the limit is the
    // position it stopped at, so every later read fails as well.
    bool take(std::size_t count)
    {
        if (count > limit_ - position_) [[unlikely]]
            return fail(count);
        return true;
    }
    bool fail(std::size_t count)
    {
        if (!failed_) {
            failed_ = true;
            needed_ = position_ + count;
            limit_ = position_;
        }
        return false;
    }
    void reportShortSegment(const char* name) const;

    const std::uint8_t* data_;
    std::size_t length_;
    std::size_t limit_; // length_ until a read failed
    std::size_t position_ = 0;
    std::size_t needed_ = 0;
    bool failed_ = false;
};

using SegmentHandler = void (*)(SegmentReader& reader);

// One row of the dispatch table.
struct SegmentRow {
    enum class Kind : std::uint8_t { Unknown, Ignored, Handled };
    Kind kind = Kind::Unknown;
    const char* name = nullptr; // the handler's name, "in_ship_state"
    std::int32_t minimum = 0;   // the least data length the handler reads
    SegmentHandler handler = nullptr;
};

namespace segment_table_detail {
inline constexpr std::int32_t lastType = 81;
inline constexpr SegmentRow unknownRow{};
extern const std::array<SegmentRow, lastType + 1> rows;
} // namespace segment_table_detail

// The row of a type; an Unknown row for types outside the table.
inline const SegmentRow& segment_row(std::int32_t type)
{
    if (type < 0 || type > segment_table_detail::lastType)
        return segment_table_detail::unknownRow;
    return segment_table_detail::rows[static_cast<std::size_t>(type)];
}

// --- Drain and dispatch -------------------------------------------------------------

// Takes the incoming queue under its lock, releases the lock and dispatches
// every segment taken, in order. Stops when a handler ended the connection
// (finish_threads). Ends with log_msg_warning_flush.
void drain_segments();
// Hands one segment to the handler of its type.
void dispatch_segment(const Segment& segment);

// --- Trace lines ------------------------------------------------------------------

// Whether trace lines are known to be off (the first line of the run has
// read the switch, and it is off): the handlers' lines then cost one test.
inline std::atomic<int> messageTraceRead{0};
inline bool log_msg_known_off()
{
    return messageTraceRead.load(std::memory_order_acquire) != 0
           && !messageTraceEnabled.load(std::memory_order_relaxed);
}
// log_msg's body, out of line.
void log_msg_write(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The protocol's trace line: written on the Message channel at Debug, to the
// log file and the debugger output only, when client.debug was on at the
// first line of the run (read once).
#if defined(__clang__)
void log_msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
#else
__attribute__((always_inline, format(printf, 1, 2))) inline void log_msg(const char* fmt, ...)
{
    if (!log_msg_known_off())
        log_msg_write(fmt, __builtin_va_arg_pack());
}
#endif
// The same for a text that is already formatted.
void log_msg_text(const std::string& text);
// A refused value, on the Message channel at Warning. A server can repeat
// one fault as often as it likes, and one line per refusal filled the log
// file, and the disk under it, at the server's pace; so each kind (each
// format text) writes at
// most maxWarningsPerSecond lines in a window of one second (the too-short
// warning of the dispatcher and the reader is a kind per handler); the lines it
// held back are counted and, once the window has ended, written as one line
// "… N more like this: <the latest of them>" before the kind's next line or
// at the next log_msg_warning_flush.
inline constexpr int maxWarningsPerSecond = 5;
void log_msg_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes the held-back count of every kind whose window has ended.
void log_msg_warning_flush();
// Makes the next trace line read client.debug again and forgets the warning
// windows (tests).
void log_msg_reset_for_testing();
// The module at its start: the trace and warning windows as above, the radar
// contacts freed (client/net/msgsin_ships.h), the player's title empty and the
// interface list counts (HudLists, client/net/msgsin_texts.h) at 0.
void reset_msgsin_state_for_testing();
// The millisecond clock of the warning windows; an empty one restores the
// steady clock (tests).
void set_log_msg_warning_clock_for_testing(std::function<std::int64_t()> clock);

// --- Handlers -----------------------------------------------------------------------
// Each takes the segment of its type and acts on it; only type 48, which
// has no handler, is accepted and ignored (see above).

void in_welcome(SegmentReader& reader);
void in_text(SegmentReader& reader);
void in_ship_attack(SegmentReader& reader);
void in_fx(SegmentReader& reader);
void in_ship_crew_status(SegmentReader& reader);
void in_ship_power_status(SegmentReader& reader);
void in_newid(SegmentReader& reader);
void in_ship_special(SegmentReader& reader);
void in_cargo(SegmentReader& reader);
void in_ship_detail(SegmentReader& reader);
void in_ship_type(SegmentReader& reader);
void in_chat_local(SegmentReader& reader);
void in_ship_state(SegmentReader& reader);
void in_move_ship(SegmentReader& reader);
void in_ship_gone(SegmentReader& reader);
void in_area_filename(SegmentReader& reader);
void in_area_title(SegmentReader& reader);
void in_pile(SegmentReader& reader);
void in_item_detail(SegmentReader& reader);
void in_ship_capacity(SegmentReader& reader);
void in_planet_detail(SegmentReader& reader);
void in_planet(SegmentReader& reader);
void in_skills(SegmentReader& reader);
void in_scan_contact(SegmentReader& reader);
void in_form_text(SegmentReader& reader);
void in_planet_commerce(SegmentReader& reader);
void in_misc(SegmentReader& reader);
void in_locker(SegmentReader& reader);
void in_misc_string(SegmentReader& reader);
void in_combine(SegmentReader& reader);
void in_trade(SegmentReader& reader);
void in_field(SegmentReader& reader);
void in_tile_definition(SegmentReader& reader);
void in_thing(SegmentReader& reader);
void in_action(SegmentReader& reader);
void in_combine_string(SegmentReader& reader);
void in_combine_item(SegmentReader& reader);
void in_combine_chance(SegmentReader& reader);
void in_salvage_item(SegmentReader& reader);
void in_salvage_rates(SegmentReader& reader);
void in_enchant_item(SegmentReader& reader);
void in_upgrade_item(SegmentReader& reader);
void in_conduit_chance(SegmentReader& reader);
void in_conduit_item(SegmentReader& reader);
void in_ship_buf(SegmentReader& reader);
void in_ship_deleted_buf(SegmentReader& reader);
void in_ship_psi_status(SegmentReader& reader);
void in_ship_shield_status(SegmentReader& reader);
void in_ship_damage_status(SegmentReader& reader);
void in_ship_cloak_status(SegmentReader& reader);
void in_ship_weap_status(SegmentReader& reader);
void in_item_damage(SegmentReader& reader);
void in_aggro(SegmentReader& reader);
void in_sync(SegmentReader& reader);
void in_salvage_class_chance(SegmentReader& reader);
void in_planet_gone(SegmentReader& reader);
void in_tileset(SegmentReader& reader);
void in_quest_talk(SegmentReader& reader);
void in_combat_results(SegmentReader& reader);
void in_collision(SegmentReader& reader);
void in_animation(SegmentReader& reader);
void in_skill_single(SegmentReader& reader);
void in_door(SegmentReader& reader);
void in_bioex_item(SegmentReader& reader);
void in_bioex_chance(SegmentReader& reader);
void in_group_loot(SegmentReader& reader);
void in_client_pixel_coords(SegmentReader& reader);
void in_actionbar(SegmentReader& reader);
