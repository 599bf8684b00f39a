// Four small tabs of the options window: Channels (which server chat
// channels the player receives), Characters (a way to the launcher's
// characters page), Gameplay (seven switches) and Report (which report
// types get extended details and which details they share). Their check
// boxes only hold pending values.

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_options.h"

namespace CVAClient {
namespace {

// One check box to build. The member pointer names the GuiWindowOptions field that receives the
// new box, so a table row carries both the look of the box and the place where the window keeps
// it.
struct BoxRow {
    GuiWidgetCheckBox* GuiWindowOptions::*member;
    const char* name;
    const char* caption;
    const char* tooltip;
};

// The boxes stacked at x 2 from y, each 3 below the one before.
void stack(GuiWindowOptions& window, GuiWidget* parent, std::int32_t y, std::initializer_list<BoxRow> rows)
{
    // Rows are laid out in table order, so moving a row in a table moves its box on screen.
    for (const BoxRow& row : rows) {
        auto* box = window.create<GuiWidgetCheckBox>(row.name, parent);
        box->setText(row.caption);
        box->getTooltip()->setText(row.tooltip);
        box->setPosition(2, y);
        // This reads as window.*(row.member): the pointer to member picks the field of this window
        // that will point at the box.
        window.*row.member = box;
        // The bottom edge is read only after the box has its text and position, so the next box
        // follows the real one: a bottom at 14 puts the next box at 17.
        y = box->getBottom() + 3;
    }
}

} // namespace

// Makes the tab, then lets stack() create the five boxes and fill their fields. If makeTab() gives
// no tab, the method returns early and the fields keep what they held.
void GuiWindowOptions::buildTabChannels(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabChannels", "Channels", "Channels options.");
    if (tab == nullptr)
        return;
    using W = GuiWindowOptions;
    // The row list is a temporary that lives until this call ends, which is enough because stack()
    // uses it at once and keeps only the box pointers.
    stack(*this, tab, 2,
          {{&W::tabChannelsChkAuction, "tabChannelsChkAuction", "Show auction channel",
            "Show chat text from auction channel (/a and /auction)."},
           {&W::tabChannelsChkCast, "tabChannelsChkCast", "Show cast channel",
            "Show chat text from cast channel (psions, maneuvers and actions)."},
           {&W::tabChannelsChkConnection, "tabChannelsChkConnection", "Show connection channel",
            "Show chat text from connection channel (player connecting and disconnecting)."},
           {&W::tabChannelsChkHelp, "tabChannelsChkHelp", "Show help channel",
            "Show chat text from help channel (/h and /help)."},
           {&W::tabChannelsChkShout, "tabChannelsChkShout", "Show shout channel",
            "Show chat text from shout channel (/s and /shout)."}});
}

// Holds no options: a centred line of text and, below it, a button that leads to the launcher,
// where characters are edited.
void GuiWindowOptions::buildTabCharacters(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabCharacters", "Characters", "Character options.");
    if (tab == nullptr)
        return;
    // Kept in a member so that the tab's title button can still be reached after this method
    // returns.
    charactersTabButton = tab->getTitleButton();
    auto* info = create<GuiWidgetLabel>("tabCharactersLblInfo", tab);
    info->setText("To edit your characters, you can use the launcher!");
    // Only the y of 50 matters here. The x of 0 is a placeholder that the centring below replaces.
    info->setPosition(0, 50);
    info->setAlignmentHorizontal(AlignmentHorizontal::Center, 0);
    // The tab has its size from the control's layout: both are centred in it
    // now (the alignment setters only store).
    info->alignHorizontal();
    auto* launcher = create<GuiWidgetButton>("tabCharactersBtnLauncher", tab);
    launcher->setText("Open launcher");
    // The size has to be set before alignHorizontal(), because centring depends on the width: in a
    // tab 300 wide, a button of 100 belongs at x 100.
    launcher->setSize(100, 16);
    launcher->setPosition(0, info->getBottom() + 3);
    launcher->setAlignmentHorizontal(AlignmentHorizontal::Center, 0);
    launcher->alignHorizontal();
    // Only the function is handed over, not this window, so the handler has to find its window
    // from the button through of().
    launcher->setOnButtonClick(&GuiWindowOptions::onButtonOpenLauncher);
}

// Works like the Channels tab, with seven rows. No checked state is set here, so a new switch also
// needs its value loaded and stored by the code that handles the window's settings.
void GuiWindowOptions::buildTabGameplay(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabGameplay", "Gameplay", "Gameplay options.");
    if (tab == nullptr)
        return;
    using W = GuiWindowOptions;
    stack(*this, tab, 2,
          {{&W::tabGameplayChkChatFilter, "tabGameplayChkChatFilter", "Enable swear words chat filter",
            "When enabled, swear words will be replaced by random symbols in chat."},
           {&W::tabGameplayChkCriticalDamage, "tabGameplayChkCriticalDamage", "Show critical damage animation",
            "When enabled, you can see the flying numbers animation for critical damage."},
           {&W::tabGameplayChkDamageText, "tabGameplayChkDamageText", "Show damage in chat",
            "When enabled, it will show more detailed combat text in chat."},
           {&W::tabGameplayChkHelpTips, "tabGameplayChkHelpTips", "Show help tips in chat",
            "When enabled, the client will randomly show help tips over time in chat."},
           {&W::tabGameplayChkNormalDamage, "tabGameplayChkNormalDamage", "Show normal damage animation",
            "When enabled, you can see the flying numbers animation for normal damage."},
           {&W::tabGameplayChkQuickTarget, "tabGameplayChkQuickTarget", "Enable quick target",
            "When enabled, you can target anything with right click."},
           {&W::tabGameplayChkShipDetection, "tabGameplayChkShipDetection", "Enable ship detection",
            "When enabled, you will see ship detection arrows surrounding your ship."}});
}

// Places two groups side by side: the left one picks the report types that carry extended details,
// the right one picks the details they share. The left group must be made first, since the right
// one takes its x and width from it.
void GuiWindowOptions::buildTabReport(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabReport", "Report", "Report options.");
    if (tab == nullptr)
        return;
    using W = GuiWindowOptions;
    GuiWidgetGroupBox* extended = makeGroup(tab, "tabReportFldExtended", "Extended report",
                                        "Extended report categories.", 2, 6, 200, 105);
    // One tooltip serves all nine report types. It points to a string literal, so the rows can
    // share it without any copy.
    const char* E = "When enabled, this type will add extended system details to the report ticket.";
    // Boxes in a group start at y 7, against 2 directly in a tab. Both groups sit at y 6 and use
    // the same start, so their rows line up.
    stack(*this, extended, 7,
          {{&W::tabReportChkExtendedBug, "tabReportChkExtendedBug", "Bug", E},
           {&W::tabReportChkExtendedCheat, "tabReportChkExtendedCheat", "Cheat", E},
           {&W::tabReportChkExtendedFeature, "tabReportChkExtendedFeature", "Feature", E},
           {&W::tabReportChkExtendedImprovement, "tabReportChkExtendedImprovement", "Improvement", E},
           {&W::tabReportChkExtendedMultilog, "tabReportChkExtendedMultilog", "Multilog", E},
           {&W::tabReportChkExtendedRules, "tabReportChkExtendedRules", "Rules", E},
           {&W::tabReportChkExtendedScam, "tabReportChkExtendedScam", "Scam", E},
           {&W::tabReportChkExtendedSpam, "tabReportChkExtendedSpam", "Spam", E},
           {&W::tabReportChkExtendedTask, "tabReportChkExtendedTask", "Task", E}});
    // Takes the rest of the tab's width with a gap of 3 on the left and 2 on the right. With the
    // left group ending at 202 and a tab 420 wide, x is 205 and the width 420 - 202 - 5 = 213,
    // which ends at 418. The tab must be wider than 207 for a positive width.
    GuiWidgetGroupBox* share =
        makeGroup(tab, "tabReportFldShare", "Share details", "Share details categories.",
              extended->getRight() + 3, 6, tab->getWidth() - extended->getRight() - 5, 116);
    // Ten boxes stand here against nine on the left, and the group is 116 high against 105. A
    // further row needs more height in the makeGroup() call too.
    stack(*this, share, 7,
          {{&W::tabReportChkShareCPU, "tabReportChkShareCPU", "CPU",
            "When enabled, all extended reports will add XXX details to the report ticket."},
           {&W::tabReportChkShareClientConfiguration, "tabReportChkShareClientConfiguration", "Client configuration",
            "When enabled, all extended reports will add client configuration details to the report ticket. "
            "Character passwords don't get included to the report ticket."},
           {&W::tabReportChkShareClientDependencies, "tabReportChkShareClientDependencies", "Client dependencies",
            "When enabled, all extended reports will add client dependency details to the report ticket."},
           {&W::tabReportChkShareClientEnvironment, "tabReportChkShareClientEnvironment", "Client environment",
            "When enabled, all extended reports will add client environment details to the report ticket."},
           {&W::tabReportChkShareClientVersion, "tabReportChkShareClientVersion", "Client version",
            "When enabled, all extended reports will add client version details to the report ticket."},
           {&W::tabReportChkShareDrives, "tabReportChkShareDrives", "Drives",
            "When enabled, all extended reports will add drive details to the report ticket."},
           {&W::tabReportChkShareMemory, "tabReportChkShareMemory", "Memory",
            "When enabled, all extended reports will add memory (RAM) details to the report ticket."},
           {&W::tabReportChkShareOS, "tabReportChkShareOS", "Operating system",
            "When enabled, all extended reports will add operating system details to the report ticket."},
           {&W::tabReportChkShareSound, "tabReportChkShareSound", "Sound",
            "When enabled, all extended reports will add sound hardware details to the report ticket."},
           {&W::tabReportChkShareVideo, "tabReportChkShareVideo", "Video",
            "When enabled, all extended reports will add video hardware details to the report ticket."}});
}

// Shows the launcher and turns it to its characters page. This window is left open and its pending
// values are not touched.
void GuiWindowOptions::onButtonOpenLauncher(GuiWidgetButton* button, GuiEvent&)
{
    // The owning window is looked up only as a check: a button without one makes the click do
    // nothing.
    if (of(button) == nullptr)
        return;
    GuiWindowLauncher* launcher = Gui::Launcher;
    if (launcher == nullptr)
        return;
    // Shown before the page is looked up, so the launcher still opens, on whichever page it has,
    // when the tab control can't be found.
    launcher->show();
    // The cast gives null both when no widget is found and when the found one is not a tab
    // control, so this single test covers both. The name selected next belongs to the launcher's
    // tab control, not to the tab of the same name in this window.
    if (auto* tabs = dynamic_cast<GuiWidgetTabControl*>(Gui::findWidget(launcher, "tabs")))
        tabs->selectByName("tabCharacters");
}

} // namespace CVAClient
