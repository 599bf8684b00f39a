// The Bookmarks tab of the options window: the map bookmarks with their
// coordinates in a list headed by "(new)", an editor with name, X and Y,
// and Save, Add and Delete (after a question). Only the pending bookmark
// map changes; a stored name cannot be renamed.

#include "client/config/dynamic_groups.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"

namespace CVAClient {
namespace {

// Keeps a list and an editor in step with the bookmark map, joining rows to the map by item name.
// buildTabBookmarks creates the widgets, and fillTabBookmarks refills the list from the map and
// blanks the editor. Selecting a row switches the editor between a new and an existing mode, which
// decide the enabled buttons. Save, Add and the confirmed delete first check their input, then
// change the map, then bring the list and the editor mode into line with it.
constexpr std::int32_t bookmarksLabelWidth = 40;
// Item name of the "(new)" row, compared by selectedEntry and onBookmarksAdd. The underscores keep
// it apart from names typed in the editor, since the name box accepts only letters and digits.
const char* const newEntry = "_new_";

void refuse(GuiWindowOptions* window, const std::string& text)
{
    GuiWindowDialog::showMessage(text, "Error", DialogType::Error, DialogButtons::Default, window, 0.0f);
}

} // namespace

// An empty result covers three cases: no list, no selection, and the "(new)" row. Callers that
// must tell "(new)" from no selection have to look at the selected item themselves, as
// onBookmarksAdd does.
std::string GuiWindowOptions::selectedEntry(GuiWidgetListBox* list)
{
    GuiWidgetLabel* item = list != nullptr ? list->getSelectedItem() : nullptr;
    if (item == nullptr || item->getName() == newEntry)
        return "";
    return item->getName();
}

void GuiWindowOptions::askToDelete(const std::string& name,
                                   void (*confirmed)(GuiWindowOptions*, const std::string&))
{
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Are you sure, that you want to delete '" + name + "'?", "Delete '" + name + "'?",
                                     DialogType::Question, DialogButtons::YesNo, this, 0.0f);
    // The name is captured by value because the answer comes after this method has returned and
    // the caller's string may be gone. The window is captured as a bare pointer, so it must still
    // exist when the button is pressed.
    if (dialog != nullptr)
        dialog->setOnButtonA([this, name, confirmed](GuiWidgetButton*, GuiEvent&) { confirmed(this, name); });
}

void GuiWindowOptions::buildTabBookmarks(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabBookmarks", "Bookmarks", "Bookmark options.");
    if (tab == nullptr)
        return;
    GuiWidgetGroupBox* data = makeGroup(tab, "tabBookmarksFldData", "Stored bookmarks",
                                        "List of all your available bookmarks.", 2, 6, 200,
                                        tab->getHeight() + tab->getY() - 8);
    tabBookmarksLstData = create<GuiWidgetListBox>("tabBookmarksLstData", data);
    tabBookmarksLstData->getTooltip()->setText(
        "List of all your available bookmarks.\nSelect a bookmark here, that you want to configure.");
    tabBookmarksLstData->setPosition(2, 7);
    tabBookmarksLstData->setSize(data->getWidth() - 19, data->getBottom() - 15);
    tabBookmarksLstData->setOnListBoxSelect(&GuiWindowOptions::onBookmarksSelect);
    tabBookmarksScbData = create<GuiWidgetScrollBar>("tabBookmarksScbData", data);
    tabBookmarksScbData->attach(tabBookmarksLstData);

    // The editor takes the width left beside the list: with configureX at 205 in a tab 500 wide it
    // gets 293 and ends 2 short of the edge.
    const std::int32_t configureX = data->getRight() + 3;
    GuiWidgetGroupBox* configure =
        makeGroup(tab, "tabBookmarksFldConfigure", "Configure bookmark", "Configure your selected bookmark here.",
                  configureX, 6, tab->getWidth() - configureX - 2, 113);
    const auto row = [this, configure](const std::string& label, const std::string& box, const std::string& text,
                                       const std::string& tooltip, std::int32_t y) {
        auto* caption = create<GuiWidgetLabel>(label, configure);
        caption->setTextMinWidth(bookmarksLabelWidth);
        caption->setTextDirection(1);
        caption->setText(text);
        caption->getTooltip()->setText(tooltip);
        caption->setPosition(2, y + 3);
        auto* made = create<GuiWidgetTextBox>(box, configure);
        made->getTooltip()->setText(tooltip);
        made->setPosition(caption->getRight() + 4, y);
        // The caption starts at 2 and is 40 wide, and the gap is 4, so the box starts at 46; the
        // group's width less 48 leaves 2 free on the right.
        made->setWidth(configure->getWidth() - bookmarksLabelWidth - 8);
        return made;
    };
    tabBookmarksInpName = row("tabBookmarksLblName", "tabBookmarksInpName", "Name:",
                              "Bookmark name.\nBookmark names can only contain letters and numbers.", 6);
    // The empty alternative lets the box be cleared, which showBookmarkEditorNew and
    // onBookmarksSelect rely on.
    tabBookmarksInpName->setRegex("^(|[a-zA-Z0-9]+)$", 0);
    tabBookmarksInpX = row("tabBookmarksLblX", "tabBookmarksInpX", "X:",
                           "Bookmark X coordinate.\nCoordinate must be between 20 and 8150.",
                           tabBookmarksInpName->getBottom() + 3);
    tabBookmarksInpX->setRegexPrecompiled(OptionsSteps::digitsPattern(), 0);
    tabBookmarksInpY = row("tabBookmarksLblY", "tabBookmarksInpY", "Y:",
                           "Bookmark Y coordinate.\nCoordinate must be between 20 and 8150.",
                           tabBookmarksInpX->getBottom() + 3);
    tabBookmarksInpY->setRegexPrecompiled(OptionsSteps::digitsPattern(), 0);
    tabBookmarksBtnSave = makeGroupButton(configure, "tabBookmarksBtnSave", "Save bookmark",
                                 "Save your changes on currently selected bookmark.", tabBookmarksInpY->getBottom() + 3,
                                 &GuiWindowOptions::onBookmarksSave);
    tabBookmarksBtnAdd = makeGroupButton(configure, "tabBookmarksBtnAdd", "Add to list", "Add new bookmark on list.",
                                tabBookmarksBtnSave->getBottom() + 3, &GuiWindowOptions::onBookmarksAdd);
    tabBookmarksBtnDelete =
        makeGroupButton(configure, "tabBookmarksBtnDelete", "Delete from list",
               "Delete currently selected bookmark from list. You have to confirm this action.",
               tabBookmarksBtnAdd->getBottom() + 3, &GuiWindowOptions::onBookmarksDelete);
    // The rows only come with fillTabBookmarks, so the new mode is set directly below instead of
    // being left to the select handler.
    tabBookmarksLstData->selectByIndex(0);
    tabBookmarksInpName->setEnabled(true, false);
    tabBookmarksBtnAdd->setEnabled(true, false);
    tabBookmarksBtnSave->setEnabled(false, false);
    tabBookmarksBtnDelete->setEnabled(false, false);
}

// Save and Delete need a stored bookmark and Add needs a new name, so the two modes enable
// opposite buttons. All three texts are cleared so that nothing of the bookmark shown before slips
// into a new one.
void GuiWindowOptions::showBookmarkEditorNew()
{
    tabBookmarksInpName->setEnabled(true, false);
    tabBookmarksInpName->setText("");
    tabBookmarksInpX->setText("");
    tabBookmarksInpY->setText("");
    tabBookmarksBtnAdd->setEnabled(true, false);
    tabBookmarksBtnSave->setEnabled(false, false);
    tabBookmarksBtnDelete->setEnabled(false, false);
}

// Leaves the texts alone: the select handler fills them beforehand, and after Save or Add they
// already hold what was stored. The name is locked because it is the key of both the map and the
// list row.
void GuiWindowOptions::showBookmarkEditorExisting()
{
    tabBookmarksInpName->setEnabled(false, false);
    tabBookmarksBtnAdd->setEnabled(false, false);
    tabBookmarksBtnSave->setEnabled(true, false);
    tabBookmarksBtnDelete->setEnabled(true, false);
}

void GuiWindowOptions::fillTabBookmarks()
{
    if (tabBookmarksLstData == nullptr || tabBookmarksInpName == nullptr || tabBookmarksInpX == nullptr ||
        tabBookmarksInpY == nullptr || tabBookmarksBtnAdd == nullptr || tabBookmarksBtnSave == nullptr ||
        tabBookmarksBtnDelete == nullptr)
        return;
    // Each row carries the map key as its name and a caption built from name and position; the
    // handlers find the bookmark again by that name, never by the caption.
    std::vector<GuiWidgetListBox::Item> rows;
    rows.reserve(bookmarks.size());
    for (const auto& [name, position] : bookmarks)
        rows.push_back({name, OptionsSteps::bookmarkCaption(name, position)});
    fillEditableList(tabBookmarksLstData, tabBookmarksScbData, rows);
    showBookmarkEditorNew();
}

void GuiWindowOptions::onBookmarksSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr || window->tabBookmarksInpName == nullptr || list->getSelectedItem() == nullptr)
        return;
    const std::string name = selectedEntry(list);
    if (name.empty()) {
        window->showBookmarkEditorNew();
        return;
    }
    const auto found = window->bookmarks.find(name);
    if (found == window->bookmarks.end())
        return;
    // A stored name the box refuses leaves it empty, never showing the
    // previous bookmark's name.
    window->tabBookmarksInpName->setText("");
    window->tabBookmarksInpName->setText(name);
    window->tabBookmarksInpX->setText(std::to_string(found->second.x));
    window->tabBookmarksInpY->setText(std::to_string(found->second.y));
    window->showBookmarkEditorExisting();
}

void GuiWindowOptions::onBookmarksSave(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabBookmarksLstData == nullptr)
        return;
    // The selected item names the bookmark, whatever the box could show:
    // read from the name box, a stored name the box refuses ("My Place" from
    // a hand-edited file) left it empty, and that bookmark could never be
    // saved nor deleted.
    const std::string name = selectedEntry(window->tabBookmarksLstData);
    const auto found = window->bookmarks.find(name);
    if (name.empty() || found == window->bookmarks.end())
        return;
    // Has to come before the assignment below, which dereferences both parsed coordinates without
    // a test; an empty refusal must therefore mean that both texts parse.
    const std::string refusal = OptionsSteps::bookmarkCoordinatesRefusal(window->tabBookmarksInpX->getText(),
                                                                         window->tabBookmarksInpY->getText());
    if (!refusal.empty()) {
        refuse(window, refusal);
        return;
    }
    found->second = {*OptionsSteps::bookmarkCoordinate(window->tabBookmarksInpX->getText()),
                     *OptionsSteps::bookmarkCoordinate(window->tabBookmarksInpY->getText())};
    // The caption is built from the position and would otherwise go on showing the old
    // coordinates.
    window->tabBookmarksLstData->setItemCaption(name, OptionsSteps::bookmarkCaption(name, found->second));
    window->tabBookmarksLstData->selectByName(name);
    window->showBookmarkEditorExisting();
}

void GuiWindowOptions::onBookmarksAdd(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabBookmarksLstData == nullptr)
        return;
    // selectedEntry would return an empty name both for "(new)" and for no selection; Add is
    // allowed for the first only.
    GuiWidgetLabel* item = window->tabBookmarksLstData->getSelectedItem();
    if (item == nullptr || item->getName() != newEntry)
        return;
    const std::string name = window->tabBookmarksInpName->getText();
    // The name is judged first and the coordinates only if it passes, so the user sees one reason
    // at a time.
    std::string refusal = OptionsSteps::bookmarkNameRefusal(name, window->bookmarks);
    if (refusal.empty())
        refusal = OptionsSteps::bookmarkCoordinatesRefusal(window->tabBookmarksInpX->getText(),
                                                           window->tabBookmarksInpY->getText());
    if (!refusal.empty()) {
        refuse(window, refusal);
        return;
    }
    const Configurator::BookmarkPosition position{
        *OptionsSteps::bookmarkCoordinate(window->tabBookmarksInpX->getText()),
        *OptionsSteps::bookmarkCoordinate(window->tabBookmarksInpY->getText())};
    // Indexing the map would overwrite a bookmark of the same name, so a name already in use has
    // to be refused above.
    window->bookmarks[name] = position;
    window->tabBookmarksLstData->addItem(name, OptionsSteps::bookmarkCaption(name, position));
    // Selecting the new row moves the editor on to it: a second run of this handler finds that
    // "(new)" is no longer selected and does nothing.
    window->tabBookmarksLstData->selectByName(name);
    window->showBookmarkEditorExisting();
}

void GuiWindowOptions::onBookmarksDelete(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabBookmarksLstData == nullptr)
        return;
    // The selected item names the bookmark, as in Save: a name the box
    // refuses would otherwise stay in the list for good.
    const std::string name = selectedEntry(window->tabBookmarksLstData);
    if (name.empty() || window->bookmarks.find(name) == window->bookmarks.end())
        return;
    window->askToDelete(name, &onBookmarksDeleteConfirmed);
}

// Works on the name the question was asked about, not on whatever is selected by the time of the
// answer.
void GuiWindowOptions::onBookmarksDeleteConfirmed(GuiWindowOptions* window, const std::string& name)
{
    if (window == nullptr || window->tabBookmarksLstData == nullptr)
        return;
    // The row goes only if the map really held the name, so a repeated confirmation removes
    // nothing more.
    if (window->bookmarks.erase(name) != 0)
        window->tabBookmarksLstData->removeItem(name);
    // The selected row may just have gone, so the selection returns to the first row and the
    // editor to its new mode to match.
    window->tabBookmarksLstData->selectByIndex(0);
    window->showBookmarkEditorNew();
}

} // namespace CVAClient
