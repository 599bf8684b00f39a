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
    // decoder cannot read safely or failed to open before, is not opened:
    // the library makes room for every declared sample before it reads one,
    // so a small file declaring gigabytes would exhaust memory (see
    // SoundHeader). Its warning is said at its first refusal.
    bool first = false;
    if (const std::string refused = SoundHeader::refusalOfMusic(path, &first); !refused.empty()) {
        if (first)
            AssetLog::warning("Music '" + path + "' " + refused + ", not played!");
        return;
    }
    // A file the decoder fails to open is passed over like a refused one
    // from then on: a random pick meeting it every second would have the
    // decoder say so every second.
    opened_ = source_.openFromFile(path);
    if (!opened_ && SoundHeader::refuseMusic(path, "cannot be opened"))
        AssetLog::warning("Music '" + path + "' cannot be opened, not played!");
}

void AudioMusic::play()
{
    // Nothing to play: the library would write an error to its log at every
    // start of a music that was never opened, once a second while the
    // automatic music keeps drawing it.
    if (opened_)
        AudioSource::play();
}

} // namespace CVAClient
