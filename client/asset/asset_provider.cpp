/*
 * Keeps the client's assets by name and loads them from a queue. A queued asset waits in loadQueue
 * until loadQueued or loadNow takes it out, calls its load and passes it to registerLoaded, which
 * enters it in the map that the lookups read. Default sheets, tones and the default music are made
 * at the first request and kept until shutdown. The static methods work on one file-level pointer,
 * so create has to run before them and destroy ends their use. DefaultSound, at the end, plays a
 * tone from a buffer of its own.
 */
#include "client/asset/asset_provider.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_image.h"
#include "client/asset/data_file_stream.h"
#include "client/asset/default_sound.h"
#include "client/asset/image_decode_ahead.h"
#include "client/asset/sound_header.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "platform/files.h"
#include "platform/library_errors.h"
#include "trellum/conversion.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unistd.h>
#include <utility>

namespace CVAClient {

namespace {

// The one instance behind the static methods, null before create and again after destroy.
AssetProvider* provider = nullptr;

// The built-in shader stages. Stage files written for this client use the
// same block names and members wherever they meet one of these.
const char* const defaultVertexShader = "#version 330 compatibility\n"
                                        "out vertexType {\n"
                                        "\tvec3 normal;\n"
                                        "\tvec4 color;\n"
                                        "} vertex;\n"
                                        "void main() {\n"
                                        "\tvertex.normal = normalize(gl_NormalMatrix * gl_Normal);\n"
                                        "\tvertex.color = gl_Color;\n"
                                        "\tgl_Position = ftransform();\n"
                                        "}";

// Passes a single point through unchanged. The input is an array with one element per vertex of
// the primitive, one for points, which agrees with max_vertices = 1. The output block has another
// name than the input block, and the fragment stage has to use that name.
const char* const defaultGeometryShader = "#version 330\n"
                                          "layout(points) in;\n"
                                          "layout(points, max_vertices = 1) out;\n"
                                          "in vertexType {\n"
                                          "\tvec3 normal;\n"
                                          "\tvec4 color;\n"
                                          "} vertex[];\n"
                                          "out fragmentType {\n"
                                          "\tvec3 normal;\n"
                                          "\tvec4 color;\n"
                                          "} fragment;\n"
                                          "void main() {\n"
                                          "\tfor (int i = 0; i < gl_in.length(); i++) {\n"
                                          "\t\tfragment.normal = vertex[i].normal;\n"
                                          "\t\tfragment.color = vertex[i].color;\n"
                                          "\t\tgl_Position = gl_in[i].gl_Position;\n"
                                          "\t\tEmitVertex();\n"
                                          "\t}\n"
                                          "\tEndPrimitive();\n"
                                          "}";

// Reads the block fragmentType, which the geometry stage writes; the vertex stage writes
// vertexType. These built-in stages therefore link only with the geometry stage between the other
// two.
const char* const defaultFragmentShader = "#version 330 compatibility\n"
                                          "in fragmentType {\n"
                                          "\tvec3 normal;\n"
                                          "\tvec4 color;\n"
                                          "} fragment;\n"
                                          "void main() {\n"
                                          "\tgl_FragColor = fragment.color;\n"
                                          "}";

// Volumes run from 0 to 100, as SFML expects them: 150 becomes 100 and -5 becomes 0.
float clampVolume(float volume)
{
    return std::clamp(volume, 0.0f, 100.0f);
}

// The label of an asset in log lines, such as #7 'tree'. It reads the asset's fields directly, so
// the pointer must not be null.
std::string numbered(const Asset* asset)
{
    return "#" + Trellum::toString(asset->id) + " '" + asset->name + "'";
}

} // namespace

// --- Life cycle -------------------------------------------------------------------------

AssetProvider::AssetProvider() { AssetLog::info("Created asset provider!"); }

// Defined here and not in the header, because deleting the unique_ptr member needs the full
// DataFileStream type, which the header only declares. It frees nothing behind the raw pointers;
// shutdown does that and has to run before.
AssetProvider::~AssetProvider() = default;

void AssetProvider::create()
{
    if (provider == nullptr)
        provider = new AssetProvider;
}

void AssetProvider::destroy()
{
    if (provider == nullptr)
        return;
    // The file-level pointer stays set during shutdown and is cleared only after the delete, so
    // create can make a new provider afterwards.
    provider->shutdown();
    delete provider;
    provider = nullptr;
}

bool AssetProvider::isCreated()
{
    if (provider != nullptr)
        return true;
    // The false return lets each caller leave with a neutral result, such as null or an empty
    // list, when fatalError comes back.
    fatalError("Asset provider not yet created!", "Client\\trunk\\asset\\AssetProvider", false);
    return false;
}

bool AssetProvider::exists() { return provider != nullptr; }

std::vector<Asset*> AssetProvider::queuedAssetsForTesting()
{
    if (provider == nullptr)
        return {};
    return std::vector<Asset*>(provider->loadQueue.begin(), provider->loadQueue.end());
}

std::size_t AssetProvider::queueLength() { return provider != nullptr ? provider->loadQueue.size() : 0; }

// Empties the provider in a fixed order: registered assets, default objects, callbacks, then the
// assets still queued. An asset that the factory does not remove is logged and left alone, so one
// failure does not stop the rest.
void AssetProvider::shutdown()
{
    AssetLog::debug("Destroying asset provider...");
    if (!assets.empty()) {
        AssetLog::debug("Assets to delete: " + Trellum::toString(assets.size()));
        for (auto it = assets.begin(); it != assets.end();) {
            Asset* asset = it->second;
            if (AssetFactory::remove(asset)) {
                // erase returns the next valid iterator, which is why the loop header does not
                // advance. A refused asset keeps its entry, so the map afterwards holds exactly
                // the assets to be listed as remaining.
                it = assets.erase(it);
            } else {
                AssetLog::critical("Failed to delete asset: " + numbered(asset));
                ++it;
            }
        }
        AssetLog::debug("Assets remaining: " + Trellum::toString(assets.size()));
        if (!assets.empty()) {
            AssetLog::warning("There are assets remaining in memory, please check the code to fix possible crashes "
                              "caused by memleaking pointers!");
            for (const auto& [assetName, asset] : assets)
                AssetLog::warning("Remaining asset: " + numbered(asset));
        }
    }
    for (auto& [key, sheet] : defaultGraphics)
        delete sheet;
    defaultGraphics.clear();
    if (defaultMusic != nullptr) {
        defaultMusic->stop();
        delete defaultMusic;
        defaultMusic = nullptr;
    }
    defaultMusicFile.reset();
    for (auto& [frequency, sound] : defaultSounds)
        delete sound;
    defaultSounds.clear();
    onLoadBegin = nullptr;
    onLoadEnd = nullptr;
    onLoadFailed = nullptr;
    onLoadSucceeded = nullptr;
    if (!loadQueue.empty()) {
        AssetLog::debug("Queued assets to delete: " + Trellum::toString(loadQueue.size()));
        std::uint32_t failures = 0;
        while (!loadQueue.empty()) {
            Asset* asset = loadQueue.front();
            loadQueue.pop_front();
            // The name is copied first, because the asset must not be read any more once it has
            // been given to the factory.
            const std::string assetName = asset != nullptr ? asset->name : std::string();
            // The asset has left the queue whether or not its removal succeeds, so the loop ends
            // in any case. The queue is empty by then, and the count of failures is what tells how
            // many assets remain.
            if (!AssetFactory::remove(asset)) {
                AssetLog::critical("Failed to remove queued asset '" + assetName + "'!");
                ++failures;
            }
        }
        AssetLog::debug("Queued assets remaining: " + Trellum::toString(failures));
        if (failures != 0)
            AssetLog::warning("There are queued assets remaining in memory, please check the code to fix possible "
                              "crashes caused by memleaking pointers!");
    }
    AssetLog::info("Destroyed asset provider!");
}

// --- Registry ---------------------------------------------------------------------------

bool AssetProvider::has(const std::string& name)
{
    return isCreated() && provider->assets.count(name) != 0;
}


Asset* AssetProvider::lookup(const std::string& name, bool mustExist)
{
    if (provider == nullptr)
        return nullptr;
    if (mustExist && !has(name))
        return nullptr;
    // The subscript enters the null for an unknown name, so a lookup without mustExist can change
    // the map, and has reports that name from then on.
    return provider->assets[name];
}

void AssetProvider::erase(const std::string& name, const bool& mustExist)
{
    if (!isCreated())
        return;
    if (mustExist && provider->assets.count(name) == 0)
        return;
    // Erasing an unknown name has no effect on the map, so both values of mustExist leave the same
    // result.
    provider->assets.erase(name);
}

std::vector<Asset*> AssetProvider::getAssets()
{
    std::vector<Asset*> list;
    if (!isCreated())
        return list;
    // Entries that hold null are copied too, so callers have to test each pointer. The map is
    // unordered: the sequence is not that of loading or of the names, but it agrees with getNames
    // as long as the map is not changed in between.
    for (const auto& [name, asset] : provider->assets)
        list.push_back(asset);
    return list;
}

std::vector<std::string> AssetProvider::getNames()
{
    std::vector<std::string> list;
    if (!isCreated())
        return list;
    for (const auto& [name, asset] : provider->assets)
        list.push_back(name);
    return list;
}

// --- Queue and loading ------------------------------------------------------------------

void AssetProvider::queueAsset(Asset* asset)
{
    if (provider != nullptr)
        provider->loadQueue.push_back(asset);
}

void AssetProvider::registerLoaded(Asset* asset)
{
    // The first asset registered under a name keeps it. The caller must not use its pointer after
    // this call, since an asset that comes second is handed to the factory for removal.
    const auto found = assets.find(asset->getName());
    if (found == assets.end()) {
        assets.emplace(asset->getName(), asset);
        return;
    }
    // The name was taken before: nothing would ever reach this asset again.
    // (The same asset queued twice is already where it belongs.)
    if (found->second != asset)
        AssetFactory::remove(asset);
}

void AssetProvider::loadQueued()
{
    if (!isCreated())
        return;
    // The setting is read anew at each call and replaces whatever setLazyLoad stored before.
    provider->lazyLoad = Settings::client::assetLazyLoad.get();
    AssetLog::debug("Queued assets to load: " + Trellum::toString(provider->loadQueue.size()));
    // Lives until the method returns, so it spans the start of the decoding and all the loads that
    // follow.
    const ImageDecodeAhead::Session decoding;
    if (!provider->lazyLoad) {
        // The single pictures of the queue are decoded on workers while the
        // assets before them load; collections add their files as they load.
        std::vector<std::string> pictures;
        for (Asset* asset : provider->loadQueue) {
            if (asset == nullptr)
                continue;
            // The picture kinds that load their one file through AssetImage::load.
            const std::type_info& type = typeid(*asset);
            // The types are compared exactly, so a class derived from one of these three does not
            // count as a match and its file is not announced here.
            if (type == typeid(AssetImage) || type == typeid(AssetImageSingle) || type == typeid(AssetImageStrip))
                pictures.push_back(static_cast<const AssetImage*>(asset)->fileToDecodeAhead());
        }
        ImageDecodeAhead::start(pictures);
    }
    // The live queue is tested in each round, so assets queued during a load are loaded by the
    // same call. The provider is tested as well, because code run by a load may have destroyed it.
    while (provider != nullptr && !provider->loadQueue.empty()) {
        Asset* asset = provider->loadQueue.front();
        // Taken out before its load, so a loadNow called from within that load does not find the
        // same asset again.
        provider->loadQueue.pop_front();
        if (asset == nullptr)
            continue;
        Log::Profiler block("AssetProvider Load '%s'", asset->getName().c_str());
        // The asset has the provider's callbacks for this one load only. They are cleared below,
        // so a later load of the same asset does not report to them.
        asset->setOnLoadBegin(provider->onLoadBegin);
        asset->setOnLoadEnd(provider->onLoadEnd);
        asset->setOnLoadFailed(provider->onLoadFailed);
        asset->setOnLoadSucceeded(provider->onLoadSucceeded);
        // No result is looked at, so an asset is registered whether its load succeeded or failed.
        // The callbacks are how the outcome gets out.
        asset->load();
        asset->setOnLoadBegin(nullptr);
        asset->setOnLoadEnd(nullptr);
        asset->setOnLoadFailed(nullptr);
        asset->setOnLoadSucceeded(nullptr);
        if (provider != nullptr)
            provider->registerLoaded(asset);
    }
}

void AssetProvider::loadNow(const std::string& name)
{
    if (!isCreated())
        return;
    Log::Profiler block("AssetProvider Load '%s'", name.c_str());
    std::deque<Asset*> pending;
    // The queue is moved to a local one before any load. An asset that queues others while it
    // loads then appends to the empty member and does not disturb the loop over pending.
    pending.swap(provider->loadQueue);
    std::deque<Asset*> others;
    for (Asset* asset : pending) {
        // Null entries are kept in place here; loadQueued is what drops them.
        if (asset == nullptr || asset->getName() != name) {
            others.push_back(asset);
            continue;
        }
        // The provider's callbacks are not handed over on this path, unlike in loadQueued.
        asset->load();
        provider->registerLoaded(asset);
    }
    // Assets queued while loading go behind the others.
    others.insert(others.end(), provider->loadQueue.begin(), provider->loadQueue.end());
    // With a, text, b queued and text queueing c during its load, loadNow("text") leaves a, b, c.
    provider->loadQueue.swap(others);
}

bool AssetProvider::isLazyLoad()
{
    return isCreated() && provider->lazyLoad;
}

void AssetProvider::setLazyLoad(bool value)
{
    if (isCreated())
        provider->lazyLoad = value;
}

bool AssetProvider::loadsLazily()
{
    return provider != nullptr && provider->lazyLoad;
}

void AssetProvider::setOnLoadBegin(Asset::Callback callback)
{
    // loadQueued reads the four callbacks before each asset, so one set during a load takes effect
    // with the next asset.
    if (isCreated())
        provider->onLoadBegin = std::move(callback);
}

void AssetProvider::setOnLoadEnd(Asset::Callback callback)
{
    if (isCreated())
        provider->onLoadEnd = std::move(callback);
}

void AssetProvider::setOnLoadFailed(Asset::Callback callback)
{
    if (isCreated())
        provider->onLoadFailed = std::move(callback);
}

void AssetProvider::setOnLoadSucceeded(Asset::Callback callback)
{
    if (isCreated())
        provider->onLoadSucceeded = std::move(callback);
}

// --- Defaults ---------------------------------------------------------------------------

SpriteSheet* AssetProvider::getDefaultGraphic(const std::uint32_t& width, const std::uint32_t& height)
{
    const std::uint32_t sheetWidth = width == 0 ? 4 : width;
    // A width of 0 overrides the height as well: (0, 32) gives 4x4, (16, 0) gives 16x16 and (16,
    // 8) stays 16x8.
    const std::uint32_t sheetHeight = width == 0 ? 4 : (height == 0 ? width : height);
    // Built from the sizes after replacement, so requests for (16, 0) and (16, 16) share the sheet
    // "16x16".
    const std::string key = Trellum::toString(sheetWidth) + "x" + Trellum::toString(sheetHeight);
    if (!isCreated())
        return nullptr;
    if (const auto found = provider->defaultGraphics.find(key); found != provider->defaultGraphics.end())
        return found->second;
    sf::Image image;
    image.create(sheetWidth, sheetHeight, sf::Color(255, 0, 255, 255));
    auto* sheet = new SpriteSheet;
    sheet->name = "defaultGraphic:" + key;
    sheet->loadFromImage(image);
    // The map owns the sheet until shutdown. Callers share the pointer and must not delete it.
    provider->defaultGraphics.emplace(key, sheet);
    return sheet;
}

bool AssetProvider::hasDefaultGraphicForTesting(const std::uint32_t& width, const std::uint32_t& height)
{
    // The sizes are used as given, without the replacement of zeros in getDefaultGraphic: (0, 0)
    // asks for "0x0", a key that is never entered, while the sheet made for it is found under (4,
    // 4).
    return provider != nullptr
           && provider->defaultGraphics.count(Trellum::toString(width) + "x" + Trellum::toString(height)) != 0;
}

SpriteSheet* AssetProvider::getDefaultGraphic(const std::uint32_t& size)
{
    return getDefaultGraphic(size, size);
}

sf::Music* AssetProvider::getDefaultMusic()
{
    if (!isCreated())
        return nullptr;
    // Only a music that opened is kept, so this shortcut is not taken after a failure and the file
    // is tried again.
    if (provider->defaultMusic != nullptr)
        return provider->defaultMusic;
    const std::string path = getProgramWorkingDirectory() + "/Sound/wub.ogg";
    // Opened once, without waiting, and judged and streamed through that
    // descriptor: the decoder's own open of the path after the judgment read
    // whatever stood there by then (a FIFO put in its place held the client).
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    // A negative descriptor has two outcomes below. A file that is not regular or is too large is
    // refused with a reason; another failure, such as a missing file, leaves refused empty and is
    // reported as an open error.
    const int fd = platform::openDataFile(path, SoundHeader::maxMusicFileBytes, &status);
    bool first = false;
    std::string refused;
    if (fd >= 0)
        refused = SoundHeader::refusalOfOpenedMusic(path, fd, &first);
    else if (status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge)
        refused = SoundHeader::refusalOfMusic(path, &first);
    // No stream has taken the descriptor yet, so it is closed here. Further down this method no
    // longer closes it, having passed it to the DataFileStream.
    if (!refused.empty()) {
        if (fd >= 0)
            ::close(fd);
        // The refusal is logged only when the check has set first, while the null result is
        // returned each time.
        if (first) {
            AssetLog::warning("Music '" + path + "' " + refused + ", not played!");
            AssetLog::error("Failed to initialize default sound!");
        }
        return nullptr;
    }
    // The file first: it outlives the music, whose deletion stops it.
    std::unique_ptr<DataFileStream> file;
    auto music = std::make_unique<sf::Music>();
    bool opened = false;
    if (fd < 0) {
        // As the decoder says it for a file it cannot open.
        platform::LibraryErrors::write("Failed to open sound file \"" + path + "\" (couldn't open stream)\n");
    } else {
        file = std::make_unique<DataFileStream>(fd);
        // The decoder's words name the file, as its own open of the path did.
        opened = platform::LibraryErrors::decodeNaming([&] { return music->openFromStream(*file); },
                                                       "Failed to open sound file from stream",
                                                       "Failed to open sound file \"" + path + "\"");
    }
    if (!opened) {
        // Logged and null rather than thrown: no caller catches an exception
        // here, so a missing or broken "wub.ogg" took the whole client down
        // through std::terminate. defaultMusic stays null, so the next
        // request tries the file again.
        AssetLog::error("Failed to initialize default sound!");
        return nullptr;
    }
    // Clamped here because sf::Music gets the value directly; DefaultSound clamps in its own
    // setVolume.
    music->setVolume(clampVolume(Settings::audio::musicVolume.get()));
    // Moving the pointer leaves the stream object at its address, so the music goes on reading the
    // same object after the hand-over.
    provider->defaultMusicFile = std::move(file);
    provider->defaultMusic = music.release();
    return provider->defaultMusic;
}

DefaultSound* AssetProvider::getDefaultSound(const std::uint32_t& frequency)
{
    if (!isCreated())
        return nullptr;
    if (const auto found = provider->defaultSounds.find(frequency); found != provider->defaultSounds.end())
        return found->second;
    auto* sound = new DefaultSound(generateTone(44100, 44100, 30000, frequency));
    // The setting is read once, when the tone is made. A later change reaches an existing tone
    // only through its setVolume.
    sound->setVolume(Settings::audio::soundVolume.get());
    provider->defaultSounds.emplace(frequency, sound);
    return sound;
}

std::string AssetProvider::getDefaultVertexShader() { return defaultVertexShader; }
std::string AssetProvider::getDefaultGeometryShader() { return defaultGeometryShader; }
std::string AssetProvider::getDefaultFragmentShader() { return defaultFragmentShader; }

// --- DefaultSound -----------------------------------------------------------------------

DefaultSound::DefaultSound(const sf::SoundBuffer& tone) : buffer(tone) { sound.setBuffer(buffer); }

DefaultSound::~DefaultSound()
{
    // sf::Sound keeps only a pointer to its buffer. A bound sound is stopped and detached while
    // the buffer member still exists.
    if (bound) {
        sound.stop();
        sound.resetBuffer();
    }
}

void DefaultSound::setVolume(float value)
{
    // The clamped value is kept even when the sound is not bound; play applies it at the next
    // start.
    volume = clampVolume(value);
    if (bound)
        sound.setVolume(volume);
}

void DefaultSound::play()
{
    // A sound without a buffer is bound again before it starts, and bound then tells the
    // destructor to detach it. Volume and pitch are applied at each start, so values stored in the
    // meantime take effect here. Playing a sound that is already running starts it from the
    // beginning.
    if (sound.getBuffer() == nullptr) {
        sound.setBuffer(buffer);
        bound = true;
    }
    sound.setVolume(volume);
    sound.setPitch(pitch);
    sound.play();
}

} // namespace CVAClient
