/*
 * Turns the recurring steps of building a HUD widget into single calls: construct it with the
 * HUD's sheets and colours, put it in its container, register it by name. The widget builders hand
 * their new object to place(), which does the last two steps, while centredWindow() passes the
 * manager and root to the window's constructor and only registers it. The shared state is
 * widgetRegistry: later code finds a widget by name only if the registry existed when the widget
 * was built.
 */
#include "client/legacyui/hud_builders.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"

namespace HudBuild {

namespace {

// Being a template, it returns the caller's own widget type, so a builder can pass the result
// straight on without a cast. A null tooltip takes the plain addChild path, and a null name leaves
// the widget in the tree but unregistered.
template <class Widget>
Widget* place(CVClient::GuiWidgetContainer& parent, Widget* widget, const char* tooltip, const char* registeredName)
{
    if (tooltip)
        parent.addChildWithTooltip(widget, tooltip);
    else
        parent.addChild(widget);
    name(widget, registeredName);
    return widget;
}

} // namespace

void name(CVClient::GuiWidget* widget, const char* registeredName)
{
    // Without a registry or a name this does nothing and reports nothing, so a later lookup by
    // that name will not find this widget.
    if (widgetRegistry && registeredName)
        widgetRegistry->add(widget, registeredName);
}

CVClient::GuiWindow* centredWindow(const char* registeredName, int w, int h, CVClient::GuiWindowManager* manager,
                                   CVClient::GuiWidgetContainer* root)
{
    // The window does not go through place(), since it gets both its manager and its root here.
    auto* window = new CVClient::GuiWindow(graphic_frame_big, w, h, 3, true, manager, root);
    name(window, registeredName);
    return window;
}

CVClient::GuiWidgetText* text(CVClient::GuiWidgetContainer& parent, int x, int y, const std::string& caption,
                              sf::Color colour, const char* registeredName)
{
    return place(parent, new CVClient::GuiWidgetText(x, y, caption, colour, &parent), nullptr, registeredName);
}

CVClient::GuiWidgetButton* textButton(CVClient::GuiWidgetContainer& parent, int x, int y, const std::string& caption,
                                      ClickCallback onClick, int value, const char* tooltip,
                                      const char* registeredName)
{
    // The empty Text tag picks the constructor that takes a caption and no size; iconButton uses
    // the Icon tag in the same way.
    auto* button = new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Text{}, graphic_frame_small, x, y, caption,
                                                 onClick, value);
    return place(parent, button, tooltip, registeredName);
}

CVClient::GuiWidgetButton* sizedButton(CVClient::GuiWidgetContainer& parent, int x, int y, int w, int h,
                                       const std::string& caption, ClickCallback onClick, int value,
                                       const char* tooltip, const char* registeredName)
{
    auto* button = new CVClient::GuiWidgetButton(x, y, w, h, caption, onClick, value, &parent);
    return place(parent, button, tooltip, registeredName);
}

CVClient::GuiWidgetButton* iconButton(CVClient::GuiWidgetContainer& parent, int x, int y, int icon,
                                      ClickCallback onClick, int value, bool hold, const char* tooltip,
                                      const char* registeredName)
{
    auto* button =
        new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Icon{}, graphic_frame_small, x, y, icon, onClick, value);
    // The constructor call above has no argument for repeating, so the flag is set here, before
    // the button joins its container.
    button->hold = hold;
    return place(parent, button, tooltip, registeredName);
}

CVClient::GuiWidgetTextLong* longText(CVClient::GuiWidgetContainer& parent, int x, int y, int width,
                                      const std::string& caption, const char* registeredName)
{
    return place(parent, new CVClient::GuiWidgetTextLong(x, y, width, green, &parent, caption), nullptr,
                 registeredName);
}

CVClient::GuiWidgetItemSlotCollection* slots(CVClient::GuiWidgetContainer& parent, int x, int y, int columns,
                                             int rows, int kind, int gap, SlotCallback onPress,
                                             SlotCallback onRelease, const char* registeredName)
{
    auto* collection =
        new CVClient::GuiWidgetItemSlotCollection(graphic_slot, graphic_object, x, y, columns, rows, kind, gap, 0);
    // Both callbacks are in place before the collection is added to the parent and can be found by
    // name.
    collection->setOnPress(onPress);
    collection->setOnRelease(onRelease);
    return place(parent, collection, nullptr, registeredName);
}

} // namespace HudBuild
