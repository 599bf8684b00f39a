#include "client/gui/window/gui_window_watcher.h"

#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_label.h"
#include "trellum/random.h"

#include <algorithm>

namespace CVAClient {
namespace {

constexpr std::int32_t margin = 2;
// Room above the pages for the row of group captions.
constexpr std::int32_t captionRow = 12;
constexpr std::int32_t minimumHeight = 60;
constexpr std::int32_t entryHeight = 10;

} // namespace

GuiWindowWatcher::GuiWindowWatcher(const std::string& name) : GuiWindow(name) { type_ = GuiType::WindowWatcher; }

GuiWindowWatcher::~GuiWindowWatcher()
{
    groups_.clear();
    tabs_ = nullptr;
    empty_ = nullptr;
}

void GuiWindowWatcher::build()
{
    if (built_)
        return;
    tabs_ = create<GuiWidget>("tabs");
    tabs_->getCollectable()->setEnabled(true);
    tabs_->setPosition(margin, margin);
    tabs_->setEnabled(true, false);
    tabs_->setVisible(true, false);
    empty_ = create<GuiWidgetLabel>("lblEmpty");
    empty_->setText("Nothing to watch!");
    empty_->setPosition(margin, margin);
    empty_->setEnabled(true, false);
    empty_->setVisible(true, false);
    setTitle("Watcher (0)");
    layout();
    setBuilt(true);
}

std::string GuiWindowWatcher::groupCaption(const std::string& group) { return group.empty() ? "Default" : group; }

GuiWidget* GuiWindowWatcher::groupPage(const std::string& group) const
{
    const auto found = groups_.find(group);
    return found == groups_.end() ? nullptr : found->second.page;
}

GuiWidgetLabel* GuiWindowWatcher::addEntry(const std::string& name, const std::string& group)
{
    if (!built_ || tabs_ == nullptr)
        return nullptr;
    const std::string entryName = name.empty() ? Trellum::randomString(8, randomNameAlphabet) : name;
    removeEntry(entryName, group);
    Group& slot = groups_[group];
    if (slot.page == nullptr) {
        slot.page = create<GuiWidget>("tab_" + groupCaption(group), tabs_);
        slot.page->getCollectable()->setEnabled(true);
        slot.page->getReadable()->setText(groupCaption(group), 0);
        slot.page->getTooltip()->setText("Group");
        slot.page->setPosition(0, captionRow);
        slot.page->setEnabled(true, false);
        slot.page->setVisible(false, false);
    }
    auto* label = create<GuiWidgetLabel>("watcher_" + group + "_" + entryName, slot.page);
    label->setPosition(margin, margin);
    label->setEnabled(true, false);
    label->setVisible(true, false);
    label->setText(entryName + " ");
    label->setValue("(null)");
    slot.entries[entryName] = label;
    selectGroup(group);
    refresh();
    return label;
}

GuiWidgetLabel* GuiWindowWatcher::findEntry(const std::string& name, const std::string& group) const
{
    const auto found = groups_.find(group);
    if (found == groups_.end())
        return nullptr;
    const auto entry = found->second.entries.find(name);
    return entry == found->second.entries.end() ? nullptr : entry->second;
}

bool GuiWindowWatcher::hasEntry(const std::string& name, const std::string& group) const
{
    return findEntry(name, group) != nullptr;
}

bool GuiWindowWatcher::removeEntry(const std::string& name, const std::string& group)
{
    const auto found = groups_.find(group);
    if (found == groups_.end())
        return false;
    const auto entry = found->second.entries.find(name);
    if (entry == found->second.entries.end())
        return false;
    GuiWidgetLabel* label = entry->second;
    found->second.entries.erase(entry);
    found->second.page->getCollectable()->removeChild(label);
    refresh();
    return true;
}

int GuiWindowWatcher::countEntries() const
{
    std::size_t count = 0;
    for (const auto& [group, slot] : groups_)
        count += slot.entries.size();
    return static_cast<int>(count);
}

void GuiWindowWatcher::selectGroup(const std::string& group)
{
    if (!hasGroup(group))
        return;
    current_ = group;
    for (auto& [name, slot] : groups_)
        slot.page->setVisible(name == current_, false);
}

void GuiWindowWatcher::enableGroup(const std::string& group, const bool& on)
{
    GuiWidget* page = groupPage(group);
    if (page == nullptr)
        return;
    page->setEnabled(on, true);
    if (on)
        selectGroup(group);
}

void GuiWindowWatcher::isolateGroup(const std::string& group, const bool& remove, const bool& on)
{
    std::vector<std::pair<std::string, std::string>> doomed;
    for (auto& [name, slot] : groups_) {
        if (name == group)
            continue;
        if (!remove) {
            slot.page->setEnabled(on, true);
            continue;
        }
        for (const auto& [entryName, label] : slot.entries)
            doomed.emplace_back(entryName, name);
    }
    for (const auto& [entryName, groupName] : doomed)
        removeEntry(entryName, groupName);
    selectGroup(group);
}

void GuiWindowWatcher::refresh()
{
    const int count = countEntries();
    setTitle("Watcher (" + std::to_string(count) + ")");
    if (empty_ != nullptr)
        empty_->setVisible(count == 0, false);
    layout();
}

void GuiWindowWatcher::setNameWidth(const std::int32_t& width)
{
    nameWidth_ = width;
    layout();
}

void GuiWindowWatcher::setValueWidth(const std::int32_t& width)
{
    valueWidth_ = width;
    layout();
}

void GuiWindowWatcher::layout()
{
    const std::int32_t width = std::max(nameWidth_, 0) + std::max(valueWidth_, 0) + 4 * margin;
    std::size_t rows = 0;
    for (auto& [group, slot] : groups_) {
        std::int32_t y = margin;
        for (GuiWidget* child : slot.page->getCollectable()->getChildren()) {
            auto* label = static_cast<GuiWidgetLabel*>(child);
            label->setTextMinWidth(nameWidth_);
            label->setValueMinWidth(valueWidth_);
            label->setPosition(margin, y);
            y += entryHeight;
        }
        slot.page->setSize(width - 2 * margin, y + margin);
        rows = std::max(rows, slot.entries.size());
    }
    if (tabs_ != nullptr)
        tabs_->setSize(width - 2 * margin, captionRow + static_cast<std::int32_t>(rows) * entryHeight + 2 * margin);
    const std::int32_t height =
        std::max(minimumHeight, captionRow + static_cast<std::int32_t>(rows) * entryHeight + 6 * margin);
    resize(width, height, false);
}

} // namespace CVAClient
