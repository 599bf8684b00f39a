/*
 * Reads pictures from the "Graphics" folders into sprite sheets and hands the sheets out for
 * drawing. A single image goes from load() through findFile() and read() to readSheet(), which
 * decodes the file, and makeSheet(), which masks and builds the sheet. Sets of keyed files share
 * loadSheets() and keyedSheet(), and pass in their own search and read as callbacks. While the
 * provider loads lazily, load() only notes paths and the first getSpriteSheet() does the reading.
 * Sheets belong to the asset that read them, and readSheet() leaves the decoded size in width and
 * height for its callers.
 */
#include "client/asset/asset_image.h"

#include "client/asset/asset_formats.h"
#include "client/asset/asset_patterns.h"
#include "client/asset/asset_provider.h"
#include "client/asset/image_decode_ahead.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <limits>
#include <type_traits>

namespace CVAClient {

namespace {

// findFormat() uses the format number as the row's position, so the rows must stay in the order of
// AssetImage::Format: 3 gives the fourth row, PortableNetworkGraphics. A new format needs its row
// at the matching place and the array size raised.
const std::array<AssetFormatRow, 7>& formatTable()
{
    // Static, so the row pointers findFormat() returns stay valid after the call.
    static const std::array<AssetFormatRow, 7> table = {{
        {"GraphicsInterchangeFormat", {"gif", "giff"}},
        {"JointPhotographicExpertsGroup", {"jpg", "jpeg", "jpe", "jif", "jfif", "jfi"}},
        {"PhotoshopDocument", {"psd"}},
        {"PortableNetworkGraphics", {"png"}},
        {"RadianceHDR", {"hdr", "pic"}},
        {"TargaImageFile", {"tga", "bpx", "icb", "pix"}},
        {"WindowsBitmap", {"bmp", "dib"}},
    }};
    return table;
}

// Negative sizes and counts become 0: a plain cast would turn -1 into 4294967295.
std::uint32_t toUnsigned(std::int32_t value)
{
    return value < 0 ? 0 : static_cast<std::uint32_t>(value);
}

} // namespace

// --- AssetImage -------------------------------------------------------------------------

AssetImage::AssetImage() { type = Image; }

// Pointers handed out by getSpriteSheet() for this asset's own sheet end here; the provider's
// default graphic is not touched.
AssetImage::~AssetImage() { delete spriteSheet; }

std::string AssetImage::findFile()
{
    return findSingleFile("Graphics", extensionSet(*this, formats));
}

// Uses the same folder and extensions as findFile(), so that the file decoded ahead is the one
// load() asks for; change both together.
std::string AssetImage::fileToDecodeAhead() const
{
    return findSingleFile("Graphics", extensionSet(*this, formats), false);
}

void AssetImage::load()
{
    const std::string path = findFile();
    // The file is searched for even when loading lazily, but no callback is sent: reading waits
    // for getSpriteSheet().
    if (AssetProvider::loadsLazily()) {
        lazyPath = path;
        return;
    }
    notify(onLoadBegin, nullptr);
    // One of the two result callbacks goes out between begin and end. An empty path counts as a
    // failure, and the "Loading done" line follows either way.
    notify(read(path) ? onLoadSucceeded : onLoadFailed, nullptr);
    AssetLog::debug(logPrefix("load") + "Loading done: '" + fileName + "'");
    notify(onLoadEnd, nullptr);
}

SpriteSheet* AssetImage::getSpriteSheet()
{
    // spriteSheet is still null after a failed read, so the next call tries lazyPath again and the
    // default graphic is returned meanwhile.
    if (spriteSheet == nullptr && AssetProvider::loadsLazily())
        read(lazyPath);
    if (spriteSheet != nullptr)
        return spriteSheet;
    return AssetProvider::getDefaultGraphic(toUnsigned(width), toUnsigned(height));
}

std::vector<std::string> AssetImage::getExtensions(std::int32_t format) const
{
    const AssetFormatRow* row = findFormat(formatTable(), format);
    return row != nullptr ? row->extensions : std::vector<std::string>{};
}

AssetImage* AssetImage::setColorMask(bool value)
{
    colorMask = value;
    return this;
}

AssetImage* AssetImage::setHeight(std::int32_t value)
{
    height = value;
    return this;
}

AssetImage* AssetImage::setWidth(std::int32_t value)
{
    width = value;
    return this;
}

// The old sheet is deleted only once the new one exists, so a failed read leaves the asset
// drawable. After a successful one, earlier pointers from getSpriteSheet() are no longer valid.
bool AssetImage::read(const std::string& path)
{
    if (path.empty())
        return false;
    Log::Profiler block("AssetImage %s Read '%s'", AssetProvider::loadsLazily() ? "Lazy" : "Full", name.c_str());
    // Only the sub-type decides whether the picture is cut into frames.
    SpriteSheet* sheet = readSheet(path, subType == Strip, "'" + path + "'");
    if (sheet == nullptr)
        return false;
    delete spriteSheet;
    spriteSheet = sheet;
    AssetLog::debug(logPrefix("read") + "Loading succeeded: '" + path + "'");
    return true;
}

// Decodes the file and turns it into a new sheet that the caller must store or delete. A strip's
// frames are square, so the picture's width serves as the frame size: a 64 x 256 file has frames
// of 64 and room for four.
SpriteSheet* AssetImage::readSheet(const std::string& path, bool strip, const std::string& where,
                                   const std::string& operation, bool logFailure)
{
    const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(path);
    if (image == nullptr) {
        // A caller that writes its own failure line switches this one off, as the hull set's
        // reload() does.
        if (logFailure)
            AssetLog::debug(logPrefix(operation) + "Loading failed: " + where);
        return nullptr;
    }
    // Set only after a successful decode. From then on the size is that of the last picture read,
    // which the hull set divides to count its images and which default graphics are asked for in.
    width = static_cast<std::int32_t>(image->getSize().x);
    height = static_cast<std::int32_t>(image->getSize().y);
    // Only a warning: the sheet is made even when the height leaves a remainder.
    if (strip)
        warnHeight(operation, height, width, where);
    return makeSheet(*image, strip, width, path);
}

void AssetImage::warnHeight(const std::string& operation, std::int32_t imageHeight, std::int32_t frameSize,
                            const std::string& where) const
{
    // The test for 0 has to come first, as the remainder by 0 is undefined. With a frame size of
    // 64, a height of 256 passes and 250 leaves 58, so it is logged.
    if (frameSize != 0 && imageHeight % frameSize == 0)
        return;
    AssetLog::debug(logPrefix(operation) + "Warning: Image height is not a multiple of image width, received="
                    + Trellum::toString(imageHeight) + " expectedMultiple=" + Trellum::toString(frameSize) + " for "
                    + where);
}

SpriteSheet* AssetImage::makeSheet(sf::Image& image, bool strip, std::int32_t frameSize,
                                   const std::string& sheetName) const
{
    // Changes the pixels in place, so it must run before the sheet is built from them. Only opaque
    // pure black matches; a colour of (1, 0, 0) stays visible.
    if (colorMask)
        image.createMaskFromColor(sf::Color(0, 0, 0, 255), 0);
    auto* sheet = new SpriteSheet;
    sheet->name = sheetName;
    if (strip)
        sheet->buildPages(image, frameSize);
    else
        sheet->loadFromImage(image);
    return sheet;
}

// Walks the folders and does the logging, while take decides on each entry and stores it. The mods
// folder goes first so that a taker can refuse a regular file it already has from there.
void AssetImage::findModsThenRegular(const std::string& subPath, const FileTaker& take,
                                     const std::function<std::size_t()>& total)
{
    const std::string prefix = logPrefix("findFiles");
    std::uint32_t modded = 0;
    std::uint32_t regular = 0;

    const auto pass = [&](bool modPass) {
        const std::string folder = buildPath("Graphics", subPath, modPass);
        AssetLog::debug(prefix + (modPass ? "Processing modding path: " : "Processing regular path: ") + folder);
        std::uint32_t& count = modPass ? modded : regular;
        for (const FolderEntry& entry : listFolder(folder)) {
            // count is passed before it is raised, so the first file taken in a pass sees 0, and
            // the mods and regular passes count separately.
            const std::optional<std::string> added = take(entry, modPass, count);
            if (!added)
                continue;
            ++count;
            AssetLog::debug(prefix + (modPass ? "Added modded #" : "Added regular #") + *added);
        }
    };
    if (moddable && Settings::client::modding.get())
        pass(true);
    pass(false);

    // The total comes from the caller's own container and can be less than modded plus regular,
    // since a taker may report two files that share one key.
    AssetLog::debug(prefix + "Files found: modded=" + Trellum::toString(modded) + " regular="
                    + Trellum::toString(regular) + " total=" + Trellum::toString(total()));
}

std::unordered_map<std::uint32_t, std::string>
AssetImage::findNumberedFiles(const std::function<bool(const std::string&, NumberedName&)>& parse)
{
    const std::set<std::string> extensions = extensionSet(*this, formats);
    std::unordered_map<std::uint32_t, std::string> found;
    std::set<std::string> foundNames;
    findModsThenRegular(
        filePath,
        [&](const FolderEntry& entry, bool modPass, std::uint32_t) -> std::optional<std::string> {
            NumberedName parsed;
            if (!parse(entry.name, parsed))
                return std::nullopt;
            const std::string foundName = fileName + parsed.number;
            if (extensions.count(parsed.extension) == 0)
                return std::nullopt;
            // Applies to the regular pass only. It skips a number already found in the mods
            // folder, and also a second regular file with the same number text but another
            // extension.
            if (!modPass && foundNames.count(foundName) != 0)
                return std::nullopt;
            foundNames.insert(foundName);
            // emplace does not overwrite, so the first path of a key stays even when a later entry
            // with that key is reported as taken.
            found.emplace(parsed.key, entry.path);
            return Trellum::toString(parsed.key) + " '" + foundName + "." + parsed.extension + "'";
        },
        [&] { return found.size(); });
    return found;
}

// Runs the whole load of a keyed set; findFiles supplies the paths, and read must itself put the
// finished sheet into sheets, as only its result is looked at here.
template <class Key>
void AssetImage::loadSheets(SheetsBy<Key>& sheets, PathsBy<Key>& lazyPaths,
                            const std::function<PathsBy<Key>()>& findFiles, const ReadBy<Key>& read)
{
    constexpr bool numbered = std::is_same_v<Key, std::uint32_t>;
    const bool lazy = AssetProvider::loadsLazily();
    if (!lazy)
        notify(onLoadBegin, nullptr);
    const PathsBy<Key> files = findFiles();
    // Named so that it lives until the function returns and spans both the start of decoding and
    // the reads below.
    const ImageDecodeAhead::Session decoding;
    if (!lazy) {
        // Decoded on workers while the sheets before them are made.
        std::vector<std::string> paths;
        paths.reserve(files.size());
        // files is not changed between this loop and the reading loop, so the paths are handed
        // over in the order in which they are read.
        for (const auto& entry : files)
            paths.push_back(entry.second);
        ImageDecodeAhead::start(paths);
    }
    if (lazy) {
        sheets.reserve(sheets.size() + files.size());
        lazyPaths.reserve(lazyPaths.size() + files.size());
        for (const auto& [key, path] : files) {
            // A null sheet marks a key that is known but not yet read, which keyedSheet() looks
            // for. emplace leaves a sheet already held in place, while the path is replaced.
            sheets.emplace(key, nullptr);
            lazyPaths[key] = path;
        }
    } else {
        std::uint32_t number = 0;
        for (const auto& [key, path] : files) {
            // The callback gets the address of this local, so the pointer is good only during the
            // call. The files come from an unordered map, so a running number says nothing about
            // name order.
            std::uint32_t callbackValue = ++number;
            // Decided at compile time, because a text key could not be assigned to the number.
            if constexpr (numbered)
                callbackValue = key;
            notify(read(key, path) ? onLoadSucceeded : onLoadFailed, &callbackValue);
        }
    }
    // If one of five files cannot be decoded, a numbered set that began empty logs 4 and a named
    // one logs 5.
    AssetLog::debug(logPrefix("load") + "Loading done: " + Trellum::toString(numbered ? sheets.size() : files.size()));
    if (!lazy)
        notify(onLoadEnd, nullptr);
}

// Tells an unknown key, which gives null at once, from a known key with a null sheet, which is
// read now if loading is lazy.
template <class Key>
SpriteSheet* AssetImage::keyedSheet(SheetsBy<Key>& sheets, const PathsBy<Key>& lazyPaths, const Key& key,
                                    const ReadBy<Key>& read)
{
    const auto found = sheets.find(key);
    if (found == sheets.end())
        return nullptr;
    if (found->second == nullptr && AssetProvider::loadsLazily()) {
        const auto path = lazyPaths.find(key);
        read(key, path != lazyPaths.end() ? path->second : std::string());
    }
    // Looked up again because read() stores its sheet in the map and returns only a bool; after a
    // failed read this is still null.
    return sheets[key];
}

// The template bodies are in this source file, so the key types other sources use are instantiated
// here. A new key type needs its own lines.
template void AssetImage::loadSheets<std::uint32_t>(SheetsBy<std::uint32_t>&, PathsBy<std::uint32_t>&,
                                                    const std::function<PathsBy<std::uint32_t>()>&,
                                                    const ReadBy<std::uint32_t>&);
template void AssetImage::loadSheets<std::string>(SheetsBy<std::string>&, PathsBy<std::string>&,
                                                  const std::function<PathsBy<std::string>()>&,
                                                  const ReadBy<std::string>&);
template SpriteSheet* AssetImage::keyedSheet<std::string>(SheetsBy<std::string>&, const PathsBy<std::string>&,
                                                          const std::string&, const ReadBy<std::string>&);

SpriteSheet* AssetImage::numberedSheet(NumberedSheets& sheets, const NumberedPaths& lazyPaths, std::uint32_t key,
                                       const NumberedRead& read)
{
    if (SpriteSheet* sheet = keyedSheet(sheets, lazyPaths, key, read))
        return sheet;
    return AssetProvider::getDefaultGraphic(toUnsigned(width), toUnsigned(height));
}

std::uint32_t AssetImage::getFrameCount() const
{
    return spriteSheet != nullptr ? toUnsigned(spriteSheet->frameCount) : 0;
}

std::string AssetImage::subTypeToString(std::int32_t subType)
{
    switch (subType) {
    case SubTypeUnknown: return "Unknown";
    case Collection: return "Collection";
    case Hulls: return "Hulls";
    case Render: return "Render";
    case Single: return "Single";
    case Strip: return "Strip";
    case Tileset: return "Tileset";
    default: return "?";
    }
}

std::string AssetImage::formatToString(std::int32_t format)
{
    const AssetFormatRow* row = findFormat(formatTable(), format);
    return row != nullptr ? row->name : "";
}

// --- AssetImageCollection -------------------------------------------------------------------

AssetImageCollection::AssetImageCollection() { subType = Collection; }

// Sheets not yet read are null, which delete accepts.
AssetImageCollection::~AssetImageCollection()
{
    for (auto& [key, sheet] : sheets)
        delete sheet;
}

std::string AssetImageCollection::findFile() { throwUnusedMethod(); }
SpriteSheet* AssetImageCollection::getSpriteSheet() { throwUnusedMethod(); }

AssetImage* AssetImageCollection::setHeight(std::int32_t value)
{
    // Checked at the time of the call, so a height set before setStripType(true) is accepted.
    if (stripType)
        throwUnusedMethod();
    return AssetImage::setHeight(value);
}

AssetImageCollection* AssetImageCollection::setStripType(bool value)
{
    stripType = value;
    return this;
}

// stripType selects the name pattern, so it must be set before load().
std::unordered_map<std::uint32_t, std::string> AssetImageCollection::findFiles()
{
    return findNumberedFiles([this](const std::string& name, NumberedName& parsed) {
        return parseFileName(name, stripType, parsed.number, parsed.extension, parsed.key);
    });
}

bool AssetImageCollection::parseFileName(const std::string& name, bool strip, std::string& number,
                                         std::string& extension, std::uint32_t& key)
{
    return AssetPatterns::matchNumbered(name, strip ? AssetPatterns::collectionStrip() : AssetPatterns::collection(),
                                        number, extension, key);
}

void AssetImageCollection::load()
{
    loadSheets<std::uint32_t>(sheets, lazyPaths, [this] { return findFiles(); },
                 [this](std::uint32_t key, const std::string& path) { return read(key, path); });
}

bool AssetImageCollection::read(std::uint32_t key, const std::string& path)
{
    if (path.empty())
        return false;
    Log::Profiler block("AssetImageCollection %s Read '%s' #%u", AssetProvider::loadsLazily() ? "Lazy" : "Full",
                        name.c_str(), key);
    const std::string where = "#" + Trellum::toString(key) + " '" + path + "'";
    SpriteSheet* sheet = readSheet(path, stripType, where);
    if (sheet == nullptr)
        return false;
    // Reached only with a finished sheet, so a failed read adds no key and getCount() does not
    // grow. A new key starts as null, which makes the delete harmless.
    SpriteSheet*& slot = sheets[key];
    delete slot;
    slot = sheet;
    AssetLog::debug(logPrefix("read") + "Loading succeeded: " + where);
    return true;
}

SpriteSheet* AssetImageCollection::getSpriteSheet(std::uint32_t key)
{
    return numberedSheet(sheets, lazyPaths, key,
                         [this](std::uint32_t fileKey, const std::string& path) { return read(fileKey, path); });
}

// --- Single images and strips -----------------------------------------------------------------

AssetImageSingle::AssetImageSingle() { subType = Single; }

AssetImageStrip::AssetImageStrip() { subType = Strip; }

// Expects the bare name: "ship" is stored as "ship_strip", and passing "ship_strip" would add the
// suffix a second time.
Asset* AssetImageStrip::setFileName(const std::string& value)
{
    return Asset::setFileName(value + "_strip");
}

AssetImage* AssetImageStrip::setHeight(std::int32_t) { throwUnusedMethod(); }

} // namespace CVAClient
