#pragma once
// The process-wide queue of pending item requests.

#include <cstdint>
#include <vector>

// Creates the queue when it does not exist.
void createItemRequests();
// Deletes the queue and clears its pointer; nothing when there is none.
void destroyItemRequests();
// Whether the queue exists.
bool itemRequestsExist();
// Sends the item requests that are due, within the tick's budget; the queue
// holds none until requestItem queues them.
void pollItemRequests();
// Asks the server for the item with that id.
// Stand-in: the request queue will send the request; until then the id is
// only recorded.
void requestItem(std::int32_t id);
// The ids requestItem was given, oldest first; a caller may empty it.
std::vector<std::int32_t>& requestedItemIds();
