#pragma once
// Stand-in for the game tick and the frame until the world drawing builds
// them: the tick drains the incoming segments while connected, keeps the
// logon alive while the server boots, takes the connect request and draws a
// frame; the frame shows the loading screen (the splash and the status text).
// Also here until their owners exist: the game screen's window-event handler,
// the display-mode change, the global clock and the tile tables' reset.
//
// Main thread only.

#include <SFML/System/Clock.hpp>

#include <cstdint>

namespace sf {
class Event;
}

// One game tick: at its end a client state of 3 (connection start) becomes 4.
void updateGame(double elapsedSeconds);
// Draws one frame of the game screen and shows it; nothing without a window.
void updateFrame(double elapsedSeconds);

// The game screen's handling of a window event no interface window took. A
// close request acts as the quit window's Quit does: client state 5 and the
// exit request.
void WindowProc(sf::Event& event, double elapsedSeconds);

// Applies a changed display setting.
void select_video_mode();

// The slow animation counter, 1 .. 8.
inline std::int32_t slow_animation_counter = 1;

// The one clock the frame rate is measured on, with the times of the
// previous and the current pass in seconds.
inline sf::Clock globalClock;
inline double globalClockPrevious = 0.0;
inline double globalClockCurrent = 0.0;

// Empties the world's tile tables and tile set ranges.
void clearTileTables();
