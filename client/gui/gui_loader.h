#pragma once
// The loader of the newer interface: turns the bare windows the root made
// into working ones. Load brings up the root, the colour themes, the
// profiler switch and the value watcher, then builds every window once, in
// the alphabetical order of the window classes, and installs their
// callbacks, writing a progress line on the loading screen before each step.
// Reload re-sizes the layers and re-places the windows, and makes the next
// Load a no-op. Unload destroys the root with every window.
//
// Every step runs in its own profiling block ("GuiLoader LoadGuiWindowMap"),
// which logs the step's time when it ends. The loader keeps no state but the
// reload-pending flag. Main thread only.

#include <functional>
#include <string>

namespace CVAClient {

class GuiWindowOptions;

class GuiLoader {
public:
    // Once at start-up, first thing of the HUD's build; true when every step
    // succeeded. With a reload pending it only clears the flag.
    static bool Load();
    // After a window resize and before each new connection; true.
    static bool Reload();
    // At exit; true. A second call finds nothing to destroy.
    static bool Unload();
    static bool UnloadGui();
    static bool isReloadPending() { return reloadPending_; }

    // While the loading screen shows: the text (when not empty) becomes its
    // status line, then the splash, the title, the status and the version
    // are drawn and one frame presented. Nothing otherwise.
    static void showLoadingText(const std::string& text);

    // Test seam: told of every Reload. An empty function removes it.
    static void setReloadRecorderForTesting(std::function<void()> recorder);

    // The options window's video-change callback: applies video.mode to the
    // game window. "Borderless" sizes the window to the configured
    // resolution and re-creates it; "Fullscreen" asks the connection loop to
    // switch to full screen and opens a ten-second confirmation whose Cancel
    // and time-out revert to a window; anything else sizes the window and
    // re-creates it, except for a window during the start-up route. Every
    // path clears the full-screen flag first or last. A new confirmation
    // closes an older one that is still open, without its callbacks.
    static void applyDisplayMode(GuiWindowOptions* window);
    // Back to "Windowed" at the remembered windowed size, with the window
    // sized, re-created (during the start-up route only when it is full
    // screen) and the full-screen flag cleared; a switch still pending is
    // dropped.
    static void revertToWindowed();

private:
    // The last step of Load, after every window's: the colours of every
    // widget follow the theme again, and the launcher shows while it runs.
    // Without a profiling block or a loading text; true.
    static bool LoadGuiDone();

    static inline bool reloadPending_ = false;
};

} // namespace CVAClient
