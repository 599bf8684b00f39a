/*
 * Carries out chat commands that reach the server as text through chatSend or as targeting
 * messages through out_target, or that change the client's world state directly. The commands read
 * their words from input_ and keep no state of their own; what lasts lies in shared globals such
 * as the attack, follow and navigation values. Several commands accept a short word and send the
 * server's full command for it, and pass other lines on as typed.
 */
#include "client/chat/chat_server_actions.h"

#include "client/world/bolts.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_group_loot.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/stretch_ship.h"
#include "client/world/world.h"
#include "platform/random_draw.h"
#include "trellum/text.h"

#include <algorithm>

namespace CVAClient {

namespace {

// The kind of out_target that asks to attack.
constexpr std::int32_t attackTargetKind = 1;
// The kind of add_fx that draws a large explosion.
constexpr std::int32_t largeExplosionKind = 2;
// Tile coordinates of the world, both ends included.
constexpr std::int32_t lastTile = 8191;

// Stores the requested ship and restarts the delay at 20. This notes a request only;
// attack_target_id is left as it was.
void requestAttack(std::int32_t id)
{
    attack_request_ship = id;
    attack_request_delay = 20;
}

bool isGroupMember(std::int32_t id)
{
    // Id 0 stands for no target, so it is refused before the search. Otherwise a zero entry in
    // group_member_id would make "no target" count as a member.
    if (id == 0)
        return false;
    return std::find(group_member_id.begin(), group_member_id.end(), id) != group_member_id.end();
}

} // namespace

void ChatCommandAttack::execute()
{
    // An attack is already running. Asking for the same target again sends nothing; a different
    // one is switched to by first sending id 0 to drop the old target and then the new id.
    if (attack_target_id != 0) {
        if (attack_target_id == target_id)
            return;
        requestAttack(target_id);
        out_target(0, attackTargetKind);
        // requestAttack has just stored target_id in attack_request_ship, so this sends the new
        // target.
        out_target(attack_request_ship, attackTargetKind);
        return;
    }
    if (target_id == ships[playerSlot].gid) {
        chatPrint("You cant attack yourself.", ChatColor::Lavender);
        return;
    }
    requestAttack(target_id);
    out_target(target_id, attackTargetKind);
}

std::vector<std::string> ChatCommandAttack::help() const
{
    return {"'%s' attacks selected target."};
}

void ChatCommandBreak::execute()
{
    // Id 0 drops the target on the server's side. Clearing both local ids as well makes the next
    // attack command start afresh instead of taking the switching path.
    out_target(0, attackTargetKind);
    attack_target_id = 0;
    attack_request_ship = 0;
}

std::vector<std::string> ChatCommandBreak::help() const
{
    return {"'%s' breaks attack focus on target."};
}

void ChatCommandChan::execute()
{
    const std::string& word = input_->command();
    // Only "channel" as the first parameter makes "auction" or "shout" a switch. A line such as
    // "/shout hello" goes to the server as typed, and so does every "chan" line.
    if (word == "chan" || loweredWord(input_->param1()) != "channel") {
        chatSend(input_->raw());
        return;
    }
    const std::string state = loweredWord(input_->param2());
    ConfigurationPropertyBool* setting = nullptr;
    if (word == "auction")
        setting = &Settings::channels::auction;
    else if (word == "shout")
        setting = &Settings::channels::shout;
    // A null setting means the word was neither "auction" nor "shout". A state other than on or
    // off also leaves the line unchanged, so "/shout channel maybe" is sent as it stands.
    if (setting == nullptr || (state != "on" && state != "off")) {
        chatSend(input_->raw());
        return;
    }
    const bool on = state == "on";
    // "/auction channel off" sends "/CHAN AUCTION OFF" and then stores false in the local setting,
    // which keeps the client in step with what it asked for.
    chatSendFormat("/CHAN %s %s", word == "auction" ? "AUCTION" : "SHOUT", on ? "ON" : "OFF");
    setting->set(on);
}

std::vector<std::string> ChatCommandChan::help() const
{
    return {"'/chan [channel] [on|off]' turns 'channel' on/off.",
            "Possible channels are: auction, bounty, cast, connect, help, shout",
            "'/auction channel [on|off]' turns auction channel on/off.",
            "'/shout channel [on|off]' turns shout channel on/off."};
}

void ChatCommandDistress::execute()
{
    chatSend("/HELP");
}

std::vector<std::string> ChatCommandDistress::help() const
{
    return {"'%s' sends a distress beacon with a range of 1 quadrant."};
}

void ChatCommandFollow::execute()
{
    // Cleared first, so a refused request also ends any earlier following. A wizard may follow any
    // non-zero target, other players only group members.
    followed_ship_id = 0;
    if (isWizard()) {
        if (target_id == 0)
            return;
        followed_ship_id = target_id;
    } else if (isGroupMember(target_id)) {
        followed_ship_id = target_id;
    }
    // A followed ship that has left the ship table is no ship to follow: its
    // lookup gives no slot, and the point would be taken from the empty
    // slot 0, sending the ship off to the world's corner near tile (0, 0).
    const std::int32_t slot = followed_ship_id != 0 ? find_gid(followed_ship_id) : 0;
    // Both a target that was not allowed and a ship without a slot end here, with the same
    // message.
    if (slot == 0) {
        followed_ship_id = 0;
        chatPrintError("You can only follow group members.");
        return;
    }
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    // For a non-negative draw, % 5 - 2 gives -2 to 2, so the course ends near the ship and not
    // always on its tile. A draw of 13 gives 3 - 2 = 1.
    const std::int32_t offsetX = platform::randomDraw15() % 5 - 2;
    const std::int32_t offsetY = platform::randomDraw15() % 5 - 2;
    // Next to the world's edge the offset could leave the map.
    navigation_x = std::clamp(ship.x + offsetX, 0, lastTile);
    // A ship at 8190 with offset 2 would give 8192 and is held at 8191.
    navigation_y = std::clamp(ship.y + offsetY, 0, lastTile);
    navigation_mode = 1;
    chatPrintNotice("Following %s.", ship.name.c_str());
}

std::vector<std::string> ChatCommandFollow::help() const
{
    return {"'%s' follows selected target. (Only group members)"};
}

void ChatCommandGroup::execute()
{
    // The word "add" is known to the client and becomes a bare "/GROUP"; other words of this row
    // go out as typed.
    chatSend(input_->command() == "add" ? std::string("/GROUP") : input_->raw());
}

std::vector<std::string> ChatCommandGroup::help() const
{
    return {"'%s' invites selected player into group."};
}

void ChatCommandHyperspace::execute()
{
    chatSend("/HYPERSPACE");
}

std::vector<std::string> ChatCommandHyperspace::help() const
{
    return {"'%s' loads and launches your hyperspace drive to flex your current position in space with the zero point "
            "coordinates from cythris starbase. ^^"};
}

void ChatCommandLoot::execute()
{
    // Collecting for the group is a request to the server alone, so it returns before the window
    // is touched.
    if (input_->command() == "loottog") {
        chatSend("/LOOTTOG");
        return;
    }
    // The window may not exist. The loot request below is sent either way.
    if (Gui::GroupLoot != nullptr)
        Gui::GroupLoot->show();
    chatSend("/LOOT");
}

std::vector<std::string> ChatCommandLoot::help() const
{
    return {"'%s' shows loot window.", "'/loottog' tells server to collect all the loot for the group."};
}

void ChatCommandNext::execute()
{
    if (input_->command() == "nexthostile")
        target_next_hostile();
    else
        target_next_ship();
}

std::vector<std::string> ChatCommandNext::help() const
{
    return {"'/next' selects next target.", "'/nexthostile' selects next enemy target."};
}

void ChatCommandPosition::execute()
{
    // The short word "pos" is replaced by the full "/POSITION"; a longer form is passed on
    // unchanged.
    chatSend(input_->command() == "pos" ? std::string("/POSITION") : input_->raw());
}

std::vector<std::string> ChatCommandPosition::help() const
{
    return {"'%s' shows your current position."};
}

void ChatCommandPow::execute()
{
    const Ship& player = ships[playerSlot];
    // Tiles are 32 units wide here. For non-negative draws the point lies from 240 units before
    // the tile's origin to 271 after it: tile 100 gives 3200 - 240 = 2960 up to 3471.
    const std::int32_t x = player.x * 32 - 240 + platform::randomDraw15() % 512;
    const std::int32_t y = player.y * 32 - 240 + platform::randomDraw15() % 512;
    chatPrintError("Debug FX_LARGE_EXPLOSION at %dx%d!", x, y);
    add_fx(x, y, largeExplosionKind);
}

std::vector<std::string> ChatCommandPow::help() const
{
    return {"'%s' does a random explosion for debugging purposes."};
}

void ChatCommandRequest::execute()
{
    // The player's text is an argument and not the format, so a percent sign in it is sent
    // literally.
    chatSendFormat("/REQUEST %s", input_->joinedFrom(3).c_str());
}

std::vector<std::string> ChatCommandRequest::help() const
{
    return {"'%s text' sends the message 'text' to server admin(s).",
            "All admins that are currently online will receive that message.",
            "The message will also stored in a log file, for the case that no admin is online."};
}

void ChatCommandRest::execute()
{
    // Shields, cloak and all weapon entries are switched off locally before the server is asked to
    // rest.
    shields_active = 0;
    cloak_active = 0;
    weapon_active.fill(0);
    chatSend("/REST");
}

std::vector<std::string> ChatCommandRest::help() const
{
    return {"'%s' shutdowns all systems to recover ship."};
}

} // namespace CVAClient
