/*
 * Builds and runs a form for editing one item record, where the type decides what eleven general
 * number rows mean. Buttons and inputs report through plain callbacks that find the window again
 * via the ItemEditor singleton and pass on a row number. A type change runs applyType(), which
 * lays out the number rows; each value then goes through humanizeNum(), which writes the readable
 * text and may rearrange other rows or refresh the preview. loadItem() and buildItem() carry a
 * record into the inputs and back out. The inputs' texts are the working state, so the current
 * type is read from its input as well.
 */
#include "client/legacyui/gui_window_editor_item.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/item_definition.h"
#include "client/legacyui/item_editor.h"
#include "client/legacyui/legacy_item_names.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/fatal_error.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace CVClient {

namespace {

const sf::Color labelGreen(50, 220, 50);

constexpr int numRowCount = 11;
// Upper limit of a number row unless applyType() or humanizeNum() gives it a narrower range;
// hidden rows go back to it too.
constexpr int numDefaultMax = 5000;
constexpr int bioexMax = 2114125312;
constexpr int costMax = 1000000000;

// A number typed in an input: 0 when it is none or does not fit 32 bits.
std::int32_t textNumber(const std::string& text)
{
    if (text.empty())
        return 0;
    // A text such as 3000000000 is beyond a 32-bit int; the std::out_of_range from the conversion
    // ends as 0 instead of leaving the callback.
    try {
        return Trellum::convert<int>(text);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

// Null while there is no editor or it has no window. The callbacks below test for that and then do
// nothing, since a callback carries no pointer to the window it belongs to.
GuiWindowEditorItem* editorWindow()
{
    ItemEditor* editor = ItemEditor::instance();
    return editor ? editor->window : nullptr;
}

// The button hands over only its step, so the row is fixed at compile time: each row gets its own
// function. rowChanged() does the same for typed text.
template <int Row> void stepRow(int step)
{
    if (auto* window = editorWindow())
        window->onStepButton(Row, step);
}

template <int Row> void rowChanged(std::string text)
{
    if (auto* window = editorWindow())
        window->onValueChanged(Row, text);
}

// Expands the sequence 0, 1, 2 ... into one function pointer per row, so that the array index
// equals the row number.
template <int... Rows> constexpr std::array<ButtonCallback, sizeof...(Rows)> stepTable(std::integer_sequence<int, Rows...>)
{
    return {&stepRow<Rows>...};
}

template <int... Rows>
constexpr std::array<InputChangeCallback, sizeof...(Rows)> changeTable(std::integer_sequence<int, Rows...>)
{
    return {&rowChanged<Rows>...};
}

// Both tables span all rows, although ID and Name have no step buttons; this lets buildWidgets()
// index them by row without an offset.
constexpr auto stepCallbacks = stepTable(std::make_integer_sequence<int, GuiWindowEditorItem::RowCount>());
constexpr auto changeCallbacks = changeTable(std::make_integer_sequence<int, GuiWindowEditorItem::RowCount>());

void actionButton(int value)
{
    if (auto* window = editorWindow())
        window->onActionButton(value);
}

// Name lookups bounded to their tables; "Unknown" outside.
std::string weaponClassText(std::int32_t index)
{
    // The index counts from 0, while the weapon class stored in Num 1 counts from 1, so the caller
    // passes v - 1: class 4 reads "Missile".
    constexpr const char* names[] = {"Beam", "Bolt", "Disruption", "Missile", "Fighter"};
    return index >= 0 && index < static_cast<std::int32_t>(std::size(names)) ? names[index] : "Unknown";
}

std::string skillText(std::int32_t n) { return n >= 0 && n <= 55 ? skillName(n) : "Unknown"; }

std::string enchantmentText(std::int32_t n) { return LegacyItemNames::enchantment(n); }

std::string attributeText(std::int32_t n) { return LegacyItemNames::attribute(n); }
std::string locationText(std::int32_t n) { return LegacyItemNames::slotLocation(n); }

// inputByName() returns the input whose row number equals the position found here, so the order
// must follow the row enumeration: ID to ImageColor, the eleven numbers, then BioexID, Plus and
// Cost.
const char* const rowInputNames[GuiWindowEditorItem::RowCount] = {
    "ID",   "Type", "Name", "ImageNum", "ImageColor", "Num1",  "Num2",    "Num3", "Num4", "Num5",
    "Num6", "Num7", "Num8", "Num9",     "Num10",      "Num11", "BioexID", "Plus", "Cost",
};

// k counts from 1, as in the labels: k = 1 gives RowNum1 and k = 11 gives RowNum11. Arrays that
// hold only the number rows, such as numText, use k - 1 instead.
int numRow(int k) { return GuiWindowEditorItem::RowNum1 + k - 1; }

// Types whose window shows only the basic set and a warning.
bool basicOnlyType(std::int32_t type)
{
    switch (type) {
    case 0: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 15: case 17:
    case 28: case 37:
        return true;
    default:
        return false;
    }
}

// The hull images known: read already or waiting to be read.
int hullImageCount()
{
    if (!graphic_hulls)
        return 0;
    // A key that is both read and still listed in lazyPaths counts once. With 3 sheets read and 4
    // paths of which 1 is read already, the result is 3 + 3 = 6, and applyType() offers the images
    // 0 to 5.
    std::size_t count = graphic_hulls->sheets.size();
    for (const auto& [key, path] : graphic_hulls->lazyPaths)
        if (!graphic_hulls->sheets.contains(key))
            ++count;
    return static_cast<int>(count);
}

} // namespace

std::string weaponLevelText(std::int32_t damage, std::int32_t delay)
{
    // Keeps a zero delay away from calc_ratio_level(); a delay of 0 is normal while a row is
    // hidden or has just been reset.
    if (delay == 0)
        return "0";
    return std::to_string(calc_ratio_level(damage, delay));
}

std::string weaponDpsText(std::int32_t damage, std::int32_t delay)
{
    // A zero delay would divide by zero, so fixed texts stand in: "-" when the damage is 0 as
    // well, else "1.00".
    if (delay == 0)
        return damage == 0 ? "-" : "1.00";
    // The delay counts tenths of a second: damage 50 with delay 25 is 50 / 2.5 = 20 per second.
    const float dps = static_cast<float>(damage) / (static_cast<float>(delay) / 10.0f);
    return formatFloat2(dps);
}

// Tolerates a missing widget registry by passing null for manager and parent. Only the widgets are
// built here; starting values, the layout for type 1 and the keyboard ring come from reset().
GuiWindowEditorItem::GuiWindowEditorItem()
    : GuiWindow(graphic_frame_big, 550, 524, 3, true, widgetRegistry ? widgetRegistry->windowManager : nullptr,
                widgetRegistry ? widgetRegistry->root : nullptr)
{
    type = T_WINDOW_EDITORITEM;
    buildWidgets();
}

void GuiWindowEditorItem::buildWidgets()
{
    auto text = [this](int x, int y, const std::string& caption, sf::Color colour, const std::string& tooltipText) {
        auto* widget = new GuiWidgetText(x, y, caption, colour, this);
        if (tooltipText.empty())
            addChild(widget);
        else
            addChildWithTooltip(widget, tooltipText);
        return widget;
    };
    // The widget gets the address of a member string, not a copy. Assigning typeText, numText,
    // plusText and the like later changes what is displayed without touching the widget, so these
    // strings must live as long as it does.
    auto bound = [this](int x, int y, const std::string* value, const std::string& tooltipText) {
        auto* widget = new GuiWidgetText(x, y, value, colorWhite, this);
        addChildWithTooltip(widget, tooltipText);
        return widget;
    };
    // Creates the input, connects it to the change callback of its row and records it in rows,
    // which is where input() and the slider setup look for it.
    auto field = [this](int row, int x, int y, int width, bool numberLock, const std::string& tooltipText) {
        auto* widget = new GuiWidgetInputText(this, graphic_frame_small, x, y, width, numberLock, this);
        widget->setOnChange(changeCallbacks[static_cast<std::size_t>(row)]);
        addChildWithTooltip(widget, tooltipText);
        rows[static_cast<std::size_t>(row)].input = widget;
        return widget;
    };
    // The minus button, input, plus button and slider of a row at height y.
    auto stepRowAt = [this, &field](int row, int y, int minimum, int maximum, const std::string& tooltipText,
                                    const std::string& sliderTooltip) {
        RowWidgets& widgets = rows[static_cast<std::size_t>(row)];
        const ButtonCallback step = stepCallbacks[static_cast<std::size_t>(row)];
        widgets.minus = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, 99, y, 12, step, -1);
        addChildWithTooltip(widgets.minus, tooltipText);
        // Must come before the slider: field() fills widgets.input, through the same rows element
        // that widgets refers to, and setLinkedInput() needs it below.
        field(row, 118, y, 80, true, tooltipText);
        widgets.plus = new GuiWidgetButton(GuiWidgetButton::Icon{}, graphic_frame_small, 209, y, 5, step, 1);
        addChildWithTooltip(widgets.plus, tooltipText);
        widgets.slider = new GuiWidgetSlider(0, 0, 220, y - 16, 100, minimum, maximum, 0, this);
        widgets.slider->setLinkedInput(widgets.input);
        addChildWithTooltip(widgets.slider, sliderTooltip);
    };

    title = new GuiWidgetText(0, 5, "Item Editor", colorWhite, true, this);
    addChildWithTooltip(title, "The funky item editor :D.");
    headers[0] = text(10, 22, "Parameter", labelGreen, "Raw parameter.");
    headers[1] = text(100, 22, "Value", labelGreen, "Raw value.");
    headers[2] = text(228, 22, "Selection", labelGreen, "Scroll through the raw value.");
    headers[3] = text(378, 22, "Humanized", labelGreen, "Shows value in a humanized way.");

    const std::string idTip = "The ID value (When set to 0 server will assign the next free ID).";
    rows[RowId].label = text(10, 44, "ID", labelGreen, idTip);
    field(RowId, 100, 41, 432, true, idTip);

    const std::string typeTip = "Defines what kind of item that is.";
    rows[RowType].label = text(10, 66, "Type", labelGreen, typeTip);
    stepRowAt(RowType, 63, 1, 41, typeTip, "Scrolls through the types.");
    rows[RowType].humanized = bound(373, 66, &typeText, "Human representation of the item type.");

    const std::string nameTip = "Name of the item.";
    rows[RowName].label = text(10, 88, "Name", labelGreen, nameTip);
    field(RowName, 100, 85, 432, false, nameTip)->setMaxLength40();

    const int objectFrames = graphic_object ? graphic_object->frameCount : 0;
    const std::string imageTip = "Image index of the item.";
    rows[RowImageNum].label = text(10, 110, "Image num", labelGreen, imageTip);
    stepRowAt(RowImageNum, 107, 1, objectFrames, imageTip, "Scrolls through the image indexes.");
    // Three widgets read as a sum: the plain image, plus the colour square, equals the tinted
    // image. setImageColor() hides everything but the plain image when the colour is 0.
    itemImage = new GuiWidgetImage(378, 110, 32, 32, graphic_object, 0, false, this);
    addChildWithTooltip(itemImage, "Visible representation of the image index.");
    plusSign = new GuiWidgetText(422, 120, "+", colorWhite, this);
    addChild(plusSign);

    const std::string colourTip = "Image color index for the item (0 = dont blend).";
    rows[RowImageColor].label = text(10, 132, "Image color", labelGreen, colourTip);
    stepRowAt(RowImageColor, 129, 0, 32, colourTip, "Scrolls through the image color indexes.");
    colourSquare = new GuiWidgetDrawQuad(paletteColor(0), this);
    addChildWithTooltip(colourSquare, "Visible representation of the image color index.");
    equalsSign = new GuiWidgetText(485, 120, "=", colorWhite, this);
    addChild(equalsSign);
    finalImage = new GuiWidgetImage(504, 110, 32, 32, graphic_object, 0, false, this);
    finalImage->setTinted();
    addChildWithTooltip(finalImage, "The final representation how the item image will look.");

    const std::string stackTip = "Decides if the item can be stacked or not.";
    stackableLabel = text(10, 154, "Stackable", labelGreen, stackTip);
    stackable = new GuiWidgetCheckbox(" ", colorWhite, this);
    addChildWithTooltip(stackable, stackTip);

    // Rows are 22 apart, with the controls 3 above the label. Row 11 has its label at 176 + 22 *
    // 10 = 396, so the Bioex row at 418 continues the same grid; another number row would run into
    // it.
    for (int k = 1; k <= numRowCount; ++k) {
        const int row = numRow(k);
        const int labelY = 176 + 22 * (k - 1);
        const std::string number = std::to_string(k);
        const std::string tip = "Value #" + number + " for the item.";
        rows[static_cast<std::size_t>(row)].label = text(10, labelY, "Num " + number, labelGreen, tip);
        stepRowAt(row, 173 + 22 * (k - 1), 0, numDefaultMax, tip,
                  "Scrolls through value #" + number + " for the item.");
        rows[static_cast<std::size_t>(row)].humanized =
            bound(373, labelY, &numText[static_cast<std::size_t>(k - 1)], "Shows what the value #" + number + " means.");
    }

    const std::string bioexTip = "Bioex ID for the item.";
    rows[RowBioex].label = text(10, 418, "Bioex ID", labelGreen, bioexTip);
    stepRowAt(RowBioex, 415, 0, bioexMax, bioexTip,
              "Scrolls through Bioex ID for the item. (1 if this item acccpets a Bioex)");
    rows[RowBioex].humanized = bound(373, 418, &bioexText, "Bioex ID inserted into this item.");

    const std::string plusTip = "Decides how often the item were 'merged'.";
    rows[RowPlus].label = text(10, 440, "Plus", labelGreen, plusTip);
    stepRowAt(RowPlus, 437, 0, 9, plusTip, "Scrolls through the 'merge' factor.");
    rows[RowPlus].humanized = bound(373, 440, &plusText, "How many base items you need, to merge to this level.");

    const std::string complexityTip = "The complexity of that item.";
    complexityLabel = text(10, 462, "Complexity", labelGreen, complexityTip);
    complexityValue = bound(95, 462, &complexityText, complexityTip);

    const std::string costTip = "How much it costs, when you can buy it from shop.";
    rows[RowCost].label = text(10, 484, "Cost", labelGreen, costTip);
    stepRowAt(RowCost, 481, 0, costMax, costTip, "Scrolls through the cost value.");
    rows[RowCost].humanized = bound(373, 484, &costText, "How the price will look ingame.");

    struct ActionRow {
        const char* caption;
        int x;
        int width;
        int value;
        const char* tip;
    };
    // The position in this table and the value column are different things. onActionButton()
    // switches on the value, while the code that shows and hides buttons uses the position: Delete
    // is actionButtons[0] but sends 5. Reordering entries therefore changes which buttons get
    // hidden.
    const ActionRow actions[] = {
        {"Delete", 89, 50, 5, "Submits item data to the server that will cause deletion."},
        {"Submit", 157, 50, 4, "Submits item data to the server."},
        {"Export Combined", 225, 100, 3,
         "Exports item data to a text file format known by server (all into one file)."},
        {"Export", 343, 50, 2, "Exports item data to a text file format known by server (one file per ID)."},
        {"Reset", 411, 50, 1, "Reset the editor GUI to begin from new."},
        {"Close", 479, 50, 0, "Close the item editor, all of the data will be discarded."},
    };
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        const ActionRow& action = actions[i];
        actionButtons[i] =
            new GuiWidgetButton(action.x, 504, action.width, 16, action.caption, actionButton, action.value, this);
        addChildWithTooltip(actionButtons[i], action.tip);
    }
}

// Null for a row outside the enumeration. Most callers here pass row constants and use the result
// directly; onStepButton() and rowValue() check it.
GuiWidgetInputText* GuiWindowEditorItem::input(int row) const
{
    if (row < 0 || row >= RowCount)
        return nullptr;
    return rows[static_cast<std::size_t>(row)].input;
}

// Compares exactly, including case, and gives null for an unknown name. The names are those in
// rowInputNames, so "ImageNum" is found but the label text "Image num" is not.
GuiWidgetInputText* GuiWindowEditorItem::inputByName(const std::string& name) const
{
    for (int row = 0; row < RowCount; ++row)
        if (name == rowInputNames[row])
            return input(row);
    return nullptr;
}

// Follows the text in the Type input at this moment, not the last type laid out; an empty field
// gives 0.
std::int32_t GuiWindowEditorItem::currentType() const { return rowValue(RowType); }

int GuiWindowEditorItem::rowValue(int row) const
{
    const GuiWidgetInputText* field = input(row);
    return field ? textNumber(field->text) : 0;
}

void GuiWindowEditorItem::setRange(int row, int minimum, int maximum)
{
    RowWidgets& widgets = rows[static_cast<std::size_t>(row)];
    // The slider takes the maximum first, the reverse of this method's own parameters. A row
    // without a slider, such as ID, has its limits set on the input itself.
    if (widgets.slider)
        widgets.slider->setRange(maximum, minimum); // also the linked input's limits
    else if (widgets.input) {
        widgets.input->setMinValue(minimum);
        widgets.input->setMaxValue(maximum);
    }
}

// Covers only the buttons, input and slider. The label and the humanized text stay as they are, so
// an unused number row still shows its name and "-". Widgets a row does not have are skipped.
void GuiWindowEditorItem::setRowControlsVisible(int row, bool shown)
{
    RowWidgets& widgets = rows[static_cast<std::size_t>(row)];
    for (GuiWidget* widget : std::initializer_list<GuiWidget*>{widgets.minus, widgets.input, widgets.plus,
                                                               widgets.slider})
        if (widget)
            widget->setVisible(shown);
}

bool GuiWindowEditorItem::rowShownForTesting(int row) const
{
    if (row < 0 || row >= RowCount)
        return false;
    const RowWidgets& widgets = rows[static_cast<std::size_t>(row)];
    return widgets.input && widgets.input->visible;
}

void GuiWindowEditorItem::onStepButton(int row, int step)
{
    GuiWidgetInputText* field = input(row);
    if (!field)
        return;
    const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
    // Summed in 64 bits: a typed text near the int limit plus a step
    // overflowed an int (undefined; the value jumped to the other end of
    // the range).
    std::int64_t amount = step;
    // Shift steps by 10 and Ctrl by 100. The Ctrl test comes last and assigns from step again, so
    // with both keys held the amount is 100, not 1000.
    if (keys.shift)
        amount = step * 10;
    if (keys.control)
        amount = step * 100;
    // Clamping happens before the value is narrowed to int. In a row limited to 5000, 4995 plus a
    // Shift step is 5005 and becomes 5000. The minimum is applied last, so it wins if the limits
    // ever cross.
    std::int64_t value = static_cast<std::int64_t>(rowValue(row)) + amount;
    value = std::min<std::int64_t>(value, field->getMaxValue());
    value = std::max<std::int64_t>(value, field->getMinValue());
    field->setInt(static_cast<int>(value));
}

// Routes a changed text to whatever depends on that row. ID and Name have no branch because
// nothing is derived from them.
void GuiWindowEditorItem::onValueChanged(int row, const std::string& text)
{
    // An input emptied on the way to a new number is left alone; treating it as 0 would, for the
    // Type row, lay out the whole form for type 0.
    if (text.empty())
        return;
    const std::int32_t value = textNumber(text);
    if (row == RowType) {
        applyType(value);
    } else if (row == RowImageNum) {
        setItemImage(value);
    } else if (row == RowImageColor) {
        setImageColor(value);
    } else if (row >= RowNum1 && row <= RowNum11) {
        humanizeNum(row - RowNum1 + 1, value);
    } else if (row == RowBioex) {
        bioexText = "BioexID: " + std::to_string(value);
    } else if (row == RowPlus) {
        // Each merge level doubles the number of base items: Plus 3 needs 2 to the power of 3,
        // which is 8.
        const float power = std::pow(2.0f, static_cast<float>(value));
        std::string shown = Trellum::toString(power);
        shown.erase(std::remove(shown.begin(), shown.end(), '.'), shown.end());
        plusText = "Pow: " + shown;
    } else if (row == RowCost) {
        costText = "Value: " + formatMoney(value);
    }
}

void GuiWindowEditorItem::onActionButton(int value)
{
    ItemEditor* editor = ItemEditor::instance();
    // The cases match the value column of the action table in buildWidgets(). A button added there
    // needs its case here, or pressing it ends in the fatal error below.
    switch (value) {
    case 0:
        close();
        break;
    case 1:
        reset();
        break;
    case 2:
        editor->exportItem(false);
        break;
    case 3:
        editor->exportItem(true);
        break;
    case 4:
        editor->submitItem();
        break;
    case 5:
        editor->deleteItem();
        break;
    default:
        CVAClient::fatalError("Unknown button action for EditorItem!", "gui\\window\\GuiWindowEditorItem", true);
        break;
    }
}

// For hulls (14) and drives (5) the image number selects a whole sprite sheet, shown at frame 1.
// For other types it is a frame within the shared object sheet. Both preview widgets get the same
// sheet and frame, so the plain and the tinted picture always match.
void GuiWindowEditorItem::showPreview(std::int32_t itemType, int image)
{
    SpriteSheet* sheet = nullptr;
    int frame = image;
    if (itemType == 14 || itemType == 5) {
        // The number becomes unsigned for the lookup, where -1 would turn into 4294967295. A
        // negative image, or a drive beyond the count, leaves the sheet null.
        if (image >= 0) {
            if (itemType == 14 && graphic_hulls)
                sheet = graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(image));
            else if (itemType == 5 && graphic_drive && static_cast<std::size_t>(image) < graphic_drive->getCount())
                sheet = graphic_drive->getSpriteSheet(static_cast<std::uint32_t>(image));
        }
        frame = 1;
    } else {
        sheet = graphic_object;
    }
    for (GuiWidgetImage* preview : {itemImage, finalImage}) {
        preview->setSheet(sheet);
        preview->setFrame(frame);
    }
}

void GuiWindowEditorItem::setItemImage(int image)
{
    // An empty Type field gives -1, which takes the ordinary path. That path changes only the
    // frame, relying on applyType() having put the object sheet back when the type stopped being a
    // hull or drive.
    const std::int32_t itemType = input(RowType)->text.empty() ? -1 : currentType();
    if (itemType == 14 || itemType == 5) {
        showPreview(itemType, image);
        return;
    }
    itemImage->setFrame(image);
    finalImage->setFrame(image);
}

void GuiWindowEditorItem::setImageColor(int colour)
{
    // Colour 0 means no blending, so there is no sum to show and the plus sign, square, equals
    // sign and tinted image disappear together.
    const bool shown = colour != 0;
    for (GuiWidget* widget : std::initializer_list<GuiWidget*>{plusSign, colourSquare, equalsSign, finalImage})
        widget->setVisible(shown);
    colourSquare->quadColor = paletteColor(colour);
    finalImage->setTintIndex(colour);
}

// Undoes whatever the previous type hid, so applyType() calls it before any row is hidden again.
void GuiWindowEditorItem::showAllWidgets()
{
    ItemEditor* editor = ItemEditor::instance();
    for (GuiWidget* child : children())
        child->setVisible(true);
    // The loop above made every button visible, so Delete and Submit have to be hidden again for
    // anyone without wizard status.
    if (!editor->hasWizardStatus()) {
        actionButtons[0]->setVisible(false);
        actionButtons[1]->setVisible(false);
    }
}

// Hides everything, then brings back a fixed list. The Type row keeps all its controls so that
// another type can be chosen; most other rows keep just their label. Close and Reset are the only
// buttons left, which rules out submitting or exporting such an item.
void GuiWindowEditorItem::showBasicWidgets()
{
    for (GuiWidget* child : children())
        child->setVisible(false);
    std::vector<GuiWidget*> shown(headers.begin(), headers.end());
    for (GuiWidget* widget : std::initializer_list<GuiWidget*>{
             rows[RowId].label, rows[RowId].input, rows[RowType].label, rows[RowType].minus, rows[RowType].input,
             rows[RowType].plus, rows[RowType].slider, rows[RowType].humanized, rows[RowName].label,
             rows[RowName].input, rows[RowImageNum].label, rows[RowImageColor].label, stackableLabel,
             rows[RowBioex].label, rows[RowPlus].label, complexityLabel, rows[RowCost].label, actionButtons[5],
             actionButtons[4]})
        shown.push_back(widget);
    for (int k = 1; k <= numRowCount; ++k)
        shown.push_back(rows[static_cast<std::size_t>(numRow(k))].label);
    for (GuiWidget* widget : shown)
        if (widget)
            widget->setVisible(true);
}

// Returns the form to an empty item of type 1. Limits are set before values throughout, so that a
// new value is not measured against the range the previous type left behind.
void GuiWindowEditorItem::reset()
{
    setRange(RowId, 0, 2147483647);
    input(RowId)->setInt(0);

    typeText = "?";
    setRange(RowType, 1, 41);
    input(RowType)->setInt(1);

    input(RowName)->setText("?");

    const int objectFrames = graphic_object ? graphic_object->frameCount : 0;
    setRange(RowImageNum, 1, objectFrames);
    input(RowImageNum)->setInt(1);
    // Type 0 stands for any ordinary type here: it puts the object sheet back in case a hull or
    // drive was being shown.
    showPreview(0, 1);

    setRange(RowImageColor, 0, 32);
    input(RowImageColor)->setInt(0);
    finalImage->setTintIndex(0);

    stackable->setSelected(false);

    // Gives each number row the same neutral state first; applyType(1) below then hides the rows
    // that type 1 does not use.
    for (int k = 1; k <= numRowCount; ++k) {
        const int row = numRow(k);
        setRowControlsVisible(row, true);
        setRange(row, 0, numDefaultMax);
        input(row)->setInt(0);
    }

    bioexText = "?";
    setRange(RowBioex, 0, bioexMax);
    input(RowBioex)->setInt(0);
    plusText = "?";
    setRange(RowPlus, 0, 9);
    input(RowPlus)->setInt(0);
    complexityText = "?";
    costText = "?";
    setRange(RowCost, 0, costMax);
    input(RowCost)->setInt(0);

    // Runs after the Type input holds 1, because humanizeNum() reads the type from that input. It
    // also replaces the "?" set above for the type and complexity texts.
    applyType(1);

    // The keyboard's ring: ID, Type, Name, Image num, Image color, Num 1 ..
    // Num 11, Bioex ID, Plus, Cost and back to ID.
    for (int row = 0; row < RowCount; ++row) {
        GuiWidgetInputText* previous = input(row == 0 ? RowCount - 1 : row - 1);
        GuiWidgetInputText* next = input(row == RowCount - 1 ? 0 : row + 1);
        input(row)->setNeighbours(previous, next);
    }

    if (!ItemEditor::instance()->hasWizardStatus()) {
        actionButtons[0]->setVisible(false);
        actionButtons[1]->setVisible(false);
    }
}

void GuiWindowEditorItem::loadItem(const ItemStructure& item)
{
    input(RowId)->setInt(item.id);
    // Type goes in before the values that depend on it. applyType() sets the colour, Bioex, Plus,
    // Cost and number rows back, so a type change arriving later would wipe what was loaded.
    input(RowType)->setInt(item.type);
    input(RowName)->setText(item.name);
    input(RowImageNum)->setInt(item.image_num);
    input(RowImageColor)->setInt(item.image_color);
    stackable->setSelected(item.stackdrop == 1);
    const std::int32_t nums[] = {item.num1, item.num2, item.num3, item.num4,  item.num5, item.num6,
                                 item.num7, item.num8, item.num9, item.num10, item.num11};
    // Ascending order matters. For a weapon, handling Num 1 resets Damage (Num 4) and Delay (Num
    // 9), and for type 41 it resets Num 2 and Num 3, so the record's own values for those must
    // follow it.
    for (int k = 1; k <= numRowCount; ++k)
        input(numRow(k))->setInt(nums[k - 1]);
    input(RowBioex)->setInt(item.bioex);
    input(RowPlus)->setInt(item.plus);
    // Written after the number rows, whose humanized texts overwrite the complexity for several
    // types. The plain number is also what buildItem() can read back.
    complexityText = std::to_string(item.complexity);
    input(RowCost)->setInt(item.cost);
}

// Reads the inputs into a new record that the caller owns. Rows the type does not use contribute
// 0, since setupNumRow() zeroes them when it hides them.
std::unique_ptr<ItemStructure> GuiWindowEditorItem::buildItem() const
{
    auto item = std::make_unique<ItemStructure>();
    item->id = textNumber(input(RowId)->getText());
    item->type = rowValue(RowType);
    item->name = input(RowName)->text;
    item->image_num = rowValue(RowImageNum);
    item->image_color = rowValue(RowImageColor);
    item->stackdrop = stackable->isSelected() ? 1 : 0;
    std::int32_t* nums[] = {&item->num1, &item->num2, &item->num3, &item->num4,  &item->num5, &item->num6,
                            &item->num7, &item->num8, &item->num9, &item->num10, &item->num11};
    for (int k = 1; k <= numRowCount; ++k)
        *nums[k - 1] = rowValue(numRow(k));
    item->bioex = rowValue(RowBioex);
    item->plus = rowValue(RowPlus);
    // Only a bare number is taken over, such as the "137" that loadItem() writes. Texts like
    // "Level: 12" or "-" are for display and give 0.
    item->complexity = Trellum::isInt32(complexityText) ? textNumber(complexityText) : 0;
    item->cost = rowValue(RowCost);
    item->detail = 1;
    item->next = nullptr;
    return item;
}

void GuiWindowEditorItem::setupNumRow(int k, bool shown, int value, int minimum, int maximum)
{
    if (k < 1 || k > numRowCount)
        return;
    const int row = numRow(k);
    // The range is set first so that the value, often the new minimum itself, already lies within
    // it: type 24 starts Num 2 at -50, outside the default 0 to 5000.
    setRange(row, minimum, maximum);
    input(row)->setInt(value);
    if (shown) {
        setRowControlsVisible(row, true);
        // This may come back to setupNumRow() for other rows, but only for k = 1 of types 1 and
        // 41. The rows set from there never set up further ones, so the recursion ends after one
        // level.
        humanizeNum(k, value);
        return;
    }
    setRowControlsVisible(row, false);
    // A hidden row is emptied as well, so that a value left from another type cannot end up in the
    // record built from this form.
    setRange(row, 0, numDefaultMax);
    input(row)->setInt(0);
    numText[static_cast<std::size_t>(k - 1)] = "-";
}

// The Type input must already hold itemType, since humanizeNum() takes the type from there and not
// from this parameter. The order is: show everything, clear the shared fields, set up the number
// rows, then apply the exceptions for hulls, drives and basic types, which hide parts of what the
// earlier steps showed.
void GuiWindowEditorItem::applyType(std::int32_t itemType)
{
    showAllWidgets();
    typeText = itemTypeName(itemType, ItemTypeNameStyle::Display, "ITEM_");
    complexityText = "-";
    // Hull and drive previews are set at the end of this method; every other type returns to the
    // object sheet here, keeping the image number already entered.
    if (itemType != 14 && itemType != 5)
        showPreview(0, rowValue(RowImageNum));
    input(RowImageColor)->setInt(0);
    input(RowPlus)->setInt(0);
    input(RowCost)->setInt(0);
    input(RowBioex)->setInt(0);

    // Rows shown: k -> (minimum, maximum, value).
    struct Shown {
        int k;
        int minimum;
        int maximum;
        int value;
    };
    std::vector<Shown> layout;
    // Adds one entry per listed row. The starting value defaults to 0, so a range that excludes 0
    // needs its own, as in 1 to 4 starting at 1.
    auto rowsOf = [&layout](std::initializer_list<int> ks, int minimum, int maximum, int value = 0) {
        for (int k : ks)
            layout.push_back({k, minimum, maximum, value});
    };
    switch (itemType) {
    case 1:
        // Starts at 0, no class chosen yet, which keeps Damage and Delay hidden. humanizeNum()
        // narrows the range to 1 to 5 once a class is picked.
        rowsOf({1}, 0, 5);
        rowsOf({3, 4}, 0, numDefaultMax);
        rowsOf({6}, 0, 17);
        rowsOf({7}, 0, 50);
        rowsOf({8, 9}, 0, numDefaultMax);
        break;
    case 5:
        rowsOf({1, 2}, 0, numDefaultMax);
        // Images count from 0, so 8 drives give the range 0 to 7. The hull row below is derived
        // the same way.
        rowsOf({3}, 0, graphic_drive ? static_cast<int>(graphic_drive->getCount()) - 1 : -1);
        break;
    case 14:
        rowsOf({1}, 1, 4, 1);
        rowsOf({2}, 0, 0);
        rowsOf({3}, 0, hullImageCount() - 1);
        rowsOf({4, 5, 8}, 0, numDefaultMax);
        break;
    case 16: case 25: case 35:
        rowsOf({1}, 0, numDefaultMax);
        break;
    case 19: case 22: case 29: case 33:
        rowsOf({1, 2}, 0, numDefaultMax);
        break;
    case 20: case 38:
        rowsOf({1, 3, 5, 7}, 0, 19);
        rowsOf({2, 4, 6, 8, 11}, 0, numDefaultMax);
        rowsOf({9}, 0, 13);
        rowsOf({10}, 0, 50);
        break;
    case 24:
        rowsOf({1}, 1, 18, 1);
        rowsOf({2}, -50, 1000, -50);
        rowsOf({3}, 1, 20, 1);
        break;
    case 30:
        rowsOf({1}, 0, 13);
        break;
    case 31:
        rowsOf({1}, 0, 19);
        rowsOf({2}, 0, numDefaultMax);
        rowsOf({3}, 0, 13);
        break;
    case 32:
        rowsOf({1}, 1100, 1250, 1100);
        break;
    case 34:
        rowsOf({1}, 0, 50);
        rowsOf({2}, 0, numDefaultMax);
        break;
    case 36:
        rowsOf({1}, 1, 100, 1);
        break;
    case 40:
        rowsOf({1}, 0, 50);
        rowsOf({2, 3}, 0, numDefaultMax);
        break;
    case 41:
        // Num 2 and Num 3 are missing here on purpose: humanizeNum() shows them when Num 1 becomes
        // 1.
        rowsOf({1}, 0, 1);
        rowsOf({11}, 0, 1);
        break;
    default:
        break;
    }
    // The loop below matches rows with a single cursor and needs ascending k. Type 20 lists 1, 3,
    // 5, 7 before 2, 4, 6, 8; unsorted, the cursor would stop at 2 after row 7, and rows 2, 4, 6
    // and 8 to 11 would be hidden.
    std::sort(layout.begin(), layout.end(), [](const Shown& a, const Shown& b) { return a.k < b.k; });
    std::size_t next = 0;
    for (int k = 1; k <= numRowCount; ++k) {
        if (next < layout.size() && layout[next].k == k) {
            const Shown& row = layout[next++];
            setupNumRow(k, true, row.value, row.minimum, row.maximum);
        } else {
            setupNumRow(k, false, 0, 0, numDefaultMax);
        }
    }

    // For drives and hulls Num 3 selects the picture, so the Image num controls are hidden and the
    // preview starts at image 0. Hulls lose the colour controls too.
    if (itemType == 5) {
        setRowControlsVisible(RowImageNum, false);
        showPreview(5, 0);
    } else if (itemType == 14) {
        setRowControlsVisible(RowImageNum, false);
        setRowControlsVisible(RowImageColor, false);
        showPreview(14, 0);
    } else if (basicOnlyType(itemType)) {
        // Comes after the row loop because it hides all children, including the humanized texts.
        // The complexity line is then shown again to carry the warning, which replaces the "-" set
        // at the start.
        showBasicWidgets();
        complexityValue->setVisible(true);
        complexityText = "WARNING: Type not implemented on client and/or server!";
    }
}

// With damage and delay both 0 the text is "Level: 0 DPS: -". Shared by weapons (type 1) and type
// 33.
void GuiWindowEditorItem::setComplexityFromWeapon(std::int32_t damage, std::int32_t delay)
{
    complexityText = "Level: " + weaponLevelText(damage, delay) + " DPS: " + weaponDpsText(damage, delay);
}

// Writes the text for number row k into numText, which the row's widget displays. Depending on the
// type it also updates the complexity line, the preview or other rows, so it is more than a
// formatter. The current type comes from the Type input.
void GuiWindowEditorItem::humanizeNum(int k, std::int32_t v)
{
    if (k < 1 || k > numRowCount)
        return;
    std::string& out = numText[static_cast<std::size_t>(k - 1)];
    const std::int32_t itemType = currentType();
    const std::string n = std::to_string(v);
    auto num = [this](int row) { return rowValue(numRow(row)); };
    // The fallback for any row the type gives no meaning to; the cases below only overwrite it.
    out = "-";
    switch (itemType) {
    case 1:
        if (k == 1) {
            // Picking a class starts Damage at 0 and Delay at its smallest allowed value: 24 for
            // classes 1 to 3, 34 for Missile (4) and Fighter (5). Both calls also run this method
            // for those rows, which shows or hides their controls according to the class.
            setupNumRow(4, true, 0, 0, numDefaultMax);
            const int delayFloor = v <= 3 ? 24 : 34;
            setupNumRow(9, true, delayFloor, delayFloor, numDefaultMax);
            if (v >= 1) {
                out = "Type: " + weaponClassText(v - 1);
                // Once a class is chosen, 0 drops out of the range; applyType() brings it back.
                setRange(numRow(1), 1, 5);
            } else {
                out = "Type: Please choose!";
            }
        } else if (k == 3) {
            out = "Psion ID: " + n;
        } else if (k == 4 || k == 9) {
            // Without a weapon class the two rows have no use, so their controls are hidden again
            // right after setupNumRow() showed them.
            if (num(1) < 1) {
                out = "No weapon type!";
                setRowControlsVisible(numRow(k), false);
            } else {
                // The changed value is passed in as v and its partner is read from the other row,
                // so level and DPS always combine the pair, whichever of the two was edited.
                out = (k == 4 ? "Damage: " : "Delay: ") + n;
                if (k == 4)
                    setComplexityFromWeapon(v, num(9));
                else
                    setComplexityFromWeapon(num(4), v);
            }
        } else if (k == 6) {
            // The slider runs from 0 to 17, but only 0, 16 and 17 have a name; anything between
            // reads "Invalid!".
            out = std::string("Ammo Type: ") + (v == 0 ? "None" : v == 16 ? "Missiles" : v == 17 ? "Fighters" : "Invalid!");
        } else if (k == 7) {
            out = "Skill Type: " + skillText(v);
        } else if (k == 8) {
            out = "Skill Value: " + n;
        }
        break;
    case 5:
        // In 64 bits: a loaded record's thrust times 10 overflows an int from
        // 214748365 on (undefined, a wrong or negative text).
        if (k == 1)
            out = "Thrust: " + std::to_string(static_cast<std::int64_t>(v) * 10);
        else if (k == 2)
            out = "Power: " + n;
        else if (k == 3) {
            out = "Image: " + n;
            showPreview(5, v);
        }
        break;
    // Cargo is shown divided by 16 with the remainder dropped: a stored 100 reads 100 >> 4 = 6 kt.
    // The weapon count, mass and strength are shown as stored.
    case 14:
        if (k == 1)
            out = "Weapons: " + n;
        else if (k == 2)
            out = "Type: Spin";
        else if (k == 3) {
            out = "Image: " + n;
            showPreview(14, v);
        } else if (k == 4)
            out = "Mass: " + n + " kt";
        else if (k == 5)
            out = "Max Cargo: " + std::to_string(v >> 4) + " kt";
        else if (k == 8)
            out = "Max Str: " + n;
        break;
    case 16:
        // Integer division, so 250 shows as 2.
        if (k == 1)
            out = "Pwr Regen: " + std::to_string(v / 100);
        break;
    case 19: case 22:
        if (k == 1)
            out = "Bonus Combat Rating: " + n;
        else if (k == 2)
            out = "Bonus Damage: " + n;
        break;
    case 20: case 38: {
        static const char* const attributeRows[] = {"Attr #1 Type: ", "Attr #2 Type: ", "Attr #3 Type: ",
                                                    "Attr #4 Type: "};
        static const char* const valueRows[] = {"Attr #1 Value: ", "Attr #2 Value: ", "Attr #3 Value: ",
                                                "Attr #4 Value: "};
        // Odd rows up to 7 hold an attribute type and the even row after each holds its value. k =
        // 5 gives index (5 - 1) / 2 = 2 and k = 6 gives (6 - 2) / 2 = 2, both "Attr #3".
        if (k <= 8 && k % 2 == 1)
            out = attributeRows[(k - 1) / 2] + attributeText(v);
        else if (k <= 8)
            out = valueRows[(k - 2) / 2] + n;
        else if (k == 9)
            out = "Location: " + locationText(v);
        else if (k == 10)
            out = "Skill Type: " + skillText(v);
        else
            out = "Skill Value: " + n;
        // item_level() works on a whole record, so one is built from the inputs for each row
        // change and freed at the end of the case. While applyType() fills the rows, the early
        // results are provisional; the last, for row 11, sees them all.
        const std::unique_ptr<ItemStructure> built = buildItem();
        complexityText = "Level: " + std::to_string(item_level(built.get()));
        break;
    }
    case 24:
        if (k == 1)
            out = enchantmentText(v);
        else if (k == 2)
            out = "Amount: " + n;
        else if (k == 3)
            out = "Enchant level: " + n;
        break;
    case 25: case 35:
        if (k == 1)
            out = "Level: " + n;
        break;
    case 29:
        if (k == 1)
            out = "Min Level: " + n;
        else if (k == 2)
            out = "Max Level: " + n;
        break;
    case 30:
        if (k == 1)
            out = "Location: " + locationText(v);
        break;
    // Locations 1 to 4 share the name "Plate"; the others use their own slot name. The level comes
    // from all three rows together, whichever one changed.
    case 31:
        if (k == 1)
            out = "Attr Type: " + attributeText(v);
        else if (k == 2)
            out = "Attr Value: " + n;
        else if (k == 3)
            out = "Location: " + (v >= 1 && v <= 4 ? std::string("Plate") : locationText(v));
        if (k <= 3)
            complexityText = "Level: " + std::to_string(calc_item_level(num(3), num(1), num(2)));
        break;
    case 32:
        if (k == 1)
            out = "Psion: " + n;
        break;
    // Damage and Delay are in Num 1 and Num 2 here, and without a weapon class to wait for.
    case 33:
        if (k == 1) {
            out = "Damage: " + n;
            setComplexityFromWeapon(v, num(2));
        } else if (k == 2) {
            out = "Delay: " + n;
            setComplexityFromWeapon(num(1), v);
        }
        break;
    case 34:
        if (k == 1)
            out = "Skill Type: " + skillText(v);
        else if (k == 2)
            out = "Skill Value: " + n;
        break;
    case 36:
        if (k == 1)
            out = "Percent: " + n;
        break;
    case 40:
        if (k == 1)
            out = "Skill Type: " + skillText(v);
        else if (k == 2)
            out = "Skill Value: " + n;
        else if (k == 3)
            out = "Level Modifier: " + n;
        break;
    case 41:
        if (k == 1) {
            // Only value 1 has settings of its own: a start level in Num 2 and an algorithm from 1
            // to 6 in Num 3. Row 11 is left out of both loops because the self-destruct flag
            // applies to either choice.
            if (v == 1) {
                out = "Gimmick type: Tetris";
                setupNumRow(2, true, 0, 0, numDefaultMax);
                setupNumRow(3, true, 1, 1, 6);
                for (int row = 4; row <= 10; ++row)
                    setupNumRow(row, false, 0, 0, numDefaultMax);
            } else {
                out = "Gimmick type: Unknown";
                for (int row = 2; row <= 10; ++row)
                    setupNumRow(row, false, 0, 0, numDefaultMax);
            }
        } else if (k == 2) {
            // Num 2 and Num 3 mean something only while Num 1 is 1, so a change reported for them
            // at another value shows "-".
            out = num(1) == 1 ? "Start level: " + n : "-";
        } else if (k == 3) {
            out = num(1) == 1 ? "Algo: " + CVAClient::GuiWindowGameTetris::randomizerName(v) : "-";
        } else if (k == 11) {
            out = std::string("Selfdestructs: ") + (v != 0 ? "yes" : "no");
        }
        break;
    // Types whose number rows have no description keep "-"; without this entry they would fall to
    // the default and read "Unknown".
    case 13: case 18: case 21: case 23: case 26: case 27:
        break;
    default:
        out = "Unknown: " + n;
        break;
    }
}

} // namespace CVClient
