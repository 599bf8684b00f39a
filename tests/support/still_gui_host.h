#pragma once
// A window for the newer interface that stands still: 1024 x 768, the mouse
// at its corner, no button held. Enough to load the interface in a test
// that drives it through its own calls.

#include "client/gui/gui_host.h"

#include <SFML/System/Vector2.hpp>

namespace testsupport {

struct StillGuiHost final : CVAClient::GuiHost {
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
    bool isLeftButtonDown() const override { return false; }
};

} // namespace testsupport
