#pragma once
// The facade over the Watcher window. This holds the list of live watches
// registered before the window is built, the watcher's switch, and the
// pushed-value entry point; the watches themselves grow here.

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

    static void setEnabled(const bool& on) { enabled_ = on; }
    static bool isEnabled() { return enabled_; }
    // Whether the Watcher window shows that group now. It never does until
    // the window can show entries.
    static bool isShowing(const std::string& group);
    // Pushes a value to an entry of a group; nothing until the window can
    // show entries.
    template <typename T>
    static void setValue(const std::string& group, const std::string& name, const T& value)
    {
        (void)group;
        (void)name;
        (void)value;
    }

private:
    static void queueWatch(const void* value, bool isFloat, const std::string& name, const std::string& group);

    static inline bool enabled_ = false;
};

} // namespace CVAClient
