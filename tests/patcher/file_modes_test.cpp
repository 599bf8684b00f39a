// The modes of installed files, through the built patcher against the fake
// update server: archives from zip tools that store no Unix modes (host 0,
// as Windows tools write them), Unix modes of every kind, the client and the
// patcher as executables, and a client that cannot be started.

#include "install_support.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace patchertest;
using namespace testsupport;

namespace {

// An entry as a zip tool without Unix modes writes it: "version made by"
// host 0, no mode in the external attributes.
ZipEntry withoutMode(const std::string& name, const std::string& data)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

ZipEntry folderWithoutMode(const std::string& name)
{
    ZipEntry entry;
    entry.name = name;
    entry.folder = true;
    return entry;
}

ZipEntry withMode(const std::string& name, const std::string& data, unsigned mode)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    entry.mode = mode;
    return entry;
}

// The client probe of the install tests (it writes "client.marker" when it
// runs), as an entry without a mode or with the given one.
ZipEntry probe(std::optional<unsigned> mode = std::nullopt)
{
    ZipEntry entry = clientStub();
    entry.mode = mode;
    return entry;
}

const std::string patcherMarker = "\n#MODES7\n";

ZipEntry patcherWithoutMode() { return withoutMode("CVAPatcher", readBytes(CVAPATCHER_PATH) + patcherMarker); }

// A file standing in the installation before the run, with its mode.
struct Standing {
    std::string name;
    std::string data;
    mode_t mode;
};

struct ModeRow {
    const char* name;
    std::vector<Standing> standing;
    // The version file before the run ("" for none); the server always
    // names version 1, so a standing "1" installs nothing.
    std::string version;
    std::vector<ZipEntry> archive;
    std::map<std::string, int> modes; // the permission bits afterwards
    int exitCode;
    bool clientRuns;
    // In this order on the console; "{}" stands for the client's path.
    std::vector<std::string> lines;
};

#define EXPECT_MODE_LINES(lines, expected)                                                                   \
    do {                                                                                                     \
        std::string missing_;                                                                                \
        EXPECT_TRUE(containsInOrder(lines, expected, &missing_)) << missing_;                                \
    } while (false)

} // namespace

TEST(PatcherModes, EntriesWithoutUnixModesKeepTheModeTheyReplaceAndTheClientRuns)
{
    const std::vector<std::string> finished = {"Update successfully finished!", "Starting client...",
                                               "Cleaning up handles..."};
    const ModeRow rows[] = {
        {"a Windows archive carrying the client",
         {},
         "",
         {folderWithoutMode("Data/"), withoutMode("Data/a.txt", "alpha"), probe()},
         {{"CVAClient", 0755}, {"Data/a.txt", 0644}},
         0,
         true,
         finished},
        {"executables and files replaced by files without a mode",
         {{"CVAClient", "old client", 0600}, {"Data/run", "#!/bin/sh\n", 0750}, {"Data/notes.txt", "old", 0600}},
         "",
         {folderWithoutMode("Data/"), probe(), withoutMode("Data/run", "#!/bin/sh\nexit 0\n"),
          withoutMode("Data/notes.txt", "new"), withoutMode("Data/new.txt", "new")},
         {{"CVAClient", 0700}, {"Data/run", 0750}, {"Data/notes.txt", 0600}, {"Data/new.txt", 0644}},
         0,
         true,
         finished},
        {"host-0 and host-3 entries mixed",
         {{"Data/a.txt", "old", 0640}, {"Data/b.txt", "old", 0644}},
         "",
         {folderEntry("Data/"), probe(0100644), withoutMode("Data/a.txt", "a"), withMode("Data/b.txt", "b", 0100600),
          withoutMode("Data/c.txt", "c")},
         {{"CVAClient", 0755}, {"Data/a.txt", 0640}, {"Data/b.txt", 0600}, {"Data/c.txt", 0644}},
         0,
         true,
         finished},
        {"modes 0000, 0777, 4755, 2755, 1777 and an empty attribute",
         {{"Data/kept", "old", 0640}},
         "",
         {folderEntry("Data/"), probe(0100755), withMode("Data/zero", "0", 0100000),
          withMode("Data/kept", "0", 0100000), withMode("Data/all", "7", 0100777),
          withMode("Data/setuid", "4", 0104755), withMode("Data/setgid", "2", 0102755),
          withMode("Data/sticky", "1", 0101777), withMode("Data/nothing", "-", 0)},
         {{"CVAClient", 0755},
          {"Data/zero", 0644},
          {"Data/kept", 0640},
          {"Data/all", 0755},
          {"Data/setuid", 0755},
          {"Data/setgid", 0755},
          {"Data/sticky", 0755},
          {"Data/nothing", 0644}},
         0,
         true,
         finished},
        {"a Windows archive carrying the patcher",
         {},
         "",
         {probe(), patcherWithoutMode()},
         {{"CVAClient", 0755}, {"CVAPatcher", 0755}},
         0,
         true,
         {"    Applying all patches...", "Patching done!", "CVAPatcher v0.9.2.0 has started!", "Local version: 1",
          "Remote version is equal local version, nothing todo, quit!", "Starting client...",
          "Cleaning up handles..."}},
        {"a client that is no program",
         {},
         "",
         {withoutMode("CVAClient", "this is no program\n")},
         {{"CVAClient", 0755}},
         1,
         false,
         {"Update successfully finished!", "Starting client...", "Failed to start client \"{}\"! (Exec format error)",
          "Cleaning up handles..."}},
        {"a client an earlier run left without its execute bit",
         {{"CVAClient", clientStub().data, 0644}},
         "1",
         {},
         {{"CVAClient", 0644}},
         1,
         false,
         {"Remote version is equal local version, nothing todo, quit!", "Starting client...",
          "Client \"{}\" is not an executable program, not started!", "Cleaning up handles..."}},
    };

    for (const ModeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Installation installation;
        installation.serveVersions("1", "1", "ZIP");
        if (!row.archive.empty())
            installation.serveArchive(1, zipBytes(row.archive));
        for (const Standing& file : row.standing) {
            const std::string path = installation.path(file.name);
            const std::size_t slash = file.name.find('/');
            if (slash != std::string::npos)
                ::mkdir(installation.path(file.name.substr(0, slash)).c_str(), 0755);
            writeBytes(path, file.data);
            ASSERT_EQ(::chmod(path.c_str(), file.mode), 0);
        }
        if (!row.version.empty())
            writeBytes(installation.path("version"), row.version);
        // The patch script's waits are recorded instead of waited for.
        TempFolder tools;
        writeBytes(tools / "sleep", "#!/bin/sh\nexit 0\n");
        ASSERT_EQ(::chmod((tools / "sleep").c_str(), 0755), 0);
        installation.putFirstInPath(tools.path());

        PatcherProcess* process = installation.start();
        EXPECT_EQ(process->wait(std::chrono::seconds(50)), row.exitCode);
        const std::vector<std::string> lines = visibleLines(process->out());
        std::vector<std::string> expected = row.lines;
        for (std::string& line : expected) {
            if (const std::size_t at = line.find("{}"); at != std::string::npos)
                line.replace(at, 2, installation.path("CVAClient"));
        }
        EXPECT_MODE_LINES(lines, expected);
        EXPECT_EQ(readBytes(installation.path("version")), "1");
        for (const auto& [name, mode] : row.modes)
            EXPECT_EQ(modeOf(installation.path(name)), mode) << name;
        if (row.clientRuns) {
            EXPECT_TRUE(installation.clientStarted());
            EXPECT_EQ(process->err(), "");
        } else {
            EXPECT_EQ(installation.clientMarker(), "");
            // The failure is shown, not only logged.
            EXPECT_NE(process->err().find("[Error] "), std::string::npos);
        }
        if (row.archive.size() == 2 && row.archive[1].name == "CVAPatcher") {
            const std::string program = readBytes(installation.path("CVAPatcher"));
            ASSERT_GE(program.size(), patcherMarker.size());
            EXPECT_EQ(program.substr(program.size() - patcherMarker.size()), patcherMarker);
        }
    }
}

// Entries whose modes leave the owner out: the owner can always read and
// write what was installed (a later update reads and replaces it), a folder
// stays the owner's to list and fill, a client script the owner may only
// run is still read by its shell, and no set-user-id bit is installed. A
// second update then reads and replaces every such file.
TEST(PatcherModes, TheOwnerKeepsReadingAndWritingWhatWasInstalled)
{
    ZipEntry closedFolder;
    closedFolder.name = "Data/";
    closedFolder.folder = true;
    closedFolder.mode = 040000;
    const std::vector<ZipEntry> first = {closedFolder,
                                         probe(0100100),
                                         withMode("Data/write-only", "w", 0100200),
                                         withMode("Data/others-read", "o", 0100044),
                                         withMode("Data/world-read", "r", 0100004),
                                         withMode("Data/run-only", "x", 0100111),
                                         withMode("Data/zero", "0", 0100000),
                                         withMode("Data/setuid", "4", 0104755)};
    const std::map<std::string, int> modes = {{"CVAClient", 0700},        {"Data", 0755},
                                              {"Data/write-only", 0600},  {"Data/others-read", 0644},
                                              {"Data/world-read", 0604},  {"Data/run-only", 0711},
                                              {"Data/zero", 0644},        {"Data/setuid", 0755}};

    Installation installation;
    installation.serveVersions("2", "1", "ZIP");
    installation.serveArchive(1, zipBytes(first));
    std::vector<ZipEntry> second = {closedFolder};
    for (const char* name :
         {"Data/write-only", "Data/others-read", "Data/world-read", "Data/run-only", "Data/zero", "Data/setuid"})
        second.push_back(withMode(name, std::string("second ") + name, 0100000));
    installation.serveArchive(2, zipBytes(second));
    TempFolder tools;
    writeBytes(tools / "sleep", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(::chmod((tools / "sleep").c_str(), 0755), 0);
    installation.putFirstInPath(tools.path());

    PatcherProcess* process = installation.start();
    EXPECT_EQ(process->wait(std::chrono::seconds(50)), 0);
    EXPECT_MODE_LINES(visibleLines(process->out()),
                      (std::vector<std::string>{"Update successfully finished!", "Starting client..."}));
    EXPECT_EQ(process->err(), "") << process->out();
    EXPECT_EQ(readBytes(installation.path("version")), "2");
    EXPECT_TRUE(installation.clientStarted());
    for (const auto& [name, mode] : modes)
        EXPECT_EQ(modeOf(installation.path(name)), mode) << name;
    for (std::size_t i = 1; i < second.size(); ++i)
        EXPECT_EQ(readBytes(installation.path(second[i].name)), second[i].data) << second[i].name;
}
