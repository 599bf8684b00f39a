#pragma once
// The source signals of the MP3 fixtures, shared by the program that writes
// them as WAV files before the encoder runs and by the tests that compare the
// decoded audio with them; and a few measures over 16-bit samples.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport::audio {

constexpr double amplitude = 16000.0;
constexpr double pi = 3.14159265358979323846;

// Interleaved stereo: left a 440 Hz tone, right a linear sweep from 200 Hz to
// 2000 Hz over the whole length.
inline std::vector<std::int16_t> toneAndSweep(std::size_t frames, unsigned rate)
{
    std::vector<std::int16_t> samples(frames * 2);
    const double length = static_cast<double>(frames) / rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double sweepPhase = 2 * pi * (200.0 * t + (2000.0 - 200.0) * t * t / (2 * length));
        samples[2 * i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * pi * 440.0 * t)));
        samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(sweepPhase)));
    }
    return samples;
}

// A mono 440 Hz tone.
inline std::vector<std::int16_t> tone(std::size_t frames, unsigned rate)
{
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * pi * 440.0 * static_cast<double>(i) / rate)));
    return samples;
}

// One channel of interleaved samples.
inline std::vector<std::int16_t> channel(const std::vector<std::int16_t>& samples, unsigned channels, unsigned which)
{
    std::vector<std::int16_t> one;
    for (std::size_t i = which; i < samples.size(); i += channels)
        one.push_back(samples[i]);
    return one;
}

inline double rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    for (std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Sign changes between neighbours (zeros take the sign before them).
inline int zeroCrossings(const std::vector<std::int16_t>& samples)
{
    int count = 0;
    bool negative = !samples.empty() && samples[0] < 0;
    for (std::int16_t s : samples) {
        if (s == 0)
            continue;
        if ((s < 0) != negative)
            ++count;
        negative = s < 0;
    }
    return count;
}

// The lag of b against a, within +-range, at which they correlate best.
inline int bestLag(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int range)
{
    int best = 0;
    double bestScore = -1e300;
    const auto n = static_cast<long>(a.size() < b.size() ? a.size() : b.size());
    for (int lag = -range; lag <= range; ++lag) {
        double score = 0;
        for (long i = 0; i < n; ++i) {
            const long j = i + lag;
            if (j >= 0 && j < n)
                score += static_cast<double>(a[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(j)];
        }
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// A 16-bit PCM WAV file; false when it cannot be written.
inline bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, unsigned channels,
                     unsigned rate)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    auto put32 = [file](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    auto put16 = [file](std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(rate);
    put32(rate * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    std::fwrite("data", 1, 4, file);
    put32(bytes);
    for (std::int16_t s : samples)
        put16(static_cast<std::uint16_t>(s));
    return std::fclose(file) == 0;
}

// count silent MPEG-1 Layer III frames of 417 bytes: the 4-byte header (FF FB
// 90 00 stereo, FF FB 90 C0 mono) and zeros.
inline std::string silentFrames(std::size_t count, bool mono)
{
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(mono ? 0xC0 : 0x00);
    std::string frames;
    for (std::size_t i = 0; i < count; ++i)
        frames += frame;
    return frames;
}

} // namespace testsupport::audio
