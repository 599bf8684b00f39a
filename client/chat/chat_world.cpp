#include "client/chat/chat_world.h"

#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"

namespace CVAClient::ChatWorld {

bool connected()
{
    return !network_lost() && ::connection_state > 0;
}

int playerFlags()
{
    return ::ships[1].state;
}

// The game state's cargo hold: what the status window and the cargo bar
// show.
void setCargo(int used, int capacity)
{
    ::cargo_used = used;
    ::cargo_capacity = capacity;
}

int cargoUsedForTesting()
{
    return ::cargo_used;
}

int cargoCapacity()
{
    return ::cargo_capacity;
}

void setForTesting(int connectedStateValue, bool connectionLostValue, int playerFlagsValue)
{
    ::connection_state = connectedStateValue;
    if (connectionLostValue)
        set_network_lost();
    else if (network_lost())
        finish_threads(); // the network's reset lowers the flag
    ::ships[1].state = playerFlagsValue;
}

} // namespace CVAClient::ChatWorld
