/*
 * Works out a weapon's level and damage per second, then repeats the sum for changed damage or
 * delay values and prints a table. execute() reads three words as whole numbers, shows them,
 * refuses values out of range and gathers the result lines before printing them in one go. Three
 * small functions without state do the arithmetic and return plain values for input below 1, so
 * the tier loops may pass them values that have dropped to zero or less.
 */
#include "client/chat/chat_weapon_calc.h"

#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace CVAClient {

namespace {

// The "%f" text without trailing zeros and point.
std::string floatText(float value)
{
    return Trellum::toString(value);
}

// Truncated toward zero; a value beyond 32 bits gives the conversion's
// fixed answer rather than undefined behaviour.
std::string intText(float value)
{
    return std::to_string(Trellum::convert<int>(value));
}

// A word's value when it is a 32-bit integer, else 0 (so 12.5 is 0).
float inputValue(const std::string& word)
{
    return Trellum::isInt32(word) ? Trellum::convert<float>(word) : 0.0f;
}

// Indexed by tier, 0 to 4. The tier loops in execute() run over five steps, so a change in the
// number of tiers has to be made in both places.
const std::array<const char*, 5> tierPrefixes = {"", "Ex ", "Xo ", "Za ", "Yax "};

std::string tierLabel(const char* family, std::size_t tier)
{
    return std::string(tierPrefixes[tier]) + family + " =";
}

std::string resultLine(const std::string& label, const std::string& level, const std::string& stats,
                       const std::string& dps)
{
    return label + "  Level: " + level + "  Stats: " + stats + "  DPS: " + dps;
}

} // namespace

// Damage 100 with delay 50 gives a ratio of 200 and level 149. A ratio of exactly 31 still gives
// 1, and the lower bound of 0 keeps the subtraction from yielding a negative level.
float weaponLevel(float damage, float delay)
{
    // Also the guard against division by zero, as a delay below 1 never reaches the division.
    if (damage < 1.0f || delay < 1.0f)
        return 0.0f;
    const float scaled = damage * 100.0f;
    const float ratio = scaled / delay;
    if (ratio <= 31.0f)
        return 1.0f;
    return std::max(0.0f, ratio - 51.0f);
}

// Damage 100 with delay 50 gives 2 per unit of delay, so 20.
float weaponDps(float damage, float delay)
{
    if (damage < 1.0f || delay < 1.0f)
        return 0.0f;
    const float perTick = damage / delay;
    return perTick * 10.0f;
}

// Each plus adds a tenth of the base damage, not of the damage already raised: 100 with plus 3 has
// a step of 10 and gives 130. The count of steps stops at 9, and the result is rounded down.
float plusDamage(float damage, float plus)
{
    if (plus < 1.0f)
        return damage;
    const float raised = damage * 1.1f;
    const float step = raised - damage;
    const float steps = step * std::min(plus, 9.0f);
    return std::floor(steps + damage);
}

// The three inputs are echoed before they are checked, so a refused call still shows how the words
// were read. A word that is no whole number arrives as 0, which for damage or delay leads to the
// error below.
void ChatCommandCalcWeapon::execute()
{
    const float damage = inputValue(input_->param1());
    const float delay = inputValue(input_->param2());
    const float plus = inputValue(input_->param3());

    chatPrint("Calculating weapon stats...", ChatColor::Yellow);
    chatPrintWarning("Damage: %s", floatText(damage).c_str());
    chatPrintWarning("Delay: %s", floatText(delay).c_str());
    if (plus > 0.0f)
        chatPrintWarning("Plus: %s", floatText(plus).c_str());

    if (damage < 1.0f) {
        chatPrint("Error: Damage must be larger than 0!", ChatColor::Red);
        return;
    }
    if (delay < 1.0f) {
        chatPrint("Error: Delay must be larger than 0 (division by zero)!", ChatColor::Red);
        return;
    }
    // A negative plus is not echoed above but is refused here; 0 passes and merely leaves out the
    // plus line.
    if (plus < 0.0f || plus > 9.0f) {
        chatPrint("Error: Plus must be a value between 0 and 9!", ChatColor::Red);
        return;
    }

    // Lines are collected first and printed together at the end.
    std::vector<std::string> lines;
    lines.push_back("Current Level: " + floatText(weaponLevel(damage, delay)));
    lines.push_back("Current DPS: " + floatText(weaponDps(damage, delay)));
    if (plus > 0.0f) {
        lines.emplace_back("Current Plus: 0");
        const float raised = plusDamage(damage, plus);
        // The level keeps its decimals here, as in the current values; the tier lines below cut it
        // to a whole number.
        lines.push_back(resultLine("Plus " + floatText(plus) + " =", floatText(weaponLevel(raised, delay)),
                                   floatText(raised) + "/" + floatText(delay), floatText(weaponDps(raised, delay))));
    }

    // These tiers scale the damage. The level and DPS use the unrounded product while the shown
    // damage is cut: 101 with delay 50 shows 106, but its DPS comes from 106.05 and is about
    // 21.21.
    const std::array<float, 5> umDro = {damage * 1.05f, damage * 1.1f, damage * 1.15f, damage * 1.2f,
                                        damage * 1.23f};
    for (std::size_t tier = 0; tier < umDro.size(); ++tier) {
        const float m = umDro[tier];
        // The first tier's stats use a hair more than 1.05, so 100 shows 105.
        const std::string shown = tier == 0 ? intText(damage * 1.05001f) : intText(m);
        lines.push_back(resultLine(tierLabel("UmDro", tier), intText(weaponLevel(m, delay)),
                                   shown + "/" + floatText(delay), floatText(weaponDps(m, delay))));
    }
    // Takes 1, 3, 5, 7 and 9 off the damage. With damage 4 the third tier is at -1, for which
    // level and DPS are 0.
    for (std::size_t tier = 0; tier < 5; ++tier) {
        const float m = damage - static_cast<float>(2 * tier + 1);
        lines.push_back(resultLine(tierLabel("OrdMu", tier), intText(weaponLevel(m, delay)),
                                   floatText(m) + "/" + floatText(delay), floatText(weaponDps(m, delay))));
    }
    // Takes 2, 4, 6, 8 and 10 off the delay. With delay 6 the third tier reaches 0, which the
    // functions answer with 0 instead of dividing.
    for (std::size_t tier = 0; tier < 5; ++tier) {
        const float m = delay - static_cast<float>(2 * tier + 2);
        lines.push_back(resultLine(tierLabel("RiKra", tier), intText(weaponLevel(damage, m)),
                                   floatText(damage) + "/" + floatText(m), floatText(weaponDps(damage, m))));
    }
    // Adds 1, 3, 5, 7 and 9 to the delay, so both level and DPS can only fall or stay the same.
    for (std::size_t tier = 0; tier < 5; ++tier) {
        const float m = delay + static_cast<float>(2 * tier + 1);
        lines.push_back(resultLine(tierLabel("ArkIr", tier), intText(weaponLevel(damage, m)),
                                   floatText(damage) + "/" + floatText(m), floatText(weaponDps(damage, m))));
    }
    for (const std::string& line : lines)
        chatPrint(line, ChatColor::Green);
}

std::vector<std::string> ChatCommandCalcWeapon::help() const
{
    return {"'%s [damage] [delay] [plus]' calculates useful weapon stats like level and DPS.",
            "All values must be numbers greater zero, or it will end in an error.",
            "Plus is optional, 0 by default and must be between 1 and 9 when used.",
            "Remember that you can only calculate plus correctly when the input data is based on plus 0.",
            "Most of the code of that command were originally designed by 'Keswin'."};
}

} // namespace CVAClient
