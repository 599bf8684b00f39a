#pragma once
// Loading the defined assets at start-up, and the tone generator behind the
// provider's default sounds.

#include <cstdint>

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class AssetLoader {
public:
    // Loads everything queued in the provider, then hands the fixed sheets
    // the drawing code reads (client/asset/graphic_slots.h) their assets'
    // sheets. Nothing without a provider.
    static void loadAll();
};

// sampleCount signed 16-bit samples of a sine tone at sampleRate, one
// channel: x starts at 0 and grows by frequency / sampleRate per sample, and
// each sample is trunc(sin(x * 6.28318) * amplitude), held within the 16-bit
// range. An empty buffer when the samples cannot be loaded (no samples,
// rate 0).
sf::SoundBuffer generateTone(std::uint32_t sampleCount, std::uint32_t sampleRate, std::uint32_t amplitude,
                             std::uint32_t frequency);

} // namespace CVAClient
