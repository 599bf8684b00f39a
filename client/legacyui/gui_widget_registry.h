#pragma once
// The older interface's widget registry: the root of the widget tree, the
// window manager, the cursor (the tooltip holder) and the names through which
// the HUD and the game code find widgets. One registry at a time, behind
// widgetRegistry; the HUD builds it and destroys it at each connection's
// reset and at exit.
//
// Deleting widgets by their type id (delete_widget) and the type ids' texts
// live here too. Main thread only.

#include <string>
#include <unordered_map>

namespace CVClient {
class GuiWidget;
class GuiWidgetContainer;
class GuiWidgetCursor;
class GuiWindowManager;
} // namespace CVClient

class GuiWidgetRegistry {
public:
    // Takes ownership of the root; no cursor, no window manager, no names.
    explicit GuiWidgetRegistry(CVClient::GuiWidgetContainer* rootContainer);
    GuiWidgetRegistry(const GuiWidgetRegistry&) = delete;
    GuiWidgetRegistry& operator=(const GuiWidgetRegistry&) = delete;
    // Deletes the root and with it the whole tree. Clears widgetRegistry when
    // it points here.
    ~GuiWidgetRegistry();

    // Registers the widget under the name when the name is free; a taken
    // name keeps its first widget.
    void add(CVClient::GuiWidget* widget, std::string name);
    // Forgets a registered name (others are ignored). With deleteWidget the
    // widget is taken out of its container's list, loses every name it has
    // and is deleted.
    void remove(std::string name, bool deleteWidget);
    // Drops every name that maps to the widget.
    void dropNames(const CVClient::GuiWidget* widget);

    // The tree's root, owned.
    CVClient::GuiWidgetContainer* root = nullptr;
    // A child of the root.
    CVClient::GuiWindowManager* windowManager = nullptr;
    // A child of the root; null until the HUD made it.
    CVClient::GuiWidgetCursor* cursor = nullptr;
    // Not read by the interface.
    bool flag = false;
    // Name to widget; not owning. A widget may have several names.
    std::unordered_map<std::string, CVClient::GuiWidget*> names;
};

// The one registry; null while none exists.
inline GuiWidgetRegistry* widgetRegistry = nullptr;

// The widget registered under the name; null for an unknown name or without a
// registry. Never registers anything.
CVClient::GuiWidget* find_widget(const std::string& name);
// The same as T; null also when the widget is not a T.
template <class T>
T* find_widget(const std::string& name)
{
    return dynamic_cast<T*>(find_widget(name));
}

// Deletes a widget through its virtual destructor when its dynamic class is
// the class of its type id (or derives from it). A null widget or an id
// outside 1 .. 57 gives a warning on standard output and deletes nothing; a
// widget that is not of its id's class is silently left alone. First of all
// the cursor stops holding the widget's tooltip record.
void delete_widget(CVClient::GuiWidget* widget);

// "T_WIDGET_ACTION" .. "T_WINDOW_MAP" for the ids 1 .. 57, else "T_WIDGET_???".
std::string widget_type_name(int type);
// Whether the widget's dynamic class is the class of the type id (or derives
// from it); false for ids outside 1 .. 57.
bool widget_is_of_type(const CVClient::GuiWidget* widget, int type);

// Everything the registry must forget of a widget that is going away: the
// cursor's borrowed record when it is the widget's, the registry's own
// pointers to it and its names. Run by every widget's destructor.
void forget_widget(const CVClient::GuiWidget* widget);
