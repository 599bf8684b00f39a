#pragma once
// The facade over the Watcher window. This holds the list of live watches
// registered before the window is built; the watches themselves grow here.

#include <string>
#include <vector>

namespace CVAClient {

class GuiFeatureWatchable;

class GuiWatcher {
public:
    struct PendingWatch {
        std::string group;
        std::string name;
        GuiFeatureWatchable* feature = nullptr; // owned until applied
    };

    // Applies the pending watches in order and empties the list. Until the
    // Watcher window can show them they are discarded.
    static void applyPending();
    static std::vector<PendingWatch>& pending();
};

} // namespace CVAClient
