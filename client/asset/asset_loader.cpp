#include "client/asset/asset_loader.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CVAClient {

sf::SoundBuffer generateTone(std::uint32_t sampleCount, std::uint32_t sampleRate, std::uint32_t amplitude,
                             std::uint32_t frequency)
{
    std::vector<sf::Int16> samples(sampleCount);
    const double step = static_cast<double>(frequency) / static_cast<double>(sampleRate);
    double x = 0.0;
    for (sf::Int16& sample : samples) {
        const double value = std::trunc(std::sin(x * 6.28318) * static_cast<double>(amplitude));
        sample = static_cast<sf::Int16>(std::clamp(value, -32768.0, 32767.0));
        x += step;
    }
    sf::SoundBuffer buffer;
    if (sampleCount == 0 || sampleRate == 0 || !buffer.loadFromSamples(samples.data(), samples.size(), 1, sampleRate))
        return sf::SoundBuffer();
    return buffer;
}

} // namespace CVAClient
