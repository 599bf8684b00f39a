// The Keys tab of the options window: every key-binding action in a list,
// the selected one's name and key beside it, "Bind key" (the next released
// key in a waiting dialog becomes the binding, Escape keeps the old one)
// and "Unbind key". Only the pending key table changes.

#include "client/config/key_bindings.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"

#include <SFML/Window/Keyboard.hpp>

namespace CVAClient {
namespace {

// Shows and edits the pending table that maps an action id to a key code, where -1 means no key.
// The list holds action names, so Configurator translates between name and id on the way in and
// out. fillTabKeys and onKeysSelect bring an entry into the two read-only boxes, while binding and
// unbinding change an entry that already exists and never add or remove one. Binding is spread
// over time: onKeysBind opens a dialog and leaves a key handler on it, and onKeyCaptured finishes
// the job when a key is released.
constexpr std::int32_t keysLabelWidth = 40;

// The pending key of the list's selected action, when it has one.
std::map<std::int32_t, std::int32_t>::iterator selectedKey(GuiWindowOptions& window)
{
    // The list pointer is not checked here. Both callers test it first.
    GuiWidgetLabel* item = window.tabKeysLstData->getSelectedItem();
    if (item == nullptr)
        return window.keys.end();
    // The row carries the action's name, but the table is keyed by id. No selection and an unknown
    // action both come back as end, so callers need a single test.
    return window.keys.find(Configurator::actionId(item->getName()));
}

} // namespace

void GuiWindowOptions::buildTabKeys(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabKeys", "Keys", "Key options.");
    if (tab == nullptr)
        return;
    const std::string listTooltip = "All key bindings that are supported by the client.";
    GuiWidgetGroupBox* data =
        makeGroup(tab, "tabKeysFldData", "Key bindings", listTooltip, 2, 6, 200, tab->getHeight() + tab->getY() - 8);
    tabKeysLstData = create<GuiWidgetListBox>("tabKeysLstData", data);
    tabKeysLstData->getTooltip()->setText(listTooltip);
    tabKeysLstData->setPosition(2, 7);
    tabKeysLstData->setSize(data->getWidth() - 19, data->getBottom() - 15);
    tabKeysLstData->setOnListBoxSelect(&GuiWindowOptions::onKeysSelect);
    tabKeysScbData = create<GuiWidgetScrollBar>("tabKeysScbData", data);

    const std::int32_t configureX = data->getRight() + 3;
    GuiWidgetGroupBox* configure = makeGroup(tab, "tabKeysFldConfigure", "Configure key",
                                             "Configure currently selected key binding.", configureX, 6,
                                             tab->getWidth() - configureX - 2, 78);
    // The minimum width gives both labels the same right edge as long as their text fits into 40.
    // It is then at 42, and both boxes start at 46.
    const auto caption = [this, configure](const std::string& name, const std::string& text,
                                           const std::string& tooltip, std::int32_t y) {
        auto* label = create<GuiWidgetLabel>(name, configure);
        label->setTextMinWidth(keysLabelWidth);
        label->setTextDirection(1);
        label->setText(text);
        label->getTooltip()->setText(tooltip);
        label->setPosition(2, y);
        return label;
    };
    const auto box = [this, configure](const std::string& name, GuiWidgetLabel* label, const std::string& tooltip,
                                       std::int32_t y) {
        auto* made = create<GuiWidgetTextBox>(name, configure);
        made->getTooltip()->setText(tooltip);
        made->setPosition(label->getRight() + 4, y);
        made->setWidth(configure->getWidth() - keysLabelWidth - 8);
        // The boxes only display. The name is fixed, and the key is changed through the buttons,
        // not by typing.
        made->setEnabled(false, false);
        return made;
    };
    const std::string nameTooltip = "The name of the currently selected key binding.";
    GuiWidgetLabel* nameLabel = caption("tabKeysLblName", "Name:", nameTooltip, 10);
    tabKeysInpName = box("tabKeysInpName", nameLabel, nameTooltip, 7);
    const std::string valueTooltip = "The current keyboard key.for the currently selected key binding.";
    // The label sits 3 lower than its box, 6 against 3 below the name box, just as the first row
    // has 10 against 7.
    GuiWidgetLabel* valueLabel = caption("tabKeysLblValue", "Value:", valueTooltip, tabKeysInpName->getBottom() + 6);
    tabKeysInpValue = box("tabKeysInpValue", valueLabel, valueTooltip, tabKeysInpName->getBottom() + 3);
    tabKeysBtnBind = makeGroupButton(configure, "tabKeysBtnBind", "Bind key",
                                     "Bind a new keyboard key on currently selected key binding.",
                                     tabKeysInpValue->getBottom() + 3, &GuiWindowOptions::onKeysBind);
    tabKeysBtnUnbind =
        makeGroupButton(configure, "tabKeysBtnUnbind", "Unbind key",
                        "Unbind keyboard key from currently selected key binding.",
                        tabKeysBtnBind->getBottom() + 3, &GuiWindowOptions::onKeysUnbind);
    tabKeysScbData->attach(tabKeysLstData);
}

void GuiWindowOptions::fillTabKeys()
{
    if (tabKeysLstData == nullptr || tabKeysBtnBind == nullptr || tabKeysBtnUnbind == nullptr ||
        tabKeysInpName == nullptr || tabKeysInpValue == nullptr)
        return;
    // With no actions there is nothing to select, so the list is emptied and both buttons go off.
    // Going on would leave Bind enabled without an entry behind it.
    if (keys.empty()) {
        tabKeysLstData->keepItems({});
        tabKeysBtnBind->setEnabled(false, false);
        tabKeysBtnUnbind->setEnabled(false, false);
        return;
    }
    std::vector<GuiWidgetListBox::Item> rows;
    rows.reserve(keys.size());
    // The map runs in ascending id order, so the rows are sorted by id and not by name. The key
    // code is not part of the row.
    for (const auto& [id, code] : keys) {
        const std::string name = Configurator::actionName(id);
        rows.push_back({name, name});
    }
    tabKeysLstData->setItems(rows);
    tabKeysLstData->selectByIndex(0);
    if (tabKeysScbData != nullptr)
        tabKeysScbData->attach(tabKeysLstData);
    // The editor is filled here from the first row, so it does not depend on selectByIndex running
    // the select callback.
    GuiWidgetLabel* first = tabKeysLstData->getItemByIndex(0);
    const std::string name = first != nullptr ? first->getName() : std::string();
    tabKeysInpName->setText(name);
    const auto found = keys.find(Configurator::actionId(name));
    tabKeysInpValue->setText(found != keys.end() ? Configurator::keyName(found->second) : std::string());
    // Any listed action can be bound, so Bind comes back on here after a fill that found no
    // actions.
    tabKeysBtnBind->setEnabled(true, false);
    // Unbind follows the text just set: an empty value box means there is no key to take away.
    tabKeysBtnUnbind->setEnabled(!tabKeysInpValue->getText().empty(), false);
}

void GuiWindowOptions::onKeysSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr || window->tabKeysInpName == nullptr || window->tabKeysInpValue == nullptr)
        return;
    GuiWidgetLabel* item = list->getSelectedItem();
    if (item == nullptr)
        return;
    window->tabKeysInpName->setText(item->getName());
    const auto found = window->keys.find(Configurator::actionId(item->getName()));
    // An action missing from the table is treated like one without a key, so both end up as -1 and
    // disable Unbind below.
    const std::int32_t code = found != window->keys.end() ? found->second : -1;
    window->tabKeysInpValue->setText(Configurator::keyName(code));
    window->tabKeysBtnBind->setEnabled(true, false);
    window->tabKeysBtnUnbind->setEnabled(code != -1, false);
}

void GuiWindowOptions::onKeysUnbind(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabKeysLstData == nullptr)
        return;
    const auto found = selectedKey(*window);
    if (found == window->keys.end())
        return;
    // The entry stays and only its code changes. Erasing it would make the next lookup for this
    // action return end, and it could not be bound again. In SFML -1 is also the value of
    // Keyboard::Unknown.
    found->second = -1;
    // The selection does not change, so no select callback refreshes the editor. Box and button
    // are updated by hand.
    window->tabKeysInpValue->setText("");
    window->tabKeysBtnUnbind->setEnabled(false, false);
}

void GuiWindowOptions::onKeysBind(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr || window->tabKeysLstData == nullptr)
        return;
    const auto found = selectedKey(*window);
    if (found == window->keys.end())
        return;
    // The id is kept instead of the iterator, because the key arrives later and the table may have
    // been refilled by then. onKeyCaptured looks the entry up again.
    const std::int32_t id = found->first;
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Press any keyboard key to assign key or ESC to cancel...",
                                     "Waiting for input...", DialogType::Question, DialogButtons::Wait, window, 0.0f);
    if (dialog == nullptr)
        return;
    // Installed after the message: every new message starts without one.
    dialog->getAccessible()->setOnKeyReleased([id, window](GuiWidget* widget, GuiEvent& event) {
        // The widget passed in is the dialog, so the options window has to travel in the capture.
        // It is a plain pointer, and the window must still exist when the key is released.
        onKeyCaptured(widget, event, id, window);
    });
}

void GuiWindowOptions::onKeyCaptured(GuiWidget* widget, GuiEvent& event, std::int32_t actionId,
                                     GuiWindowOptions* window)
{
    // The event type is tested before the key code is read, because an SFML event is a union and
    // its key part is valid only for key events.
    if (widget == nullptr || window == nullptr || widget->getType() != GuiType::WindowDialog ||
        event.getEvent().type != sf::Event::KeyReleased)
        return;
    auto* dialog = dynamic_cast<GuiWindowDialog*>(widget);
    if (dialog == nullptr)
        return;
    const std::int32_t code = event.getEvent().key.code;
    // Escape skips the storing but not the closing below. It can therefore never be bound through
    // this dialog.
    if (code != sf::Keyboard::Escape) {
        // If the action is gone from the table by now, the key is dropped and the dialog still
        // closes. Other entries are not looked at, so the same key can stay bound to another
        // action too.
        const auto found = window->keys.find(actionId);
        if (found != window->keys.end()) {
            found->second = code;
            if (window->tabKeysInpValue != nullptr)
                window->tabKeysInpValue->setText(Configurator::keyName(code));
            // A bound action can be unbound, so the button comes on without the row having to be
            // selected again.
            if (window->tabKeysBtnUnbind != nullptr)
                window->tabKeysBtnUnbind->setEnabled(true, false);
        }
    }
    // From here a stored key and Escape take the same path: the dialog closes and the options
    // window becomes active again.
    GuiFeatureAccessible* accessible = dialog->getAccessible();
    Processed::setKeyboard(true, accessible);
    dialog->hide();
    window->setActive(true);
    // One capture per Bind.
    accessible->setOnKeyReleased(nullptr);
}

} // namespace CVAClient
