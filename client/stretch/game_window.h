#pragma once
// The game window: its creation at start-up, its re-creation after the
// player resized it, the switch between windowed and full-screen mode with
// fallbacks through the display's modes, the view window of tiles around the
// player, the drawing-speed class, screenshots and the world's teardown.
//
// The window's size values live in GameScreen. They are the drawing size of
// the game screen, kept apart from the configured size the newer interface
// lays out by (CVAClient::screenWidth/screenHeight), which the configuration
// sets.
//
// Main thread only.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace GameScreen {

// The current drawing size.
inline int screenWidth = 1024;
inline int screenHeight = 704;
// The windowed size, kept while the window is full screen; also the size
// asked for at start.
inline int savedWidth = 1024;
inline int savedHeight = 704;
// The area the world drawing and the particle engine cover: a 64-pixel
// margin on every side.
inline int paddedWidth = 1024 + 128;
inline int paddedHeight = 704 + 128;

inline bool fullscreen = false;
// Set by every re-creation and mode change; the connection loop reads and
// clears it to lay the interfaces out again.
inline bool windowChanged = false;
// The drawing-speed class 0 .. 3 (rate_system_speed).
inline int systemSpeed = 1;

// The frame driver's sum of frame durations (ms) and their count, while a
// player exists.
inline std::uint64_t frameTimeSum = 0;
inline std::uint64_t frameTimeCount = 0;

// The view window around the player (update_view_window).
inline int viewTilesX = 0;
inline int viewTilesY = 0;
inline int viewLeft = 0;
inline int viewRight = 0;
inline int viewTop = 0;
inline int viewBottom = 0;
inline int localX = 0;
inline int localY = 0;
inline int localLeft = 0;
inline int localRight = 0;
inline int localTop = 0;
inline int localBottom = 0;
inline int areaX = 0;
inline int areaY = 0;
inline int playerScreenX = 0;
inline int playerScreenY = 0;
inline int playerAreaHeight = 0;
// The vertical offset of the sliding bottom panel.
inline int panelOffset = 0;

} // namespace GameScreen

// The window's title.
inline constexpr const char* gameWindowTitle = "Corvessa Beta 0.5";

// Creates the window at start-up from the video settings; true when a window
// exists. A configured size that does not fit a signed 32-bit size fails.
bool create_game_window();
// Post-processing set-up, scene and effect textures at w x h.
void create_render_textures(int width, int height);
// Re-creates the window after the player changed its size: at least
// 1024 x 704, each side even.
void recreate_window();
// Switches between windowed and full-screen mode.
void toggle_fullscreen();
// Recomputes the view window from the screen size and the player's tile.
void update_view_window();
// Sets systemSpeed from the frame-time statistics.
void rate_system_speed();
// Saves the window's picture as "Screenshot_<UTC stamp>.png" in the data
// folder's "Screenshots" folder and returns the file name; a name already
// taken gets "_2", "_3" ... before ".png". "" on any failure.
std::string takeScreenshot();
// The clock of screenshot names (tests inject one; empty: the system clock).
void setScreenshotClockForTesting(std::function<std::time_t()> clock);
// Releases the world's global objects, the older interface's widget registry
// and the render objects, at exit and before the interface tests.
void free_world_lists();
// Closes and deletes the window and its render textures at exit.
void destroyGameWindow();
