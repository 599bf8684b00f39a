// The Ignores tab of the options window: the ignored players in a list
// headed by "(new)", a name box, and Add and Delete (after a question).
// Only the pending name list changes; Apply writes it into the fifty slots.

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

#include <algorithm>

namespace CVAClient {
namespace {

// Edits the pending name vector through a list and a small editor beside it. buildTabIgnores
// creates the controls and keeps them in members, so it has to run before fillTabIgnores, which
// turns the names into rows. From then on the widget callbacks find their window through of, and
// adding or deleting changes the vector and the list together. The two showIgnoreEditor methods
// switch the editor between a new entry and a stored one. Deleting takes two callbacks, since the
// removal waits for the answer to a question.
constexpr std::int32_t ignoresLabelWidth = 40;

} // namespace

void GuiWindowOptions::buildTabIgnores(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabIgnores", "Ignores", "Ignore options.");
    if (tab == nullptr)
        return;
    const std::string listTooltip = "All your ignored players stored on client.";
    GuiWidgetGroupBox* data = makeGroup(tab, "tabIgnoresFldData", "Ignored players", listTooltip, 2, 6, 200,
                                        tab->getHeight() + tab->getY() - 8);
    tabIgnoresLstData = create<GuiWidgetListBox>("tabIgnoresLstData", data);
    tabIgnoresLstData->getTooltip()->setText(listTooltip);
    tabIgnoresLstData->setPosition(2, 7);
    tabIgnoresLstData->setSize(data->getWidth() - 19, data->getBottom() - 15);
    tabIgnoresLstData->setOnListBoxSelect(&GuiWindowOptions::onIgnoresSelect);
    tabIgnoresScbData = create<GuiWidgetScrollBar>("tabIgnoresScbData", data);
    tabIgnoresScbData->attach(tabIgnoresLstData);

    const std::int32_t configureX = data->getRight() + 3;
    GuiWidgetGroupBox* configure =
        makeGroup(tab, "tabIgnoresFldConfigure_", "Configure ignored player",
                  "Configure the currently selected player.", configureX, 6, tab->getWidth() - configureX - 2, 61);
    const std::string nameTooltip =
        "Insert the character name you want to ignore here. It must begin with an uppercase letter and the length "
        "must be inside 4 and 14 characters.";
    auto* label = create<GuiWidgetLabel>("tabIgnoresLblName", configure);
    label->setTextMinWidth(ignoresLabelWidth);
    label->setTextDirection(1);
    label->setText("Name:");
    label->getTooltip()->setText(nameTooltip);
    label->setPosition(2, 10);
    tabIgnoresInpName = create<GuiWidgetTextBox>("tabIgnoresInpName", configure);
    tabIgnoresInpName->getTooltip()->setText(nameTooltip);
    tabIgnoresInpName->setPosition(label->getRight() + 4, 7);
    // The label starts at 2 and is at least 40 wide, so the box normally starts at 2 + 40 + 4 =
    // 46. A width of W - 48 then ends it at W - 2, the same margin as on the left.
    tabIgnoresInpName->setWidth(configure->getWidth() - ignoresLabelWidth - 8);
    // The empty alternative is needed because the editor clears the box with an empty text. "Anna"
    // and "A" match, "anna" and "ANNA" do not. Length is not part of the pattern, so a name can
    // match here and still be refused by onIgnoresAdd.
    tabIgnoresInpName->setRegex("^$|^[A-Z]{1}[a-z]*$", 0);
    tabIgnoresBtnAdd = makeGroupButton(configure, "tabIgnoresBtnAdd", "Add to list", "Add new player to the list.",
                              tabIgnoresInpName->getBottom() + 3, &GuiWindowOptions::onIgnoresAdd);
    tabIgnoresBtnDelete =
        makeGroupButton(configure, "tabIgnoresBtnDelete", "Delete from list",
               "Delete currently selected player from list. You have to confirm this action.",
               tabIgnoresBtnAdd->getBottom() + 3, &GuiWindowOptions::onIgnoresDelete);
    tabIgnoresBtnDelete->setEnabled(false, false);
}

// None of the three pointers is checked here, so the controls must exist before the call.
void GuiWindowOptions::showIgnoreEditorNew()
{
    tabIgnoresInpName->setEnabled(true, false);
    tabIgnoresInpName->setText("");
    tabIgnoresBtnAdd->setEnabled(true, false);
    tabIgnoresBtnDelete->setEnabled(false, false);
}

// A stored name cannot be edited in place, so the box is locked: a changed name means deleting the
// old one and adding another. The text is left alone, and the caller must already have put the
// right name into the box.
void GuiWindowOptions::showIgnoreEditorExisting()
{
    tabIgnoresInpName->setEnabled(false, false);
    tabIgnoresBtnAdd->setEnabled(false, false);
    tabIgnoresBtnDelete->setEnabled(true, false);
}

void GuiWindowOptions::fillTabIgnores()
{
    if (tabIgnoresLstData == nullptr || tabIgnoresInpName == nullptr || tabIgnoresBtnAdd == nullptr ||
        tabIgnoresBtnDelete == nullptr)
        return;
    std::vector<GuiWidgetListBox::Item> rows;
    rows.reserve(ignores.size());
    // The name serves as both item name and caption, so the list can later be searched with the
    // very string held in the vector.
    for (const std::string& name : ignores)
        rows.push_back({name, name});
    fillEditableList(tabIgnoresLstData, tabIgnoresScbData, rows);
    showIgnoreEditorNew();
}

void GuiWindowOptions::onIgnoresSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr || window->tabIgnoresInpName == nullptr || list->getSelectedItem() == nullptr)
        return;
    // An empty entry stands for the "(new)" row, which has no player behind it.
    const std::string name = selectedEntry(list);
    if (name.empty()) {
        window->showIgnoreEditorNew();
        return;
    }
    // A stored name the box refuses ("SPAMMER") leaves it empty, never
    // showing the previous player's name.
    window->tabIgnoresInpName->setText("");
    window->tabIgnoresInpName->setText(name);
    window->showIgnoreEditorExisting();
}

void GuiWindowOptions::onIgnoresAdd(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabIgnoresLstData == nullptr)
        return;
    const auto refuse = [window](const std::string& text) {
        GuiWindowDialog::showMessage(text, "Error", DialogType::Error, DialogButtons::Default, window, 0.0f);
    };
    // An empty text means there is room, any other text is the reason to show. This comes before
    // the name is read, so a full list is reported whatever was typed.
    const std::string full = OptionsSteps::ignoreCapacityRefusal(window->ignores);
    if (!full.empty()) {
        refuse(full);
        return;
    }
    // Adding works only from the "(new)" row. With a stored player selected the box shows that
    // player's name, and the click is dropped without a message.
    GuiWidgetLabel* item = window->tabIgnoresLstData->getSelectedItem();
    if (item == nullptr || item->getName() != "_new_")
        return;
    const std::string name = window->tabIgnoresInpName->getText();
    const std::string refusal = OptionsSteps::ignoreNameRefusal(name, window->ignores);
    if (!refusal.empty()) {
        refuse(refusal);
        return;
    }
    // Reached only after both refusals came back empty. Vector and list get the same string, which
    // the delete path relies on to find the name in each.
    window->ignores.push_back(name);
    window->tabIgnoresLstData->addItem(name, name);
    window->tabIgnoresLstData->selectByName(name);
    // Called directly, so Add is off and Delete is on whether or not selecting the row runs the
    // select callback.
    window->showIgnoreEditorExisting();
}

void GuiWindowOptions::onIgnoresDelete(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabIgnoresLstData == nullptr)
        return;
    // The selected item names the player, whatever the box could show: read
    // from the name box, a stored name the box refuses ("SPAMMER" from the
    // chat's ignore command or a hand-edited file) left it empty, and that
    // player could never be taken off the list here.
    const std::string name = selectedEntry(window->tabIgnoresLstData);
    // The "(new)" row gives an empty name, and a name that is not in the vector has nothing to
    // delete. In both cases no question is asked.
    if (name.empty() || std::find(window->ignores.begin(), window->ignores.end(), name) == window->ignores.end())
        return;
    window->askToDelete(name, &onIgnoresDeleteConfirmed);
}

void GuiWindowOptions::onIgnoresDeleteConfirmed(GuiWindowOptions* window, const std::string& name)
{
    if (window == nullptr || window->tabIgnoresLstData == nullptr)
        return;
    // Every equal entry goes, not just the first: Anna, Bert, Anna becomes Bert.
    window->ignores.erase(std::remove(window->ignores.begin(), window->ignores.end(), name), window->ignores.end());
    // Duplicates from a hand-edited file share one item name: all go.
    for (unsigned count = window->tabIgnoresLstData->getItemCount();
         window->tabIgnoresLstData->getItemByName(name) != nullptr; count = window->tabIgnoresLstData->getItemCount()) {
        window->tabIgnoresLstData->removeItem(name);
        // A removal that leaves the count unchanged would find the same item again and loop
        // forever. Normally the count falls each time: with "(new)", Anna, Bert, Anna it goes from
        // 4 to 3 to 2, and then no Anna is found.
        if (window->tabIgnoresLstData->getItemCount() == count)
            break;
    }
    // Row 0 is "(new)". The deleted row can no longer be the selection, so list and editor both
    // return to the state for a new entry.
    window->tabIgnoresLstData->selectByIndex(0);
    window->showIgnoreEditorNew();
}

} // namespace CVAClient
