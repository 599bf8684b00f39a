/*
 * Exercises the patch step from finding the patch files, through the shell script that moves them
 * into place, to deleting the leftovers of an old update. The tests use real temporary folders
 * and, for the script, a real shell. Patcher state, current directory, colour setting and message
 * box hook belong to the whole process, so tests that depend on the state reset it first, and the
 * helpers below put the directory and the hook back.
 */
#include "archive_support.h"

#include "patcher/console.h"
#include "patcher/patches.h"
#include "patcher/state.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using testsupport::TempFolder;

namespace {

// Runs a call with the current directory set to folder, colour off and the
// standard output captured.
std::string inFolder(const std::string& folder, const std::function<void()>& call)
{
    const std::string previous = std::filesystem::current_path().string();
    // Callers pass an empty folder name to the patcher, which then works in the current directory,
    // so this change decides which files are touched. ASSERT macros need a void function, hence
    // EXPECT here: after a failed change the call still runs.
    EXPECT_EQ(::chdir(folder.c_str()), 0);
    patcher::setColorOutput(false);
    testing::internal::CaptureStdout();
    call();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(::chdir(previous.c_str()), 0);
    return output;
}

// Collects the boxes instead of showing them.
class BoxRecorder {
public:
    BoxRecorder()
    {
        // The hook holds a pointer to this recorder. It gives back the default answer, so the code
        // under test goes on at once as if the user had accepted it.
        platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request.caption + ": " + request.text);
            return request.defaultAnswer;
        });
    }
    // Without this, a box shown by a later test would write into a destroyed recorder.
    ~BoxRecorder() { platform::setMessageBoxHook(nullptr); }
    std::vector<std::string> boxes;
};

// Runs argv in folder with PATH starting at pathFirst; gives the exit status.
int run(const std::vector<std::string>& argv, const std::string& folder, const std::string& pathFirst)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Position 0 limits the match to the start of the entry: PATH=/bin is dropped, while
        // LD_LIBRARY_PATH=/lib is kept. A second PATH entry would leave it open which one the
        // shell uses.
        if (std::string(*entry).rfind("PATH=", 0) != 0)
            environment.emplace_back(*entry);
    }
    const char* path = std::getenv("PATH");
    // The first folder wins the lookup, so a stub there replaces the real command. The rest of
    // PATH stays because the script still needs mv, rm and dirname.
    environment.push_back("PATH=" + pathFirst + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // These pointers point into the strings of environment, so they are taken only after its last
    // push_back; a reallocation would leave them dangling.
    std::vector<char*> env;
    for (std::string& entry : environment)
        env.push_back(entry.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory changes in the child alone; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be a path such as /bin/sh. It returns an
    // error number instead of setting errno.
    const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal gives -1, like a failed start, so neither can pass for exit status 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A pair is the patch path and the same path without its .patch ending. The search goes into
// Tools.patch because the folder name has that ending too, and passes over Other although it holds
// x.patch.
TEST(PatcherPatches, FindsPatchFilesInFoldersNamedSoOnly)
{
    TempFolder folder;
    testsupport::writeBytes(folder / "CVAPatcher.patch", "new");
    ASSERT_EQ(::mkdir((folder / "Tools.patch").c_str(), 0755), 0);
    testsupport::writeBytes(folder / "Tools.patch/Update.patch", "u");
    ASSERT_EQ(::mkdir((folder / "Other").c_str(), 0755), 0);
    testsupport::writeBytes(folder / "Other/x.patch", "x");
    testsupport::writeBytes(folder / "readme.txt", "r");
    // A link to a folder is not followed, so it cannot loop.
    ASSERT_EQ(::symlink(".", (folder / "loop.patch").c_str()), 0);

    const std::vector<patcher::PatchPair> expected = {
        {folder / "CVAPatcher.patch", folder / "CVAPatcher"},
        {folder / "Tools.patch/Update.patch", folder / "Tools.patch/Update"},
    };
    EXPECT_EQ(patcher::findPatchFiles(folder.path()), expected);
    EXPECT_TRUE(patcher::findPatchFiles(folder / "readme.txt").empty());

    // Links of every kind, a FIFO and a socket give no pair, and are told.
    ASSERT_EQ(::symlink((folder / "readme.txt").c_str(), (folder / "a.patch").c_str()), 0);
    // The target does not exist: a dangling link is refused for being a link, just like one to a
    // real file.
    ASSERT_EQ(::symlink((folder / "gone").c_str(), (folder / "b.patch").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "Tools.patch/c.patch").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    // The zeroed address supplies the terminating null, since std::string::copy writes none. The
    // length check below keeps one byte free for it.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "d.patch";
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket's entry in the folder, and closing the descriptor does not remove
    // it, so the search still meets d.patch.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);
    std::vector<patcher::RefusedPatch> refused;
    EXPECT_EQ(patcher::findPatchFiles(folder.path(), &refused), expected);
    std::vector<std::string> told;
    for (const patcher::RefusedPatch& patch : refused)
        told.push_back(patch.path + " " + patch.reason);
    // The order is part of the check: Tools.patch/c.patch comes first because an upper-case T
    // sorts before the lower-case names in byte order.
    EXPECT_EQ(told, (std::vector<std::string>{folder / "Tools.patch/c.patch is not a regular file",
                                              folder / "a.patch is a symbolic link",
                                              folder / "b.patch is a symbolic link",
                                              folder / "d.patch is not a regular file",
                                              folder / "loop.patch is a symbolic link"}));
    EXPECT_TRUE(patcher::findPatchFiles(folder / "missing").empty());
}

TEST(PatcherPatches, NothingPendingPrintsOnlyTheCheck)
{
    TempFolder folder;
    testsupport::writeBytes(folder / "CVAPatcher", "program");
    patcher::resetState();
    const std::string output = inFolder(folder.path(), [] { patcher::applyPatches(""); });
    EXPECT_EQ(patchertest::visibleLines(output), std::vector<std::string>{"Checking patches..."});
    EXPECT_FALSE(testsupport::exists(folder / patcher::patchScriptName));
}

// Compares the script as text and runs nothing, so the paths need not exist. Two orders matter in
// it: the cd comes before the moves, and the script removes itself before exec, because exec
// replaces the shell and no later line would run.
TEST(PatcherPatches, TheScriptForOnePair)
{
    patcher::resetState();
    patcher::state().programDirectory = "/home/player/Corvessa";
    const std::string script = patcher::writePatchScript(
        {{"/home/player/Corvessa/CVAPatcher.patch", "/home/player/Corvessa/CVAPatcher"}});
    EXPECT_EQ(script, "#!/bin/sh\n"
                      "[ -t 1 ] && printf '\\033[H\\033[2J'\n"
                      "[ -t 1 ] && printf '\\033[96m'\n"
                      "cd \"$(dirname -- \"$0\")\" || exit 1\n"
                      "echo 'Patching in progress...'\n"
                      "sleep 5\n"
                      "printf '%s\\n' 'File \"/home/player/Corvessa/CVAPatcher\"...'\n"
                      "mv -f -- '/home/player/Corvessa/CVAPatcher.patch' '/home/player/Corvessa/CVAPatcher'\n"
                      "sleep 4\n"
                      "echo 'Patching done!'\n"
                      "sleep 1\n"
                      "[ -t 1 ] && printf '\\033[90m'\n"
                      "rm -f -- \"$0\"\n"
                      "exec '/home/player/Corvessa/CVAPatcher'\n");
    patcher::resetState();
}

// Runs the generated script for file names that a shell would split, expand or execute if they
// were not quoted. The program folder's own name holds a quote, a substitution and backticks, so
// the cd, the moves and the restart are tested with it too.
TEST(PatcherPatches, TheScriptMovesAnyNameAndRunsNone)
{
    TempFolder folder;
    const std::string program = folder / "it's $(x) `y`";
    const std::string tools = folder / "tools";
    ASSERT_EQ(::mkdir(program.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(tools.c_str(), 0755), 0);
    // sleep does nothing here; the stub patcher leaves a marker.
    testsupport::writeBytes(tools + "/sleep", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(::chmod((tools + "/sleep").c_str(), 0755), 0);
    // The script starts in another folder, so a marker in the program folder shows both that the
    // cd worked and that the restart happened.
    testsupport::writeBytes(program + "/CVAPatcher", "#!/bin/sh\necho restarted > \"$PWD/marker\"\n");
    ASSERT_EQ(::chmod((program + "/CVAPatcher").c_str(), 0755), 0);

    // The touch names would create a file called pwned if they were executed. The backslash and
    // line feed names would come out changed if used as a printf format or split into lines.
    const std::vector<std::string> names = {
        "with blanks", "it's", "say \"hi\"", "$(touch pwned)", "`touch pwned`", "a;touch pwned", "back\\slash\\n",
        "line\nfeed",  "-n",
    };
    std::vector<patcher::PatchPair> pairs;
    for (const std::string& name : names) {
        testsupport::writeBytes(program + "/" + name + ".patch", "content of " + name);
        // An old file already stands at each target, so the move has to overwrite it.
        testsupport::writeBytes(program + "/" + name, "old");
        pairs.emplace_back(program + "/" + name + ".patch", program + "/" + name);
    }
    patcher::resetState();
    patcher::state().programDirectory = program;
    EXPECT_EQ(patcher::findPatchFiles(program).size(), names.size());
    const std::string script = program + "/" + patcher::patchScriptName;
    testsupport::writeBytes(script, patcher::writePatchScript(pairs));
    patcher::resetState();

    // exec hands the shell's process to the stub patcher, so this 0 is the stub's status and says
    // nothing about the moves. The loop below checks those file by file.
    EXPECT_EQ(run({"/bin/sh", script}, folder.path(), tools), 0);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testsupport::readBytes(program + "/" + name), "content of " + name);
        EXPECT_FALSE(testsupport::exists(program + "/" + name + ".patch"));
    }
    // An executed name would leave its file in the current directory: the program folder after the
    // cd, the starting folder before it.
    EXPECT_FALSE(testsupport::exists(program + "/pwned"));
    EXPECT_FALSE(testsupport::exists(folder / "pwned"));
    EXPECT_FALSE(testsupport::exists(script));
    EXPECT_EQ(testsupport::readBytes(program + "/marker"), "restarted\n");
}

// The first call finds nothing and prints only its heading, so a missing file is not an error. The
// second deletes both the program and its patch, without showing a box.
TEST(PatcherPatches, CleanUpDeletesTheOldUpdateProgram)
{
    BoxRecorder boxes;
    TempFolder folder;
    patcher::resetState();
    std::string output = inFolder(folder.path(), [] { patcher::cleanUpOldFiles(""); });
    EXPECT_EQ(patchertest::visibleLines(output), std::vector<std::string>{"Cleaning up old stuff..."});

    testsupport::writeBytes(folder / "Update", "old program");
    testsupport::writeBytes(folder / "Update.patch", "old patch");
    output = inFolder(folder.path(), [] { patcher::cleanUpOldFiles(""); });
    EXPECT_EQ(patchertest::visibleLines(output),
              (std::vector<std::string>{"Cleaning up old stuff...", "Deleting \"Update\"...", "Deleted \"Update\"!",
                                        "Deleting \"Update.patch\"...", "Deleted \"Update.patch\"!"}));
    EXPECT_FALSE(testsupport::exists(folder / "Update"));
    EXPECT_FALSE(testsupport::exists(folder / "Update.patch"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(PatcherPatches, AnUndeletableFileFailsWithoutIndent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete in a read-only folder";
    BoxRecorder boxes;
    TempFolder folder;
    const std::string locked = folder / "locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    testsupport::writeBytes(locked + "/Update", "old program");
    // Deleting needs write permission on the containing folder, not on the file, so a read-only
    // folder makes the removal fail. Root is exempt from this, hence the skip above.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

    patcher::resetState();
    bool result = true;
    const std::string output =
        inFolder(folder.path(), [&] { result = patcher::deleteFileStep(locked, "Update", "    "); });
    EXPECT_FALSE(result);
    // The indent applies to the progress line only; the failure line starts at the left edge and
    // has the same text as the box.
    EXPECT_EQ(patchertest::visibleLines(output),
              (std::vector<std::string>{"    Deleting \"Update\"...", "Failed to remove: \"Update\", quit!"}));
    EXPECT_EQ(boxes.boxes, std::vector<std::string>{"Error: Failed to remove: \"Update\", quit!"});
    EXPECT_TRUE(testsupport::exists(locked + "/Update"));
    ::chmod(locked.c_str(), 0755);
}
