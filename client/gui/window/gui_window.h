#pragma once
// The base of every window of the newer interface: a widget under the
// "windows" layer root with a frame, a background and a 17-pixel title
// strip holding the close and help buttons (always its first two children,
// hidden until a window shows them). It is dragged by the 16-pixel title
// strip, centres itself 32 pixels further right for each other visible
// window of its type, may remember its position in the settings group
// "window" (as percentages of the interface size), and keeps itself inside
// the screen. Only the active or modal window acts on clicks and keys.
//
// Windows are created hidden, disabled and 0 x 0 by the root; build runs
// once (the built flag). Main thread only.

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <string>

namespace sf {
class RenderTarget;
}

namespace CVAClient {

class GuiWidgetButton;
class GuiWindowDialog;

class GuiWindow : public GuiWidget {
public:
    // The strip at the top that a title reserves, and the part of it that
    // drags the window.
    static constexpr std::int32_t titleHeight = 17;
    static constexpr std::int32_t dragStripHeight = 16;
    // The height of the text buttons along a window's bottom.
    static constexpr std::int32_t buttonHeight = 16;

    explicit GuiWindow(const std::string& name);
    // Saves the position when it is remembered.
    ~GuiWindow() override;

    // --- Widget operations
    // Ends modality (or activity) held by this window, hides and disables
    // it, and saves its position when remembered.
    void hide() override;
    // Centred in the layer root, +32 x for every other visible window of the
    // same type directly under the windows layer.
    void center() override;
    // A toggle: nothing while any window is modal; a window visible through
    // its chain is hidden; otherwise it is placed (updatePosition), enabled,
    // shown and, with activate-on-show, made active; a window of the windows
    // layer shown while the client is not in the game and the launcher or
    // the account window shows is made active too, in front of it.
    void show() override;
    std::int32_t getHeight() const override { return height_; }
    std::int32_t getWidth() const override { return width_; }
    // A framed listing of the window's children.
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    void prepare(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;
    // Makes the window's widgets; nothing in the base class.
    virtual void build();
    // Unless any window is modal: centred (the remembered position is not
    // used), shown, and Current::active and Current::modal.
    virtual void showModal();

    // --- Title and size
    // A non-empty title reserves the title strip (top padding 17); an empty
    // one frees it.
    void setTitle(const std::string& title);
    void setTitleFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getTitle() const;
    // With a width, the drag strip follows it and is switched on; then
    // centred when asked, and the title buttons aligned.
    void resize(const std::int32_t& width, const std::int32_t& height, const bool& centre);
    void resizeWidth(const std::int32_t& width, const bool& centre);
    // Leaves the drag strip alone.
    void resizeHeight(const std::int32_t& height, const bool& centre);
    void setCloseButtonVisible(const bool& visible);
    void setHelpButtonVisible(const bool& visible);
    // Close at (width - 14, -15); help 15 left of it while it shows, else
    // in its place.
    void alignTitleButtons();
    GuiWidgetButton* getCloseButton() const { return closeButton_; }
    GuiWidgetButton* getHelpButton() const { return helpButton_; }

    // --- Showing and activity
    // The toggle, and when that showed the window it becomes the active
    // window, drawn in front in the active style, unless a window is modal.
    // The start windows' own About and Options take this road
    // (GuiCallbacks::showOverStartWindow); every other show is the window's
    // own.
    void showInFront();
    // hide, then the destroy queue with destroy-on-close.
    void close();
    // Nothing while any window is modal. False clears Current::active only
    // when it is this window.
    void setActive(const bool& active);
    bool isModal() const { return Current::modal == this; }
    static bool isActiveOrModal(const GuiWidget* widget);

    // --- Position
    // center, align, restorePosition, keepInsideScreen.
    void updatePosition();
    // Switches the memory on with the two default percentages.
    void rememberPosition(const bool& on, const float& defaultX, const float& defaultY);
    void savePosition();
    void restorePosition();
    void resetPosition();
    // A window at least as large as the screen goes to (0, 0); otherwise one
    // edge sticking out alone is pulled back in.
    void keepInsideScreen();
    sf::Vector2f getPositionPercent() const;

    // --- Flags
    bool getActivateOnShow() const { return activateOnShow_; }
    void setActivateOnShow(const bool& value) { activateOnShow_ = value; }
    bool getShowDragArea() const { return showDragArea_; }
    void setShowDragArea(const bool& value) { showDragArea_ = value; }
    bool getDestroyOnClose() const { return destroyOnClose_; }
    void setDestroyOnClose(const bool& value) { destroyOnClose_ = value; }
    bool isBuilt() const { return built_; }
    // Setting it also places the window; the first true is told to the call
    // recorder as "build".
    void setBuilt(const bool& value);

    // Test seam: told of each window's first build and of the calls that
    // shell windows note ("setBarIndex(1)", "loadConfiguration"...). An
    // empty function removes it.
    using CallRecorder = std::function<void(const GuiWindow*, const std::string&)>;
    static void setCallRecorderForTesting(CallRecorder recorder);
    static void recordCall(const GuiWindow* window, const std::string& call);
    bool isRememberPosition() const { return rememberPosition_; }
    bool isTitleCentred() const { return titleCentred_; }
    // The title then starts 4 pixels from the left edge.
    void disableTitleCentred() { titleCentred_ = false; }

    // --- Widgets of the window
    // A new T under the parent (the window when null), counted.
    template <typename T>
    T* create(const std::string& name, GuiWidget* parent = nullptr)
    {
        T* widget = new T(name, parent != nullptr ? parent : this);
        Gui::countCreated(widget);
        return widget;
    }

    // The title buttons' click callbacks.
    static void onCloseButton(GuiWidgetButton* button, GuiEvent& event);
    static void onHelpButton(GuiWidgetButton* button, GuiEvent& event);
    // --- Conventions of the windows built on this class
    using ButtonAction = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    // A button handler's body: the focus leaves the button, then the action
    // runs, or the warning "Button not assigned!" shows when it is empty.
    static void runButtonActionForTesting(GuiWidgetButton* button, GuiEvent& event, const ButtonAction& action);
    // Whether the key was released for this window in this frame while the
    // keyboard is not yet marked processed.
    bool shortcutReleased(const int& key) const;
    // Marks the keyboard processed, forgetting the window's recorded key.
    void markShortcutHandled();
    // A validation error owned by this window: "Error", type Error, OK.
    GuiWindowDialog* showError(const std::string& text);

    // The painters of the two 12 x 12 title-button pictures: cleared to
    // transparent, then white one-pixel lines (a cross, a question mark).
    static void paintTitleCloseButton(sf::RenderTarget& target);
    static void paintTitleHelpButton(sf::RenderTarget& target);
    // Hands the two painters to the asset loader, which paints the pictures
    // when it loads the assets; without them the title buttons show nothing.
    static void installPainters();

protected:
    // The build of a window whose widgets are not made yet: marks it built
    // once.
    void buildShell()
    {
        if (!built_)
            setBuilt(true);
    }

    GuiWidgetButton* closeButton_ = nullptr;
    GuiWidgetButton* helpButton_ = nullptr;
    bool activateOnShow_ = false;
    bool showDragArea_ = false;
    bool destroyOnClose_ = false;
    bool built_ = false;
    bool rememberPosition_ = false;
    bool titleCentred_ = true;
};

} // namespace CVAClient
