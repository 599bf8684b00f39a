/*
 * Holds what the concrete assets share: identity, load callbacks, the search for files on disk and
 * logging. A single-file search goes from findSingleFile, which turns extensions into file names,
 * to findFirstFile, which gets its folders from buildPath and probes them. Log lines start with a
 * prefix derived from the concrete class, and AssetLog hands them to the asset logger.
 */
#include "client/asset/asset.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_text.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "trellum/conversion.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/logger.h"

#include <stdexcept>

namespace CVAClient {

namespace {

// Every asset ever made takes the next number; numbers are never reused.
std::uint32_t assetCounter = 0;

} // namespace

Asset::Asset() : id(assetCounter++) {}

Asset::~Asset() = default;

std::string Asset::getFileName() const { return fileName; }
std::string Asset::getFilePath() const { return filePath; }
bool Asset::isModdable() const { return moddable; }
std::string Asset::getName() const { return name; }
std::uint32_t Asset::getId() const { return id; }

// The setters return the asset for chaining, but as Asset*: in a chain, setters of a derived class
// such as setGroup have to come before this one.
Asset* Asset::setFileName(const std::string& value)
{
    fileName = value;
    return this;
}

Asset* Asset::setFilePath(const std::string& value)
{
    filePath = value;
    return this;
}

Asset* Asset::setModdable(const bool& value)
{
    moddable = value;
    return this;
}

void Asset::setOnLoadBegin(Callback callback) { onLoadBegin = std::move(callback); }
void Asset::setOnLoadEnd(Callback callback) { onLoadEnd = std::move(callback); }
void Asset::setOnLoadFailed(Callback callback) { onLoadFailed = std::move(callback); }
void Asset::setOnLoadSucceeded(Callback callback) { onLoadSucceeded = std::move(callback); }
void Asset::setName(const std::string& value) { name = value; }

std::int32_t Asset::getFamilySubType() const
{
    // The sub-type lives in the family classes, so the object's real class decides, not the type
    // field. In the constructor or destructor of Asset itself the casts find no family and the
    // result is 0.
    if (const auto* audio = dynamic_cast<const AssetAudio*>(this))
        return audio->getSubType();
    if (const auto* image = dynamic_cast<const AssetImage*>(this))
        return image->getSubType();
    if (const auto* text = dynamic_cast<const AssetText*>(this))
        return text->getSubType();
    return 0;
}

std::string Asset::kindText() const
{
    std::string subTypeText = "?";
    switch (type) {
    case Audio: subTypeText = AssetAudio::subTypeToString(getFamilySubType()); break;
    case Image: subTypeText = AssetImage::subTypeToString(getFamilySubType()); break;
    case Text: subTypeText = AssetText::subTypeToString(getFamilySubType()); break;
    default: break;
    }
    return typeToString(type) + ":" + subTypeText;
}

std::string Asset::typeToString(std::int32_t type)
{
    switch (type) {
    case Unknown: return "Unknown";
    case Audio: return "Audio";
    case Image: return "Image";
    case Text: return "Text";
    default: return "?";
    }
}

std::string Asset::buildPath(const std::string& kindFolder, const std::string& subPath, bool moddable)
{
    // The result has no slash at its end, so callers add "/" before a file name. For example,
    // ("Sound", "", true) gives the data directory + "/Mods/Sound", and ("Sound", "ui", false) the
    // program directory + "/Sound/ui".
    std::string folder = moddable ? getDataWorkingDirectory() + "/Mods" : getProgramWorkingDirectory();
    if (kindFolder.empty())
        return folder;
    folder += "/" + kindFolder;
    if (!subPath.empty())
        folder += "/" + subPath;
    return folder;
}

std::string Asset::logPrefix(const std::string& operation) const
{
    return kindText() + "{'" + name + "'[" + Trellum::toString(id) + "]}->" + operation + "() ";
}

std::string Asset::findSingleFile(const std::string& kindFolder, const std::set<std::string>& extensions,
                                  bool logged) const
{
    // The set's byte order becomes the order of preference. With the extensions oga, ogg, wav and
    // wave, "click.oga" is taken even when "click.wav" lies beside it; the order in which the
    // formats were listed has no influence.
    std::vector<std::string> names;
    names.reserve(extensions.size());
    for (const std::string& extension : extensions)
        names.push_back(fileName + "." + extension);
    return findFirstFile(kindFolder, names, "findFile", "No file found for name: '" + fileName + "'", logged);
}

std::string Asset::findFirstFile(const std::string& kindFolder, const std::vector<std::string>& names,
                                 const std::string& operation, const std::string& missing, bool logged) const
{
    const std::string prefix = logPrefix(operation);
    // filePath is read directly: classes that refuse getFilePath still have one.
    const auto search = [&](bool modded) -> std::string {
        // The folder is rebuilt on each search, so changes to filePath count from the next lookup
        // on.
        const std::string folder = buildPath(kindFolder, filePath, modded);
        for (const std::string& name : names) {
            const std::string candidate = folder + "/" + name;
            if (Trellum::fileExists(candidate)) {
                if (logged)
                    AssetLog::debug(prefix + (modded ? "Found modded file: '" : "Found regular file: '") + name + "'");
                return candidate;
            }
        }
        return {};
    };
    // The whole mods folder is tried before the regular one, so the folder outranks the extension:
    // a modded "click.wav" beats a regular "click.ogg". The setting is read at each lookup, and
    // both it and the asset's own flag must be on.
    if (moddable && Settings::client::modding.get()) {
        if (std::string found = search(true); !found.empty())
            return found;
    }
    if (std::string found = search(false); !found.empty())
        return found;
    if (logged)
        AssetLog::debug(prefix + missing);
    return {};
}

std::vector<Asset::FolderEntry> Asset::listFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    // The listing hands over its entries as raw pointers, so each is copied into a plain value and
    // then deleted here. Callers of listFolder have nothing to free.
    for (Trellum::FileEntry* entry : Trellum::listDirectory(folder)) {
        entries.push_back({entry->name, entry->path});
        delete entry;
    }
    return entries;
}

void Asset::notify(const Callback& callback, void* context)
{
    // An empty std::function would throw when called, so assets without callbacks depend on this
    // test.
    if (callback)
        callback(this, context);
}

void throwUnusedMethod()
{
    // As the function is declared noreturn, overrides that must return a value can consist of this
    // call alone.
    throw std::logic_error("Unused method!");
}

namespace AssetLog {

namespace {

void write(Trellum::Logger::Level level, const std::string& text)
{
    // The logger is asked for on every message instead of being kept, so logging begins as soon as
    // one is available and messages before that are dropped.
    if (Trellum::Logger* logger = Log::assetLogger())
        logger->log(level, text);
}

} // namespace

void debug(const std::string& text) { write(Trellum::Logger::Debug, text); }
void info(const std::string& text) { write(Trellum::Logger::Info, text); }
void warning(const std::string& text) { write(Trellum::Logger::Warning, text); }
void error(const std::string& text) { write(Trellum::Logger::Error, text); }
void critical(const std::string& text) { write(Trellum::Logger::Critical, text); }

} // namespace AssetLog

} // namespace CVAClient
