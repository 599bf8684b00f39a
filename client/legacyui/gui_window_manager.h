#pragma once
// The keeper of the older interface's windows (gui_window.h): it hands out
// their ids (0 to 98), knows which are open and which hidden, draws the open
// ones from back to front, brings a clicked window to the front, gives
// keyboard and text events to the focused window only, and takes windows
// off the screen and deletes them through two queues that its update works
// off at its end, so a window may close or delete itself from its own
// update. It owns every window it registered.
//
// There is one manager: the HUD makes it a child of the registry's root and
// stores it in the registry. Main thread only.

#include "client/legacyui/gui_widget.h"

#include <array>
#include <list>
#include <unordered_map>
#include <vector>

namespace CVClient {

class GuiWindow;

class GuiWindowManager : public GuiWidget {
public:
    static constexpr int maxWindows = 99;

    // At (0, 0); no window, no id taken, no focus.
    explicit GuiWindowManager(GuiWidgetContainer* parent);
    // Deletes every registered window once, also one still queued.
    ~GuiWindowManager() override;

    // The open windows, drawOrder first to last, but for those on top.
    void draw(float elapsed, int parentX, int parentY) override;
    // The open windows on top (GuiWindow::onTop), drawOrder first to last:
    // after the newer interface's windows.
    void drawOnTop(float elapsed);
    // Whether an open window on top lies under the point.
    bool onTopAt(int px, int py) const;
    // Whether a shown button that answers a click, of the open window in
    // front at the point, lies under it; false where no open window lies.
    bool buttonAt(int px, int py) const;
    // The event goes to the focused window only.
    void handleEvent(sf::Event event) override;
    // Raises a pressed window, updates the open windows front to back (the
    // front window consumes the left-button event over it), then works off
    // the close queue and the delete queue.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // The lowest free id, the window entered hidden; -1 (nothing recorded)
    // when every id is taken.
    int registerWindow(GuiWindow* window);
    // The lowest free id, the window entered open and on top, as an examine
    // window that is deleted when it closes; the focus stays. The window
    // takes the id; -1 (nothing recorded) when every id is taken.
    int registerExamineWindow(GuiWindow* window);
    // Shows a hidden window on top (behind the windows on top) and gives it
    // the focus; nothing for an open id. An id that is neither is warned about on the gui channel.
    void open(int id);
    // Queues an open window to leave the screen at the next update (an
    // examine window to be deleted then) and clears the focus; nothing for
    // an id that is not open.
    void close(int id);
    // Takes the queued windows off the screen now, as the next update would
    // (the delete queue waits for it): for a switch from one window to
    // another made where no update follows soon (a newer window's button).
    void takeClosedOffScreen();
    // Open, or closed in this frame.
    bool isOpen(int id) const;
    // Forgets the window of that id everywhere and frees the id; the caller
    // owns the window from then on.
    void unregisterWindow(int id);
    // Forgets the window of that id everywhere, frees the id and deletes it.
    void destroyWindow(int id);
    void setFocusedId(int id) { focusedId = id; }
    int getFocusedId() const { return focusedId; }

    // The lowest free id, marked used; -1 when none is free.
    int allocateId();
    // Ids outside 0 .. 98 are ignored.
    void freeId(int id);
    // x <= px <= x + w and y <= py <= y + h.
    static bool isInside(int px, int py, int x, int y, int w, int h);

    std::array<bool, maxWindows> idUsed{};
    int focusedId = -1;
    std::unordered_map<int, GuiWindow*> openWindows;
    std::unordered_map<int, GuiWindow*> examineWindows;
    std::unordered_map<int, GuiWindow*> hiddenWindows;
    // The last is drawn last, on top.
    std::vector<GuiWindow*> drawOrder;
    // The front is the topmost.
    std::list<GuiWindow*> zOrder;
    std::vector<GuiWindow*> deleteQueue;
    std::vector<GuiWindow*> closeQueue;

private:
    // The open window of the id, else the hidden one; null for neither.
    GuiWindow* registered(int id) const;
    void toFront(GuiWindow* window);
    // The open windows on top back in front of the others, in their order:
    // a window opened or raised after the error popup would otherwise cover
    // it and take the clicks meant for its buttons.
    void keepOnTopInFront();
    bool inZOrder(const GuiWindow* window) const;
    // Takes the window out of every map, both orders and both queues, clears
    // the focus when it held it and frees its id.
    void forget(GuiWindow* window, int id);
};

} // namespace CVClient
