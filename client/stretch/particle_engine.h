#pragma once
// The particle engine as the game tick and the frame use it, kept here until
// the particle system is built: one process-wide engine (none until start-up
// makes it), its update and draw, and the particle system that marks the
// followed ship.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace CVClient {

class ParticleSystem;

class ParticleAffector {
public:
    virtual ~ParticleAffector() = default;
};

// Fades particles out by step alpha units per update.
class FadeAffector : public ParticleAffector {
public:
    explicit FadeAffector(std::int32_t step) : step(step) {}
    std::int32_t step;
};

std::unique_ptr<ParticleAffector> makeFadeAffector(std::int32_t step);

class ParticleEmitter {
public:
    virtual ~ParticleEmitter() = default;
    ParticleSystem* system = nullptr;
    std::vector<std::unique_ptr<ParticleAffector>> affectors;
};

// Emits within a square; kind 0 to 3 chooses the pattern.
class SquareEmitter : public ParticleEmitter {
public:
    SquareEmitter(ParticleSystem* owner, std::int32_t kind) : kind(kind) { system = owner; }
    std::int32_t kind;
};

class ParticleSystem {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(std::int32_t particleCount) : particleCount(particleCount) {}

    void setPosition(float x, float y)
    {
        positionX = x;
        positionY = y;
    }
    void setTarget(float x, float y)
    {
        targetX = x;
        targetY = y;
    }
    // How many holders the system has; a ship's list of attached effects
    // counts as one.
    std::int32_t useCount() const { return holders; }

    float positionX = 0.0f;
    float positionY = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    std::int32_t holders = 1;
    std::int32_t particleCount = 0;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
};

class ParticleEngine {
public:
    virtual ~ParticleEngine() = default;
    virtual void update(float seconds);
    // Draws every system with the view offset and the player's position.
    virtual void draw(float offsetX, float offsetY, float playerX, float playerY);
    // A new system of that many particles, owned by the engine.
    ParticleSystem* acquireParticleSystem(std::int32_t particleCount);
    const std::vector<std::unique_ptr<ParticleSystem>>& systems() const { return systems_; }

private:
    std::vector<std::unique_ptr<ParticleSystem>> systems_;
};

} // namespace CVClient

// The engine of the game screen; null until start-up makes it.
extern std::unique_ptr<CVClient::ParticleEngine> particleEngine;
// The system that marks the followed ship; null until start-up makes it.
inline CVClient::ParticleSystem* trackedParticleSystem = nullptr;
