#pragma once
// The particle engine: the short-lived effects of the game screen (the green
// marker that circles the followed ship, missile trails, the effects the
// world code spawns by kind).
//
// One process-wide engine holds five containers, keyed 0 to 4, each drawn
// in its own shader passes with additive blending. A container holds
// particle systems; a system owns a fixed pool of particle records and its
// emitters. Emitters fill pool slots, and the affectors of an emitter are
// copied into every particle it emits and change that particle on every
// update. Finished systems stay in their container and are handed out again
// by acquireParticleSystem, so effects started every frame do not allocate.
//
// Ownership: a container holds each of its systems as a shared pointer and
// acquireParticleSystem returns a copy; a ship's attached effects keep such
// copies, so a system stays valid while any holder has it, also after the
// engine is gone.
//
// Counts and keys may come from server segments: a key outside 0..4, a
// container that is full and a pool larger than maxParticlePool are refused
// or capped with a logged warning; nothing here trusts them. A frame time
// that is negative or not finite counts as no time passing.
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sf {
class Shader;
}
class SpriteSheet;

namespace CVClient {

struct Particle;
class IEmitter;
class ParticleSystem;
class ParticleContainer;

// An affector: called as (particle, dt) on every update of the particle.
using ParticleAffector = std::function<void(Particle&, float)>;

// The keys of the containers.
inline constexpr std::int32_t particleContainerCount = 5;
// The largest pool a system gets (the target marker needs 512).
inline constexpr std::int32_t maxParticlePool = 4096;
// The most systems one container keeps.
inline constexpr std::size_t maxSystemsPerContainer = 2048;
// The most emit calls one emitter gets in one update.
inline constexpr std::int32_t maxEmissionsPerUpdate = 1024;
// A repeating system's steps after every engine update.
inline constexpr std::int32_t repeatingSystemSteps = 20;
// The 64 x 64 square that a SquareEmitter walks round, and how many calls
// it takes before it starts again from its corner.
inline constexpr float squareEmitterSide = 64.0f;
inline constexpr std::int32_t squareEmitterRestartAfter = 950;

// One pool record. A new record is free and opaque black; a freed one is
// free and opaque white.
struct Particle {
    float x = 0.0f; // relative to the system's position
    float y = 0.0f;
    float vx = 0.0f; // pixels per second
    float vy = 0.0f;
    float spareA = 0.0f;
    float spareB = 0.0f;
    sf::Color color = sf::Color(0, 0, 0, 255);
    float speed = 0.0f;    // the homing affector's speed
    float rotation = 0.0f; // 256 steps per turn
    float value = 0.0f;
    float age = 0.0f; // seconds
    float lifetime = 0.0f;
    bool free = true;
    bool drawOnce = false;
    std::vector<ParticleAffector> affectors;
    IEmitter* emitter = nullptr; // not owned
};

// Puts a particle back into the pool: every number 0, free, white, without
// affectors, and its emitter counts one live particle fewer.
void freeParticle(Particle& particle);

// --- Emitters -------------------------------------------------------------------------------

class IEmitter {
public:
    virtual ~IEmitter() = default;
    virtual void emit(float dt) = 0;
    virtual void setPosition(const sf::Vector2f& position);
    virtual void setPosition(float newX, float newY);
    virtual void addAffector(ParticleAffector affector);

    std::int32_t maxParticles = 0; // emits only while liveCount is below this
    std::int32_t liveCount = 0;    // emitted and not yet freed
    std::int32_t rate = 32;
    float x = 0.0f; // emission point, relative to the system
    float y = 0.0f;
    std::int32_t size = 1;  // side of the drawn shape in pixels
    std::int32_t shape = 0; // see ParticleSystem::appendShape
    std::vector<ParticleAffector> affectors;
    ParticleSystem* system = nullptr; // the owner

protected:
    // The common part of an emission: the pool slot to fill, counted and
    // given this emitter and its affectors; null when the emitter is at its
    // maximum or the pool is empty. A slot taken over from another live
    // particle first leaves that particle's emitter.
    Particle* beginEmission();
};

// Particles at the emission point flying in a random direction.
class RandomEmitter : public IEmitter {
public:
    // The spread is kept to 1..32767.
    RandomEmitter(std::int32_t spread, std::int32_t lifeBase, float x, float y);
    void emit(float dt) override;

    std::int32_t spread;
    float halfSpread;
    std::int32_t lifeBase;
};

// Particles at the emission point flying with one velocity.
class DirectionalEmitter : public IEmitter {
public:
    DirectionalEmitter() : DirectionalEmitter(0, 0.0f, 0.0f, 0.0f, 0.0f) {}
    DirectionalEmitter(std::int32_t lifeBase, float x, float y, float vx, float vy);
    void emit(float dt) override;

    float vx;
    float vy;
    std::int32_t lifeBase;
};

// Walks round a 64 x 64 square from the corner of its start side (0
// top-left going down, 1 bottom-left going right, 2 bottom-right going up,
// 3 top-right going left), 16 pixels per second, leaving green particles
// that live two seconds.
class SquareEmitter : public IEmitter {
public:
    SquareEmitter(float left, float top, std::int32_t startSide);
    void emit(float dt) override;
    // Moves the point by distance along the square (no emission).
    void walk(float distance);

    static constexpr float width = squareEmitterSide;
    static constexpr float height = squareEmitterSide;
    std::int32_t startSide;
    std::int32_t stepCounter = 0;
    std::int32_t side;
    float left;
    float top;

private:
    void moveToStartCorner();
};

// Moves its system round a centre it reads through two pointers (a ship's
// pixel position), angularSpeed degrees per second.
class ObjectOrbitingEmitter : public IEmitter {
public:
    ObjectOrbitingEmitter(const float* centreX, const float* centreY, float angularSpeed, float x, float y,
                          double startAngle, float radius);
    void emit(float dt) override;

    float radius;
    float angularSpeed;
    double angle;
    const float* centreX; // not owned
    const float* centreY;
    static constexpr std::int32_t lifeBase = 1000;
};

// --- Affectors ------------------------------------------------------------------------------

// Lowers the alpha by step while it stays above 0; then ends the particle.
ParticleAffector makeFadeAffector(std::int32_t step);
ParticleAffector makeColorAffector(sf::Color color);
// A colour drawn from the list on every update. The list is shared, not
// copied: it must outlive the affector (the world's particle colours do).
ParticleAffector makeRandomColorAffector(const std::vector<sf::Color>& colors);
// The world's particle colour list.
ParticleAffector makeRandomColorAffector();
// The emitter's shape becomes -1..4 at random.
ParticleAffector makeRandomShapeAffector();
// The emitter's size counts 1..10 and round again.
ParticleAffector makeCycleSizeAffector();
// Accelerates a positive velocity component.
ParticleAffector makeAccelerateAffector(float ax, float ay);
ParticleAffector makeRandomAccelerateXAffector(float min, float max);
ParticleAffector makeRandomAccelerateYAffector(float min, float max);
ParticleAffector makeSpeedAffector(float speed);
// Steers toward a target read through two pointers (the top-left of a
// 64 x 64 frame; the particle aims at its centre). Not owned.
ParticleAffector makeHomingAffector(const float* targetX, const float* targetY);

// --- Systems ----------------------------------------------------------------------------

class ParticleSystem {
public:
    ParticleSystem(float x, float y, std::int32_t count, bool repeat, std::int32_t steps);
    virtual ~ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Appends the system's busy particles to the container's arrays at
    // screen position (sx, sy) and counts them.
    virtual void drawSprites(float sx, float sy, ParticleContainer& container);
    // Draws the busy particles at (particle + system position) through a
    // temporary array, counted as one draw.
    virtual void drawVertices();
    // One particle at (x, y), the same way.
    virtual void drawParticle(const Particle& particle, float drawX, float drawY);

    // Takes ownership; returns the emitter for setting its fields.
    IEmitter* addEmitter(std::unique_ptr<IEmitter> emitter);
    void update(float dt);
    void resetParticles();
    void deleteEmitters();
    // The first free slot, else slot 0 as it is; null for an empty pool.
    Particle* acquireParticle();
    void setPosition(float newX, float newY)
    {
        x = newX;
        y = newY;
    }
    // Jumps for a target close by or far off; else keeps the position and
    // lets the follow step glide there.
    void setTarget(float a, float b);
    // One follow step toward the target (run by update while follow is set).
    void followStep(float dt);

    std::vector<Particle> particles;
    float x;
    float y;
    std::int32_t steps;
    std::int32_t key = 0;
    std::vector<std::unique_ptr<IEmitter>> emitters;
    float targetX = -128.0f;
    float targetY = -128.0f;
    float previousX = -128.0f;
    float previousY = -128.0f;
    bool follow = false;
    bool active = true;
    bool repeat;
    std::int32_t count;
};

// One drawing layer: its systems, its shader passes (a null slot is a pass
// without shader; the slots are read at every draw) and the six vertex
// arrays, one per primitive type 0..5, that the particle drawing fills.
class ParticleContainer {
public:
    explicit ParticleContainer(std::int32_t key);
    virtual ~ParticleContainer() = default;

    std::int32_t key;
    std::vector<std::shared_ptr<ParticleSystem>> systems;
    std::vector<sf::Shader* const*> passes;
    std::array<sf::VertexArray, 6> arrays;
    // The light sprites of container 0, drawn as one batch per pass.
    sf::VertexArray lights{sf::Quads};
};

// What the particle drawing did, for tests without a window: every array it
// sent through the effect pass and every sprite it drew.
struct ParticleDrawSink {
    struct Batch {
        std::int32_t key = 0;
        std::int32_t pass = 0;
        bool shaderPass = false;
        sf::VertexArray vertices;
    };
    struct Sprite {
        const SpriteSheet* sheet = nullptr;
        float x = 0.0f; // top-left corner; the plasma's rotation centre
        float y = 0.0f;
        sf::Color color;
        float angle = 0.0f;
        bool intoEffect = false; // into the effect texture, else the scene
    };
    std::vector<Batch> batches;
    std::vector<Sprite> sprites;
};
// Null when nothing records.
inline ParticleDrawSink* particleDrawSink = nullptr;

class ParticleEngine {
public:
    ParticleEngine();
    virtual ~ParticleEngine() = default;
    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;

    // Runs every system with steps left for dt seconds; a finished one frees
    // its particles. Nothing happens for a dt that is not a positive finite
    // number.
    virtual void update(float seconds);
    // Draws every container in key order, each in its passes. A system's
    // screen point is its position - (playerX, playerY) + (offsetX, offsetY).
    virtual void draw(float offsetX, float offsetY, float playerX, float playerY);

    // A finished system of the container reused, or a new one; null (with a
    // warning) for a key outside 0..4 or a full container.
    std::shared_ptr<ParticleSystem> acquireParticleSystem(std::int32_t count, bool repeat, std::int32_t key,
                                                          std::int32_t steps, float x, float y);
    // Makes a system the tracked one: it follows its target.
    void setTrackedSystem(const std::shared_ptr<ParticleSystem>& system);
    const std::shared_ptr<ParticleSystem>& trackedSystem() const { return tracked_; }

    ParticleContainer& container(std::int32_t key) { return *containers_[static_cast<std::size_t>(key)]; }
    // The covered area; systems more than 128 pixels outside are skipped.
    void resize(int width, int height);
    int coveredWidth = 0;
    int coveredHeight = 0;

private:
    std::array<std::unique_ptr<ParticleContainer>, particleContainerCount> containers_;
    std::shared_ptr<ParticleSystem> tracked_;
    bool warnedThisFrame_ = false;
};

// acquireParticleSystem on the process's engine; null without one.
std::shared_ptr<ParticleSystem> acquireParticleSystem(std::int32_t count, bool repeat, std::int32_t key,
                                                      std::int32_t steps, float x, float y);

// The shape vertices of one particle of size and shape at (px, py), appended
// to points (shapes 0, 3, 4) or lines (1, 2). Shape 5 and others append
// nothing; a negative size draws nothing.
void appendParticleShape(sf::VertexArray& points, sf::VertexArray& lines, std::int32_t shape, std::int32_t size,
                         float px, float py, sf::Color color);

// "size" and "intensity" of the blur shader, set again after every window
// change.
void setBlurUniforms();

} // namespace CVClient

// The engine of the game screen; null until start-up makes it.
extern std::unique_ptr<CVClient::ParticleEngine> particleEngine;
// The system that marks the followed ship (the engine's tracked system);
// null until start-up makes it.
inline CVClient::ParticleSystem* trackedParticleSystem = nullptr;

// Builds the engine and its target marker: a repeating 512-particle system
// in container 1 at (-128, -128) with four square emitters, one per start
// side, each fading by 8; the engine tracks it.
void buildParticleEngine();
// Frees the engine with every system the engine alone holds.
void freeParticleEngine();
