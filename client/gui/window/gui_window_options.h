#pragma once
// The options window: the player's settings on fourteen tabs down the left
// edge, with Reset, Apply and Close below. It never edits the configuration
// while the player works: every setting has a pending copy, held by the
// control that shows it or, for the list-like settings, by one of the five
// containers below.
//
// getOptions copies the configuration into the controls and containers (on
// every show and on Reset). applyOptions writes them back, pushes what acts
// at once into the running client (audio volumes and a music restart, the
// chat channel switches on the server, reshading, the Discord switch, the
// renderer switches, a game-window re-creation through the video-change
// callback, which the loader installs right after the build) and saves the
// files. Close writes nothing.
//
// Each tab's builder lives in a source of its own; a control whose tab is
// not built is null, and its get and apply steps leave things as they are.
// Main thread only.

#include "client/config/dynamic_groups.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/window/gui_window.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Trellum {
class WmiQuery;
}

namespace CVAClient {

class GuiFeatureRanging;
class GuiTextPattern;
class GuiWidgetButton;
class GuiWidgetCheckBox;
class GuiWidgetGroupBox;
class GuiWidgetListBox;
class GuiWidgetPicker;
class GuiWidgetPickerColor;
class GuiWidgetScrollBar;
class GuiWidgetSlider;
class GuiWidgetTabControl;
class GuiWidgetTabItem;
class GuiWidgetTextBox;

// The pure steps of the options apply and of the video tab.
namespace OptionsSteps {

// "2x", "4x", "8x", "16x" give their sample count; anything else 0.
std::uint32_t antialiasingSamples(const std::string& item);
// The item of a sample count: "Off" for anything but 2, 4, 8 and 16.
std::string antialiasingItem(std::uint32_t samples);
// "WxH" split at "x" into exactly two decimal pieces; none otherwise.
std::optional<std::pair<std::uint32_t, std::uint32_t>> splitResolution(const std::string& item);
// The resolution items of the fullscreen modes: "%dx%d" of every mode at
// least 1024 wide with 24 or 32 bits per pixel, in the given order, each
// size once (the first wins).
std::vector<std::string> fullscreenResolutions(const std::vector<sf::VideoMode>& modes);

// What bringing the stored bookmarks to the pending ones takes.
struct BookmarkChanges {
    std::vector<std::string> removed;
    std::map<std::string, Configurator::BookmarkPosition> changed;
    std::map<std::string, Configurator::BookmarkPosition> added;
};
BookmarkChanges bookmarkChanges(const std::map<std::string, Configurator::BookmarkPosition>& stored,
                                const std::map<std::string, Configurator::BookmarkPosition>& pending);
// Makes the configuration's bookmarks exactly the pending ones. A name the
// configuration refuses is logged and skipped.
void applyBookmarks(const std::map<std::string, Configurator::BookmarkPosition>& pending);
// Writes the names as given into the ignore slots "ignore00".."ignore49" in
// order, "" after the last; false, with nothing written, above 50 names.
bool writeIgnoreSlots(const std::vector<std::string>& names);
// The backup lifetime's text as an unsigned 32-bit decimal; none for "",
// anything but digits, or a value above 4294967295.
std::optional<std::uint32_t> parseLifetime(const std::string& text);
// The one digits-only pattern "^(|[0-9]+)$" of the bookmark coordinates
// and the backup lifetime, compiled once.
std::shared_ptr<const GuiTextPattern> digitsPattern();
// A bookmark coordinate's text as a number strictly between 20 and 8150;
// none for anything else, the empty text and numbers past 32 bits included.
std::optional<std::uint32_t> bookmarkCoordinate(const std::string& text);
// Why a bookmark's coordinates are refused, X before Y; "" when both fit.
std::string bookmarkCoordinatesRefusal(const std::string& x, const std::string& y);
// Why a new bookmark's name is refused: not letters and digits, or already
// pending (exact comparison); "" when it is taken.
std::string bookmarkNameRefusal(const std::string& name,
                                const std::map<std::string, Configurator::BookmarkPosition>& pending);
// Why a name cannot join the ignored players, checked in this order: the
// list is full, the length is not 4..14, the name is listed (exact
// comparison); "" when it can.
std::string ignoreCapacityRefusal(const std::vector<std::string>& listed);
std::string ignoreNameRefusal(const std::string& name, const std::vector<std::string>& listed);
// The caption of a bookmark item: "Home (100x200)".
std::string bookmarkCaption(const std::string& name, const Configurator::BookmarkPosition& position);
// Whether the error address may be stored: empty, or "http://" or
// "https://" and at least one more character, without blanks or control
// bytes.
bool isUsableErrorAddress(const std::string& address);
// A float setting as a whole number on an integer slider: truncated toward
// zero and clamped; NaN and -inf give the minimum, +inf the maximum.
std::int32_t sliderInteger(float value, std::int32_t minimum, std::int32_t maximum);
// The names of the sound devices, one per row of a finished query; a
// missing, empty or null "Name" gives "".
std::vector<std::string> soundDeviceNames(const Trellum::WmiQuery& query);
// The same from a fresh query of the platform's sound devices; none when
// the query fails.
std::vector<std::string> querySoundDevices();

// The hardware box's four lines from the first row of a finished video
// controller query: name, memory + " VRAM", "WxHxBPP @RateHz", "Driver " +
// version. A missing, empty or null property leaves its part empty; the
// memory and desktop lines are empty when any of their values is missing.
std::array<std::string, 4> hardwareLines(const Trellum::WmiQuery& query);
// The same from a fresh query of the platform's video controllers.
std::array<std::string, 4> queryHardwareLines();

} // namespace OptionsSteps

class GuiWindowOptions : public GuiWindow {
public:
    using ButtonCallback = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    using VideoChangeCallback = std::function<void(GuiWindowOptions*)>;

    // A log type's pending switches; level 0 Off .. 8 All.
    struct LogTypeOptions {
        std::int32_t level = 0;
        bool file = false;
        bool console = false;
    };

    static constexpr std::size_t ignoreLimit = 50;
    static constexpr std::int32_t tabTitleWidth = 75;

    // Hidden and unbuilt, with the title's close button shown.
    explicit GuiWindowOptions(const std::string& name);
    ~GuiWindowOptions() override;

    // Once: 484 x 303, centred, titled "Options", the fourteen tabs in the
    // left column, Reset, Apply and Close; the Audio tab selected.
    void build() override;
    // Both: getOptions, the Characters tab's title enabled only past the
    // launcher and the start-up route, then the base's toggle. Neither
    // makes the window modal; while another window is modal the options
    // are re-read and the window stays as it is.
    void show() override;
    void showModal() override;

    // The configuration into the controls and containers; sets loaded.
    void getOptions();
    // The display mode and resolution lists from the configuration alone,
    // as getOptions sets them: after a full screen that was not kept they
    // show the window in use, so the next Apply does not choose it again.
    void getDisplayMode();
    // The controls and containers into the configuration, the immediate
    // switches into the client, then the save. False before the first get
    // (nothing written) and when the save failed (the values stay applied
    // in memory).
    bool applyOptions();
    // The configured volumes to every sound and music object, 0 when the
    // kind is switched off; nothing without the audio manager.
    static void applyAudioVolumes();
    // The video-change callback, or the warning "Video change callback not
    // assigned!" owned by this window.
    void notifyVideoChange();
    // On the interface's options window; nothing (or empty) without it.
    static void setOnVideoChange(VideoChangeCallback callback);
    static VideoChangeCallback getOnVideoChange();
    bool isLoaded() const { return loaded; }

    // --- Button handlers; each acts only inside an options window.
    static void onButtonReset(GuiWidgetButton* button, GuiEvent& event);
    static void onButtonApply(GuiWidgetButton* button, GuiEvent& event);
    static void onButtonClose(GuiWidgetButton* button, GuiEvent& event);
    static void onButtonOpenLauncher(GuiWidgetButton* button, GuiEvent& event);
    static void onIntegrationSetup(GuiWidgetButton* button, GuiEvent& event);
    static void onFiltersSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onFiltersEnabled(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onKeysSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onKeysBind(GuiWidgetButton* button, GuiEvent& event);
    static void onKeysUnbind(GuiWidgetButton* button, GuiEvent& event);
    // The capture of one binding, installed on the shared dialog by Bind:
    // the first key release sets the action's pending key (Escape keeps
    // it), hides the dialog and removes the capture.
    static void onKeyCaptured(GuiWidget* widget, GuiEvent& event, std::int32_t actionId, GuiWindowOptions* window);
    static void onLoggingSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onLoggingConsole(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onLoggingFile(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onLoggingLevel(GuiWidgetListBox* list, GuiEvent& event);
    static void onBookmarksSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onBookmarksSave(GuiWidgetButton* button, GuiEvent& event);
    static void onBookmarksAdd(GuiWidgetButton* button, GuiEvent& event);
    static void onBookmarksDelete(GuiWidgetButton* button, GuiEvent& event);
    static void onBookmarksDeleteConfirmed(GuiWindowOptions* window, const std::string& name);
    static void onIgnoresSelect(GuiWidgetListBox* list, GuiEvent& event);
    static void onIgnoresAdd(GuiWidgetButton* button, GuiEvent& event);
    static void onIgnoresDelete(GuiWidgetButton* button, GuiEvent& event);
    static void onIgnoresDeleteConfirmed(GuiWindowOptions* window, const std::string& name);
    // The GUI tab's previews: blink, delay, font and colours change the
    // running interface only; reshade and its opacity write their setting
    // and reshade at once; a theme fills the eight pickers.
    static void onGuiCursorBlinkRate(GuiFeatureRanging* ranging);
    static void onGuiKeyboardDelay(GuiFeatureRanging* ranging);
    static void onGuiFont(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onGuiColorActive(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorBackground(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorDefault(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorDisabled(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorForeground(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorHover(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorPressed(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorSelected(GuiWidgetPickerColor* picker, const sf::Color& colour);
    static void onGuiColorTheme(GuiWidgetListBox* list, GuiEvent& event);
    static void onGuiReshade(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onGuiReshadeAlpha(GuiFeatureRanging* ranging);
    // The audio tab's "Enabled" boxes and volumes write their setting at
    // once and re-apply the volumes; the sound ones then play the blip.
    static void onAudioSound(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onAudioSoundVolume(GuiFeatureRanging* ranging);
    static void onAudioMusic(GuiWidgetCheckBox* box, GuiEvent& event);
    static void onAudioMusicVolume(GuiFeatureRanging* ranging);
    static void onClientOpenModdingFolder(GuiWidgetButton* button, GuiEvent& event);
    static void onClientOpenConfigurationFolder(GuiWidgetButton* button, GuiEvent& event);

    // --- Tab builders, in the order the build runs them; each does nothing
    // for a null tab control.
    void buildTabAudio(GuiWidgetTabControl* tabs);
    void buildTabBookmarks(GuiWidgetTabControl* tabs);
    void buildTabChannels(GuiWidgetTabControl* tabs);
    void buildTabCharacters(GuiWidgetTabControl* tabs);
    void buildTabClient(GuiWidgetTabControl* tabs);
    void buildTabFilters(GuiWidgetTabControl* tabs);
    void buildTabGameplay(GuiWidgetTabControl* tabs);
    void buildTabGui(GuiWidgetTabControl* tabs);
    void buildTabIgnores(GuiWidgetTabControl* tabs);
    void buildTabIntegration(GuiWidgetTabControl* tabs);
    void buildTabKeys(GuiWidgetTabControl* tabs);
    void buildTabLogging(GuiWidgetTabControl* tabs);
    void buildTabReport(GuiWidgetTabControl* tabs);
    void buildTabVideo(GuiWidgetTabControl* tabs);
    // The refill of the list-editor tabs from their containers, run by
    // getOptions at their place; nothing while the tab's controls are null.
    void fillTabBookmarks();
    void fillTabFilters();
    void fillTabIgnores();
    void fillTabKeys();
    void fillTabLogging();

    // A tab made the way every tab is: created, its title button 75 wide
    // with the tooltip. Null when the control refuses the name.
    GuiWidgetTabItem* makeTab(GuiWidgetTabControl* tabs, const std::string& name, const std::string& title,
                              const std::string& tooltip);
    // A group box of a tab: caption, tooltip, place and size.
    GuiWidgetGroupBox* makeGroup(GuiWidget* parent, const std::string& name, const std::string& caption,
                                 const std::string& tooltip, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height);
    // A button filling the width of its group box, 16 high at y, with the
    // tooltip and the click handler.
    GuiWidgetButton* makeGroupButton(GuiWidget* group, const std::string& name, const std::string& text,
                                     const std::string& tooltip, std::int32_t y,
                                     void (*handler)(GuiWidgetButton*, GuiEvent&));
    // Fills a list that edits its entries: "(new)" first and selected, then
    // the rows, the scroll bar (when there is one) attached again.
    static void fillEditableList(GuiWidgetListBox* list, GuiWidgetScrollBar* bar,
                                 const std::vector<GuiWidgetListBox::Item>& rows);
    GuiWidgetTabControl* getTabs() const { return tabs_; }

    // --- The pending record. Controls are owned by the widget tree.
    GuiWidgetButton* btnApply = nullptr;
    GuiWidgetButton* btnClose = nullptr;
    GuiWidgetButton* btnReset = nullptr;
    bool loaded = false;
    VideoChangeCallback onVideoChange;

    GuiWidgetCheckBox* tabAudioChkMusic = nullptr;
    GuiWidgetCheckBox* tabAudioChkMusicBackground = nullptr;
    GuiWidgetCheckBox* tabAudioChkSound = nullptr;
    GuiWidgetCheckBox* tabAudioChkSoundBackground = nullptr;
    GuiWidgetCheckBox* tabAudioChkSoundSpatial = nullptr;
    GuiWidgetSlider* tabAudioSldMusic = nullptr;
    GuiWidgetSlider* tabAudioSldSound = nullptr;

    std::map<std::string, Configurator::BookmarkPosition> bookmarks;
    GuiWidgetButton* tabBookmarksBtnAdd = nullptr;
    GuiWidgetButton* tabBookmarksBtnDelete = nullptr;
    GuiWidgetButton* tabBookmarksBtnSave = nullptr;
    GuiWidgetTextBox* tabBookmarksInpName = nullptr;
    GuiWidgetTextBox* tabBookmarksInpX = nullptr;
    GuiWidgetTextBox* tabBookmarksInpY = nullptr;
    GuiWidgetListBox* tabBookmarksLstData = nullptr;
    GuiWidgetScrollBar* tabBookmarksScbData = nullptr;

    GuiWidgetCheckBox* tabChannelsChkAuction = nullptr;
    GuiWidgetCheckBox* tabChannelsChkCast = nullptr;
    GuiWidgetCheckBox* tabChannelsChkConnection = nullptr;
    GuiWidgetCheckBox* tabChannelsChkHelp = nullptr;
    GuiWidgetCheckBox* tabChannelsChkShout = nullptr;

    GuiWidgetButton* charactersTabButton = nullptr;

    GuiWidgetCheckBox* tabGuiChkFont = nullptr;
    GuiWidgetCheckBox* tabGuiChkReshade = nullptr;
    GuiWidgetListBox* tabGuiLstColorTheme = nullptr;
    GuiWidgetPicker* tabGuiPckActive = nullptr;
    GuiWidgetPicker* tabGuiPckBackground = nullptr;
    GuiWidgetPicker* tabGuiPckDefault = nullptr;
    GuiWidgetPicker* tabGuiPckDisabled = nullptr;
    GuiWidgetPicker* tabGuiPckForeground = nullptr;
    GuiWidgetPicker* tabGuiPckHover = nullptr;
    GuiWidgetPicker* tabGuiPckPressed = nullptr;
    GuiWidgetPicker* tabGuiPckSelected = nullptr;
    GuiWidgetSlider* tabGuiSldCursorBlinkRate = nullptr;
    GuiWidgetSlider* tabGuiSldKeyboardDelay = nullptr;
    GuiWidgetSlider* tabGuiSldReshadeAlpha_ = nullptr;
    GuiWidgetScrollBar* tabGuiScbColorTheme = nullptr;

    GuiWidgetCheckBox* tabClientChkBackupEnabled = nullptr;
    GuiWidgetCheckBox* tabClientChkCrashDump = nullptr;
    GuiWidgetCheckBox* tabClientChkCrashDumpFull = nullptr;
    GuiWidgetCheckBox* tabClientChkDebug = nullptr;
    GuiWidgetCheckBox* tabClientChkGuiOnButtonRelease = nullptr;
    GuiWidgetCheckBox* tabClientChkModding_ = nullptr;
    GuiWidgetCheckBox* tabClientChkSimulateWrite_ = nullptr;
    GuiWidgetCheckBox* tabClientChkSkipLauncher_ = nullptr;
    // A text box, despite its name.
    GuiWidgetTextBox* tabClientBtnBackupLifetime = nullptr;
    GuiWidgetTextBox* tabClientInpErrorURL = nullptr;

    std::map<std::string, bool> filters;
    GuiWidgetCheckBox* tabFiltersChkEnabled = nullptr;
    GuiWidgetListBox* tabFiltersLstData = nullptr;
    GuiWidgetScrollBar* tabFiltersScbData = nullptr;

    GuiWidgetCheckBox* tabGameplayChkChatFilter = nullptr;
    GuiWidgetCheckBox* tabGameplayChkCriticalDamage = nullptr;
    GuiWidgetCheckBox* tabGameplayChkDamageText = nullptr;
    GuiWidgetCheckBox* tabGameplayChkHelpTips = nullptr;
    GuiWidgetCheckBox* tabGameplayChkNormalDamage = nullptr;
    GuiWidgetCheckBox* tabGameplayChkQuickTarget = nullptr;
    GuiWidgetCheckBox* tabGameplayChkShipDetection = nullptr;

    std::vector<std::string> ignores;
    GuiWidgetButton* tabIgnoresBtnAdd = nullptr;
    GuiWidgetButton* tabIgnoresBtnDelete = nullptr;
    GuiWidgetTextBox* tabIgnoresInpName = nullptr;
    GuiWidgetListBox* tabIgnoresLstData = nullptr;
    GuiWidgetScrollBar* tabIgnoresScbData = nullptr;

    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityCharacter = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityClan = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityDetails = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityEnabled = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityGroup = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityLocation = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityServer = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityState = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordActivityTimer = nullptr;
    GuiWidgetCheckBox* tabIntegrationChkDiscordEnabled = nullptr;

    // Action id 0..53 to key code (-1 unbound).
    std::map<std::int32_t, std::int32_t> keys;
    GuiWidgetButton* tabKeysBtnBind = nullptr;
    GuiWidgetButton* tabKeysBtnUnbind = nullptr;
    GuiWidgetTextBox* tabKeysInpName = nullptr;
    GuiWidgetTextBox* tabKeysInpValue = nullptr;
    GuiWidgetListBox* tabKeysLstData = nullptr;
    GuiWidgetScrollBar* tabKeysScbData = nullptr;

    std::map<std::string, LogTypeOptions> logTypes;
    GuiWidgetCheckBox* tabLoggingChkConsole = nullptr;
    GuiWidgetCheckBox* tabLoggingChkFile = nullptr;
    GuiWidgetCheckBox* tabLoggingChkFileLogging = nullptr;
    GuiWidgetTextBox* tabLoggingInpType = nullptr;
    GuiWidgetListBox* tabLoggingLstData = nullptr;
    GuiWidgetListBox* tabLoggingLstLevel = nullptr;
    GuiWidgetScrollBar* tabLoggingScbData = nullptr;

    GuiWidgetCheckBox* tabReportChkExtendedBug = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedCheat = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedFeature = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedImprovement = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedMultilog = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedRules = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedScam = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedSpam = nullptr;
    GuiWidgetCheckBox* tabReportChkExtendedTask = nullptr;
    GuiWidgetCheckBox* tabReportChkShareCPU = nullptr;
    GuiWidgetCheckBox* tabReportChkShareClientConfiguration = nullptr;
    GuiWidgetCheckBox* tabReportChkShareClientDependencies = nullptr;
    GuiWidgetCheckBox* tabReportChkShareClientEnvironment = nullptr;
    GuiWidgetCheckBox* tabReportChkShareClientVersion = nullptr;
    GuiWidgetCheckBox* tabReportChkShareDrives = nullptr;
    GuiWidgetCheckBox* tabReportChkShareMemory = nullptr;
    GuiWidgetCheckBox* tabReportChkShareOS = nullptr;
    GuiWidgetCheckBox* tabReportChkShareSound = nullptr;
    GuiWidgetCheckBox* tabReportChkShareVideo = nullptr;

    GuiWidgetCheckBox* tabVideoChkExhaustIsDriveColor = nullptr;
    GuiWidgetCheckBox* tabVideoChkFXAA = nullptr;
    GuiWidgetCheckBox* tabVideoChkSmoothing = nullptr;
    GuiWidgetCheckBox* tabVideoChkShaders = nullptr;
    GuiWidgetCheckBox* tabVideoChkShowShipWeaponDelay = nullptr;
    GuiWidgetCheckBox* tabVideoChkVerticalSynchronization = nullptr;
    GuiWidgetCheckBox* tabVideoChkVignette = nullptr;
    GuiWidgetListBox* tabVideoLstAntiAliasing = nullptr;
    GuiWidgetListBox* tabVideoLstMode = nullptr;
    GuiWidgetListBox* tabVideoLstResolution = nullptr;

private:
    // The get and apply steps of the tabs, in the order get and apply run
    // them.
    void getVideo();
    // The texts of the client settings kept because their boxes hold no
    // value the client can take; empty when every one applied.
    std::vector<std::string> applyClient();
    void applyLogging();
    void applyVideo();
    // The options window of a widget's window; null for any other window.
    static GuiWindowOptions* of(GuiWidget* widget);
    // The editors' two states: a new entry or a stored one.
    void showBookmarkEditorNew();
    void showBookmarkEditorExisting();
    void showIgnoreEditorNew();
    void showIgnoreEditorExisting();
    // The selected entry of a list editor: its name, "" for none or "(new)".
    static std::string selectedEntry(GuiWidgetListBox* list);
    // Asks whether to delete the entry; a Yes runs confirmed, unless the
    // window was filled again between question and answer.
    void askToDelete(const std::string& name, void (*confirmed)(GuiWindowOptions*, const std::string&));
    // The folder below the data folder opened in the file manager, or the
    // error dialog when it is no folder.
    void openDataFolder(const std::string& name);

    GuiWidgetTabControl* tabs_ = nullptr;
};

} // namespace CVAClient
