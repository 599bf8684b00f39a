#pragma once
// The built client's window driven as a player drives it: waiting for the
// window and for lines of the day's combined log, and leaving through the
// quit window. Every wait is bounded by a deadline that grows with the
// machine (testsupport::scaledDeadline), and a wait notices a client that
// ended (without collecting its exit status).

#include "../stretch/client_program_run.h"
#include "support/deadline.h"
#include "support/graphics/x_control.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace clientrun {

// The settings line (group client) of a player who has seen the change log
// of the installation the runs make: it has no version file, so its update
// number is -1. Without it the first entry into the world opens the
// launcher at its client changes, over whatever the road looks at.
inline const std::string changelogSeen = "lastVersion=-1\r\n";

// True while the process has not ended; its exit status stays to be
// collected by ClientProgram::wait.
inline bool stillRunning(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// How long a step of a client run may take at most on a busy eight-core
// machine, before the machine's factor grows it. The runs wait for what the
// client writes and shows, never for a fixed time; the limit only ends a
// run that is stuck, and is generous, since a busy machine (the suite runs
// one test per core) with software OpenGL can take a minute to bring up the
// window. CTest's limit for these runs is larger still.
inline constexpr std::chrono::seconds stepLimit{180};

// Polls the check every 50 ms until it holds; false when the client ended
// first or the limit, grown by the machine's factor, passed.
inline bool waitUntil(pid_t pid, const std::function<bool()>& check, std::chrono::seconds limit = stepLimit)
{
    const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (check())
            return true;
        if (!stillRunning(pid))
            return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The day's combined log; "" before it exists.
inline std::string combinedLog(const ClientProgram& client)
{
    for (const std::string& name : testsupport::entryNames(client.program / "Log"))
        if (name.find(".combine.log") != std::string::npos)
            return testsupport::readBytes(client.program / ("Log/" + name));
    return std::string();
}

// Where a picture of a run goes for a look after a failure: the file name
// beside the test binary in the build folder, never in the folder the binary
// was started from, which may be the source tree. "" when the binary's
// folder is not known.
inline std::string besideTheBinary(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || binary.empty())
        return std::string();
    return (binary.parent_path() / std::filesystem::path(file).filename()).string();
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The client's game window, titled "Corvessa Beta 0.5", once it exists; 0
// when the client ended first or the window never came.
inline unsigned long waitForGameWindow(const testsupport::x::Connection& x, pid_t pid)
{
    unsigned long window = 0;
    waitUntil(pid, [&] { return (window = x.findWindow("Corvessa Beta 0.5", pid)) != 0; });
    return window;
}

// Leaves as a player does: the close request opens the quit window, and Q,
// with the input focus on the game window, quits. A window that does not
// take events yet ignores both, so the pair is repeated once a second,
// within the step limit. Returns the exit status (-1 for a client that had
// to be killed).
inline int quitThroughTheQuitWindow(const testsupport::x::Connection& x, unsigned long window, pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(stepLimit);
    while (std::chrono::steady_clock::now() < end && stillRunning(pid)) {
        x.requestClose(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.focus(window);
        x.tapKey(XK_q);
        // The pair again after a second, unless the client ended.
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < next && stillRunning(pid))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ClientProgram::wait(pid);
}

} // namespace clientrun
