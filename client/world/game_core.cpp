/*
 * Puts start-up globals back to their initial values for tests and passes the item description
 * load on to ItemDescription.
 */
#include "client/world/game_core.h"

#include "client/world/item_description.h"

void reset_game_core_values_for_testing()
{
    own_cursor = 0;
    star_streak_spread = 100;
    tick_diagnostics = 0;
    out_of_world = 1;
    game_running = 0;
    tick_effects_switch = 0;
    frame_switch = 1;
    group_member_count = 0;
}

void loadItemDescriptions() { ItemDescription::Load(); }
