#pragma once
// The game-server connection's network threads.

// Stops the network threads and closes the connection; safe when there is
// none.
void finish_threads();
