#pragma once
// The chat's one door to the game state and the connection: whether the
// client is connected, the player ship's flags, and the cargo values the
// server's cargo line sets. Main thread only.

namespace CVAClient::ChatWorld {

// The connection is not marked lost and the connection state is above 0.
bool connected();
// The flags of the player's own ship (slot 1).
int playerFlags();
// The wizard bit of the player ship's flags.
inline constexpr int wizardFlag = 0x80;

// The world state's cargo in use and cargo capacity.
void setCargo(int used, int capacity);
int cargoUsedForTesting();
int cargoCapacity();

// For tests and the console tool: the connection state, the lost flag and
// the player ship's flags.
void setForTesting(int connectedState, bool connectionLost, int playerFlags);

} // namespace CVAClient::ChatWorld
