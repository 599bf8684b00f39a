/*
 * Unlinks and frees the records of scan_contacts, singly or all together.
 */
#include "client/msgsin_ships.h"

void remove_scan_contact(ScanContact* contact)
{
    // Walks the links themselves, so removing the head needs no special case.
    for (ScanContact** link = &scan_contacts; *link != nullptr; link = &(*link)->next) {
        if (*link == contact) {
            *link = contact->next;
            delete contact;
            return;
        }
    }
}

void free_scan_contacts()
{
    while (scan_contacts != nullptr) {
        ScanContact* next = scan_contacts->next;
        delete scan_contacts;
        scan_contacts = next;
    }
}
