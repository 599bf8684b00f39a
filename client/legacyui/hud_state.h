#pragma once
// The in-game HUD as the game tick and the frame reach it, kept here until
// the HUD and its widgets are built: its values, the few widgets found by
// name ("cargobar", "cargotext", "radar", "PopupWindow", "client_buf",
// "scan_gui"), the in-game dialog mode and the HUD's per-frame steps. Each
// step does the least the frame relies on; the drawing steps draw nothing.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ShipBuf;

namespace CVClient {

// The progress bar of the cargo gauge.
struct HudProgressBar {
    std::int32_t maximum = 0;
    sf::Color colour;
    std::string tooltip;
    std::int32_t x = 0;
    std::int32_t width = 0;
};

// A one-line text widget.
struct HudText {
    std::string text;
    sf::Color colour;
    std::int32_t x = 0;
};

// The radar window's view values.
struct HudRadarWindow {
    std::int32_t range = 0;
    std::int32_t zoom = 0;
};

// The network-error popup.
struct HudPopupWindow {
    std::string codeText;
    std::string message;
    bool open = false;
};

// A buff panel: one icon per buff, each with its own remaining time.
struct HudBuffPanel {
    std::vector<std::int32_t> iconTimes;
    // Rebuilds one icon per buff of the list.
    void setBuffs(const ShipBuf* list);
};

// The widgets found by name; a name not registered finds null.
template <typename T>
std::map<std::string, T*>& hudWidgets()
{
    static std::map<std::string, T*> widgets;
    return widgets;
}

template <typename T>
T* find_widget(const std::string& name)
{
    const auto& widgets = hudWidgets<T>();
    const auto found = widgets.find(name);
    return found == widgets.end() ? nullptr : found->second;
}

} // namespace CVClient

namespace Hud {
// Set when a HUD element took the mouse in this frame.
inline std::int32_t mouseTaken = 0;
// The mouse-button state (1 held), the game-cursor switch (1 draws the game
// cursor) and the cursor state.
inline std::int32_t mouseButtonState = 0;
inline std::int32_t gameCursor = 0;
inline std::int32_t cursorState = 0;
// The player's steering offsets (turn and speed), stepped back to 0 by the tick.
inline std::int32_t steerTurn = 0;
inline std::int32_t steerSpeed = 0;
// The radar: switch (positive = on), range, zoom and the HUD's side width.
inline std::int32_t radarSwitch = 0;
inline std::int32_t radarRange = 0;
inline std::int32_t radarZoom = 0;
inline std::int32_t sideWidth = 0;
// The id of the ship the scan window shows (0 none).
inline std::int32_t scanShipId = 0;
// Whether the older interface (its widget registry) exists.
inline bool olderInterface = false;
// The load-share text of the cargo tooltip.
inline std::function<std::string(std::int32_t load, std::int32_t capacity)> loadShareText;

// Every HUD step below reports its name here when set (tests).
inline std::function<void(const char*)> trace;
} // namespace Hud

// Which immediate-mode dialog of the game screen is up (0 none, 1 the quit
// dialog, 23 the help screen, 24 the galaxy map).
inline std::int32_t dialogMode = 0;

// The HUD's mouse handling, once per frame while the window has the focus.
void hud_on_button();
// Turning and speed from the input actions.
void steer_with_keys(float seconds);
// The captain panel and the captain buttons: PvP at x, reset and hardcore
// beside it when shown.
void draw_captain_panel();
void draw_captain_buttons(std::int32_t x, bool groupButtons);
// The quit dialog, the galaxy map window and the area map overlay.
void draw_quit_dialog();
void draw_galaxy_map();
void drawAreaMap();
// The older interface's root container, window manager and cursor draws,
// in that order.
void draw_older_interface(float seconds);
