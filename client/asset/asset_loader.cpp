#include "client/asset/asset_loader.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <string>
#include <cmath>
#include <vector>

namespace CVAClient {

namespace {

// The sheet of an image asset of that name, of whichever kind; null when
// there is none. Never enters a name that is missing.
SpriteSheet* sheetOf(const std::string& name)
{
    if (!AssetProvider::has(name))
        return nullptr;
    if (AssetImageStrip* strip = AssetProvider::get<AssetImageStrip>(name))
        return strip->getSpriteSheet();
    if (AssetImageSingle* single = AssetProvider::get<AssetImageSingle>(name))
        return single->getSpriteSheet();
    return nullptr;
}

} // namespace

void AssetLoader::loadAll()
{
    if (!AssetProvider::isCreated())
        return;
    AssetProvider::loadQueued();
    graphic_text = sheetOf("graphic_text");
    graphic_splash = sheetOf("graphic_splash");
    graphic_starbase = sheetOf("graphic_starbase");
    graphic_exhaust = sheetOf("graphic_exhaust");
    graphic_bar = sheetOf("graphic_bar");
}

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
