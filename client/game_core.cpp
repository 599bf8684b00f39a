#include "client/game_core.h"

// The fields live in the game state's lists (client/starnet.h), which need
// no buffers of their own.
void alloc_field_buffers() {}

// Nothing reads item descriptions yet; the description tables of actions,
// skills and stats are loaded by the environment step.
void loadItemDescriptions() {}

// The game state's values are those of init_game_variables until the world
// pieces add their own.
void init_fields() {}
