#pragma once
// The HUD's seam to the rest of the client: where a line runs as a typed
// chat line. Empty until set; an empty seam takes the default named beside
// it. Tests set their recorders here. Main thread only.

#include <functional>
#include <string>

namespace Hud {
// Runs a line as if typed into the chat input; default chatExecute.
inline std::function<void(const std::string& line)> chatExecute;

// Runs the line through chatExecute (or the default).
void runChatLine(const std::string& line);
} // namespace Hud
