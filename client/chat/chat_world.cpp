#include "client/chat/chat_world.h"

#include "client/starnet_ships.h"

namespace CVAClient::ChatWorld {

namespace {

// Stand-ins for the welcome's connection state, the protocol's lost flag
// and the cargo values, until those modules hold them.
int connectedState = 0;
bool connectionLost = false;
int cargoUsedValue = 0;
int cargoCapacityValue = 0;

} // namespace

bool connected()
{
    return !connectionLost && connectedState > 0;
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
    connectedState = connectedStateValue;
    connectionLost = connectionLostValue;
    ::ships[1].state = playerFlagsValue;
}

} // namespace CVAClient::ChatWorld
