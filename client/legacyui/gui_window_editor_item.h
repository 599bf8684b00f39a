#pragma once
// The developer's item editor window ("editor_item"): one row per field of an
// item record, each number typed, stepped with - and + (Shift x 10, Control
// x 100) or scrolled with a slider, and explained by a humanized text beside
// it; the value rows Num 1 .. Num 11 are laid out per item type. Its buttons
// delete, submit, export (single or combined), reset or close; the
// controller (item_editor.h) does the file and server work.
//
// The inputs' change actions and the buttons reach the window through
// ItemEditor::instance()->window.
//
// Main thread only.

#include "client/legacyui/gui_window.h"
#include "client/world/starnet_items.h"

#include <array>
#include <memory>
#include <string>

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetCheckbox;
class GuiWidgetDrawQuad;
class GuiWidgetImage;
class GuiWidgetInputText;
class GuiWidgetSlider;
class GuiWidgetText;

// The weapon level of damage over delay, as text ("0" for delay 0).
std::string weaponLevelText(std::int32_t damage, std::int32_t delay);
// Damage per second with two decimals; delay 0: "-" for damage 0, else "1.00".
std::string weaponDpsText(std::int32_t damage, std::int32_t delay);

class GuiWindowEditorItem : public GuiWindow {
public:
    // The rows with a value input, in focus order.
    enum Row : int {
        RowId = 0,
        RowType,
        RowName,
        RowImageNum,
        RowImageColor,
        RowNum1,
        RowNum11 = RowNum1 + 10,
        RowBioex,
        RowPlus,
        RowCost,
        RowCount,
    };

    // 550 x 524, centred, frame style 3, draggable, in the registry's window
    // manager; every widget built, the texts "...".
    GuiWindowEditorItem();

    // A new, empty item: ranges, values, the weapon layout, the focus ring.
    void reset();
    // The record's values through the inputs' setters (their change actions
    // run).
    void loadItem(const ItemStructure& item);
    // A new record from the inputs; the caller owns it.
    std::unique_ptr<ItemStructure> buildItem() const;

    // The input of "ID", "Type", "Name", "ImageNum", "ImageColor", "Num1" ..
    // "Num11", "BioexID", "Plus", "Cost"; null for any other name.
    GuiWidgetInputText* inputByName(const std::string& name) const;
    GuiWidgetInputText* input(int row) const;

    void setItemImage(int image);
    void setImageColor(int colour);
    void showAllWidgets();
    void showBasicWidgets();

    // Lays the value rows out for the type.
    void applyType(std::int32_t type);
    // One value row k (1 .. 11).
    void setupNumRow(int k, bool visible, int value, int minimum, int maximum);
    // numText k for the current type (and complexityText for some types);
    // rows outside 1 .. 11 are ignored.
    void humanizeNum(int k, std::int32_t value);

    // The step buttons and the change actions of a row.
    void onStepButton(int row, int step);
    void onValueChanged(int row, const std::string& text);
    // 0 close, 1 reset, 2 export, 3 export combined, 4 submit, 5 delete;
    // anything else is a fatal error.
    void onActionButton(int value);

    // Whether a row's controls (minus, input, plus, slider) are visible.
    bool rowShownForTesting(int row) const;
    // The current type: the Type input as a number (0 when empty).
    std::int32_t currentType() const;

    std::string typeText = "...";
    std::array<std::string, 11> numText{"...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "..."};
    std::string bioexText = "...";
    std::string plusText = "...";
    std::string complexityText = "...";
    std::string costText = "...";

    struct RowWidgets {
        GuiWidgetText* label = nullptr;
        GuiWidgetButton* minus = nullptr;
        GuiWidgetInputText* input = nullptr;
        GuiWidgetButton* plus = nullptr;
        GuiWidgetSlider* slider = nullptr;
        GuiWidgetText* humanized = nullptr;
    };
    std::array<RowWidgets, RowCount> rows{};
    GuiWidgetText* title = nullptr;
    std::array<GuiWidgetText*, 4> headers{};
    GuiWidgetImage* itemImage = nullptr;
    GuiWidgetText* plusSign = nullptr;
    GuiWidgetDrawQuad* colourSquare = nullptr;
    GuiWidgetText* equalsSign = nullptr;
    GuiWidgetImage* finalImage = nullptr;
    GuiWidgetText* stackableLabel = nullptr;
    GuiWidgetCheckbox* stackable = nullptr;
    GuiWidgetText* complexityLabel = nullptr;
    GuiWidgetText* complexityValue = nullptr;
    // Delete, Submit, Export Combined, Export, Reset, Close.
    std::array<GuiWidgetButton*, 6> actionButtons{};

private:
    void buildWidgets();
    void setRowControlsVisible(int row, bool visible);
    void setRange(int row, int minimum, int maximum);
    int rowValue(int row) const;
    // Both previews: hull (14) or drive (5) image number image, else the
    // object sheet's frame.
    void showPreview(std::int32_t type, int image);
    void setComplexityFromWeapon(std::int32_t damage, std::int32_t delay);
};

} // namespace CVClient
