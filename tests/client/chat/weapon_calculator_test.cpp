/*
 * Runs the weapon calculator command and compares its printed lines, then calls the formulas
 * directly. The command echoes its inputs, stops at the first failed check, and otherwise goes on
 * to 25 lines of results.
 */
#include "chat_fixture.h"

#include "client/chat/chat_weapon_calc.h"

using namespace CVAClient;

namespace {

struct CalcRow {
    std::string line;
    std::vector<std::string> expected; // leading printed lines
    std::size_t count;                  // all printed lines
};

void PrintTo(const CalcRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class WeaponCalculator : public chattest::ChatTest, public ::testing::WithParamInterface<CalcRow> {};

// Text that is not a whole number counts as 0, so "2.5" fails the delay check and "1e3" the damage
// check. Damage is checked before delay, as the row without arguments shows. DPS is ten times
// damage over delay: 10 and 40 give 2.5.
const CalcRow calcRows[] = {
    {"/calcweapon 10 40",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 10", "Yellow: Delay: 40", "Green: Current Level: 1",
      "Green: Current DPS: 2.5"},
     25},
    {"/cw 100 21",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 100", "Yellow: Delay: 21",
      "Green: Current Level: 425.190491", "Green: Current DPS: 47.619049"},
     25},
    {"/calcweapon 100 2.5",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 100", "Yellow: Delay: 0",
      "Red: Error: Delay must be larger than 0 (division by zero)!"},
     4},
    {"/calcweapon 100 20 12",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 100", "Yellow: Delay: 20", "Yellow: Plus: 12",
      "Red: Error: Plus must be a value between 0 and 9!"},
     5},
    {"/calcweapon 100 20 -1",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 100", "Yellow: Delay: 20",
      "Red: Error: Plus must be a value between 0 and 9!"},
     4},
    {"/calcweapon",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 0", "Yellow: Delay: 0",
      "Red: Error: Damage must be larger than 0!"},
     4},
    {"/calcweapon 1e3 20",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: 0", "Yellow: Delay: 20",
      "Red: Error: Damage must be larger than 0!"},
     4},
    {"/calcweapon -5 20",
     {"Yellow: Calculating weapon stats...", "Yellow: Damage: -5", "Yellow: Delay: 20",
      "Red: Error: Damage must be larger than 0!"},
     4},
};

} // namespace

TEST_P(WeaponCalculator, PrintsInputsChecksAndResults)
{
    const CalcRow& row = GetParam();
    run(row.line);
    const auto printed = recorder.printed();
    // Has to be an ASSERT: the range built below would run past the end if fewer lines were
    // printed.
    ASSERT_EQ(printed.size(), row.count);
    EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + static_cast<long>(row.expected.size())),
              row.expected);
    EXPECT_TRUE(recorder.sent().empty());
}

INSTANTIATE_TEST_SUITE_P(WeaponCalculator, WeaponCalculator, ::testing::ValuesIn(calcRows));

using WeaponCalculatorTiers = chattest::ChatTest;

// The first tier checked takes 2 off the delay and the second 4, so a delay of 2 becomes 0 and -2.
// Both must show zeros instead of a division result.
TEST_F(WeaponCalculatorTiers, ZeroDelayTierShowsZeros)
{
    run("/calcweapon 100 2");
    const auto printed = recorder.printed();
    ASSERT_EQ(printed.size(), 25u);
    EXPECT_EQ(printed[15], "Green: RiKra =  Level: 0  Stats: 100/0  DPS: 0");
    EXPECT_EQ(printed[16], "Green: Ex RiKra =  Level: 0  Stats: 100/-2  DPS: 0");
}

TEST_F(WeaponCalculatorTiers, HugeValuesPrintNoInfinity)
{
    // The largest 32-bit signed int with the smallest delay the command accepts.
    run("/calcweapon 2147483647 1");
    for (const std::string& line : recorder.printed()) {
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    }
}

// The floats are compared exactly, so a change to double or to the order of operations can fail
// here: 52.499996f is expected, not 52.5.
TEST_F(WeaponCalculatorTiers, FormulasRoundInSinglePrecision)
{
    // With r as 100 times damage over delay, 100 and 20 give 500, and 500 - 51 is 449. The next
    // line has r = 25, which is not above 31 and gives level 1.
    EXPECT_EQ(weaponLevel(100.0f, 20.0f), 449.0f);
    EXPECT_EQ(weaponLevel(10.0f, 40.0f), 1.0f);
    EXPECT_EQ(weaponLevel(0.5f, 40.0f), 0.0f);
    EXPECT_EQ(weaponLevel(15.0f, 30.0f), 0.0f); // r = 50: above 31, r - 51 below 0
    EXPECT_EQ(weaponDps(100.0f * 1.05f, 20.0f), 52.499996f);
    EXPECT_EQ(plusDamage(100.0f, 3.0f), 130.0f);
    // A plus above 9 counts as 9 here, although the command itself refuses 12.
    EXPECT_EQ(plusDamage(100.0f, 12.0f), plusDamage(100.0f, 9.0f));
    EXPECT_EQ(plusDamage(100.0f, 0.0f), 100.0f);
}
