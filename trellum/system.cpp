#include "trellum/system.h"

#include "trellum/conversion.h"
#include "trellum/text.h"

#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/wide.h"

#include <mutex>

namespace Trellum {

namespace {

// "\" becomes "/", trailing blanks and separators go, a leading "/" stays.
std::string normalized(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    const bool rooted = !path.empty() && path.front() == '/';
    const std::size_t end = path.find_last_not_of(" \t\n\v\f\r/");
    path.resize(end == std::string::npos ? 0 : end + 1);
    if (path.empty() && rooted)
        path.assign(1, '/');
    return path;
}

// The bytes a wide text stands for. False when a unit is no byte, neither
// zero-extended (up to 0xFF) nor widened (0xFF80 and up).
bool toBytes(const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    for (const wchar_t unit : text) {
        const unsigned int u = static_cast<unsigned int>(unit);
        if (u > 0xFFu && (u < 0xFF80u || u > 0xFFFFu))
            return false;
        bytes += platform::narrowUnit(unit);
    }
    return true;
}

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
        const std::lock_guard<std::mutex> lock(cacheMutex());
        if (!(cache().*slot).empty())
            return cache().*slot;
    }
    Text value = compute();
    const std::lock_guard<std::mutex> lock(cacheMutex());
    if ((cache().*slot).empty())
        cache().*slot = value;
    return value;
}

template <typename Text> std::size_t lastSeparator(const Text& path)
{
    using Unit = typename Text::value_type;
    const Unit separators[] = {Unit('\\'), Unit('/'), Unit(0)};
    return path.find_last_of(separators);
}

template <typename Text> Text fileNameOf(const Text& path)
{
    const std::size_t at = lastSeparator(path);
    return at == Text::npos ? path : path.substr(at + 1);
}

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

std::string getCurrentDirectory()
{
    const std::string current = platform::currentDirectory();
    return current.empty() ? std::string(".") : normalized(current);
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
    return toBytes(path, bytes) && platform::changeDirectory(bytes);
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
    return platform::takeInstanceLock(toString(name.empty() ? getProcessFileNameW() : name));
}

bool isFirstInstance()
{
    return isFirstInstance(std::wstring());
}

bool shellExecuteEx(const std::string& file, const std::string& directory, const std::string& parameters,
                    const std::string& verb, std::uint32_t /*mask*/)
{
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
    return toBytes(file, fileBytes) && toBytes(directory, directoryBytes) && toBytes(parameters, parameterBytes) &&
           toBytes(verb, verbBytes) && shellExecuteEx(fileBytes, directoryBytes, parameterBytes, verbBytes, mask);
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
