#pragma once
// The ship segments' shared pieces: the radar contacts the server reports,
// the state-bit effects of a ship state segment, and the clock the ship
// table stamps its details and moves with. The handlers themselves are
// declared with the others in client/net/msgsin.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One radar contact the server reported, newest first in scan_contacts.
struct ScanContact {
    std::int32_t id = 0;      // global id of the contact
    std::int32_t shown_x = 0; // position the radar shows; copied by the radar sweep
    std::int32_t shown_y = 0;
    std::int32_t x = 0; // last reported position (half-tiles)
    std::int32_t y = 0;
    std::string name;        // from the detail cache once known
    std::int32_t fade = 31;  // counted down by the sweep; below 8 the contact goes
    std::int32_t fresh = 31; // 31 on every report
    std::int32_t kind = 0;   // 0 until named; then 2 for state bit 0x400, else 1
    std::int32_t ping = 0;
    ScanContact* next = nullptr;
};

// The radar contacts, newest first (main thread only).
inline ScanContact* scan_contacts = nullptr;

// Unlinks the contact from the list and frees it.
void remove_scan_contact(ScanContact* contact);
// Frees every contact (exit, tests).
void free_scan_contacts();
// The contact of this id; null when there is none.
ScanContact* find_scan_contact(std::int32_t id);
// The most contacts the radar keeps (the ship table holds 5,000 ships); a
// report of a new id beyond them is dropped, the first time with a Warning.
inline constexpr std::size_t kMostScanContacts = 4096;

// The effect of a state segment: cloak texts and sound, the start of the
// explosion, the hull animation's combat mode. Nothing for an unknown id.
void apply_ship_state(std::int32_t id, std::int32_t state);
