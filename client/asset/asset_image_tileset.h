#pragma once
// The tile sets: picture strips of square tiles in the folder
// "Graphics/Tiles" (the mods one first for a moddable asset while
// client.modding is on), each named by its file name without "_strip" and
// extension ("stars_strip.png" is the tile set "stars"). The client holds
// all of them in one asset, "graphic_tileset" (the loader's slot of that
// name); the tile renderer takes all sheets at once and the door and
// collision code reads the settings of single tiles.
//
// The .ini beside a strip (stars_strip.ini) has one section per tile that
// needs a record, named by the tile's index (tile n of the strip, from 1, is
// record n): "animation", "doorOrientation", "doorType", "frameNext",
// "framePrev", "nebula". Door texts are exact and case-sensitive: "none",
// "north", "east", "south", "west", "horizontal", "vertical" and "none",
// "single", "double"; any other text is 0.
//
// Main thread only.

#include "client/asset/asset_image.h"

#include <memory>

namespace CVAClient {

class AssetImageTilesetMeta {
public:
    enum DoorOrientation : std::int32_t {
        OrientationNone = 0,
        North = 1,
        East = 2,
        South = 3,
        West = 4,
        Horizontal = 5,
        Vertical = 6,
    };
    enum DoorType : std::int32_t {
        DoorNone = 0,
        DoorSingle = 1,
        DoorDouble = 2,
    };

    struct Tile {
        bool animation = false; // a frame of an animation chain
        std::int32_t doorOrientation = OrientationNone;
        std::int32_t doorType = DoorNone;
        std::int32_t animationFirst = 0; // first frame of the chain (computed)
        std::int32_t animationLast = 0;  // last frame of the chain (computed)
        std::int32_t frameNext = 0;      // 0: none
        std::int32_t framePrev = 0;      // 0: none
        std::uint32_t index = 0;
        bool nebula = false;

        bool isAnimation() const { return animation; }
        std::int32_t getDoorOrientation() const { return doorOrientation; }
        std::int32_t getDoorType() const { return doorType; }
        std::int32_t getAnimationFirst() const { return animationFirst; }
        std::int32_t getAnimationLast() const { return animationLast; }
        std::int32_t getFrameNext() const { return frameNext; }
        std::int32_t getFramePrev() const { return framePrev; }
        bool isFirstFrame() const { return framePrev == 0; }
        bool isLastFrame() const { return frameNext == 0; }
        std::uint32_t getIndex() const { return index; }
        bool isNebula() const { return nebula; }
    };

    explicit AssetImageTilesetMeta(std::string name = "?");

    const std::string& getName() const { return name; }
    // The record at index; the all-zero default record for an index outside
    // the records.
    const Tile* getTile(std::int64_t index) const;
    // The links of the tile's chain (0 for a tile without links).
    std::uint32_t getChainLength(const Tile& tile) const;
    // The chain's first and last frame; the tile's own index for a tile that
    // is no animation frame.
    std::int32_t getChainFirst(const Tile& tile) const;
    std::int32_t getChainLast(const Tile& tile) const;

    // The record a walk along frameNext (forward) or framePrev reaches: it
    // stops at a link of 0, before a link outside the records, and after as
    // many steps as there are records (so a cycle ends too).
    const Tile& walkChain(const Tile& tile, bool forward) const;
    // The number of steps of that walk.
    std::uint32_t chainSteps(const Tile& tile, bool forward) const;

    // "none" ... "vertical" -> 0 ... 6; "none", "single", "double" -> 0 ... 2.
    static std::int32_t doorOrientationFromText(const std::string& text);
    static std::int32_t doorTypeFromText(const std::string& text);

    std::string name;
    std::vector<Tile> tiles; // by index, index 0 first
    Tile defaultTile;
};

class AssetImageTileset : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Tileset;

    AssetImageTileset();
    ~AssetImageTileset() override;

    // Not supported: a tile set has no file name or path of its own.
    std::string getFileName() const override;
    std::string getFilePath() const override;
    Asset* setFileName(const std::string& value) override;
    Asset* setFilePath(const std::string& value) override;
    std::string findFile() override;
    SpriteSheet* getSpriteSheet() override;
    AssetImage* setHeight(std::int32_t value) override;

    void load() override;

    // Every tile set strip: name -> path, mods files first.
    std::unordered_map<std::string, std::string> findFiles();
    // Whether a file name is a tile set strip, with its name and extension.
    static bool parseFileName(const std::string& fileName, std::string& name, std::string& extension);
    // Reads one strip and its .ini; false (nothing changes) for an empty path
    // or a picture that cannot be decoded.
    bool read(const std::string& tilesetName, const std::string& path);
    // The set's sheet, read on first use while the provider loads lazily; the
    // 64 x 64 default graphic for an unknown name or a strip that cannot be
    // read.
    SpriteSheet* getSpriteSheet(const std::string& tilesetName);
    // Reads the .ini beside the strip at imagePath into a meta with records
    // 0 ... tileCount and stores it unless the name has one. Never throws for
    // what the file holds. The stored meta of the name.
    AssetImageTilesetMeta* readMeta(const std::string& tilesetName, const std::string& imagePath,
                                    std::uint32_t tileCount);
    void addFileIgnore(const std::string& tilesetName);

    // The sheets of the tile set of the "graphic_tileset" slot by name, lazily
    // loaded ones read first; a sheet that could not be read is null. Empty
    // without that tile set.
    static std::unordered_map<std::string, SpriteSheet*> getSpriteSheets();
    // The settings of a tile set of the "graphic_tileset" slot; the default
    // meta (name "?", one all-zero record) for a name without settings.
    // Never null.
    static const AssetImageTilesetMeta* getTilesetMeta(const std::string& tilesetName);

    std::unordered_map<std::string, SpriteSheet*> sheets; // owned; null while not read
    std::vector<std::string> fileIgnore;
    std::unordered_map<std::string, std::string> lazyPaths;
    std::unordered_map<std::string, std::unique_ptr<AssetImageTilesetMeta>> metas;
    std::unique_ptr<AssetImageTilesetMeta> defaultMeta;
};

} // namespace CVAClient
