#pragma once
// Runs the built CVAClient as a player would: copied into a program folder P
// of its own (which is then its data folder), with private XDG folders and
// TZ=UTC, standard input from /dev/null and both output streams in files.
// Header-only; shared by the headless and the window tests of program main.

#include "support/child_process.h"
#include "support/deadline.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace clientrun {

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class ClientProgram {
public:
    // The program folder is made in parent (a test that lets the client
    // reach beside its folder gives it a parent of its own).
    explicit ClientProgram(std::string_view parent = "/tmp") : program("cvaclient_program", parent)
    {
        const std::string bytes = testsupport::readBytes(CVACLIENT_PROGRAM);
        if (bytes.empty())
            throw std::runtime_error("CVAClient not built");
        testsupport::writeBytes(program / "CVAClient", bytes);
        ::chmod((program / "CVAClient").c_str(), 0755);
        ::mkdir((program / "Configuration").c_str(), 0700);
        testsupport::writeBytes(program / "Configuration/logging.ini", "fileLogging=true\r\n");
        for (const char* folder : {"data", "config", "cache", "runtime"})
            ::mkdir((xdg / folder).c_str(), 0700);
    }

    // Starts the client on the X display of that name; without one, DISPLAY
    // is left out. run names the output files of one of several runs at once.
    pid_t start(const std::string& display = "", const std::string& run = "")
    {
        std::vector<std::string> env = {"XDG_DATA_HOME=" + xdg / "data", "XDG_CONFIG_HOME=" + xdg / "config",
                                        "XDG_CACHE_HOME=" + xdg / "cache", "XDG_RUNTIME_DIR=" + runtimeFolder(),
                                        "HOME=" + xdg.path(), "TZ=UTC", "PATH=/usr/bin:/bin",
                                        "no_proxy=127.0.0.1,localhost"};
        // In a build with AddressSanitizer, the leak check at exit would
        // report what the GL driver keeps after it was unloaded, which no
        // suppression can name, and end the client with a failure.
        if (!display.empty()) {
            env.push_back("DISPLAY=" + display);
            env.push_back("ASAN_OPTIONS=detect_leaks=0");
        }
        // An entry of environment takes the place of one of the same name.
        for (const std::string& entry : environment) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&](const std::string& given) { return given.rfind(name, 0) == 0; });
            env.push_back(entry);
        }
        const std::string outPath = outputPath(run), errPath = errorPath(run), path = program / "CVAClient";
        std::vector<std::string> startThrough = through;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> envp;
            for (std::string& entry : env)
                envp.push_back(entry.data());
            envp.push_back(nullptr);
            std::vector<char*> argv;
            for (std::string& argument : startThrough)
                argv.push_back(argument.data());
            argv.push_back(const_cast<char*>(path.c_str()));
            argv.push_back(nullptr);
            ::chdir("/");
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }

    // The exit status once the client ended; a client that outlives the
    // limit, grown by the machine's factor, is killed (and counts as failed).
    static int wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return testsupport::waitForChild(pid, testsupport::scaledDeadline(limit));
    }

    // A normal end with code 0, and the first lines of a start without the
    // patcher on standard output.
    void expectCleanEndWithoutPatcher(int status) const
    {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << error();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::vector<std::string> out = splitLines(output());
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[0], "CVAClient v0.5.35.1714 has started!");
        EXPECT_EQ(out[1], "Patcher not found!");
    }

    std::string runtimeFolder() const { return xdg / "runtime"; }
    std::string outputPath(const std::string& run = "") const { return xdg / ("stdout" + run + ".txt"); }
    std::string errorPath(const std::string& run = "") const { return xdg / ("stderr" + run + ".txt"); }
    std::string output(const std::string& run = "") const { return testsupport::readBytes(outputPath(run)); }
    std::string error(const std::string& run = "") const { return testsupport::readBytes(errorPath(run)); }

    // The "[client] ... Info> " texts of the day's combined log, in order.
    std::vector<std::string> clientInfoLines() const { return infoLines("client"); }

    // The "[<channel>] ... Info> " texts of the day's combined log, in order.
    std::vector<std::string> infoLines(const std::string& channel) const
    {
        std::vector<std::string> found;
        for (const std::string& name : testsupport::entryNames(program / "Log")) {
            if (name.find(".combine.log") == std::string::npos)
                continue;
            for (const std::string& line : splitLines(testsupport::readBytes(program / ("Log/" + name)))) {
                const std::string marker = " Info> ";
                const std::size_t at = line.find(marker);
                if (line.rfind("[" + channel + "] ", 0) == 0 && at != std::string::npos)
                    found.push_back(line.substr(at + marker.size()));
            }
        }
        return found;
    }

    testsupport::TempFolder program;
    testsupport::TempFolder xdg{"cvaclient_xdg"};
    // More "NAME=value" entries for the client's environment; one of a name
    // given above (TZ, say) replaces it.
    std::vector<std::string> environment;
    // A program that starts the client, with its arguments; the client's
    // path comes last. Empty: the client is started itself.
    std::vector<std::string> through;
};

} // namespace clientrun
