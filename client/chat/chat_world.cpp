#include "client/chat/chat_world.h"

#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"

namespace CVAClient::ChatWorld {

namespace {

// Stand-in: the cargo values will be read from the game state's cargo hold;
// until it holds them they stay 0.
int cargoUsedValue = 0;
int cargoCapacityValue = 0;

} // namespace

bool connected()
{
    return !network_lost() && ::connection_state > 0;
}

int playerFlags()
{
    return ::ships[1].state;
}

void setCargo(int used, int capacity)
{
    cargoUsedValue = used;
    cargoCapacityValue = capacity;
}

int cargoUsed()
{
    return cargoUsedValue;
}

int cargoCapacity()
{
    return cargoCapacityValue;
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
