#pragma once
// The older interface's windows and their manager, as far as the rest of the
// client uses them yet: a window has an id and a centring flag and is opened
// and closed through the window manager, the registry's child. Their frames,
// drawing and input grow here.

#include "client/legacyui/gui_widget_container.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CVClient {

class GuiWindow : public GuiWidgetContainer {
public:
    explicit GuiWindow(std::int32_t windowId);

    // Centres the window on the game screen.
    void center();

    std::int32_t id = 0;
    // Centre the window whenever it opens.
    bool centred = false;
};

class GuiWindowManager : public GuiWidgetContainer {
public:
    GuiWindowManager();

    void open(GuiWindow* window);
    void close(GuiWindow* window);
    bool isOpen(std::int32_t windowId) const;

private:
    std::vector<std::int32_t> openIds_;
};

// The dialog of a batch of work: a progress text with a value out of its
// progress total, and an item text with an item number out of its item
// total. Until it draws, it keeps what it was told.
class GuiWindowProgressBatch : public GuiWindow {
public:
    explicit GuiWindowProgressBatch(std::int32_t windowId);

    void setProgress(const std::string& text, std::int64_t value);
    void setBatchProgress(const std::string& text, std::int32_t item);

    std::int64_t progressTotal = 0;
    std::int32_t itemTotal = 0;
    // What the dialog has shown, in order.
    std::vector<std::string> progressTexts;
    std::vector<std::string> itemTexts;
};

} // namespace CVClient
