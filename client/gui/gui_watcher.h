#pragma once
// The facade over the Watcher window. This holds the list of live watches
// registered before the window is built; the watches themselves grow here.

#include <string>
#include <type_traits>
#include <vector>

namespace CVAClient {

class GuiFeatureWatchable;

class GuiWatcher {
public:
    struct PendingWatch {
        std::string group;
        std::string name;
        GuiFeatureWatchable* feature = nullptr; // owned until applied
        // The watched value of watch<int> or watch<float>.
        const void* value = nullptr;
        bool isFloat = false;
    };

    // Registers a live watch of the value under (name, group); queued until
    // the Watcher window exists. The same name and group again reuses the
    // entry, which then watches the new value.
    template <typename T>
        requires(std::is_same_v<T, int> || std::is_same_v<T, float>)
    static void watch(const T* value, const std::string& name, const std::string& group)
    {
        queueWatch(value, std::is_same_v<T, float>, name, group);
    }

    // Applies the pending watches in order and empties the list. Until the
    // Watcher window can show them they are discarded.
    static void applyPending();
    static std::vector<PendingWatch>& pending();

private:
    static void queueWatch(const void* value, bool isFloat, const std::string& name, const std::string& group);
};

} // namespace CVAClient
