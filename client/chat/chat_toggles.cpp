/*
 * Reads or changes client settings straight from the chat input and prints what happened. The five
 * on/off commands differ only in the setting and the texts they pass to runSwitch(), which holds
 * their whole logic. The log command flips its setting without looking at a parameter. The stars
 * command checks a number, stores it and then has the stars made anew. The code keeps no copy of a
 * setting, so what it prints comes from the setting itself.
 */
#include "client/chat/chat_toggles.h"

#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/config/settings_schema.h"
#include "client/stretch/game_window.h"
#include "client/stretch/stretch_ship.h"
#include "trellum/format.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

namespace CVAClient {

namespace {

// The three messages of one on/off command. The first two are printed as plain text; status is
// used as a format string and must hold exactly the one placeholder.
struct SwitchTexts {
    const char* afterOn;
    const char* afterOff;
    const char* status; // one "%s" for "on" or "off"
};

// Sets the switch for "on" or "off", in any letter case and with surrounding blanks ignored. Any
// other word, as well as none, leaves the setting unchanged and prints its state, so a typing
// error such as "onn" acts as a query.
void runSwitch(const ChatInput& input, ConfigurationPropertyBool& setting, const SwitchTexts& texts)
{
    const std::string word = Trellum::trim(Trellum::toLower(input.param1()));
    if (word == "on") {
        setting.set(true);
        chatPrint(texts.afterOn, ChatColor::Lavender);
    } else if (word == "off") {
        setting.set(false);
        chatPrint(texts.afterOff, ChatColor::Lavender);
    } else {
        chatPrintNotice(texts.status, setting.get() ? "on" : "off");
    }
}

// Works out the total from the screen size and the current setting on each call, so a call made
// after the setting changes shows the new total.
unsigned int starsOnScreen()
{
    return static_cast<unsigned int>(
        star_count(GameScreen::screenWidth, GameScreen::screenHeight, Settings::video::maxStars.get()));
}

} // namespace

void ChatCommandDamageText::execute()
{
    runSwitch(*input_, Settings::gameplay::damageText,
              {"Damage text has been turned on", "Damage text has been turned off", "Damage text is turned %s!"});
}

std::vector<std::string> ChatCommandDamageText::help() const
{
    return {"'%s [on|off]' turns damage text on/off."};
}

void ChatCommandFlyingDamage::execute()
{
    // The setting behind this command is called normalDamage, although the texts speak of flying
    // damage.
    runSwitch(*input_, Settings::gameplay::normalDamage,
              {"Flying damage has been turned on", "Flying damage has been turned off", "Flying damage is turned %s!"});
}

std::vector<std::string> ChatCommandFlyingDamage::help() const
{
    return {"'%s [on|off]' toggles flying damage on/off."};
}

void ChatCommandHelpTips::execute()
{
    runSwitch(*input_, Settings::gameplay::helpTips,
              {"Help tips has been turned on", "Help tips has been turned off", "Help tips are turned %s!"});
}

std::vector<std::string> ChatCommandHelpTips::help() const
{
    return {"'%s [on|off]' toggles help tips on/off."};
}

void ChatCommandQuickTarget::execute()
{
    runSwitch(*input_, Settings::gameplay::quickTarget,
              {"Quick target has been turned on!", "Quick target has been turned off!", "Quick target is turned %s!"});
}

std::vector<std::string> ChatCommandQuickTarget::help() const
{
    return {"'%s' turns quick target on/off."};
}

void ChatCommandShipDetection::execute()
{
    runSwitch(*input_, Settings::gameplay::shipDetection,
              {"Scanner has been turned on.", "Scanner has been turned off.", "Scanner is turned %s."});
}

std::vector<std::string> ChatCommandShipDetection::help() const
{
    return {"'%s [on|off]' turns ship detection (scanner) on/off."};
}

// A pure toggle: parameters are ignored, and two calls in a row restore the first state. The new
// value is computed once, so the setting and the message agree.
void ChatCommandClientLog::execute()
{
    const bool on = !Settings::client::debug.get();
    Settings::client::debug.set(on);
    chatPrint(on ? "Client Message Logging ON" : "Client Message Logging OFF", ChatColor::Lavender);
}

std::vector<std::string> ChatCommandClientLog::help() const
{
    return {"'%s' turns client message logging on/off.", "This is only useful for debugging purposes!"};
}

// Without a parameter it reports; with one it goes through two checks, number and range, before
// anything is stored. A refused value leaves both the setting and the stars as they were.
void ChatCommandStars::execute()
{
    const std::string& word = input_->param1();
    if (word.empty()) {
        chatPrintWarning("Current stars per tile: %u (on screen: %u)", Settings::video::maxStars.get(),
                         starsOnScreen());
        return;
    }
    if (!Trellum::isInt32(word)) {
        chatPrint("Invalid parameter, it must be a number!", ChatColor::Red);
        return;
    }
    const std::int32_t stars = Trellum::convert<int>(word);
    // The sign is tested before the cast to unsigned, as -1 would turn into 4294967295. Both ends
    // of the range are valid, and 0 turns the stars off.
    if (stars < 0 || static_cast<std::uint32_t>(stars) > maxStarsPerCell) {
        chatPrintError("Number out of range, it must be between %u and %u!", 0u, maxStarsPerCell);
        return;
    }
    // The order matters for the message: the setting is stored first, so the values read back
    // below are the new ones.
    Settings::video::maxStars.set(static_cast<std::uint32_t>(stars));
    make_stars();
    chatPrintSuccess("Updated stars per tile to: %u (on screen %u)", Settings::video::maxStars.get(), starsOnScreen());
}

std::vector<std::string> ChatCommandStars::help() const
{
    // The last line is formatted here because its numbers come from the constants, which keeps the
    // help in step with the range check in execute().
    return {"'%s' shows how many stars per tile can be drawn at the same time.",
            "'%s num' configures client to draw up to 'num' stars at the same time.",
            Trellum::format("Default setting is %u, maximum possible is %u and %u turns stars off.", defaultStarsPerCell,
                            maxStarsPerCell, 0u)};
}

} // namespace CVAClient
