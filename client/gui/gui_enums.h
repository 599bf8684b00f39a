#pragma once
// The small state sets of the newer interface and their texts. Each text is
// the enumeration's name followed by the value's name ("InputHover"); a value
// without a name gives the name, a fallback word, the number and "]"
// ("InputState[7]"). The numbers and texts are fixed: logs, debug texts and
// the Watcher window show them.

#include <cstdint>
#include <string>

namespace CVAClient {

enum class Alignment : std::int32_t { Bottom = 0, Left = 1, Right = 2, Top = 3 };
enum class AlignmentHorizontal : std::int32_t { None = 0, Left = 1, Center = 2, Right = 3 };
enum class AlignmentVertical : std::int32_t { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class Compositor : std::int32_t { None = 0, Simple = 1 };
enum class Direction : std::int32_t { LeftToRight = 0, RightToLeft = 1 };
enum class Font : std::int32_t { Gui = 0, Mono = 1, Sans = 2, Serif = 3 };
enum class Input : std::int32_t { Normal = 0, Hover = 1, Pressed = 2, Focus = 3, Disabled = 4 };
enum class KeyboardButton : std::int32_t { None = 0, Down = 1, Up = 2 };
// Index 2, the pickers layer, has no name.
enum class GuiLayer : std::int32_t { Root = 0, Window = 1, Tooltip = 3, Cursor = 4 };
enum class GuiMembership : std::int32_t { Unknown = 0, Base = 1, Root = 2, Tooltip = 3, Window = 4 };
enum class MouseButtonKey : std::int32_t { Unknown = 0, None = 1, Left = 2, Right = 3, Middle = 4, Extra1 = 5, Extra2 = 6 };
enum class MouseButton : std::int32_t { None = 0, Down = 1, Up = 2 };
enum class MouseMove : std::int32_t { None = 0, Enter = 1, Leave = 2, Over = 3 };
enum class MouseWheel : std::int32_t { None = 0, Down = 1, Up = 2 };
enum class Number : std::int32_t {
    None = 0, Double, Float, Int, Long, LongDouble, LongLong, Short, UnsignedInt, UnsignedLong, UnsignedLongLong,
    UnsignedShort
};
enum class Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };
// Alphabetical, not by kind.
enum class Texture : std::int32_t { Interactive2 = 0, Interactive5, None, Render, Sliced9, Static };
enum class Watch : std::int32_t {
    None = 0, Bool, Char, Color, Double, Float, Int, Long, LongDouble, LongLong, Pointer, Ranging, Readable, Short,
    String, UnsignedInt, UnsignedLong, UnsignedLongLong, UnsignedShort, Widget
};

// The type id of every widget and window class: 0..26 widgets, 27..56
// windows, each range in alphabetical order of the class names. Count (57)
// ends the list; no object may carry it.
enum class GuiType : std::int32_t {
    Widget = 0, WidgetButton, WidgetCheckBox, WidgetCursor, WidgetDiagram, WidgetEditable, WidgetGroupBox,
    WidgetImage, WidgetItemSlot, WidgetLabel, WidgetListBox, WidgetMatrix, WidgetMenuControl, WidgetMenuItem,
    WidgetPanel, WidgetPanelItemInfo, WidgetPanelItemSlot, WidgetPicker, WidgetPickerColor, WidgetProgressBar,
    WidgetScrollBar, WidgetSlider, WidgetTabControl, WidgetTabItem, WidgetTextBlock, WidgetTextBox, WidgetTreeBox,
    Window = 27, WindowAbout, WindowAccount, WindowAction, WindowActionBar, WindowActionSettings, WindowCalculator,
    WindowDialog, WindowDialogProgress, WindowFPS, WindowGame, WindowGameTetris, WindowGroupInvitation,
    WindowGroupLoot, WindowInfoHelp, WindowInfoItem, WindowInfoPsi, WindowInfoQuick, WindowInfoStatus,
    WindowItemLocker, WindowLauncher, WindowMap, WindowMenuMain, WindowMenuPet, WindowMenuQuick, WindowOptions,
    WindowPerformance, WindowProfiler, WindowQuit, WindowWatcher,
    Count = 57
};

// True for the ids of widget classes (0..26) and of window classes (27..56).
inline bool isWidgetType(GuiType type)
{
    return static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) <= 26;
}
inline bool isWindowType(GuiType type)
{
    return static_cast<std::int32_t>(type) >= 27 && static_cast<std::int32_t>(type) <= 56;
}

std::string toString(const Alignment& value);
std::string toString(const AlignmentHorizontal& value);
std::string toString(const AlignmentVertical& value);
std::string toString(const Compositor& value);
std::string toString(const Direction& value);
std::string toString(const Font& value);
std::string toString(const Input& value);
std::string toString(const KeyboardButton& value);
// The number of a value without name is written unsigned: -1 gives
// "GuiLayerType[4294967295]".
std::string toString(const GuiLayer& value);
std::string toString(const GuiMembership& value);
std::string toString(const MouseButtonKey& value);
std::string toString(const MouseButton& value);
std::string toString(const MouseMove& value);
std::string toString(const MouseWheel& value);
// The fallback keeps two blanks: "NumberType  [12]".
std::string toString(const Number& value);
std::string toString(const Orientation& value);
std::string toString(const Texture& value);
std::string toString(const Watch& value);
// The class name: "GuiWidget", "GuiWindowWatcher"; "GuiType[57]" otherwise.
std::string toString(const GuiType& value);

} // namespace CVAClient
