/*
 * Gives the top-level draws of the older interface a cached layer each, kept in one store that
 * outlives the frame and is keyed by widget address, so a widget meets its own layer again in the
 * next frame. Layers of departed children are pruned just before the remaining children are drawn.
 */
#include "client/legacyui/hud_layers.h"

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_state.h"
#include "client/stretch/layer_cache.h"

#include <memory>
#include <unordered_map>

namespace {

// One layer per child of the root, found by the child's address, and the two
// second draws.
struct InterfaceLayers {
    std::unordered_map<const CVClient::GuiWidget*, std::unique_ptr<CachedLayer>> children;
    CachedLayer windowManager;
    CachedLayer cursor;
};

InterfaceLayers& layers()
{
    static InterfaceLayers made;
    return made;
}

CachedLayer& layerOf(const CVClient::GuiWidget* child)
{
    // The lookup inserts an empty pointer for an unknown child, which the next step fills.
    std::unique_ptr<CachedLayer>& layer = layers().children[child];
    if (!layer)
        layer = std::make_unique<CachedLayer>();
    return *layer;
}

// Drops the layers of children the root no longer has.
void dropGoneChildren(const CVClient::GuiWidgetContainer& root)
{
    auto& children = layers().children;
    // Comparing sizes is enough to catch leftovers in time: when one of 3 children is swapped for
    // another, the store still holds 3 and is left alone, the draw then makes it 4, and the next
    // frame prunes it.
    if (children.size() <= root.childList.size())
        return;
    std::unordered_map<const CVClient::GuiWidget*, std::unique_ptr<CachedLayer>> kept;
    for (const CVClient::GuiWidget* child : root.childList) {
        auto found = children.find(child);
        if (found != children.end())
            kept.emplace(child, std::move(found->second));
    }
    children = std::move(kept);
}

} // namespace

void draw_interface_layers(float seconds)
{
    if (widgetRegistry == nullptr)
        return;
    CVClient::GuiWidgetContainer* root = widgetRegistry->root;
    // A hidden root holds back only its children; the window manager and cursor below have their
    // own tests.
    if (root != nullptr && root->visible) {
        dropGoneChildren(*root);
        for (CVClient::GuiWidget* child : root->childList)
            if (child != nullptr)
                layerOf(child).draw([&] { child->draw(seconds, root->x, root->y); });
    }
    if (widgetRegistry->windowManager != nullptr)
        layers().windowManager.draw([&] { draw_window_manager(seconds); });
    if (widgetRegistry->cursor != nullptr)
        layers().cursor.draw([&] { widgetRegistry->cursor->draw(seconds, 0, 0); });
}
