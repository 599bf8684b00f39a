// The start-up loader's queue run with its progress callbacks over 60 strips
// of 64 x 1024, read at once and lazily, against the floor of decoding and
// uploading the same files in a plain loop; and hull animation over 5000
// ship records against a loop that only counts. The image figures need a
// display: run the program under xvfb-run -a. Like the client, which loads
// with its window's context current, they hold a current OpenGL context
// (without one SFML makes and drops a context for every texture call, which
// would be most of what is measured); the pictures are written before the
// timing starts.

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/hull_animation.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;

constexpr int stripCount = 60;
constexpr int recordCount = 5000;

// 60 strips of 64 x 1024 and a four-picture hull with its settings, made
// once per process.
class Pictures {
public:
    Pictures()
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        Settings::logging::assetConsole.set(false);
        Settings::logging::assetFile.set(false);
        std::filesystem::create_directories(folder_ / "Graphics/Strips");
        std::filesystem::create_directories(folder_ / "Graphics/Hulls");
        const sf::Image strip = testsupport::makeNumberedStrip(64, 16);
        for (int i = 0; i < stripCount; ++i) {
            const std::string path = folder_ / ("Graphics/Strips/s" + std::to_string(i) + "_strip.png");
            strip.saveToFile(path);
            paths.push_back(path);
        }
        testsupport::makeNumberedStrip(64, 4).saveToFile(folder_ / "Graphics/Hulls/hull1.png");
        testsupport::writeBytes(folder_ / "Graphics/Hulls/hull1.ini",
                                "frames=3\ndefaultNextAny=1,2,3\n[1]\ntile=2\n[2]\ntile=3\n[3]\ntile=4\n");
        hullPicture = folder_ / "Graphics/Hulls/hull1.png";
    }

    std::vector<std::string> paths;
    std::string hullPicture;

private:
    testsupport::TempFolder folder_{"corvessa_loader_bench"};
};

Pictures& pictures()
{
    static Pictures instance;
    return instance;
}

void queueRun(benchmark::State& state, bool lazy)
{
    if (!testsupport::holdDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    pictures();
    const sf::Context context;
    for (auto _ : state) {
        AssetProvider::create();
        AssetProvider::setLazyLoad(lazy);
        for (int i = 0; i < stripCount; ++i) {
            auto* strip = AssetFactory::create<AssetImageStrip>("s" + std::to_string(i));
            strip->setFileName("s" + std::to_string(i));
            strip->setFilePath("Strips");
            AssetProvider::queue(strip);
        }
        AssetLoader::loadTotal = static_cast<std::uint32_t>(AssetProvider::queueLength());
        AssetLoader::loadedCount = 0;
        AssetProvider::setOnLoadBegin(&onLoadProgress);
        AssetProvider::setOnLoadEnd(&onLoadNothing);
        AssetProvider::setOnLoadFailed(&onLoadNothing);
        AssetProvider::setOnLoadSucceeded(&onLoadNothing);
        AssetProvider::loadQueued();
        benchmark::DoNotOptimize(AssetLoader::loadedCount);
        AssetLoader::loadTotal = 0;
        AssetLoader::loadedCount = 0;
        AssetProvider::destroy();
    }
    state.SetItemsProcessed(state.iterations() * stripCount);
}

void BM_LoaderQueueFull(benchmark::State& state) { queueRun(state, false); }
BENCHMARK(BM_LoaderQueueFull)->Unit(benchmark::kMillisecond);

void BM_LoaderQueueLazy(benchmark::State& state) { queueRun(state, true); }
BENCHMARK(BM_LoaderQueueLazy)->Unit(benchmark::kMillisecond);

// The floor: decode each file and upload it as one texture.
void BM_DecodeAndUploadFloor(benchmark::State& state)
{
    if (!testsupport::holdDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    const std::vector<std::string>& paths = pictures().paths;
    const sf::Context context;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            sf::Image image;
            image.loadFromFile(path);
            sf::Texture texture;
            texture.loadFromImage(image);
            benchmark::DoNotOptimize(texture.getNativeHandle());
        }
    }
    state.SetItemsProcessed(state.iterations() * stripCount);
}
BENCHMARK(BM_DecodeAndUploadFloor)->Unit(benchmark::kMillisecond);

void BM_AnimateHulls(benchmark::State& state)
{
    AssetImageHulls hulls;
    hulls.readMeta(0, pictures().hullPicture, 4);
    std::vector<HullAnimation> records(recordCount);
    for (HullAnimation& record : records)
        record.hullKey = 0;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (HullAnimation& record : records)
            sum += hulls.animate(&record);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_AnimateHulls);

// The floor: one counter bump per record.
void BM_RecordLoopFloor(benchmark::State& state)
{
    std::vector<HullAnimation> records(recordCount);
    for (auto _ : state) {
        for (HullAnimation& record : records) {
            ++record.phase;
            benchmark::DoNotOptimize(record.phase);
        }
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_RecordLoopFloor);

} // namespace
