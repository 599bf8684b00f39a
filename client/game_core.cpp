/*
 * Passes the item description load straight on to ItemDescription::Load.
 */
#include "client/game_core.h"

#include "client/item_description.h"

void loadItemDescriptions() { ItemDescription::Load(); }
