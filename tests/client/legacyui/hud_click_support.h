#pragma once
// Clicking the built HUD the way the game screen passes the mouse on: where
// a widget stands on the screen, and a left click (press, then release)
// through the root's update followed by the window manager's update.

#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"

#include <optional>
#include <utility>

namespace legacytest {

// Where a widget is on the screen, found the way drawing places it: a
// container's children at its position, the window manager's open windows
// where they stand, a paged container's current page at its parent's place.
inline std::optional<std::pair<int, int>> screenPosition(CVClient::GuiWidget* node, int ox, int oy,
                                                         const CVClient::GuiWidget* target)
{
    using namespace CVClient;
    if (node == target)
        return std::pair{ox + node->x, oy + node->y};
    if (auto* manager = dynamic_cast<GuiWindowManager*>(node)) {
        for (auto& [id, window] : manager->openWindows)
            if (auto found = screenPosition(window, 0, 0, target))
                return found;
        return std::nullopt;
    }
    if (auto* pages = dynamic_cast<GuiWidgetContainerPaged*>(node)) {
        const auto page = static_cast<std::size_t>(pages->currentPage);
        if (page < pages->childList.size())
            return screenPosition(pages->childList[page], ox, oy, target);
        return std::nullopt;
    }
    if (auto* container = dynamic_cast<GuiWidgetContainer*>(node))
        for (GuiWidget* child : container->childList)
            if (child)
                if (auto found = screenPosition(child, ox + node->x, oy + node->y, target))
                    return found;
    return std::nullopt;
}

// A left click at (x, y) on the registry's tree.
inline void clickAt(int x, int y)
{
    CVClient::GuiWidgetContainer* root = widgetRegistry->root;
    CVClient::GuiMouseState press;
    press.x = x;
    press.y = y;
    press.leftEvent = 1;
    press.leftHeld = 1;
    root->update(0.0f, &press, 0, 0);
    CVClient::GuiMouseState release;
    release.x = x;
    release.y = y;
    release.leftEvent = 2;
    root->update(0.0f, &release, 0, 0);
    CVClient::GuiMouseState idle;
    idle.x = x;
    idle.y = y;
    widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
}

// Clicks the widget at its centre; false when it is not on the screen.
inline bool clickCentre(CVClient::GuiWidget* widget)
{
    const auto position = screenPosition(widgetRegistry->root, 0, 0, widget);
    if (!position)
        return false;
    clickAt(position->first + widget->w / 2, position->second + widget->h / 2);
    return true;
}

} // namespace legacytest
