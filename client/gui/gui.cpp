/*
 * Runs the root of the newer interface: it builds five layers and the windows, passes input to
 * them and then to the game screen, and destroys widgets at a point where no layer is being
 * walked. Slots 0 to 4 of layers_ hold root, windows, pickers, tooltips and cursor, and each frame
 * phase walks them in its own order. Widgets meet through shared static pointers in Current and
 * one pointer per window, so a dying widget has to pass through forgetWidget or those pointers
 * dangle. Destruction is asked for with destroyQueueAdd and carried out in tick. One root exists
 * at a time, between initialize and shutdown.
 */
#include "client/gui/gui.h"

#include "client/config/configuration_property_color.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/frame_rate_switch.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/hud_state.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "platform/input_state.h"
#include "trellum/logger.h"
#include "trellum/profiler.h"
#include "trellum/random.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <limits>

namespace CVAClient {
namespace {

// The game window as a host.
class RenderWindowHost final : public GuiHost {
public:
    // The window is borrowed and may be null. A null window reports size 0 x 0, pointer (0, 0) and
    // no button held, so the root can run without one.
    explicit RenderWindowHost(sf::RenderWindow* window) : window_(window) {}
    sf::Vector2u getSize() const override { return window_ != nullptr ? window_->getSize() : sf::Vector2u(); }
    sf::Vector2i getMousePosition() const override
    {
        return window_ != nullptr ? platform::pointerPosition(*window_) : sf::Vector2i();
    }
    bool isLeftButtonDown() const override
    {
        // A closed window counts as no button held, which also lets cancelStaleDrag end a drag in
        // progress.
        return window_ != nullptr && window_->isOpen() && platform::isButtonHeld(sf::Mouse::Left, window_);
    }
    bool isRightButtonDown() const override
    {
        return window_ != nullptr && window_->isOpen() && platform::isButtonHeld(sf::Mouse::Right, window_);
    }
    sf::RenderWindow* getRenderWindow() const override { return window_; }

private:
    sf::RenderWindow* window_;
};

// A function-local static is built on first use and does not belong to the root, so setGameHandler
// works before initialize and its functions survive a shutdown.
Gui::GameWindowExists& gameWindowExists()
{
    static Gui::GameWindowExists exists;
    return exists;
}

Gui::GameEventHandler& gameEventHandler()
{
    static Gui::GameEventHandler handler;
    return handler;
}

// Room set aside once in the constructor, so that filling the event list seldom has to reallocate
// during a frame.
constexpr std::size_t reservedEvents = 1024;
// The smallest layout size. A host smaller than this, or one that reports 0 x 0, still gets layers
// of 1024 x 704.
constexpr int minimumWidth = 1024;
constexpr int minimumHeight = 704;

// A host size as a signed pixel count, at least the minimum.
int screenExtent(unsigned size, int minimum)
{
    // Capped before the cast, because an unsigned size above the int range would not survive it as
    // a positive number. With a minimum of 1024, a width of 800 gives 1024 and a width of 1920
    // stays 1920.
    const unsigned capped = std::min<unsigned>(size, static_cast<unsigned>(std::numeric_limits<int>::max()));
    return std::max(static_cast<int>(capped), minimum);
}

// A plain layer root, shown at (0, 0) with its child collection on.
GuiWidget* makeLayer(const std::string& name)
{
    // The layer is made with plain new, so it is counted by hand here. Its size stays 0 x 0 until
    // createInstance calls setSize after the constructor.
    auto* layer = new GuiWidget(name);
    Gui::countCreated(layer);
    layer->getCollectable()->setEnabled(true);
    layer->setPosition(0, 0);
    layer->setSize(0, 0);
    return layer;
}

// Nulls the pointer only when it refers to this very widget. The cast to the common base lets one
// template serve the window types as well as plain widgets; nothing is read through either
// pointer.
template <typename T>
void clearIfNamed(T*& pointer, const GuiWidget* widget)
{
    if (pointer != nullptr && static_cast<const GuiWidget*>(pointer) == widget)
        pointer = nullptr;
}

// The walk of Gui::forEach; the function is passed down, not copied.
void visitTree(GuiWidget* widget, bool recursive, const std::function<void(GuiWidget*)>& function)
{
    // Visits a parent before its children. Without recursive it stops after the direct children. A
    // null child is skipped in both cases: the recursive call returns here, the flat one tests it
    // below.
    if (widget == nullptr)
        return;
    function(widget);
    if (!widget->hasCollectable() || widget->getCollectable()->isEmpty())
        return;
    const std::vector<GuiWidget*>& children = widget->getCollectable()->getChildren();
    // Indexed, with the size read again on each turn, because the function may change the list
    // while it is walked; an iterator would be invalidated by that.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (recursive)
            visitTree(children[i], true, function);
        else if (children[i] != nullptr)
            function(children[i]);
    }
}

// Every pointer the root keeps to one of the windows it created, so that
// clearing them and forgetting a dying window walk the same list.
template <typename Visit>
void forEachWindowPointer(Visit visit)
{
    // A newly added window pointer must be listed here too, otherwise it keeps its old address
    // after the window dies. The visitor gets each pointer by reference and must be generic, since
    // the types differ.
    visit(Gui::About);
    visit(Gui::Account);
    // Taken by reference so that the visitor changes the slot in the vector, not a copy.
    for (GuiWindowActionBar*& bar : Gui::ActionBars)
        visit(bar);
    visit(Gui::ActionSettings);
    visit(Gui::Calculator);
    visit(Gui::Dialog);
    visit(Gui::FPS);
    visit(Gui::GroupInvitation);
    visit(Gui::GroupLoot);
    visit(Gui::InfoHelp);
    visit(Gui::InfoPsi);
    visit(Gui::InfoQuick);
    visit(Gui::InfoStatus);
    visit(Gui::ItemLocker);
    visit(Gui::Launcher);
    visit(Gui::Map);
    visit(Gui::MenuMain);
    visit(Gui::MenuPet);
    visit(Gui::MenuQuick);
    visit(Gui::Options);
    visit(Gui::Performance);
    visit(Gui::Profiler);
    visit(Gui::Quit);
    visit(Gui::Watcher);
}

} // namespace

// --- Life cycle -------------------------------------------------------------------------------

void Gui::initialize(sf::RenderWindow* window)
{
    // A second call while a root exists does nothing, and its window is ignored. The host made
    // here belongs to the root.
    if (instance_ == nullptr)
        createInstance(nullptr, std::make_unique<RenderWindowHost>(window));
}

void Gui::initialize(GuiHost& host)
{
    // This host is not owned, so the caller must keep it alive until shutdown has returned.
    if (instance_ == nullptr)
        createInstance(&host, nullptr);
}

void Gui::createInstance(GuiHost* host, std::unique_ptr<GuiHost> ownedHost)
{
    // The instance pointer is set only once the constructor has returned. Until then getWindow
    // gives null and mousePosition gives (0, 0), so a window under construction cannot rely on
    // them.
    instance_ = new Gui(host, std::move(ownedHost));
    instance_->renderWindow_ = instance_->host_->getRenderWindow();
    const sf::Vector2u size = instance_->host_->getSize();
    // Has to follow the construction, since setSize hands the size to layers that must already
    // exist.
    setSize(screenExtent(size.x, minimumWidth), screenExtent(size.y, minimumHeight));
    GuiProfiler::clearStopwatches();
}

void Gui::shutdown()
{
    if (instance_ == nullptr)
        return;
    GuiProfiler::clearStopwatches();
    // The instance pointer stays set while the destructor runs, so forgetWidget can still take
    // dying widgets off the queue. It is nulled only afterwards.
    delete instance_;
    instance_ = nullptr;
}

void Gui::clearPointers()
{
    Current::active = nullptr;
    Current::drag = nullptr;
    Current::focus = nullptr;
    Current::hover = nullptr;
    Current::modal = nullptr;
    Current::tooltip = nullptr;
    forEachWindowPointer([](auto*& pointer) { pointer = nullptr; });
}

// Uses the caller's host when there is one, else the owned one. Members are initialised in the
// order of their declaration, so ownedHost_ has to be declared ahead of host_, which reads it.
Gui::Gui(GuiHost* host, std::unique_ptr<GuiHost> ownedHost)
    : ownedHost_(std::move(ownedHost)), host_(host != nullptr ? host : ownedHost_.get())
{
    // 1. Empty state.
    destroyQueue_.clear();
    layers_.fill(nullptr);
    clearPointers();
    // The size given here also drives the creation loop below, which names the bars actionBar0 to
    // actionBar4.
    ActionBars.assign(5, nullptr);
    events_.reserve(reservedEvents);

    // 2. The settings the widgets read through the root.
    theme.active = Settings::gui::colorActive.get();
    theme.background = Settings::gui::colorBackground.get();
    theme.defaultColor = Settings::gui::colorDefault.get();
    theme.disabled = Settings::gui::colorDisabled.get();
    theme.foreground = Settings::gui::colorForeground.get();
    theme.hover = Settings::gui::colorHover.get();
    theme.pressed = Settings::gui::colorPressed.get();
    theme.selected = Settings::gui::colorSelected.get();
    cursorBlinkRate = Settings::gui::cursorBlinkRate.get();
    trueTypeFont = Settings::gui::font.get();
    keyboardDelay = Settings::gui::keyboardDelay.get();

    // 3. The layer roots.
    cursor_ = new GuiWidgetCursor("cursor");
    countCreated(cursor_);
    layers_[4] = cursor_;

    GuiWidget* pickers = makeLayer("pickers");
    pickers->getAccessible();
    pickers->show();
    layers_[2] = pickers;

    GuiWidget* root = makeLayer("root");
    root->getAccessible()->setEnabled(true);
    // A release on the root layer drops the focus only when the layer itself holds it and no
    // widget is active or modal; the focus of another widget is left alone.
    root->getAccessible()->setOnMouseButtonReleased([](GuiWidget* widget, GuiEvent&) {
        if (Current::active == nullptr && Current::modal == nullptr && Current::focus == widget)
            Current::focus = nullptr;
    });
    root->show();
    layers_[0] = root;

    GuiWidget* tooltips = makeLayer("tooltips");
    tooltips->show();
    layers_[3] = tooltips;

    GuiWidget* windows = makeLayer("windows");
    windows->getAccessible()->setEnabled(true);
    windows->getAccessible()->setOnMouseButtonReleased([](GuiWidget*, GuiEvent&) {
        // The release that ends a drag is no click outside. A window held by
        // its title strip lags behind the pointer at a screen edge, so that
        // release often lands outside every window: taken as a click outside,
        // it took the active place and the focus from the very window the
        // player had just moved, and its typing went to the game.
        if (Current::drag != nullptr)
            return;
        // While a modal widget is open, a click outside changes neither the active place nor the
        // focus.
        if (Current::active != nullptr && Current::modal == nullptr) {
            Current::active = nullptr;
            Current::focus = nullptr;
        }
    });
    windows->show();
    layers_[1] = windows;

    // 4. Every window, hidden and unbuilt.
    About = create<GuiWindowAbout>("about", "");
    Account = create<GuiWindowAccount>("account", "");
    for (std::size_t bar = 0; bar < ActionBars.size(); ++bar)
        ActionBars[bar] = create<GuiWindowActionBar>("actionBar" + std::to_string(bar), "");
    ActionSettings = create<GuiWindowActionSettings>("actionSettings", "");
    Calculator = create<GuiWindowCalculator>("calculator", "");
    Dialog = create<GuiWindowDialog>("dialog", "");
    FPS = create<GuiWindowFPS>("fps", "");
    GroupInvitation = create<GuiWindowGroupInvitation>("groupInvitation", "");
    GroupLoot = create<GuiWindowGroupLoot>("groupLoot", "");
    InfoHelp = create<GuiWindowInfoHelp>("infoHelp", "");
    InfoPsi = create<GuiWindowInfoPsi>("infoPsi", "");
    InfoQuick = create<GuiWindowInfoQuick>("infoQuick", "");
    InfoStatus = create<GuiWindowInfoStatus>("infoStatus", "");
    ItemLocker = create<GuiWindowItemLocker>("itemLocker", "");
    Launcher = create<GuiWindowLauncher>("launcher", "");
    Map = create<GuiWindowMap>("map", "");
    MenuMain = create<GuiWindowMenuMain>("menuMain", "");
    MenuPet = create<GuiWindowMenuPet>("menuPet", "");
    MenuQuick = create<GuiWindowMenuQuick>("menuQuick", "");
    Options = create<GuiWindowOptions>("options", "");
    Performance = create<GuiWindowPerformance>("performance", "");
    Profiler = create<GuiWindowProfiler>("profiler", "");
    Quit = create<GuiWindowQuit>("quit", "");
    Watcher = create<GuiWindowWatcher>("watcher", "");
}

Gui::~Gui()
{
    // Comes first, while the tree is still whole: the drain destroys a widget by asking its parent
    // to remove it.
    drainDestroyQueue();
    clearPointers();
    ActionBars.clear();
    events_.clear();
    // Each slot is emptied before its layer is destroyed, so code that runs during the destruction
    // gets null from layer() instead of a half-destroyed widget.
    for (GuiWidget*& slot : layers_) {
        GuiWidget* layerRoot = slot;
        slot = nullptr;
        if (layerRoot != nullptr)
            destroy(layerRoot);
    }
    cursor_ = nullptr;
    renderWindow_ = nullptr;
    GuiWatcher::forgetWindow();
    // Drops whatever was queued while the layers were being torn down; those addresses must not be
    // read any more.
    destroyQueue_.clear();
    destroyQueue_.shrink_to_fit();
}

// --- Frame ------------------------------------------------------------------------------------

void Gui::beginFrame()
{
    // The four flags say what was taken during one frame, so they start out false in each.
    Processed::setKeyboard(false);
    Processed::setMouse(false);
    Processed::setText(false);
    Processed::setTouch(false);
    releaseHidden();
    // Read after releaseHidden, so a window that has just been hidden is not raised.
    GuiWidget* active = Current::active;
    GuiWidget* windows = layers_[1];
    if (windows == nullptr || !windows->hasCollectable())
        return;
    GuiFeatureCollectable* list = windows->getCollectable();
    // The last child counts as the front one, so nothing is moved when the active window is
    // already there. The empty test must precede back(), which needs at least one entry.
    if (active != nullptr && isWindowType(active->getType()) && !list->getChildren().empty()
        && list->back() != active)
        list->moveFront(active);
}

void Gui::releaseHidden()
{
    // Lets go of hidden widgets, which could otherwise go on blocking or receiving input. The
    // modal one is handled first because it may hold the active place as well.
    if (Current::modal != nullptr && !Current::modal->isVisible()) {
        if (Current::active == Current::modal)
            Current::active = nullptr;
        Current::modal = nullptr;
    }
    if (Current::active != nullptr && !Current::active->isVisible())
        Current::active = nullptr;
    if (GuiWidget* focus = Current::focus; focus != nullptr && !focus->isVisible()) {
        // The widget is told that it lost the focus before the pointer is cleared, so its own
        // state and the root's agree.
        focus->setFocus(false);
        Current::focus = nullptr;
    }
}

void Gui::prepare(const float& seconds)
{
    // Goes from root up to pickers after the cursor. The tooltips layer, 3, has no turn here.
    for (const unsigned index : {4u, 0u, 1u, 2u}) {
        if (GuiWidget* layerRoot = layer(index))
            layerRoot->prepare(seconds);
    }
    // Runs after the layers, whose prepare may have hidden or disabled the owner of the drag.
    cancelStaleDrag();
}

void Gui::cancelStaleDrag()
{
    // A drag whose owner was hidden or disabled, or whose release no drop
    // took, would block every other drag for good.
    GuiWidget* dragged = Current::drag;
    // A drag goes on only while its owner is enabled and visible and the left button is down;
    // losing one of the three ends it.
    if (dragged == nullptr || (dragged->isEnabled() && dragged->isVisible() && isLeftButtonDown()))
        return;
    if (dragged->hasDraggable())
        dragged->getDraggable()->cancel();
    // Checked again because cancel may already have cleared the pointer or changed it.
    if (Current::drag == dragged)
        Current::drag = nullptr;
}

void Gui::processEvents(const float& seconds)
{
    // The first call fetches the stored function and tests that it is set, the second one runs it.
    // The answer is taken once and holds for the whole batch of events.
    const bool gameWindow = gameWindowExists() && gameWindowExists()();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        GuiEvent& event = events_[i];
        // Who owns the pointer event is settled before a widget sees it, because handling it can
        // move or close the very window under the pointer.
        const PointerTaker taker = routePointer(event.getEvent());
        handleEvent(seconds, event, taker);
        // A click, wheel turn or held move this interface took reaches the
        // game screen in no half.
        if (taker == PointerTaker::Interface)
            event.setHandled(true);
        // The game gets what is left over: the event must be unhandled, a game window must exist
        // and a handler must be set. An empty std::function would throw if called.
        if (!event.isHandled() && gameWindow && gameEventHandler())
            gameEventHandler()(seconds, event.getEvent());
    }
    events_.clear();
}

void Gui::execute(const float& seconds)
{
    // Cursor first, then pickers, windows and root, the reverse of prepare for these three layers.
    for (const unsigned index : {4u, 2u, 1u, 0u}) {
        if (GuiWidget* layerRoot = layer(index))
            layerRoot->execute(seconds);
    }
    if (Current::tooltip != nullptr)
        Current::tooltip->leaveUnlessOwnerUnderPointer();
    ++executePasses_;
}

void Gui::draw(const float& seconds)
{
    for (const unsigned index : drawnLayers) {
        if (GuiWidget* layerRoot = layer(index))
            layerRoot->draw(seconds);
    }
    // The older interface's error popup (the lost connection's among them)
    // is drawn after every window of the newer interface. Drawn with the
    // older interface, under the newer windows, it lay hidden behind the
    // launcher or any open window: the player saw neither its message nor
    // its button and could not dismiss it.
    draw_windows_on_top(seconds);
    // The tooltip and then the cursor follow the popup, so both lie above it and the cursor covers
    // everything else.
    if (Current::tooltip != nullptr)
        Current::tooltip->drawCurrent(seconds);
    if (GuiWidget* cursor = layer(4))
        cursor->draw(seconds);
    GuiProfiler::reset();
}

void Gui::tick(const float& seconds)
{
    // The profiler ticks even without a root. The queue is drained here and not inside a layer's
    // walk, so a widget can ask for its own destruction from its handler and still return from it.
    GuiProfiler::tick(seconds);
    if (instance_ != nullptr)
        instance_->drainDestroyQueue();
}

bool Gui::hasGameWindow() { return gameWindowExists() && gameWindowExists()(); }

void Gui::setGameHandler(GameWindowExists exists, GameEventHandler handler)
{
    // Passing empty functions turns forwarding off, since both are tested before they are called.
    gameWindowExists() = std::move(exists);
    gameEventHandler() = std::move(handler);
}

// --- Destroy queue ----------------------------------------------------------------------------

bool Gui::destroyQueueAdd(GuiWidget* widget)
{
    // A null widget is refused: queued, it would be read by the drain's
    // log line and crash the client at the end of the frame.
    if (instance_ == nullptr || widget == nullptr)
        return false;
    std::vector<GuiWidget*>& queue = instance_->destroyQueue_;
    // A widget is queued once at most. A second entry could still be there after the first had
    // destroyed the widget. The caller learns of a duplicate by the false returned.
    if (std::find(queue.begin(), queue.end(), widget) != queue.end())
        return false;
    queue.push_back(widget);
    Trellum::debugOutputFormat("Gui::destroyQueue_ Add %s(\"%s\")\n", toString(widget->getType()).c_str(),
                               widget->getName().c_str());
    return true;
}

std::size_t Gui::destroyQueueSizeForTesting() { return instance_ != nullptr ? instance_->destroyQueue_.size() : 0; }

void Gui::drainDestroyQueue()
{
    if (destroyQueue_.empty())
        return;
    Trellum::debugOutputFormat("Gui::destroyQueue_ Found %u item(s)...\n",
                               static_cast<unsigned>(destroyQueue_.size()));
    // Always the first entry: a destruction also takes the entries of the
    // widgets that die with it off the queue.
    while (!destroyQueue_.empty()) {
        // Taken off the queue before it is destroyed, because forgetWidget edits the same vector
        // during a destruction.
        GuiWidget* widget = destroyQueue_.front();
        destroyQueue_.erase(destroyQueue_.begin());
        // Type and name are copied first; after removeChild the widget may no longer be read, and
        // the log line still needs them.
        const std::string type = toString(widget->getType());
        const std::string name = widget->getName();
        GuiWidget* parent = widget->getParent();
        // Without a parent that collects children, or when the parent refuses the removal, the
        // entry merely leaves the queue and is logged as dropped.
        const bool removed = parent != nullptr && parent->hasCollectable()
                             && parent->getCollectable()->removeChild(widget);
        if (removed)
            Trellum::debugOutputFormat("Gui::destroyQueue_ Destroyed %s(\"%s\")\n", type.c_str(), name.c_str());
        else
            Trellum::debugOutputFormat("Gui::destroyQueue_ Dropped %s(\"%s\")\n", type.c_str(), name.c_str());
    }
}

void Gui::forgetWidget(GuiWidget* widget)
{
    if (widget == nullptr)
        return;
    // Must be called while the widget and its features are still alive, since the tooltip test
    // below reads them.
    clearIfNamed(Current::active, widget);
    clearIfNamed(Current::drag, widget);
    clearIfNamed(Current::focus, widget);
    clearIfNamed(Current::hover, widget);
    clearIfNamed(Current::modal, widget);
    // The current tooltip is a feature and not a widget, so it is matched through its owner.
    if (Current::tooltip != nullptr && widget->hasTooltip() && Current::tooltip == widget->getTooltip())
        Current::tooltip = nullptr;
    forEachWindowPointer([widget](auto*& pointer) { clearIfNamed(pointer, widget); });
    // The static pointers above are cleared even when there is no root; only the queue needs one.
    if (instance_ != nullptr) {
        std::vector<GuiWidget*>& queue = instance_->destroyQueue_;
        queue.erase(std::remove(queue.begin(), queue.end(), widget), queue.end());
    }
}

// --- Services ---------------------------------------------------------------------------------

GuiWidget* Gui::layer(const unsigned& index) { return index < layers_.size() ? layers_[index] : nullptr; }

sf::RenderWindow* Gui::getWindow() { return instance_ != nullptr ? instance_->renderWindow_ : nullptr; }

sf::Vector2u Gui::hostSize()
{
    // The host's true size, without the minimum: for a host of 800 x 600 this gives 800 x 600
    // while the layers are laid out at 1024 x 704.
    return instance_ != nullptr && instance_->host_ != nullptr ? instance_->host_->getSize() : sf::Vector2u();
}

sf::Vector2i Gui::mousePosition()
{
    return instance_ != nullptr ? instance_->host_->getMousePosition() : sf::Vector2i();
}

sf::Vector2i Gui::handledPointer()
{
    // A stored position wins over the live pointer, which may have moved on since the event being
    // handled took place.
    if (instance_ != nullptr && instance_->handledPointer_.has_value())
        return *instance_->handledPointer_;
    return mousePosition();
}

bool Gui::isLeftButtonDown() { return instance_ != nullptr && instance_->host_->isLeftButtonDown(); }

bool Gui::isRightButtonDown() { return instance_ != nullptr && instance_->host_->isRightButtonDown(); }

void Gui::setSize(const int& width, const int& height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    // Covers layers 0 to 3; the cursor in slot 4 keeps its own size.
    for (unsigned index = 0; index < 4; ++index) {
        if (GuiWidget* layerRoot = layer(index))
            layerRoot->setSize(width, height);
    }
}

void Gui::forEach(GuiWidget* widget, const bool& recursive, std::function<void(GuiWidget*)> function)
{
    if (function)
        visitTree(widget, recursive, function);
}

GuiWidget* Gui::findWidget(GuiWidget* start, const std::string& name)
{
    // Searches depth first, the start widget included, and returns the first exact match, so among
    // equal names the earliest in child order wins. A null child ends its branch here.
    if (start == nullptr)
        return nullptr;
    if (start->getName() == name)
        return start;
    if (!start->hasCollectable() || start->getCollectable()->isEmpty())
        return nullptr;
    for (GuiWidget* child : start->getCollectable()->getChildren()) {
        if (GuiWidget* found = findWidget(child, name))
            return found;
    }
    return nullptr;
}

bool Gui::activeIntersects(GuiWidget* widget)
{
    const GuiWidget* active = Current::active;
    if (active == nullptr || widget == nullptr)
        return false;
    // Rectangles that merely touch do not intersect: one from x 0 with width 100 and one starting
    // at x 100 give false. The active widget tested against itself gives true if it has an area.
    const sf::IntRect own(widget->getX(true), widget->getY(true), widget->getWidth(), widget->getHeight());
    const sf::IntRect front(active->getX(true), active->getY(true), active->getWidth(), active->getHeight());
    return own.intersects(front);
}

void Gui::reshade(GuiWidget* widget, const bool& transparent, const unsigned char& alpha)
{
    if (widget == nullptr)
        return;
    // The walks below leave sliders out, so a slider inside a window keeps its background in both
    // modes.
    const auto isSlider = [](const GuiWidget* w) { return w->getType() == GuiType::WidgetSlider; };
    if (!transparent) {
        forEach(widget, true, [&](GuiWidget* w) {
            if (!w->hasColorizable() || isSlider(w))
                return;
            // Labels in a list box are passed over in this branch, which leaves their background
            // as it finds it.
            if (w->getType() == GuiType::WidgetLabel && w->getParent() != nullptr
                && w->getParent()->getType() == GuiType::WidgetListBox)
                return;
            w->getColorizable()->setBackground(theme.background);
            w->getColorizable()->setBackgroundUseTheme(true);
        });
        // Done apart from the walk, which passes over the start widget when that is a slider or a
        // list box label.
        if (widget->hasColorizable()) {
            widget->getColorizable()->setBackground(theme.background);
            widget->getColorizable()->setBackgroundUseTheme(true);
        }
        return;
    }
    // Makes the backgrounds fully clear, so that only the start widget's tint shows and the alpha
    // does not add up through nested widgets.
    forEach(widget, true, [&](GuiWidget* w) {
        // A picker's pop-up hangs under the pickers layer, which is never
        // reshaded: it keeps its colours.
        if (!w->hasColorizable() || isSlider(w))
            return;
        w->getColorizable()->setBackground(sf::Color(0, 0, 0, 0));
        w->getColorizable()->setBackgroundUseTheme(false);
    });
    // Must come after the walk, which also cleared the start widget. With an alpha of 128 the
    // window gets the theme's background at about half strength.
    if (widget->hasColorizable()) {
        sf::Color colour = theme.background;
        colour.a = alpha;
        widget->getColorizable()->setBackground(colour);
        widget->getColorizable()->setBackgroundUseTheme(false);
    }
}

void Gui::reshadeAll()
{
    // The object measures until it goes out of scope, so it needs a name; an unnamed temporary
    // would end on this line.
    const Log::Profiler block("Gui Reshade");
    const bool transparent = Settings::gui::reshade.get();
    // Keeps the low eight bits: 255 stays 255, while 256 becomes 0 and 300 becomes 44.
    const auto alpha = static_cast<unsigned char>(Settings::gui::reshadeAlpha.get() & 0xFFu);
    for (const unsigned index : {0u, 1u}) {
        GuiWidget* layerRoot = layer(index);
        if (layerRoot == nullptr || !layerRoot->hasCollectable())
            continue;
        const std::vector<GuiWidget*>& children = layerRoot->getCollectable()->getChildren();
        // Each direct child is reshaded as a start widget of its own, so every window gets its own
        // tint. The layer itself is left out.
        for (std::size_t i = 0; i < children.size(); ++i)
            reshade(children[i], transparent, alpha);
    }
}

namespace {
// While these are empty, the clipboard calls go to the platform's clipboard.
std::function<void(const std::string&)> clipboardSet;
std::function<std::string()> clipboardGet;
} // namespace

void Gui::setClipboardSeamForTesting(std::function<void(const std::string&)> set, std::function<std::string()> get)
{
    clipboardSet = std::move(set);
    clipboardGet = std::move(get);
}

void Gui::setClipboard(const std::string& text)
{
    if (clipboardSet)
        clipboardSet(text);
    else
        setClipboardText(text);
    // logDebug tests the level too; testing it here saves joining the strings when nothing would
    // be logged.
    if (isDebugLogging())
        logDebug("Clipboard set: " + text + "\n");
}

std::string Gui::getClipboard() { return clipboardGet ? clipboardGet() : getClipboardText(); }

void Gui::error(const std::string& message, const bool& retry, const std::string& sourceFile, const int& line)
{
    if (message.empty())
        return;
    // The place is passed as file and line joined by a colon, such as gui.cpp:42.
    fatalError(message, sourceFile + ":" + std::to_string(line), retry);
}

GuiWindowDialog* Gui::showDialog(const std::string& text, const std::string& title, DialogType type,
                                 DialogButtons buttons, GuiWidget* owner, const float& timeout,
                                 const bool& separate)
{
    if (!separate) {
        // The shared dialog is one window, so a further call opens the same one again. The result
        // is null while no root has created it.
        if (Dialog != nullptr)
            Dialog->open(text, title, type, buttons, owner, timeout);
        return Dialog;
    }
    // The random part keeps the names of several separate dialogs apart, for findWidget among
    // others.
    const std::string name = "dialog_" + Trellum::randomString(16, "abcdefghijklm0123456789nopqrstuvwxyz", 0);
    auto* dialog = create<GuiWindowDialog>(name, title);
    dialog->build();
    // Such a dialog goes away when it is closed and no window pointer of the root tracks it, so a
    // caller must not keep the returned pointer beyond that.
    dialog->setDestroyOnClose(true);
    dialog->open(text, title, type, buttons, owner, timeout);
    return dialog;
}

bool Gui::isDebugLogging()
{
    const Trellum::Logger* logger = Log::guiLogger();
    // A higher level means more detail, so Debug and anything beyond it count as on. Without a
    // logger the answer is false.
    return logger != nullptr && logger->getMaxLevel() >= Trellum::Logger::Debug;
}

void Gui::logDebug(const std::string& text)
{
    if (isDebugLogging())
        Log::guiLogger()->debug(text);
}

// False before the windows exist and after a shutdown, because clearPointers nulls the pointer;
// callers need not check for a root.
bool frameRateDisplay() { return Gui::FPS != nullptr && Gui::FPS->isVisible(); }

} // namespace CVAClient
