#pragma once
// A widget registry as the HUD makes it, for the HUD's window tests: a root
// container of (screen - 1) pixels with the window manager as its first
// child, on a game screen of 1024 x 768, with the drawing recorder of the
// widget tests.

#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/stretch/game_window.h"
#include "legacy_widget_support.h"

namespace legacytest {

class RegistryTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        savedWidth = GameScreen::screenWidth;
        savedHeight = GameScreen::screenHeight;
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        registry = new GuiWidgetRegistry(root);
        widgetRegistry = registry;
        manager = new CVClient::GuiWindowManager(root);
        root->addChild(manager);
        registry->windowManager = manager;
        root->w = 1023;
        root->h = 767;
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        GameScreen::screenWidth = savedWidth;
        GameScreen::screenHeight = savedHeight;
        WidgetTest::TearDown();
    }

    // Works off the manager's close and delete queues.
    void settle()
    {
        CVClient::GuiMouseState idle;
        manager->update(0.0f, &idle, 0, 0);
    }
    bool isOpen(const CVClient::GuiWindow* window) const { return manager->isOpen(window->getWindowId()); }

    GuiWidgetRegistry* registry = nullptr;
    CVClient::GuiWindowManager* manager = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
};

} // namespace legacytest
