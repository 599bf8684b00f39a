/*
 * Builds and lays out a window with a page list beside a grid of item slots, and routes its list
 * and button events to replaceable hooks. The list's selected index is the only record of the
 * current page, so both list clicks and page stepping go through selectPage, which also rewrites
 * the title. build creates the widgets, then fills the list, then computes the layout, because the
 * layout measures the page captions. The static handlers recover their window through lockerOf,
 * which turns away events they must not act on.
 */
#include "client/gui/window/gui_window_item_locker.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/window/gui_window_dialog.h"
#include "trellum/random.h"

#include <algorithm>
#include <cstdio>

namespace CVAClient {
namespace {

const char* const pageNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

void warnNotAssigned()
{
    GuiWindowDialog::showButtonNotAssigned();
}

} // namespace

GuiWindowItemLocker::GuiWindowItemLocker(const std::string& name) : GuiWindow(name)
{
    // lockerOf compares this type before its static_cast, so the handlers ignore the window unless
    // it is set.
    type_ = GuiType::WindowItemLocker;
    initMembers();
}

GuiWindowItemLocker::~GuiWindowItemLocker()
{
    initMembers();
    onPageNext = nullptr;
    onPagePrevious = nullptr;
    onPageRename = nullptr;
    onSort = nullptr;
    onPageSelect = nullptr;
}

// Forgets the widgets without deleting them and empties the hooks. Both constructor and destructor
// run it, so it must not dereference a pointer.
void GuiWindowItemLocker::initMembers()
{
    btnClose = nullptr;
    btnPageNext = nullptr;
    btnPagePrevious = nullptr;
    btnPageRename = nullptr;
    btnSort = nullptr;
    lstPages = nullptr;
    onPageNext = nullptr;
    onPagePrevious = nullptr;
    onPageRename = nullptr;
    onSort = nullptr;
    onPageSelect = nullptr;
    panItems = nullptr;
    scbPages = nullptr;
}

void GuiWindowItemLocker::build()
{
    // A repeated call stops here, so widgets and pages are not created twice.
    if (built_)
        return;
    setTitle("Locker - Page #99 - ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    setCloseButtonVisible(true);

    lstPages = create<GuiWidgetListBox>("lstPages");
    lstPages->setPosition(2, 2);
    lstPages->setOnListBoxSelect(&GuiWindowItemLocker::onPageListSelect);

    scbPages = create<GuiWidgetScrollBar>("scbPages");
    scbPages->attach(lstPages);

    panItems = create<GuiWidgetPanelItemSlot>("panItems");
    panItems->createSlots(slotCount, 8, 2);
    panItems->getColorizable()->setEnabled(true);
    panItems->setY(2);

    // Each row points at the member that receives its button, so one loop can create the buttons
    // and fill the fields that updateLayout later dereferences.
    struct ButtonRow {
        GuiWidgetButton** member;
        const char* name;
        const char* caption;
        const char* tooltip;
        std::int32_t width;
        GuiWidgetButton::Callback click;
    };
    const ButtonRow rows[] = {
        {&btnClose, "btnClose", "Close", "Close this window.", 100, &GuiWindow::onCloseButton},
        {&btnPagePrevious, "btnPagePrevious", "<", "Go to previous page.", 15, &onPreviousClick},
        {&btnPageRename, "btnPageRename", "Rename", "Rename current page.", 50, &onRenameClick},
        {&btnPageNext, "btnPageNext", ">", "Go to next page.", 15, &onNextClick},
        {&btnSort, "btnSort", "Sort", "Sort items in current page.", 40, &onSortClick},
    };
    // The row sits just under the item panel, so the panel needs its slots and y first. The x
    // positions wait for updateLayout.
    const std::int32_t buttonY = panItems->getY() + panItems->getHeight() + 3;
    for (const ButtonRow& row : rows) {
        auto* button = create<GuiWidgetButton>(row.name);
        button->setText(row.caption);
        button->getTooltip()->setText(row.tooltip);
        button->setOnButtonClick(row.click);
        button->setSize(row.width, 16);
        button->setY(buttonY);
        *row.member = button;
    }

    createPages();
    updateLayout();
    setBuilt(true);
    updatePosition();
}

void GuiWindowItemLocker::createPages()
{
    for (int k = 0; k < pageCount; ++k) {
        const int length = Trellum::randomInt(1, 11);
        const std::string caption =
            "NAME_" + Trellum::randomString(static_cast<std::uint32_t>(length), pageNameAlphabet);
        char name[48];
        // The highest index, 19, gives 27 characters plus the terminator, which fits the 48-byte
        // buffer.
        std::snprintf(name, sizeof(name), "itemLocker_lstPages_page_%d", k);
        lstPages->addItem(name, caption);
    }
    selectPage(0);
}

void GuiWindowItemLocker::selectPage(int index)
{
    // Before build there is no list, and the call does nothing.
    if (lstPages == nullptr)
        return;
    // Callers may pass the current page plus or minus one unchecked: back from page 0 arrives as
    // -1 and becomes 19, on from 19 arrives as 20 and becomes 0.
    if (index < 0)
        index = pageCount - 1;
    else if (index > pageCount - 1)
        index = 0;
    lstPages->selectByIndex(index);
    const int selected = lstPages->getSelectedIndex();
    if (selected < 0)
        return;
    GuiWidgetLabel* item = lstPages->getItemByIndex(static_cast<unsigned>(selected));
    if (item == nullptr)
        return;
    // The number is the wrapped index counted from one, so index 19 reads #20, while the name
    // comes from the item the list reports as selected.
    setTitleFormat("Locker - Page #%d - %s", index + 1, item->getText().c_str());
}

int GuiWindowItemLocker::getCurrentPage() const { return lstPages != nullptr ? lstPages->getSelectedIndex() : -1; }

// Works from left to right: list width, scroll bar, item panel, window size, then the buttons.
// Each step reads positions or sizes set by the one before.
void GuiWindowItemLocker::updateLayout()
{
    // The smallest text width. If the widest caption measures 95 the list becomes 115 wide; if all
    // are under 70 it becomes 90.
    std::int32_t width = 70;
    const unsigned count = lstPages->getItemCount();
    for (unsigned i = 0; i < count; ++i) {
        GuiWidgetLabel* item = lstPages->getItemByIndex(i);
        if (item == nullptr)
            continue;
        GuiFeatureReadable* readable = item->getReadable();
        // Lays the text out before its line widths are read below.
        readable->layout();
        width = std::max(width, readable->getLineWidths().empty() ? -1 : readable->getLineWidth(0));
    }
    lstPages->setWidth(width + 20);
    lstPages->setHeight(panItems->getHeight());
    // Attached again now that the list has its final size, before the panel takes its x from the
    // bar.
    scbPages->attach(lstPages);
    panItems->setX(scbPages->getX() + scbPages->getWidth() + 3);

    const std::int32_t windowHeight = btnClose->getY() + btnClose->getHeight() + 19;
    const std::int32_t windowWidth = panItems->getX() + panItems->getWidth() + 2;
    // Must precede the button placement, since the centred and right-aligned buttons read
    // getWidth.
    resize(windowWidth, windowHeight, true);

    btnClose->setX(getWidth() / 2 - btnClose->getWidth() / 2);
    btnPagePrevious->setX(2);
    // With the widths given in build, Rename starts at 2 + 15 + 3 = 20 and the next-page button at
    // 20 + 50 + 3 = 73.
    btnPageRename->setX(btnPagePrevious->getX() + btnPagePrevious->getWidth() + 3);
    btnPageNext->setX(btnPageRename->getX() + btnPageRename->getWidth() + 3);
    btnSort->setX(getWidth() - getPaddingLeft() - getPaddingRight() - btnSort->getWidth() - 2);
}

// Shared guard of the handlers: null tells them to return without touching anything. The cast
// relies on the type check before it.
GuiWindowItemLocker* GuiWindowItemLocker::lockerOf(GuiWidget* widget, const GuiEvent& event)
{
    if (widget == nullptr || event.isHandled() || widget->getWindow() == nullptr
        || widget->getWindow()->getType() != GuiType::WindowItemLocker)
        return nullptr;
    return static_cast<GuiWindowItemLocker*>(widget->getWindow());
}

void GuiWindowItemLocker::onPageListSelect(GuiWidgetListBox* list, GuiEvent& event)
{
    GuiWindowItemLocker* locker = lockerOf(list, event);
    if (locker == nullptr)
        return;
    locker->selectPage(list->getSelectedIndex());
    if (locker->onPageSelect) {
        // The hook runs from a copy, so it may replace or clear the member while it is still
        // executing.
        const ListHook hook = locker->onPageSelect;
        hook(list, event);
    }
}

void GuiWindowItemLocker::onPreviousClick(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowItemLocker* locker = lockerOf(button, event);
    if (locker == nullptr)
        return;
    // The page changes before the hook runs, so the hook sees the new page in getCurrentPage.
    locker->selectPage(locker->getCurrentPage() - 1);
    if (locker->onPagePrevious) {
        const ButtonHook hook = locker->onPagePrevious;
        hook(button, event);
    }
    // The button is used after the hook returns, so a hook must not destroy it.
    button->setFocus(false);
}

void GuiWindowItemLocker::onNextClick(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowItemLocker* locker = lockerOf(button, event);
    if (locker == nullptr)
        return;
    locker->selectPage(locker->getCurrentPage() + 1);
    if (locker->onPageNext) {
        const ButtonHook hook = locker->onPageNext;
        hook(button, event);
    }
    button->setFocus(false);
}

void GuiWindowItemLocker::onRenameClick(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowItemLocker* locker = lockerOf(button, event);
    if (locker == nullptr)
        return;
    if (locker->onPageRename) {
        const ButtonHook hook = locker->onPageRename;
        hook(button, event);
    } else {
        warnNotAssigned();
    }
    button->setFocus(false);
}

void GuiWindowItemLocker::onSortClick(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowItemLocker* locker = lockerOf(button, event);
    if (locker == nullptr)
        return;
    if (locker->onSort) {
        const ButtonHook hook = locker->onSort;
        hook(button, event);
    } else {
        warnNotAssigned();
    }
    button->setFocus(false);
}

} // namespace CVAClient
