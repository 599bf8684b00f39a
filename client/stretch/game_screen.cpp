#include "client/stretch/game_screen.h"
#include "client/stretch/game_screen_keys.h"

#include "client/folders/pending_actions.h"
#include "client/stretch/game_window.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"

#include <SFML/Window/Event.hpp>

void WindowProc(sf::Event& event, float seconds)
{
    if (event.type == sf::Event::Closed) {
        clientState = 5;
        exitPending = true;
        return;
    }
    handle_window_event(event, seconds);
}

// A requested switch between windowed and full-screen mode: the display-mode
// switch clears the full-screen flag before it asks, so the switch lands in
// full screen at the configured size (or falls back to a window).
void select_video_mode() { toggle_fullscreen(); }

void clearTileTables() { reset_tileset_table(); }

namespace {

std::int32_t next_animation_step(std::int32_t counter)
{
    return counter >= 1 && counter < 8 ? counter + 1 : 1;
}

} // namespace

void advance_animation_counters()
{
    animation_counter = next_animation_step(animation_counter);
    if (animation_counter == 1 || animation_counter == 5)
        slow_animation_counter = next_animation_step(slow_animation_counter);
}
