/*
 * Builds and runs a settings window with one tab per action bar, above a row of key display
 * settings shared by the bars. Callbacks find their way back through integers stored on widgets:
 * key 0 holds an action id or a hotkey mode, key 1 the bar, key 2 a button index. A user's change
 * goes straight to the bar window, while refreshTab copies a bar's state into its tab. build has
 * to finish before refreshTab can fill anything, and execute rebuilds the action lists when
 * actionsChanged_ is set.
 */
#include "client/gui/window/gui_window_action_settings.h"

#include "client/chat/chat_output.h"
#include "client/config/action_slots.h"
#include "client/config/configurator.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_event.h"
#include "client/gui/feature/gui_feature_storage.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_event.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/config/dynamic_groups.h"
#include "client/runtime/log.h"
#include "trellum/format.h"

#include <algorithm>

namespace CVAClient {
namespace {

constexpr int wrapWidth = 500;
// Vertical distance between the tops of two option rows in buildTab: a first row at y 6 is
// followed by rows at 20, 34, 48 and 62.
constexpr int rowStep = 14;

// A null widget or a key without a value gives the fallback, so callers can pass an unchecked
// getSelectedItem() and test the result for -1 instead of testing the pointer.
int storedInt(GuiWidget* widget, const int& key, const int& fallback = -1)
{
    if (widget == nullptr)
        return fallback;
    auto* value = widget->getStorage()->get<int>(key);
    return value != nullptr ? value->value : fallback;
}

// Writes through the pointer that the widget's storage returns for the key. When that pointer or
// the widget is null, the value is dropped without any error.
void storeInt(GuiWidget* widget, const int& key, const int& value)
{
    if (widget != nullptr)
        if (auto* stored = widget->getStorage()->get<int>(key))
            stored->value = value;
}

void tooltip(GuiWidget* widget, const std::string& text)
{
    // The width first: the text is then laid out once, at its own width.
    widget->getTooltip()->setWrapWidth(wrapWidth);
    widget->getTooltip()->setText(text);
}

// The action list item of an id (0 the empty entry); null when absent.
GuiWidgetLabel* itemOfId(GuiWidgetListBox* list, const int& id)
{
    if (list == nullptr)
        return nullptr;
    // The first match wins. An item without key 0 reads as -1, so a search for a negative id could
    // hit such an item; onButtonSelect rejects negative ids before it searches.
    for (unsigned index = 0; index < list->getItemCount(); ++index)
        if (GuiWidgetLabel* item = list->getItemByIndex(index); storedInt(item, 0) == id)
            return item;
    return nullptr;
}

// The dialog's owner window, or the settings window the Yes answer acts for.
void ask(GuiWindowActionSettings* window, const std::string& text, std::function<void()> yes)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage(text, "Question", GuiWindowDialog::Type::Question,
                                                           GuiWindowDialog::Buttons::YesNo, window, 0.0f);
    // The action runs from the Yes button's callback, so it must not refer to locals of the
    // caller; callers that need a bar keep it in pendingBar_. Without a dialog the question is
    // dropped and nothing gets reset.
    if (dialog != nullptr)
        dialog->setOnButtonA([yes = std::move(yes)](GuiWidgetButton*, GuiEvent&) { yes(); });
}

} // namespace

GuiWindowActionSettings::GuiWindowActionSettings(const std::string& name) : GuiWindowAction(name)
{
    // The callbacks compare this tag before they act on a window, so a widget that sits in another
    // kind of window is ignored.
    type_ = GuiType::WindowActionSettings;
}

GuiWindowActionSettings::~GuiWindowActionSettings()
{
    // Clears the copied click handler and the pointer to the tab control. The control itself is
    // not deleted here.
    tabSelect_ = nullptr;
    tabs_ = nullptr;
}

// --- Build ------------------------------------------------------------------------------------

void GuiWindowActionSettings::build()
{
    // The widgets are created once: a second call returns before it can add another set of tabs.
    if (built_)
        return;
    updatePosition();
    activateOnShow_ = true;
    setTitle("Action bar settings");
    setCloseButtonVisible(true);
    if (closeButton_ != nullptr)
        closeButton_->setOnButtonClick(&GuiWindowActionSettings::onClose);
    rememberPosition(true, 22.55859375f, 31.380208f);
    GuiFeatureEvent* events = getEvent();
    events->setOnClientDisconnect(&GuiWindowActionSettings::onConnectionLost);
    events->setOnClientReconnect(&GuiWindowActionSettings::onConnectionLost);
    events->setEnabled(true);

    tabs_ = create<GuiWidgetTabControl>("tabs");
    tabs_->setPosition(2, 2);
    // A provisional size. The final one is set below, when the contents of the pages can be
    // measured.
    tabs_->setSize(600, 400);
    // Tabs are created in bar order, so a tab's index is meant to equal its bar's index. The
    // measuring loop below and selectByIndex(barIndex_) in refreshTab depend on that.
    for (int bar = 0; bar < barCount; ++bar)
        buildTab(bar);
    // The control takes the size of its largest page.
    int pageWidth = 0;
    int pageHeight = 0;
    for (int bar = 0; bar < barCount; ++bar) {
        GuiWidgetTabItem* tab = tabs_->getTabByIndex(static_cast<unsigned>(bar));
        if (tab == nullptr)
            continue;
        // The tab itself and its buttons are left out, as the page should be measured by its
        // contents. A child whose right edge is at 300 asks for a page width of 302.
        Gui::forEach(tab, false, [&](GuiWidget* child) {
            if (child == tab || child->getType() == GuiType::WidgetButton)
                return;
            pageWidth = std::max(pageWidth, child->getRight() + 2);
            pageHeight = std::max(pageHeight, child->getBottom() + 2);
        });
    }
    // The measured page is only the inside of the control, so the padding is added on both axes
    // and the title band on the height.
    tabs_->setSize(pageWidth + tabs_->getPaddingHorizontal(),
                   pageHeight + GuiWidgetTabItem::titleBand + tabs_->getPaddingVertical());
    tabs_->layoutTabs();
    tabs_->selectByIndex(0);

    // The key row.
    const int keyY = tabs_->getBottom() + 6;
    auto* keyLabel = create<GuiWidgetLabel>("lblKeyDisplay");
    keyLabel->setText("Key display:");
    keyLabel->setTextMinWidth(80);
    keyLabel->autoSize();
    keyLabel->setPosition(2, keyY);
    tooltip(keyLabel, "Key display settings.");
    auto* keyDisplay = create<GuiWidgetCheckBox>("chkKeyDisplay");
    keyDisplay->setText("");
    keyDisplay->setPosition(keyLabel->getRight() + 2, keyY);
    // The current setting is filled in before the callback is attached, so doing this cannot call
    // onKeyDisplay. The other key settings in this row keep the same order.
    keyDisplay->setChecked(actionKeyDisplay);
    keyDisplay->setOnCheckBoxChecked(&GuiWindowActionSettings::onKeyDisplay);
    tooltip(keyDisplay, "Display keys.\nOff = Normal (hold [Alt] key)\nOn = Always");
    auto* keyColors = create<GuiWidgetCheckBox>("chkKeyColors");
    keyColors->setText("");
    keyColors->setPosition(keyDisplay->getRight() + 3, keyY);
    keyColors->setChecked(actionKeyColors);
    keyColors->setOnCheckBoxChecked(&GuiWindowActionSettings::onKeyColors);
    tooltip(keyColors, "Key colors.\nOff = Normal (rotating hue)\nOn = Specific color");
    auto* keyColor = create<GuiWidgetPickerColor>("pckKeyColor");
    keyColor->setPosition(keyColors->getRight() + 3, keyY - 1);
    keyColor->setSize(10, 10);
    keyColor->setColor(actionKeyColor);
    keyColor->setOnPickerColorChange(&GuiWindowActionSettings::onKeyColor);
    tooltip(keyColor, "Key color to be used when 'Key colors' is turned on.");
    auto* keyBackground = create<GuiWidgetCheckBox>("chkKeyBackground");
    keyBackground->setText("");
    keyBackground->setPosition(keyColor->getRight() + 3, keyY);
    keyBackground->setChecked(actionKeyBackground);
    keyBackground->setOnCheckBoxChecked(&GuiWindowActionSettings::onKeyBackground);
    tooltip(keyBackground, "Draw black background behind key display.");

    // The bottom row.
    const int rowY = keyY + 11 + 3;
    closeRowButton_ = create<GuiWidgetButton>("btnClose");
    closeRowButton_->setText("Close");
    closeRowButton_->setSize(75, 16);
    // Half of the 75 pixel button, rounded down, is taken off the middle: with a tab control 400
    // wide the button starts at 200 - 37 = 163.
    closeRowButton_->setPosition(tabs_->getWidth() / 2 - 37, rowY);
    closeRowButton_->setOnButtonClick(&GuiWindowActionSettings::onClose);
    tooltip(closeRowButton_, "Close action bar settings window.");
    saveButton_ = create<GuiWidgetButton>("btnSave");
    saveButton_->setText("Save");
    saveButton_->setSize(75, 16);
    saveButton_->setPosition(tabs_->getRight() - 75, rowY);
    saveButton_->setOnButtonClick(&GuiWindowActionSettings::onSave);
    tooltip(saveButton_, "Save configuration now.");
    resetPositionsButton_ = create<GuiWidgetButton>("btnResetPositions");
    resetPositionsButton_->setText("Reset positions");
    resetPositionsButton_->setSize(100, 16);
    // Placed from the right: Save ends at the tab control's right edge and this button ends 3
    // pixels before Save. With Save at x 325 this one starts at 222.
    resetPositionsButton_->setPosition(saveButton_->getX() - 3 - 100, rowY);
    resetPositionsButton_->setOnButtonClick(&GuiWindowActionSettings::onResetPositions);
    tooltip(resetPositionsButton_, "Reset all action bar positions to the default.");

    // Both measures come from the finished layout, so the resize has to follow the placing of the
    // bottom row.
    resize(tabs_->getRight() + 2, closeRowButton_->getBottom() + 19, true);
    // refreshTab and updateOptionStates stay away from the per-bar widget arrays until built_ is
    // set, so this must come after the last buildTab call.
    setBuilt(true);
    updatePosition();
}

// Creates one bar's page and keeps its main widgets in the per-bar arrays at index bar, so that
// later code reaches them by number. Widgets whose callbacks need the bar carry it under key 1. In
// the options box y serves as a cursor from top to bottom, and both group boxes are sized last,
// from what they contain.
void GuiWindowActionSettings::buildTab(const int& bar)
{
    const std::string tabName = Trellum::format("tabBar%d", bar);
    GuiWidgetTabItem* tab = tabs_->createTab(tabName, Trellum::format("#%d", bar + 1));
    if (tab == nullptr)
        return;
    if (GuiWidgetButton* title = tab->getTitleButton()) {
        title->setWidth(75);
        storeInt(title, 1, bar);
        tooltip(title, Trellum::format("Action bar #%d settings", bar + 1));
        // The tab control's own click handler is saved before onTabSelect replaces it, and
        // onTabSelect calls the saved one first. Read after the replacement, it would be
        // onTabSelect itself, which would then call itself without end. One copy, taken from the
        // first title button, serves all tabs.
        if (!tabSelect_)
            tabSelect_ = title->getOnButtonClick();
        title->setOnButtonClick(&GuiWindowActionSettings::onTabSelect);
    }
    tabs_->layoutTabs();

    // Options.
    auto* options = create<GuiWidgetGroupBox>(tabName + "FldOptions", tab);
    options->setText("Options");
    options->setPosition(2, 6);
    const std::string optionsName = options->getName();
    // One option row as data. The caption and the off text go to the label, the on text to the
    // check box, and boxes points to the member array that keeps the check box. A new row moves
    // the hotkey controls down by itself, but refreshTab still has to be taught to fill its box.
    struct Row {
        const char* role;
        const char* caption;
        const char* off;
        const char* on;
        const char* tip;
        GuiWidgetCheckBox::Callback callback;
        std::array<GuiWidgetCheckBox*, 5>* boxes;
    };
    const Row rows[] = {
        {"Usage", "Usage:", "Disabled-", "-Enabled", "Disable/Enable this action bar.",
         &GuiWindowActionSettings::onUsageBox, &usageBoxes_},
        {"Locked", "Dragging:", "Unlocked-", "-Locked", "Unlock/Lock dragging for this action bar.",
         &GuiWindowActionSettings::onLockedBox, &lockedBoxes_},
        {"Legacy", "Display:", "Modern-", "-Legacy", "Set mode to legacy/modern display.",
         &GuiWindowActionSettings::onLegacyBox, &legacyBoxes_},
        {"Compact", "Compact:", "Off-", "-On", "Turn on/off compact mode (show/hide settings button & drag area).",
         &GuiWindowActionSettings::onCompactBox, &compactBoxes_},
        {"Orientation", "Orientation:", "Horizontal-", "-Vertical",
         "Show action bar in horizontal/vertical orientation.", &GuiWindowActionSettings::onOrientationBox,
         &orientationBoxes_},
    };
    int y = 6;
    std::vector<GuiWidgetLabel*> labels;
    int valueRight = 0;
    // The first pass creates the labels and finds the widest right edge, so that the second can
    // start the check boxes in one column. With label edges at 120 and 134 the boxes start at x
    // 136.
    for (const Row& row : rows) {
        auto* label = create<GuiWidgetLabel>(optionsName + "Lbl" + row.role, options);
        label->setText(row.caption);
        label->setTextMinWidth(80);
        label->setValue(row.off);
        label->autoSize();
        label->setPosition(2, y);
        tooltip(label, row.tip);
        labels.push_back(label);
        valueRight = std::max(valueRight, label->getRight());
        y += rowStep;
    }
    int boxRight = 0;
    // Back to the top, so that each box stands beside its label. After five rows y is 6 + 5 * 14 =
    // 76, where the hotkey label goes.
    y = 6;
    for (const Row& row : rows) {
        auto* box = create<GuiWidgetCheckBox>(optionsName + "Chk" + row.role, options);
        box->setText(row.on);
        box->setPosition(valueRight + 2, y);
        storeInt(box, 1, bar);
        box->setOnCheckBoxChecked(row.callback);
        tooltip(box, row.tip);
        (*row.boxes)[static_cast<std::size_t>(bar)] = box;
        boxRight = std::max(boxRight, box->getRight());
        y += rowStep;
    }
    auto* hotkeyLabel = create<GuiWidgetLabel>(optionsName + "LblHotkeys", options);
    hotkeyLabel->setText("Hotkeys:");
    hotkeyLabel->setTextMinWidth(80);
    hotkeyLabel->autoSize();
    hotkeyLabel->setPosition(2, y);
    tooltip(hotkeyLabel, "Set hotkey keyboard mode for this action bar.");
    y += rowStep;
    auto* hotkeys = create<GuiWidgetListBox>(optionsName + "LstHotkeys", options);
    hotkeys->setPosition(2, y);
    // The list starts at x 2, so its width is the wanted right edge less 2. With boxes that end at
    // 150 the width is 151 and the list ends at 153.
    hotkeys->setSize(boxRight + 3 - 2, 108);
    storeInt(hotkeys, 1, bar);
    tooltip(hotkeys, "Set hotkey keyboard mode for this action bar.");
    for (int mode = 0; mode <= 8; ++mode) {
        const std::string itemName = Trellum::format("%sLstHotkeysItem%d", optionsName.c_str(), mode);
        hotkeys->addItem(itemName, "Mode: ");
        if (GuiWidgetLabel* item = hotkeys->getItemByName(itemName)) {
            item->setValue(hotkeyText(mode, "Key"));
            // The mode travels with the entry, so onHotkeySelect and refreshTab read it from key 0
            // and do not depend on the entry's position in the list.
            storeInt(item, 0, mode);
            tooltip(item, "Set hotkey keyboard mode for this action bar.");
        }
    }
    hotkeys->setOnListBoxSelect(&GuiWindowActionSettings::onHotkeySelect);
    hotkeyLists_[static_cast<std::size_t>(bar)] = hotkeys;
    y = hotkeys->getBottom() + 4;
    auto* resetLabel = create<GuiWidgetLabel>(optionsName + "LblReset", options);
    resetLabel->setText("Reset:");
    resetLabel->setTextMinWidth(80);
    resetLabel->autoSize();
    resetLabel->setPosition(2, y);
    tooltip(resetLabel, "Reset action bar.");
    y += rowStep;
    auto* resetActions = create<GuiWidgetButton>(optionsName + "BtnResetActions", options);
    resetActions->setText("Actions");
    resetActions->setSize(75, 16);
    resetActions->setPosition(2, y);
    storeInt(resetActions, 1, bar);
    resetActions->setOnButtonClick(&GuiWindowActionSettings::onResetActions);
    tooltip(resetActions, "Reset all actions in action bar to be empty.");
    auto* resetPosition = create<GuiWidgetButton>(optionsName + "BtnResetPosition", options);
    resetPosition->setText("Position");
    resetPosition->setSize(75, 16);
    resetPosition->setPosition(resetActions->getRight() + 3, y);
    storeInt(resetPosition, 1, bar);
    resetPosition->setOnButtonClick(&GuiWindowActionSettings::onResetPosition);
    tooltip(resetPosition, "Reset action bar position to the default.");
    options->setSize(std::max(hotkeys->getRight(), resetPosition->getRight()) + 2 + 2, resetActions->getBottom() + 2 + 2);

    // Assignments.
    auto* assignments = create<GuiWidgetGroupBox>(tabName + "FldAssignments", tab);
    assignments->setText("Assignments");
    assignments->setPosition(options->getRight() + 3, 6);
    const std::string assignmentsName = assignments->getName();
    auto* buttonsLabel = create<GuiWidgetLabel>(assignmentsName + "LblButtons", assignments);
    buttonsLabel->setText("Buttons:");
    buttonsLabel->setTextMinWidth(80);
    buttonsLabel->autoSize();
    buttonsLabel->setPosition(2, 6);
    tooltip(buttonsLabel, "Select button to be assigned.");
    auto* buttons = create<GuiWidgetListBox>(assignmentsName + "LstButtons", assignments);
    buttons->setPosition(2, buttonsLabel->getBottom() + 2);
    buttons->setSize(80, 120);
    storeInt(buttons, 1, bar);
    // Key 2 of the list names the button that the next picked action is assigned to. It starts at
    // 0 to agree with the entry selected below.
    storeInt(buttons, 2, 0);
    for (int index = 0; index < buttonCount; ++index) {
        const std::string itemName = Trellum::format("%ssLstButtonsItem%d", assignmentsName.c_str(), index);
        buttons->addItem(itemName, "Button: ");
        if (GuiWidgetLabel* item = buttons->getItemByName(itemName)) {
            item->setValue(Trellum::format("[%d]", buttonNumber(index)));
            // Key 0 of an entry is the id of the action on that button, with 0 for empty until
            // refreshTab reads the bar. Key 2 is the button's index, kept apart from the number in
            // the caption, which buttonNumber decides.
            storeInt(item, 0, 0);
            storeInt(item, 2, index);
            tooltip(item, "Select button to be assigned.");
        }
    }
    // Selected before the callback is attached, so building a tab cannot run onButtonSelect while
    // this bar's action list does not exist yet.
    buttons->selectByIndex(0);
    buttons->setOnListBoxSelect(&GuiWindowActionSettings::onButtonSelect);
    buttonLists_[static_cast<std::size_t>(bar)] = buttons;
    auto* actionsLabel = create<GuiWidgetLabel>(assignmentsName + "LblActions", assignments);
    actionsLabel->setText("Actions:");
    actionsLabel->setTextMinWidth(80);
    actionsLabel->autoSize();
    actionsLabel->setPosition(buttons->getRight() + 6, 6);
    tooltip(actionsLabel, "Assign action on selected button.");
    // Created without entries. updateActionAll fills it later, from execute.
    auto* actions = create<GuiWidgetListBox>(assignmentsName + "LstActions", assignments);
    actions->setPosition(actionsLabel->getX(), actionsLabel->getBottom() + 2);
    actions->setSize(180, 200);
    storeInt(actions, 1, bar);
    actions->setOnListBoxSelect(&GuiWindowActionSettings::onActionSelect);
    actionLists_[static_cast<std::size_t>(bar)] = actions;
    auto* scroll = create<GuiWidgetScrollBar>(assignmentsName + "ScbActions", assignments);
    scroll->attach(actions);
    auto* previewLabel = create<GuiWidgetLabel>(assignmentsName + "LblPreview", assignments);
    previewLabel->setText("Preview:");
    previewLabel->setTextMinWidth(80);
    previewLabel->autoSize();
    previewLabel->setPosition(2, buttons->getBottom() + 12);
    tooltip(previewLabel, "Preview current selection.");
    auto* preview = create<GuiWidgetImage>(assignmentsName + "ImgPreview", assignments);
    preview->setPosition(2, previewLabel->getBottom() + 2);
    preview->setSize(32, 32);
    if (AssetImage* strip = actionImage())
        preview->getTexturable()->setImageStrip(strip, 0, false);
    // The picture stays off until updatePreview has a known action to show.
    preview->getTexturable()->setEnabled(false);
    preview->getColorizable()->setEnabled(true);
    tooltip(preview, "(empty)");
    previews_[static_cast<std::size_t>(bar)] = preview;
    assignments->setSize(std::max(scroll->getRight(), actions->getRight()) + 2 + 2,
                         std::max(actions->getBottom(), preview->getBottom()) + 2 + 2);
}

// --- Showing ----------------------------------------------------------------------------------

void GuiWindowActionSettings::show() { openSettings(isBarInRange(barIndex_) ? barIndex_ : 0); }

// Opens the window on a bar, or switches to that bar when the window is already visible; a number
// out of range changes nothing. The base show() is called by its full name because this class's
// show() leads back here and would recurse for as long as the window is hidden.
void GuiWindowActionSettings::openSettings(const int& bar)
{
    if (!isBarInRange(bar))
        return;
    if (!isVisible())
        GuiWindowAction::show();
    barIndex_ = bar;
    // Keys are forced on all bars, but only the chosen one is highlighted. hide() takes both back.
    setKeysForcedAll(true);
    highlightBar(bar, true);
    refreshTab();
}

void GuiWindowActionSettings::hide()
{
    GuiWindowAction::hide();
    setKeysForcedAll(false);
    // With value false the highlight is cleared on each bar, so the bar number passed here makes
    // no difference.
    highlightBar(0, false);
}

void GuiWindowActionSettings::setKeysForcedAll(const bool& value)
{
    for (int index = 0; index < barCount; ++index)
        if (GuiWindowActionBar* window = bar(index))
            window->setKeysForced(value);
}

void GuiWindowActionSettings::highlightBar(const int& which, const bool& value)
{
    // Each call also writes false to the other bars, so one bar at most is highlighted and callers
    // need not clear the previous one.
    for (int index = 0; index < barCount; ++index)
        if (GuiWindowActionBar* window = bar(index))
            window->setHighlight(index == which ? value : false);
}

// Copies the current bar's state into its tab: check boxes, hotkey modes, button entries, then the
// action list and the preview. It runs again after a hotkey mode is picked, since the mode also
// decides the button tooltips. When the bar window does not exist, the tab and the title still
// change but the contents stay as they were.
void GuiWindowActionSettings::refreshTab()
{
    if (tabs_ != nullptr && isBarInRange(barIndex_))
        tabs_->selectByIndex(barIndex_);
    setTitleFormat("Action bar #%d settings", barIndex_ + 1);
    GuiWindowActionBar* window = bar(barIndex_);
    if (window == nullptr || !built_)
        return;
    const auto at = static_cast<std::size_t>(barIndex_);
    compactBoxes_[at]->setChecked(window->isCompact());
    legacyBoxes_[at]->setChecked(window->isLegacy());
    lockedBoxes_[at]->setChecked(window->isLocked());
    orientationBoxes_[at]->setChecked(window->getOrientation() == GuiWindowActionBar::Vertical);
    usageBoxes_[at]->setChecked(window->isShown());
    GuiWidgetListBox* hotkeys = hotkeyLists_[at];
    for (unsigned index = 0; index < hotkeys->getItemCount(); ++index) {
        GuiWidgetLabel* item = hotkeys->getItemByIndex(index);
        const int mode = storedInt(item, 0);
        // A mode that counts as taken for this bar is disabled, so that it cannot be offered as a
        // free choice. The bar's current mode is found by its stored value and selected.
        item->setEnabled(!isKeyboardModeTaken(barIndex_, mode), false);
        if (mode == window->getKeyboardMode())
            hotkeys->selectByIndex(static_cast<int>(index));
    }
    GuiWidgetListBox* buttons = buttonLists_[at];
    for (unsigned index = 0; index < buttons->getItemCount() && index < 10; ++index) {
        GuiWidgetLabel* item = buttons->getItemByIndex(index);
        // Key 0 is rewritten from the bar because onButtonSelect later looks up the action by this
        // id and not by asking the bar again.
        const int id = window->getActionId(static_cast<int>(index));
        storeInt(item, 0, id);
        tooltip(item, actionTooltip(window->getKeyboardMode(), static_cast<int>(index), findActionById(id)));
    }
    if (buttons->getSelectedIndex() < 0)
        buttons->selectByIndex(0);
    // Without a selection the index is negative, and it would go on to the bar as a button number;
    // it is raised to 0 instead.
    const int selected = std::max(buttons->getSelectedIndex(), 0);
    // The assigned button follows the one shown selected and blinking: a
    // selection whose action was missing from the action list kept the
    // earlier button here, and the next action picked went to that button
    // while the list showed it on the selected one.
    storeInt(buttons, 2, selected);
    window->setBlink(selected);
    // The action list and the preview follow the button that blinks.
    const int id = window->getActionId(selected);
    // When the action has no entry in the list, the list keeps its earlier selection. Key 2 is
    // already up to date at this point, so if select() runs onActionSelect, the id goes to the
    // button shown and not to the one before.
    if (GuiWidgetLabel* item = itemOfId(actionLists_[at], id))
        actionLists_[at]->select(item);
    // Has to follow the setChecked calls above, since it works from the check boxes and not from
    // the bar.
    updateOptionStates();
    updatePreview(selected, id);
}

// Decides which option boxes of the current bar can be used. A disabled bar leaves only its usage
// box open, and the legacy box also needs a bar that isLegacyCapable accepts.
void GuiWindowActionSettings::updateOptionStates()
{
    if (!isBarInRange(barIndex_) || !built_)
        return;
    const auto at = static_cast<std::size_t>(barIndex_);
    const bool usage = usageBoxes_[at]->isChecked();
    const bool capable = isLegacyCapable(barIndex_);
    for (GuiWidgetCheckBox* box : {compactBoxes_[at], lockedBoxes_[at], orientationBoxes_[at]})
        box->setEnabled(usage, false);
    legacyBoxes_[at]->setEnabled(usage && capable, false);
    // Legacy display excludes the other three options. With usage and legacy both on, the compact,
    // dragging and orientation boxes are unchecked and disabled; once legacy is off they are
    // enabled again, but stay unchecked until someone sets them.
    if (usage && capable) {
        const bool legacy = legacyBoxes_[at]->isChecked();
        for (GuiWidgetCheckBox* box : {compactBoxes_[at], lockedBoxes_[at], orientationBoxes_[at]}) {
            box->setEnabled(!legacy, false);
            if (legacy)
                box->setChecked(false);
        }
    }
}

// Draws the action in the preview of the current tab. An id that findActionById does not know
// turns the picture off and passes a null action on to the tooltip, so the old picture and text do
// not linger.
void GuiWindowActionSettings::updatePreview(const int& button, const int& id)
{
    GuiWidgetImage* preview = getPreview(barIndex_);
    GuiWindowActionBar* window = bar(barIndex_);
    if (preview == nullptr)
        return;
    const PlayerAction* action = findActionById(id);
    GuiFeatureTexturable* texture = preview->getTexturable();
    if (action != nullptr && actionImage() != nullptr) {
        // The clamp must come before the cast: an image_id of -1 would otherwise turn into
        // 4294967295 as an unsigned index.
        texture->setImageStrip(actionImage(), static_cast<std::uint32_t>(std::max(action->image_id, 0)), false);
        texture->setEnabled(true);
    } else {
        texture->setEnabled(false);
    }
    // Without a bar window the mode passed is 9, which lies outside the modes 0 to 8 of the hotkey
    // list.
    tooltip(preview, actionTooltip(window != nullptr ? window->getKeyboardMode() : 9, button, action));
}

// --- Action lists -----------------------------------------------------------------------------

std::string GuiWindowActionSettings::actionPrefix(const int& type)
{
    // The types are grouped as in actionColor and sortedActions: 3 alone, 2 with 5, and 1 with 4.
    // Change the three switches together, or an action's prefix and colour will no longer fit its
    // place in the list.
    switch (type) {
    case 3: return "Act: ";
    case 2:
    case 5: return "Man: ";
    case 1:
    case 4: return "Psi: ";
    default: return "";
    }
}

sf::Color GuiWindowActionSettings::actionColor(const int& type)
{
    switch (type) {
    case 2:
    case 5: return sf::Color(120, 120, 245);
    case 1:
    case 4: return sf::Color(210, 40, 150);
    // Type 3 has no case of its own and takes this white.
    default: return sf::Color(255, 255, 255);
    }
}

// Walks the linked list of player actions once and sorts each group by name, so types 1, 3 and 5
// come out in the order 3, 5, 1. An action of another type is left out. The result holds pointers
// into playerActions, so use it at once and do not keep it beyond the life of those nodes.
std::vector<const PlayerAction*> GuiWindowActionSettings::sortedActions()
{
    std::array<std::vector<const PlayerAction*>, 3> groups;
    for (const PlayerAction* action = playerActions; action != nullptr; action = action->next) {
        switch (action->type) {
        case 3: groups[0].push_back(action); break;
        case 2:
        case 5: groups[1].push_back(action); break;
        case 1:
        case 4: groups[2].push_back(action); break;
        default: break;
        }
    }
    std::vector<const PlayerAction*> sorted;
    for (std::vector<const PlayerAction*>& group : groups) {
        // Actions with equal names keep the order they have in playerActions, so the list does not
        // reshuffle them from one rebuild to the next.
        std::stable_sort(group.begin(), group.end(),
                         [](const PlayerAction* a, const PlayerAction* b) { return a->name < b->name; });
        sorted.insert(sorted.end(), group.begin(), group.end());
    }
    return sorted;
}

// Rebuilds the action list of each tab from the player's current actions, then flags the bar
// windows so that they can take up the change too. The texts are prepared before the loop over the
// lists, as they are the same in each of them.
void GuiWindowActionSettings::updateActionAll()
{
    {
        // The inner block limits the profiler to the rebuilding of the lists; it is destroyed
        // before the bars are flagged.
        const Log::Profiler profiler("GuiWindowActionSettings::updateActionAll()");
        const std::vector<const PlayerAction*> actions = sortedActions();
        // What every list shows of an action, made once for all of them.
        struct Shown {
            std::string display;
            std::string prefix;
            std::string tooltip;
        };
        std::vector<Shown> shown;
        shown.reserve(actions.size());
        for (const PlayerAction* action : actions)
            shown.push_back({actionDisplayName(action->name), actionPrefix(action->type),
                             actionTooltip(9, 10, action)});
        std::vector<GuiWidgetListBox::Item> batch;
        batch.reserve(actions.size() + 1);
        for (GuiWidgetListBox* list : actionLists_) {
            if (list == nullptr)
                continue;
            const std::string listName = list->getName();
            batch.clear();
            // The empty entry always comes first, so the batch is never empty and the actions
            // begin at position 1.
            batch.push_back({listName + "ItemNone", "(empty)"});
            for (const Shown& action : shown)
                batch.push_back({listName + "Item" + action.display, action.prefix});
            // The old entries replaced by one batch: the list lays itself
            // out once.
            const std::vector<GuiWidgetLabel*> items = list->setItems(batch);
            // front() and the index + 1 below rely on setItems returning one pointer per batch
            // entry, in the same order.
            if (GuiWidgetLabel* item = items.front()) {
                storeInt(item, 0, 0);
                tooltip(item, "(empty)");
            }
            for (std::size_t index = 0; index < actions.size(); ++index) {
                // Shifted by one because of the empty entry: actions[0] belongs to items[1].
                GuiWidgetLabel* item = items[index + 1];
                if (item == nullptr)
                    continue;
                item->setTextMinWidth(40);
                item->setValue(shown[index].display);
                // This id is what itemOfId searches for and what onActionSelect assigns to a
                // button.
                storeInt(item, 0, actions[index]->id);
                GuiFeatureColorizable* colours = item->getColorizable();
                // The theme's foreground is switched off first, so that the colour of the action's
                // type is the one used.
                colours->setForegroundUseTheme(false);
                colours->setForeground(actionColor(actions[index]->type));
                tooltip(item, shown[index].tooltip);
            }
        }
    }
    for (int index = 0; index < barCount; ++index)
        if (GuiWindowActionBar* window = bar(index))
            window->setActionsChanged(true);
}

// Brings the window back to a state without player data when the connection changes: the action
// entries go, the buttons are marked empty and the window is hidden.
void GuiWindowActionSettings::reset()
{
    const Log::Profiler profiler("GuiWindowActionSettings::reset()");
    for (GuiWidgetListBox* list : actionLists_)
        if (list != nullptr)
            list->keepItems({});
    for (GuiWidgetListBox* list : buttonLists_) {
        if (list == nullptr)
            continue;
        // The button entries themselves stay, as they stand for the bar's fixed buttons; only
        // their action id returns to 0 and their tooltip to the empty one. Key 2 of each entry is
        // left alone, since the button's index does not change.
        for (unsigned index = 0; index < list->getItemCount(); ++index) {
            GuiWidgetLabel* item = list->getItemByIndex(index);
            storeInt(item, 0, 0);
            tooltip(item, actionTooltip(9, 10, nullptr));
        }
    }
    // Only the current tab's preview is cleared here. The others are redrawn by refreshTab when
    // their tab is opened.
    updatePreview(0, 0);
    hide();
}

void GuiWindowActionSettings::execute(const float& elapsed)
{
    if (actionsChanged_) {
        // Checked before the visibility test, so the lists are rebuilt even while the window is
        // hidden. The flag is cleared before the work, so a change reported during the rebuild
        // survives until the next call. Several changes between two calls cost one rebuild.
        actionsChanged_ = false;
        updateActionAll();
    }
    if (!isRunning() || !isEnabled() || !isVisible())
        return;
    GuiWindowAction::execute(elapsed);
}

// --- Callbacks --------------------------------------------------------------------------------

GuiWindowActionSettings* GuiWindowActionSettings::fromWidget(GuiWidget* widget)
{
    // The callbacks are given only a widget, so the settings window is found through the widget's
    // own window. The type is compared before the static_cast, which would not notice a wrong one.
    GuiWidget* window = widget != nullptr ? widget->getWindow() : nullptr;
    if (window == nullptr || window->getType() != GuiType::WindowActionSettings)
        return nullptr;
    return static_cast<GuiWindowActionSettings*>(window);
}

// Reads the bar from key 1 of the widget. A widget without that key asks for bar -1, and callers
// then rely on a null answer from bar().
GuiWindowActionBar* GuiWindowActionSettings::barOf(GuiWidget* widget)
{
    return widget != nullptr ? bar(storedInt(widget, 1)) : nullptr;
}

void GuiWindowActionSettings::onTabSelect(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowActionSettings* window = fromWidget(button);
    if (window == nullptr)
        return;
    // The tab control's own handler goes first, so that the page has been switched before the new
    // bar's contents are filled in.
    if (window->tabSelect_)
        window->tabSelect_(button, event);
    // The blinking button belongs to the bar being left, so it is stopped while barIndex_ still
    // names that bar. refreshTab then starts the blinking on the new one, or again on the same bar
    // if its own tab was clicked.
    if (GuiWindowActionBar* old = bar(window->barIndex_))
        old->setBlink(-1);
    const int next = storedInt(button, 1);
    if (bar(next) == nullptr)
        return;
    window->barIndex_ = next;
    highlightBar(next, true);
    window->refreshTab();
}

namespace {

// The settings window and the bar of a check box, or nothing.
template <typename Apply>
void onOptionBox(GuiWidgetCheckBox* box, Apply apply)
{
    auto* window = dynamic_cast<GuiWindowActionSettings*>(box != nullptr ? box->getWindow() : nullptr);
    if (window == nullptr || box->getWindow()->getType() != GuiType::WindowActionSettings)
        return;
    GuiWindowActionBar* target = GuiWindowAction::bar(storedInt(box, 1));
    if (target == nullptr)
        return;
    // The bar receives the new state first, then the boxes are enabled or disabled to match.
    // Ticking Legacy, for example, locks the compact, dragging and orientation boxes at once.
    apply(target, box->isChecked());
    window->updateOptionStates();
}

} // namespace

void GuiWindowActionSettings::onUsageBox(GuiWidgetCheckBox* box, GuiEvent&)
{
    onOptionBox(box, [](GuiWindowActionBar* target, bool on) { target->setUsage(on); });
}

void GuiWindowActionSettings::onLockedBox(GuiWidgetCheckBox* box, GuiEvent&)
{
    onOptionBox(box, [](GuiWindowActionBar* target, bool on) { target->setLocked(on); });
}

void GuiWindowActionSettings::onLegacyBox(GuiWidgetCheckBox* box, GuiEvent&)
{
    onOptionBox(box, [](GuiWindowActionBar* target, bool on) { target->setLegacy(on); });
}

void GuiWindowActionSettings::onCompactBox(GuiWidgetCheckBox* box, GuiEvent&)
{
    onOptionBox(box, [](GuiWindowActionBar* target, bool on) { target->setCompact(on); });
}

void GuiWindowActionSettings::onOrientationBox(GuiWidgetCheckBox* box, GuiEvent&)
{
    onOptionBox(box, [](GuiWindowActionBar* target, bool on) {
        // A checked box means vertical, the same reading that refreshTab uses when it fills the
        // box.
        target->setOrientation(on ? GuiWindowActionBar::Vertical : GuiWindowActionBar::Horizontal);
    });
}

void GuiWindowActionSettings::onHotkeySelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(list);
    GuiWindowActionBar* target = barOf(list);
    if (window == nullptr || target == nullptr)
        return;
    // When no entry is selected, storedInt gets a null item and the bar is set to None.
    target->setKeyboardMode(storedInt(list->getSelectedItem(), 0, GuiWindowAction::None));
    // Keys are forced again after the change of mode, since they should stay visible while the
    // settings window is open.
    target->setKeysForced(true);
    window->refreshTab();
}

// Makes the picked button the target of the next assignment and shows its current action in the
// list and the preview. A missing selection reads as -1 and ends the call, as does an id that the
// action list does not contain.
void GuiWindowActionSettings::onButtonSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(list);
    GuiWindowActionBar* target = barOf(list);
    if (window == nullptr || target == nullptr)
        return;
    GuiWidgetLabel* item = list->getSelectedItem();
    const int button = storedInt(item, 2);
    const int id = storedInt(item, 0);
    if (!isButtonInRange(button) || id < 0)
        return;
    GuiWidgetListBox* actions = window->getActionList(storedInt(list, 1));
    GuiWidgetLabel* entry = itemOfId(actions, id);
    if (entry == nullptr)
        return;
    // Stored before the select below: onActionSelect takes its button from key 2, so if select()
    // runs that callback, the old value would put this action on the previous button.
    storeInt(list, 2, button);
    actions->select(entry);
    window->updatePreview(button, id);
    target->setBlink(button);
}

// Assigns the picked action to the button held in key 2 of the button list. With button 3 chosen
// and action 57 picked, key 0 of that button's entry becomes 57 and the bar gets assignAction(3,
// 57). The empty entry has id 0, which passes the check and so empties the button.
void GuiWindowActionSettings::onActionSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(list);
    GuiWindowActionBar* target = barOf(list);
    if (window == nullptr || target == nullptr)
        return;
    const int id = storedInt(list->getSelectedItem(), 0);
    GuiWidgetListBox* buttons = window->getButtonList(storedInt(list, 1));
    // A null button list gives -1 here, and the range test has to turn that away before buttons is
    // used below.
    const int button = storedInt(buttons, 2);
    if (id < 0 || !isButtonInRange(button))
        return;
    // The entry remembers the new id, so that choosing this button again later finds the new
    // action and not the replaced one.
    if (GuiWidgetLabel* item = buttons->getSelectedItem())
        storeInt(item, 0, id);
    window->updatePreview(button, id);
    target->assignAction(button, id);
}

void GuiWindowActionSettings::onResetActions(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    const int which = storedInt(button, 1);
    if (!isBarInRange(which))
        return;
    // The answer arrives in a callback that captures nothing, so the bar number waits in
    // pendingBar_, which onResetPosition uses as well.
    pendingBar_ = which;
    ask(window, "Are you sure, that you want to reset all actions in this bar?", [] {
        // The bar is looked up when Yes is pressed and not when the question is asked, so a bar
        // window that has gone by then is simply skipped.
        if (GuiWindowActionBar* target = bar(pendingBar_))
            target->assignAll(0);
    });
}

void GuiWindowActionSettings::onResetPosition(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    const int which = storedInt(button, 1);
    if (!isBarInRange(which))
        return;
    pendingBar_ = which;
    ask(window, "Are you sure, that you want to reset the position of this bar?", [] {
        if (GuiWindowActionBar* target = bar(pendingBar_))
            target->resetPosition();
    });
}

void GuiWindowActionSettings::onResetPositions(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    ask(window, "Are you sure, that you want to reset all action bar positions?", [] {
        for (int index = 0; index < barCount; ++index) {
            GuiWindowActionBar* target = bar(index);
            // A bar that does not remember its position is left where it is.
            if (target == nullptr || !target->isRememberPosition())
                continue;
            const Configurator::WindowPosition defaults = Configurator::getWindowDefaultPosition(target->getName());
            // Positions are percentages of the parent's size. A default outside 0 to 100 on either
            // axis is not usable, and the bar keeps its place.
            if (defaults.x < 0 || defaults.x > 100 || defaults.y < 0 || defaults.y > 100)
                continue;
            // The configuration gets the percentages, the window the pixels worked out from them,
            // so both agree without waiting for the bar to be moved.
            Configurator::setWindowPosition(target->getName(), defaults);
            const GuiWidget* parent = target->getParent();
            const float width = parent != nullptr ? static_cast<float>(parent->getWidth()) : 0.0f;
            const float height = parent != nullptr ? static_cast<float>(parent->getHeight()) : 0.0f;
            // The product is cut down to whole pixels: 22.5 percent of a parent 1920 wide gives x
            // 432. Without a parent both sizes are 0 and the bar goes to 0, 0.
            target->setPosition(static_cast<int>(width * defaults.x / 100.0f),
                                static_cast<int>(height * defaults.y / 100.0f));
        }
    });
}

void GuiWindowActionSettings::onSave(GuiWidgetButton* button, GuiEvent&)
{
    if (fromWidget(button) == nullptr)
        return;
    // The other callbacks here do not call save() themselves; this button does so on request and
    // reports the result in the chat.
    if (Configurator::save())
        chatPrint("Configuration successfully saved!", sf::Color(0, 255, 0));
    else
        chatPrint("Failed to save configuration!", sf::Color(255, 0, 0));
}

// Serves both the close button of the title bar and the one in the bottom row. It goes through
// hide(), so forced keys and the highlight are taken back as well.
void GuiWindowActionSettings::onClose(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowActionSettings* window = fromWidget(button);
    if (window == nullptr)
        return;
    button->setFocus(false);
    window->hide();
}

void GuiWindowActionSettings::onKeyDisplay(GuiWidgetCheckBox* box, GuiEvent&)
{
    // The key settings belong to no single bar, so these four callbacks read no bar from key 1 and
    // pass the value straight to a shared setter.
    if (fromWidget(box) != nullptr)
        setKeyDisplay(box->isChecked());
}

void GuiWindowActionSettings::onKeyColors(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (fromWidget(box) != nullptr)
        setKeyColors(box->isChecked());
}

void GuiWindowActionSettings::onKeyColor(GuiWidgetPickerColor* picker, const sf::Color& colour)
{
    if (fromWidget(picker) != nullptr)
        setKeyColor(colour);
}

void GuiWindowActionSettings::onKeyBackground(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (fromWidget(box) != nullptr)
        setKeyBackground(box->isChecked());
}

// Registered for both disconnect and reconnect, so the window starts without old actions in either
// case. The type is checked because the event hands over a plain GuiWidget.
void GuiWindowActionSettings::onConnectionLost(GuiWidget* widget)
{
    if (widget != nullptr && widget->getType() == GuiType::WindowActionSettings)
        static_cast<GuiWindowActionSettings*>(widget)->reset();
}

} // namespace CVAClient
