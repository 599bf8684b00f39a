#pragma once
// The item locker window: twenty named pages in a list on the left and a
// grid of forty item slots on the right, with buttons to step through the
// pages, rename a page and sort the current page. Nothing in the client
// fills it: the page names are placeholders made at build, the slots stay
// empty, and the buttons call hooks an owner may assign. "Rename" and
// "Sort" without a hook show the warning "Button not assigned!".
//
// The current page is the page list's selected index; page k is the list
// item "itemLocker_lstPages_page_<k>". Main thread only.

#include "client/gui/window/gui_window.h"

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetListBox;
class GuiWidgetPanelItemSlot;
class GuiWidgetScrollBar;

class GuiWindowItemLocker : public GuiWindow {
public:
    static constexpr int pageCount = 20;
    static constexpr int slotCount = 40;

    using ButtonHook = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    using ListHook = std::function<void(GuiWidgetListBox*, GuiEvent&)>;

    explicit GuiWindowItemLocker(const std::string& name);
    ~GuiWindowItemLocker() override;

    void build() override;

    // Below 0 selects the last page, above the last the first; the title
    // then reads "Locker - Page #<i + 1> - <page name>" (unchanged while the
    // list has no item at the selected index).
    void selectPage(int index);
    // The page list's selected index; -1 when nothing is selected.
    int getCurrentPage() const;

    GuiWidgetButton* getCloseButtonWidget() const { return btnClose; }
    GuiWidgetButton* getNextButton() const { return btnPageNext; }
    GuiWidgetButton* getPreviousButton() const { return btnPagePrevious; }
    GuiWidgetButton* getRenameButton() const { return btnPageRename; }
    GuiWidgetButton* getSortButton() const { return btnSort; }
    GuiWidgetListBox* getPageList() const { return lstPages; }
    GuiWidgetPanelItemSlot* getItemPanel() const { return panItems; }
    GuiWidgetScrollBar* getScrollBar() const { return scbPages; }

    // --- Handlers: each does nothing for a missing widget, an event already
    // handled or a widget of another kind of window.
    // "lstPages": selects the list's page, then onPageSelect.
    static void onPageListSelect(GuiWidgetListBox* list, GuiEvent& event);
    // "btnPagePrevious" / "btnPageNext": one page back or on (wrapping), then
    // the hook, then the focus leaves the button.
    static void onPreviousClick(GuiWidgetButton* button, GuiEvent& event);
    static void onNextClick(GuiWidgetButton* button, GuiEvent& event);
    // "btnPageRename" / "btnSort": the hook, or the warning without one;
    // then the focus leaves the button.
    static void onRenameClick(GuiWidgetButton* button, GuiEvent& event);
    static void onSortClick(GuiWidgetButton* button, GuiEvent& event);

private:
    void initMembers();
    void createPages();
    void updateLayout();
    static GuiWindowItemLocker* lockerOf(GuiWidget* widget, const GuiEvent& event);

    GuiWidgetButton* btnClose = nullptr;
    GuiWidgetButton* btnPageNext = nullptr;
    GuiWidgetButton* btnPagePrevious = nullptr;
    GuiWidgetButton* btnPageRename = nullptr;
    GuiWidgetButton* btnSort = nullptr;
    GuiWidgetListBox* lstPages = nullptr;

public:
    // Hooks an owner may assign; empty after construction.
    ButtonHook onPageNext;
    ButtonHook onPagePrevious;
    ButtonHook onPageRename;
    ButtonHook onSort;
    ListHook onPageSelect;

private:
    GuiWidgetPanelItemSlot* panItems = nullptr;
    GuiWidgetScrollBar* scbPages = nullptr;
};

} // namespace CVAClient
