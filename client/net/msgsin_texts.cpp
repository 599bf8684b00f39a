// The text and bookkeeping segments: the server's welcome and control
// texts, plain server texts, local chat, form texts, skills, actions, quest
// talk and the action bars. Texts end at their 0 byte (the dispatcher
// appends one), are never used as a format, and the dispatch table refuses
// a segment shorter than the layout written above each handler.

#include "client/net/msgsin.h"
#include "client/net/msgsin_texts.h"

#include "client/audio/sound_effects.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_server_lines.h"
#include "client/net/clientmsgs.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/world/game_entry.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_quest.h"
#include "client/legacyui/hud_lists.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/fatal_error.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "client/world/world_objects.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace {

// Turns text-bearing and player-data segments into changes of client state, log lines and window
// updates. Handlers read their fields in wire order, most of them check that nothing ran short,
// and only then touch shared state such as the ship table, the skill arrays or the action bars.
// in_welcome also drives the connection: its control texts move connection_state from logging on
// to in game, and that state decides how later texts are shown. Player-written texts pass the chat
// filters and the ignore list before they are logged or printed.
constexpr std::int32_t stateLoggingOn = 1;
constexpr std::int32_t stateBooting = 4;
constexpr std::int32_t stateInGame = 9;
// Belongs to clientState, a different variable from connection_state, which takes the three values
// above; the two number ranges must not be mixed.
constexpr std::int32_t clientStateLeave = 5;
constexpr std::int32_t levelSound = 17;
// Index into the three skill arrays, whose entry here holds progress to the next level rather than
// a trained skill.
constexpr std::int32_t experienceSkill = 45;
constexpr std::int32_t chatAge = 240;
constexpr std::int32_t shortChatAge = 40;
constexpr std::int32_t actionBarCount = 5;
constexpr std::int32_t actionBarSlots = 10;
const sf::Color yellow(230, 230, 30, 255);
const sf::Color grey(200, 200, 200, 255);
const sf::Color green(100, 245, 100, 255);

// An installed exit hook takes the place of the real exit. Callers have statements after this
// call, so with a hook that returns, the rest of in_welcome still runs.
void leave_client()
{
    if (MsgsinHooks::exitClient)
        MsgsinHooks::exitClient();
    else
        CVAClient::exitClient();
}

// Without a popup widget the message is dropped silently. The text is set before opening, so the
// window doesn't come up with its previous message.
void open_popup(const std::string& text)
{
    if (auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow")) {
        popup->setMessage(text);
        popup->open();
    }
}

// "$$" and its digits: the money, unless the number is no int32.
void set_money(const std::string& digits)
{
    std::int32_t value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    // Parsing stops at the first character that is no digit and takes a leading minus but no plus
    // or blank: "1500" gives 1500, "12abc" gives 12.
    const auto result = std::from_chars(first, last, value);
    // A number such as 3000000000 doesn't fit, so the old money and its text stay as they were.
    if (result.ec == std::errc::result_out_of_range)
        return;
    // No digits at all, as after a bare "$$", counts as 0 and does overwrite the money.
    if (result.ec != std::errc())
        value = 0;
    money = value;
    money_text = formatMoney(money);
}

// The lines of a text split at line feeds, with the bytes below 32 dropped;
// the last piece is the part after the last line feed.
std::vector<std::string> text_lines(const std::string& text)
{
    // Starts with one empty piece, so back() is valid even for an empty text and callers can rely
    // on at least one element. "a\nb" gives "a" and "b"; "a\n" gives "a" and an empty last piece.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (static_cast<unsigned char>(c) >= 32)
            lines.back() += c;
    }
    return lines;
}

// A form text's sender, when it names one, on the ignore list.
bool ignored_sender(const std::string& name)
{
    // The empty check comes first because looking up an empty name can match a free slot of the
    // ignore list.
    return !name.empty() && CVAClient::Configurator::isIgnored(name) != nullptr;
}

} // namespace

// 2: text.
void in_welcome(SegmentReader& reader)
{
    const std::string text = reader.text();
    log_msg("in_welcome() txt='%s'", text.c_str());

    // During logon the same text is left to the chain further down, which closes the client with a
    // popup instead.
    if (Trellum::startsWith(text, "#CC") && connection_state != stateLoggingOn) {
        CVAClient::fatalError("Server forced client to disconnect!", kMsgsinSource, true);
        clientState = clientStateLeave;
        restartPending = true;
    }
    if (Trellum::startsWith(text, "#UP"))
        chatExecute("/UPDATE");
    if (Trellum::startsWith(text, "##LEVEL#")) {
        play_sound(levelSound, 0, 0);
        CVAClient::GuiWindowAction::updateActions();
        CVAClient::GuiWindowAction::updateSkills();
    }
    // Returns at once, so money updates don't reach the printing at the end. Most of the other
    // control texts fall through to the state checks.
    if (Trellum::startsWith(text, "$$")) {
        set_money(text.substr(2));
        return;
    }
    if (Trellum::startsWith(text, "#CLASS#")) {
        // Skips the 7 characters of "#CLASS#" and normalises the case: "#CLASS#TRADER" gives
        // "Trader". An empty rest clears the class text.
        std::string rest = Trellum::toLower(text.substr(7));
        if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z')
            rest[0] = static_cast<char>(rest[0] - 'a' + 'A');
        class_text = rest;
    }
    if (Trellum::startsWith(text, "ERROR:")) {
        open_popup(text);
        leave_client();
    }
    if (Trellum::startsWith(text, "#WAIT#"))
        out_input("#GO#");
    // Needs an exact match, unlike the prefix tests above. The skills are refreshed after
    // enter_game() because the skill handlers skip that refresh while game_entered is 0.
    if (text == "!LOADDONE!") {
        enter_game();
        CVAClient::GuiWindowAction::updateSkills();
    }

    if (connection_state == stateLoggingOn) {
        // The length test asks for more than "Version" and one separator; a shorter text is
        // printed as it came by the last branch.
        if (Trellum::startsWith(text, "Version") && text.size() > 8) {
            print_text(("Server " + text).c_str());
        } else if (Trellum::startsWith(text, "#LO") && text.size() <= 3) {
            connection_state = stateInGame;
            connectionLostReason.clear();
            print_text("Logon accepted.");
            CVAClient::Gui::Event::doIngameEntering();
        } else if (Trellum::startsWith(text, "#CC")) {
            connection_state = 0;
            open_popup("Client closed by server.");
            leave_client();
        } else if (Trellum::startsWith(text, "#LOW")) {
            // This leaves the logging-on state, so a following "#LO" is acted on only once
            // connection_state is stateLoggingOn again.
            connection_state = stateBooting;
            print_text("Server is still booting, please be patient.");
        } else {
            print_text(text.c_str());
        }
    }

    // A separate check rather than an else: after "#LO" the state has just become in game, and the
    // same text comes through here, where its "#" keeps it from being printed.
    if (connection_state == stateInGame) {
        if (text.size() >= 2 && text[0] == '#')
            return;
        // The two known "!" texts must be tested before the general "!" rule, which swallows the
        // rest, "!LOADDONE!" included. A lone "!" or "#" is too short for those rules and is
        // printed.
        if (text == "!RIP!")
            print_text("You have been destroyed!");
        else if (text == "!RES!")
            print_text("You have been restored!");
        else if (text.size() >= 2 && text[0] == '!')
            return;
        else
            print_text_color(text.c_str(), yellow);
    }
}

// 3: text.
void in_text(SegmentReader& reader)
{
    const std::string text = reader.text();
    // Lines consumed here skip the filters, the trace and the log window alike.
    if (CVAClient::chatHandleServerLine(text.c_str()))
        return;
    if (CVAClient::applyChatFilters(text, CVAClient::ChatFilterEntry::Text))
        return;
    log_msg("in_text() size=%u txt='%s'", static_cast<unsigned>(text.size()), text.c_str());
    const std::vector<std::string> lines = text_lines(text);
    // Pieces ended by a line feed are printed even when empty, which keeps blank lines; only the
    // last piece can be left out.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        print_wrapped_text(lines[i].c_str(), grey);
    const std::string& last = lines.back();
    if (last.empty())
        return;
    // The damage-text setting is applied to the last piece only, by its opening words.
    if (!CVAClient::Settings::gameplay::damageText.get()
        && (Trellum::startsWith(last, "You dodged") || Trellum::startsWith(last, "Your shiel")))
        return;
    print_wrapped_text(last.c_str(), grey);
}

// 20: ship id u16, text at 2.
void in_chat_local(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::string text = reader.text();
    if (reader.reportShort("in_chat_local"))
        return;
    if (CVAClient::applyChatFilters(text, CVAClient::ChatFilterEntry::Local))
        return;
    log_msg("in_chat_local() id=%d size=%u txt='%s'", id, static_cast<unsigned>(text.size()), text.c_str());
    // Slot 0 stands for an id that isn't listed, so a chat line from such a ship is traced but not
    // shown.
    const std::int32_t slot = listed_slot(id);
    if (slot == 0)
        return;
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    // A ship whose details have not come yet has no name, and the ignore
    // look-up of an empty name finds the first free slot: its line is
    // dropped unless the ignore list is full.
    if (CVAClient::Configurator::isIgnored(ship.name) != nullptr)
        return;
    // Short texts without "#" are stored on the ship as well as logged. Longer ones, and those
    // with "#", go to the coded print at the end and leave chat_text and chat_age unchanged.
    if (text_width(text) <= text_log_width / 2 && text.find('#') == std::string::npos) {
        ship.chat_text = text;
        // A lone "!" gets the shorter age of 40 instead of 240 and isn't written to the log.
        if (text == "!") {
            ship.chat_age = shortChatAge;
            return;
        }
        ship.chat_age = chatAge;
        // A text starting with "*" stays on the ship only. The player's own lines are green,
        // others grey.
        if (!Trellum::startsWith(text, "*"))
            print_string_color("[" + ship.name + "] " + text, slot == playerSlot ? green : grey);
        return;
    }
    print_coded_text(("#31#[" + ship.name + "] " + text).c_str());
}

// 33: text.
void in_form_text(SegmentReader& reader)
{
    const std::string text = reader.text();
    if (CVAClient::applyChatFilters(text, CVAClient::ChatFilterEntry::FormText))
        return;
    log_msg("in_form_text() size=%u txt='%s'", static_cast<unsigned>(text.size()), text.c_str());
    // Takes the first "[" anywhere in the text, not just at its start. When it is the last
    // character there is no name to check and the text is shown.
    const std::size_t open = text.find('[');
    if (open != std::string::npos && open + 1 < text.size()) {
        // The character after "[" always belongs to the name, even a "]";
        // the name goes on up to the next "]" after it, or to the end.
        const std::size_t start = open + 1;
        const std::size_t close = text.find(']', start + 1);
        const std::size_t length = close == std::string::npos ? std::string::npos : close - start;
        // For "[Nova] hi" start is 1 and close is 5, so the 4 characters "Nova" are looked up; for
        // "[]x] hi" the name is "]x".
        const std::string sender = text.substr(start, length);
        if (ignored_sender(sender))
            return;
    }
    const std::vector<std::string> lines = text_lines(text);
    // An empty piece is skipped only at the end, so a closing line feed adds no blank line while
    // inner blank lines survive.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i + 1 < lines.size() || !lines[i].empty())
            print_coded_text(lines[i].c_str());
}

// --- Skills --------------------------------------------------------------------------------

void update_experience_display()
{
    // The factor is 1/1024, so the stored value counts 1024ths of a level: 512 shows as 50.00%,
    // 1024 as 100.00%.
    const double percent = skills[experienceSkill] * 0.0009765625 * 100;
    const std::string text = Trellum::format("%.2f%%", percent);
    // Widgets that can't be found are skipped, so this may run before the windows holding them
    // exist.
    for (const char* name : {"main_exp_text", "info_exp_text"})
        if (auto* widget = find_widget<CVClient::GuiWidgetText>(name))
            widget->text = text;
    for (const char* name : {"main_exp", "info_exp"})
        if (CVClient::GuiWidget* widget = find_widget(name)) {
            widget->setTooltipText("Progress to next level " + text);
            widget->setTooltipDelay(50);
        }
}

// 31, 121 bytes: kind u8, 60 values u16.
void in_skills(SegmentReader& reader)
{
    const std::int32_t kind = reader.u8();
    // The values are gathered in a local array first, so a short segment leaves the live tables as
    // they were.
    std::array<std::int32_t, skillCount> values{};
    for (std::int32_t& value : values)
        value = reader.u16();
    if (reader.reportShort("in_skills"))
        return;
    std::array<std::int32_t, skillCount>* target = nullptr;
    std::string list;
    // Any other kind leaves target null: nothing is stored, but the trace line and the refreshes
    // below still run.
    switch (kind) {
    case 0: target = &skills, list = " skills=["; break;
    case 1: target = &skill_potentials, list = " pots=["; break;
    case 2: target = &modified_skills, list = " mod_skills=["; break;
    default: break;
    }
    if (target != nullptr) {
        *target = values;
        for (std::size_t i = 0; i < values.size(); ++i)
            list += Trellum::format(i == 0 ? "%d" : ",%d", values[i]);
        list += "]";
    }
    log_msg("in_skills() type=%d%s", kind, list.c_str());
    refill_skill_list();
    // Before the game is entered the values are only stored here; in_welcome makes up for this
    // refresh on "!LOADDONE!".
    if (game_entered != 0)
        CVAClient::GuiWindowAction::updateSkills();
    update_experience_display();
}

// 75, 7 bytes: kind u8, skill u16, modified skill u16, potential u16.
void in_skill_single(SegmentReader& reader)
{
    const std::int32_t kind = reader.u8();
    const std::int32_t skill = reader.u16();
    const std::int32_t modified = reader.u16();
    const std::int32_t potential = reader.u16();
    if (reader.reportShort("in_skill_single"))
        return;
    // The kind is the index into all three arrays, and a byte can reach 255, so this check has to
    // precede the writes.
    if (kind >= static_cast<std::int32_t>(skillCount)) {
        log_msg_warning("in_skill_single() type '%d' is out of bounds!", kind);
        return;
    }
    const auto k = static_cast<std::size_t>(kind);
    skills[k] = skill;
    // The modified value is held at or above the plain skill: skill 40 with modified 0 stores 40.
    // in_skills stores its values as sent, and the trace line below shows the raw number.
    modified_skills[k] = std::max(modified, skill);
    skill_potentials[k] = potential;
    log_msg("in_skill_single() type=%d skills=%d mod_skills=%d pots=%d", kind, skill, modified, potential);
    if (kind == experienceSkill)
        update_experience_display();
    else if (kind <= 26 && game_entered != 0)
        CVAClient::GuiWindowAction::updateSkills();
}

// --- Actions ---------------------------------------------------------------------------------

// 44: psion id u16, image id u16, skill u16, level u16, cost u16, delay u16,
// name (text) at 12.
void in_action(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::int32_t image = reader.u16();
    const std::int32_t skill = reader.u16();
    const std::int32_t level = reader.u16();
    const std::int32_t cost = reader.u16();
    const std::int32_t delay = reader.u16();
    const std::string name = reader.text();
    if (reader.reportShort("in_action"))
        return;
    // Skills 21 to 24 give type 1 and all others type 2, so 24 gives 1 and 25 gives 2.
    const std::int32_t type = skill >= 21 && skill <= 24 ? 1 : 2;
    log_msg("in_action() psionID=%d psionImageID=%d psionSkill=%d psionLevel=%d psionCost=%d psionDelay=%d type=%d",
            id, image, skill, level, cost, delay, type);
    // The argument order differs from the wire order: image and cost come before the id. The
    // numbers share one integer type, so a swap would compile unnoticed.
    add_player_action(name, type, image, cost, id, skill, level, delay);
}

// 71: ship id u16, text at 2.
void in_quest_talk(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    const std::string text = reader.text();
    if (reader.reportShort("in_quest_talk"))
        return;
    log_msg("in_quest_talk() id=%d size=%u txt='%s'", id, static_cast<unsigned>(text.size()), text.c_str());
    // An unlisted id isn't dropped as in in_chat_local: slot 0 is used, and the talk opens with
    // the name and marker held in ships[0].
    const Ship& ship = ships[static_cast<std::size_t>(listed_slot(id))];
    auto* quest = find_widget<CVClient::GuiWindowQuest>("quest");
    if (quest == nullptr)
        return;
    quest->setTalk(text);
    quest->setTitle(ship.name);
    quest->setPortrait(ship.group_marker);
    // Wrapping follows setTalk, so it works on the new text, and the window opens once everything
    // is filled in.
    quest->wrapLines();
    quest->open();
}

// 81: kind u8 (1 whole bar, 2 one slot), bar u8 (0..4); kind 1: ten action
// ids u16; kind 2: slot index u16, action id u16.
void in_actionbar(SegmentReader& reader)
{
    const std::int32_t kind = reader.u8();
    const std::int32_t bar = reader.u8();
    if (reader.reportShort("in_actionbar"))
        return;
    if (kind == 0 || kind > 2) {
        log_msg_warning("in_actionbar() type '%d' is out of bounds!", kind);
        return;
    }
    if (bar >= actionBarCount) {
        log_msg_warning("in_actionbar() bar '%d' is out of bounds!", bar);
        return;
    }
    // The bar number is valid by now, but fewer windows may exist. A null window still lets the
    // segment be read, checked and traced.
    CVAClient::GuiWindowActionBar* window =
        static_cast<std::size_t>(bar) < CVAClient::Gui::ActionBars.size()
            ? CVAClient::Gui::ActionBars[static_cast<std::size_t>(bar)]
            : nullptr;
    if (kind == 1) {
        std::array<std::int32_t, actionBarSlots> actions{};
        for (std::int32_t& action : actions)
            action = reader.u16();
        // A whole bar takes 2 + 10 * 2 = 22 bytes while the table guarantees only 2, so the length
        // is checked again. The window then gets all ten actions at once, or none.
        if (reader.reportShort("in_actionbar"))
            return;
        log_msg("in_actionbar_all() bar=%d actions=[%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d,%4d]", bar, actions[0],
                actions[1], actions[2], actions[3], actions[4], actions[5], actions[6], actions[7], actions[8],
                actions[9]);
        if (window != nullptr)
            window->setActionsFromServer(std::vector<int>(actions.begin(), actions.end()));
        return;
    }
    const std::int32_t index = reader.u16();
    const std::int32_t action = reader.u16();
    if (reader.reportShort("in_actionbar"))
        return;
    // Valid slots are 0 to 9. The check stands before the call, so setActionFromServer doesn't see
    // an index beyond the bar.
    if (index >= actionBarSlots) {
        log_msg_warning("in_actionbar() index '%d' is out of bounds!", index);
        return;
    }
    log_msg("in_actionbar_one() bar=%d index=%d action=%d", bar, index, action);
    if (window != nullptr)
        window->setActionFromServer(index, action);
}
