#pragma once
// The one registry of assets. The provider owns every asset handed to it:
// the load queue of defined assets, and the map of loaded assets by name. It
// decides whether loading is lazy, gives its four load callbacks to each
// asset it loads, and hands out defaults: a magenta default graphic of any
// size, a default music, generated default tones and the built-in shader
// sources.
//
// The provider is made once at start-up (create) and destroyed at exit after
// the audio manager, which may still play buffers of sound assets, and before
// the log channels. Every operation that needs it reports the fatal error
// "Asset provider not yet created!" while there is none, except get and
// queue, which then quietly do nothing.
//
// Main thread only.

#include "client/asset/asset.h"

#include <deque>
#include <memory>
#include <unordered_map>

class SpriteSheet;

namespace sf {
class Music;
}

namespace CVAClient {

class DataFileStream;

struct DefaultSound;

class AssetProvider {
public:
    // Makes the provider when there is none.
    static void create();
    // Shuts the provider down (logging what it deletes) and deletes it.
    static void destroy();
    // True when the provider exists; otherwise the fatal error, and false.
    static bool isCreated();
    // Whether the provider exists (never a fatal error).
    static bool exists();

    // --- Registry ----------------------------------------------------------------

    // An entry of that name exists, also one holding null.
    static bool has(const std::string& name);
    // The registered asset of that name when it is a T; null without a
    // provider, for an asset of another class, and for an unknown name. Without
    // mustExist an unknown name is entered with null. Taken as a T without a
    // look at its class, an asset of another class under an expected name (a
    // registry file, which an update or a mod fills, naming a sound
    // "graphic_cursor") was read as the wrong object: the client crashed or
    // drew garbage. Null is what the callers meet for a missing asset.
    template <typename T>
    static T* get(const std::string& name, const bool& mustExist = false)
    {
        Asset* asset = lookup(name, mustExist);
        if (asset == nullptr || asset->getType() != T::assetType || asset->getFamilySubType() != T::assetSubType)
            return nullptr;
        return static_cast<T*>(asset);
    }
    // Removes the entry; the asset is not deleted.
    static void erase(const std::string& name, const bool& mustExist);
    // The registered assets and their names, in map order.
    static std::vector<Asset*> getAssets();
    static std::vector<std::string> getNames();

    // --- Queue and loading --------------------------------------------------------

    // Appends the asset to the load queue; without a provider nothing happens
    // and the asset stays with its creator.
    template <typename T>
    static void queue(T* asset)
    {
        queueAsset(asset);
    }
    // The number of queued assets; 0 without a provider.
    static std::size_t queueLength();
    // The queued assets in queue order; empty without a provider.
    static std::vector<Asset*> queuedAssetsForTesting();
    // Loads the whole queue in order and registers every asset under its name
    // (an asset whose name is taken is deleted after its load).
    static void loadQueued();
    // Loads at once every queued asset of that name; the others keep their
    // order.
    static void loadNow(const std::string& name);
    static bool isLazyLoad();
    static void setLazyLoad(bool value);
    // Whether the provider exists and loads lazily (never a fatal error).
    static bool loadsLazily();
    static void setOnLoadBegin(Asset::Callback callback);
    static void setOnLoadEnd(Asset::Callback callback);
    static void setOnLoadFailed(Asset::Callback callback);
    static void setOnLoadSucceeded(Asset::Callback callback);

    // --- Defaults -------------------------------------------------------------------

    // The magenta sheet of width x height ("4x4" for width 0, width x width
    // for height 0), made once per size.
    static SpriteSheet* getDefaultGraphic(const std::uint32_t& width, const std::uint32_t& height);
    static SpriteSheet* getDefaultGraphic(const std::uint32_t& size);
    // Whether the magenta sheet of that size was made already; makes none.
    static bool hasDefaultGraphicForTesting(const std::uint32_t& width, const std::uint32_t& height);
    // The program folder's "Sound/wub.ogg", opened once at the music volume and
    // not started; null (logged) while it cannot be opened.
    static sf::Music* getDefaultMusic();
    // One second of a sine tone of that frequency, made once per frequency.
    static DefaultSound* getDefaultSound(const std::uint32_t& frequency);
    // The built-in shader stages, used where a shader's file is missing.
    static std::string getDefaultVertexShader();
    static std::string getDefaultGeometryShader();
    static std::string getDefaultFragmentShader();

    AssetProvider(const AssetProvider&) = delete;
    AssetProvider& operator=(const AssetProvider&) = delete;

    std::unordered_map<std::string, Asset*> assets;
    std::unordered_map<std::string, SpriteSheet*> defaultGraphics; // owned
    sf::Music* defaultMusic = nullptr;                             // owned
    // The checked file the default music streams from; it outlives the music,
    // whose every stop (the one at its deletion too) reads it again.
    std::unique_ptr<DataFileStream> defaultMusicFile;
    std::unordered_map<std::uint32_t, DefaultSound*> defaultSounds; // owned
    bool lazyLoad = false;
    Asset::Callback onLoadBegin;
    Asset::Callback onLoadEnd;
    Asset::Callback onLoadFailed;
    Asset::Callback onLoadSucceeded;
    std::deque<Asset*> loadQueue; // first in, first out

private:
    AssetProvider();
    ~AssetProvider();

    void shutdown();
    void registerLoaded(Asset* asset);
    static Asset* lookup(const std::string& name, bool mustExist);
    static void queueAsset(Asset* asset);
};

} // namespace CVAClient
