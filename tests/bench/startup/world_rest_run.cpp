// One run of the world at rest: the built client, on a fresh demo data folder
// and the X display of $DISPLAY, logs in through a fake game server that
// brings the player into the world with a number of other ships standing
// around the own ship (a grid of them, centred on it, in view), and no
// further traffic. After the settle time the run samples the client's CPU
// time (every thread) and the frames it reports to the server: its
// keep-alive carries the frames of its last second. One line on standard
// output:
//
//   <CPU ms a frame> <frames a second> <CPU % of a core> <resident MB>
//
//   world_rest_run <CVAClient> <CVADemoData> <ships> <on|off> [settle s] [sample s]
//
// WORLD_REST_SCREENSHOT=<file.png> keeps the screen at the end of the sample.
//
// "on" leaves post-processing as a new player has it (the vignette on);
// "off" switches the vignette off, so that no pass is due. world_rest_bench.sh
// runs it beside the bare window.

#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"

#include <SFML/Graphics/Image.hpp>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace wire = testsupport::wire;
using Clock = std::chrono::steady_clock;

// With at most 4000 ships the other ids run from 1000 to 4999, so they cannot meet the own id and
// fit the two bytes the wire gives them.
constexpr int ownId = 7;
constexpr int firstOtherId = 1000;
constexpr int ownX = 300, ownY = 300;

// Pads with NUL bytes or cuts, so the result is exactly size bytes long and the fields written
// after it keep their offsets whatever the name's length.
std::string fixed(const std::string& text, std::size_t size)
{
    std::string name = text;
    name.resize(size, '\0');
    return name;
}

std::string shipDetail(int id, const std::string& name)
{
    return wire::segment(18, wire::u16(id) + wire::u32(0) + wire::u32(0) + wire::u8(1) + wire::u8(2) + fixed(name, 32)
                                 + wire::u16(10) + wire::u16(0) + wire::u16(0) + wire::u8(0));
}

// The same cell goes into both coordinate pairs. Coordinates are written as u16, so they must not
// be negative; the largest grid stays within x 288 to 313 and y 220 to 379.
std::string shipMove(int id, int x, int y)
{
    return wire::segment(22, wire::u16(id) + wire::u16(x) + wire::u16(y) + wire::u16(0) + wire::u16(x) + wire::u16(y)
                                 + wire::u8(0) + wire::u8(0));
}

std::string ownCapacity()
{
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += wire::u32(0);
    return wire::segment(28, wire::u16(ownId) + wire::u32(100) + wire::u16(10) + wire::u16(0) + wire::u16(0)
                                 + wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u16(0) + items);
}

// The logon accepted, the own ship, then the other ships in frames of 50 (a
// grid one cell apart centred on the own ship, 25 to a row, so that 500
// stand in view), the game entry.
std::vector<std::string> worldEntry(int ships)
{
    // The logon answer comes first, then one frame that gives the own id ahead of the own ship's
    // detail, position and capacity.
    std::vector<std::string> frames = {wire::frame(wire::segment(2, "Version 1.0.0") + wire::segment(2, "#LO")),
                                       wire::frame(wire::segment(13, wire::u16(ownId)) + shipDetail(ownId, "ALBA")
                                                   + shipMove(ownId, ownX, ownY) + ownCapacity())};
    std::string batch;
    // Rounded up, so a part-filled last row counts: 500 ships give 20 rows, numbered -10 to 9
    // below, and 30 ships give 2.
    const int rows = (ships + 24) / 25;
    for (int i = 0; i < ships; ++i) {
        const int column = i % 25 - 12;
        const int row = i / 25 - rows / 2;
        // The ship that would land on the own cell moves to column 13, one past the right edge of
        // the grid, where no other ship stands. With 500 ships that is i = 262, which goes to x
        // 313, y 300.
        const int x = ownX + column + (row == 0 && column == 0 ? 13 : 0);
        const int y = ownY + row;
        batch += shipMove(firstOtherId + i, x, y) + shipDetail(firstOtherId + i, "SHIP" + std::to_string(i));
        // Sends off a full batch or the rest: 120 ships make frames of 50, 50 and 20. With no
        // ships the loop adds no frame.
        if ((i + 1) % 50 == 0 || i + 1 == ships) {
            frames.push_back(wire::frame(batch));
            batch.clear();
        }
    }
    frames.push_back(wire::frame(wire::segment(2, "!LOADDONE!")));
    return frames;
}

// User plus system time of the whole process in clock ticks, threads included, or -1 when the stat
// file cannot be read.
long ticksOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a closing one, so
    // fields are counted from the last parenthesis.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping the parenthesis and the space leaves field 3, the state, as the first one read;
    // hence the count starts at 3, with utime at 14 and stime at 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// The kernel gives VmRSS in kB, and atof skips the blanks before the number and stops at the unit.
// Without such a line, as for a process that has ended, the result is 0.
double residentMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

bool running(pid_t pid)
{
    // WNOWAIT leaves an ended child unreaped, so its pid stays taken and stop can still collect
    // it. The zeroed si_pid tells a child that still runs from one that has ended, since waitid
    // returns 0 for both.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool waitUntil(pid_t pid, const std::function<bool()>& check, std::chrono::seconds limit = std::chrono::seconds(240))
{
    // The check comes before the look at the process, so a condition already met counts even if
    // the client has just ended. A timeout and an ended client both give false. The limit is
    // tested between checks, so a slow check can run past it.
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (check())
            return true;
        if (!running(pid))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Reads the matching logs anew on each call, so it can be polled while the client is still
// writing.
bool logHas(const std::string& folder, const std::string& text)
{
    for (const std::string& name : testsupport::entryNames(folder + "/Log"))
        if (name.find(".combine.log") != std::string::npos &&
            testsupport::readBytes(folder + "/Log/" + name).find(text) != std::string::npos)
            return true;
    return false;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "world_rest_run: %s\n", why.c_str());
    return 1;
}

// The frames a second of every keep-alive (client misc 28: latency, frames)
// received so far.
std::vector<int> reportedFrames(const testsupport::FakeGameServer& game)
{
    // The list covers the whole connection from its start; callers note its size and later look at
    // what lies beyond it.
    std::vector<int> frames;
    for (const testsupport::ReceivedSegment& segment : game.segments()) {
        if (segment.type != 118 || segment.data.size() < 6)
            continue;
        // Through unsigned char, a byte of 0x80 or more does not turn negative before the shift.
        // Numbers are high byte first: 0x01 0x90 reads as 400.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(segment.data[i]); };
        if ((byte(0) << 8 | byte(1)) == 28)
            frames.push_back(byte(4) << 8 | byte(5));
    }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: world_rest_run <CVAClient> <CVADemoData> <ships> <on|off> [settle] [sample]\n");
        return 2;
    }
    const std::string clientProgram = argv[1];
    const std::string demoData = argv[2];
    // Text that is not a number becomes 0, which leaves the own ship alone in the world.
    const int ships = std::clamp(std::atoi(argv[3]), 0, 4000);
    const bool post = std::string(argv[4]) == "on";
    const int settle = argc > 5 ? std::atoi(argv[5]) : 10;
    const int sample = argc > 6 ? std::atoi(argv[6]) : 10;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return fail("no DISPLAY");

    // The game server comes first because the status reply below must name its port. The handler
    // holds gamePort by reference, so the string has to outlive the api server.
    testsupport::FakeGameServer game;
    const std::string gamePort = std::to_string(game.port());
    testsupport::FakeTlsServer api{[&](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            reply.body = "Testserver\t127.0.0.1\t" + gamePort + "\t1\tOnline\n";
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
        return reply;
    }};

    testsupport::TempFolder program("world_rest_program");
    testsupport::TempFolder xdg("world_rest_xdg");
    const std::string client = program / "CVAClient";
    // Only the bytes are copied, so the execute permission has to be set afterwards.
    testsupport::writeBytes(client, testsupport::readBytes(clientProgram));
    ::chmod(client.c_str(), 0755);
    ::mkdir((program / "Configuration").c_str(), 0700);
    for (const char* folder : {"data", "config", "cache", "runtime"})
        ::mkdir((xdg / folder).c_str(), 0700);
    // The quotes carry paths with spaces through the shell, and the redirection keeps the
    // generator's output away from the single result line.
    const std::string demo = "'" + demoData + "' '" + program.path() + "' >/dev/null 2>&1";
    if (std::system(demo.c_str()) != 0)
        return fail("the demo data generator failed");
    testsupport::writeBytes(program / "Services.ini", "[api]\r\nurl=" + api.url("/") + "\r\ncaFile=test-ca.pem\r\n");
    testsupport::writeBytes(program / "test-ca.pem", api.certificatePem());
    // The wait for the server list reads the client's log file, so file logging at this level has
    // to be on.
    testsupport::writeBytes(program / "Configuration/logging.ini", "fileLogging=true\r\nlogLevel=Info\r\n");
    // Address and port match the one server in the status reply, and the character is the one
    // given a password below.
    testsupport::writeBytes(program / "Configuration/client.ini",
                            "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort + "\r\n");
    testsupport::writeBytes(program / "Configuration/characters.ini", "[character.Alba]\r\npassword=abcd1\r\n");
    ::chmod((program / "Configuration/characters.ini").c_str(), 0600);
    if (!post)
        testsupport::writeBytes(program / "Configuration/video.ini", "vignette=false\r\n");

    // The environment is built from nothing instead of inherited, so the user's own settings and
    // proxies do not reach the client and its XDG folders are the fresh ones.
    std::vector<std::string> env = {"XDG_DATA_HOME=" + xdg / "data", "XDG_CONFIG_HOME=" + xdg / "config",
                                    "XDG_CACHE_HOME=" + xdg / "cache", "XDG_RUNTIME_DIR=" + xdg / "runtime",
                                    "HOME=" + xdg.path(), "TZ=UTC", "PATH=/usr/bin:/bin",
                                    "no_proxy=127.0.0.1,localhost", std::string("DISPLAY=") + display};
    if (const char* authority = std::getenv("XAUTHORITY"))
        env.push_back(std::string("XAUTHORITY=") + authority);
    const std::string errors = xdg / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        // The client's standard output and error both go to this file, which is quoted if the
        // launcher does not come up.
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(err, 1);
        ::dup2(err, 2);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        // If execve returns, the child leaves at once with 127, without running the destructors of
        // objects it shares with the parent; the next wait then finds it ended.
        char* args[] = {const_cast<char*>(client.c_str()), nullptr};
        ::execve(client.c_str(), args, envp.data());
        ::_exit(127);
    }
    // Every return after the fork has to come after this call, or the client would go on running.
    const auto stop = [&] {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    };

    // Opened after the fork, so the child does not inherit this connection to the display.
    testsupport::x::Connection x(display);
    unsigned long window = 0;
    const bool listed = waitUntil(pid, [&] {
        window = x.findWindow("Corvessa Beta 0.5", pid);
        return window != 0 && logHas(program.path(), "Found 1 server(s)!");
    });
    if (!listed) {
        stop();
        return fail("no launcher with the server came: " + testsupport::readBytes(errors));
    }
    // Each round waits up to a second for a segment from the client and clicks again if none came,
    // so a click that had no effect is repeated.
    const bool loggedOn = waitUntil(pid, [&] {
        if (game.waitForSegments(1, std::chrono::milliseconds(1000)))
            return true;
        x.click(window, 512, 503);
        return false;
    });
    if (!loggedOn) {
        stop();
        return fail("no logon reached the game server");
    }
    if (!game.sendChunks(worldEntry(ships), std::chrono::milliseconds(20))) {
        stop();
        return fail("the world entry could not be sent");
    }
    // In the world once the keep-alive reports frames; then the quick
    // reference a new player meets goes away (Ctrl+Shift+Home).
    const std::size_t before = reportedFrames(game).size();
    // Two further reports are needed, since the first may still cover time before the world entry.
    if (!waitUntil(pid, [&] { return reportedFrames(game).size() > before + 1; })) {
        stop();
        return fail("no keep-alive came in the world");
    }
    x.focus(window);
    // The modifiers are held around the tap and let go afterwards, so neither stays down during
    // the sample.
    x.pressKey(XK_Control_L);
    x.pressKey(XK_Shift_L);
    x.tapKey(XK_Home);
    x.releaseKey(XK_Shift_L);
    x.releaseKey(XK_Control_L);

    std::this_thread::sleep_for(std::chrono::seconds(settle));
    // Reports and ticks are noted together right after settling, so both measures cover the same
    // stretch.
    const std::size_t reportsBefore = reportedFrames(game).size();
    const long ticksBefore = ticksOf(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(sample));
    // Read before the memory figure and the screenshot, so their cost to the client stays out of
    // the sample.
    const long ticksAfter = ticksOf(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rss = residentMb(pid);
    std::vector<int> frames = reportedFrames(game);
    // Drops the reports that came before the sample and keeps those sent during it.
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(reportsBefore, frames.size())));
    if (const char* shot = std::getenv("WORLD_REST_SCREENSHOT")) {
        int width = 0, height = 0;
        // The window has to be read before stop ends the client. An empty result skips the file
        // without failing the run.
        const std::vector<std::uint8_t> rgba = x.rgba(window, width, height);
        sf::Image image;
        if (!rgba.empty()) {
            image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
            image.saveToFile(shot);
        }
    }
    stop();
    if (frames.empty() || ticksBefore < 0 || ticksAfter < 0)
        return fail("no frames reported while sampling");
    std::sort(frames.begin(), frames.end());
    // The median, so a single odd second does not shift the result; with an even count it is the
    // upper of the middle two, 60 for 58, 59, 60, 61.
    const double fps = frames[frames.size() / 2];
    // At 100 ticks a second, 50 ticks are 500 ms.
    const double cpuMs = static_cast<double>(ticksAfter - ticksBefore) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    // 500 ms over 10 seconds at 60 frames a second is spread over 600 frames, 0.83 ms each. The
    // share of a core is then 5 %, and can pass 100 % when several threads are busy.
    const double perFrame = fps > 0 ? cpuMs / (fps * seconds) : 0.0;
    std::printf("%.2f %.1f %.1f %.1f\n", perFrame, fps, 100.0 * cpuMs / (1000.0 * seconds), rss);
    return 0;
}
