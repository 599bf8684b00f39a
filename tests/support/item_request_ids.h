#pragma once
// What the places that ask for items asked for: a fresh request list that
// takes requests (the player in the game) and the item ids of the requests
// in it, oldest first.

#include "client/world/item_requests.h"
#include "client/world/starnet.h"

#include <cstdint>
#include <vector>

namespace itemrequesttest {

// Empties the list and lets requests in.
inline void start()
{
    freeItemRequests();
    createItemRequests();
    game_entered = 1;
}

// Frees the list; the player out of the game again.
inline void stop()
{
    freeItemRequests();
    game_entered = 0;
}

inline std::vector<std::int32_t> requestedIds()
{
    std::vector<std::int32_t> ids;
    for (const CVAClient::ItemRequest* request : pendingItemRequestsForTesting())
        ids.push_back(request->item != nullptr ? request->item->id : 0);
    return ids;
}

} // namespace itemrequesttest
