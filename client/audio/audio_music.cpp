#include "client/audio/audio_music.h"

#include <utility>

namespace CVAClient {

AudioMusic::AudioMusic(std::string name) : AudioSource(std::move(name)) { setKind(kindMusic); }

AudioMusic::AudioMusic(std::string name, int trackNumber, const std::string& path)
    : AudioSource(std::move(name)), trackNumber_(trackNumber)
{
    setKind(kindMusic);
    open(path);
}

void AudioMusic::open(const std::string& path)
{
    if (opened_)
        return;
    path_ = path;
    opened_ = source_.openFromFile(path);
}

} // namespace CVAClient
