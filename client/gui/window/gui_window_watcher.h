#pragma once
// The Watcher window: named values in groups, one tab per group, each entry
// a label whose caption is the entry's name and whose value part shows the
// value ("(null)" until one is set). Entries of a group appear sorted by
// name. The caption and value columns are at least 100 pixels wide at
// first; the window grows when a value outgrows it, and never shrinks on
// its own.
//
// Entries are reached through GuiWatcher (client/gui/gui_watcher.h), which
// builds the window before it forwards; the entry, group and width
// operations need a built window and do nothing (or answer null, false,
// 0, "") before.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace CVAClient {

class GuiWidgetLabel;
class GuiWidgetTabControl;
class GuiWidgetTabItem;

class GuiWindowWatcher : public GuiWindow {
public:
    explicit GuiWindowWatcher(const std::string& name);
    ~GuiWindowWatcher() override;

    // The tab control "tabs", the label "lblEmpty" ("Nothing to watch!"),
    // the title "Watcher (0)" and the close button; once.
    void build() override;
    // Refreshes once when an entry has grown wider than the window - 6.
    void prepare(const float& elapsed) override;

    // An empty name becomes 8 random characters; an entry of that name in
    // the group goes first. The group's tab ("Default" for the empty group,
    // tooltip "Group") is made on demand, then selected, and the window
    // refreshed. The label is named "watcher_" + group + "_" + name,
    // captioned name + " " with the value "(null)". Null before the build.
    GuiWidgetLabel* addEntry(const std::string& name, const std::string& group);
    GuiWidgetLabel* findEntry(const std::string& name, const std::string& group) const;
    // findEntry, else addEntry.
    GuiWidgetLabel* findOrAddEntry(const std::string& name, const std::string& group);
    bool hasEntry(const std::string& name, const std::string& group) const;
    // The label leaves its tab through the destroy queue; an emptied group
    // loses its tab. False when nothing was removed.
    bool removeEntry(const std::string& name, const std::string& group);
    int entryCount() const;

    // The selected tab's group; "" while none is.
    std::string currentGroup() const;
    bool hasGroup(const std::string& group) const { return groups_.count(group) != 0; }
    void selectGroup(const std::string& group);
    // The group's tab with its entries enabled or disabled; enabling also
    // selects it. Nothing for a group without a tab.
    void setGroupEnabled(const std::string& group, const bool& enabled);
    // Nothing for an unknown group. With remove: every entry of every other
    // group goes, then the group is selected. Without: every other group's
    // tab enabled or disabled with its entries (each selected when
    // enabled).
    void applyToOtherGroups(const std::string& group, const bool& remove, const bool& enabled);
    // The title of a group's tab: "Default" for the empty group.
    static std::string groupCaption(const std::string& group);
    // The tab of a group, null when it has none.
    GuiWidgetTabItem* groupPage(const std::string& group) const;

    // Counts the entries, sets the title "Watcher (" + count + ")", shows
    // "Nothing to watch!" in a window 200 wide without entries, otherwise
    // sorts and lays the entries out and sizes the window around them.
    void refresh();

    std::int32_t getNameWidth() const { return nameWidth_; }
    std::int32_t getValueWidth() const { return valueWidth_; }
    // Taken when width + the other column is at least 200 and either force
    // is set or the width is larger than now; then refreshed.
    void setNameWidth(const std::int32_t& width, const bool& force);
    void setValueWidth(const std::int32_t& width, const bool& force);

    GuiWidgetTabControl* getTabs() const { return tabs_; }
    GuiWidgetLabel* getEmptyLabel() const { return empty_; }

    static constexpr const char* randomNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

private:
    using Entries = std::unordered_map<std::string, GuiWidgetLabel*>;

    GuiWidgetLabel* empty_ = nullptr;
    GuiWidgetTabControl* tabs_ = nullptr;
    std::unordered_map<std::string, Entries> groups_;
    std::int32_t nameWidth_ = 100;
    std::int32_t valueWidth_ = 100;
};

} // namespace CVAClient
