#include "client/stretch/game_tick.h"

#include "client/clientmsgs.h"
#include "client/msgsin.h"
#include "client/network.h"
#include "client/starnet.h"

#include <chrono>

void updateGame(double)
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
}
