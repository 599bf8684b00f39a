/*
 * Keeps a map from name to a widget pointer it does not own, created at first use, so registration
 * works even during static initialization.
 */
#include "client/legacyui/widget_registry.h"

#include <map>

namespace {

std::map<std::string, CVClient::GuiWidget*>& registry()
{
    static std::map<std::string, CVClient::GuiWidget*> widgets;
    return widgets;
}

} // namespace

CVClient::GuiWidget* find_widget(const std::string& name)
{
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

void register_widget(CVClient::GuiWidget* widget)
{
    if (widget != nullptr)
        registry()[widget->name()] = widget;
}

// Removes whichever widget holds the name now; an unknown name changes nothing.
void unregister_widget(const std::string& name) { registry().erase(name); }
