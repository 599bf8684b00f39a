// The Client tab of the options window: crash dumps, client debugging, the
// error address, the older interface's click method, skipping the
// launcher, modding, and the configuration's backups and write simulation.
// Nothing acts before Apply but the two buttons that open the data
// folder's "Mods" and "Configuration" folders in the file manager.

#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"
#include "trellum/directory.h"

namespace CVAClient {

// Builds four groups from the top of the tab downwards and gives their check boxes and text boxes
// no handlers, so here they are only created, not acted on. Two local helpers make these controls,
// and each one is placed from the bottom of the one before, which fixes the order of creation. The
// two buttons lead through static handlers to openDataFolder, which joins the data directory with
// a fixed folder name and opens the result. A missing tab ends the build before any control is
// made.
void GuiWindowOptions::buildTabClient(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabClient", "Client", "Client options.");
    if (tab == nullptr)
        return;
    // The groups start at 2, so taking off 4 leaves the same margin of 2 on the right.
    const std::int32_t groupWidth = tab->getWidth() - 4;
    // Makes a check box at the left margin; callers pass 6 as y for the first control in a group,
    // and the bottom of the control above plus 3 for the others.
    const auto check = [this](GuiWidget* group, const std::string& name, const std::string& text,
                              const std::string& tooltip, std::int32_t y) {
        auto* box = create<GuiWidgetCheckBox>(name, group);
        box->setText(text);
        box->getTooltip()->setText(tooltip);
        box->setPosition(2, y);
        return box;
    };
    // A caption right-aligned in its text width, with its box beside it.
    const auto field = [this](GuiWidget* group, const std::string& label, const std::string& box,
                              const std::string& text, const std::string& tooltip, std::int32_t textWidth,
                              std::int32_t y) {
        auto* caption = create<GuiWidgetLabel>(label, group);
        caption->setTextMinWidth(textWidth);
        caption->setTextDirection(1);
        caption->setText(text);
        caption->getTooltip()->setText(tooltip);
        caption->setPosition(2, y + 3);
        auto* made = create<GuiWidgetTextBox>(box, group);
        made->getTooltip()->setText(tooltip);
        made->setPosition(caption->getRight() + 4, y);
        // The caption takes 2 plus textWidth and the gap 4, so the box ends 2 before the group's
        // edge: with a textWidth of 63 it starts at 69 and is as wide as the group less 71.
        made->setWidth(group->getWidth() - textWidth - 8);
        return made;
    };

    // Group heights are fixed numbers, not worked out from the contents, so a control added here
    // needs a larger height. The groups below follow by themselves, since each starts 7 under the
    // bottom of the one before.
    GuiWidgetGroupBox* general =
        makeGroup(tab, "tabClientFldGeneral", "General", "General client options.", 2, 6, groupWidth, 66);
    tabClientChkCrashDump = check(general, "tabClientChkCrashDump", "Save crash dump files",
                                  "When enabled, all crashes will be written into files, which can then be uploaded "
                                  "using the launcher. This will allow the developers to figure out why your crash "
                                  "happened.",
                                  6);
    tabClientChkCrashDumpFull =
        check(general, "tabClientChkCrashDumpFull", "Make full crash dumps",
              "When enabled, the client will make full memory dumps on a crash, which results in very big dump "
              "files. Normally you should have that turned off, except a developer tells you to turn that on.",
              tabClientChkCrashDump->getBottom() + 3);
    tabClientChkDebug = check(general, "tabClientChkDebug", "Client debug",
                              "When enabled, the client may do some debugging stuff, like showing weird messages in "
                              "chat. This might slow down your client, so better dont use it.",
                              tabClientChkCrashDumpFull->getBottom() + 3);
    tabClientInpErrorURL = field(general, "tabClientLblErrorURL", "tabClientInpErrorURL", "Error URL:",
                                 "The error URL, that the client is opening, when something went wrong. Normally you "
                                 "dont have to change it, unless you have been told to change it.",
                                 63, tabClientChkDebug->getBottom() + 3);
    tabClientChkGuiOnButtonRelease =
        check(general, "tabClientChkGuiOnButtonRelease", "GUI button click method",
              "When turned on, the button clicks on the old GUI will trigger after the mouse button is released. We "
              "recomment to keep that turned on, to avoid weird button click behavior.",
              tabClientInpErrorURL->getBottom() + 3);

    GuiWidgetGroupBox* launcher = makeGroup(tab, "tabClientFldLauncher", "Launcher",
                                            "Launcher specific client options.", 2, general->getBottom() + 7,
                                            groupWidth, 16);
    tabClientChkSkipLauncher_ =
        check(launcher, "tabClientChkSkipLauncher_", "Skip launcher on start",
              "When turned on, the client will bypass the launcher, means it will directly connect with the last used "
              "character. When using this, make sure the character has a valid password.",
              6);

    GuiWidgetGroupBox* modding = makeGroup(tab, "tabClientFldModding", "Modding", "Modding specific client options.", 2,
                                           launcher->getBottom() + 7, groupWidth, 35);
    tabClientChkModding_ =
        check(modding, "tabClientChkModding_", "Modding support",
              "When turned on, you can use the modding folder to customize game files (audio, font, graphics and "
              "shaders). Changing this option requires a client restart.",
              6);
    makeGroupButton(modding, "tabClientBtnOpenModdingFolder", "Open modding folder",
           "This will open the modding folder in your default operating system file explorer.",
           tabClientChkModding_->getBottom() + 3, &GuiWindowOptions::onClientOpenModdingFolder);

    GuiWidgetGroupBox* configuration =
        makeGroup(tab, "tabClientFldConfiguration", "Configuration", "Configuration specific client options.", 2,
                  modding->getBottom() + 7, groupWidth, 63);
    tabClientChkBackupEnabled =
        check(configuration, "tabClientChkBackupEnabled", "Enable backup system",
              "When enabled, the client will do a backup on every write to the configuration.", 6);
    // Despite the Btn in its name this is a text box, made by the same helper as the error
    // address.
    tabClientBtnBackupLifetime =
        field(configuration, "tabClientLblBackupLifetime", "tabClientBtnBackupLifetime", "Backup lifetime:",
              "The time in seconds, how long a single backup file will last. Setting that value to 0 will never "
              "delete any backup file.",
              110, tabClientChkBackupEnabled->getBottom() + 3);
    // Shares its digits pattern with the bookmark coordinates, so a change to the pattern reaches
    // those boxes too.
    tabClientBtnBackupLifetime->setRegexPrecompiled(OptionsSteps::digitsPattern(), 0);
    tabClientChkSimulateWrite_ =
        check(configuration, "tabClientChkSimulateWrite_", "Simulate configuration writing",
              "Normally used for debugging purposes. When turned on the client will read its configuration but never "
              "write to it.",
              tabClientBtnBackupLifetime->getBottom() + 3);
    makeGroupButton(configuration, "tabClientBtnOpenConfigurationFolder", "Open configuration folder",
           "This will open the configuration folder in your default operating system file explorer.",
           tabClientChkSimulateWrite_->getBottom() + 3, &GuiWindowOptions::onClientOpenConfigurationFolder);
}

// Shared by both folder buttons; name is a folder directly below the data directory, given without
// slashes around it.
void GuiWindowOptions::openDataFolder(const std::string& name)
{
    std::string folder = getDataWorkingDirectory();
    // Drops one trailing slash so that the join yields a single one: "/data/" becomes "/data" and
    // then "/data/Mods". The size test also keeps back() from being called on an empty string, and
    // leaves a lone "/" whole.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string path = folder + "/" + name;
    // The folder is not created here: if it is missing, the user gets a message and the file
    // manager is not started.
    if (!Trellum::directoryExists(path)) {
        GuiWindowDialog::showMessage("Folder does not exist!", "Error", DialogType::Error, DialogButtons::Default, this,
                                     0.0f);
        return;
    }
    // The file manager's answer is its own business.
    const auto& open = GuiCallbacks::services().shellOpen;
    // A shellOpen set in the callbacks takes precedence; the plain function is the fallback when
    // none is set. Both get the same path.
    if (open)
        open(path);
    else
        shellOpen(path);
}

// With no window behind the button the click does nothing. The name has to match the folder on
// disk, including its case where the file system tells cases apart.
void GuiWindowOptions::onClientOpenModdingFolder(GuiWidgetButton* button, GuiEvent&)
{
    if (GuiWindowOptions* window = of(button))
        window->openDataFolder("Mods");
}

// Differs from the modding button only in the folder. Existence is checked at each click, so a
// folder created while the options are open is found.
void GuiWindowOptions::onClientOpenConfigurationFolder(GuiWidgetButton* button, GuiEvent&)
{
    if (GuiWindowOptions* window = of(button))
        window->openDataFolder("Configuration");
}

} // namespace CVAClient
