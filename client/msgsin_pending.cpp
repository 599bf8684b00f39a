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
void in_combine(SegmentReader&) {}
void in_trade(SegmentReader&) {}
void in_combine_string(SegmentReader&) {}
void in_combine_item(SegmentReader&) {}
void in_combine_chance(SegmentReader&) {}
void in_salvage_item(SegmentReader&) {}
void in_salvage_rates(SegmentReader&) {}
void in_enchant_item(SegmentReader&) {}
void in_upgrade_item(SegmentReader&) {}
void in_conduit_chance(SegmentReader&) {}
void in_conduit_item(SegmentReader&) {}
void in_aggro(SegmentReader&) {}
void in_salvage_class_chance(SegmentReader&) {}
void in_combat_results(SegmentReader&) {}
void in_collision(SegmentReader&) {}
void in_animation(SegmentReader&) {}
void in_bioex_item(SegmentReader&) {}
void in_bioex_chance(SegmentReader&) {}
