/*
 * Turns the interface's enumeration values into text. Each toString() holds a table of names
 * indexed by the enumerator's number and passes it to enumText(), which joins prefix and name or
 * writes the number when there is no name. The tables and the enumerations in the header must keep
 * the same order, since the compiler does not compare them. A table with fewer names than its
 * declared size is filled up with null, and those values get the fallback text.
 */
#include "client/gui/gui_enums.h"

#include <array>

namespace CVAClient {
namespace {

// prefix + name of the value, or prefix + fallback + number + "]".
template <typename Enum, std::size_t N>
std::string enumText(const char* prefix, const std::array<const char*, N>& names, Enum value,
                     const char* fallback, bool writeUnsigned = false)
{
    const auto number = static_cast<std::int32_t>(value);
    // The test for negative numbers comes first, because -1 converted to size_t would be a huge
    // index. A null entry marks a gap in the numbering and takes the fallback like a number past
    // the end.
    if (number >= 0 && static_cast<std::size_t>(number) < N && names[static_cast<std::size_t>(number)] != nullptr)
        return std::string(prefix) + names[static_cast<std::size_t>(number)];
    // Going through uint32_t turns -1 into 4294967295; the signed form keeps "-1".
    const std::string digits =
        writeUnsigned ? std::to_string(static_cast<std::uint32_t>(number)) : std::to_string(number);
    // The fallback word brings the opening bracket and this line the closing one: a MouseWheel of
    // 5 gives "MouseWheel" + "State[" + "5" + "]".
    return std::string(prefix) + fallback + digits + "]";
}

constexpr const char* typeWord = "Type[";
constexpr const char* stateWord = "State[";

} // namespace

// Value 0 is Bottom here, while the horizontal and vertical alignments below have None at 0. A
// zero therefore reads "AlignmentBottom" in one and "AlignmentHorizontalNone" in the other.
std::string toString(const Alignment& value)
{
    static constexpr std::array<const char*, 4> names = {"Bottom", "Left", "Right", "Top"};
    return enumText("Alignment", names, value, typeWord);
}

std::string toString(const AlignmentHorizontal& value)
{
    static constexpr std::array<const char*, 4> names = {"None", "Left", "Center", "Right"};
    return enumText("AlignmentHorizontal", names, value, typeWord);
}

// The centre value 2 is called Middle here and Center in the horizontal set.
std::string toString(const AlignmentVertical& value)
{
    static constexpr std::array<const char*, 4> names = {"None", "Top", "Middle", "Bottom"};
    return enumText("AlignmentVertical", names, value, typeWord);
}

std::string toString(const Compositor& value)
{
    static constexpr std::array<const char*, 2> names = {"None", "Simple"};
    return enumText("Compositor", names, value, typeWord);
}

std::string toString(const Direction& value)
{
    static constexpr std::array<const char*, 2> names = {"LeftToRight", "RightToLeft"};
    return enumText("Direction", names, value, typeWord);
}

std::string toString(const Font& value)
{
    static constexpr std::array<const char*, 4> names = {"Gui", "Mono", "Sans", "Serif"};
    return enumText("Font", names, value, typeWord);
}

// The sets that describe input use stateWord, so an unnamed value reads "InputState[...]" rather
// than "InputType[...]".
std::string toString(const Input& value)
{
    static constexpr std::array<const char*, 5> names = {"Normal", "Hover", "Pressed", "Focus", "Disabled"};
    return enumText("Input", names, value, stateWord);
}

std::string toString(const KeyboardButton& value)
{
    static constexpr std::array<const char*, 3> names = {"None", "Down", "Up"};
    return enumText("KeyboardButton", names, value, stateWord);
}

std::string toString(const GuiLayer& value)
{
    // The null entry holds the place of number 2. Without it Tooltip, which is 3, would be shown
    // as "GuiLayerCursor".
    static constexpr std::array<const char*, 5> names = {"Root", "Window", nullptr, "Tooltip", "Cursor"};
    return enumText("GuiLayer", names, value, typeWord, true);
}

std::string toString(const GuiMembership& value)
{
    static constexpr std::array<const char*, 5> names = {"Unknown", "Base", "Root", "Tooltip", "Window"};
    return enumText("GuiMembership", names, value, typeWord);
}

std::string toString(const MouseButtonKey& value)
{
    // Unknown is 0 and None is 1, so a zeroed key reads "MouseButtonKeyUnknown", not None.
    static constexpr std::array<const char*, 7> names = {"Unknown", "None", "Left", "Right",
                                                         "Middle", "Extra1", "Extra2"};
    return enumText("MouseButtonKey", names, value, stateWord);
}

std::string toString(const MouseButton& value)
{
    static constexpr std::array<const char*, 3> names = {"None", "Down", "Up"};
    return enumText("MouseButton", names, value, stateWord);
}

std::string toString(const MouseMove& value)
{
    static constexpr std::array<const char*, 4> names = {"None", "Enter", "Leave", "Over"};
    return enumText("MouseMove", names, value, stateWord);
}

std::string toString(const MouseWheel& value)
{
    static constexpr std::array<const char*, 3> names = {"None", "Down", "Up"};
    return enumText("MouseWheel", names, value, stateWord);
}

// Passes its own fallback word, so a change to typeWord does not reach this text.
std::string toString(const Number& value)
{
    static constexpr std::array<const char*, 12> names = {
        "None",     "Double",      "Float",        "Int",          "Long",             "LongDouble",
        "LongLong", "Short",       "UnsignedInt",  "UnsignedLong", "UnsignedLongLong", "UnsignedShort"};
    return enumText("Number", names, value, "Type  [");
}

std::string toString(const Orientation& value)
{
    static constexpr std::array<const char*, 2> names = {"Horizontal", "Vertical"};
    return enumText("Orientation", names, value, typeWord);
}

std::string toString(const Texture& value)
{
    // None stands third, so a zeroed value reads "TextureInteractive2" and not "TextureNone".
    static constexpr std::array<const char*, 6> names = {"Interactive2", "Interactive5", "None",
                                                         "Render",       "Sliced9",      "Static"};
    return enumText("Texture", names, value, typeWord);
}

std::string toString(const Watch& value)
{
    // After None the names run alphabetically, and a new one in the middle shifts the numbers of
    // those behind it.
    static constexpr std::array<const char*, 20> names = {
        "None",     "Bool",    "Char",     "Color",  "Double",      "Float",        "Int",
        "Long",     "LongDouble", "LongLong", "Pointer", "Ranging",  "Readable",     "Short",
        "String",   "UnsignedInt", "UnsignedLong", "UnsignedLongLong", "UnsignedShort", "Widget"};
    return enumText("Watch", names, value, typeWord);
}

std::string toString(const GuiType& value)
{
    // The prefix "Gui" completes the class name: 36 finds "WindowFPS" and gives "GuiWindowFPS". A
    // new class needs its place in both this table and the enumeration, and the array size, Count
    // and the ranges in isWidgetType() and isWindowType() have to move with it.
    static constexpr std::array<const char*, 57> names = {
        "Widget",           "WidgetButton",         "WidgetCheckBox",      "WidgetCursor",
        "WidgetDiagram",    "WidgetEditable",       "WidgetGroupBox",      "WidgetImage",
        "WidgetItemSlot",   "WidgetLabel",          "WidgetListBox",       "WidgetMatrix",
        "WidgetMenuControl", "WidgetMenuItem",      "WidgetPanel",         "WidgetPanelItemInfo",
        "WidgetPanelItemSlot", "WidgetPicker",      "WidgetPickerColor",   "WidgetProgressBar",
        "WidgetScrollBar",  "WidgetSlider",         "WidgetTabControl",    "WidgetTabItem",
        "WidgetTextBlock",  "WidgetTextBox",        "WidgetTreeBox",       "Window",
        "WindowAbout",      "WindowAccount",        "WindowAction",        "WindowActionBar",
        "WindowActionSettings", "WindowCalculator", "WindowDialog",        "WindowDialogProgress",
        "WindowFPS",        "WindowGame",           "WindowGameTetris",    "WindowGroupInvitation",
        "WindowGroupLoot",  "WindowInfoHelp",       "WindowInfoItem",      "WindowInfoPsi",
        "WindowInfoQuick",  "WindowInfoStatus",     "WindowItemLocker",    "WindowLauncher",
        "WindowMap",        "WindowMenuMain",       "WindowMenuPet",       "WindowMenuQuick",
        "WindowOptions",    "WindowPerformance",    "WindowProfiler",      "WindowQuit",
        "WindowWatcher"};
    return enumText("Gui", names, value, typeWord);
}

} // namespace CVAClient
