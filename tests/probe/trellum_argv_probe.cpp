// A tiny program the process tests start. It does what its environment asks,
// in this order:
//   CORVESSA_PROBE_LOCK=name      take the single-instance guard of name
//   CORVESSA_PROBE_WAIT=file      wait (at most 20 s) until file exists
//   CORVESSA_PROBE_REPORT=file    write "pid=", "lock=", "module=" and
//                                 "process=" lines to file
//   CORVESSA_PROBE_OUT=file       write the working directory, then each
//                                 argument, one per line, to file
//   CORVESSA_PROBE_SPAWN=file     start a copy of itself with shellExecuteEx
//                                 that reports to file and sleeps
//   CORVESSA_PROBE_RELAUNCH=file  relaunch itself with the parameters in
//                                 CORVESSA_PROBE_PARAMS; the copy writes its
//                                 OUT lines to file
//   CORVESSA_PROBE_SLEEP=seconds  sleep before ending
// Every file is written under a temporary name and then renamed, so a reader
// never sees half of it. The exit code is 0 when every request succeeded.

#include "trellum/system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool writeWhole(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".partial";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool waitFor(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool ok = true;
    bool locked = false;
    if (const std::string name = env("CORVESSA_PROBE_LOCK"); !name.empty())
        ok = locked = Trellum::isFirstInstance(name);
    if (const std::string file = env("CORVESSA_PROBE_WAIT"); !file.empty())
        ok = waitFor(file) && ok;
    if (const std::string file = env("CORVESSA_PROBE_REPORT"); !file.empty()) {
        const std::string report = "pid=" + std::to_string(::getpid()) + "\nlock=" + (locked ? "1" : "0") +
                                   "\nmodule=" + Trellum::getModulePath() + "\nprocess=" +
                                   Trellum::getProcessPath() + "\n";
        ok = writeWhole(file, report) && ok;
    }
    if (const std::string file = env("CORVESSA_PROBE_OUT"); !file.empty()) {
        std::string lines = Trellum::getWorkingDirectory() + "\n";
        for (int i = 1; i < argc; ++i)
            lines += std::string(argv[i]) + "\n";
        ok = writeWhole(file, lines) && ok;
    }
    if (const std::string file = env("CORVESSA_PROBE_SPAWN"); !file.empty()) {
        ::unsetenv("CORVESSA_PROBE_SPAWN");
        ::unsetenv("CORVESSA_PROBE_LOCK");
        ::unsetenv("CORVESSA_PROBE_OUT");
        ::setenv("CORVESSA_PROBE_REPORT", file.c_str(), 1);
        ::setenv("CORVESSA_PROBE_SLEEP", "30", 1);
        ok = Trellum::shellExecuteEx(Trellum::getModulePath(), "", "", "open", 0) && ok;
        ::unsetenv("CORVESSA_PROBE_SLEEP");
    }
    if (const std::string file = env("CORVESSA_PROBE_RELAUNCH"); !file.empty()) {
        ::unsetenv("CORVESSA_PROBE_RELAUNCH");
        ::unsetenv("CORVESSA_PROBE_REPORT");
        ::setenv("CORVESSA_PROBE_OUT", file.c_str(), 1);
        ok = Trellum::relaunch(env("CORVESSA_PROBE_PARAMS")) && ok;
    }
    if (const std::string seconds = env("CORVESSA_PROBE_SLEEP"); !seconds.empty())
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(seconds.c_str())));
    return ok ? 0 : 1;
}
