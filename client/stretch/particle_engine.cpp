#include "client/stretch/particle_engine.h"

std::unique_ptr<CVClient::ParticleEngine> particleEngine;

void CVClient::ParticleEngine::update(float) {}
void CVClient::ParticleEngine::draw(float, float, float, float) {}

namespace CVClient {

std::unique_ptr<ParticleAffector> makeFadeAffector(std::int32_t step) { return std::make_unique<FadeAffector>(step); }

ParticleSystem* ParticleEngine::acquireParticleSystem(std::int32_t particleCount)
{
    systems_.push_back(std::make_unique<ParticleSystem>(particleCount));
    return systems_.back().get();
}

} // namespace CVClient
