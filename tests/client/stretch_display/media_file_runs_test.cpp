// The built client's start on a program folder in which a picture, a font, a
// sound or a music file is not a file the client may read: a FIFO, a link to
// an endless device, a socket, a folder, a sparse file of a gigabyte. Each
// is refused with a line that names it, what it was for goes on as for a
// missing file, the client's window comes up (or its run ends as usual), its
// memory stays below a gigabyte, and SIGTERM ends it.

#include "client_window_run.h"
#include "file_swapper.h"
#include "platform/x11_display.h"
#include "support/fake_http_server.h"
#include "support/graphics/x_control.h"
#include "support/odd_files.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using clientrun::ClientProgram;
using testsupport::putInPlace;
using testsupport::Stand;

// The peak memory a run may take: the demo data's start takes a few hundred
// MB; a file read without a bound took two gigabytes and more.
constexpr std::uint64_t mediaRunPeakLimitKb = std::uint64_t{1} << 20;

// The process's peak memory so far (VmHWM), in KB; 0 when it cannot be read.
std::uint64_t peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6));
    return 0;
}

// The line the client writes for a refused file: the file's name in quotes
// and the reason after it.
bool namesTheRefusal(const std::string& log, const std::string& path, Stand stand)
{
    const std::string reason =
        stand == Stand::Sparse ? "' is larger than " : "' is not a regular file";
    return log.find("'" + path + reason) != std::string::npos;
}

struct MediaRow {
    const char* name;
    const char* file; // in the program folder
    Stand stand;
    const char* kind; // the refusal's first word
};

void PrintTo(const MediaRow& row, std::ostream* out) { *out << row.name; }

const MediaRow startRows[] = {
    {"the splash as a link to /dev/zero", "Graphics/UI/splash.png", Stand::ZeroLink, "Picture"},
    {"a panel of the older HUD as a FIFO", "Graphics/UI/panel4.png", Stand::Fifo, "Picture"},
    {"a font as a FIFO", "Font/gui.ttf", Stand::Fifo, "Font"},
    {"a font as a sparse file of 1 GB", "Font/gui.ttf", Stand::Sparse, "Font"},
    {"a font as a link to /dev/urandom", "Font/sans.ttf", Stand::RandomLink, "Font"},
    {"a font as a socket", "Font/mono.ttf", Stand::Socket, "Font"},
    {"a font as a folder", "Font/serif.ttf", Stand::Folder, "Font"},
    {"a sound as a FIFO", "Sound/mobfx_servo2.wav", Stand::Fifo, "Sound"},
    {"a sound as a link to /dev/zero", "Sound/mobfx_break1.wav", Stand::ZeroLink, "Sound"},
};

class MediaFileStart : public ::testing::TestWithParam<MediaRow> {};

// The web API answers nothing it knows: the launcher lists the fixed
// servers.
testsupport::ScriptedReply notFound(const testsupport::ReceivedRequest&)
{
    testsupport::ScriptedReply reply;
    reply.status = 404;
    return reply;
}

// The client's program folder filled with the demo data, without an audio
// device, and its web API at the fake server.
void fillWithDemoData(ClientProgram& client, const testsupport::FakeHttpServer& api)
{
    client.environment.push_back("ALSOFT_DRIVERS=null");
    const std::string demo = std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(demo.c_str()), 0);
    testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
}

// The demo data with the file in question: the window comes up, the
// launcher lists its servers, the log names the refused file, the peak
// memory stays below a gigabyte, and SIGTERM ends the client with code 0.
TEST_P(MediaFileStart, TheWindowComesUpAndTheFileIsRefusedByName)
{
    const MediaRow& row = GetParam();
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api(notFound);
    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(fillWithDemoData(client, api));
    const std::string path = client.program / row.file;
    ASSERT_NO_FATAL_FAILURE(putInPlace(path, row.stand));

    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    ASSERT_TRUE(x.isOpen());
    std::uint64_t peak = 0;
    const unsigned long window = clientrun::waitForGameWindow(x, pid);
    const bool listed = window != 0 && clientrun::waitUntil(pid, [&] {
        peak = std::max(peak, peakKb(pid));
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    });
    peak = std::max(peak, peakKb(pid));
    if (!listed) {
        ::kill(pid, SIGKILL);
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher came\n" << client.error();
    }
    EXPECT_GT(peak, 0u);
    EXPECT_LT(peak, mediaRunPeakLimitKb) << "peak " << peak << " KB";
    // The asset channel writes to the standard output.
    const std::string log = client.output();
    if (row.stand == Stand::Folder) {
        // A folder at a font's name is simply no font file: the lookup goes
        // on past it without a refusal.
        EXPECT_FALSE(namesTheRefusal(log, path, row.stand)) << log;
    } else {
        EXPECT_TRUE(namesTheRefusal(log, path, row.stand)) << log;
        EXPECT_NE(log.find(std::string(row.kind) + " '" + path + "'"), std::string::npos) << log;
    }

    ::kill(pid, SIGTERM);
    const int status = ClientProgram::wait(pid, std::chrono::seconds(60));
    ASSERT_NE(status, -1) << "the client still ran after SIGTERM\n" << client.error();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

INSTANTIATE_TEST_SUITE_P(Rows, MediaFileStart, ::testing::ValuesIn(startRows),
                         [](const ::testing::TestParamInfo<MediaRow>& info) {
                             return "Row" + std::to_string(info.index);
                         });

// The demo data's sounds trade places with FIFOs again and again while the
// client starts: each sound is decoded from the bytes its check read, so a
// FIFO put in its place after the check never holds the start. The window
// comes up and the launcher lists its servers.
TEST(MediaFileSwapStart, SoundsSwappedForFifosAfterTheirCheckNeverHoldTheStart)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    testsupport::x::PrivateDisplay server;
    if (server.name().empty())
        GTEST_SKIP() << "no Xvfb to start";
    testsupport::FakeHttpServer api(notFound);
    ClientProgram client;
    ASSERT_NO_FATAL_FAILURE(fillWithDemoData(client, api));
    // The sounds the start loads, each a short tone.
    const std::vector<std::string> sounds = {"mobfx_bomb1.wav",   "mobfx_break1.wav",  "mobfx_buwaa1.wav",
                                             "mobfx_crack1.wav",  "mobfx_dump1.wav",   "mobfx_dump2.wav",
                                             "mobfx_laser1.wav",  "mobfx_liquid1.wav", "mobfx_liquid2.wav",
                                             "mobfx_liquid3.wav", "mobfx_servo1.wav",  "mobfx_servo2.wav"};
    ASSERT_EQ(::mkdir((client.program / "Sound").c_str(), 0755), 0);
    const std::vector<sf::Int16> tone = {0, 1000, 2000, 1000, 0, -1000, -2000, -1000};
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(tone.data(), tone.size(), 1, 8000));
    for (const std::string& name : sounds)
        ASSERT_TRUE(buffer.saveToFile(client.program / ("Sound/" + name)));
    std::vector<std::string> files;
    for (const std::string& name : sounds)
        files.push_back("Sound/" + name);
    clientrun::FileSwapper swapper(client.program.path(), files);
    ASSERT_TRUE(swapper.prepare());
    swapper.start();
    const pid_t pid = client.start(server.name());
    const testsupport::x::Connection x(server.name());
    const unsigned long window = x.isOpen() ? clientrun::waitForGameWindow(x, pid) : 0;
    const bool listed = window != 0 && clientrun::waitUntil(pid, [&] {
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                return true;
        return false;
    });
    EXPECT_GT(swapper.stop(), 0) << "the files cannot trade places here";
    if (!listed) {
        ::kill(pid, SIGKILL);
        ClientProgram::wait(pid, std::chrono::seconds(0));
        FAIL() << "no launcher came\n" << client.error();
    }
    ::kill(pid, SIGTERM);
    const int status = ClientProgram::wait(pid, std::chrono::seconds(60));
    ASSERT_NE(status, -1) << "the client still ran after SIGTERM\n" << client.error();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The asset test environment, as a developer runs it without a display: it
// plays a random track of Music/, the sound "alert" and the default music
// "Sound/wub.ogg". With each of them a FIFO, a link to an endless device or
// a sparse gigabyte, each is refused by name, the run reaches its end and
// ends with code 0, below a gigabyte.
TEST(MediaFileAssetRun, RefusesMusicAndSoundsByNameAndEnds)
{
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.status = 404;
        return reply;
    });
    struct Row {
        const char* name;
        Stand music;
        Stand sound;
        Stand defaultMusic;
    };
    const Row rows[] = {
        {"FIFOs", Stand::Fifo, Stand::Fifo, Stand::Fifo},
        {"links to /dev/zero and /dev/urandom, a sparse gigabyte", Stand::ZeroLink, Stand::Sparse, Stand::RandomLink},
        {"a sparse gigabyte, a socket and a folder", Stand::Sparse, Stand::Socket, Stand::Folder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClientProgram client;
        client.environment.push_back("ALSOFT_DRIVERS=null");
        testsupport::writeBytes(client.program / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
        testsupport::writeBytes(client.program / "Configuration/client.ini", "testEnvironment=asset\r\n");
        const std::string music = client.program / "Music/a.ogg";
        const std::string sound = client.program / "Sound/alert.wav";
        const std::string wub = client.program / "Sound/wub.ogg";
        ASSERT_NO_FATAL_FAILURE(putInPlace(music, row.music));
        ASSERT_NO_FATAL_FAILURE(putInPlace(sound, row.sound));
        ASSERT_NO_FATAL_FAILURE(putInPlace(wub, row.defaultMusic));

        const pid_t pid = client.start();
        std::uint64_t peak = 0;
        const bool finished = clientrun::waitUntil(pid, [&] {
            peak = std::max(peak, peakKb(pid));
            return client.output().find("Testing finished!") != std::string::npos;
        });
        if (!finished)
            ::kill(pid, SIGKILL);
        const int status = ClientProgram::wait(pid, std::chrono::seconds(finished ? 60 : 0));
        ASSERT_TRUE(finished) << client.output() << client.error();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_LT(peak, mediaRunPeakLimitKb) << "peak " << peak << " KB";
        // The asset channel writes to the standard output.
    const std::string log = client.output();
        EXPECT_TRUE(namesTheRefusal(log, music, row.music)) << log;
        EXPECT_TRUE(namesTheRefusal(log, sound, row.sound)) << log;
        EXPECT_TRUE(namesTheRefusal(log, wub, row.defaultMusic)) << log;
    }
}

} // namespace
