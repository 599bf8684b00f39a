#pragma once
// The newer interface's frame-rate display switch: while the frame-rate
// window is shown (Ctrl+Shift+F, the quick menu), the game screen's frame
// also shows the frame rate. Main thread only.

namespace CVAClient {
bool frameRateDisplay();
}
