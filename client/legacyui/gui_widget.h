#pragma once
// The base of the older interface's widgets: position, size and visibility,
// the widget's own tooltip record, the tooltip hover test and drawing, and
// the widget's INI properties.
//
// A widget's x and y are relative to its parent; draw and update receive the
// parent's absolute position, so the widget sits at (parentX + x, parentY +
// y). Widgets are made with new and owned by the container they are added to
// (the root by the registry, gui_widget_registry.h); they are deleted through
// the virtual destructor, as a rule by delete_widget.
//
// Tooltips: every widget owns a GuiTooltipInfo. While the mouse rests on a
// widget with a tooltip text, the hover test lends the record to the
// registry's cursor, whose drawTooltip shows the wrapped text in a bevelled
// box once the record's countdown has run out. Without a registry or a cursor
// no tooltip is shown.
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace sf {
class Event;
}

namespace Trellum {
class IniFile;
}

namespace CVClient {

class GuiWidgetContainer;

// The widget type ids (delete_widget dispatches on them; widget_type_name
// gives their texts). 0 is the bare base, which no concrete widget carries.
enum WidgetType : int {
    T_WIDGET_NONE = 0,
    T_WIDGET_ACTION = 1,
    T_WIDGET_ACTIONBAR,
    T_WIDGET_BUF,
    T_WIDGET_BUTTON,
    T_WIDGET_BUTTONGROUP,
    T_WIDGET_CHECKBOX,
    T_WIDGET_CONTAINER,
    T_WIDGET_CONTAINERANIMATE,
    T_WIDGET_CONTAINERFIELDSET,
    T_WIDGET_CONTAINERIMAGE,
    T_WIDGET_CONTAINERIMAGEANIMATE,
    T_WIDGET_CONTAINERPAGED,
    T_WIDGET_CONTAINERSCROLLABLE,
    T_WIDGET_CURSOR,
    T_WIDGET_DRAWQUAD,
    T_WIDGET_DRAWSHIP,
    T_WIDGET_ICONBAR,
    T_WIDGET_IMAGE,
    T_WIDGET_IMAGEWATCH,
    T_WIDGET_INPUTPASSWORD,
    T_WIDGET_INPUTTEXT,
    T_WIDGET_ITEMSLOT,
    T_WIDGET_ITEMSLOTCOLLECTION,
    T_WIDGET_LABELVAR,
    T_WIDGET_PROGRESSBAR,
    T_WIDGET_SELECTION,
    T_WIDGET_SLIDER,
    T_WIDGET_STACK,
    T_WIDGET_TEXT,
    T_WIDGET_TEXTLONG,
    T_WIDGET_TEXTSKILL,
    T_WIDGET_TOOLTIPTARGET,
    T_WINDOW,
    T_WINDOW_AGGRO,
    T_WINDOW_EDITORITEM,
    T_WINDOW_ENCHANT,
    T_WINDOW_EXAMINE,
    T_WINDOW_FABRICATE,
    T_WINDOW_INFO,
    T_WINDOW_GROUP,
    T_WINDOW_ITEMTOOLTIP,
    T_WINDOW_LOCKER,
    T_WINDOW_MANAGER,
    T_WINDOW_PROGRESS,
    T_WINDOW_PROGRESSBATCH,
    T_WINDOW_RADAR,
    T_WINDOW_SCAN,
    T_WINDOW_SHIPBUFS,
    T_WINDOW_SHOP,
    T_WINDOW_SHOPPAINT,
    T_WINDOW_SPLIT,
    T_WINDOW_TEXTLONG,
    T_WINDOW_TRADE,
    T_WINDOW_TRAIN,
    T_WINDOW_QUEST,
    T_WINDOW_POPUP,
    T_WINDOW_MAP,
};
inline constexpr int lastWidgetType = T_WINDOW_MAP;

// The mouse as the widgets see it, refreshed by the HUD's input code for each
// window event. A widget that acts on a click sets the button's event code to
// 0, so one click reaches one widget.
struct GuiMouseState {
    int x = 0;
    int y = 0;
    int leftHeld = 0;
    int leftHeldBefore = 0;
    int rightHeld = 0;
    int rightHeldBefore = 0;
    // 1 went down since the previous refresh, 3 still down, 2 went up; 0 once
    // a widget consumed it.
    int leftEvent = 0;
    int rightEvent = 0;
    // The wheel delta of a wheel event, else 0.
    int wheel = 0;
};

} // namespace CVClient

// One widget's tooltip.
struct GuiTooltipInfo {
    // Takes the next id of the process-wide counter.
    GuiTooltipInfo();

    // Holder draws still to wait, while hovered, before the tooltip shows.
    int countdown = 0;
    // What countdown is reset to.
    int delay = 0;
    // Wrap width in pixels.
    int maxWidth = 180;
    // 0 .. 999999, then 0 again.
    int id = 0;
    std::string text;
    // Exactly when text is not empty; only such records take part in the
    // hover test.
    bool hasText = false;

    void setTooltipText(std::string newText);
    std::string getText() const { return text; }
};

namespace CVClient {

// Where a tooltip box goes: the frame's inner box (left, top, textWidth,
// boxHeight, as drawTooltipFrame takes it) and the wrapped lines.
struct TooltipLayout {
    int left = 0;
    int top = 0;
    int textWidth = 0;
    int boxHeight = 0;
    std::vector<std::string> lines;

    // Where line i is drawn.
    int lineX() const { return left - 2; }
    int lineY(int i) const { return top - 2 + 12 * i; }
};

// The tooltip box for lines wrapped already, shown at the anchor on a screen
// of the given size: moved left by what overflows the right edge, up to end
// at the bottom edge, and never nearer than 16 pixels to the left (before
// the overflow shift) or top edge.
TooltipLayout layoutTooltip(int anchorX, int anchorY, std::vector<std::string> lines, int screenWidth,
                            int screenHeight);

class GuiWidget {
public:
    // Tooltip wrap width 180.
    GuiWidget(int x, int y, GuiWidget* parent);
    // Tooltip wrap width 0.
    GuiWidget(int x, int y);
    GuiWidget(const GuiWidget&) = delete;
    GuiWidget& operator=(const GuiWidget&) = delete;
    // Frees the tooltip record. The widget also leaves the registry: its
    // names are dropped, and the cursor stops holding its record.
    virtual ~GuiWidget();

    virtual void draw(float elapsed, int parentX, int parentY) = 0;
    // Nothing in the base.
    virtual void handleEvent(sf::Event event);
    virtual void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) = 0;
    virtual void setVisible(bool visible);

    void setType(int newType) { type = newType; }
    int getType() const { return type; }
    // Replaces the record pointer; the old record is not freed.
    void setTooltipInfo(GuiTooltipInfo* info) { tooltip = info; }
    // The record's countdown and delay.
    void setTooltipDelay(int n);
    void setTooltipText(std::string text);

    // The tooltip hover test, run by the concrete widgets in their update
    // with the arguments of their update: offers this widget's record to the
    // cursor while the mouse is inside the widget. Also stores the mouse in
    // the game screen's shared mouse position.
    void hoverTooltip(GuiMouseState* mouse, int parentX, int parentY);
    // Draws the tooltip this widget holds (the cursor, the tooltip target)
    // once its countdown has run out, and hides it when the shared mouse
    // position has left the anchor by more than this widget's size. Returns
    // what it drew.
    std::optional<TooltipLayout> drawTooltip();

    // Reads "enabled", "enableDebugDrawing", "h", the tooltip's
    // "tooltipText", "tooltipDelay" and "tooltipMaxWidth" (only when the
    // widget has a tooltip text already), "w", "x" and "y" from the section,
    // each with the current value as default. A number that does not fit 32
    // bits keeps the current value.
    void loadProperties(Trellum::IniFile& ini, std::string section);

    bool visible = true;
    int x = 0;
    int y = 0;
    // Where this widget, as the tooltip holder, shows the tooltip; -1 in
    // either means none showing.
    int tooltipAnchorX = -1;
    int tooltipAnchorY = -1;
    int w = 0;
    int h = 0;
    // The widget that holds this one: the container that owns it, a stack,
    // or the widget a text centres in.
    GuiWidget* parent = nullptr;
    int type = T_WIDGET_NONE;
    // Not read by the older interface.
    int reserved = 0;
    // Copied into the record's maxWidth while the widget is hovered.
    int tooltipMaxWidth = 0;
    // Set once a container owns the widget.
    bool isChild = false;
    // The widget's own record (the cursor's borrowed one).
    GuiTooltipInfo* tooltip = nullptr;
};

// The text and wrap width of the record the cursor holds; nothing without one.
void setActiveTooltipText(std::string text);
void setActiveTooltipMaxWidth(int maxWidth);

// --- Process-wide state ---------------------------------------------------------------
// The debug-drawing flag ("enableDebugDrawing" of any widget; the cursor then
// draws a cross-hair) and the tooltip id counter.

inline bool debugDrawing = false;
// The id the next tooltip record gets (a seam for tests; wraps past 999999).
void setNextTooltipIdForTesting(int id);
// Tests: both values back to their start.
void resetWidgetGlobalsForTesting();

} // namespace CVClient
