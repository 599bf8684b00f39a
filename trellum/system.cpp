/*
 * Answers questions about the running program and its surroundings (paths, folders, host and user
 * names, rights, first instance) and starts files or the program itself again. The work is done by
 * the platform layer, while this code adds caching, path splitting and wide forms. Path, file name
 * and folder getters build on one another: a folder is cut from the cached path, which is asked
 * for on first need. Relaunching takes the process path and folder from that cache and passes them
 * through shellExecuteEx, whose wide form converts its texts and calls the narrow one. Some
 * Windows-specific questions have fixed answers here.
 */
#include "trellum/system.h"

#include "trellum/conversion.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/wide.h"

#include <mutex>

namespace Trellum {

namespace {

// --- Program path caches -------------------------------------------------------

// Twelve texts: path, file name and folder, narrow and wide, for the module
// and for the process family. Each fills from its first non-empty answer.
struct PathCache {
    std::string path;
    std::string fileName;
    std::string directory;
    std::wstring pathW;
    std::wstring fileNameW;
    std::wstring directoryW;
};

// One mutex guards both caches. It and the caches are function-local statics, built on first use,
// so a getter called while another file's globals are being initialised still finds them ready.
std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

PathCache& moduleCache()
{
    static PathCache cache;
    return cache;
}

PathCache& processCache()
{
    static PathCache cache;
    return cache;
}

// The cached text of slot, or compute() stored there when that is not empty.
// compute runs without the lock, since it may fill other slots itself.
template <typename Text, typename Compute> Text cached(Text PathCache::*slot, PathCache& (*cache)(), Compute compute)
{
    {
        // This lock must end with its block before compute runs. The compute of getModuleFileName
        // calls getModulePath, which locks the same non-recursive mutex again, so holding it here
        // would deadlock.
        const std::lock_guard<std::mutex> lock(cacheMutex());
        if (!(cache().*slot).empty())
            return cache().*slot;
    }
    // Two threads that both found the slot empty may both get here, so compute must bear being run
    // more than once.
    Text value = compute();
    const std::lock_guard<std::mutex> lock(cacheMutex());
    // Tested again because another thread may have filled the slot meanwhile; the first stored
    // text stays. An empty value leaves the slot empty, so the next call asks again.
    if ((cache().*slot).empty())
        cache().*slot = value;
    return value;
}

template <typename Text> std::size_t lastSeparator(const Text& path)
{
    using Unit = typename Text::value_type;
    // The closing zero ends the array as a C string, which this form of find_last_of needs to know
    // where the set stops.
    const Unit separators[] = {Unit('\\'), Unit('/'), Unit(0)};
    return path.find_last_of(separators);
}

// The text after the last separator of either kind: "/opt/app/run" gives "run". A path ending in a
// separator gives an empty text, one without any comes back whole.
template <typename Text> Text fileNameOf(const Text& path)
{
    const std::size_t at = lastSeparator(path);
    return at == Text::npos ? path : path.substr(at + 1);
}

// Drops the last separator too: "/opt/app/run" gives "/opt/app", and "/run" an empty text. Without
// a separator the path itself comes back, not an empty text.
template <typename Text> Text directoryOf(const Text& path)
{
    const std::size_t at = lastSeparator(path);
    return at == Text::npos ? path : path.substr(0, at);
}

// --- Verbs -------------------------------------------------------------------

// "", "open" and "runas" start the file normally; nothing is elevated here.
bool knownVerb(const std::string& verb)
{
    const std::string lower = toLower(verb);
    return lower.empty() || lower == "open" || lower == "runas";
}

} // namespace

std::string getModulePath()
{
    return cached(&PathCache::path, moduleCache, [] { return platform::executablePath(); });
}

std::wstring getModulePathW()
{
    return cached(&PathCache::pathW, moduleCache, [] { return platform::widen(platform::executablePath()); });
}

std::string getModuleFileName()
{
    return cached(&PathCache::fileName, moduleCache, [] { return fileNameOf(getModulePath()); });
}

std::wstring getModuleFileNameW()
{
    return cached(&PathCache::fileNameW, moduleCache, [] { return fileNameOf(getModulePathW()); });
}

std::string getModuleDirectory()
{
    return cached(&PathCache::directory, moduleCache, [] { return directoryOf(getModulePath()); });
}

std::wstring getModuleDirectoryW()
{
    return cached(&PathCache::directoryW, moduleCache, [] { return directoryOf(getModulePathW()); });
}

// Same source as getModulePath but kept in its own cache, so the two families fill independently.
std::string getProcessPath()
{
    return cached(&PathCache::path, processCache, [] { return platform::executablePath(); });
}

std::wstring getProcessPathW()
{
    return cached(&PathCache::pathW, processCache, [] { return platform::widen(platform::executablePath()); });
}

std::string getProcessFileName()
{
    return cached(&PathCache::fileName, processCache, [] { return fileNameOf(getProcessPath()); });
}

std::wstring getProcessFileNameW()
{
    return cached(&PathCache::fileNameW, processCache, [] { return fileNameOf(getProcessPathW()); });
}

std::string getProcessDirectory()
{
    return cached(&PathCache::directory, processCache, [] { return directoryOf(getProcessPath()); });
}

std::wstring getProcessDirectoryW()
{
    return cached(&PathCache::directoryW, processCache, [] { return directoryOf(getProcessPathW()); });
}

// Never empty by way of a failed lookup: an empty answer becomes ".", anything else is normalized.
// getWorkingDirectory hands the same answer on untouched.
std::string getCurrentDirectory()
{
    const std::string current = platform::currentDirectory();
    return current.empty() ? std::string(".") : normalizedPath(current);
}

std::wstring getCurrentDirectoryW()
{
    return platform::widen(getCurrentDirectory());
}

std::string getWorkingDirectory()
{
    return platform::currentDirectory();
}

std::wstring getWorkingDirectoryW()
{
    return platform::widen(platform::currentDirectory());
}

bool setCurrentDirectory(const std::string& path)
{
    return platform::changeDirectory(path);
}

bool setCurrentDirectory(const std::wstring& path)
{
    std::string bytes;
    // A path that cannot be converted gives false before any change of directory is tried.
    return toSystemPath(path, bytes) && platform::changeDirectory(bytes);
}

std::string getComputerName()
{
    return platform::hostName();
}

std::wstring getComputerNameW()
{
    return platform::widen(platform::hostName());
}

std::string getUserName()
{
    return platform::userName();
}

std::wstring getUserNameW()
{
    return platform::widen(platform::userName());
}

bool isWow64()
{
    return false;
}

bool isElevated()
{
    return platform::isRoot();
}

bool isWindowsVistaOrLater()
{
    return true;
}

bool isFirstInstance(const std::string& name)
{
    return platform::takeInstanceLock(name.empty() ? getProcessFileName() : name);
}

bool isFirstInstance(const std::wstring& name)
{
    // The fallback is chosen before narrowing, so both overloads end in the same narrow lock call.
    return platform::takeInstanceLock(toString(name.empty() ? getProcessFileNameW() : name));
}

bool isFirstInstance()
{
    // The typed empty text selects the wide overload; a bare "" would select the narrow one.
    return isFirstInstance(std::wstring());
}

bool shellExecuteEx(const std::string& file, const std::string& directory, const std::string& parameters,
                    const std::string& verb, std::uint32_t /*mask*/)
{
    // Refused before the platform is asked, so an empty file or an unknown verb such as "print"
    // starts nothing.
    if (file.empty() || !knownVerb(verb))
        return false;
    return platform::shellOpen(file, directory.empty() ? getWorkingDirectory() : directory, parameters);
}

bool shellExecuteEx(const std::wstring& file, const std::wstring& directory, const std::wstring& parameters,
                    const std::wstring& verb, std::uint32_t mask)
{
    std::string fileBytes;
    std::string directoryBytes;
    std::string parameterBytes;
    std::string verbBytes;
    // The parameters and the verb reach the system as the paths do.
    return toSystemPath(file, fileBytes) && toSystemPath(directory, directoryBytes) &&
           toSystemPath(parameters, parameterBytes) && toSystemPath(verb, verbBytes) &&
           shellExecuteEx(fileBytes, directoryBytes, parameterBytes, verbBytes, mask);
}

bool relaunchElevated(const std::string& /*parameters*/)
{
    return false;
}

bool relaunchElevated(const std::wstring& /*parameters*/)
{
    return false;
}

bool relaunchElevated()
{
    return false;
}

bool relaunch(const std::string& parameters)
{
    constexpr std::uint32_t noConsole = 0x8000;
    // Both verbs pass knownVerb and start the program the same way. An empty process path makes
    // the call give false.
    return shellExecuteEx(getProcessPath(), getProcessDirectory(), parameters, isElevated() ? "runas" : "open",
                          noConsole);
}

bool relaunch(const std::wstring& parameters)
{
    constexpr std::uint32_t noConsole = 0x8000;
    return shellExecuteEx(getProcessPathW(), getProcessDirectoryW(), parameters,
                          isElevated() ? std::wstring(L"runas") : std::wstring(L"open"), noConsole);
}

bool relaunch()
{
    return relaunch(std::wstring());
}

} // namespace Trellum
