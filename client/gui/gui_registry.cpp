// Creation, down-casts and destruction by type id, with the instance
// counters. One row per id; a widget class gets its row when it exists.

#include "client/gui/gui.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_cursor.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/widget/gui_widget_editable.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_windows.h"

#include <array>

namespace CVAClient {
namespace {

// One row holds the operations of one type id, and a null pointer means the type does not offer
// that operation. Widget rows leave createWindow null, window rows leave create and createDetached
// null, so callers test the pointer before they call it.
struct TypeRow {
    GuiWidget* (*create)(const std::string& name, GuiWidget* parent) = nullptr;
    GuiWidget* (*createDetached)(const std::string& name) = nullptr;
    GuiWindow* (*createWindow)(const std::string& name, const std::string& title) = nullptr;
    // Deletes the widget as the class of the row; false when it is no such object.
    bool (*destroyAs)(GuiWidget* widget) = nullptr;
    // Gives the text of the class that the row stands for, or an empty text when the cast to that
    // class fails.
    std::string (*debugText)(GuiWidget* widget) = nullptr;
};

// The cast comes first so that the delete runs on a pointer of the row's own class. When the cast
// gives null nothing is deleted, and the caller still holds a live widget.
template <typename T>
bool destroyAs(GuiWidget* widget)
{
    T* object = Gui::cast<T>(widget);
    if (object == nullptr)
        return false;
    delete object;
    return true;
}

template <typename T>
std::string debugTextAs(GuiWidget* widget)
{
    const T* object = Gui::cast<T>(widget);
    return object != nullptr ? object->getDebugText() : std::string();
}

// Fills a row for a class made from a name and an optional parent. The lambdas capture nothing,
// which is what lets them convert to the plain function pointers of TypeRow; a capture here would
// no longer compile.
template <typename T>
TypeRow widgetRow()
{
    TypeRow row;
    row.create = [](const std::string& name, GuiWidget* parent) -> GuiWidget* {
        return Gui::create<T>(name, parent);
    };
    // This calls the create overload without a parent argument, so a detached widget takes another
    // path than one created with a null parent.
    row.createDetached = [](const std::string& name) -> GuiWidget* { return Gui::create<T>(name); };
    row.destroyAs = &destroyAs<T>;
    row.debugText = &debugTextAs<T>;
    return row;
}

// The counterpart of widgetRow for classes made from a name and a title. It sets no widget
// creators, so a window id has no way to be built through create or createDetached.
template <typename T>
TypeRow windowRow()
{
    TypeRow row;
    row.createWindow = [](const std::string& name, const std::string& title) -> GuiWindow* {
        return Gui::create<T>(name, title);
    };
    row.destroyAs = &destroyAs<T>;
    row.debugText = &debugTextAs<T>;
    return row;
}

// Ids serve directly as array indexes, so this must be the highest id plus one: 57 rows cover the
// ids 0 to 56. A new type needs this number raised as well as its own line in typeTable.
constexpr std::size_t typeCount = 57;

const std::array<TypeRow, typeCount>& typeTable()
{
    // The table is filled by the lambda on the first call and is constant from then on, so the row
    // pointers that rowOf hands out stay valid until the program ends.
    static const std::array<TypeRow, typeCount> table = [] {
        // The empty braces set every row to null pointers. An id that gets no line below therefore
        // has a row without operations, not one with random pointers.
        std::array<TypeRow, typeCount> rows{};
        // The index is not checked here, so each id assigned below must be smaller than typeCount,
        // or the write lands outside the array.
        auto at = [&rows](GuiType type) -> TypeRow& { return rows[static_cast<std::size_t>(type)]; };
        at(GuiType::Widget) = widgetRow<GuiWidget>();
        at(GuiType::WidgetButton) = widgetRow<GuiWidgetButton>();
        at(GuiType::WidgetCheckBox) = widgetRow<GuiWidgetCheckBox>();
        at(GuiType::WidgetCursor) = widgetRow<GuiWidgetCursor>();
        at(GuiType::WidgetDiagram) = widgetRow<GuiWidgetDiagram>();
        at(GuiType::WidgetEditable) = widgetRow<GuiWidgetEditable>();
        at(GuiType::WidgetGroupBox) = widgetRow<GuiWidgetGroupBox>();
        at(GuiType::WidgetImage) = widgetRow<GuiWidgetImage>();
        at(GuiType::WidgetItemSlot) = widgetRow<GuiWidgetItemSlot>();
        at(GuiType::WidgetLabel) = widgetRow<GuiWidgetLabel>();
        at(GuiType::WidgetListBox) = widgetRow<GuiWidgetListBox>();
        at(GuiType::WidgetMatrix) = widgetRow<GuiWidgetMatrix>();
        at(GuiType::WidgetMenuControl) = widgetRow<GuiWidgetMenuControl>();
        at(GuiType::WidgetMenuItem) = widgetRow<GuiWidgetMenuItem>();
        at(GuiType::WidgetPanel) = widgetRow<GuiWidgetPanel>();
        at(GuiType::WidgetPanelItemInfo) = widgetRow<GuiWidgetPanelItemInfo>();
        at(GuiType::WidgetPanelItemSlot) = widgetRow<GuiWidgetPanelItemSlot>();
        at(GuiType::WidgetPicker) = widgetRow<GuiWidgetPicker>();
        at(GuiType::WidgetPickerColor) = widgetRow<GuiWidgetPickerColor>();
        at(GuiType::WidgetProgressBar) = widgetRow<GuiWidgetProgressBar>();
        at(GuiType::WidgetScrollBar) = widgetRow<GuiWidgetScrollBar>();
        at(GuiType::WidgetSlider) = widgetRow<GuiWidgetSlider>();
        at(GuiType::WidgetTabControl) = widgetRow<GuiWidgetTabControl>();
        at(GuiType::WidgetTabItem) = widgetRow<GuiWidgetTabItem>();
        at(GuiType::WidgetTextBlock) = widgetRow<GuiWidgetTextBlock>();
        at(GuiType::WidgetTextBox) = widgetRow<GuiWidgetTextBox>();
        at(GuiType::WidgetTreeBox) = widgetRow<GuiWidgetTreeBox>();
        at(GuiType::Window) = windowRow<GuiWindow>();
        at(GuiType::WindowAbout) = windowRow<GuiWindowAbout>();
        at(GuiType::WindowAccount) = windowRow<GuiWindowAccount>();
        at(GuiType::WindowAction) = windowRow<GuiWindowAction>();
        at(GuiType::WindowActionBar) = windowRow<GuiWindowActionBar>();
        at(GuiType::WindowActionSettings) = windowRow<GuiWindowActionSettings>();
        at(GuiType::WindowCalculator) = windowRow<GuiWindowCalculator>();
        at(GuiType::WindowDialog) = windowRow<GuiWindowDialog>();
        at(GuiType::WindowDialogProgress) = windowRow<GuiWindowDialogProgress>();
        at(GuiType::WindowFPS) = windowRow<GuiWindowFPS>();
        at(GuiType::WindowGame) = windowRow<GuiWindowGame>();
        at(GuiType::WindowGameTetris) = windowRow<GuiWindowGameTetris>();
        at(GuiType::WindowGroupInvitation) = windowRow<GuiWindowGroupInvitation>();
        at(GuiType::WindowGroupLoot) = windowRow<GuiWindowGroupLoot>();
        at(GuiType::WindowInfoHelp) = windowRow<GuiWindowInfoHelp>();
        at(GuiType::WindowInfoItem) = windowRow<GuiWindowInfoItem>();
        at(GuiType::WindowInfoPsi) = windowRow<GuiWindowInfoPsi>();
        at(GuiType::WindowInfoQuick) = windowRow<GuiWindowInfoQuick>();
        at(GuiType::WindowInfoStatus) = windowRow<GuiWindowInfoStatus>();
        at(GuiType::WindowItemLocker) = windowRow<GuiWindowItemLocker>();
        at(GuiType::WindowLauncher) = windowRow<GuiWindowLauncher>();
        at(GuiType::WindowMap) = windowRow<GuiWindowMap>();
        at(GuiType::WindowMenuMain) = windowRow<GuiWindowMenuMain>();
        at(GuiType::WindowMenuPet) = windowRow<GuiWindowMenuPet>();
        at(GuiType::WindowMenuQuick) = windowRow<GuiWindowMenuQuick>();
        at(GuiType::WindowOptions) = windowRow<GuiWindowOptions>();
        at(GuiType::WindowPerformance) = windowRow<GuiWindowPerformance>();
        at(GuiType::WindowProfiler) = windowRow<GuiWindowProfiler>();
        at(GuiType::WindowQuit) = windowRow<GuiWindowQuit>();
        at(GuiType::WindowWatcher) = windowRow<GuiWindowWatcher>();
        return rows;
    }();
    return table;
}

// The row of a widget id (0..26) or window id (27..56); null otherwise.
const TypeRow* rowOf(GuiType type)
{
    // The value is tested as a signed number before it becomes an index. An id of -1 is refused by
    // the first test, and 57 by the second, since the last valid index is 56.
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || static_cast<std::size_t>(index) >= typeCount)
        return nullptr;
    return &typeTable()[static_cast<std::size_t>(index)];
}

} // namespace

// The counterpart of the decrements at the end of destroy. Each call raises countAll and exactly
// one of the two partial counters; a type that is not a window type counts as a widget.
void Gui::countCreated(const GuiWidget* widget)
{
    if (widget == nullptr)
        return;
    ++countAll;
    if (isWindowType(widget->getType()))
        ++countWindows;
    else
        ++countWidgets;
}

// Builds a widget from an id known only at run time. The type test comes before the table lookup,
// so a window id gives null here, as does a row without a creator.
GuiWidget* Gui::createWidget(const GuiType& type, const std::string& name, GuiWidget* parent)
{
    const TypeRow* row = isWidgetType(type) ? rowOf(type) : nullptr;
    return row != nullptr && row->create != nullptr ? row->create(name, parent) : nullptr;
}

// Works like createWidget but uses the row's parentless creator, so the new widget is not handed a
// parent at creation.
GuiWidget* Gui::createWidgetDetached(const GuiType& type, const std::string& name)
{
    const TypeRow* row = isWidgetType(type) ? rowOf(type) : nullptr;
    return row != nullptr && row->createDetached != nullptr ? row->createDetached(name) : nullptr;
}

// Takes window ids only; a widget id gives null before the table is read. The caller gets the base
// pointer, whatever window class the row creates.
GuiWindow* Gui::createWindow(const GuiType& type, const std::string& name, const std::string& title)
{
    const TypeRow* row = isWindowType(type) ? rowOf(type) : nullptr;
    return row != nullptr && row->createWindow != nullptr ? row->createWindow(name, title) : nullptr;
}

// Removes a widget in a fixed order: check the type, copy the log texts, release it from its
// parent, delete it, then log and count. A null widget or a type without a row gives false and
// leaves the widget and the counters as they were.
bool Gui::destroy(GuiWidget* widget)
{
    if (widget == nullptr)
        return false;
    // The type is copied now because the log line and the counters need it after the widget has
    // been deleted.
    const GuiType type = widget->getType();
    // The report names this source file by its path: a fixed name with an
    // escape in it would put a control byte into the fatal-error text.
    if (type == GuiType::Count) {
        error("Widget deconstruction failed! The widget called \"" + widget->getName()
                  + "\" uses the type \"Count\" which is forbidden! The program may produce a memory leak!",
              false, __FILE__, __LINE__);
        return false;
    }
    // This test must stay ahead of the deletion, since the row found there is used without a null
    // test.
    if (!isWidgetType(type) && !isWindowType(type)) {
        error("Widget deconstruction failed! The widget called \"" + widget->getName()
                  + "\" has no code to clear correctly from memory! The program may produce a memory leak!",
              false, __FILE__, __LINE__);
        return false;
    }
    // The log line's texts, taken while the widget lives.
    const bool logging = isDebugLogging();
    std::string name;
    std::string parentText;
    if (logging) {
        name = widget->getName();
        if (const GuiWidget* parent = widget->getParent())
            parentText = ", " + toString(parent->getType()) + "(\"" + parent->getName() + "\")";
    }

    // A widget never outlives its entry in its parent's collection, so the
    // parent cannot reach it once it is gone.
    if (GuiWidget* parent = widget->getParent(); parent != nullptr && parent->hasCollectable())
        parent->getCollectable()->release(widget);
    // A plain widget is deleted through the pointer as it is. The other types go through their
    // row, which first checks that the object really has the class its id names.
    if (type == GuiType::Widget) {
        delete widget;
    } else {
        // A widget whose id does not match its class is left alone.
        const TypeRow* row = rowOf(type);
        if (row->destroyAs != nullptr)
            row->destroyAs(widget);
    }

    // From here on the widget may be gone, so this line uses only the copied texts and the copied
    // type.
    if (logging)
        logDebug("Gui::destroy(\"" + name + "\"" + parentText + ") as " + toString(type) + "!\n");
    // The counters stop at 0: a widget built without a factory is not
    // counted but is destroyed here like any other, and an unsigned count
    // taken below 0 would wrap and show the Watcher 18446744073709551615
    // widgets alive.
    if (countAll > 0)
        --countAll;
    // The partial counter is chosen by the same test as in countCreated, so that both stay in
    // step. With 5 in all, 2 windows and 3 widgets, destroying one window leaves 4, 1 and 3.
    if (isWindowType(type)) {
        if (countWindows > 0)
            --countWindows;
    } else if (countWidgets > 0) {
        --countWidgets;
    }
    return true;
}

// Chooses the text function by type id, as destroy chooses the deleter. Null, an id outside the
// table and a row without the function all give an empty text.
std::string Gui::debugText(GuiWidget* widget)
{
    if (widget == nullptr)
        return {};
    const GuiType type = widget->getType();
    // The class name in the call fixes it to GuiWidget's own version and bypasses any override,
    // and it needs no row.
    if (type == GuiType::Widget)
        return widget->GuiWidget::getDebugText();
    const TypeRow* row = rowOf(type);
    return row != nullptr && row->debugText != nullptr ? row->debugText(widget) : std::string();
}

} // namespace CVAClient
