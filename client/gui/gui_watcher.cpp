/*
 * Links program variables and pushed texts to the entries of the watcher window. Queries and
 * commands fetch the window through builtWindow, which gives null while the watcher is off or the
 * window is missing, and otherwise builds the window on first need. A watch requested before that
 * waits in a pending list, and buildNow moves the list into the window once it is built. The flag
 * built_ ties these paths together and falls back to false when the window is found to be gone.
 */
#include "client/gui/gui_watcher.h"

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_enums.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_watcher.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

namespace CVAClient {
namespace {

// Built on first use, so a watch can be registered even while other static objects are still being
// initialised.
std::vector<GuiWatcher::PendingWatch>& pendingList()
{
    static std::vector<GuiWatcher::PendingWatch> list;
    return list;
}

// A new ownerless watch of the variable.
template <typename T>
std::unique_ptr<GuiFeatureWatchable> featureOf(T* variable)
{
    auto feature = std::make_unique<GuiFeatureWatchable>(nullptr);
    feature->watch(variable);
    return feature;
}

// Calls the function with the feature's subject as a pointer of its watch
// type; false for a type that has no live watch.
template <typename Function>
bool withSubject(const GuiFeatureWatchable& source, Function&& function)
{
    // The const is taken off so that the pointer fits the watch overloads, which take a pointer to
    // a changeable variable.
    void* subject = const_cast<void*>(source.getSubject());
    // The cast from void* is not checked by the language, so every case must name exactly the type
    // that was watched under that value.
    switch (source.getType()) {
    case Watch::Bool: function(static_cast<bool*>(subject)); return true;
    case Watch::Char: function(static_cast<char*>(subject)); return true;
    case Watch::Color: function(static_cast<sf::Color*>(subject)); return true;
    case Watch::Double: function(static_cast<double*>(subject)); return true;
    case Watch::Float: function(static_cast<float*>(subject)); return true;
    case Watch::Int: function(static_cast<int*>(subject)); return true;
    case Watch::Long: function(static_cast<long*>(subject)); return true;
    case Watch::LongDouble: function(static_cast<long double*>(subject)); return true;
    case Watch::LongLong: function(static_cast<long long*>(subject)); return true;
    case Watch::Ranging: function(static_cast<GuiFeatureRanging*>(subject)); return true;
    case Watch::Readable: function(static_cast<GuiFeatureReadable*>(subject)); return true;
    case Watch::Short: function(static_cast<short*>(subject)); return true;
    case Watch::String: function(static_cast<std::string*>(subject)); return true;
    case Watch::UnsignedInt: function(static_cast<unsigned int*>(subject)); return true;
    case Watch::UnsignedLong: function(static_cast<unsigned long*>(subject)); return true;
    case Watch::UnsignedLongLong: function(static_cast<unsigned long long*>(subject)); return true;
    case Watch::UnsignedShort: function(static_cast<unsigned short*>(subject)); return true;
    case Watch::Widget: function(static_cast<GuiWidget*>(subject)); return true;
    default: return false;
    }
}

} // namespace

// These are defined here, where GuiFeatureWatchable is a complete type. The unique_ptr in the
// record needs that in order to delete the feature.
GuiWatcher::PendingWatch::PendingWatch() = default;
GuiWatcher::PendingWatch::PendingWatch(PendingWatch&&) noexcept = default;
GuiWatcher::PendingWatch& GuiWatcher::PendingWatch::operator=(PendingWatch&&) noexcept = default;
GuiWatcher::PendingWatch::~PendingWatch() = default;

// --- The window --------------------------------------------------------------------------------

GuiWindowWatcher* GuiWatcher::window() { return Gui::instance() != nullptr ? Gui::Watcher : nullptr; }

// The flag must be set before applyPending runs: place puts a watch back on the waiting list as
// long as built_ is false, so the entries would never reach the window.
void GuiWatcher::buildNow(GuiWindowWatcher* target)
{
    target->build();
    built_ = true;
    applyPending();
}

// The common entrance for the functions below. It has a side effect: the first call while the
// watcher is enabled builds the window, so even a plain query can create it and apply the waiting
// watches.
GuiWindowWatcher* GuiWatcher::builtWindow()
{
    if (!enabled_)
        return nullptr;
    GuiWindowWatcher* target = window();
    if (target == nullptr) {
        // With the window gone the flag is cleared, so that a window appearing later is built
        // again.
        built_ = false;
        return nullptr;
    }
    if (!built_)
        buildNow(target);
    return target;
}

// Makes the next access build again. The waiting list is left as it is.
void GuiWatcher::forgetWindow() { built_ = false; }

bool GuiWatcher::build() { return builtWindow() != nullptr; }

// Stores the switch even when no window exists, so a later access builds it. Switching off hides a
// built window but keeps built_ set, and its entries remain for the next time.
void GuiWatcher::setEnabled(const bool& on)
{
    enabled_ = on;
    GuiWindowWatcher* target = window();
    if (target == nullptr) {
        built_ = false;
        return;
    }
    // Only a window that was already built is shown or hidden here. One that is built for the
    // first time below gets no call to show.
    if (built_) {
        if (on)
            target->show();
        else
            target->hide();
    }
    if (enabled_ && !built_)
        buildNow(target);
}

// Stores the flag in every case. Like setEnabled, it also builds the window when the watcher is on
// and this has not happened yet.
void GuiWatcher::setRefresh(const bool& on)
{
    refresh_ = on;
    GuiWindowWatcher* target = window();
    if (target == nullptr)
        built_ = false;
    else if (enabled_ && !built_)
        buildNow(target);
}

void GuiWatcher::show()
{
    if (GuiWindowWatcher* target = builtWindow())
        target->show();
}

void GuiWatcher::hide()
{
    if (GuiWindowWatcher* target = builtWindow())
        target->hide();
}

// False while the watcher is off, since builtWindow then gives null without looking at the window.
bool GuiWatcher::isVisible()
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr && target->isVisible();
}

// The group is asked for only when the window is visible, so an empty group name does not match
// the empty text that currentGroup gives without a window.
bool GuiWatcher::isShowing(const std::string& group) { return isVisible() && currentGroup() == group; }

std::string GuiWatcher::currentGroup()
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr ? target->currentGroup() : std::string();
}

void GuiWatcher::selectGroup(const std::string& group)
{
    if (GuiWindowWatcher* target = builtWindow())
        target->selectGroup(group);
}

void GuiWatcher::enableGroup(const std::string& group, const bool& on)
{
    if (GuiWindowWatcher* target = builtWindow())
        target->setGroupEnabled(group, on);
}

void GuiWatcher::isolateGroup(const std::string& group, const bool& remove, const bool& on)
{
    if (GuiWindowWatcher* target = builtWindow())
        target->applyToOtherGroups(group, remove, on);
}

GuiWidgetLabel* GuiWatcher::findEntry(const std::string& name, const std::string& group)
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr ? target->findEntry(name, group) : nullptr;
}

bool GuiWatcher::hasEntry(const std::string& name, const std::string& group)
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr && target->hasEntry(name, group);
}

bool GuiWatcher::removeEntry(const std::string& name, const std::string& group)
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr && target->removeEntry(name, group);
}

int GuiWatcher::countEntries()
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr ? target->entryCount() : 0;
}

// -1 means that there is no window to ask, which keeps this case apart from a width of 0.
std::int32_t GuiWatcher::getNameWidth()
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr ? target->getNameWidth() : -1;
}

std::int32_t GuiWatcher::getValueWidth()
{
    GuiWindowWatcher* target = builtWindow();
    return target != nullptr ? target->getValueWidth() : -1;
}

void GuiWatcher::setNameWidth(const std::int32_t& width, const bool& force)
{
    GuiWindowWatcher* target = builtWindow();
    if (target != nullptr)
        target->setNameWidth(width, force);
}

void GuiWatcher::setValueWidth(const std::int32_t& width, const bool& force)
{
    GuiWindowWatcher* target = builtWindow();
    if (target != nullptr)
        target->setValueWidth(width, force);
}

// --- Live watches --------------------------------------------------------------------------------

const std::vector<GuiWatcher::PendingWatch>& GuiWatcher::pending() { return pendingList(); }

void GuiWatcher::clearPendingForTesting() { pendingList().clear(); }

void GuiWatcher::applyPending()
{
    // Taken out first: a watch made while no window is built waits again.
    std::vector<PendingWatch> waiting;
    // After the swap the shared list is empty and the loop runs over a local one. Adding to the
    // shared list from place therefore cannot invalidate the loop.
    waiting.swap(pendingList());
    for (PendingWatch& record : waiting) {
        if (record.feature != nullptr)
            place(std::move(record.feature), record.name, record.group);
        record.feature.reset();
    }
}

// Takes ownership of the feature. It is either stored in the waiting list or used to set up the
// label's own watch and then freed on return. A waiting watch refers to the variable itself, so
// the variable must stay alive until the watch is applied.
void GuiWatcher::place(std::unique_ptr<GuiFeatureWatchable> feature, const std::string& name,
                       const std::string& group)
{
    if (feature == nullptr)
        return;
    GuiWindowWatcher* target = window();
    if (!built_ || target == nullptr) {
        std::vector<PendingWatch>& list = pendingList();
        // The first request for a name and group wins while waiting. If "speed" in "Player" is
        // requested twice, the second feature is freed on return and the first variable is kept.
        for (const PendingWatch& record : list) {
            if (record.name == name && record.group == group)
                return;
        }
        PendingWatch record;
        record.group = group;
        record.name = name;
        record.feature = std::move(feature);
        list.push_back(std::move(record));
        return;
    }
    GuiWidgetLabel* label = target->addEntry(name, group);
    if (label == nullptr)
        return;
    // The label's own watch takes the variable, its value now and its type.
    GuiFeatureWatchable* watchable = label->getWatchableValue();
    // The lambda is generic, so the subject's real pointer type selects the matching overload of
    // watch.
    withSubject(*feature, [watchable](auto* subject) { watchable->watch(subject); });
    // The type and value are read after the watch is set, as both come from it. Setting the text
    // here fills the entry at once.
    label->getTooltip()->setText(toString(watchable->getType()));
    label->setValue(watchable->valueText());
}

// The address has at least eight hexadecimal digits, so 0x1A2B is written as "0x00001A2B". A
// longer 64-bit address is written in full, and its 16 digits with prefix and end mark fit the
// buffer.
std::string GuiWatcher::widgetText(const GuiWidget* widget)
{
    if (widget == nullptr)
        return "(nullptr)";
    char address[32];
    std::snprintf(address, sizeof address, "0x%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(widget));
    return std::string(address) + " " + toString(widget->getType()) + " \"" + widget->getName() + "\"";
}

// The built window, switched on or not: a value pushed while the watcher is
// off makes its entry, which shows no value while the window is hidden.
void GuiWatcher::pushText(const std::string& text, const std::string& name, const std::string& group)
{
    GuiWindowWatcher* target = built_ ? window() : nullptr;
    if (target == nullptr)
        return;
    GuiWidgetLabel* label = target->findOrAddEntry(name, group);
    // The entry exists by now in either case. A label that is disabled or hidden keeps its earlier
    // text until a push arrives while it is shown.
    if (label != nullptr && label->isEnabled() && label->isVisible())
        label->setValue(text);
}

// Each use defines one overload of watchVariable. A new type needs a line below and also a case in
// withSubject; without that case the label would get no watch on the variable.
#define CVA_WATCHER_VARIABLE(Type)                                                                  \
    void GuiWatcher::watchVariable(Type* variable, const std::string& name, const std::string& group) \
    {                                                                                               \
        place(featureOf(variable), name, group);                                                    \
    }

CVA_WATCHER_VARIABLE(bool)
CVA_WATCHER_VARIABLE(char)
CVA_WATCHER_VARIABLE(sf::Color)
CVA_WATCHER_VARIABLE(double)
CVA_WATCHER_VARIABLE(float)
CVA_WATCHER_VARIABLE(int)
CVA_WATCHER_VARIABLE(long)
CVA_WATCHER_VARIABLE(long double)
CVA_WATCHER_VARIABLE(long long)
CVA_WATCHER_VARIABLE(GuiFeatureRanging)
CVA_WATCHER_VARIABLE(GuiFeatureReadable)
CVA_WATCHER_VARIABLE(short)
CVA_WATCHER_VARIABLE(std::string)
CVA_WATCHER_VARIABLE(unsigned int)
CVA_WATCHER_VARIABLE(unsigned long)
CVA_WATCHER_VARIABLE(unsigned long long)
CVA_WATCHER_VARIABLE(unsigned short)
CVA_WATCHER_VARIABLE(GuiWidget)

#undef CVA_WATCHER_VARIABLE

} // namespace CVAClient
