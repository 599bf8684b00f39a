/*
 * Keeps the name and birth time of an audio object and translates SFML source states into the
 * manager's own codes, leaving playback to derived classes.
 */
#include "client/audio/audio.h"

#include "client/asset/asset_audio.h"
#include "client/audio/audio_hooks.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundSource.hpp>

#include <utility>

namespace CVAClient {

// Stamped from the same source getAgeMs reads, so the age is a difference on one clock.
Audio::Audio(std::string name) : name_(std::move(name)), born_(AudioHooks::nowMs()) {}

std::int64_t Audio::getAgeMs() const { return AudioHooks::nowMs() - born_; }

Audio::~Audio() = default;

int Audio::statusCode(int sourceStatus)
{
    switch (sourceStatus) {
    case sf::SoundSource::Stopped: return statusStopped;
    case sf::SoundSource::Paused: return statusPaused;
    case sf::SoundSource::Playing: return statusPlaying;
    default: return statusOther;
    }
}

sf::SoundBuffer* Audio::toMono(const sf::SoundBuffer* buffer) { return monoSoundBuffer(buffer); }

} // namespace CVAClient
