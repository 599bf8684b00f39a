/*
 * Turns typed chat words into a navigation point, a stored bookmark or a "$goto" line for the
 * server. The three execute methods pick a branch from the parsed words in input_; the free
 * functions below them do the checking, the storage calls and the chat messages. Navigation ends
 * in setNavPoint, whether it started from numbers, a level location or a bookmark, and that
 * function alone writes the navigation globals here. Bookmarks live in Configurator, which is
 * asked afresh by each command, so no copy is kept between calls. Helpers that print their own
 * error return false, and their callers then leave without a second message.
 */
#include "client/chat/chat_navigation.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/chat/level_table.h"
#include "client/config/dynamic_groups.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <stdexcept>

namespace CVAClient {

namespace {

// Both limits are inclusive and apply to each axis separately. They keep a navigation point off
// the outermost tiles of the 0..8191 map.
constexpr std::int32_t firstNavTile = 32;
constexpr std::int32_t lastNavTile = 8160;
// With 256 tiles to a quadrant, the 8192 tiles of an axis give quadrants 0..31. The constant is
// unsigned to match the comparison in isQuadrant.
constexpr std::uint32_t lastQuadrant = 31;

// Tests the player's own ship entry and prints the refusal itself, so a caller only has to return
// on false. A z of 0 is what counts as being in space.
bool inSpace()
{
    if (ships[playerSlot].z == 0)
        return true;
    chatPrint("You must be in space to use this command!", ChatColor::Red);
    return false;
}

bool inNavRange(std::int32_t value)
{
    return value >= firstNavTile && value <= lastNavTile;
}

bool isQuadrant(std::int32_t value)
{
    // The cast folds two tests into one: a negative number wraps to a huge unsigned value and
    // fails. For example, -1 becomes 4294967295, which is above 31.
    return static_cast<std::uint32_t>(value) <= lastQuadrant;
}

// An isInt32-checked word, or the fallback.
std::int32_t wordNumber(const std::string& word, std::int32_t fallback)
{
    return Trellum::isInt32(word) ? Trellum::convert<int>(word) : fallback;
}

// Prints on failure, so it suits commands where the word can only be a bookmark name.
// ChatCommandNavigate calls the Configurator test directly instead, because there a bad bookmark
// name is just one more place without a match.
bool validBookmarkName(const std::string& name)
{
    if (Configurator::isValidBookmarkName(name))
        return true;
    chatPrint("Invalid bookmark name, you can only use letters and numbers!", ChatColor::Red);
    return false;
}

// A coordinate typed for a bookmark: its value, or an error printed and
// false. A text that does not fit unsigned 32 bits (a minus sign) is out of
// range.
bool bookmarkCoordinate(const std::string& text, const char* axis, std::uint32_t& value)
{
    if (!Trellum::isInt32(text)) {
        chatPrintError("Invalid input for %s axis!", axis);
        return false;
    }
    // Stays false unless the conversion and both limits succeed. value may already hold the
    // rejected number when false is returned, so callers must use it only after true.
    bool inRange = false;
    try {
        // The check above accepts a signed number such as -5, which the unsigned conversion
        // rejects by throwing. The catch turns that into the ordinary range message instead of
        // letting the exception leave the chat command.
        value = Trellum::convert<unsigned int>(text);
        inRange = value >= Configurator::bookmarkMinimum && value <= Configurator::bookmarkMaximum;
    } catch (const std::exception&) {
        inRange = false;
    }
    if (!inRange)
        chatPrintError("Out of range error for %s axis (20..8150)!", axis);
    return inRange;
}

// Navigates to a stored bookmark with non-zero coordinates; false when it
// has none.
bool navigateToBookmark(const std::string& name)
{
    const Configurator::BookmarkPosition position = Configurator::getBookmark(name);
    // A zero on either axis marks the position as unusable. Nothing is printed for it, since one
    // caller reports invalid coordinates and the other goes on to its general message that no
    // location was found.
    if (position.x == 0 || position.y == 0)
        return false;
    const auto x = static_cast<std::int32_t>(position.x);
    const auto y = static_cast<std::int32_t>(position.y);
    chatPrintSuccess("Navigating to bookmark location '%s' [%d,%d] (%d,%d)...", name.c_str(), quadOf(x), quadOf(y), x,
                     y);
    setNavPoint(x, y);
    return true;
}

// Pairs a word the player types with the complete chat line sent for it. Several words may share
// one destination, as "base" and "clan" do.
struct NamedPlace {
    const char* word;
    const char* command;
};

const NamedPlace namedPlaces[] = {
    {"academy", "$goto 4228 7902 1"}, {"base", "$goto 1404 6524 1"},    {"clan", "$goto 1404 6524 1"},
    {"home", "$goto 415 6555 1"},     {"hor", "$goto 4221 4221 1"},     {"respawn", "$goto 4221 4221 1"},
    {"spawn", "$goto 4221 4221 1"},   {"medusa", "$goto 896 896 1"},    {"sirrah", "$goto 896 7044 1"},
    {"talitha", "$goto 376 3456 1"},
};

} // namespace

void setNavPoint(std::int32_t x, std::int32_t y)
{
    // Both axes are tested before anything is written, so the two coordinates and the mode change
    // together or not at all. With x = 5000 and y = 10, the previous point stays in force.
    if (!inNavRange(x) || !inNavRange(y))
        return;
    navigation_x = x;
    navigation_y = y;
    navigation_mode = 1;
}

void navigateToLevelLocation(const LevelLocation& location)
{
    // The table stores quadrants, while the navigation point is in tiles, so the centre is
    // computed once and used for both the message and the target.
    const std::int32_t x = quadCenter(location.quadX);
    const std::int32_t y = quadCenter(location.quadY);
    chatPrintSuccess("Navigating to level location '%s' [%d,%d] (%d,%d)...", location.name.c_str(), location.quadX,
                     location.quadY, x, y);
    setNavPoint(x, y);
}

void bookmarkNavigate(const std::string& name)
{
    // The order decides which single message appears: a player who is not in space hears only
    // that, even if the name is bad too.
    if (!inSpace() || !validBookmarkName(name))
        return;
    if (!Configurator::hasBookmark(name)) {
        chatPrintError("Failed to navigate to the bookmark location called '%s', because it does not exist!",
                       name.c_str());
        return;
    }
    if (!navigateToBookmark(name))
        chatPrintError("Failed to navigate to the bookmark location called '%s', because the stored coordinates are "
                       "invalid!",
                       name.c_str());
}

void bookmarkGet(const std::string& name)
{
    if (!validBookmarkName(name))
        return;
    if (!Configurator::hasBookmark(name)) {
        chatPrintError("Failed to get the bookmark called '%s', because it does not exist!", name.c_str());
        return;
    }
    const Configurator::BookmarkPosition position = Configurator::getBookmark(name);
    // Uses the same zero test as navigateToBookmark, so a position that cannot be navigated to is
    // not shown as a good one either.
    if (position.x != 0 && position.y != 0)
        chatPrintSuccess("The bookmark called '%s' has the following coordinates: %ux%u", name.c_str(), position.x,
                         position.y);
    else
        chatPrintError("Failed to get the bookmark called '%s', because something went wrong!", name.c_str());
}

void bookmarkDelete(const std::string& name)
{
    if (!validBookmarkName(name))
        return;
    if (!Configurator::hasBookmark(name)) {
        chatPrintError("Failed to delete the bookmark called '%s', because it does not exist!", name.c_str());
        return;
    }
    if (Configurator::removeBookmark(name))
        chatPrintSuccess("The bookmark called '%s' has been deleted!", name.c_str());
    else
        chatPrintError("Failed to delete the bookmark called '%s', because something went wrong!", name.c_str());
}

void bookmarkList()
{
    const auto all = Configurator::bookmarks();
    if (all.empty()) {
        chatPrint("You don't have any bookmarks yet!", ChatColor::Red);
        return;
    }
    const auto count = static_cast<unsigned int>(all.size());
    chatPrintWarning("You currently have %u %s!", count, Trellum::pluralUnsigned(count, "bookmark", "s").c_str());
    for (const auto& [name, position] : all)
        chatPrintSuccess("%s = %ux%u", name.c_str(), position.x, position.y);
}

void bookmarkSet(const std::string& xText, const std::string& yText, const std::string& name)
{
    if (!inSpace())
        return;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    // The tests stop at the first failure, so one mistake gives one message: a bad X hides a bad Y
    // and a bad name. Nothing is stored until all three have passed.
    if (!bookmarkCoordinate(xText, "X", x) || !bookmarkCoordinate(yText, "Y", y) || !validBookmarkName(name))
        return;
    // An existing name is overwritten and a new one added through separate Configurator calls,
    // which lets the player see which of the two happened. The messages repeat the coordinates as
    // text, just as they were passed in.
    if (Configurator::hasBookmark(name)) {
        if (Configurator::setBookmark(name, x, y))
            chatPrintSuccess("The bookmark called ''%s' has been updated to coordinates %sx%s!", name.c_str(),
                             xText.c_str(), yText.c_str());
        else
            chatPrintError("Failed to edit the bookmark called '%s'!", name.c_str());
        return;
    }
    if (Configurator::addBookmark(name, x, y))
        chatPrintSuccess("A new bookmark called '%s' with coordinates %sx%s has been created!", name.c_str(),
                         xText.c_str(), yText.c_str());
    else
        chatPrintError("Failed to add the bookmark called '%s'!", name.c_str());
}

void ChatCommandNavigate::execute()
{
    if (!inSpace())
        return;
    const std::string& first = input_->param1();
    const std::string& second = input_->param2();
    // Both words must be numbers to count as coordinates. Something like "12 abc" falls through
    // and is looked up as a name.
    if (Trellum::isInt32(first) && Trellum::isInt32(second)) {
        const std::int32_t x = Trellum::convert<int>(first);
        const std::int32_t y = Trellum::convert<int>(second);
        // Quadrants are tried before tiles, and both numbers must be of the same kind. "5 7" means
        // quadrants, "32 40" means tiles, and "5 100" is refused because 100 is no quadrant and 5
        // lies below the first tile allowed.
        if (isQuadrant(x) && isQuadrant(y)) {
            chatPrintSuccess("Navigating to [%d,%d] (%dx%d)...", x, y, quadCenter(x), quadCenter(y));
            setNavPoint(quadCenter(x), quadCenter(y));
        } else if (inNavRange(x) && inNavRange(y)) {
            chatPrintSuccess("Navigating to [%d,%d] (%dx%d)...", quadOf(x), quadOf(y), x, y);
            setNavPoint(x, y);
        } else {
            chatPrint("Navigation coordinates out of range!", ChatColor::Red);
        }
        return;
    }
    const std::string name = input_->joinedFrom(3);
    if (name.size() < 3) {
        chatPrintError("Location '%s' is too short, it has to be at least 3 characters long!", name.c_str());
        return;
    }
    if (!levelLocations().empty()) {
        const std::vector<LevelLocation> found = findLocations(name);
        if (!found.empty()) {
            const LevelLocation& head = found.front();
            // Several matches inside one quadrant lead to the same centre, so they count as a
            // single destination and the first is used. Only a match in a different quadrant makes
            // the name ambiguous, and then the list is printed and the ship's target stays as it
            // was.
            bool elsewhere = false;
            for (const LevelLocation& location : found)
                if (location.quadX != head.quadX || location.quadY != head.quadY)
                    elsewhere = true;
            if (elsewhere) {
                chatPrintWarning("Found multiple level locations containing '%s'...", name.c_str());
                printLocations(found);
            } else {
                navigateToLevelLocation(head);
            }
            // Any match in the level table ends the command here, so a bookmark whose name also
            // matches a location is reached through the bookmark command instead.
            return;
        }
    }
    // Each test guards the next, and navigateToBookmark prints its success message only when the
    // coordinates are usable. A failure at any of the three steps ends in the same message below.
    if (Configurator::isValidBookmarkName(name) && Configurator::hasBookmark(name) && navigateToBookmark(name))
        return;
    chatPrintError("No location containing '%s' could be found!", name.c_str());
}

std::vector<std::string> ChatCommandNavigate::help() const
{
    return {"'%s x y' navigates to position of 'x' and 'y'.",
            "Coordinates must be in between 0 and 8160.",
            "When coordinates are in between 0 and 31, it will translate from quad coordinates.",
            "'%s name' navigates to the center position of a location called 'name'.",
            "It will always search the level data first and then the bookmark data.",
            "If multiple locations are found, that match 'name', it will show the list of it."};
}

void ChatCommandBookmark::execute()
{
    const std::string& action = input_->param1();
    if (action == "get") {
        bookmarkGet(input_->param2());
    } else if (action == "set") {
        bookmarkSet(input_->param2(), input_->param3(), input_->message());
    } else if (action == "del") {
        bookmarkDelete(input_->param2());
    } else if (action == "list") {
        bookmarkList();
    } else if (action == "loc") {
        // The ship's position is turned into text so that it passes through the same space, range
        // and name checks as typed coordinates.
        const Ship& player = ships[playerSlot];
        bookmarkSet(std::to_string(player.x), std::to_string(player.y), input_->joinedFrom(2));
    } else if (action == "nav") {
        bookmarkNavigate(input_->param2());
    } else if (!action.empty()) {
        // Any other word is taken as a bookmark name. A bookmark named like one of the actions,
        // such as "list", therefore needs the longer form "nav list".
        bookmarkNavigate(action);
    } else {
        chatShowHelp(input_->prefix(), input_->command());
    }
}

std::vector<std::string> ChatCommandBookmark::help() const
{
    return {"'%s [action]' performs an 'action' for bookmark program.",
            "If 'action' is not a valid keyword, it will be used as: /bookmark nav 'action'",
            "Possible actions are: 'del', 'get', 'list', 'nav' and 'set'.",
            "'%s del [name]' deletes a bookmark called 'name'.",
            "'%s get [name]' shows the coordinates of a bookmark called 'name'.",
            "'%s list' shows all stored bookmarks.",
            "'%s loc [name]' sets current coordinates to bookmark called 'name'.",
            "'%s nav [name]' Sends coordinates of bookmark 'name' to ship computer.",
            "'%s set [x] [y] [name]' sets coordinates 'x' and 'y' to bookmark called 'name'.",
            "If the bookmark does already exist, it will be overwritten."};
}

void ChatCommandGoto::execute()
{
    const std::string& first = input_->param1();
    // The word must equal an entry exactly, including lower case. These names come first, so they
    // win over a level location that starts with the same word.
    for (const NamedPlace& place : namedPlaces)
        if (first == place.word) {
            chatSend(place.command);
            return;
        }
    if (first == "map") {
        // A missing or non-numeric word becomes quadrant 0, so "map 3" goes to the centre of
        // quadrant 3,0 with a z of 0.
        const std::int32_t x = wordNumber(input_->param2(), 0);
        const std::int32_t y = wordNumber(input_->param3(), 0);
        const std::string z = Trellum::isInt32(input_->message()) ? input_->message() : std::string("0");
        chatSendFormat("$goto %d %d %s", quadCenter(x), quadCenter(y), z.c_str());
        return;
    }
    if (Trellum::isInt32(first)) {
        // Only text that passed the number check is copied into the command, and anything else is
        // replaced by "0". Typing just "100" sends "$goto 100 0 0".
        const auto word = [](const std::string& text) { return Trellum::isInt32(text) ? text : std::string("0"); };
        chatSendFormat("$goto %s %s %s", first.c_str(), word(input_->param2()).c_str(),
                       word(input_->param3()).c_str());
        return;
    }
    // Both sides are lowered, so case does not matter, and the name has to begin with the typed
    // text. The first match in table order is taken at once, without the check for several places
    // that navigate makes.
    const std::string wanted = Trellum::toLower(input_->joinedFrom(3));
    for (const LevelLocation& location : levelLocations())
        if (Trellum::startsWith(Trellum::toLower(location.name), wanted)) {
            chatSendFormat("$goto %d %d 0", quadCenter(location.quadX), quadCenter(location.quadY));
            return;
        }
}

std::vector<std::string> ChatCommandGoto::help() const
{
    return {"'%s x y [z]' Jump to x, y and optionally z coordinate on world space.",
            "'%s map x y [z]' Jump to x, y and optionally z coordinate on map.",
            "'%s namedloc' Jump to coordinates of namedloc in level data.",
            "'%s academy' Jump to 4228 7902 1 'Begin of Academy'.",
            "'%s base|clan' Jump to 1404 6524 1 'Orion Clan Base'.",
            "'%s home' Jump to 415 6555 1 'Cythris Starbase'.",
            "'%s hor|respawn|spawn' Jump to 4221 4221 1 'Hall of Restoration'.",
            "'%s medusa' Jump to 896 896 1 'Medusa Outpost'.",
            "'%s sirrah' Jump to 896 7044 1 'Sirrah Outpost'.",
            "'%s talitha' Jump to 376 3456 1 'Talitha Outpost'."};
}

} // namespace CVAClient
