#pragma once
// The Watcher window: named values in groups, one page per group, each
// entry a label whose caption is the entry's name and whose value part shows
// the value ("(null)" until one is set). Only the selected group's page
// shows. The caption and value columns are 100 pixels wide at first.
//
// Entries are reached through GuiWatcher (client/gui/gui_watcher.h), which
// applies the width rules; the window itself only stores and lays out.

#include "client/gui/window/gui_window.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace CVAClient {

class GuiWidgetLabel;

class GuiWindowWatcher : public GuiWindow {
public:
    explicit GuiWindowWatcher(const std::string& name);
    ~GuiWindowWatcher() override;

    // The page container "tabs", the label "lblEmpty" ("Nothing to watch!")
    // and the title "Watcher (0)"; once.
    void build() override;

    // An empty name becomes 8 random characters; an entry of that name in
    // the group goes first. The group's page is made on demand, then
    // selected, and the window refreshed. The label is named "watcher_" +
    // group + "_" + name, captioned name + " " with the value "(null)".
    // Null before the build.
    GuiWidgetLabel* addEntry(const std::string& name, const std::string& group);
    GuiWidgetLabel* findEntry(const std::string& name, const std::string& group) const;
    bool hasEntry(const std::string& name, const std::string& group) const;
    bool removeEntry(const std::string& name, const std::string& group);
    int countEntries() const;

    // The group of the selected page; "" while none is.
    std::string currentGroup() const { return current_; }
    bool hasGroup(const std::string& group) const { return groups_.count(group) != 0; }
    // Nothing for a group without a page.
    void selectGroup(const std::string& group);
    // Enables or disables the group's page with its entries; on also
    // selects it. Nothing for a group without a page.
    void enableGroup(const std::string& group, const bool& on);
    // Without remove: every other group's page enabled or disabled with its
    // entries. With remove: every entry of every other group goes. Then the
    // group is selected.
    void isolateGroup(const std::string& group, const bool& remove, const bool& on);
    // The caption of a group's page: "Default" for the empty group.
    static std::string groupCaption(const std::string& group);
    // The page of a group, null when it has none.
    GuiWidget* groupPage(const std::string& group) const;

    // Counts the entries, sets the title "Watcher (" + count + ")", shows
    // "Nothing to watch!" only without entries and lays the entries out.
    void refresh();

    std::int32_t getNameWidth() const { return nameWidth_; }
    std::int32_t getValueWidth() const { return valueWidth_; }
    // Store the width and lay out again.
    void setNameWidth(const std::int32_t& width);
    void setValueWidth(const std::int32_t& width);

    static constexpr const char* randomNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

private:
    struct Group {
        GuiWidget* page = nullptr;
        std::map<std::string, GuiWidgetLabel*> entries;
    };

    void layout();

    std::unordered_map<std::string, Group> groups_;
    std::string current_;
    GuiWidget* tabs_ = nullptr;
    GuiWidgetLabel* empty_ = nullptr;
    std::int32_t nameWidth_ = 100;
    std::int32_t valueWidth_ = 100;
};

} // namespace CVAClient
