#pragma once
// GUI-wide values that exist from program start, built on first use so that
// they do not depend on the order of static initialisation.

#include <SFML/Graphics/Color.hpp>

#include <map>
#include <string>

namespace CVAClient {

class GuiTextPattern;
class GuiWindow;

namespace GuiState {

// Shown in place of a text cut to fit: "...".
const std::string& ellipsis();
// The GUI test runner clears its window with (32, 32, 32, 255).
sf::Color testRunnerClearColor();
// The GUI test windows' list, by window name.
std::map<std::string, GuiWindow*>& testWindows();
// "^(|[0-9]+)$": empty or digits only.
const GuiTextPattern& patternDigits();
// "^[\+-]?\d*\.?\d*$": a signed decimal number, also while incomplete.
const GuiTextPattern& patternSignedDecimal();

} // namespace GuiState
} // namespace CVAClient
