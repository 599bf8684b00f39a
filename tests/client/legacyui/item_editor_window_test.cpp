// The item editor window on the HUD: its reset, the row layouts per item
// type, the humanized texts, the step buttons with their modifiers, the
// change actions, loading and building a record, and the action buttons.

#include "client/asset/graphic_slots.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet_ships.h"
#include "hud_build_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace CVClient;
using Row = GuiWindowEditorItem::Row;

// Every test here works on the window the HUD build made, found by its registry name, already
// reset and with no modifier key held. The fixture swaps in its own keyboard source and ship
// state, both of which outlive a test unless TearDown puts them back.
class ItemEditorWindow : public legacytest::HudBuildTest {
protected:
    // The ship state is cleared before the HUD is built and before reset(), because reset()
    // decides from it whether Delete and Submit show. The second assertion makes sure that the
    // editor singleton points at this test's window and not at one left from an earlier build.
    void SetUp() override
    {
        HudBuildTest::SetUp();
        ships[1].state = 0;
        buildAt(1024, 768);
        window = find_widget<GuiWindowEditorItem>("editor_item");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(ItemEditor::instance()->window, window);
        // The lambda reads the member keys at the moment of each call, so a test changes the held
        // modifiers by plain assignment. It captures this, so it has to be removed before the
        // fixture goes.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
        window->reset();
    }
    // Takes back what the tests put into globals: the keyboard source, a fatal error handler that
    // may refer to a test's locals, and the ship state. The editor singleton goes before the base
    // class tears the HUD down.
    void TearDown() override
    {
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        CVAClient::setFatalErrorHandler({});
        ships[1].state = 0;
        ItemEditor::destroy();
        HudBuildTest::TearDown();
    }

    GuiWidgetInputText* field(const char* name) const { return window->inputByName(name); }
    // Rows are counted from 1 here, as in the field names: k = 1 is RowNum1 and k = 11 is RowNum1
    // + 10. This relies on the eleven Num rows standing next to each other in the Row enum.
    int num(int k) const { return window->input(Row::RowNum1 + k - 1)->getInt(); }
    // numText counts from 0, so row k is at k - 1; k must be 1 or more, since 0 would wrap to a
    // huge index.
    const std::string& text(int k) const { return window->numText[static_cast<std::size_t>(k - 1)]; }
    // The rows 1 .. 11 whose humanized text is not "-".
    std::set<int> explainedRows() const
    {
        std::set<int> rows;
        for (int k = 1; k <= 11; ++k)
            if (text(k) != "-")
                rows.insert(k);
        return rows;
    }
    // Asks for visibility, not for text. The two sets can differ: a weapon without a class has
    // texts in rows 4 and 9 while both rows are hidden.
    std::set<int> shownRows() const
    {
        std::set<int> rows;
        for (int k = 1; k <= 11; ++k)
            if (window->rowShownForTesting(Row::RowNum1 + k - 1))
                rows.insert(k);
        return rows;
    }
    // Calls the handler directly with the button's own value. No mouse position or visibility is
    // involved, so a hidden button would react as well.
    void press(GuiWidgetButton* button) { button->onClick(button->value); }

    GuiWindowEditorItem* window = nullptr;
    CVAClient::KeyboardModifiers keys;
};

// Covers the start values, the input ranges, the tab order and the two buttons that depend on the
// ship state.
TEST_F(ItemEditorWindow, ResetStartsANewWeaponWithoutWizardButtons)
{
    EXPECT_EQ(field("ID")->getText(), "0");
    EXPECT_EQ(field("Type")->getText(), "1");
    EXPECT_EQ(field("Name")->getText(), "?");
    EXPECT_EQ(window->typeText, "Ship Weapon");
    EXPECT_EQ(window->complexityText, "-");
    EXPECT_FALSE(window->actionButtons[0]->visible) << "Delete";
    EXPECT_FALSE(window->actionButtons[1]->visible) << "Submit";
    EXPECT_TRUE(window->actionButtons[5]->visible) << "Close";
    EXPECT_EQ(field("Cost")->getMaxValue(), 1000000000);
    EXPECT_EQ(field("BioexID")->getMaxValue(), 2114125312);
    // The inputs form a ring: Cost leads on to ID, and ID leads back to Cost. A row inserted into
    // the order has to keep both directions linked.
    EXPECT_EQ(field("ID")->nextField, field("Type"));
    EXPECT_EQ(field("Cost")->nextField, field("ID"));
    EXPECT_EQ(field("ID")->previousField, field("Cost"));
    EXPECT_EQ(field("Num11")->nextField, field("BioexID"));
    // A name without an input gives null, so callers of inputByName have to test the result.
    EXPECT_EQ(window->inputByName("Desc"), nullptr);

    // Changing the state is not enough by itself; the test calls reset() again before it expects
    // the two buttons.
    ships[1].state = 0x80;
    window->reset();
    EXPECT_TRUE(window->actionButtons[0]->visible);
    EXPECT_TRUE(window->actionButtons[1]->visible);
}

// Setting the type runs its change action, which rewrites the row texts. The cases share one
// window, so each type must also clear what the one before it left: after type 20 fills eleven
// rows, type 24 has to go back to three.
TEST_F(ItemEditorWindow, RowsPerType)
{
    struct Case {
        int type;
        std::set<int> explained;
        // Null leaves the complexity text unchecked for that type.
        const char* complexity;
    } cases[] = {
        {1, {1, 3, 4, 6, 7, 8, 9}, "-"},
        {5, {1, 2, 3}, "-"},
        {14, {1, 2, 3, 4, 5, 8}, "-"},
        {16, {1}, "-"},
        {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, nullptr},
        {24, {1, 2, 3}, "-"},
        {41, {1, 11}, "-"},
        {13, {}, "-"},
        {42, {}, "-"},
        {7, {}, "WARNING: Type not implemented on client and/or server!"},
    };
    for (const Case& c : cases) {
        field("Type")->setInt(c.type);
        EXPECT_EQ(explainedRows(), c.explained) << "type " << c.type;
        if (c.complexity) {
            EXPECT_EQ(window->complexityText, c.complexity) << "type " << c.type;
        }
    }
}

// With no class chosen, rows 4 and 9 carry a notice in place of a number. They therefore count as
// explained in RowsPerType, yet are missing from the visible rows.
TEST_F(ItemEditorWindow, WeaponWithoutClassHidesDamageAndDelay)
{
    EXPECT_EQ(text(1), "Type: Please choose!");
    EXPECT_EQ(text(4), "No weapon type!");
    EXPECT_EQ(text(9), "No weapon type!");
    EXPECT_EQ(shownRows(), (std::set<int>{1, 3, 6, 7, 8}));
}

// The weapon class in Num1 sets both the floor and the value of the delay in Num9.
TEST_F(ItemEditorWindow, MissileRaisesTheDelayFloor)
{
    field("Num1")->setInt(4);
    EXPECT_EQ(text(1), "Type: Missile");
    EXPECT_EQ(num(9), 34);
    EXPECT_EQ(field("Num9")->getMinValue(), 34);
    EXPECT_EQ(field("Num1")->getMinValue(), 1);
    EXPECT_EQ(field("Num1")->getMaxValue(), 5);
    EXPECT_EQ(shownRows(), (std::set<int>{1, 3, 4, 6, 7, 8, 9}));

    // The delay must come down with the class too. If just the floor were lowered, the 34 from the
    // missile would stay in the input.
    field("Num1")->setInt(2);
    EXPECT_EQ(num(9), 24);
    EXPECT_EQ(text(1), "Type: Bolt");
}

// Damage per second is damage times 10 divided by delay: 100 * 10 / 40 gives 25.00, and 30 * 10 /
// 100 gives 3.00. The complexity text has to follow a change of either input.
TEST_F(ItemEditorWindow, WeaponLevelAndDamagePerSecond)
{
    field("Num1")->setInt(2);
    field("Num4")->setInt(100);
    field("Num9")->setInt(40);
    EXPECT_EQ(window->complexityText, "Level: 199 DPS: 25.00");
    EXPECT_EQ(text(4), "Damage: 100");
    EXPECT_EQ(text(9), "Delay: 40");
    field("Num4")->setInt(30);
    field("Num9")->setInt(100);
    EXPECT_EQ(window->complexityText, "Level: 1 DPS: 3.00");

    // With a delay of 0 there is nothing to divide by, so these texts are fixed answers: "0" for
    // the level, "-" for no damage, "1.00" for some damage.
    EXPECT_EQ(weaponLevelText(50, 0), "0");
    EXPECT_EQ(weaponDpsText(0, 0), "-");
    EXPECT_EQ(weaponDpsText(7, 0), "1.00");
    EXPECT_EQ(weaponDpsText(50, 20), "25.00");
}

// For type 41 the rows depend on Num1 as well as on the type. Value 1 adds rows 2 and 3, and going
// back to 0 has to hide them again.
TEST_F(ItemEditorWindow, TetrisGimmickShowsLevelAndRandomizer)
{
    field("Type")->setInt(41);
    field("Num1")->setInt(1);
    EXPECT_EQ(explainedRows(), (std::set<int>{1, 2, 3, 11}));
    EXPECT_EQ(shownRows(), (std::set<int>{1, 2, 3, 11}));
    EXPECT_EQ(text(1), "Gimmick type: Tetris");
    EXPECT_EQ(text(3), "Algo: GameBoy");
    EXPECT_EQ(text(11), "Selfdestructs: no");
    field("Num1")->setInt(0);
    EXPECT_EQ(shownRows(), (std::set<int>{1, 11}));
}

// A type the editor has no layout for keeps a reduced set of widgets.
TEST_F(ItemEditorWindow, BasicTypesShowOnlyTheBasicSet)
{
    field("Type")->setInt(7);
    EXPECT_TRUE(shownRows().empty());
    EXPECT_FALSE(window->title->visible);
    EXPECT_TRUE(window->rows[Row::RowType].slider->visible);
    // The label stays while its humanized text goes. As shownRows() is empty at the same time, a
    // visible label alone does not make a row count as shown.
    EXPECT_TRUE(window->rows[Row::RowNum1].label->visible);
    EXPECT_FALSE(window->rows[Row::RowNum1].humanized->visible);
    EXPECT_FALSE(window->rows[Row::RowCost].input->visible);
    EXPECT_TRUE(window->complexityValue->visible);
    EXPECT_TRUE(window->actionButtons[5]->visible);
    EXPECT_FALSE(window->actionButtons[3]->visible) << "Export";
}

// Checks the text per type, row and value, including values that no name exists for.
TEST_F(ItemEditorWindow, HumanizedTexts)
{
    // Some texts are computed: thrust 25 becomes 250, cargo 160 / 16 becomes 10 kt, and
    // regeneration 250 / 100 is cut to 2. Thrust 214748365 becomes 2147483650, which is above the
    // 32-bit limit of 2147483647, so the product has to be formed in a wider type.
    struct Case {
        int type;
        int k;
        int value;
        const char* expected;
    } cases[] = {
        {1, 6, 16, "Ammo Type: Missiles"},
        {1, 6, 5, "Ammo Type: Invalid!"},
        {1, 7, 200, "Skill Type: Unknown"},
        {1, 3, 12, "Psion ID: 12"},
        {5, 1, 25, "Thrust: 250"},
        {5, 1, 214748365, "Thrust: 2147483650"},
        {14, 2, 7, "Type: Spin"},
        {14, 4, 300, "Mass: 300 kt"},
        {14, 5, 160, "Max Cargo: 10 kt"},
        {14, 8, 9, "Max Str: 9"},
        {16, 1, 250, "Pwr Regen: 2"},
        {19, 1, 4, "Bonus Combat Rating: 4"},
        {20, 3, 25, "Attr #2 Type: Unknown"},
        {20, 6, 11, "Attr #3 Value: 11"},
        {20, 9, -3, "Location: Unknown"},
        // The older windows' short names.
        {20, 1, 3, "Attr #1 Type: Ship Armor"},
        {20, 5, 7, "Attr #3 Type: PowerRegen"},
        {20, 9, 1, "Location: Foreward"},
        {30, 1, 8, "Location: Elec War"},
        {31, 1, 12, "Attr Type: HullRegen"},
        {31, 3, 11, "Location: Disser"},
        {24, 1, 40, "Unknown"},
        {24, 1, 0, "Nothing"},
        {24, 3, 4, "Enchant level: 4"},
        {29, 2, 30, "Max Level: 30"},
        {31, 3, 2, "Location: Plate"},
        {32, 1, 1100, "Psion: 1100"},
        {33, 2, 10, "Delay: 10"},
        {36, 1, 50, "Percent: 50"},
        {40, 3, 5, "Level Modifier: 5"},
        {41, 11, 1, "Selfdestructs: yes"},
        {13, 1, 5, "-"},
        {7, 4, 5, "Unknown: 5"},
        {39, 2, -1, "Unknown: -1"},
    };
    for (const Case& c : cases) {
        field("Type")->setInt(c.type);
        // Passes the value straight in, without going through the input, so the input's range
        // cannot alter it. The type must be set first, because it selects the wording.
        window->humanizeNum(c.k, c.value);
        EXPECT_EQ(text(c.k), c.expected) << "type " << c.type << " row " << c.k << " value " << c.value;
    }
}

// A new type drops the values that belonged to the old one, and the widgets that depend on them
// must follow.
TEST_F(ItemEditorWindow, TypeChangeClearsColourPlusCostAndBioex)
{
    field("ImageColor")->setInt(5);
    field("Plus")->setInt(3);
    field("Cost")->setInt(1500);
    field("BioexID")->setInt(9);
    // The text shows two to the power of the input: 3 gives 8.
    EXPECT_EQ(window->plusText, "Pow: 8");
    EXPECT_EQ(window->costText, "Value: " + formatMoney(1500));
    EXPECT_EQ(window->bioexText, "BioexID: 9");
    EXPECT_TRUE(window->finalImage->visible);
    EXPECT_EQ(window->finalImage->tint, paletteColor(5));
    EXPECT_EQ(window->colourSquare->quadColor, paletteColor(5));

    field("Type")->setInt(24);
    EXPECT_EQ(field("ImageColor")->getInt(), 0);
    EXPECT_EQ(field("Plus")->getInt(), 0);
    EXPECT_EQ(field("Cost")->getInt(), 0);
    EXPECT_EQ(field("BioexID")->getInt(), 0);
    // Colour 0 means no tint, so both the tinted picture and the colour square disappear.
    EXPECT_FALSE(window->finalImage->visible);
    EXPECT_FALSE(window->colourSquare->visible);
    // The type change also gives the Num inputs start values. They need not be 0: type 24 starts
    // row 2 at -50, type 32 starts row 1 at its minimum of 1100.
    EXPECT_EQ(num(2), -50) << "an enchantment starts at -50";
    field("Type")->setInt(32);
    EXPECT_EQ(num(1), 1100);
    EXPECT_EQ(field("Num1")->getMinValue(), 1100);
}

// Type 14 shows frame 1 while the image number input still holds 5. Type 16 then shows frame 5
// again, so the type change must not clear that input.
TEST_F(ItemEditorWindow, PreviewFollowsTheImageNumberAcrossTypeChanges)
{
    field("ImageNum")->setInt(5);
    EXPECT_EQ(window->itemImage->getFrame(), 5);
    EXPECT_EQ(window->finalImage->getFrame(), 5);
    field("Type")->setInt(14);
    EXPECT_EQ(window->itemImage->getFrame(), 1) << "a hull shows its hull picture";
    EXPECT_FALSE(window->rowShownForTesting(Row::RowImageNum));
    EXPECT_FALSE(window->rowShownForTesting(Row::RowImageColor));
    field("Type")->setInt(16);
    EXPECT_EQ(window->itemImage->getFrame(), 5);
    // A frame number says nothing about the sheet it counts in, so the sheet is checked too.
    EXPECT_EQ(window->itemImage->sheet, graphic_object);
    EXPECT_TRUE(window->rowShownForTesting(Row::RowImageNum));
}

// The steps are 1 without a modifier, 10 with Shift and 100 with Control; the result is held
// inside the input's range. From 150, two Control steps down give 50 and then 0, not -50.
TEST_F(ItemEditorWindow, StepButtonsHonourTheModifiersAndTheRange)
{
    auto& cost = window->rows[Row::RowCost];
    field("Cost")->setInt(150);
    keys.control = true;
    press(cost.minus);
    EXPECT_EQ(field("Cost")->getInt(), 50);
    press(cost.minus);
    EXPECT_EQ(field("Cost")->getInt(), 0) << "never below the minimum";
    keys = {};
    keys.shift = true;
    press(cost.plus);
    EXPECT_EQ(field("Cost")->getInt(), 10);
    // Shift is still held from the step before, so this press has both modifiers down.
    keys.control = true;
    press(cost.plus);
    EXPECT_EQ(field("Cost")->getInt(), 110) << "Control wins over Shift";
    // 999999950 + 100 would be 1000000050, so the step stops at the maximum, and the money text
    // must show the capped value.
    field("Cost")->setInt(999999950);
    press(cost.plus);
    EXPECT_EQ(field("Cost")->getInt(), 1000000000);
    EXPECT_EQ(window->costText, "Value: " + formatMoney(1000000000));
    keys = {};
    press(window->rows[Row::RowType].plus);
    EXPECT_EQ(field("Type")->getInt(), 2);
    EXPECT_EQ(window->typeText, "ITEM_UNDEFINED");

    // A typed text at the int limit steps to the row's maximum.
    field("BioexID")->setText("2147483647");
    // Adding 100 to 2147483647 does not fit a 32-bit int. The step has to limit the value without
    // wrapping, or a negative sum would end at the wrong end of the range.
    keys.control = true;
    press(window->rows[Row::RowBioex].plus);
    EXPECT_EQ(field("BioexID")->getInt(), 2114125312);
}

// Colour, plus, cost and bioex are set to non-zero values on purpose. A type change clears these
// four, so a load that let the type's action run last would lose them.
TEST_F(ItemEditorWindow, LoadAndBuildKeepEveryField)
{
    ItemStructure item;
    item.id = 4711;
    item.type = 20;
    item.name = "Shield booster";
    item.image_num = 3;
    item.image_color = 6;
    item.stackdrop = 1;
    item.num1 = 1;
    item.num2 = 10;
    item.num9 = 7;
    item.num11 = 2;
    item.bioex = 1;
    item.plus = 2;
    item.complexity = 12;
    item.cost = 900;
    window->loadItem(item);
    const auto built = window->buildItem();
    EXPECT_EQ(built->id, 4711);
    EXPECT_EQ(built->type, 20);
    EXPECT_EQ(built->name, "Shield booster");
    EXPECT_EQ(built->image_num, 3);
    EXPECT_EQ(built->image_color, 6);
    EXPECT_EQ(built->stackdrop, 1);
    EXPECT_EQ(built->num1, 1);
    EXPECT_EQ(built->num2, 10);
    EXPECT_EQ(built->num9, 7);
    EXPECT_EQ(built->num11, 2);
    EXPECT_EQ(built->bioex, 1);
    EXPECT_EQ(built->plus, 2);
    EXPECT_EQ(built->complexity, 12);
    EXPECT_EQ(built->cost, 900);
    EXPECT_EQ(built->detail, 1);

    // Changing an attribute replaces the loaded complexity of 12 with a computed level text. rfind
    // with position 0 checks just the start of the text, so the level itself stays open.
    field("Num2")->setInt(11);
    EXPECT_EQ(window->complexityText.rfind("Level: ", 0), 0u);
    EXPECT_EQ(window->buildItem()->complexity, 0) << "a level text is no complexity";
}

// Text that is empty, not a number, or too large for an int is built as 0. 99999999999 is not cut
// down to the largest int.
TEST_F(ItemEditorWindow, EmptyOrOddInputsReadAsZero)
{
    field("Num3")->setText("");
    field("ID")->setText("");
    EXPECT_EQ(window->buildItem()->num3, 0);
    EXPECT_EQ(window->buildItem()->id, 0);
    field("Num3")->setText("99999999999");
    EXPECT_EQ(window->buildItem()->num3, 0);
    field("Num3")->setText("abc");
    EXPECT_EQ(window->buildItem()->num3, 0);
    // These types need no particular result; the loop just has to run through without a crash.
    for (int type : {0, 42, 100, -5})
        field("Type")->setInt(type);
    SUCCEED();
}

TEST_F(ItemEditorWindow, AnUnknownActionIsAFatalError)
{
    // The handler joins message, source and retry flag into one string, so a single comparison
    // covers all three and the number of calls.
    std::vector<std::string> fatal;
    CVAClient::setFatalErrorHandler([&fatal](const std::string& message, const std::string& source, bool retry) {
        fatal.push_back(message + "|" + source + "|" + (retry ? "retry" : "no retry"));
    });
    window->onActionButton(6);
    EXPECT_EQ(fatal, (std::vector<std::string>{
                         "Unknown button action for EditorItem!|gui\\window\\GuiWindowEditorItem|retry"}));
    // The close request is followed by one manager update with an idle mouse before the check, so
    // closing may be finished in that update.
    window->open();
    press(window->actionButtons[5]);
    CVClient::GuiMouseState idle;
    widgetRegistry->windowManager->update(0.0f, &idle, 0, 0);
    EXPECT_FALSE(window->manager->isOpen(window->getWindowId()));
}

} // namespace
