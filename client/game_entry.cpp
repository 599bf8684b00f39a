/*
 * Defines the weapon readying step with an empty body: calling it changes nothing.
 */
#include "client/game_entry.h"

void ready_weapons() {}
