#pragma once
// Test doubles of the older interface's widgets and a registry fixture. The
// doubles derive from real classes and keep their type ids, so delete_widget
// deletes them; each counts what reaches it and reports its destruction.

#include "client/world/starnet.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace probes {

struct Counts {
    int draws = 0;
    int updates = 0;
    int events = 0;
    int drawX = 0;
    int drawY = 0;
    int updateX = 0;
    int updateY = 0;
    bool destroyed = false;
};

// A container that counts, runs the tooltip hover test first in its update
// (as the concrete widgets do) and reports its destruction.
class Probe : public CVClient::GuiWidgetContainer {
public:
    Probe(int x, int y, CVClient::GuiWidgetContainer* parent, Counts* counts)
        : GuiWidgetContainer(x, y, parent), counts(counts)
    {
    }
    Probe(int x, int y, Counts* counts) : GuiWidgetContainer(x, y), counts(counts) {}
    ~Probe() override { counts->destroyed = true; }

    void draw(float elapsed, int parentX, int parentY) override
    {
        ++counts->draws;
        counts->drawX = parentX;
        counts->drawY = parentY;
        GuiWidgetContainer::draw(elapsed, parentX, parentY);
    }
    void update(float elapsed, CVClient::GuiMouseState* mouse, int parentX, int parentY) override
    {
        ++counts->updates;
        counts->updateX = parentX;
        counts->updateY = parentY;
        hoverTooltip(mouse, parentX, parentY);
        GuiWidgetContainer::update(elapsed, mouse, parentX, parentY);
    }
    void handleEvent(sf::Event event) override
    {
        ++counts->events;
        GuiWidgetContainer::handleEvent(event);
    }

    Counts* counts;
};

// A text field that counts the events it gets.
class CountingInput : public CVClient::GuiWidgetInputText {
public:
    CountingInput(bool isActive, Counts* counts)
        : GuiWidgetInputText(nullptr, nullptr, 0, 0, 40, false, nullptr), counts(counts)
    {
        active = isActive;
    }
    void handleEvent(sf::Event) override { ++counts->events; }

    Counts* counts;
};

// A registry with a root container and a 32 x 32 cursor on a 1024 x 768 game
// screen with the font's glyph widths.
class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_game_variables();
        CVClient::resetWidgetGlobalsForTesting();
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        GameScreen::mouseX = 0;
        GameScreen::mouseY = 0;
        root = new CVClient::GuiWidgetContainer(0, 0);
        widgetRegistry = new GuiWidgetRegistry(root);
        cursor = new CVClient::GuiWidgetCursor(nullptr);
        root->addChild(cursor);
        widgetRegistry->cursor = cursor;
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        GameScreen::screenHeight = 704;
    }

    // A probe child of the root.
    Probe* addProbe(int x, int y, Counts* counts)
    {
        auto* probe = new Probe(x, y, root, counts);
        root->addChild(probe);
        return probe;
    }
    // A 50 x 20 probe child of the root with a tooltip text.
    Probe* addTipped(int x, int y, const std::string& text)
    {
        Probe* probe = addProbe(x, y, &tally());
        probe->w = 50;
        probe->h = 20;
        probe->setTooltipText(text);
        return probe;
    }
    // Hovers the widget at the mouse position (the root is at (0, 0)).
    static void hover(CVClient::GuiWidget* widget, int mouseX, int mouseY)
    {
        CVClient::GuiMouseState mouse;
        mouse.x = mouseX;
        mouse.y = mouseY;
        widget->update(0.0f, &mouse, 0, 0);
    }

    // Counts that outlive the registry, whose teardown the probes report to.
    Counts& tally() { return tallies.emplace_back(); }

    CVClient::GuiWidgetContainer* root = nullptr;
    CVClient::GuiWidgetCursor* cursor = nullptr;
    std::deque<Counts> tallies;
};

} // namespace probes
