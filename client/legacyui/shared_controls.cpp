#include "client/legacyui/shared_controls.h"

#include "client/legacyui/hud_input.h"
#include "client/stretch/screen_shared.h"

#include <cstring>

namespace {

constexpr std::int64_t zoomButtonSize = 15;
constexpr std::int64_t textButtonHeight = 16;
// The text button's width beyond 8 pixels per character.
constexpr std::int64_t textButtonPadding = 6 + 15;

std::int32_t clickedIn(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    const std::int64_t mx = GameScreen::mouseX;
    const std::int64_t my = GameScreen::mouseY;
    if (Hud::leftClick == 0 || mx < x || mx >= x + w || my < y || my >= y + h)
        return 0;
    Hud::leftClick = 0;
    return 1;
}

} // namespace

std::int32_t text_button(std::int32_t x, std::int32_t y, const char* text, std::int32_t enabled)
{
    if (enabled == 0 || text == nullptr || text[0] == '\0')
        return 0;
    const auto length = static_cast<std::int64_t>(std::strlen(text));
    return clickedIn(x, y, 8 * length + textButtonPadding, textButtonHeight);
}

std::int32_t zoom_out_button(std::int32_t x, std::int32_t y) { return clickedIn(x, y, zoomButtonSize, zoomButtonSize); }

std::int32_t zoom_in_button(std::int32_t x, std::int32_t y) { return clickedIn(x, y, zoomButtonSize, zoomButtonSize); }
