#include "client/audio/audio.h"

#include "client/audio/audio_hooks.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundSource.hpp>

#include <utility>
#include <vector>

namespace CVAClient {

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

sf::SoundBuffer* Audio::toMono(const sf::SoundBuffer* buffer)
{
    auto* mono = new sf::SoundBuffer;
    if (buffer == nullptr || buffer->getSampleCount() == 0)
        return mono;
    const sf::Int16* samples = buffer->getSamples();
    const std::size_t count = static_cast<std::size_t>(buffer->getSampleCount());
    switch (buffer->getChannelCount()) {
    case 1:
        mono->loadFromSamples(samples, count, 1, buffer->getSampleRate());
        break;
    case 2: {
        std::vector<sf::Int16> frames(count / 2);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<sf::Int16>((samples[2 * i] + samples[2 * i + 1]) / 2);
        mono->loadFromSamples(frames.data(), frames.size(), 1, buffer->getSampleRate());
        break;
    }
    default: break;
    }
    return mono;
}

} // namespace CVAClient
