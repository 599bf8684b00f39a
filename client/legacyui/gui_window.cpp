/*
 * Builds a window's frame as an ordered list of tiles, draws it beneath the window's children, and
 * moves the window while the player drags its title strip. The tile arithmetic runs in 64 bits and
 * is clipped to the screen before anything reaches the batcher. Opening and closing go through the
 * window manager under the id received at construction, so a window without a manager can do
 * neither. All windows share windowDragFree, which the dragging window holds from press to
 * release.
 */
#include "client/legacyui/gui_window.h"

#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/log.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "trellum/ini.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace CVClient {

namespace {

// The frame helpers below also write 32 directly in their offsets, so changing this constant alone
// would pull the tiles apart.
constexpr int tileSize = 32;
// The title strip's height: a press above it (inside the window) drags.
constexpr int titleStripHeight = 16;
// What an auto-sized window adds to its children's extents for its frame.
constexpr int autoSizeMarginW = 16;
constexpr int autoSizeMarginH = 4;

// Collects frame tiles, keeping those that touch the area. Coordinates are
// 64-bit while computed, so no window size overflows them.
class FrameTileList {
public:
    FrameTileList(std::int64_t areaLeft, std::int64_t areaTop, std::int64_t areaRight, std::int64_t areaBottom)
        : left_(areaLeft), top_(areaTop), right_(areaRight), bottom_(areaBottom)
    {
    }

    void add(std::int64_t x, std::int64_t y, int frame)
    {
        // The casts cannot overflow: a tile that touches the area lies above left - 32 and below
        // right, and both forms of windowFrameTiles pass areas for which that range fits an int.
        if (touchesX(x) && touchesY(y))
            tiles_.push_back({static_cast<int>(x), static_cast<int>(y), frame});
    }

    // Calls f(v) for v = from, from + 32, ... while v <= to (or v < to when
    // the end is excluded), leaving out the values whose tile column (or
    // row) lies outside the area.
    template <class F>
    void columns(std::int64_t from, std::int64_t to, bool includeEnd, F f) const
    {
        steps(from, to, includeEnd, left_, right_, f);
    }
    template <class F>
    void rows(std::int64_t from, std::int64_t to, bool includeEnd, F f) const
    {
        steps(from, to, includeEnd, top_, bottom_, f);
    }

    // Empties the list by moving the tiles out, so it is the last call on a list.
    std::vector<FrameTile> take() { return std::move(tiles_); }

private:
    // A tile covers x to x + 31. With an area from 0 to 800, x = -31 still shows one pixel column
    // and is kept, -32 is dropped, 799 is kept and 800 is dropped.
    bool touchesX(std::int64_t x) const { return x > left_ - tileSize && x < right_; }
    bool touchesY(std::int64_t y) const { return y > top_ - tileSize && y < bottom_; }

    // Jumps over the steps before the area in one calculation and stops at its far side, so the
    // loop length depends on the area and not on the window. When the end lies before the start,
    // as in a very small window, f is not called.
    template <class F>
    static void steps(std::int64_t from, std::int64_t to, bool includeEnd, std::int64_t low, std::int64_t high, F f)
    {
        std::int64_t v = from;
        // Adds whole multiples of 32, so the tiles keep their grid. With low 0 and from -100, (68
        // / 32 + 1) * 32 is 96 and v becomes -4, the first tile that reaches into the area.
        if (v <= low - tileSize)
            v += ((low - tileSize - v) / tileSize + 1) * tileSize;
        for (; (includeEnd ? v <= to : v < to) && v < high; v += tileSize)
            f(v);
    }

    std::int64_t left_;
    std::int64_t top_;
    std::int64_t right_;
    std::int64_t bottom_;
    std::vector<FrameTile> tiles_;
};

// The outer frame's sides from the first row, top and bottom, and corners.
void addOuterFrame(FrameTileList& list, std::int64_t L, std::int64_t T, std::int64_t R, std::int64_t B,
                   std::int64_t firstSideRow)
{
    list.rows(firstSideRow, B, true, [&](std::int64_t y) {
        list.add(L, y, 10);
        list.add(R, y, 11);
    });
    list.columns(L + 32, R, true, [&](std::int64_t x) {
        list.add(x, T, 8);
        list.add(x, B, 9);
    });
    // The corners come last because the sides and edges run beneath them. In a window 100 wide, R
    // is L + 68 and the last edge tile starts at L + 64, so the corner overlaps most of it.
    list.add(L, T, 4);
    list.add(R, T, 5);
    list.add(L, B, 6);
    list.add(R, B, 7);
}

// The fill starts at T + 48, where the upper edge tiles at T + 16 end. Its last tiles may reach
// under the sides and the lower edge, so it must be added before both.
void addPanelFill(FrameTileList& list, std::int64_t L, std::int64_t T, std::int64_t R, std::int64_t lastRow)
{
    list.rows(T + 48, lastRow, true,
              [&](std::int64_t y) { list.columns(L + 32, R - 4, true, [&](std::int64_t x) { list.add(x, y, 25); }); });
}

// A panel edge pair: frame 21 along the upper line, 22 along the lower one,
// then the corners 17 to 20.
void addPanelEdges(FrameTileList& list, std::int64_t L, std::int64_t R, std::int64_t upper, std::int64_t lower)
{
    list.columns(L + 32, R - 6, true, [&](std::int64_t x) {
        list.add(x, upper, 21);
        list.add(x, lower, 22);
    });
    list.add(L + 4, upper, 17);
    list.add(R - 4, upper, 18);
    list.add(L + 4, lower, 19);
    list.add(R - 4, lower, 20);
}

// The end is excluded, so no side tile starts on the lower edge's line; one that starts just above
// it is overlapped by the edge tiles added afterwards.
void addPanelSides(FrameTileList& list, std::int64_t L, std::int64_t T, std::int64_t R, std::int64_t end)
{
    list.rows(T + 38, end, false, [&](std::int64_t y) {
        list.add(L + 4, y, 23);
        list.add(R - 4, y, 24);
    });
}

std::vector<FrameTile> frameTiles(int style, std::int64_t L, std::int64_t T, std::int64_t w, std::int64_t h,
                                  FrameTileList list)
{
    // R and B are where the last tile column and row start, not the window's outer border. A
    // window 32 wide has R equal to L, and its left and right corners coincide.
    const std::int64_t R = L + w - tileSize;
    const std::int64_t B = T + h - tileSize;
    switch (style) {
    case 1:
        list.rows(T + 32, B, true,
                  [&](std::int64_t y) { list.columns(L + 32, R, true, [&](std::int64_t x) { list.add(x, y, 12); }); });
        addOuterFrame(list, L, T, R, B, T);
        break;
    case 2:
        // For T = 0 and h = 300, B is 268: the panel's edges lie at 16 and 214, and the bar's at
        // 246 and 248. The lower panel edge ends at 245, directly above the bar.
        addOuterFrame(list, L, T, R, B, T + 32);
        addPanelFill(list, L, T, R, B - 50);
        addPanelSides(list, L, T, R, B - 54);
        addPanelEdges(list, L, R, T + 16, B - 54);
        // The bottom bar.
        addPanelEdges(list, L, R, B - 22, B - 20);
        break;
    case 3:
        addOuterFrame(list, L, T, R, B, T + 32);
        addPanelFill(list, L, T, R, B - 16);
        addPanelSides(list, L, T, R, B - 20);
        addPanelEdges(list, L, R, T + 16, B - 20);
        break;
    default:
        break;
    }
    return list.take();
}

// A dragged coordinate: at least 0, then at most the limit.
int clampDrag(std::int64_t wanted, std::int64_t limit)
{
    // With a limit of 600, -15 becomes 0 and 700 becomes 600. With a limit of -200, every wanted
    // position becomes -200.
    const std::int64_t value = std::min(std::max<std::int64_t>(wanted, 0), limit);
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

void warnGui(const std::string& text) { CVAClient::Log::write(text, CVAClient::Log::ChannelGui, CVAClient::Log::LevelWarning); }

} // namespace

std::vector<FrameTile> windowFrameTiles(int style, int left, int top, int width, int height)
{
    // Every position an int can hold.
    return frameTiles(style, left, top, width, height,
                      FrameTileList(std::int64_t{INT_MIN} + tileSize, INT_MIN + std::int64_t{tileSize}, INT_MAX,
                                    INT_MAX));
}

std::vector<FrameTile> windowFrameTiles(int style, int left, int top, int width, int height, int areaWidth,
                                        int areaHeight)
{
    return frameTiles(style, left, top, width, height, FrameTileList(0, 0, areaWidth, areaHeight));
}

// --- Construction ---------------------------------------------------------------------------------

GuiWindow::GuiWindow(SpriteSheet* sheet, int x, int y, int w, int h, int style, bool draggable,
                     GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWidgetContainer(x, y, parent), draggable(draggable), frameStyle(style), frameSheet(sheet)
{
    this->w = w;
    this->h = h;
    // Registration comes last, so the manager receives a window whose position and size are set. A
    // derived class is not yet constructed at this point, so virtual calls made now reach
    // GuiWindow's versions.
    registerWith(manager);
}

// The two halves are rounded separately: a parent 800 wide and a window 301 wide give 400 - 150 =
// 250. The position is computed once and does not follow later changes of the parent's size.
GuiWindow::GuiWindow(SpriteSheet* sheet, int w, int h, int style, bool draggable, GuiWindowManager* manager,
                     GuiWidgetContainer* parent)
    : GuiWindow(sheet, parent ? parent->w / 2 - w / 2 : 0, parent ? parent->h / 2 - h / 2 : 0, w, h, style,
                draggable, manager, parent)
{
}

GuiWindow::GuiWindow(SpriteSheet* sheet, int x, int y, int w, int h, bool draggable, GuiWindowManager* manager,
                     GuiWidgetContainer* parent)
    : GuiWindow(sheet, x, y, w, h, 1, draggable, manager, parent)
{
}

GuiWindow::GuiWindow(SpriteSheet* sheet, int w, int h, bool draggable, GuiWindowManager* manager,
                     GuiWidgetContainer* parent)
    : GuiWindow(sheet, w, h, 1, draggable, manager, parent)
{
    if (!manager)
        warnGui("No WINDOW_MANAGER given to me.");
}

void GuiWindow::registerWith(GuiWindowManager* windowManager)
{
    // Overwrites the type for every window, so a derived class with its own id must set it after
    // this constructor has run.
    type = T_WINDOW;
    manager = windowManager;
    if (manager)
        windowId = manager->registerWindow(this);
}

// --- Operations -----------------------------------------------------------------------------------

void GuiWindow::open()
{
    // A window built without a manager would dereference a null manager here
    // and end the client; it stays shut and says why instead.
    if (!manager) {
        warnGui("Window without a window manager cannot open.");
        return;
    }
    // center is true by default, so each open replaces the constructor's position and wherever the
    // player had dragged the window. Clear it to keep them.
    if (center) {
        x = GameScreen::screenWidth / 2 - w / 2;
        y = GameScreen::screenHeight / 2 - h / 2;
    }
    manager->open(windowId);
}

void GuiWindow::close()
{
    // The same null manager as in open(): no crash, a warning.
    if (!manager) {
        warnGui("Window without a window manager cannot close.");
        return;
    }
    manager->close(windowId);
}

void GuiWindow::loadProperties(Trellum::IniFile& ini, std::string section)
{
    GuiWidget::loadProperties(ini, section);
    center = ini.getBool(center, section, "center");
    draggable = ini.getBool(draggable, section, "draggable");
}

// --- Drawing and update ---------------------------------------------------------------------------

void GuiWindow::draw(float elapsed, int parentX, int parentY)
{
    if (!visible || !frameSheet)
        return;
    const int left = parentX + x;
    const int top = parentY + y;
    CGraphicsBatcher batcher(frameSheet);
    for (const FrameTile& tile :
         windowFrameTiles(frameStyle, left, top, w, h, GameScreen::screenWidth, GameScreen::screenHeight))
        batcher.addTile(tile.x, tile.y, tile.frame);
    // The frame is drawn before the container, so that the children appear on top of it.
    batcher.draw();
    GuiWidgetContainer::draw(elapsed, parentX, parentY);
}

void GuiWindow::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    if (draggable && mouse) {
        const int left = parentX + x;
        const int top = parentY + y;
        if (mouse->leftEvent == 1) {
            // The comparisons are strict: with top at 100, only rows 101 to 115 start a drag. The
            // shared flag keeps an overlapping window from grabbing the same press.
            if (windowDragFree && left < mouse->x && mouse->x < left + w && top < mouse->y &&
                mouse->y < top + titleStripHeight) {
                dragging = true;
                windowDragFree = false;
                dragOffsetX = mouse->x - left;
                dragOffsetY = mouse->y - top;
            }
        } else if (mouse->leftEvent == 2 || mouse->leftHeld == 0) {
            dragging = false;
            windowDragFree = true;
            dragOffsetX = 0;
            dragOffsetY = 0;
        }
        if (dragging) {
            // The minimum comes last: a window larger than the screen ends
            // with a negative position.
            x = clampDrag(mouse->x - std::int64_t{dragOffsetX}, GameScreen::screenWidth - std::int64_t{w});
            y = clampDrag(mouse->y - std::int64_t{dragOffsetY}, GameScreen::screenHeight - std::int64_t{h});
        }
    }
    // Runs after the drag, so the container already works with the new position.
    GuiWidgetContainer::update(elapsed, mouse, parentX, parentY);
    // Relies on the container's update setting w and h afresh from the children; extents of 200 x
    // 100 become 216 x 104. Without that reset the window would grow on each update.
    if (autoSize) {
        w += autoSizeMarginW;
        h += autoSizeMarginH;
    }
}

} // namespace CVClient
