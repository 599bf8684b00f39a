#include "client/folders/working_directories.h"

#include "client/folders/pending_actions.h"
#include "platform/file_times.h"
#include "platform/files.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

const std::array<const char*, 24> dataFiles = {
    "Data/ar2x64.txt",     "Data/ar2y64.txt",     "Data/ChatFilters.ini", "Data/Cleanup.ini",
    "Data/Commands.html",  "Data/Commands.json",  "Data/Commands.txt",    "Data/FloorRandom.ini",
    "Data/ItemDesc.0.tsv", "Data/ItemDesc.1.tsv", "Data/ItemDesc.2.tsv",  "Data/ItemDesc.3.tsv",
    "Data/ItemDesc.4.tsv", "Data/ItemDesc.5.tsv", "Data/ItemDesc.6.tsv",  "Data/ItemDesc.7.tsv",
    "Data/ItemDesc.8.tsv", "Data/ItemDesc.9.tsv", "Data/LevelData.tsv",   "Data/PsionDesc.tsv",
    "Data/Report.txt",     "Data/SkillDesc.tsv",  "Data/xy2ang64.txt",    "Data/xy2rng64.txt",
};

const std::array<const char*, 14> modFolders = {
    "Mods",
    "Mods/Font",
    "Mods/Graphics",
    "Mods/Graphics/Drives",
    "Mods/Graphics/FX",
    "Mods/Graphics/Hulls",
    "Mods/Graphics/Space",
    "Mods/Graphics/Structures",
    "Mods/Graphics/Tiles",
    "Mods/Graphics/Test",
    "Mods/Graphics/UI",
    "Mods/Music",
    "Mods/Shader",
    "Mods/Sound",
};

namespace {

// --- Module state ---------------------------------------------------------------
// The folder texts are written once per run but read from every thread that
// builds a path (log lines come from the network threads too), so they and the
// message list sit behind one lock.

struct Folders {
    std::mutex mutex;
    std::string current;
    std::string program = ".";
    std::string data = ".";
    bool dataKnown = false;
    std::vector<std::string> messages;
};

// Never destroyed: lines logged while the program's globals are torn down
// still read the data folder.
Folders& folders()
{
    static auto* state = new Folders;
    return *state;
}

// Set by the failures that must keep the marker away; one preparation run.
bool preparationFailed = false;

const char* const markerName = "APPDATA.prepared";

void report(const std::string& line)
{
    addEnvironmentMessage(line);
}

// The largest data file copied into the data working directory: the
// shipped ones are tables and texts well below a megabyte.
constexpr std::size_t dataFileCopyBytes = 16 * 1024 * 1024;

// The program's copy of a data file, opened once: it may be moved or copied
// when it is a regular file within the bound. Anything else is said and left
// where it is, as a missing file is (a FIFO there hung the preparation, a
// link to /dev/zero was copied until the memory ran out). A copy reads the
// descriptor that was checked: copying by the path opened it a second time,
// so a FIFO or a growing file swapped in after the check blocked the start
// or was read without bound.
class DataFileSource {
public:
    explicit DataFileSource(const std::string& source)
        : fd_(platform::openDataFile(source, dataFileCopyBytes, &status_))
    {
        // A file that is there but cannot be opened (its permissions) goes on
        // to the copy, whose failure is reported as any failed copy is.
        if (fd_ < 0 && status_ != platform::DataFileStatus::Missing
            && status_ != platform::DataFileStatus::Unreadable)
            report("Skipped the file '" + source + "': it "
                   + platform::describeDataFileStatus(status_, dataFileCopyBytes) + "!");
    }
    ~DataFileSource()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DataFileSource(const DataFileSource&) = delete;
    DataFileSource& operator=(const DataFileSource&) = delete;

    bool copyable() const { return fd_ >= 0 || status_ == platform::DataFileStatus::Unreadable; }
    bool copyTo(const std::string& target) const
    {
        return fd_ >= 0 && platform::copyOpenedDataFile(fd_, dataFileCopyBytes, target);
    }

private:
    platform::DataFileStatus status_ = platform::DataFileStatus::Read;
    int fd_ = -1;
};

std::string join(const std::string& folder, const std::string& relative)
{
    return folder + "/" + relative;
}

// --- File-system steps -------------------------------------------------------------

bool isWritableFolder(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

// Every missing folder of the path, each owner-only; true when the whole path
// is a folder afterwards.
bool makePrivateDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!Trellum::isDirectory(prefix))
            makePrivateDirectory(prefix);
    }
    if (!Trellum::isDirectory(path))
        makePrivateDirectory(path);
    return Trellum::isDirectory(path);
}

// The names of one folder, in byte order.
std::vector<std::string> listNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (Trellum::FileEntry* entry : Trellum::listDirectory(folder)) {
        names.push_back(entry->name);
        delete entry;
    }
    return names;
}

// Whether the program folder may only be read from: it can serve several
// users, and a file moved out of it into one user's data folder was gone for
// every other user of the installation. Such a folder is only copied from.
bool copyOnly(const std::string& program, const std::string& data)
{
    return program != data && (isSystemFolder(program) || !isWritableFolder(program));
}

std::string trimTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// --- The three folders ---------------------------------------------------------------

std::string getCurrentWorkingDirectory()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().current;
}

std::string getProgramWorkingDirectory()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().program;
}

std::string getDataWorkingDirectory()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().data;
}

bool isDataWorkingDirectoryKnown()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().dataKnown;
}

void setCurrentWorkingDirectory(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().current = folder;
}

void setWorkingDirectories(const std::string& programFolder, const std::string& dataFolder)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().program = programFolder;
    folders().data = dataFolder;
    folders().dataKnown = true;
}

bool isWindows6OrLater()
{
    return true;
}

DataFolderEnvironment currentDataFolderEnvironment()
{
    DataFolderEnvironment environment;
    environment.xdgDataHome = std::getenv("XDG_DATA_HOME");
    environment.home = std::getenv("HOME");
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        environment.passwdHome = entry->pw_dir;
    return environment;
}

std::string xdgDataHome(const DataFolderEnvironment& environment)
{
    if (environment.xdgDataHome != nullptr && environment.xdgDataHome[0] == '/')
        return trimTrailingSlashes(environment.xdgDataHome);
    std::string home =
        environment.home != nullptr && environment.home[0] != '\0' ? environment.home : environment.passwdHome;
    if (home.empty())
        return "";
    home = trimTrailingSlashes(home);
    return (home == "/" ? "" : home) + "/.local/share";
}

bool isSystemFolder(const std::string& folder)
{
    for (const std::string root : {"/usr", "/opt"}) {
        if (folder == root || folder.compare(0, root.size() + 1, root + "/") == 0)
            return true;
    }
    return false;
}

std::string chooseDataWorkingDirectory(const std::string& programFolder, bool programFolderWritable,
                                       const DataFolderEnvironment& environment)
{
    if (isWindows6OrLater() && (!programFolderWritable || isSystemFolder(programFolder))) {
        const std::string base = xdgDataHome(environment);
        if (!base.empty())
            return base + "/Corvessa";
    }
    return programFolder;
}

void selectWorkingDirectories()
{
    const std::string current = getCurrentWorkingDirectory();
    const std::string data =
        chooseDataWorkingDirectory(current, isWritableFolder(current), currentDataFolderEnvironment());
    setWorkingDirectories(current, data);
}

std::string getFolderPath(std::int32_t folderId)
{
    if (folderId != folderLocalAppData)
        return "";
    return xdgDataHome(currentDataFolderEnvironment());
}

// --- Preparation ---------------------------------------------------------------------

bool needsElevation()
{
    if (Trellum::isFile(join(getDataWorkingDirectory(), markerName))) {
        restartElevatedPending = false;
        return false;
    }
    const std::string probe = join(getProgramWorkingDirectory(), std::string("CVAClient") + ".lock");
    if (Trellum::createFile(probe)) {
        Trellum::deleteFile(probe);
        restartElevatedPending = false;
        return false;
    }
    restartElevatedPending = true;
    return true;
}

void moveFileToDataWorkingDirectory(const std::string& path)
{
    if (path.empty())
        return;
    const std::string program = getProgramWorkingDirectory();
    const std::string data = getDataWorkingDirectory();
    const std::string source = join(program, path);
    const std::string target = join(data, path);
    if (!Trellum::isFile(source))
        return;
    const DataFileSource opened(source);
    if (!opened.copyable())
        return;
    const bool mayMove = !copyOnly(program, data);

    if (!Trellum::isFile(target)) {
        if (mayMove && Trellum::renameFile(source, target)) {
            report("Moved '" + path + "' to data working directory!");
        } else if (opened.copyTo(target)) {
            report("Copied '" + path + "' from program to data working directory!");
        } else {
            report("Failed to copy and/or move '" + path + "' to data working directory!");
            preparationFailed = true;
        }
        return;
    }

    if (getFileLastWriteTime(source) <= getFileLastWriteTime(target))
        return;
    if (!Trellum::deleteFile(target)) {
        report("Unable to update '" + path + "', the old file can't be deleted!");
        return;
    }
    if (mayMove && Trellum::renameFile(source, target)) {
        report("Updated '" + path + "' through moving file to data working directory!");
    } else if (opened.copyTo(target)) {
        report("Updated '" + path + "' through copying from program to data working directory!");
    } else {
        report("Failed to update '" + path + "' through moving/copying file to data working directory!");
        preparationFailed = true;
    }
}

void moveDirectoryToDataWorkingDirectory(bool createInProgram, const std::string& path)
{
    if (path.empty())
        return;
    const std::string program = getProgramWorkingDirectory();
    const std::string data = getDataWorkingDirectory();
    const std::string programFolder = join(program, path);
    const std::string dataFolder = join(data, path);

    if (!Trellum::isDirectory(programFolder)) {
        if (!createInProgram)
            return;
        // A program folder the user cannot write never becomes writable (no
        // elevated restart exists here): trying to create the mod tree in it
        // failed on every start, so the marker was never written and the
        // whole preparation ran again each time. A separate data folder
        // takes the mod tree alone.
        if (program == data || isWritableFolder(program)) {
            if (Trellum::createDirectory(programFolder, false)) {
                report("Created '" + path + "' on program working directory!");
            } else {
                report("Failed to create '" + path + "' on program working directory!");
                preparationFailed = true;
            }
        }
    }

    if (Trellum::isDirectory(dataFolder))
        return;
    if (!copyOnly(program, data) && Trellum::renameFile(programFolder, dataFolder)) {
        report("Moved '" + path + "' to data working directory!");
    } else if (Trellum::createDirectory(dataFolder, false)) {
        report("Created '" + path + "' in data working directory!");
    } else {
        report("Failed to create and/or move '" + path + "' to data working directory!");
        preparationFailed = true;
    }
}

void moveDirectoryFiles(const std::string& directory, const std::string& extension)
{
    if (directory.empty() && extension.empty())
        return;
    const std::string program = getProgramWorkingDirectory();
    const std::string source = directory.empty() ? program : join(program, directory);
    if (!Trellum::isDirectory(source))
        return;
    const std::string suffix = "." + extension;
    for (const std::string& name : listNames(source)) {
        if (!extension.empty() && !Trellum::endsWith(name, suffix))
            continue;
        moveFileToDataWorkingDirectory(directory.empty() ? name : directory + "/" + name);
    }
}

bool makePrivateDirectory(const std::string& path)
{
    if (path.empty() || ::mkdir(path.c_str(), 0700) != 0)
        return false;
    ::chmod(path.c_str(), 0700);
    return true;
}

void prepareDataWorkingDirectory()
{
    preparationFailed = false;
    const std::string program = getProgramWorkingDirectory();
    const std::string data = getDataWorkingDirectory();

    if (program == data) {
        for (const char* folder : modFolders)
            moveDirectoryToDataWorkingDirectory(true, folder);
        return;
    }

    if (!Trellum::isDirectory(data)) {
        if (makePrivateDirectories(data)) {
            report("Created data working directory!");
        } else {
            report("Failed to create data working directory!");
            preparationFailed = true;
        }
    }

    const std::string dataLink = join(program, "__DataDirectory");
    if (!Trellum::isDirectory(dataLink)) {
        if (Trellum::createSymbolicLink(dataLink, data))
            report("Created symlink to data working directory!");
        else
            report("Failed to create symlink to data working directory!");
    }
    const std::string programLink = join(data, "__ProgramDirectory");
    if (!Trellum::isDirectory(programLink)) {
        if (Trellum::createSymbolicLink(programLink, program))
            report("Created symlink to program working directory!");
        else
            report("Failed to create symlink to program working directory!");
    }

    moveDirectoryToDataWorkingDirectory(false, "Log");
    moveDirectoryFiles("Log", "");
    moveFileToDataWorkingDirectory("Client.txt");
    moveDirectoryToDataWorkingDirectory(false, "Data");
    moveDirectoryFiles("Data", "dmp");
    for (const char* file : dataFiles)
        moveFileToDataWorkingDirectory(file);
    moveDirectoryToDataWorkingDirectory(false, "GUI");
    moveDirectoryFiles("GUI", "");
    moveDirectoryToDataWorkingDirectory(false, "Launcher");
    moveDirectoryFiles("Launcher", "");
    for (const char* folder : modFolders)
        moveDirectoryToDataWorkingDirectory(true, folder);
    moveDirectoryToDataWorkingDirectory(false, "Screenshots");
    moveDirectoryFiles("Screenshots", "");

    if (preparationFailed) {
        report("Something went wrong while preparing for APPDATA support!");
        return;
    }
    const std::string marker = join(data, markerName);
    if (!Trellum::isFile(marker) && !Trellum::createFile(marker))
        report("Failed to touch APPDATA.prepared file!");
}

// --- File times ----------------------------------------------------------------------

std::array<std::int64_t, 3> getFileTimes(const std::string& path)
{
    const std::string target = platform::firstWildcardMatch(path);
    platform::FileTimes times;
    if (target.empty() || !platform::readFileTimes(target, times))
        return {0, 0, 0};
    return {times.created, times.accessed, times.written};
}

std::int64_t getFileCreationTime(const std::string& path)
{
    return getFileTimes(path)[0];
}

std::int64_t getFileLastAccessTime(const std::string& path)
{
    return getFileTimes(path)[1];
}

std::int64_t getFileLastWriteTime(const std::string& path)
{
    return getFileTimes(path)[2];
}

// --- Environment messages ------------------------------------------------------------

std::vector<std::string> getEnvironmentMessages()
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    return folders().messages;
}

void addEnvironmentMessage(const std::string& line)
{
    std::lock_guard<std::mutex> lock(folders().mutex);
    folders().messages.push_back(line);
}
