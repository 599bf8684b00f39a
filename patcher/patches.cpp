#include "patcher/patches.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "patcher/log.h"
#include "patcher/report.h"
#include "patcher/state.h"
#include "patcher/tree.h"
#include "platform/atomic_file.h"
#include "trellum/conversion.h"
#include "trellum/system.h"
#include "trellum/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace patcher {

namespace {

constexpr const char* patchEnding = ".patch";
constexpr const char* clientName = "CVAClient";
constexpr const char* patcherName = "CVAPatcher";
// ShellExecuteEx's "share the console" mask, kept for the call's shape.
constexpr std::uint32_t noConsoleMask = 0x8000;

void collectPatchFiles(const std::string& folder, std::vector<PatchPair>& pairs, std::vector<RefusedPatch>* refused)
{
    for (const TreeEntry& entry : listFolder(folder)) {
        if (!Trellum::endsWith(entry.name, patchEnding))
            continue;
        if (entry.folder) {
            collectPatchFiles(entry.path, pairs, refused);
            continue;
        }
        // Only a regular file takes its target's place. The script moved
        // whatever stood at the name: a link (to a file of the user's, to
        // /dev/null, to nothing), a FIFO or a socket named "CVAPatcher.patch"
        // replaced the patcher with something that is no program, its start
        // failed with 126, and the next run had no patcher left.
        struct stat info {};
        if (::lstat(entry.path.c_str(), &info) != 0)
            continue;
        if (!S_ISREG(info.st_mode)) {
            const char* reason = S_ISLNK(info.st_mode) ? "is a symbolic link" : "is not a regular file";
            if (refused != nullptr)
                refused->push_back({entry.path, reason});
            continue;
        }
        const std::size_t ending = std::string(patchEnding).size();
        pairs.emplace_back(entry.path, entry.path.substr(0, entry.path.size() - ending));
    }
}

// Replaces the process with /bin/sh running the script. Standard streams and
// the terminal's foreground job stay; the single-instance lock is closed on
// exec. Returns only when the exec failed.
void runScript(const std::string& path)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const char* const argv[] = {"/bin/sh", path.c_str(), nullptr};
    ::execv("/bin/sh", const_cast<char* const*>(argv));
}

} // namespace

std::vector<PatchPair> findPatchFiles(const std::string& folder, std::vector<RefusedPatch>* refused)
{
    std::vector<PatchPair> pairs;
    if (!isFolder(folder))
        return pairs;
    collectPatchFiles(folder, pairs, refused);
    return pairs;
}

std::string shellQuote(const std::string& text) { return "'" + Trellum::replaceAll("'", "'\\''", text) + "'"; }

std::string writePatchScript(const std::vector<PatchPair>& pairs)
{
    std::string script;
    script += "#!/bin/sh\n";
    script += "[ -t 1 ] && printf '\\033[H\\033[2J'\n";
    script += "[ -t 1 ] && printf '\\033[96m'\n";
    script += "cd \"$(dirname -- \"$0\")\" || exit 1\n";
    script += "echo 'Patching in progress...'\n";
    script += "sleep 5\n";
    for (const auto& [patch, target] : pairs) {
        // printf, not echo: sh's echo would expand backslashes in the name.
        script += "printf '%s\\n' " + shellQuote("File \"" + target + "\"...") + "\n";
        script += "mv -f -- " + shellQuote(patch) + " " + shellQuote(target) + "\n";
    }
    script += "sleep 4\n";
    script += "echo 'Patching done!'\n";
    script += "sleep 1\n";
    script += "[ -t 1 ] && printf '\\033[90m'\n";
    // exec does not return, so the script deletes itself first.
    script += "rm -f -- \"$0\"\n";
    script += "exec " + shellQuote(programPath(patcherName)) + "\n";
    return script;
}

void applyPatches(const std::string& indent)
{
    const std::string folder = Trellum::getCurrentDirectory();
    printLine(indent + "Checking patches...", colorYellow);
    logInfo("Checking patches...");
    std::vector<RefusedPatch> refused;
    const std::vector<PatchPair> pairs = findPatchFiles(folder, &refused);
    closeFindHandles();
    // Each refused file is named at the first check of the run that meets
    // it; the checks after every installed version pass over it quietly.
    for (const RefusedPatch& patch : refused) {
        if (!state().namedPatches.insert(patch.path).second)
            continue;
        const std::string text = "Pending file \"" + patch.path + "\" " + patch.reason + ", left as it is!";
        printLine(indent + text, colorYellow);
        logWarning(text);
    }
    if (pairs.empty())
        return;

    const std::string found = "Patches found: " + Trellum::toString(static_cast<unsigned int>(pairs.size()));
    printLine(indent + found, colorWhite);
    logInfo(found);
    printLine(indent + "Applying all patches...", colorYellow);
    logInfo("Applying all patches...");

    const std::string path = (folder == "/" ? folder : folder + "/") + patchScriptName;
    if (!platform::writeFileAtomic(path, writePatchScript(pairs), 0700)) {
        reportFailure("Failed to create: \"" + path + "\", quit!");
        shutdownPatcher(true);
        endProcess();
    }
    shutdownPatcher(false);
    runScript(path);
    // The script could not be started; the patch files stay for the next run.
    endProcess();
}

void cleanUpOldFiles(const std::string& indent)
{
    const std::string folder = Trellum::getCurrentDirectory();
    printLine(indent + "Cleaning up old stuff...", colorYellow);
    logInfo("Cleaning up old stuff...");
    for (const char* name : {"Update", "Update.patch"}) {
        if (!deleteFileStep(folder, name, indent)) {
            shutdownPatcher(true);
            endProcess();
        }
    }
}

bool deleteFileStep(const std::string& folder, const std::string& name, const std::string& indent)
{
    const std::string path = (folder == "/" ? folder : folder + "/") + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return true;

    const std::string deleting = "Deleting \"" + name + "\"...";
    printLine(indent + deleting, colorYellow);
    logInfo(deleting);
    if (::unlink(path.c_str()) != 0) {
        reportFailure("Failed to remove: \"" + name + "\", quit!");
        return false;
    }
    const std::string deleted = "Deleted \"" + name + "\"!";
    printLine(indent + deleted, colorGreen);
    logInfo(deleted);
    return true;
}

void startClient(const std::string& indent)
{
    const std::string path = programPath(clientName);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return;

    printLine(indent + "Starting client...", colorYellow);
    logInfo("Starting client...");
    // The start's result is looked at: unexamined, a client that could not
    // be started (an update without file modes had installed it 0644) was
    // named only in update.log, and the run ended with the success code on
    // this and every later run, with a player who could not start the game
    // and nothing saying why. Now the failure is shown like every other one
    // and the patcher ends with the failure code.
    // Only a program is started: a file without an execute bit would be
    // handed to the desktop's opener instead.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0111) == 0) {
        reportFailure("Client \"" + path + "\" is not an executable program, not started!");
    } else {
        errno = 0;
        if (!Trellum::shellExecuteEx(path, programDirectory(), "", "open", noConsoleMask)) {
            const int error = errno;
            reportFailure("Failed to start client \"" + path + "\"! (" +
                          (error != 0 ? std::strerror(error) : "not started") + ")");
        }
    }
    shutdownPatcher(false);
    endProcess();
}

} // namespace patcher
