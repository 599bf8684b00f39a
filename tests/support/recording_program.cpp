/*
 * Writes shell scripts that stand in for programs, puts their folder at the front of PATH, and
 * polls for the file a script leaves. Writer and waiter depend on each other: the script fills a
 * .part file and renames it, so waitForLines can read as soon as the final name exists.
 */
#include "support/recording_program.h"

#include "support/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace environmenttest {

void writeScript(const std::string& path, const std::string& body)
{
    testsupport::writeBytes(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

void writeRecordingProgram(const std::string& path, const std::string& record)
{
    // Both record names stand between single quotes in the script, so record itself must contain
    // none.
    writeScript(path, "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > '" + record +
                          ".part'\nmv '" + record + ".part' '" + record + "'\n");
}

std::vector<std::string> waitForLines(const std::string& path)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!testsupport::exists(path) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readBytes(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

PathPrefix::PathPrefix(const std::string& folder)
{
    const char* path = std::getenv("PATH");
    // Each object restores the PATH it found, so nested ones must end in reverse order.
    saved_ = path != nullptr ? path : "/usr/bin:/bin";
    ::setenv("PATH", (folder + ":" + saved_).c_str(), 1);
}

PathPrefix::~PathPrefix() { ::setenv("PATH", saved_.c_str(), 1); }

} // namespace environmenttest
