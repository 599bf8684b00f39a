#include "client/gui/gui_frame_requests.h"

#include <algorithm>

namespace CVAClient::FrameRequests {

namespace {

struct State {
    bool asked = false;
    // The pass after a requested frame draws once more.
    bool settle = false;
    Clock::time_point at = Clock::time_point::max();
};

State& state()
{
    static State requests;
    return requests;
}

} // namespace

void request() { state().asked = true; }

void requestIn(double seconds)
{
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    requestAt(Clock::now() + delay);
}

void requestAt(Clock::time_point when) { state().at = std::min(state().at, when); }

bool frameDue(Clock::time_point now)
{
    const State& requests = state();
    return requests.asked || requests.settle || now >= requests.at;
}

bool takeFrame(Clock::time_point now)
{
    State& requests = state();
    const bool timed = now >= requests.at;
    const bool asked = requests.asked || timed;
    if (!asked && !requests.settle)
        return false;
    // Every animation asks again while this frame draws it: the times asked
    // for before are answered or asked anew.
    requests.asked = false;
    requests.at = Clock::time_point::max();
    requests.settle = asked;
    return true;
}

Clock::time_point nextFrame(Clock::time_point now)
{
    const State& requests = state();
    if (requests.asked || requests.settle)
        return now;
    return requests.at;
}

void reset() { state() = State{}; }

} // namespace CVAClient::FrameRequests
