#pragma once
// The HUD's seams to the rest of the client, each in one place: where a
// line runs as a typed chat line and the newer interface's loader that the HUD build runs first. Each is empty until set;
// an empty seam takes the default named beside it. Tests set their
// recorders here. Main thread only.

#include <functional>
#include <string>

namespace Hud {
// Runs a line as if typed into the chat input; default chatExecute.
inline std::function<void(const std::string& line)> chatExecute;
// Builds the newer interface's windows; runs first in build_hud. Nothing
// until the newer interface's loader builds its windows.
inline std::function<void()> loadNewerInterface;

// Runs the line through chatExecute (or the default).
void runChatLine(const std::string& line);
} // namespace Hud
