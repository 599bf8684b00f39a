// The asset registry: assets defined by a pair of INI files instead of code.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_ini_values.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/asset/graphic_slots.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "trellum/ini.h"

#include <algorithm>
#include <string>
#include <vector>

namespace CVAClient {
namespace {

// The source name that finishRegistry gives with both of its fatal errors.
constexpr const char* registrySource = "Client\\trunk\\asset\\AssetLoader";

// One section's values: the override file's for a moddable asset, with the
// base file's (or the key's default) as their default.
class SectionReader {
public:
    // The reader keeps references to both files and to the section name, so these must outlive it.
    // It is meant as a local of defineSection, whose arguments do.
    SectionReader(Trellum::IniFile& base, Trellum::IniFile& mods, const std::string& section, bool moddable)
        : base_(base), mods_(mods), section_(section), moddable_(moddable)
    {
    }

    // With fileName "a.png" in the base file and "b.png" in the override file, a moddable section
    // gives "b.png" and any other gives "a.png". A key found in neither file gives def.
    std::string text(const std::string& key, const std::string& def)
    {
        const std::string value = base_.hasKey(section_, key) ? base_.getString(section_, key, def) : def;
        if (!moddable_ || !mods_.hasKey(section_, key))
            return value;
        return mods_.getString(section_, key, value);
    }
    std::int32_t integer(const std::string& key)
    {
        // Read in two steps: the base value, with 0 as its default, becomes the default of the
        // override read. truth and list work the same way.
        const std::int32_t value = AssetIni::getInt(base_, 0, section_, key);
        return moddable_ ? AssetIni::getInt(mods_, value, section_, key) : value;
    }
    bool truth(const std::string& key, bool def)
    {
        const bool value = AssetIni::getBool(base_, def, section_, key);
        return moddable_ ? AssetIni::getBool(mods_, value, section_, key) : value;
    }
    std::vector<std::string> list(const std::string& key)
    {
        // Items are separated by semicolons, and the default is an empty list.
        const std::vector<std::string> value = AssetIni::getTextList(base_, {}, section_, key, ";");
        return moddable_ ? AssetIni::getTextList(mods_, value, section_, key, ";") : value;
    }

private:
    Trellum::IniFile& base_;
    Trellum::IniFile& mods_;
    const std::string& section_;
    bool moddable_;
};

// The comparison is exact. "vertex" in lower case or "VertexFragment" with its parts the other way
// round gives Unknown.
std::int32_t compositionOf(const std::string& text)
{
    static const std::pair<const char*, std::int32_t> names[] = {
        {"Geometry", AssetTextShader::Geometry},
        {"GeometryFragment", AssetTextShader::GeometryFragment},
        {"GeometryFragmentVertex", AssetTextShader::GeometryFragmentVertex},
        {"GeometryVertex", AssetTextShader::GeometryVertex},
        {"Fragment", AssetTextShader::Fragment},
        {"FragmentVertex", AssetTextShader::FragmentVertex},
        {"Vertex", AssetTextShader::Vertex},
    };
    for (const auto& [name, value] : names)
        if (text == name)
            return value;
    return AssetTextShader::Unknown;
}

// Mod files come from outside: a file name stays inside its folder and a
// path below the kind's folder. Taken as written, a mod's "Assets.ini" with
// a file name of "../../.ssh/id_rsa" or an absolute path made the client
// open and decode any file of the player's account.
bool safeFileName(const std::string& name) { return name.find_first_of("/\\") == std::string::npos; }

// Refuses a path that starts with a separator or has ".." as one of its parts, with both slashes
// counted as separators. "Ships/../x" is refused at its second part, while "a..b/c" passes because
// no part is exactly "..".
bool safeFilePath(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further separator the part ends at the end of the path. For "a/.." the parts
        // run from 0 to 1 and from 2 to 4; start then becomes 5 and the loop ends.
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void warnUnsafe(const std::string& section)
{
    Log::write("Asset registry section '" + section + "' skipped: its file lies outside the asset folders.",
               Log::ChannelAsset, Log::LevelWarning);
}

// The last step of a definition: it gives the asset to the queue, or to the factory for removal
// when there is no provider. All values have to be set before, and the caller must not use the
// pointer afterwards.
template <typename T>
void enqueue(T* asset, bool moddable)
{
    asset->setModdable(moddable);
    if (AssetProvider::exists())
        AssetProvider::queue(asset);
    else
        AssetFactory::remove(asset);
}

// The image keys every image kind reads first.
template <typename T>
bool configureImage(T* asset, SectionReader& values, const std::string& section, bool readsFile, bool readsHeight,
                    bool readsStrip)
{
    asset->setColorMask(values.truth("colorMask", true));
    if (readsFile) {
        const std::string fileName = values.text("fileName", "unknown");
        const std::string filePath = values.text("filePath", "Unknown");
        // Both texts are tested before either is set. On false the asset still belongs to the
        // caller, which has to remove it.
        if (!safeFileName(fileName) || !safeFilePath(filePath)) {
            warnUnsafe(section);
            return false;
        }
        asset->setFileName(fileName);
        asset->setFilePath(filePath);
    }
    if (readsHeight)
        asset->setHeight(values.integer("height"));
    // Compiled only for AssetImageCollection, so the other image classes need no setStripType; for
    // them readsStrip has no effect.
    if constexpr (std::is_same_v<T, AssetImageCollection>)
        if (readsStrip)
            asset->setStripType(values.truth("stripType", false));
    return true;
}

template <typename T>
void defineImage(const std::string& section, SectionReader& values, bool moddable, bool readsHeight,
                 bool readsStrip)
{
    T* asset = AssetFactory::create<T>(section);
    if (!configureImage(asset, values, section, true, readsHeight, readsStrip)) {
        // The asset was created before its values were checked and is not queued yet, so nothing
        // else would remove it.
        AssetFactory::remove(asset);
        return;
    }
    asset->setWidth(values.integer("width"));
    enqueue(asset, moddable);
}

template <typename T>
bool defineWithFileName(const std::string& section, SectionReader& values, bool moddable)
{
    const std::string fileName = values.text("fileName", "unknown");
    // Checked before the asset is created, so a refused section leaves nothing to remove.
    if (!safeFileName(fileName)) {
        warnUnsafe(section);
        return false;
    }
    T* asset = AssetFactory::create<T>(section);
    asset->setFileName(fileName);
    enqueue(asset, moddable);
    return true;
}

void defineSection(Trellum::IniFile& base, Trellum::IniFile& mods, const std::string& section)
{
    // The type, the subType and the moddable flag come from the base file alone. An override can
    // change the values of an asset but not its kind, nor can it make a section moddable. A
    // missing type or subType becomes "Unknown", which matches no branch below.
    const std::string type = base.hasKey(section, "type") ? base.getString(section, "type", "Unknown") : "Unknown";
    const bool moddable = AssetIni::getBool(base, false, section, "moddable");
    const std::string subType =
        base.hasKey(section, "subType") ? base.getString(section, "subType", "Unknown") : "Unknown";
    SectionReader values(base, mods, section, moddable);

    if (type == "Audio" && subType == "Music") {
        // Music takes no further values from its section, so only the name and the moddable flag
        // reach the asset.
        enqueue(AssetFactory::create<AssetAudioMusic>(section), moddable);
    } else if (type == "Audio" && subType == "Sound") {
        const std::string fileName = values.text("fileName", "unknown");
        if (!safeFileName(fileName)) {
            warnUnsafe(section);
            return;
        }
        AssetAudioSound* asset = AssetFactory::create<AssetAudioSound>(section);
        asset->setFileName(fileName);
        asset->setGroup(values.integer("group"));
        asset->setLimit(values.integer("limit"));
        asset->setMono(values.truth("mono", false));
        enqueue(asset, moddable);
    } else if (type == "Image" && subType == "Collection") {
        // The two flags stand for height and stripType: a collection reads both, a single image
        // only the height, hulls and strips neither. Width is read for all four.
        defineImage<AssetImageCollection>(section, values, moddable, true, true);
    } else if (type == "Image" && subType == "Hulls") {
        defineImage<AssetImageHulls>(section, values, moddable, false, false);
    } else if (type == "Image" && subType == "Single") {
        defineImage<AssetImageSingle>(section, values, moddable, true, false);
    } else if (type == "Image" && subType == "Strip") {
        defineImage<AssetImageStrip>(section, values, moddable, false, false);
    } else if (type == "Image" && subType == "Tileset") {
        AssetImageTileset* asset = AssetFactory::create<AssetImageTileset>(section);
        // A tile set reads no file name or path, so it does not go through defineImage and sets
        // its colour mask itself.
        asset->setColorMask(values.truth("colorMask", true));
        for (const std::string& name : values.list("fileIgnore"))
            asset->addFileIgnore(name);
        asset->setWidth(values.integer("width"));
        enqueue(asset, moddable);
    } else if (type == "Text" && subType == "Font") {
        defineWithFileName<AssetTextFont>(section, values, moddable);
    } else if (type == "Text" && subType == "Lore") {
        defineWithFileName<AssetTextLore>(section, values, moddable);
    } else if (type == "Text" && subType == "Shader") {
        const bool build = values.truth("buildShader", false);
        // An unrecognised composition does not stop the definition; the shader is queued with
        // Unknown.
        const std::int32_t composition = compositionOf(values.text("composition", "Unknown"));
        const std::string fileName = values.text("fileName", "unknown");
        if (!safeFileName(fileName)) {
            warnUnsafe(section);
            return;
        }
        AssetTextShader* asset = AssetFactory::create<AssetTextShader>(section);
        asset->setBuildShader(build);
        asset->setComposition(composition);
        asset->setFileName(fileName);
        enqueue(asset, moddable);
    }
    // Any other pair, "Text"/"Plain" among them, defines nothing.
}

// Keeps the low byte of each character: U+00E9 becomes the byte E9, and U+0142 becomes 42, the
// letter B. Different wide names can therefore end up equal.
std::string narrow(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t unit : text)
        result.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    return result;
}

} // namespace

void AssetLoader::defineRegistry()
{
    const std::string data = getDataWorkingDirectory();
    Trellum::IniFile base;
    Trellum::IniFile mods;
    AssetIni::load(base, data + "/Data/Assets.ini");
    AssetIni::load(mods, data + "/Mods/Assets.ini");
    std::vector<std::string> sections;
    // Only sections of the base file are collected, so a section that stands in the override file
    // alone defines no asset.
    for (const auto& entry : base.sections)
        sections.push_back(narrow(entry.first));
    // Byte-wise order, which is also the queue's and the load's order.
    std::sort(sections.begin(), sections.end());
    // unique drops only equal neighbours, so it relies on the sort before it. Names that became
    // equal in narrow are then defined once.
    sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
    for (const std::string& section : sections)
        if (!section.empty())
            defineSection(base, mods, section);
}

void AssetLoader::finishRegistry()
{
    // The font is looked up as a strip and the splash as a single image. A
    // name defined as another kind is not found, and is reported undefined:
    // the sheet of an asset not found would be taken from a null pointer.
    AssetProvider::loadNow("graphic_text");
    AssetImageStrip* text = AssetProvider::get<AssetImageStrip>("graphic_text");
    if (text == nullptr) {
        fatalError("Asset \"graphic_text\" is undefined!", registrySource, false);
        // A missing font ends the method here, so the splash is not loaded by this call and stays
        // in the queue if it was defined.
        return;
    }
    graphic_text = text->getSpriteSheet();
    // The font sheet is passed on only when a function for it has been set; graphic_text holds the
    // pointer either way.
    if (drawing().setFontSheet)
        drawing().setFontSheet(graphic_text);

    // Only this name is loaded now. The other queued assets keep waiting for loadQueued.
    AssetProvider::loadNow("graphic_splash");
    AssetImageSingle* splash = AssetProvider::get<AssetImageSingle>("graphic_splash");
    if (splash == nullptr) {
        fatalError("Asset \"graphic_splash\" is undefined!", registrySource, false);
        return;
    }
    graphic_splash = splash->getSpriteSheet();
}

void AssetLoader::readRegistry()
{
    // Defining comes first, because finishRegistry finds the font and the splash by name in the
    // queue that this step fills.
    defineRegistry();
    finishRegistry();
}

} // namespace CVAClient
