// Stand-in: these handlers will apply their segments to the game state; their
// segments are accepted and not used yet. A handler that is built leaves
// this file for the msgsin file of its family, with the real minimum length
// in the dispatch table.

#include "client/msgsin.h"

#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"

void in_ship_attack(SegmentReader&) {}
void in_fx(SegmentReader&) {}
void in_aggro(SegmentReader&) {}
void in_combat_results(SegmentReader&) {}
void in_collision(SegmentReader&) {}
void in_animation(SegmentReader&) {}
