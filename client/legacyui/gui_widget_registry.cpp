#include "client/legacyui/gui_widget_registry.h"

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"

#include <algorithm>
#include <cstdio>
#include <utility>

using CVClient::GuiWidget;

GuiWidgetRegistry::GuiWidgetRegistry(CVClient::GuiWidgetContainer* rootContainer) : root(rootContainer) {}

GuiWidgetRegistry::~GuiWidgetRegistry()
{
    // The names go first: the tree's widgets need not drop them one by one.
    names.clear();
    CVClient::GuiWidgetContainer* tree = root;
    root = nullptr;
    delete tree;
    if (widgetRegistry == this)
        widgetRegistry = nullptr;
}

void GuiWidgetRegistry::add(GuiWidget* widget, std::string name) { names.emplace(std::move(name), widget); }

void GuiWidgetRegistry::remove(std::string name, bool deleteWidget)
{
    const auto found = names.find(name);
    if (found == names.end())
        return;
    GuiWidget* widget = found->second;
    names.erase(found);
    if (!deleteWidget || !widget)
        return;
    // Out of its container's list first, or the container would delete it a
    // second time.
    if (auto* container = dynamic_cast<CVClient::GuiWidgetContainer*>(widget->parent); container && widget->isChild) {
        std::vector<GuiWidget*>& list = container->childList;
        list.erase(std::remove(list.begin(), list.end(), widget), list.end());
    }
    // The destructor makes the registry forget the rest of it.
    delete widget;
}

void GuiWidgetRegistry::dropNames(const GuiWidget* widget)
{
    std::erase_if(names, [widget](const auto& entry) { return entry.second == widget; });
}

GuiWidget* find_widget(const std::string& name)
{
    if (!widgetRegistry)
        return nullptr;
    const auto found = widgetRegistry->names.find(name);
    return found == widgetRegistry->names.end() ? nullptr : found->second;
}

namespace {

// The cursor lets go of the record when it is the widget's.
void releaseHeldRecord(const GuiWidget* widget)
{
    if (!widgetRegistry || !widgetRegistry->cursor || !widget->tooltip)
        return;
    if (widgetRegistry->cursor->tooltip == widget->tooltip)
        widgetRegistry->cursor->tooltip = nullptr;
}

} // namespace

void forget_widget(const GuiWidget* widget)
{
    if (!widgetRegistry || !widget)
        return;
    GuiWidgetRegistry& registry = *widgetRegistry;
    if (registry.cursor && static_cast<const GuiWidget*>(registry.cursor) == widget)
        registry.cursor = nullptr;
    else
        releaseHeldRecord(widget);
    // The window manager is a container (single inheritance), so its address
    // is that of its widget part.
    if (registry.windowManager && reinterpret_cast<const void*>(registry.windowManager) == widget)
        registry.windowManager = nullptr;
    if (registry.root && static_cast<const GuiWidget*>(registry.root) == widget)
        registry.root = nullptr;
    registry.dropNames(widget);
}

void delete_widget(GuiWidget* widget)
{
    if (!widget) {
        std::printf("WARNING delete_widget: Given widget is nullptr!\n");
        std::fflush(stdout);
        return;
    }
    releaseHeldRecord(widget);
    const int type = widget->type;
    if (type < 1 || type > CVClient::lastWidgetType) {
        std::printf("WARNING delete_widget: Attempted to delete widget of unknown type #%d = \"%s\"!\n", type,
                    widget_type_name(type).c_str());
        std::fflush(stdout);
        return;
    }
    if (widget_is_of_type(widget, type))
        delete widget;
}
