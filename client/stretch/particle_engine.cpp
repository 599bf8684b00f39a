#include "client/stretch/particle_engine.h"

std::unique_ptr<CVClient::ParticleEngine> particleEngine;

void CVClient::ParticleEngine::update(float) {}
void CVClient::ParticleEngine::draw(float, float, float, float) {}
