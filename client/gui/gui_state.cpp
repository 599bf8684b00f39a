/*
 * Each text, pattern and list below is a function-local static, so callers share one object that
 * lasts until program end.
 */
#include "client/gui/gui_state.h"

#include "client/gui/gui_text_pattern.h"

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

const GuiTextPattern& patternDigits()
{
    static const GuiTextPattern pattern("^(|[0-9]+)$");
    return pattern;
}

// "-1." and "." match, so typing can continue; "1e5" does not.
const GuiTextPattern& patternSignedDecimal()
{
    static const GuiTextPattern pattern(R"(^[\+-]?\d*\.?\d*$)");
    return pattern;
}

} // namespace CVAClient::GuiState
