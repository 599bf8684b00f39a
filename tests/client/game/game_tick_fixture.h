#pragma once
// The game tick's tests: the game state at its start values, an injected
// clock, and recorders in place of the frame and the outgoing messages.

#include "client/chat/chat_input_line.h"
#include "client/chat/screenshot_request.h"
#include "client/folders/pending_actions.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/stretch/screen_shared.h"
#include "client/world/starnet.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/game_core.h"
#include "client/net/msgsin_ships.h"
#include "client/stretch/world_draws.h"
#include "client/world/world.h"
#include "game_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

struct Misc {
    std::int32_t kind, a, b, c;
    bool operator==(const Misc&) const = default;
};

class GameTick : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        gameTick().reset();
        setTickClockForTesting([this] { return nowMs; });
        GameTickHooks::frame = [this](float) { ++frames; };
        GameTickHooks::clientMisc = [this](std::int32_t k, std::int32_t a, std::int32_t b, std::int32_t c) {
            misc.push_back({k, a, b, c});
        };
        GameTickHooks::input = [this](const char* text) { inputs.emplace_back(text); };
        GameTickHooks::logonAgain = [this] { ++logons; };
        GameTickHooks::screenshot = {};
        GameTickHooks::rateSpeed = [] {};
        GameScreen::systemSpeed = 4;
        clientState = 0;
        screenshotPending = false;
        reset_tileset_table();
        resetWorld();
    }

    void TearDown() override
    {
        setTickClockForTesting({});
        GameTickHooks::frame = {};
        GameTickHooks::clientMisc = {};
        GameTickHooks::input = {};
        GameTickHooks::logonAgain = {};
        GameTickHooks::screenshot = {};
        GameTickHooks::rateSpeed = {};
        reset_tileset_table();
        resetWorld();
        GameFixture::TearDown();
    }

    // An older interface with an empty root, in which a test registers the
    // widgets the game screen looks for by name.
    static void makeRegistry()
    {
        delete widgetRegistry;
        widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    }

    // The world, HUD and frame values the tick and the frame touch, at their
    // start values, with no widget registered and no recorder installed.
    static void resetWorld()
    {
        reset_msgsin_state_for_testing();
        free_records(sparks);
        fields = nullptr;
        reset_game_values_for_testing();
        reset_world_values_for_testing();
        CVAClient::chatInputLine().inputState = 0;
        GameScreen::mouseX = GameScreen::mouseY = 0;
        dialogMode = 0;
        splash_screen = 0;
        loadingStatusText.clear();
        Hud::mouseTaken = Hud::rightHeld = Hud::gameCursor = 0;
        Hud::steerTurn = Hud::steerSpeed = 0;
        Hud::radarSwitch = Hud::radarZoom = 0;
        Hud::trace = {};
        WorldTrace::call = {};
        FrameTrace::call = {};
        GameTickHooks::text = {};
        connectionLostReason.clear();
        exitPending = false;
        GameTickHooks::hasFocus = [] { return false; };
        delete widgetRegistry;
        widgetRegistry = nullptr;
        GameScreen::menuSlideState = 0;
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 240;
        playerTileX = playerTileY = 0;
    }

    std::uint64_t nowMs = 0;
    int frames = 0;
    int logons = 0;
    std::vector<Misc> misc;
    std::vector<std::string> inputs;
};

} // namespace gametest
