#pragma once
// The newer interface's frame-rate display switch: while it is on, the game
// screen's frame shows the frame rate. Main thread only.

namespace CVAClient {
inline bool frameRateDisplay = false;
}
