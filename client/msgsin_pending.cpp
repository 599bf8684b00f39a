// Handlers whose segments are accepted and not used yet. Each issue that
// builds a handler removes its line here and defines it beside the game
// state it changes, with the real minimum length in the dispatch table.

#include "client/msgsin.h"

#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/starnet_ships.h"
#include "client/textlog.h"

void in_text(SegmentReader&) {}
void in_ship_attack(SegmentReader&) {}
void in_fx(SegmentReader&) {}
void in_cargo(SegmentReader&) {}
void in_chat_local(SegmentReader&) {}
void in_area_filename(SegmentReader&) {}
void in_area_title(SegmentReader&) {}
void in_pile(SegmentReader&) {}
void in_item_detail(SegmentReader&) {}
void in_planet_detail(SegmentReader&) {}
void in_planet(SegmentReader&) {}
void in_skills(SegmentReader&) {}
void in_form_text(SegmentReader&) {}
void in_planet_commerce(SegmentReader&) {}
void in_misc(SegmentReader&) {}
void in_locker(SegmentReader&) {}
void in_misc_string(SegmentReader&) {}
void in_combine(SegmentReader&) {}
void in_trade(SegmentReader&) {}
void in_field(SegmentReader&) {}
void in_tile_definition(SegmentReader&) {}
void in_thing(SegmentReader&) {}
void in_action(SegmentReader&) {}
void in_combine_string(SegmentReader&) {}
void in_combine_item(SegmentReader&) {}
void in_combine_chance(SegmentReader&) {}
void in_salvage_item(SegmentReader&) {}
void in_salvage_rates(SegmentReader&) {}
void in_enchant_item(SegmentReader&) {}
void in_upgrade_item(SegmentReader&) {}
void in_conduit_chance(SegmentReader&) {}
void in_conduit_item(SegmentReader&) {}
void in_item_damage(SegmentReader&) {}
void in_aggro(SegmentReader&) {}
void in_salvage_class_chance(SegmentReader&) {}
void in_planet_gone(SegmentReader&) {}
void in_tileset(SegmentReader&) {}
void in_quest_talk(SegmentReader&) {}
void in_combat_results(SegmentReader&) {}
void in_collision(SegmentReader&) {}
void in_animation(SegmentReader&) {}
void in_skill_single(SegmentReader&) {}
void in_door(SegmentReader&) {}
void in_bioex_item(SegmentReader&) {}
void in_bioex_chance(SegmentReader&) {}
void in_group_loot(SegmentReader&) {}
void in_actionbar(SegmentReader&) {}

// The welcome text is shown in the game text log until the welcome
// handler is built.
void in_welcome(SegmentReader& reader)
{
    print_text(reader.text().c_str());
}
