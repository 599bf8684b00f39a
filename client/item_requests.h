#pragma once
// The process-wide queue of pending item requests.

// Creates the queue when it does not exist.
void createItemRequests();
// Deletes the queue and clears its pointer; nothing when there is none.
void destroyItemRequests();
// Whether the queue exists.
bool itemRequestsExist();
// Sends the item requests that are due, within the tick's budget (nothing
// yet: the queue holds none).
void pollItemRequests();
