// The configuration folder, the permission test and the initialisation.

#include "client/config/configurator.h"
#include "client/config/configurator_detail.h"

#include "client/config/dynamic_groups.h"
#include "client/config/screen_size.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "platform/atomic_file.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/random.h"
#include "trellum/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace CVAClient::Configurator {

namespace {

bool permissionsVerified = false;
bool initialized = false;
int lastWriteError = 0;

const char* const permissionsName = "Configurator::permissions";
const char* const initializeName = "Configurator::initialize";

// How often a test file name is drawn again while the name is taken.
constexpr int testFileAttempts = 16;
// The letters a test file's name is drawn from, and its length before ".tmp".
const char* const testFileAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";
constexpr std::size_t testFileNameLength = 8;
// How long a test file may be another client's test in progress: a second
// client started beside this one runs the test too before it stops at the
// single instance. A test takes milliseconds.
constexpr long testFileSeconds = 60;

// Whether the name is one the permission test gives its file, and the file
// holds no more than the test writes ("test", or nothing yet).
bool isStaleTestFile(const std::string& folder, const std::string& name)
{
    if (name.size() != testFileNameLength + 4 || name.compare(testFileNameLength, 4, ".tmp") != 0)
        return false;
    const std::string letters = testFileAlphabet;
    for (std::size_t i = 0; i < testFileNameLength; ++i) {
        if (letters.find(name[i]) == std::string::npos)
            return false;
    }
    const std::string path = folder + "/" + name;
    const platform::PathStatus status = platform::lstatPath(path);
    if (!status.exists || status.directory || status.symbolicLink || status.size > 4)
        return false;
    // The kind is tested on the opened file before anything is read: a FIFO
    // of this name was read with a blocking open and hung every start.
    std::string content;
    if (platform::readDataFile(path, content, 4) != platform::DataFileStatus::Read)
        return false;
    return content.empty() || content == "test";
}

// A client ended between the test file's creation and its removal (killed,
// the machine switched off) left the file in the data folder, and no later
// start took it away: every such end added one more. The next test removes
// them: only names of the test's own form holding what the test writes,
// plain files, and old enough not to be another client's test in progress.
void removeStaleTestFiles()
{
    const std::string folder = getDataWorkingDirectory();
    const std::vector<std::string> removed = platform::removeStaleFiles(
        folder, [&folder](const std::string& name) { return isStaleTestFile(folder, name); }, testFileSeconds);
    for (const std::string& name : removed)
        logSettingsDebug("%s Removed the stale test file '%s'!", permissionsName, name.c_str());
}

// The leading decimal digits of the text as a signed 64-bit number; false
// when there are none or they do not fit.
bool leadingInt64(const std::string& text, std::int64_t& value)
{
    std::int64_t result = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (result > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    if (i == 0)
        return false;
    value = result;
    return true;
}

std::string refusalText;

// The first reason of this initialisation or permission test to refuse the
// settings' writes, for the save that meets it.
void noteRefusal(const std::string& path, int error)
{
    if (refusalText.empty())
        refusalText = "'" + path + "' (" + std::strerror(error) + ")";
}

// Whether a file in the backup folder counts as a backup at the start, and
// then its creation time: the name's text before its first "." (leading dots
// skipped) begins with a decimal digit, and those leading digits, read as a
// signed 64-bit number, are the time; what follows them does not matter, so
// "1700000000.txt", "1700000000" and "2023-report.pdf" all count. Digits that
// do not fit never count.
bool backupTime(const std::string& name, std::int64_t& time)
{
    const std::vector<std::string> pieces = Trellum::split(name, ".");
    return !pieces.empty() && leadingInt64(pieces.front(), time);
}

// The backups whose time plus the lifetime lies before now, in the backup
// folder open as folder; true when every one of them could be deleted. Only
// plain files are looked at: a link or a folder in there stays, and nothing
// is followed out of the folder.
bool deleteExpiredBackups(int folder)
{
    bool result = true;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t lifetime = Settings::client::configurationBackupLifetime.get();
    std::vector<std::string> names;
    platform::readDirectoryNamesAt(folder, names);
    for (const std::string& name : names) {
        std::int64_t time = 0;
        struct stat entry {};
        if (!backupTime(name, time) || ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(entry.st_mode))
            continue;
        // A time so late that adding the lifetime overflows never expires.
        if (time <= std::numeric_limits<std::int64_t>::max() - lifetime && time + lifetime < now) {
            if (::unlinkat(folder, name.c_str(), 0) != 0) {
                const int error = errno != 0 ? errno : EACCES;
                logSettingsWarning("%s Failed to remove '%s'!", initializeName, name.c_str());
                noteRefusal(configurationBackupPath() + "/" + name, error);
                result = false;
            }
        }
    }
    return result;
}

// Whether the name is one a save gives a group file: a known group's name
// and ".ini".
bool groupFileName(const std::string& name)
{
    const std::string ending = ".ini";
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0
           && groups().count(name.substr(0, name.size() - ending.size())) != 0;
}

// The non-empty section names of the program's chat-filter file, in the INI
// object's order; none when the file is missing.
std::vector<std::string> chatFilterNames()
{
    std::vector<std::string> names;
    const Trellum::IniFile filters = readIniFile(getProgramWorkingDirectory() + "/Data/ChatFilters.ini", nullptr,
                                                 nullptr, DataFiles::chatFilterBytes);
    for (const std::string& name : filters.getSections()) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

} // namespace

// --- Shared with loading and saving ---------------------------------------------------

Trellum::IniFile readIniFile(const std::string& path, bool* unreadable, platform::DataFileStatus* status,
                             std::size_t maxBytes)
{
    Trellum::IniFile file;
    const bool loaded = file.load(path, maxBytes);
    if (status != nullptr)
        *status = file.loadStatus();
    if (unreadable != nullptr)
        *unreadable = !loaded && platform::lstatPath(path).exists;
    if (!loaded)
        return Trellum::IniFile();
    // The reader gives each byte the unit of its own value, the narrow
    // accessors widen bytes by sign extension: bring the content to the
    // accessors' form so that names, lookups and hashes agree with what the
    // settings hold. Content already in that form (plain ASCII, as nearly
    // always) stays where it is.
    const auto inAccessorForm = [](const std::wstring& text) {
        return std::all_of(text.begin(), text.end(), [](wchar_t unit) {
            return platform::widenByte(platform::narrowUnit(unit)) == unit;
        });
    };
    const bool settled = std::all_of(file.sections.begin(), file.sections.end(), [&](const auto& section) {
        return inAccessorForm(section.first)
               && std::all_of(section.second.begin(), section.second.end(), [&](const auto& entry) {
                      return inAccessorForm(entry.first) && inAccessorForm(entry.second);
                  });
    });
    if (settled)
        return file;
    Trellum::IniFile::Sections sections;
    for (const auto& [name, keys] : file.sections) {
        Trellum::IniFile::Section& target = sections[platform::widen(platform::narrow(name))];
        for (const auto& [key, value] : keys)
            target[platform::widen(platform::narrow(key))] = platform::widen(platform::narrow(value));
    }
    file.sections = std::move(sections);
    return file;
}

bool createPrivateFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    return ::close(fd) == 0 && ok;
}

bool writePrivateFile(const std::string& path, const std::string& content)
{
    return Trellum::replaceFileWithMode(path, content, 0600);
}

bool savedBackupName(const std::string& name)
{
    const std::string ending = ".txt";
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    const std::string digits = name.substr(0, name.size() - ending.size());
    std::int64_t time = 0;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })
           && leadingInt64(digits, time);
}

int openBackupFolder()
{
    const int configuration = ::open(configurationPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (configuration < 0)
        return -1;
    const int folder = ::openat(configuration, "Backup", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(configuration);
    errno = error;
    return folder;
}

bool backupFolderIsLink() { return platform::lstatPath(configurationBackupPath()).symbolicLink; }

// --- Paths -------------------------------------------------------------------------------

std::string configurationPath()
{
    return getDataWorkingDirectory() + "/Configuration";
}

std::string configurationBackupPath()
{
    return configurationPath() + "/Backup";
}

// --- Permissions -------------------------------------------------------------------------

bool permissions()
{
    if (permissionsVerified)
        return true;
    refusalText.clear();
    removeStaleTestFiles();

    // A fresh name that no file has: nothing of the player's is ever emptied
    // or deleted by the test.
    std::string path;
    bool created = false;
    for (int attempt = 0; attempt < testFileAttempts && !created; ++attempt) {
        const auto length = static_cast<std::uint32_t>(testFileNameLength);
        path = getDataWorkingDirectory() + "/" + Trellum::randomString(length, testFileAlphabet) + ".tmp";
        created = createPrivateFile(path);
        if (!created && errno != EEXIST)
            break;
    }
    if (!created) {
        noteWrite(errno != 0 ? errno : EACCES);
        noteRefusal(configurationPath(), lastWriteError);
        logSettingsError("%s Failed to touch test file!", permissionsName);
        return false;
    }
    // A step that fails leaves the test file it made; the clean-up before
    // the next test takes it away once it is old.
    const auto fail = [&](const char* text, int error) {
        noteWrite(error);
        noteRefusal(configurationPath(), error);
        logSettingsError(text, permissionsName);
        return false;
    };
    // Read through the one reader, as every file of the data folder: without
    // waiting, only as a regular file within a few bytes, so that whatever
    // is put at the name meanwhile (a FIFO, a link to a device) is refused
    // instead of holding or flooding the test.
    constexpr std::size_t testFileBound = 16;
    errno = 0;
    const int readable = platform::openDataFile(path, testFileBound);
    if (readable < 0)
        return fail("%s No read permission!", errno != 0 ? errno : EACCES);
    ::close(readable);
    if (!Trellum::canWriteFile(path))
        return fail("%s No write permission!", errno != 0 ? errno : EACCES);
    errno = 0;
    if (!Trellum::writeFile(path, std::string("test")))
        return fail("%s Failed to write test file!", errno != 0 ? errno : EIO);
    std::string written;
    if (platform::readDataFile(path, written, testFileBound) != platform::DataFileStatus::Read || written != "test")
        return fail("%s Failed to read test file!", EIO);
    if (!Trellum::deleteFile(path)) {
        noteRefusal(path, errno != 0 ? errno : EACCES);
        logSettingsError("%s Failed to remove test file!", permissionsName);
        return false;
    }
    noteWrite(0);
    permissionsVerified = true;
    return true;
}

void noteWrite(int error) { lastWriteError = error; }

std::string refusal() { return refusalText; }

std::string& saveFailure()
{
    static std::string text;
    return text;
}

bool& backupLinkNamed()
{
    static bool named = false;
    return named;
}

std::string lastSaveFailure() { return saveFailure(); }

int writeRefusal() { return lastWriteError; }

std::string writeRefusalText()
{
    const int error = lastWriteError;
    if (error == 0)
        return std::string();
    const std::string folder = getDataWorkingDirectory();
    if (error == ENOSPC || error == EDQUOT)
        return "The disk is full: your settings and characters cannot be saved in '" + folder
               + "' until there is room again!";
    return "Your settings and characters cannot be saved in '" + folder + "' (" + std::strerror(error) + ")!";
}

// --- Initialisation ------------------------------------------------------------------------

bool initialize()
{
    if (initialized)
        return true;
    logSettingsDebug("%s Begin!", initializeName);
    refusalText.clear();
    backupLinkNamed() = false;
    bool result = true;
    {
        Log::Profiler profiler{std::string(initializeName)};

        logSettingsDebug("%s Populate action bars...", initializeName);
        populateActionBars();
        logSettingsDebug("%s Populate filters...", initializeName);
        if (filterTable().empty())
            populateFilters(chatFilterNames());
        logSettingsDebug("%s Populate ignores...", initializeName);
        populateIgnores();

        logSettingsDebug("%s Check permissions...", initializeName);
        if (!permissions()) {
            logSettingsError("%s No permission!", initializeName);
            result = false;
        }

        for (const std::string& folder : {configurationPath(), configurationBackupPath()}) {
            // The backups are the client's own: a link in their folder's
            // place (to another folder, to a file, to itself) is never
            // written, read or cleaned through, so nothing outside is lost.
            // The first save names it. Named here, the warning came before
            // the log's settings were read, set the settings channel up
            // without its file for the whole run, and neither it nor a later
            // line of the channel reached the log: every backup was skipped
            // without a word.
            if (folder == configurationBackupPath() && backupFolderIsLink())
                continue;
            if (Trellum::isDirectory(folder))
                continue;
            logSettingsDebug(folder == configurationPath() ? "%s Create configuration path..."
                                                           : "%s Create configuration backup path...",
                             initializeName);
            if (!makePrivateDirectory(folder)) {
                if (folder == configurationPath()) {
                    noteWrite(errno != 0 ? errno : EACCES);
                    noteRefusal(folder, lastWriteError);
                }
                logSettingsError("%s Failed to create directory '%s'!", initializeName, folder.c_str());
                // A backup folder that cannot be made (a file of its name in
                // its place) leaves initialisation successful. Counted as a
                // failure, it made every save refuse: a stray file kept
                // every setting and character the player changed from
                // reaching the disk, for the sake of the backups, which the
                // player may even have switched off. The group files are
                // saved; only the backup fails, and says so.
                if (folder == configurationPath())
                    result = false;
            }
        }

        // A save that a signal ended in the middle left its temporary file;
        // only the names the saves write are looked at, a player's own
        // "notes.tmpABCDEF" stays.
        platform::removeStaleTemporaryFiles(configurationPath(), groupFileName);

        logSettingsDebug("%s Deleting old backups...", initializeName);
        const int backupFolder = openBackupFolder();
        if (backupFolder >= 0) {
            platform::removeStaleTemporaryFilesAt(backupFolder, savedBackupName);
            if (!deleteExpiredBackups(backupFolder))
                result = false;
            ::close(backupFolder);
        }

        // A group file that cannot be made (a read-only folder) fails the
        // initialisation; the files that exist are still read (load), the
        // missing groups start from their defaults. One Error line names
        // the folder and the reason: the warnings alone, one per group,
        // never named the folder or the reason, and the player could not
        // mend it.
        std::string uncreated;
        for (const auto& [group, hash] : groups()) {
            const std::string path = configurationPath() + "/" + group + ".ini";
            // Whatever stands there (a file, or a folder or a dangling link
            // that load warns about) is left alone. Counted as a group file
            // that could not be made, it failed the initialisation and every
            // save refused: one folder in a group file's place kept every
            // other setting and character from being saved.
            if (platform::lstatPath(path).exists)
                continue;
            logSettingsDebug("%s Creating configuration '%s.ini'...", initializeName, group.c_str());
            if (!createPrivateFile(path)) {
                if (uncreated.empty()) {
                    const int error = errno != 0 ? errno : EACCES;
                    uncreated = std::strerror(error);
                    noteWrite(error);
                    noteRefusal(configurationPath(), error);
                }
                logSettingsWarning("%s Failed to create '%s.ini'!", initializeName, group.c_str());
                result = false;
            }
        }
        if (!uncreated.empty())
            logSettingsError("%s Cannot create the missing settings files in '%s' (%s): their settings start "
                             "from the defaults, and changes cannot be saved there!",
                             initializeName, configurationPath().c_str(), uncreated.c_str());

        screenHeight = Settings::video::resolutionHeight.get();
        screenWidth = Settings::video::resolutionWidth.get();
        setWindowedResolution(Settings::video::resolutionWidth.get(), Settings::video::resolutionHeight.get());

        logSettingsDebug("%s End!", initializeName);
        initialized = result;
    }
    return result;
}

void resetForTesting()
{
    permissionsVerified = false;
    initialized = false;
    lastWriteError = 0;
    refusalText.clear();
    saveFailure().clear();
    backupLinkNamed() = false;
    resetMigrationForTesting();
}

} // namespace CVAClient::Configurator
