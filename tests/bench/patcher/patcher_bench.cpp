// A full update over loopback, from no installation to version 3 through
// three ZIP archives (600 files, about 28 MB, half text and half incompressible
// data), served by the tests' fake update server on 127.0.0.1.
//
// BM_PatcherFullUpdate runs the built CVAPatcher in a fresh program folder
// until it exits; BM_CurlUnzipCp, the reference, fetches the same archives
// with curl, unpacks each with unzip and copies it into place with cp. Each
// reports the CPU time (user + system) of the processes it started, as
// reported to wait4, as its time: the server's own work is in neither.
// Three runs each; compare the medians.

#include "fake_update_server.h"
#include "support/temp_folder.h"
#include "support/zip/zip_writer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using testsupport::ZipEntry;

constexpr int versions = 3;
constexpr int filesPerVersion[versions] = {300, 200, 100};

// Text-like data (compresses about 4:1) or random bytes.
std::string fileData(std::mt19937& random, std::size_t size, bool text)
{
    static const char* const words[] = {"ship ", "sector ", "hull ", "drive ", "shield ", "cargo ", "station\n",
                                        "beacon ", "orbit ", "salvage ", "nebula ", "pilot ", "trade\n", "jump "};
    std::string data;
    data.reserve(size + 16);
    while (data.size() < size) {
        if (text) {
            data += words[random() % 14];
        } else {
            const std::uint32_t value = random();
            data.append(reinterpret_cast<const char*>(&value), 4);
        }
    }
    data.resize(size);
    return data;
}

// The archives of versions 1..3: version 1 lays down the tree (and the
// client the patcher starts at the end), 2 and 3 replace part of it and add
// files. Sizes from 512 bytes to 512 KiB, spread evenly on a log scale.
const std::vector<std::string>& archives()
{
    static const std::vector<std::string> built = [] {
        std::mt19937 random(51);
        std::vector<std::string> result;
        testsupport::TempFolder folder("corvessa_patcher_bench");
        for (int version = 0; version < versions; ++version) {
            std::vector<ZipEntry> entries;
            for (const char* name : {"Data/", "Data/Images/", "Data/Sounds/", "Data/Maps/"})
                entries.push_back(testsupport::folderEntry(name));
            if (version == 0) {
                ZipEntry client;
                client.name = "CVAClient";
                client.data = "#!/bin/sh\nexit 0\n";
                client.mode = 0100755;
                entries.push_back(client);
            }
            static const char* const folders[] = {"Data/Images/", "Data/Sounds/", "Data/Maps/", "Data/"};
            for (int file = 0; file < filesPerVersion[version]; ++file) {
                // Later versions reuse names of version 1 for half their files.
                const int number = file % 2 == 0 && version > 0 ? file : 1000 * version + file;
                ZipEntry entry;
                entry.name = std::string(folders[number % 4]) + "file" + std::to_string(number) + ".dat";
                const double exponent = 9.0 + 10.0 * static_cast<double>(random() % 1000) / 1000.0;
                entry.data = fileData(random, static_cast<std::size_t>(std::exp2(exponent)), file % 2 == 0);
                entry.mode = 0100644;
                entries.push_back(std::move(entry));
            }
            const std::string path = folder / ("v" + std::to_string(version + 1) + ".zip");
            if (!testsupport::writeZip(path, entries))
                throw std::runtime_error("the archive could not be written");
            result.push_back(testsupport::readBytes(path));
        }
        return result;
    }();
    return built;
}

void serve(patchertest::FakeUpdateServer& server)
{
    server.script("version", std::to_string(versions));
    server.script("start", "1");
    server.script("format", "zip");
    for (int version = 1; version <= versions; ++version) {
        const std::string& bytes = archives()[static_cast<std::size_t>(version - 1)];
        server.script("archive:size:" + std::to_string(version), std::to_string(bytes.size()));
        server.script("archive:download:" + std::to_string(version), bytes);
    }
}

struct Ended {
    int status = -1;
    double cpuSeconds = 0.0;
};

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Runs the program with its arguments in the folder, standard input and
// output on /dev/null, and waits for it.
Ended run(const std::vector<std::string>& arguments, const std::string& folder, const std::vector<std::string>& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    Ended ended;
    rusage usage{};
    if (::wait4(pid, &ended.status, 0, &usage) != pid)
        throw std::runtime_error("lost " + arguments[0]);
    ended.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return ended;
}

std::vector<std::string> environmentWith(const std::string& runtime)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XDG_RUNTIME_DIR" || name.ends_with("proxy") ||
            name.ends_with("PROXY"))
            continue;
        environment.push_back(text);
    }
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    environment.push_back("no_proxy=127.0.0.1,localhost");
    return environment;
}

std::size_t countFiles(const std::string& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Every version's files, the client included: 1 + 300 + 100 + 50.
constexpr std::size_t installedFiles = 451;

void BM_PatcherFullUpdate(benchmark::State& state)
{
    archives();
    patchertest::FakeUpdateServer server;
    serve(server);
    for (auto _ : state) {
        testsupport::TempFolder root("corvessa_patcher_bench");
        const std::string program = root / "game";
        const std::string runtime = root / "runtime";
        ::mkdir(program.c_str(), 0755);
        ::mkdir(runtime.c_str(), 0700);
        std::filesystem::copy_file(CVAPATCHER_PATH, program + "/CVAPatcher");
        ::chmod((program + "/CVAPatcher").c_str(), 0755);
        testsupport::writeBytes(program + "/CVAPatcher.ini", "[update]\r\nhost=" + server.host() + "\r\ntimeout=30\r\n");
        testsupport::writeBytes(program + "/version_unsecure", "");
        ::sync();

        const Ended ended = run({program + "/CVAPatcher"}, program, environmentWith(runtime));
        state.SetIterationTime(ended.cpuSeconds);
        // The game's files, beside the patcher, its settings, its marker,
        // the version file and the update log.
        if (ended.status != 0 || countFiles(program) < installedFiles)
            state.SkipWithError("the update did not complete");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(archives()[0].size() + archives()[1].size() +
                                                                           archives()[2].size()));
}
BENCHMARK(BM_PatcherFullUpdate)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CurlUnzipCp(benchmark::State& state)
{
    archives();
    patchertest::FakeUpdateServer server;
    serve(server);
    const std::vector<std::string> environment = environmentWith("/tmp");
    for (auto _ : state) {
        testsupport::TempFolder root("corvessa_patcher_bench");
        const std::string program = root / "game";
        ::mkdir(program.c_str(), 0755);
        ::sync();
        double cpu = 0.0;
        bool failed = false;
        for (int version = 1; version <= versions; ++version) {
            const std::string v = std::to_string(version);
            const std::string archive = root / ("v" + v + ".zip");
            const std::string stage = root / ("stage" + v);
            const std::string url = "http://" + server.host() + "/?version=" + v + "&get=update&action=archive&mode=download";
            for (const std::vector<std::string>& command :
                 {std::vector<std::string>{"curl", "-s", "-f", "-o", archive, url},
                  std::vector<std::string>{"unzip", "-q", "-o", archive, "-d", stage},
                  std::vector<std::string>{"cp", "-R", stage + "/.", program + "/"}}) {
                const Ended ended = run(command, root.path(), environment);
                cpu += ended.cpuSeconds;
                failed = failed || ended.status != 0;
            }
        }
        state.SetIterationTime(cpu);
        if (failed || countFiles(program) < installedFiles)
            state.SkipWithError("the reference did not complete");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(archives()[0].size() + archives()[1].size() +
                                                                           archives()[2].size()));
}
BENCHMARK(BM_CurlUnzipCp)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace
