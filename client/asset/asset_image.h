#pragma once
// The image assets. Every picture the client draws is read from the kind
// folder "Graphics" (the mods folder first for a moddable asset while
// client.modding is on) into a SpriteSheet. Pure black becomes transparent
// while the colour mask is on. A missing or unreadable picture is drawn as the
// provider's default graphic of the configured size.
//
// AssetImageSingle is one picture, AssetImageStrip one vertical strip of
// square frames (its file name ends in "_strip"), AssetImageCollection any
// number of numbered files of one folder. The hull sets, the images drawn in
// code and the tile sets have headers of their own (asset_image_hulls.h,
// asset_image_render.h, asset_image_tileset.h).

#include "client/asset/asset.h"

#include <functional>
#include <optional>
#include <unordered_map>

class SpriteSheet;
namespace sf {
class Image;
}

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
    // The file load() will read, looked up without logging (empty when none):
    // the start-up decodes it ahead.
    std::string fileToDecodeAhead() const;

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
    // The failure line and the warning carry the operation's prefix; the
    // failure line is written only when logFailure is set.
    SpriteSheet* readSheet(const std::string& path, bool strip, const std::string& where,
                           const std::string& operation = "read", bool logFailure = true);
    // P + "Warning: Image height is not a multiple of image width, ..." when
    // height is no whole multiple of frameSize (a frame size of 0 included).
    void warnHeight(const std::string& operation, std::int32_t imageHeight, std::int32_t frameSize,
                    const std::string& where) const;
    // Applies the colour mask and makes a sheet named sheetName: a strip of
    // frames of frameSize, or one picture.
    SpriteSheet* makeSheet(sf::Image& image, bool strip, std::int32_t frameSize, const std::string& sheetName) const;

    // A numbered file found by findNumberedFiles: its number text, extension
    // and key.
    struct NumberedName {
        std::string number;
        std::string extension;
        std::uint32_t key = 0;
    };
    // What collections, hull sets and tile sets share: sheets and lazily kept
    // paths by key (a number, or a tile set's name), and their own read of
    // one file.
    template <class Key> using SheetsBy = std::unordered_map<Key, SpriteSheet*>;
    template <class Key> using PathsBy = std::unordered_map<Key, std::string>;
    template <class Key> using ReadBy = std::function<bool(const Key&, const std::string&)>;
    using NumberedSheets = SheetsBy<std::uint32_t>;
    using NumberedPaths = PathsBy<std::uint32_t>;
    using NumberedRead = ReadBy<std::uint32_t>;
    // The load of a keyed set: begin (unless lazy), the files found, then
    // each read with its callback, or only its path kept while lazy;
    // "Loading done: " + a count; end. A numbered set's callbacks get a
    // pointer to the file's key and the count is that of its sheets; a named
    // set's callbacks get a pointer to the file's running number (from 1) and
    // the count is that of the files found.
    template <class Key>
    void loadSheets(SheetsBy<Key>& sheets, PathsBy<Key>& lazyPaths, const std::function<PathsBy<Key>()>& findFiles,
                    const ReadBy<Key>& read);
    // The key's sheet, read first while lazy and not yet read; null for a key
    // not held or a file that cannot be read.
    template <class Key>
    SpriteSheet* keyedSheet(SheetsBy<Key>& sheets, const PathsBy<Key>& lazyPaths, const Key& key,
                            const ReadBy<Key>& read);
    // keyedSheet, or the default graphic of width x height where it is null.
    SpriteSheet* numberedSheet(NumberedSheets& sheets, const NumberedPaths& lazyPaths, std::uint32_t key,
                               const NumberedRead& read);
    // What a file search offers each folder entry to: the text after "#" of
    // its "Added modded #" or "Added regular #" line when the entry is taken
    // (the taker keeps it itself), nothing when it is skipped. taken counts
    // the entries this pass took before.
    using FileTaker =
        std::function<std::optional<std::string>(const FolderEntry& entry, bool modPass, std::uint32_t taken)>;
    // The file search of the keyed sets: the kind folder's subPath in the
    // mods folder first (moddable with client.modding on), then in the
    // regular one, each entry offered to take; logs each folder, each file
    // taken and the counts, total() being how many files were found.
    void findModsThenRegular(const std::string& subPath, const FileTaker& take,
                             const std::function<std::size_t()>& total);
    // The search of numbered files shared by collections and hull sets: the
    // mods folder first (moddable with client.modding on), then the regular
    // one, each entry read by parse; a regular file whose found name (fileName
    // + number text) was already found is skipped, and the first file of a
    // key stays.
    std::unordered_map<std::uint32_t, std::string>
    findNumberedFiles(const std::function<bool(const std::string&, NumberedName&)>& parse);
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

} // namespace CVAClient
