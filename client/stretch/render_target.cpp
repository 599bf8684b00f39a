#include "client/stretch/render_target.h"

#include "client/asset/sprite_sheet.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <vector>

sf::RenderTarget* windowTarget = nullptr;
std::unique_ptr<sf::RenderTexture> sceneTexture;
std::unique_ptr<sf::RenderTexture> effectTexture;

namespace {

sf::RenderTarget* targetByRule()
{
    if (paintTarget != nullptr)
        return paintTarget;
    if (windowTarget == nullptr)
        return nullptr;
    if (drawToWindow)
        return windowTarget;
    return sceneTexture.get();
}

// The kept run of joined draws.
struct KeptRun {
    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    sf::BlendMode blend;
    std::vector<sf::Vertex> vertices;
};

int batchDepth = 0;
KeptRun kept;

bool sameRun(sf::RenderTarget* target, const sf::RenderStates& states)
{
    return !kept.vertices.empty() && kept.target == target && kept.texture == states.texture &&
           kept.blend == states.blendMode;
}

void startRun(sf::RenderTarget* target, const sf::RenderStates& states)
{
    if (sameRun(target, states))
        return;
    flushDrawBatch();
    kept.target = target;
    kept.texture = states.texture;
    kept.blend = states.blendMode;
}

// A sprite as the graphics library draws it: four corners moved by the
// combined transform on the CPU (as it does for four vertices), a strip of
// two triangles. Appended as those two triangles in the strip's order.
bool keepSprite(sf::RenderTarget* target, const sf::Sprite& sprite, sf::RenderStates states)
{
    const sf::Texture* texture = sprite.getTexture();
    if (texture == nullptr)
        return true;
    states.transform *= sprite.getTransform();
    states.texture = texture;
    startRun(target, states);

    const sf::IntRect rect = sprite.getTextureRect();
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(states.transform * sf::Vector2f(0.0f, 0.0f), colour, sf::Vector2f(left, top)),
        sf::Vertex(states.transform * sf::Vector2f(0.0f, bounds.height), colour, sf::Vector2f(left, bottom)),
        sf::Vertex(states.transform * sf::Vector2f(bounds.width, 0.0f), colour, sf::Vector2f(right, top)),
        sf::Vertex(states.transform * sf::Vector2f(bounds.width, bounds.height), colour, sf::Vector2f(right, bottom)),
    };
    for (int index : {0, 1, 2, 2, 1, 3})
        kept.vertices.push_back(corners[index]);
    return true;
}

// Keeps the draw when it can join a run; false when it must be drawn alone.
// Only sprites join: a long run of vertex arrays (texts, tiles) was slower
// than its parts on the software renderer.
bool keep(sf::RenderTarget* target, const sf::Drawable& drawable, const sf::RenderStates& states)
{
    if (states.shader != nullptr)
        return false;
    const auto* sprite = dynamic_cast<const sf::Sprite*>(&drawable);
    return sprite != nullptr && keepSprite(target, *sprite, states);
}

void drawForSheet(const sf::Drawable& drawable, const sf::RenderStates& states, int counted)
{
    sf::RenderTarget* target = targetByRule();
    if (target == nullptr)
        return;
    if (drawRecorder != nullptr && drawRecorder->record(target, drawable, states))
        return;
    if (batchDepth > 0 && keep(target, drawable, states))
        return;
    flushDrawBatch();
    target->draw(drawable, states);
    drawCalls += counted;
}

// The sheets draw by this unit's rule from the start of the program.
const bool sheetsInstalled = [] {
    setSheetDrawFunction(&drawForSheet);
    return true;
}();

void releaseDrawRecorder()
{
    if (drawRecorder != nullptr)
        drawRecorder->release();
}

} // namespace

sf::RenderTarget* currentTarget()
{
    releaseDrawRecorder();
    flushDrawBatch();
    return targetByRule();
}

DrawBatch::DrawBatch() { ++batchDepth; }

DrawBatch::~DrawBatch()
{
    if (--batchDepth == 0)
        flushDrawBatch();
}

void flushDrawBatch()
{
    if (kept.vertices.empty())
        return;
    sf::RenderStates states(kept.blend);
    states.texture = kept.texture;
    kept.target->draw(kept.vertices.data(), kept.vertices.size(), sf::Triangles, states);
    kept.vertices.clear();
    ++drawCalls;
}

void paintInto(sf::RenderTarget& target, const std::function<void()>& paint)
{
    struct Restore {
        sf::RenderTarget* target = paintTarget;
        bool toWindow = drawToWindow;
        ~Restore()
        {
            flushDrawBatch();
            paintTarget = target;
            drawToWindow = toWindow;
        }
    } restore;
    // A kept run is drawn before and after: the paint may change a texture it
    // uses, and the caller may use the painted texture at once.
    releaseDrawRecorder();
    flushDrawBatch();
    ++paintCount;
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
    releaseDrawRecorder();
    flushDrawBatch();
    if (windowTarget == nullptr || !sceneTexture)
        return;
    sf::RenderTarget* world = targetByRule();
    if (shadersEnabled && pass && effectTexture) {
        effectTexture->draw(drawable);
        screenSprite.setTexture(effectTexture->getTexture());
        effectTexture->display();
        world->draw(screenSprite, states);
        effectTexture->clear(sf::Color(0, 0, 0, 255));
        ++effectPasses;
        return;
    }
    world->draw(drawable);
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
