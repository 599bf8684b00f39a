#pragma once
// The base of every window of the newer interface: a widget under the
// "windows" layer root, hidden, disabled and unbuilt until the loader builds
// it and something shows it. The active window is Current::active, a window
// shown modally Current::modal.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWindow : public GuiWidget {
public:
    explicit GuiWindow(const std::string& name);
    ~GuiWindow() override;

    // Creates the window's widgets; called once.
    virtual void build();
    // Places the window: centred.
    virtual void updatePosition();

    // A toggle: nothing while a modal window is open; hides an enabled
    // window; otherwise places and shows it, and makes it active when its
    // activate-on-show flag is set.
    void show() override;
    // Unless a modal window is open: centres and shows the window as
    // Current::modal and Current::active.
    void showModal();
    // Clears Current::modal and Current::active where they name the window,
    // hides and disables it.
    void hide() override;
    // Centred in the parent, 32 pixels further right for every other visible
    // window of the same type.
    void center() override;
    // true: Current::active unless a modal window is open; false: clears
    // Current::active when it is this window.
    void setActive(const bool& active);
    static bool isActiveOrModal(const GuiWidget* window);

    bool isBuilt() const { return built_; }
    void setTitle(const std::string& title) { title_ = title; }
    std::string getTitle() const { return title_; }
    bool getDestroyOnClose() const { return destroyOnClose_; }
    void setDestroyOnClose(const bool& value) { destroyOnClose_ = value; }
    bool getActivateOnShow() const { return activateOnShow_; }
    void setActivateOnShow(const bool& value) { activateOnShow_ = value; }

protected:
    bool built_ = false;
    std::string title_;
    bool destroyOnClose_ = false;
    bool activateOnShow_ = false;
};

} // namespace CVAClient
