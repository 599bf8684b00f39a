/*
 * Prints help in the chat: the text of one command, or a list of the commands under a prefix when
 * no name is given. The help command's execute takes the typed line and, unless it hands over to
 * the help window, searches the ChatFactory commands, then the server table, then, for wizards,
 * the wizard table. The print functions return true once they have written something, and that
 * ends the search. Names are compared exactly, so execute lower-cases the typed name first.
 * Searching and listing both create commands through ChatFactory and add them to it.
 */
#include "client/chat/chat_help.h"

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_hooks.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "trellum/text.h"

#include <algorithm>

namespace CVAClient {

// Keys are bare lower-case names without a prefix, because execute lower-cases the typed name
// before the lookup. Short forms such as "r" for "reply" or "t" for "tell" need entries of their
// own, since the table knows no aliases. In the texts "%s" becomes prefix plus name, so under '/'
// the first line of "reset" begins with '/reset stats'. Being a map, the table is walked in key
// order, and a second entry with the same key would be dropped silently.
const ChatHelpTable serverCommandHelp = {
    {"reset",
     {"'%s stats' resets all you assigned stat points.",
      "This command only works up to 10 times per character."}},
    {"remaining", {"'%s resets' tells you how often you can use /reset stats command again."}},
    {"w1",
     {"'%s' triggers first weapon.",
      "No clue what this command currently does."}},
    {"w2",
     {"'%s' triggers second weapon.",
      "No clue what this command currently does."}},
    {"w3",
     {"'%s' triggers third weapon.",
      "No clue what this command currently does."}},
    {"w4",
     {"'%s' triggers fourth weapon.",
      "No clue what this command currently does."}},
    {"ri", {"'%s' requests the item information of your current target."}},
    {"reqtiles",
     {"'%s' requests the map tiles around you from the server again.",
      "Use it when parts of the map are missing."}},
    {"artifacts", {"'%s' lists the artifacts you have found."}},
    {"bases", {"'%s' lists the bases of your clan."}},
    {"whogroup", {"'%s' lists the players who are looking for a group."}},
    {"who",
     {"'%s [name]' lists the players online, or the players whose names begin with 'name'.",
      "Players who are anonymous are not listed."}},
    {"guard", {"'%s' orders your pet to guard your position."}},
    {"stay", {"'%s' orders your pet to stay where it is."}},
    {"kill", {"'%s' orders your pet to attack your target."}},
    {"clearportrait", {"'%s' removes the portrait of your character."}},
    {"psi", {"'%s' lists your psionics and maneuvers."}},
    {"locker1",
     {"'%s' opens the first page of your item locker.",
      "You must be docked at a storage depot to do this."}},
    {"locker2",
     {"'%s' opens the second page of your item locker.",
      "You must be docked at a storage depot to do this."}},
    {"locker3",
     {"'%s' opens the third page of your item locker.",
      "You must be docked at a storage depot to do this."}},
    {"locker4",
     {"'%s' opens the fourth page of your item locker.",
      "You must be docked at a storage depot to do this."}},
    {"rename",
     {"'%s' renames your ship.",
      "Ship name must be between 4 and 15 characters long.",
      "Renaming the ship costs 1k0."}},
    {"ask", {"'%s question' asks the game masters 'question'."}},
    {"query", {"'%s keyword' asks the character you are talking to about 'keyword'."}},
    {"where", {"'%s' tells you the sector and the coordinates you are at."}},
    {"reload", {"'%s' reloads the weapons of your ship."}},
    {"bounty",
     {"'%s player amount' puts a bounty of 'amount' on 'player'.",
      "The amount is taken from your credits."}},
    {"disband",
     {"'%s' disbands your group.",
      "Only the leader of the group can do this."}},
    {"dropbuf", {"'%s name' removes the buff called 'name' from your ship."}},
    {"remove",
     {"'%s player' removes 'player' from your group.",
      "Only the leader of the group can do this."}},
    {"pvpon", {"'%s' turns player versus player combat on for your character."}},
    {"pvpoff",
     {"'%s' turns player versus player combat off for your character.",
      "This only works when you have not fought other players lately."}},
    {"pvp", {"'%s' tells you whether player versus player combat is on for you."}},
    {"top",
     {"'%s' lists the players with the highest levels.",
      "The list holds the ten best players."}},
    {"cancel", {"'%s' cancels the trade you are in."}},
    {"trade",
     {"'%s' asks your target to trade with you.",
      "Your target must be close to your ship."}},
    {"clanreturn", {"'%s' brings you back to the base of your clan."}},
    {"clanremove",
     {"'%s player' removes 'player' from your clan.",
      "Only clan leaders can do this."}},
    {"clancreate",
     {"'%s TAG' creates a new clan with clan tag 'TAG'.",
      "You need to be at least level 10 to do this."}},
    {"clanleader",
     {"'%s player' makes 'player' the leader of your clan.",
      "Only the clan leader can do this."}},
    {"clanpromote", {"'%s player' promotes 'player' in your clan."}},
    {"clandemote", {"'%s player' demotes 'player' in your clan."}},
    {"clanlongname", {"'%s name' sets the long name of your clan to 'name'."}},
    {"clanlist", {"'%s' lists the members of your clan."}},
    {"clanres", {"'%s' lists the resources of your clan."}},
    {"decline", {"'%s' declines the group invitation you have received."}},
    {"accept", {"'%s' accepts the group invitation you have received."}},
    {"claninvite", {"'%s player' invites 'player' into your clan."}},
    {"clandrop", {"'%s' leaves your clan."}},
    {"clan", {"'%s text' chats 'text' to the members of your clan."}},
    {"look", {"'%s' describes the planet or the object you are at."}},
    {"itemdestroy",
     {"'%s' destroys the item in your first cargo slot.",
      "A destroyed item is gone for good."}},
    {"changeclass",
     {"'%s PWD PWD' allows you to tier up by specifying your password twice.",
      "Your level and your distributable stat points will be reset.",
      "To do this you must be at least level 80."}},
    {"changepassword",
     {"'%s OLD NEW NEW' changes your password from 'OLD' to 'NEW'.",
      "The new password must be given twice."}},
    {"reply", {"'%s text' replies 'text' to the player who told you last."}},
    {"r", {"'%s text' replies 'text' to the player who told you last."}},
    {"powerall", {"'%s' powers all systems of your ship up."}},
    {"em", {"'%s text' shows 'text' as an emote of your character."}},
    {"bonk", {"'%s player' bonks 'player'."}},
    {"h", {"'%s text' chats 'text' in the help channel."}},
    {"c", {"'%s text' chats 'text' to the members of your clan."}},
    {"s", {"'%s text' shouts 'text' to every player in the sector."}},
    {"shout", {"'%s text' shouts 'text' to every player in the sector."}},
    {"random",
     {"'%s [max] [player[ ...]]' randoms between 0 and 'max' for 'player(s)'.",
      "Without 'max' the number is drawn between 0 and 100.",
      "With one or more 'player' names the result is told to them too.",
      "Names of several players are separated with spaces.",
      "The result is shown to everybody in range.",
      "We recomment to use '!random' from HELP instead, it has a better randomizing algorithm."}},
    {"rand",
     {"'%s [max] [player[ ...]]' randoms between 0 and 'max' for 'player(s)'.",
      "Without 'max' the number is drawn between 0 and 100.",
      "With one or more 'player' names the result is told to them too.",
      "Names of several players are separated with spaces.",
      "The result is shown to everybody in range.",
      "We recomment to use '!rand' from HELP instead, it has a better randomizing algorithm."}},
    {"rnd",
     {"'%s [max] [player[ ...]]' randoms between 0 and 'max' for 'player(s)'.",
      "Without 'max' the number is drawn between 0 and 100.",
      "With one or more 'player' names the result is told to them too.",
      "Names of several players are separated with spaces.",
      "The result is shown to everybody in range.",
      "We recomment to use '!rnd' from HELP instead, it has a better randomizing algorithm."}},
    {"a", {"'%s text' chats 'text' in the auction channel."}},
    {"quest",
     {"'%s' shows the quest you are on.",
      "Talk to a quest giver to take a new quest."}},
    {"quests", {"'%s' lists the quests you have taken."}},
    {"afk", {"'%s' marks you as away from keyboard, or back again."}},
    {"status", {"'%s' lists the status values of your ship."}},
    {"tell", {"'%s player text' tells 'text' to 'player'."}},
    {"t", {"'%s player text' tells 'text' to 'player'."}},
    {"f", {"'%s text' chats 'text' to the members of your fleet."}},
    {"g", {"'%s text' chats 'text' to the members of your group."}},
    {"gstatus", {"'%s' lists the members of your group with their status."}},
    {"set1", {"'%s frequency' sets the frequency of channel 1."}},
    {"set2", {"'%s frequency' sets the frequency of channel 2."}},
    {"list1", {"'%s' lists the players listening on channel 1."}},
    {"list2", {"'%s' lists the players listening on channel 2."}},
    {"1",
     {"'%s text' chats 'text' in channel 1.",
      "The frequency of that channel must be set to do this."}},
    {"2",
     {"'%s text' chats 'text' in channel 2.",
      "The frequency of that channel must be set to do this."}},
    {"anon", {"'%s' hides your name from the who list, or shows it again."}},
    {"mine",
     {"'%s' mines the asteroid you are at.",
      "You need a mining laser to do this."}},
    {"m", {"'%s' mines the asteroid you are at."}},
    {"detailed", {"'%s' shows the detailed scan of your target."}},
    {"ds", {"'%s' shows the detailed scan of your target."}},
    {"planetary",
     {"'%s' surveys the planet you are at.",
      "You need planetology skill to do this."}},
    {"gather", {"'%s' gathers planetology samples from the planet you are at."}},
    {"fix", {"'%s' repairs the hull of your ship."}},
    {"repair",
     {"'%s player' repairs the hull of the ship of 'player'.",
      "You need repair skill to do this."}},
    {"transfer", {"'%s player amount' transfers 'amount' credits to 'player'."}},
    {"examine", {"'%s' examines your target."}},
    {"heal",
     {"'%s player' heals the crew of the ship of 'player'.",
      "You need medicine skill to do this."}},
    {"man", {"'%s' manually reloads the weapons of your ship."}},
    {"cast", {"'%s psion' casts the psionic called 'psion' on your target."}},
    {"ramscoop",
     {"'%s' turns the ramscoop of your ship on and off.",
      "The ramscoop gathers fuel while you fly."}},
};

// While there are no entries, a lookup here ends at the empty test and list adds nothing, so the
// wizard branches of execute and list have no effect. An entry added here reaches both of them
// without further changes.
const ChatHelpTable wizardCommandHelp;

namespace {

// Position of the help command's row in the command table. names and prefixes follow the returned
// pointer without a test, so this must be the number of an existing row and has to move along when
// rows are inserted before it.
constexpr int helpIndex = 36;

// Each line with every "%s" replaced by the label, in light blue; a red
// notice when there are none.
void printHelpLines(const std::vector<std::string>& lines, const std::string& label)
{
    // The heading comes before the empty test, so a command without help lines still shows the
    // requested label above the red notice.
    chatPrintInfo("Help for command '%s'... ", label.c_str());
    if (lines.empty()) {
        chatPrint("No help available text for this command!", ChatColor::Red);
        return;
    }
    // The label goes in by text replacement, not as a format argument, so a line without "%s" is
    // fine too. The help command's own lines have none and come out as written.
    for (const std::string& line : lines)
        chatPrint(Trellum::replaceAll("%s", label, line), ChatColor::LightBlue);
}

// "a, b, c" with a line feed after every eighth name (the ", " kept before
// it), trimmed of the trailing commas and blanks.
std::string joinNames(const std::vector<std::string>& names, std::size_t perLine)
{
    std::string text;
    for (std::size_t index = 0; index < names.size(); ++index) {
        text += names[index] + ", ";
        // A perLine of 0 means one unbroken line, and testing it first also keeps the remainder
        // from dividing by zero. With perLine 8 and ten names, the feed follows index 7, as 7 + 1
        // is divisible by 8, and the last two names start the second row.
        if (perLine > 0 && (index + 1) % perLine == 0)
            text += "\n";
    }
    return Trellum::trimRight(text, ",");
}

} // namespace

bool chatPrintCommandHelp(char prefix, const std::string& name, ChatCommand* command)
{
    // This and the two refusals below come before the first print, so chatShowHelp can offer one
    // command after another and only the matching one writes to the chat. The null test must also
    // stay ahead of the first call on the command.
    if (!ChatInput::isPrefix(prefix) || name.empty() || !command)
        return false;
    // Kept in a local because the vector is returned by value: calling prefixes() once for begin
    // and once for end would give iterators into two different vectors. The same holds for the
    // names below.
    const std::vector<char> prefixes = command->prefixes();
    if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
        return false;
    const std::vector<std::string> names = command->names();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return false;
    // The label carries the name that was asked for, not the command's first name, so '/' with "?"
    // shows "/?" even though the command is also called "help".
    printHelpLines(command->help(), std::string(1, prefix) + name);
    // The alias line repeats the whole name list, the requested name included. The 0 keeps it free
    // of line feeds.
    if (names.size() > 1)
        chatPrint("Aliases: " + joinNames(names, 0), ChatColor::LightBlue);
    return true;
}

bool chatShowHelp(char prefix, const std::string& name)
{
    // Tested here as well, ahead of the loop, so that no commands are created for a request none
    // of them could answer.
    if (!ChatInput::isPrefix(prefix) || name.empty())
        return false;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        // The new command gets an input built from the prefix and name being looked up, not the
        // line the user typed, because help can depend on it: the help command picks its lines by
        // the input's prefix. Looking up "help" under '#' therefore uses the input "#help".
        ChatCommand* command = ChatFactory::create(new ChatInput(std::string(1, prefix) + name), index);
        // Added before the match is tested, since a match returns at once and the command would
        // otherwise miss the list. Indexes after the match are not created.
        ChatFactory::add(command);
        if (chatPrintCommandHelp(prefix, name, command))
            return true;
    }
    return false;
}

bool chatPrintServerCommandHelp(char prefix, const std::string& name, const ChatHelpTable& table)
{
    if (!ChatInput::isPrefix(prefix) || name.empty() || table.empty())
        return false;
    // Looking up with find leaves the table as it is when the name is unknown; operator[] would
    // insert an entry and does not compile on a const map.
    const auto entry = table.find(name);
    if (entry == table.end())
        return false;
    printHelpLines(entry->second, std::string(1, prefix) + name);
    return true;
}

// Names are copied from the table row on each call, so the table decides what the command answers
// to. execute, however, compares with the literal "help" to choose the window, and that word must
// follow if the name changes.
std::vector<std::string> ChatCommandHelp::names() const
{
    return chatCommandRow(helpIndex)->names;
}

std::vector<char> ChatCommandHelp::prefixes() const
{
    return chatCommandRow(helpIndex)->prefixes;
}

std::vector<std::string> ChatCommandHelp::help() const
{
    // These lines spell out their prefix in place of "%s", because all five can be printed
    // together under a single label.
    const std::string hash = "'#help [name]' displays list of commands or help text about command called 'name'.";
    const std::string slash = "'/? [name]' displays list of commands or help text about command called 'name'.";
    const std::string page = "'/help [page]' displays help window. With 'page' it displays help window at page.";
    const std::string bang = "'!help [name]' displays list of commands or help text about command called 'name'.";
    const std::string dollar = "'$help [name]' displays list of commands or help text about command called 'name'.";
    // A command without an input is treated like one with a default-built ChatInput, whose prefix
    // is also ' ', and gets all five lines. A lookup through chatShowHelp passes one of the four
    // prefixes, so it gets two lines for '/' and one for the others.
    switch (input_ ? input_->prefix() : ' ') {
    case '#':
        return {hash};
    case '/':
        return {slash, page};
    case '!':
        return {bang};
    case '$':
        return {dollar};
    default:
        return {hash, slash, page, bang, dollar};
    }
}

void ChatCommandHelp::execute()
{
    const char prefix = input_->prefix();
    const ChatHooks& hooks = chatHooks();
    // Only the word "help" after '/' leads to the window; "/?" and the other prefixes print text
    // even while the window exists. The function is tested before the call because calling an
    // empty std::function throws. The default hooks answer false, so there "/help" prints text
    // too.
    if (prefix == '/' && input_->command() == "help" && hooks.helpWindowExists && hooks.helpWindowExists()) {
        // Joining the parameters and the message lets a page name hold blanks: "/help Foo Bar"
        // asks for the page "Foo Bar", with its case kept.
        std::string page = input_->joinedFrom(3);
        if (page.empty())
            page = overviewPage;
        // The default hooks leave this function unset, hence the test. The return below applies
        // either way, so no text follows once the window is reported as present.
        if (hooks.helpOpenPage)
            hooks.helpOpenPage(page);
        return;
    }
    chatPrint("---", ChatColor::LightBlue);
    // ChatInput lower-cases the command word but not the parameters, so it is done here: "/? WHO"
    // finds "who". Only the first parameter counts as the name.
    const std::string name = Trellum::trim(Trellum::toLower(input_->param1()));
    if (name.empty()) {
        list(prefix);
        return;
    }
    // Factory commands come first, so a name known to both the factory and the server table shows
    // the factory's help.
    if (chatShowHelp(prefix, name))
        return;
    if (chatPrintServerCommandHelp(prefix, name, serverCommandHelp))
        return;
    // For a player without wizard status the table is not consulted, so a wizard command's name
    // ends in the same error as an unknown one.
    if (isWizard() && chatPrintServerCommandHelp(prefix, name, wizardCommandHelp))
        return;
    chatPrintError("Failed to find help text for '%c%s' command!", prefix, name.c_str());
}

void ChatCommandHelp::list(char prefix) const
{
    // Shows the command word as it was used, so "/?" and "/help" each get a syntax line with their
    // own word.
    chatPrintInfo("Syntax: '%c%s [param1] [param2] [param3] [message]' ", prefix, input_->command().c_str());
    chatPrint("(Commands are separated with spaces, [ and ] means optional)", ChatColor::LightBlue);
    std::vector<std::string> names;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        // An empty input is enough, as only names and prefixes are read and nothing is executed.
        // Unlike the lookup in chatShowHelp, this loop runs through every factory index.
        ChatCommand* command = ChatFactory::create(new ChatInput(), index);
        ChatFactory::add(command);
        const std::vector<char> prefixes = command->prefixes();
        const std::vector<std::string> commandNames = command->names();
        // The empty test also protects front(), which is undefined on an empty vector. Only the
        // first name is listed; the aliases appear in the command's own help.
        if (!commandNames.empty() && std::find(prefixes.begin(), prefixes.end(), prefix) != prefixes.end())
            names.push_back(commandNames.front());
    }
    if (prefix == '/') {
        for (const auto& entry : serverCommandHelp)
            names.push_back(entry.first);
    }
    if (prefix == '$' && isWizard()) {
        for (const auto& entry : wizardCommandHelp)
            names.push_back(entry.first);
    }
    // The table's names arrive in order but stand behind the factory's, so the whole list is
    // sorted again. The order is by character code, which puts "1" and "2" ahead of the letters.
    std::sort(names.begin(), names.end());
    // A factory command counts once however many aliases it has, while each server table entry
    // counts by itself. The cast makes the argument fit "%u".
    chatPrintInfo("%u available '%c' commands: ", static_cast<unsigned>(names.size()), prefix);
    chatPrint(joinNames(names, 8), ChatColor::LightBlue);
}

} // namespace CVAClient
