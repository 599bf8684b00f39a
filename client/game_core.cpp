#include "client/game_core.h"

// Nothing reads item descriptions yet; the description tables of actions,
// skills and stats are loaded by the environment step.
void loadItemDescriptions() {}
