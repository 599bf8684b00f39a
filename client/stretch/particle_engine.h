#pragma once
// The particle engine as the game tick and the frame use it, kept here until
// the particle system is built: one process-wide engine (none until start-up
// makes it), its update and draw, and the particle system that marks the
// followed ship.
//
// Main thread only.

#include <cstdint>
#include <memory>

namespace CVClient {

class ParticleSystem {
public:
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
};

class ParticleEngine {
public:
    virtual ~ParticleEngine() = default;
    virtual void update(float seconds);
    // Draws every system with the view offset and the player's position.
    virtual void draw(float offsetX, float offsetY, float playerX, float playerY);
};

} // namespace CVClient

// The engine of the game screen; null until start-up makes it.
extern std::unique_ptr<CVClient::ParticleEngine> particleEngine;
// The system that marks the followed ship; null until start-up makes it.
inline CVClient::ParticleSystem* trackedParticleSystem = nullptr;
