#include "client/stretch/render_target.h"

#include "client/asset/sprite_sheet.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

sf::RenderTarget* windowTarget = nullptr;
std::unique_ptr<sf::RenderTexture> sceneTexture;
std::unique_ptr<sf::RenderTexture> effectTexture;

namespace {

void drawForSheet(const sf::Drawable& drawable, const sf::RenderStates& states, int counted)
{
    if (sf::RenderTarget* target = currentTarget()) {
        target->draw(drawable, states);
        drawCalls += counted;
    }
}

// The sheets draw by this unit's rule from the start of the program.
const bool sheetsInstalled = [] {
    setSheetDrawFunction(&drawForSheet);
    return true;
}();

} // namespace

sf::RenderTarget* currentTarget()
{
    if (paintTarget != nullptr)
        return paintTarget;
    if (windowTarget == nullptr)
        return nullptr;
    if (drawToWindow)
        return windowTarget;
    return sceneTexture.get();
}

void paintInto(sf::RenderTarget& target, const std::function<void()>& paint)
{
    struct Restore {
        sf::RenderTarget* target = paintTarget;
        bool toWindow = drawToWindow;
        ~Restore()
        {
            paintTarget = target;
            drawToWindow = toWindow;
        }
    } restore;
    paintTarget = &target;
    drawToWindow = false;
    paint();
}

void drawToCurrentTarget(const sf::Drawable& drawable, const sf::RenderStates& states)
{
    drawForSheet(drawable, states, 1);
}

void drawToCurrentTarget(const sf::Drawable& drawable) { drawForSheet(drawable, sf::RenderStates::Default, 1); }

void drawThroughEffectTexture(const sf::Drawable& drawable, const sf::RenderStates& states, bool pass)
{
    if (windowTarget == nullptr || !sceneTexture)
        return;
    if (shadersEnabled && pass && effectTexture) {
        effectTexture->draw(drawable);
        screenSprite.setTexture(effectTexture->getTexture());
        effectTexture->display();
        sceneTexture->draw(screenSprite, states);
        effectTexture->clear(sf::Color(0, 0, 0, 255));
        ++effectPasses;
        return;
    }
    sceneTexture->draw(drawable);
    ++drawCalls;
}

void finishFrameCounters()
{
    lastDrawCalls = drawCalls;
    lastEffectPasses = effectPasses;
    lastSystemsDrawn = systemsDrawn;
    lastParticlesDrawn = particlesDrawn;
    drawCalls = 0;
    effectPasses = 0;
    systemsDrawn = 0;
    particlesDrawn = 0;
}
