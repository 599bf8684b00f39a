// The frame of the older game screen: the world layers into the scene
// texture, the overlays on the window, then both interfaces and the
// window's presentation.
#include "client/stretch/game_tick.h"

#include "client/chat/chat_input_line.h"
#include "client/chat/screenshot_request.h"
#include "client/environment.h"
#include "client/folders/pending_actions.h"
#include "client/gui/frame_rate_switch.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_layers.h"
#include "client/legacyui/hud_panels.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/net/network.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_radar.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/fixed_sheets.h"
#include "client/stretch/game_tick_steps.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/player_input.h"
#include "client/stretch/post_processing.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/world_draws.h"
#include "client/world/textlog.h"
#include "client/world/starnet_movement.h"
#include "client/world/world.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/vudavir_evod.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

bool player_exists() { return ships[playerSlot].gid != 0; }

void centred_text(int x, int y, const sf::Color& colour, bool shadow, const std::string& text)
{
    if (GameTickHooks::text)
        GameTickHooks::text(x, y, colour, shadow, text);
    else
        draw_text_centered(x, y, colour, shadow, text);
}

bool window_has_focus()
{
    if (GameTickHooks::hasFocus)
        return GameTickHooks::hasFocus();
    sf::RenderWindow* window = windowTarget != nullptr ? windowBackend().window() : nullptr;
    return window != nullptr && window->hasFocus();
}

// A network error once connected: the popup tells it, and stays on the
// screen for the player's answer (Reconnect, Launcher, Quit, ...), in game
// as during the logon (states 1 to 8); without it the player would wait on
// the title screen for an entry that never comes, or see the window vanish.
// A connection lost in game is kept as the reason the client ends with, until
// the player goes on (a new logon accepted, or the launcher).
void answer_network_error()
{
    if (connection_state < 1 || connection_state > 9 || !network_lost())
        return;
    const bool inGame = connection_state == 9;
    connection_state = 0;
    const std::int32_t code = network_last_error_code();
    const std::string message = network_last_error_message();
    if (inGame)
        connectionLostReason = message + " (error " + std::to_string(code) + ")";
    auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow");
    if (popup == nullptr)
        return;
    popup->setTitle("ERROR 0x" + std::to_string(code));
    CVAClient::Log::write("Exited NetError #" + std::to_string(code) + ": " + message, CVAClient::Log::ChannelClient,
                          CVAClient::Log::LevelError);
    popup->setMessage(message);
    popup->open();
    // A modal window of the newer interface (the main menu, the quit window,
    // a dialog) would stand over the popup and keep its buttons from the
    // player: the connection it served has gone.
    if (auto* modal = dynamic_cast<CVAClient::GuiWindow*>(CVAClient::Current::modal))
        modal->hide();
}

// The world into the scene texture, then through post-processing, or as a
// plain copy, onto the window.
void draw_world(GameTickState& tick, float seconds)
{
    Ship& player = ships[playerSlot];
    drawToWindow = false;
    const bool scene = windowTarget != nullptr && sceneTexture;
    if (scene)
        sceneTexture->clear(sf::Color(0, 0, 0, 255));
    // The world's sprites in runs, ended before the scene texture is shown.
    std::optional<DrawBatch> batch(std::in_place);
    if (player.x != tick.lastPlayerX || player.y != tick.lastPlayerY) {
        tick.lastPlayerX = player.x;
        tick.lastPlayerY = player.y;
    }

    show_bsp();
    show_surrounding_stars();
    move_stars();
    show_stars();

    // Up to the bullets a mouse below the last frame's screen counts as row 0.
    const std::int32_t mouseRow = GameScreen::mouseY;
    if (GameScreen::mouseY > tick.lastScreenHeight)
        GameScreen::mouseY = 0;
    fill_local_map();
    draw_tile_layer(0);
    draw_tile_layer(1);
    draw_tile_layer(3);
    debug_line("UF[1]");
    show_things();
    debug_line("UF[2]");
    if (player.z > 0) {
        show_pile_shadows();
        show_mob_shadows();
    }
    debug_line("UF[3]");
    show_planets();
    show_piles();
    debug_line("UF[4]");
    show_bullets();
    GameScreen::mouseY = mouseRow;
    debug_line("UF[5]");
    debug_line("UF[5] A");
    show_bolts();
    debug_line("UF[5] B");
    show_missiles();
    debug_line("UF[5] C");
    showfx(seconds);
    debug_line("UF[6]");
    show_particles();
    debug_line("UF[7]");

    if (Hud::mouseTaken == 0)
        steer_on_mouse_button();
    draw_tile_layer(2);
    show_mobs();

    if (game_in_progress != 0) {
        if (particleEngine) {
            particleEngine->update(seconds);
            particleEngine->draw(static_cast<float>(GameScreen::playerScreenX),
                                 static_cast<float>(GameScreen::playerScreenY), player.px, player.py);
        }
        flushDrawBatch();
        if (scene)
            sceneTexture->display();
    }
    if (second_countdown > 0 || progress_countdown > 0)
        show_countdown_meters();
    show_player();
    show_tracked_markers();
    batch.reset();
    // The draws just above land after the scene texture was shown. Where a
    // render texture takes its pixels from the context when shown (a driver
    // without frame buffer objects), the player's ship, its countdown rings
    // and the tracked markers would be missing from the picture: they are
    // shown too.
    if (scene)
        sceneTexture->display();

    // The plain copy is drawn onto the window itself, not by the rule (which
    // points at the scene texture until the overlays): like the chain's
    // draws, it is not among the frame's draw calls.
    if (game_in_progress != 0 && !applyPostProcessing(seconds) && scene)
        windowTarget->draw(sf::Sprite(sceneTexture->getTexture()));
}

void draw_splash()
{
    const int width = GameScreen::screenWidth;
    const int height = GameScreen::screenHeight;
    if (splash_screen != 0) {
        drawSplashCentered(0);
        // The green row shows what the shared status text holds: the last
        // status, or the version line that an earlier frame formatted into it.
        centred_text(width / 2, height - 40, colorGreen, false, loadingStatusText);
        centred_text(width / 2, height - 50, colorDarkGreen, false, "Corvessa");
        loadingStatusText = std::string("Version ") + "0.5" + " " + "Beta";
        centred_text(width / 2, height - 30, colorDarkGreen, false, loadingStatusText);
    } else if (game_in_progress == 0 && !player_exists()) {
        drawSplashCentered(0);
    }
}

void draw_navigation()
{
    if (navigation_mode <= 0)
        return;
    const int centre = GameScreen::screenWidth / 2;
    const std::int32_t followed = followed_ship_id != 0 ? find_gid(followed_ship_id) : 0;
    if (followed != 0)
        centred_text(centre, 32, colorPaleYellow, false, "Following " + ships[followed].name);
    else if (navigation_x > 0 && navigation_y > 0)
        centred_text(centre, 32, colorPaleYellow, false,
                     "Navigating to " + std::to_string(navigation_x) + " x " + std::to_string(navigation_y));
    // The server expects this in every drawn frame while auto-travel lasts.
    const Ship& player = ships[playerSlot];
    if ((player.state & 0x80) != 0 && calc_distance(player.x, player.y, navigation_x, navigation_y) > 20) {
        const std::string text = "$goto " + std::to_string(navigation_x) + " " + std::to_string(navigation_y) +
                                 " " + std::to_string(player.z);
        send_input(text.c_str());
    }
}

void draw_dialogs()
{
    if (dialogMode == 1)
        drawMessageDialog();
    else if (dialogMode == 23)
        dialogMode = 0;
    else if (dialogMode == 24)
        drawGalaxyMap();
    if (area_map_overlay > 0)
        drawAreaMap();
    if (Hud::gameCursor == 1)
        show_game_cursor();
}

} // namespace

void draw_tile_layer(std::int32_t layer)
{
    fill_tile_layer(layer);
    if (tileRenderer != nullptr) {
        tileRenderer->draw();
        tileRenderer->clearTileData();
    }
}

sf::VertexArray traffic_graph_vertices()
{
    const GameTickState& tick = gameTick();
    sf::VertexArray lines(sf::Lines);
    const float left = static_cast<float>(GameScreen::screenWidth / 2 - 32);
    for (std::size_t index = 0; index < tick.traffic.size(); ++index) {
        const std::int32_t value = tick.traffic[index];
        if (value < 0 || value > 256)
            continue;
        sf::Color colour;
        if (throttle_count > 0)
            colour = value == 0 ? colorYellowA : value % 2 == 0 ? colorYellowB : colorYellowC;
        else
            colour = value == 0 ? colorGreenA : value % 2 == 0 ? colorGreenB : colorGreenC;
        const float x = left + static_cast<float>(index);
        lines.append(sf::Vertex(sf::Vector2f(x, 17.0f), colour));
        lines.append(sf::Vertex(sf::Vector2f(x, static_cast<float>(18 + value / 32)), colour));
    }
    return lines;
}

void draw_traffic_graph()
{
    Canvas::batch(traffic_graph_vertices());
    const int left = GameScreen::screenWidth / 2 - 32;
    if (GameScreen::mouseX >= left && GameScreen::mouseX < left + 110 && GameScreen::mouseY >= 30 && GameScreen::mouseY < 39) {
        char text[64];
        std::snprintf(text, sizeof text, "Latency: %1.0fms", latency);
        centred_text(GameScreen::screenWidth / 2 - 2, 45, colorWhite, true, text);
        centred_text(GameScreen::screenWidth / 2 - 2, 60, colorWhite, true, "FPS: " + std::to_string(gameTick().fps));
    }
}

void updateFrame(float seconds)
{
    seconds = usable_seconds(seconds);
    GameTickState& tick = gameTick();
    const int width = GameScreen::screenWidth;
    const int height = GameScreen::screenHeight;

    answer_network_error();

    set_current_function("updateFrame");
    update_view_window();
    fade_hull_flashes();
    // A click on a planet or a pile raises the double-click counter by the
    // frames a quick second click may take (fewer on a slower speed class,
    // which draws fewer frames); each frame lowers it back toward 0.
    if (PlayerInput::doubleClickCounter > 0)
        --PlayerInput::doubleClickCounter;
    tick.frameStart = tick_clock_ms();
    Hud::mouseTaken = 0;

    set_current_function("onButton");
    if (window_has_focus())
        onButton();

    const Ship& player = ships[playerSlot];
    if (player_exists() && player.x > 0 && game_in_progress != 0)
        draw_world(tick, seconds);

    drawToWindow = true;
    draw_log_indicator();
    show_chat_bubbles();
    draw_splash();

    textout();
    // The input line shows from its opening until its closing slide ends.
    if (CVAClient::chatInputLine().inputState != 0)
        show_input();

    if (game_in_progress != 0) {
        if (auto* radar = find_widget<CVClient::GuiWindowRadar>("radar")) {
            radar->pulse1 = &tick.sweepA;
            radar->pulse2 = &tick.sweepB;
            radar->zoom = Hud::radarZoom;
        }
        // Only beside a side panel, which this HUD does not build.
        if constexpr (Hud::sideWidth != 0)
            draw_radar(width - Hud::sideWidth - 20, height - 202);
    }
    tick.lastScreenHeight = height;

    if (CVAClient::frameRateDisplay())
        draw_small_text_at(7, GameScreen::playerAreaHeight - 10, std::to_string(tick.fps), colorDarkGreen);

    if (player_exists()) {
        draw_traffic_graph();
        show_text_panel_controls();
        draw_pvp_button(width / 2);
        if (group_flag == 0 || group_member_id[0] == player.gid) {
            draw_instance_reset_button(width / 2 + 80);
            draw_hardcore_button(width / 2 - 80);
        }
    }
    draw_navigation();

    if (connect_pending != 0)
        logon_to_server();
    draw_dialogs();

    updateWindow(seconds);

    if (tick.frameEndA > tick.frameStart && player_exists()) {
        GameScreen::frameTimeSum += tick.frameEndB - tick.frameStart;
        ++GameScreen::frameTimeCount;
    }
    GameScreen::frameTimeCount += static_cast<std::uint64_t>(8 * std::max(GameScreen::systemSpeed, 0));
}

void updateWindow(float seconds)
{
    seconds = usable_seconds(seconds);
    GameTickState& tick = gameTick();
    set_current_function("updateWindow");

    if (widgetRegistry != nullptr) {
        ++tick.frameCounter;
        tick.fpsTime += seconds;
        if (tick.fpsTime >= 1.0f) {
            tick.fps = tick.frameCounter;
            tick.frameCounter = 0;
            tick.fpsTime = 0.0f;
        }
        // The window manager and the cursor are children of the root too, so
        // both draw twice. Panels that show what they showed the frame
        // before are drawn from their pictures.
        {
            // The older interface's sprites in runs; the newer interface
            // below draws on the window itself, after them.
            DrawBatch batch;
            draw_interface_layers(seconds);
        }
        CVAClient::Gui::execute(seconds);
        CVAClient::Gui::draw(seconds);
    }

    // Without a window there is nothing to present or clear.
    WindowBackend& backend = windowBackend();
    const bool window = backend.isOpen();
    if (window)
        backend.display();

    if (screenshotPending) {
        screenshotPending = false;
        const std::string fileName = GameTickHooks::screenshot ? GameTickHooks::screenshot() : takeScreenshot();
        if (!fileName.empty()) {
            const std::string line = "Screenshot has been captured and saved to file '" + fileName + "'!";
            print_text_color(line.c_str(), colorPureGreen);
        } else {
            print_text_color("Failed to capture or save screenshot!", colorPureRed);
        }
    }

    if (window)
        backend.clear(sf::Color(0, 0, 0, 255));
    finishFrameCounters();

    tick.frameEndA = tick_clock_ms();
    tick.frameEndB = tick_clock_ms();
}
