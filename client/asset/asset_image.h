#pragma once
// The image assets. Every picture the client draws is read from the kind
// folder "Graphics" (the mods folder first for a moddable asset while
// client.modding is on) into a SpriteSheet. Pure black becomes transparent
// while the colour mask is on. A missing or unreadable picture is drawn as the
// provider's default graphic of the configured size.
//
// AssetImageSingle is one picture, AssetImageStrip one vertical strip of
// square frames (its file name ends in "_strip"), AssetImageCollection any
// number of numbered files of one folder.

#include "client/asset/asset.h"

#include <unordered_map>

class SpriteSheet;

namespace CVAClient {

class AssetImage : public Asset {
public:
    enum SubType : std::int32_t {
        SubTypeUnknown = 0,
        Collection = 1,
        Hulls = 2,
        Render = 3,
        Single = 4,
        Strip = 5,
        Tileset = 6,
    };

    enum Format : std::int32_t {
        GraphicsInterchangeFormat = 0,
        JointPhotographicExpertsGroup = 1,
        PhotoshopDocument = 2,
        PortableNetworkGraphics = 3,
        RadianceHDR = 4,
        TargaImageFile = 5,
        WindowsBitmap = 6,
    };

    AssetImage();
    ~AssetImage() override;

    std::string findFile() override;
    void load() override;

    // The sheet, read on first use while the provider loads lazily; the
    // provider's default graphic of width x height when there is none.
    virtual SpriteSheet* getSpriteSheet();
    // The file name extensions of the format; empty for an unknown one.
    virtual std::vector<std::string> getExtensions(std::int32_t format) const;
    virtual AssetImage* setColorMask(bool value);
    virtual AssetImage* setHeight(std::int32_t value);
    virtual AssetImage* setWidth(std::int32_t value);

    // Reads one picture into the sheet; false for an empty path or a file that
    // cannot be decoded (nothing changes then).
    bool read(const std::string& path);

    bool isColorMask() const { return colorMask; }
    std::int32_t getHeight() const { return height; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getSubType() const { return subType; }
    // The sheet's frame count; 0 without a sheet.
    std::uint32_t getFrameCount() const;

    // "Unknown", "Collection", "Hulls", "Render", "Single", "Strip", "Tileset";
    // "?" otherwise.
    static std::string subTypeToString(std::int32_t subType);
    // The format's name; "" for an unknown one.
    static std::string formatToString(std::int32_t format);

    bool colorMask = true;
    SpriteSheet* spriteSheet = nullptr; // owned
    std::vector<Format> formats{PortableNetworkGraphics, WindowsBitmap};
    std::int32_t height = 0;
    std::string lazyPath;
    std::int32_t subType = SubTypeUnknown;
    std::int32_t width = 0;

protected:
    // Decodes a picture: sets width and height, warns about a strip whose
    // height is no multiple of its width (the warning ends in where), applies
    // the colour mask and makes the sheet named with the path. Null when the
    // file cannot be decoded.
    SpriteSheet* readSheet(const std::string& path, bool strip, const std::string& where);
};

class AssetImageCollection : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Collection;

    AssetImageCollection();
    ~AssetImageCollection() override;

    // Not supported: use the numbered forms.
    std::string findFile() override;
    SpriteSheet* getSpriteSheet() override;
    // Not supported while stripType is set: a strip's height comes from its
    // files.
    AssetImage* setHeight(std::int32_t value) override;

    void load() override;

    // Every numbered file of the folder: key (number - 1) -> path. A mods
    // file replaces the regular file of the same number text.
    std::unordered_map<std::uint32_t, std::string> findFiles();
    // Whether a file name belongs to a collection of the strip type or not,
    // with its number text, its extension and its key (the number - 1). A
    // number text "0" and numbers beyond 32 bits name no file of it.
    static bool parseFileName(const std::string& name, bool strip, std::string& number, std::string& extension,
                              std::uint32_t& key);
    // Reads one file into the key's sheet.
    bool read(std::uint32_t key, const std::string& path);
    // The key's sheet, read on first use while the provider loads lazily; the
    // default graphic for a key not held or a picture that cannot be read.
    SpriteSheet* getSpriteSheet(std::uint32_t key);

    std::size_t getCount() const { return sheets.size(); }
    AssetImageCollection* setStripType(bool value);
    bool isStripType() const { return stripType; }

    std::unordered_map<std::uint32_t, SpriteSheet*> sheets; // owned; null while not read
    bool stripType = false;
    std::unordered_map<std::uint32_t, std::string> lazyPaths;
};

class AssetImageSingle : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Single;

    AssetImageSingle();
};

class AssetImageStrip : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Strip;

    AssetImageStrip();

    // Stores the name with "_strip" appended.
    Asset* setFileName(const std::string& value) override;
    // Not supported: a strip's height comes from its file.
    AssetImage* setHeight(std::int32_t value) override;
};

// The hull sets, the images drawn in code and the tile sets.
class AssetImageHulls : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Hulls;

    AssetImageHulls();
};

class AssetImageRender : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Render;

    AssetImageRender();
};

// The meta data of one tile set: one record per tile, index 0 first. An
// index outside the records reads the all-zero default record.
class AssetImageTilesetMeta {
public:
    struct Tile {
        std::int32_t doorOrientation = 0;
        std::int32_t doorType = 0;
        std::int32_t getDoorType() const { return doorType; }
    };

    explicit AssetImageTilesetMeta(std::string name = "?");
    const std::string& getName() const { return name; }
    // The record at `index`, or the default record when there is none.
    const Tile* getTile(std::int64_t index) const;
    std::vector<Tile> tiles;

private:
    std::string name;
    Tile defaultTile;
};

class AssetImageTileset : public AssetImage {
public:
    static constexpr std::int32_t assetType = Image;
    static constexpr std::int32_t assetSubType = Tileset;

    AssetImageTileset();

    // The tile sets the image holds, by name, in the order added.
    AssetImageTileset* addTileset(const std::string& name)
    {
        tilesets.push_back(name);
        return this;
    }
    std::vector<std::string> tilesets;

    // The sheets of every tile set by name (a sheet may be null when it
    // could not be read).
    static std::unordered_map<std::string, SpriteSheet*> getSpriteSheets();
    // The meta data of the named tile set; the default meta (no door, no
    // animation) for a name without one. Never null.
    static const AssetImageTilesetMeta* getTilesetMeta(const std::string& name);
    // Filled where the tile sets are read (and by tests).
    static void setTileset(const std::string& name, SpriteSheet* sheet, AssetImageTilesetMeta meta);
    static void clearTilesets();
};

} // namespace CVAClient
