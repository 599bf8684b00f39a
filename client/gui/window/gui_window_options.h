#pragma once
// The options window, hidden and unbuilt when created. Its widgets and
// behaviour grow here.
//
// The video-change callback is the window's link to the display-mode
// switch: the loader installs it right after the build, and the window calls
// it through notifyVideoChange when the display settings are to take effect.

#include "client/gui/window/gui_window.h"

#include <functional>

namespace CVAClient {

class GuiWindowOptions : public GuiWindow {
public:
    using VideoChangeCallback = std::function<void(GuiWindowOptions*)>;

    explicit GuiWindowOptions(const std::string& name) : GuiWindow(name)
    {
        type_ = GuiType::WindowOptions;
    }
    ~GuiWindowOptions() override { onVideoChange_ = nullptr; }

    void build() override { buildShell(); }

    // Calls the video-change callback with this window; without one the
    // shared message dialog warns "Video change callback not assigned!".
    void notifyVideoChange();

    // Class-wide on the interface's one options window (Gui::Options):
    // without the window the setter does nothing and the getter gives an
    // empty callback.
    static void setOnVideoChange(VideoChangeCallback callback);
    static VideoChangeCallback getOnVideoChange();

private:
    VideoChangeCallback onVideoChange_;
};

} // namespace CVAClient
