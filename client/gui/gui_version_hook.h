#pragma once
// The interface's answer to a new client version: the game entry calls it
// once when the version number differs from the one it last saw. Empty
// until the interface installs it.

#include <functional>

namespace CVAClient::GuiHooks {
inline std::function<void()> versionChanged;
}
