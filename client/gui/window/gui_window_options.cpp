/*
 * Copies the stored settings into widgets and pending containers, and writes them back when the
 * player applies them. Showing the window or pressing Reset runs getOptions; Apply runs
 * applyOptions, which refuses until a load has finished. Tables pair widget members with settings,
 * so that most tabs load and store by walking the same rows. Bookmarks, filters, ignores, keys and
 * log types wait in members of the window until the apply. The functions in OptionsSteps parse,
 * check and compare values, or write lists to the configuration, without needing a window object.
 */
#include "client/gui/window/gui_window_options.h"

#include "client/audio/audio.h"
#include "client/config/audio_switches.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/configuration_property_color.h"
#include "client/config/configurator.h"
#include "client/config/key_bindings.h"
#include "client/config/property_registry.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_text_pattern.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/runtime/discord.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace CVAClient {
namespace {

namespace S = Settings;

const sf::Color savedColour(0, 255, 0, 255);
const sf::Color failedColour(255, 0, 0, 255);

// A check box's pending value from its setting, without its callback; and
// back. Both leave things alone while the box is not built.
void getCheck(GuiWidgetCheckBox* box, const ConfigurationPropertyBool& setting)
{
    if (box != nullptr)
        box->setChecked(setting.get());
}

void applyCheck(GuiWidgetCheckBox* box, ConfigurationPropertyBool& setting)
{
    if (box != nullptr)
        setting.set(box->isChecked());
}

// The GUI tab's colour pickers and the theme colours they show.
void getPicker(GuiWidgetPicker* picker, const ConfigurationPropertyColor& setting)
{
    // The cast gives null both for a picker that is not built and for one that is not a colour
    // picker, so either is skipped without a test of its own.
    if (auto* colour = dynamic_cast<GuiWidgetPickerColor*>(picker))
        colour->setColor(setting.get());
}

void applyPicker(GuiWidgetPicker* picker, ConfigurationPropertyColor& setting)
{
    // Skips the same pickers as getPicker, so a colour that could not be shown is not overwritten
    // either.
    if (auto* colour = dynamic_cast<GuiWidgetPickerColor*>(picker))
        setting.set(colour->getColor());
}

// The picker is a pointer to a member, not to a widget. The table therefore needs no window to
// exist and can be used with whichever window is being loaded or applied.
struct PickerRow {
    GuiWidgetPicker* GuiWindowOptions::*picker;
    ConfigurationPropertyColor* setting;
};

const std::array<PickerRow, 8>& pickerRows()
{
    // Made on the first call and shared afterwards. The rows hold addresses only, so they stay
    // right when colours change or widgets are built later.
    static const std::array<PickerRow, 8> rows = {{
        {&GuiWindowOptions::tabGuiPckActive, &S::gui::colorActive},
        {&GuiWindowOptions::tabGuiPckBackground, &S::gui::colorBackground},
        {&GuiWindowOptions::tabGuiPckDefault, &S::gui::colorDefault},
        {&GuiWindowOptions::tabGuiPckDisabled, &S::gui::colorDisabled},
        {&GuiWindowOptions::tabGuiPckForeground, &S::gui::colorForeground},
        {&GuiWindowOptions::tabGuiPckHover, &S::gui::colorHover},
        {&GuiWindowOptions::tabGuiPckPressed, &S::gui::colorPressed},
        {&GuiWindowOptions::tabGuiPckSelected, &S::gui::colorSelected},
    }};
    return rows;
}

// A slider's value, set with notification so its live callback runs.
template <typename T>
void getSlider(GuiWidgetSlider* slider, const T& value)
{
    if (slider != nullptr)
        slider->getRanging()->setValue<T>(value, true);
}

// Gives nothing for a slider that is not built, and the apply then leaves the stored setting
// alone. T cannot be deduced, so the caller names it; the apply names the same type for a slider
// as the getSlider call that loads it.
template <typename T>
std::optional<T> sliderValue(GuiWidgetSlider* slider)
{
    if (slider == nullptr)
        return std::nullopt;
    return slider->getRanging()->getValue<T>();
}

// The logging settings of one type, in the fixed order of the apply.
struct LogTypeSettings {
    // Key of the type in the window's logTypes map. Loading and applying both take it from here,
    // which keeps the two in step.
    const char* name;
    // These are references, so a set through a row changes the setting itself although the array
    // is returned by value.
    ConfigurationPropertyBool& console;
    ConfigurationPropertyBool& file;
    ConfigurationPropertyString& level;
};

std::array<LogTypeSettings, 8> logTypeSettings()
{
    namespace L = S::logging;
    return {{{"Asset", L::assetConsole, L::assetFile, L::assetLevel},
             {"Client", L::clientConsole, L::clientFile, L::clientLevel},
             {"Configuration", L::configurationConsole, L::configurationFile, L::configurationLevel},
             {"Filter", L::filterConsole, L::filterFile, L::filterLevel},
             {"GUI", L::guiConsole, L::guiFile, L::guiLevel},
             {"Launcher", L::launcherConsole, L::launcherFile, L::launcherLevel},
             {"Message", L::messageConsole, L::messageFile, L::messageLevel},
             {"Network", L::networkConsole, L::networkFile, L::networkLevel}}};
}

// The boxes of a tab with their settings, in table order.
struct CheckRow {
    // A row in a table that both getRows and applyRows walk is all that a plain on/off option
    // needs to be loaded and stored. The video table is the exception, as it is used for loading
    // alone.
    GuiWidgetCheckBox* GuiWindowOptions::*box;
    ConfigurationPropertyBool* setting;
};

std::vector<CheckRow> audioRows()
{
    using W = GuiWindowOptions;
    return {{&W::tabAudioChkMusic, &S::audio::musicEnabled},
            {&W::tabAudioChkMusicBackground, &S::audio::musicInBackground},
            {&W::tabAudioChkSound, &S::audio::soundEnabled},
            {&W::tabAudioChkSoundBackground, &S::audio::soundInBackground},
            {&W::tabAudioChkSoundSpatial, &S::audio::soundSpatial}};
}

std::vector<CheckRow> clientRows()
{
    using W = GuiWindowOptions;
    // The backup lifetime and the error address are texts that may be refused, so getOptions and
    // applyClient handle them beside these rows.
    return {{&W::tabClientChkBackupEnabled, &S::client::configurationBackupEnabled},
            {&W::tabClientChkCrashDump, &S::client::crashDump},
            {&W::tabClientChkCrashDumpFull, &S::client::crashDumpFull},
            {&W::tabClientChkDebug, &S::client::debug},
            {&W::tabClientChkGuiOnButtonRelease, &S::client::guiOnButtonRelease},
            {&W::tabClientChkModding_, &S::client::modding},
            {&W::tabClientChkSimulateWrite_, &S::client::configurationSimulate},
            {&W::tabClientChkSkipLauncher_, &S::client::skipLauncher}};
}

std::vector<CheckRow> gameplayRows()
{
    using W = GuiWindowOptions;
    return {{&W::tabGameplayChkChatFilter, &S::gameplay::chatFilter},
            {&W::tabGameplayChkCriticalDamage, &S::gameplay::criticalDamage},
            {&W::tabGameplayChkDamageText, &S::gameplay::damageText},
            {&W::tabGameplayChkHelpTips, &S::gameplay::helpTips},
            {&W::tabGameplayChkNormalDamage, &S::gameplay::normalDamage},
            {&W::tabGameplayChkQuickTarget, &S::gameplay::quickTarget},
            {&W::tabGameplayChkShipDetection, &S::gameplay::shipDetection}};
}

std::vector<CheckRow> integrationRows()
{
    using W = GuiWindowOptions;
    namespace I = S::integration;
    return {{&W::tabIntegrationChkDiscordActivityCharacter, &I::discordActivityCharacter},
            {&W::tabIntegrationChkDiscordActivityClan, &I::discordActivityClan},
            {&W::tabIntegrationChkDiscordActivityDetails, &I::discordActivityDetails},
            {&W::tabIntegrationChkDiscordActivityEnabled, &I::discordActivityEnabled},
            {&W::tabIntegrationChkDiscordActivityGroup, &I::discordActivityGroup},
            {&W::tabIntegrationChkDiscordActivityLocation, &I::discordActivityLocation},
            {&W::tabIntegrationChkDiscordActivityServer, &I::discordActivityServer},
            {&W::tabIntegrationChkDiscordActivityState, &I::discordActivityState},
            {&W::tabIntegrationChkDiscordActivityTimer, &I::discordActivityTimer},
            {&W::tabIntegrationChkDiscordEnabled, &I::discordEnabled}};
}

std::vector<CheckRow> reportRows()
{
    using W = GuiWindowOptions;
    namespace R = S::report;
    return {{&W::tabReportChkExtendedBug, &R::extendedBug},
            {&W::tabReportChkExtendedCheat, &R::extendedCheat},
            {&W::tabReportChkExtendedFeature, &R::extendedFeature},
            {&W::tabReportChkExtendedImprovement, &R::extendedImprovement},
            {&W::tabReportChkExtendedMultilog, &R::extendedMultilog},
            {&W::tabReportChkExtendedRules, &R::extendedRules},
            {&W::tabReportChkExtendedScam, &R::extendedScam},
            {&W::tabReportChkExtendedSpam, &R::extendedSpam},
            {&W::tabReportChkExtendedTask, &R::extendedTask},
            {&W::tabReportChkShareCPU, &R::shareCPU},
            {&W::tabReportChkShareClientConfiguration, &R::shareClientConfiguration},
            {&W::tabReportChkShareClientDependencies, &R::shareClientDependencies},
            {&W::tabReportChkShareClientEnvironment, &R::shareClientEnvironment},
            {&W::tabReportChkShareClientVersion, &R::shareClientVersion},
            {&W::tabReportChkShareDrives, &R::shareDrives},
            {&W::tabReportChkShareMemory, &R::shareMemory},
            {&W::tabReportChkShareOS, &R::shareOS},
            {&W::tabReportChkShareSound, &R::shareSound},
            {&W::tabReportChkShareVideo, &R::shareVideo}};
}

// The video switches in the order get sets them.
std::vector<CheckRow> videoRows()
{
    using W = GuiWindowOptions;
    namespace V = S::video;
    // A row added here is loaded but not stored: applyVideo writes these settings one by one,
    // because some of them raise the video change and others are copied into a render switch.
    return {{&W::tabVideoChkShaders, &V::shaders},
            {&W::tabVideoChkFXAA, &V::fxaa},
            {&W::tabVideoChkSmoothing, &V::smoothTextures},
            {&W::tabVideoChkVignette, &V::vignette},
            {&W::tabVideoChkVerticalSynchronization, &V::verticalSynchronization},
            {&W::tabVideoChkExhaustIsDriveColor, &V::exhaustIsDriveColor},
            {&W::tabVideoChkShowShipWeaponDelay, &V::showShipWeaponDelay}};
}

void getRows(GuiWindowOptions& window, const std::vector<CheckRow>& rows)
{
    // The dot binds tighter than the member access after it, so row.box is read first and then
    // picks the box out of this window. A tab that is not built yields null, which getCheck passes
    // over.
    for (const CheckRow& row : rows)
        getCheck(window.*row.box, *row.setting);
}

void applyRows(GuiWindowOptions& window, const std::vector<CheckRow>& rows)
{
    for (const CheckRow& row : rows)
        applyCheck(window.*row.box, *row.setting);
}

// The channel boxes with their commands, in the order of the apply.
struct ChannelRow {
    GuiWidgetCheckBox* GuiWindowOptions::*box;
    ConfigurationPropertyBool* setting;
    // A format with exactly one %s, filled with ON or OFF by applyOptions.
    const char* command;
};

std::vector<ChannelRow> channelRows()
{
    using W = GuiWindowOptions;
    namespace C = S::channels;
    return {{&W::tabChannelsChkAuction, &C::auction, "/CHAN AUCTION %s"},
            {&W::tabChannelsChkCast, &C::cast, "/CHAN CAST %s"},
            {&W::tabChannelsChkConnection, &C::connection, "/CHAN CONNECT %s"},
            {&W::tabChannelsChkHelp, &C::help, "/CHAN HELP %s"},
            {&W::tabChannelsChkShout, &C::shout, "/CHAN SHOUT %s"}};
}

// The volume a kind plays at: the setting clamped to 0..100 while the kind
// is on and above 0, else 0.
float effectiveVolume(bool enabled, float volume)
{
    // With the kind enabled, 70 stays 70 and 150 becomes 100; with it disabled, 70 gives 0. A
    // volume that is not a number fails the comparison with 0 and gives 0 too, so it does not
    // reach the clamp.
    return enabled && volume > 0.0f ? std::clamp(volume, 0.0f, 100.0f) : 0.0f;
}

} // namespace

GuiWindowOptions::GuiWindowOptions(const std::string& name) : GuiWindow(name)
{
    // of() recognises the window by this tag; without it the button handlers would find no window
    // and do nothing.
    type_ = GuiType::WindowOptions;
    setCloseButtonVisible(true);
    // Room for the full list from the start. The clear() in getOptions keeps this capacity, so
    // refilling up to the limit does not reallocate.
    ignores.reserve(ignoreLimit);
}

GuiWindowOptions::~GuiWindowOptions()
{
    bookmarks.clear();
    filters.clear();
    ignores.clear();
    keys.clear();
    logTypes.clear();
    onVideoChange = nullptr;
}

// The static button handlers get to their window through this. A null widget, a widget without a
// window and one in another kind of window all give null, which the handlers treat as nothing to
// do.
GuiWindowOptions* GuiWindowOptions::of(GuiWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    GuiWidget* window = widget->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowOptions)
        return nullptr;
    return dynamic_cast<GuiWindowOptions*>(window);
}

// --- Build -----------------------------------------------------------------------------------

GuiWidgetTabItem* GuiWindowOptions::makeTab(GuiWidgetTabControl* tabs, const std::string& name,
                                            const std::string& title, const std::string& tooltip)
{
    // Null in gives null out, and so does a tab that cannot be found by name after its creation,
    // so the result has to be tested before use.
    if (tabs == nullptr)
        return nullptr;
    tabs->createTab(name, title);
    GuiWidgetTabItem* tab = tabs->getTabByName(name);
    if (tab == nullptr)
        return nullptr;
    // The title button is looked up by its widget name. A tab without one is still returned, but
    // with its title width and tooltip untouched.
    if (auto* titleButton = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(tab, "btnTitle"))) {
        titleButton->setWidth(tabTitleWidth);
        titleButton->getTooltip()->setText(tooltip);
    }
    // Comes after the width change, so that the tabs are laid out with the new title width.
    tabs->layoutTabs();
    return tab;
}

GuiWidgetGroupBox* GuiWindowOptions::makeGroup(GuiWidget* parent, const std::string& name, const std::string& caption,
                                               const std::string& tooltip, std::int32_t x, std::int32_t y,
                                               std::int32_t width, std::int32_t height)
{
    auto* made = create<GuiWidgetGroupBox>(name, parent);
    made->setText(caption);
    made->getTooltip()->setText(tooltip);
    made->setPosition(x, y);
    made->setSize(width, height);
    return made;
}

GuiWidgetButton* GuiWindowOptions::makeGroupButton(GuiWidget* group, const std::string& name, const std::string& text,
                                                   const std::string& tooltip, std::int32_t y,
                                                   void (*handler)(GuiWidgetButton*, GuiEvent&))
{
    auto* made = create<GuiWidgetButton>(name, group);
    made->setText(text);
    made->getTooltip()->setText(tooltip);
    made->setPosition(2, y);
    // Two pixels stay free on each side: a group 200 wide gets a button 196 wide. The group needs
    // its final size before this call, as the button does not follow a later change here.
    made->setSize(group->getWidth() - 4, 16);
    made->setOnButtonClick(handler);
    return made;
}

// Rebuilds the list with the "(new)" entry as row 0 and selects it before the real rows are added,
// so the row chosen before a refill is not carried over. The scroll bar is optional and is
// attached once the rows are in.
void GuiWindowOptions::fillEditableList(GuiWidgetListBox* list, GuiWidgetScrollBar* bar,
                                        const std::vector<GuiWidgetListBox::Item>& rows)
{
    list->keepItems({});
    list->addItem("_new_", "(new)");
    list->selectByIndex(0);
    list->addItems(rows);
    if (bar != nullptr)
        bar->attach(list);
}

void GuiWindowOptions::build()
{
    if (built_)
        return;
    // Set before the work starts, so that a second call returns at once, even one made while the
    // tabs are being built.
    built_ = true;
    updatePosition();
    resize(484, 303, true);
    setTitle("Options");
    activateOnShow_ = true;
    // Read after the resize, since the layout below is derived from them. For 484 x 303 the tab
    // control gets 480 x 263 and ends at y 265, three pixels above the buttons at y 303 - 35 =
    // 268.
    const std::int32_t W = width_;
    const std::int32_t H = height_;

    tabs_ = create<GuiWidgetTabControl>("tabs");
    tabs_->setAlignment(GuiWidgetTabControl::Alignment::Left);
    tabs_->setPosition(2, 2);
    tabs_->setSize(W - 4, H - 40);

    buildTabAudio(tabs_);
    buildTabBookmarks(tabs_);
    buildTabChannels(tabs_);
    buildTabCharacters(tabs_);
    buildTabClient(tabs_);
    buildTabFilters(tabs_);
    buildTabGameplay(tabs_);
    buildTabGui(tabs_);
    buildTabIgnores(tabs_);
    buildTabIntegration(tabs_);
    buildTabKeys(tabs_);
    buildTabLogging(tabs_);
    buildTabReport(tabs_);
    buildTabVideo(tabs_);

    // The widget name is made from the caption, for example "btnReset", so changing a caption also
    // changes the name under which the button can be found.
    const auto button = [this, H](const std::string& caption, const std::string& tooltip, std::int32_t x,
                                  void (*handler)(GuiWidgetButton*, GuiEvent&)) {
        auto* made = create<GuiWidgetButton>("btn" + caption);
        made->setText(caption);
        made->getTooltip()->setText(tooltip);
        made->setPosition(x, H - 35);
        made->setSize(100, 16);
        made->setOnButtonClick(handler);
        return made;
    };
    // With W = 484 the three buttons, each 100 wide, start at 242 - 153 = 89, 242 - 50 = 192 and
    // 242 + 53 = 295. That centres the row and leaves 3 pixels between neighbours.
    btnReset = button("Reset", "Reset options back to current configuration.", W / 2 - 100 - 53,
                      &GuiWindowOptions::onButtonReset);
    btnApply = button("Apply", "Apply options to current configuration.", W / 2 - 100 / 2,
                      &GuiWindowOptions::onButtonApply);
    btnClose = button("Close", "Close window without applying options to current configuration.", W / 2 + 53,
                      &GuiWindowOptions::onButtonClose);

    tabs_->selectByIndex(0);
}

// --- Showing ---------------------------------------------------------------------------------

void GuiWindowOptions::show()
{
    // Loading on each call means that edits left from an earlier opening without Apply are
    // replaced by the stored settings. It also sets loaded, which Apply asks for.
    getOptions();
    // The pointer may be null. The button is enabled only while neither the launcher nor the
    // startup route is running, and this is decided anew at each show.
    if (charactersTabButton != nullptr)
        charactersTabButton->setEnabled(!Launcher::isRunning() && !isStartupRouteRunning(), false);
    updatePosition();
    GuiWindow::show();
}

// Goes through show(), so the settings are loaded on this path as well.
void GuiWindowOptions::showModal() { show(); }

// --- Buttons ---------------------------------------------------------------------------------

void GuiWindowOptions::onButtonReset(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr)
        return;
    // Reloads everything, not just the visible tab. Audio volumes and window shading are also set
    // again from the stored settings, as getOptions does both.
    window->getOptions();
    button->setFocus(false);
}

void GuiWindowOptions::onButtonApply(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr)
        return;
    // False has three causes: nothing was loaded yet, the save failed, or a client value was
    // refused. In the last case the other settings have been stored and saved although this
    // message appears.
    if (!window->applyOptions())
        GuiWindowDialog::showMessage("Failed to apply options to configuration!", "Error", DialogType::Error,
                                     DialogButtons::Submit, nullptr, 0.0f);
    button->setFocus(false);
}

void GuiWindowOptions::onButtonClose(GuiWidgetButton* button, GuiEvent&)
{
    GuiWindowOptions* window = of(button);
    if (window == nullptr)
        return;
    // Hiding neither stores nor resets: the edits stay in the widgets until the next show() loads
    // over them.
    window->hide();
    button->setFocus(false);
}

// --- Video change ------------------------------------------------------------------------------

void GuiWindowOptions::notifyVideoChange()
{
    // Through a copy: the callback may replace the one being run.
    const VideoChangeCallback callback = onVideoChange;
    if (callback) {
        callback(this);
        return;
    }
    // When applyVideo gets here, the antialiasing, mode, resolution and synchronization settings
    // are already stored; the warning does not take them back.
    GuiWindowDialog::showMessage("Video change callback not assigned!", "Warning", DialogType::Warning,
                                 DialogButtons::Default, this, 0.0f);
}

void GuiWindowOptions::setOnVideoChange(VideoChangeCallback callback)
{
    // Without an options window the callback is dropped, so it has to be installed after
    // Gui::Options is set.
    if (Gui::Options != nullptr)
        Gui::Options->onVideoChange = std::move(callback);
}

GuiWindowOptions::VideoChangeCallback GuiWindowOptions::getOnVideoChange()
{
    // The caller gets its own copy, and an empty function when there is no window, so it has to
    // test the result before calling it.
    return Gui::Options != nullptr ? Gui::Options->onVideoChange : VideoChangeCallback();
}

// --- Get -------------------------------------------------------------------------------------

void GuiWindowOptions::applyAudioVolumes()
{
    // Without audio there is nothing to set; the settings keep their values, and a later call can
    // still use them.
    if (!Audio::isInitialised())
        return;
    Audio::setSoundVolume(effectiveVolume(S::audio::soundEnabled.get(), S::audio::soundVolume.get()));
    Audio::setMusicVolume(effectiveVolume(S::audio::musicEnabled.get(), S::audio::musicVolume.get()));
}

void GuiWindowOptions::getOptions()
{
    // Audio. The volumes are clamped to the sliders' range on the way: a
    // volume read from a hand-edited file (1e10, nan) converted straight to
    // an integer was undefined and put any number on the slider.
    getRows(*this, audioRows());
    // The fraction is cut off: a stored 70.9 puts 70 on the slider, and the next apply stores
    // 70.0.
    getSlider<std::int32_t>(tabAudioSldMusic, OptionsSteps::sliderInteger(S::audio::musicVolume.get(), 0, 100));
    getSlider<std::int32_t>(tabAudioSldSound, OptionsSteps::sliderInteger(S::audio::soundVolume.get(), 0, 100));
    // Follows the sliders, whose callbacks have just run, so the volumes end on the stored
    // settings with the on/off switches taken into account.
    applyAudioVolumes();

    // Bookmarks.
    bookmarks = Configurator::bookmarks();
    fillTabBookmarks();

    // Channels.
    for (const ChannelRow& row : channelRows())
        getCheck(this->*row.box, *row.setting);

    // Client.
    getRows(*this, clientRows());
    // The button's text is the pending value itself. There is no separate number: applyClient
    // reads this text back and parses it.
    if (tabClientBtnBackupLifetime != nullptr)
        tabClientBtnBackupLifetime->setText(std::to_string(S::client::configurationBackupLifetime.get()));
    if (tabClientInpErrorURL != nullptr)
        tabClientInpErrorURL->setText(S::client::errorURL.get());

    // Filters.
    filters = Configurator::filterStates();
    fillTabFilters();

    // Gameplay.
    getRows(*this, gameplayRows());

    // GUI.
    getCheck(tabGuiChkFont, S::gui::font);
    getCheck(tabGuiChkReshade, S::gui::reshade);
    for (const PickerRow& row : pickerRows())
        getPicker(this->*row.picker, *row.setting);
    getSlider<std::int32_t>(tabGuiSldCursorBlinkRate, S::gui::cursorBlinkRate.get());
    getSlider<float>(tabGuiSldKeyboardDelay, S::gui::keyboardDelay.get());
    getSlider<std::uint32_t>(tabGuiSldReshadeAlpha_, S::gui::reshadeAlpha.get());
    // Comes after the shade switch, the colours and the alpha have been loaded into their widgets.
    Gui::reshadeAll();

    // Ignores.
    ignores.clear();
    // Empty entries are unused slots. Leaving them out closes gaps: a name in slot 0 and one in
    // slot 2 become entries 0 and 1, and the next apply writes them to those slots.
    for (const std::string& name : Configurator::ignoreList())
        if (!name.empty())
            ignores.push_back(name);
    fillTabIgnores();

    // Integration.
    getRows(*this, integrationRows());

    // Keys.
    keys = Configurator::actionKeys();
    fillTabKeys();

    // Logging.
    logTypes.clear();
    // The braces give level, file, console, the reverse of the order in LogTypeSettings. File and
    // console are both bool, so swapping them would compile without complaint.
    for (const LogTypeSettings& type : logTypeSettings())
        logTypes[type.name] = {Log::levelFromString(type.level.get()), type.file.get(), type.console.get()};
    fillTabLogging();

    // Report.
    getRows(*this, reportRows());

    // Video.
    getVideo();

    // Set at the very end, when widgets and pending containers hold the stored settings. Before
    // that an apply would write unfilled widgets over them.
    loaded = true;
}

void GuiWindowOptions::getVideo()
{
    if (tabVideoLstAntiAliasing != nullptr)
        tabVideoLstAntiAliasing->selectByName(OptionsSteps::antialiasingItem(S::video::antialiasing.get()));
    getDisplayMode();
    getRows(*this, videoRows());
}

void GuiWindowOptions::getDisplayMode()
{
    if (tabVideoLstMode != nullptr)
        tabVideoLstMode->selectByName(S::video::mode.get());
    if (tabVideoLstResolution != nullptr) {
        char current[32];
        // The row is chosen by the size of the running game screen, not by the stored resolution,
        // so the two can differ here. A size that is not in the list selects the first row
        // instead.
        std::snprintf(current, sizeof current, "%dx%d", GameScreen::screenWidth, GameScreen::screenHeight);
        if (tabVideoLstResolution->getItemByName(current) != nullptr)
            tabVideoLstResolution->selectByName(current);
        else
            tabVideoLstResolution->selectByIndex(0);
    }
}

// --- Apply -----------------------------------------------------------------------------------

bool GuiWindowOptions::applyOptions()
{
    // Without a load the pending maps are empty, and applying them would, for one, remove each
    // listed bookmark.
    if (!loaded)
        return false;

    // Audio.
    applyRows(*this, audioRows());
    // The audio code's switch is a copy of the setting, so it has to be taken after the rows have
    // been stored.
    spatialSound = S::audio::soundSpatial.get();
    if (const auto music = sliderValue<std::int32_t>(tabAudioSldMusic))
        S::audio::musicVolume.set(static_cast<float>(*music));
    if (const auto sound = sliderValue<std::int32_t>(tabAudioSldSound))
        S::audio::soundVolume.set(static_cast<float>(*sound));
    applyAudioVolumes();
    // The stopped music leaves the list, so that a new one can start.
    if (Audio::isInitialised() && Audio::getCurrentMusic() != nullptr) {
        Audio::stopMusic();
        Audio::removeStopped();
    }
    Audio::keepMusicPlaying();

    // Bookmarks.
    OptionsSteps::applyBookmarks(bookmarks);

    // Channels.
    const bool inGame = ::isInGame();
    for (const ChannelRow& row : channelRows()) {
        GuiWidgetCheckBox* box = this->*row.box;
        if (box == nullptr)
            continue;
        const bool checked = box->isChecked();
        // Compared before the setting is overwritten below, so a command goes out only for a box
        // that changed. With the auction channel stored as on and its box cleared, the game gets
        // "/CHAN AUCTION OFF". Outside the game just the setting changes.
        if (inGame && checked != row.setting->get())
            out_inputf(row.command, checked ? "ON" : "OFF");
        row.setting->set(checked);
    }

    // A value the client cannot take keeps the stored one: the player is
    // told which, and the apply is not reported as a success.
    const std::vector<std::string> kept = applyClient();

    // Filters.
    for (const auto& [name, enabled] : filters)
        if (!name.empty() && Configurator::hasFilter(name))
            Configurator::setFilterEnabled(name, enabled);

    // Gameplay.
    applyRows(*this, gameplayRows());

    // GUI.
    applyCheck(tabGuiChkFont, S::gui::font);
    applyCheck(tabGuiChkReshade, S::gui::reshade);
    for (const PickerRow& row : pickerRows())
        applyPicker(this->*row.picker, *row.setting);
    if (const auto rate = sliderValue<std::int32_t>(tabGuiSldCursorBlinkRate))
        S::gui::cursorBlinkRate.set(*rate);
    if (const auto delay = sliderValue<float>(tabGuiSldKeyboardDelay))
        S::gui::keyboardDelay.set(*delay);
    if (const auto alpha = sliderValue<std::uint32_t>(tabGuiSldReshadeAlpha_))
        S::gui::reshadeAlpha.set(*alpha);
    // Runs once the switch, the colours and the alpha are stored, so that the shading is renewed
    // with the new values.
    Gui::reshadeAll();

    // Ignores.
    OptionsSteps::writeIgnoreSlots(ignores);

    // Integration.
    applyRows(*this, integrationRows());
    // Reads the setting back after the rows above have stored it; placed before them it would pass
    // on the old choice.
    Discord::setEnabled(S::integration::discordEnabled.get());

    // Keys: ids outside the table are ignored.
    for (const auto& [id, code] : keys)
        if (id >= 0 && id < Configurator::noAction)
            Configurator::setActionKey(id, code);

    applyLogging();

    // Report.
    applyRows(*this, reportRows());

    applyVideo();

    // Has to follow all the steps that change settings, applyVideo and its callback included. A
    // setting changed after this line would miss this save.
    const bool saved = Configurator::save();
    if (saved) {
        // A crash from now on follows the crash switches as saved.
        prepareCrashHandler();
        // With a refused value the success line is left out, even though the file was written; the
        // lines in kept tell the player what was not taken.
        if (kept.empty())
            chatPrint("Configuration successfully saved!", savedColour);
    } else {
        chatPrint("Failed to save configuration!", failedColour);
    }
    for (const std::string& line : kept)
        chatPrint(line, failedColour);
    return saved && kept.empty();
}

// Stores what is valid and returns one line of text for each refused value, so an empty result
// means that all was taken. A refused value leaves its setting alone and puts the stored one back
// into the widget.
std::vector<std::string> GuiWindowOptions::applyClient()
{
    std::vector<std::string> kept;
    applyRows(*this, clientRows());
    if (tabClientBtnBackupLifetime != nullptr) {
        // A copy, because the button's text is replaced below before the message that quotes the
        // refused entry is put together.
        const std::string text = tabClientBtnBackupLifetime->getText();
        if (const auto lifetime = OptionsSteps::parseLifetime(text)) {
            S::client::configurationBackupLifetime.set(*lifetime);
        } else {
            Log::write("Options: backup lifetime '" + text + "' is no number of seconds; keeping the stored one.",
                       Log::ChannelSettings, Log::LevelWarning);
            tabClientBtnBackupLifetime->setText(std::to_string(S::client::configurationBackupLifetime.get()));
            kept.push_back("Backup lifetime '" + text + "' is no number of seconds (0 to 4294967295), kept " +
                           std::to_string(S::client::configurationBackupLifetime.get()) + "!");
        }
    }
    if (tabClientInpErrorURL != nullptr) {
        // The error popup's help button opens this address, and an address
        // the browser opener refuses ends the client with "Web launch
        // error!": an address that is no web address is not stored.
        const std::string address = tabClientInpErrorURL->getText();
        // An empty address passes this check, so the player can clear the field.
        if (OptionsSteps::isUsableErrorAddress(address)) {
            S::client::errorURL.set(address);
        } else {
            Log::write("Options: error address '" + address + "' is no web address; keeping the stored one.",
                       Log::ChannelSettings, Log::LevelWarning);
            tabClientInpErrorURL->setText(S::client::errorURL.get());
            kept.push_back("Error URL '" + address + "' is no web address, kept the stored one!");
        }
    }
    return kept;
}

void GuiWindowOptions::applyLogging()
{
    for (const LogTypeSettings& type : logTypeSettings()) {
        // The index operator creates a missing entry with default values, which would then be
        // stored. That does not happen after a load, since getOptions fills an entry for each name
        // in this same table and applyOptions has checked loaded.
        const LogTypeOptions& options = logTypes[type.name];
        type.console.set(options.console);
        type.file.set(options.file);
        type.level.set(Log::levelToString(options.level));
    }
    applyCheck(tabLoggingChkFileLogging, S::logging::fileLogging);
}

void GuiWindowOptions::applyVideo()
{
    // Gathers whether antialiasing, mode, resolution or synchronization differs from the stored
    // value. Several changes still lead to one callback, and an apply that alters none of them
    // leads to none.
    bool due = false;
    if (tabVideoLstAntiAliasing != nullptr) {
        GuiWidgetLabel* item = tabVideoLstAntiAliasing->getSelectedItem();
        const std::uint32_t samples = OptionsSteps::antialiasingSamples(item != nullptr ? item->getName() : "");
        // Compared before the set; the other way round the two would be equal and the change would
        // go unnoticed.
        due = samples != S::video::antialiasing.get();
        S::video::antialiasing.set(samples);
    }
    const std::string modeBefore = S::video::mode.get();
    std::string mode = modeBefore;
    if (tabVideoLstMode != nullptr) {
        if (GuiWidgetLabel* item = tabVideoLstMode->getSelectedItem()) {
            mode = item->getName();
            // The earlier result is kept by the "or", so an unchanged mode does not cancel a
            // change found above. The comparison again has to come before the set.
            due = due || mode != S::video::mode.get();
            S::video::mode.set(mode);
        }
    }
    if (tabVideoLstResolution != nullptr) {
        // Selects the row of the desktop's size, for example "1920x1080", in place of the player's
        // choice. The block below then reads the selection back and stores it, so this has to run
        // before it.
        if (mode == "Borderless") {
            const sf::VideoMode desktop = windowBackend().desktopMode();
            char name[32];
            std::snprintf(name, sizeof name, "%ux%u", desktop.width, desktop.height);
            tabVideoLstResolution->selectByName(name);
        }
    }
    // The resolution before this apply is what a full-screen mode that is
    // not kept returns to.
    Configurator::setWindowedResolution(S::video::resolutionWidth.get(), S::video::resolutionHeight.get());
    if (tabVideoLstResolution != nullptr) {
        GuiWidgetLabel* item = tabVideoLstResolution->getSelectedItem();
        // The "_current_" row carries no size. Choosing it leaves the stored width and height as
        // they are and does not raise the change.
        if (item != nullptr && item->getName() != "_current_") {
            if (const auto size = OptionsSteps::splitResolution(item->getName())) {
                // Both sides are compared before either is stored, so a change in height alone is
                // noticed too.
                due = due || size->first != S::video::resolutionWidth.get() ||
                      size->second != S::video::resolutionHeight.get();
                S::video::resolutionHeight.set(size->second);
                S::video::resolutionWidth.set(size->first);
            }
        }
    }
    applyCheck(tabVideoChkShaders, S::video::shaders);
    applyCheck(tabVideoChkFXAA, S::video::fxaa);
    // The render switch is a copy and has to be refreshed after each store; the vignette and the
    // two drawing switches further down follow the same pattern.
    postFxaa = S::video::fxaa.get();
    applyCheck(tabVideoChkSmoothing, S::video::smoothTextures);
    applyCheck(tabVideoChkVignette, S::video::vignette);
    postVignette = S::video::vignette.get();
    if (tabVideoChkVerticalSynchronization != nullptr) {
        const bool sync = tabVideoChkVerticalSynchronization->isChecked();
        due = due || sync != S::video::verticalSynchronization.get();
        S::video::verticalSynchronization.set(sync);
    }
    // Called after the four values that can raise it have been stored, so a callback that reads
    // the settings sees the new ones. The two switches below do not raise it and are stored
    // afterwards, so such a callback still sees their old values.
    if (due)
        notifyVideoChange();
    applyCheck(tabVideoChkExhaustIsDriveColor, S::video::exhaustIsDriveColor);
    drawExhaustInDriveColor = S::video::exhaustIsDriveColor.get();
    applyCheck(tabVideoChkShowShipWeaponDelay, S::video::showShipWeaponDelay);
    drawShipWeaponDelay = S::video::showShipWeaponDelay.get();
}

// --- Pure steps ------------------------------------------------------------------------------

namespace OptionsSteps {

// Reads a list row's name back into a count: "4x" gives 4. A name outside the four sizes, such as
// "Off" or "3x", gives 0.
std::uint32_t antialiasingSamples(const std::string& item)
{
    for (const std::uint32_t samples : {2u, 4u, 8u, 16u})
        if (item == std::to_string(samples) + "x")
            return samples;
    return 0;
}

// The counterpart of antialiasingSamples. A stored count that is not offered, such as 3, is shown
// as "Off"; the next apply then reads 0 from that row, stores it and reports a video change.
std::string antialiasingItem(std::uint32_t samples)
{
    switch (samples) {
    case 2:
    case 4:
    case 8:
    case 16:
        return std::to_string(samples) + "x";
    default:
        return "Off";
    }
}

// "1920x1080" is cut at index 4 into 1920 and 1080. A text without an "x", with a second one, or
// with anything but digits on either side gives nothing, so a row that is no size cannot change
// the resolution.
std::optional<std::pair<std::uint32_t, std::uint32_t>> splitResolution(const std::string& item)
{
    const std::size_t cut = item.find('x');
    if (cut == std::string::npos || item.find('x', cut + 1) != std::string::npos)
        return std::nullopt;
    const auto width = parseLifetime(item.substr(0, cut));
    const auto height = parseLifetime(item.substr(cut + 1));
    if (!width || !height)
        return std::nullopt;
    return std::make_pair(*width, *height);
}

std::vector<std::string> fullscreenResolutions(const std::vector<sf::VideoMode>& modes)
{
    // X reports its true-colour modes with the screen's depth, 24 bits: had
    // only 32-bit modes counted, the list held "(current)" alone and no
    // fullscreen resolution could be chosen. A size that comes once per
    // refresh rate is listed once: two items of one name showed the size
    // twice, and selecting by name reached only the first.
    std::vector<std::string> names;
    for (const sf::VideoMode& mode : modes) {
        // Only the width is limited: 1024x600 stays in, 800x600 is left out.
        if (mode.width < 1024 || (mode.bitsPerPixel != 24 && mode.bitsPerPixel != 32))
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "%ux%u", mode.width, mode.height);
        // Compares text with the names collected so far, which also keeps the sizes in the order
        // in which they first appear.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
    }
    return names;
}

// Compares the two maps by name. With A at 100, 200 and B stored, and A at 100, 250 and C pending,
// B is removed, A is changed and C is added. A renamed bookmark comes out as one removal and one
// addition; an entry that is equal in both maps appears nowhere, so it is not written again.
BookmarkChanges bookmarkChanges(const std::map<std::string, Configurator::BookmarkPosition>& stored,
                                const std::map<std::string, Configurator::BookmarkPosition>& pending)
{
    BookmarkChanges changes;
    for (const auto& [name, position] : stored)
        if (pending.find(name) == pending.end())
            changes.removed.push_back(name);
    for (const auto& [name, position] : pending) {
        const auto found = stored.find(name);
        if (found == stored.end())
            changes.added[name] = position;
        else if (!(found->second == position))
            changes.changed[name] = position;
    }
    return changes;
}

// Brings the configuration to the pending state in three passes: removals, changes, additions. A
// refused bookmark is logged and the rest go on; nothing is returned, so the caller does not learn
// of it.
void applyBookmarks(const std::map<std::string, Configurator::BookmarkPosition>& pending)
{
    // The stored side is read anew here, not taken from the last load, so the differences are
    // those against the configuration as it is now.
    const BookmarkChanges changes = bookmarkChanges(Configurator::bookmarks(), pending);
    const auto refused = [](const std::string& name) {
        Log::write("Options: bookmark '" + name + "' was refused by the configuration.", Log::ChannelSettings,
                   Log::LevelWarning);
    };
    for (const std::string& name : changes.removed)
        if (!Configurator::removeBookmark(name))
            refused(name);
    for (const auto& [name, position] : changes.changed)
        if (!Configurator::setBookmark(name, position.x, position.y))
            refused(name);
    for (const auto& [name, position] : changes.added) {
        // A stored bookmark with an unset coordinate is not listed but still
        // has its settings: set those instead of making a second group.
        const bool done = Configurator::hasBookmark(name) ? Configurator::setBookmark(name, position.x, position.y)
                                                          : Configurator::addBookmark(name, position.x, position.y);
        if (!done)
            refused(name);
    }
}

bool writeIgnoreSlots(const std::vector<std::string>& names)
{
    // Too long a list is refused as a whole before anything is written, so the slots keep their
    // old names.
    if (names.size() > GuiWindowOptions::ignoreLimit)
        return false;
    for (std::size_t slot = 0; slot < GuiWindowOptions::ignoreLimit; ++slot) {
        char key[16];
        // Two digits with a leading zero: slot 7 gives the key "ignore07".
        std::snprintf(key, sizeof key, "ignore%02zu", slot);
        auto* property = dynamic_cast<ConfigurationPropertyString*>(Configurator::findProperty("ignores", key));
        // All slots are written, not just the used ones. With two names, slots 0 and 1 get them
        // and the others are emptied; otherwise a name the player removed would come back at the
        // next load. A key without a string setting is skipped.
        if (property != nullptr)
            property->set(slot < names.size() ? names[slot] : std::string());
    }
    return true;
}

// Reads a plain unsigned 32-bit number; splitResolution and bookmarkCoordinate use it as well.
// Signs, spaces and an empty text are refused, while leading zeros are fine: "007" gives 7.
std::optional<std::uint32_t> parseLifetime(const std::string& text)
{
    // The largest 32-bit value, 4294967295, has ten digits. Ten digits at most also keep the sum
    // within 64 bits, so the loop needs no overflow test.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still be too large: 4294967296 stops here, where the cast below would turn it
    // into 0.
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Accepts an empty text as well as digits and sets no limit on their number. A text that matches
// can therefore still be refused by parseLifetime. The pattern is made once and shared by all
// callers.
std::shared_ptr<const GuiTextPattern> digitsPattern()
{
    static const auto pattern = std::make_shared<const GuiTextPattern>("^(|[0-9]+)$");
    return pattern;
}

// Both limits are excluded: 21 and 8149 are accepted, 20 and 8150 are not. A text that is no
// number gives nothing as well, so callers need no separate check.
std::optional<std::uint32_t> bookmarkCoordinate(const std::string& text)
{
    const auto value = parseLifetime(text);
    if (!value || *value <= 20 || *value >= 8150)
        return std::nullopt;
    return value;
}

// An empty result means that both texts are usable; the other refusal functions here answer in the
// same way. X is tested first, so with two bad values the message names X.
std::string bookmarkCoordinatesRefusal(const std::string& x, const std::string& y)
{
    if (!bookmarkCoordinate(x))
        return "Out of range error for X axis (20..8150)!";
    if (!bookmarkCoordinate(y))
        return "Out of range error for Y axis (20..8150)!";
    return "";
}

std::string bookmarkNameRefusal(const std::string& name,
                                const std::map<std::string, Configurator::BookmarkPosition>& pending)
{
    if (!Configurator::isValidBookmarkName(name))
        return "Invalid bookmark name, you can only use letters and numbers!";
    // Checked against the pending bookmarks, not the stored ones. A name deleted in this session
    // can thus be used again before an apply, and bookmarkChanges then sees a change, or nothing
    // if the position is the same.
    if (pending.find(name) != pending.end())
        return "A bookmark with that name does already exist!";
    return "";
}

std::string ignoreCapacityRefusal(const std::vector<std::string>& listed)
{
    // Answers whether one more name would fit, hence "at least" and not "more than": a list
    // already at the limit is full.
    if (listed.size() >= GuiWindowOptions::ignoreLimit)
        return "You can't have more than " + std::to_string(GuiWindowOptions::ignoreLimit) + " ignored players!";
    return "";
}

// Both lengths are included, so 4 and 14 characters pass while 3 and 15 do not. The length is
// counted in bytes, and the search for duplicates tells upper from lower case.
std::string ignoreNameRefusal(const std::string& name, const std::vector<std::string>& listed)
{
    constexpr std::size_t shortest = 4;
    constexpr std::size_t longest = 14;
    if (name.size() < shortest || name.size() > longest)
        return "The player name must be within " + std::to_string(shortest) + " to " + std::to_string(longest) +
               " characters!";
    if (std::find(listed.begin(), listed.end(), name) != listed.end())
        return "A player with that name does already exist!";
    return "";
}

// "Home" at 100, 200 becomes "Home (100x200)".
std::string bookmarkCaption(const std::string& name, const Configurator::BookmarkPosition& position)
{
    return name + " (" + std::to_string(position.x) + "x" + std::to_string(position.y) + ")";
}

bool isUsableErrorAddress(const std::string& address)
{
    if (address.empty())
        return true;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative, count
    // as control characters and be refused. Spaces, control characters and 0x7F are refused
    // anywhere in the address.
    for (const unsigned char c : address)
        if (c <= 0x20 || c == 0x7F)
            return false;
    for (const std::string scheme : {"http://", "https://"})
        if (address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0)
            return true;
    return false;
}

std::int32_t sliderInteger(float value, std::int32_t minimum, std::int32_t maximum)
{
    // A value that is not a number fails every comparison and would reach the cast below, so it is
    // tested by name and becomes the minimum.
    if (std::isnan(value) || value <= static_cast<float>(minimum))
        return minimum;
    if (value >= static_cast<float>(maximum))
        return maximum;
    // Only values strictly between the limits arrive here, so the cast is defined; it cuts the
    // fraction off, and 99.9 gives 99.
    return static_cast<std::int32_t>(value);
}

} // namespace OptionsSteps

} // namespace CVAClient
