#pragma once
// The callback slots of a window: one function object per button, list or
// event, keyed by the widget's name ("btnQuit"), filled by the interface's
// loader. A slot is called with the pressed widget (null for a press made in
// code) and the event being processed.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CVAClient {

class GuiEvent;
class GuiWidget;
class GuiWidgetButton;

class GuiWindowSlots {
public:
    using Slot = std::function<void(GuiWidget*, GuiEvent&)>;

    // Replaces what the slot held; an empty function empties it.
    void setSlot(const std::string& name, Slot slot)
    {
        if (slot)
            slots_[name] = std::move(slot);
        else
            slots_.erase(name);
    }
    Slot getSlot(const std::string& name) const
    {
        const auto found = slots_.find(name);
        return found == slots_.end() ? Slot() : found->second;
    }
    bool hasSlot(const std::string& name) const { return slots_.count(name) != 0; }
    // Calls the slot; false when it is empty.
    bool invokeSlot(const std::string& name, GuiWidget* widget, GuiEvent& event) const
    {
        const Slot slot = getSlot(name);
        if (!slot)
            return false;
        slot(widget, event);
        return true;
    }
    // The names of the filled slots, in byte order.
    std::vector<std::string> slotNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : slots_)
            names.push_back(entry.first);
        return names;
    }

    // A menu's button press: the button gives up the focus, the menu stops
    // being the active window (unless a modal window is open), then the
    // slot runs; an empty slot tells the player the button is not assigned.
    void runMenuSlot(GuiWidget* menu, GuiWidgetButton* button, GuiEvent& event, const char* slotName) const;

private:
    std::map<std::string, Slot> slots_;
};

} // namespace CVAClient
