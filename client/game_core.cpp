#include "client/game_core.h"

void loadItemDescriptions() {}
