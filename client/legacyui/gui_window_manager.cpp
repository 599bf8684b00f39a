#include "client/legacyui/gui_window_manager.h"

#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/runtime/log.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

namespace CVClient {

namespace {

void eraseWindow(std::unordered_map<int, GuiWindow*>& map, const GuiWindow* window)
{
    std::erase_if(map, [window](const auto& entry) { return entry.second == window; });
}

template <class Sequence>
void eraseAll(Sequence& sequence, const GuiWindow* window)
{
    sequence.erase(std::remove(sequence.begin(), sequence.end(), window), sequence.end());
}

bool contains(const std::vector<GuiWindow*>& sequence, const GuiWindow* window)
{
    return std::find(sequence.begin(), sequence.end(), window) != sequence.end();
}

GuiWindow* lookUp(const std::unordered_map<int, GuiWindow*>& map, int id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

// A shown button that answers a click, of the container whose children
// stand at (left, top) or of a shown container within it, lies under the
// point.
bool shownButtonAt(const GuiWidgetContainer& container, int left, int top, int px, int py)
{
    for (const GuiWidget* child : container.childList) {
        if (child == nullptr || !child->visible)
            continue;
        const int x = left + child->x;
        const int y = top + child->y;
        if (child->getType() == T_WIDGET_BUTTON && GuiWindowManager::isInside(px, py, x, y, child->w, child->h)) {
            const auto* button = dynamic_cast<const GuiWidgetButton*>(child);
            if (button != nullptr && (button->onClick != nullptr || button->onClickText != nullptr))
                return true;
        }
        const auto* inner = dynamic_cast<const GuiWidgetContainer*>(child);
        if (inner != nullptr && shownButtonAt(*inner, x, y, px, py))
            return true;
    }
    return false;
}

void focusMessage(int id, const char* queue)
{
    std::printf("window %d still set as focussed in %s.\n", id, queue);
    std::fflush(stdout);
}

} // namespace

GuiWindowManager::GuiWindowManager(GuiWidgetContainer* parent) : GuiWidget(0, 0, parent)
{
    type = T_WINDOW_MANAGER;
}

GuiWindowManager::~GuiWindowManager()
{
    // Everything is taken out of the manager first, so a window that reaches
    // back into it while it is deleted finds nothing of itself. An examine
    // window closed in the last frame sits only in the delete queue;
    // dropping the queue without it would leak that window.
    std::vector<GuiWindow*> windows;
    std::unordered_set<GuiWindow*> seen;
    const auto collect = [&](GuiWindow* window) {
        if (window && seen.insert(window).second)
            windows.push_back(window);
    };
    for (const auto& [id, window] : openWindows)
        collect(window);
    for (const auto& [id, window] : hiddenWindows)
        collect(window);
    for (GuiWindow* window : deleteQueue)
        collect(window);
    openWindows.clear();
    examineWindows.clear();
    hiddenWindows.clear();
    drawOrder.clear();
    zOrder.clear();
    deleteQueue.clear();
    closeQueue.clear();
    idUsed.fill(false);
    focusedId = -1;
    for (GuiWindow* window : windows)
        delete_widget(window);
}

// --- Ids ------------------------------------------------------------------------------------------

int GuiWindowManager::allocateId()
{
    for (int id = 0; id < maxWindows; ++id) {
        if (!idUsed[static_cast<std::size_t>(id)]) {
            idUsed[static_cast<std::size_t>(id)] = true;
            return id;
        }
    }
    return -1;
}

void GuiWindowManager::freeId(int id)
{
    if (id >= 0 && id < maxWindows)
        idUsed[static_cast<std::size_t>(id)] = false;
}

bool GuiWindowManager::isInside(int px, int py, int x, int y, int w, int h)
{
    // 64-bit, so no size overflows the far edge.
    const long long right = static_cast<long long>(x) + w;
    const long long bottom = static_cast<long long>(y) + h;
    return x <= px && px <= right && y <= py && py <= bottom;
}

// --- Registration ---------------------------------------------------------------------------------

int GuiWindowManager::registerWindow(GuiWindow* window)
{
    const int id = allocateId();
    if (id >= 0)
        hiddenWindows[id] = window;
    return id;
}

int GuiWindowManager::registerExamineWindow(GuiWindow* window)
{
    if (!window)
        return -1;
    const int id = allocateId();
    if (id < 0)
        return id;
    window->windowId = id;
    examineWindows[id] = window;
    openWindows[id] = window;
    zOrder.push_front(window);
    drawOrder.push_back(window);
    keepOnTopInFront();
    return id;
}

GuiWindow* GuiWindowManager::registered(int id) const
{
    GuiWindow* window = lookUp(openWindows, id);
    return window ? window : lookUp(hiddenWindows, id);
}

void GuiWindowManager::unregisterWindow(int id)
{
    if (GuiWindow* window = registered(id))
        forget(window, id);
}

void GuiWindowManager::destroyWindow(int id)
{
    if (GuiWindow* window = registered(id)) {
        forget(window, id);
        delete_widget(window);
    }
}

// The window also leaves the orders, the queues and the focus: left there,
// the manager would go on drawing, updating and sending events to a window
// it no longer owns (freed by its caller, or open for good with no id to
// close it by), and a new window given the freed id would take its focus.
void GuiWindowManager::forget(GuiWindow* window, int id)
{
    eraseWindow(openWindows, window);
    eraseWindow(examineWindows, window);
    eraseWindow(hiddenWindows, window);
    zOrder.remove(window);
    eraseAll(drawOrder, window);
    eraseAll(closeQueue, window);
    eraseAll(deleteQueue, window);
    if (focusedId == id || focusedId == window->windowId)
        focusedId = -1;
    freeId(id);
}

// --- Open and close -------------------------------------------------------------------------------

void GuiWindowManager::open(int id)
{
    if (openWindows.count(id) != 0)
        return;
    GuiWindow* window = lookUp(hiddenWindows, id);
    if (!window) {
        CVAClient::Log::write("Window manager: no window with id " + std::to_string(id) + " to open.",
                              CVAClient::Log::ChannelGui, CVAClient::Log::LevelWarning);
        return;
    }
    hiddenWindows.erase(id);
    openWindows[id] = window;
    zOrder.push_front(window);
    drawOrder.push_back(window);
    keepOnTopInFront();
    focusedId = id;
}

void GuiWindowManager::close(int id)
{
    GuiWindow* window = lookUp(openWindows, id);
    if (!window)
        return;
    if (!contains(closeQueue, window))
        closeQueue.push_back(window);
    // An all-zero mouse state ends a drag in progress.
    GuiMouseState released;
    window->update(0.0f, &released, 0, 0);
    if (lookUp(examineWindows, id) == window) {
        // The id stays taken until the window is deleted: the window still
        // sits in openWindows under it until the next update. Freed at the
        // close, the id could go to a new examine window in the same frame;
        // the close queue, which clears openWindows by id, would then drop
        // the new window from openWindows and leave it drawn but unreachable.
        examineWindows.erase(id);
        deleteQueue.push_back(window);
    } else if (!contains(deleteQueue, window) && hiddenWindows.count(id) == 0) {
        hiddenWindows[id] = window;
    }
    focusedId = -1;
}

void GuiWindowManager::takeClosedOffScreen()
{
    std::vector<GuiWindow*> closing;
    closing.swap(closeQueue);
    for (GuiWindow* window : closing) {
        if (focusedId == window->windowId) {
            focusMessage(window->windowId, "_close_queue");
            focusedId = -1;
        }
        eraseWindow(openWindows, window);
        zOrder.remove(window);
        eraseAll(drawOrder, window);
    }
}

bool GuiWindowManager::isOpen(int id) const { return openWindows.count(id) != 0; }

// --- Frame ----------------------------------------------------------------------------------------

void GuiWindowManager::draw(float elapsed, int parentX, int parentY)
{
    if (openWindows.empty())
        return;
    // A copy: drawing never changes the order, but a window is free to try.
    const std::vector<GuiWindow*> order = drawOrder;
    for (GuiWindow* window : order)
        if (window && !window->onTop)
            window->draw(elapsed, parentX, parentY);
}

void GuiWindowManager::drawOnTop(float elapsed)
{
    const std::vector<GuiWindow*> order = drawOrder;
    for (GuiWindow* window : order)
        if (window && window->onTop && openWindows.count(window->windowId) != 0)
            window->draw(elapsed, 0, 0);
}

bool GuiWindowManager::onTopAt(int px, int py) const
{
    return std::any_of(zOrder.begin(), zOrder.end(), [&](const GuiWindow* window) {
        return window && window->onTop && window->visible
               && isInside(px, py, window->x, window->y, window->w, window->h);
    });
}

bool GuiWindowManager::buttonAt(int px, int py) const
{
    for (const GuiWindow* window : zOrder) {
        if (!window || !window->visible || openWindows.count(window->windowId) == 0 || contains(closeQueue, window)
            || !isInside(px, py, window->x, window->y, window->w, window->h))
            continue;
        return shownButtonAt(*window, window->x, window->y, px, py);
    }
    return false;
}

void GuiWindowManager::handleEvent(sf::Event event)
{
    const std::vector<GuiWindow*> order(zOrder.begin(), zOrder.end());
    for (GuiWindow* window : order)
        if (window && inZOrder(window) && window->windowId == focusedId)
            window->handleEvent(event);
}

bool GuiWindowManager::inZOrder(const GuiWindow* window) const
{
    return std::find(zOrder.begin(), zOrder.end(), window) != zOrder.end();
}

void GuiWindowManager::toFront(GuiWindow* window)
{
    zOrder.remove(window);
    zOrder.push_front(window);
    eraseAll(drawOrder, window);
    drawOrder.push_back(window);
    keepOnTopInFront();
}

void GuiWindowManager::keepOnTopInFront()
{
    const auto onTop = [](const GuiWindow* window) { return window && window->onTop; };
    std::stable_partition(zOrder.begin(), zOrder.end(), onTop);
    std::stable_partition(drawOrder.begin(), drawOrder.end(), [&](const GuiWindow* window) { return !onTop(window); });
}

void GuiWindowManager::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    // Windows may open, close or destroy windows from their update: both
    // walks go over a snapshot and skip what has left the order meanwhile.
    if (mouse && mouse->leftEvent == 1) {
        const std::vector<GuiWindow*> order(zOrder.begin(), zOrder.end());
        for (GuiWindow* window : order)
            if (window && inZOrder(window) &&
                isInside(mouse->x, mouse->y, window->x, window->y, window->w, window->h))
                toFront(window);
    }

    const std::vector<GuiWindow*> order(zOrder.begin(), zOrder.end());
    for (GuiWindow* window : order) {
        if (!window || !inZOrder(window))
            continue;
        window->update(elapsed, mouse, parentX, parentY);
        // The window may have been destroyed by its own update.
        if (!mouse || zOrder.empty() || zOrder.front() != window)
            continue;
        if (isInside(mouse->x, mouse->y, window->x, window->y, window->w, window->h))
            mouse->leftEvent = 0;
    }

    takeClosedOffScreen();

    std::vector<GuiWindow*> deleting;
    deleting.swap(deleteQueue);
    for (GuiWindow* window : deleting) {
        const int id = window->windowId;
        if (focusedId == id) {
            focusMessage(id, "_delete_queue");
            focusedId = -1;
        }
        eraseWindow(openWindows, window);
        eraseWindow(examineWindows, window);
        eraseWindow(hiddenWindows, window);
        zOrder.remove(window);
        eraseAll(drawOrder, window);
        delete_widget(window);
        freeId(id);
    }
}

} // namespace CVClient
