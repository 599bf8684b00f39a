#pragma once
// The older interface's window: a widget container with a frame of 32 x 32
// tiles from a sprite sheet (three styles), a title strip (its top 16
// pixels) by which the player drags it within the screen, and an id from
// the window manager through which it is opened and closed
// (gui_window_manager.h). The manager owns the windows it registered and
// deletes them; a window's parent only serves its position arithmetic and
// centring.
//
// Main thread only.

#include "client/legacyui/gui_widget_container.h"

#include <string>
#include <vector>

class SpriteSheet;

namespace Trellum {
class IniFile;
}

namespace CVClient {

class GuiWindowManager;

// No window is being dragged. A window clears it when its drag starts and
// sets it when the drag ends, so only one window drags at a time. True at
// start; tests set it back.
inline bool windowDragFree = true;

// One tile of a window frame: frame N of the frame sheet at (x, y).
struct FrameTile {
    int x = 0;
    int y = 0;
    int frame = 0;
    bool operator==(const FrameTile&) const = default;
};

// The frame tiles of a window of that style whose top-left corner is at
// (left, top), in drawing order (later tiles cover earlier ones). Styles 1
// (plain, filled), 2 (inset panel and bottom bar) and 3 (one inset panel)
// have tiles; every other style has none.
std::vector<FrameTile> windowFrameTiles(int style, int left, int top, int width, int height);
// The same, keeping only the tiles that touch the area (0, 0, areaWidth,
// areaHeight); a huge window thus costs no more than the screen it covers.
std::vector<FrameTile> windowFrameTiles(int style, int left, int top, int width, int height, int areaWidth,
                                        int areaHeight);

class GuiWindow : public GuiWidgetContainer {
public:
    // At (x, y). With a manager, the window registers with it (hidden) and
    // takes the id it gives.
    GuiWindow(SpriteSheet* sheet, int x, int y, int w, int h, int style, bool draggable, GuiWindowManager* manager,
              GuiWidgetContainer* parent);
    // Centred in the parent: (parent w / 2 - w / 2, parent h / 2 - h / 2);
    // at (0, 0) without a parent.
    GuiWindow(SpriteSheet* sheet, int w, int h, int style, bool draggable, GuiWindowManager* manager,
              GuiWidgetContainer* parent);
    // Style 1 at (x, y).
    GuiWindow(SpriteSheet* sheet, int x, int y, int w, int h, bool draggable, GuiWindowManager* manager,
              GuiWidgetContainer* parent);
    // Style 1, centred in the parent when one is given, else at (0, 0).
    // Without a manager it warns on the gui log channel.
    GuiWindow(SpriteSheet* sheet, int w, int h, bool draggable, GuiWindowManager* manager,
              GuiWidgetContainer* parent);

    // Nothing while hidden or without a frame sheet; else the frame, then
    // the children.
    void draw(float elapsed, int parentX, int parentY) override;
    // Nothing while hidden; else the title-strip drag, then the container's
    // update; with autoSize the frame's margin is added to the size.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Centres the window on the game screen when center is set, then opens
    // it through its manager.
    void open();
    // Closes it through its manager.
    void close();
    int getWindowId() const { return windowId; }
    void setWindowId(int id) { windowId = id; }
    void disableDragging() { draggable = false; }

    // The widget's keys, then "center" and "draggable", each with the
    // current value as default.
    void loadProperties(Trellum::IniFile& ini, std::string section);

    // open centres the window on the screen.
    bool center = true;
    // While open, the window stands in front of every other window of both
    // interfaces (the error popup): its manager keeps it first in its
    // orders and draws it after the newer interface's windows, and the
    // pointer over it reaches it before them. Drawn in its place among the
    // older windows, the lost connection's popup lay hidden behind the newer
    // interface's windows and behind any window opened or clicked after it:
    // the player could neither read it nor answer it.
    bool onTop = false;
    // 0 .. 98 from the manager; -1 without one or when it had no free id.
    int windowId = -1;
    // The grab point of a drag, relative to the window's top-left corner.
    int dragOffsetX = 0;
    int dragOffsetY = 0;
    bool draggable = false;
    int frameStyle = 1;
    bool dragging = false;
    // Not owned. Frames 4 to 12 form the outer frame, 17 to 25 the panel.
    SpriteSheet* frameSheet = nullptr;
    // Not owned.
    GuiWindowManager* manager = nullptr;

private:
    // What every form does after the position and style are known.
    void registerWith(GuiWindowManager* windowManager);
};

} // namespace CVClient
