// The dispatch table of the incoming segments: one constant row per type,
// apart from the handlers. A handler's row gives its name (for the trace and
// warning lines) and the least data length it reads; a segment shorter than
// that is logged and dropped before the handler runs. The layout of each
// segment is documented beside its handler.

#include "client/net/msgsin.h"

#include <array>

namespace {

using Kind = SegmentRow::Kind;

// Lays out the lookup table that ties segment type numbers to handlers; a row's position in the
// array is its type number. Three shapes of row fill it: this default one for numbers without a
// handler, ignoredRow for a number that is listed but has no function to run, and the rows built
// by row(), which pair a handler with its least data length. All of it is made from constant
// expressions, so the table is complete before dynamic initialisation starts and needs no
// registration call. Handlers with variable layouts still check the rest of their data themselves.
constexpr SegmentRow unknown{};
// Kept apart from the default row so that a type left unhandled on purpose can be told from an
// unlisted number by its kind. There is no handler to call behind it, so the kind has to be looked
// at before the pointer is used.
constexpr SegmentRow ignoredRow{Kind::Ignored, "ignored", 0, nullptr};

// Fixes the kind to Handled, so an entry with a handler can't be marked otherwise by mistake.
// Being constexpr, it lets the array below be a compile-time constant. The names passed in are
// string literals, whose storage lasts as long as the program.
constexpr SegmentRow row(const char* name, std::int32_t minimum, SegmentHandler handler)
{
    // The values are matched to the fields of SegmentRow by position, so reordering those fields
    // means changing this line and ignoredRow together.
    return SegmentRow{Kind::Handled, name, minimum, handler};
}

} // namespace

// Entries count by position and the numbers behind them are only comments: replace the entry at a
// type's number, since inserting or deleting a line shifts the types after it. Too many entries
// don't compile, but too few do, and the tail is then filled with default rows. A minimum covers
// the fixed part of a layout: in_skills needs 1 + 60 * 2 = 121 bytes, in_action six u16 values, 12
// bytes, before its name. Where the length depends on the data, only the shared start is counted:
// in_actionbar has 2, for its kind and bar. Keep each number in step with the reads in its
// handler.
const std::array<SegmentRow, segment_table_detail::lastType + 1> segment_table_detail::rows = {{
    unknown,                                              // 0
    unknown,                                              // 1
    row("in_welcome", 1, &in_welcome),                    // 2: text
    row("in_text", 1, &in_text),                          // 3
    unknown,                                              // 4
    row("in_ship_attack", 14, &in_ship_attack),           // 5
    row("in_fx", 11, &in_fx),                             // 6
    row("in_ship_crew_status", 6, &in_ship_crew_status),  // 7
    unknown,                                              // 8
    row("in_ship_power_status", 6, &in_ship_power_status), // 9
    unknown,                                              // 10
    unknown,                                              // 11
    unknown,                                              // 12
    row("in_newid", 2, &in_newid),                        // 13
    row("in_ship_special", 7, &in_ship_special),          // 14
    unknown,                                              // 15
    unknown,                                              // 16
    row("in_cargo", 156, &in_cargo),                      // 17
    row("in_ship_detail", 51, &in_ship_detail),            // 18
    row("in_ship_type", 6, &in_ship_type),                // 19
    row("in_chat_local", 2, &in_chat_local),              // 20
    row("in_ship_state", 4, &in_ship_state),              // 21
    row("in_move_ship", 14, &in_move_ship),                // 22
    row("in_ship_gone", 2, &in_ship_gone),                // 23
    row("in_area_filename", 4, &in_area_filename),        // 24
    row("in_area_title", 4, &in_area_title),              // 25
    row("in_pile", 12, &in_pile),                          // 26
    row("in_item_detail", 81, &in_item_detail),           // 27
    row("in_ship_capacity", 78, &in_ship_capacity),        // 28
    row("in_planet_detail", 74, &in_planet_detail),        // 29
    row("in_planet", 10, &in_planet),                      // 30
    row("in_skills", 121, &in_skills),                      // 31
    row("in_scan_contact", 6, &in_scan_contact),          // 32
    row("in_form_text", 1, &in_form_text),                // 33
    unknown,                                              // 34
    row("in_planet_commerce", 6, &in_planet_commerce),    // 35
    row("in_misc", 11, &in_misc),                          // 36
    row("in_locker", 240, &in_locker),                    // 37
    row("in_misc_string", 4, &in_misc_string),            // 38
    row("in_combine", 54, &in_combine),                   // 39
    row("in_trade", 122, &in_trade),                      // 40
    row("in_field", 15, &in_field),                        // 41
    row("in_tile_definition", 74, &in_tile_definition),    // 42
    row("in_thing", 11, &in_thing),                        // 43
    row("in_action", 12, &in_action),                      // 44
    row("in_combine_string", 2, &in_combine_string),      // 45
    row("in_combine_item", 4, &in_combine_item),          // 46
    row("in_combine_chance", 4, &in_combine_chance),      // 47
    ignoredRow,                                              // 48
    row("in_salvage_item", 6, &in_salvage_item),          // 49
    row("in_salvage_rates", 4, &in_salvage_rates),        // 50
    unknown,                                              // 51
    unknown,                                              // 52
    unknown,                                              // 53
    row("in_enchant_item", 8, &in_enchant_item),          // 54
    row("in_upgrade_item", 4, &in_upgrade_item),          // 55
    row("in_conduit_chance", 4, &in_conduit_chance),      // 56
    row("in_conduit_item", 6, &in_conduit_item),          // 57
    row("in_ship_buf", 12, &in_ship_buf),                  // 58
    row("in_ship_deleted_buf", 4, &in_ship_deleted_buf),  // 59
    row("in_ship_psi_status", 6, &in_ship_psi_status),    // 60
    row("in_ship_shield_status", 6, &in_ship_shield_status), // 61
    row("in_ship_damage_status", 6, &in_ship_damage_status), // 62
    row("in_ship_cloak_status", 4, &in_ship_cloak_status), // 63
    row("in_ship_weap_status", 10, &in_ship_weap_status),  // 64
    row("in_item_damage", 2, &in_item_damage),            // 65
    row("in_aggro", 3, &in_aggro),                        // 66
    row("in_sync", 1, &in_sync),                          // 67
    row("in_salvage_class_chance", 4, &in_salvage_class_chance), // 68
    row("in_planet_gone", 2, &in_planet_gone),            // 69
    row("in_tileset", 6, &in_tileset),                    // 70
    row("in_quest_talk", 2, &in_quest_talk),              // 71
    row("in_combat_results", 8, &in_combat_results),      // 72
    row("in_collision", 2, &in_collision),                // 73
    row("in_animation", 2, &in_animation),                // 74
    row("in_skill_single", 7, &in_skill_single),          // 75
    row("in_door", 2, &in_door),                          // 76
    row("in_bioex_item", 5, &in_bioex_item),              // 77
    row("in_bioex_chance", 4, &in_bioex_chance),          // 78
    row("in_group_loot", 3, &in_group_loot),              // 79
    row("in_client_pixel_coords", 10, &in_client_pixel_coords), // 80
    row("in_actionbar", 2, &in_actionbar),                // 81
}};
