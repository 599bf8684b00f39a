/*
 * Interprets server text one line per call and turns known lines into flags, window hooks, cargo
 * figures and two stored lists. chatHandleServerLine tries the fixed messages first, then the two
 * list headers, and hands what is left to the listing that is open. A header opens its listing and
 * closes the other; an end line or an unknown line closes it again. The result is true for lines
 * that belong to a listing and false for the rest, even when they were acted on. The state between
 * calls has no lock, so calls and reads belong on one thread.
 */
#include "client/chat/chat_server_lines.h"

#include "client/chat/chat_hooks.h"
#include "client/chat/chat_world.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <cstddef>
#include <regex>
#include <stdexcept>

namespace CVAClient {

namespace {

// The longest line any expression is tried on: the matcher recurses per
// character, and the server's lines stay far below this.
constexpr std::size_t maxLineLength = 255;

// Each expression's number of capture groups must equal the count its caller passes to matchLine,
// or no line is accepted.
struct Expressions {
    std::regex added{"^\\*\\* You have been added to ([A-Z]{4,14})'s group\\.$"};
    std::regex declined{"^\\*\\* You have declined ([A-Z]{4,14})'s invitation\\.$"};
    std::regex invited{"^\\*\\* You have been invited to JOIN the group by ([A-Z]{4,14})\\.$"};
    std::regex notAccepted{"^You have not accepted ([A-Z]{4,14})'s group invitation in time$"};
    std::regex levelRange{"^\\*\\* You are not within twenty percent of ([A-Z]{4,14})'s level\\.$"};
    // "Ship Cargo: 12/40 kt" yields 12 and 40.
    std::regex cargo{"^Ship\\s*Cargo:\\s*([0-9]+)/([0-9]+)\\s*kt$"};
    std::regex psion{"^(Manuever|Psion):\\s*([A-Za-z0-9 ]+)\\s*\\[([A-Za-z]+)\\s*([0-9]+)\\s*\\]\\s*([0-9]+)\\s*([A-Za-z]+)$"};
    // Needs leading space. The name may be two words and the value a number, a percentage or a
    // pair in kt: "  Shield Power 85%" yields "Shield Power" and "85%".
    std::regex status{"^\\s+([A-Za-z+]+|[A-Za-z+]+\\s*[A-Za-z]+)\\s+([0-9.-]+%?|[0-9-]+/[0-9-]+\\s*kt)\\s*$"};
    std::regex location{"^\\[([A-Za-z0-9 ]+)\\]$"};
};

// Compiled once, on first use, because building a std::regex is costly compared with matching a
// short line.
const Expressions& expressions()
{
    static const Expressions compiled;
    return compiled;
}

struct LineState {
    bool away = false;
    bool anonymous = false;
    std::map<std::string, std::string> psions;
    std::unordered_map<std::string, std::string> status = makeStatus();
    // At most one of the two listing flags is true: each header sets its own and clears the other.
    bool psionListing = false;
    bool statusListing = false;

    // Asks for at least eight buckets, so at load factor 1 the first eight values fit without a
    // rehash.
    static std::unordered_map<std::string, std::string> makeStatus()
    {
        std::unordered_map<std::string, std::string> values;
        values.max_load_factor(1.0f);
        values.rehash(8);
        return values;
    }
};

LineState& lineState()
{
    static LineState state;
    return state;
}

// The whole line matches and yields exactly the groups expected.
bool matchLine(const std::string& line, const std::regex& expression, std::size_t groups, std::smatch& match)
{
    if (line.size() > maxLineLength)
        return false;
    // std::regex may throw when a match grows too complex; that counts as no match. Entry 0 of the
    // result is the whole line, hence groups + 1. The result points into line, so line must
    // outlive it.
    try {
        return std::regex_match(line, match, expression) && match.size() == groups + 1;
    } catch (const std::exception&) {
        return false;
    }
}

int toNumber(const std::string& text)
{
    // A figure too large to convert becomes 0, and the cargo line still takes effect.
    try {
        return Trellum::convert<int>(text);
    } catch (const std::exception&) {
        return 0; // beyond 32 bits
    }
}

void setFlag(bool& flag, bool value)
{
    // Set before the hook runs, so a hook that asks chatIsAway or chatIsAnonymous sees the new
    // value. The hook is called even when the value did not change.
    flag = value;
    const ChatHooks& hooks = chatHooks();
    if (hooks.discordRequestActivityUpdate)
        hooks.discordRequestActivityUpdate();
}

void send(const std::string& text)
{
    const ChatHooks& hooks = chatHooks();
    if (hooks.sendToServer)
        hooks.sendToServer(text);
}

// A hook that is not installed counts as no window.
bool invitationWindow()
{
    const ChatHooks& hooks = chatHooks();
    return hooks.invitationWindowExists && hooks.invitationWindowExists();
}

// A group outcome: the window goes away.
void hideInvitation(const std::string& line, const std::regex& expression)
{
    std::smatch match;
    if (!matchLine(line, expression, 1, match) || !invitationWindow())
        return;
    if (chatHooks().invitationHide)
        chatHooks().invitationHide();
}

// An invitation: the window gets the name and its show toggle.
void showInvitation(const std::string& line, const std::regex& expression)
{
    std::smatch match;
    if (!matchLine(line, expression, 1, match) || !invitationWindow())
        return;
    const ChatHooks& hooks = chatHooks();
    // The name goes in before the window is shown, so it does not appear with an earlier inviter.
    if (hooks.invitationSetInviter)
        hooks.invitationSetInviter(match[1].str());
    if (hooks.invitationShow)
        hooks.invitationShow();
}

bool psionLine(const std::string& line)
{
    LineState& state = lineState();
    const ChatHooks& hooks = chatHooks();
    // The end line closes the listing whether or not a window exists. Refresh comes before show,
    // so the window opens with the finished list.
    if (line == "-End Transmission-") {
        state.psionListing = false;
        if (hooks.psionWindowExists && hooks.psionWindowExists()) {
            if (hooks.psionRefresh)
                hooks.psionRefresh();
            if (hooks.psionShow)
                hooks.psionShow();
        }
        return true;
    }
    std::smatch match;
    if (matchLine(line, expressions().psion, 6, match)) {
        // The server's spelling "Manuever" is stored as "Maneuver". "Psion: Warp[Level 3] 20 sec"
        // is kept under "Warp" as "Psion|Level|3|20|sec"; a repeated name replaces its earlier
        // entry.
        const std::string kind = match[1].str() == "Manuever" ? "Maneuver" : match[1].str();
        state.psions[match[2].str()] =
            kind + "|" + match[3].str() + "|" + match[4].str() + "|" + match[5].str() + "|" + match[6].str();
        return true;
    }
    // A line that does not fit ends the listing and is reported as not taken. Entries read so far
    // stay, but the window is not refreshed.
    state.psionListing = false;
    return false;
}

bool statusLine(const std::string& line)
{
    LineState& state = lineState();
    const ChatHooks& hooks = chatHooks();
    if (line == "-End Transmission-") {
        state.statusListing = false;
        if (hooks.statusWindowExists && hooks.statusWindowExists()) {
            if (hooks.statusRefresh)
                hooks.statusRefresh();
            // Show is skipped only when the visibility hook exists and reports true; without that
            // hook the window is shown.
            if (hooks.statusShow && !(hooks.statusVisible && hooks.statusVisible()))
                hooks.statusShow();
        }
        return true;
    }
    std::smatch match;
    if (matchLine(line, expressions().status, 2, match)) {
        state.status[match[1].str()] = match[2].str();
        return true;
    }
    // As with psions, a foreign line closes the listing and keeps the values already read.
    state.statusListing = false;
    return false;
}

} // namespace

bool chatHandleServerLine(const char* text)
{
    if (!text)
        return false;
    const std::string line(text);
    LineState& state = lineState();
    const Expressions& expr = expressions();

    if (line == "You are now Away From Keyboard.") {
        setFlag(state.away, true);
        send("*AFK*");
        return false;
    }
    if (line == "You are no longer Away From Keyboard.") {
        setFlag(state.away, false);
        send("*BAK*");
        return false;
    }
    if (line == "You are now anonymous.") {
        setFlag(state.anonymous, true);
        return false;
    }
    if (line == "You are no longer anonymous.") {
        setFlag(state.anonymous, false);
        return false;
    }
    // The prefix test spares other lines the regex. Once the prefix fits, the call ends here with
    // false, even if the full expression then fails.
    if (Trellum::startsWith(line, "** You have been added to ")) {
        hideInvitation(line, expr.added);
        return false;
    }
    if (Trellum::startsWith(line, "** You have declined ")) {
        hideInvitation(line, expr.declined);
        return false;
    }
    if (Trellum::startsWith(line, "** You have been invited to JOIN the group by ")) {
        showInvitation(line, expr.invited);
        return false;
    }
    if (Trellum::startsWith(line, "You have not accepted ")) {
        hideInvitation(line, expr.notAccepted);
        return false;
    }
    if (Trellum::startsWith(line, "** You are not within twenty percent of ")) {
        // This message also names a player, so it takes the same path as an invitation.
        showInvitation(line, expr.levelRange);
        return false;
    }
    if (Trellum::startsWith(line, "Ship Cargo:")) {
        std::smatch match;
        if (matchLine(line, expr.cargo, 2, match))
            ChatWorld::setCargo(toNumber(match[1].str()), toNumber(match[2].str()));
        return false;
    }
    // "[Sector 7]" passes on "Sector 7". Like the tests above, this one comes before the listings,
    // so such a line in the middle of a listing leaves it open.
    if (Trellum::startsWith(line, "[") && Trellum::endsWith(line, "]")) {
        std::smatch match;
        if (matchLine(line, expr.location, 1, match) && chatHooks().discordActivityLocationName)
            chatHooks().discordActivityLocationName(match[1].str());
        return false;
    }
    if (line == "Psion List:") {
        // Cleared at the header, not at the end line, so the list holds only entries from the
        // latest listing, and is partly filled while that is being read.
        state.psions.clear();
        state.psionListing = true;
        state.statusListing = false;
        return true;
    }
    if (line == "     Status:") {
        state.status.clear();
        state.psionListing = false;
        state.statusListing = true;
        return true;
    }
    if (state.psionListing)
        return psionLine(line);
    if (state.statusListing)
        return statusLine(line);
    return false;
}

bool chatIsAway()
{
    return lineState().away;
}

bool chatIsAnonymous()
{
    return lineState().anonymous;
}

// The reference is to the live map: later server lines change what the caller sees, so a lasting
// snapshot needs a copy.
const std::map<std::string, std::string>& psionList()
{
    return lineState().psions;
}

const std::unordered_map<std::string, std::string>& statusValues()
{
    return lineState().status;
}

bool chatPsionListingForTesting()
{
    return lineState().psionListing;
}

void resetChatServerLinesForTesting()
{
    // Assigns a fresh state to the same object, so both flags, both lists and any open listing are
    // reset together.
    lineState() = LineState();
}

} // namespace CVAClient
