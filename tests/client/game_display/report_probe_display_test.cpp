// The report probe with --gl under a display: the graphics driver is
// identified first, so the Video section names it.

#include "platform/x11_display.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

// Starts the probe as a child process and waits for it. Returns its exit code, or -1 when it could
// not be started, could not be waited for or was ended by a signal.
int runReportProbeWithDisplay(const std::string& dataHome, const std::string& outputFile)
{
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + dataHome};
    // rfind() with position 0 tests for a prefix. The inherited entry is dropped, so that the
    // child sees one XDG_DATA_HOME and not two competing ones.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string(*variable).rfind("XDG_DATA_HOME=", 0) != 0)
            environment.emplace_back(*variable);
    std::vector<char*> envp;
    // The pointers are taken once the vector is complete; a later emplace_back() could move the
    // strings and leave the pointers dangling.
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {REPORT_PROBE, "0", "Tester", "Game crashes", "--gl"};
    std::vector<char*> argv;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Has to follow the open: descriptor 2 becomes a copy of descriptor 1, so errors land in the
    // same file and show up in the test's failure message.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: after a failed start child may still be 0, and waitpid(0) would wait for
    // some other child of the process group.
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string itemValue(const std::string& report, const std::string& label)
{
    const std::string head = "[*][color=lime]" + label + ": [/color][color=white]";
    const std::size_t start = report.find(head);
    // A missing label and an empty value both give "", so one comparison with "" in the test
    // covers both.
    if (start == std::string::npos)
        return "";
    const std::size_t end = report.find("[/color]", start + head.size());
    return report.substr(start + head.size(), end - start - head.size());
}

} // namespace

TEST(ReportProbeDisplay, FillsTheVideoSectionFromTheDriver)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    const testsupport::TempFolder home("report_probe_display_test");
    ASSERT_EQ(runReportProbeWithDisplay(home.path(), home / "out.txt"), 0) << testsupport::readBytes(home / "out.txt");
    const std::string report = testsupport::readBytes(home / "Corvessa/Data/Report.txt");
    // Cut at the Video heading, so that an equal label in an earlier section cannot be found
    // instead.
    const std::string video = report.substr(report.find("[spoiler=Video]"));
    EXPECT_NE(itemValue(video, "Vendor"), "");
    EXPECT_NE(itemValue(video, "Renderer"), "");
    EXPECT_NE(itemValue(video, "OpenGL Version"), "");
    // The first entry must follow the list's opening directly, so an empty extension list fails as
    // well.
    EXPECT_NE(video.find("[*][color=lime]OpenGL Extensions: [/color][list]\n[*][color=white]GL_"), std::string::npos);
}
