#pragma once
// The radar contacts the server reports (the scan-contact segment fills the
// list; the radar sweep of the game tick shows and fades them).
//
// Main thread only.

#include <cstdint>
#include <string>

// One radar contact, newest first in scan_contacts.
struct ScanContact {
    std::int32_t id = 0;      // global id of the contact
    std::int32_t shown_x = 0; // where the radar shows it; the sweep copies the position
    std::int32_t shown_y = 0;
    std::int32_t x = 0; // last reported position (half-tiles)
    std::int32_t y = 0;
    std::string name;
    std::int32_t fade = 31;  // brightness: the sweep lowers it, below 8 the contact goes
    std::int32_t fresh = 31; // signal strength, 31 on every report
    std::int32_t kind = 0;
    std::int32_t ping = 0; // display countdown
    ScanContact* next = nullptr;
};

inline ScanContact* scan_contacts = nullptr;

// Unlinks the contact from the list and frees it.
void remove_scan_contact(ScanContact* contact);
// Frees every contact (exit, tests).
void free_scan_contacts();
