#pragma once
// The game screen's pieces around the tick that program main and the
// connection loop call: the window-event handler for events no interface
// window took, the display-mode change, the global clock
// of the frame rate, the animation counters and the reset of the tile
// tables.
//
// Main thread only.

#include <SFML/System/Clock.hpp>

#include <cstdint>

namespace sf {
class Event;
}

// The game screen's handling of a window event. Until the quit window
// exists, a close request acts as its Quit does: client state 5 and the exit
// request.
void WindowProc(sf::Event& event, float seconds);

// Applies a changed display setting.
void select_video_mode();

// The world drawing's two animation counters, 1 .. 8 each: the animation
// counter steps with every tile-animation step of the tick (8 wraps to 1),
// the slow one steps whenever the animation counter becomes 1 or 5.
inline std::int32_t animation_counter = 1;
inline std::int32_t slow_animation_counter = 1;
// One step of both counters; a counter outside 1 .. 8 starts again at 1.
void advance_animation_counters();

// The one clock the frame rate is measured on, with the times of the
// previous and the current pass in seconds.
inline const sf::Clock globalClock;
inline double globalClockPrevious = 0.0;
inline double globalClockCurrent = 0.0;

// Empties the world's tile tables and tile set ranges.
void clearTileTables();
