// The report probe, run as a developer runs it: with its own XDG data folder,
// it writes a report of this machine there and names its subject.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// POSIX leaves the declaration of this array to the program. runReportProbe copies the variables
// of the test process from it.
extern char** environ;

namespace {

// Runs the probe with XDG_DATA_HOME at dataHome; its standard output and
// error go to outputFile. The exit code, or -1 when it could not run.
int runReportProbe(const std::string& dataHome, const std::vector<std::string>& arguments,
                   const std::string& outputFile)
{
    // The wanted value goes in first and an inherited XDG_DATA_HOME is left out of the copy, so
    // the child can't find two entries of that name. rfind with position 0 is a prefix test.
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + dataHome};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string(*variable).rfind("XDG_DATA_HOME=", 0) != 0)
            environment.emplace_back(*variable);
    // The pointers are taken once environment is complete. A later emplace_back could move the
    // strings and leave these pointers dangling. The same holds for args and argv below.
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    // posix_spawn gets no length; it reads both arrays up to a null pointer.
    envp.push_back(nullptr);
    std::vector<std::string> args = {REPORT_PROBE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The file actions run in the order they were added: descriptor 1 is the file by now, and 2
    // becomes a copy of it. Both share one file offset, so errors don't overwrite output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and not through errno.
    if (started != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit code and counts as -1 too.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(ReportProbe, WritesAReportOfThisMachineIntoTheDataFolder)
{
    const testsupport::TempFolder home("report_probe_test");
    ASSERT_EQ(runReportProbe(home.path(), {"0", "Tester", "Game crashes"}, home / "out.txt"), 0)
        << testsupport::readBytes(home / "out.txt");
    EXPECT_EQ(testsupport::readBytes(home / "out.txt").rfind("Report written: [Bug] Tester: Game crashes\n", 0), 0u);

    const std::string report = testsupport::readBytes(home / "Corvessa/Data/Report.txt");
    EXPECT_EQ(report.rfind("[Bug] Tester: Game crashes\n" + std::string(80, '=') + "\n[quote=Tester]Game crashes[/quote]\n", 0),
              0u);
    for (const char* title : {"[spoiler=Client version]", "[spoiler=Client dependencies]",
                              "[spoiler=Client configuration]", "[spoiler=Client environment]", "[spoiler=CPU]",
                              "[spoiler=RAM]", "[spoiler=Drives]", "[spoiler=Video]", "[spoiler=Sound]",
                              "[spoiler=OS]"})
        EXPECT_NE(report.find(title), std::string::npos) << title;
    EXPECT_NE(report.find("[*][color=lime]DataWorkingDir: [/color][color=white]" + home.path() + "/Corvessa[/color]"),
              std::string::npos);

    // No report for the guard, and nothing written.
    const testsupport::TempFolder other("report_probe_test");
    // A fresh folder, so that the report of the first run can't be found here. The expected 1 also
    // differs from the -1 of a probe that did not start.
    EXPECT_EQ(runReportProbe(other.path(), {"9", "Tester", "x"}, other / "out.txt"), 1);
    EXPECT_FALSE(testsupport::exists(other / "Corvessa/Data/Report.txt"));
    EXPECT_EQ(runReportProbe(other.path(), {"x", "Tester", "x"}, other / "out.txt"), 1);
}
