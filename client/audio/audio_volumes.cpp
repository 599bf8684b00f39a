// The manager's object list and the sound volume. No audio object exists
// yet: the list stays empty and there is no music object.

#include "client/audio/audio.h"

#include <algorithm>

namespace CVAClient {

namespace {

std::vector<Audio*>& objects()
{
    static std::vector<Audio*> list;
    return list;
}

float currentSoundVolume = 100.0f;

} // namespace

void Audio::forEach(const ObjectFunction& function)
{
    std::vector<Audio*>& list = objects();
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (!function(list, index, list[index]))
            return;
    }
}

bool Audio::hasMusic() { return false; }

void Audio::setSoundVolume(const float& volume) { currentSoundVolume = std::clamp(volume, 0.0f, 100.0f); }

float Audio::soundVolume() { return currentSoundVolume; }

} // namespace CVAClient
