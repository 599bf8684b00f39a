#pragma once
// Item requests: asking the server for an item the player wants to see. A
// request ties an item id to three callbacks; each request tick polls the
// requests, sends the item's detail request when one is due, shows a small
// "Info" dialog while it waits, and calls back once the details are known
// (the item information window opens) or once it gives up (an "Error"
// dialog).
//
// The list owns its requests and keeps them in the order they were made.
// Main thread only.

#include "client/world/starnet_items.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

struct ItemRequest {
    using Callback = std::function<void(ItemRequest*)>;

    // The name of the "Info" dialog made for this request. The player may
    // close that dialog, which frees it at the next tick, so the request
    // finds it by name each time and acts on it only while it exists.
    std::string dialogName;
    Callback onFailed;
    Callback onReceived;
    Callback onPending;
    ItemStructure* item = nullptr; // the record in the item list; not owned
    std::int32_t waitCount = 0;    // polls spent waiting for the answer
};

} // namespace CVAClient

// Makes the empty list when there is none.
void createItemRequests();
// Frees the list and every request still in it; nothing when there is none.
void freeItemRequests();
// The exit routine's name for freeItemRequests.
void destroyItemRequests();
// Whether the list exists.
bool itemRequestsExistForTesting();
// The requests still in the list, oldest first (tests); empty without a list.
std::vector<const CVAClient::ItemRequest*> pendingItemRequestsForTesting();

// The connection has not failed and the player has entered the game.
bool canRequestItems();
// Makes a request for the item with that id, with the standard callbacks:
// nothing unless the list exists and canRequestItems.
void requestItem(std::int32_t id);
// One pass over the list, once per request tick: a request whose item is
// known calls back and leaves; one whose detail request is due shows its
// dialog and sends it (at most 40 a pass; later ones wait 5 ticks); one
// still waiting counts, and after 20 waiting polls fails and leaves.
void pollItemRequests();

// The modifier keys of item clicks, left or right; false without a window.
bool isAltPressed();
bool isShiftPressed();
bool isControlPressed();
