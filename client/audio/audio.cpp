#include "client/audio/audio.h"

#include <atomic>

namespace CVAClient {

namespace {
// Set by the manager's initialisation, which holds no objects yet.
std::atomic<bool> initialised{false};
} // namespace

bool Audio::isInitialised() { return initialised.load(); }

void Audio::shutdown() { initialised.store(false); }

} // namespace CVAClient
