/*
 * Checks how toMono turns buffers of one, two and four channels, and a null one, into a new mono
 * buffer that the caller owns.
 */
#include "client/audio/audio.h"
#include "support/silent_audio.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using CVAClient::Audio;

namespace {

std::vector<sf::Int16> samplesOf(const sf::SoundBuffer& buffer)
{
    return {buffer.getSamples(), buffer.getSamples() + buffer.getSampleCount()};
}

} // namespace

TEST(AudioToMono, ChannelCountsAndRates)
{
    struct Row {
        unsigned int channels;
        std::vector<sf::Int16> in;
        std::vector<sf::Int16> out;
    };
    // Stereo pairs are averaged and cut toward zero: 100 and 301 give 200, -3 and 0 give -1. The
    // full-scale pairs need a sum wider than sixteen bits. Four channels give an empty buffer.
    const Row rows[] = {
        {1, {5, -7, 9}, {5, -7, 9}},
        {2, {100, 301, -3, 0, 32767, 32767, -32768, -32767}, {200, -1, 32767, -32767}},
        {4, {1, 2, 3, 4}, {}},
    };
    for (const Row& row : rows) {
        sf::SoundBuffer source;
        ASSERT_TRUE(source.loadFromSamples(row.in.data(), row.in.size(), row.channels, 22050));
        const std::unique_ptr<sf::SoundBuffer> mono(Audio::toMono(&source));
        ASSERT_NE(mono, nullptr);
        EXPECT_EQ(samplesOf(*mono), row.out) << row.channels;
        if (!row.out.empty()) {
            EXPECT_EQ(mono->getChannelCount(), 1u);
            EXPECT_EQ(mono->getSampleRate(), 22050u);
        }
    }
    // Null gives an empty buffer too.
    const std::unique_ptr<sf::SoundBuffer> none(Audio::toMono(nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getSampleCount(), 0u);
}
