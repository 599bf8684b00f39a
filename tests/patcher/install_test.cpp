// The patcher from start to end against the fake update server: upgrades,
// downgrades, failures, a self-update, kills and stop signals.

#include "install_support.h"
#include "support/deadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace patchertest;
using namespace testsupport;

namespace {

// The first test expects this as the last parameter of every request.
const std::string token = "qmz_415_90521068179530";
// The tests look for this on standard error. Standard input is /dev/null, so no answer comes and
// the run goes on to its end.
const std::string question = "[Question] Do you want to restart the patcher? [No]\n";

// Checks that the given lines occur in this order; other lines may stand between them. The
// arguments go into a braced vector, so a call can pass single strings or one ready vector. The
// do-while makes the macro one statement, and missing_ becomes the failure text.
#define EXPECT_LINES(lines, ...)                                                                                \
    do {                                                                                                          \
        std::string missing_;                                                                                     \
        EXPECT_TRUE(containsInOrder(lines, std::vector<std::string>{__VA_ARGS__}, &missing_)) << missing_;       \
    } while (false)

// The installed tree, without the patcher's own files.
std::vector<std::string> installedTree(const Installation& installation)
{
    // client.marker is left out because the client writes it on its own time, perhaps after the
    // patcher has ended. Update.tmp is kept in, so a temporary folder left behind shows up in the
    // comparisons.
    std::vector<std::string> tree;
    for (const std::string& entry : listTree(installation.folder())) {
        if (entry != "CVAPatcher" && entry != "CVAPatcher.ini" && entry != "version_unsecure" && entry != "version" &&
            entry != "update.log" && entry != "client.marker")
            tree.push_back(entry);
    }
    return tree;
}

// The lines one version prints when it has an archive, in order and ending with its progress line.
// v is the version, handled the number of versions done including this one, total the number to
// do, and count the entries in its archive.
std::vector<std::string> versionSteps(int v, int handled, int total, int count)
{
    const std::string n = std::to_string(v);
    // The cast cuts the fraction off: 1 of 3 gives 33, 2 of 3 gives 66 and 3 of 3 gives 100.
    const int percent = static_cast<int>(handled * (100.0 / total));
    return {"    Downloading archive for version " + n + "...",
            "    Download complete!",
            "    Creating version " + n + " directory in temporary directory...",
            "    Decompressing archive for version " + n + "...",
            "    Decompression complete!",
            "    Counting files for version " + n + "...",
            "    File count for version " + n + " is " + std::to_string(count) + "!",
            "    Copying files for version " + n + "...",
            "    Copying complete!",
            "    Updating local version to " + n + "...",
            "    Checking patches...",
            ">>> Patch #" + n + " " + std::to_string(handled) + "/" + std::to_string(total) + " (" +
                std::to_string(percent) + "% Done)"};
}

// Scripts a complete, working server: remote version 3, start version 1 and three archives. Tests
// that need another reply script it after this call, since a later script for the same request
// takes the place of the earlier one.
void serveBaseCase(Installation& installation)
{
    installation.serveVersions("3", "1", "ZIP");
    installation.serveArchive(1, zipBytes(archiveOne()));
    installation.serveArchive(2, zipBytes(archiveTwo()));
    installation.serveArchive(3, zipBytes(archiveThree()));
}

// The tree after archives 1 to 3.
void expectFinalTree(const Installation& installation)
{
    // Each archive leaves its trace here: CVAClient comes from the first, b.bin and the "two" from
    // the second, and the third empties a.txt. The tree is compared as a whole, so any leftover
    // file or folder fails the check too.
    EXPECT_EQ(installedTree(installation),
              (std::vector<std::string>{"CVAClient", "Data/", "Data/a.txt", "Data/b.bin", "readme.txt"}));
    EXPECT_EQ(readBytes(installation.path("Data/a.txt")), "");
    EXPECT_EQ(readBytes(installation.path("Data/b.bin")), bigFile());
    EXPECT_EQ(readBytes(installation.path("readme.txt")), "two");
    EXPECT_EQ(readBytes(installation.path("version")), "3");
    EXPECT_EQ(modeOf(installation.path("CVAClient")), 0755);
}

std::string logOf(const Installation& installation) { return readBytes(installation.path("update.log")); }

} // namespace

// Runs a fresh installation through all three versions and compares the complete output, not just
// a selection. The list of requests is compared the same way, so an added, missing or reordered
// line or request fails the test.
TEST(PatcherInstall, UpgradesFromNothingAndStartsTheClient)
{
    Installation installation;
    serveBaseCase(installation);
    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 0);

    std::vector<std::string> expected = {
        "CVAPatcher v0.9.2.0 has started!", "Checking patches...", "Using unsecure HTTP channel...",
        "Version file not found, creating initial version...", "Checking local version...", "Local version: -1",
        "Requesting remote version...", "Remote version: 3", "Comparing versions...",
        "Remote version greater local version, performing upgrade...",
        "Initial version detected, requesting start version...", "Start version: 1",
        "You are 3 updates behind current version!", "Used archive format is ZIP!", ">>> Patch #1 0/3 (0% Done)"};
    // Folder entries count as files here: archive one holds Data/, a.txt, readme.txt and
    // CVAClient, which makes 4; the others hold 3 and 2.
    const int counts[] = {4, 3, 2};
    // Version v is also the number of versions handled, because the update starts at 1. Its steps
    // end with the progress line, so only the 0/3 line had to be written out above.
    for (int v = 1; v <= 3; ++v) {
        const std::vector<std::string> steps = versionSteps(v, v, 3, counts[v - 1]);
        expected.insert(expected.end(), steps.begin(), steps.end());
    }
    expected.insert(expected.end(), {"Finalizing local version to 3...", "Update successfully finished!",
                                     "I'm done here, goodbye!", "Checking patches...", "Cleaning up old stuff...",
                                     "Starting client...", "Cleaning up handles..."});
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.err, "");

    expectFinalTree(installation);
    EXPECT_FALSE(exists(installation.path("Update.tmp")));
    // The client runs on its own after the patcher has ended, so its marker is waited for before
    // it is read. The second line of the marker shows that the client was started in the program
    // folder.
    ASSERT_TRUE(installation.clientStarted());
    EXPECT_EQ(installation.clientMarker(), "client-started\n" + installation.folder() + "\n");
    EXPECT_NE(logOf(installation).find("Info> Copying \"./Update.tmp/1/Data/a.txt\" to \"./Data/a.txt\"..."),
              std::string::npos);

    // The three questions about the update carry the local version, still -1. The requests for an
    // archive carry the number of that archive instead, and the size is asked before each
    // download.
    std::vector<std::string> targets = {
        "/?version=-1&get=update&action=version&token=" + token,
        "/?version=-1&get=update&action=start&token=" + token,
        "/?version=-1&get=update&action=format&token=" + token,
    };
    for (int v = 1; v <= 3; ++v) {
        for (const char* mode : {"size", "download"})
            targets.push_back("/?version=" + std::to_string(v) + "&get=update&action=archive&mode=" + mode +
                              "&token=" + token);
    }
    EXPECT_EQ(installation.server().targets(), targets);
}

// Covers the runs that do not move forward: nothing to do, nothing to do with a client that cannot
// run, and a remote version below the local one. Each block has its own installation, so no files
// or requests carry over.
TEST(PatcherInstall, EqualVersionsAndADowngrade)
{
    {
        SCOPED_TRACE("equal versions");
        Installation installation;
        installation.serveVersions("3", "1", "ZIP");
        // With equal versions no archive is fetched, so the test has to put the client in place
        // itself.
        writeBytes(installation.path("version"), "3");
        writeBytes(installation.path("CVAClient"), clientStub().data);
        ::chmod(installation.path("CVAClient").c_str(), 0755);
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LINES(run.lines, "Local version: 3", "Remote version: 3",
                     "Remote version is equal local version, nothing todo, quit!", "I'm done here, goodbye!",
                     "Checking patches...", "Cleaning up old stuff...", "Starting client...", "Cleaning up handles...");
        EXPECT_TRUE(installation.clientStarted());
        // The one request is the question for the remote version; neither the start version nor
        // the format is needed.
        EXPECT_EQ(installation.server().targets().size(), 1u);
    }
    {
        SCOPED_TRACE("a client without the execute bit");
        Installation installation;
        installation.serveVersions("3", "1", "ZIP");
        writeBytes(installation.path("version"), "3");
        writeBytes(installation.path("CVAClient"), clientStub().data);
        ::chmod(installation.path("CVAClient").c_str(), 0644);
        const RunOutcome run = installation.run();
        // A client that cannot be started is a failure the player sees.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_LINES(run.lines, "Starting client...",
                     "Client \"" + installation.path("CVAClient") + "\" is not an executable program, not started!",
                     "Cleaning up handles...");
        EXPECT_NE(logOf(installation).find("Error> Client \"" + installation.path("CVAClient") +
                                           "\" is not an executable program, not started!"),
                  std::string::npos);
        // The answer expected here is no, so the wait runs to its limit; half a second keeps that
        // short.
        EXPECT_FALSE(installation.clientStarted(std::chrono::milliseconds(500)));
    }
    {
        SCOPED_TRACE("a downgrade");
        Installation installation;
        serveBaseCase(installation);
        // Local 5 is above remote 3, so the patcher installs again from the start version: 1, 2
        // and 3 make the "3 updates" below.
        writeBytes(installation.path("version"), "5");
        writeBytes(installation.path("Only5.txt"), "from a newer version");
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LINES(run.lines, "Local version: 5", "Remote version: 3", "Comparing versions...",
                     "Remote version lesser local version, performing downgrade...",
                     "Initial version detected, requesting start version...", "Start version: 1",
                     "You are 3 updates behind current version!", ">>> Patch #3 3/3 (100% Done)",
                     "Update successfully finished!", "Starting client...");
        EXPECT_NE(logOf(installation).find("Warning> Downgrade maybe not stable!"), std::string::npos);
        EXPECT_EQ(readBytes(installation.path("version")), "3");
        EXPECT_EQ(readBytes(installation.path("readme.txt")), "two");
        // Files that only newer versions had stay.
        EXPECT_TRUE(exists(installation.path("Only5.txt")));
        EXPECT_TRUE(installation.clientStarted());
    }
}

// A start reply outside 0..remote is refused before anything is recorded,
// and the next run against a good server installs.
TEST(PatcherInstall, AStartVersionOutsideTheRemoteRangeIsRefused)
{
    // With remote version 3 the accepted range is 0 to 3. The values lie on both sides of it, with
    // -1 and 4 right at its edges and the largest signed 32-bit number at the far end.
    for (const char* start : {"-7", "-1", "4", "8", "2147483647"}) {
        SCOPED_TRACE(start);
        Installation installation;
        // The format reply is an HTML page that would be refused as well. The refusal has to come
        // from the start version, before the format is asked for.
        installation.serveVersions("3", start, "<html><body>Maintenance</body></html>");
        const RunOutcome refused = installation.run();
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_LINES(refused.lines, "Local version: -1", "Initial version detected, requesting start version...",
                     std::string("Start version: ") + start,
                     std::string("Invalid start version ") + start + ", quit!", "Cleaning up handles...");
        EXPECT_EQ(refused.out.find("Update successfully finished!"), std::string::npos);
        EXPECT_EQ(refused.out.find(" behind current version!"), std::string::npos);
        // The file was created with -1 at the start of the run and the refusal leaves it so. The
        // next run therefore still sees a fresh installation.
        EXPECT_EQ(readBytes(installation.path("version")), "-1");
        EXPECT_FALSE(exists(installation.path("Update.tmp")));
        // Only the version and the start version were requested.
        EXPECT_EQ(installation.server().targets().size(), 2u);

        // The same installation goes on with good replies, which shows that the refused run left
        // nothing that blocks an update.
        serveBaseCase(installation);
        const RunOutcome next = installation.run();
        EXPECT_EQ(next.exitCode, 0);
        EXPECT_LINES(next.lines, "Local version: -1", "Start version: 1", "You are 3 updates behind current version!",
                     "Update successfully finished!", "Starting client...");
        expectFinalTree(installation);
        EXPECT_TRUE(installation.clientStarted());
    }
}

// Tests both ends of the accepted range. The number of updates includes the start version itself:
// remote 3 and start 0 give 3 - 0 + 1 = 4, remote 3 and start 3 give 1.
TEST(PatcherInstall, StartVersionsZeroAndRemoteInstallFromThere)
{
    {
        SCOPED_TRACE("start 0");
        Installation installation;
        serveBaseCase(installation);
        installation.server().script("start", "0");
        // Size 0 means that the version has no archive. It is skipped but still recorded and
        // counted, so the run ends at 4/4.
        installation.server().script("archive:size:0", "0");
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LINES(run.lines, "Start version: 0", "You are 4 updates behind current version!",
                     ">>> Patch #0 0/4 (0% Done)", "    Skipping archive for version 0...",
                     "    Updating local version to 0...", ">>> Patch #3 4/4 (100% Done)",
                     "Update successfully finished!", "Starting client...");
        expectFinalTree(installation);
    }
    {
        SCOPED_TRACE("start at the remote version");
        Installation installation;
        serveBaseCase(installation);
        // Archive three alone brings no CVAClient, so the lines checked below stop at the success
        // message, and the full tree of the base case is not expected.
        installation.server().script("start", "3");
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LINES(run.lines, "Start version: 3", "You are 1 update behind current version!",
                     ">>> Patch #3 0/1 (0% Done)", "    Downloading archive for version 3...",
                     ">>> Patch #3 1/1 (100% Done)", "Update successfully finished!");
        EXPECT_EQ(run.out.find("Downloading archive for version 2"), std::string::npos);
        EXPECT_EQ(readBytes(installation.path("version")), "3");
    }
}

// A version file that holds no version (left by an older patcher, damaged,
// or huge) is a fresh installation, never a dead end.
TEST(PatcherInstall, AVersionFileHoldingNoVersionInstallsAfresh)
{
    // One kind of unusable version file: how to make it at the given path, and the local version
    // line the patcher prints for it.
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* shown;
    };
    // The returned function keeps only the pointer, which is enough because the contents passed
    // here are string literals.
    const auto holding = [](const char* content) {
        return [content](const std::string& path) { writeBytes(path, content); };
    };
    const Row rows[] = {
        {"-8", holding("-8"), "Local version: -8"},
        {"-2", holding("-2"), "Local version: -2"},
        {"abc", holding("abc"), "Local version: -3"},
        {"empty", holding(""), "Local version: -2"},
        {"4 GB of digits",
         [](const std::string& path) {
             // Digits at the head, the rest a hole: no test disk holds 4 GB.
             writeBytes(path, std::string(64 * 1024, '7'));
             // The file grows to 4 GiB without taking that space. An ASSERT in a lambda leaves
             // only the lambda, so the test itself would go on after a failure here.
             ASSERT_EQ(::truncate(path.c_str(), 4LL * 1024 * 1024 * 1024), 0);
         },
         "Local version: -4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Installation installation;
        serveBaseCase(installation);
        row.make(installation.path("version"));
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LINES(run.lines, row.shown, "Remote version: 3",
                     "Remote version greater local version, performing upgrade...",
                     "Initial version detected, requesting start version...", "Start version: 1",
                     "Update successfully finished!", "Starting client...");
        expectFinalTree(installation);
        // The list must not be empty before its first element is read.
        ASSERT_FALSE(installation.server().targets().empty());
        // Whatever negative number the run prints as its local version, the request says -1, the
        // value of a fresh installation.
        EXPECT_EQ(queryValue(installation.server().targets()[0], "version"), "-1");
        // The damaged file is not passed over in silence: the log has to hold a warning.
        EXPECT_NE(logOf(installation).find("Warning> "), std::string::npos);
    }
}

// Goes from 2147483646 to 2147483647, the largest signed 32-bit number. A 32-bit counter that
// steps past the last version would overflow there, so the loop and the count of 1 update both
// depend on wider numbers.
TEST(PatcherInstall, TheHighestRemoteVersionCountsIn64Bits)
{
    Installation installation;
    installation.serveVersions("2147483647", "1", "ZIP");
    // Size 0 spares the test an archive. With no client installed either, the run goes straight
    // from the success message to the clean-up.
    installation.server().script("archive:size:2147483647", "0");
    writeBytes(installation.path("version"), "2147483646");
    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LINES(run.lines, "Local version: 2147483646", "Remote version: 2147483647",
                 "You are 1 update behind current version!", ">>> Patch #2147483647 0/1 (0% Done)",
                 "    Skipping archive for version 2147483647...", "    Updating local version to 2147483647...",
                 ">>> Patch #2147483647 1/1 (100% Done)", "Finalizing local version to 2147483647...",
                 "Update successfully finished!", "Cleaning up handles...");
    EXPECT_EQ(readBytes(installation.path("version")), "2147483647");
    // The local version is known and the archive is empty, so neither a start request nor a
    // download is made; the version, the format and the size remain.
    EXPECT_EQ(installation.server().targets().size(), 3u);
}

// Each failure ends the run with the restart question. Once the start
// version (1 here) is known, a fresh installation records the version before
// it, so a failure after that leaves "0" in the version file.
TEST(PatcherInstall, FailuresStopTheUpdateAndAsk)
{
    // One failure: serve scripts the fake and may prepare files in the installation, lines must
    // appear in the output in this order, and version is what the version file holds afterwards.
    // check is for what only this row needs and may be nullptr.
    struct Row {
        const char* name;
        std::function<void(Installation&)> serve;
        std::vector<std::string> lines;
        std::string version; // "" when no file is expected
        std::function<void(Installation&)> check;
    };
    const std::string archive2 = zipBytes(archiveTwo());
    testsupport::ScriptedReply error500;
    error500.status = 500;
    error500.body = "oops";
    // The reply announces the full length but carries only half of the bytes, so the download has
    // to be recognised as incomplete.
    testsupport::ScriptedReply cutShort;
    cutShort.body = archive2.substr(0, archive2.size() / 2);
    cutShort.announcedLength = archive2.size();
    testsupport::ScriptedReply notFound;
    notFound.status = 404;
    notFound.body = "<html>Not Found</html>";
    // The base case, with one reply of the update API replaced.
    const auto baseCaseReplying = [](const char* action, testsupport::ScriptedReply reply) {
        // The action and the reply are copied into the returned function, so one reply object can
        // serve several rows.
        return [action, reply](Installation& installation) {
            serveBaseCase(installation);
            installation.server().script(action, reply);
        };
    };
    // For failures at version 2: version 1 stays installed as it was, and no file of archive two
    // has reached the program folder.
    const auto nothingOfArchiveTwo = [](Installation& installation) {
        EXPECT_FALSE(exists(installation.path("Data/b.bin")));
        EXPECT_EQ(readBytes(installation.path("readme.txt")), "one");
    };

    // The rows follow the course of an update: first the version and the format, then the
    // temporary folder and the copying, then the sizes, downloads and archives. The expected
    // version file shows how far each one gets: -1 before the start version is known, 0 before
    // version 1 is complete, and 1 after that.
    const Row rows[] = {
        {"the server is locked",
         [](Installation& installation) { installation.serveVersions("-1", "1", "ZIP"); },
         {"Remote version: -1", "Update server is locked, contact CVATeam! (-1)"},
         "-1",
         [](Installation& installation) { EXPECT_EQ(installation.server().targets().size(), 1u); }},
        {"a format that is a path",
         [](Installation& installation) { installation.serveVersions("3", "1", "zip/../x"); },
         {"You are 3 updates behind current version!", "Failed to get package format from update server, quit!"},
         "0",
         nullptr},
        {"an empty format",
         [](Installation& installation) { installation.serveVersions("3", "1", ""); },
         {"You are 3 updates behind current version!", "Failed to get package format from update server, quit!"},
         "0",
         nullptr},
        {"a format with a backslash",
         [](Installation& installation) { installation.serveVersions("3", "1", "z\\ip"); },
         {"Failed to get package format from update server, quit!"},
         "0",
         nullptr},
        {"a format with a line end",
         [](Installation& installation) { installation.serveVersions("3", "1", "ZIP\n"); },
         {"Failed to get package format from update server, quit!"},
         "0",
         nullptr},
        {"Update.tmp is a file",
         [](Installation& installation) {
             serveBaseCase(installation);
             // The patcher needs a folder of this name. A plain file in its place stops the run
             // and must still be there, unchanged, as the check below tests.
             writeBytes(installation.path("Update.tmp"), "not a folder");
         },
         {"Used archive format is ZIP!", "Failed to create temporary download directory, quit!"},
         "0",
         [](Installation& installation) {
             EXPECT_EQ(readBytes(installation.path("Update.tmp")), "not a folder");
         }},
        {"a file where a folder is needed",
         [](Installation& installation) {
             serveBaseCase(installation);
             // Archive one holds the folder Data/, and a file of that name blocks it. The download
             // and the decompression succeed, so the run fails only while copying, and version 1
             // is not recorded.
             writeBytes(installation.path("Data"), "a file");
         },
         {"    Copying files for version 1...", "Failed to create directory \"./Data/\"!",
          "Failed to copy files from version 1, quit!"},
         "0",
         [](Installation& installation) { EXPECT_EQ(readBytes(installation.path("Data")), "a file"); }},
        {"no size for version 2",
         baseCaseReplying("archive:size:2", error500),
         {">>> Patch #1 1/3 (33% Done)", "Failed to get archive size for version 2, quit!"},
         "1",
         nothingOfArchiveTwo},
        {"archive 2 not found",
         baseCaseReplying("archive:download:2", notFound),
         {"    Downloading archive for version 2...", "Failed to download archive for version 2!"},
         "1",
         nothingOfArchiveTwo},
        {"archive 2 cut short",
         baseCaseReplying("archive:download:2", cutShort),
         {"    Downloading archive for version 2...", "Failed to download archive for version 2!"},
         "1",
         nothingOfArchiveTwo},
        {"an empty archive 2",
         [](Installation& installation) {
             serveBaseCase(installation);
             // A well-formed archive without entries decompresses without an error, so it is the
             // count of 0 files that stops the run.
             installation.serveArchive(2, zipBytes({}));
         },
         {"    Decompression complete!", "    Counting files for version 2...", "Version 2 has 0 files, quit!"},
         "1",
         nullptr},
        {"archive 2 with only skipped folder entries",
         [](Installation& installation) {
             serveBaseCase(installation);
             // These folder entries are passed over instead of failing the extraction. Nothing is
             // left to install, and the run ends like the one with the empty archive.
             installation.serveArchive(2, zipBytes({folderEntry("a/../"), folderEntry("../")}));
         },
         {"    Decompression complete!", "Version 2 has 0 files, quit!"},
         "1",
         nullptr},
        {"a format with a blank names the archives",
         [](Installation& installation) {
             serveBaseCase(installation);
             // A blank is allowed in the format, unlike a slash, a backslash or a line end. The
             // format also names the downloaded files, in lower case: "Z ip" gives "1.z ip".
             installation.server().script("format", "Z ip");
             // The empty archive stops the run at version 2. A successful run would remove the
             // temporary folder, and the file names could not be checked.
             installation.serveArchive(2, zipBytes({}));
         },
         {"Used archive format is Z ip!", "Version 2 has 0 files, quit!"},
         "1",
         [](Installation& installation) {
             // The temporary folder stays after a failure.
             EXPECT_TRUE(exists(installation.path("Update.tmp/1.z ip")));
             EXPECT_TRUE(exists(installation.path("Update.tmp/2.z ip")));
         }},
        {"archive 2 leads outside",
         [](Installation& installation) {
             serveBaseCase(installation);
             ZipEntry evil;
             evil.name = "../evil.txt";
             evil.data = "evil";
             // Items are numbered from 0, so the folder is #0 and the refused entry is #1, the
             // number in the messages below.
             installation.serveArchive(2, zipBytes({folderEntry("Data/"), evil}));
         },
         {"    Decompressing archive for version 2...", "Unsafe path refused for item #1!",
          "Failed to decompress archive for version 2, quit!"},
         "1",
         [](Installation& installation) {
             EXPECT_TRUE(exists(installation.path("Update.tmp/2")));
             EXPECT_FALSE(exists(installation.path("evil.txt")));
             // The reason reaches the log before the loop's summary.
             const std::string log = logOf(installation);
             // Searching with the line end makes sure that the reason is a full log line and not
             // the start of a longer one.
             const std::size_t reason = log.find("Error> Unsafe path refused for item #1!\r\n");
             EXPECT_NE(reason, std::string::npos) << log;
             EXPECT_LT(reason, log.find("Error> Failed to decompress archive for version 2, quit!\r\n")) << log;
         }},
        {"an HTML page for archive 2",
         [](Installation& installation) {
             serveBaseCase(installation);
             // serveArchive announces the size of the page itself, so the size and the download
             // are in order and the run fails only at the decompression.
             installation.serveArchive(2, "<html><body>Not here</body></html>");
         },
         {"    Decompressing archive for version 2...", "Failed to decompress archive for version 2, quit!"},
         "1",
         [](Installation& installation) { EXPECT_TRUE(exists(installation.path("Update.tmp/2"))); }},
        {"a redirect loop for the size of version 2",
         [](Installation& installation) {
             serveBaseCase(installation);
             testsupport::ScriptedReply loop;
             loop.status = 302;
             // The target is the request for the same size again, so every redirect gets the same
             // answer and the patcher has to give up by itself.
             loop.headers = {{"Location", "/?action=archive&mode=size&version=2"}};
             installation.server().script("archive:size:2", loop);
         },
         {">>> Patch #1 1/3 (33% Done)", "Failed to get archive size for version 2, quit!"},
         "1",
         nothingOfArchiveTwo},
    };
    // Each row gets its own installation and its own fake, so no version file, download or request
    // count carries over from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Installation installation;
        row.serve(installation);
        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 1);
        // The clean-up line ends the output of every row, so it is added here instead of being
        // repeated in the table. It is also checked as the very last line, which EXPECT_LINES
        // alone would not prove.
        std::vector<std::string> lines = row.lines;
        lines.push_back("Cleaning up handles...");
        EXPECT_LINES(run.lines, lines);
        EXPECT_EQ(run.lines.back(), "Cleaning up handles...");
        // The question goes to standard error, so it is not among the lines taken from standard
        // output.
        EXPECT_NE(run.err.find(question), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Starting client..."), std::string::npos);
        EXPECT_EQ(readBytes(installation.path("version")), row.version);
        // After a failed update the client must not start; neither its line in the output nor its
        // marker may appear.
        EXPECT_FALSE(exists(installation.path("client.marker")));
        if (row.check)
            row.check(installation);
    }
}

// What a hostile update server may send for version 2: the run stops with
// the error and a non-zero exit code, the version file still names version 1,
// and nothing outside the installation changes.
TEST(PatcherInstall, UnusableSizesAndBadArchivesStopWithAnError)
{
    // The names grow by two characters per level, "d/", "d/d/" and so on, up to 6,000 for the last
    // one. That is more than the 4,096 bytes Linux allows for a path.
    std::string nestedName;
    std::vector<ZipEntry> nested;
    for (int i = 0; i < 3000; ++i) {
        nestedName += "d/";
        nested.push_back(folderEntry(nestedName));
        // Method 0 is the ZIP format's plain storing without compression.
        nested.back().method = 0;
    }
    const std::string nestedArchive = zipBytes(nested);
    const std::string bomb = testsupport::zeroEntriesZip({testsupport::ZeroEntry{"zeros.bin", 1024, std::nullopt}});

    // One bad reply for version 2: serve scripts it, lines are expected in order, and shown is a
    // part of the reason that is searched for separately because the full line is longer.
    struct Row {
        const char* name;
        std::function<void(Installation&)> serve;
        std::vector<std::string> lines;
        const char* shown = ""; // a text the output holds besides
    };
    const auto sizeReply = [](const char* reply) {
        return [reply](Installation& installation) {
            serveBaseCase(installation);
            installation.server().script("archive:size:2", reply);
        };
    };
    // Inside this test the name hides the function archiveTwo() of the harness. It serves the
    // given bytes as version 2 with their true size, so the size check passes and the archive
    // itself is judged.
    const auto archiveTwo = [](const std::string& bytes) {
        return [bytes](Installation& installation) {
            serveBaseCase(installation);
            installation.serveArchive(2, bytes);
        };
    };
    // Version 1 must be finished first, then the size is refused before any download of version 2.
    const std::vector<std::string> sizeRefused = {">>> Patch #1 1/3 (33% Done)",
                                                  "Invalid archive size for version 2, quit!"};
    // The sizes are one far too large (10 * 1024^4 bytes), one below zero, one with text after the
    // digits and one without digits. "10 TB" shows that the leading 10 must not be taken for the
    // whole answer.
    const Row rows[] = {
        {"a size of 10 TB", sizeReply("10995116277760"), sizeRefused},
        {"a size of -5", sizeReply("-5"), sizeRefused},
        {"a size with a unit", sizeReply("10 TB"), sizeRefused},
        {"a size that is no number", sizeReply("unknown"), sizeRefused},
        {"one GiB of zeros in one MB",
         archiveTwo(bomb),
         {"    Decompressing archive for version 2...", "Failed to decompress archive for version 2, quit!"},
         "Archive refused, item #0 declares 1.00 GByte from "},
        {"3,000 nested folders",
         archiveTwo(nestedArchive),
         {"    Decompressing archive for version 2...", "Failed to decompress archive for version 2, quit!"},
         " is too long!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Installation installation;
        row.serve(installation);
        // The parent holds the program folder, the runtime folder and the folder made below.
        // Whatever escapes the program folder by one level lands here.
        const std::string root = std::filesystem::path(installation.folder()).parent_path().string();
        ::mkdir((root + "/outside").c_str(), 0755);
        writeBytes(root + "/outside/keep.txt", "keep");
        // Lists everything under the parent except the two folders a run may write to. rfind with
        // position 0 tests for a prefix, so "game/a.txt" is left out and "outside/keep.txt" stays.
        const auto outsideTree = [&root] {
            std::vector<std::string> tree;
            for (const std::string& entry : listTree(root))
                if (entry.rfind("game/", 0) != 0 && entry.rfind("runtime/", 0) != 0)
                    tree.push_back(entry);
            return tree;
        };
        // The list is taken before the run and compared after it, so a file added or removed
        // outside fails the test. The content of keep.txt is compared on its own, since the list
        // holds only names.
        const std::vector<std::string> before = outsideTree();

        const RunOutcome run = installation.run();
        EXPECT_EQ(run.exitCode, 1);
        std::vector<std::string> lines = row.lines;
        lines.push_back("Cleaning up handles...");
        EXPECT_LINES(run.lines, lines);
        EXPECT_NE(run.out.find(row.shown), std::string::npos) << row.shown;
        // A refused archive's reason reaches the log too, before the loop's
        // summary.
        if (row.lines.back() == "Failed to decompress archive for version 2, quit!") {
            const std::string log = logOf(installation);
            const std::size_t reason = log.find("Error> Archive refused, ");
            ASSERT_NE(reason, std::string::npos) << log;
            // Cuts the one log line out, up to its CRLF, so the text in shown has to stand in the
            // same line as the refusal and not somewhere later in the log.
            const std::string line = log.substr(reason, log.find("\r\n", reason) - reason);
            EXPECT_NE(line.find(row.shown), std::string::npos) << line;
            EXPECT_LT(reason, log.find("Error> Failed to decompress archive for version 2, quit!\r\n")) << log;
        }
        EXPECT_EQ(run.out.find("Update successfully finished!"), std::string::npos);
        EXPECT_EQ(run.out.find("Starting client..."), std::string::npos);
        EXPECT_EQ(readBytes(installation.path("version")), "1");
        // The temporary folder may stay after a failure, so its entries are dropped before the
        // comparison. What remains must be exactly the files of version 1.
        std::vector<std::string> installed;
        for (const std::string& entry : installedTree(installation))
            if (entry.rfind("Update.tmp/", 0) != 0)
                installed.push_back(entry);
        EXPECT_EQ(installed, (std::vector<std::string>{"CVAClient", "Data/", "Data/a.txt", "readme.txt"}));
        EXPECT_EQ(readBytes(installation.path("readme.txt")), "one");
        // A failed extraction leaves the temporary folder to the next run.
        if (row.lines.front() == "    Decompressing archive for version 2...") {
            EXPECT_TRUE(exists(installation.path("Update.tmp/2")));
        }
        EXPECT_EQ(outsideTree(), before);
        EXPECT_EQ(readBytes(root + "/outside/keep.txt"), "keep");
    }
}

// A failed extraction leaves what it wrote in the temporary folder; the next
// run clears the folder before it downloads again.
TEST(PatcherInstall, AFailedExtractionLeavesTheTemporaryFolderToTheNextRun)
{
    Installation installation;
    serveBaseCase(installation);
    // Only version 2 is replaced, so the first run installs version 1 and records it before it
    // fails.
    installation.serveArchive(2, "<html><body>Not here</body></html>");
    const RunOutcome failed = installation.run();
    EXPECT_EQ(failed.exitCode, 1);
    // Both the folder for the unpacked files and the downloaded archive are still there, the state
    // that the next run has to clear.
    EXPECT_TRUE(exists(installation.path("Update.tmp/2")));
    EXPECT_TRUE(exists(installation.path("Update.tmp/2.zip")));

    installation.serveArchive(2, zipBytes(archiveTwo()));
    // The second run goes on from version 1. Had it kept the old 2.zip instead of downloading
    // again, it would fail on the same page once more.
    const RunOutcome installed = installation.run();
    EXPECT_EQ(installed.exitCode, 0);
    expectFinalTree(installation);
    EXPECT_FALSE(exists(installation.path("Update.tmp")));
}

// A version that cannot be recorded would have every later run install it
// again: the run fails before anything is downloaded, with a red line naming
// the file and the system's reason, exit code 1 and no success line; once
// the cause is gone the next run installs, and the one after downloads
// nothing again.
TEST(PatcherInstall, AVersionThatCannotBeRecordedFailsBeforeAnyDownload)
{
    // One cause that keeps the version from being recorded. make sets it up and mend takes it
    // away, so the same installation can go through a failing run, an installing run and one with
    // nothing to do.
    struct Row {
        const char* name;
        std::function<void(Installation&)> make;
        std::function<void(Installation&)> mend;
        // A "{}" in the line stands for the path of the version file, which is known only once the
        // installation exists.
        std::string line;        // the red line; the version file's path follows
        std::size_t requests;    // made by the failing run
        bool needsUser = false;  // a permission that root would pass over
    };
    // The rows capture these two helpers by reference, which works because both live until the end
    // of the test.
    const auto version = [](Installation& installation) { return installation.path("version"); };
    const auto elsewhere = [](Installation& installation) {
        return std::filesystem::path(installation.folder()).parent_path().string() + "/elsewhere";
    };
    const Row rows[] = {
        {"a version folder",
         [&](Installation& installation) {
             // The folder is not empty, so a plain rmdir could not clear it out of the way.
             ASSERT_EQ(::mkdir(version(installation).c_str(), 0755), 0);
             writeBytes(version(installation) + "/inside", "x");
         },
         [&](Installation& installation) { std::filesystem::remove_all(version(installation)); },
         "Local version file cannot be written, quit! ({}: Is a directory)",
         0},
        {"a version that is a link to a folder",
         [&](Installation& installation) {
             // The linked folder lies beside the program folder. The message must still name the
             // version file and not the folder the link leads to.
             ASSERT_EQ(::mkdir(elsewhere(installation).c_str(), 0755), 0);
             ASSERT_EQ(::symlink(elsewhere(installation).c_str(), version(installation).c_str()), 0);
         },
         [&](Installation& installation) { ::unlink(version(installation).c_str()); },
         "Local version file cannot be written, quit! ({}: Is a directory)",
         0},
        {"a read-only version file",
         [&](Installation& installation) {
             // The file can be read and holds the version of a fresh installation, so this run
             // gets as far as asking for the remote version: one request, against none in the rows
             // before.
             writeBytes(version(installation), "-1");
             ASSERT_EQ(::chmod(version(installation).c_str(), 0444), 0);
         },
         [&](Installation& installation) { ::chmod(version(installation).c_str(), 0644); },
         "Local version file cannot be written, quit! ({}: Permission denied)",
         1,
         true},
        {"a read-only program folder",
         [&](Installation& installation) { ASSERT_EQ(::chmod(installation.folder().c_str(), 0555), 0); },
         [&](Installation& installation) { ::chmod(installation.folder().c_str(), 0755); },
         "Permission test failed!",
         0,
         true},
    };
    // Counts the downloads of all runs so far, because the fake keeps its list of requests across
    // them.
    const auto downloads = [](Installation& installation) {
        const std::vector<std::string> targets = installation.server().targets();
        return std::count_if(targets.begin(), targets.end(), [](const std::string& target) {
            return queryValue(target, "mode") == "download";
        });
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsUser && ::geteuid() == 0)
            continue; // root writes whatever the modes say
        Installation installation;
        serveBaseCase(installation);
        row.make(installation);
        const RunOutcome failed = installation.run();
        EXPECT_EQ(failed.exitCode, 1);
        std::string line = row.line;
        // A line without "{}" is compared as it is.
        if (const std::size_t at = line.find("{}"); at != std::string::npos)
            line.replace(at, 2, version(installation));
        EXPECT_LINES(failed.lines, line, "Cleaning up handles...");
        EXPECT_EQ(failed.out.find("Update successfully finished!"), std::string::npos);
        EXPECT_EQ(failed.out.find("Starting client..."), std::string::npos);
        // For the failing run the total number of requests is compared, not only the downloads.
        EXPECT_EQ(installation.server().targets().size(), row.requests);
        EXPECT_FALSE(exists(installation.path("Update.tmp")));

        row.mend(installation);
        const RunOutcome installed = installation.run();
        EXPECT_EQ(installed.exitCode, 0);
        EXPECT_LINES(installed.lines, "Update successfully finished!", "Starting client...");
        expectFinalTree(installation);
        // Three downloads in total: none by the failed run and one per version by this one.
        EXPECT_EQ(downloads(installation), 3);

        const RunOutcome again = installation.run();
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_LINES(again.lines, "Local version: 3", "Remote version is equal local version, nothing todo, quit!");
        // The count stays at 3, so the recorded version has kept the third run from installing
        // again.
        EXPECT_EQ(downloads(installation), 3);
    }
}

// A size of 0 is a valid answer, unlike the unusable sizes above: the version has no archive. The
// run records it, counts it in the progress (2 of 3 gives 66%) and goes on to version 3.
TEST(PatcherInstall, AnEmptySizeSkipsTheVersion)
{
    Installation installation;
    serveBaseCase(installation);
    // Scripted after the base case, this replaces the true size of archive two, whose bytes stay
    // available but are not asked for.
    installation.server().script("archive:size:2", "0");
    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LINES(run.lines, ">>> Patch #1 1/3 (33% Done)", "    Skipping archive for version 2...",
                 "    Updating local version to 2...", ">>> Patch #2 2/3 (66% Done)", "Update successfully finished!",
                 "Starting client...");
    EXPECT_NE(logOf(installation).find("Warning> No archive for version 2, skipping..."), std::string::npos);
    EXPECT_EQ(readBytes(installation.path("version")), "3");
    // b.bin comes from archive two alone, so its absence shows that nothing of that archive was
    // installed. The client comes from archive one and still starts.
    EXPECT_FALSE(exists(installation.path("Data/b.bin")));
    EXPECT_TRUE(installation.clientStarted());
}

// Without the file version_unsecure the patcher uses HTTPS, while the fake speaks only plain HTTP.
// The run has to fail instead of trying again without encryption.
TEST(PatcherInstall, ASecureChannelNeverFallsBackToPlainHttp)
{
    // The plain fake never answers the TLS handshake: a short time-out.
    Installation installation(false, 2);
    serveBaseCase(installation);
    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_LINES(run.lines, "Using secure HTTPS channel...", "Remote version: -2",
                 "Failed to read remote version number! (-2)", "Cleaning up handles...");
    // The fake records what it receives as request lines. A plain request would contain "HTTP/1.",
    // so none of the lines may hold it.
    for (const std::string& line : installation.server().requestLines())
        EXPECT_EQ(line.find("HTTP/1."), std::string::npos) << line;
}

// Removing the temporary folder must not follow a link. Update.tmp points at a folder elsewhere,
// and after a complete update the link is gone while that folder still has its one file with its
// content.
TEST(PatcherInstall, ALinkNamedUpdateTmpIsRemovedAsALink)
{
    Installation installation;
    serveBaseCase(installation);
    TempFolder outside;
    writeBytes(outside / "keep.txt", "keep me");
    ASSERT_EQ(::symlink(outside.path().c_str(), installation.path("Update.tmp").c_str()), 0);
    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LINES(run.lines, "Update successfully finished!");
    EXPECT_EQ(readBytes(outside / "keep.txt"), "keep me");
    EXPECT_EQ(listTree(outside.path()), std::vector<std::string>{"keep.txt"});
    expectFinalTree(installation);
    EXPECT_FALSE(exists(installation.path("Update.tmp")));
}

// Version 2 brings a new CVAPatcher. A running program cannot simply be written over, so a script
// puts the new one in place and starts it, and the new patcher carries on with version 3.
TEST(PatcherInstall, ANewPatcherIsPutInPlaceByThePatchScript)
{
    Installation installation;
    serveBaseCase(installation);
    // Bytes after the end of a Linux executable do not disturb it, so the copy still runs as
    // before, and the ending tells the new file from the old one.
    const std::string marker = "\n#MARK8\n";
    std::vector<ZipEntry> two = archiveTwo();
    ZipEntry patcher;
    patcher.name = "CVAPatcher";
    patcher.data = readBytes(CVAPATCHER_PATH) + marker;
    patcher.mode = 0100755;
    two.push_back(patcher);
    installation.serveArchive(2, zipBytes(two));
    // The script's waits are recorded instead of waited for.
    TempFolder tools;
    // This sleep appends its arguments to the file waits and returns at once. The file lies
    // outside the installation, so it does not disturb the tree.
    writeBytes(tools / "sleep", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + tools.path() + "/waits'\n");
    ASSERT_EQ(::chmod((tools / "sleep").c_str(), 0755), 0);
    // This only affects runs that start later, so it has to come before start().
    installation.putFirstInPath(tools.path());

    PatcherProcess* process = installation.start();
    // The script and the new patcher take over the process by exec and keep its number. One wait
    // therefore covers the whole chain, and the limit is longer than usual.
    EXPECT_EQ(process->wait(std::chrono::seconds(50)), 0);
    EXPECT_EQ(readBytes(tools / "waits"), "5\n4\n1\n");
    const std::vector<std::string> lines = visibleLines(process->out());
    // The second start line belongs to the new patcher. It finds version 2 already recorded, so it
    // counts only 1 update and ends at 1/1.
    EXPECT_LINES(lines, "    Updating local version to 2...", "    Checking patches...", "    Patches found: 1",
                 "    Applying all patches...", "Cleaning up handles...", "Patching in progress...",
                 "File \"" + installation.path("CVAPatcher") + "\"...", "Patching done!",
                 "CVAPatcher v0.9.2.0 has started!", "Local version: 2", "You are 1 update behind current version!",
                 ">>> Patch #3 1/1 (100% Done)", "Update successfully finished!", "Starting client...");
    EXPECT_TRUE(installation.clientStarted());
    const std::string program = readBytes(installation.path("CVAPatcher"));
    // The size is checked first because the subtraction below would wrap around for a shorter
    // file.
    ASSERT_GE(program.size(), marker.size());
    EXPECT_EQ(program.substr(program.size() - marker.size()), marker);
    // Neither the waiting copy nor the script may be left once the patch is done.
    EXPECT_FALSE(exists(installation.path("CVAPatcher.patch")));
    EXPECT_FALSE(exists(installation.path("__patches.sh")));
    EXPECT_EQ(readBytes(installation.path("version")), "3");
}

namespace {

// Archive 2 of the interruption tests: many small files and a large one.
std::vector<ZipEntry> largeArchiveTwo(std::map<std::string, std::string>& files)
{
    // The folders come first, so they exist before the files in them are unpacked. files receives
    // every name with its content and serves the callers as the expected state.
    std::vector<ZipEntry> entries = {folderEntry("Data/"), folderEntry("Data/many/")};
    for (int i = 0; i < 300; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Data/many/f%03d.txt", i);
        files[name] = "small file " + std::to_string(i) + " of version 2\n";
    }
    // 4 MiB whose bytes follow from the index alone: 0 gives 0x00 and 1 gives 0xBB. The content is
    // the same on every call, and a file cut short or mixed up differs from it.
    std::string large(4 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 13);
    files["Data/large.bin"] = large;
    files["readme.txt"] = "two";
    // The entries come from the map, so archive and expectation cannot drift apart: 302 files and
    // the 2 folders make 304 entries.
    for (const auto& [name, data] : files) {
        ZipEntry entry;
        entry.name = name;
        entry.data = data;
        entry.mode = 0100644;
        entries.push_back(entry);
    }
    return entries;
}

// What archive 1 installs besides the client.
const std::map<std::string, std::string> versionOneFiles = {{"Data/a.txt", "alpha"}, {"readme.txt", "one"}};

// Checks the state right after an interruption. Every installed file must equal its content in
// version 1 or in version 2, completely; which of the two is left open, because the copying may
// have stopped anywhere.
void expectWholeFiles(const Installation& installation, const std::map<std::string, std::string>& two)
{
    for (const std::string& entry : installedTree(installation)) {
        // A temporary copy that the kill cut short is not installed; the next
        // run removes it (expectCompleted).
        const std::string temporary = ".cvapatcher-tmp";
        if (entry.back() == '/' || entry == "CVAClient" || entry.rfind("Update.tmp/", 0) == 0 ||
            (entry.size() > temporary.size() &&
             entry.compare(entry.size() - temporary.size(), temporary.size(), temporary) == 0))
            continue;
        SCOPED_TRACE(entry);
        const std::string content = readBytes(installation.path(entry));
        // A file known to neither version fails as well, since both comparisons are then false.
        const auto one = versionOneFiles.find(entry);
        const auto second = two.find(entry);
        const bool fromOne = one != versionOneFiles.end() && one->second == content;
        const bool fromTwo = second != two.end() && second->second == content;
        EXPECT_TRUE(fromOne || fromTwo) << "a cut or foreign file of " << content.size() << " bytes";
    }
}

// Runs the patcher again after an interruption and expects it to finish from version 1: versions 2
// and 3 are the 2 updates. The caller must first serve version 2 without a hold.
void expectCompleted(Installation& installation, const std::map<std::string, std::string>& two)
{
    const RunOutcome second = installation.run();
    EXPECT_EQ(second.exitCode, 0);
    // The interrupted run must not leave a lock behind that makes this one believe another patcher
    // is running.
    EXPECT_EQ(second.out.find("Multiple instance detected"), std::string::npos);
    EXPECT_LINES(second.lines, "Local version: 1", "You are 2 updates behind current version!",
                 ">>> Patch #2 0/2 (0% Done)", "Update successfully finished!", "Starting client...");
    EXPECT_EQ(readBytes(installation.path("version")), "3");
    EXPECT_FALSE(exists(installation.path("Update.tmp")));
    // Archive three empties Data/a.txt, so that file is compared on its own below and not with
    // version 2.
    for (const auto& [name, data] : two) {
        if (name != "Data/a.txt") {
            EXPECT_EQ(readBytes(installation.path(name)), data) << name;
        }
    }
    EXPECT_EQ(readBytes(installation.path("Data/a.txt")), "");
    // This goes through the whole folder and not installedTree(), so a staged copy of any file is
    // found.
    for (const std::string& entry : listTree(installation.folder()))
        EXPECT_EQ(entry.find(".cvapatcher-tmp"), std::string::npos) << entry;
    EXPECT_TRUE(installation.clientStarted());
}

// The entries of a run's environment that load the rename library
// (tests/patcher/kill_at_rename) into the patcher with the given settings.
std::vector<std::string> withRenameLibrary(std::vector<std::string> settings)
{
    // start() drops an inherited variable that a caller sets, so options already in use are joined
    // in here: "x=1" becomes "x=1:verify_asan_link_order=0".
    const char* asan = std::getenv("ASAN_OPTIONS");
    settings.push_back("LD_PRELOAD=" KILL_AT_RENAME_PATH);
    settings.push_back("CORVESSA_KILL_PROGRAM=CVAPatcher");
    // A sanitizer build's runtime would refuse a library loaded ahead of it.
    settings.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                       "verify_asan_link_order=0");
    return settings;
}

// Holds the patcher at the first file of version 2 that the copy moves out
// of the temporary folder, until a signal has reached it: the copy of
// version 2 has begun and cannot end before the signal. The rename library
// tells of the hold through a FIFO that this reads.
class CopyHold {
public:
    CopyHold()
    {
        // A blocking open of a FIFO for reading waits for a writer, and there is none before the
        // patcher runs. O_NONBLOCK returns at once. If either call fails, fd_ stays -1 and
        // waitUntilHeld() gives "".
        if (::mkfifo(report_.c_str(), 0600) == 0)
            fd_ = ::open(report_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~CopyHold()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CopyHold(const CopyHold&) = delete;
    CopyHold& operator=(const CopyHold&) = delete;

    std::vector<std::string> environment() const
    {
        // The first setting picks renames whose source lies in the folder of version 2, the second
        // names the FIFO for the report.
        return withRenameLibrary({"CORVESSA_HOLD_AT_RENAME_FROM=/Update.tmp/2/", "CORVESSA_HOLD_REPORT=" + report_});
    }

    // Waits until the patcher is held, then gives the rename's two paths,
    // one a line; "" when it was not held within the limit.
    std::string waitUntilHeld(std::chrono::milliseconds limit)
    {
        if (fd_ < 0)
            return "";
        // The deadline is fixed once, and each pass waits only for what is left of it.
        // Interruptions and partial reads therefore do not make the limit longer.
        const auto until = std::chrono::steady_clock::now() + scaledDeadline(limit);
        std::string text;
        // The library writes both lines and closes its end: read to the end.
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return "";
            pollfd entry{fd_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return "";
            // The report may arrive in pieces, so they are collected until a read returns 0, which
            // means that the writer has closed its end.
            char chunk[1024];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            // An interrupted read, or one that finds no data after all, is not the end of the
            // report.
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return text;
        }
    }

private:
    // The order matters: members are initialised as declared, and report_ is built from folder_.
    // The constructor then uses report_.
    TempFolder folder_;
    std::string report_ = folder_ / "held";
    int fd_ = -1;
};

// Starts an update from version 1 towards 3 and sends the signal once version 2
// is under way: while its download is held half-way, or while its copy is held
// at its first file.
void interruptVersionTwo(Installation& installation, TransferHold& hold, const std::string& archive2,
                         bool holdDownload, int signal, PatcherProcess*& process)
{
    // An ASSERT that fails leaves only this function, and only a void function may hold one. That
    // is why the process goes out through a reference and why the callers ask HasFatalFailure()
    // before they use it.
    serveBaseCase(installation);
    installation.serveArchive(2, archive2);
    if (holdDownload) {
        testsupport::ScriptedReply held;
        held.body = archive2;
        // The fake stops after half of the bytes. The signal goes out only when the hold is
        // reported, so it surely arrives during the download.
        held.holdAt = archive2.size() / 2;
        held.hold = hold.holder();
        installation.server().script("archive:download:2", held);
        process = installation.start();
        ASSERT_TRUE(hold.waitUntilHeld(std::chrono::seconds(30)));
        process->signal(signal);
        return;
    }

    CopyHold copy;
    process = installation.start(copy.environment());
    const std::string held = copy.waitUntilHeld(std::chrono::seconds(30));
    ASSERT_NE(held, "") << process->out();
    // The staged name in the report shows that the held rename belongs to the copying, where a
    // file first gets a temporary name.
    ASSERT_NE(held.find(".cvapatcher-tmp\n"), std::string::npos) << held;
    // The line was printed before the rename, but the reader thread may not have taken it from the
    // pipe yet, so it is waited for.
    EXPECT_TRUE(process->waitForOutput("    Copying files for version 2...", std::chrono::seconds(30))) << process->out();
    process->signal(signal);
}

} // namespace

// SIGKILL gives the patcher no chance to tidy up. What it leaves must be made of whole files with
// version 1 recorded, and an ordinary run must be able to finish the update.
TEST(PatcherInstall, AKilledUpdateIsCompletedByTheNextRun)
{
    struct Row {
        const char* name;
        bool holdDownload; // else: kill at the copy of version 2
    };
    for (const Row& row : {Row{"killed during the download", true}, Row{"killed during the copy", false}}) {
        SCOPED_TRACE(row.name);
        Installation installation;
        // Declared after the installation, hold is destroyed before it. On an early return the
        // waiting fake is therefore released before its server goes away.
        TransferHold hold;
        std::map<std::string, std::string> two;
        const std::string archive2 = zipBytes(largeArchiveTwo(two));
        PatcherProcess* process = nullptr;
        interruptVersionTwo(installation, hold, archive2, row.holdDownload, SIGKILL, process);
        if (::testing::Test::HasFatalFailure())
            return;
        // The process must be gone before the release below; otherwise it could receive the rest
        // of the archive.
        process->wait();
        hold.release();

        EXPECT_EQ(readBytes(installation.path("version")), "1");
        expectWholeFiles(installation, two);

        // Replaces the reply with the hold by a plain one for the next run.
        installation.serveArchive(2, archive2);
        expectCompleted(installation, two);
    }
}

// SIGINT and SIGTERM have to end the run in order: exit code 0, one clean-up, no failure messages,
// no restart question, and an installation that the next run can complete.
TEST(PatcherInstall, StopSignalsShutDownCleanly)
{
    struct Row {
        const char* name;
        int signal;
        bool holdDownload; // else: during the copy of version 2
    };
    for (const Row& row : {Row{"SIGINT during the download", SIGINT, true},
                           Row{"SIGTERM during the copy", SIGTERM, false}}) {
        SCOPED_TRACE(row.name);
        Installation installation;
        TransferHold hold;
        std::map<std::string, std::string> two;
        const std::string archive2 = zipBytes(largeArchiveTwo(two));
        PatcherProcess* process = nullptr;
        interruptVersionTwo(installation, hold, archive2, row.holdDownload, row.signal, process);
        if (::testing::Test::HasFatalFailure())
            return;
        // The transfer is still held at this point. The patcher has to stop by itself and not
        // because the download goes on.
        EXPECT_EQ(process->wait(), 0);
        hold.release();

        const std::vector<std::string> lines = visibleLines(process->out());
        // back() needs at least one line.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Cleaning up handles...");
        // The signal and the normal end could both lead to the clean-up; it must run exactly once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cleaning up handles..."), 1);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
        EXPECT_EQ(process->err(), "");
        EXPECT_EQ(readBytes(installation.path("version")), "1");
        // The log has to end with the clean-up line and an empty line, which shows that it was
        // written to the end. The size is checked first so that the subtraction cannot wrap
        // around.
        const std::string log = logOf(installation);
        const std::string ending = "Info> Cleaning up handles...\r\n\r\n";
        ASSERT_GE(log.size(), ending.size());
        EXPECT_EQ(log.substr(log.size() - ending.size()), ending);

        installation.serveArchive(2, archive2);
        expectCompleted(installation, two);
    }
}

namespace {

// The entries of a run's environment that end the patcher with SIGKILL at its
// rename number point, before the rename, writing the rename's two paths to
// report (tests/patcher/kill_at_rename).
std::vector<std::string> killAtRename(int point, const std::string& report)
{
    // The points count from 1. If the patcher makes fewer renames than point, it is not killed and
    // no report is written, which the caller uses as the end of its loop.
    return withRenameLibrary(
        {"CORVESSA_KILL_AT_RENAME=" + std::to_string(point), "CORVESSA_KILL_REPORT=" + report});
}

// The names in the program folder that a replacement's temporary file takes:
// "<name>.tmp" and six letters or digits.
std::vector<std::string> temporaryFiles(const Installation& installation)
{
    std::vector<std::string> found;
    for (const std::string& name : entryNames(installation.folder())) {
        // ".tmp" and six characters make 10. "version.tmpAb12Cd" has 17 characters, so ".tmp" must
        // stand at position 7. A position of 0 would mean a name with nothing before ".tmp" and is
        // left out. The six characters themselves are not examined.
        const std::size_t at = name.size() >= 10 ? name.size() - 10 : std::string::npos;
        if (at != std::string::npos && at > 0 && name.compare(at, 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

// Every installed file is whole: as one of the three archives has it. The
// version file, where it exists, names a version that was reached.
void expectWholeInstallation(const Installation& installation)
{
    // Every content a file has in one of the versions. a.txt is "alpha" until archive three
    // empties it, and readme.txt changes from "one" to "two" with version 2.
    const std::map<std::string, std::vector<std::string>> versions = {
        {"Data/a.txt", {"alpha", ""}},
        {"Data/b.bin", {bigFile()}},
        {"readme.txt", {"one", "two"}},
        {"CVAClient", {clientStub().data}},
    };
    for (const std::string& entry : installedTree(installation)) {
        const std::string staged = ".cvapatcher-tmp";
        if (entry.back() == '/' || entry.rfind("Update.tmp/", 0) == 0 ||
            (entry.size() > staged.size() && entry.compare(entry.size() - staged.size(), staged.size(), staged) == 0))
            continue;
        const auto known = versions.find(entry);
        if (known == versions.end())
            continue; // a temporary file: the next run's to remove
        const std::string content = readBytes(installation.path(entry));
        EXPECT_NE(std::find(known->second.begin(), known->second.end(), content), known->second.end())
            << entry << ": a cut or foreign file of " << content.size() << " bytes";
    }
    // A kill before the first version file was put in place leaves none, which is accepted. If
    // there is one, its whole content must be one of the values the update records.
    if (exists(installation.path("version"))) {
        const std::string version = readBytes(installation.path("version"));
        EXPECT_TRUE(version == "-1" || version == "0" || version == "1" || version == "2" || version == "3") << "version " << version;
    }
}

} // namespace

// The patcher killed at each rename of a three-version update, one kill per
// fresh installation: what the kill leaves is whole (every file old or new,
// the version file a version reached), and the next run finishes the update
// and leaves nothing of the killed one behind, its temporary files included.
TEST(PatcherKills, AtEveryRenameTheInstallationStaysWholeAndTheNextRunLeavesNoLeftovers)
{
    // The reports lie outside the installations, so they do not show up among the installed files.
    const TempFolder reports;
    int versionKills = 0;
    int testFileKills = 0;
    // The point is declared before the loop because its last value is checked afterwards. The
    // limit of 100 ends the loop even if a report should appear every time.
    int point = 1;
    for (; point <= 100; ++point) {
        SCOPED_TRACE("killed at rename " + std::to_string(point));
        Installation installation;
        serveBaseCase(installation);
        const std::string report = reports / ("rename-" + std::to_string(point));
        const RunOutcome killed = installation.run(killAtRename(point, report));
        if (!exists(report)) {
            // Fewer renames than that: the run went to its end.
            EXPECT_EQ(killed.exitCode, 0) << killed.out;
            expectFinalTree(installation);
            break;
        }
        // wait() gives -1 for a process that was ended by a signal.
        EXPECT_EQ(killed.exitCode, -1);
        const std::string rename = readBytes(report);
        SCOPED_TRACE(rename);
        // The report holds the source and the target, one a line. The target keeps its line end,
        // which the comparisons below include.
        const std::string target = rename.substr(rename.find('\n') + 1);
        // Matches the name on its own or as the last part of a path: "version\n" and "./version\n"
        // count, "old_version\n" does not.
        const auto renamesOver = [&](const std::string& name) {
            const std::string ending = "/" + name + "\n";
            return target == name + "\n" ||
                   (target.size() > ending.size() &&
                    target.compare(target.size() - ending.size(), ending.size(), ending) == 0);
        };
        expectWholeInstallation(installation);
        // The names are taken before the next run removes the files, so that its log can be
        // searched for them later.
        const std::vector<std::string> leftovers = temporaryFiles(installation);
        if (renamesOver("version")) {
            ++versionKills;
            // The kill comes before the rename, so the temporary file is still there. The ASSERT
            // also protects the access to the first element.
            ASSERT_EQ(leftovers.size(), 1u);
            EXPECT_EQ(leftovers[0].rfind("version.tmp", 0), 0u) << leftovers[0];
        }
        if (renamesOver("patcher_test_file")) {
            ++testFileKills;
            ASSERT_EQ(leftovers.size(), 1u);
            EXPECT_EQ(leftovers[0].rfind("patcher_test_file.tmp", 0), 0u) << leftovers[0];
            // The next start comes later than a permission test of a patcher
            // started beside it could still be running.
            const timespec old[2] = {{946684800, 0}, {946684800, 0}};
            // Sets the access and the modification time back. A fresh temporary file of the
            // permission test would be kept by the next start, and the checks below expect it to
            // be gone.
            ASSERT_EQ(::utimensat(AT_FDCWD, installation.path(leftovers[0]).c_str(), old, 0), 0);
        }

        const RunOutcome next = installation.run();
        EXPECT_EQ(next.exitCode, 0) << next.out;
        EXPECT_EQ(next.out.find("Multiple instance detected"), std::string::npos);
        EXPECT_LINES(next.lines, "Starting client...");
        expectFinalTree(installation);
        EXPECT_EQ(temporaryFiles(installation), std::vector<std::string>{});
        // Being gone is not enough: the log must name each of the files that were removed.
        for (const std::string& name : leftovers)
            EXPECT_NE(logOf(installation).find("Info> Removed the stale temporary file \"" + name + "\"!"),
                      std::string::npos)
                << name;
        EXPECT_TRUE(installation.clientStarted());
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(point, 10) << "the runs were never killed";
    // The initial version, the one before the start version, one per archive
    // and the final one; the permission test runs twice at every start.
    EXPECT_EQ(versionKills, 6);
    EXPECT_EQ(testFileKills, 2);
}

// What the next start removes: the temporary files of the version file and
// the patch script (only the single instance writes them), and the
// permission test's once they are older than a test can run. A fresh one of
// the permission test may be a patcher's starting beside this run and stays,
// as do a player's files, a link and a folder of such names.
TEST(PatcherKills, OnlyThePatchersOwnStaleTemporaryFilesGo)
{
    Installation installation;
    serveBaseCase(installation);
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    // One name for each file the patcher replaces this way. The first two stay freshly written,
    // because for them the age must not matter; only the third is made old below.
    const std::vector<std::string> gone = {"version.tmpAb12Cd", "__patches.sh.tmpZ9y8X7", "patcher_test_file.tmpOld123"};
    // Each name misses one condition: the first is too new, the second and the last do not begin
    // with a file the patcher writes this way, and the others have no ending, only five
    // characters, or six that are not all letters or digits.
    const std::vector<std::string> kept = {"patcher_test_file.tmpNew456", "notes.tmpABCDEF", "version.tmp",
                                           "version.tmp12345", "version.tmp-x_y.z", "Data.tmpAb12Cd"};
    for (const std::string& name : gone)
        writeBytes(installation.path(name), "left by a killed patcher");
    for (const std::string& name : kept)
        writeBytes(installation.path(name), "kept");
    // The kept files get an old time as well, all but the first. They must stay because of their
    // names and not because they are new.
    for (const std::string& name : {gone[2], kept[1], kept[2], kept[3], kept[4], kept[5]})
        ASSERT_EQ(::utimensat(AT_FDCWD, installation.path(name).c_str(), old, 0), 0);
    const TempFolder outside;
    writeBytes(outside / "mine", "the player's");
    // The link and the folder below have names that fit the pattern exactly, so only their kind
    // can save them.
    ASSERT_EQ(::symlink((outside / "mine").c_str(), installation.path("version.tmpLink01").c_str()), 0);
    ASSERT_EQ(::mkdir(installation.path("version.tmpDir000").c_str(), 0755), 0);

    const RunOutcome run = installation.run();
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const std::string& name : gone) {
        EXPECT_FALSE(exists(installation.path(name))) << name;
        EXPECT_NE(logOf(installation).find("Info> Removed the stale temporary file \"" + name + "\"!"),
                  std::string::npos)
            << name;
    }
    for (const std::string& name : kept)
        EXPECT_EQ(readBytes(installation.path(name)), "kept") << name;
    // is_symlink looks at the link itself. Together with the content check below it shows that
    // neither the link nor its target was touched.
    EXPECT_TRUE(std::filesystem::is_symlink(installation.path("version.tmpLink01")));
    EXPECT_EQ(readBytes(outside / "mine"), "the player's");
    EXPECT_TRUE(std::filesystem::is_directory(installation.path("version.tmpDir000")));
    // The update itself must have gone through to version 3 beside all these files.
    EXPECT_EQ(readBytes(installation.path("version")), "3");
}
