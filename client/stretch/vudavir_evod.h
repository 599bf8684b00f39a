#pragma once
// Program main and the connection loop.
//
// Program main records the command line, installs the crash handler, runs
// the environment step, refuses a second client and brings the client up in
// a fixed order, each step logged on the Client channel and shown on the
// loading screen. Then the connection loop runs one frame per pass (window
// events into the newer interface, display changes, one game tick, frame
// timing) until the player disconnects, reconnects, quits or closes the
// window; after a disconnect or reconnect it resets the connection and
// starts over. The client leaves through the exit routine.
//
// Main thread only.

#include "client/asset/loading_screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class Clock;
}

// --- Process-wide state (main thread) -----------------------------------------

// Where the client stands: 2 starting, 3 connection start, 4 running (the
// first game tick turns 3 into 4), 5 quitting; every loop ends when it sees 5.
inline std::int32_t clientState = 2;

// Requests the connection loop acts on after its pass.
inline bool disconnectRequested = false;
inline bool reconnectRequested = false;
// The player asked for the launcher itself (the error popup's Launcher):
// its window shows even when it would be skipped. The launcher clears it.
inline bool launcherWindowRequested = false;
// A display setting changed, and the HUD must follow a re-created window.
inline bool videoModeChangeRequested = false;
inline bool hudResetRequested = false;

// 1 / the time between the last two passes on the global clock, and the time
// the last pass took, in seconds.
inline float framesPerSecond = 0.0f;
inline float deltaTime = 0.0f;

// Set while the loading screen shows (start-up and each connection attempt);
// entering an area clears it.
inline std::int32_t splash_screen = 1;

// --- Logon fields ---------------------------------------------------------------
// The user name is logonUserName of client/world/parsefile.h.

// The game server's address ("Local" and its like mean this machine).
extern std::string logonServerAddress;
extern std::int32_t logonPort;
// The numeric field of the logon text.
extern std::int32_t logonNumber;
extern std::string logonPassword;

// Stores the logon fields for the next logon. An empty user name is the fatal
// error "user is empty", an empty password "Password is empty" (both with
// retry); the fields then keep their values. An address or user name over 16
// and a password over 20 characters are cut to that length, with a Warning
// that names the field.
void setLogonCredentials(std::int32_t logonValue, std::int32_t port, const std::string& address,
                         const std::string& password, const std::string& user);

// --- Program main ---------------------------------------------------------------------

// The calls up from the lower libraries into this one, installed first of
// all by program main: the fatal-error handler, the loading screen's drawing
// and the render images' painters, the sounds' listener position and hull
// count, and the Discord activity's view of the world and the watcher.
void installClientHooks();

// What program main does between its logon defaults and the game window:
// the game variables, the field buffers and the core's start values.
void prepareGameState();

// The start-up's audio volumes: the music volume and the sound volume from
// the settings, the music's clamped to 0..100.
void applyAudioVolumes();

// The client's entry point; the normal end leaves through the exit routine.
int programMain(int argc, char** argv);

// Sets the loading screen's text and draws one frame of 1/60 s.
void showLoadingStatus(const std::string& text);

// The environment lines: "Environment info..." and each message of the
// environment step in the game text log and the log, each message followed
// by one game tick.
void showEnvironmentInfo(const std::vector<std::string>& messages);

// Starts the socket library: up to 10 attempts; "Winsock failed <n> times!"
// when any failed, the fatal error "Winsock creation failed!" (with retry)
// when all did.
void startSockets();

// --- Connection loop -------------------------------------------------------------------

// Runs connections until the window is closed or the client state is 5.
void runConnectionLoop();
// One pass's event routing: the newer interface's frame start, every pending
// window event into its queue, its event processing, the Discord update, and
// the exit routine while no exit is pending.
void routeWindowEvents(float seconds);
// The same routing for the loops of modal dialogs; a quit (client state 5)
// shuts the client down from inside.
void pumpModalEvents(float seconds);
// A resting loop's wait before a pass: returns at once while a frame is due
// (an event is pending, something asked for a frame, a worker runs or has just
// ended), else when a window event arrives, an asked-for moment comes, or
// 100 ms passed. The event stays queued for the next pass's routing, which
// asks for a frame for it.
void restUntilChange();
// What a resting loop's pass does instead of the game tick while no frame is
// due: the audio manager's update.
void restingPass();
// Shows or hides the in-game HUD panel.
void setHudPanelVisible(bool visible);
// Whether the HUD's bottom panel exists and is shown.
bool isHudPanelVisible();
// framesPerSecond from the global clock, deltaTime from the pass clock.
void update_frame_rate(const sf::Clock& passClock);
// In the world, running, and neither the launcher nor the start-up route runs.
bool isInGame();
// Registers the player ship's values with the debug watcher.
void watchPlayerShip();
// Empties the group tables.
void clearGroupTables();
