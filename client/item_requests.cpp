#include "client/item_requests.h"

#include <memory>
#include <vector>

namespace {

// The pending requests; the queue holds none yet.
struct ItemRequestQueue {
    std::vector<int> pending;
};

std::unique_ptr<ItemRequestQueue> queue;

} // namespace

void createItemRequests()
{
    if (!queue)
        queue = std::make_unique<ItemRequestQueue>();
}

void destroyItemRequests() { queue.reset(); }

bool itemRequestsExist() { return queue != nullptr; }

void pollItemRequests() {}
