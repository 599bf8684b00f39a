#include "client/stretch/game_tick.h"

#include "client/clientmsgs.h"
#include "client/legacyui/palette.h"
#include "client/msgsin.h"
#include "client/network.h"
#include "client/pending_actions.h"
#include "client/starnet.h"
#include "client/starnet_items.h"
#include "client/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/fixed_sheets.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "client/textlog.h"

#include <SFML/Window/Event.hpp>

#include <chrono>
#include <cstdint>

void updateGame(double elapsedSeconds)
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point lastKeepAlive = Clock::now();
    if (connection_state != 0)
        drain_segments();
    const Clock::time_point now = Clock::now();
    if (connection_state >= 4 && now - lastKeepAlive >= std::chrono::seconds(2)) {
        lastKeepAlive = now;
        out_client_misc(28, 0, 0, 0);
        if (connection_state == 4)
            resend_logon();
    }
    network_reset_receive_activity();
    // No launcher chooses a character yet, so there is nobody to log on: the
    // request is taken without a connection.
    connect_pending = 0;
    updateFrame(elapsedSeconds);
    if (clientState == 3)
        clientState = 4;
}

void updateFrame(double)
{
    WindowBackend& backend = windowBackend();
    if (!backend.isOpen())
        return;
    backend.clear(sf::Color::Black);
    drawSplashCentered(1);
    if (!loadingStatusText.empty())
        draw_text_centered(GameScreen::screenWidth / 2, GameScreen::screenHeight - 48, colorWhite, true,
                           loadingStatusText);
    backend.display();
}

void WindowProc(sf::Event& event, double)
{
    if (event.type == sf::Event::Closed) {
        clientState = 5;
        exitPending = true;
    }
}

// The display settings are applied when the window is made; a change waits
// for the next start until the options window can make one.
void select_video_mode() {}

// The tile tables are filled by the world's tile pieces, which do not exist yet.
void clearTileTables() {}
