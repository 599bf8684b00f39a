/*
 * Keeps named labels in groups, one tab page per group, and sizes the window around them. The map
 * of groups and the tab pages refer to the same labels, so adding or removing an entry changes
 * both and then calls refresh(), which counts, sorts and lays out again. build() has to run first,
 * because it makes the tab control and the empty label that the other operations work on. While
 * the window is shown, prepare() compares the text widths with the window's width and calls
 * refresh() once one has outgrown it.
 */
#include "client/gui/window/gui_window_watcher.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "trellum/random.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace CVAClient {
namespace {

constexpr std::int32_t margin = 2;
constexpr std::int32_t rowGap = 3;

// The caption's or value part's Disabled colour becomes its Normal colour,
// so an entry keeps its look while the window or its group is inactive.
void keepNormalWhenDisabled(GuiFeatureColorizable* colours)
{
    if (colours == nullptr)
        return;
    colours->setDisabled(colours->getForeground());
    colours->setDisabledUseTheme(false);
}

} // namespace

GuiWindowWatcher::GuiWindowWatcher(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowWatcher;
}

GuiWindowWatcher::~GuiWindowWatcher()
{
    // The maps hold plain pointers, so clearing them deletes no label.
    groups_.clear();
    tabs_ = nullptr;
    empty_ = nullptr;
}

void GuiWindowWatcher::build()
{
    // A second pass would create the tab control and the label again and lose the pointers to the
    // first ones.
    if (built_)
        return;
    setTitle("Watcher (0)");
    rememberPosition(true, 32.12890625f, 37.630207f);
    setCloseButtonVisible(true);
    tabs_ = create<GuiWidgetTabControl>("tabs");
    tabs_->setPosition(margin, margin);
    empty_ = create<GuiWidgetLabel>("lblEmpty");
    empty_->setText("Nothing to watch!");
    empty_->autoSize();
    empty_->setPosition(margin, margin);
    // Needs both widgets, so it comes after they are made. With no entries yet it hides the tabs
    // and shows the label.
    refresh();
    setBuilt(true);
    updatePosition();
}

std::string GuiWindowWatcher::groupCaption(const std::string& group) { return group.empty() ? "Default" : group; }

GuiWidgetTabItem* GuiWindowWatcher::groupPage(const std::string& group) const
{
    // The map is asked first, so a tab whose group has no entries in the map is not handed out.
    return tabs_ != nullptr && hasGroup(group) ? tabs_->getTabByName(group) : nullptr;
}

GuiWidgetLabel* GuiWindowWatcher::addEntry(const std::string& name, const std::string& group)
{
    // Before build there is no tab control to hold the entry: a caller that
    // skipped the build would otherwise write through a null pointer.
    if (tabs_ == nullptr)
        return nullptr;
    // A drawn name is treated like a given one: should it already exist in the group, the old
    // entry is replaced.
    const std::string entryName = name.empty() ? Trellum::randomString(8, randomNameAlphabet) : name;
    // Has to come before the group is looked up: taking out the group's last entry also erases the
    // group and removes its tab, and the checks below then find out what must be made again.
    removeEntry(entryName, group);
    if (!hasGroup(group)) {
        Entries entries;
        // Eight buckets or more from the start and at most one entry per bucket on average, so a
        // small group is filled without rehashing.
        entries.max_load_factor(1.0f);
        entries.rehash(8);
        groups_.emplace(group, std::move(entries));
    }
    GuiWidgetTabItem* tab = tabs_->getTabByName(group);
    if (tab == nullptr) {
        tab = tabs_->createTab(group, groupCaption(group));
        if (tab != nullptr && tab->getTitleButton() != nullptr)
            tab->getTitleButton()->getTooltip()->setText("Group");
    }
    GuiWidget* parent = tab != nullptr ? static_cast<GuiWidget*>(tab) : this;
    auto* label = create<GuiWidgetLabel>("watcher_" + group + "_" + entryName, parent);
    // A new entry follows its tab's own state, so one added to a group that setGroupEnabled()
    // switched off starts disabled too.
    label->setEnabled(tab == nullptr || tab->isOwnEnabled(), false);
    label->setText(entryName + " ");
    label->setTextDirection(0);
    label->autoSize();
    label->setPosition(margin, margin);
    label->setValue("(null)");
    label->setValueDirection(0);
    // Both parts switched on (the value's by its first text), so that their
    // Normal colour is read: a switched-off feature reads transparent, and
    // the value would then vanish whenever the window is not the active one.
    keepNormalWhenDisabled(label->getColorizable());
    keepNormalWhenDisabled(label->getColorizableValue());
    // Stored before refresh(), which takes the count in the title from the map.
    groups_[group][entryName] = label;
    tabs_->selectByName(group);
    refresh();
    return label;
}

GuiWidgetLabel* GuiWindowWatcher::findEntry(const std::string& name, const std::string& group) const
{
    const auto found = groups_.find(group);
    if (found == groups_.end())
        return nullptr;
    const auto entry = found->second.find(name);
    return entry == found->second.end() ? nullptr : entry->second;
}

GuiWidgetLabel* GuiWindowWatcher::findOrAddEntry(const std::string& name, const std::string& group)
{
    GuiWidgetLabel* label = findEntry(name, group);
    return label != nullptr ? label : addEntry(name, group);
}

bool GuiWindowWatcher::hasEntry(const std::string& name, const std::string& group) const
{
    return findEntry(name, group) != nullptr;
}

bool GuiWindowWatcher::removeEntry(const std::string& name, const std::string& group)
{
    GuiWidgetLabel* label = findEntry(name, group);
    GuiWidgetTabItem* tab = groupPage(group);
    // The label has to leave its tab before the map forgets it; when the tab refuses, the map
    // keeps the entry and the caller gets false.
    if (label == nullptr || tab == nullptr || !tab->getCollectable()->removeWidget(label))
        return false;
    const auto found = groups_.find(group);
    // The label was found in this group above, so the iterator cannot be the end.
    found->second.erase(name);
    if (found->second.empty()) {
        groups_.erase(found);
        tabs_->removeTab(group);
    }
    refresh();
    return true;
}

int GuiWindowWatcher::entryCount() const
{
    std::size_t count = 0;
    for (const auto& [group, entries] : groups_)
        count += entries.size();
    return static_cast<int>(count);
}

std::string GuiWindowWatcher::currentGroup() const
{
    GuiWidgetTabItem* tab = tabs_ != nullptr ? tabs_->getSelectedTab() : nullptr;
    return tab != nullptr ? tab->getName() : std::string();
}

void GuiWindowWatcher::selectGroup(const std::string& group)
{
    if (tabs_ != nullptr && tabs_->getTabByName(group) != nullptr)
        tabs_->selectByName(group);
}

void GuiWindowWatcher::setGroupEnabled(const std::string& group, const bool& enabled)
{
    GuiWidgetTabItem* tab = groupPage(group);
    if (tab == nullptr)
        return;
    tab->setEnabled(enabled, true);
    if (enabled)
        tabs_->selectByName(group);
}

void GuiWindowWatcher::applyToOtherGroups(const std::string& group, const bool& remove, const bool& enabled)
{
    if (!hasGroup(group))
        return;
    if (remove) {
        // The names are copied before anything goes: removeEntry() erases from the very maps being
        // walked, which would invalidate both the iterators and references to the keys.
        std::vector<std::pair<std::string, std::string>> doomed;
        for (const auto& [groupName, entries] : groups_) {
            if (groupName == group)
                continue;
            for (const auto& [entryName, label] : entries)
                doomed.emplace_back(entryName, groupName);
        }
        for (const auto& [entryName, groupName] : doomed)
            removeEntry(entryName, groupName);
        selectGroup(group);
        return;
    }
    // Nothing is erased on this path, so the map can be walked directly. Each enabled group is
    // selected in turn and the last one walked stays selected; the map is unordered, so its order
    // must not be relied on.
    for (const auto& [groupName, entries] : groups_) {
        if (groupName == group)
            continue;
        GuiWidgetTabItem* tab = tabs_->getTabByName(groupName);
        if (tab == nullptr)
            continue;
        tab->setEnabled(enabled, true);
        if (enabled)
            tabs_->selectByName(groupName);
    }
}

void GuiWindowWatcher::refresh()
{
    if (tabs_ == nullptr || empty_ == nullptr)
        return;
    const int count = entryCount();
    setTitle("Watcher (" + std::to_string(count) + ")");
    if (count == 0) {
        empty_->setVisible(true, false);
        tabs_->setVisible(false, false);
        resize(200, empty_->getHeight() + 21, true);
        // Centres the label in the width less 4: in a window 200 wide, a label 90 wide lands at 98
        // - 45 = 53.
        empty_->setX((getWidth() - 4) / 2 - empty_->getWidth() / 2);
        return;
    }
    empty_->setVisible(false, false);
    tabs_->setVisible(true, false);
    // Both maxima run over the tab pages whether selected or not, so the window fits the widest
    // and the tallest page and need not change when another tab is selected.
    std::int32_t maxRight = 0;
    std::int32_t maxBottom = 0;
    for (GuiWidget* child : tabs_->getCollectable()->getChildren()) {
        // The tab control may hold other widgets than pages; this test is what makes the cast
        // below valid.
        if (child == nullptr || child->getType() != GuiType::WidgetTabItem)
            continue;
        auto* tab = static_cast<GuiWidgetTabItem*>(child);
        GuiWidgetButton* title = tab->getTitleButton();
        if (title == nullptr)
            continue;
        // The tab titles count towards the width too, so a row of titles wider than the entries
        // widens the window.
        if (title->getX() + title->getWidth() > maxRight)
            maxRight = title->getX() + title->getWidth() - 2;
        std::vector<GuiWidget*>& children = tab->getCollectable()->getChildren();
        // Labels of one tab share the prefix "watcher_" + group + "_", so the order of the widget
        // names is the order of the entry names.
        if (!std::is_sorted(children.begin(), children.end(), &GuiFeatureCollectable::lessByName))
            tab->getCollectable()->sort(&GuiFeatureCollectable::lessByName);
        const GuiWidgetLabel* previous = nullptr;
        for (GuiWidget* entry : tab->getCollectable()->getChildren()) {
            if (entry == nullptr || entry->getType() != GuiType::WidgetLabel)
                continue;
            auto* label = static_cast<GuiWidgetLabel*>(entry);
            // Only a changed width costs a new layout.
            if (label->getTextMinWidth() != nameWidth_)
                label->setTextMinWidth(nameWidth_);
            label->autoSize();
            if (label->getValueMinWidth() != valueWidth_)
                label->setValueMinWidth(valueWidth_);
            // Each row hangs on the one before it: with a first label 16 high, the rows start at 2
            // and at 2 + 16 + 3 = 21.
            label->setY(previous == nullptr ? margin : previous->getY() + previous->getHeight() + rowGap);
            maxBottom = std::max(maxBottom, label->getY() + label->getHeight());
            maxRight = std::max(maxRight, label->getX() + label->getWidth());
            previous = label;
        }
    }
    // The 6 added here is the 6 that prepare() takes off again. With maxRight at 202 the window
    // becomes 208 wide, and entries may fill 202 before the next refresh. Changing one without the
    // other would refresh too early or too late.
    resize(maxRight + 6, maxBottom + 42, true);
    tabs_->setHeight(maxBottom + 21);
    tabs_->setWidth(maxRight + 2);
    tabs_->layoutTabs();
    updatePosition();
}

void GuiWindowWatcher::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    // A derived window that sets a type of its own is not counted here.
    if (type_ == GuiType::WindowWatcher)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWindow::prepare(elapsed);
    const std::int32_t room = getWidth() - 6;
    for (const auto& [group, entries] : groups_) {
        for (const auto& [name, label] : entries) {
            const GuiFeatureReadable* caption = label->hasReadable() ? label->getReadable() : nullptr;
            const std::int32_t captionWidth = caption != nullptr ? caption->getWidth() : 0;
            const std::int32_t valueWidth = label->hasReadableValue() ? label->getReadableValue()->getWidth() : 0;
            // With a window 208 wide the room is 202, so a caption of 100 and a value of 110 call
            // for a refresh. One refresh lays out all the entries, so the walk ends at the first
            // that is too wide.
            if (captionWidth + valueWidth > room) {
                refresh();
                return;
            }
        }
    }
}

void GuiWindowWatcher::setNameWidth(const std::int32_t& width, const bool& force)
{
    // Added in 64 bits, since a width near the 32-bit limit would overflow. With a value column of
    // 100, a width of 90 is refused even with force (190 is below 200), 100 passes only with force
    // while the name column is 100, and 120 passes either way.
    if (static_cast<std::int64_t>(width) + valueWidth_ < 200 || !(force || width > nameWidth_))
        return;
    nameWidth_ = width;
    refresh();
}

void GuiWindowWatcher::setValueWidth(const std::int32_t& width, const bool& force)
{
    // The same rule with the columns swapped: beside a name column of 150, a forced value width of
    // 50 is taken, as the sum is exactly 200.
    if (static_cast<std::int64_t>(width) + nameWidth_ < 200 || !(force || width > valueWidth_))
        return;
    valueWidth_ = width;
    refresh();
}

} // namespace CVAClient
