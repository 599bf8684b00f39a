#pragma once
// The value watcher: a facade over the one Watcher window that lets any part
// of the client show named values, grouped by group name.
//
// - watch<T>(variable, name, group): a live watch. The entry polls the
//   variable in every Prepare phase and rewrites its text when it changed.
//   The variable must outlive the entry, and it is read on the main thread
//   without synchronisation: never watch a variable that another thread
//   writes (a std::string above all). Push such values from the main thread
//   with setValue instead, or watch a main-thread copy.
// - setValue<T>(value, name, group): a pushed value, shown at once while the
//   watcher refreshes; never remembered otherwise.
//
// Live watches made before the window is built wait, in registration order,
// and appear when it is built; a second registration of the same name and
// group while waiting is ignored. Once built, a new watch replaces the entry.
//
// Every operation on the window first makes sure it is built: nothing (or
// the neutral value: null, false, 0, -1, "") while the watcher is disabled
// or while no Watcher window exists. The destruction of the interface's root
// marks the window unbuilt, so a new root builds its Watcher again.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class Color;
}

namespace CVAClient {

class GuiFeatureRanging;
class GuiFeatureReadable;
class GuiFeatureWatchable;
class GuiWidget;
class GuiWidgetLabel;
class GuiWindowWatcher;

class GuiWatcher {
public:
    struct PendingWatch {
        PendingWatch();
        PendingWatch(PendingWatch&&) noexcept;
        PendingWatch& operator=(PendingWatch&&) noexcept;
        ~PendingWatch();

        std::string group;
        std::string name;
        // Ownerless; holds the variable's address, its value then and the
        // watch type.
        std::unique_ptr<GuiFeatureWatchable> feature;
    };

    // On: shows a built window, or builds it (applying the waiting watches).
    // Off: hides a built window.
    static void setEnabled(const bool& on);
    static bool isEnabled() { return enabled_; }
    // Pushed values show only while on; on also builds an unbuilt window
    // while the watcher is enabled.
    static void setRefresh(const bool& on);
    static bool isRefresh() { return refresh_; }
    static bool isBuilt() { return built_; }

    // Makes sure the window is built; true when it is.
    static bool build();
    // The window's show (a toggle) and hide.
    static void show();
    static void hide();
    // Whether the window is visible through its ancestors.
    static bool isVisible();
    static bool isShowing(const std::string& group);
    static std::string currentGroup();
    static void selectGroup(const std::string& group);
    // The window's setGroupEnabled.
    static void enableGroup(const std::string& group, const bool& on);
    // The window's applyToOtherGroups.
    static void isolateGroup(const std::string& group, const bool& remove, const bool& on);
    static GuiWidgetLabel* findEntry(const std::string& name, const std::string& group);
    static bool hasEntry(const std::string& name, const std::string& group);
    static bool removeEntry(const std::string& name, const std::string& group);
    // The window's entryCount.
    static int countEntries();
    static std::int32_t getNameWidth();
    static std::int32_t getValueWidth();
    // The window's setNameWidth / setValueWidth: taken when width + the
    // other column is at least 200 and either force is set or the width is
    // larger than now.
    static void setNameWidth(const std::int32_t& width, const bool& force);
    static void setValueWidth(const std::int32_t& width, const bool& force);

    // Applies the waiting watches in order, then empties the list.
    static void applyPending();
    static const std::vector<PendingWatch>& pending();
    // Drops the waiting watches unapplied.
    static void clearPendingForTesting();

    // A live watch of a variable of a watchable kind: bool, char, sf::Color,
    // double, float, int, long, long double, long long, the ranging and
    // readable features, short, std::string, the unsigned integers and
    // widgets. The variable is only read.
    template <typename T>
    static void watch(const T* variable, const std::string& name, const std::string& group)
    {
        watchVariable(const_cast<T*>(variable), name, group);
    }

    // A pushed value: a std::string (or text), bool, int, long long or a
    // widget ("(nullptr)" for none).
    template <typename T>
    static void setValue(const T& value, const std::string& name, const std::string& group)
    {
        if (!built_ || !refresh_)
            return;
        pushText(textOf(value), name, group);
    }

    // "0x" + the address in upper-case hexadecimal (at least 8 digits), the
    // widget's type text and its name in quotes; "(nullptr)" for none.
    static std::string widgetText(const GuiWidget* widget);

    // Called by the root's destruction: the window is gone, and the next
    // root's Watcher is built afresh before it takes a watch. A built flag
    // that stayed set sent the watches of a rebuilt interface (the GUI test
    // runner's) into a Watcher window that had never been built: it has no
    // tabs, and every such watch was lost. Pending watches wait for the
    // next window.
    static void forgetWindow();

private:
    static GuiWindowWatcher* window();
    static GuiWindowWatcher* builtWindow();
    static void buildNow(GuiWindowWatcher* window);
    static void pushText(const std::string& text, const std::string& name, const std::string& group);
    // Queues the feature or makes the entry from it; takes the feature.
    static void place(std::unique_ptr<GuiFeatureWatchable> feature, const std::string& name, const std::string& group);

    static void watchVariable(bool* variable, const std::string& name, const std::string& group);
    static void watchVariable(char* variable, const std::string& name, const std::string& group);
    static void watchVariable(sf::Color* variable, const std::string& name, const std::string& group);
    static void watchVariable(double* variable, const std::string& name, const std::string& group);
    static void watchVariable(float* variable, const std::string& name, const std::string& group);
    static void watchVariable(int* variable, const std::string& name, const std::string& group);
    static void watchVariable(long* variable, const std::string& name, const std::string& group);
    static void watchVariable(long double* variable, const std::string& name, const std::string& group);
    static void watchVariable(long long* variable, const std::string& name, const std::string& group);
    static void watchVariable(GuiFeatureRanging* variable, const std::string& name, const std::string& group);
    static void watchVariable(GuiFeatureReadable* variable, const std::string& name, const std::string& group);
    static void watchVariable(short* variable, const std::string& name, const std::string& group);
    static void watchVariable(std::string* variable, const std::string& name, const std::string& group);
    static void watchVariable(unsigned int* variable, const std::string& name, const std::string& group);
    static void watchVariable(unsigned long* variable, const std::string& name, const std::string& group);
    static void watchVariable(unsigned long long* variable, const std::string& name, const std::string& group);
    static void watchVariable(unsigned short* variable, const std::string& name, const std::string& group);
    static void watchVariable(GuiWidget* variable, const std::string& name, const std::string& group);

    static std::string textOf(const std::string& value) { return value; }
    static std::string textOf(const char* value) { return value != nullptr ? value : ""; }
    static std::string textOf(const bool& value) { return value ? "true" : "false"; }
    static std::string textOf(const int& value) { return std::to_string(value); }
    static std::string textOf(const long long& value) { return std::to_string(value); }
    static std::string textOf(const GuiWidget* value) { return widgetText(value); }

    static inline bool enabled_ = false;
    static inline bool refresh_ = false;
    static inline bool built_ = false;
};

} // namespace CVAClient
