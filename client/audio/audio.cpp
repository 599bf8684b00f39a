#include "client/audio/audio.h"

#include "platform/process_end.h"

#include <atomic>
#include <cstdio>

namespace CVAClient {

namespace {
// Set by the manager's initialisation, which holds no objects yet.
std::atomic<bool> initialised{false};
} // namespace

bool Audio::isInitialised() { return initialised.load(); }

void Audio::initialize() { initialised.store(true); }

void Audio::shutdown() { initialised.store(false); }

void runMpg123Test()
{
    std::fputs("mpg123 test environment\n", stdout);
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

void runSynthTest()
{
    std::fputs("Synth test environment\n", stdout);
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
