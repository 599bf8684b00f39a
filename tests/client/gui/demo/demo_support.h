#pragma once
// What the interface demo programs share: the "--screenshot file.png"
// argument, the bitmap font made from the glyph widths, and one frame of
// the interface drawn into the demo's window.

#include "client/asset/sprite_sheet.h"
#include "client/gui/gui.h"
#include "client/legacyui/glyph_widths.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace guidemo {

// True when the arguments are none or "--screenshot <file>".
inline bool parseArguments(int argc, char** argv, std::string& screenshot)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
            if (screenshot.empty())
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// The bitmap font of the glyph widths (init_game_variables fills them),
// drawn without smoothing, as the interface's font.
inline void useGlyphFont(SpriteSheet& font)
{
    font.buildPages(testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8), 8);
    for (auto& page : font.pages)
        page->setSmooth(false);
    setBitmapFontSheet(&font);
}

// One frame at 60 frames a second; each event is handed to `seen` first
// (a host that follows the mouse) and then queued for the interface.
inline void runFrame(sf::RenderWindow& window, const std::vector<sf::Event>& events = {},
                     const std::function<void(const sf::Event&)>& seen = {})
{
    using CVAClient::Gui;
    constexpr float seconds = 1.0f / 60.0f;
    Gui::beginFrame();
    Gui::prepare(seconds);
    for (const sf::Event& event : events) {
        if (seen)
            seen(event);
        Gui::events().emplace_back(event);
    }
    Gui::processEvents(seconds);
    Gui::execute(seconds);
    windowTarget = &window;
    window.clear(sf::Color(40, 40, 40));
    Gui::draw(seconds);
    windowTarget = nullptr;
    Gui::tick(seconds);
}

} // namespace guidemo
