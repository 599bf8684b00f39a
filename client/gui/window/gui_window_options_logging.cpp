// The Logging tab of the options window: the client's eight log channels in
// a list, the selected one's console and file switches and level beside it,
// and the switch that allows file logging at all. Edits go into the pending
// log-type table; the channels take them at the next start.

#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_options.h"
#include "client/runtime/log.h"

namespace CVAClient {
namespace {

// Edits the pending table that maps a log type's name to its console switch, file switch and
// level. Data runs both ways through the same three controls: onLoggingSelect copies the chosen
// type's entry into them, and storeLogging copies them back into that entry. The callbacks for
// console, file and level all end in storeLogging, so the selected row decides which entry is
// written. buildTabLogging must come first, and fillTabLogging then lists the types and shows the
// first one. The global file switch lies outside the table and has no callback here.
constexpr std::int32_t loggingLabelWidth = 40;

// The logging editor's three controls into the selected type's entry.
void storeLogging(GuiWindowOptions* window)
{
    // The callbacks hand over the result of of without testing it, so a null window has to be
    // caught here along with missing controls.
    if (window == nullptr || window->tabLoggingLstData == nullptr || window->tabLoggingChkConsole == nullptr ||
        window->tabLoggingChkFile == nullptr || window->tabLoggingLstLevel == nullptr)
        return;
    // The selected row is the only link between the controls and an entry. Without one there is
    // nowhere to store the values.
    GuiWidgetLabel* item = window->tabLoggingLstData->getSelectedItem();
    if (item == nullptr)
        return;
    const auto found = window->logTypes.find(item->getName());
    if (found == window->logTypes.end())
        return;
    GuiWidgetLabel* level = window->tabLoggingLstLevel->getSelectedItem();
    // All three values are written whichever control changed. Ticking the file switch of a type
    // stores its console switch and level again as they are shown, which is why one function can
    // serve three callbacks.
    found->second.console = window->tabLoggingChkConsole->isChecked();
    found->second.file = window->tabLoggingChkFile->isChecked();
    // The item name is the text levelToString gave when the list was built, and it is turned back
    // into a level here. Without a selected level an empty text is converted instead.
    found->second.level = Log::levelFromString(level != nullptr ? level->getName() : std::string());
}

} // namespace

void GuiWindowOptions::buildTabLogging(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabLogging", "Logging", "Logging options.");
    if (tab == nullptr)
        return;
    const std::string listTooltip = "All logging types provided by client.";
    GuiWidgetGroupBox* data = makeGroup(tab, "tabLoggingFldData", "Logging types", listTooltip, 2, 6, 200,
                                        tab->getHeight() + tab->getY() - 8);
    tabLoggingLstData = create<GuiWidgetListBox>("tabLoggingLstData", data);
    tabLoggingLstData->getTooltip()->setText(listTooltip);
    tabLoggingLstData->setPosition(2, 7);
    tabLoggingLstData->setSize(data->getWidth() - 19, data->getBottom() - 15);
    tabLoggingScbData = create<GuiWidgetScrollBar>("tabLoggingScbData", data);
    tabLoggingScbData->attach(tabLoggingLstData);

    const std::int32_t configureX = data->getRight() + 3;
    GuiWidgetGroupBox* configure =
        makeGroup(tab, "tabLoggingFldConfigure", "Configure logging type",
                  "Configure currently selected logging type.", configureX, 6, tab->getWidth() - configureX - 2, 156);
    // Both captions share this minimum width, so the type box and the level list line up at 2 + 40
    // + 4 = 46 while the texts fit.
    const auto caption = [this, configure](const std::string& name, const std::string& text,
                                           const std::string& tooltip, std::int32_t y) {
        auto* label = create<GuiWidgetLabel>(name, configure);
        label->setTextMinWidth(loggingLabelWidth);
        label->setTextDirection(1);
        label->setText(text);
        label->getTooltip()->setText(tooltip);
        label->setPosition(2, y);
        return label;
    };
    // Returns the box so that the next control can be placed from its bottom edge. The callbacks
    // are attached later.
    const auto check = [this, configure](const std::string& name, const std::string& text,
                                         const std::string& tooltip, std::int32_t y) {
        auto* box = create<GuiWidgetCheckBox>(name, configure);
        box->setText(text);
        box->getTooltip()->setText(tooltip);
        box->setPosition(2, y);
        return box;
    };
    const std::string typeTooltip = "Currently selected logging type.";
    GuiWidgetLabel* typeLabel = caption("tabLoggingLblType", "Type:", typeTooltip, 10);
    tabLoggingInpType = create<GuiWidgetTextBox>("tabLoggingInpType", configure);
    tabLoggingInpType->getTooltip()->setText(typeTooltip);
    tabLoggingInpType->setPosition(typeLabel->getRight() + 4, 7);
    tabLoggingInpType->setWidth(configure->getWidth() - loggingLabelWidth - 8);
    // The type is chosen in the list on the left, and this box only shows which one is being
    // edited.
    tabLoggingInpType->setEnabled(false, false);
    tabLoggingChkConsole = check("tabLoggingChkConsole", "Console logging enabled",
                                 "When enabled, the client will write logging messages into the standard console. "
                                 "Turning this on makes only sense in a debug build, because a release build "
                                 "normally don't has a console attached.",
                                 tabLoggingInpType->getBottom() + 3);
    tabLoggingChkFile = check("tabLoggingChkFile", "File logging enabled",
                              "When enabled, the client will write logging messages into logging files.",
                              tabLoggingChkConsole->getBottom() + 3);
    const std::string levelTooltip =
        "Set logging level for currently selected logging type. A log message will one get added, when the level "
        "is higher or equals to the currently set logging level.";
    // An offset of 6 against the list's 3 puts the label 3 below the list's top edge, like the 10
    // and 7 of the type row.
    GuiWidgetLabel* levelLabel =
        caption("tabLoggingLblLevel", "Level:", levelTooltip, tabLoggingChkFile->getBottom() + 6);
    tabLoggingLstLevel = create<GuiWidgetListBox>("tabLoggingLstLevel", configure);
    tabLoggingLstLevel->getTooltip()->setText(levelTooltip);
    tabLoggingLstLevel->setPosition(levelLabel->getRight() + 4, tabLoggingChkFile->getBottom() + 3);
    tabLoggingLstLevel->setSize(configure->getWidth() - loggingLabelWidth - 8, 108);
    // Both ends are included, so row 0 is LevelOff and the last row is LevelAll. The item name
    // must be the text from levelToString, because selecting a type looks its level up by that
    // text and storing converts it back.
    for (std::int32_t level = Log::LevelOff; level <= Log::LevelAll; ++level) {
        const std::string name = Log::levelToString(level);
        tabLoggingLstLevel->addItem(name, name);
    }
    // Gives the list a selected level from the start, so that storing has one to read.
    tabLoggingLstLevel->selectByIndex(0);

    // The parent is the tab and not the configure group, because this switch applies to all types
    // and not to the selected one.
    tabLoggingChkFileLogging = create<GuiWidgetCheckBox>("tabLoggingChkFileLogging", tab);
    tabLoggingChkFileLogging->setText("File logging globally enabled");
    tabLoggingChkFileLogging->getTooltip()->setText(
        "When disabled, all logging types with file logging turned on won't write their files.");
    tabLoggingChkFileLogging->setPosition(configureX, configure->getBottom() + 3);

    // The callbacks go in last, when all the controls exist. Selecting the first level above
    // therefore cannot reach storeLogging.
    tabLoggingLstData->setOnListBoxSelect(&GuiWindowOptions::onLoggingSelect);
    tabLoggingChkConsole->setOnCheckBoxChecked(&GuiWindowOptions::onLoggingConsole);
    tabLoggingChkFile->setOnCheckBoxChecked(&GuiWindowOptions::onLoggingFile);
    tabLoggingLstLevel->setOnListBoxSelect(&GuiWindowOptions::onLoggingLevel);
}

void GuiWindowOptions::fillTabLogging()
{
    if (tabLoggingLstData == nullptr || tabLoggingInpType == nullptr || tabLoggingChkConsole == nullptr ||
        tabLoggingChkFile == nullptr || tabLoggingLstLevel == nullptr || tabLoggingChkFileLogging == nullptr)
        return;
    std::vector<GuiWidgetListBox::Item> rows;
    rows.reserve(logTypes.size());
    // The table's key is both item name and caption. storeLogging and onLoggingSelect use the item
    // name to find the entry again.
    for (const auto& [name, options] : logTypes)
        rows.push_back({name, name});
    tabLoggingLstData->setItems(rows);
    if (tabLoggingScbData != nullptr)
        tabLoggingScbData->attach(tabLoggingLstData);
    // The first type straight from the configuration.
    tabLoggingLstData->selectByName("Asset");
    tabLoggingInpType->setText("Asset");
    tabLoggingChkConsole->setChecked(Settings::logging::assetConsole.get());
    tabLoggingChkFile->setChecked(Settings::logging::assetFile.get());
    // The level is configured as text, and a text that matches no row is possible. The list then
    // keeps the level it had selected instead of being asked for a missing item.
    const std::string level = Settings::logging::assetLevel.get();
    if (tabLoggingLstLevel->getItemByName(level) != nullptr)
        tabLoggingLstLevel->selectByName(level);
    // Read from the configuration on every fill, since the table of types has no place for it.
    tabLoggingChkFileLogging->setChecked(Settings::logging::fileLogging.get());
}

void GuiWindowOptions::onLoggingSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr || window->tabLoggingInpType == nullptr || window->tabLoggingChkConsole == nullptr ||
        window->tabLoggingChkFile == nullptr || window->tabLoggingLstLevel == nullptr)
        return;
    GuiWidgetLabel* item = list->getSelectedItem();
    if (item == nullptr)
        return;
    // A type without an entry leaves the editor as it was, still showing the type before it.
    const auto found = window->logTypes.find(item->getName());
    if (found == window->logTypes.end())
        return;
    window->tabLoggingInpType->setText(found->first);
    window->tabLoggingChkConsole->setChecked(found->second.console);
    window->tabLoggingChkFile->setChecked(found->second.file);
    // Goes through the same levelToString that named the rows, so each level from LevelOff to
    // LevelAll finds its row.
    window->tabLoggingLstLevel->selectByName(Log::levelToString(found->second.level));
}

// Only the box's window matters here. storeLogging reads the new state from the control itself, so
// the event is not needed.
void GuiWindowOptions::onLoggingConsole(GuiWidgetCheckBox* box, GuiEvent&) { storeLogging(of(box)); }

void GuiWindowOptions::onLoggingFile(GuiWidgetCheckBox* box, GuiEvent&) { storeLogging(of(box)); }

// Here the list passed in is the level list, not the list of types. storeLogging still takes the
// type from the other list's selection.
void GuiWindowOptions::onLoggingLevel(GuiWidgetListBox* list, GuiEvent&) { storeLogging(of(list)); }

} // namespace CVAClient
