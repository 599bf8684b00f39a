#pragma once
// The client's three working folders and the one-time preparation of a
// per-user data folder.
//
//  - current working directory: the folder of the executable, recorded by the
//    environment step (empty until then);
//  - program working directory: where the installed files lie ("." until
//    selectWorkingDirectories has run);
//  - data working directory: where everything the client writes lives ("."
//    until then, and counted as unknown: see isDataWorkingDirectoryKnown).
//
// The data folder is the program folder itself, unless the program folder is
// not writable by the user or lies in /usr or /opt (or below them); then it
// is "Corvessa" in the user's XDG data folder. When the two differ, the
// preparation creates the data folder, links the two folders to each other,
// brings the writable files and folders over, creates the mod folder tree
// and marks the data folder as prepared ("APPDATA.prepared").
//
// Every step reports one line into the environment message list, which only
// grows. Paths are joined with "/"; the relative paths in the messages keep
// that form ("Moved 'Data/crash.dmp' to data working directory!").
//
// Nothing here throws or stops the client: failures are lines in the list,
// empty texts or zeros. The folder texts may be read from any thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// --- The three folders -------------------------------------------------------

std::string getCurrentWorkingDirectory();
std::string getProgramWorkingDirectory();
std::string getDataWorkingDirectory();

// False until selectWorkingDirectories (or setWorkingDirectories) has run:
// the initial "." is no place to write logs or settings to.
bool isDataWorkingDirectoryKnown();

// Records the executable's folder; the environment step calls it once, tests
// with a folder of their own.
void setCurrentWorkingDirectory(const std::string& folder);

// Sets the program and the data working directory directly and marks the data
// folder as known. For tests and tools that prepare a folder pair of their own
// choice (a writable temporary program folder never yields a separate data
// folder by the rule below).
void setWorkingDirectories(const std::string& programFolder, const std::string& dataFolder);

// Always true here: the per-user data folder is always available.
bool isWindows6OrLater();

// The data and the program working directory from the current working
// directory: the program folder is the current working directory; the data
// folder is chooseDataWorkingDirectory of it, its writability (access W_OK)
// and the process environment. Called once by the environment step.
void selectWorkingDirectories();

// The environment that decides where a per-user data folder lies. Unset
// variables are absent (null); passwdHome is the home folder of the user's
// password-database entry ("" when there is none).
struct DataFolderEnvironment {
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
    std::string passwdHome;
};

// The environment of this process.
DataFolderEnvironment currentDataFolderEnvironment();

// The user's XDG data folder: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share (HOME from the password database when unset or
// empty); "" when no home folder is known.
std::string xdgDataHome(const DataFolderEnvironment& environment);

// True for "/usr" and "/opt" and every path below them ("/usr/lib/x"), false
// for look-alikes such as "/usr2" or "/optical".
bool isSystemFolder(const std::string& folder);

// The data-folder choice, a pure function: the XDG data folder + "/Corvessa"
// when the program folder is not writable or is a system folder, else the
// program folder itself. When no XDG data folder can be found the program
// folder is kept.
std::string chooseDataWorkingDirectory(const std::string& programFolder, bool programFolderWritable,
                                       const DataFolderEnvironment& environment);

// A shell folder by its number: the local application data folder (28, 0x1C)
// gives the XDG data folder; every other number gives "".
inline constexpr std::int32_t folderLocalAppData = 0x001C;
std::string getFolderPath(std::int32_t folderId);

// --- Preparation -------------------------------------------------------------

// Whether the preparation needs rights the user lacks: false when the data
// folder holds "APPDATA.prepared"; else the probe file "CVAClient.lock" is
// created in the program folder and deleted at once (false), and when it
// cannot be created the answer is true. Sets restartElevatedPending to the
// answer. Runs on every start, also when both folders are one.
bool needsElevation();

// The preparation. When both folders are the same text, only the mod folder
// tree is made. Otherwise: the data folder with its missing parents (mode
// 0700), the two links "__DataDirectory" (in the program folder) and
// "__ProgramDirectory" (in the data folder), then Log, Client.txt, Data with
// its ".dmp" files, the 24 data files, GUI, Launcher, the mod tree and
// Screenshots, and last the marker, or "Something went wrong while preparing
// for APPDATA support!" when a step failed.
//
// A program folder that is a system folder or not writable may serve several
// users: from it, files and folders are only ever copied, never moved or
// deleted.
void prepareDataWorkingDirectory();

// Brings one file (a path relative to both folders) into the data folder:
// moved or copied when it is missing there, replaced when the program's copy
// is newer by whole seconds. An empty path, a missing source or a source that
// is a folder does nothing.
void moveFileToDataWorkingDirectory(const std::string& path);

// Brings one folder into the data folder: moved, or created when it cannot be
// moved. With createInProgram a folder missing in the program folder is first
// created there (one level); without it such a folder is left alone.
void moveDirectoryToDataWorkingDirectory(bool createInProgram, const std::string& path);

// moveFileToDataWorkingDirectory for each entry of one program folder whose
// name ends in "." + extension (case-sensitive), or for every entry when the
// extension is empty, in byte order of the names. Sub-folders pass through and
// are skipped as no files. Nothing when both texts are empty or the folder is
// missing.
void moveDirectoryFiles(const std::string& directory, const std::string& extension);

// One folder level, owner-only (0700) whatever the umask; false when it
// exists or cannot be made.
bool makePrivateDirectory(const std::string& path);

// The names the preparation works with, in its order.
extern const std::array<const char*, 24> dataFiles;
extern const std::array<const char*, 14> modFolders;

// --- File times --------------------------------------------------------------

// Creation, last access and last write time in whole seconds since the epoch
// (creation time 0 where the file system keeps none); (0, 0, 0) when nothing
// matches. A last component holding "*" or "?" takes its first match in byte
// order.
std::array<std::int64_t, 3> getFileTimes(const std::string& path);
std::int64_t getFileCreationTime(const std::string& path);
std::int64_t getFileLastAccessTime(const std::string& path);
std::int64_t getFileLastWriteTime(const std::string& path);

// --- Environment messages ----------------------------------------------------

// A copy of the list, in the order the lines were added.
std::vector<std::string> getEnvironmentMessages();
// Appends one line; the environment step adds its own lines through it.
void addEnvironmentMessage(const std::string& line);
