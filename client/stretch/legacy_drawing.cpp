/*
 * Carries out the older screen's drawing calls on the real sprite sheets, primitives, fonts and
 * buttons. A call goes through legacyDrawing(), which picks the installed drawing or, without one,
 * the shared ScreenDrawing; its sheet methods then look the name up in a table of global slots,
 * while the rest pass straight on. The state kept between calls is one pointer, changed by
 * setLegacyDrawing.
 */
#include "client/stretch/legacy_drawing.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/shared_controls.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <string_view>

namespace {

struct SheetSlot {
    std::string_view name;
    // The address of the global rather than its value, so a sheet loaded or replaced after this
    // table was set up is still found.
    SpriteSheet** slot;
};

// The sheets the older screen's drawing names, by asset name.
const SheetSlot sheetSlots[] = {
    {"graphic_text", &graphic_text},         {"graphic_frame_small", &graphic_frame_small},
    {"graphic_asteroid", &graphic_asteroid}, {"graphic_radar", &graphic_radar},
    {"graphic_planet", &graphic_planet},     {"graphic_starbase", &graphic_starbase},
    {"graphic_sun", &graphic_sun},
};

SpriteSheet* sheetNamed(const char* name)
{
    // Compares the text of the names, not the pointers, so name must not be null. An unknown name
    // and a slot still empty both end as null, which the callers take as nothing to draw.
    for (const SheetSlot& entry : sheetSlots) {
        if (entry.name == name)
            return *entry.slot;
    }
    return nullptr;
}

class ScreenDrawing final : public LegacyDrawing {
public:
    void frame(const char* sheet, int frame, int x, int y, const sf::Color& tint) override
    {
        if (SpriteSheet* found = sheetNamed(sheet))
            found->drawTinted(static_cast<float>(x), static_cast<float>(y), frame, tint);
    }
    void frameSized(const char* sheet, int frame, int x, int y, int w, int h, const sf::Color& tint) override
    {
        if (SpriteSheet* found = sheetNamed(sheet))
            found->drawSizedTinted(x, y, w, h, frame, tint);
    }
    void frameRotated(const char* sheet, int frame, int x, int y, float angle, const sf::Color& tint) override
    {
        if (SpriteSheet* found = sheetNamed(sheet)) {
            // The turn is about a centre, so the corner moves by half a frame: a 64-pixel frame at
            // (100, 50) is passed on as (132, 82).
            const int half = found->frameSize / 2;
            found->drawRotated(x + half, y + half, frame, angle, tint, 0, 0);
        }
    }
    void line(int x1, int y1, int x2, int y2, const sf::Color& colour) override { drawLine(x1, y1, x2, y2, colour); }
    void rect(int x, int y, int w, int h, const sf::Color& colour, bool filled) override
    {
        drawRect(x, y, w, h, colour, filled);
    }
    void point(int x, int y, const sf::Color& colour) override { drawPoint(x, y, colour); }
    void text(int x, int y, const sf::Color& colour, const std::string& text) override
    {
        draw_text(x, y, colour, false, text);
    }
    void textCentered(int x, int y, const sf::Color& colour, const std::string& text) override
    {
        draw_text_centered(x, y, colour, false, text);
    }
    void squares(const sf::VertexArray& vertices) override { drawDrawable(vertices); }
    void lines(const sf::VertexArray& vertices) override { drawDrawable(vertices); }
    void shipBlip(std::int32_t slot, int x, int y) override { show_ship_blip(slot, x, y); }
    int textButton(int x, int y, const char* text, int enabled) override { return text_button(x, y, text, enabled); }
    int zoomOutButton(int x, int y) override { return zoom_out_button(x, y); }
    int zoomInButton(int x, int y) override { return zoom_in_button(x, y); }
};

ScreenDrawing screenDrawing;
LegacyDrawing* installed = nullptr;

} // namespace

namespace {

// The sum is made as an int, so it cannot wrap before the clamp: 250 + 20 gives 255 and 10 - 30
// gives 0.
sf::Uint8 shifted(sf::Uint8 channel, int n) { return static_cast<sf::Uint8>(std::clamp(channel + n, 0, 255)); }

} // namespace

sf::Color darkened(const sf::Color& colour, int n)
{
    return {shifted(colour.r, -n), shifted(colour.g, -n), shifted(colour.b, -n), colour.a};
}

sf::Color brightened(const sf::Color& colour, int n)
{
    return {shifted(colour.r, n), shifted(colour.g, n), shifted(colour.b, n), colour.a};
}

// Picked anew at each call; a reference kept across setLegacyDrawing still leads to the old
// drawing.
LegacyDrawing& legacyDrawing() { return installed != nullptr ? *installed : screenDrawing; }

void setLegacyDrawing(LegacyDrawing* drawing) { installed = drawing; }
