// Loading and saving the whole configuration, and the cost of a log line
// that the maximum level suppresses.
//
// BM_ConfiguratorLoad20000Characters loads a data folder whose
// "characters.ini" stores 20,000 characters (about 4.6 MB, 620,000 settings
// once loaded), each load in a fresh child process (a load that finds its
// characters made already takes another path). Its reference,
// BM_IniRead20000CharactersFreshProcess, reads the same file with the INI
// reader alone, also in a fresh child process, so that both pay for the
// fresh memory they touch; BM_IniRead20000Characters reads it again and
// again in one process, on memory the earlier reads left behind. Compare the
// medians.

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "support/temp_folder.h"
#include "trellum/format.h"

#include "trellum/ini.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace CVAClient;

// A data folder holding the full schema plus 10 characters, 50 bookmarks and
// 20 windows, saved once. Made once per process, removed at exit.
class Fixture {
public:
    Fixture()
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        Settings::logging::logToLogger.set(false);
        Log::configure();
        Configurator::load();
        for (int i = 0; i < 10; ++i) {
            const std::string name = Trellum::format("Pilot%d", i);
            Configurator::addCharacter(name, "secret");
            for (std::uint32_t slot = 0; slot < 30; slot += 3)
                Configurator::characterActionProperty(name, slot)->set("Heal");
        }
        for (int i = 0; i < 50; ++i)
            Configurator::addBookmark(Trellum::format("Mark%d", i), 100 + static_cast<std::uint32_t>(i), 200);
        for (int i = 0; i < 20; ++i)
            Configurator::setWindowPosition(Trellum::format("window%d", i), {10.0f + static_cast<float>(i), 20.5f});
        Configurator::save();
    }

private:
    testsupport::TempFolder folder_{"configuration_bench"};
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_ConfiguratorLoad(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Configurator::load());
    state.counters["properties"] = static_cast<double>(Configurator::properties().size());
}
BENCHMARK(BM_ConfiguratorLoad)->Unit(benchmark::kMillisecond);

// Every save writes all 17 files and a backup: one volume changes each time.
void BM_ConfiguratorSaveChanged(benchmark::State& state)
{
    fixture();
    float volume = 0;
    for (auto _ : state) {
        Settings::audio::musicVolume.set(volume);
        volume = volume > 50 ? 0 : volume + 1;
        for (auto& entry : Configurator::groups())
            entry.second = 0;
        benchmark::DoNotOptimize(Configurator::save());
    }
}
BENCHMARK(BM_ConfiguratorSaveChanged)->Unit(benchmark::kMillisecond);

void BM_ConfiguratorSaveUnchanged(benchmark::State& state)
{
    fixture();
    Configurator::save();
    for (auto _ : state)
        benchmark::DoNotOptimize(Configurator::save());
}
BENCHMARK(BM_ConfiguratorSaveUnchanged)->Unit(benchmark::kMillisecond);

void BM_LogWriteSuppressed(benchmark::State& state)
{
    Log::configure(); // maximum level Warning: Debug lines stop at once
    for (auto _ : state)
        logNetworkDebug("in_ship_state() id=%d state=%d", 42, 7);
}
BENCHMARK(BM_LogWriteSuppressed);

// The line handed over ready-made: only the filters of Log::write run.
void BM_LogWriteDirectSuppressed(benchmark::State& state)
{
    Log::configure();
    const std::string text = "in_ship_state() id=42 state=7";
    for (auto _ : state)
        Log::write(text, Log::ChannelNetwork, Log::LevelDebug);
}
BENCHMARK(BM_LogWriteDirectSuppressed);

// A data folder holding only "Configuration/characters.ini" with 20,000
// characters: a password and six filled action slots each.
class ManyCharacters {
public:
    ManyCharacters()
    {
        ::mkdir((folder_ / "Configuration").c_str(), 0700);
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            const std::string n = std::to_string(i);
            text += "[character.Ace" + n + "]\r\npassword=secret" + n + "\r\naction00=Heal\r\naction03=Scan\r\n"
                    "action07=Cloak\r\naction11=Warp drive\r\naction12=Repair\r\naction29=Jump\r\n\r\n";
        }
        testsupport::writeBytes(file(), text);
        ::chmod(file().c_str(), 0600);
    }

    const std::string& folder() const { return folder_.path(); }
    std::string file() const { return folder_ / "Configuration/characters.ini"; }

private:
    testsupport::TempFolder folder_{"configuration_bench_characters"};
};

ManyCharacters& manyCharacters()
{
    static ManyCharacters instance;
    return instance;
}

// One run of the work in a child process: its seconds as the work measured
// them, or a negative number when the child failed.
template <typename Work>
double secondsInChild(Work work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const double sent = work();
        const bool written = ::write(pipeEnds[1], &sent, sizeof sent) == static_cast<ssize_t>(sizeof sent);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    double seconds = -1;
    if (pid < 0 || ::read(pipeEnds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds))
        seconds = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return seconds;
}

double loadInChild(const std::string& folder)
{
    return secondsInChild([&] {
        setWorkingDirectories(folder, folder);
        Settings::logging::logToLogger.set(false);
        Log::configure();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = Configurator::load();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return loaded && Configurator::characterNames().size() == 20000 ? seconds : -1.0;
    });
}

void BM_ConfiguratorLoad20000Characters(benchmark::State& state)
{
    const std::string folder = manyCharacters().folder();
    for (auto _ : state) {
        const double seconds = loadInChild(folder);
        if (seconds < 0) {
            state.SkipWithError("the load in the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ConfiguratorLoad20000Characters)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_IniRead20000Characters(benchmark::State& state)
{
    const std::string file = manyCharacters().file();
    for (auto _ : state) {
        Trellum::IniFile ini;
        benchmark::DoNotOptimize(ini.load(file));
        benchmark::DoNotOptimize(ini.sections.size());
    }
}
BENCHMARK(BM_IniRead20000Characters)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_IniRead20000CharactersFreshProcess(benchmark::State& state)
{
    const std::string file = manyCharacters().file();
    for (auto _ : state) {
        const double seconds = secondsInChild([&] {
            const auto start = std::chrono::steady_clock::now();
            Trellum::IniFile ini;
            const bool loaded = ini.load(file);
            benchmark::DoNotOptimize(ini.sections.size());
            const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return loaded && ini.sections.size() >= 20000 ? taken : -1.0;
        });
        if (seconds < 0) {
            state.SkipWithError("the read in the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_IniRead20000CharactersFreshProcess)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
