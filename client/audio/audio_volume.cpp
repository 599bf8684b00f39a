// The volume setters, recorded until the manager plays music and sounds.

#include "client/audio/audio.h"

#include <utility>

namespace CVAClient {
namespace {

std::function<void(const std::string&, float)>& volumeRecorder()
{
    static std::function<void(const std::string&, float)> recorder;
    return recorder;
}

} // namespace

void Audio::setMusicVolume(const float& volume)
{
    if (volumeRecorder())
        volumeRecorder()("music", volume);
}

void Audio::setSoundVolume(const float& volume)
{
    if (volumeRecorder())
        volumeRecorder()("sound", volume);
}

void Audio::setVolumeRecorder(std::function<void(const std::string& which, float volume)> recorder)
{
    volumeRecorder() = std::move(recorder);
}

} // namespace CVAClient
