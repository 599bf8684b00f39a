// Two tabs of the options window: Integration (the Discord switches and a
// page that explains the activity set-up) and Filters (each chat filter of
// the client's filter file on or off). The filter switches are edited in
// the window's pending filter table until the options are applied.

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"
#include "client/runtime/services.h"

namespace CVAClient {
namespace {

// Builds two independent tabs and runs the editing of the second. buildTabIntegration creates its
// check boxes from a table and stores each in a window member, with a callback only for the set-up
// button. The filter tab works on the pending table that maps a filter name to on or off:
// buildTabFilters creates the controls, fillTabFilters turns the table into rows, onFiltersSelect
// copies an entry into the check box, and onFiltersEnabled copies the check box back into the
// entry and its caption.
constexpr std::int32_t integrationWrap = 500;

// Only the caption carries the state: a filter named "Trade" reads "Trade (on)" or "Trade (off)".
// The item name stays the plain "Trade", because that is the key for looking the filter up.
std::string filterCaption(const std::string& name, bool enabled)
{
    return name + " (" + (enabled ? "on" : "off") + ")";
}

} // namespace

void GuiWindowOptions::buildTabIntegration(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabIntegration", "Integration", "Integration options.");
    if (tab == nullptr)
        return;
    // The height of 115 is fixed and not worked out from the rows below, so another check box has
    // to be checked against it.
    GuiWidgetGroupBox* discord = makeGroup(tab, "tabIntegrationFldDiscord", "Discord", "Discord specific options.",
                                       2, 6, tab->getWidth() - 4, 115);
    struct Row {
        // A pointer to a member names the window field that receives the box, which lets one loop
        // fill many different fields.
        GuiWidgetCheckBox* GuiWindowOptions::*member;
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    using W = GuiWindowOptions;
    // The order here is the order on screen, from top to bottom. A new switch needs a field in the
    // window and a row here.
    const Row rows[] = {
        {&W::tabIntegrationChkDiscordEnabled, "tabIntegrationChkDiscordEnabled", "Enabled",
         "Enable discord integration."},
        {&W::tabIntegrationChkDiscordActivityEnabled, "tabIntegrationChkDiscordActivityEnabled", "Activities",
         "When enabled, your game activity will be shown in your discord profile.\n\nHow to setup:\n1. Enable "
         "discord integration.\n2. Add game to Discord: Settings -> Registered Games -> Add It!\n3. Close game, "
         "restart Discord, start game."},
        {&W::tabIntegrationChkDiscordActivityCharacter, "tabIntegrationChkDiscordActivityCharacter",
         "Activity: Character", "Display character portrait and charater details in portrait tooltip."},
        {&W::tabIntegrationChkDiscordActivityClan, "tabIntegrationChkDiscordActivityClan", "Activity: Clan",
         "Display clan name in portrait tooltip."},
        {&W::tabIntegrationChkDiscordActivityDetails, "tabIntegrationChkDiscordActivityDetails", "Activity: Details",
         "Display activity details (1st line).\n\nAllows displaying current location and anon/afk state."},
        {&W::tabIntegrationChkDiscordActivityGroup, "tabIntegrationChkDiscordActivityGroup", "Activity: Group",
         "Display group details."},
        {&W::tabIntegrationChkDiscordActivityLocation, "tabIntegrationChkDiscordActivityLocation",
         "Activity: Location", "Display current location."},
        {&W::tabIntegrationChkDiscordActivityServer, "tabIntegrationChkDiscordActivityServer", "Activity: Server",
         "Display server being connected to in application image tooltip."},
        {&W::tabIntegrationChkDiscordActivityState, "tabIntegrationChkDiscordActivityState", "Activity: State",
         "Display activity state (2nd line).\n\nAllows displaying playing status."},
        {&W::tabIntegrationChkDiscordActivityTimer, "tabIntegrationChkDiscordActivityTimer", "Activity: Timer",
         "Display activity timer."},
    };
    std::int32_t y = 6;
    for (const Row& row : rows) {
        auto* box = create<GuiWidgetCheckBox>(row.name, discord);
        box->setText(row.caption);
        // One wrap width is used for all rows, since the texts run from a few words to several
        // numbered steps.
        box->getTooltip()->setWrapWidth(integrationWrap);
        box->getTooltip()->setText(row.tooltip);
        box->setPosition(2, y);
        // Stores the new box in the field this row names, so the rest of the window can reach it
        // as an ordinary member.
        this->*row.member = box;
        // Each box starts 3 below the one before it, so the spacing follows the real height of the
        // boxes.
        y = box->getBottom() + 3;
    }
    auto* setup = create<GuiWidgetButton>("tabIntegrationBtnDiscordActivitySetup", discord);
    setup->setText("Setup activity");
    setup->getTooltip()->setWrapWidth(integrationWrap);
    setup->getTooltip()->setText("Explains how you can setup activity button.");
    // The group starts at x 2 in the tab, while the button's x counts from the group. For a group
    // W wide, getRight is W + 2, the button starts at W - 102, and with its width of 100 it ends
    // at W - 2.
    setup->setPosition(discord->getRight() - 104, 2);
    setup->setSize(100, 16);
    setup->setOnButtonClick(&GuiWindowOptions::onIntegrationSetup);
}

void GuiWindowOptions::buildTabFilters(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabFilters", "Filters", "Filters options.");
    if (tab == nullptr)
        return;
    const std::string listTooltip = "List of available chat filters on your client.";
    GuiWidgetGroupBox* available = makeGroup(tab, "tabFiltersFldFilters", "Available filters", listTooltip, 2, 6,
                                         250, tab->getHeight() + tab->getY() - 8);
    tabFiltersLstData = create<GuiWidgetListBox>("tabFiltersLstData", available);
    tabFiltersLstData->getTooltip()->setText(listTooltip);
    tabFiltersLstData->setPosition(2, 7);
    tabFiltersLstData->setSize(available->getWidth() - 19, available->getBottom() - 15);
    tabFiltersLstData->setOnListBoxSelect(&GuiWindowOptions::onFiltersSelect);
    tabFiltersScbData = create<GuiWidgetScrollBar>("tabFiltersScbData", available);
    tabFiltersScbData->attach(tabFiltersLstData);
    const std::int32_t configureX = available->getRight() + 3;
    GuiWidgetGroupBox* configure =
        makeGroup(tab, "tabFiltersFldConfigure", "Configure filter", "Configure currently selected chat filter.",
              configureX, 6, tab->getWidth() - configureX - 2, available->getHeight());
    tabFiltersChkEnabled = create<GuiWidgetCheckBox>("tabFiltersChkEnabled", configure);
    tabFiltersChkEnabled->setText("Filter enabled");
    tabFiltersChkEnabled->getTooltip()->setText("Enable currently selected chat filter.");
    tabFiltersChkEnabled->setPosition(2, 7);
    // This callback alone writes to the filter table. Selecting a row only reads from it.
    tabFiltersChkEnabled->setOnCheckBoxChecked(&GuiWindowOptions::onFiltersEnabled);
}

void GuiWindowOptions::fillTabFilters()
{
    if (tabFiltersChkEnabled == nullptr || tabFiltersLstData == nullptr)
        return;
    // Without filters there is no entry the switch could belong to, so it is disabled and nothing
    // gets selected.
    if (filters.empty()) {
        tabFiltersChkEnabled->setEnabled(false, false);
        return;
    }
    // Needed when an earlier fill found no filters and disabled the box.
    tabFiltersChkEnabled->setEnabled(true, false);
    std::vector<GuiWidgetListBox::Item> rows;
    rows.reserve(filters.size());
    // The plain name becomes the item name and the state goes only into the caption, so a row
    // still leads back to its entry after the caption changes.
    for (const auto& [name, enabled] : filters)
        rows.push_back({name, filterCaption(name, enabled)});
    tabFiltersLstData->setItems(rows);
    tabFiltersLstData->selectByIndex(0);
    if (tabFiltersScbData != nullptr)
        tabFiltersScbData->attach(tabFiltersLstData);
    // The box is set here from the first row's entry, so it is right even if selectByIndex does
    // not run the select callback. A name without an entry shows as off.
    if (GuiWidgetLabel* first = tabFiltersLstData->getItemByIndex(0)) {
        const auto found = filters.find(first->getName());
        tabFiltersChkEnabled->setChecked(found != filters.end() && found->second);
    }
}

void GuiWindowOptions::onIntegrationSetup(GuiWidgetButton* button, GuiEvent&)
{
    // The window itself is not needed for opening the page. The check only ignores a button that
    // belongs to no options window.
    if (of(button) == nullptr)
        return;
    // The page explains; a browser that did not take it is not reported.
    (void)GuiCallbacks::shellOpenPage(Services::webPages().site + "/files/discord/activitySetup.html");
}

void GuiWindowOptions::onFiltersSelect(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr || window->tabFiltersChkEnabled == nullptr)
        return;
    GuiWidgetLabel* item = list->getSelectedItem();
    if (item == nullptr)
        return;
    // A name that is not in the table leaves the check box as it was. If setChecked runs
    // onFiltersEnabled, that writes the same value back to the same filter.
    const auto found = window->filters.find(item->getName());
    if (found != window->filters.end())
        window->tabFiltersChkEnabled->setChecked(found->second);
}

void GuiWindowOptions::onFiltersEnabled(GuiWidgetCheckBox* box, GuiEvent&)
{
    GuiWindowOptions* window = of(box);
    if (window == nullptr || window->tabFiltersLstData == nullptr)
        return;
    // Without a selected row there is no filter to change, so the click leaves the table alone.
    GuiWidgetLabel* item = window->tabFiltersLstData->getSelectedItem();
    if (item == nullptr)
        return;
    const std::string name = item->getName();
    // The index operator would insert a missing name, but the rows are made from the table's own
    // keys, so this normally overwrites an existing entry.
    window->filters[name] = box->isChecked();
    // Only the caption is replaced, for example "Trade (off)" by "Trade (on)". The item name must
    // stay, or the next lookup would miss.
    window->tabFiltersLstData->setItemCaption(name, filterCaption(name, box->isChecked()));
}

} // namespace CVAClient
