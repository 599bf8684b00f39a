#include "client/gui/gui_state.h"

namespace CVAClient::GuiState {

const std::string& ellipsis()
{
    static const std::string text = "...";
    return text;
}

sf::Color testRunnerClearColor() { return sf::Color(32, 32, 32, 255); }

std::map<std::string, GuiWindow*>& testWindows()
{
    static std::map<std::string, GuiWindow*> windows;
    return windows;
}

const std::regex& patternDigits()
{
    static const std::regex pattern("^(|[0-9]+)$");
    return pattern;
}

const std::regex& patternSignedDecimal()
{
    static const std::regex pattern(R"(^[\+-]?\d*\.?\d*$)");
    return pattern;
}

} // namespace CVAClient::GuiState
