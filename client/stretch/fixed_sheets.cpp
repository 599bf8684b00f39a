/*
 * Draws single frames of the starbase, exhaust and splash sheets onto the current target. Most
 * draws check the sheet, select the frame, set up the sheet's own sprite and pass it to
 * drawToCurrentTarget; the tinted starbase leaves that to drawRotated. The sprite outlives the
 * call, so what is set on it stays for later draws unless put back.
 */
#include "client/stretch/fixed_sheets.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/game_core.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <algorithm>

namespace {

// Divides as integers to stay on a whole pixel: 65 gives 32, not 32.5.
float half(int size) { return static_cast<float>(size / 2); }

bool usable(const SpriteSheet* sheet) { return sheet != nullptr && !sheet->pages.empty(); }

} // namespace

void drawStarbase(int x, int y, int frame)
{
    SpriteSheet* sheet = graphic_starbase;
    if (!usable(sheet))
        return;
    sheet->selectFrame(frame);
    sheet->sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sheet->sprite.setOrigin(half(sheet->width), half(sheet->width));
    sheet->sprite.setRotation(starbaseAngle);
    drawToCurrentTarget(sheet->sprite);
    sheet->sprite.setOrigin(0.0f, 0.0f);
}

void drawStarbaseTinted(int x, int y, int frame, const sf::Color& colour, int ox, int oy)
{
    if (graphic_starbase != nullptr)
        graphic_starbase->drawRotated(x, y, frame, starbaseAngle, colour, ox, oy);
}

void drawExhaust(int x, int y, int frame, float angle, int ox, int oy, int alpha)
{
    SpriteSheet* sheet = graphic_exhaust;
    if (!usable(sheet))
        return;
    sheet->selectFrame(frame);
    const sf::Color saved = sheet->sprite.getColor();
    sf::Color colour = sheet->color;
    // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
    colour.a = static_cast<sf::Uint8>(std::clamp(alpha, 0, 255));
    sheet->sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    sheet->sprite.setOrigin(half(sheet->width) + static_cast<float>(ox), half(sheet->width) + static_cast<float>(oy));
    sheet->sprite.setRotation(angle);
    if (shader_trans) {
        // SFML scales the channels to 0 .. 1, so alpha 128 arrives as about 0.5; the sprite's own
        // colour is not touched on this path.
        shader_trans->setUniform("col0", sf::Glsl::Vec4(colour));
        sf::RenderStates states;
        states.shader = shader_trans;
        drawToCurrentTarget(sheet->sprite, states);
    } else {
        sheet->sprite.setColor(colour);
        drawToCurrentTarget(sheet->sprite);
        sheet->sprite.setPosition(0.0f, 0.0f);
    }
    sheet->sprite.setColor(saved);
    sheet->sprite.setOrigin(0.0f, 0.0f);
    sheet->sprite.setRotation(0.0f);
}

void drawSplashCentered(int frame)
{
    SpriteSheet* sheet = graphic_splash;
    if (!usable(sheet) || windowTarget == nullptr)
        return;
    sheet->selectFrame(frame);
    const sf::Vector2u size = windowTarget->getSize();
    // The window size is unsigned; taken as int, a sheet 1000 wide in a window 800 wide starts at
    // 400 - 500 = -100 instead of wrapping.
    sheet->sprite.setPosition(static_cast<float>(static_cast<int>(size.x) / 2 - sheet->width / 2),
                              static_cast<float>(static_cast<int>(size.y) / 2 - sheet->height / 2));
    drawToCurrentTarget(sheet->sprite);
}
