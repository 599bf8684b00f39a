// The type id table of the older interface: for each id its text and the test
// whether a widget is of the id's class. delete_widget deletes a widget only
// when the test holds. Each widget class fills its own row.

#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_editor_item.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_fieldset.h"
#include "client/legacyui/gui_widget_container_image.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_input_text.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_selection.h"
#include "client/legacyui/gui_widget_stack.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_info.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_progress_batch.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/gui_window_text_long.h"

#include <array>

namespace {

using CVClient::GuiWidget;

// A dynamic_cast also succeeds for classes derived from T, so the test means "T or anything built
// on it": a GuiWindow passes the test for GuiWidgetContainer, its base. A null widget gives false.
// The cast needs the full definition of T, which is why the header of every class in the table is
// included here.
template <class T>
bool isA(const GuiWidget* widget)
{
    return dynamic_cast<const T*>(widget) != nullptr;
}

// One row of the table below. The position of a row is its type id, so the rows must stand in the
// order of the ids; the compiler does not check that. Too many rows fail to compile, but too few
// leave zeroed rows at the end, with a null name and a null test. A new id therefore needs its row
// added at the same place, together with the new lastWidgetType.
struct WidgetTypeRow {
    const char* name;
    // Null in row 0, so callers must check it before the call.
    bool (*isOfClass)(const GuiWidget*);
};

// Indexed by type id; row 0 is the bare base, which no widget may carry.
constexpr std::array<WidgetTypeRow, CVClient::lastWidgetType + 1> widgetTypes{{
    {"T_WIDGET_???", nullptr},
    {"T_WIDGET_ACTION", isA<CVClient::GuiWidgetAction>},
    {"T_WIDGET_ACTIONBAR", isA<CVClient::GuiWidgetActionBar>},
    {"T_WIDGET_BUF", isA<CVClient::GuiWidgetBuf>},
    {"T_WIDGET_BUTTON", isA<CVClient::GuiWidgetButton>},
    {"T_WIDGET_BUTTONGROUP", isA<CVClient::GuiWidgetButtonGroup>},
    {"T_WIDGET_CHECKBOX", isA<CVClient::GuiWidgetCheckbox>},
    {"T_WIDGET_CONTAINER", isA<CVClient::GuiWidgetContainer>},
    {"T_WIDGET_CONTAINERANIMATE", isA<CVClient::GuiWidgetContainerAnimate>},
    {"T_WIDGET_CONTAINERFIELDSET", isA<CVClient::GuiWidgetContainerFieldset>},
    {"T_WIDGET_CONTAINERIMAGE", isA<CVClient::GuiWidgetContainerImage>},
    {"T_WIDGET_CONTAINERIMAGEANIMATE", isA<CVClient::GuiWidgetContainerImageAnimate>},
    {"T_WIDGET_CONTAINERPAGED", isA<CVClient::GuiWidgetContainerPaged>},
    {"T_WIDGET_CONTAINERSCROLLABLE", isA<CVClient::GuiWidgetContainerScrollable>},
    {"T_WIDGET_CURSOR", isA<CVClient::GuiWidgetCursor>},
    {"T_WIDGET_DRAWQUAD", isA<CVClient::GuiWidgetDrawQuad>},
    {"T_WIDGET_DRAWSHIP", isA<CVClient::GuiWidgetDrawShip>},
    {"T_WIDGET_ICONBAR", isA<CVClient::GuiWidgetIconBar>},
    {"T_WIDGET_IMAGE", isA<CVClient::GuiWidgetImage>},
    {"T_WIDGET_IMAGEWATCH", isA<CVClient::GuiWidgetImageWatch>},
    {"T_WIDGET_INPUTPASSWORD", isA<CVClient::GuiWidgetInputPassword>},
    {"T_WIDGET_INPUTTEXT", isA<CVClient::GuiWidgetInputText>},
    {"T_WIDGET_ITEMSLOT", isA<CVClient::GuiWidgetItemSlot>},
    {"T_WIDGET_ITEMSLOTCOLLECTION", isA<CVClient::GuiWidgetItemSlotCollection>},
    {"T_WIDGET_LABELVAR", isA<CVClient::GuiWidgetLabelVar>},
    {"T_WIDGET_PROGRESSBAR", isA<CVClient::GuiWidgetProgressBar>},
    {"T_WIDGET_SELECTION", isA<CVClient::GuiWidgetSelection>},
    {"T_WIDGET_SLIDER", isA<CVClient::GuiWidgetSlider>},
    {"T_WIDGET_STACK", isA<CVClient::GuiWidgetStack>},
    {"T_WIDGET_TEXT", isA<CVClient::GuiWidgetText>},
    {"T_WIDGET_TEXTLONG", isA<CVClient::GuiWidgetTextLong>},
    {"T_WIDGET_TEXTSKILL", isA<CVClient::GuiWidgetTextSkill>},
    {"T_WIDGET_TOOLTIPTARGET", isA<CVClient::GuiWidgetTooltipTarget>},
    {"T_WINDOW", isA<CVClient::GuiWindow>},
    {"T_WINDOW_AGGRO", isA<CVClient::GuiWindowAggro>},
    {"T_WINDOW_EDITORITEM", isA<CVClient::GuiWindowEditorItem>},
    {"T_WINDOW_ENCHANT", isA<CVClient::GuiWindowEnchant>},
    {"T_WINDOW_EXAMINE", isA<CVClient::GuiWindowExamine>},
    {"T_WINDOW_FABRICATE", isA<CVClient::GuiWindowFabricate>},
    {"T_WINDOW_INFO", isA<CVClient::GuiWindowInfo>},
    {"T_WINDOW_GROUP", isA<CVClient::GuiWindowGroup>},
    {"T_WINDOW_ITEMTOOLTIP", isA<CVClient::GuiWindowItemTooltip>},
    {"T_WINDOW_LOCKER", isA<CVClient::GuiWindowLocker>},
    {"T_WINDOW_MANAGER", isA<CVClient::GuiWindowManager>},
    {"T_WINDOW_PROGRESS", isA<CVClient::GuiWindowProgress>},
    {"T_WINDOW_PROGRESSBATCH", isA<CVClient::GuiWindowProgressBatch>},
    {"T_WINDOW_RADAR", isA<CVClient::GuiWindowRadar>},
    {"T_WINDOW_SCAN", isA<CVClient::GuiWindowScan>},
    {"T_WINDOW_SHIPBUFS", isA<CVClient::GuiWindowShipBufs>},
    {"T_WINDOW_SHOP", isA<CVClient::GuiWindowShop>},
    {"T_WINDOW_SHOPPAINT", isA<CVClient::GuiWindowShopPaint>},
    {"T_WINDOW_SPLIT", isA<CVClient::GuiWindowSplit>},
    {"T_WINDOW_TEXTLONG", isA<CVClient::GuiWindowTextLong>},
    {"T_WINDOW_TRADE", isA<CVClient::GuiWindowTrade>},
    {"T_WINDOW_TRAIN", isA<CVClient::GuiWindowTrain>},
    {"T_WINDOW_QUEST", isA<CVClient::GuiWindowQuest>},
    {"T_WINDOW_POPUP", isA<CVClient::GuiWindowPopup>},
    {"T_WINDOW_MAP", isA<CVClient::GuiWindowMap>},
}};

// Guards each use of a type id as an index. It refuses 0, the bare base, and negative ids, which
// would turn into huge indexes when cast to std::size_t. lastWidgetType itself is valid because
// the table has lastWidgetType + 1 rows.
bool knownType(int type) { return type >= 1 && type <= CVClient::lastWidgetType; }

} // namespace

// Accepts any int and returns a fresh string: 4 gives "T_WIDGET_BUTTON", while 0, -1 and
// lastWidgetType + 1 all give the text of row 0.
std::string widget_type_name(int type)
{
    return knownType(type) ? widgetTypes[static_cast<std::size_t>(type)].name : widgetTypes[0].name;
}

// Checks the real class of the object against the id passed in; the id stored in the widget is not
// consulted. Because derived classes pass too, true does not mean an exact match: a GuiWindow is
// also accepted for the id of the plain container. Classes that are merely siblings fail, as a
// GuiWidgetText does for the id of GuiWidgetTextLong.
bool widget_is_of_type(const GuiWidget* widget, int type)
{
    // The range test has to come before the table is indexed below, since std::array does not
    // check its index with [].
    if (!widget || !knownType(type))
        return false;
    const WidgetTypeRow& row = widgetTypes[static_cast<std::size_t>(type)];
    // The test pointer is checked first, so a row without a test answers false instead of calling
    // through null.
    return row.isOfClass && row.isOfClass(widget);
}
