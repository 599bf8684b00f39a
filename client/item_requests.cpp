/*
 * Keeps two separate pieces of process-wide state: a queue object that is created and destroyed on
 * demand, and a list of requested ids that grows whether or not the queue exists.
 */
#include "client/item_requests.h"

#include <memory>
#include <vector>

namespace {

// The pending requests; requestItem does not queue any yet.
struct ItemRequestQueue {
    std::vector<int> pending;
};

std::unique_ptr<ItemRequestQueue> queue;
std::vector<std::int32_t> requested;

} // namespace

void createItemRequests()
{
    // A repeated call keeps the existing queue and its contents.
    if (!queue)
        queue = std::make_unique<ItemRequestQueue>();
}

void destroyItemRequests() { queue.reset(); }

bool itemRequestsExist() { return queue != nullptr; }

void pollItemRequests() {}

void requestItem(std::int32_t id) { requested.push_back(id); }

std::vector<std::int32_t>& requestedItemIds() { return requested; }
