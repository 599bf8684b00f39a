// Start-up loading of sound assets, read at once against only searched
// (lazy), and the search of a large numbered image collection.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

constexpr int soundCount = 100;
constexpr int pictureCount = 1000;

// 100 sounds of a tenth of a second and 1000 collection files (their content
// is never read), made once per process.
class Fixture {
public:
    // The folder member is initialised before this body runs, so its path can already be used
    // here. The working directories are set to it first, which makes the benchmarks look for their
    // assets among the files written below.
    Fixture()
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        Settings::logging::assetConsole.set(false);
        Settings::logging::assetFile.set(false);
        std::filesystem::create_directories(folder_ / "Sound");
        std::filesystem::create_directories(folder_ / "Graphics/Space");
        // 4410 mono samples at 44100 per second give 4410 / 44100 = 0.1 s of a constant level.
        std::vector<sf::Int16> samples(4410, 1000);
        sf::SoundBuffer buffer;
        buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100);
        for (int i = 0; i < soundCount; ++i)
            buffer.saveToFile(folder_ / ("Sound/s" + std::to_string(i) + ".wav"));
        // Pictures count from 1 (space1 to space1000), while the sounds count from 0 (s0 to s99),
        // as loadSounds expects.
        for (int i = 1; i <= pictureCount; ++i)
            testsupport::writeBytes(folder_ / ("Graphics/Space/space" + std::to_string(i) + ".png"), "x");
    }

private:
    testsupport::TempFolder folder_{"corvessa_asset_bench"};
};

Fixture& fixture()
{
    // Built on the first call and shared by later benchmarks in the process.
    static Fixture instance;
    return instance;
}

void loadSounds(benchmark::State& state, bool lazy)
{
    // Called ahead of the loop so that writing the files is not timed.
    fixture();
    // The setting outlives a run, so each run sets its own value.
    Settings::client::assetLazyLoad.set(lazy);
    for (auto _ : state) {
        // Creating and destroying the provider is part of the timed figure, and every iteration
        // queues all the sounds anew.
        AssetProvider::create();
        for (int i = 0; i < soundCount; ++i) {
            auto* sound = AssetFactory::create<AssetAudioSound>("sound_" + std::to_string(i));
            // The file name has neither folder nor extension: s7 stands for Sound/s7.wav.
            sound->fileName = "s" + std::to_string(i);
            AssetProvider::queue(sound);
        }
        AssetProvider::loadQueued();
        AssetProvider::destroy();
    }
}

void BM_SoundsFull(benchmark::State& state) { loadSounds(state, false); }
void BM_SoundsLazy(benchmark::State& state) { loadSounds(state, true); }
BENCHMARK(BM_SoundsFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundsLazy)->Unit(benchmark::kMillisecond);

void BM_CollectionSearch(benchmark::State& state)
{
    // Needed for its side effects, the folders and pictures; the result is unused.
    fixture();
    AssetImageCollection collection;
    collection.setFilePath("Space");
    for (auto _ : state)
        benchmark::DoNotOptimize(collection.findFiles());
}
BENCHMARK(BM_CollectionSearch)->Unit(benchmark::kMillisecond);

} // namespace
