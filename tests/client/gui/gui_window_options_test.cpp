// The options window on a 1024 x 768 interface over a temporary data folder:
// its frame, the exchange of every switch with the ini files, the pending
// containers, the channel commands, the video tab's lists, the hardware box,
// the characters, integration and filters tabs, and the failures.

#include "gui_test_support.h"

#include "client/audio/audio_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/net/clientmsgs.h"
#include "client/config/configuration_property_color.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/property_registry.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/gui/window/gui_window_options.h"
#include "client/net/network.h"
#include "client/runtime/discord.h"
#include "client/runtime/launcher.h"
#include "client/runtime/services.h"
#include "client/world/starnet.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/world_draws.h"
#include "client/world/bolts.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/system_files.h"
#include "platform/wmi_provider.h"
#include "support/chat_recorder.h"
#include "support/gui_events.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"
#include "support/canvas_recorder.h"
#include "support/segment_delivery.h"
#include "support/wire_bytes.h"
#include "trellum/ini.h"
#include "trellum/wmi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>

namespace {

using namespace CVAClient;
namespace S = CVAClient::Settings;
using W = GuiWindowOptions;

// Walks the items by index, so a comparison with the result checks their order and count as well
// as their names. An empty list gives an empty vector. Each index below getItemCount() must have
// an item, because the result is dereferenced without a check.
std::vector<std::string> optionsItemNames(GuiWidgetListBox* list)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < list->getItemCount(); ++i)
        names.push_back(list->getItemByIndex(i)->getName());
    return names;
}

// Captions are read apart from names because the two can differ. The resolution list's first item
// is named "_current_" but shows "(current)", and a bookmark named "Home" shows "Home (100x200)".
std::vector<std::string> optionsItemCaptions(GuiWidgetListBox* list)
{
    std::vector<std::string> captions;
    for (unsigned i = 0; i < list->getItemCount(); ++i)
        captions.push_back(list->getItemByIndex(i)->getText());
    return captions;
}

std::string optionsSelectedName(GuiWidgetListBox* list)
{
    GuiWidgetLabel* item = list->getSelectedItem();
    return item != nullptr ? item->getName() : "<none>";
}

// The text segments of the outgoing queue.
std::vector<std::string> sentTexts()
{
    std::vector<std::string> texts;
    // The packages are taken out of the queue, so a second call returns just what was queued after
    // the first. The channel test relies on this: it expects the shout command once and then an
    // empty list.
    for (const Package& package : take_outgoing_packages_for_testing()) {
        const auto& bytes = package.bytes;
        std::string text;
        // The first two bytes of a package are written as decimal numbers with a blank after each,
        // the rest as characters. A package of the bytes 109 and 15 and the text "/CHAN SHOUT OFF"
        // therefore reads "109 15 /CHAN SHOUT OFF".
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text += i < 2 ? std::to_string(bytes[i]) + " " : std::string(1, static_cast<char>(bytes[i]));
        texts.push_back(text);
    }
    return texts;
}

// Fixture of the window tests. SetUp remembers the settings and key bindings, points the
// configuration at a temporary folder and replaces the message, browser and window services by
// recording ones; TearDown puts the global state back. Much of what the tests touch is static or
// global, so a new test that changes another global has to restore it here or itself.
class GuiWindowOptionsTest : public guitest::GuiDrawingFixture {
protected:
    void SetUp() override
    {
        // The host is replaced before the base SetUp runs, so the base fixture starts from the
        // 1024 x 768 interface that the expected positions below belong to.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiDrawingFixture::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
        // Each static property is remembered as text, so one list can hold switches, numbers,
        // colours and strings alike. Dynamic properties are left out: they come and go with the
        // bookmarks and filters, and a stored pointer to one could outlive it. The snapshot has to
        // come before the reset and the load further down, which may change the values.
        for (ConfigurationProperty* property : Configurator::properties())
            if (property != nullptr && !property->isDynamic())
                saved_.emplace_back(property, property->toString());
        savedKeys_ = Configurator::actionKeys();
        Configurator::resetForTesting();
        CVAClient::Services::reload();
        GuiCallbacks::services().reset();
        // Messages sent through the callback service end up in messages_ as "text | title". The
        // dialog type and the owner are dropped, so a test that cares about the owner has to look
        // at the shared dialog with guitest::shownDialog() instead.
        GuiCallbacks::services().showMessage = [this](const std::string& text, const std::string& title,
                                                      DialogType, GuiWidget*) {
            messages_.push_back(text + " | " + title);
        };
        // Addresses and folders to open are recorded and reported as taken, so no browser or file
        // manager starts during a test. The integration test replaces this callback to play the
        // refused case too.
        GuiCallbacks::services().shellOpen = [this](const std::string& address) {
            opened_.push_back(address);
            return true;
        };
        auto backend = std::make_unique<FakeWindowBackend>();
        // The modes are picked to exercise the full screen filter. 1024 x 768 comes with 32 and
        // with 16 bits, 1280 x 1024 with 24 bits, and 800 x 600 is one the list must not offer.
        // What remains for the resolution list is 1024x768 and 1280x1024.
        backend->modes = {{1024, 768, 32}, {1280, 1024, 24}, {800, 600, 32}, {1024, 768, 16}};
        backend->desktop = {1280, 1024, 24};
        // The plain pointer is taken before the ownership moves to setWindowBackend(). It lets a
        // test set the fake window's size and open state, and must not be used once TearDown has
        // replaced the backend.
        backend_ = backend.get();
        setWindowBackend(std::move(backend));
        // The system root points into the temporary folder, where nothing exists yet, so the
        // hardware queries do not see the machine that runs the tests. The sound card test creates
        // its proc/asound/cards below this very folder.
        platform::setSystemRoot(folder_ / "sys-root");
        platform::clearDisplayFacts();
        // The load must follow setWorkingDirectories(), or it would read the configuration of
        // another folder. The filters are emptied after it, so each test begins without any and
        // names those it needs.
        Configurator::load();
        resetFilters({});
        // The shared dialog is built here because the tests look at it and press its buttons. The
        // options window is only fetched, not built, so that a test can first prepare what the
        // build reads.
        Gui::Dialog->build();
        options_ = Gui::Options;
        // Anything the preparation queued for sending is thrown away, so sentTexts() reports the
        // packages of the test itself.
        take_outgoing_packages_for_testing();
    }

    // Undoes SetUp and the globals that tests leave behind. The launcher is marked as stopped
    // before it is destroyed, the containers are emptied before the remembered settings return,
    // and the base TearDown comes last, mirroring its first place in SetUp.
    void TearDown() override
    {
        Launcher::setRunning(false);
        Launcher::destroy();
        startupRouteRunning = false;
        // The channel test sets these two to 9 and 4 to be in the game. Left that way, an apply in
        // a later test could queue channel commands that nobody expects.
        connection_state = 0;
        clientState = 2;
        for (const auto& [name, position] : Configurator::bookmarks())
            Configurator::removeBookmark(name);
        OptionsSteps::writeIgnoreSlots({});
        resetFilters({});
        for (const auto& [id, code] : savedKeys_)
            Configurator::setActionKey(id, code);
        // The texts go back through fromString(), the counterpart of the toString() in SetUp. It
        // happens after the bookmarks, ignores and filters are emptied, so the remembered values
        // are the last ones written.
        for (const auto& [property, text] : saved_)
            property->fromString(text);
        take_outgoing_packages_for_testing();
        Configurator::resetForTesting();
        GuiCallbacks::services().reset();
        CVAClient::Services::reload();
        platform::setSystemRoot("");
        platform::clearDisplayFacts();
        setWindowBackend(nullptr);
        // The video tests change the screen size globals directly. They return to 1024 x 704 here,
        // because the options window picks its resolution item by this size.
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 704;
        Discord::setEnabled(false);
        GuiDrawingFixture::TearDown();
    }

    // The chat-filter switches the configuration knows, made anew.
    static void resetFilters(const std::vector<std::string>& names)
    {
        // The switches live in two places, the property group and the filter table, and both are
        // emptied before the new names are added. With one of them left out, names of an earlier
        // test could stay behind. An empty list of names simply leaves no filters.
        Configurator::removeGroup("filters");
        Configurator::filterTable().clear();
        Configurator::populateFilters(names);
    }

    // Gives the file that the configuration uses for one property group: "gameplay" becomes
    // Configuration/gameplay.ini in the temporary folder. Tests write it before
    // Configurator::load() and read it back after an apply.
    std::string configFile(const std::string& group) const
    {
        return folder_ / ("Configuration/" + group + ".ini");
    }

    // Calls the button's click callback directly with an empty event. No mouse position,
    // visibility or enabled state is checked on the way, which some tests use on purpose to press
    // a disabled Add button. The callback must be set, since calling an empty std::function
    // throws.
    void press(GuiWidgetButton* button)
    {
        GuiEvent event{sf::Event()};
        button->getOnButtonClick()(button, event);
    }

    // Each test calls this itself instead of SetUp doing it, because some states have to exist
    // before the build. The video test sets the screen size first, and the sound card test writes
    // its card list first.
    void built()
    {
        options_->build();
    }

    testsupport::TempFolder folder_;
    GuiWindowOptions* options_ = nullptr;
    FakeWindowBackend* backend_ = nullptr;
    // Pairs of a static property and its text from before the test. The properties are not owned
    // here and must live until TearDown writes the texts back.
    std::vector<std::pair<ConfigurationProperty*, std::string>> saved_;
    std::map<std::int32_t, std::int32_t> savedKeys_;
    std::vector<std::string> messages_;
    std::vector<std::string> opened_;
};

TEST_F(GuiWindowOptionsTest, BuildMakesTheFrameWithFourteenTabsInTheLeftColumn)
{
    built();
    EXPECT_EQ(options_->getType(), GuiType::WindowOptions);
    EXPECT_EQ(options_->getTitle(), "Options");
    // The frame and its parts fit together by numbers. The tab control starts at 2 and is 480
    // wide, which leaves 2 pixels on both sides of 484. It ends at 2 + 263 = 265, and the buttons
    // follow 3 pixels below at 268.
    EXPECT_EQ(options_->getWidth(), 484);
    EXPECT_EQ(options_->getHeight(), 303);
    EXPECT_TRUE(options_->getCloseButton()->isOwnVisible());
    EXPECT_TRUE(options_->getActivateOnShow());

    GuiWidgetTabControl* tabs = options_->getTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getName(), "tabs");
    EXPECT_EQ(tabs->getX(), 2);
    EXPECT_EQ(tabs->getY(), 2);
    EXPECT_EQ(tabs->getWidth(), 480);
    EXPECT_EQ(tabs->getHeight(), 263);
    EXPECT_EQ(tabs->getAlignment(), GuiWidgetTabControl::Alignment::Left);

    struct Tab {
        const char* name;
        const char* title;
        const char* tooltip;
    };
    const Tab expected[] = {
        {"tabAudio", "Audio", "Audio options."},
        {"tabBookmarks", "Bookmarks", "Bookmark options."},
        {"tabChannels", "Channels", "Channels options."},
        {"tabCharacters", "Characters", "Character options."},
        {"tabClient", "Client", "Client options."},
        {"tabFilters", "Filters", "Filters options."},
        {"tabGameplay", "Gameplay", "Gameplay options."},
        {"tabGui", "GUI", "GUI options (GUI = Graphical User Interface)."},
        {"tabIgnores", "Ignores", "Ignore options."},
        {"tabIntegration", "Integration", "Integration options."},
        {"tabKeys", "Keys", "Key options."},
        {"tabLogging", "Logging", "Logging options."},
        {"tabReport", "Report", "Report options."},
        {"tabVideo", "Video", "Video options."},
    };
    // The tabs are compared by index, so the alphabetical order is part of the expectation, and
    // the null at index 14 afterwards proves that there is no fifteenth. A new tab needs a row at
    // its place in the table and a higher end index.
    for (unsigned i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        GuiWidgetTabItem* tab = tabs->getTabByIndex(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getName(), expected[i].name);
        EXPECT_EQ(tab->getTitleButton()->getText(), expected[i].title);
        EXPECT_EQ(tab->getTitleButton()->getWidth(), 75);
        EXPECT_EQ(tab->getTitleButton()->getTooltip()->getText(), expected[i].tooltip);
    }
    EXPECT_EQ(tabs->getTabByIndex(14), nullptr);
    EXPECT_EQ(tabs->getSelectedTab()->getName(), "tabAudio");

    struct Button {
        GuiWidgetButton* button;
        const char* text;
        const char* tooltip;
        int x;
    };
    // The three buttons are 100 wide with 3 pixels between them, so their x values are 103 apart:
    // 89, 192 and 295. Together they take 306 pixels, and (484 - 306) / 2 = 89 centres them in the
    // window.
    for (const Button& row :
         {Button{options_->btnReset, "Reset", "Reset options back to current configuration.", 89},
          Button{options_->btnApply, "Apply", "Apply options to current configuration.", 192},
          Button{options_->btnClose, "Close", "Close window without applying options to current configuration.",
                 295}}) {
        SCOPED_TRACE(row.text);
        ASSERT_NE(row.button, nullptr);
        EXPECT_EQ(row.button->getText(), row.text);
        EXPECT_EQ(row.button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(row.button->getX(), row.x);
        EXPECT_EQ(row.button->getY(), 268);
        EXPECT_EQ(row.button->getWidth(), 100);
        EXPECT_EQ(row.button->getHeight(), 16);
    }
    // A second build must change nothing. The global widget counter would rise if the controls
    // were made again, so an equal count shows that build() returns early on a built window.
    const std::uint64_t widgets = Gui::countWidgets;
    options_->build();
    EXPECT_EQ(Gui::countWidgets, widgets);
}

// Both calls toggle: the first opens the window, the next closes it, whichever of the two is used,
// and neither makes it modal. Many tests below depend on this, calling show() twice to close and
// reopen a window that is open.
TEST_F(GuiWindowOptionsTest, ShowAndShowModalBothToggleWithoutModality)
{
    built();
    options_->show();
    EXPECT_TRUE(options_->isOwnVisible());
    EXPECT_FALSE(options_->isModal());
    EXPECT_TRUE(options_->isLoaded());
    options_->showModal();
    EXPECT_FALSE(options_->isOwnVisible());
    options_->showModal();
    EXPECT_TRUE(options_->isOwnVisible());
    EXPECT_FALSE(options_->isModal());
    options_->show();
    EXPECT_FALSE(options_->isOwnVisible());

    // Under a modal dialog the options are read again, the window stays shut.
    S::channels::shout.set(false);
    GuiWindowDialog::showMessage("busy", "Info", DialogType::Info, DialogButtons::Default, nullptr, 0.0f);
    options_->show();
    EXPECT_FALSE(options_->isOwnVisible());
    // The shout box is unticked although the window did not open, so show() has read the settings
    // into the controls before it found the modal dialog in its way. The setting was changed just
    // before, which makes a stale box visible.
    EXPECT_FALSE(options_->tabChannelsChkShout->isChecked());
}

// Every switch of the tabs built here, with its file and the value that is
// not its default.
struct OptionsBoolRow {
    GuiWidgetCheckBox* GuiWindowOptions::*box;
    ConfigurationPropertyBool* setting;
};

// One row for each switch that maps directly to a boolean setting. The boxes of the filters and
// logging tabs are absent, as they edit pending lists or carry tests of their own. A new plain
// switch needs a row here to have its way through file, box and back covered.
std::vector<OptionsBoolRow> optionsBoolRows()
{
    namespace C = S::channels;
    namespace G = S::gameplay;
    namespace R = S::report;
    namespace I = S::integration;
    namespace V = S::video;
    namespace A = S::audio;
    namespace L = S::client;
    return {
        {&W::tabAudioChkMusic, &A::musicEnabled},
        {&W::tabAudioChkMusicBackground, &A::musicInBackground},
        {&W::tabAudioChkSound, &A::soundEnabled},
        {&W::tabAudioChkSoundBackground, &A::soundInBackground},
        {&W::tabAudioChkSoundSpatial, &A::soundSpatial},
        {&W::tabClientChkBackupEnabled, &L::configurationBackupEnabled},
        {&W::tabClientChkCrashDump, &L::crashDump},
        {&W::tabClientChkCrashDumpFull, &L::crashDumpFull},
        {&W::tabClientChkDebug, &L::debug},
        {&W::tabClientChkGuiOnButtonRelease, &L::guiOnButtonRelease},
        {&W::tabClientChkModding_, &L::modding},
        {&W::tabClientChkSimulateWrite_, &L::configurationSimulate},
        {&W::tabClientChkSkipLauncher_, &L::skipLauncher},
        {&W::tabGuiChkFont, &S::gui::font},
        {&W::tabGuiChkReshade, &S::gui::reshade},
        {&W::tabChannelsChkAuction, &C::auction},
        {&W::tabChannelsChkCast, &C::cast},
        {&W::tabChannelsChkConnection, &C::connection},
        {&W::tabChannelsChkHelp, &C::help},
        {&W::tabChannelsChkShout, &C::shout},
        {&W::tabGameplayChkChatFilter, &G::chatFilter},
        {&W::tabGameplayChkCriticalDamage, &G::criticalDamage},
        {&W::tabGameplayChkDamageText, &G::damageText},
        {&W::tabGameplayChkHelpTips, &G::helpTips},
        {&W::tabGameplayChkNormalDamage, &G::normalDamage},
        {&W::tabGameplayChkQuickTarget, &G::quickTarget},
        {&W::tabGameplayChkShipDetection, &G::shipDetection},
        {&W::tabReportChkExtendedBug, &R::extendedBug},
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
        {&W::tabReportChkShareVideo, &R::shareVideo},
        {&W::tabIntegrationChkDiscordActivityCharacter, &I::discordActivityCharacter},
        {&W::tabIntegrationChkDiscordActivityClan, &I::discordActivityClan},
        {&W::tabIntegrationChkDiscordActivityDetails, &I::discordActivityDetails},
        {&W::tabIntegrationChkDiscordActivityEnabled, &I::discordActivityEnabled},
        {&W::tabIntegrationChkDiscordActivityGroup, &I::discordActivityGroup},
        {&W::tabIntegrationChkDiscordActivityLocation, &I::discordActivityLocation},
        {&W::tabIntegrationChkDiscordActivityServer, &I::discordActivityServer},
        {&W::tabIntegrationChkDiscordActivityState, &I::discordActivityState},
        {&W::tabIntegrationChkDiscordActivityTimer, &I::discordActivityTimer},
        {&W::tabIntegrationChkDiscordEnabled, &I::discordEnabled},
        {&W::tabVideoChkShaders, &V::shaders},
        {&W::tabVideoChkFXAA, &V::fxaa},
        {&W::tabVideoChkSmoothing, &V::smoothTextures},
        {&W::tabVideoChkVignette, &V::vignette},
        {&W::tabVideoChkVerticalSynchronization, &V::verticalSynchronization},
        {&W::tabVideoChkExhaustIsDriveColor, &V::exhaustIsDriveColor},
        {&W::tabVideoChkShowShipWeaponDelay, &V::showShipWeaponDelay},
    };
}

// What the player's drawing shows after a plain hit of 50 and a critical hit
// of 70 by a ship near the player (through the dispatcher), with a ship in
// detection range: the frame's effects and player steps, read from their
// recorded draws.
struct DrawnAfterHits {
    // Set by a "50" drawn with textCenteredIn, the call that draws plain numbers.
    bool plainNumber = false;
    // Set by a "70" drawn with textScaled. Looking for the kind of call as well as the text keeps
    // a critical hit drawn as a plain one from counting.
    bool criticalNumber = false;
    // Set by any draw that uses the pointer sheet, whatever its place or frame.
    bool detectionPointer = false;
    // The defaulted comparison takes in all three flags, so one EXPECT_EQ also notices when a
    // switch turns off a drawing that belongs to another switch.
    bool operator==(const DrawnAfterHits&) const = default;
};

// GoogleTest finds this function by argument lookup and uses it for failure messages, which would
// otherwise show the struct as raw bytes. It has to stay in the namespace of the struct to be
// found.
void PrintTo(const DrawnAfterHits& drawn, std::ostream* out)
{
    *out << "{plain " << drawn.plainNumber << ", critical " << drawn.criticalNumber << ", pointer "
         << drawn.detectionPointer << "}";
}

// Plays one small scene and returns what was drawn. It builds three ships, sends two hits through
// the real dispatcher, draws the effects and the player on a recorder and looks through the calls.
// The switches are read while this runs, so the result reflects the settings at the time of the
// call. It clears the ships and effects at the end and can be called repeatedly.
DrawnAfterHits drawnAfterHits()
{
    namespace wire = testsupport::wire;
    init_distance_tables();
    reset_ship_table_for_testing();
    // Puts a ship at a cell on row 300. The drawn position and its target are equal, at 32 pixels
    // per cell, so the ship stands still: cell 300 gives 9600. The gid is what the hits below
    // name.
    const auto place = [](std::size_t slot, std::int32_t gid, std::int32_t x) -> Ship& {
        Ship& ship = ships[slot];
        ship.gid = gid;
        ship.x = x;
        ship.y = 300;
        ship.px = ship.target_px = static_cast<float>(x * 32);
        ship.py = ship.target_py = 300.0f * 32.0f;
        return ship;
    };
    // The player stands at cell 300. The ship in slot 2 with gid 200 stands two cells away and is
    // the one the hits name. The ship in slot 3 stands 20 cells away in the second contact state,
    // which makes it the one for the detection pointer.
    place(playerSlot, 1, 300);
    place(2, 200, 302);
    place(3, 300, 320).state = shipStateSecondContact;
    // The view from 0 to 1000 in both directions holds the three ships at cells 300, 302 and 320,
    // so nothing is left out of the drawing for being out of sight.
    GameScreen::viewLeft = GameScreen::viewTop = 0;
    GameScreen::viewRight = GameScreen::viewBottom = 1000;
    GameScreen::playerScreenX = 480;
    GameScreen::playerScreenY = 352;
    // A local sheet takes the place of the pointer graphic, so its draws can be recognised by
    // address without loading any image. The old pointer must be restored before this function
    // returns, as the local sheet ends with it.
    SpriteSheet pointer;
    SpriteSheet* const savedPointer = graphic_pointer;
    graphic_pointer = &pointer;

    // The effect table is emptied first, so that numbers from an earlier call cannot be taken for
    // the result of these two hits.
    effects.fill(Effect{});
    // Both hits name gid 200 and differ in damage and kind: 50 with kind 4 is drawn as the plain
    // number, 70 with kind 3 as the critical one. They pass through the dispatcher like received
    // segments, so the handling of the switches on that path is covered as well.
    for (const auto& [damage, kind] : {std::pair{50, 4}, std::pair{70, 3}})
        testsupport::dispatchSegment(5, wire::u16(200) + wire::u32(999) + wire::u32(0) + wire::u16(damage) + wire::u8(0)
                                            + wire::u8(kind));
    // The recorder starts after the hits were dispatched, so it holds the draws of the frame
    // alone. The effects give the two numbers, and the player step follows for the detection
    // pointer.
    testsupport::CanvasRecorder canvas;
    showfx(0.0f);
    show_player();
    DrawnAfterHits drawn;
    // The flags are combined with or, so a later call that does not match cannot take back an
    // earlier match, and the order of the draws does not matter.
    for (const CanvasCall& call : canvas.calls) {
        drawn.plainNumber = drawn.plainNumber || (call.what == "textCenteredIn" && call.text == "50");
        drawn.criticalNumber = drawn.criticalNumber || (call.what == "textScaled" && call.text == "70");
    }
    drawn.detectionPointer = !canvas.on(&pointer).empty();
    // Restored while the local sheet still exists, so the global does not point at an object that
    // is gone.
    graphic_pointer = savedPointer;
    effects.fill(Effect{});
    reset_ship_table_for_testing();
    return drawn;
}

// The three drawing switches of the gameplay tab, each unticked and ticked
// again and applied: the next hits and the detection are drawn by what was
// applied.
TEST_F(GuiWindowOptionsTest, TheDrawingSwitchesTakeEffectOnApply)
{
    built();
    // An empty callback takes the display change. Without one, an apply that changes a display
    // setting would raise the warning dialog "Video change callback not assigned!".
    GuiWindowOptions::setOnVideoChange([](GuiWindowOptions*) {});
    options_->show();
    // The three boxes are ticked and applied first, so that each row starts from a scene with
    // everything drawn, whatever the defaults are.
    options_->tabGameplayChkNormalDamage->setChecked(true);
    options_->tabGameplayChkCriticalDamage->setChecked(true);
    options_->tabGameplayChkShipDetection->setChecked(true);
    press(options_->btnApply);
    ASSERT_EQ(drawnAfterHits(), (DrawnAfterHits{true, true, true}));
    struct Row {
        GuiWidgetCheckBox* W::*box;
        DrawnAfterHits unticked;
    };
    // Each row names a box and what is still drawn with just that one off. The other two flags
    // stay true, which shows that a switch does not reach into its neighbours' drawing.
    const Row rows[] = {
        {&W::tabGameplayChkNormalDamage, {false, true, true}},
        {&W::tabGameplayChkCriticalDamage, {true, false, true}},
        {&W::tabGameplayChkShipDetection, {true, true, false}},
    };
    for (const Row& row : rows) {
        GuiWidgetCheckBox* box = options_->*row.box;
        SCOPED_TRACE(box->getName());
        box->setChecked(false);
        EXPECT_EQ(drawnAfterHits(), (DrawnAfterHits{true, true, true})) << "not before Apply";
        press(options_->btnApply);
        EXPECT_EQ(drawnAfterHits(), row.unticked);
        // Ticking and applying again brings back the full scene, both to check the way back and to
        // give the next row the same start.
        box->setChecked(true);
        press(options_->btnApply);
        EXPECT_EQ(drawnAfterHits(), (DrawnAfterHits{true, true, true}));
    }
}

// The gameplay settings file without the three keys: plain numbers off,
// critical numbers and the detection on. With text in them, each is read as
// the settings reader reads any switch (only "false", "0", "null" and an
// empty value are off) and the client goes on.
TEST_F(GuiWindowOptionsTest, TheDrawingSwitchesFromAFileWithoutOrWithBadKeys)
{
    const std::string file = configFile("gameplay");
    struct Row {
        const char* text;
        DrawnAfterHits drawn;
    };
    // The first two rows lack the keys and give the defaults: plain off, critical and detection
    // on. In the third, "maybe" counts as on, while "null" and the empty value are off. In the
    // last, unreadable bytes and "yes please" are on and "0" is off.
    const Row rows[] = {
        {"", {false, true, true}},
        {"helpTips=true\r\n", {false, true, true}},
        {"normalDamage=maybe\r\ncriticalDamage=null\r\nshipDetection=\r\n", {true, false, false}},
        {"normalDamage=\x01\xff\r\ncriticalDamage=yes please\r\nshipDetection=0\r\n", {true, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The settings start at the opposite of their defaults: plain on, critical and detection
        // off. A load that merely kept old values for missing keys would then give {true, false,
        // false} instead of the expected {false, true, true}.
        Settings::gameplay::normalDamage.set(true);
        Settings::gameplay::criticalDamage.set(false);
        Settings::gameplay::shipDetection.set(false);
        testsupport::writeBytes(file, row.text);
        ASSERT_TRUE(Configurator::load());
        EXPECT_EQ(drawnAfterHits(), row.drawn);
    }
    std::filesystem::remove(file);
}

// Takes each switch through its whole way: from the file to the setting, to the box on show, back
// on Apply, and unchanged by Close and Reset. The rows run one after another on the same window,
// so each has to leave it closed and its file removed.
TEST_F(GuiWindowOptionsTest, EverySwitchGoesFromItsFileToItsBoxAndBack)
{
    built();
    GuiWindowOptions::setOnVideoChange([](GuiWindowOptions*) {});
    for (const OptionsBoolRow& row : optionsBoolRows()) {
        ConfigurationPropertyBool& setting = *row.setting;
        const std::string key = setting.getGroup() + "." + setting.getName();
        SCOPED_TRACE(key);
        // The stored value is the opposite of the default. If the load or the show did nothing,
        // the default would appear and the comparison would fail; with the default itself in the
        // file such a gap would stay hidden.
        const bool stored = !setting.getDefault();
        setting.set(stored);
        // The text of both values is taken from the property itself, so the test does not assume
        // how a boolean is written. The setting is left at the value the file does not hold, which
        // means the load has to change it.
        const std::string storedText = setting.toString();
        setting.set(!stored);
        const std::string otherText = setting.toString();
        const std::string file = configFile(setting.getGroup());
        // The file holds this one key. The assertion after the load makes sure that the setting
        // has really taken the file's value before the box is looked at.
        testsupport::writeBytes(file, setting.getName() + "=" + storedText + "\r\n");
        ASSERT_TRUE(Configurator::load());
        ASSERT_EQ(setting.get(), stored);

        GuiWidgetCheckBox* box = options_->*row.box;
        ASSERT_NE(box, nullptr);
        options_->show();
        EXPECT_EQ(box->isChecked(), stored);

        // Toggled and applied: the setting and the file hold the new value.
        box->setChecked(!stored);
        press(options_->btnApply);
        EXPECT_EQ(setting.get(), !stored);
        const std::string written = testsupport::readBytes(file);
        EXPECT_NE(written.find(setting.getName() + "=" + otherText), std::string::npos) << written;

        // Toggled again and closed: the stored value shows, nothing written.
        box->setChecked(stored);
        press(options_->btnClose);
        EXPECT_FALSE(options_->isOwnVisible());
        options_->show();
        EXPECT_EQ(box->isChecked(), !stored);
        EXPECT_EQ(setting.get(), !stored);
        EXPECT_EQ(testsupport::readBytes(file), written);
        // Reset is tried with the window open: the box returns to the applied value without
        // closing and reopening.
        box->setChecked(stored);
        press(options_->btnReset);
        EXPECT_EQ(box->isChecked(), !stored);
        // show() toggles, so the window must be closed here or the next row's show() would shut
        // it. The file goes as well, because the next row may use the same group.
        options_->hide();
        std::filesystem::remove(file);
    }
}

TEST_F(GuiWindowOptionsTest, BookmarksApplyToExactlyThePendingOnesThroughSaveAndReload)
{
    built();
    ASSERT_TRUE(Configurator::addBookmark("Home", 100, 200));
    ASSERT_TRUE(Configurator::addBookmark("Base", 300, 400));
    options_->show();
    EXPECT_EQ(options_->bookmarks.size(), 2u);
    // The three edits stand for the three kinds of change an apply has to find: one bookmark
    // removed, one moved from (100, 200) to (150, 250) and one added. The configuration itself is
    // untouched until applyOptions().
    options_->bookmarks.erase("Base");
    options_->bookmarks["Home"] = {150, 250};
    options_->bookmarks["Mine"] = {500, 600};
    ASSERT_TRUE(options_->applyOptions());
    ASSERT_TRUE(Configurator::save());

    const std::string file = testsupport::readBytes(configFile("bookmarks"));
    EXPECT_EQ(file.find("Base"), std::string::npos) << file;
    // The bookmarks are removed from memory and the configuration is reset before the load, so
    // what is compared afterwards can have come from the file alone.
    for (const auto& [name, position] : Configurator::bookmarks())
        Configurator::removeBookmark(name);
    Configurator::resetForTesting();
    ASSERT_TRUE(Configurator::load());
    const std::map<std::string, Configurator::BookmarkPosition> expected = {{"Home", {150, 250}},
                                                                            {"Mine", {500, 600}}};
    EXPECT_EQ(Configurator::bookmarks(), expected);

    // A name or place the configuration refuses is left out; the rest apply.
    options_->show();
    // "Bad.Name" has a dot, which names may not contain, and "Far" has an x of 9000, beyond the
    // limit of 8150. The apply still succeeds and stores the two good ones, so one refused entry
    // does not stop the rest.
    options_->bookmarks = {{"Bad.Name", {100, 100}}, {"Far", {9000, 100}}, {"Home", {150, 250}}, {"Cove", {30, 40}}};
    ASSERT_TRUE(options_->applyOptions());
    const std::map<std::string, Configurator::BookmarkPosition> applied = {{"Cove", {30, 40}}, {"Home", {150, 250}}};
    EXPECT_EQ(Configurator::bookmarks(), applied);
}

TEST_F(GuiWindowOptionsTest, IgnoresKeysLoggingAndFiltersAreExchangedWithoutTheirTabs)
{
    built();
    for (const char* name : {"alpha", "beta", "gamma", "delta", "omega"})
        ASSERT_TRUE(Configurator::addIgnore(name));
    resetFilters({"Spam"});
    // "Verbose" names no level and is read as index 0, "Off". An apply then writes "Off" back, as
    // the check of the asset level further down shows.
    S::logging::assetLevel.set("Verbose");
    options_->show();
    EXPECT_EQ(options_->ignores.size(), 5u);
    EXPECT_EQ(options_->logTypes.at("Asset").level, 0);
    EXPECT_EQ(options_->filters, (std::map<std::string, bool>{{"Spam", false}}));

    options_->ignores = {"Bobby", "Carla", "Danny"};
    // There are 54 actions with the ids 0 to 53, so 54 and -1 lie just outside on either side and
    // must be passed over. The one valid entry binds action 0, Forward, to code 5, whose key name
    // is "F".
    options_->keys = {{0, 5}, {54, 7}, {-1, 7}};
    // The level is an index into the list from "Off" to "All". Counting "Off" as 0, index 7 is
    // "Debug".
    options_->logTypes["GUI"].level = 7;
    // "Gone" is a filter the configuration does not know. The apply must switch "Spam" and must
    // not create a switch for the unknown name.
    options_->filters = {{"Spam", true}, {"Gone", true}};
    ASSERT_TRUE(options_->applyOptions());

    EXPECT_EQ(Configurator::ignoreList()[0], "Bobby");
    const std::string ignores = testsupport::readBytes(configFile("ignores"));
    for (const char* line : {"ignore00=Bobby", "ignore01=Carla", "ignore02=Danny"})
        EXPECT_NE(ignores.find(line), std::string::npos) << ignores;
    // Five names were stored and three replace them, so the slots 03 and 04 must have been emptied
    // and not keep "delta" and "omega". The loop goes on to slot 49, the last of the 50, with the
    // number written in two digits as in the file.
    for (int slot = 3; slot < 50; ++slot) {
        char key[16];
        std::snprintf(key, sizeof key, "ignore%02d", slot);
        EXPECT_EQ(Configurator::findProperty("ignores", key)->toString(), "") << key;
    }
    EXPECT_EQ(Configurator::actionKey(0, false), 5);
    EXPECT_EQ(Configurator::findProperty("keys", "Forward")->toString(), "F");
    EXPECT_EQ(S::logging::guiLevel.get(), "Debug");
    EXPECT_EQ(S::logging::assetLevel.get(), "Off");
    EXPECT_TRUE(Configurator::isFilterEnabled("Spam"));
    EXPECT_FALSE(Configurator::hasFilter("Gone"));

    options_->filters = {{"Spam", false}};
    // 51 names are one more than there are slots. The apply reports success but leaves the stored
    // names alone, so slot 00 still holds "Bobby" and not "Zed".
    options_->ignores.assign(51, "Zed");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_FALSE(Configurator::isFilterEnabled("Spam"));
    EXPECT_EQ(Configurator::findProperty("ignores", "ignore00")->toString(), "Bobby");
}

TEST_F(GuiWindowOptionsTest, ChannelCommandsGoOnlyInTheGameAndOnlyForChangedBoxes)
{
    built();
    testsupport::ChatRecorder chat;
    Launcher::create();
    // These two values together with a launcher that is not running count as being in the game,
    // where a channel switch is also sent to the server as a chat command. TearDown puts them
    // back.
    connection_state = 9;
    clientState = 4;
    options_->show();
    options_->tabChannelsChkShout->setChecked(false);
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"109 15 /CHAN SHOUT OFF"});
    EXPECT_FALSE(S::channels::shout.get());

    // Twice toggled, and an apply without changes: nothing.
    options_->tabChannelsChkShout->setChecked(true);
    options_->tabChannelsChkShout->setChecked(false);
    ASSERT_TRUE(options_->applyOptions());
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(sentTexts(), std::vector<std::string>{});

    // At the launcher only the setting changes.
    Launcher::setRunning(true);
    options_->tabChannelsChkConnection->setChecked(!S::channels::connection.get());
    const bool wanted = options_->tabChannelsChkConnection->isChecked();
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_TRUE(sentTexts().empty());
    EXPECT_EQ(S::channels::connection.get(), wanted);
}

// The crash switches act on the next crash once applied, not only after
// the next connection: Apply prepares the crash handler again.
TEST_F(GuiWindowOptionsTest, AppliedCrashSwitchesActOnTheNextCrash)
{
    built();
    GuiWindowOptions::setOnVideoChange([](GuiWindowOptions*) {});
    // The dump folder must exist before the crash. EXPECT_EXIT runs its statement in a child
    // process, so the window and settings of this process stay as they were and the second case
    // starts from the same state as the first.
    std::filesystem::create_directories(folder_ / "Data");
    S::client::lastCharacter.set("Nova");
    // The pattern "^$" asks for an empty error output: with the dump switched off and applied, the
    // handler writes neither a message nor a file. The signal must still end the process, so the
    // handler may not swallow it.
    EXPECT_EXIT(
        {
            installCrashHandler();
            options_->show();
            options_->tabClientChkCrashDump->setChecked(false);
            press(options_->btnApply);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "^$");
    // The child's memory is gone but its files would remain in the folder, so an empty folder
    // proves that no dump was written.
    EXPECT_TRUE(testsupport::entryNames(folder_ / "Data").empty());

    // This child starts with the dump on again, since the switch was turned off in the other
    // process. The name in the pattern begins with the last character "Nova" in capitals.
    EXPECT_EXIT(
        {
            installCrashHandler();
            options_->show();
            options_->tabClientChkCrashDumpFull->setChecked(true);
            press(options_->btnApply);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "A MiniDump file has been written!\n.*/Data/NOVA_");
    const std::vector<std::string> dumps = testsupport::entryNames(folder_ / "Data");
    // One file, as the first crash wrote none. The "Memory map:" part belongs to the full dump,
    // which shows that the second switch had reached the handler before the crash.
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(testsupport::readBytes(folder_ / ("Data/" + dumps[0])).find("Memory map:\n"), std::string::npos);
}

TEST_F(GuiWindowOptionsTest, ApplyReportsItsSaveInTheChat)
{
    built();
    testsupport::ChatRecorder chat;
    // Before the first show the controls have not taken over any settings, and the apply is
    // refused. It prints nothing and writes no file, so the controls' initial states cannot
    // overwrite the player's configuration.
    EXPECT_FALSE(options_->applyOptions());
    EXPECT_TRUE(chat.printed().empty());
    EXPECT_FALSE(std::filesystem::exists(configFile("video")) &&
                 testsupport::readBytes(configFile("video")).find("fxaa") != std::string::npos);
    options_->show();
    ASSERT_TRUE(options_->applyOptions());
    ASSERT_EQ(chat.lines().size(), 1u);
    EXPECT_EQ(chat.lines()[0].text, "Configuration successfully saved!");
    // The recorder notes a colour by name, so the expected green goes through the same conversion
    // before the comparison. Green marks success; failures are printed in red.
    EXPECT_EQ(chat.lines()[0].colour, chatColorNameForTesting(sf::Color(0, 255, 0, 255)));
}

TEST_F(GuiWindowOptionsTest, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    built();
    testsupport::ChatRecorder chat;
    options_->show();
    options_->tabGameplayChkDamageText->setChecked(!S::gameplay::damageText.get());
    // The wanted value is taken from the box after flipping the stored setting, so the test holds
    // for either default.
    const bool wanted = options_->tabGameplayChkDamageText->isChecked();
    // A folder where the gameplay file goes: no one can write it, root
    // neither.
    std::filesystem::remove(configFile("gameplay"));
    // A folder with something in it stands where gameplay.ini belongs, so opening that path for
    // writing must fail. Any existing file is removed first, because create_directories() cannot
    // replace a file by a folder.
    std::filesystem::create_directories(configFile("gameplay") + "/blocked");
    press(options_->btnApply);
    ASSERT_FALSE(chat.lines().empty());
    EXPECT_EQ(chat.lines().back().text, "Failed to save configuration!");
    EXPECT_EQ(chat.lines().back().colour, chatColorNameForTesting(sf::Color(255, 0, 0, 255)));
    EXPECT_EQ(guitest::shownDialog(), "Failed to apply options to configuration! | Error | no owner");
    EXPECT_TRUE(options_->isOwnVisible());
    // The setting in memory has changed although the save failed. An apply writes the settings
    // first and the files after that, and a failed save does not roll the settings back; the open
    // window lets the player try again.
    EXPECT_EQ(S::gameplay::damageText.get(), wanted);
}

TEST_F(GuiWindowOptionsTest, TheVideoListsOfferTheModesAndMapTheirSelections)
{
    // 1100 x 800 is no mode of the fake backend, so the resolution list must select "_current_".
    // Three antialiasing samples match no item either and show as "Off". Both values are set
    // before the build so that they are in place when the controls are made.
    GameScreen::screenWidth = 1100;
    GameScreen::screenHeight = 800;
    S::video::antialiasing.set(3);
    S::video::resolutionWidth.set(1024);
    S::video::resolutionHeight.set(768);
    built();
    GuiWidgetListBox* resolution = options_->tabVideoLstResolution;
    EXPECT_EQ(optionsItemNames(options_->tabVideoLstAntiAliasing),
              (std::vector<std::string>{"Off", "2x", "4x", "8x", "16x"}));
    EXPECT_EQ(optionsItemNames(options_->tabVideoLstMode),
              (std::vector<std::string>{"Borderless", "Fullscreen", "Windowed"}));
    EXPECT_EQ(optionsItemCaptions(resolution), (std::vector<std::string>{"(current)", "1024x768", "1280x1024"}));
    EXPECT_EQ(optionsItemNames(resolution), (std::vector<std::string>{"_current_", "1024x768", "1280x1024"}));
    EXPECT_EQ(resolution->getItemByIndex(1)->getTooltip()->getText(), "1024x768 is a compatible fullscreen resolution.");
    EXPECT_NE(Gui::findWidget(options_, "tabVideoScbResolution"), nullptr);

    std::vector<std::string> changes;
    // The callback records the window's name, so the list shows both how often it was called and
    // with which window.
    GuiWindowOptions::setOnVideoChange([&changes](GuiWindowOptions* window) { changes.push_back(window->getName()); });
    options_->show();
    EXPECT_EQ(optionsSelectedName(options_->tabVideoLstAntiAliasing), "Off");
    EXPECT_EQ(optionsSelectedName(resolution), "_current_");
    // "_current_" is no size, so the stored 1024 x 768 stays. The antialiasing list shows "Off"
    // and stores 0, which differs from the 3 before and so counts as a display change.
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::video::antialiasing.get(), 0u);
    EXPECT_EQ(S::video::resolutionWidth.get(), 1024u);
    EXPECT_EQ(S::video::resolutionHeight.get(), 768u);
    // The antialiasing moved from 3 to 0.
    EXPECT_EQ(changes, std::vector<std::string>{"options"});

    // Borderless takes the desktop's size whatever was picked.
    options_->tabVideoLstMode->selectByName("Borderless");
    resolution->selectByName("1024x768");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::video::mode.get(), "Borderless");
    EXPECT_EQ(S::video::resolutionWidth.get(), 1280u);
    EXPECT_EQ(S::video::resolutionHeight.get(), 1024u);
    // The resolution before the apply is kept as the one to return to.
    EXPECT_EQ(Configurator::windowedResolution().width, 1024u);
    EXPECT_EQ(Configurator::windowedResolution().height, 768u);

    // Full screen from a window remembers the window's size to return to.
    options_->tabVideoLstMode->selectByName("Windowed");
    resolution->selectByName("1024x768");
    ASSERT_TRUE(options_->applyOptions());
    options_->tabVideoLstMode->selectByName("Fullscreen");
    resolution->selectByName("1280x1024");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::video::resolutionWidth.get(), 1280u);
    EXPECT_EQ(Configurator::windowedResolution().width, 1024u);
    EXPECT_EQ(Configurator::windowedResolution().height, 768u);
    // From the full screen, the full screen's resolution is the one before.
    options_->tabVideoLstMode->selectByName("Borderless");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(Configurator::windowedResolution().width, 1280u);
    EXPECT_EQ(Configurator::windowedResolution().height, 1024u);

    // A window size that is a mode selects it; an unknown mode text keeps
    // the list's selection, and apply stores that item's name.
    GameScreen::screenWidth = 1280;
    GameScreen::screenHeight = 1024;
    S::video::mode.set("fullscreen");
    options_->getOptions();
    EXPECT_EQ(optionsSelectedName(resolution), "1280x1024");
    EXPECT_EQ(optionsSelectedName(options_->tabVideoLstMode), "Borderless");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::video::mode.get(), "Borderless");
}

// Full screen picked and applied from a window of 1100 x 800, with the
// switch the loader installs: the confirmation's outcome decides what the
// Mode list shows and what video.ini holds from then on. A full screen that
// is not kept leaves both at the window in use, so a crash or the next
// Apply does not bring the refused full screen back.
TEST_F(GuiWindowOptionsTest, AFullScreenNotKeptLeavesTheModeListAndTheFileAtTheWindow)
{
    enum class Outcome { Ok, Cancel, Wait };
    struct Row {
        const char* what;
        Outcome outcome;
        const char* mode;
        unsigned width, height;
    };
    const Row rows[] = {
        {"OK", Outcome::Ok, "Fullscreen", 1280, 1024},
        {"Cancel", Outcome::Cancel, "Windowed", 1100, 800},
        {"ten seconds", Outcome::Wait, "Windowed", 1100, 800},
    };
    // The clock is replaced by this variable, so the ten seconds pass by adding 10'000'000
    // microseconds and no test has to wait. The variable is captured by reference and the clock
    // must be reset before the test ends.
    std::int64_t now = 1'000'000;
    GuiProfiler::setClockForTesting([&now] { return now; });
    GuiWindowOptions::setOnVideoChange(GuiLoader::applyDisplayMode);
    built();
    // Looks through the widgets of layer 1 for a visible one whose name starts with "dialog_". The
    // search runs anew at each call, so null means that no confirmation is open at that moment,
    // and a pointer from an earlier call is not to be used after an answer.
    const auto confirmation = [] {
        GuiWindowDialog* found = nullptr;
        Gui::forEach(Gui::layer(1), false, [&found](GuiWidget* widget) {
            if (widget->getName().rfind("dialog_", 0) == 0 && widget->isVisible())
                found = dynamic_cast<GuiWindowDialog*>(widget);
        });
        return found;
    };
    // A real click: press and release at a point 3 pixels inside the button, in absolute
    // coordinates, each in a frame of its own. Unlike press() in the fixture this goes through the
    // event path, so a covered or misplaced button would not react.
    const auto click = [this](GuiWidget* button) {
        const int x = button->getX(true) + 3;
        const int y = button->getY(true) + 3;
        frame(testsupport::events::press(x, y));
        frame(testsupport::events::release(x, y));
    };
    const auto stored = [this](const char* key) {
        Trellum::IniFile file;
        file.load(configFile("video"));
        return file.getString("", key, "<none>");
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Settings, fake window and screen globals are all set to the same window of 1100 x 800.
        // If they disagreed, the row would not begin from a window in use, and the second row
        // would still carry the full screen that the first one kept.
        S::video::mode.set("Windowed");
        S::video::resolutionWidth.set(1100);
        S::video::resolutionHeight.set(800);
        backend_->open = true;
        backend_->windowSize = {1100, 800};
        GameScreen::screenWidth = 1100;
        GameScreen::screenHeight = 800;
        GameScreen::fullscreen = false;
        options_->show();
        options_->tabVideoLstMode->selectByName("Fullscreen");
        options_->tabVideoLstResolution->selectByName("1280x1024");
        press(options_->btnApply);
        GuiWindowDialog* dialog = confirmation();
        ASSERT_NE(dialog, nullptr);
        // The file already says Fullscreen while the question is open. The Cancel and ten second
        // rows therefore have to write the file a second time, not just change the mode in memory.
        EXPECT_EQ(stored("mode"), "Fullscreen") << "applied and saved before the answer";

        switch (row.outcome) {
        case Outcome::Ok: click(dialog->getButtonA()); break;
        case Outcome::Cancel: click(dialog->getButtonB()); break;
        case Outcome::Wait:
            // Moving the clock alone does nothing; the empty frame afterwards lets the dialog
            // notice that its time is over.
            now += 10'000'000;
            frame({});
            break;
        }
        ASSERT_EQ(confirmation(), nullptr);
        EXPECT_EQ(S::video::mode.get(), row.mode);
        EXPECT_EQ(optionsSelectedName(options_->tabVideoLstMode), row.mode) << "the Mode list";
        EXPECT_EQ(stored("mode"), row.mode) << "video.ini";
        EXPECT_EQ(stored("resolutionWidth"), std::to_string(row.width));
        EXPECT_EQ(stored("resolutionHeight"), std::to_string(row.height));

        // Apply once more without a change: no new confirmation, and the
        // mode stays as the outcome left it.
        press(options_->btnApply);
        EXPECT_EQ(confirmation(), nullptr);
        EXPECT_EQ(S::video::mode.get(), row.mode);
        EXPECT_EQ(stored("mode"), row.mode);
        // The window is closed and one tick passes, so the next row's show() opens it again. The
        // request flag is cleared by hand, as nothing in this test carries the requested mode
        // change out.
        options_->hide();
        Gui::tick(0.016f);
        videoModeChangeRequested = false;
    }
    // The callback and the clock are static and must not stay behind, the clock in particular
    // because it refers to a local variable. The windowed resolution of 0 x 0 clears the
    // remembered size for later tests.
    GuiWindowOptions::setOnVideoChange(nullptr);
    GuiProfiler::setClockForTesting({});
    GameScreen::fullscreen = false;
    GameScreen::windowChanged = false;
    videoModeChangeRequested = false;
    hudResetRequested = false;
    Configurator::setWindowedResolution(0, 0);
}

// The callback must run once for an apply, no matter how many of antialiasing, mode, resolution
// and vertical synchronisation changed, and not at all for other settings. The table covers no
// change, each of the four alone, all together, and FXAA as a video setting that does not count.
TEST_F(GuiWindowOptionsTest, OnlyTheFourDisplayChangesCallTheVideoChangeOnce)
{
    built();
    int calls = 0;
    GuiWindowOptions::setOnVideoChange([&calls](GuiWindowOptions*) { ++calls; });
    ASSERT_NE(GuiWindowOptions::getOnVideoChange(), nullptr);
    struct Change {
        const char* what;
        std::function<void(GuiWindowOptions&)> edit;
        int calls;
    };
    const Change changes[] = {
        {"nothing", [](GuiWindowOptions&) {}, 0},
        {"antialiasing", [](GuiWindowOptions& w) { w.tabVideoLstAntiAliasing->selectByName("4x"); }, 1},
        {"mode", [](GuiWindowOptions& w) { w.tabVideoLstMode->selectByName("Fullscreen"); }, 1},
        {"resolution", [](GuiWindowOptions& w) { w.tabVideoLstResolution->selectByName("1280x1024"); }, 1},
        {"vertical sync",
         [](GuiWindowOptions& w) {
             w.tabVideoChkVerticalSynchronization->setChecked(!w.tabVideoChkVerticalSynchronization->isChecked());
         },
         1},
        {"all four",
         [](GuiWindowOptions& w) {
             // The values differ from those the earlier rows applied, for example 8x after 4x and
             // Windowed after Fullscreen, so the changes are real. Several differences must still
             // end in one call.
             w.tabVideoLstAntiAliasing->selectByName("8x");
             w.tabVideoLstMode->selectByName("Windowed");
             w.tabVideoLstResolution->selectByName("1024x768");
             w.tabVideoChkVerticalSynchronization->setChecked(!w.tabVideoChkVerticalSynchronization->isChecked());
         },
         1},
        {"fxaa", [](GuiWindowOptions& w) { w.tabVideoChkFXAA->setChecked(!w.tabVideoChkFXAA->isChecked()); }, 0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Reads the settings into the controls again, so each row's edit is a change against what
        // the row before has applied and not against an old state of the controls.
        options_->getOptions();
        const bool fxaa = !S::video::fxaa.get();
        change.edit(*options_);
        // Reset after the edit, so that the count belongs to the apply alone.
        calls = 0;
        ASSERT_TRUE(options_->applyOptions());
        EXPECT_EQ(calls, change.calls);
        if (std::string(change.what) == "fxaa") {
            // FXAA needs no new window: the apply sets the running switch and the setting
            // directly. The expected value was worked out before the edit from the stored one.
            EXPECT_EQ(postFxaa, fxaa);
            EXPECT_EQ(S::video::fxaa.get(), fxaa);
        }
    }

    // Without a callback the warning shows, owned by the window.
    GuiWindowOptions::setOnVideoChange(nullptr);
    options_->getOptions();
    options_->tabVideoLstAntiAliasing->selectByName("2x");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(guitest::shownDialog(), "Video change callback not assigned! | Warning | options");
}

// One state of the machine and the four lines it must give, in the order name, memory, desktop,
// driver. An empty text means that the line stays empty; the driver line keeps its leading word.
struct OptionsHardwareCase {
    const char* what;
    // Whether the display facts are set. Without them the name and desktop lines stay empty.
    bool facts;
    // The content of the memory file of the video card, or null when the file is not to exist.
    const char* vram;
    std::array<std::string, 4> lines;
    // Zero stands for an unknown rate and drops the "@60Hz" part, leaving "1024x768x24".
    std::uint32_t refreshRate = 60;
};

TEST_F(GuiWindowOptionsTest, TheHardwareBoxReadsTheVideoControllerQuery)
{
    const OptionsHardwareCase cases[] = {
        {"facts only", true, nullptr,
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "", "1024x768x24 @60Hz", "Driver 4.5 (Compatibility Profile) Mesa 22.3.6"}},
        {"facts and memory", true, "268435456\n",
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "256.00 MByte VRAM", "1024x768x24 @60Hz",
          "Driver 4.5 (Compatibility Profile) Mesa 22.3.6"}},
        {"no row", false, nullptr, {"", "", "", "Driver "}},
        // A card whose display is not known: its row holds no desktop value,
        // and there is no desktop line.
        {"a row without desktop values", false, "268435456\n", {"", "256.00 MByte VRAM", "", "Driver "}},
        // An unknown refresh rate leaves out its own part only.
        {"facts without a refresh rate", true, nullptr,
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "", "1024x768x24", "Driver 4.5 (Compatibility Profile) Mesa 22.3.6"},
         0},
    };
    for (const OptionsHardwareCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row has a root folder of its own, so the memory file of one row is not found by the
        // next.
        testsupport::TempFolder root;
        platform::setSystemRoot(root.path());
        if (row.vram != nullptr) {
            std::filesystem::create_directories(root / "sys/class/drm/card0/device");
            // The file gives bytes, the label megabytes: 268435456 / 1048576 = 256, shown as
            // "256.00 MByte VRAM".
            testsupport::writeBytes(root / "sys/class/drm/card0/device/mem_info_vram_total", row.vram);
        }
        // The display facts are global, so they are cleared before each row; otherwise a row
        // without facts would still show those of the row before.
        platform::clearDisplayFacts();
        if (row.facts)
            platform::setDisplayFacts({L"llvmpipe (LLVM 15.0.6, 256 bits)", L"4.5 (Compatibility Profile) Mesa 22.3.6",
                                       1024, 768, 24, row.refreshRate});
        EXPECT_EQ(OptionsSteps::queryHardwareLines(), row.lines);
    }
    // The labels of the built tab carry the lines.
    platform::clearDisplayFacts();
    built();
    const char* names[] = {"tabVideoFldHardwareLblName", "tabVideoFldHardwareLblRAM", "tabVideoFldHardwareLblDesktop",
                           "tabVideoFldHardwareLblDriver"};
    const std::array<std::string, 4> none = {"", "", "", "Driver "};
    for (int i = 0; i < 4; ++i) {
        auto* label = dynamic_cast<GuiWidgetLabel*>(Gui::findWidget(options_, names[i]));
        ASSERT_NE(label, nullptr) << names[i];
        EXPECT_EQ(label->getText(), none[i]);
    }
}

TEST_F(GuiWindowOptionsTest, TheCharactersTabOpensTheLauncherOnItsCharactersPage)
{
    Launcher::create();
    // The launcher window is built first, because the button of this tab opens it and the test
    // reads its tabs.
    Gui::Launcher->build();
    built();
    Launcher::setRunning(true);
    options_->show();
    // The tab is locked while the launcher runs. The state is decided on the show, so the test
    // closes the window, stops the launcher and opens it again to see the button enabled.
    EXPECT_FALSE(options_->charactersTabButton->isOwnEnabled());
    options_->show();
    Launcher::setRunning(false);
    options_->show();
    EXPECT_TRUE(options_->charactersTabButton->isOwnEnabled());

    auto* open = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(options_, "tabCharactersBtnLauncher"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getText(), "Open launcher");
    press(open);
    EXPECT_TRUE(Gui::Launcher->isOwnVisible());
    EXPECT_EQ(Gui::Launcher->getTabs()->getSelectedTab()->getName(), "tabCharacters");
    EXPECT_TRUE(options_->isOwnVisible());
    // The button toggles the launcher window: a second press closes it. The options window stays
    // open through both.
    press(open);
    EXPECT_FALSE(Gui::Launcher->isOwnVisible());
}

// Every control of the video, report, gameplay and channels tabs: its
// parent, caption, tooltip and place by the rules of its table.
TEST_F(GuiWindowOptionsTest, TheVideoReportGameplayAndChannelsTabsLayOutTheirTables)
{
    built();
    // A missing control is reported by name but does not stop the test, as the lambda returns a
    // value and cannot use ASSERT. The callers have to expect null.
    const auto at = [this](const char* name) {
        GuiWidget* widget = Gui::findWidget(options_, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    // A missing neighbour counts as -1000 here and in bottom. The table can then still be built
    // and its dependent rows fail with an obviously wrong place instead of a crash.
    const auto right = [&at](const char* name) { return at(name) != nullptr ? at(name)->getRight() : -1000; };
    const auto bottom = [&at](const char* name) { return at(name) != nullptr ? at(name)->getBottom() : -1000; };
    const std::string E = "When enabled, this type will add extended system details to the report ticket.";
    const std::string share = "When enabled, all extended reports will add ";
    const std::string ticket = " details to the report ticket.";
    // Marks a value that is not compared. Widths and heights left out of a row get it by default,
    // and the two rows of the characters tab use it for x, which a test of its own works out.
    constexpr int any = -1;
    struct Place {
        const char* name;
        const char* parent;
        std::string text;
        std::string tooltip;
        int x;
        int y;
        int width = any;
        int height = any;
    };
    const std::string aa = "This option will make the look of objects with sharp edges look more smooth. The higher "
                           "you set the option, the better the video hardware should be. A modern video card from "
                           "today should do the maximum possible without problems.";
    // The table is evaluated after the build, since the rows ask the finished controls for their
    // edges. A control inside a group box has coordinates of the group, so its first row starts at
    // 7 or 6 again.
    const std::vector<Place> places = {
        {"tabVideoLblAntiAliasing", "tabVideo", "Antialiasing:", aa, 2, 5},
        {"tabVideoLstAntiAliasing", "tabVideo", "", aa, right("tabVideoLblAntiAliasing") + 2, 5, 135, 60},
        {"tabVideoLblMode", "tabVideo", "Mode:", "Currently used video mode.", 2, bottom("tabVideoLstAntiAliasing") + 6},
        {"tabVideoLstMode", "tabVideo", "", "Currently used video mode.", right("tabVideoLblMode") + 2,
         bottom("tabVideoLstAntiAliasing") + 3, 135, 36},
        {"tabVideoLblResolution", "tabVideo", "Resolution:", "Current client video resolution.", 2,
         bottom("tabVideoLstMode") + 6},
        {"tabVideoLstResolution", "tabVideo", "", "Current client video resolution.",
         right("tabVideoLblResolution") + 2, bottom("tabVideoLstMode") + 3, 120, 96},
        {"tabVideoChkShaders", "tabVideo", "Shaders",
         "This option will turn on shader support. Without hardware support, this option will do nothing.",
         right("tabVideoLblResolution") + 2, bottom("tabVideoLstResolution") + 3},
        {"tabVideoChkFXAA", "tabVideo", "FXAA",
         "Fast Approximate Anti-Aliasing. Enabling this will lower the aliasing effect on edges, but might also "
         "smudge the whole appearance a bit. This requires shaders to be turned on.",
         right("tabVideoChkShaders") + 3, bottom("tabVideoLstResolution") + 3},
        {"tabVideoChkSmoothing", "tabVideo", "Smoothing",
         "Will smooth textures when rotation occurs. Turning this on may make textures appear blurry, but some of "
         "you may like the softer edges. Client restart required for changes to take effect!",
         right("tabVideoChkFXAA") + 3, bottom("tabVideoLstResolution") + 3},
        {"tabVideoChkVignette", "tabVideo", "Vignette",
         "Screen vignette effect. Turning this on will make the areas near screen edges darker. This requires "
         "shaders to be turned on.",
         right("tabVideoChkSmoothing") + 3, bottom("tabVideoLstResolution") + 3},
        {"tabVideoChkVerticalSynchronization", "tabVideo", "Vertical synchronization",
         "When this option is turned on, the client will try to keep the rendering in sync with screen refresh "
         "rate, which solves screen tearing issues.",
         right("tabVideoLblResolution") + 2, bottom("tabVideoChkShaders") + 3},
        {"tabVideoChkExhaustIsDriveColor", "tabVideo", "Ship exhaust color is drive color",
         "When turning that off, the ship exhaust color will be like it were in original game.",
         right("tabVideoLblResolution") + 2, bottom("tabVideoChkVerticalSynchronization") + 3},
        {"tabVideoChkShowShipWeaponDelay", "tabVideo", "Show ship weapon delay",
         "When turning that off, you no longer see these funky weapon delay rings on your ship.",
         right("tabVideoLblResolution") + 2, bottom("tabVideoChkExhaustIsDriveColor") + 3},
        {"tabVideoFldHardware", "tabVideo", "Hardware", "Available video hardware.", right("tabVideoLstMode") + 3, 6,
         180, 45},
        {"tabVideoFldHardwareLblName", "tabVideoFldHardware", "", "Video card name.", 2, 6},
        {"tabVideoFldHardwareLblRAM", "tabVideoFldHardware", "",
         "Available video memory reported by the operating system.", 2, bottom("tabVideoFldHardwareLblName") + 2},
        {"tabVideoFldHardwareLblDesktop", "tabVideoFldHardware", "", "Current desktop resolution details.", 2,
         bottom("tabVideoFldHardwareLblRAM") + 2},
        {"tabVideoFldHardwareLblDriver", "tabVideoFldHardware", "Driver ", "Video card driver version.", 2,
         bottom("tabVideoFldHardwareLblDesktop") + 2},

        {"tabReportFldExtended", "tabReport", "Extended report", "Extended report categories.", 2, 6, 200, 105},
        {"tabReportChkExtendedBug", "tabReportFldExtended", "Bug", E, 2, 7},
        {"tabReportChkExtendedCheat", "tabReportFldExtended", "Cheat", E, 2, bottom("tabReportChkExtendedBug") + 3},
        {"tabReportChkExtendedFeature", "tabReportFldExtended", "Feature", E, 2,
         bottom("tabReportChkExtendedCheat") + 3},
        {"tabReportChkExtendedImprovement", "tabReportFldExtended", "Improvement", E, 2,
         bottom("tabReportChkExtendedFeature") + 3},
        {"tabReportChkExtendedMultilog", "tabReportFldExtended", "Multilog", E, 2,
         bottom("tabReportChkExtendedImprovement") + 3},
        {"tabReportChkExtendedRules", "tabReportFldExtended", "Rules", E, 2,
         bottom("tabReportChkExtendedMultilog") + 3},
        {"tabReportChkExtendedScam", "tabReportFldExtended", "Scam", E, 2, bottom("tabReportChkExtendedRules") + 3},
        {"tabReportChkExtendedSpam", "tabReportFldExtended", "Spam", E, 2, bottom("tabReportChkExtendedScam") + 3},
        {"tabReportChkExtendedTask", "tabReportFldExtended", "Task", E, 2, bottom("tabReportChkExtendedSpam") + 3},
        {"tabReportFldShare", "tabReport", "Share details", "Share details categories.",
         right("tabReportFldExtended") + 3, 6, at("tabReport")->getWidth() - right("tabReportFldExtended") - 5, 116},
        {"tabReportChkShareCPU", "tabReportFldShare", "CPU", share + "XXX" + ticket, 2, 7},
        {"tabReportChkShareClientConfiguration", "tabReportFldShare", "Client configuration",
         share + "client configuration" + ticket + " Character passwords don't get included to the report ticket.", 2,
         bottom("tabReportChkShareCPU") + 3},
        {"tabReportChkShareClientDependencies", "tabReportFldShare", "Client dependencies",
         share + "client dependency" + ticket, 2, bottom("tabReportChkShareClientConfiguration") + 3},
        {"tabReportChkShareClientEnvironment", "tabReportFldShare", "Client environment",
         share + "client environment" + ticket, 2, bottom("tabReportChkShareClientDependencies") + 3},
        {"tabReportChkShareClientVersion", "tabReportFldShare", "Client version", share + "client version" + ticket,
         2, bottom("tabReportChkShareClientEnvironment") + 3},
        {"tabReportChkShareDrives", "tabReportFldShare", "Drives", share + "drive" + ticket, 2,
         bottom("tabReportChkShareClientVersion") + 3},
        {"tabReportChkShareMemory", "tabReportFldShare", "Memory", share + "memory (RAM)" + ticket, 2,
         bottom("tabReportChkShareDrives") + 3},
        {"tabReportChkShareOS", "tabReportFldShare", "Operating system", share + "operating system" + ticket, 2,
         bottom("tabReportChkShareMemory") + 3},
        {"tabReportChkShareSound", "tabReportFldShare", "Sound", share + "sound hardware" + ticket, 2,
         bottom("tabReportChkShareOS") + 3},
        {"tabReportChkShareVideo", "tabReportFldShare", "Video", share + "video hardware" + ticket, 2,
         bottom("tabReportChkShareSound") + 3},

        {"tabGameplayChkChatFilter", "tabGameplay", "Enable swear words chat filter",
         "When enabled, swear words will be replaced by random symbols in chat.", 2, 2},
        {"tabGameplayChkCriticalDamage", "tabGameplay", "Show critical damage animation",
         "When enabled, you can see the flying numbers animation for critical damage.", 2,
         bottom("tabGameplayChkChatFilter") + 3},
        {"tabGameplayChkDamageText", "tabGameplay", "Show damage in chat",
         "When enabled, it will show more detailed combat text in chat.", 2, bottom("tabGameplayChkCriticalDamage") + 3},
        {"tabGameplayChkHelpTips", "tabGameplay", "Show help tips in chat",
         "When enabled, the client will randomly show help tips over time in chat.", 2,
         bottom("tabGameplayChkDamageText") + 3},
        {"tabGameplayChkNormalDamage", "tabGameplay", "Show normal damage animation",
         "When enabled, you can see the flying numbers animation for normal damage.", 2,
         bottom("tabGameplayChkHelpTips") + 3},
        {"tabGameplayChkQuickTarget", "tabGameplay", "Enable quick target",
         "When enabled, you can target anything with right click.", 2, bottom("tabGameplayChkNormalDamage") + 3},
        {"tabGameplayChkShipDetection", "tabGameplay", "Enable ship detection",
         "When enabled, you will see ship detection arrows surrounding your ship.", 2,
         bottom("tabGameplayChkQuickTarget") + 3},

        {"tabChannelsChkAuction", "tabChannels", "Show auction channel",
         "Show chat text from auction channel (/a and /auction).", 2, 2},
        {"tabChannelsChkCast", "tabChannels", "Show cast channel",
         "Show chat text from cast channel (psions, maneuvers and actions).", 2, bottom("tabChannelsChkAuction") + 3},
        {"tabChannelsChkConnection", "tabChannels", "Show connection channel",
         "Show chat text from connection channel (player connecting and disconnecting).", 2,
         bottom("tabChannelsChkCast") + 3},
        {"tabChannelsChkHelp", "tabChannels", "Show help channel", "Show chat text from help channel (/h and /help).",
         2, bottom("tabChannelsChkConnection") + 3},
        {"tabChannelsChkShout", "tabChannels", "Show shout channel",
         "Show chat text from shout channel (/s and /shout).", 2, bottom("tabChannelsChkHelp") + 3},

        {"tabCharactersLblInfo", "tabCharacters", "To edit your characters, you can use the launcher!", "", any, 50},
        {"tabCharactersBtnLauncher", "tabCharacters", "Open launcher", "", any, bottom("tabCharactersLblInfo") + 3,
         100, 16},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        GuiWidget* widget = Gui::findWidget(options_, place.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->getParent(), nullptr);
        EXPECT_EQ(widget->getParent()->getName(), place.parent);
        // The hardware texts come from the machine; their driver line starts
        // with its word.
        const std::string text = widget->hasReadable() ? widget->getReadable()->getText() : std::string();
        // The four hardware labels are compared by their beginning, as the rest depends on the
        // machine; for the empty expectations this accepts any text. List boxes have no text to
        // compare and are checked by their items further down.
        if (std::string(place.parent) == "tabVideoFldHardware") {
            EXPECT_EQ(text.substr(0, place.text.size()), place.text);
        } else if (dynamic_cast<GuiWidgetListBox*>(widget) == nullptr) {
            EXPECT_EQ(text, place.text);
        }
        EXPECT_EQ(widget->getTooltip()->getText(), place.tooltip);
        if (place.x != any) {
            EXPECT_EQ(widget->getX(), place.x);
        }
        EXPECT_EQ(widget->getY(), place.y);
        if (place.width != any) {
            EXPECT_EQ(widget->getWidth(), place.width);
        }
        if (place.height != any) {
            EXPECT_EQ(widget->getHeight(), place.height);
        }
    }
    // The three labels right-align their text in 78 pixels.
    for (const char* name : {"tabVideoLblAntiAliasing", "tabVideoLblMode", "tabVideoLblResolution"}) {
        SCOPED_TRACE(name);
        auto* label = dynamic_cast<GuiWidgetLabel*>(Gui::findWidget(options_, name));
        ASSERT_NE(label, nullptr);
        // The minimum width of 78 gives the three captions a common right edge, so the lists
        // beside them line up although the captions differ in length.
        EXPECT_EQ(label->getTextMinWidth(), 78);
        EXPECT_EQ(label->getReadable()->getAlignment(), 1);
    }
    // The resolution list's scroll bar is a sibling attached to it.
    GuiWidget* bar = Gui::findWidget(options_, "tabVideoScbResolution");
    ASSERT_NE(bar, nullptr);
    // The bar is a child of the tab and not of the list, so it is placed and found there.
    EXPECT_EQ(bar->getParent()->getName(), "tabVideo");
    // The list items with their tooltips.
    const std::vector<std::pair<GuiWidgetListBox*, std::vector<std::pair<const char*, const char*>>>> lists = {
        {options_->tabVideoLstAntiAliasing,
         {{"Off", "This option turns the anti aliasing completely off, resulting in better performance."},
          {"2x", "This option turns on the anti aliasing to 2 multisampling levels, where you see the most "
                 "difference, resulting in better quality while still having good performance."},
          {"4x", "This option turns on the anti aliasing to 4 multisampling levels, resulting in slightly better "
                 "quality than in the 2x setting while also lowering the performance a bit."},
          {"8x", "This option turns on the anti aliasing to 8 multisampling levels, which is the highest supported "
                 "by many video cards."},
          {"16x", "This option turns on the anti aliasing to 16 multisampling levles, which is not supported by all "
                  "video cards."}}},
        {options_->tabVideoLstMode,
         {{"Borderless", "This video mode will work like windowed, but also removing the window border and title "
                         "while filling the whole screen. This video mode is recomment when using more than 1 "
                         "screen."},
          {"Fullscreen", "This video mode will put the client into exclusive fullscreen mode, where you have the "
                         "best possible performance."},
          {"Windowed", "This video mode will put the game into windowed mode, which then can be freely resized to "
                       "your needs. This video mode usally requires better hardware, so better use fullscreen on "
                       "old or weak systems."}}},
    };
    for (const auto& [list, items] : lists) {
        ASSERT_NE(list, nullptr);
        // Names and captions are the same for these items, since applyOptions() stores the mode by
        // its item name. The null after the last item shows that the list has no more than the
        // table.
        for (unsigned i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].first);
            GuiWidgetLabel* item = list->getItemByIndex(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getName(), items[i].first);
            EXPECT_EQ(item->getText(), items[i].first);
            EXPECT_EQ(item->getTooltip()->getText(), items[i].second);
        }
        EXPECT_EQ(list->getItemByIndex(static_cast<unsigned>(items.size())), nullptr);
    }
    // The entry for a size that is no full screen mode comes first. Its name has underscores,
    // which keeps it apart from names of the form 1024x768 and makes it unreadable as a size.
    GuiWidgetLabel* current = options_->tabVideoLstResolution->getItemByIndex(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getName(), "_current_");
    EXPECT_EQ(current->getText(), "(current)");
    EXPECT_EQ(current->getTooltip()->getText(),
              "When this is selected, you probally run in windowed mode with a fullscreen incompatible resolution.");
}

TEST_F(GuiWindowOptionsTest, TheCharactersTabCentresItsHintAndButton)
{
    built();
    for (const char* name : {"tabCharactersLblInfo", "tabCharactersBtnLauncher"}) {
        SCOPED_TRACE(name);
        GuiWidget* widget = Gui::findWidget(options_, name);
        ASSERT_NE(widget, nullptr);
        GuiWidget* tab = widget->getParent();
        ASSERT_NE(tab, nullptr);
        // Centring uses the room between the paddings, not the full width of the tab.
        const std::int32_t room = tab->getWidth() - tab->getPaddingLeft() - tab->getPaddingRight();
        // Asks for at least 3 pixels to spare, so the centred x is 1 or more. A control that was
        // never moved from 0 could otherwise pass by chance. The division drops a half pixel, so
        // an odd rest puts the control further left.
        ASSERT_GT(room, widget->getWidth() + 2);
        EXPECT_EQ(widget->getX(), (room - widget->getWidth()) / 2);
    }
}

TEST_F(GuiWindowOptionsTest, IntegrationOpensTheSetupPageAndSwitchesDiscord)
{
    built();
    auto* setup = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(options_, "tabIntegrationBtnDiscordActivitySetup"));
    ASSERT_NE(setup, nullptr);
    // The address is built from the configured site and not written out, so the test follows the
    // service settings.
    const std::string page = CVAClient::Services::webPages().site + "/files/discord/activitySetup.html";
    // Whether the browser takes the page or not, nothing more is said.
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        opened_.clear();
        // Replaces the fixture's callback to decide the answer. The refused case matters because a
        // failure message would be the obvious reaction, and the test fixes that there is none.
        GuiCallbacks::services().shellOpen = [this, taken](const std::string& address) {
            opened_.push_back(address);
            return taken;
        };
        press(setup);
        EXPECT_EQ(opened_, std::vector<std::string>{page});
        // The streamed message is evaluated when the expectation fails, and then there is at least
        // one message, so front() is not called on an empty vector.
        EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
    EXPECT_EQ(options_->tabIntegrationChkDiscordActivityEnabled->getTooltip()->getWrapWidth(), 500);

    // Discord is switched on directly, not through the setting, so that unticking the box and
    // applying has something to turn off. Applying the ticked box then turns it on again.
    Discord::setEnabled(true);
    options_->show();
    options_->tabIntegrationChkDiscordEnabled->setChecked(false);
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_FALSE(Discord::isEnabled());
    options_->tabIntegrationChkDiscordEnabled->setChecked(true);
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_TRUE(Discord::isEnabled());
}

TEST_F(GuiWindowOptionsTest, TheFilterListShowsAndEditsThePendingSwitches)
{
    built();
    options_->show();
    // With no filters there is nothing selected that the box could switch, so it is disabled.
    EXPECT_FALSE(options_->tabFiltersChkEnabled->isOwnEnabled());
    options_->hide();

    // The filters are changed while the window is closed; the next show() reads them. They come
    // out in the order of their names, "Caps" before "Spam", although they were given the other
    // way round.
    resetFilters({"Spam", "Caps"});
    Configurator::setFilterEnabled("Caps", true);
    options_->show();
    GuiWidgetListBox* list = options_->tabFiltersLstData;
    GuiWidgetCheckBox* box = options_->tabFiltersChkEnabled;
    EXPECT_TRUE(box->isOwnEnabled());
    EXPECT_EQ(optionsItemCaptions(list), (std::vector<std::string>{"Caps (on)", "Spam (off)"}));
    EXPECT_EQ(optionsSelectedName(list), "Caps");
    EXPECT_TRUE(box->isChecked());

    GuiEvent event{sf::Event()};
    box->setChecked(false);
    // The callback is called by hand as a click would cause it. It writes the box's state to the
    // pending switch of the selected filter and renews that item's caption.
    box->getOnCheckBoxChecked()(box, event);
    EXPECT_EQ(list->getItemByName("Caps")->getText(), "Caps (off)");
    list->selectByName("Spam");
    list->getOnListBoxSelect()(list, event);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    box->getOnCheckBoxChecked()(box, event);
    list->selectByName("Caps");
    list->getOnListBoxSelect()(list, event);
    // Going back to "Caps" must show the state edited before, which proves that each filter keeps
    // its own pending value while another is selected.
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(optionsItemCaptions(list), (std::vector<std::string>{"Caps (off)", "Spam (on)"}));
    // "Caps" is still on in the configuration although the list says off. The edits stay pending
    // until applyOptions() transfers them.
    EXPECT_TRUE(Configurator::isFilterEnabled("Caps"));
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_FALSE(Configurator::isFilterEnabled("Caps"));
    EXPECT_TRUE(Configurator::isFilterEnabled("Spam"));
}

TEST_F(GuiWindowOptionsTest, ApplyRestartsTheMusicEveryTimeAndSetsTheVolumes)
{
    namespace Hooks = CVAClient::AudioHooks;
    // The fake objects enter themselves here and the entry becomes null when its object is
    // deleted, as the check of the old music below relies on. The vector is local, so the audio
    // manager has to be shut down before the test ends.
    std::vector<audiotest::FakeAudio*> made;
    Hooks::setMusicMakerForTesting([&made](const std::string& name, int track, const std::string& path) -> Audio* {
        return new audiotest::FakeAudio(name, Audio::kindMusic, track, path, made);
    });
    AssetProvider::create();
    Audio::initialize();
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    AssetProvider::queue(music);
    AssetProvider::loadQueued();
    // The asset is filled in by hand with two tracks after the queue was loaded, so there is music
    // to choose from without any files.
    music->names = {"a", "b"};
    music->files = {{"a", "/m/a.ogg"}, {"b", "/m/b.ogg"}};
    S::audio::musicEnabled.set(true);
    S::audio::musicVolume.set(40.0f);
    S::audio::soundEnabled.set(false);
    S::audio::soundVolume.set(70.0f);
    built();
    options_->show();
    EXPECT_FLOAT_EQ(Audio::getMusicVolume(), 40.0f);
    // The sound is disabled, so its effective volume is 0 although the setting says 70. The
    // enabled music uses its 40 directly.
    EXPECT_FLOAT_EQ(Audio::getSoundVolume(), 0.0f);
    Audio::keepMusicPlaying();
    ASSERT_NE(Audio::getCurrentMusic(), nullptr);

    // Two rounds without any change to the controls: the music must restart at each apply and not
    // just at the first. In each round one object disappears and exactly one new one is made and
    // played once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t count = made.size();
        ASSERT_EQ(Audio::getCurrentMusic(), made.back());
        ASSERT_TRUE(options_->applyOptions());
        // The old music was stopped and went, a new one plays.
        EXPECT_EQ(made[count - 1], nullptr);
        ASSERT_EQ(made.size(), count + 1);
        EXPECT_EQ(Audio::getCurrentMusic(), made.back());
        EXPECT_EQ(made.back()->plays, 1);
    }
    // The manager goes first, while the vector that the fakes refer to still exists. The asset
    // provider and the maker hook, which also captures the vector, follow.
    Audio::shutdown();
    AssetProvider::destroy();
    Hooks::setMusicMakerForTesting({});
}

TEST_F(GuiWindowOptionsTest, TheMainMenuOpensTheLoadedWindowOnItsAudioTab)
{
    S::gameplay::damageText.set(true);
    // Here the loader builds the interface instead of built(), because the test is about what the
    // loader installs, including the display callback.
    ASSERT_TRUE(GuiLoader::Load());
    ASSERT_TRUE(options_->isBuilt());
    GuiEvent event{sf::Event()};
    // The slot is called by its name as the main menu does it, which covers the connection from
    // the menu button to the window.
    ASSERT_TRUE(Gui::MenuMain->invokeSlot("btnOptions", nullptr, event));
    const GuiWindowOptions::VideoChangeCallback installed = GuiWindowOptions::getOnVideoChange();
    // target() gives null unless the std::function holds exactly this type of plain function
    // pointer. A lambda around applyDisplayMode would therefore fail here, and so would a missing
    // callback.
    ASSERT_NE(installed.target<void (*)(GuiWindowOptions*)>(), nullptr);
    EXPECT_EQ(*installed.target<void (*)(GuiWindowOptions*)>(), &GuiLoader::applyDisplayMode);
    EXPECT_TRUE(options_->isOwnVisible());
    EXPECT_EQ(options_->getTabs()->getSelectedTab()->getName(), "tabAudio");
    EXPECT_TRUE(options_->tabGameplayChkDamageText->isChecked());
    EXPECT_TRUE(options_->isLoaded());
}

// An unreadable lifetime keeps the stored one and the rest applies and is
// saved; the player is told in red which value was kept, no success is
// printed, and Apply shows its failure dialog.
TEST_F(GuiWindowOptionsTest, AnUnreadableLifetimeKeepsTheStoredOneAndTheRestApplies)
{
    built();
    testsupport::ChatRecorder chat;
    S::client::configurationBackupLifetime.set(604800);
    options_->show();
    EXPECT_EQ(options_->tabClientBtnBackupLifetime->getText(), "604800");
    // The texts are far too large, empty, and one above the highest value: 4294967295 fits into 32
    // bits, 4294967296 does not. A conversion that wrapped around would store 0 for the last one.
    for (const char* text : {"99999999999", "", "4294967296"}) {
        SCOPED_TRACE(text);
        options_->tabClientBtnBackupLifetime->setText(text);
        // The help tips box is flipped in each round, so every round has another valid change that
        // must arrive in the setting and in the file despite the refused lifetime.
        options_->tabGameplayChkHelpTips->setChecked(!S::gameplay::helpTips.get());
        const bool wanted = options_->tabGameplayChkHelpTips->isChecked();
        chat.clear();
        // The dialog of the previous round is closed, so the text read after the press belongs to
        // this round.
        Gui::Dialog->hide();
        press(options_->btnApply);
        EXPECT_EQ(S::client::configurationBackupLifetime.get(), 604800u);
        // The box itself returns to the stored value, so the refused text is not applied again by
        // the next press.
        EXPECT_EQ(options_->tabClientBtnBackupLifetime->getText(), "604800");
        EXPECT_EQ(S::gameplay::helpTips.get(), wanted);
        EXPECT_NE(testsupport::readBytes(configFile("gameplay")).find(wanted ? "helpTips=true" : "helpTips=false"),
                  std::string::npos);
        // A single line: the red notice about the kept value replaces the green success line and
        // does not come in addition to it.
        ASSERT_EQ(chat.lines().size(), 1u);
        EXPECT_EQ(chat.lines()[0].text, std::string("Backup lifetime '") + text +
                                            "' is no number of seconds (0 to 4294967295), kept 604800!");
        EXPECT_EQ(chat.lines()[0].colour, chatColorNameForTesting(sf::Color(255, 0, 0, 255)));
        EXPECT_EQ(guitest::shownDialog(), "Failed to apply options to configuration! | Error | no owner");
    }
    // The highest value of 32 bits is still valid and brings back the normal success line.
    options_->tabClientBtnBackupLifetime->setText("4294967295");
    chat.clear();
    EXPECT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::client::configurationBackupLifetime.get(), 4294967295u);
    ASSERT_EQ(chat.lines().size(), 1u);
    EXPECT_EQ(chat.lines()[0].text, "Configuration successfully saved!");
}

TEST_F(GuiWindowOptionsTest, TheColourPickersShowAndWriteTheThemeColours)
{
    built();
    auto* active = dynamic_cast<GuiWidgetPickerColor*>(options_->tabGuiPckActive);
    auto* hover = dynamic_cast<GuiWidgetPickerColor*>(options_->tabGuiPckHover);
    ASSERT_NE(active, nullptr);
    ASSERT_NE(hover, nullptr);
    const sf::Color selected = S::gui::colorSelected.get();
    const sf::Color savedActive = S::gui::colorActive.get();
    const sf::Color savedHover = S::gui::colorHover.get();
    // Values with four different components, so a mix-up of channels or a lost alpha would be
    // noticed.
    S::gui::colorActive.set(sf::Color(10, 20, 30, 40));
    S::gui::colorHover.set(sf::Color(50, 60, 70, 80));
    options_->show();
    EXPECT_EQ(active->getColor(), sf::Color(10, 20, 30, 40));
    EXPECT_EQ(hover->getColor(), sf::Color(50, 60, 70, 80));
    // One of the two changed colours is edited and the other is not. After the apply the hover
    // colour and the untouched selected colour must be as before, which shows that each picker
    // writes its own setting.
    active->setColor(sf::Color(1, 2, 3, 4));
    EXPECT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::gui::colorActive.get(), sf::Color(1, 2, 3, 4));
    EXPECT_EQ(S::gui::colorHover.get(), sf::Color(50, 60, 70, 80));
    EXPECT_EQ(S::gui::colorSelected.get(), selected);
    S::gui::colorActive.set(savedActive);
    S::gui::colorHover.set(savedHover);
}

// --- The list-editor tabs -----------------------------------------------------------------

// A list's item chosen as the player's click chooses it: selected, then the
// list's selection callback.
void optionsChoose(GuiWidgetListBox* list, const std::string& name)
{
    list->selectByName(name);
    GuiEvent event{sf::Event()};
    list->callOnListBoxSelect(event);
}

// Flips the box and then calls its callback, as a click does. Tests that use setChecked() alone
// change just the box and test what the apply reads from it.
void optionsToggle(GuiWidgetCheckBox* box)
{
    box->setChecked(!box->isChecked());
    GuiEvent event{sf::Event()};
    box->callOnCheckBoxChecked(event);
}

bool optionsEnabled(GuiWidget* widget) { return widget->isEnabled(); }

// The shared dialog's first button, as the player presses it.
void optionsAnswerYes()
{
    GuiEvent event{sf::Event()};
    GuiWidgetButton* yes = Gui::Dialog->getButtonA();
    yes->getOnButtonClick()(yes, event);
}

// Presses the second button of the shared dialog through its callback. A question must have been
// shown just before, because the callback belongs to the question that was shown last.
void optionsAnswerNo()
{
    GuiEvent event{sf::Event()};
    GuiWidgetButton* no = Gui::Dialog->getButtonB();
    no->getOnButtonClick()(no, event);
}

using GuiWindowOptionsKeys = GuiWindowOptionsTest;
using GuiWindowOptionsLogging = GuiWindowOptionsTest;
using GuiWindowOptionsBookmarks = GuiWindowOptionsTest;
using GuiWindowOptionsIgnores = GuiWindowOptionsTest;

TEST_F(GuiWindowOptionsKeys, TheListShowsEveryActionAndTheSelectedKey)
{
    built();
    options_->show();
    const std::vector<std::string> names = optionsItemNames(options_->tabKeysLstData);
    // One item for each action, with the ids 0 to 53. The list follows the ids and not the
    // alphabet, so Forward with id 0 is first and selected after the show.
    ASSERT_EQ(names.size(), 54u);
    EXPECT_EQ(names.front(), "Forward");
    EXPECT_EQ(names.back(), "Select_group_member_20");
    EXPECT_EQ(optionsItemCaptions(options_->tabKeysLstData), names);
    EXPECT_EQ(optionsSelectedName(options_->tabKeysLstData), "Forward");
    EXPECT_EQ(options_->tabKeysInpName->getText(), "Forward");
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "W");
    EXPECT_TRUE(optionsEnabled(options_->tabKeysBtnBind));
    EXPECT_TRUE(optionsEnabled(options_->tabKeysBtnUnbind));
    // The two boxes display the selected binding and cannot be typed into; changes go through Bind
    // and Unbind.
    EXPECT_FALSE(options_->tabKeysInpName->isEnabled());
    EXPECT_FALSE(options_->tabKeysInpValue->isEnabled());

    optionsChoose(options_->tabKeysLstData, "Target");
    EXPECT_EQ(options_->tabKeysInpName->getText(), "Target");
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "");
    EXPECT_FALSE(optionsEnabled(options_->tabKeysBtnUnbind));

    // A code without a name shows nothing but can still be unbound.
    options_->keys[Configurator::actionId("Target")] = 101;
    optionsChoose(options_->tabKeysLstData, "Target");
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "");
    EXPECT_TRUE(optionsEnabled(options_->tabKeysBtnUnbind));

    // No table, no list and no buttons.
    options_->keys.clear();
    options_->fillTabKeys();
    EXPECT_EQ(options_->tabKeysLstData->getItemCount(), 0u);
    EXPECT_FALSE(optionsEnabled(options_->tabKeysBtnBind));
    EXPECT_FALSE(optionsEnabled(options_->tabKeysBtnUnbind));
}

TEST_F(GuiWindowOptionsKeys, BindTakesTheFirstReleasedKeyAndApplyStoresIt)
{
    built();
    options_->show();
    optionsChoose(options_->tabKeysLstData, "Target");
    press(options_->tabKeysBtnBind);
    EXPECT_EQ(guitest::shownDialog(),
              "Press any keyboard key to assign key or ESC to cancel... | Waiting for input... | options");
    EXPECT_TRUE(Gui::Dialog->isModal());
    EXPECT_FALSE(Gui::Dialog->getButtonA()->isOwnVisible());

    // Pressing the key changes nothing and the question stays; the binding happens on release. The
    // press that confirmed the Bind button itself therefore cannot be taken for the new key.
    frame(testsupport::events::keyPressed(sf::Keyboard::F1));
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "");
    EXPECT_NE(guitest::shownDialog(), "");
    frame(testsupport::events::keyReleased(sf::Keyboard::F1));
    EXPECT_EQ(sf::Keyboard::F1, 85);
    // The pending table has the code 85 of F1 under id 8, the Target action. The configuration
    // still has the old binding until the apply.
    EXPECT_EQ(options_->keys.at(8), 85);
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "F1");
    EXPECT_TRUE(optionsEnabled(options_->tabKeysBtnUnbind));
    EXPECT_EQ(guitest::shownDialog(), "");
    EXPECT_EQ(Current::active, options_);
    // The key handler is taken off the shared dialog after the capture. If it stayed, a key
    // released over a later message would bind again.
    EXPECT_FALSE(Gui::Dialog->getAccessible()->getOnKeyReleased());

    // Escape keeps the binding; a key already bound elsewhere is taken too.
    optionsChoose(options_->tabKeysLstData, "Backward");
    const std::string before = options_->tabKeysInpValue->getText();
    // Escape is the cancel key, so it ends the capture without a change and cannot be bound this
    // way.
    press(options_->tabKeysBtnBind);
    frame(testsupport::events::keyReleased(sf::Keyboard::Escape));
    EXPECT_EQ(guitest::shownDialog(), "");
    EXPECT_EQ(options_->tabKeysInpValue->getText(), before);
    press(options_->tabKeysBtnBind);
    frame(testsupport::events::keyReleased(sf::Keyboard::W));
    EXPECT_EQ(options_->keys.at(Configurator::actionId("Backward")), sf::Keyboard::W);
    // W was Forward's key and stays so after Backward takes it. Double bindings are allowed, and
    // the file below holds both lines.
    EXPECT_EQ(options_->keys.at(0), sf::Keyboard::W);

    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(Configurator::actionKey(8, false), 85);
    const std::string file = testsupport::readBytes(configFile("keys"));
    EXPECT_NE(file.find("Target=F1"), std::string::npos) << file;
    EXPECT_NE(file.find("Backward=W"), std::string::npos) << file;
    EXPECT_NE(file.find("Forward=W"), std::string::npos) << file;

    // Unbind, then Apply: unbound and empty.
    optionsChoose(options_->tabKeysLstData, "Forward");
    press(options_->tabKeysBtnUnbind);
    EXPECT_EQ(options_->tabKeysInpValue->getText(), "");
    EXPECT_FALSE(optionsEnabled(options_->tabKeysBtnUnbind));
    ASSERT_TRUE(options_->applyOptions());
    // Unbound is the code -1 in the configuration and an empty text in the file, so the action
    // stays known but has no key.
    EXPECT_EQ(Configurator::actionKey(0, false), -1);
    EXPECT_EQ(Configurator::findProperty("keys", "Forward")->toString(), "");
}

TEST_F(GuiWindowOptionsKeys, ACaptureEndsWithItsMessage)
{
    built();
    options_->show();
    // Reads the pending code of action 0 anew at each call, so the checks follow the table and not
    // an old copy.
    const auto forward = [this] { return options_->keys.at(0); };
    const std::int32_t stored = forward();

    struct Row {
        const char* what;
        bool endCaptureFirst;
    };
    // The shared dialog may be reused by a message in two situations: after a capture that was
    // cancelled, and in the middle of one. In both the K released over "Connection lost!" must not
    // become the key for Forward.
    for (const Row& row : {Row{"a later message", true}, Row{"a message over the capture", false}}) {
        SCOPED_TRACE(row.what);
        optionsChoose(options_->tabKeysLstData, "Forward");
        press(options_->tabKeysBtnBind);
        if (row.endCaptureFirst)
            frame(testsupport::events::keyReleased(sf::Keyboard::Escape));
        // A disconnect's message takes the shared dialog.
        GuiWindowDialog::showMessage("Connection lost!", "Error", DialogType::Error, DialogButtons::Default, nullptr,
                                     0.0f);
        frame(testsupport::events::keyReleased(sf::Keyboard::K));
        EXPECT_EQ(forward(), stored);
        EXPECT_EQ(options_->tabKeysInpValue->getText(), Configurator::keyName(stored));
        Gui::Dialog->hide();
    }

    // Two Bind presses in a row bind one key once.
    press(options_->tabKeysBtnBind);
    press(options_->tabKeysBtnBind);
    frame(testsupport::events::keyReleased(sf::Keyboard::J));
    EXPECT_EQ(forward(), sf::Keyboard::J);
    frame(testsupport::events::keyReleased(sf::Keyboard::K));
    EXPECT_EQ(forward(), sf::Keyboard::J);

    // Bind while another window is modal: configured, never shown, never
    // capturing.
    GuiWindow* other = makeWindow("otherModal", 10, 10, 100, 100);
    other->showModal();
    ASSERT_EQ(Current::modal, other);
    press(options_->tabKeysBtnBind);
    EXPECT_EQ(guitest::shownDialog(), "");
    frame(testsupport::events::keyReleased(sf::Keyboard::L));
    EXPECT_EQ(forward(), sf::Keyboard::J);
    other->hide();

    // An action name that is no action binds nothing.
    options_->tabKeysLstData->addItem("Dance", "Dance");
    optionsChoose(options_->tabKeysLstData, "Dance");
    press(options_->tabKeysBtnBind);
    EXPECT_EQ(guitest::shownDialog(), "");
    press(options_->tabKeysBtnUnbind);
    EXPECT_EQ(options_->keys.count(Configurator::noAction), 0u);
}

TEST_F(GuiWindowOptionsLogging, TheTypeListShowsAndEditsThePendingSwitches)
{
    built();
    S::logging::fileLogging.set(true);
    options_->show();
    EXPECT_EQ(optionsItemNames(options_->tabLoggingLstData),
              (std::vector<std::string>{"Asset", "Client", "Configuration", "Filter", "GUI", "Launcher", "Message",
                                        "Network"}));
    EXPECT_EQ(optionsSelectedName(options_->tabLoggingLstData), "Asset");
    EXPECT_EQ(options_->tabLoggingInpType->getText(), "Asset");
    EXPECT_FALSE(options_->tabLoggingInpType->isEnabled());
    // Asset is expected with console on, file off and level Info. GUI differs from it in all
    // three, so choosing it below shows that the controls really change with the type.
    EXPECT_TRUE(options_->tabLoggingChkConsole->isChecked());
    EXPECT_FALSE(options_->tabLoggingChkFile->isChecked());
    EXPECT_EQ(optionsSelectedName(options_->tabLoggingLstLevel), "Info");
    EXPECT_EQ(optionsItemNames(options_->tabLoggingLstLevel),
              (std::vector<std::string>{"Off", "Severe", "Critical", "Error", "Warning", "Info", "Config", "Debug",
                                        "All"}));
    EXPECT_TRUE(options_->tabLoggingChkFileLogging->isChecked());

    optionsChoose(options_->tabLoggingLstData, "GUI");
    EXPECT_FALSE(options_->tabLoggingChkConsole->isChecked());
    EXPECT_TRUE(options_->tabLoggingChkFile->isChecked());
    EXPECT_EQ(optionsSelectedName(options_->tabLoggingLstLevel), "Warning");

    // The whole logging group is noted before and after the apply. Comparing it property by
    // property shows that editing one level writes "guiLevel=Debug" and leaves the other types
    // alone.
    std::vector<std::string> before;
    for (ConfigurationProperty* property : Configurator::properties())
        if (property != nullptr && property->getGroup() == "logging")
            before.push_back(property->getName() + "=" + property->toString());
    optionsChoose(options_->tabLoggingLstLevel, "Debug");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::logging::guiLevel.get(), "Debug");
    std::vector<std::string> after;
    for (ConfigurationProperty* property : Configurator::properties())
        if (property != nullptr && property->getGroup() == "logging")
            after.push_back(property->getName() + "=" + property->toString());
    std::vector<std::string> changed;
    // The two lists are compared by position, which works because the apply neither adds nor
    // removes logging properties.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed.push_back(after[i]);
    EXPECT_EQ(changed, std::vector<std::string>{"guiLevel=Debug"});

    // A toggle stays with its type.
    optionsChoose(options_->tabLoggingLstData, "Client");
    const bool file = options_->tabLoggingChkFile->isChecked();
    optionsToggle(options_->tabLoggingChkFile);
    // Switching to Filter must show Filter's own state, and switching back must show the toggled
    // one. The toggle is kept in the pending table, not just in the box.
    optionsChoose(options_->tabLoggingLstData, "Filter");
    EXPECT_TRUE(options_->tabLoggingChkFile->isChecked());
    optionsChoose(options_->tabLoggingLstData, "Client");
    EXPECT_EQ(options_->tabLoggingChkFile->isChecked(), !file);

    // The global switch is its own setting.
    options_->show();
    options_->show();
    optionsToggle(options_->tabLoggingChkFileLogging);
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_FALSE(S::logging::fileLogging.get());
    EXPECT_TRUE(S::logging::clientFile.get());
}

TEST_F(GuiWindowOptionsLogging, LevelTextsThatNameNoLevelReadAsOff)
{
    built();
    // The texts are an unknown word, nothing, a level in the wrong case and one with a trailing
    // blank. Level names are compared exactly, so all four show as "Off", and the apply replaces
    // the text in the setting by "Off".
    for (const char* text : {"Verbose", "", "debug", "All "}) {
        SCOPED_TRACE(text);
        S::logging::messageLevel.set(text);
        options_->show();
        optionsChoose(options_->tabLoggingLstData, "Message");
        EXPECT_EQ(optionsSelectedName(options_->tabLoggingLstLevel), "Off");
        ASSERT_TRUE(options_->applyOptions());
        EXPECT_EQ(S::logging::messageLevel.get(), "Off");
        options_->hide();
    }
    // The first type's unknown level leaves the level list as it was.
    S::logging::assetLevel.set("Verbose");
    // "Config" is chosen while the window is closed. The show then finds a first type with an
    // unknown level and leaves the selection alone, while the pending value is 0. The visible item
    // and the pending level may thus differ in this one case.
    optionsChoose(options_->tabLoggingLstLevel, "Config");
    options_->show();
    EXPECT_EQ(optionsSelectedName(options_->tabLoggingLstLevel), "Config");
    EXPECT_EQ(options_->logTypes.at("Asset").level, 0);
}

TEST_F(GuiWindowOptionsBookmarks, EveryRefusalShowsItsMessageAndChangesNothing)
{
    built();
    ASSERT_TRUE(Configurator::addBookmark("Home", 100, 200));
    options_->show();
    struct Row {
        const char* name;
        const char* x;
        const char* y;
        // The refusals are compared with their full text, so the table also fixes which of several
        // possible messages comes.
        const char* message; // "" when taken
    };
    const char* xRange = "Out of range error for X axis (20..8150)!";
    const char* yRange = "Out of range error for Y axis (20..8150)!";
    // The limits themselves are refused: 20 and 8150 fail while 21 and 8149 are taken. X is
    // checked before Y, so two empty boxes give the X message. "home" is accepted beside "Home",
    // since names differ by case. The rows with a bad name have valid coordinates, so it is the
    // name that is refused.
    for (const Row& row : {Row{"Alpha", "20", "100", xRange}, Row{"Alpha", "21", "100", ""},
                           Row{"Beta", "8149", "100", ""}, Row{"Gamma", "100", "8150", yRange},
                           Row{"Gamma", "100", "20", yRange}, Row{"Gamma", "", "", xRange},
                           Row{"Gamma", "100", "", yRange}, Row{"Gamma", "4294967296", "100", xRange},
                           Row{"Gamma", "100", "4294967296", yRange}, Row{"home", "100", "100", ""},
                           Row{"", "100", "100", "Invalid bookmark name, you can only use letters and numbers!"},
                           Row{"Home", "100", "100", "A bookmark with that name does already exist!"}}) {
        SCOPED_TRACE(std::string(row.name) + " " + row.x + " " + row.y);
        // A successful add selects the new bookmark and locks the name box. Choosing "_new_" first
        // puts the editor back into the state in which a name can be added.
        optionsChoose(options_->tabBookmarksLstData, "_new_");
        options_->tabBookmarksInpName->setText(row.name);
        options_->tabBookmarksInpX->setText(row.x);
        options_->tabBookmarksInpY->setText(row.y);
        // The pending bookmarks and the captions are copied before the press, so a refusal can be
        // shown to have changed neither.
        const auto pending = options_->bookmarks;
        const auto captions = optionsItemCaptions(options_->tabBookmarksLstData);
        press(options_->tabBookmarksBtnAdd);
        if (std::string(row.message).empty()) {
            EXPECT_EQ(guitest::shownDialog(), "");
            EXPECT_EQ(options_->bookmarks.count(row.name), 1u);
            continue;
        }
        EXPECT_EQ(guitest::shownDialog(), std::string(row.message) + " | Error | options");
        EXPECT_TRUE(Gui::Dialog->isModal());
        Gui::Dialog->hide();
        // After a refusal the data, the list, the selection and the open name box are as before,
        // so the player can correct the entry and press Add again.
        EXPECT_EQ(options_->bookmarks, pending);
        EXPECT_EQ(optionsItemCaptions(options_->tabBookmarksLstData), captions);
        EXPECT_EQ(optionsSelectedName(options_->tabBookmarksLstData), "_new_");
        EXPECT_TRUE(optionsEnabled(options_->tabBookmarksBtnAdd));
        EXPECT_TRUE(options_->tabBookmarksInpName->isEnabled());
    }
    EXPECT_EQ(options_->bookmarks.at("Alpha"), (Configurator::BookmarkPosition{21, 100}));
    // The boxes refuse what their patterns refuse.
    options_->tabBookmarksInpX->setText("12a");
    EXPECT_EQ(options_->tabBookmarksInpX->getText(), "100");
    options_->tabBookmarksInpName->setText("My Place");
    EXPECT_EQ(options_->tabBookmarksInpName->getText(), "Home");
}

TEST_F(GuiWindowOptionsBookmarks, AddSaveAndDeleteEditThePendingBookmarks)
{
    built();
    ASSERT_TRUE(Configurator::addBookmark("Home", 100, 200));
    ASSERT_TRUE(Configurator::addBookmark("Base", 300, 400));
    options_->show();
    // The entry for a new bookmark comes first, then the stored ones by name, each with its place
    // in brackets. Save and Delete are off as long as this entry is selected, since there is
    // nothing yet to save or delete.
    EXPECT_EQ(optionsItemCaptions(options_->tabBookmarksLstData),
              (std::vector<std::string>{"(new)", "Base (300x400)", "Home (100x200)"}));
    EXPECT_EQ(optionsSelectedName(options_->tabBookmarksLstData), "_new_");
    EXPECT_FALSE(optionsEnabled(options_->tabBookmarksBtnSave));
    EXPECT_FALSE(optionsEnabled(options_->tabBookmarksBtnDelete));

    options_->tabBookmarksInpName->setText("Zeta");
    options_->tabBookmarksInpX->setText("30");
    options_->tabBookmarksInpY->setText("40");
    press(options_->tabBookmarksBtnAdd);
    EXPECT_EQ(optionsItemCaptions(options_->tabBookmarksLstData).back(), "Zeta (30x40)");
    // After the add the new bookmark is selected, which swaps the editor's state: the name is
    // locked, Add is off, Save and Delete are on.
    EXPECT_EQ(optionsSelectedName(options_->tabBookmarksLstData), "Zeta");
    EXPECT_FALSE(options_->tabBookmarksInpName->isEnabled());
    EXPECT_FALSE(optionsEnabled(options_->tabBookmarksBtnAdd));
    EXPECT_TRUE(optionsEnabled(options_->tabBookmarksBtnSave));
    EXPECT_TRUE(optionsEnabled(options_->tabBookmarksBtnDelete));
    // Add on a stored bookmark does nothing.
    press(options_->tabBookmarksBtnAdd);
    EXPECT_EQ(guitest::shownDialog(), "");

    options_->tabBookmarksInpX->setText("150");
    press(options_->tabBookmarksBtnSave);
    EXPECT_EQ(options_->tabBookmarksLstData->getItemByName("Zeta")->getText(), "Zeta (150x40)");
    EXPECT_EQ(options_->bookmarks.at("Zeta"), (Configurator::BookmarkPosition{150, 40}));

    optionsChoose(options_->tabBookmarksLstData, "Home");
    EXPECT_EQ(options_->tabBookmarksInpName->getText(), "Home");
    EXPECT_EQ(options_->tabBookmarksInpX->getText(), "100");
    options_->tabBookmarksInpY->setText("8150");
    // Save checks the coordinates by the same limits as Add. After the refusal Y is set to 222 and
    // saved, which gives the (100, 222) expected at the end.
    press(options_->tabBookmarksBtnSave);
    EXPECT_EQ(guitest::shownDialog(), "Out of range error for Y axis (20..8150)! | Error | options");
    Gui::Dialog->hide();
    options_->tabBookmarksInpY->setText("222");
    press(options_->tabBookmarksBtnSave);

    optionsChoose(options_->tabBookmarksLstData, "Zeta");
    press(options_->tabBookmarksBtnDelete);
    EXPECT_EQ(guitest::shownDialog(), "Are you sure, that you want to delete 'Zeta'? | Delete 'Zeta'? | options");
    // No leaves the bookmark alone, and the question can be asked again. Then Yes removes it,
    // selects "_new_" and clears the boxes.
    optionsAnswerNo();
    EXPECT_EQ(options_->bookmarks.count("Zeta"), 1u);
    press(options_->tabBookmarksBtnDelete);
    optionsAnswerYes();
    EXPECT_EQ(options_->bookmarks.count("Zeta"), 0u);
    EXPECT_EQ(options_->tabBookmarksLstData->getItemByName("Zeta"), nullptr);
    EXPECT_EQ(optionsSelectedName(options_->tabBookmarksLstData), "_new_");
    EXPECT_TRUE(options_->tabBookmarksInpName->isEnabled());
    EXPECT_EQ(options_->tabBookmarksInpX->getText(), "");

    optionsChoose(options_->tabBookmarksLstData, "Base");
    press(options_->tabBookmarksBtnDelete);
    optionsAnswerYes();
    ASSERT_TRUE(options_->applyOptions());
    // The bookmarks in memory are dropped before the load, so the comparison is with the file.
    // Zeta and Base were deleted and the moved Home is the one that remains.
    Configurator::resetForTesting();
    for (const auto& [name, position] : Configurator::bookmarks())
        Configurator::removeBookmark(name);
    ASSERT_TRUE(Configurator::load());
    const std::map<std::string, Configurator::BookmarkPosition> expected = {{"Home", {100, 222}}};
    EXPECT_EQ(Configurator::bookmarks(), expected);

    // A Yes given after the options were read again still deletes the name
    // it was asked about, from the list as read now.
    options_->show();
    optionsChoose(options_->tabBookmarksLstData, "Home");
    press(options_->tabBookmarksBtnDelete);
    // The options are read again while the question is open, which rebuilds the list and replaces
    // the pending bookmarks. The answer therefore has to work with the name and cannot keep an
    // item or an iterator from before.
    options_->getOptions();
    optionsChoose(options_->tabBookmarksLstData, "Home");
    optionsAnswerYes();
    EXPECT_EQ(options_->bookmarks.count("Home"), 0u);
    EXPECT_EQ(options_->tabBookmarksLstData->getItemByName("Home"), nullptr);
    EXPECT_EQ(optionsSelectedName(options_->tabBookmarksLstData), "_new_");
    EXPECT_TRUE(options_->tabBookmarksInpName->isOwnEnabled());
}

TEST_F(GuiWindowOptionsIgnores, AddAndDeleteKeepTheRulesOfTheNameList)
{
    built();
    options_->show();
    EXPECT_EQ(optionsItemCaptions(options_->tabIgnoresLstData), std::vector<std::string>{"(new)"});
    EXPECT_TRUE(optionsEnabled(options_->tabIgnoresBtnAdd));
    EXPECT_FALSE(optionsEnabled(options_->tabIgnoresBtnDelete));

    struct Row {
        const char* name;
        const char* message;
    };
    const char* length = "The player name must be within 4 to 14 characters!";
    // The length limits are inclusive: "Bobbyjoeallenx" has 14 letters and is taken, while one
    // letter more is refused, as is "Bob" with 3. Carla comes twice to provoke the duplicate
    // message, and the empty name counts as too short.
    for (const Row& row : {Row{"Bob", length}, Row{"Bobbyjoeallenx", ""}, Row{"Bobbyjoeallenxy", length},
                           Row{"Carla", ""}, Row{"Carla", "A player with that name does already exist!"},
                           Row{"", length}}) {
        SCOPED_TRACE(row.name);
        optionsChoose(options_->tabIgnoresLstData, "_new_");
        EXPECT_TRUE(options_->tabIgnoresInpName->isEnabled());
        // Choosing the new entry empties and unlocks the box, so no name of the row before is left
        // in it.
        EXPECT_EQ(options_->tabIgnoresInpName->getText(), "");
        options_->tabIgnoresInpName->setText(row.name);
        const auto before = options_->ignores;
        press(options_->tabIgnoresBtnAdd);
        if (std::string(row.message).empty()) {
            // Names are appended, so a new one is the last in the pending list; the list keeps the
            // order of adding and is not sorted.
            EXPECT_EQ(options_->ignores.back(), row.name);
            EXPECT_EQ(optionsSelectedName(options_->tabIgnoresLstData), row.name);
            EXPECT_FALSE(options_->tabIgnoresInpName->isEnabled());
            EXPECT_FALSE(optionsEnabled(options_->tabIgnoresBtnAdd));
            EXPECT_TRUE(optionsEnabled(options_->tabIgnoresBtnDelete));
            continue;
        }
        EXPECT_EQ(guitest::shownDialog(), std::string(row.message) + " | Error | options");
        Gui::Dialog->hide();
        EXPECT_EQ(options_->ignores, before);
    }
    // The box takes one capital and small letters only.
    optionsChoose(options_->tabIgnoresLstData, "_new_");
    // The refused texts have no capital at the start, a second capital and a blank. The box was
    // empty and stays empty, so the refused text is dropped as a whole.
    for (const char* refused : {"bob", "BoB", "Bo b"}) {
        options_->tabIgnoresInpName->setText(refused);
        EXPECT_EQ(options_->tabIgnoresInpName->getText(), "") << refused;
    }

    optionsChoose(options_->tabIgnoresLstData, "Carla");
    press(options_->tabIgnoresBtnDelete);
    EXPECT_EQ(guitest::shownDialog(), "Are you sure, that you want to delete 'Carla'? | Delete 'Carla'? | options");
    optionsAnswerYes();
    EXPECT_EQ(options_->ignores, std::vector<std::string>{"Bobbyjoeallenx"});
    EXPECT_EQ(optionsSelectedName(options_->tabIgnoresLstData), "_new_");
    ASSERT_TRUE(options_->applyOptions());
    // Two calls close and reopen the window, so the list shown next comes from the applied
    // configuration. With Carla deleted, one name is left in slot 00 and slot 01 is empty.
    options_->show();
    options_->show();
    EXPECT_EQ(optionsItemNames(options_->tabIgnoresLstData), (std::vector<std::string>{"_new_", "Bobbyjoeallenx"}));
    EXPECT_EQ(Configurator::findProperty("ignores", "ignore01")->toString(), "");

    // A Yes given after the options were read again still deletes the name.
    optionsChoose(options_->tabIgnoresLstData, "Bobbyjoeallenx");
    press(options_->tabIgnoresBtnDelete);
    // As with the bookmarks, the options are read again between the question and the answer. The
    // name decides what is deleted, and the list ends with its new entry alone.
    options_->getOptions();
    optionsChoose(options_->tabIgnoresLstData, "Bobbyjoeallenx");
    optionsAnswerYes();
    EXPECT_TRUE(options_->ignores.empty());
    EXPECT_EQ(optionsItemNames(options_->tabIgnoresLstData), std::vector<std::string>{"_new_"});
    EXPECT_FALSE(optionsEnabled(options_->tabIgnoresBtnDelete));
}

TEST_F(GuiWindowOptionsIgnores, AFullListRefusesEveryAddFirst)
{
    built();
    // The two last letters make 49 different names: i = 0 gives "Nameaa", and i = 27 gives
    // "Namebb" from 27 % 26 = 1 and 27 / 26 = 1. They have 6 letters, within the allowed length.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(Configurator::addIgnore("Name" + std::string(1, static_cast<char>('a' + i % 26)) +
                                            std::string(1, static_cast<char>('a' + i / 26))));
    options_->show();
    ASSERT_EQ(options_->ignores.size(), 49u);
    // The fiftieth name still fits; it fills the last free slot, and from here on an add must be
    // refused.
    options_->tabIgnoresInpName->setText("Fifty");
    press(options_->tabIgnoresBtnAdd);
    ASSERT_EQ(options_->ignores.size(), 50u);
    const std::string full = "You can't have more than 50 ignored players! | Error | options";
    // Here the name box is empty, which would also be refused for its length. The message about
    // the 50 players comes, so the capacity is checked first. The second try, with the stored name
    // "Fifty" selected, gives the same message and not the one about the existing name.
    optionsChoose(options_->tabIgnoresLstData, "_new_");
    press(options_->tabIgnoresBtnAdd);
    EXPECT_EQ(guitest::shownDialog(), full);
    Gui::Dialog->hide();
    optionsChoose(options_->tabIgnoresLstData, "Fifty");
    press(options_->tabIgnoresBtnAdd);
    EXPECT_EQ(guitest::shownDialog(), full);
    Gui::Dialog->hide();
    EXPECT_EQ(options_->ignores.size(), 50u);
}

TEST_F(GuiWindowOptionsTest, StoredNamesTheBoxesRefuseAreListedAndActOnThemselves)
{
    built();
    ASSERT_TRUE(Configurator::addBookmark("Home", 100, 200));
    options_->show();
    // As a hand-edited file or the chat's "/ignore add" leave them.
    options_->bookmarks["My Place"] = {300, 400};
    options_->ignores = {"Carla", "SPAMMER", "Zelda"};
    // The pending containers are changed directly, so the two lists have to be filled again by
    // hand. A show() would replace the containers by the stored ones.
    options_->fillTabBookmarks();
    options_->fillTabIgnores();
    EXPECT_NE(options_->tabBookmarksLstData->getItemByName("My Place"), nullptr);
    EXPECT_NE(options_->tabIgnoresLstData->getItemByName("SPAMMER"), nullptr);

    // Home is chosen first so that its name is in the box. The box refuses "My Place" because of
    // the blank and must then be empty; if it kept "Home", the editor would show one bookmark's
    // name with another's place.
    optionsChoose(options_->tabBookmarksLstData, "Home");
    optionsChoose(options_->tabBookmarksLstData, "My Place");
    EXPECT_EQ(options_->tabBookmarksInpName->getText(), "");
    EXPECT_EQ(options_->tabBookmarksInpX->getText(), "300");
    options_->tabBookmarksInpX->setText("333");
    press(options_->tabBookmarksBtnSave);
    // Save and Delete go by the selected list item and not by the text of the box, which is empty
    // here. Home keeps its place through the save and still exists after the delete.
    EXPECT_EQ(options_->bookmarks.at("My Place"), (Configurator::BookmarkPosition{333, 400}));
    EXPECT_EQ(options_->bookmarks.at("Home"), (Configurator::BookmarkPosition{100, 200}));
    press(options_->tabBookmarksBtnDelete);
    EXPECT_EQ(guitest::shownDialog(),
              "Are you sure, that you want to delete 'My Place'? | Delete 'My Place'? | options");
    optionsAnswerYes();
    EXPECT_EQ(options_->bookmarks.count("My Place"), 0u);
    EXPECT_EQ(options_->bookmarks.count("Home"), 1u);

    // The same for the ignores: Carla is put into the box first, then "SPAMMER" is refused by the
    // box for its capitals. The delete must remove the selected name and leave Carla.
    optionsChoose(options_->tabIgnoresLstData, "Carla");
    optionsChoose(options_->tabIgnoresLstData, "SPAMMER");
    EXPECT_EQ(options_->tabIgnoresInpName->getText(), "");
    press(options_->tabIgnoresBtnDelete);
    optionsAnswerYes();
    EXPECT_EQ(options_->ignores, (std::vector<std::string>{"Carla", "Zelda"}));
}

// Checks the refusal functions directly, without a window. An empty result means accepted, and the
// order of the checks decides which message comes when more than one thing is wrong.
TEST(GuiWindowOptionsSteps, BookmarkAndIgnoreRefusalsComeInTheirOrder)
{
    struct Coordinates {
        const char* x;
        const char* y;
        const char* refusal;
    };
    const std::string xRange = "Out of range error for X axis (20..8150)!";
    const std::string yRange = "Out of range error for Y axis (20..8150)!";
    // The third text names the axis that is refused. With "20" and "8150" both are out of range
    // and X is reported first. Numbers too large for 32 bits and texts with letters count as out
    // of range as well.
    for (const Coordinates& row : {Coordinates{"21", "8149", ""}, Coordinates{"20", "8150", "x"},
                                   Coordinates{"8149", "8150", "y"}, Coordinates{"", "", "x"},
                                   Coordinates{"0", "100", "x"}, Coordinates{"99999999999", "100", "x"},
                                   Coordinates{"100", "4294967296", "y"}, Coordinates{"1a", "100", "x"}}) {
        SCOPED_TRACE(std::string(row.x) + "," + row.y);
        const std::string refusal = row.refusal;
        const std::string wanted = refusal == "x" ? xRange : refusal == "y" ? yRange : "";
        EXPECT_EQ(OptionsSteps::bookmarkCoordinatesRefusal(row.x, row.y), wanted);
    }
    EXPECT_EQ(OptionsSteps::bookmarkNameRefusal("home", {{"Home", {30, 30}}}), "");
    EXPECT_EQ(OptionsSteps::bookmarkNameRefusal("Home", {{"Home", {30, 30}}}),
              "A bookmark with that name does already exist!");
    // "_new_" is among the refused names because underscores are not allowed. A player can thus
    // not create a bookmark with the name of the list's entry for a new one.
    for (const char* bad : {"", "My Place", "a.b", "_new_"})
        EXPECT_EQ(OptionsSteps::bookmarkNameRefusal(bad, {}),
                  "Invalid bookmark name, you can only use letters and numbers!")
            << bad;
    EXPECT_EQ(OptionsSteps::bookmarkCaption("Home", {100, 200}), "Home (100x200)");

    EXPECT_EQ(OptionsSteps::ignoreCapacityRefusal(std::vector<std::string>(49, "Name")), "");
    EXPECT_EQ(OptionsSteps::ignoreCapacityRefusal(std::vector<std::string>(50, "Name")),
              "You can't have more than 50 ignored players!");
    const std::string length = "The player name must be within 4 to 14 characters!";
    // This function looks at length and duplicates alone, so names of small letters pass; their
    // form is the concern of the box. "carla" is not the same as "Carla", and 4 and 14 letters are
    // the shortest and longest names taken.
    for (const auto& [name, refusal] : std::vector<std::pair<std::string, std::string>>{
             {"Bob", length}, {"Bobb", ""}, {std::string(14, 'a'), ""}, {std::string(15, 'a'), length},
             {"Carla", "A player with that name does already exist!"}, {"carla", ""}})
        EXPECT_EQ(OptionsSteps::ignoreNameRefusal(name, {"Carla"}), refusal) << name;
}

// --- The GUI, audio and client tabs ------------------------------------------------------

using GuiWindowOptionsGui = GuiWindowOptionsTest;
using GuiWindowOptionsAudio = GuiWindowOptionsTest;
using GuiWindowOptionsClient = GuiWindowOptionsTest;

GuiWidgetTabItem* optionsPage(GuiWindowOptions* window, const std::string& name)
{
    return window->getTabs()->getTabByName(name);
}

GuiWidget* optionsWidget(GuiWindowOptions* window, const std::string& name)
{
    return Gui::findWidget(window, name);
}

// Sets the value through the slider's range with the second argument true. The tests below rely on
// the change handler running on this call, as it does when the player moves the slider.
void optionsSlide(GuiWidgetSlider* slider, std::int32_t value)
{
    slider->getRanging()->setValue<std::int32_t>(value, true);
}

TEST_F(GuiWindowOptionsGui, TheThreeTabsMakeEveryControlInItsPlace)
{
    built();
    struct Page {
        const char* name;
        const char* tooltip;
    };
    for (const Page& page : {Page{"tabGui", "GUI options (GUI = Graphical User Interface)."},
                             Page{"tabAudio", "Audio options."}, Page{"tabClient", "Client options."}}) {
        GuiWidgetTabItem* tab = optionsPage(options_, page.name);
        ASSERT_NE(tab, nullptr) << page.name;
        EXPECT_EQ(tab->getTitleButton()->getWidth(), 75);
        EXPECT_EQ(tab->getTitleButton()->getTooltip()->getText(), page.tooltip);
    }
    using Member = std::pair<GuiWidget*, const char*>;
    // Each control is checked by the member that points to it, by its own name and by a search for
    // that name. The three must agree, as the event slots and the layout go by name while the
    // window's code uses the members.
    for (const auto& [widget, name] : std::vector<Member>{
             {options_->tabGuiSldCursorBlinkRate, "tabGuiSldCursorBlinkRate"},
             {options_->tabGuiChkFont, "tabGuiChkFont"},
             {options_->tabGuiSldKeyboardDelay, "tabGuiSldKeyboardDelay"},
             {options_->tabGuiPckActive, "tabGuiPckActive"}, {options_->tabGuiPckBackground, "tabGuiPckBackground"},
             {options_->tabGuiPckDefault, "tabGuiPckDefault"}, {options_->tabGuiPckDisabled, "tabGuiPckDisabled"},
             {options_->tabGuiPckForeground, "tabGuiPckForeground"}, {options_->tabGuiPckHover, "tabGuiPckHover"},
             {options_->tabGuiPckPressed, "tabGuiPckPressed"}, {options_->tabGuiPckSelected, "tabGuiPckSelected"},
             {options_->tabGuiChkReshade, "tabGuiChkReshade"},
             {options_->tabGuiSldReshadeAlpha_, "tabGuiSldReshadeAlpha_"},
             {options_->tabGuiLstColorTheme, "tabGuiLstColorTheme"},
             {options_->tabAudioChkSound, "tabAudioChkSound"},
             {options_->tabAudioChkSoundBackground, "tabAudioChkSoundBackground"},
             {options_->tabAudioChkSoundSpatial, "tabAudioChkSoundSpatial"},
             {options_->tabAudioSldSound, "tabAudioSldSound"}, {options_->tabAudioChkMusic, "tabAudioChkMusic"},
             {options_->tabAudioChkMusicBackground, "tabAudioChkMusicBackground"},
             {options_->tabAudioSldMusic, "tabAudioSldMusic"},
             {options_->tabClientChkCrashDump, "tabClientChkCrashDump"},
             {options_->tabClientChkCrashDumpFull, "tabClientChkCrashDumpFull"},
             {options_->tabClientChkDebug, "tabClientChkDebug"},
             {options_->tabClientInpErrorURL, "tabClientInpErrorURL"},
             {options_->tabClientChkGuiOnButtonRelease, "tabClientChkGuiOnButtonRelease"},
             {options_->tabClientChkSkipLauncher_, "tabClientChkSkipLauncher_"},
             {options_->tabClientChkModding_, "tabClientChkModding_"},
             {options_->tabClientChkBackupEnabled, "tabClientChkBackupEnabled"},
             {options_->tabClientBtnBackupLifetime, "tabClientBtnBackupLifetime"},
             {options_->tabClientChkSimulateWrite_, "tabClientChkSimulateWrite_"}}) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getName(), name);
        EXPECT_EQ(optionsWidget(options_, name), widget) << name;
    }
    // Building a tab without a page must be harmless. The members are already set at this point,
    // and the geometry checks that follow still use the controls of the first build.
    options_->buildTabGui(nullptr);
    options_->buildTabAudio(nullptr);
    options_->buildTabClient(nullptr);

    // GUI geometry.
    const std::int32_t pageWidth = optionsPage(options_, "tabGui")->getWidth();
    // The groups are stacked with 7 pixels between them: 6 + 45 + 7 = 58 and 58 + 89 + 7 = 154. A
    // new height for one group moves the ones below it. The width leaves 2 pixels on both sides of
    // the page.
    const std::vector<std::tuple<const char*, int, int>> guiGroups = {
        {"tabGuiFldConfiguration", 6, 45}, {"tabGuiFldColors", 58, 89}, {"tabGuiFldReshade", 154, 33}};
    for (const auto& [name, y, height] : guiGroups) {
        GuiWidget* group = optionsWidget(options_, name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->getX(), 2) << name;
        EXPECT_EQ(group->getY(), y) << name;
        EXPECT_EQ(group->getHeight(), height) << name;
        EXPECT_EQ(group->getWidth(), pageWidth - 4) << name;
    }
    EXPECT_EQ(options_->tabGuiChkFont->getX(), 2);
    EXPECT_EQ(options_->tabGuiChkFont->getY(), 21);
    EXPECT_EQ(options_->tabGuiSldKeyboardDelay->getY(), 32);
    EXPECT_EQ(optionsWidget(options_, "tabGuiLblKeyboardDelay")->getY(), 34);
    EXPECT_EQ(options_->tabGuiSldReshadeAlpha_->getY(), 17);
    EXPECT_EQ(options_->tabGuiSldReshadeAlpha_->getWidth(), 100);
    EXPECT_EQ(options_->tabGuiSldReshadeAlpha_->getHeight(), 11);
    const GuiWidgetPicker* first[] = {options_->tabGuiPckActive, options_->tabGuiPckBackground,
                                      options_->tabGuiPckDefault, options_->tabGuiPckDisabled};
    const char* secondLabels[] = {"tabGuiLblForeground", "tabGuiLblHover", "tabGuiLblPressed", "tabGuiLblSelected"};
    const char* firstLabels[] = {"tabGuiLblActive", "tabGuiLblBackground", "tabGuiLblDefault", "tabGuiLblDisabled"};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // A 16 x 16 cell and the matrix's pixel around it: rows 18 + 3 apart.
        EXPECT_EQ(first[row]->getY(), 6 + 21 * row);
        EXPECT_EQ(first[row]->getWidth(), 18);
        EXPECT_EQ(first[row]->getHeight(), 18);
        EXPECT_EQ(optionsWidget(options_, firstLabels[row])->getY(), 11 + 21 * row);
        EXPECT_EQ(optionsWidget(options_, secondLabels[row])->getX(), first[row]->getRight() + 2);
    }
    EXPECT_EQ(options_->tabGuiLstColorTheme->getX(), options_->tabGuiPckForeground->getRight() + 3);
    EXPECT_EQ(options_->tabGuiLstColorTheme->getY(), 6);

    // Client geometry.
    const std::vector<std::tuple<const char*, int, int>> clientGroups = {{"tabClientFldGeneral", 6, 66},
                                                                         {"tabClientFldLauncher", 79, 16},
                                                                         {"tabClientFldModding", 102, 35},
                                                                         {"tabClientFldConfiguration", 144, 63}};
    for (const auto& [name, y, height] : clientGroups) {
        GuiWidget* group = optionsWidget(options_, name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->getY(), y) << name;
        EXPECT_EQ(group->getHeight(), height) << name;
    }
}

// Every placed control of the audio, logging, bookmarks, ignores, keys,
// integration and filters tabs, and the GUI and client rows left above, from the rules of their layout tables: a
// right edge is x + width, a bottom edge y + height, both in the parent.
TEST_F(GuiWindowOptionsGui, TheOtherTabsMakeEveryControlInItsPlace)
{
    built();
    const auto at = [this](const char* name) {
        GuiWidget* widget = optionsWidget(options_, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    const auto right = [&](const char* name) { return at(name)->getX() + at(name)->getWidth(); };
    const auto bottom = [&](const char* name) { return at(name)->getY() + at(name)->getHeight(); };
    // The places are functions and not numbers, so they are worked out when the row is compared. A
    // row can then refer to a control whose own row comes later in the table, such as the text
    // boxes that stand before their labels.
    struct Place {
        const char* name;
        const char* parent;
        std::function<std::int32_t()> x;
        std::function<std::int32_t()> y;
        std::function<std::int32_t()> width;  // empty: the widget's own
        std::function<std::int32_t()> height; // empty: the widget's own
    };
    const auto is = [](std::int32_t value) { return [value] { return value; }; };
    const auto own = std::function<std::int32_t()>();
    const auto pageWidth = [&](const char* page) { return optionsPage(options_, page)->getWidth(); };
    // The height of the list group depends on the tab's own height and place, less 8 pixels, so
    // the tabs with a list share this one rule.
    const auto pageListHeight = [&](const char* page) {
        GuiWidgetTabItem* tab = optionsPage(options_, page);
        return tab->getHeight() + tab->getY() - 8;
    };
    // A list tab: the list group, the list in it and the editor group beside.
    std::vector<Place> places;
    // Gives the three rows of a tab with a list. With a list group of 200 the list is 200 - 19 =
    // 181 wide, the editor group starts at 2 + 200 + 3 = 205 and reaches to 2 pixels before the
    // page's right edge. The height of the editor group differs between the tabs and is passed in.
    const auto listTab = [&](const char* page, const char* data, const char* list, const char* configure,
                             std::int32_t dataWidth, std::function<std::int32_t()> configureHeight) {
        places.push_back({data, page, is(2), is(6), is(dataWidth), [=] { return pageListHeight(page); }});
        places.push_back({list, data, is(2), is(7), [=] { return at(data)->getWidth() - 19; },
                          [=] { return bottom(data) - 15; }});
        places.push_back({configure, page, [=] { return right(data) + 3; }, is(6),
                          [=] { return pageWidth(page) - (right(data) + 3) - 2; }, configureHeight});
    };
    // A caption right-aligned in 40 pixels and the box beside it.
    const auto field = [&](const char* group, const char* label, const char* box, std::function<std::int32_t()> y,
                           std::int32_t labelBelowBox) {
        places.push_back({box, group, [=] { return right(label) + 4; }, y,
                          [=] { return at(group)->getWidth() - 40 - 8; }, own});
        places.push_back({label, group, is(2), [=] { return y() + labelBelowBox; }, own, own});
    };
    // Buttons fill the group except for 2 pixels on each side and stand 3 pixels below the control
    // named as above.
    const auto groupButton = [&](const char* group, const char* name, const char* above) {
        places.push_back({name, group, is(2), [=] { return bottom(above) + 3; },
                          [=] { return at(group)->getWidth() - 4; }, is(16)});
    };
    // A control in its natural size, 3 pixels below the one before. A null for that one means the
    // first of the group, which starts at y = 6.
    const auto stacked = [&](const char* group, const char* name, const char* above) {
        places.push_back({name, group, is(2), [=] { return above == nullptr ? 6 : bottom(above) + 3; }, own, own});
    };

    // Audio.
    places.push_back({"tabAudioFldSound", "tabAudio", is(2), is(6), is(190), is(51)});
    stacked("tabAudioFldSound", "tabAudioChkSound", nullptr);
    stacked("tabAudioFldSound", "tabAudioChkSoundBackground", "tabAudioChkSound");
    stacked("tabAudioFldSound", "tabAudioChkSoundSpatial", "tabAudioChkSoundBackground");
    places.push_back({"tabAudioLblSound", "tabAudioFldSound", is(2),
                      [=] { return bottom("tabAudioChkSoundSpatial") + 5; }, own, own});
    places.push_back({"tabAudioSldSound", "tabAudioFldSound", [=] { return right("tabAudioLblSound") + 2; },
                      [=] { return at("tabAudioLblSound")->getY() - 2; }, is(100), is(11)});
    places.push_back({"tabAudioLblSoundValue", "tabAudioFldSound", [=] { return right("tabAudioSldSound") + 2; },
                      [=] { return at("tabAudioSldSound")->getY() + 2; }, own, own});
    places.push_back({"tabAudioFldMusic", "tabAudio", is(2), [=] { return bottom("tabAudioFldSound") + 7; }, is(190),
                      is(41)});
    stacked("tabAudioFldMusic", "tabAudioChkMusic", nullptr);
    stacked("tabAudioFldMusic", "tabAudioChkMusicBackground", "tabAudioChkMusic");
    places.push_back({"tabAudioLblMusic", "tabAudioFldMusic", is(2),
                      [=] { return bottom("tabAudioChkMusicBackground") + 5; }, own, own});
    places.push_back({"tabAudioSldMusic", "tabAudioFldMusic", [=] { return right("tabAudioLblMusic") + 2; },
                      [=] { return at("tabAudioLblMusic")->getY() - 2; }, is(100), is(11)});
    places.push_back({"tabAudioLblMusicValue", "tabAudioFldMusic", [=] { return right("tabAudioSldMusic") + 2; },
                      [=] { return at("tabAudioSldMusic")->getY() + 2; }, own, own});
    // The hardware group stands at 2 + 190 + 3 = 195. Its height follows from the number of sound
    // cards and is left to the two hardware tests.
    places.push_back({"tabAudioFldHardware", "tabAudio", [=] { return right("tabAudioFldMusic") + 3; }, is(6),
                      is(205), own});

    // Logging.
    listTab("tabLogging", "tabLoggingFldData", "tabLoggingLstData", "tabLoggingFldConfigure", 200, is(156));
    field("tabLoggingFldConfigure", "tabLoggingLblType", "tabLoggingInpType", is(7), 3);
    stacked("tabLoggingFldConfigure", "tabLoggingChkConsole", "tabLoggingInpType");
    stacked("tabLoggingFldConfigure", "tabLoggingChkFile", "tabLoggingChkConsole");
    places.push_back({"tabLoggingLblLevel", "tabLoggingFldConfigure", is(2),
                      [=] { return bottom("tabLoggingChkFile") + 6; }, own, own});
    places.push_back({"tabLoggingLstLevel", "tabLoggingFldConfigure", [=] { return right("tabLoggingLblLevel") + 4; },
                      [=] { return bottom("tabLoggingChkFile") + 3; },
                      [=] { return at("tabLoggingFldConfigure")->getWidth() - 40 - 8; }, is(108)});
    places.push_back({"tabLoggingChkFileLogging", "tabLogging", [=] { return right("tabLoggingFldData") + 3; },
                      [=] { return bottom("tabLoggingFldConfigure") + 3; }, own, own});

    // Bookmarks.
    listTab("tabBookmarks", "tabBookmarksFldData", "tabBookmarksLstData", "tabBookmarksFldConfigure", 200, is(113));
    field("tabBookmarksFldConfigure", "tabBookmarksLblName", "tabBookmarksInpName", is(6), 3);
    field("tabBookmarksFldConfigure", "tabBookmarksLblX", "tabBookmarksInpX",
          [=] { return bottom("tabBookmarksInpName") + 3; }, 3);
    field("tabBookmarksFldConfigure", "tabBookmarksLblY", "tabBookmarksInpY",
          [=] { return bottom("tabBookmarksInpX") + 3; }, 3);
    groupButton("tabBookmarksFldConfigure", "tabBookmarksBtnSave", "tabBookmarksInpY");
    groupButton("tabBookmarksFldConfigure", "tabBookmarksBtnAdd", "tabBookmarksBtnSave");
    groupButton("tabBookmarksFldConfigure", "tabBookmarksBtnDelete", "tabBookmarksBtnAdd");

    // Ignores.
    listTab("tabIgnores", "tabIgnoresFldData", "tabIgnoresLstData", "tabIgnoresFldConfigure_", 200, is(61));
    field("tabIgnoresFldConfigure_", "tabIgnoresLblName", "tabIgnoresInpName", is(7), 3);
    groupButton("tabIgnoresFldConfigure_", "tabIgnoresBtnAdd", "tabIgnoresInpName");
    groupButton("tabIgnoresFldConfigure_", "tabIgnoresBtnDelete", "tabIgnoresBtnAdd");

    // Keys.
    listTab("tabKeys", "tabKeysFldData", "tabKeysLstData", "tabKeysFldConfigure", 200, is(78));
    field("tabKeysFldConfigure", "tabKeysLblName", "tabKeysInpName", is(7), 3);
    field("tabKeysFldConfigure", "tabKeysLblValue", "tabKeysInpValue", [=] { return bottom("tabKeysInpName") + 3; },
          3);
    groupButton("tabKeysFldConfigure", "tabKeysBtnBind", "tabKeysInpValue");
    groupButton("tabKeysFldConfigure", "tabKeysBtnUnbind", "tabKeysBtnBind");

    // Filters.
    listTab("tabFilters", "tabFiltersFldFilters", "tabFiltersLstData", "tabFiltersFldConfigure", 250,
            [=] { return at("tabFiltersFldFilters")->getHeight(); });
    places.push_back({"tabFiltersChkEnabled", "tabFiltersFldConfigure", is(2), is(7), own, own});

    // Integration.
    places.push_back({"tabIntegrationFldDiscord", "tabIntegration", is(2), is(6),
                      [=] { return pageWidth("tabIntegration") - 4; }, is(115)});
    // The order of the names is the order of the boxes from top to bottom, since the loop places
    // each one below its predecessor. A new box belongs at its place in this list.
    const char* discord[] = {"tabIntegrationChkDiscordEnabled",          "tabIntegrationChkDiscordActivityEnabled",
                             "tabIntegrationChkDiscordActivityCharacter", "tabIntegrationChkDiscordActivityClan",
                             "tabIntegrationChkDiscordActivityDetails",  "tabIntegrationChkDiscordActivityGroup",
                             "tabIntegrationChkDiscordActivityLocation", "tabIntegrationChkDiscordActivityServer",
                             "tabIntegrationChkDiscordActivityState",    "tabIntegrationChkDiscordActivityTimer"};
    for (std::size_t i = 0; i < std::size(discord); ++i)
        stacked("tabIntegrationFldDiscord", discord[i], i == 0 ? nullptr : discord[i - 1]);
    // The group's right edge is 2 + its width, so subtracting 104 leaves the 100 pixels of the
    // button and 2 pixels to the inner right edge of the group.
    places.push_back({"tabIntegrationBtnDiscordActivitySetup", "tabIntegrationFldDiscord",
                      [=] { return right("tabIntegrationFldDiscord") - 104; }, is(2), is(100), is(16)});

    // The GUI and client rows the three-tab test leaves out.
    places.push_back({"tabGuiLblCursorBlinkRate", "tabGuiFldConfiguration", is(2), is(9), own, own});
    places.push_back({"tabGuiSldCursorBlinkRate", "tabGuiFldConfiguration",
                      [=] { return right("tabGuiLblCursorBlinkRate") + 2; }, is(7), is(100), is(11)});
    places.push_back({"tabGuiSldKeyboardDelay", "tabGuiFldConfiguration",
                      [=] { return right("tabGuiLblKeyboardDelay") + 2; }, [=] { return bottom("tabGuiChkFont") + 3; },
                      is(100), is(11)});
    places.push_back({"tabGuiLstColorTheme", "tabGuiFldColors", [=] { return right("tabGuiPckForeground") + 3; }, is(6),
                      [=] {
                          // The theme list takes the rest of the group: its inner width less
                          // everything up to the right edge of the second picker column, less 20
                          // for the gaps and the scroll bar.
                          auto* group = dynamic_cast<GuiWidgetGroupBox*>(at("tabGuiFldColors"));
                          return group->getWidth() - group->getPaddingLeft() - group->getPaddingRight() -
                                 right("tabGuiPckForeground") - 20;
                      },
                      [=] {
                          auto* group = dynamic_cast<GuiWidgetGroupBox*>(at("tabGuiFldColors"));
                          return group->getHeight() - group->getPaddingTop() - group->getPaddingBottom() - 8;
                      }});
    // The scroll bar takes its place from the list it is attached to. Its own x and y are handed
    // back as the expectation, so this row checks that the bar exists and has the right parent.
    places.push_back({"tabGuiScbColorTheme", "tabGuiFldColors", [=] { return at("tabGuiScbColorTheme")->getX(); },
                      [=] { return at("tabGuiScbColorTheme")->getY(); }, own, own});
    places.push_back({"tabGuiChkReshade", "tabGuiFldReshade", is(2), is(6), own, own});
    places.push_back({"tabGuiLblReshadeAlpha", "tabGuiFldReshade", is(2),
                      [=] { return bottom("tabGuiChkReshade") + 5; }, own, own});
    places.push_back({"tabGuiSldReshadeAlpha_", "tabGuiFldReshade", [=] { return right("tabGuiLblReshadeAlpha") + 2; },
                      [=] { return at("tabGuiLblReshadeAlpha")->getY() - 2; }, is(100), is(11)});
    stacked("tabClientFldGeneral", "tabClientChkCrashDump", nullptr);
    stacked("tabClientFldGeneral", "tabClientChkCrashDumpFull", "tabClientChkCrashDump");
    stacked("tabClientFldGeneral", "tabClientChkDebug", "tabClientChkCrashDumpFull");
    // The rule of the field rows with a wider caption: 63 pixels for this label in place of 40,
    // and 110 for the lifetime further down, again with 8 pixels for the gaps.
    places.push_back({"tabClientInpErrorURL", "tabClientFldGeneral", [=] { return right("tabClientLblErrorURL") + 4; },
                      [=] { return bottom("tabClientChkDebug") + 3; },
                      [=] { return at("tabClientFldGeneral")->getWidth() - 63 - 8; }, own});
    places.push_back({"tabClientLblErrorURL", "tabClientFldGeneral", is(2),
                      [=] { return bottom("tabClientChkDebug") + 6; }, own, own});
    stacked("tabClientFldGeneral", "tabClientChkGuiOnButtonRelease", "tabClientInpErrorURL");
    stacked("tabClientFldLauncher", "tabClientChkSkipLauncher_", nullptr);
    stacked("tabClientFldModding", "tabClientChkModding_", nullptr);
    groupButton("tabClientFldModding", "tabClientBtnOpenModdingFolder", "tabClientChkModding_");
    stacked("tabClientFldConfiguration", "tabClientChkBackupEnabled", nullptr);
    places.push_back({"tabClientBtnBackupLifetime", "tabClientFldConfiguration",
                      [=] { return right("tabClientLblBackupLifetime") + 4; },
                      [=] { return bottom("tabClientChkBackupEnabled") + 3; },
                      [=] { return at("tabClientFldConfiguration")->getWidth() - 110 - 8; }, own});
    places.push_back({"tabClientLblBackupLifetime", "tabClientFldConfiguration", is(2),
                      [=] { return bottom("tabClientChkBackupEnabled") + 6; }, own, own});
    stacked("tabClientFldConfiguration", "tabClientChkSimulateWrite_", "tabClientBtnBackupLifetime");
    groupButton("tabClientFldConfiguration", "tabClientBtnOpenConfigurationFolder", "tabClientChkSimulateWrite_");

    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        GuiWidget* widget = at(place.name);
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->getParent(), nullptr);
        EXPECT_EQ(widget->getParent()->getName(), place.parent);
        EXPECT_EQ(widget->getX(), place.x());
        EXPECT_EQ(widget->getY(), place.y());
        // An empty std::function converts to false, which marks a size that the control takes from
        // its own text and that is not compared.
        if (place.width) {
            EXPECT_EQ(widget->getWidth(), place.width());
        }
        if (place.height) {
            EXPECT_EQ(widget->getHeight(), place.height());
        }
    }
    // The right-aligned captions take at least their text width.
    EXPECT_GE(at("tabClientLblErrorURL")->getWidth(), 63);
    EXPECT_GE(at("tabClientLblBackupLifetime")->getWidth(), 110);
    EXPECT_GE(at("tabGuiLblCursorBlinkRate")->getWidth(), 100);
    EXPECT_GE(at("tabGuiLblReshadeAlpha")->getWidth(), 120);
    for (const char* label : {"tabLoggingLblType", "tabLoggingLblLevel", "tabBookmarksLblName", "tabBookmarksLblX",
                              "tabBookmarksLblY", "tabIgnoresLblName", "tabKeysLblName", "tabKeysLblValue"})
        EXPECT_GE(at(label)->getWidth(), 40) << label;
    // Display-only boxes and the buttons' first states.
    EXPECT_FALSE(at("tabLoggingInpType")->isOwnEnabled());
    EXPECT_FALSE(at("tabKeysInpName")->isOwnEnabled());
    EXPECT_FALSE(at("tabKeysInpValue")->isOwnEnabled());
    EXPECT_TRUE(at("tabIgnoresBtnAdd")->isOwnEnabled());
    EXPECT_TRUE(at("tabBookmarksBtnAdd")->isOwnEnabled());
    EXPECT_FALSE(at("tabBookmarksBtnSave")->isOwnEnabled());
    EXPECT_FALSE(at("tabBookmarksBtnDelete")->isOwnEnabled());
}

TEST_F(GuiWindowOptionsGui, SlidersShowTheirSettingsClampedAndStoreThem)
{
    struct Row {
        const char* line;
        std::function<std::string()> shown;
        std::function<std::string()> stored;
        const char* wanted;
    };
    // The window exists already but its controls do not, since the build happens inside the loop.
    // The lambdas therefore capture the window pointer, or the address of the member, and look at
    // the control when they are called.
    GuiWindowOptions* w = options_;
    // Takes the address of the member and not the slider itself, which is still null while the
    // table of rows is made.
    const auto integer = [](GuiWidgetSlider* const* slider) {
        return [slider] { return std::to_string((*slider)->getRanging()->getValue<std::int32_t>()); };
    };
    const auto real = [w] {
        char text[32];
        // The delay is compared as text with one decimal, so the small error of a float does not
        // matter and the same table can hold whole numbers and fractions.
        const float delay = w->tabGuiSldKeyboardDelay->getRanging()->getValue<float>();
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(delay));
        return std::string(text);
    };
    const auto storedDelay = [] {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(S::gui::keyboardDelay.get()));
        return std::string(text);
    };
    const auto blink = [] { return std::to_string(S::gui::cursorBlinkRate.get()); };
    // The blink rate is held between 10 and 1000 and the delay between 0 and 1. A delay that is no
    // number is shown as 0.0, so it does not travel on into the interface.
    for (const Row& row : {Row{"cursorBlinkRate=5", integer(&w->tabGuiSldCursorBlinkRate), blink, "10"},
                           Row{"cursorBlinkRate=2000", integer(&w->tabGuiSldCursorBlinkRate), blink, "1000"},
                           Row{"keyboardDelay=1.5", real, storedDelay, "1.0"},
                           Row{"keyboardDelay=-0.2", real, storedDelay, "0.0"},
                           Row{"keyboardDelay=nan", real, storedDelay, "0.0"}}) {
        SCOPED_TRACE(row.line);
        testsupport::writeBytes(configFile("gui"), std::string(row.line) + "\r\n");
        ASSERT_TRUE(Configurator::load());
        // The window is built in the first round, after the load, and used again in the others.
        if (!options_->isBuilt())
            built();
        options_->show();
        EXPECT_EQ(row.shown(), row.wanted);
        // The file's value is out of range in the setting until the apply stores what the slider
        // shows. For these two sliders, showing the window alone does not rewrite the setting.
        ASSERT_TRUE(options_->applyOptions());
        EXPECT_EQ(row.stored(), row.wanted);
        options_->hide();
    }
    // The opacity is rewritten by its handler on the show.
    testsupport::writeBytes(configFile("gui"), "reshadeAlpha=300\r\n");
    ASSERT_TRUE(Configurator::load());
    options_->show();
    // The opacity is different from the sliders above: its handler stores the clamped value at
    // once, so the 300 from the file becomes 255 in the setting without an apply.
    EXPECT_EQ(options_->tabGuiSldReshadeAlpha_->getRanging()->getValue<std::uint32_t>(), 255u);
    EXPECT_EQ(S::gui::reshadeAlpha.get(), 255u);
    EXPECT_TRUE(std::isfinite(Gui::keyboardDelay));
}

TEST_F(GuiWindowOptionsGui, PreviewsChangeTheRunningInterfaceUntilTheNextShow)
{
    built();
    options_->show();
    ASSERT_EQ(S::gui::cursorBlinkRate.get(), 250);
    // The running blink rate changes at once while the setting stays at 250. The preview writes to
    // the interface, and the configuration changes with an apply.
    optionsSlide(options_->tabGuiSldCursorBlinkRate, 500);
    EXPECT_EQ(Gui::cursorBlinkRate, 500);
    EXPECT_EQ(S::gui::cursorBlinkRate.get(), 250);

    auto* hover = dynamic_cast<GuiWidgetPickerColor*>(options_->tabGuiPckHover);
    ASSERT_NE(hover, nullptr);
    const sf::Color configured = S::gui::colorHover.get();
    hover->setColor(sf::Color(1, 2, 3, 255));
    EXPECT_EQ(Gui::theme.hover, sf::Color(1, 2, 3, 255));

    const bool font = Gui::trueTypeFont;
    ASSERT_EQ(options_->tabGuiChkFont->isChecked(), S::gui::font.get());
    optionsToggle(options_->tabGuiChkFont);
    const bool toggled = !S::gui::font.get();
    EXPECT_EQ(Gui::trueTypeFont, toggled);

    press(options_->btnClose);
    // Opening the window again reads the settings and with them takes back the previews of the
    // blink rate and the hover colour, because filling the controls runs the same handlers.
    options_->show();
    EXPECT_EQ(Gui::cursorBlinkRate, 250);
    EXPECT_EQ(hover->getColor(), configured);
    EXPECT_EQ(Gui::theme.hover, configured);
    EXPECT_EQ(options_->tabGuiChkFont->isChecked(), S::gui::font.get());
    // The font is the exception: the box shows the setting again, but the running interface keeps
    // the toggled font. The flag is global, so the test has to restore it by itself in the next
    // line.
    EXPECT_EQ(Gui::trueTypeFont, toggled);
    Gui::trueTypeFont = font;
}

TEST_F(GuiWindowOptionsGui, TheFontSwitchReachesEveryCaption)
{
    const std::string dejaVu = testsupport::readBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (dejaVu.empty())
        GTEST_SKIP() << "no system font";
    // TrueType glyphs live in textures, which need a display's context.
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    // Without the font asset every caption stays in the bitmap font.
    Gui::trueTypeFont = true;
    sink_.calls.clear();
    Gui::drawText("Plain", 1, 2, sf::Color::White, false);
    EXPECT_EQ(sink_.of("truetype").size(), 0u);
    EXPECT_EQ(sink_.of("text").size(), 1u);
    Gui::trueTypeFont = false;

    std::filesystem::create_directories(folder_ / "Font");
    testsupport::writeBytes(folder_ / "Font/gui.ttf", dejaVu);
    AssetProvider::create();
    // The asset "font_gui" with the file name "gui" stands for Font/gui.ttf in the data folder,
    // where the system font was copied just before. Name and file must agree with what the
    // interface looks up.
    auto* font = AssetFactory::create<AssetTextFont>("font_gui");
    font->setFileName("gui");
    AssetProvider::queue(font);
    AssetProvider::loadQueued();
    ASSERT_NE(font->getFont(), nullptr);
    built();
    options_->show();
    // Clears the recorder, draws the Apply button and one direct text, and counts the calls of the
    // given kind. Two texts are drawn, so one kind must have 2 and the other 0; a caption that
    // ignored the switch would show as 1 and 1.
    const auto captions = [this](const char* word) {
        sink_.calls.clear();
        options_->btnApply->draw(0.0f);
        Gui::drawText("Plain", 1, 2, sf::Color::White, false);
        return sink_.of(word).size();
    };
    // The box is first set to unticked without its callback, so that the toggle afterwards ends in
    // ticked whatever the default is.
    options_->tabGuiChkFont->setChecked(false);
    optionsToggle(options_->tabGuiChkFont);
    ASSERT_TRUE(Gui::trueTypeFont);
    EXPECT_EQ(captions("truetype"), 2u);
    EXPECT_EQ(captions("text"), 0u);
    optionsToggle(options_->tabGuiChkFont);
    EXPECT_EQ(captions("truetype"), 0u);
    EXPECT_EQ(captions("text"), 2u);
    // The flag returns to the bitmap font and the window closes before the provider destroys the
    // font, so nothing is drawn with a font that is gone.
    Gui::trueTypeFont = false;
    options_->hide();
    AssetProvider::destroy();
}

TEST_F(GuiWindowOptionsGui, AThemeFillsThePickersAndSwitchesReshadeOff)
{
    std::filesystem::create_directories(folder_ / "Data");
    testsupport::writeBytes(folder_ / "Data/GuiColorThemes.ini",
                            "[1]\nid=sea\ntitle=Sea\ncolorActive=#102030\ncolorBackground=#010203\n"
                            "colorDefault=#0A0B0C\ncolorDisabled=#111111\ncolorForeground=#222222\n"
                            "colorHover=#333333\ncolorPressed=#444444\ncolorSelected=#555555\n"
                            "[2]\nid=sun\ntitle=Sun\ncolorActive=#FF8000\n");
    // The theme table is global. It is copied before the load and restored at the end of the test.
    const auto savedThemes = Gui::colorThemes;
    Gui::loadColorThemes();
    // Two themes are in the file; the third, "current", is put before them and stands for the
    // colours in use.
    ASSERT_EQ(Gui::colorThemes.size(), 3u);
    built();
    S::gui::reshade.set(true);
    options_->show();
    EXPECT_EQ(optionsItemNames(options_->tabGuiLstColorTheme), (std::vector<std::string>{"current", "sea", "sun"}));
    EXPECT_EQ(optionsItemCaptions(options_->tabGuiLstColorTheme),
              (std::vector<std::string>{"Current", "Sea", "Sun"}));
    EXPECT_TRUE(options_->tabGuiChkReshade->isChecked());

    int calls = 0;
    bool reshadeToggled = false;
    // Replaces the box's handler to see whether it is called. Choosing a theme must untick the box
    // and clear the setting itself, without going through this handler.
    options_->tabGuiChkReshade->setOnCheckBoxChecked([&](GuiWidgetCheckBox*, GuiEvent&) { reshadeToggled = true; });
    // The order of the pickers must match the order of the wanted colours below, as both are
    // walked with the same index.
    GuiWidgetPicker* W::*const order[] = {&W::tabGuiPckActive,     &W::tabGuiPckBackground, &W::tabGuiPckDefault,
                                          &W::tabGuiPckDisabled,   &W::tabGuiPckForeground, &W::tabGuiPckHover,
                                          &W::tabGuiPckPressed,    &W::tabGuiPckSelected};
    for (GuiWidgetPicker* W::*member : order) {
        auto* picker = dynamic_cast<GuiWidgetPickerColor*>(options_->*member);
        auto original = picker->getOnPickerColorChange();
        // The wrapper counts and then passes the call on to the original handler. Without that the
        // running theme and the checks of Gui::theme would not change.
        picker->setOnPickerColorChange([&calls, original](GuiWidgetPickerColor* p, const sf::Color& c) {
            ++calls;
            original(p, c);
        });
    }
    const auto before = Gui::theme.active;
    optionsChoose(options_->tabGuiLstColorTheme, "current");
    // The first entry stands for the present colours, so choosing it calls no picker handler and
    // leaves both the theme and reshade as they are.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Gui::theme.active, before);
    EXPECT_TRUE(S::gui::reshade.get());

    optionsChoose(options_->tabGuiLstColorTheme, "sea");
    // Eight pickers give 32 calls, so setting a colour raises the handler more than once. The
    // handler must bear repeated calls with unfinished colours.
    EXPECT_EQ(calls, 32);
    const GuiColorTheme& sea = Gui::colorThemes[1];
    const sf::Color wanted[] = {sea.active, sea.background, sea.defaultColor, sea.disabled,
                                sea.foreground, sea.hover, sea.pressed, sea.selected};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(dynamic_cast<GuiWidgetPickerColor*>(options_->*order[i])->getColor(), wanted[i]) << i;
    // #102030 in the file is 16, 32 and 48 in decimal, and the missing alpha becomes 255.
    EXPECT_EQ(Gui::theme.active, sf::Color(16, 32, 48, 255));
    EXPECT_EQ(Gui::theme.selected, sf::Color(0x55, 0x55, 0x55, 255));
    EXPECT_FALSE(options_->tabGuiChkReshade->isChecked());
    EXPECT_FALSE(reshadeToggled);
    EXPECT_FALSE(S::gui::reshade.get());
    // Reshade off: the window takes the theme's background again.
    EXPECT_TRUE(options_->getColorizable()->getBackgroundUseTheme());

    // An index past the list does nothing.
    options_->tabGuiLstColorTheme->addItem("ghost", "Ghost");
    // The list now has an item at index 3 while the theme table has the indexes 0 to 2. The
    // handler uses the item's index for the table and must check it first.
    calls = 0;
    optionsChoose(options_->tabGuiLstColorTheme, "ghost");
    EXPECT_EQ(calls, 0);
    Gui::colorThemes = savedThemes;
}

TEST_F(GuiWindowOptionsGui, ReshadeAndOpacityAreWrittenAtOnceAndOutliveClose)
{
    built();
    S::gui::reshade.set(false);
    options_->show();
    optionsToggle(options_->tabGuiChkReshade);
    // Unlike the previews, the reshade switch and its opacity go to the settings without an apply.
    EXPECT_TRUE(S::gui::reshade.get());
    options_->tabGuiSldReshadeAlpha_->getRanging()->setValue<std::uint32_t>(100, true);
    EXPECT_EQ(S::gui::reshadeAlpha.get(), 100u);
    EXPECT_EQ(options_->getColorizable()->getBackground().a, 100);
    // While reshade is on, the window uses a background of its own with the chosen alpha and not
    // the theme's. Switching it off gives the background back to the theme, as the theme test
    // checks.
    EXPECT_FALSE(options_->getColorizable()->getBackgroundUseTheme());
    press(options_->btnClose);
    EXPECT_TRUE(S::gui::reshade.get());
    EXPECT_EQ(S::gui::reshadeAlpha.get(), 100u);
    // Close leaves the changed settings in memory but the test does not rely on it writing them,
    // so the file is saved explicitly before it is read.
    ASSERT_TRUE(Configurator::save());
    const std::string written = testsupport::readBytes(configFile("gui"));
    EXPECT_NE(written.find("reshadeAlpha=100"), std::string::npos) << written;
}

// The audio manager on recording objects, with every playSound seen.
class GuiWindowOptionsAudioLive : public GuiWindowOptionsTest {
protected:
    // The hooks are set before Audio::initialize(), so the manager makes recording objects from
    // its first music on. The base SetUp comes first because it resets the services and the
    // configuration that the rest builds on.
    void SetUp() override
    {
        GuiWindowOptionsTest::SetUp();
        namespace Hooks = CVAClient::AudioHooks;
        Hooks::setMusicMakerForTesting([this](const std::string& name, int track, const std::string& path) -> Audio* {
            return new audiotest::FakeAudio(name, Audio::kindMusic, track, path, made_);
        });
        // Notes the interface sound alone, with its first number and the effective sound volume at
        // that moment, for example "sound_blip 1.000000 at 12.000000". Reading the volume inside
        // the hook shows whether it was set before the sound was played. A call without numbers
        // gives -1.
        Hooks::setObserverForTesting([this](const Hooks::Call& call) {
            if (call.entry == "Audio::playSound" && call.text == "sound_blip")
                blips_.push_back(call.text + " " + std::to_string(call.numbers.empty() ? -1.0 : call.numbers[0]) +
                                 " at " + std::to_string(Audio::getSoundVolume()));
        });
        AssetProvider::create();
        Audio::initialize();
    }
    // The manager goes first, while made_ still exists for its objects. Then the hooks are
    // cleared, since they capture this fixture, and the global spatial switch returns to on before
    // the base restores the settings.
    void TearDown() override
    {
        Audio::shutdown();
        AssetProvider::destroy();
        CVAClient::AudioHooks::setMusicMakerForTesting({});
        CVAClient::AudioHooks::setObserverForTesting({});
        spatialSound = true;
        GuiWindowOptionsTest::TearDown();
    }
    // Music objects in the order they were made. An entry becomes null when its object is deleted,
    // so an element has to be checked before it is used.
    std::vector<audiotest::FakeAudio*> made_;
    std::vector<std::string> blips_;
};

TEST_F(GuiWindowOptionsAudioLive, EnabledAndVolumesActAtOnceAndTheBlipFollowsTheVolume)
{
    S::audio::soundEnabled.set(true);
    S::audio::musicEnabled.set(true);
    S::audio::soundVolume.set(12.7f);
    S::audio::musicVolume.set(10.0f);
    built();
    options_->show();
    // One blip for the whole show, played at the new volume. 12.7 is cut to 12, since the slider
    // holds whole numbers, and the setting is rewritten to the 12 that is shown.
    EXPECT_EQ(blips_, std::vector<std::string>{"sound_blip 1.000000 at 12.000000"});
    EXPECT_EQ(options_->tabAudioSldSound->getRanging()->getValue<std::int32_t>(), 12);
    EXPECT_FLOAT_EQ(S::audio::soundVolume.get(), 12.0f);
    // A frame passes before the labels are read, because the percentages are refreshed while the
    // interface runs and not by the show itself.
    frame({});
    auto* soundValue = dynamic_cast<GuiWidgetLabel*>(optionsWidget(options_, "tabAudioLblSoundValue"));
    auto* musicValue = dynamic_cast<GuiWidgetLabel*>(optionsWidget(options_, "tabAudioLblMusicValue"));
    ASSERT_NE(soundValue, nullptr);
    ASSERT_NE(musicValue, nullptr);
    // The label keeps its text and its value apart, so the two are joined to get what the player
    // sees.
    EXPECT_EQ(soundValue->getText() + soundValue->getValue(), "12%");
    EXPECT_EQ(musicValue->getText() + musicValue->getValue(), "10%");

    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    AssetProvider::queue(music);
    AssetProvider::loadQueued();
    music->names = {"a"};
    music->files = {{"a", "/m/a.ogg"}};
    Audio::keepMusicPlaying();
    ASSERT_FALSE(made_.empty());
    ASSERT_NE(made_.back(), nullptr);
    // Setting the slider to 0 reaches both the setting and the music that is playing, without an
    // apply.
    optionsSlide(options_->tabAudioSldMusic, 0);
    EXPECT_FLOAT_EQ(S::audio::musicVolume.get(), 0.0f);
    EXPECT_FLOAT_EQ(made_.back()->volume, 0.0f);

    blips_.clear();
    optionsToggle(options_->tabAudioChkSound);
    EXPECT_FALSE(S::audio::soundEnabled.get());
    optionsToggle(options_->tabAudioChkSound);
    // Switching the sound off also plays a blip, but at volume 0, so it is not heard. Switching it
    // on again plays one at the volume of the slider.
    EXPECT_EQ(blips_,
              (std::vector<std::string>{"sound_blip 1.000000 at 0.000000", "sound_blip 1.000000 at 12.000000"}));

    // Background and spatial wait for Apply.
    optionsToggle(options_->tabAudioChkSoundSpatial);
    optionsToggle(options_->tabAudioChkMusicBackground);
    // The settings are read after the two toggles and still hold their old values, as these boxes
    // are pending. Close then drops the toggles, and the same toggles followed by an apply turn
    // both settings round.
    const bool spatial = S::audio::soundSpatial.get();
    const bool background = S::audio::musicInBackground.get();
    press(options_->btnClose);
    EXPECT_EQ(S::audio::soundSpatial.get(), spatial);
    EXPECT_EQ(spatialSound, true);
    EXPECT_EQ(S::audio::musicInBackground.get(), background);
    options_->show();
    optionsToggle(options_->tabAudioChkSoundSpatial);
    optionsToggle(options_->tabAudioChkMusicBackground);
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::audio::soundSpatial.get(), !spatial);
    EXPECT_EQ(spatialSound, !spatial);
    EXPECT_EQ(S::audio::musicInBackground.get(), !background);
}

TEST_F(GuiWindowOptionsAudio, WithoutTheAudioManagerTheSettingsAreStillWritten)
{
    // The plain fixture does not start the audio manager. The handlers must do without it and
    // still write the settings.
    ASSERT_FALSE(Audio::isInitialised());
    built();
    // The volume is cut to a whole number and held between 0 and 100. Infinite values go to the
    // nearer end, and a value that is no number becomes 0. The show writes the result back to the
    // setting, so the bad value does not stay.
    for (const auto& [text, slider] : std::vector<std::pair<std::string, std::int32_t>>{
             {"-5", 0}, {"1e9", 100}, {"nan", 0}, {"12.7", 12}, {"inf", 100}, {"-inf", 0}}) {
        SCOPED_TRACE(text);
        testsupport::writeBytes(configFile("audio"), "soundVolume=" + text + "\r\nmusicVolume=" + text + "\r\n");
        ASSERT_TRUE(Configurator::load());
        options_->show();
        EXPECT_EQ(options_->tabAudioSldSound->getRanging()->getValue<std::int32_t>(), slider);
        EXPECT_EQ(options_->tabAudioSldMusic->getRanging()->getValue<std::int32_t>(), slider);
        EXPECT_FLOAT_EQ(S::audio::soundVolume.get(), static_cast<float>(slider));
        options_->hide();
    }
    options_->show();
    const bool sound = S::audio::soundEnabled.get();
    optionsToggle(options_->tabAudioChkSound);
    EXPECT_EQ(S::audio::soundEnabled.get(), !sound);
    optionsSlide(options_->tabAudioSldMusic, 33);
    EXPECT_FLOAT_EQ(S::audio::musicVolume.get(), 33.0f);
}

TEST_F(GuiWindowOptionsAudio, TheHardwareGroupListsTheSoundCards)
{
    struct Row {
        const char* cards;
        std::vector<std::string> names;
    };
    // The list has two lines for each card. The name shown is what follows " - " in the first
    // line, so card 0 gives "HDA Intel PCH" and the second line with its address is left out.
    const std::string cards = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                              "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                              " 1 [NVidia         ]: HDA-Intel - HDA NVidia\n"
                              "                      HDA NVidia at 0xf7080000 irq 17\n"
                              " 2 [Device         ]: USB-Audio - USB Audio Device\n"
                              "                      Generic USB Audio Device at usb-0000:00:14.0-2\n";
    std::filesystem::create_directories(folder_ / "sys-root/proc/asound");
    testsupport::writeBytes(folder_ / "sys-root/proc/asound/cards", cards);
    built();
    GuiWidget* group = optionsWidget(options_, "tabAudioFldHardware");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getX(), 195);
    EXPECT_EQ(group->getY(), 6);
    EXPECT_EQ(group->getWidth(), 205);
    // Each card takes a row of 10 pixels and the group 5 more: 3 x 10 + 5 = 35. Without cards the
    // 5 remain, as the next test expects. The labels start at y = 6 and follow each other at 16
    // and 26.
    EXPECT_EQ(group->getHeight(), 35);
    const char* names[] = {"HDA Intel PCH", "HDA NVidia", "USB Audio Device"};
    for (int i = 0; i < 3; ++i) {
        // The name of a label contains the name of its card, so it can be found without knowing
        // its index.
        auto* label =
            dynamic_cast<GuiWidgetLabel*>(optionsWidget(options_, std::string("tabAudioLblHardware_") + names[i]));
        ASSERT_NE(label, nullptr) << names[i];
        EXPECT_EQ(label->getText(), names[i]);
        EXPECT_EQ(label->getTooltip()->getText(), names[i]);
        EXPECT_EQ(label->getY(), 6 + 10 * i);
    }
}

TEST_F(GuiWindowOptionsAudio, WithoutCardsTheHardwareGroupIsEmpty)
{
    built();
    GuiWidget* group = optionsWidget(options_, "tabAudioFldHardware");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getHeight(), 5);
    EXPECT_EQ(guitest::childNames(group), "");
}

TEST_F(GuiWindowOptionsClient, TheLifetimeAndTheAddressGoFromTheirFileToTheirBoxesAndBack)
{
    built();
    struct Row {
        GuiWidgetTextBox* GuiWindowOptions::*box;
        const char* key;
        const char* stored;
        const char* changed;
        std::function<std::string()> setting;
    };
    // The setting is read through a function, so a number and a text can share one table; both are
    // compared as text.
    for (const Row& row :
         {Row{&W::tabClientBtnBackupLifetime, "configurationBackupLifetime", "3600", "7200",
              [] { return std::to_string(S::client::configurationBackupLifetime.get()); }},
          Row{&W::tabClientInpErrorURL, "errorURL", "https://errors.corvessa.invalid/a",
              "https://errors.corvessa.invalid/b", [] { return S::client::errorURL.get(); }}}) {
        SCOPED_TRACE(row.key);
        const std::string file = configFile("client");
        testsupport::writeBytes(file, std::string(row.key) + "=" + row.stored + "\r\n");
        ASSERT_TRUE(Configurator::load());
        GuiWidgetTextBox* box = options_->*row.box;
        options_->show();
        EXPECT_EQ(box->getText(), row.stored);
        box->setText(row.changed);
        press(options_->btnApply);
        EXPECT_EQ(row.setting(), row.changed);
        const std::string written = testsupport::readBytes(file);
        EXPECT_NE(written.find(std::string(row.key) + "=" + row.changed), std::string::npos) << written;
        // The old text is typed again and the window closed. On the next show the applied value
        // must return, and the file must not have been written by Close.
        box->setText(row.stored);
        press(options_->btnClose);
        options_->show();
        EXPECT_EQ(box->getText(), row.changed);
        EXPECT_EQ(testsupport::readBytes(file), written);
        options_->hide();
    }
}

TEST_F(GuiWindowOptionsClient, TheLifetimeAndTheErrorAddressAreCheckedByApply)
{
    built();
    testsupport::ClientLogCapture log(&CVAClient::Log::settingsLogger);
    setWorkingDirectories(folder_.path(), folder_.path());
    S::client::configurationBackupLifetime.set(604800);
    S::client::errorURL.set("https://errors.corvessa.invalid/stored");
    options_->show();
    GuiWidgetTextBox* lifetime = options_->tabClientBtnBackupLifetime;
    // The box accepts digits alone, so the letter is refused at typing and the old text stays. A 0
    // is a valid lifetime and is stored.
    lifetime->setText("a");
    EXPECT_EQ(lifetime->getText(), "604800");
    lifetime->setText("0");
    ASSERT_TRUE(options_->applyOptions());
    EXPECT_EQ(S::client::configurationBackupLifetime.get(), 0u);
    lifetime->setText("604800");
    ASSERT_TRUE(options_->applyOptions());
    // The empty text and the number that is too large pass the box and are refused by the apply.
    // It returns false, restores the text in the box and writes one line to the settings log.
    for (const char* text : {"", "99999999999"}) {
        SCOPED_TRACE(text);
        log.clear();
        lifetime->setText(text);
        EXPECT_FALSE(options_->applyOptions());
        EXPECT_EQ(S::client::configurationBackupLifetime.get(), 604800u);
        EXPECT_EQ(lifetime->getText(), "604800");
        EXPECT_EQ(log.lines().size(), 1u);
    }

    struct Address {
        std::string text;
        bool stored;
    };
    for (const Address& row : {Address{"https://errors.corvessa.invalid/report", true}, Address{"", true},
                               Address{"javascript:alert(1)", false}, Address{"file:///etc/passwd", false},
                               Address{"https://a b", false}, Address{"https://x\ty", false},
                               Address{"https://", false}, Address{"http://%s%n", true},
                               Address{"https://" + std::string(10000, 'a'), true}}) {
        SCOPED_TRACE(row.text.substr(0, 40));
        S::client::errorURL.set("https://errors.corvessa.invalid/stored");
        options_->tabClientInpErrorURL->setText(row.text);
        // The text is read back from the box, as the box may change what was set. The messages
        // quote what the box held and not necessarily the row's text.
        const std::string typed = options_->tabClientInpErrorURL->getText();
        log.clear();
        // A new recorder for each row, so the single expected line belongs to this apply.
        testsupport::ChatRecorder chat;
        EXPECT_EQ(options_->applyOptions(), row.stored);
        ASSERT_EQ(chat.lines().size(), 1u);
        if (row.stored) {
            EXPECT_EQ(chat.lines()[0].text, "Configuration successfully saved!");
            EXPECT_EQ(S::client::errorURL.get(), row.text);
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        EXPECT_EQ(S::client::errorURL.get(), "https://errors.corvessa.invalid/stored");
        // After a refusal the setting and the box both hold the stored address again, and the
        // other options are still applied.
        EXPECT_EQ(options_->tabClientInpErrorURL->getText(), "https://errors.corvessa.invalid/stored");
        EXPECT_EQ(chat.lines()[0].text, "Error URL '" + typed + "' is no web address, kept the stored one!");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(typed), std::string::npos) << log.lines()[0].text;
    }
    for (const std::string address : {"http://x", "https://x.y/z?a=1"})
        EXPECT_TRUE(OptionsSteps::isUsableErrorAddress(address)) << address;
    for (const std::string address : {"http://", "ftp://x", "https://x\x7f", "HTTPS://x", " https://x"})
        EXPECT_FALSE(OptionsSteps::isUsableErrorAddress(address)) << address;
}

TEST_F(GuiWindowOptionsClient, TheFolderButtonsOpenOnlyExistingFolders)
{
    built();
    options_->show();
    auto* mods = dynamic_cast<GuiWidgetButton*>(optionsWidget(options_, "tabClientBtnOpenModdingFolder"));
    auto* configuration =
        dynamic_cast<GuiWidgetButton*>(optionsWidget(options_, "tabClientBtnOpenConfigurationFolder"));
    ASSERT_NE(mods, nullptr);
    ASSERT_NE(configuration, nullptr);
    press(mods);
    EXPECT_EQ(guitest::shownDialog(), "Folder does not exist! | Error | options");
    EXPECT_TRUE(opened_.empty());
    Gui::Dialog->hide();

    // A file with the name of the folder must count as missing, so the check has to ask for a
    // folder and not just for any entry. The file is removed afterwards to make room for the real
    // folder.
    testsupport::writeBytes(folder_ / "Mods", "not a folder");
    press(mods);
    EXPECT_EQ(guitest::shownDialog(), "Folder does not exist! | Error | options");
    Gui::Dialog->hide();
    std::filesystem::remove(folder_ / "Mods");

    std::filesystem::create_directories(folder_ / "Mods");
    std::filesystem::create_directories(folder_ / "Configuration");
    press(mods);
    press(configuration);
    EXPECT_EQ(guitest::shownDialog(), "");
    EXPECT_EQ(opened_, (std::vector<std::string>{folder_ / "Mods", folder_ / "Configuration"}));

    // A button of another window does nothing.
    auto* stranger = Gui::Dialog->getButtonA();
    GuiEvent event{sf::Event()};
    GuiWindowOptions::onClientOpenModdingFolder(stranger, event);
    GuiWindowOptions::onClientOpenConfigurationFolder(nullptr, event);
    EXPECT_EQ(opened_.size(), 2u);
}

// The value is cut towards zero and held in the range. The check has to come before the
// conversion, because converting a float outside the range of an integer is undefined in C++. A
// value that is no number fails each comparison and has to be treated apart; it becomes the lower
// end.
TEST(GuiWindowOptionsSteps, SliderIntegersTruncateAndClampEveryFloat)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [value, wanted] : std::vector<std::pair<float, std::int32_t>>{
             {12.7f, 12}, {0.9f, 0}, {-5.0f, 0}, {1e9f, 100}, {nan, 0}, {inf, 100}, {-inf, 0}, {100.0f, 100}})
        EXPECT_EQ(OptionsSteps::sliderInteger(value, 0, 100), wanted) << value;
}

// The whole text must be digits and fit into 32 bits, so 4294967295 is the last that converts.
// "-1" and " 1" are listed because the C conversion functions accept a sign and leading blanks,
// which this function must not.
TEST(GuiWindowOptionsSteps, TheLifetimeTextConvertsOnlyWhenItFits)
{
    struct Row {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    for (const Row& row : {Row{"3600", 3600u}, Row{"4294967295", 4294967295u}, Row{"0", 0u},
                           Row{"99999999999", std::nullopt}, Row{"4294967296", std::nullopt}, Row{"", std::nullopt},
                           Row{"12ab", std::nullopt}, Row{"-1", std::nullopt}, Row{" 1", std::nullopt}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(OptionsSteps::parseLifetime(row.text), row.value);
    }
}

TEST(GuiWindowOptionsSteps, AntialiasingAndResolutionItemsMapBothWays)
{
    for (const auto& [samples, item] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0, "Off"}, {2, "2x"}, {4, "4x"}, {8, "8x"}, {16, "16x"}, {3, "Off"}, {17, "Off"}, {4294967295u, "Off"}}) {
        EXPECT_EQ(OptionsSteps::antialiasingItem(samples), item) << samples;
        // The way back is checked for real items alone. Counts without an item, such as 3 or 17,
        // become "Off" and from there 0, so they cannot return to the number they came from.
        if (item != "Off") {
            EXPECT_EQ(OptionsSteps::antialiasingSamples(item), samples);
        }
    }
    EXPECT_EQ(OptionsSteps::antialiasingSamples("32x"), 0u);
    EXPECT_EQ(OptionsSteps::antialiasingSamples(""), 0u);

    using Size = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(OptionsSteps::splitResolution("1280x1024"), Size(std::make_pair(1280u, 1024u)));
    // A size needs exactly two numbers around one "x". The list's "_current_" is among the refused
    // texts, which is how the apply tells that no size was chosen.
    for (const char* bad : {"_current_", "1280", "1x2x3", "x768", "1024x", "axb"})
        EXPECT_EQ(OptionsSteps::splitResolution(bad), std::nullopt) << bad;

    // 800 x 600 is dropped for its size and 1024 x 768 with 16 bits for its depth. 1280 x 1024
    // comes with 24 and with 32 bits but gives one item.
    EXPECT_EQ(OptionsSteps::fullscreenResolutions(
                  {{1024, 768, 32}, {1280, 1024, 24}, {800, 600, 32}, {1024, 768, 16}, {1280, 1024, 32}}),
              (std::vector<std::string>{"1024x768", "1280x1024"}));
    EXPECT_TRUE(OptionsSteps::fullscreenResolutions({{800, 600, 32}, {1024, 768, 16}}).empty());
}

TEST(GuiWindowOptionsSteps, BookmarkChangesRemoveSetAndAdd)
{
    // The first map is the stored state, the second the pending one. "Base" is missing in the
    // second and is removed, "Home" has another place and is changed, "Mine" is new. "Same" is
    // equal in both and appears in none of the three results, so it is not written again.
    const auto changes = OptionsSteps::bookmarkChanges({{"Home", {100, 200}}, {"Base", {300, 400}}, {"Same", {20, 20}}},
                                                       {{"Home", {150, 250}}, {"Mine", {500, 600}}, {"Same", {20, 20}}});
    EXPECT_EQ(changes.removed, std::vector<std::string>{"Base"});
    EXPECT_EQ(changes.changed.size(), 1u);
    EXPECT_EQ(changes.changed.at("Home"), (Configurator::BookmarkPosition{150, 250}));
    EXPECT_EQ(changes.added.size(), 1u);
    EXPECT_EQ(changes.added.at("Mine"), (Configurator::BookmarkPosition{500, 600}));
}

} // namespace
