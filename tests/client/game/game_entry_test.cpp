// Entering the game: the field start-up, the chat callbacks, the game entry
// and the weapon readying.

#include "client/asset/loading_screen.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_output.h"
#include "client/chat/level_table.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/world/game_entry.h"
#include "client/world/game_core.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/hud_panels.h"
#include "support/canvas_recorder.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/window/help_macros.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/stretch/vudavir_evod.h"
#include "support/bottom_panel.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "ship_world.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"

#include "client/folders/working_directories.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
namespace settings = CVAClient::Settings;

namespace {

std::string textCommand(const std::string& text) { return wire::hex(wire::segment(109, text)); }

class GameEntry : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        settings::channels::shout.set(false);
        settings::channels::auction.set(true);
        settings::channels::connection.set(true);
        settings::channels::cast.set(true);
        settings::channels::help.set(true);
        settings::client::infoQuick.set(false);
        savedVersion = settings::client::lastVersion.get();
        savedClientVersion = CVAClient::clientVersion;
        CVAClient::clientVersion = nullptr;
        Ship& player = place(1, 7, 15, 300);
        player.level = 10;
        player.rank = 1;
        // The character being played is the launcher window's choice.
        CVAClient::Gui::initialize(host);
        CVAClient::Gui::Launcher->build();
        CVAClient::Gui::Launcher->setStoredCharacters({{"Pilot", "abcd1"}});
        CVAClient::Gui::Launcher->selectCharacter("pilot");
        actionsReady = 0;
        game_entered = 0;
        dialogMode = 3;
        text_log_display_size = 2;
        GameScreen::menuSlideFlag = false;
        GameScreen::menuSlideState = 0;
    }
    void TearDown() override
    {
        settings::channels::shout.set(true);
        settings::client::lastVersion.set(savedVersion);
        settings::client::infoQuick.set(false);
        CVAClient::clientVersion = savedClientVersion;
        CVAClient::Gui::shutdown();
        GameEntryHooks::frame = {};
        actionsReady = 0;
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    std::int32_t savedVersion = 0;
    CVAClient::ClientVersion* savedClientVersion = nullptr;
    struct Host final : CVAClient::GuiHost {
        sf::Vector2u getSize() const override { return {1024, 768}; }
        sf::Vector2i getMousePosition() const override { return {}; }
    } host;
};

TEST_F(GameEntry, EnteringSelectsTheShipAndSendsTheChannels)
{
    LogRecorder log;
    const bottompaneltest::BottomPanel panel(false);
    enter_game();

    ASSERT_FALSE(captainsLog.empty());
    EXPECT_NE(captainsLog.substr(0, captainsLog.find('\n')).find("Connected Pilot."), std::string::npos);
    const std::vector<std::string> expected = {
        "6A 05 00 00 00 07 00",
        "6E 09 00 0F 01 2C 00 00 00 00 00",
        textCommand("/ANON"),
        textCommand("/ANON"),
        textCommand("/CHAN SHOUT OFF"),
        textCommand("/CHAN AUCTION ON"),
        textCommand("/CHAN CONNECT ON"),
        textCommand("/CHAN CAST ON"),
        textCommand("/CHAN HELP ON"),
    };
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(game_entered, 1);
    EXPECT_EQ(actionsReady, 1);
    EXPECT_EQ(dialogMode, 0);
    EXPECT_EQ(text_log_display_size, 1);
    EXPECT_EQ(GameScreen::menuSlideState, 1);
    EXPECT_TRUE(panel.panel()->visible);
    EXPECT_TRUE(isHudPanelVisible());
    EXPECT_NE(find_player_action("Ramscoop"), nullptr);
    const std::string raw = log.raw();
    std::size_t broadcasts = 0;
    for (std::size_t at = raw.find("doIngameEntered"); at != std::string::npos;
         at = raw.find("doIngameEntered", at + 1))
        ++broadcasts;
    EXPECT_EQ(broadcasts, 1u);
}

// The server's welcome takes the player into the world: from then on the
// mode buttons at the top of the screen show; connected but not yet welcomed
// they do not.
TEST_F(GameEntry, TheWelcomeBringsTheModeButtons)
{
    CVClient::GuiWidgetTooltipTarget target;
    CVClient::GuiWidgetTooltipTarget* savedTarget = CVClient::tooltipTarget;
    CVClient::tooltipTarget = &target;
    const bottompaneltest::BottomPanel panel(false);
    out_of_world = 1;
    connection_state = 1;
    testsupport::CanvasRecorder recorder;
    draw_pvp_button(512);
    EXPECT_TRUE(recorder.calls.empty());

    dispatch(2, "!LOADDONE!");
    EXPECT_EQ(out_of_world, 0);
    draw_pvp_button(512);
    const std::vector<CanvasCall> texts = recorder.of("textCentered");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "PvP Off");
    CVClient::tooltipTarget = savedTarget;
    connection_state = 0;
    out_of_world = 1;
}

// The aggro list waits for the welcome, not for the logon: the welcome
// segment brings it.
TEST_F(GameEntry, TheWelcomeBringsTheAggroList)
{
    CVClient::GuiWindowAggro window;
    window.visible = true;
    window.rows[0].name = "Vega";
    window.rows[0].barVisible = true;
    connection_state = 9;
    testsupport::CanvasRecorder recorder;
    window.draw(0.0f, 0, 0);
    EXPECT_TRUE(recorder.calls.empty());

    dispatch(2, "!LOADDONE!");
    window.draw(0.0f, 0, 0);
    EXPECT_FALSE(recorder.calls.empty());
    connection_state = 0;
}

// The equipment as the server sends it: the cargo segment fits modules in the
// system slots and their details say what they carry; at the entry the
// shields and the cloak come back on for what is fitted, one notice each.
TEST_F(GameEntry, FittedShieldAndCloakModulesAreSwitchedBackOnAtTheEntry)
{
    const auto detail = [](std::int32_t id, std::int32_t attribute, std::int32_t amount) {
        std::string name = "Module";
        name.resize(40, '\0');
        std::string values = wire::u16(attribute) + wire::u16(amount);
        for (int i = 2; i < 11; ++i)
            values += wire::u16(0);
        dispatch(27, wire::u32(id) + wire::u8(20) + name + wire::u8(1) + wire::u8(1) + wire::u8(0) + values
                         + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0));
    };
    detail(500, 1, 30); // shields
    detail(501, 2, 1);  // cloak
    detail(502, 1, 0);  // shields of no amount
    detail(503, 5, 9);  // something else
    struct Row {
        const char* name;
        std::vector<std::int32_t> systems;
        bool shields, cloak;
    };
    const Row rows[] = {
        {"none fitted", {}, false, false},
        {"shields", {500}, true, false},
        {"cloak in the last slot", {0, 0, 0, 0, 0, 0, 0, 501}, false, true},
        {"both", {503, 501, 500}, true, true},
        {"two shields, one notice", {500, 500}, true, false},
        {"no amount, other attribute", {502, 503}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shields_active = cloak_active = 0;
        game_entered = 0;
        std::string cargo;
        for (int i = 0; i < 4; ++i)
            cargo += wire::u32(0);
        for (std::size_t k = 0; k < 8; ++k)
            cargo += wire::u32(k < row.systems.size() ? row.systems[k] : 0);
        for (int i = 0; i < 18; ++i)
            cargo += wire::u32(0) + wire::u16(0);
        dispatch(17, cargo);
        sent();
        dispatch(2, "!LOADDONE!");
        ASSERT_EQ(game_entered, 1);
        const std::vector<std::string> packets = sent();
        const auto count = [&packets](const char* text) {
            return std::count(packets.begin(), packets.end(), textCommand(text));
        };
        EXPECT_EQ(count("#MPTS"), row.shields ? 1 : 0);
        EXPECT_EQ(count("#MPTC"), row.cloak ? 1 : 0);
        EXPECT_EQ(shields_active, row.shields ? 1 : 0);
        EXPECT_EQ(cloak_active, row.cloak ? 1 : 0);
    }
    system_slots.fill(nullptr);
    shield_point_requests = cloak_point_requests = 0;
    shields_active = cloak_active = 0;
}

// A first logon: the fitted modules' details are not known at the entry, so
// the entry counts nothing; the details come after it, and the first that
// shows shields or a cloak switches that kind on, once per entry. Details
// that never come leave both off; details of a module no longer fitted
// count nothing.
TEST_F(GameEntry, ModulesWhoseDetailsComeAfterTheEntryAreSwitchedOnOnce)
{
    const auto detail = [](std::int32_t id, std::int32_t attribute, std::int32_t amount) {
        std::string name = "Module";
        name.resize(40, '\0');
        std::string values = wire::u16(attribute) + wire::u16(amount);
        for (int i = 2; i < 11; ++i)
            values += wire::u16(0);
        dispatch(27, wire::u32(id) + wire::u8(20) + name + wire::u8(1) + wire::u8(1) + wire::u8(0) + values
                         + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0));
    };
    const auto fit = [](std::vector<std::int32_t> systems) {
        std::string cargo;
        for (int i = 0; i < 4; ++i)
            cargo += wire::u32(0);
        for (std::size_t k = 0; k < 8; ++k)
            cargo += wire::u32(k < systems.size() ? systems[k] : 0);
        for (int i = 0; i < 18; ++i)
            cargo += wire::u32(0) + wire::u16(0);
        dispatch(17, cargo);
    };
    const auto count = [](const std::vector<std::string>& packets, const char* text) {
        return std::count(packets.begin(), packets.end(), textCommand(text));
    };

    // Two shield modules and a cloak fitted, none of them known yet.
    shields_active = cloak_active = 0;
    fit({600, 601, 602});
    dispatch(2, "!LOADDONE!");
    std::vector<std::string> packets = sent();
    EXPECT_EQ(count(packets, "#MPTS"), 0);
    EXPECT_EQ(count(packets, "#MPTC"), 0);

    detail(600, 1, 30);
    packets = sent();
    EXPECT_EQ(count(packets, "#MPTS"), 1);
    EXPECT_EQ(count(packets, "#MPTC"), 0);
    EXPECT_EQ(shields_active, 1);
    // The second shield module asks for nothing more; the cloak comes on.
    detail(601, 1, 20);
    detail(602, 2, 1);
    packets = sent();
    EXPECT_EQ(count(packets, "#MPTS"), 0);
    EXPECT_EQ(count(packets, "#MPTC"), 1);
    EXPECT_EQ(cloak_active, 1);
    // The same details once more are no first arrival.
    detail(602, 2, 1);
    EXPECT_EQ(count(sent(), "#MPTC"), 0);

    // A new entry: known modules count at the entry itself, once.
    dispatch(2, "!LOADDONE!");
    packets = sent();
    EXPECT_EQ(count(packets, "#MPTS"), 1);
    EXPECT_EQ(count(packets, "#MPTC"), 1);

    // A module taken out before its details come counts nothing.
    shields_active = 0;
    fit({});
    dispatch(2, "!LOADDONE!");
    fit({603});
    fit({});
    detail(603, 1, 30);
    // Details that never come for a fitted module: nothing either.
    fit({604});
    packets = sent();
    EXPECT_EQ(count(packets, "#MPTS"), 0);
    EXPECT_EQ(count(packets, "#MPTC"), 0);
    EXPECT_EQ(shields_active, 0);
    system_slots.fill(nullptr);
    shield_point_requests = cloak_point_requests = 0;
    shields_active = cloak_active = 0;
}

TEST_F(GameEntry, ANewVersionAndTheQuickReferenceAreNoticed)
{
    settings::client::lastVersion.set(3);
    // The installed version as the start-up's environment step records it.
    CVAClient::ClientVersion installed;
    installed.update = 4;
    CVAClient::clientVersion = &installed;
    // The About window's buttons as the interface's loader installs them.
    CVAClient::GuiCallbacks::installAbout(CVAClient::Gui::About);
    CVAClient::GuiWindowLauncher& launcher = *CVAClient::Gui::Launcher;
    launcher.hide();
    launcher.getTabs()->selectByName("tabLogin");
    CVAClient::GuiWindowInfoQuick& quick = *CVAClient::Gui::InfoQuick;
    quick.hide();
    settings::client::infoQuick.set(true);

    enter_game();

    EXPECT_EQ(settings::client::lastVersion.get(), 4);
    // The new version's change log opens by itself.
    EXPECT_TRUE(launcher.isVisible());
    ASSERT_NE(launcher.getTabs()->getSelectedTab(), nullptr);
    EXPECT_EQ(launcher.getTabs()->getSelectedTab()->getName(), "tabClientChanges");
    EXPECT_FALSE(settings::client::infoQuick.get());
    EXPECT_TRUE(quick.isOwnVisible());

    // The same version again leaves the launcher where the player put it.
    launcher.hide();
    launcher.getTabs()->selectByName("tabLogin");
    enter_game();
    EXPECT_FALSE(launcher.isVisible());
    EXPECT_EQ(launcher.getTabs()->getSelectedTab()->getName(), "tabLogin");
}

// An installation whose version file cannot be read runs as update -1 (as
// the start-up records it): that number differs from the stored one, so the
// change log opens once at the server's load-done, and not again after.
TEST_F(GameEntry, AnUnreadableVersionShowsTheChangelogOnce)
{
    settings::client::lastVersion.set(13);
    CVAClient::ClientVersion installed;
    installed.update = -1;
    CVAClient::clientVersion = &installed;
    CVAClient::GuiCallbacks::installAbout(CVAClient::Gui::About);
    CVAClient::GuiWindowLauncher& launcher = *CVAClient::Gui::Launcher;
    launcher.hide();
    launcher.getTabs()->selectByName("tabLogin");

    dispatch(2, "!LOADDONE!");
    ASSERT_EQ(game_entered, 1);
    EXPECT_EQ(settings::client::lastVersion.get(), -1);
    EXPECT_TRUE(launcher.isVisible());
    ASSERT_NE(launcher.getTabs()->getSelectedTab(), nullptr);
    EXPECT_EQ(launcher.getTabs()->getSelectedTab()->getName(), "tabClientChanges");

    launcher.hide();
    launcher.getTabs()->selectByName("tabLogin");
    dispatch(2, "!LOADDONE!");
    EXPECT_EQ(settings::client::lastVersion.get(), -1);
    EXPECT_FALSE(launcher.isVisible());
    EXPECT_EQ(launcher.getTabs()->getSelectedTab()->getName(), "tabLogin");
}

TEST_F(GameEntry, WeaponsMoveFromTheCargoOnlyWhenNoneIsFitted)
{
    ItemStructure* weapon = find_item(500);
    weapon->type = 1;
    cargo_slots[3] = weapon;
    cargo_slots[7] = weapon;
    cargo_slots[9] = weapon;
    ready_weapons();
    EXPECT_EQ(sent(), (std::vector<std::string>{"73 0C 02 00 03 00 63 03 00 00 00 63 00 01",
                                                "73 0C 02 00 07 00 63 03 00 01 00 63 00 01"}));

    weapon_slots[2] = weapon;
    ready_weapons();
    EXPECT_TRUE(sent().empty());
    weapon_slots[2] = nullptr;
    cargo_slots.fill(nullptr);
}

TEST_F(GameEntry, FieldStartUpShowsItsProgressThenEmptiesTheLog)
{
    std::vector<std::string> frames;
    GameEntryHooks::frame = [&frames](float factor) {
        EXPECT_EQ(factor, 0.03125f);
        std::string dots;
        for (std::size_t column = 12; column < 16; ++column) {
            const unsigned char c = text_log.chars(textLogLines - 1)[column];
            dots += c == 0 ? '_' : static_cast<char>(c);
        }
        frames.push_back(dots);
    };
    ships[playerSlot].tint = sf::Color::Red;
    SQ[179] = 0;
    init_fields();

    EXPECT_EQ(SQ[179], 32041);
    EXPECT_EQ(SQRT[22472], 149);
    EXPECT_EQ(ships[playerSlot].gid, 0);
    EXPECT_EQ(ships[playerSlot].heading, 1);
    EXPECT_EQ(ships[playerSlot].tint, sf::Color::White);
    EXPECT_EQ(request_cycle, 100);
    EXPECT_EQ(frames, (std::vector<std::string>{".___", "..__", "..._", "...."}));
    EXPECT_TRUE(gametest::logLines().empty());
    EXPECT_EQ(CVAClient::chatInputLine().historyIndex, 7);

    // The print callback shows a chat line as it is; the send callback sends it.
    CVAClient::chatPrint("%d%s", sf::Color::Green);
    EXPECT_EQ(gametest::logLine(), "%d%s");
    CVAClient::chatSend("/who");
    EXPECT_EQ(sent(), (std::vector<std::string>{textCommand("/who")}));
    request_cycle = 1;
}

TEST_F(GameEntry, TypedChatLinesReachTheServerAndTheLog)
{
    init_fields();
    sent();
    CVAClient::resetLevelTableForTesting();
    const auto type = [](const std::string& line) {
        for (char c : line)
            handle_input_char(static_cast<unsigned char>(c));
        handle_input_char(13);
    };
    type("/pos");
    EXPECT_EQ(sent(), (std::vector<std::string>{textCommand("/POSITION")}));
    type("/level 95");
    EXPECT_EQ(gametest::logLine(1), "Level 95 not found!");
    EXPECT_EQ(gametest::logColor(1, 0), sf::Color::Red);
    EXPECT_EQ(gametest::logLine(), "---");
    chat_typing = 0;
    CVAClient::chatInputLine() = CVAClient::ChatInputLine();
    CVAClient::ChatFactory::destroy(0, 0);
    request_cycle = 1;
}

// The player's level comes from the player's own ship detail: other ships'
// details are banded against it and /level searches for it and colours its
// lines by it.
TEST_F(GameEntry, ThePlayersDetailSetsTheLevelThatDetailsAndLevelSearchFollow)
{
    init_fields();
    sent();
    testsupport::TempFolder folder("corvessa_player_level");
    ::mkdir((folder / "Data").c_str(), 0755);
    // Columns: quadrant x and y, PvP, lowest and highest level, sector, name.
    testsupport::writeBytes(folder / "Data/LevelData.tsv", "6\t6\tfalse\t11\t13\tCythris\tAnvil Reach\n");
    setWorkingDirectories(folder.path(), folder.path());
    CVAClient::loadLevelData();
    const auto detail = [](int id, int level) {
        std::string name = "raider";
        name.resize(32, '\0');
        return wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(1) + name + wire::u16(level)
               + wire::u16(0) + wire::u16(0) + wire::u8(0);
    };

    // The server names the player's ship, then describes it.
    dispatch(13, wire::u16(7));
    dispatch(18, detail(7, 12));
    dispatch(18, detail(600, 13));

    // One level apart is within the band of a level-12 player (a level-0
    // player would see the highest band).
    ASSERT_NE(find_ship_detail(600), nullptr);
    EXPECT_EQ(find_ship_detail(600)->con, 0);
    const auto type = [](const std::string& line) {
        for (char c : line)
            handle_input_char(static_cast<unsigned char>(c));
        handle_input_char(13);
    };
    type("/level");
    EXPECT_EQ(gametest::logLine(3), "Searching for level 12...");
    EXPECT_EQ(gametest::logLine(1), "11-13: [Cythris] Anvil Reach [6,6] (1664x1664)");
    EXPECT_EQ(gametest::logColor(1, 0), sf::Color::White);
    EXPECT_EQ(CVAClient::expandHelpMacros("{characterLevel}", CVAClient::HelpMacroNode{}), "12");

    // A later detail of the player moves the level again.
    dispatch(18, detail(7, 30));
    type("/level");
    EXPECT_EQ(gametest::logLine(3), "Searching for level 30...");

    chat_typing = 0;
    CVAClient::chatInputLine() = CVAClient::ChatInputLine();
    CVAClient::ChatFactory::destroy(0, 0);
    CVAClient::resetLevelTableForTesting();
    request_cycle = 1;
}

} // namespace

// --- The world on screen ----------------------------------------------------------------------

// The events of an entry, as the server sends them, and whether the world or
// the title screen shows after them: the world only once the game has been
// entered and the own ship's area is loaded, whatever the order.
class AreaEntry : public gametest::ShipWorldFixture {
protected:
    void SetUp() override
    {
        ShipWorldFixture::SetUp();
        free_world_objects();
        game_entered = 0;
        // A connection attempt starts behind the loading screen.
        loadingScreen = true;
    }
    void TearDown() override
    {
        actionsReady = 0;
        loadingScreen = true;
        free_world_objects();
        ShipWorldFixture::TearDown();
    }

    static void event(char which)
    {
        const auto move = [](int x, int y) {
            dispatch(22, wire::u16(7) + wire::u16(x) + wire::u16(y) + wire::u16(0) + wire::u16(x) + wire::u16(y)
                             + wire::u8(0) + wire::u8(0));
        };
        switch (which) {
        case 'S': // the own ship and its position
            dispatch(13, wire::u16(7));
            move(300, 300);
            break;
        case 'E': // the game entry
            dispatch(2, "!LOADDONE!");
            break;
        case 'J': // the own ship in another quadrant
            move(600, 300);
            break;
        default:
            FAIL() << which;
        }
    }
};

TEST_F(AreaEntry, TheWorldShowsOnceTheGameIsEnteredAndTheAreaLoaded)
{
    struct Row {
        const char* events;
        bool world;
    };
    const Row rows[] = {
        {"", false},    {"S", false},    {"SE", true},  {"E", false},
        {"ES", true},   {"SEE", true},   {"SEJ", true}, {"EE", false},
    };
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        for (const char* at = row.events; *at != '\0'; ++at)
            event(*at);
        EXPECT_EQ(game_in_progress, row.world ? 1 : 0) << row.events;
        EXPECT_EQ(splash_screen, row.world ? 0 : 1) << row.events;
        EXPECT_EQ(loadingScreen, !row.world) << row.events;
    }
}
