#include "patcher/update.h"

#include "patcher/console.h"
#include "patcher/extract.h"
#include "patcher/frame.h"
#include "patcher/log.h"
#include "patcher/patches.h"
#include "patcher/report.h"
#include "patcher/state.h"
#include "patcher/tree.h"
#include "patcher/update_api.h"
#include "platform/files.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace patcher {

namespace {

constexpr const char* updatePatcherName = "CVAPatcher";
constexpr const char* installedClientName = "CVAClient";

std::string number(std::int64_t value) { return Trellum::toString(static_cast<long long>(value)); }

// percentOf for counts that may leave 32 bits (a remote version near the top
// of the range and a low local one).
std::int64_t percent(std::int64_t done, std::int64_t total)
{
    if (total == 0)
        return 0;
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(done) * (100.0 / static_cast<double>(total))));
}

std::int32_t toVersion(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// A failure of the loop: shown three ways, and the run learns of it through
// the flag (reportFailure sets the exit code).
void failUpdate(const std::string& text)
{
    reportFailure(text);
    state().updateFailed = true;
}

// "    " + text in yellow, text logged.
void stepLine(const std::string& text)
{
    printLine("    " + text, colorYellow);
    logInfo(text);
}

// A package format becomes part of a file name: one holding a separator
// ("zip/../x") would store the archive outside the temporary folder, where
// the extraction and the removal of "Update.tmp" then reach as well, and a
// control character would name a file no console line can show.
bool usableFormat(const std::string& format)
{
    if (format.empty())
        return false;
    for (const char c : format) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string shownName(const std::string& path, bool folder)
{
    std::string shown = "." + Trellum::replaceAll(programDirectory(), "", path);
    if (folder)
        shown += "/";
    return shown;
}

} // namespace

std::int32_t countFiles(const std::string& folder)
{
    if (!isFolder(folder))
        return 0;
    std::int64_t count = 0;
    for (const TreeEntry& entry : listFolder(folder)) {
        count += 1;
        if (entry.folder)
            count += countFiles(entry.path);
    }
    return toVersion(count);
}

namespace {

// The files of a version tree waiting under their temporary names, with the
// names the failure text shows.
struct StagedFiles {
    std::vector<std::string> destinations;
    std::vector<std::string> shownSources;
    std::vector<std::string> shownTargets;

    void dropAll() const
    {
        for (const std::string& destination : destinations)
            platform::removeFile(destination + installTemporaryEnding);
    }
};

void copyFailed(const std::string& shownSource, const std::string& shownTarget)
{
    const std::string text = "Failed to copy file \"" + shownSource + "\" to \"" + shownTarget + "\"!";
    printLine(text, colorRed);
    logError(text);
}

bool stageVersionTree(const std::string& source, const std::string& destination, std::int32_t total,
                      const std::string& realBase, StagedFiles& staged)
{
    PatcherState& s = state();
    // A killed run may have left a half-written copy here.
    removeStaleTemporaries(destination);

    for (const TreeEntry& entry : listFolder(source)) {
        exitIfStopped();
        const std::string target = destination + "/" + entry.name;
        const std::string shownSource = shownName(entry.path, entry.folder);
        const std::string shownTarget = shownName(target, entry.folder);

        s.copiedEntries += 1;
        if (progressDue(s.copiedEntries == 1 || s.copiedEntries >= total))
            printColored("    Copying: " + Trellum::toString(s.copiedEntries) + "/" + Trellum::toString(total) +
                             " (" + Trellum::toString(percentOf(s.copiedEntries, total)) + "%) \"" + shownTarget +
                             "\"",
                         colorYellow, lineWidth, true);

        if (entry.folder) {
            logInfo("Creating directory \"" + shownTarget + "\"...");
            // A link standing where a folder of the version goes and leading
            // out of the program folder would have the copy write the
            // version's files wherever it points (a home folder, a system
            // folder writable by the user); one that stays inside is used.
            struct stat standing {};
            const bool outsideLink = ::lstat(target.c_str(), &standing) == 0 && S_ISLNK(standing.st_mode) &&
                                     (realBase.empty() || !isInside(realPath(target), realBase));
            if (outsideLink || (!isFolder(target) && ::mkdir(target.c_str(), 0755) != 0)) {
                const std::string text = "Failed to create directory \"" + shownTarget + "\"!";
                printLine(text, colorRed);
                logError(text);
                return false;
            }
            if (!stageVersionTree(entry.path, target, total, realBase, staged))
                return false;
            continue;
        }

        logInfo("Copying \"" + shownSource + "\" to \"" + shownTarget + "\"...");
        // The running patcher is never replaced in place: its new copy waits
        // beside it for the patch script.
        const std::string installed = Trellum::endsWith(target, updatePatcherName) ? target + ".patch" : target;
        // The client and the patcher in the program folder must stay programs
        // whatever modes the archive gives them.
        const bool program = destination == programDirectory() &&
                             (entry.name == installedClientName || entry.name == updatePatcherName);
        if (s.installStep)
            s.installStep();
        if (!stageFile(entry.path, installed, installedMode(entry.path, target, program))) {
            copyFailed(shownSource, shownTarget);
            return false;
        }
        staged.destinations.push_back(installed);
        staged.shownSources.push_back(shownSource);
        staged.shownTargets.push_back(shownTarget);
    }
    return true;
}

} // namespace

bool copyVersionTree(const std::string& source, const std::string& destination, std::int32_t total)
{
    PatcherState& s = state();
    if (!isFolder(source) || !isFolder(destination) || total <= 0 || s.logger == nullptr)
        return false;
    // Every file of the version first waits under its temporary name; one
    // sync later they all take their places, so a run killed at any point
    // leaves each file old or new, and the next run finishes the version.
    StagedFiles staged;
    if (!stageVersionTree(source, destination, total, realPath(programDirectory()), staged)) {
        staged.dropAll();
        return false;
    }
    const std::size_t failed = commitStaged(staged.destinations);
    if (failed < staged.destinations.size()) {
        copyFailed(staged.shownSources[failed], staged.shownTargets[failed]);
        return false;
    }
    return true;
}

void performUpgrade()
{
    PatcherState& s = state();
    std::int64_t local = readLocalVersion(false);
    const std::int64_t remote = requestRemoteVersion(false);

    if (local == -1) {
        printLine("Initial version detected, requesting start version...", colorYellow);
        logInfo("Initial version detected, requesting start version...");
        const std::int32_t start = requestStartVersion(true);
        const std::string text = "Start version: " + Trellum::toString(start);
        printLine(text, colorWhite);
        logInfo(text);
        exitIfStopped();
        // A start outside 0..remote would record versions that never
        // arrived, or a value below -1 that no later run could get past.
        if (start < 0 || start > remote)
            return failUpdate("Invalid start version " + Trellum::toString(start) + ", quit!");
        local = static_cast<std::int64_t>(start) - 1;
        if (!writeLocalVersion(toVersion(local))) {
            s.updateFailed = true;
            return;
        }
    }

    const std::int64_t total = remote - local;
    const std::string behind =
        "You are " + number(total) + " " + Trellum::plural(static_cast<long long>(total), "update", "s") +
        " behind current version!";
    printLine(behind, colorWhite);
    logInfo(behind);

    const std::string format = requestPackageFormat(true);
    exitIfStopped();
    if (!usableFormat(format))
        return failUpdate("Failed to get package format from update server, quit!");
    const std::string ending = Trellum::toLower(format);
    printLine("Used archive format is " + format + "!", colorWhite);
    logInfo("Used archive format is " + format + "!");

    const std::string temporary = programPath(temporaryFolderName);
    if (!removeFolderOrLink(temporary))
        return failUpdate("Failed to remove old temporary download directory, quit!");
    if (::mkdir(temporary.c_str(), 0755) != 0)
        return failUpdate("Failed to create temporary download directory, quit!");

    printLine(">>> Patch #" + number(local + 1) + " 0/" + number(total) + " (" + number(percent(0, total)) +
                  "% Done)",
              colorWhite);

    std::int64_t handled = 0;
    std::int64_t last = local;
    for (std::int64_t v = local + 1; v <= remote; ++v) {
        exitIfStopped();
        const std::string version = number(v);
        bool plain = false;
        const std::optional<std::int32_t> size = requestArchiveSize(toVersion(v), &plain);
        exitIfStopped();
        if (!size)
            return failUpdate("Failed to get archive size for version " + version + ", quit!");
        // Only a plain 0 says that a version has no archive. A reply that is
        // no size (a negative one, one past 32 bits, one with anything around
        // the number) would skip a version whose files never arrived and
        // record it as installed.
        if (!plain || *size < 0)
            return failUpdate("Invalid archive size for version " + version + ", quit!");

        if (*size < 1) {
            printLine("    Skipping archive for version " + version + "...", colorWhite);
            logWarning("No archive for version " + version + ", skipping...");
        } else {
            printLine("    Downloading archive for version " + version + "...", colorYellow);
            const std::string archive = temporary + "/" + version + "." + ending;
            const bool downloaded = downloadArchive(toVersion(v), archive, *size);
            exitIfStopped();
            if (!downloaded)
                return failUpdate("Failed to download archive for version " + version + "!");
            struct stat archiveInfo {};
            if (::stat(archive.c_str(), &archiveInfo) != 0 || !S_ISREG(archiveInfo.st_mode))
                return failUpdate("Downloaded archive for version " + version + " does not exist!");

            const std::string versionFolder = temporary + "/" + version;
            stepLine("Creating version " + version + " directory in temporary directory...");
            if (::mkdir(versionFolder.c_str(), 0755) != 0)
                return failUpdate("Failed to create temporary directory for version " + version + ", quit!");

            stepLine("Decompressing archive for version " + version + "...");
            // What was extracted stays until the next run, which removes the
            // temporary folder before it downloads anything.
            if (!unzipArchive(archive, versionFolder))
                return failUpdate("Failed to decompress archive for version " + version + ", quit!");
            exitIfStopped();

            stepLine("Counting files for version " + version + "...");
            const std::int32_t count = countFiles(versionFolder);
            closeFindHandles();
            if (count < 1)
                return failUpdate("Version " + version + " has " + Trellum::toString(count) + " files, quit!");
            const std::string counted = "File count for version " + version + " is " + Trellum::toString(count) + "!";
            printLine("    " + counted, colorGreen);
            logInfo(counted);

            stepLine("Copying files for version " + version + "...");
            s.copiedEntries = 0;
            const bool copied = copyVersionTree(versionFolder, programDirectory(), count);
            closeFindHandles();
            if (!copied)
                return failUpdate("Failed to copy files from version " + version + ", quit!");
            printBackspaces(lineWidth, colorYellow);
            printLine("    Copying complete!", colorGreen);
        }

        exitIfStopped();
        stepLine("Updating local version to " + version + "...");
        if (!writeLocalVersion(toVersion(v))) {
            s.updateFailed = true;
            return;
        }
        applyPatches("    ");

        handled += 1;
        last = v;
        printLine(">>> Patch #" + version + " " + number(handled) + "/" + number(total) + " (" +
                      number(percent(handled, total)) + "% Done)",
                  colorWhite);
    }

    exitIfStopped();
    if (!removeFolderOrLink(temporary))
        return failUpdate("Failed to remove current temporary download directory, quit!");
    const std::string finalizing = "Finalizing local version to " + number(last) + "...";
    printLine(finalizing, colorYellow);
    logInfo(finalizing);
    if (!writeLocalVersion(toVersion(last))) {
        s.updateFailed = true;
        return;
    }
    printLine("Update successfully finished!", colorGreen);
    logInfo("Update successfully finished!");
}

void performDowngrade()
{
    logWarning("Downgrade maybe not stable!");
    if (!writeLocalVersion(-1)) {
        state().updateFailed = true;
        return;
    }
    performUpgrade();
}

} // namespace patcher
