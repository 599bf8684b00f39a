#include "client/runtime/cleanup.h"

#include "client/folders/working_directories.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "platform/directory.h"
#include "trellum/file.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <optional>
#include <sys/stat.h>

namespace CVAClient {

namespace {

// A waiting update program ("Update.patch") replaces the installed one, only
// when it is itself a regular file. Whatever else stood at the name was
// moved over the installed program: a link (to a file of the user's, to
// nothing), a FIFO or a socket took the place of a working "Update", which
// was then gone. Such a thing is named with a Warning and left as it is, and
// "Update" stays. A dangling link at "Update" is moved aside and deleted like
// a file. Every step runs only when the one before it succeeded; the renames
// never replace what stands at the new name, so a folder named "Update"
// leaves the patch waiting.
void placeUpdateProgram(const std::string& program, std::vector<std::string>& lines)
{
    const std::string patch = program + "/Update.patch";
    const std::string update = program + "/Update";
    const std::string old = program + "/Update.old";
    struct stat standing {};
    if (::lstat(patch.c_str(), &standing) != 0)
        return;
    if (!S_ISREG(standing.st_mode)) {
        const char* reason = S_ISLNK(standing.st_mode)  ? "it is a symbolic link"
                             : S_ISDIR(standing.st_mode) ? "it is a folder"
                                                         : "it is not a regular file";
        Log::write(std::string("Refused waiting update program 'Update.patch', ") + reason + "!", Log::ChannelLauncher,
                   Log::LevelWarning);
        return;
    }
    if (Trellum::fileExists(update)) {
        if (!Trellum::renameFile(update, old))
            return;
        if (!Trellum::renameFile(patch, update))
            return;
        if (!Trellum::deleteFile(old))
            return;
    } else if (!Trellum::renameFile(patch, update)) {
        return;
    }
    lines.push_back("Renamed 'Update.patch' to 'Update'!");
}

// The key as the file's bytes: each unit's low byte.
std::string narrowKey(const std::wstring& key)
{
    std::string text;
    text.reserve(key.size());
    for (wchar_t unit : key)
        text.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    return text;
}

// A path that leads out of its folder (absolute, "..", through a symbolic
// link) let the cleanup file delete or rename anything the user may write.
// Such an instruction is refused, and the Warning tells why it stays undone.
void refuse(const std::string& key)
{
    Log::write("Refused cleanup path '" + key + "'!", Log::ChannelLauncher, Log::LevelWarning);
}

// A blank or a control byte: a piece that starts or ends with a blank, or
// holds a control byte anywhere, is refused, so no trimming of a name down
// the line can turn it into "." or "..".
bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool isAcceptedPiece(const std::string& piece)
{
    if (piece == "." || piece == ".." || isBlank(piece.front()) || isBlank(piece.back()))
        return false;
    for (unsigned char c : piece)
        if (isControl(c))
            return false;
    return true;
}

// The pieces of a relative path: none for a path that is empty, absolute or
// holds a piece that is "." or "..", starts or ends with a blank or holds a
// control byte.
std::optional<std::vector<std::string>> relativePieces(const std::string& key)
{
    const std::string path = Trellum::replaceAll("\\", "/", key);
    std::vector<std::string> pieces = Trellum::split(path, "/");
    if (pieces.empty() || path.front() == '/')
        return std::nullopt;
    for (const std::string& piece : pieces)
        if (!isAcceptedPiece(piece))
            return std::nullopt;
    return pieces;
}

// Whether a piece before the last names a symbolic link in the base folder:
// such a path is refused with the warning. The removal and the rename walk
// by descriptors and refuse links themselves, whatever this found.
bool walksThroughLink(const std::string& base, const std::vector<std::string>& pieces)
{
    std::string path = base;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        path += "/" + pieces[i];
        if (Trellum::isSymbolicLink(path))
            return true;
    }
    return false;
}

struct Place {
    std::string base;
    const char* ending; // after the "!" of a permanent instruction's line
    const char* onceEnding;
};

class Cleanup {
public:
    Cleanup(Trellum::IniFile& file, std::vector<Place> places, std::vector<std::string>& lines)
        : file_(file), places_(std::move(places)), lines_(lines)
    {
    }

    void deletes(const std::wstring& section, bool once)
    {
        for (const std::wstring& wideKey : keysOf(section)) {
            const std::string key = narrowKey(wideKey);
            const auto pieces = relativePieces(key);
            if (!pieces) {
                refuse(key);
                continue;
            }
            bool done = false;
            for (const Place& place : places_) {
                if (walksThroughLink(place.base, *pieces)) {
                    refuse(key);
                    continue;
                }
                // Through descriptors of the base and each folder below it,
                // never following a link: nothing outside the base is reached.
                if (platform::removeBeneath(place.base, *pieces)) {
                    lines_.push_back("Deleted '" + key + "'!" + (once ? place.onceEnding : place.ending));
                    done = true;
                }
            }
            if (once && done)
                file_.sections[section].erase(wideKey);
        }
    }

    void renames(const std::wstring& section, bool once)
    {
        for (const std::wstring& wideKey : keysOf(section)) {
            const std::string from = narrowKey(wideKey);
            const std::string to = narrowKey(file_.sections[section][wideKey]);
            const auto fromPieces = relativePieces(from);
            const auto toPieces = relativePieces(to);
            if (!fromPieces || !toPieces) {
                refuse(fromPieces ? to : from);
                continue;
            }
            bool done = false;
            for (const Place& place : places_) {
                const bool fromLinked = walksThroughLink(place.base, *fromPieces);
                if (fromLinked || walksThroughLink(place.base, *toPieces)) {
                    refuse(fromLinked ? from : to);
                    continue;
                }
                if (platform::renameBeneath(place.base, *fromPieces, *toPieces)) {
                    lines_.push_back("Renamed '" + from + "' to '" + to + "'!" +
                                     (once ? place.onceEnding : place.ending));
                    done = true;
                }
            }
            if (once && done)
                file_.sections[section].erase(wideKey);
        }
    }

private:
    // The section's keys in key order, taken before any of them runs.
    std::vector<std::wstring> keysOf(const std::wstring& section) const
    {
        std::vector<std::wstring> keys;
        const auto found = file_.sections.find(section);
        if (found != file_.sections.end())
            for (const auto& entry : found->second)
                keys.push_back(entry.first);
        return keys;
    }

    Trellum::IniFile& file_;
    std::vector<Place> places_;
    std::vector<std::string>& lines_;
};

} // namespace

std::vector<std::string> runCleanup()
{
    const std::string program = getProgramWorkingDirectory();
    const std::string data = getDataWorkingDirectory();
    std::vector<std::string> lines;

    placeUpdateProgram(program, lines);

    // The file is read and written by the same no-follow rule as the
    // deletes: a link where it stands (or where its folder stands) is refused
    // and left as it is, and so is what the link names.
    const std::vector<std::string> pieces = {"Data", "Cleanup.ini"};
    const std::string path = data + "/Data/Cleanup.ini";
    if (Trellum::isSymbolicLink(data + "/Data") || Trellum::isSymbolicLink(path)) {
        Log::write("Refused cleanup file 'Data/Cleanup.ini', it is a symbolic link!", Log::ChannelLauncher,
                   Log::LevelWarning);
        lines.push_back("Failed to update 'Cleanup.ini'!");
        return lines;
    }
    // A regular file within the INI bound only; anything else (a FIFO here
    // hung the start) is refused and left as it is, as a link is.
    Trellum::IniFile file;
    if (!file.load(path, DataFiles::iniBytes)
        && DataFiles::logRefusal(path, file.loadStatus(), DataFiles::iniBytes, Log::ChannelLauncher,
                                 Log::LevelWarning)) {
        lines.push_back("Failed to update 'Cleanup.ini'!");
        return lines;
    }

    std::vector<Place> places = {{program, "", " (once)"}};
    if (data != program)
        places.push_back({data, " (dwd)", " (once, dwd)"});
    Cleanup cleanup(file, std::move(places), lines);
    cleanup.deletes(L"delete", false);
    cleanup.deletes(L"deleteOnce", true);
    cleanup.renames(L"rename", false);
    cleanup.renames(L"renameOnce", true);

    // A link put in its place meanwhile is refused here too (never followed).
    if (!platform::replaceBeneath(data, pieces, ";Do not change this file!\r\n" + file.toString()))
        lines.push_back("Failed to update 'Cleanup.ini'!");
    return lines;
}

} // namespace CVAClient
