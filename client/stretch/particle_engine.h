#pragma once
// The particle engine: one process-wide engine that hands out particle
// systems; each system has emitters, each emitter affectors. The simulation
// and drawing grow here; until then the objects keep what they were made
// with.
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
    explicit ParticleSystem(std::int32_t particleCount) : particleCount(particleCount) {}
    void setPosition(float x, float y)
    {
        positionX = x;
        positionY = y;
    }
    std::int32_t particleCount;
    float positionX = 0.0f;
    float positionY = 0.0f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
};

class ParticleEngine {
public:
    // A new system of that many particles, owned by the engine.
    ParticleSystem* acquireParticleSystem(std::int32_t particleCount);
    const std::vector<std::unique_ptr<ParticleSystem>>& systems() const { return systems_; }

private:
    std::vector<std::unique_ptr<ParticleSystem>> systems_;
};

} // namespace CVClient

// The engine of the game screen, made by program main.
extern std::unique_ptr<CVClient::ParticleEngine> particleEngine;
