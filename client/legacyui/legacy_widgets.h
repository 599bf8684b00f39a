#pragma once
// The older interface's widgets as the rest of the client finds them: a
// registry of named widgets with their visible and enabled flags, the window
// manager's open and close, and the batch progress dialog. The widgets'
// drawing and input grow here; until then the dialog records what it shows.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CVClient {

class GuiWidget {
public:
    explicit GuiWidget(std::string name);
    virtual ~GuiWidget();
    GuiWidget(const GuiWidget&) = delete;
    GuiWidget& operator=(const GuiWidget&) = delete;

    const std::string& getName() const { return name_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    std::string name_;
    bool visible_ = true;
    bool enabled_ = true;
};

class GuiWidgetButton : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
};
class GuiWidgetContainerAnimate : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
};
class GuiWidgetImageWatch : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
};
class GuiWidgetText : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
};
class GuiWidgetProgressBar : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
};

// A window: an id for the window manager and a centring flag.
class GuiWindow : public GuiWidget {
public:
    GuiWindow(std::string name, std::int32_t id) : GuiWidget(std::move(name)), id_(id) {}
    std::int32_t getId() const { return id_; }
    bool centred = false;
    // Centres the window on the screen.
    void center() { ++centreCount; }
    int centreCount = 0;

private:
    std::int32_t id_;
};

class GuiWindowGroup : public GuiWindow {
public:
    using GuiWindow::GuiWindow;
};

// The dialog that shows a batch of work: a progress text with a value out of
// its progress total, and an item text with an item number out of its item
// total.
class GuiWindowProgressBatch : public GuiWindow {
public:
    using GuiWindow::GuiWindow;

    void setProgress(const std::string& text, std::int64_t value);
    void setBatchProgress(const std::string& text, std::int32_t item);

    std::int64_t progressTotal = 0;
    std::int32_t itemTotal = 0;
    // What the dialog has shown, in order.
    std::vector<std::string> progressTexts;
    std::vector<std::string> itemTexts;
};

// The registry: every widget is found by its name while it lives (the newest
// of a name wins).
GuiWidget* find_widget_by_name(const std::string& name);

template <typename T>
T* find_widget(const std::string& name)
{
    return dynamic_cast<T*>(find_widget_by_name(name));
}

class GuiWindowManager {
public:
    static void open(GuiWindow* window);
    static void close(GuiWindow* window);
    static bool isOpen(std::int32_t id);
};

} // namespace CVClient
