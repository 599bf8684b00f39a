#pragma once
// A recording window of the older interface: it counts what reaches it
// (updates with the left-button event they saw, events, draws), reports its
// destruction, and can run an action from its own update, as a Close button
// does.

#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"

#include <SFML/Window/Event.hpp>

#include <functional>
#include <vector>

namespace probes {

struct WindowLog {
    int updates = 0;
    int draws = 0;
    int events = 0;
    int destructions = 0;
    // The left-button event code each update saw.
    std::vector<int> leftEvents;
};

// A left-button press at (x, y) in this frame.
inline CVClient::GuiMouseState pressAt(int x, int y)
{
    CVClient::GuiMouseState mouse;
    mouse.x = x;
    mouse.y = y;
    mouse.leftEvent = 1;
    mouse.leftHeld = 1;
    return mouse;
}

class RecordingWindow : public CVClient::GuiWindow {
public:
    RecordingWindow(int x, int y, int w, int h, CVClient::GuiWindowManager* manager, WindowLog* log)
        : GuiWindow(nullptr, x, y, w, h, 1, false, manager, nullptr), log(log)
    {
    }
    ~RecordingWindow() override { ++log->destructions; }

    void draw(float elapsed, int parentX, int parentY) override
    {
        ++log->draws;
        GuiWindow::draw(elapsed, parentX, parentY);
    }
    void update(float elapsed, CVClient::GuiMouseState* mouse, int parentX, int parentY) override
    {
        ++log->updates;
        log->leftEvents.push_back(mouse ? mouse->leftEvent : -1);
        GuiWindow::update(elapsed, mouse, parentX, parentY);
        // The action may delete this window: it runs from a copy, and nothing
        // of the window is used after it.
        if (onUpdate) {
            const std::function<void()> action = onUpdate;
            action();
        }
    }
    void handleEvent(sf::Event event) override
    {
        ++log->events;
        GuiWindow::handleEvent(event);
    }

    WindowLog* log;
    std::function<void()> onUpdate;
};

} // namespace probes
