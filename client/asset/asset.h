#pragma once
// The base of every named resource of the client: images, sounds, music,
// fonts, lore texts and shaders. An asset knows its name and number, where its
// file lies (file name, sub-path below its kind folder, whether the mods folder
// is searched first), four load callbacks and its family.
//
// Assets are made by AssetFactory::create and deleted by AssetFactory::remove,
// which picks the concrete class from the family and sub-type; the provider
// owns every asset that was queued in it. The destructor is virtual all the
// same, so that a wrong delete can never slice an asset.
//
// Every asset message goes to the asset channel's logger at level Debug, with
// the prefix "<family>:<sub-type>{'<name>'[<number>]}-><operation>() ";
// nothing is written while that logger is not available. An operation that a
// concrete class does not support throws std::logic_error("Unused method!")
// and changes nothing.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace CVAClient {

class Asset {
public:
    // Called with the asset and a context: null for single files, a pointer to
    // the file's key for numbered files. An empty callback is skipped.
    using Callback = std::function<void(Asset*, void*)>;

    enum Type : std::int32_t {
        Unknown = 0,
        Audio = 1,
        Image = 2,
        Text = 3,
    };

    Asset();
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    virtual std::string getFileName() const;
    virtual std::string getFilePath() const;
    virtual bool isModdable() const;
    virtual std::string getName() const;
    virtual std::uint32_t getId() const;
    virtual Asset* setFileName(const std::string& value);
    virtual Asset* setFilePath(const std::string& value);
    virtual Asset* setModdable(const bool& value);
    virtual void setOnLoadBegin(Callback callback);
    virtual void setOnLoadEnd(Callback callback);
    virtual void setOnLoadFailed(Callback callback);
    virtual void setOnLoadSucceeded(Callback callback);
    // The path of the one file to read; "" when there is none.
    virtual std::string findFile() = 0;
    // Finds and reads the asset's files, or only records where they are while
    // the provider loads lazily, calling the load callbacks on the way.
    virtual void load() = 0;
    virtual void setName(const std::string& value);

    std::int32_t getType() const { return type; }
    // The family's sub-type of this asset; 0 for an asset of no family.
    std::int32_t getFamilySubType() const;
    // "Audio:Sound", "Image:Collection", "Unknown:?" ...
    std::string kindText() const;

    // "Unknown", "Audio", "Image", "Text"; "?" for any other value.
    static std::string typeToString(std::int32_t type);

    // The folder in which files of an asset are sought: the data working
    // directory + "/Mods" when moddable, else the program working directory;
    // then "/" + kindFolder and "/" + subPath, each when not empty. An empty
    // kind folder gives the root alone, whatever the sub-path. The folder is
    // not checked.
    static std::string buildPath(const std::string& kindFolder, const std::string& subPath, bool moddable);

    // The stored data. The definitions at start-up write some of it directly.
    std::string fileName;
    std::string filePath;
    bool moddable = false;
    std::string name;
    Callback onLoadBegin;
    Callback onLoadEnd;
    Callback onLoadFailed;
    Callback onLoadSucceeded;
    std::int32_t type = Unknown;
    std::uint32_t id;

protected:
    // "<family>:<sub-type>{'<name>'[<id>]}-><operation>() ".
    std::string logPrefix(const std::string& operation) const;

    // The single-file lookup: in the mods folder first (moddable with
    // client.modding on), then in the regular one, the first existing file
    // fileName + "." + extension in the order of the set.
    // Unlogged with `logged` false (a look ahead at the file a load will find).
    std::string findSingleFile(const std::string& kindFolder, const std::set<std::string>& extensions,
                               bool logged = true) const;
    // The lookup under it: the first existing file of names (each with its
    // extension) in the mods folder, then the first in the regular one. Each
    // find is logged under the operation's prefix; the line missing when
    // none exists. "" then.
    std::string findFirstFile(const std::string& kindFolder, const std::vector<std::string>& names,
                              const std::string& operation, const std::string& missing, bool logged = true) const;

    // One entry of a folder listing.
    struct FolderEntry {
        std::string name;
        std::string path;
    };
    // The entries of one folder (not recursive, folders included) in byte
    // order of their names; empty when it cannot be read.
    static std::vector<FolderEntry> listFolder(const std::string& folder);

    // Calls the callback when it is set.
    void notify(const Callback& callback, void* context);
};

// The extensions of every format, in byte order without duplicates.
template <typename Family, typename Format>
std::set<std::string> extensionSet(const Family& family, const std::vector<Format>& formats)
{
    std::set<std::string> extensions;
    for (Format format : formats) {
        for (const std::string& extension : family.getExtensions(format))
            extensions.insert(extension);
    }
    return extensions;
}

// Throws std::logic_error("Unused method!").
[[noreturn]] void throwUnusedMethod();

// The asset channel's logger, when it is available.
namespace AssetLog {
void debug(const std::string& text);
void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);
void critical(const std::string& text);
} // namespace AssetLog

} // namespace CVAClient
