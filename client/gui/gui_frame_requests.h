#pragma once
// Which passes of a resting loop draw a frame. The launcher (and every window
// over it) rests while nothing on the screen changes: it draws when a window
// event came, when something asked for a frame, or when an animation's next
// step is due, and otherwise waits. Animated widgets ask for the frames they
// need while they show: for the next pass (each frame while they move), or
// for a moment ahead (a caret's next blink). Loops that do not rest draw every
// pass and the requests cost nothing.
//
// A request is answered by a frame that is drawn, not by a pass: the game
// tick draws only in the passes its system speed allows, so a resting loop
// runs passes while a frame is due and the tick's frame takes the requests.
// A frame drawn because something asked is followed by one more, so that a
// change that shows a frame late (a window destroyed after its frame, a
// hover that settles in the next pass) still reaches the screen.
//
// Main thread only.

#include <chrono>

namespace CVAClient::FrameRequests {

using Clock = std::chrono::steady_clock;

// Something visible changed: the next pass draws.
void request();
// An animation's next step is due after `seconds` (from now). The earliest
// time asked for brings a frame, and every animation asks again for its own
// next step whenever it is drawn.
void requestIn(double seconds);
void requestAt(Clock::time_point when);

// A frame drawn at `now` takes every request made before it, timed ones too
// (the animations it draws ask again); those made while it draws are for the
// next one. Returns whether a frame was due.
bool takeFrame(Clock::time_point now = Clock::now());
// Whether a frame is due at `now`, without taking anything.
bool frameDue(Clock::time_point now = Clock::now());
// The moment the next frame is asked for: now while one is due, else the
// earliest requested time, else Clock::time_point::max().
Clock::time_point nextFrame(Clock::time_point now = Clock::now());

// Forgets every request (the start of a resting loop, and tests).
void reset();

} // namespace CVAClient::FrameRequests
