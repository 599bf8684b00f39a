// Decode speed and open cost of the MP3 sound file reader, each beside the
// same work done by a plain libmpg123 handle. "audio_s_per_cpu_s" is seconds
// of audio decoded per second of CPU time.

#include "client/audio/sfex/sound_file_reader_mpg123.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string fixture = std::string(AUDIO_FIXTURES) + "/stereo60s.mp3";
constexpr double audioSeconds = 60.0;

struct Registered {
    Registered() { sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>(); }
};

void BM_Mp3ReaderDecode(benchmark::State& state)
{
    static Registered registered;
    std::ostringstream quiet; // the final "stream empty" line
    std::streambuf* old = std::cerr.rdbuf(quiet.rdbuf());
    std::vector<sf::Int16> samples(44100 * 2);
    for (auto _ : state) {
        sf::InputSoundFile file;
        if (!file.openFromFile(fixture)) {
            state.SkipWithError("fixture missing");
            break;
        }
        while (file.read(samples.data(), samples.size()) == samples.size())
            ;
    }
    std::cerr.rdbuf(old);
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3ReaderDecode)->Unit(benchmark::kMillisecond);

void BM_Mpg123PlainDecode(benchmark::State& state)
{
    mpg123_init();
    std::vector<unsigned char> buffer(44100 * 4);
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_FLAGS, 0x8060, 0.0);
        if (mpg123_open(handle, fixture.c_str()) != MPG123_OK) {
            mpg123_delete(handle);
            state.SkipWithError("fixture missing");
            break;
        }
        std::size_t done = 0;
        int answer = MPG123_OK;
        while (answer == MPG123_OK || answer == MPG123_NEW_FORMAT)
            answer = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        mpg123_close(handle);
        mpg123_delete(handle);
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mpg123PlainDecode)->Unit(benchmark::kMillisecond);

void BM_Mp3ReaderOpen(benchmark::State& state)
{
    for (auto _ : state) {
        sf::FileInputStream stream;
        stream.open(fixture);
        bool opened = false;
        if (sfex::SoundFileReaderMpg123::check(stream)) {
            sfex::SoundFileReaderMpg123 reader;
            sf::SoundFileReader::Info info;
            opened = reader.open(stream, info);
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_Mp3ReaderOpen)->Unit(benchmark::kMillisecond);

void BM_Mpg123Scan(benchmark::State& state)
{
    mpg123_init();
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_FLAGS, 0x8060, 0.0);
        if (mpg123_open(handle, fixture.c_str()) == MPG123_OK)
            mpg123_scan(handle);
        benchmark::DoNotOptimize(mpg123_length(handle));
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}
BENCHMARK(BM_Mpg123Scan)->Unit(benchmark::kMillisecond);

} // namespace
