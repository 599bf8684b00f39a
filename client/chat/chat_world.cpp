#include "client/chat/chat_world.h"

namespace CVAClient::ChatWorld {

namespace {

// Stand-ins for the game-state values (connection state, slot 1's flags,
// cargo) and the protocol's lost flag, until those modules hold them.
int connectedState = 0;
bool connectionLost = false;
int shipFlags = 0;
int cargoUsedValue = 0;
int cargoCapacityValue = 0;

} // namespace

bool connected()
{
    return !connectionLost && connectedState > 0;
}

int playerFlags()
{
    return shipFlags;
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
    shipFlags = playerFlagsValue;
}

} // namespace CVAClient::ChatWorld
