/*
 * Simulates particle effects and draws them. The engine holds containers by key, a container its
 * systems, and a system a fixed pool of particles plus the emitters that fill it. An update emits,
 * runs the particles' affectors, then moves and ages them; a draw gathers the visible systems'
 * particles into their container's vertex arrays, sends those out once per shader pass and empties
 * them. Particles point back at their emitter, whose live count must match them, so slots are
 * given back through freeParticle. buildParticleEngine has to run before systems can be acquired.
 */
#include "client/stretch/particle_engine.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_movement.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_dependents.h"
#include "platform/random_draw.h"
#include "trellum/random.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <string>

// Null until buildParticleEngine and again after freeParticleEngine, so the free functions below
// test it before use.
std::unique_ptr<CVClient::ParticleEngine> particleEngine;

namespace CVClient {

namespace {

constexpr double degreesToRadians = 0.017453292519943295;
// The follow step glides this many pixels per second.
constexpr float followSpeed = 1500.0f;
// Walked pixels per second of a square emitter.
constexpr float squareWalkSpeed = 16.0f;

void warn(const std::string& text)
{
    CVAClient::Log::write(text, CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
}

// A frame time as the update uses it. A negative time would move particles
// backwards and make them younger, one that is not a number or infinite
// would put them at no position; both count as no time passing. The update
// itself still runs: affectors act and the system's steps go on.
float usableSeconds(float dt) { return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f; }

// The emit calls of one update: rate / (dt * 1000), capped.
std::int32_t emissionCalls(std::int32_t rate, float dt)
{
    // With no time passed, rate / 0 is no number of calls: none.
    if (!(dt > 0.0f))
        return 0;
    // Shorter frames give more calls: at rate 64, a dt of 0.015625 s gives 64 / 15.625 = 4.096, so
    // 4 calls, and half that dt gives 8.
    const double calls = static_cast<double>(rate) / (static_cast<double>(dt) * 1000.0);
    // The fraction is dropped and not carried to the next update: rate 10 at 0.015625 s comes to
    // 0.64, so nothing is emitted at that frame time.
    if (!(calls >= 1.0))
        return 0;
    // Tested before the conversion, since a tiny dt can give a number that no 32-bit integer
    // holds.
    if (calls >= maxEmissionsPerUpdate)
        return maxEmissionsPerUpdate;
    return static_cast<std::int32_t>(calls);
}

// The particle layers go through the effect texture: the setting is on and
// the start-up shader test passed.
bool shadersWanted() { return CVAClient::Settings::video::shaders.get() && shadersEnabled; }

// A screen coordinate as the culling reads it: truncated to an int, so
// -128.5 is still -128. A value no int holds is far outside (converting it
// would be undefined).
bool outsideCover(float value, int cover)
{
    if (!std::isfinite(value) || value <= -2.0e9f || value >= 2.0e9f)
        return true;
    const int whole = static_cast<int>(value);
    // The margin of 128 lies on the left and top; on the right and bottom the limit is cover
    // itself. With cover 800, 800.9 truncates to 800 and is inside, 801 is outside.
    return whole < -128 || whole > cover;
}

// The effect texture, or the world's target by the rule (the scene texture).
sf::RenderTarget* lightTarget(bool intoEffect)
{
    if (windowTarget == nullptr)
        return nullptr;
    // The effect texture may be null here, so callers test the result even when the window target
    // exists.
    return intoEffect ? static_cast<sf::RenderTarget*>(effectTexture.get()) : currentTarget();
}

// Frame 1 of the light sheet centred on (cx, cy), appended as a quad.
void appendLight(sf::VertexArray& quads, const SpriteSheet& sheet, float cx, float cy, sf::Color colour)
{
    // The rectangle is in texture pixels and also sets the quad's size, while the centring goes by
    // frameSize. Corners are appended in order round the quad, as the quad primitive needs.
    const sf::IntRect rect = sheet.locate(1).rect;
    const float left = cx - static_cast<float>(sheet.frameSize / 2);
    const float top = cy - static_cast<float>(sheet.frameSize / 2);
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    const float u = static_cast<float>(rect.left);
    const float v = static_cast<float>(rect.top);
    quads.append(sf::Vertex({left, top}, colour, {u, v}));
    quads.append(sf::Vertex({left + w, top}, colour, {u + w, v}));
    quads.append(sf::Vertex({left + w, top + h}, colour, {u + w, v + h}));
    quads.append(sf::Vertex({left, top + h}, colour, {u, v + h}));
}

// The plasma sprite of shape 5 in the given colour.
void drawPlasma(float px, float py, float rotation, sf::Color colour)
{
    SpriteSheet* sheet = graphic_plasma;
    if (sheet == nullptr)
        return;
    const bool intoEffect = shadersWanted() && shadersEnabled;
    const float angle = rotation * 1.4f;
    // The sink is told before the target and the pages are tested, so it gets the sprite even when
    // nothing can be drawn.
    if (particleDrawSink != nullptr)
        particleDrawSink->sprites.push_back({sheet, px, py, colour, angle, intoEffect});
    sf::RenderTarget* target = lightTarget(intoEffect);
    if (target == nullptr || sheet->pages.empty())
        return;
    sf::Sprite& sprite = sheet->sprite;
    // The sprite belongs to the sheet and is shared. Without putting the colour back, a tint
    // passed in by drawParticle would stay on it, and drawSprites would read it as the sprite's
    // own colour.
    const sf::Color kept = sprite.getColor();
    sheet->selectFrame(1);
    // This point of the frame lands on (px, py) and is the one the sprite turns about; in a
    // 32-pixel frame it is the middle.
    sprite.setOrigin(16.0f, 16.0f);
    sprite.setPosition(px, py);
    sprite.setRotation(angle);
    sprite.setColor(colour);
    target->draw(sprite);
    ++drawCalls;
    // Origin and rotation go back to zero for the next user of the sheet's sprite; the position
    // and the selected frame stay changed.
    sprite.setOrigin(0.0f, 0.0f);
    sprite.setRotation(0.0f);
    sprite.setColor(kept);
}

} // namespace

// Gives a slot back to the pool. A second call on the same slot is harmless to the counts, because
// the emitter pointer is already null by then.
void freeParticle(Particle& particle)
{
    particle.x = particle.y = 0.0f;
    particle.age = particle.lifetime = 0.0f;
    particle.vx = particle.vy = 0.0f;
    particle.speed = particle.value = 0.0f;
    particle.spareA = particle.spareB = 0.0f;
    particle.free = true;
    particle.drawOnce = false;
    // Has to come before the pointer is cleared, and the emitter must still exist; that is why
    // deleteEmitters frees its particles first.
    if (particle.emitter != nullptr)
        --particle.emitter->liveCount;
    particle.emitter = nullptr;
    particle.affectors.clear();
    particle.color = sf::Color(255, 255, 255, 255);
}

// --- Emitters -----------------------------------------------------------------------------

void IEmitter::setPosition(const sf::Vector2f& position) { setPosition(position.x, position.y); }

// The position is relative to the system: particles start from it, and drawing adds the system's
// own position.
void IEmitter::setPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

// Particles get copies of this list when they are emitted, so an affector added later does not
// reach those already in flight.
void IEmitter::addAffector(ParticleAffector affector) { affectors.push_back(std::move(affector)); }

// Reserves a slot for an emit method: counts it, ties it to this emitter and hands it the
// affectors. The free flag is left alone, so the caller must clear it after filling the particle
// in, or the next search would hand out the same slot again. Null means the emitter is at its
// maximum, has no system, or the pool is empty.
Particle* IEmitter::beginEmission()
{
    if (liveCount >= maxParticles || system == nullptr)
        return nullptr;
    Particle* slot = system->acquireParticle();
    if (slot == nullptr)
        return nullptr;
    // A live particle taken over still counted for its old emitter; left
    // so, that emitter's count would never come down again and it would stop
    // emitting for good once it reached its maximum.
    if (!slot->free && slot->emitter != nullptr)
        --slot->emitter->liveCount;
    ++liveCount;
    slot->emitter = this;
    // The emitter's affectors replace the ones a taken-over particle still
    // carries: appended to them, a pool that stays full would pile copies
    // onto its first particle at every emission, growing without end and
    // running each affector (a fade, say) once per copy.
    slot->affectors.clear();
    slot->affectors.insert(slot->affectors.end(), affectors.begin(), affectors.end());
    return slot;
}

// A spread below 1 would divide by zero in the velocity draw, one above the
// generator's range gives a divisor of 0; both are kept to 1..32767.
RandomEmitter::RandomEmitter(std::int32_t spread, std::int32_t lifeBase, float x, float y)
    : spread(std::clamp<std::int32_t>(spread, 1, platform::randomDraw15Max)),
      halfSpread(static_cast<float>(this->spread) * 0.5f), lifeBase(lifeBase)
{
    this->x = x;
    this->y = y;
}

void RandomEmitter::emit(float)
{
    Particle* particle = beginEmission();
    if (particle == nullptr)
        return;
    // Whole-number division: a spread of 100 gives 32767 / 100 = 327, so a draw of 0..32767
    // becomes 0 to about 100.2 and, less halfSpread, a velocity from -50 to about 50.2 pixels per
    // second.
    const float divisor = static_cast<float>(platform::randomDraw15Max / spread);
    particle->x = x;
    particle->y = y;
    particle->vx = static_cast<float>(game_draw15()) / divisor - halfSpread;
    particle->vy = static_cast<float>(game_draw15()) / divisor - halfSpread;
    particle->free = false;
    // From lifeBase to lifeBase + 19 seconds, since the update ages particles by dt in seconds.
    particle->lifetime = static_cast<float>(game_draw15() % 20 + lifeBase);
}

DirectionalEmitter::DirectionalEmitter(std::int32_t lifeBase, float x, float y, float vx, float vy)
    : vx(vx), vy(vy), lifeBase(lifeBase)
{
    this->x = x;
    this->y = y;
}

void DirectionalEmitter::emit(float)
{
    Particle* particle = beginEmission();
    if (particle == nullptr)
        return;
    particle->vx = vx;
    particle->vy = vy;
    particle->free = false;
    // The velocity is the same for the emitter's particles; the lifetime varies, from lifeBase to
    // lifeBase + 29 seconds.
    particle->lifetime = static_cast<float>(game_draw15() % 30 + lifeBase);
    particle->x = x;
    particle->y = y;
}

SquareEmitter::SquareEmitter(float left, float top, std::int32_t startSide)
    : startSide(std::clamp<std::int32_t>(startSide, 0, 3)), side(this->startSide), left(left), top(top)
{
    rate = 64;
    maxParticles = 128;
    moveToStartCorner();
}

// Puts the emitter on the corner where the walk along startSide begins: side 0 runs down from the
// top left, 1 right from the bottom left, 2 up from the bottom right, 3 left from the top right.
void SquareEmitter::moveToStartCorner()
{
    switch (startSide) {
    case 0: x = left, y = top; break;
    case 1: x = left, y = top + height; break;
    case 2: x = left + width, y = top + height; break;
    default: x = left + width, y = top; break;
    }
}

// Moves along the outline, turning at corners. On a 64 by 64 square at (0, 0), a walk of 10 from
// (0, 60) on side 0 goes 4 down to the corner, then 6 right, ending at (6, 64).
void SquareEmitter::walk(float distance)
{
    // A whole round changes nothing: keep the rest so a huge step cannot
    // spin here.
    float rest = std::fmod(distance, 2.0f * (width + height));
    // Five rounds are enough for less than one full turn: a walk that starts partway along a side
    // can cross the other three and end on the first again.
    for (int corner = 0; rest > 0.0f && corner < 5; ++corner) {
        float room = 0.0f;
        switch (side) {
        case 0: room = top + height - y; break;
        case 1: room = left + width - x; break;
        case 2: room = y - top; break;
        default: room = x - left; break;
        }
        // A position past the corner would give negative room, and the step would then go
        // backwards and lengthen the rest.
        room = std::max(room, 0.0f);
        const float step = std::min(rest, room);
        switch (side) {
        case 0: y += step; break;
        case 1: x += step; break;
        case 2: y -= step; break;
        default: x -= step; break;
        }
        rest -= step;
        // Turns only while some distance is left. A walk ending exactly on a corner keeps its
        // side; the next one finds no room there and turns then.
        if (rest > 0.0f)
            side = (side + 1) % 4;
    }
}

void SquareEmitter::emit(float dt)
{
    // Counts emit calls, not updates, and an update may make several of them.
    if (++stepCounter > squareEmitterRestartAfter) {
        stepCounter = 0;
        moveToStartCorner();
    }
    // At a dt of 0.015625 s this is 0.25 pixels a call; rate 64 makes 4 calls in such an update,
    // so the emitter walks 1 pixel per update.
    const float distance = squareWalkSpeed * dt;
    if (!(distance > 0.0f) || !std::isfinite(distance))
        return;
    // Walks before looking for a slot, so the emitter keeps its pace round the square even while
    // it can emit nothing.
    walk(distance);
    if (liveCount >= maxParticles || system == nullptr)
        return;
    Particle* slot = system->acquireParticle();
    // A busy slot is left as it is and not counted: counted without a
    // particle of its own, the emitter's live count would never come down
    // again and the emitter would stop for good at its maximum.
    if (slot == nullptr || !slot->free)
        return;
    ++liveCount;
    slot->emitter = this;
    slot->affectors.clear();
    slot->affectors.insert(slot->affectors.end(), affectors.begin(), affectors.end());
    slot->free = false;
    slot->color = sf::Color(0, 255, 0);
    slot->x = x;
    slot->y = y;
    // An upper limit in seconds; an affector such as the fade can end the particle sooner.
    slot->lifetime = 2.0f;
}

ObjectOrbitingEmitter::ObjectOrbitingEmitter(const float* centreX, const float* centreY, float angularSpeed,
                                             float x, float y, double startAngle, float radius)
    : radius(radius), angularSpeed(angularSpeed), angle(startAngle), centreX(centreX), centreY(centreY)
{
    this->x = x;
    this->y = y;
}

void ObjectOrbitingEmitter::emit(float dt)
{
    // The centre is read through the pointers at each call, so it may move, and the pointed-to
    // values must outlive the emitter. A null pointer counts as coordinate 0.
    const float cx = centreX != nullptr ? *centreX : 0.0f;
    const float cy = centreY != nullptr ? *centreY : 0.0f;
    angle += static_cast<double>(angularSpeed) * dt;
    // Without this an angle that is infinite or not a number would stay so in all later calls.
    if (!std::isfinite(angle))
        angle = 0.0;
    // One turn is taken off or added per call: 365 becomes 5, and -10 becomes 350. That keeps the
    // angle in 0..360 as long as one step stays below a full turn.
    if (angle > 360.0) {
        angle -= 360.0;
        if (system != nullptr)
            system->setPosition(cx, cy);
    } else if (angle < 0.0) {
        angle += 360.0;
    }
    // It is the system that orbits, not the emitter within it, so particles already in flight are
    // carried along. At radius 50 and 90 degrees the system sits at about (cx, cy + 50).
    if (system != nullptr) {
        system->setPosition(cx + radius * static_cast<float>(std::cos(angle * degreesToRadians)),
                            cy + radius * static_cast<float>(std::sin(angle * degreesToRadians)));
    }
    // Comes after the move, so the orbit goes on even when no slot is to be had.
    Particle* particle = beginEmission();
    if (particle == nullptr)
        return;
    particle->x = x;
    particle->y = y;
    particle->free = false;
    particle->lifetime = static_cast<float>(game_draw15() % 20 + lifeBase);
}

// --- Affectors -------------------------------------------------------------------------------

ParticleAffector makeFadeAffector(std::int32_t step)
{
    return [step](Particle& particle, float) {
        // Taken as 64 bits so that the subtraction cannot overflow, whatever the step. With step 8
        // the alpha falls from 255 to 7 in 31 updates, and the 32nd sets the age to the lifetime;
        // the update then adds dt and frees the particle by its usual age test.
        const std::int64_t alpha = particle.color.a;
        // A negative step would wrap the alpha past 255 to a small value.
        if (alpha > 0 && alpha - step > 0 && alpha - step <= 255)
            particle.color.a = static_cast<sf::Uint8>(alpha - step);
        else
            particle.age = particle.lifetime;
    };
}

ParticleAffector makeColorAffector(sf::Color color)
{
    return [color](Particle& particle, float) { particle.color = color; };
}

// Keeps the address of the list, not a copy: later changes to the colours are seen, and the list
// must outlive the particles and emitters that carry the affector. For this reason a temporary
// must not be passed.
ParticleAffector makeRandomColorAffector(const std::vector<sf::Color>& colors)
{
    const std::vector<sf::Color>* list = &colors;
    return [list](Particle& particle, float) {
        if (list->empty())
            return;
        const std::int32_t last = static_cast<std::int32_t>(list->size()) - 1;
        // Three colours give indices 0..2; the clamp keeps the index inside the list whatever the
        // draw returns.
        const std::int32_t index = std::clamp(game_range_draw(0, last), 0, last);
        particle.color = (*list)[static_cast<std::size_t>(index)];
    };
}

ParticleAffector makeRandomColorAffector() { return makeRandomColorAffector(particle_colors); }

ParticleAffector makeRandomShapeAffector()
{
    return [](Particle& particle, float) {
        // Gives -1..4, so the plasma shape 5 is not among the results and -1 draws nothing. The
        // shape is stored in the emitter, so one particle's draw changes the look of the emitter's
        // other particles too.
        if (particle.emitter != nullptr)
            particle.emitter->shape = game_draw15() % 6 - 1;
    };
}

ParticleAffector makeCycleSizeAffector()
{
    return [](Particle& particle, float) {
        // Runs 1 to 10 and back to 1. The size is the emitter's, so it advances once per particle
        // carrying this affector: three live particles move it three sizes in one update.
        if (particle.emitter != nullptr)
            particle.emitter->size = particle.emitter->size == 10 ? 1 : particle.emitter->size + 1;
    };
}

ParticleAffector makeAccelerateAffector(float ax, float ay)
{
    return [ax, ay](Particle& particle, float dt) {
        // Components at or below 0 are left alone, so a particle moving left or up is not
        // accelerated. A negative ax slows a rightward one until its velocity is no longer above
        // 0, then stops acting.
        if (particle.vx > 0.0f)
            particle.vx += ax * dt;
        if (particle.vy > 0.0f)
            particle.vy += ay * dt;
    };
}

ParticleAffector makeRandomAccelerateXAffector(float min, float max)
{
    return [min, max](Particle& particle, float dt) {
        // Drawn afresh for each particle at each update, so the acceleration jitters between min
        // and max instead of being fixed at emission.
        if (particle.vx > 0.0f)
            particle.vx += Trellum::randomFloat(min, max) * dt;
    };
}

ParticleAffector makeRandomAccelerateYAffector(float min, float max)
{
    return [min, max](Particle& particle, float dt) {
        if (particle.vy > 0.0f)
            particle.vy += Trellum::randomFloat(min, max) * dt;
    };
}

ParticleAffector makeSpeedAffector(float speed)
{
    // The homing affector reads this speed. Affectors run in the order they were added, so this
    // one goes before it to count in the same update.
    return [speed](Particle& particle, float) { particle.speed = speed; };
}

// Steers the particle at its target again at each update. The pointers are kept and read each
// time, so the target may move but must outlive the affector; a null pointer leaves the particle's
// course unchanged.
ParticleAffector makeHomingAffector(const float* targetX, const float* targetY)
{
    return [targetX, targetY](Particle& particle, float) {
        if (targetX == nullptr || targetY == nullptr)
            return;
        float ax = particle.x;
        float ay = particle.y;
        // The particle's position is relative to its system, while the target is in world
        // coordinates; the sum brings both to the same ones.
        if (particle.emitter != nullptr && particle.emitter->system != nullptr) {
            ax += particle.emitter->system->x;
            ay += particle.emitter->system->y;
        }
        // Aims 32 pixels right of and below the target's position: a target at (100, 100) is
        // approached at (132, 132).
        const float tx = *targetX + 32.0f;
        const float ty = *targetY + 32.0f;
        // The angle function takes integers, and converting a float that no int holds is
        // undefined; the bounds of 2.0e9 fit in 32 bits.
        const auto whole = [](float value) {
            return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -2.0e9f, 2.0e9f)) : 0;
        };
        particle.rotation = static_cast<float>(calc_angle(whole(tx), whole(ty), whole(ax), whole(ay)));
        const float dx = tx - ax;
        const float dy = ty - ay;
        const float length = std::sqrt(dx * dx + dy * dy);
        // On the target the length is 0: the division would give velocities
        // that are not numbers and lose the particle. It stops there.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            particle.vx = particle.vy = 0.0f;
            return;
        }
        // Scales the direction to the particle's speed: with speed 100 and a distance of (30, 40)
        // the length is 50 and the velocity (60, 80).
        particle.vx = particle.speed / length * dx;
        particle.vy = particle.speed / length * dy;
    };
}

// --- Shapes --------------------------------------------------------------------------------

void appendParticleShape(sf::VertexArray& points, sf::VertexArray& lines, std::int32_t shape, std::int32_t size,
                         float px, float py, sf::Color color)
{
    if (size < 0)
        return;
    const float s = static_cast<float>(size);
    // Whole-number half, so size 5 gives 2. The shape fills a box from (px - e, py - e): size 10
    // at (100, 100) spans 95 to 105 both ways.
    const float e = static_cast<float>(size / 2);
    const float x = px - e;
    const float y = py - e;
    const auto point = [&](float vx, float vy) { points.append(sf::Vertex({vx, vy}, color)); };
    const auto line = [&](float x1, float y1, float x2, float y2) {
        lines.append(sf::Vertex({x1, y1}, color));
        lines.append(sf::Vertex({x2, y2}, color));
    };
    // 0 is a dot, 1 a diagonal cross, 2 an upright cross, 3 the box's corners, 4 the middles of
    // its sides. A shape fills either points or lines, not both, which drawParticle relies on.
    switch (shape) {
    case 0: point(x, y); break;
    case 1:
        line(x, y, x + s, y + s);
        line(x, y + s, x + s, y);
        break;
    case 2:
        line(x + e, y, x + e, y + s);
        line(x, y + e, x + s, y + e);
        break;
    case 3:
        point(x, y);
        point(x + s, y + s);
        point(x, y + s);
        point(x + s, y);
        break;
    case 4:
        point(x + e, y);
        point(x + e, y + s);
        point(x, y + e);
        point(x + s, y + e);
        break;
    default: break;
    }
}

void setBlurUniforms()
{
    if (shader_blur == nullptr)
        return;
    // Uniforms stay with the shader once set, so this has to run after the shader is loaded, and
    // again if it is loaded anew.
    shader_blur->setUniform("size", 0.001953125f);
    shader_blur->setUniform("intensity", 1.35f);
}

// --- Systems -----------------------------------------------------------------------------------

ParticleSystem::ParticleSystem(float x, float y, std::int32_t count, bool repeat, std::int32_t steps)
    : particles(static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, maxParticlePool))), x(x), y(y),
      steps(steps), repeat(repeat), count(count)
{
}

IEmitter* ParticleSystem::addEmitter(std::unique_ptr<IEmitter> emitter)
{
    if (!emitter)
        return nullptr;
    // Set before the emitter can be asked to emit, as emission without a system gives no particle.
    // The system owns the emitter from here on; the returned pointer is good until deleteEmitters,
    // which reusing the system also calls.
    emitter->system = this;
    emitters.push_back(std::move(emitter));
    return emitters.back().get();
}

// The pool does not grow: when no slot is free the first one is handed out although it is live.
// Callers must look at its free flag and either settle the old emitter's count or leave the slot
// alone.
Particle* ParticleSystem::acquireParticle()
{
    if (particles.empty())
        return nullptr;
    for (Particle& particle : particles) {
        if (particle.free)
            return &particle;
    }
    return &particles.front();
}

void ParticleSystem::resetParticles()
{
    for (Particle& particle : particles)
        freeParticle(particle);
}

void ParticleSystem::deleteEmitters()
{
    // No particle may point at an emitter that is gone.
    for (Particle& particle : particles) {
        if (particle.emitter != nullptr)
            freeParticle(particle);
    }
    emitters.clear();
}

void ParticleSystem::setTarget(float a, float b)
{
    const float d = std::max(std::fabs(x - a), std::fabs(y - b));
    // Less than 128 or 1500 and more pixels away, the system is put on the target at once; between
    // those it glides. From (0, 0), a target at (300, 50) is glided to and one at (50, 20) is
    // jumped to. The size test comes first to keep the conversions defined.
    const bool jump = !std::isfinite(d) || d >= 2.0e9f || static_cast<std::int32_t>(d) < 128 ||
                      static_cast<std::int32_t>(d) > 1499;
    if (jump) {
        x = targetX = previousX = a;
        y = targetY = previousY = b;
        return;
    }
    targetX = a;
    targetY = b;
    // The start of the glide, kept so that followStep has a fixed direction from here to the
    // target.
    previousX = x;
    previousY = y;
}

void ParticleSystem::followStep(float dt)
{
    // (-128, -128) is where buildParticleEngine parks the marker. Leaving it for a first target is
    // a jump, not a glide across the screen.
    if (x == -128.0f && y == -128.0f && !(targetX == -128.0f && targetY == -128.0f)) {
        x = targetX;
        y = targetY;
        return;
    }
    // Also ends the glide: once less than 128 pixels remain, the system snaps to the target.
    const float d = std::max(std::fabs(x - targetX), std::fabs(y - targetY));
    if (!std::isfinite(d) || d >= 2.0e9f || static_cast<std::int32_t>(d) < 128 ||
        static_cast<std::int32_t>(d) > 1500) {
        x = targetX;
        y = targetY;
        return;
    }
    // Without a start apart from the target the length below would be 0 and the division would
    // lose the position.
    if (targetX == previousX && targetY == previousY)
        return;
    const float dx = targetX - previousX;
    const float dy = targetY - previousY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // At 0.015625 s a step is 23.4375 pixels. A glide of 300 pixels has 112.5 left after 8 steps,
    // and the ninth call snaps to the target.
    x += dx / length * followSpeed * dt;
    y += dy / length * followSpeed * dt;
}

void ParticleSystem::update(float dt)
{
    dt = usableSeconds(dt);
    if (follow)
        followStep(dt);
    // Emitting comes before the particle loop, so new particles are already run through their
    // affectors, moved and aged in this update.
    for (const std::unique_ptr<IEmitter>& emitter : emitters) {
        const std::int32_t calls = emissionCalls(emitter->rate, dt);
        for (std::int32_t call = 0; call < calls; ++call)
            emitter->emit(dt);
    }
    for (Particle& particle : particles) {
        if (particle.free)
            continue;
        for (std::size_t index = 0; index < particle.affectors.size(); ++index) {
            particle.affectors[index](particle, dt);
            // Freeing a particle clears its affector list, so the loop must not go on with it.
            if (particle.free)
                break;
        }
        particle.x += particle.vx * dt;
        particle.y += particle.vy * dt;
        // A particle freed by an affector has no lifetime left to compare; its velocity is 0 as
        // well, so the move above did not shift it.
        if (particle.free)
            continue;
        particle.age += dt;
        if (particle.lifetime < particle.age)
            freeParticle(particle);
    }
    // The engine goes by steps, not by this flag, when it decides which systems to update and
    // draw.
    if (!repeat)
        active = false;
}

void ParticleSystem::drawSprites(float sx, float sy, ParticleContainer& container)
{
    const bool light = container.key == 0 && graphic_light != nullptr;
    const bool intoEffect = shadersWanted();
    for (Particle& particle : particles) {
        // A particle marked drawOnce is shown even if its slot is free, and is given back right
        // after.
        if (particle.free && !particle.drawOnce)
            continue;
        const float px = sx + particle.x;
        const float py = sy + particle.y;
        const std::int32_t shape = particle.emitter != nullptr ? particle.emitter->shape : 0;
        const std::int32_t size = particle.emitter != nullptr ? particle.emitter->size : 1;
        const float e = static_cast<float>(size / 2);
        // Shape 5 is drawn at once as a sprite; the other shapes are gathered in the container and
        // go out later in ParticleEngine::draw. With the plasma sheet not loaded, shape 5 draws
        // nothing.
        if (shape == 5 && graphic_plasma != nullptr) {
            // The plasma sprite's own colour, faint.
            sf::Color colour = graphic_plasma->sprite.getColor();
            colour.a = 60;
            drawPlasma(px - e, py - e, particle.rotation, colour);
        } else if (shape != 5) {
            appendParticleShape(container.arrays[0], container.arrays[1], shape, size, px, py, particle.color);
        }
        ++particlesDrawn;
        if (light) {
            sf::Color colour = particle.color;
            // Overlapping lights add up, so each is kept faint: an opaque particle gives 255 / 16
            // = 15, and 3 when drawn into the effect texture.
            colour.a = intoEffect ? 3 : static_cast<sf::Uint8>(particle.color.a / 16);
            appendLight(container.lights, *graphic_light, px, py, colour);
            if (particleDrawSink != nullptr) {
                const float half = static_cast<float>(graphic_light->frameSize / 2);
                particleDrawSink->sprites.push_back({graphic_light, px - half, py - half, colour, 0.0f, intoEffect});
            }
        }
        if (particle.drawOnce)
            freeParticle(particle);
    }
}

void ParticleSystem::drawVertices()
{
    // Draws at world positions, without the player offset and without the containers, one draw
    // call per visible particle.
    for (const Particle& particle : particles) {
        if (!particle.free)
            drawParticle(particle, particle.x + x, particle.y + y);
    }
}

void ParticleSystem::drawParticle(const Particle& particle, float drawX, float drawY)
{
    const std::int32_t shape = particle.emitter != nullptr ? particle.emitter->shape : 0;
    const std::int32_t size = particle.emitter != nullptr ? particle.emitter->size : 1;
    if (shape == 5) {
        const float e = static_cast<float>(size / 2);
        drawPlasma(drawX - e, drawY - e, particle.rotation, particle.color);
        return;
    }
    sf::VertexArray points(sf::Points);
    sf::VertexArray lines(sf::Lines);
    appendParticleShape(points, lines, shape, size, drawX, drawY, particle.color);
    // One of the two arrays is filled at most, and both stay empty for a shape that has no
    // vertices.
    sf::VertexArray& shaped = lines.getVertexCount() > 0 ? lines : points;
    if (shaped.getVertexCount() > 0)
        drawToCurrentTarget(shaped);
}

// --- Containers and the engine ------------------------------------------------------------

ParticleContainer::ParticleContainer(std::int32_t key) : key(key)
{
    // The index is the primitive type itself, which is why drawSprites puts points in arrays[0]
    // and lines in arrays[1].
    for (std::size_t type = 0; type < arrays.size(); ++type)
        arrays[type].setPrimitiveType(static_cast<sf::PrimitiveType>(type));
    // The passes hold the addresses of the shader pointers, so a shader loaded after the container
    // was made is picked up at the next draw. Key 2 draws its particles twice, first with the scan
    // shader, then with the blur.
    switch (key) {
    case 0: passes = {&shader_blur}; break;
    case 1: passes = {&shader_scan}; break;
    case 2: passes = {&shader_scan, &shader_blur}; break;
    case 3: passes = {&shader_pointLight}; break;
    default: passes = {nullptr}; break;
    }
}

ParticleEngine::ParticleEngine() : coveredWidth(GameScreen::paddedWidth), coveredHeight(GameScreen::paddedHeight)
{
    for (std::int32_t key = 0; key < particleContainerCount; ++key)
        containers_[static_cast<std::size_t>(key)] = std::make_unique<ParticleContainer>(key);
}

void ParticleEngine::resize(int width, int height)
{
    coveredWidth = width;
    coveredHeight = height;
}

void ParticleEngine::setTrackedSystem(const std::shared_ptr<ParticleSystem>& system)
{
    // The old system is released first and the new one marked last, so setting the same system
    // again leaves it following. Null ends the tracking.
    if (tracked_)
        tracked_->follow = false;
    tracked_ = system;
    if (tracked_)
        tracked_->follow = true;
}

// Hands out a finished system of the container, or makes a new one; null means an unknown key or a
// full container. The container keeps its own reference, so a handle held past the effect's end
// may come to show another caller's effect.
std::shared_ptr<ParticleSystem> ParticleEngine::acquireParticleSystem(std::int32_t count, bool repeat,
                                                                      std::int32_t key, std::int32_t steps, float x,
                                                                      float y)
{
    if (key < 0 || key >= particleContainerCount) {
        // One warning per frame at most, as the engine's update resets the flag; an effect asked
        // for repeatedly would otherwise flood the log.
        if (!warnedThisFrame_)
            warn("Particle system asked for in unknown container " + std::to_string(key));
        warnedThisFrame_ = true;
        return nullptr;
    }
    if (count > maxParticlePool && !warnedThisFrame_) {
        warn("Particle system of " + std::to_string(count) + " particles kept to " +
             std::to_string(maxParticlePool));
        warnedThisFrame_ = true;
    }
    // A negative count would not run down, as the update steps only counts above 0, and the system
    // would be drawn without end and not be reused.
    steps = std::max(steps, 0);
    ParticleContainer& owner = container(key);
    for (const std::shared_ptr<ParticleSystem>& system : owner.systems) {
        // A repeating system waiting for its first update, and the target
        // marker, are not finished: handing them out again would delete the
        // emitters their owner has just added, and the effect (or the
        // marker) would be lost.
        if (system->steps != 0 || system->repeat || system == tracked_)
            continue;
        // Done while the old emitters still exist, because freeing a particle lowers its emitter's
        // count.
        system->resetParticles();
        system->steps = steps;
        system->x = x;
        system->y = y;
        system->count = count;
        system->deleteEmitters();
        system->key = key;
        // A reused system keeping its old flag would answer a request for a
        // repeating effect with one that ends after its steps.
        system->repeat = repeat;
        system->active = true;
        return system;
    }
    // Tested after the search, so a full container can still serve requests from its finished
    // systems.
    if (owner.systems.size() >= maxSystemsPerContainer) {
        if (!warnedThisFrame_)
            warn("Particle container " + std::to_string(key) + " is full");
        warnedThisFrame_ = true;
        return nullptr;
    }
    auto system = std::make_shared<ParticleSystem>(x, y, count, repeat, steps);
    system->key = key;
    owner.systems.push_back(system);
    return system;
}

void ParticleEngine::update(float seconds)
{
    warnedThisFrame_ = false;
    seconds = usableSeconds(seconds);
    for (const std::unique_ptr<ParticleContainer>& owner : containers_) {
        for (const std::shared_ptr<ParticleSystem>& system : owner->systems) {
            // Steps count updates, not time. A system with none left keeps its slot in the
            // container until it is reused.
            if (system->steps > 0) {
                system->update(seconds);
                if (--system->steps == 0)
                    system->resetParticles();
            }
            // Refilled after each update, so a repeating system does not run out. One acquired
            // with 0 steps, like the target marker, gets its first update in the call after this.
            if (system->repeat)
                system->steps = repeatingSystemSteps;
        }
    }
}

void ParticleEngine::draw(float offsetX, float offsetY, float playerX, float playerY)
{
    const bool shaders = shadersWanted();
    for (const std::unique_ptr<ParticleContainer>& owner : containers_) {
        // The particles are gathered anew for each pass, since the arrays are emptied at its end.
        for (std::size_t pass = 0; pass < owner->passes.size(); ++pass) {
            sf::Shader* shader = owner->passes[pass] != nullptr ? *owner->passes[pass] : nullptr;
            sf::RenderStates states(sf::BlendAdd);
            states.shader = shader;
            for (const std::shared_ptr<ParticleSystem>& system : owner->systems) {
                if (system->steps == 0)
                    continue;
                // World to screen: a system at x 1000 with the player at 900 and an offset of 400
                // is drawn at 500.
                const float sx = system->x - playerX + offsetX;
                const float sy = system->y - playerY + offsetY;
                // Judged by the system's position alone; its particles are drawn or left out
                // together, however far they have flown.
                if (outsideCover(sx, coveredWidth) || outsideCover(sy, coveredHeight))
                    continue;
                system->drawSprites(sx, sy, *owner);
                ++systemsDrawn;
            }
            if (owner->lights.getVertexCount() > 0) {
                sf::RenderTarget* target = lightTarget(shaders);
                if (target != nullptr && graphic_light != nullptr && !graphic_light->pages.empty()) {
                    sf::RenderStates lightStates;
                    // The lights all show frame 1 and so share one page, which lets a single call
                    // draw the whole batch.
                    lightStates.texture = graphic_light->pages[static_cast<std::size_t>(graphic_light->pageOf(1))]
                                              .get();
                    target->draw(owner->lights, lightStates);
                    ++drawCalls;
                }
                // Emptied even when there was no target, or the quads would pile up from frame to
                // frame.
                owner->lights.clear();
            }
            const bool shaderPass = shaders && shader != nullptr;
            for (sf::VertexArray& array : owner->arrays) {
                if (array.getVertexCount() == 0)
                    continue;
                if (particleDrawSink != nullptr) {
                    // The array is copied into the batch, because it is cleared below.
                    particleDrawSink->batches.push_back(
                        {owner->key, static_cast<std::int32_t>(pass), shaderPass, array});
                }
                drawThroughEffectTexture(array, states, shaderPass);
            }
            for (sf::VertexArray& array : owner->arrays)
                array.clear();
        }
    }
}

// Forwards to the engine; before it is built, or after it is freed, callers get null and must cope
// with it.
std::shared_ptr<ParticleSystem> acquireParticleSystem(std::int32_t count, bool repeat, std::int32_t key,
                                                      std::int32_t steps, float x, float y)
{
    if (!particleEngine)
        return nullptr;
    return particleEngine->acquireParticleSystem(count, repeat, key, steps, x, y);
}

} // namespace CVClient

void buildParticleEngine()
{
    particleEngine = std::make_unique<CVClient::ParticleEngine>();
    // 512 particles allow each of the four square emitters its maximum of 128.
    const std::shared_ptr<CVClient::ParticleSystem> marker =
        particleEngine->acquireParticleSystem(512, true, 1, 0, -128.0f, -128.0f);
    for (std::int32_t side = 0; side < 4; ++side) {
        // One emitter per side, so the four start from different corners and trace the square
        // together.
        CVClient::IEmitter* emitter = marker->addEmitter(std::make_unique<CVClient::SquareEmitter>(0.0f, 0.0f, side));
        emitter->addAffector(CVClient::makeFadeAffector(8));
    }
    particleEngine->setTrackedSystem(marker);
    // A plain pointer without ownership; the engine's container keeps the marker alive.
    trackedParticleSystem = marker.get();
}

void freeParticleEngine()
{
    // Cleared before the engine goes, so it does not point at a destroyed system.
    trackedParticleSystem = nullptr;
    particleEngine.reset();
}

void resizeParticleArea(int width, int height)
{
    if (particleEngine)
        particleEngine->resize(width, height);
    CVClient::setBlurUniforms();
}
