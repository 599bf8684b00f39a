/*
 * Reports failures and carries out early exits. The exit code sits in the shared state: a reported
 * failure sets it and endProcess reads it, so a later stop request still ends with the failure
 * code.
 */
#include "patcher/report.h"

#include "patcher/console.h"
#include "patcher/frame.h"
#include "patcher/log.h"
#include "patcher/state.h"
#include "platform/message_box.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace patcher {

void reportFailure(const std::string& text)
{
    printLine(text, colorRed);
    logError(text);
    showErrorBox(text);
    state().exitCode = failedExitCode;
}

void showErrorBox(const std::string& text)
{
    platform::showMessageBox({"Error", text, platform::MessageBoxIcon::Error, platform::MessageBoxButtons::Ok,
                              platform::MessageBoxAnswer::Ok});
}

void endProcess()
{
    std::fflush(stdout);
    std::exit(state().exitCode);
}

void exitIfStopped()
{
    if (honourStopRequest())
        endProcess();
}

void waitUnlessStopped(int milliseconds)
{
    constexpr int slice = 20;
    for (int waited = 0; waited < milliseconds; waited += slice) {
        exitIfStopped();
        // The last slice is shortened to what remains: 50 ms sleeps 20, 20 and 10.
        const int step = milliseconds - waited < slice ? milliseconds - waited : slice;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
    }
    // Catches a stop during the last slice.
    exitIfStopped();
}

} // namespace patcher
