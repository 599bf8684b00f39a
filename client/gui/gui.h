#pragma once
// The root of the newer interface. One instance exists while the interface
// is loaded (Gui::instance, null otherwise). It owns the five layer roots
// ("root", "windows", "pickers", "tooltips", "cursor") under which every
// widget and window hangs, creates every window hidden and unbuilt, and
// drives the tree once per frame: beginFrame, prepare, processEvents (update
// per queued event), execute, draw, then tick, which drains the destroy
// queue. Widgets that may still be walked in the current frame are queued
// with destroyQueueAdd and die at the next tick.
//
// A widget that dies, however it dies, clears every Current pointer and
// window pointer that names it and leaves the destroy queue, so nothing the
// root keeps can name a dead widget.
//
// Also here: the type registry (create, createWidget, cast, destroy and the
// 64-bit instance counters), the drawing and hit-test helpers the widgets
// share, and the GUI-wide state copied from the "gui" settings.
//
// Main thread only.

#include "client/gui/gui_color_theme.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_event.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Mouse.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sf {
class RenderWindow;
class Text;
}

namespace CVAClient {

class GuiFeatureCollectable;
class GuiHost;
class GuiWidget;
class GuiWidgetCursor;
class GuiWindow;
class GuiWindowAbout;
class GuiWindowAccount;
class GuiWindowActionBar;
class GuiWindowActionSettings;
class GuiWindowCalculator;
class GuiWindowDialog;
class GuiWindowFPS;
class GuiWindowGroupInvitation;
class GuiWindowGroupLoot;
class GuiWindowInfoHelp;
class GuiWindowInfoPsi;
class GuiWindowInfoQuick;
class GuiWindowInfoStatus;
class GuiWindowItemLocker;
class GuiWindowLauncher;
class GuiWindowMap;
class GuiWindowMenuMain;
class GuiWindowMenuPet;
class GuiWindowMenuQuick;
class GuiWindowOptions;
class GuiWindowPerformance;
class GuiWindowProfiler;
class GuiWindowQuit;
class GuiWindowWatcher;
enum class DialogType : std::int32_t;
enum class DialogButtons : std::int32_t;

class Gui {
public:
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // --- Life cycle -------------------------------------------------------------------
    // Creates the instance when none exists, on the game window (or a
    // headless host), and sizes the layers to the window, at least 1024x704.
    static void initialize(sf::RenderWindow* window);
    static void initialize(GuiHost& host);
    // Destroys the instance, with every widget, when one exists.
    static void shutdown();
    static Gui* instance() { return instance_; }

    // --- Frame ------------------------------------------------------------------------
    static void beginFrame();
    // The number of execute phases run to their end so far. Events handled
    // since the last one belong to the next: a pass that only routes events
    // (a resting launcher, a tick the system speed lets draw nothing) runs
    // none, so what its events leave waits for the next execute phase.
    static std::uint64_t executePasses() { return executePasses_; }
    // The layers' Prepare, then a drag whose owner is hidden or disabled, or
    // whose button is up with no drop taken, is cancelled.
    static void prepare(const float& seconds);
    // Offers every queued event to the interface, passes what it left to the
    // game's handler (only while a game window exists), then empties the queue.
    static void processEvents(const float& seconds);
    static void execute(const float& seconds);
    static void draw(const float& seconds);
    static void tick(const float& seconds);
    // One event through the interface as if the interface took the pointer:
    // the rules for window events (close, resize, focus) and the hot keys,
    // then the layers cursor, root, windows, pickers, stopping at the first
    // that handles it. Nothing for an event already handled. The client's
    // events go through processEvents, which routes the pointer first.
    static void handleEventForTesting(const float& seconds, GuiEvent& event);
    // Who takes a pointer event: the topmost thing drawn under the pointer.
    enum class PointerTaker {
        NotPointer, // a key, a resize, a focus change: not the pointer's
        Interface,  // a widget of this interface (picker, window, root widget)
        Popup,      // the older interface's error popup, over every window
        Older,      // the older windows and HUD, and the game view under them
    };
    // Decides the taker of one window event, once per event, as the frame
    // routes it (see gui_input.cpp): a press goes to what is drawn on top
    // under the pointer, its release to the same taker.
    static PointerTaker routePointer(const sf::Event& event);
    // Forgets the takers of the presses whose release has not come: once the
    // game window is made anew or loses the focus, that release never
    // reaches it. The instance's own record: a new instance holds none.
    static void forgetHeldPresses();
    // Forgets where the last pointer event was handled (handledPointer then
    // answers the live place): once the game window is made anew, that
    // place lies in the old window.
    static void forgetHandledPointer();
    // The layers in the order they are drawn, back to front; the older
    // error popup, the tooltip and the pointer follow them.
    static constexpr std::array<unsigned, 3> drawnLayers{0u, 1u, 2u};
    // Whether the game leaves the keyboard alone: the active window's, else
    // the modal window's capturesKeyboard_ flag; false without either. A
    // window that is not visible (hidden by its own hide, a parent's or the
    // interface hot key) holds nothing.
    static bool capturesKeyboard();
    // Whether the widget takes key input: visible, its capturesKeyboard_
    // flag set, and so is its window's.
    static bool takesKeys(const GuiWidget* widget);
    // Whether the game leaves its held-key controls alone: the
    // blocksGameInput_ flag of the first of active, focus and modal that is
    // set and visible; false without any. A layer root with the focus is the
    // empty screen and keeps nothing; a focused widget keeps the controls
    // only when its window does too (a slot of an action bar keeps none).
    static bool capturesControls();

    // Who a key belongs to now: the one answer that the held-key flight,
    // the game screen's keys and typed characters, the chat line and the
    // hot keys ask. The first that applies:
    enum class KeyOwner {
        // It went down (or comes up) with Control and Shift held and is a
        // hot key's letter: the interface's hot key until it is released.
        Chord,
        // A visible modal window that takes typed keys.
        Modal,
        // The chat line, the split amount or an older text field takes
        // the typed keys.
        Typing,
        // keyHolder takes the keys, Return among them: the active window
        // holds them until the player clicks outside the windows or it
        // closes.
        Window,
        // A focused widget outside the windows that keeps the held controls
        // (capturesControls).
        Controls,
        // The game screen: flight, key commands, the chat line's opener.
        Game,
    };
    // The owner of a key (an sf::Keyboard code; -1 for a typed character
    // that has no key of its own).
    static KeyOwner keyOwner(int key);
    // Whether the key with Control and Shift is a hot key (F, H, P, W,
    // Home).
    static bool isHotKeyLetter(int key);
    // The key a key or text event counts as for keyOwner: a typed carriage
    // return or line feed is Return, a character typed by the press of a
    // hot key's letter held with Control and Shift is that letter, any
    // other character -1; -1 for events of other kinds.
    static int eventKey(const sf::Event& event);
    // Whether the event is a key press, a key release or a typed character.
    static bool isKeyEvent(const sf::Event& event);
    // The widget that takes the typed keys, modal windows aside: the
    // visible active window when it takes text (or none when it does not),
    // else the visible focused widget that takes key input (Gui::takesKeys);
    // never a layer root.
    static GuiWidget* keyHolder();
    // The event queue; the main loop appends the events it polled.
    static std::vector<GuiEvent>& events() { return events_; }

    // The game's side of the frame: whether its window exists, and its
    // window-event handler. Empty functions mean no game window.
    using GameWindowExists = std::function<bool()>;
    using GameEventHandler = std::function<void(const float&, sf::Event&)>;
    static void setGameHandler(GameWindowExists exists, GameEventHandler handler);
    static bool hasGameWindow();

    // --- Services ---------------------------------------------------------------------
    // The layer root of that index (0 root, 1 windows, 2 pickers, 3 tooltips,
    // 4 cursor); null above 4 or without an instance.
    static constexpr unsigned layerCount = 5;
    static GuiWidget* layer(const unsigned& index);
    static sf::RenderWindow* getWindow();
    // The size of the window the root lives on; (0, 0) without an instance.
    static sf::Vector2u hostSize();
    // Relative to the host window; (0, 0) without an instance.
    static sf::Vector2i mousePosition();
    // Where the pointer was at the last pointer event this interface
    // handled (the live position before the first one, and after the
    // pointer left the window): the events of a frame may lag behind the
    // pointer, which a busy machine moves on before they are handled.
    static sf::Vector2i handledPointer();
    // Whether the left button is held now (read from the mouse, not from
    // events); false without an instance.
    static bool isLeftButtonDown();
    static bool isRightButtonDown();
    // Sizes layers 0 to 3; the cursor keeps its size.
    static void setSize(const int& width, const int& height);
    static sf::Vector2i getSize() { return {screenWidth_, screenHeight_}; }

    // Queues a widget to be destroyed at the next tick. False without an
    // instance, for null and for a widget already queued.
    static bool destroyQueueAdd(GuiWidget* widget);
    static std::size_t destroyQueueSizeForTesting();
    // The widget first, then its children in list order (all descendants
    // when recursive); nothing for null or an empty function.
    static void forEach(GuiWidget* widget, const bool& recursive, std::function<void(GuiWidget*)> function);
    // Depth-first by exact name, the start included; null for a null start.
    static GuiWidget* findWidget(GuiWidget* start, const std::string& name);
    // Whether the absolute rectangles of the widget and Current::active
    // overlap (touching edges do not).
    static bool activeIntersects(GuiWidget* widget);
    static void reshade(GuiWidget* widget, const bool& transparent, const unsigned char& alpha);
    // Applies "reshade" and "reshadeAlpha" to every child of the root and
    // windows layers.
    static void reshadeAll();
    static void setClipboard(const std::string& text);
    static std::string getClipboard();
    // Test seam: where setClipboard puts its text and getClipboard takes it
    // from; empty functions restore the desktop clipboard.
    static void setClipboardSeamForTesting(std::function<void(const std::string&)> set, std::function<std::string()> get);
    // Hands the message to the fatal-error routine; nothing when empty.
    static void error(const std::string& message, const bool& retry, const std::string& sourceFile, const int& line);
    // The shared "dialog" window, or with separate a new dialog named
    // "dialog_" + 16 random characters that is destroyed when it closes.
    static GuiWindowDialog* showDialog(const std::string& text, const std::string& title, DialogType type,
                                       DialogButtons buttons, GuiWidget* owner, const float& timeout,
                                       const bool& separate);

    // Writes the line on the "gui" channel at Debug; nothing while that
    // channel is below Debug.
    static void logDebug(const std::string& text);
    static bool isDebugLogging();

    // --- Type registry ------------------------------------------------------------------
    // Factories: each counts the object after its constructor returned.
    template <typename T>
        requires(!std::derived_from<T, GuiWindow>)
    static T* create(const std::string& name, GuiWidget* parent)
    {
        T* widget = new T(name, parent);
        countCreated(widget);
        return widget;
    }
    // Under the tooltips layer, which is never run or drawn.
    template <typename T>
        requires(!std::derived_from<T, GuiWindow>)
    static T* create(const std::string& name)
    {
        return create<T>(name, layer(3));
    }
    // Titled with the name when the title is empty.
    template <typename T>
        requires std::derived_from<T, GuiWindow>
    static T* create(const std::string& name, const std::string& title)
    {
        T* window = new T(name);
        window->setTitle(title.empty() ? name : title);
        countCreated(window);
        return window;
    }
    // By type id; null outside 0..26 (widgets) or 27..56 (windows), and for
    // a class that has no factory yet.
    static GuiWidget* createWidget(const GuiType& type, const std::string& name, GuiWidget* parent);
    static GuiWidget* createWidgetDetached(const GuiType& type, const std::string& name);
    static GuiWindow* createWindow(const GuiType& type, const std::string& name, const std::string& title);
    template <typename T>
    static T* cast(GuiWidget* widget)
    {
        return dynamic_cast<T*>(widget);
    }
    // Destroys the widget (and its subtree) as the class of its id and lowers
    // the counters. Ids 57 and above 56 or below 0 are fatal. True unless
    // nothing could be done.
    static bool destroy(GuiWidget* widget);
    static std::string debugText(GuiWidget* widget);
    // Counts an object made outside the factories above (the window base's
    // own factories and the root's layer roots).
    static void countCreated(const GuiWidget* widget);

    // 64 bits, as unsigned long long so that the Watcher shows them as such.
    static inline unsigned long long countAll = 0;
    static inline unsigned long long countWidgets = 0;
    static inline unsigned long long countWindows = 0;

    // --- Drawing and hit tests ------------------------------------------------------------
    // All drawing does nothing for a colour with alpha 0; it goes through the
    // drawing sink (gui_draw_sink.h). Lines and points sit at pixel centres.
    // The text in TrueType (character size 10, on the interface's window)
    // while the GUI's TrueType switch is on, the "font_gui" font exists and
    // bitmapOnly is false; otherwise in the bitmap font without shadow.
    // Nothing for an empty text.
    static void drawText(const std::string& text, int x, int y, const sf::Color& colour, bool bitmapOnly = false);
    static void drawPoint(int x, int y, const sf::Color& colour);
    static void drawRect(int x, int y, int width, int height, const sf::Color& colour);
    static void drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour);
    // The one-pixel frame around (x, y, width, height): top on row y, bottom
    // on row y + height + 1, left on column x - 1, right on column x + width.
    static void drawFrame(int x, int y, int width, int height, const sf::Color& colour);
    // Fills the widget's absolute box with its background colour, then frames
    // it in its current colour (focus and hover, no press); that colour.
    static sf::Color drawFramedBox(GuiWidget* widget);
    // Only the sides whose bit is set: 1 top, 2 left, 4 bottom, 8 right.
    static void drawFrameSides(int x, int y, int width, int height, const sf::Color& colour, unsigned sides);

    // Each channel from + (to - from) * t, truncated, t = percent / 100 held
    // within 0..1.
    static sf::Color blendColor(const sf::Color& from, const sf::Color& to, int percent);
    // 0..255: percent * 255 / 100 for 0..100.
    static int percentToByte(int percent);

    // Inclusive: both far edges count. Otherwise half-open, the edges
    // swapped for negative sizes.
    static bool rectContains(int left, int top, int width, int height, int px, int py, bool inclusive);
    static bool widgetContains(const GuiWidget* widget, int px, int py, bool inclusive);
    // By name, from the "root" layer.
    static bool widgetContains(const std::string& name, int px, int py, bool inclusive);
    // The mouse inside the widget, edges included.
    static bool mouseOver(const GuiWidget* widget);
    // A press, release or wheel turn over the widget shown through its
    // chain, with no drag under way: the widget in front takes it, so what
    // lies behind (the windows after it in the front-to-back walk, a layer
    // beneath) never sees it. Moves and keys are never taken this way.
    static bool takesPointer(const GuiWidget* widget, const GuiEvent& event);
    // The widgets are laid out anew under a pointer that has not moved: none
    // is hovered, and no tooltip shows, until the pointer's next move finds
    // the widget under it.
    static void forgetHover();
    // Any listed widget visible through its chain contains the point.
    static bool anyContains(const std::vector<GuiWidget*>& widgets, int px, int py, bool inclusive);
    static bool anyContains(const std::vector<std::string>& names, int px, int py, bool inclusive);
    // Own x + width within the parent's width, own y + height within its height.
    static bool fitsParent(const GuiWidget* widget);
    static bool fitsParent(const std::string& name);
    static bool fitsArea(int areaWidth, const GuiWidget* widget, int areaHeight);
    static bool fitsArea(int areaWidth, const std::string& name, int areaHeight);
    static bool fits(int a, int b, int limit) { return a + b <= limit; }
    static int centerOffset(int outer, int start, int inner) { return start + (outer - inner) / 2; }

    // The width in the bitmap font without an SFML text; with one, the
    // truncated local width of a copy given the string, plus 1.
    static int textWidth(const std::string& text, const sf::Text* trueType);
    static int textWidth(const std::string& text, const sf::Text& trueType);
    static int textWidthBitmap(const std::string& text);

    // --- Tree helpers ---------------------------------------------------------------------
    static bool isWidget(const GuiWidget* widget);
    static bool isWindow(const GuiWidget* widget);
    static GuiWidget* findLayerRoot(GuiWidget* widget);
    // The ancestor (or the widget) whose parent is the windows layer root.
    static GuiWidget* findWindow(GuiWidget* widget);
    // The names from the layer root down, joined; "" for none.
    static std::string widgetPath(const GuiWidget* widget, const std::string& separator);
    static std::string widgetPath(const std::string& name, const std::string& separator);
    // The features the widget has, each followed by the separator, trailing
    // blanks and separator characters trimmed.
    static std::string featureList(GuiWidget* widget, const std::string& separator);
    static int countTree(GuiWidget* widget);
    // By name from the "root" layer; "" sums the five layers.
    static int countTree(const std::string& name);
    static std::string dumpHierarchy(GuiWidget* widget, int level);
    // By name from the "root" layer; "" dumps the five layers.
    static std::string dumpHierarchy(const std::string& name, int level);

    // --- GUI-wide state -----------------------------------------------------------------
    // The current theme colours: transparent until the root is built, then
    // the "gui" settings' colours until the options window applies others.
    static inline GuiThemeColors theme;
    // The themes the player can pick; filled by loadColorThemes, never
    // emptied.
    static inline std::vector<GuiColorTheme> colorThemes;
    // Appends the "current" entry and the themes of the themes file; nothing
    // without the file. A path that is no file, or a file that cannot be
    // read, is logged and leaves the list alone.
    static void loadColorThemes();
    static inline std::int32_t cursorBlinkRate = 0;
    static inline bool trueTypeFont = false;
    static inline float keyboardDelay = 0.0f;
    static inline bool interfaceVisible = true;
    static inline bool windowFocus = true;

private:
    static inline std::uint64_t executePasses_ = 0;

public:

    // The windows the root created; null while no instance exists.
    static inline GuiWindowAbout* About = nullptr;
    static inline GuiWindowAccount* Account = nullptr;
    static inline std::vector<GuiWindowActionBar*> ActionBars;
    static inline GuiWindowActionSettings* ActionSettings = nullptr;
    static inline GuiWindowCalculator* Calculator = nullptr;
    static inline GuiWindowDialog* Dialog = nullptr;
    static inline GuiWindowFPS* FPS = nullptr;
    static inline GuiWindowGroupInvitation* GroupInvitation = nullptr;
    static inline GuiWindowGroupLoot* GroupLoot = nullptr;
    static inline GuiWindowInfoHelp* InfoHelp = nullptr;
    static inline GuiWindowInfoPsi* InfoPsi = nullptr;
    static inline GuiWindowInfoQuick* InfoQuick = nullptr;
    static inline GuiWindowInfoStatus* InfoStatus = nullptr;
    static inline GuiWindowItemLocker* ItemLocker = nullptr;
    static inline GuiWindowLauncher* Launcher = nullptr;
    static inline GuiWindowMap* Map = nullptr;
    static inline GuiWindowMenuMain* MenuMain = nullptr;
    static inline GuiWindowMenuPet* MenuPet = nullptr;
    static inline GuiWindowMenuQuick* MenuQuick = nullptr;
    static inline GuiWindowOptions* Options = nullptr;
    static inline GuiWindowPerformance* Performance = nullptr;
    static inline GuiWindowProfiler* Profiler = nullptr;
    static inline GuiWindowQuit* Quit = nullptr;
    static inline GuiWindowWatcher* Watcher = nullptr;

    // The application-event broadcasts: each writes its name and "()" to the
    // debugger output, then calls the callback of that event in every
    // enabled event feature of the five layers, hidden widgets included.
    struct Event {
        static void doClientConnect();
        static void doClientDisconnect();
        static void doClientReconnect();
        static void doClientExit();
        static void doIngameEntering();
        static void doIngameEntered();
        static void doWindowMode();
        static void doWindowResize();
    };

    // Called by every widget's destructor: clears what names the widget.
    static void forgetWidget(GuiWidget* widget);

private:
    static void handleEvent(const float& seconds, GuiEvent& event, PointerTaker taker);
    static void cancelStaleDrag();
    // Takes the modal, active and focus places from widgets that are no
    // longer visible, whatever hid them: a modal window hidden by any road
    // but its own close kept blocking every other window, and a hidden
    // active window or focused box kept taking the keyboard, with nothing
    // on the screen the player could click to get them back.
    static void releaseHidden();
    explicit Gui(GuiHost* host, std::unique_ptr<GuiHost> ownedHost);
    ~Gui();

    static void createInstance(GuiHost* host, std::unique_ptr<GuiHost> ownedHost);
    void drainDestroyQueue();
    static void clearPointers();

    GuiWidgetCursor* cursor_ = nullptr;
    std::vector<GuiWidget*> destroyQueue_;
    // The taker of each button's press, until its release (routePointer).
    std::array<std::optional<PointerTaker>, sf::Mouse::ButtonCount> pressTakers_{};
    std::optional<sf::Vector2i> handledPointer_;
    sf::RenderWindow* renderWindow_ = nullptr;
    std::unique_ptr<GuiHost> ownedHost_;
    GuiHost* host_ = nullptr;

    static inline Gui* instance_ = nullptr;
    static inline std::array<GuiWidget*, layerCount> layers_{};
    static inline std::vector<GuiEvent> events_;
    static inline std::int32_t screenWidth_ = 0;
    static inline std::int32_t screenHeight_ = 0;
};

} // namespace CVAClient
