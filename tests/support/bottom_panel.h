#pragma once
// The HUD's "bottom_panel" in the older interface's registry, shown or
// hidden, for tests of what follows the panel (the chat panel's place). A
// registry is made when there is none and deleted again with the panel.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"

namespace bottompaneltest {

class BottomPanel {
public:
    explicit BottomPanel(bool shown)
    {
        if (widgetRegistry == nullptr) {
            ownRegistry_ = true;
            widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer(0, 0));
        }
        panel_ = new CVClient::GuiWidgetContainerAnimate(0, 600, widgetRegistry->root);
        widgetRegistry->root->addChild(panel_);
        widgetRegistry->add(panel_, "bottom_panel");
        panel_->atRest = 1;
        panel_->visible = shown;
    }
    ~BottomPanel()
    {
        if (ownRegistry_)
            delete widgetRegistry;
        else if (widgetRegistry != nullptr)
            widgetRegistry->remove("bottom_panel", true);
    }
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;

    void show(bool shown) { panel_->visible = shown; }
    CVClient::GuiWidgetContainerAnimate* panel() const { return panel_; }

private:
    bool ownRegistry_ = false;
    CVClient::GuiWidgetContainerAnimate* panel_ = nullptr;
};

} // namespace bottompaneltest
