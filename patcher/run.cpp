#include "patcher/run.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "patcher/log.h"
#include "patcher/patches.h"
#include "patcher/report.h"
#include "patcher/state.h"
#include "patcher/update.h"
#include "patcher/update_api.h"
#include "trellum/conversion.h"

#include <sys/stat.h>

namespace patcher {

namespace {

void line(const std::string& text, std::uint16_t colour)
{
    printLine(text, colour);
    logInfo(text);
}

bool exists(const std::string& name)
{
    struct stat info {};
    return ::stat(programPath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Whether something other than a regular file stands at name (a link is
// followed): a folder, a FIFO, a socket, a device.
bool otherThanFileAt(const std::string& name)
{
    struct stat info {};
    return ::stat(programPath(name).c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace

void runUpdate()
{
    PatcherState& s = state();
    applyPatches("");
    exitIfStopped();

    // The marker is the installation's own choice of plain HTTP.
    if (exists("version_unsecure")) {
        s.secureChannel = false;
        line("Using unsecure HTTP channel...", colorRed);
    } else {
        s.secureChannel = true;
        line("Using secure HTTPS channel...", colorGreen);
    }

    // A folder in the version file's place (or a link to one) could never
    // record a version: every run would install everything again. Anything
    // else that is no regular file (a FIFO, a socket, a link to a device)
    // holds no version either and is named here, before anything is
    // downloaded, rather than read or replaced.
    if (otherThanFileAt("version") && !checkLocalVersionWritable()) {
        shutdownPatcher(true);
        return;
    }
    if (!exists("version")) {
        line("Version file not found, creating initial version...", colorYellow);
        if (!writeLocalVersion(-1)) {
            shutdownPatcher(true);
            return;
        }
    }

    line("Checking local version...", colorYellow);
    std::int32_t local = readLocalVersion(true);
    line("Local version: " + Trellum::toString(local), colorWhite);
    if (local < -1) {
        // An unreadable or foreign version file must not lock the player out:
        // the installation is rebuilt from the start version, which rewrites
        // the file.
        const std::string text = describeLocalVersion(local) + " Installing from the start version...";
        printLine(text, colorYellow);
        logWarning(text);
        s.localVersion = -1;
        local = -1;
    }
    exitIfStopped();

    line("Requesting remote version...", colorYellow);
    const std::int32_t remote = requestRemoteVersion(true);
    exitIfStopped();
    line("Remote version: " + Trellum::toString(remote), colorWhite);
    if (remote <= 0) {
        reportFailure(describeRemoteVersion(remote));
        shutdownPatcher(true);
        return;
    }

    line("Comparing versions...", colorYellow);
    // Nothing is downloaded that could not be recorded as installed: an
    // update whose version file cannot be written was downloaded and
    // installed again on every run, each time reported as done.
    if (remote != local && !checkLocalVersionWritable()) {
        shutdownPatcher(true);
        return;
    }
    if (remote > local) {
        line("Remote version greater local version, performing upgrade...", colorYellow);
        performUpgrade();
    } else if (remote < local) {
        line("Remote version lesser local version, performing downgrade...", colorYellow);
        performDowngrade();
    } else {
        line("Remote version is equal local version, nothing todo, quit!", colorGreen);
    }
    exitIfStopped();

    if (s.updateFailed) {
        shutdownPatcher(true);
        return;
    }

    line("I'm done here, goodbye!", colorWhite);
    waitUnlessStopped(1000);
    applyPatches("");
    cleanUpOldFiles("");
    startClient("");
    shutdownPatcher(false);
}

} // namespace patcher
