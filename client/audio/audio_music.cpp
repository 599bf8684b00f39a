#include "client/audio/audio_music.h"

#include "client/asset/asset.h"
#include "client/asset/sound_header.h"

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
    // A file whose header declares more samples than it holds, or that the
    // decoder cannot read safely, is never opened; its warning is said at
    // its first refusal.
    bool first = false;
    if (const std::string refused = SoundHeader::refusalOfMusic(path, &first); !refused.empty()) {
        if (first)
            AssetLog::warning("Music '" + path + "' " + refused + ", not played!");
        return;
    }
    opened_ = source_.openFromFile(path);
}

} // namespace CVAClient
