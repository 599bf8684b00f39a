#include "client/stretch/render_target.h"

#include "client/asset/sprite_sheet.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// What draws join into one call: the same target, texture, blend mode and
// primitive.
struct RunKey {
    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    sf::BlendMode blend;
    sf::PrimitiveType primitive = sf::Triangles;

    bool operator==(const RunKey& other) const
    {
        return target == other.target && texture == other.texture && blend == other.blend &&
               primitive == other.primitive;
    }
};

// The kept run of joined draws.
struct KeptRun {
    RunKey key;
    std::vector<sf::Vertex> vertices;
};

int batchDepth = 0;
KeptRun kept;

void drawKeptRun()
{
    if (kept.vertices.empty())
        return;
    sf::RenderStates states(kept.key.blend);
    states.texture = kept.key.texture;
    kept.key.target->draw(kept.vertices.data(), kept.vertices.size(), kept.key.primitive, states);
    kept.vertices.clear();
    ++drawCalls;
}

bool sameRun(const RunKey& key) { return !kept.vertices.empty() && kept.key == key; }

void startRun(const RunKey& key)
{
    if (sameRun(key))
        return;
    drawKeptRun();
    kept.key = key;
}

void startRun(sf::RenderTarget* target, const sf::RenderStates& states)
{
    startRun(RunKey{target, states.texture, states.blendMode, sf::Triangles});
}

// The states a sprite is drawn with: its texture and transform added.
sf::RenderStates spriteStates(const sf::Sprite& sprite, sf::RenderStates states)
{
    states.transform *= sprite.getTransform();
    states.texture = sprite.getTexture();
    return states;
}

bool keepSprite(sf::RenderTarget* target, const sf::Sprite& sprite, sf::RenderStates states)
{
    if (sprite.getTexture() == nullptr)
        return true;
    startRun(target, spriteStates(sprite, states));
    appendSprite(sprite, states, kept.vertices);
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

// --- Layers ------------------------------------------------------------------------

// Pixels two items' draws could touch: the vertices' extent widened by two
// pixels (rasterised points and lines reach up to a pixel beyond their
// vertices). Anything not finite reaches everywhere.
struct Reach {
    float left = std::numeric_limits<float>::infinity();
    float top = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = -std::numeric_limits<float>::infinity();

    void add(const Reach& other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    bool meets(const Reach& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

constexpr float reachMargin = 2.0f;

Reach reachOf(const sf::Vertex* vertices, std::size_t count)
{
    Reach reach;
    for (std::size_t index = 0; index < count; ++index) {
        const sf::Vector2f point = vertices[index].position;
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            const float far = std::numeric_limits<float>::infinity();
            return Reach{-far, -far, far, far};
        }
        reach.left = std::min(reach.left, point.x);
        reach.top = std::min(reach.top, point.y);
        reach.right = std::max(reach.right, point.x);
        reach.bottom = std::max(reach.bottom, point.y);
    }
    reach.left -= reachMargin;
    reach.top -= reachMargin;
    reach.right += reachMargin;
    reach.bottom += reachMargin;
    return reach;
}

struct LayerDraw {
    std::uint32_t key = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct LayerItem {
    std::uint32_t firstDraw = 0;
    std::uint32_t draws = 0;
    // Drawn after every earlier item it meets: one more than the highest
    // level among them.
    std::uint32_t level = 0;
    Reach reach;
};

struct Layers {
    int depth = 0;
    bool itemOpen = false;
    std::uint32_t openFirstDraw = 0;
    Reach openReach;
    std::uint32_t levels = 0;
    std::vector<RunKey> keys;
    std::vector<sf::Vertex> vertices;
    std::vector<LayerDraw> draws;
    std::vector<LayerItem> items;
    // Reused while drawing.
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> cursors;
    std::vector<std::uint32_t> remaining;
    std::vector<std::uint32_t> reachable;
};

Layers layers;

std::uint32_t keyIndex(const RunKey& key)
{
    for (std::size_t index = 0; index < layers.keys.size(); ++index)
        if (layers.keys[index] == key)
            return static_cast<std::uint32_t>(index);
    layers.keys.push_back(key);
    return static_cast<std::uint32_t>(layers.keys.size() - 1);
}

// The filled part of a shape as the graphics library draws it: a fan from
// the centre of the points' extent over the points and back to the first,
// texture coordinates spread over that extent; appended as the fan's
// triangles, in the fan's order, moved by the transform.
void appendShapeFill(const sf::Shape& shape, const sf::Transform& transform, std::vector<sf::Vertex>& into)
{
    const std::size_t count = shape.getPointCount();
    if (count < 3)
        return;
    float left = shape.getPoint(0).x;
    float top = shape.getPoint(0).y;
    float right = left;
    float bottom = top;
    for (std::size_t index = 1; index < count; ++index) {
        const sf::Vector2f point = shape.getPoint(index);
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    const float width = right - left;
    const float height = bottom - top;
    const sf::IntRect rect = shape.getTextureRect();
    const sf::Color colour = shape.getFillColor();
    const auto vertex = [&](sf::Vector2f position) {
        const float xRatio = width > 0 ? (position.x - left) / width : 0;
        const float yRatio = height > 0 ? (position.y - top) / height : 0;
        const sf::Vector2f texCoords(static_cast<float>(rect.left) + static_cast<float>(rect.width) * xRatio,
                                     static_cast<float>(rect.top) + static_cast<float>(rect.height) * yRatio);
        return sf::Vertex(transform * position, colour, texCoords);
    };
    const sf::Vertex centre = vertex(sf::Vector2f(left + width / 2, top + height / 2));
    sf::Vertex previous = vertex(shape.getPoint(0));
    const sf::Vertex first = previous;
    for (std::size_t index = 1; index <= count; ++index) {
        const sf::Vertex next = index < count ? vertex(shape.getPoint(index)) : first;
        into.push_back(centre);
        into.push_back(previous);
        into.push_back(next);
        previous = next;
    }
}

// An array of points, lines or triangles. The graphics library moves up to
// four vertices on the CPU and more on the GPU; more join only untransformed.
bool appendArray(const sf::VertexArray& array, const sf::Transform& transform, std::vector<sf::Vertex>& into)
{
    const std::size_t count = array.getVertexCount();
    if (count > 4 && !(transform == sf::Transform::Identity))
        return false;
    for (std::size_t index = 0; index < count; ++index) {
        sf::Vertex vertex = array[index];
        vertex.position = transform * vertex.position;
        into.push_back(vertex);
    }
    return true;
}

// Keeps a draw for the open item; false when it cannot be kept.
bool keepLayered(sf::RenderTarget* target, const sf::Drawable& drawable, const sf::RenderStates& states)
{
    if (!drawInLayers || layers.depth == 0 || !layers.itemOpen || states.shader != nullptr)
        return false;
    const std::size_t start = layers.vertices.size();
    RunKey key{target, states.texture, states.blendMode, sf::Triangles};
    if (const auto* sprite = dynamic_cast<const sf::Sprite*>(&drawable)) {
        if (sprite->getTexture() == nullptr)
            return true;
        key.texture = sprite->getTexture();
        appendSprite(*sprite, states, layers.vertices);
    } else if (const auto* shape = dynamic_cast<const sf::Shape*>(&drawable)) {
        if (shape->getOutlineThickness() != 0.0f)
            return false;
        key.texture = shape->getTexture();
        appendShapeFill(*shape, states.transform * shape->getTransform(), layers.vertices);
    } else if (const auto* array = dynamic_cast<const sf::VertexArray*>(&drawable)) {
        key.primitive = array->getPrimitiveType();
        if (key.primitive != sf::Points && key.primitive != sf::Lines && key.primitive != sf::Triangles)
            return false;
        if (!appendArray(*array, states.transform, layers.vertices))
            return false;
    } else {
        return false;
    }
    const std::size_t count = layers.vertices.size() - start;
    if (count == 0)
        return true;
    layers.draws.push_back(LayerDraw{keyIndex(key), static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(count)});
    layers.openReach.add(reachOf(layers.vertices.data() + start, count));
    return true;
}

// Ends the open item's part so far: it is placed after every earlier item
// it meets.
void closeItem()
{
    const auto drawCount = static_cast<std::uint32_t>(layers.draws.size());
    if (!layers.itemOpen || drawCount == layers.openFirstDraw)
        return;
    LayerItem item{layers.openFirstDraw, drawCount - layers.openFirstDraw, 0, layers.openReach};
    for (const LayerItem& earlier : layers.items)
        if (earlier.level >= item.level && earlier.reach.meets(item.reach))
            item.level = earlier.level + 1;
    layers.levels = std::max(layers.levels, item.level + 1);
    layers.items.push_back(item);
    layers.openFirstDraw = drawCount;
    layers.openReach = Reach{};
}

// Draws the items of one level (in their order in `order`): run after run,
// each run taking from every item the draws at its head with the run's key.
// The run chosen next continues the kept run when it can; otherwise it is a
// key all of whose remaining draws are at heads (one run finishes it);
// otherwise the key with the most draws at heads.
void drawLevel(const std::vector<std::uint32_t>& order)
{
    layers.cursors.clear();
    layers.remaining.assign(layers.keys.size(), 0);
    std::uint32_t left = 0;
    for (std::uint32_t itemIndex : order) {
        const LayerItem& item = layers.items[itemIndex];
        layers.cursors.push_back(item.firstDraw);
        for (std::uint32_t draw = item.firstDraw; draw < item.firstDraw + item.draws; ++draw)
            ++layers.remaining[layers.draws[draw].key];
        left += item.draws;
    }
    const auto end = [&](std::size_t position) {
        const LayerItem& item = layers.items[order[position]];
        return item.firstDraw + item.draws;
    };
    while (left > 0) {
        layers.reachable.assign(layers.keys.size(), 0);
        for (std::size_t position = 0; position < order.size(); ++position) {
            std::uint32_t draw = layers.cursors[position];
            if (draw == end(position))
                continue;
            const std::uint32_t key = layers.draws[draw].key;
            while (draw < end(position) && layers.draws[draw].key == key) {
                ++layers.reachable[key];
                ++draw;
            }
        }
        std::uint32_t chosen = UINT32_MAX;
        for (std::size_t key = 0; key < layers.keys.size() && chosen == UINT32_MAX; ++key)
            if (layers.reachable[key] > 0 && sameRun(layers.keys[key]))
                chosen = static_cast<std::uint32_t>(key);
        std::uint32_t most = UINT32_MAX;
        for (std::size_t position = 0; position < order.size() && chosen == UINT32_MAX; ++position) {
            const std::uint32_t draw = layers.cursors[position];
            if (draw == end(position))
                continue;
            const std::uint32_t key = layers.draws[draw].key;
            if (layers.reachable[key] == layers.remaining[key])
                chosen = key;
            else if (most == UINT32_MAX || layers.reachable[key] > layers.reachable[most])
                most = key;
        }
        if (chosen == UINT32_MAX)
            chosen = most;
        startRun(layers.keys[chosen]);
        for (std::size_t position = 0; position < order.size(); ++position) {
            std::uint32_t& draw = layers.cursors[position];
            while (draw < end(position) && layers.draws[draw].key == chosen) {
                const LayerDraw& piece = layers.draws[draw];
                const auto from = layers.vertices.begin() + piece.first;
                kept.vertices.insert(kept.vertices.end(), from, from + piece.count);
                --layers.remaining[chosen];
                --left;
                ++draw;
            }
        }
    }
}

// Draws every kept item, level after level; the open item goes on with its
// next draws as a new one.
void drawLayers()
{
    if (layers.draws.empty())
        return;
    closeItem();
    for (std::uint32_t level = 0; level < layers.levels; ++level) {
        layers.order.clear();
        for (std::size_t index = 0; index < layers.items.size(); ++index)
            if (layers.items[index].level == level)
                layers.order.push_back(static_cast<std::uint32_t>(index));
        drawLevel(layers.order);
    }
    layers.keys.clear();
    layers.vertices.clear();
    layers.draws.clear();
    layers.items.clear();
    layers.levels = 0;
    layers.openFirstDraw = 0;
    layers.openReach = Reach{};
}

void drawForSheet(const sf::Drawable& drawable, const sf::RenderStates& states, int counted)
{
    sf::RenderTarget* target = targetByRule();
    if (target == nullptr)
        return;
    if (drawRecorder != nullptr && drawRecorder->record(target, drawable, states))
        return;
    if (keepLayered(target, drawable, states))
        return;
    drawLayers();
    if (batchDepth > 0 && keep(target, drawable, states))
        return;
    drawKeptRun();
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

void appendSprite(const sf::Sprite& sprite, const sf::RenderStates& given, std::vector<sf::Vertex>& into)
{
    const sf::RenderStates states = spriteStates(sprite, given);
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
        into.push_back(corners[index]);
}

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

LayeredDraws::LayeredDraws() { ++layers.depth; }

LayeredDraws::~LayeredDraws()
{
    drawLayers();
    if (--layers.depth == 0)
        layers.itemOpen = false;
}

void LayeredDraws::beginItem()
{
    closeItem();
    layers.itemOpen = true;
    layers.openFirstDraw = static_cast<std::uint32_t>(layers.draws.size());
    layers.openReach = Reach{};
}

void flushDrawBatch()
{
    drawLayers();
    drawKeptRun();
}

void paintInto(sf::RenderTarget& target, const std::function<void()>& paint)
{
    struct Restore {
        sf::RenderTarget* target;
        bool toWindow;
        ~Restore()
        {
            flushDrawBatch();
            paintTarget = target;
            drawToWindow = toWindow;
        }
    } restore{paintTarget, drawToWindow};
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
